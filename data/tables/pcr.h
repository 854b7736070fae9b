// PCR: the schedules of the training courses: dates, institution, instructor and city.
#pragma once

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class PcrTable : public rt::Table {
  public:
    rt::CString<21> CURSO;
    rt::CString<21> CNSPCR;
    rt::Date F_INICIO;
    rt::Date F_FINAL;
    rt::CString<21> INSTITUCION;  // (ITT)
    rt::CString<21> INSTRUCTOR;   // (PFE)
    rt::CString<6> CIUDAD;        // (CIU)
    // Fields added later go here, after the ones above (and the same order in pcr.cpp).
    const rt::Key* PCRLLAVE = nullptr;  // CURSO, CNSPCR
    PcrTable();
};
extern thread_local PcrTable PCR;
