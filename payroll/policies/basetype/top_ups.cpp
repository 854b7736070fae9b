// Salary and minimum-wage top-ups: what the employee is owed (the monthly salary, the
// hourly salary for the month's hours, the legal minimum wage) less what was paid, and the
// monthly floor: the greatest of the basic salary, the previous month's average and the
// minimum wage, with the transport subsidy under its cap. G is the concept's base grouping
// ("Agrup_Cpt_AC").
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

bool Lq090::TP_AJB() {
    // What the grouping paid in the period, in this run and accumulated.
    BASE_PAGO = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    BASE_PAGO_MES = accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
    BASE_PAGO += BASE_PAGO_MES;
    if (BASE_PAGO <= 0) return false;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    W_VLR = SALARIOMES - BASE_PAGO;
    if (debugging())
        debug(" Salario Mes " + num(SALARIOMES) + " Base Pago " + num(BASE_PAGO) + " Ajuste " +
              num(W_VLR));
    return W_VLR > 0;
}

bool Lq090::TP_AJS() {
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    if (TBC.AGRUP_CPT_BH.blank()) return false;
    const double paid = month_total(TBC.AGRUP_CPT_AC.str(), 0);
    const double hours = month_total(TBC.AGRUP_CPT_BH.str(), 1);
    if (paid <= 0 || hours <= 0) return false;
    SALARIOMES = GLO.W_SALH_ACT * hours;
    W_VLR = SALARIOMES - paid;
    if (debugging())
        debug(" Salario Horas " + num(SALARIOMES) + " Horas " + num(hours) + " Pagado " +
              num(paid) + " Ajuste " + num(W_VLR));
    return W_VLR > 0;
}

bool Lq090::TP_AJM() {
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    read_param(TBC.FINMES, "FinMes");
    if (TBC.FINMES.clip() == "S" && GLO.F_F != GLO.F_FINAL) return false;
    // A contract that expires inside the month is settled, not topped up.
    if (EMP.F_VCMT_CONTR.day_number() >= 1 && GLO.F_I <= EMP.F_VCMT_CONTR &&
        EMP.F_VCMT_CONTR <= GLO.F_F)
        return false;
    const double paid = month_total(TBC.AGRUP_CPT_AC.str(), 0);
    double hours = month_total(TBC.AGRUP_CPT_BH.str(), 1);
    FACT = O_FACTOR(EMP.JORNADA.str());
    if (FACT > 0) hours = hours / FACT;
    if (hours <= 0) {
        // No hours paid: the days since the seniority date, or a whole month.
        double days = 30;
        if (!(EMP.F_ANTIGUEDAD < GLO.F_I || EMP.F_ANTIGUEDAD > GLO.F_F)) {
            days = static_cast<double>(GLO.F_F - EMP.F_ANTIGUEDAD + 1);
            if (rt::day_of(GLO.F_F) == 31) days -= 1;
        }
        hours = days * TNM.HRS_DIA;
        if (debugging()) debug(" Dias Laborados " + num(days));
    }
    MINIMO = rt::round_to(divide(VSY.SAL_MIN_LEGA, TNM.HORS_POR_MES, "AJM") * hours, 1);
    W_VLR = MINIMO - paid;
    if (W_VLR <= 0) W_VLR = 0;
    read_param(TBC.CPTOPAGO, "CptoPago");
    double paid_minimum = 0;
    if (!TBC.CPTOPAGO.blank()) paid_minimum = month_total(TBC.CPTOPAGO.clip(), 0);
    W_VLR -= paid_minimum;
    if (debugging())
        debug(" Horas " + num(hours) + " Minimo " + num(MINIMO) + " Pagado " + num(paid) +
              " Minimo Pagado " + num(paid_minimum) + " Ajuste " + num(W_VLR));
    if (W_VLR <= 0) {
        read_param(TBC.CPTDEV, "CptDev");
        if (!TBC.CPTDEV.blank()) {
            // Too much topped up in the month: the difference back under the devolution.
            redirect_entry(TBC.CPTDEV.str());
            W_VLR = W_VLR * -1;
        }
    }
    return true;
}

void Lq090::TOPE_VARSYS() {
    VLRTOPE = 0;
    if (TBC.N_VAR_SYS != 0) VLRTOPE = LEERVRBSYS(TBC.N_VAR_SYS) * VSY.SAL_MIN_LEGA;
}

bool Lq090::TP_SPC() {
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    GLO.TAB_C.buffer.FACTOR = policy::number("Factor") / 100;
    read_param(TBC.PAGARSUB, "PagarSub");
    read_param(TBC.AGRUP_CPT_PAG, "Agrup_Cpt_Pag");
    if (TBC.AGRUP_CPT_PAG.blank() || TBC.AGRUP_CPT_BH.blank()) return false;
    if (payroll_base(TBC.AGRUP_CPT_PAG.str(), 0) <= 0) return false;
    SUBSIDIO_TRANSP = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SUBTRANSP"));
    if (TBC.PAGARSUB.clip() == "N") {
        SUBSIDIO_TRANSP = 0;
    } else if (SUBSIDIO_TRANSP <= 0) {
        trace_line(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO " +
                   GLO.ANO.str());
        return false;
    }
    read_param(TBC.N_VAR_SYS, "N_Var_Sys");
    read_param(TBC.N_PAG_SUB, "N_Pag_sub");
    TOPE_VARSYS();
    if (TBC.N_PAG_SUB.clip() == "S") SUBSIDIO_TRANSP = 0;
    // The previous calendar month.
    F_FIN = first_of_month(GLO.F_I) - 1;
    F_INI = first_of_month(F_FIN);
    double value_before = accumulated(TBC.AGRUP_CPT_AC.str(), F_INI, F_FIN, 0);
    const double factor = GLO.TAB_C.buffer.FACTOR;
    if (factor > 0) value_before = value_before * factor / 100;
    const double hours_before = accumulated(TBC.AGRUP_CPT_BH.str(), F_INI, F_FIN, 1);
    double average_before = 0;
    if (value_before > 0) {
        average_before = divide(value_before, hours_before, "SPC") * TNM.HORS_POR_MES;
        if (VLRTOPE > 0 && average_before <= VLRTOPE) average_before += SUBSIDIO_TRANSP;
    }
    MINIMO = VSY.SAL_MIN_LEGA + SUBSIDIO_TRANSP;
    double floor = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (VLRTOPE > 0 && floor <= VLRTOPE) floor += SUBSIDIO_TRANSP;
    if (debugging())
        debug(" Salario Basico " + num(floor) + " Promedio Mes Anterior " + num(average_before) +
              " Minimo " + num(MINIMO) + " Subsidio " + num(SUBSIDIO_TRANSP) + " Tope " +
              num(VLRTOPE));
    if (average_before > floor) floor = average_before;
    if (MINIMO > floor) floor = MINIMO;
    W_VLR = floor;
    return true;
}

}  // namespace base_type
