/*
 * Binds the purchasing settings to the thread's buffer; COMPANIA is unique, so a company has a
 * single invoice transaction type.
 */
#include "data/tables/vco.h"

#include "data/schema.h"

VcoTable::VcoTable() : rt::Table("VCO") {
    bind("COMPANIA", COMPANIA);
    bind("TRANSACCION", TRANSACCION);
    bind("FORMAPAGO", FORMAPAGO);
    VCOLLAVE = add_key("VCOLLAVE", {"COMPANIA"}, true);
}

thread_local VcoTable VCO;
namespace {
const bool registered_vco = data::register_table([]() -> rt::Table& { return VCO; });
}
