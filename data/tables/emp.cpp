#include "data/tables/emp.h"

#include "data/schema.h"

EmpTable::EmpTable() : rt::Table("EMP") {
    bind_identity("CNSEMP", CNSEMP);
    bind("EMPLEADO", EMPLEADO);
    bind("NOMBRE", NOMBRE);
    bind("APELLIDO", APELLIDO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("F_INGRESO", F_INGRESO);
    bind("F_ANTIGUEDAD", F_ANTIGUEDAD);
    bind("F_RETIRO", F_RETIRO);
    bind("DIVISION", DIVISION);
    bind("ESTADO", ESTADO);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("HORARIO", HORARIO);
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
    bind("CLASE_VAC", CLASE_VAC);
    bind("CLASE_EMP", CLASE_EMP);
    bind("CLASE", CLASE);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("PRODUCTO", PRODUCTO);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("TURNO", TURNO);
    bind("F_ULT_SALAR", F_ULT_SALAR);
    bind("IND_P_LIQ", IND_P_LIQ);
    bind("JORNADA", JORNADA);
    bind("N_HRS_P", N_HRS_P);
    bind("CNSHSL", CNSHSL);
    bind("NROCONTRATO", NROCONTRATO);
    bind("CLASE_DOCTO", CLASE_DOCTO);
    bind("TELEFONO", TELEFONO);
    bind("F_NACE", F_NACE);
    bind("EXTENSION", EXTENSION);
    bind("CIUDAD", CIUDAD);
    bind("CIUDAD_N", CIUDAD_N);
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
    bind("CDGCIA", CDGCIA);
    bind("TERCERO", TERCERO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("CTA_BCO", CTA_BCO);
    bind("CDG_CCF", CDG_CCF);
    bind("FACT_PREST", FACT_PREST);
    bind("ALTORIESGOPENSION", ALTORIESGOPENSION);
    bind("F_VCMT_CONTR", F_VCMT_CONTR);
    bind("PROCEDIMTO", PROCEDIMTO);
    bind("PORC_RFTE", PORC_RFTE);
    bind("IDEMPLEADOOR", IDEMPLEADOOR);
    bind("F_JUBILADO", F_JUBILADO);
    bind("FCH_L50", FCH_L50);
    bind("DIAS_PRUEBA", DIAS_PRUEBA);
    bind("P_CARGO", P_CARGO);
    bind("BANCO_G", BANCO_G);
    bind("SUCURSAL_G", SUCURSAL_G);
    bind("CTA_BCO_G", CTA_BCO_G);
    bind("CIUDAD_TRABAJA", CIUDAD_TRABAJA);
    EMPLLAVE0 = add_key("EMPLLAVE0", {"CNSEMP"}, true);
    EMPLLAVE = add_key("EMPLLAVE", {"EMPLEADO"}, true);
    EMPLLAVE7 = add_key("EMPLLAVE7", {"DOCTO_IDENT"}, false);
}

thread_local EmpTable EMP;
thread_local EmpTable A_EMP;  // an alias: the schema comes from EMP alone
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return EMP; });
}
