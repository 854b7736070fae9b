/*
 * Binds the loan modality row, a code with its description, and registers it under a unique key.
 */
#include "data/tables/pmo.h"

#include "data/schema.h"

PmoTable::PmoTable() : rt::Table("PMO") {
    bind("CNSPMO", CNSPMO);
    bind("DESCRIPCION", DESCRIPCION);
    PMOLLAVE = add_key("PMOLLAVE", {"CNSPMO"}, true);
}

thread_local PmoTable PMO;
namespace {
const bool registered_pmo = data::register_table([]() -> rt::Table& { return PMO; });
}
