// The fixed monthly value of the current concept: a benefit of the employee's template or a
// share of the salary in force (the equality factor), prorated by the hours recorded in a
// grouping and by the days of entry and retirement, posted through the restriction step,
// with day 31 paid apart when the employee leaves for vacation in the period.
#include "payroll/policies/fixed/lq010.h"

#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace fixed_value {

namespace {

std::string num_lq010(double v) {
    return rt::num_text(v);
}
template <class T>
bool up_is(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}

}  // namespace

void Lq010::LIQUIDA() {
    read_frame_settings();
    if (!O_CONPER(N_CON_PER)) {
        RESTRICCIOVAC();
        // A reported or pending value already in GLO.W_VLR_LIQ is still posted.
        if (NOT_PAID == 1) return;
    }
    policy::read_param(TBC_.NPAG, "Npag");
    if (up_is(TBC_.NPAG, "S")) {
        if (debugging()) debug(" Concepto no Liquidado  por " + TBC_.NPAG.str());
        return;
    }
    REPORTADO = 0;
    COMPUTE = 0;
    policy::read_param(TBC_.CTL_ING, "Ctl_Ing");
    policy::read_param(TBC_.MNJNOVREP, "MnjNovRep");
    const bool combine = up_is(TBC_.MNJNOVREP, "S");
    const bool integral = rt::upper(rt::clip(GLO.HSLTPSALARIO.str())) == "I";
    if (!combine) {
        if (!integral) {
            COMPUTE = W_REP <= 0 ? 1 : 0;
        } else if (W_REP > 0) {
            // The reported value is the amount achieved.
            COMPUTE = 1;
            REPORTADO = GLO.W_VLR_LIQ;
        }
    } else if (W_REP > 0) {
        if (GLO.W_VLR_LIQ > 0) {
            REPORTADO = GLO.W_VLR_LIQ;
            GLO.W_VLR_LIQ = 0;
            COMPUTE = 1;
        }
    } else {
        COMPUTE = 1;
    }
    if (debugging())
        debug(" LQ010 Npag " + TBC_.NPAG.str() + " Ctl_Ing " + TBC_.CTL_ING.str() + " MnjNovRep " +
              TBC_.MNJNOVREP.str() + " W_REP# " + num_lq010(W_REP) + " Calcula " +
              num_lq010(COMPUTE));
    if (COMPUTE != 1) return;
    DIAST = TNM.DIAS_P;
    Fact = O_FACTOR(EMP.JORNADA.str());
    W_SALH_ACT = GLO.W_SALH_ACT;
    VERSALFLEXIBLE();
    PLANTILABENEF();
    FACTORIGUALDAD();
    // The template step starts from 0: the pending value is added again.
    GLO.W_VLR_LIQ += GLO.W_VLR_P;
    if (GLO.W_VLR_LIQ <= 0) return;
    if (combine && REPORTADO > 0) {
        policy::read_param(TBC_.TPREPORTADO, "TpReportado");
        if (up_is(TBC_.TPREPORTADO, "V")) {
            GLO.W_VLR_LIQ += REPORTADO;
        } else {
            GLO.W_VLR_LIQ = REPORTADO / 100 * GLO.W_VLR_LIQ;
        }
    }
    CONTROLINGRESO();
}

void Lq010::RESTRICCIOVAC() {
    NOT_PAID = 0;
    REVISAMES();
    if (NOT_PAID == 1) {
        if (debugging())
            debug("No Liquidado por revisames " + num_lq010(N_CON_PER) + " o EMPC:COND_PER " +
                  num_lq010(EMPC.COND_PER));
        return;
    }
    const std::string rule = rt::upper(rt::clip(RESTVAC));
    if (rule.empty() || rule == "N") {
        NOT_PAID = 1;
        if (debugging())
            debug("No Liquidado por TBC:RestVac " + num_lq010(N_CON_PER) + " o EMPC:COND_PER " +
                  num_lq010(EMPC.COND_PER));
        return;
    }
    apply_vacation_rule();
    if (EXIT == 1) {
        NOT_PAID = 1;
        if (debugging())
            debug("No Liquidado por VACACIONES " + num_lq010(N_CON_PER) + " o EMPC:COND_PER " +
                  num_lq010(EMPC.COND_PER));
    }
}

