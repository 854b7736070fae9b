/*
 * Lays out the NVP record, which holds an amount together with its target period, employee,
 * concept and the structure it is charged to. Rows are identified by their number within a payroll
 * type and class, and can also be found by employee and concept.
 */
#include "data/tables/nvp.h"

#include "data/schema.h"

NvpTable::NvpTable() : rt::Table("NVP") {
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("NUMERO", NUMERO);
    bind("ENVIO", ENVIO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("CANTIDAD", CANTIDAD);
    bind("HORAS", HORAS);
    bind("VALOR", VALOR);
    bind("F_P_LIQ", F_P_LIQ);
    bind("CCOSTO", CCOSTO);
    bind("CUENTA", CUENTA);
    bind("MES_CONTABLE", MES_CONTABLE);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CUOTA_P", CUOTA_P);
    bind("ESTADO", ESTADO);
    bind("LABOR", LABOR);
    bind("SUERTE", SUERTE);
    bind("EQUIPO", EQUIPO);
    bind("OFICIO", OFICIO);
    bind("DPTO", DPTO);
    bind("AREA", AREA);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("UBICACION", UBICACION);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("CDG_CCF", CDG_CCF);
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
    bind("CDGCIA", CDGCIA);
    bind("NROCONTRATO", NROCONTRATO);
    // The period is not part of the key: number 15 of one type and class cannot be used again in
    // another month.
    NVPLLAVE = add_key("NVPLLAVE", {"TIPO_NOM", "CLASE_NOM", "NUMERO"}, true);
    // Not unique, since an employee can have the same concept pending for more than one period.
    NVPLLAVE_E = add_key("NVPLLAVE_E", {"EMPLEADO", "CONCEPTO"}, false);
}

thread_local NvpTable NVP;
namespace {
const bool registered_nvp = data::register_table([]() -> rt::Table& { return NVP; });
}
