// Hour-valued and tax-table base types: a bracket-table value chosen by the monthly salary
// times a quantity, accumulated or current hours at the hourly salary (with the flexible
// salary per hour), reported hours at the monthly salary over a divisor, the salary due for
// a window less what was paid in it, and rest hours earned in proportion to the hours
// paid. G is the concept's grouping ("Agrup_Cpt_AC").
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/currency.h"
#include "common/daytypes.h"
#include "common/incometax.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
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

namespace {

// The table's row for the salary; false, with the reason in the debug trace, when none
// encloses it.
bool table_row(const Lq090& p, double salary) {
    if (O_TABIMP(p.TBC.TABLAIMP.str(), salary)) return true;
    if (p.debugging())
        p.debug(" No liquidado por Valor de Tabla de Impuestos " + p.TBC.TABLAIMP.str() +
                " no encontrado " + "Para salario " + num(salary));
    return false;
}

}  // namespace

bool Lq090::TP_VT() {
    read_param(TBC.TABLAIMP, "TABLAIMP");
    if (TBC.TABLAIMP.blank()) return false;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (!table_row(*this, SALARIOMES)) return false;
    W_VLR = TIM.VAR_IMP_01;
    // The grouping's value stands as the hours.
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (debugging()) debug(" VT TIM:Var_Imp_01 " + num(W_VLR) + " w_Hrs$ " + num(W_HRS));
    if (W_HRS <= 0) return false;
    GLO.W_HRS_LIQ = 0;
    return true;
}

bool Lq090::TP_SPT() {
    read_param(TBC.TABLAIMP, "TABLAIMP");
    read_param(TBC.MNJSALINT, "MnjSalInt");
    read_param(TBC.SALEXC, "SalExc");
    read_param(TBC.TIPCLD, "TipCld");
    if (TBC.TIPCLD.blank()) TBC.TIPCLD = NOM.CALENDARIO.str();
    read_param(TBC.LIQHRS, "LiqHrs");
    if (TBC.TABLAIMP.blank()) return false;
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    // An integral salary without its benefits share.
    if (up_is(TBC.MNJSALINT.str(), "S") && EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip()) {
        if (TBC.SALEXC <= 0) TBC.SALEXC = VSY.PORC_SAL_INT;
        SALARIOMES = SALARIOMES * (1 - TBC.SALEXC / 100);
    }
    F_FIN = GLO.F_INICIAL - 1;
    F_INI = up_is(TBC.TIPCLD.str(), "C") ? O_FCHCOMERCIAL(F_FIN, 30, "-") : F_FIN - 30;
    const double last_month = accumulated(TBC.CPTOPAGO.clip(), F_INI, F_FIN, 0);
    SALARIOMES += last_month;
    if (debugging())
        debug(" SPT salario " + num(SALARIOMES) + " pagado del " + trace_date(F_INI) + " al " +
              trace_date(F_FIN) + " " + num(last_month));
    if (!table_row(*this, SALARIOMES)) return false;
    W_VLR = TIM.VAR_IMP_01;
    W_HRS = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    W_VLR = W_VLR * W_HRS;
    // An exact "S" moves the quantity to the entry.
    if (TBC.LIQHRS.clip() == "S") {
        GLO.TAB_C.buffer.VALOR = W_HRS;
        W_HRS = 0;
    }
    return true;
}

bool Lq090::TP_HS() {
    read_param(TBC.TIPACU, "TipAcu");
    const rt::Date from = up_is(TBC.TIPACU.str(), "M") ? GLO.F_I : EMP.F_ANTIGUEDAD;
    W_HRS = accumulated(TBC.AGRUP_CPT_AC.str(), from, GLO.F_FINAL, 1);
    W_VLR = GLO.W_SALH_ACT * W_HRS * GLO.TAB_C.buffer.FACTOR;
    if (debugging()) debug(" HS horas desde " + trace_date(from) + " " + num(W_HRS));
    return true;
}

void Lq090::FLEXIBLE_() {
    read_param(TBC.AGRUPEMPC, "AgrupEMPC");
    if (TBC.AGRUPEMPC.blank() || !up_is(HSL.TPSALARIO.str(), "F")) return;
    FLEXIBLE =
        divide(O_SALEMPC(employee(), HSL.CNSEMPB.str(), HSL.TPSALARIO.str(), TBC.AGRUPEMPC.str()),
               TNM.HRS_DIA * TNM.DIAS_P, "HB FLEXIBLE");
}

