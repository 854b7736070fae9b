/*
 * Binds the voucher type of bank movements, with a unique key that allows one row per company.
 */
#include "data/tables/vbc.h"

#include "data/schema.h"

VbcTable::VbcTable() : rt::Table("VBC") {
    bind("COMPANIA", COMPANIA);
    bind("COMPROBANTE", COMPROBANTE);
    VBCLLAVE = add_key("VBCLLAVE", {"COMPANIA"}, true);
}

thread_local VbcTable VBC;
namespace {
const bool registered_vbc = data::register_table([]() -> rt::Table& { return VBC; });
}
