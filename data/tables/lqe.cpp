#include "data/tables/lqe.h"

#include "data/schema.h"

LqeTable::LqeTable() : rt::Table("LQE") {
    bind_identity("CNS", CNS);
    bind("EMPLEADO", EMPLEADO);
    bind("F_RETIRO", F_RETIRO);
    bind("F_LIQ", F_LIQ);
    bind("ESTADO", ESTADO);
    bind("MOT_RETIRO", MOT_RETIRO);
    bind("PER_PRO_ACUM", PER_PRO_ACUM);
    bind("INDRELIQ", INDRELIQ);
    bind("CNS_RELIQ", CNS_RELIQ);
    bind("CNSHSL", CNSHSL);
    bind("SUCURSALAMA", SUCURSALAMA);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("DPTO", DPTO);
    bind("PRODUCTO", PRODUCTO);
    bind("CCOSTO", CCOSTO);
    bind("SECCION", SECCION);
    bind("AREA", AREA);
    bind("NIVEL", NIVEL);
    bind("SUCURSAL", SUCURSAL);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("CDG_CCF", CDG_CCF);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("CLASE_EMP", CLASE_EMP);
    bind("OFICIO", OFICIO);
    bind("F_INGRESO", F_INGRESO);
    bind("TIEMP_SERV", TIEMP_SERV);
    bind("TIEMP_DSCTO", TIEMP_DSCTO);
    bind("SAL_BAS_MES", SAL_BAS_MES);
    bind("CES_CON", CES_CON);
    bind("VLR_CES_PAR", VLR_CES_PAR);
    bind("DIAS_P_C", DIAS_P_C);
    bind("F_ANTG_C", F_ANTG_C);
    bind("F_ULT_P_C", F_ULT_P_C);
    bind("POR_INT", POR_INT);
    bind("CES_PAGAR", CES_PAGAR);
    bind("INT_PAGAR", INT_PAGAR);
    bind("VLR_LIQUIDA", VLR_LIQUIDA);
    bind("PER_PRO_ULP", PER_PRO_ULP);
    bind("F_ULP", F_ULP);
    bind("FORMAPAGO", FORMAPAGO);
    bind("N_CHEQUE", N_CHEQUE);
    bind("BANCO", BANCO);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("NETO", NETO);
    bind("NRO_REL", NRO_REL);
    bind("INDAFECTSS", INDAFECTSS);
    bind("F_RET_ANT", F_RET_ANT);
    bind("F_RELIQUIDA", F_RELIQUIDA);
    bind("COMPANIA", COMPANIA);
    bind("CNSFINANCIERO", CNSFINANCIERO);
    bind("DESTINOFINANCIERO", DESTINOFINANCIERO);
    bind("DOCUMENTO", DOCUMENTO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("FECHACTABLE", FECHACTABLE);
    bind("F_SUSTITUCION", F_SUSTITUCION);
    bind("DELACIA", DELACIA);
    bind("ALACIA", ALACIA);
    bind("CTA_BCO", CTA_BCO);
    bind("FCH_RETAUTO", FCH_RETAUTO);
    bind("OBSERVACION", OBSERVACION);
    bind("CNSMCP", CNSMCP);
    bind("DCTO_MCP", DCTO_MCP);
    bind("CNSFCTTER", CNSFCTTER);
    bind("NROCONTRATO", NROCONTRATO);
    bind("CDGCIA", CDGCIA);
    bind("MOT_RETIRO_2", MOT_RETIRO_2);
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("COL_EXT", COL_EXT);
    bind("EXTRANJERO", EXTRANJERO);
    bind("SUC_CIA", SUC_CIA);
    bind("FCH_MDF", FCH_MDF);
    bind("USUARIO", USUARIO);
    bind("MCPCNS", MCPCNS);
    bind("DETALLEMCP", DETALLEMCP);
    bind("CNSVORN", CNSVORN);
    bind("JUSTA_CAUSA", JUSTA_CAUSA);
    bind("PER_RELIQUIDAR", PER_RELIQUIDAR);
    LQELLAVE0 = add_key("LQELLAVE0", {"CNS"}, true);
    LQELLAVE1 = add_key("LQELLAVE1", {"EMPLEADO", "F_RETIRO"}, false);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("LQEEMPLEADO", {"EMPLEADO"}, false);
}

thread_local LqeTable LQE;
namespace {
const bool registered_lqe = data::register_table([]() -> rt::Table& { return LQE; });
}
