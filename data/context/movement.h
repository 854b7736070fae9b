// The employee being computed: the results recorded so far and the novelties of the period
// (N_NVN of them), both emptied by the run for each employee, the values of the line being
// computed, agreements, and the grouping base's work values.
#pragma once

#include <cstdint>

#include "data/queues_movement.h"
#include "runtime/text.h"

struct MovementContext {
    QmlqQueue QMLQ;
    TabNQueue TAB_N;
    std::int32_t N_NVN = 0;
    double W_VLR_LIQ = 0;  // value of the concept line being computed
    // Deductions let through by a grouping control; also the part of a value that the
    // restriction policies prorate (the days of a vacation, whole periods in advance).
    double W_VLR_PRO = 0;
    // Agreements: the agreement of the contract being computed (blank: none) and whether
    // payroll by agreements is in use (a number as text; 0: not in use).
    rt::CString<21> CONVENIO;
    rt::CString<5> IND_CONVENIO;
    QptoiQueue QPTOI;          // kept outside the system; see QptoiEntry
    std::uint8_t WSUMAJU = 0;  // the host's switch: bases add the period's novelties "5"
    double NVNHORAS = 0;       // hours of the last grouping base, before day rounding
    rt::String<4> W_CONCEPTO;  // the concept the older accumulation average summed last

    // The line being recorded, as a policy leaves it for the recording step and the
    // movement writer.
    double W_HRS_LIQ = 0;  // hours of the concept line being computed
    double W_VLR_ASO = 0;  // value of an associated concept
    // The concept's reported novelties as O_NOVREP leaves them: hours and value reported in
    // the period (and their hours before and from the salary-change date), and pending.
    double W_HRS = 0;
    double W_VLR = 0;
    double W_HRS_BASA = 0;
    double W_HRS_BASD = 0;
    double W_HRS_P = 0;
    double W_VLR_P = 0;
    // What the basic salary leaves for the recording step and the later concepts: the
    // hours it subtracted, the hours it paid, and its split around a salary change (hours
    // and value before, "A", and from the change, "D").
    double W_HRS_BAS = 0;
    double HORAS_BAS = 0;
    double HORAS_DFS = 0;
    double W_HRS_A = 0;
    double W_HRS_D = 0;
    double W_VLR_A = 0;
    double W_VLR_D = 0;
    rt::CString<2> W_NVP_EST;  // state of the row: blank, "1" pending, "2" in kind
    // Loan number in positions 1 to 12, instalment in 13 to 15, associated concept in 16
    // to 19.
    rt::String<30> TBW;
    rt::CString<21> W_CCOSTO;  // cost centre of the row
    double MLQBASE = 0;        // base, its percentage and the average salary of the value
    double MLQPRO_BASE = 0;
    double MLQSALPRO = 0;
    std::int32_t TIPOOC = 0;  // 1: every row keeps the employee's own subgroup

    // The employee's running net: earnings still available, the minimum that must remain
    // after deductions ("X" in PE once it is fixed), the earnings before the current
    // deduction and the part of it that does not fit.
    double W_T_DEV = 0;
    double W_DSCTO_MIN = 0;
    rt::CString<9> PE;
    double W_DEVENGA = 0;
    double W_VLR_PEN = 0;
    // The cents cut off by the rounding code "P", kept for a later balancing concept: the
    // earnings' in QCUED's buffer, the deductions' in QPOCI's.
    RemainderQueue QCUED;
    RemainderQueue QPOCI;

    // How the loan documents take a loan's balance: the first character the source ("N"
    // or blank the loan record, "C" the instalment ledger), the second what it includes
    // ("S" insurance, "T" insurance and default interest, "I" default interest). Set
    // outside the system.
    rt::String<2> SALDOMSP;
};
