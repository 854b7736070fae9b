#include "data/queues_movement.h"

#include "data/tables/nvn.h"

bool tabn_concept_less(const TabNEntry& a, const TabNEntry& b) {
    return rt::compare_text(a.CONCEPTO.str(), b.CONCEPTO.str()) < 0;
}

void fill_tabn_from_nvn(TabNEntry& t) {
    t.CONCEPTO = NVN.CONCEPTO.str();
    t.HORAS = NVN.HORAS;
    t.VALOR = NVN.VALOR;
    t.OPERACION = NVN.OPERACION.str();
    t.CCOSTO = NVN.CCOSTO.str();
    t.N_PRESTAMO = NVN.N_PRESTAMO.str();
    t.CUOTA_P = NVN.CUOTA_P.str();
    t.F_P_LIQ = NVN.F_P_LIQ;
    t.F_NOVEDAD = NVN.F_NOVEDAD;
    t.CPTO_ASOC = NVN.CPTO_ASOC.str();
    t.LABOR = NVN.LABOR.str();
    t.TURNO = NVN.TURNO.str();
    t.AREA = NVN.AREA.str();
    t.DPTO = NVN.DPTO.str();
    t.OFICIO = NVN.OFICIO.str();
    t.GRUPO = NVN.GRUPO.str();
    t.SUBGRUPO = NVN.SUBGRUPO.str();
    t.UBICACION = NVN.UBICACION.str();
    t.NIVEL = NVN.NIVEL.str();
    t.SUC_CIA = NVN.SUC_CIA.str();
    t.SECCION = NVN.SECCION.str();
    t.DIVISION = NVN.DIVISION.str();
    t.SUBDIVISION = NVN.SUBDIVISION.str();
    t.PROYECTO = NVN.PROYECTO.str();
    t.FECHAMONEDA = NVN.FECHAMONEDA;
    t.TASA = NVN.TASA;
    t.PRODUCTO = NVN.PRODUCTO.str();
    t.REL_LABORAL = NVN.REL_LABORAL.str();
    t.REL_SINDICAL = NVN.REL_SINDICAL.str();
    t.CONVENIO = NVN.CONVENIO.str();
    t.CPTCONVENIO = NVN.CPTCONVENIO.str();
    t.BASE = NVN.BASE;
    t.FECHA_INICIO_DATE = NVN.FECHA_INICIO.date;
    t.FECHA_INICIO_TIME = NVN.FECHA_INICIO.time;
    t.FECHA_FINAL_DATE = NVN.FECHA_FINAL.date;
    t.FECHA_FINAL_TIME = NVN.FECHA_FINAL.time;
    t.PORC_F_SOLIDARIDAD = NVN.PORC_F_SOLIDARIDAD;
    t.PORC_F_SUBSISTENCIA = NVN.PORC_F_SUBSISTENCIA;
    t.PORCENTAJE = NVN.PORCENTAJE;
    t.SAL_INT = NVN.SAL_INT;
    t.TIPO_INCAPACIDAD = NVN.TIPO_INCAPACIDAD;
    t.VALOR_F_SOLIDARIDAD = NVN.VALOR_F_SOLIDARIDAD;
    t.VALOR_F_SUBSISTENCIA = NVN.VALOR_F_SUBSISTENCIA;
    t.CANTIDAD = NVN.CANTIDAD;
    t.DIAS = NVN.DIAS;
    t.CNSNVN = NVN.CNSNVN;
}
