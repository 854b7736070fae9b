/*
 * Binds the FAIJ columns to a per-thread record, declares its two keys and registers it at
 * start-up.
 */
#include "data/tables/faij.h"

#include "data/schema.h"

FaijTable::FaijTable() : rt::Table("FAIJ") {
    // Bound as an identity because the database gives the number on insert.
    bind_identity("CNSFAIJ", CNSFAIJ);
    bind("CNSFACJ", CNSFACJ);
    bind("N_LINEA", N_LINEA);
    bind("TIPO", TIPO);
    bind("ARTICULO", ARTICULO);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("MONEDA", MONEDA);
    bind("IDTERCERO", IDTERCERO);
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
    FAIJLLAVE0 = add_key("FAIJLLAVE0", {"CNSFAIJ"}, true);
    FAIJLLAVE = add_key("FAIJLLAVE", {"CNSFACJ"}, false);
}

thread_local FaijTable FAIJ;
namespace {
const bool registered_faij = data::register_table([]() -> rt::Table& { return FAIJ; });
}
