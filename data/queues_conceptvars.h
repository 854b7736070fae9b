// The process-wide concept-variable cache: the CVR rows of the run's concepts, loaded
// before the run so that the lookups of the concept loop need no statement.
#pragma once

#include "runtime/queue.h"
#include "runtime/text.h"

struct QcvrEntry {
    rt::String<4> CONCEPTO;    // as stored
    rt::String<2> RELACION;    // upper-cased
    rt::String<20> ARGUMENTO;  // upper-cased
    rt::String<20> VARIABLE_;  // upper-cased
    rt::String<20> DATO;       // as stored
};

// The cache's order: concept, then variable. Entries equal in both keep the order in
// which they were added, which is the order the lookups visit them in.
bool qcvr_concept_variable_less(const QcvrEntry& a, const QcvrEntry& b);
// The order of the exact lookup: concept, variable, relation, argument.
bool qcvr_full_key_less(const QcvrEntry& a, const QcvrEntry& b);

using QcvrQueue = rt::Queue<QcvrEntry>;
