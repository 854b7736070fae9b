/*
 * Binds the bank branches to the thread's buffer and registers the table.
 */
#include "data/tables/bcu.h"

#include "data/schema.h"

BcuTable::BcuTable() : rt::Table("BCU") {
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("DESCRIPCION", DESCRIPCION);
    bind("COD_ENT", COD_ENT);
    bind("CAMPO1", CAMPO1);
    bind("SUCURSALALTERNO", SUCURSALALTERNO);
    bind("COD_CONTABLE", COD_CONTABLE);
    // Branch codes may repeat from bank to bank; with BANCO first, the bank alone selects its
    // branches.
    BCULLAVE = add_key("BCULLAVE", {"BANCO", "SUCURSAL"}, true);
}

thread_local BcuTable BCU;
namespace {
const bool registered_bcu = data::register_table([]() -> rt::Table& { return BCU; });
}
