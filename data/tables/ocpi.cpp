/*
 * Describes the item lines of a purchase order, each with its article, ordered and received
 * quantities and structure, linked to OCP by CNSOCP.
 */
#include "data/tables/ocpi.h"

#include "data/schema.h"

OcpiTable::OcpiTable() : rt::Table("OCPI") {
    bind_identity("CNSOCPI", CNSOCPI);
    bind("CNSOCP", CNSOCP);
    bind("ARTICULO", ARTICULO);
    bind("Q_OC", Q_OC);
    bind("Q_RECIBIDA", Q_RECIBIDA);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("PROYECTO", PROYECTO);
    bind("SECCION", SECCION);
    bind("SUCURSAL", SUCURSAL);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PRODUCTO", PRODUCTO);
    bind("IDTERCERO", IDTERCERO);
    OCPILLAVE0 = add_key("OCPILLAVE0", {"CNSOCPI"}, true);
    // Finds the lines of one order; three articles on order 7 give three rows with CNSOCP 7, told
    // apart by CNSOCPI.
    OCPILLAVE = add_key("OCPILLAVE", {"CNSOCP"}, false);
}

thread_local OcpiTable OCPI;
namespace {
const bool registered_ocpi = data::register_table([]() -> rt::Table& { return OCPI; });
}
