/*
 * Describes the extra charges of a purchase order, each row with its own number, its order's
 * number, an amount and the structure it goes to.
 */
#include "data/tables/ocpc.h"

#include "data/schema.h"

OcpcTable::OcpcTable() : rt::Table("OCPC") {
    bind_identity("CNSOCPC", CNSOCPC);
    bind("CNSOCP", CNSOCP);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("UBICACION", UBICACION);
    bind("CCOSTO", CCOSTO);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PRODUCTO", PRODUCTO);
    bind("SECCION", SECCION);
    bind("SUCURSAL", SUCURSAL);
    bind("PROYECTO", PROYECTO);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    OCPCLLAVE0 = add_key("OCPCLLAVE0", {"CNSOCPC"}, true);
    // Not unique, because an order can have several charges: freight and insurance on order 7 are
    // two rows with CNSOCP 7.
    OCPCLLAVE = add_key("OCPCLLAVE", {"CNSOCP"}, false);
}

thread_local OcpcTable OCPC;
namespace {
const bool registered_ocpc = data::register_table([]() -> rt::Table& { return OCPC; });
}
