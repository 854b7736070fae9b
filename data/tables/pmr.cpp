/*
 * Binds the budget item row and registers it; the item's code alone identifies it, not its RUBRO
 * text.
 */
#include "data/tables/pmr.h"

#include "data/schema.h"

PmrTable::PmrTable() : rt::Table("PMR") {
    bind("CNSPMR", CNSPMR);
    bind("DESCRIPCION", DESCRIPCION);
    bind("RUBRO", RUBRO);
    PMRLLAVE = add_key("PMRLLAVE", {"CNSPMR"}, true);
}

thread_local PmrTable PMR;
namespace {
const bool registered_pmr = data::register_table([]() -> rt::Table& { return PMR; });
}
