/*
 * Describes the payment record to the runtime and registers the table. Besides the id, its keys
 * reach payments by payroll period and employee, by the settlement paid and by CNSCIG. The details
 * in CHQ point back to a payment through CNSCHQT.
 */
#include "data/tables/chqt.h"

#include "data/schema.h"

ChqtTable::ChqtTable() : rt::Table("CHQT") {
    bind_identity("CNSCHQT", CNSCHQT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    // The three columns ending in _G are the paying side; BANCO, SUCURSAL and CTA_BCO below are
    // the beneficiary's. Swapping a pair would still compile, as their types match.
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("EMPLEADO", EMPLEADO);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("TIPO_CTA", TIPO_CTA);
    bind("N_ORDEN", N_ORDEN);
    bind("VALOR", VALOR);
    bind("ESTADO", ESTADO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("IDTERCERO", IDTERCERO);
    bind("MONEDA", MONEDA);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("AREA", AREA);
    bind("OFICIO", OFICIO);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("CDG_CCF", CDG_CCF);
    bind("UBICACION", UBICACION);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("CLASE_EMP", CLASE_EMP);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("PRODUCTO", PRODUCTO);
    bind("TP_CONTR", TP_CONTR);
    bind("FCH_TRANS_DATE", FCH_TRANS_DATE);
    bind("FCH_TRANS_TIME", FCH_TRANS_TIME);
    bind("COMPANIA", COMPANIA);
    bind("FUENTE", FUENTE);
    bind("TIPO_PAGO", TIPO_PAGO);
    bind("CNSMBC", CNSMBC);
    bind("CNSCIG", CNSCIG);
    bind("N_CHEQUE", N_CHEQUE);
    bind("FORMAPAGO_REAL", FORMAPAGO_REAL);
    bind("CDGACH", CDGACH);
    bind("NROTRANS", NROTRANS);
    bind("FCH_CREA_DATE", FCH_CREA_DATE);
    bind("FCH_CREA_TIME", FCH_CREA_TIME);
    bind("USUARIO", USUARIO);
    bind("FCH_AUTORIZA_DATE", FCH_AUTORIZA_DATE);
    bind("FCH_AUTORIZA_TIME", FCH_AUTORIZA_TIME);
    bind("USR_AUTORIZA", USR_AUTORIZA);
    bind("RUTA", RUTA);
    bind("CNSTABLA", CNSTABLA);
    bind("N_TRANS", N_TRANS);
    bind("NROCONTRATO", NROCONTRATO);
    // Unique, so a CNSCHQT stored in a CHQ row identifies one payment.
    CHQTLLAVE = add_key("CHQTLLAVE", {"CNSCHQT"}, true);
    // Not unique: an employee may have several payments in one period, and payments from other
    // sources may share the same period values.
    CHQTPERIODO = add_key("CHQTPERIODO",
                          {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO"}, false);
    // Not unique: CNSTABLA starts at 0 in the class, so payments left without a settlement share
    // that value.
    CHQTCNSTABLA = add_key("CHQTCNSTABLA", {"CNSTABLA"}, false);
    // CNSCIG is text, unlike the numeric CNSTABLA, so its search value must be text too.
    CHQTCNSCIG = add_key("CHQTCNSCIG", {"CNSCIG"}, false);
}

thread_local ChqtTable CHQT;
namespace {
// Runs once as the program initialises; the bool exists only to give the call a place at namespace
// scope.
const bool registered_chqt = data::register_table([]() -> rt::Table& { return CHQT; });
}