void Lq010::REVISAMES() {
    policy::read_param(TBC_.REVISAMES, "Revisames");
    if (!up_is(TBC_.REVISAMES, "M")) return;
    // Something of the grouping recorded earlier in the month...
    MONTH_BASE += O_SALPRO(TBC_.AGRUPPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                           EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
    if (MONTH_BASE <= 0) NOT_PAID = 1;
    // ... and absence, incapacity or vacation days in the month.
    FINICIAL = GLO.F_I;
    FFINAL = GLO.F_F;
    BUSCARAUSVACINC();
    RstDia = wDiaAus + wDiaInc + wDiaVac;
    if (RstDia <= 0) NOT_PAID = 1;
}

void Lq010::VERSALFLEXIBLE() {
    if (rt::upper(rt::clip(GLO.HSLTPSALARIO.str())) == "F") {
        policy::read_param(TBC_.MNJSALARIO, "MnjSalario");
        if (rt::clip(TBC_.MNJSALARIO.str()) != "70") {
            if (GLO.HSLPORCDESAL <= 0) {
                trace_line(" Empleado Con Flexible Sin % DESALARIZACION Se calcula con el HSL " +
                           EMP.EMPLEADO.clip());
                return;
            }
            // The hourly salary at 100 %.
            W_SALH_ACT = W_SALH_ACT / (GLO.HSLPORCDESAL / 100);
        }
    }
    if (debugging())
        debug(" VERSALFLEXIBLE GLO:W_SALH_ACT " + num_lq010(GLO.W_SALH_ACT) + " Tipo " +
              GLO.HSLTPSALARIO.str() + " LOC:W_SALH_ACT " + num_lq010(W_SALH_ACT) + " % " +
              num_lq010(GLO.HSLPORCDESAL) + " MnjSalario " + TBC_.MNJSALARIO.str());
}

void Lq010::FACTORIGUALDAD() {
    if (rt::upper(rt::clip(GLO.HSLTPSALARIO.str())) == "I") return;
    policy::read_param(TBC_.APLICFACTIGU, "AplicFactIgu");
    if (!up_is(TBC_.APLICFACTIGU, "S")) return;
    TBC_.FACT = policy::number("Factor") / 100000000;
    if (TBC_.FACT <= 0) TBC_.FACT = 1.0;
    SALARIO = TNM.DIAS_P * TNM.HRS_DIA * W_SALH_ACT;
    INTEGRAL();
    // The share of the salary outside the salary percentage, at the factor's percentage.
    // Only a flexible or integral salary record carries a percentage; any other type is
    // salary without one (the run leaves 100 there).
    const std::string type = rt::upper(rt::clip(GLO.HSLTPSALARIO.str()));
    const double percentage = type == "F" || type == "I" ? GLO.HSLPORCDESAL : 0;
    GLO.W_VLR_LIQ = (1 - percentage / 100) * SALARIO;
    GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * TBC_.FACT / 100;
    if (debugging())
        debug(" FACTORIGUALDAD Factor " + num_lq010(TBC_.FACT) + " Salario " + num_lq010(SALARIO) +
              " % " + num_lq010(percentage) + " Valor " + num_lq010(GLO.W_VLR_LIQ));
    PROPORCION();
}

void Lq010::INTEGRAL() {
    policy::read_param(TBC_.FACT_PRES, "Fact_Pres");
    if (!rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN) || !up_is(TBC_.FACT_PRES, "S")) return;
    const double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
    if (factor > 0) SALARIO = (1 - factor / 100) * SALARIO;
}

