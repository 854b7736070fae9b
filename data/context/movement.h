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
    double W_VLR_PRO = 0;  // deductions let through by a grouping control
    // Agreements: the agreement of the contract being computed (blank: none) and whether
    // payroll by agreements is in use (a number as text; 0: not in use).
    rt::CString<21> CONVENIO;
    rt::CString<5> IND_CONVENIO;
    QptoiQueue QPTOI;          // kept outside the system; see QptoiEntry
    std::uint8_t WSUMAJU = 0;  // the host's switch: bases add the period's novelties "5"
    double NVNHORAS = 0;       // hours of the last grouping base, before day rounding
    rt::String<4> W_CONCEPTO;  // the concept the older accumulation average summed last
};
