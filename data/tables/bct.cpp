/*
 * Registers the company's bank accounts as a table with one buffer per thread.
 */
#include "data/tables/bct.h"

#include "data/schema.h"

BctTable::BctTable() : rt::Table("BCT") {
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("TERCERO", TERCERO);
    bind("PROPIETARIO", PROPIETARIO);
    bind("F_APERTURA", F_APERTURA);
    bind("TIPO_CUENTA", TIPO_CUENTA);
    bind("COD_CONTABLE", COD_CONTABLE);
    bind("INDSERIE", INDSERIE);
    bind("SERIE", SERIE);
    bind("CONSECUTIVO", CONSECUTIVO);
    bind("CONSECUTIVOT", CONSECUTIVOT);
    bind("ARCHCONCILIA", ARCHCONCILIA);
    bind("COMPROBANTE", COMPROBANTE);
    bind("TARIFA", TARIFA);
    bind("CONTA_CT", CONTA_CT);
    bind("TERCERO_CT", TERCERO_CT);
    bind("FCH_MODIF_DATE", FCH_MODIF_DATE);
    bind("FCH_MODIF_TIME", FCH_MODIF_TIME);
    bind("USR_MDF", USR_MDF);
    // An account number alone does not identify a row: the same CTA_BCO may stand under two banks
    // or branches, so an exact lookup needs the three values.
    BCTLLAVE = add_key("BCTLLAVE", {"BANCO", "SUCURSAL", "CTA_BCO"}, true);
}

thread_local BctTable BCT;
namespace {
// A function is registered rather than a reference because BCT is thread_local: each call yields
// the buffer of the calling thread.
const bool registered_bct = data::register_table([]() -> rt::Table& { return BCT; });
}
