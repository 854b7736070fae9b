/*
 * Binds the columns and the two unique keys of the balances table SAC and registers the per-thread
 * record.
 */
#include "data/tables/sac.h"

#include "data/schema.h"

SacTable::SacTable() : rt::Table("SAC") {
    bind("COMPANIA", COMPANIA);
    // A text identifier bound as a plain column, not as an identity, so the code that adds a row
    // has to supply a distinct value.
    bind("CNSSAC", CNSSAC);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("UBICACION", UBICACION);
    bind("CUENTA", CUENTA);
    bind("IDTERCERO", IDTERCERO);
    bind("CCOSTO", CCOSTO);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PRODUCTO", PRODUCTO);
    bind("SECCION", SECCION);
    bind("SUCURSAL", SUCURSAL);
    bind("PROYECTO", PROYECTO);
    bind("SALDOINICIAL", SALDOINICIAL);
    bind("DEBITOS", DEBITOS);
    bind("CREDITOS", CREDITOS);
    // CUENTA comes before the eleven index values, so the rows of an account in a month stand
    // together, and two of them must differ in at least one index value.
    SACLLAVE =
        add_key("SACLLAVE",
                {"COMPANIA", "ANO", "MES", "CUENTA", "UBICACION", "IDTERCERO", "CCOSTO", "AREA",
                 "DPTO", "GRUPO", "SUBGRUPO", "PRODUCTO", "SECCION", "SUCURSAL", "PROYECTO"},
                true);
    SACLLAVE0 = add_key("SACLLAVE0", {"CNSSAC"}, true);
}

thread_local SacTable SAC;
namespace {
const bool registered_sac = data::register_table([]() -> rt::Table& { return SAC; });
}