bool Lq090::TP_HB() {
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (W_HRS <= 0) return false;
    FLEXIBLE = 0;
    FLEXIBLE_();
    FACT = O_FACTOR(EMP.JORNADA.str());
    // The line's base: the monthly salary for the employee's working time.
    GLO.MLQBASE = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
    W_VLR = W_HRS * (GLO.W_SALH_ACT + FLEXIBLE);
    if (debugging()) debug(" HB horas " + num(W_HRS) + " flexible por hora " + num(FLEXIBLE));
    return true;
}

bool Lq090::TP_PP() {
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    if (W_VLR <= 0) return false;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    TBC.FACTORD = policy::number("FACTOR") / 100;
    read_param(TBC.REDONDEOB, "RedondeoB");
    if (TBC.FACTORD <= 0) {
        W_VLR = 0;
        return false;
    }
    W_VLR = W_VLR * SALARIOMES / TBC.FACTORD;
    // The tiny subtraction makes exact halves round down.
    const std::string rounding = up(TBC.REDONDEOB.str());
    if (rounding == "M") {
        W_VLR = rt::round_to(W_VLR - 0.0000000001, 1000);
    } else if (rounding != "T") {
        W_VLR = rt::round_to(W_VLR - 0.0000000001, 1);
    }
    return true;
}

bool Lq090::TP_AJH() {
    // The window's start is not defined: paying the salary of all history less what was
    // paid would be wrong, so nothing is paid until it is.
    trace_line("LQ090 AJH sin fecha inicial de la ventana EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
               " Concepto " + concept_code() + ": no se liquida");
    return false;
}

double Lq090::DIAS_LAB() {
    read_param(TBC.TIPOSDEDIAS, "TiposdeDias");
    double days = 0;
    for (char letter : TBC.TIPOSDEDIAS.clip()) {
        if (letter == ' ') continue;
        PTIPDIA = std::string(1, letter);
        for (rt::Date d = F_INILAB; d <= F_FINLAB; ++d) {
            const std::string type = O_TOMTIP(d);
            if (rt::first_chars(type, 1) == PTIPDIA.str()) days += 1;
        }
    }
    DIASMES = static_cast<double>(F_FINLAB - F_INILAB + 1);
    if (debugging()) debug(" COM dias habiles " + num(days) + " dias " + num(DIASMES));
    return days;
}

bool Lq090::TP_COM() {
    read_param(TBC.TIPDIAS, "TipDias");
    read_param(TBC.PAG31, "Pag31");
    read_param(TBC.CTROLHRSMES, "CtrolHrsMes");
    FACT = O_FACTOR(EMP.JORNADA.str());
    if (up_is(TBC.TIPDIAS.str(), "P")) {
        F_INILAB = GLO.F_INICIAL;
        F_FINLAB = GLO.F_FINAL;
    } else {
        F_INILAB = GLO.F_I;
        F_FINLAB = GLO.F_F;
    }
    if (up_is(TBC.PAG31.str(), "S")) {
        F_FINLABTEMP = F_FINLAB + 1;
        if (rt::day_of(F_FINLABTEMP) == 31) F_FINLAB = F_FINLAB + 1;
    }
    const double business_days = DIAS_LAB();
    double month_hours = DIASMES * TNM.HRS_DIA * FACT;
    const double paid = payroll_base(TBC.AGRUP_CPT_AC.str(), 1) +
                        accumulated(TBC.AGRUP_CPT_AC.str(), F_INILAB, F_FINLAB, 1);
    TBC.FACTORD = policy::number("FACTOR") / 100;
    if (TBC.FACTORD <= 0) return false;
    if (FACT <= 0) FACT = 1;
    if (TBC.CTROLHRSMES.clip() == "S") month_hours = TNM.HORS_POR_MES;
    const double business = business_days * TBC.FACTORD * FACT;
    if (business == 0) {
        // No business day of the listed types: no proportion.
        trace_line("LQ090 COM horas habiles 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() + " Concepto " +
                   concept_code() + ": sin base");
        return false;
    }
    const double rest = month_hours - business;
    W_HRS = paid * rest / business;
    W_VLR = W_HRS * GLO.W_SALH_ACT;
    if (debugging())
        debug(" COM horas mes " + num(month_hours) + " pagadas " + num(paid) + " habiles " +
              num(business) + " descanso " + num(W_HRS));
    return true;
}

}  // namespace base_type
