/*
 * Maps the contract types as a lookup by code whose reads may be kept while one employee is
 * computed.
 */
#include "data/tables/ctb.h"

#include "data/schema.h"

CtbTable::CtbTable() : rt::Table("CTB") {
    bind("TP_CONTR", TP_CONTR);
    bind("DESCRIPCION", DESCRIPCION);
    bind("FIJO", FIJO);
    bind("OBRA", OBRA);
    CTBLLAVE = add_key("CTBLLAVE", {"TP_CONTR"}, true);
    // The span is one employee, not a whole run as in ctr.cpp; a computation that wrote CTB would
    // break this condition.
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local CtbTable CTB;
namespace {
const bool registered_ctb = data::register_table([]() -> rt::Table& { return CTB; });
}
