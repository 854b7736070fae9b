#include "data/tables/lqd.h"

#include "data/schema.h"

LqdTable::LqdTable() : rt::Table("LQD") {
    bind_identity("CNS", CNS);
    bind("CNS_LQE", CNS_LQE);
    bind("EMPLEADO", EMPLEADO);
    bind("F_RETIRO", F_RETIRO);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("HORAS", HORAS);
    bind("SAL_PRO", SAL_PRO);
    bind("DIAS_PORC", DIAS_PORC);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("SALDO", SALDO);
    bind("F_RELIQ", F_RELIQ);
    bind("MANUAL_", MANUAL_);
    bind("DPTO", DPTO);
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
    bind("SUC_CIA", SUC_CIA);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    bind("MONEDA", MONEDA);
    bind("TASA", TASA);
    bind("BASE", BASE);
    bind("POR_BASE", POR_BASE);
    bind("SUCURSALAMA", SUCURSALAMA);
    bind("PRODUCTO", PRODUCTO);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("CLASE_EMP", CLASE_EMP);
    bind("OFICIO", OFICIO);
    bind("VLRANTERIOR", VLRANTERIOR);
    bind("INDRELIQ", INDRELIQ);
    bind("ESTADO", ESTADO);
    bind("SALMES", SALMES);
    bind("COMPANIA", COMPANIA);
    bind("MCPCNS", MCPCNS);
    bind("NROASIENTO", NROASIENTO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("CNS_RELIQ", CNS_RELIQ);
    bind("VALOR_RELIQ", VALOR_RELIQ);
    bind("HORAS_RELIQ", HORAS_RELIQ);
    bind("CDGCIA", CDGCIA);
    bind("FCH_MDF", FCH_MDF);
    bind("USUARIO", USUARIO);
    bind("FECHA_INICIO", FECHA_INICIO);
    bind("FECHA_FINAL", FECHA_FINAL);
    bind("PORC_F_SOLIDARIDAD", PORC_F_SOLIDARIDAD);
    bind("PORC_F_SUBSISTENCIA", PORC_F_SUBSISTENCIA);
    bind("PORCENTAJE", PORCENTAJE);
    bind("TIPO_INCAPACIDAD", TIPO_INCAPACIDAD);
    bind("VALOR_F_SOLIDARIDAD", VALOR_F_SOLIDARIDAD);
    bind("VALOR_F_SUBSISTENCIA", VALOR_F_SUBSISTENCIA);
    bind("SAL_INT", SAL_INT);
    bind("DIAS", DIAS);
    bind("CNSFACES", CNSFACES);
    bind("CODIGO_FACES", CODIGO_FACES);
    bind("CNSVORN", CNSVORN);
    bind("CNSHSL", CNSHSL);
    LQDLLAVE0 = add_key("LQDLLAVE0", {"CNS"}, true);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("LQDEMPLEADO", {"EMPLEADO"}, false);
    // The settlement reads each header's lines as it writes the headers after it.
    add_key("LQDENCABEZADO", {"CNS_LQE"}, false);
}

thread_local LqdTable LQD;
namespace {
const bool registered_lqd = data::register_table([]() -> rt::Table& { return LQD; });
}
