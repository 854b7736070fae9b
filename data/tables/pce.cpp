/*
 * Binds the severance parameters and registers them without a key, since the row in force is the
 * first one.
 */
#include "data/tables/pce.h"

#include "data/schema.h"

PceTable::PceTable() : rt::Table("PCE") {
    bind("DIAS_ANO", DIAS_ANO);
    bind("TPDIASANO", TPDIASANO);
    bind("F_ULT_CONS", F_ULT_CONS);
    bind("PAG_INT", PAG_INT);
}

thread_local PceTable PCE;
namespace {
const bool registered_pce = data::register_table([]() -> rt::Table& { return PCE; });
}
