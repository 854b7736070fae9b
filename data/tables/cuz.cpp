/*
 * Maps pairs of accounts, from the one a line is on to one whose balance moves.
 */
#include "data/tables/cuz.h"

#include "data/schema.h"

CuzTable::CuzTable() : rt::Table("CUZ") {
    bind("COMPANIA", COMPANIA);
    bind("CUENTA", CUENTA);
    bind("CUENTASUMA", CUENTASUMA);
    // An account with two parents has three rows: one for itself and one for each parent.
    CUZLLAVE = add_key("CUZLLAVE", {"COMPANIA", "CUENTA", "CUENTASUMA"}, true);
}

thread_local CuzTable CUZ;
namespace {
const bool registered_cuz = data::register_table([]() -> rt::Table& { return CUZ; });
}
