// VAC: the employee's vacations, one row per vacation taken or programmed, with the
// period in which it was paid.
#pragma once

#include "runtime/table.h"

// The fields of one vacation record, shared by the record buffer and the queues that keep
// copies of vacation records, so that a copy goes into the buffer and back as one
// assignment.
struct VacRecord {
    std::int32_t CNSVAC = 0;
    rt::CString<21> EMPLEADO;
    std::int32_t ANO = 0;       // year of the vacation period (the reading order with CNS)
    std::int16_t CNS = 0;       // sequence inside the year
    rt::Date F_SAL_P;           // programmed leave date
    double DIAS_VAC = 0;        // vacation days
    rt::Date F_SAL_R;           // real leave date, the first vacation day
    rt::Date F_REG_R;           // real return date, the first working day after it
    rt::CString<2> ESTADO;      // "1", "2" or "3" are acted on; blank is ignored
    rt::CString<2> IND_SUSP;    // "1": suspended
    rt::CString<2> IND_DINERO;  // "1": days of it paid in money
    double DIAS_DIN = 0;        // days paid in money
    rt::Date F_ID;              // first and last day of the money-paid days
    rt::Date F_FD;
    rt::CString<2> INDPER;  // "1": paid in a payroll period
    rt::CString<5> ANOP;    // year, month and period in which it was paid
    rt::CString<3> MESP;
    rt::CString<3> PRDP;
    double HRS_DIA = 0;  // hours per day
    double DIAS_T = 0;   // days already taken of the entitlement
    rt::Date FSALR;      // second leave date, of a vacation taken in two parts
    // Fields added later go here, after the ones above (and the same order in vac.cpp).
    double DIAS_P = 0;            // programmed days
    rt::CString<3> INDIAD;        // mark of an additional-days record; blank: ordinary
    rt::CString<22> NROCONTRATO;  // contract the record belongs to
    rt::CString<2> TIPO_PAG;      // payment type; "S": restricted concepts not paid
    rt::Date FLIMITE;             // date an additional-days record falls due by
    rt::Date F_REG_P;             // programmed return date
    double DIAS_DINERO = 0;       // days of the entitlement paid in money
    // The open periods that computed the employee before the row was recorded, to be
    // computed again before they close ("|2027011|", as a retirement marks them).
    rt::CString<41> PER_RELIQUIDAR;
};

class VacTable : public rt::Table, public VacRecord {
  public:
    const rt::Key* VACLLAVE0 = nullptr;  // CNSVAC
    const rt::Key* VACLLAVE = nullptr;   // EMPLEADO, ANO, CNS
    VacTable();
    VacRecord& record() { return *this; }
};
extern thread_local VacTable VAC;
