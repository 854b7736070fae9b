/*
 * Binds the columns and keys of RQUI and registers the per-thread record.
 */
#include "data/tables/rqui.h"

#include "data/schema.h"

RquiTable::RquiTable() : rt::Table("RQUI") {
    bind_identity("CNSRQUI", CNSRQUI);
    // Bound as a plain column, unlike the row's own number: it must be set to the requisition's
    // CNSRQU before the item is added.
    bind("CNSRQU", CNSRQU);
    bind("ARTICULO", ARTICULO);
    bind("Q_SOLICITADA", Q_SOLICITADA);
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
    bind("TRAMITE", TRAMITE);
    RQUILLAVE0 = add_key("RQUILLAVE0", {"CNSRQUI"}, true);
    // Not unique, since a requisition can have many items.
    RQUILLAVE = add_key("RQUILLAVE", {"CNSRQU"}, false);
}

thread_local RquiTable RQUI;
namespace {
const bool registered_rqui = data::register_table([]() -> rt::Table& { return RQUI; });
}
