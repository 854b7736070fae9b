/*
 * Maps the withholding worksheet, where rows of different kinds share one wide set of columns.
 * TIPO tells the kinds apart and decides how a reader takes the rest of the row, so it has to be
 * tested before the pieces of an average are used. The database gives the row number, and
 * registration hands the schema the calling thread's MEFT.
 */
#include "data/tables/meft.h"

#include "data/schema.h"

MeftTable::MeftTable() : rt::Table("MEFT") {
    bind_identity("CNSMEFT", CNSMEFT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("TIPO", TIPO);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("TIPO_RET", TIPO_RET);
    bind("PROCEDIMIENTO", PROCEDIMIENTO);
    bind("PORCENTAJE", PORCENTAJE);
    bind("NOMBRE", NOMBRE);
    bind("APELLIDO", APELLIDO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("F_INGRESO", F_INGRESO);
    bind("F_ANTIGUEDAD", F_ANTIGUEDAD);
    bind("F_RETIRO", F_RETIRO);
    bind("F_ULT_SALAR", F_ULT_SALAR);
    bind("F_NACE", F_NACE);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("OFICIO", OFICIO);
    bind("CCOSTO", CCOSTO);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("SECCION", SECCION);
    bind("NIVEL", NIVEL);
    bind("SUC_CIA", SUC_CIA);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("JORNADA", JORNADA);
    bind("N_HRS_P", N_HRS_P);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("TELEFONO", TELEFONO);
    bind("CIUDAD", CIUDAD);
    bind("VAR_TRA_01", VAR_TRA_01);
    bind("VAR_TRA_02", VAR_TRA_02);
    bind("VAR_TRA_03", VAR_TRA_03);
    bind("VAR_TRA_04", VAR_TRA_04);
    bind("VAR_TRA_05", VAR_TRA_05);
    bind("VAR_TRA_06", VAR_TRA_06);
    bind("VAR_TRA_07", VAR_TRA_07);
    bind("VAR_TRA_08", VAR_TRA_08);
    bind("VAR_TRA_09", VAR_TRA_09);
    bind("VAR_TRA_10", VAR_TRA_10);
    bind("ESTADO", ESTADO);
    bind("USUARIO", USUARIO);
    bind("CNSHSL", CNSHSL);
    bind("FCH_MDF_DATE", FCH_MDF_DATE);
    bind("FCH_MDF_TIME", FCH_MDF_TIME);
    bind("NROCONTRATO", NROCONTRATO);
    bind("COMPANIA", COMPANIA);
    bind("AGRUP_HRS", AGRUP_HRS);
    bind("BASE_HRS", BASE_HRS);
    // The divisor in days for BASE_HRS, not a second sum: 900000 in BASE_HRS over 180 days is 5000
    // a day. The field starts at zero, so a reader has to test it before dividing.
    bind("BASE_LEG", BASE_LEG);
    bind("F_LIQ", F_LIQ);
    bind("FINGRVAC", FINGRVAC);
    bind("AGRUP_ORD", AGRUP_ORD);
    bind("BASE_ORD", BASE_ORD);
    bind("AGRUP_SBR", AGRUP_SBR);
    bind("BASE_SBR", BASE_SBR);
    bind("BASE_BON", BASE_BON);
    bind("BASE_DED", BASE_DED);
    bind("AGRUP_EXT", AGRUP_EXT);
    bind("BONOS_APLIC", BONOS_APLIC);
    // Likewise the days that BONOS_APLIC is divided by, while BASE_EXT after it is an amount of
    // its own.
    bind("BASE_RETEXE", BASE_RETEXE);
    bind("BASE_EXT", BASE_EXT);
    bind("BASE_SALBON", BASE_SALBON);
    bind("BASE1", BASE1);
    bind("DEDUCCION", DEDUCCION);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CODIGO_CT", CODIGO_CT);
    // The only key is the row number, so the table itself allows several rows for the same
    // employee, period and TIPO.
    MEFTLLAVE0 = add_key("MEFTLLAVE0", {"CNSMEFT"}, true);
}

thread_local MeftTable MEFT;
namespace {
// The language does not fix the order in which tables of different source files register, so no
// table may count on another being there already.
const bool registered = data::register_table([]() -> rt::Table& { return MEFT; });
}
