// Base types of grouped and novelty bases: the base comes from the employee's accumulated
// payroll groupings, the reported novelties, working days, a bracket table looked up by
// salary or hours, or what a grouping is worth against what was already paid. G is the
// concept's base grouping ("Agrup_Cpt_AC").
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/salary.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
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

// Works out the base of a payroll concept and leaves it in the shared members W_VLR (value) and
// W_HRS (hours), or puts the hours in GLO.W_HRS_LIQ. Amounts come from payroll_base for the
// current run, accumulated for a date window and O_BASENV for the novelties, where a last argument
// of 0 asks for the value and 1 for the hours. The table methods call O_TABIMP first and read
// TIM.VAR_IMP_01 once it has found a row. A false result means there is no base, and W_VLR may
// then still hold an intermediate number.
bool Lq090::TP_L() {
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    return true;
}

bool Lq090::TP_N() {
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    return true;
}

bool Lq090::TP_NH() {
    // The hours are the base value, and the line's hours.
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    GLO.W_HRS_LIQ = W_VLR;
    return true;
}

// Reported hours at the current hourly salary: 10 hours at 5,000 give 50,000. The hours themselves
// are not kept, in contrast to TP_NH1, which makes the same product.
bool Lq090::TP_NB() {
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1) * GLO.W_SALH_ACT;
    return true;
}

// The hours go through W_HRS, so they remain available beside the value after the call.
bool Lq090::TP_NH1() {
    W_HRS = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    W_VLR = W_HRS * GLO.W_SALH_ACT;
    return true;
}

// Value and hours are two separate readings of the same grouping. Both must be in place before
// VERTOPEHORAS runs, because it tests the hours and may clear the pair. The result is true even
// when it does.
bool Lq090::TP_A() {
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    VERTOPEHORAS();
    return true;
}

void Lq090::VERTOPEHORAS() {
    // The grouping is paid only from that many hours on.
    read_param(TBC.TOPEHORAS, "TopeHoras");
    // Zero or a negative number switches the threshold off and leaves value and hours as they are.
    if (TBC.TOPEHORAS <= 0) return;
    if (debugging()) debug(" TopeHoras " + num(TBC.TOPEHORAS) + " w_Hrs$ " + num(W_HRS));
    // This is a minimum to reach, not a cap, and it is all or nothing. With a threshold of 10, 9.5
    // hours lose both value and hours, while exactly 10 hours keep everything.
    if (TBC.TOPEHORAS > W_HRS) {
        W_VLR = 0;
        W_HRS = 0;
    }
}

bool Lq090::TP_NBM() {
    // Novelties counted in months of the monthly salary.
    W_VLRNVN = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    // The factor for the employee's working time scales the monthly salary, so a part-time
    // employee gets a month of their own length.
    FACT = O_FACTOR(EMP.JORNADA.str());
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
    // With 2 months reported, an hourly salary of 5,000, 240 hours a month and a factor of 0.5,
    // the month is worth 600,000 and the base 1,200,000.
    W_VLR = W_VLRNVN * SALARIOMES;
    if (debugging())
        debug(" w_vlr$ " + num(W_VLR) + " w_vlrNVN$ " + num(W_VLRNVN) + " SALARIO MENSUAL " +
              num(SALARIOMES) + " GLO:w_Salh_Act " + num(GLO.W_SALH_ACT) + " TNM:HORS_POR_MES " +
              num(TNM.HORS_POR_MES) + " Fact$ " + num(FACT));
    return true;
}

bool Lq090::TP_DL() {
    // The working days of a window that starts on the period's first day.
    read_param(TBC.DIASLAB, "DiasLab");
    // Without the day types there is nothing to count, so the concept gets no base.
    if (TBC.DIASLAB.blank()) return false;
    read_param(TBC.NDIASLAB, "NDiasLab");
    // A missing, zero or negative count falls back to the days of the payroll period. The default
    // is written to TBC itself, so later readers of the field see it too.
    if (TBC.NDIASLAB <= 0) TBC.NDIASLAB = TNM.DIAS_P;
    const rt::Date to = GLO.F_INICIAL + static_cast<std::int32_t>(rt::to_whole(TBC.NDIASLAB));
    // W_VLR holds a number of days here, not an amount of money.
    W_VLR = O_DIASLBNET(GLO.F_INICIAL, to, TBC.DIASLAB.clip(), TBC.DEBUG);
    return true;
}

