/*
 * Binds the invoice items of FCTI to a record that each thread holds for itself, gives it one
 * unique key and registers it at start-up.
 */
#include "data/tables/fcti.h"

#include "data/schema.h"

FctiTable::FctiTable() : rt::Table("FCTI") {
    bind("CNSFCT", CNSFCT);
    bind("N_CUOTA", N_CUOTA);
    bind("IMPUTACION", IMPUTACION);
    bind("VALOR", VALOR);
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
    bind("MCPCNS", MCPCNS);
    bind("VR_TOTAL", VR_TOTAL);
    bind("ACUM_PAG", ACUM_PAG);
    bind("N_NOTA", N_NOTA);
    bind("CNSCIG", CNSCIG);
    bind("CXP_CXC", CXP_CXC);
    bind("CNSMBC", CNSMBC);
    bind("TP_IMPT", TP_IMPT);
    bind("CNSPUC", CNSPUC);
    bind("BASE", BASE);
    bind("TASA", TASA);
    bind("CPTORETEN", CPTORETEN);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("DETALLE", DETALLE);
    bind("REFERENCIA1", REFERENCIA1);
    bind("REFERENCIA2", REFERENCIA2);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("LOTE_SUMINISTRO", LOTE_SUMINISTRO);
    bind("F_P_C", F_P_C);
    bind("PLAZO", PLAZO);
    bind("IDMANUAL", IDMANUAL);
    bind("TP_APLICACION", TP_APLICACION);
    bind("IDSEDE", IDSEDE);
    bind("CANTIDAD", CANTIDAD);
    bind("ANO_CAUS", ANO_CAUS);
    bind("MES_CAUS", MES_CAUS);
    bind("ESTADO", ESTADO);
    // Item numbers need to be unique only inside their invoice: items 1 and 2 of one invoice and
    // item 1 of another are three valid rows, but a second item 1 in the first would clash.
    FCTILLAVE = add_key("FCTILLAVE", {"CNSFCT", "N_CUOTA"}, true);
}

// The constructor runs once for each thread's record, so the bindings and the key pointer belong
// to that thread's copy.
thread_local FctiTable FCTI;
namespace {
const bool registered_fcti = data::register_table([]() -> rt::Table& { return FCTI; });
}
