#include "data/tables/nvs.h"

#include "data/schema.h"

NvsTable::NvsTable() : rt::Table("NVS") {
    bind_identity("CNSNVS", CNSNVS);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("COD_NOVEDAD", COD_NOVEDAD);
    bind("F_INI", F_INI);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("SALARIO", SALARIO);
    bind("EMPLEADO", EMPLEADO);
    bind("DIAS", DIAS);
    bind("VALOR", VALOR);
    bind("N_INCEG", N_INCEG);
    bind("N_LICMAT", N_LICMAT);
    bind("COT_VOLAF", COT_VOLAF);
    bind("COT_VOLAP", COT_VOLAP);
    bind("DIAS_N_REC", DIAS_N_REC);
    bind("LETRA", LETRA);
    bind("ORIGEN", ORIGEN);
    bind("CODIGO_CT", CODIGO_CT);
    bind("TIPO_I", TIPO_I);
    bind("ORIGEN_I", ORIGEN_I);
    bind("SERIE_I", SERIE_I);
    bind("COD_ENF", COD_ENF);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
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
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("USUARIO", USUARIO);
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("CDGCIA", CDGCIA);
    bind("NROCONTRATO", NROCONTRATO);
    bind("SAL_FIJO", SAL_FIJO);
    bind("CSSTIPO", CSSTIPO);
    bind("CSSCLASE", CSSCLASE);
    bind("CSSDIAS_N_REC", CSSDIAS_N_REC);
    bind("CSSTP_SALARIO", CSSTP_SALARIO);
    bind("CSSAGRUPA_CPT_V", CSSAGRUPA_CPT_V);
    bind("CNSCAT", CNSCAT);
    bind("TIPO_PLANILLA", TIPO_PLANILLA);
    bind("CNSVORN", CNSVORN);
    bind("PARENTAL_FLEX", PARENTAL_FLEX);
    NVSLLAVE0 = add_key("NVSLLAVE0", {"CNSNVS"}, true);
    NVSLLAVE1 =
        add_key("NVSLLAVE1", {"ANO", "MES", "EMPLEADO", "SERVICIO", "COD_NOVEDAD", "F_INI"}, false);
    NVSLLAVE =
        add_key("NVSLLAVE", {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "EMPLEADO"}, false);
    // The period's closing looks up each affiliation's novelties by the employee's code and
    // the service (those kept without a code by the person's document), whatever the month:
    // without an index every lookup would read the whole table, and the closing would cost as
    // the square of the employees. No keyed read goes by them.
    add_key("NVSEMPLEADO", {"EMPLEADO", "SERVICIO"}, false);
    add_key("NVSDOCTO", {"DOCTO_IDENT", "SERVICIO"}, false);
}

thread_local NvsTable NVS;
namespace {
const bool registered_nvs = data::register_table([]() -> rt::Table& { return NVS; });
}
