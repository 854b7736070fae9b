#include "data/tables/mlq.h"

#include "data/schema.h"

MlqTable::MlqTable() : rt::Table("MLQ") {
    bind_identity("CNSMLQ", CNSMLQ);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("BANCO", BANCO);
    bind("SUCURSAL", SUCURSAL);
    bind("CTA_BCO", CTA_BCO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("EMPLEADO", EMPLEADO);
    bind("PRIORIDAD", PRIORIDAD);
    bind("CONCEPTO", CONCEPTO);
    bind("CANTIDAD", CANTIDAD);
    bind("HORAS", HORAS);
    bind("VALOR", VALOR);
    bind("F_LIQ", F_LIQ);
    bind("CCOSTO", CCOSTO);
    bind("CUENTA", CUENTA);
    bind("DPTO", DPTO);
    bind("MES_CONTABLE", MES_CONTABLE);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("CUOTA_P", CUOTA_P);
    bind("ESTADO", ESTADO);
    bind("TIPO_C", TIPO_C);
    bind("ACUMULA", ACUMULA);
    bind("AREA", AREA);
    bind("APELLIDO", APELLIDO);
    bind("TURNO", TURNO);
    bind("HORARIO", HORARIO);
    bind("OFICIO", OFICIO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("CPTO_ASOC", CPTO_ASOC);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("UBICACION", UBICACION);
    bind("LABOR", LABOR);
    bind("SUERTE", SUERTE);
    bind("EQUIPO", EQUIPO);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("MONEDA", MONEDA);
    bind("TASA", TASA);
    bind("BASE", BASE);
    bind("POR_BASE", POR_BASE);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("CLASE_EMP", CLASE_EMP);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("SALPRO", SALPRO);
    bind("CDG_CCF", CDG_CCF);
    bind("PRODUCTO", PRODUCTO);
    bind("SALMES", SALMES);
    bind("COMPANIA", COMPANIA);
    bind("CNSFINANCIERO", CNSFINANCIERO);
    bind("DESTINOFINANCIERO", DESTINOFINANCIERO);
    bind("DOCUMENTO", DOCUMENTO);
    bind("ANOCTBLE", ANOCTBLE);
    bind("MESCTBLE", MESCTBLE);
    bind("FECHACTABLE", FECHACTABLE);
    bind("REMISION", REMISION);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("NUMERONVP", NUMERONVP);
    bind("USUARIO", USUARIO);
    bind("CNSFCTTER", CNSFCTTER);
    bind("CNSEMPP", CNSEMPP);
    bind("SALDO_P", SALDO_P);
    bind("NROCONTRATO", NROCONTRATO);
    bind("CDGCIA", CDGCIA);
    bind("SUCURSALAMA", SUCURSALAMA);
    bind("IND_SUST_P", IND_SUST_P);
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("COL_EXT", COL_EXT);
    bind("EXTRANJERO", EXTRANJERO);
    bind("INDMANUAL", INDMANUAL);
    bind("CNSHSL", CNSHSL);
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
    bind("CNSFACES", CNSFACES);
    bind("CODIGO_FACES", CODIGO_FACES);
    bind("CNSVORN", CNSVORN);
    bind("HRS_DIA", HRS_DIA);
    MLQLLAVE0 = add_key("MLQLLAVE0", {"CNSMLQ"}, true);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("MLQEMPLEADO", {"EMPLEADO"}, false);
    // The closing, the posting and the reversal read one period's rows, and the payroll one
    // employee's rows of a period: without this each would read every period the office
    // keeps. The period comes first and the employee last, so that a read of one employee's
    // period takes his rows alone, while a read of an employee's month, year or payroll type
    // that names no period cannot take it and goes by MLQEMPLEADO (by this key it would read
    // the rows of every employee).
    add_key("MLQPERIODO", {"PERIODO", "MES", "ANO", "TIPO_NOM", "CLASE_NOM", "EMPLEADO"}, false);
}

thread_local MlqTable MLQ;
namespace {
const bool registered_mlq = data::register_table([]() -> rt::Table& { return MLQ; });
}
