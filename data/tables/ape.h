// APE: the employees' absences. An absence has no end date: it covers whole days from
// F_INI on, one per hours-per-day of HORAS, the last day possibly partial.
#pragma once

#include <cstdint>

#include "runtime/table.h"

// The fields of one absence, shared by the record buffer and the absence cache, so that
// an entry of the cache goes into the buffer field by field as one assignment.
struct ApeRecord {
    std::int32_t CNSAPE = 0;
    rt::CString<13> N_AUSENCIA;  // absence number
    rt::CString<21> EMPLEADO;
    rt::CString<3> AUSENCIA;  // absence type (APT)
    rt::Date F_INI{};         // first day
    double HORAS = 0;         // total hours
    double ACUM_PAG = 0;      // hours already paid or accumulated
    rt::Date FINIR{};         // real start date
    double HRS_DIA = 0;       // hours per day recorded with the absence; 0: not recorded
    std::uint8_t COMPENSADA = 0;
    // The open periods that computed the employee before the row was recorded, to be
    // computed again before they close ("|2027011|", as a retirement marks them).
    rt::CString<41> PER_RELIQUIDAR;
    // Fields added later go here, after the ones above (and the same order in ape.cpp).
};

class ApeTable : public rt::Table, public ApeRecord {
  public:
    const rt::Key* APELLAVE0 = nullptr;  // CNSAPE
    const rt::Key* APELLAVE = nullptr;   // EMPLEADO, AUSENCIA, N_AUSENCIA
    ApeTable();
    ApeRecord& record() { return *this; }
};
extern thread_local ApeTable APE;
