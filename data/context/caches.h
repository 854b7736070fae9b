// The process-wide lookup caches: named parameters, concept variables, and the run caches
// of accumulations, groupings and payroll periods.
#pragma once

#include "data/queues_conceptvars.h"
#include "data/queues_params.h"
#include "data/queues_periods.h"
#include "runtime/queue.h"
#include "runtime/text.h"

struct CacheContext {
    QvsvQueue QVSV;             // the parameters of the processes listed so far, by id
    QcvrQueue QCVR;             // concept-variable cache; while it has entries no lookup reads CVR
    rt::Queue<QacuEntry> QACU;  // one employee's accumulations, year-month-period-concept order
    rt::Queue<QcadEntry> QCAD;  // every concept of every grouping, in concept order
    rt::Queue<QcprEntry> QCPR;  // payroll periods, type-class-year-month-period order
    rt::String<4> ACUANOINI;    // first year and month that QACU holds
    rt::String<2> ACUMESINI;
};
