// ESR: the studies of a person (an applicant or an employee), by identity document.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class EsrTable : public rt::Table {
  public:
    rt::CString<21> DOCTO_IDENT;
    rt::CString<13> ESTUDIO;      // kind of study (TET)
    rt::CString<21> INSTITUCION;  // (ITT)
    std::int32_t INICIO = 0;      // year started
    std::int32_t FINAL = 0;       // year finished
    rt::CString<17> TJE_PROF;     // professional card
    rt::Date FCH_TJE;             // its date
    std::int16_t IND_PROF = 0;    // not 0: professional
    rt::CString<61> DOCTO_SC;     // supporting document
    // Fields added later go here, after the ones above (and the same order in esr.cpp).
    const rt::Key* ESRLLAVE = nullptr;  // DOCTO_IDENT, ESTUDIO, INSTITUCION
    EsrTable();
};
extern thread_local EsrTable ESR;
