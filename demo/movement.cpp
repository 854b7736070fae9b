#include "demo/movement.h"

#include "data/tables/mlq.h"
#include "data/tables/nvn.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

bool put_movement(const MovementRow& m) {
    return upsert(MLQ, MLQ.MLQLLAVE0, [&] {
        MLQ.CNSMLQ = m.id;
        MLQ.TIPO_NOM = m.payroll_type;
        MLQ.CLASE_NOM = m.payroll_class;
        MLQ.ANO = m.year;
        MLQ.MES = m.month;
        MLQ.PERIODO = m.period;
        MLQ.EMPLEADO = m.employee;
        MLQ.APELLIDO = m.surnames;
        MLQ.CONCEPTO = m.concept_code;
        MLQ.TIPO_C = m.concept_kind;
        MLQ.CANTIDAD = m.quantity;
        MLQ.HORAS = m.hours;
        MLQ.VALOR = m.value;
        MLQ.F_LIQ = rt::DateTime{m.settlement_date, rt::no_time};
        MLQ.ESTADO = m.state;
        MLQ.CONVENIO = m.agreement;
        MLQ.CNSEMPZ = m.agreement_contract;
        MLQ.HRS_DIA = m.hours_per_day;
        MLQ.CCOSTO = m.cost_centre;
        MLQ.FECHA_INICIO = rt::DateTime{m.from, rt::no_time};
        MLQ.FECHA_FINAL = rt::DateTime{m.to, rt::no_time};
    });
}

bool put_novelty(const NoveltyRow& n) {
    return upsert(NVN, NVN.NVNLLAVE0, [&] {
        NVN.CNSNVN = n.id;
        NVN.TIPO_NOM = n.payroll_type;
        NVN.CLASE_NOM = n.payroll_class;
        NVN.ANO = n.year;
        NVN.MES = n.month;
        NVN.PERIODO = n.period;
        NVN.EMPLEADO = n.employee;
        NVN.CONCEPTO = n.concept_code;
        NVN.CANTIDAD = n.quantity;
        NVN.HORAS = n.hours;
        NVN.VALOR = n.value;
        NVN.OPERACION = n.operation;
        NVN.CONVENIO = n.agreement;
        NVN.CNSEMPZ = n.agreement_contract;
        NVN.F_P_LIQ = n.paid_on;
        NVN.F_NOVEDAD = n.date;
        NVN.CCOSTO = n.cost_centre;
        NVN.N_PRESTAMO = n.loan;
        NVN.CUOTA_P = n.instalment;
        NVN.CPTO_ASOC = n.associated;
        NVN.LABOR = n.labour;
    });
}

}  // namespace demo