bool Lq090::TP_T() {
    // A table value by the monthly salary, paid for the grouping's hours.
    read_param(TBC.TABLAIMP, "TABLAIMP");
    if (TBC.TABLAIMP.blank()) return false;
    // The table is searched by a full month's salary, without the working-time factor that TP_TS
    // applies.
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (!O_TABIMP(TBC.TABLAIMP.str(), SALARIOMES)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para salario " + num(SALARIOMES));
        return false;
    }
    // The table value is provisional here: it stands for a whole period and is cut down to the
    // grouping's hours below.
    W_VLR = TIM.VAR_IMP_01;
    W_HRS = payroll_base(TBC.AGRUP_CPT_AC.str(), 1);
    if (debugging())
        debug(" W_VLR$ " + num(W_VLR) + " TIM:Var_Imp_01 " + num(TIM.VAR_IMP_01) + " w_Hrs$ " +
              num(W_HRS) + " Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str());
    // The hours are tested before the value is prorated, so a grouping without hours ends with no
    // base.
    if (W_HRS <= 0) return false;
    // The value goes to a day first and then to the hours. A table value of 300,000 over 30 days
    // is 10,000 a day, and 16 hours at 8 hours a day then give 20,000.
    VD = divide(W_VLR, TNM.DIAS_P, "T");
    W_VLR = divide(VD * W_HRS, TNM.HRS_DIA, "T");
    GLO.W_HRS_LIQ = W_HRS;
    W_HRS = 0;  // the hours are the line's already
    if (debugging())
        debug(" VALOR A PAGAR W_VLR$ " + num(W_VLR) + " HORAS A PAGAR glo:w_HRS_liq " +
              num(GLO.W_HRS_LIQ) + " VD$ " + num(VD));
    return true;
}

bool Lq090::TP_PT() {
    // A table value per day for the days of the listed structure index.
    read_param(TBC.TABLAIMP, "TABLAIMP");
    read_param(TBC.MNJSALINT, "MnjSalInt");
    read_param(TBC.SALEXC, "SalExc");
    if (TBC.TABLAIMP.blank()) return false;
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (debugging())
        debug(" LOC:SALARIOMES " + num(SALARIOMES) + " TBC:MnjSalInt " + TBC.MNJSALINT.str() +
              " TBC:SalExc " + num(TBC.SALEXC) + " VSY:Rel_SalIn " + VSY.REL_SALIN.str());
    // Two conditions must hold: the concept asks for the special handling, and the employee's
    // labour relation is the one the system settings mark as integral salary.
    if (up_is(TBC.MNJSALINT.str(), "S") && EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip()) {
        // Integral salary: the benefits part is not salary.
        if (TBC.SALEXC <= 0) TBC.SALEXC = VSY.PORC_SAL_INT;
        // With a percentage of 30, a salary of 10,000,000 is looked up and paid as 7,000,000. This
        // has to happen before the table search, since it can change the bracket.
        SALARIOMES = SALARIOMES * (1 - TBC.SALEXC / 100);
        if (debugging())
            debug(" SALARIO MENSUAL " + num(SALARIOMES) + " SalExc " + num(TBC.SALEXC) +
                  " FACTOR PRESTA " + num(VSY.PORC_SAL_INT));
    }
    if (!O_TABIMP(TBC.TABLAIMP.str(), SALARIOMES)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para salario " + num(SALARIOMES));
        return false;
    }
    // FACTOR is divided by 100, so 100 becomes 1 and leaves the amount unchanged.
    TBC.FACTORD = policy::number("FACTOR") / 100;
    if (debugging())
        debug(" W_VLR$ " + num(W_VLR) + " TIM:Var_Imp_01 " + num(TIM.VAR_IMP_01) + " TBC:FACTOR " +
              num(TBC.FACTORD));
    // Guards the division on the next line; a concept without a factor gets no base.
    if (TBC.FACTORD == 0) return false;
    // The table value acts as a percentage of the salary. For 3,000,000, a table value of 2 and
    // FACTORD 1 the month gives 60,000; at 240 hours a month and 8 a day that is 30 days, so 2,000
    // a day.
    W_VLR = SALARIOMES * TIM.VAR_IMP_01 / TBC.FACTORD / 100;
    // A value per day of the month.
    const double days_of_month = TNM.HRS_DIA != 0 ? TNM.HORS_POR_MES / TNM.HRS_DIA : 0;
    W_VLR = divide(W_VLR, days_of_month, "PT");
    // Must run before SUMDIA is used, because it sets the extra days for this period.
    MANEJOFEBRERO();
    // HORASLAB counts days here, since it multiplies a value per day. It has to be filled before
    // this method is called; only the February days are added at this point.
    HORASLAB += SUMDIA;
    W_VLR = W_VLR * HORASLAB;
    if (debugging())
        debug(" W_VLR$ " + num(W_VLR) + " TNM:HORS_POR_MES " + num(TNM.HORS_POR_MES) +
              " TNM:HRS_DIA " + num(TNM.HRS_DIA) + " LOC:HORASLAB " + num(HORASLAB) + " sumdia# " +
              num(SUMDIA));
    return true;
}

void Lq090::MANEJOFEBRERO() {
    // A commercial February that ends on its 28th or 29th still has 30 days.
    SUMDIA = 0;
    if (rt::month_of(GLO.F_FINAL) != 2 || !up_is(NOM.CALENDARIO.str(), "C")) return;
    const long day = rt::day_of(GLO.F_FINAL);
    // A period ending on 28 February adds 2 days and one ending on the 29th adds 1. One that ends
    // on 15 February adds none.
    if (day == 28 || day == 29) SUMDIA = static_cast<std::int32_t>(30 - day);
}

bool Lq090::TP_TH() {
    // A table value by the hours already taken for the concept.
    read_param(TBC.TABLAIMP, "TABLAIMP");
    if (TBC.TABLAIMP.blank()) return false;
    if (debugging())
        debug(" TBC:TABLAIMP " + TBC.TABLAIMP.str() + " glo:w_HRS_liq " + num(GLO.W_HRS_LIQ));
    // The hours are an input here, not a result: GLO.W_HRS_LIQ must have been set before this
    // method runs.
    if (GLO.W_HRS_LIQ <= 0) return false;
    if (!O_TABIMP(TBC.TABLAIMP.str(), GLO.W_HRS_LIQ)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para Nro de Horas " + num(GLO.W_HRS_LIQ));
        return false;
    }
    // Sets W_VLRNVN, which the sum below adds, so it has to come first.
    VERAJUSTESNVN();
    // The table value is a percentage applied to the hours. With 20 hours, a table value of 150
    // and an adjustment of 5, the base is 30 + 5 = 35.
    W_VLR = GLO.W_HRS_LIQ * TIM.VAR_IMP_01 / 100 + W_VLRNVN;
    if (debugging())
        debug(" W_VLR$ " + num(W_VLR) + " HORAS " + num(GLO.W_HRS_LIQ) + " TIM:Var_Imp_01 " +
              num(TIM.VAR_IMP_01) + " w_Vlrnvn$ " + num(W_VLRNVN));
    return true;
}

void Lq090::VERAJUSTESNVN() {
    // Reset so that a concept without an adjustment grouping adds zero instead of an amount left
    // by another base type.
    W_VLRNVN = 0;
    read_param(TBC.AGRNVNAJ, "AgrNvnAj");
    if (TBC.AGRNVNAJ.blank()) return;
    W_VLRNVN = O_BASENV(TBC.AGRNVNAJ.str(), employee(), 0);
    if (debugging())
        debug(" w_Vlrnvn$ " + num(W_VLRNVN) + " AgrNvnAj " + TBC.AGRNVNAJ.str() +
              " glo:w_HRS_liq " + num(GLO.W_HRS_LIQ));
}

bool Lq090::TP_THM() {
    // A table value by the grouping's hours of the previous calendar month.
    read_param(TBC.TABLAIMP, "TABLAIMP");
    if (TBC.TABLAIMP.blank()) return false;
    if (debugging()) debug(" Tbc:Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str());
    // The day before the first of F_I's month is the last day of the previous month, whatever its
    // length. For an F_I of 16 May the window runs from 1 to 30 April.
    F_FIN = first_of_month(GLO.F_I) - 1;
    F_INI = first_of_month(F_FIN);
    const double hours = accumulated(TBC.AGRUP_CPT_AC.str(), F_INI, F_FIN, 1);
    // Stored before the checks, so the line's hours show last month's figure even when no base
    // results.
    GLO.W_HRS_LIQ = hours;
    if (debugging())
        debug(" Horas Mes Anterior " + num(hours) + " F_ini$ " + trace_date(F_INI) + " F_fin$ " +
              trace_date(F_FIN) + " Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str() + " glo:w_HRS_liq " +
              num(GLO.W_HRS_LIQ));
    if (hours <= 0) return false;
    if (!O_TABIMP(TBC.TABLAIMP.str(), hours)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para Nro de Horas " + num(hours));
        return false;
    }
    // The table value is paid as it stands; the hours only choose the row and do not multiply it.
    W_VLR = TIM.VAR_IMP_01;
    if (debugging())
        debug(" W_VLR$ " + num(W_VLR) + " HORAS " + num(hours) + " TIM:Var_Imp_01 " +
              num(TIM.VAR_IMP_01));
    return true;
}

bool Lq090::TP_TS() {
    // A table value by the monthly salary, paid for the novelty hours.
    read_param(TBC.TABLAIMP, "TABLAIMP");
    read_param(TBC.MNJSALINT, "MnjSalInt");
    read_param(TBC.SALEXC, "SalExc");
    read_param(TBC.LIQHRS, "LiqHrs");
    if (TBC.TABLAIMP.blank()) return false;
    read_param(TBC.DIVMLV, "DivMLV");
    FACT = O_FACTOR(EMP.JORNADA.str());
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACT;
    if (debugging())
        debug(" LOC:SALARIOMES " + num(SALARIOMES) + " TBC:MnjSalInt " + TBC.MNJSALINT.str() +
              " TBC:SalExc " + num(TBC.SALEXC) + " VSY:Rel_SalIn " + VSY.REL_SALIN.str() +
              " Fact$ " + num(FACT) + " TBC:DivMLV " + TBC.DIVMLV.str());
    if (up_is(TBC.MNJSALINT.str(), "S") && EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip()) {
        if (TBC.SALEXC <= 0) TBC.SALEXC = VSY.PORC_SAL_INT;
        SALARIOMES = SALARIOMES * (1 - TBC.SALEXC / 100);
        if (debugging())
            debug(" SALARIO MENSUAL " + num(SALARIOMES) + " SalExc " + num(TBC.SALEXC) +
                  " FACTOR PRESTA " + num(VSY.PORC_SAL_INT));
    }
    // This flag needs an exact capital S, whereas MnjSalInt above is tested through up_is.
    if (TBC.DIVMLV.clip() == "S") {
        // The salary in minimum wages.
        SALARIOMES = divide(SALARIOMES, VSY.SAL_MIN_LEGA, "TS");
        if (debugging())
            debug(" LOC:SALARIOMES " + num(SALARIOMES) + " VSY:SAL_MIN_LEGA " +
                  num(VSY.SAL_MIN_LEGA) + " DivMLV " + TBC.DIVMLV.str());
    }
    if (!O_TABIMP(TBC.TABLAIMP.str(), SALARIOMES)) {
        if (debugging())
            debug(" No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para salario " + num(SALARIOMES));
        return false;
    }
    W_VLR = TIM.VAR_IMP_01;
    W_HRS = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 1);
    W_VLR = W_VLR * W_HRS;
    // The hours are dropped only after they have multiplied the value. They stay in W_HRS when
    // LiqHrs is exactly S.
    if (TBC.LIQHRS.clip() != "S") W_HRS = 0;
    if (debugging())
        debug(" W_VLR$ " + num(W_VLR) + " w_Hrs$ " + num(W_HRS) + " LiqHrs " + TBC.LIQHRS.str() +
              " glo:w_HRS_liq " + num(GLO.W_HRS_LIQ));
    if (debugging()) debug(" FIN W_VLR$ " + num(W_VLR));
    return true;
}

bool Lq090::TP_AJ() {
    // What the grouping is worth, up to what was paid.
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    W_VLR = accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
    BASE_PAGO = payroll_base(TBC.CPTOPAGO.str(), 0);
    BASE_PAGO_MES = accumulated(TBC.CPTOPAGO.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
    if (debugging())
        debug(" Base Anterior " + num(W_VLR) + " Tbc:Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str() +
              " Base Pago " + num(BASE_PAGO) + " Tbc:CptoPago " + TBC.CPTOPAGO.str() +
              " Base Pago Mes " + num(BASE_PAGO_MES) + " glo:F_Inicial " +
              trace_date(GLO.F_INICIAL) + " glo:F_Final " + trace_date(GLO.F_FINAL));
    // What was paid is the current run plus the amounts accumulated in the period, so both count
    // towards the limit.
    BASE_PAGO = BASE_PAGO + BASE_PAGO_MES;
    if (debugging()) debug(" Base Pago total " + num(BASE_PAGO));
    if (BASE_PAGO <= 0) return false;
    // A grouping worth 500 against 300 paid gives 300, and one worth 200 gives 200.
    if (W_VLR > BASE_PAGO) W_VLR = BASE_PAGO;
    if (W_VLR <= 0) return false;
    if (debugging()) debug(" Valor a liquidar " + num(W_VLR) + " Base Pago " + num(BASE_PAGO));
    return true;
}

bool Lq090::TP_LA() {
    // The grouping of this run plus what was accumulated in the period.
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    // The two terms come from different groupings: this run's amount from the concept's base
    // grouping, the accumulated one from CptoPago.
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (debugging())
        debug(" Base Actual " + num(W_VLR) + " Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str());
    BASE_ACUMULADA = accumulated(TBC.CPTOPAGO.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
    if (debugging())
        debug(" Base Acumulada " + num(BASE_ACUMULADA) + " CptoPago " + TBC.CPTOPAGO.str() +
              " F Inicial " + trace_date(GLO.F_INICIAL) + " F Final " + trace_date(GLO.F_FINAL) +
              " Base actual " + num(W_VLR) + " Base Mes " + num(BASE_ACUMULADA));
    W_VLR = W_VLR + BASE_ACUMULADA;
    if (debugging()) debug(" Base Final MA" + num(W_VLR));
    // True also for a sum of zero or less; unlike TP_AJ, this method does not filter the amount.
    return true;
}

bool Lq090::TP_MA() {
    // The novelty, or else what the previous month paid.
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (debugging()) debug(" CptoPago " + TBC.CPTOPAGO.str());
    if (TBC.CPTOPAGO.blank()) return false;
    F_FIN = first_of_month(GLO.F_I) - 1;
    F_INI = first_of_month(F_FIN);
    W_VLR = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    BASE_ACUMULADA = accumulated(TBC.CPTOPAGO.str(), F_INI, F_FIN, 0);
    if (debugging())
        debug(" Base actual " + num(W_VLR) + " Pagos Mes Anterior " + num(BASE_ACUMULADA) +
              " F_ini$ " + trace_date(F_INI) + " F_fin$ " + trace_date(F_FIN) +
              " Tbc:Agrup_Cpt_AC " + TBC.AGRUP_CPT_AC.str());
    // The previous month replaces the novelty and is not added to it. With 800 paid last month, a
    // novelty of 100 gives 100, and a novelty of zero gives 800.
    if (W_VLR <= 0) W_VLR = BASE_ACUMULADA;
    if (debugging()) debug(" Base Final VE" + num(W_VLR));
    return true;
}

bool Lq090::DEFAULT_BASE() {
    // The grouping's accumulated value over the payroll period.
    W_VLR = accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_INICIAL, GLO.F_FINAL, 0);
    return true;
}

}  // namespace base_type
