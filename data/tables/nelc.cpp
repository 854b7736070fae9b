/*
 * Ties the NELC columns to the fields of a per-thread record, with CONCEPTO as the unique key, and
 * registers it.
 */
#include "data/tables/nelc.h"

#include "data/schema.h"

NelcTable::NelcTable() : rt::Table("NELC") {
    bind("CONCEPTO", CONCEPTO);
    bind("GRUPO", GRUPO);
    bind("DESCRIPCION", DESCRIPCION);
    NELCLLAVE = add_key("NELCLLAVE", {"CONCEPTO"}, true);
}

thread_local NelcTable NELC;
namespace {
const bool registered_nelc = data::register_table([]() -> rt::Table& { return NELC; });
}
