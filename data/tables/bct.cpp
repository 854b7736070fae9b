#include "data/tables/bct.h"

#include "data/schema.h"

BctTable::BctTable() : rt::Table("BCT") {
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("TARIFA", TARIFA);
    bind("TERCERO", TERCERO);
    bind("COD_CONTABLE", COD_CONTABLE);
    BCTLLAVE = add_key("BCTLLAVE", {"BANCO", "SUCURSAL", "CTA_BCO"}, true);
}

thread_local BctTable BCT;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return BCT; });
}
