/*
 * Binds the parafiscal percentages, from the rate and base to the accounts and the employee
 * filters, and registers the table with an identity key and a lookup key.
 */
#include "data/tables/ppr.h"

#include "data/schema.h"

PprTable::PprTable() : rt::Table("PPR") {
    bind_identity("CNSPPR", CNSPPR);
    bind("TIPO", TIPO);
    bind("TIPO_CCF", TIPO_CCF);
    bind("PORCENTAJE", PORCENTAJE);
    bind("AGRUPA_SU", AGRUPA_SU);
    bind("CODIGO", CODIGO);
    bind("GRUPO", GRUPO);
    bind("AGRUPA_TRA", AGRUPA_TRA);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CUENTA", CUENTA);
    bind("CTA_CRZ", CTA_CRZ);
    bind("PORC_SU", PORC_SU);
    bind("SUFIJO", SUFIJO);
    bind("DATO", DATO);
    bind("COMPROBANTE", COMPROBANTE);
    bind("TERCERO", TERCERO);
    bind("TIPO_TR", TIPO_TR);
    bind("BSE_MXM", BSE_MXM);
    bind("GEN_RSI", GEN_RSI);
    bind("EXCLUYE_OGR", EXCLUYE_OGR);
    bind("INDCCF", INDCCF);
    bind("CDG_CCF", CDG_CCF);
    bind("GEN_TCOT", GEN_TCOT);
    PPRLLAVE0 = add_key("PPRLLAVE0", {"CNSPPR"}, true);
    // Not unique, so a lookup by type and provision code can meet several rows, for example one
    // per GRUPO of cost centres; CNSPPR is what singles out a row.
    PPRLLAVE = add_key("PPRLLAVE", {"TIPO", "CODIGO"}, false);
}

thread_local PprTable PPR;
namespace {
const bool registered_ppr = data::register_table([]() -> rt::Table& { return PPR; });
}
