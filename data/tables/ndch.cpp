/*
 * Binds the columns of the note lines and registers the table through a function that returns the
 * calling thread's NDCH object.
 */
#include "data/tables/ndch.h"

#include "data/schema.h"

NdchTable::NdchTable() : rt::Table("NDCH") {
    bind("NDCCNS", NDCCNS);
    bind("N_CUOTA", N_CUOTA);
    bind("VALOR", VALOR);
    bind("IMPUTACION", IMPUTACION);
    bind("DB_CR", DB_CR);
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
    bind("CPTORETEN", CPTORETEN);
    bind("BASE", BASE);
    bind("TASA", TASA);
    bind("MCPCNS", MCPCNS);
    bind("CNSFCT", CNSFCT);
    bind("N_FACTURA", N_FACTURA);
    bind("ESTADO", ESTADO);
    bind("F_APLICA", F_APLICA);
    bind("VR_APLICA", VR_APLICA);
    bind("N_APLICA", N_APLICA);
    bind("CNSCIG", CNSCIG);
    bind("IND_FCT", IND_FCT);
    bind("IND_NDC", IND_NDC);
    NDCHLLAVE = add_key("NDCHLLAVE", {"NDCCNS", "N_CUOTA"}, true);
}

thread_local NdchTable NDCH;
namespace {
const bool registered_ndch = data::register_table([]() -> rt::Table& { return NDCH; });
}
