// The queue of the general ledger's exporter: the imputation totals of the payable being
// written (one entry per account it imputes), refilled for every payable and read by the
// payables' analytic distribution. One per process.
#pragma once

#include <cstdint>

#include "runtime/queue.h"
#include "runtime/text.h"

struct QtotEntry {
    rt::String<30> IMPUTACION;  // the account, as long as an instalment's
    double VALOR = 0;           // the sum of the instalments of that account
    double ACUMUL = 0;
    std::int32_t NRO_REG = 0;  // how many instalments
    std::int32_t PROC = 0;
};

using QtotQueue = rt::Queue<QtotEntry>;
QtotQueue& qtot_queue();
