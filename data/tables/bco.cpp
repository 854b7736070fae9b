/*
 * Binds the bank codes to their descriptions in a per-thread buffer and registers the table, keyed
 * by the code.
 */
#include "data/tables/bco.h"

#include "data/schema.h"

BcoTable::BcoTable() : rt::Table("BCO") {
    bind("BANCO", BANCO);
    bind("DESCRIPCION", DESCRIPCION);
    BCOLLAVE = add_key("BCOLLAVE", {"BANCO"}, true);
}

thread_local BcoTable BCO;
namespace {
const bool registered_bco = data::register_table([]() -> rt::Table& { return BCO; });
}
