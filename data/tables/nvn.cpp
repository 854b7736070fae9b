/*
 * Lays out the NVN record, where one row is one reported novelty. The constructor pairs column
 * names with fields and adds two keys, one to identify a row and one to gather an employee's rows.
 * Each thread works on its own NVN, and the registration at the end gives the schema a way to
 * reach it.
 */
#include "data/tables/nvn.h"

#include "data/schema.h"

NvnTable::NvnTable() : rt::Table("NVN") {
    // Bound as an identity because the database numbers the row on insert.
    bind_identity("CNSNVN", CNSNVN);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("CANTIDAD", CANTIDAD);
    bind("HORAS", HORAS);
    bind("VALOR", VALOR);
    bind("OPERACION", OPERACION);
    bind("ENVIO", ENVIO);
    bind("F_P_LIQ", F_P_LIQ);
    bind("F_NOVEDAD", F_NOVEDAD);
    bind("CCOSTO", CCOSTO);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("OFICIO", OFICIO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("UBICACION", UBICACION);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("PROYECTO", PROYECTO);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("CLASE_EMP", CLASE_EMP);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("PRODUCTO", PRODUCTO);
    bind("TURNO", TURNO);
    bind("HORARIO", HORARIO);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CUOTA_P", CUOTA_P);
    bind("CPTO_ASOC", CPTO_ASOC);
    bind("LABOR", LABOR);
    bind("SUERTE", SUERTE);
    bind("REMISION", REMISION);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("NUMERONVP", NUMERONVP);
    bind("FECHAMONEDA", FECHAMONEDA);
    bind("TASA", TASA);
    bind("BASE", BASE);
    bind("FECHA_INICIO", FECHA_INICIO);
    bind("FECHA_FINAL", FECHA_FINAL);
    bind("PORC_F_SOLIDARIDAD", PORC_F_SOLIDARIDAD);
    bind("PORC_F_SUBSISTENCIA", PORC_F_SUBSISTENCIA);
    bind("PORCENTAJE", PORCENTAJE);
    bind("SAL_INT", SAL_INT);
    bind("TIPO_INCAPACIDAD", TIPO_INCAPACIDAD);
    bind("VALOR_F_SOLIDARIDAD", VALOR_F_SOLIDARIDAD);
    bind("VALOR_F_SUBSISTENCIA", VALOR_F_SUBSISTENCIA);
    bind("DIAS", DIAS);
    bind("NUMERO", NUMERO);
    // This field and NROCONTRATO are rt::String, unlike the rt::CString text around them.
    bind("MES_CONTABLE", MES_CONTABLE);
    bind("NROCONTRATO", NROCONTRATO);
    bind("HORAS_ORIG", HORAS_ORIG);
    bind("HORAS_CAMB", HORAS_CAMB);
    bind("TP_CONTR", TP_CONTR);
    // Several novelties may share employee, concept and period, so the number alone tells them
    // apart.
    NVNLLAVE0 = add_key("NVNLLAVE0", {"CNSNVN"}, true);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("NVNEMPLEADO", {"EMPLEADO"}, false);
}

// Fields filled in one thread are not seen in another, so a row has to be read in the thread that
// uses it.
thread_local NvnTable NVN;
namespace {
const bool registered_nvn = data::register_table([]() -> rt::Table& { return NVN; });
}