void Lq010::PROPORCION() {
    policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    policy::read_param(TBC_.TOPEHRS, "TopeHrs");
    policy::read_param(TBC_.REVISAMES, "Revisames");
    if (TBC_.AGRUP_CPT_BH.blank()) return;
    w_Base_H = O_BASELQ(TBC_.AGRUP_CPT_BH.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    TIEMPO = TNM.DIAS_P * TNM.HRS_DIA * Fact;
    if (up_is(TBC_.REVISAMES, "M")) {
        // The hours of the whole month against the month's hours.
        w_Base_H_ACU = O_SALPRO(TBC_.AGRUP_CPT_BH.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1);
        w_Base_H += w_Base_H_ACU;
        TIEMPO = TNM.HORS_POR_MES;
    }
    policy::read_param(TBC_.LIMITAHRS_TNM, "LimitaHrs_Tnm");
    if (up_is(TBC_.LIMITAHRS_TNM, "S") && w_Base_H > TNM.HORS_POR_MES) {
        if (debugging())
            debug("LIMITAR HORAS w_Base_H$ " + num_lq010(w_Base_H) + " " +
                  num_lq010(TNM.HORS_POR_MES));
        w_Base_H = TNM.HORS_POR_MES;
    }
    if (up_is(TBC_.TOPEHRS, "S") && w_Base_H > TIEMPO) w_Base_H = TIEMPO;
    // Hours above the time base raise the value unless a cap is on.
    if (w_Base_H != TIEMPO) {
        GLO.W_VLR_LIQ = policy::quotient(GLO.W_VLR_LIQ * w_Base_H, TIEMPO, "LQ010 PROPORCION");
    }
    if (debugging())
        debug(" PROPORCION Agrup_Cpt_BH " + TBC_.AGRUP_CPT_BH.str() + " w_Base_H$ " +
              num_lq010(w_Base_H) + " LOC:TIEMPO " + num_lq010(TIEMPO) + " Valor " +
              num_lq010(GLO.W_VLR_LIQ));
}

// A day of the period's value: the value over the period's hours, times a day's hours (on a
// monthly payroll the month's hours).
double Lq010::value_per_day(double value, std::string_view routine) const {
    return policy::quotient(value, TNM.DIAS_P * TNM.HRS_DIA, routine) * TNM.HRS_DIA;
}

void Lq010::CONTROLINGRESO() {
    if (!up_is(TBC_.CTL_ING, "S")) return;
    VERINGRESO();
    if (ENTRY <= 0) return;
    if (DIAST <= 0) DIAST = 0;
    ValorLiq = GLO.W_VLR_LIQ;
    Valordia = value_per_day(GLO.W_VLR_LIQ, "LQ010 CONTROLINGRESO");
    ValorSUMING = Valordia * DIAST;
    GLO.W_VLR_LIQ = ValorSUMING;
    if (debugging())
        debug(" CONTROLINGRESO DIAST$ " + num_lq010(DIAST) + " ValorLiq$ " + num_lq010(ValorLiq) +
              " Valordia$ " + num_lq010(Valordia) + " Valor " + num_lq010(GLO.W_VLR_LIQ));
}

void Lq010::VERINGRESO() {
    dIASiNG = 0;
    ENTRY = 0;
    if (EMP.F_ANTIGUEDAD > GLO.F_INICIAL) {
        // Entry after the start of the period.
        ENTRY = 1;
        Ff = EMP.F_ANTIGUEDAD;
        Fi = GLO.F_INICIAL;
        DISCALENDARIO();
        DIAST -= diasC;
        dIASiNG = diasC;
    } else if (EMP.F_ANTIGUEDAD < GLO.F_INICIAL &&
               (rt::to_number(EMP.IND_P_LIQ.str()) == 0 || EMP.IND_P_LIQ.blank())) {
        // A first payroll: the days since the seniority date are added.
        ENTRY = 1;
        Ff = GLO.F_INICIAL;
        Fi = EMP.F_ANTIGUEDAD;
        DISCALENDARIO();
        DIAST += diasC;
        dIASiNG -= diasC;
    }
    if (EMP.F_RETIRO >= GLO.F_INICIAL && EMP.F_RETIRO <= GLO.F_FINAL) {
        // The retirement day itself is not paid.
        ENTRY = 1;
        Ff = GLO.F_FINAL;
        Fi = EMP.F_RETIRO;
        DISCALENDARIO();
        DIAST -= diasC + 1;
        dIASiNG = diasC + 1;
    }
    if (debugging())
        debug(" VERINGRESO EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) + " EMP:F_RETIRO " +
              trace_date(EMP.F_RETIRO) + " DIAST$ " + num_lq010(DIAST) + " dIASiNG$ " +
              num_lq010(dIASiNG));
}

void Lq010::DISCALENDARIO() {
    if (rt::upper(rt::clip(NOM.CALENDARIO.str())) == "C") {
        // Months of 30 days, the 31st counted as it is.
        diasC = static_cast<double>(commercial_days_between(Ff, Fi, false));
    } else {
        diasC = Ff - Fi;
    }
}

bool Lq010::MVTLIQ() {
    ValorLIQANTESRst = GLO.W_VLR_LIQ;
    if (debugging()) debug(" Liquidacion Antes de Restriccion " + num_lq010(GLO.W_VLR_LIQ));
    const bool through = policy::restriction_lets_through();
    if (debugging()) debug(" Liquidacion Despues de Restriccion " + num_lq010(GLO.W_VLR_LIQ));
    if (!through) return false;
    O_MVTLIQ();
    MANEJODIA31();
    return true;
}

void Lq010::MANEJODIA31() {
    if (GLO.W_VAC != 2 || GLO.W_VLR_LIQ <= 0 || O_LASTDAY(GLO.F_FINAL) != 31) return;
    policy::read_param(TBC_.BASEDIA31, "BaseDia31");
    if (up_is(TBC_.BASEDIA31, "A")) GLO.W_VLR_LIQ = ValorLIQANTESRst;
    policy::read_param(TBC_.MNJDIA31, "MnjDia31");
    if (up_is(TBC_.MNJDIA31, "C")) {
        PORCONCEPTO31();
    } else if (up_is(TBC_.MNJDIA31, "A")) {
        PORAGRUPACION31();
    }
    if (debugging())
        debug(" MANEJODIA31 MnjDia31 " + TBC_.MNJDIA31.str() + " CptDia31 " + TBC_.CPTDIA31.str() +
              " AgrDia31 " + TBC_.AGRDIA31.str() + " Valordia31$ " + num_lq010(Valordia31) +
              " ValorLIQANTESRst$ " + num_lq010(ValorLIQANTESRst) + " BaseDia31 " +
              TBC_.BASEDIA31.str());
}

void Lq010::PORCONCEPTO31() {
    policy::read_param(TBC_.CPTDIA31, "CptDia31");
    if (TBC_.CPTDIA31.blank()) return;
    Valordia31 = value_per_day(GLO.W_VLR_LIQ, "LQ010 PORCONCEPTO31");
    if (Valordia31 <= 0) return;
    GLO.W_VLR_LIQ = Valordia31;
    CONCEPTO = TBC.CONCEPTO.str();
    TBC.CONCEPTO = TBC_.CPTDIA31.str();
    TBC.TIPO = "1";
    O_MVTLIQ();
    // The type stays an earning.
    TBC.CONCEPTO = CONCEPTO.str();
}

void Lq010::PORAGRUPACION31() {
    policy::read_param(TBC_.AGRDIA31, "AgrDia31");
    if (TBC_.AGRDIA31.blank()) return;
    const double grouping = O_BASELQ(TBC_.AGRDIA31.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    Valordia31 = value_per_day(grouping, "LQ010 PORAGRUPACION31");
    if (Valordia31 <= 0) return;
    GLO.W_VLR_LIQ = Valordia31;
    O_MVTLIQ();
}

}  // namespace fixed_value

void LQ010() {
    fixed_value::Lq010 call;
    call.run();
}
