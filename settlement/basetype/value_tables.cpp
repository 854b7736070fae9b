// The base-type policy's bases from a bracket table: the bracket that holds the monthly
// salary (reduced for an integral salary where the concept asks) or the reported hours
// gives an amount or a percentage, valued per day of the settlement's hours, per working
// hour of the period or per reported hour.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/commercial_dates.h"
#include "common/incometax.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_value_tables(double v) {
    return rt::num_text(v);
}
std::string up_value_tables(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool blank(std::string_view s) {
    return rt::clip(s).empty();
}

double monthly_salary() {
    return GLO.W_SALH_ACT * TNM.HORS_POR_MES;
}

// The salary less the benefit factor of an integral salary, when the concept asks for it
// and the employee has the integral-salary relation.
double integral_reduction(Ldf90& p, double salary) {
    Grptbc& t = p.TBD;
    if (up_value_tables(t.MNJSALINT.str()) != "S") return salary;
    if (rt::clip(EMP.REL_LABORAL.str()) != rt::clip(VSY.REL_SALIN.str())) return salary;
    if (!(t.SALEXC > 0)) t.SALEXC = VSY.PORC_SAL_INT;
    return (1 - t.SALEXC / 100) * salary;
}

void read_integral(Ldf90& p) {
    p.TBD.MNJSALINT = p.setting("Ldf:MnjSalInt", 1);
    p.TBD.SALEXC = p.number_setting("Ldf:SalExc");
}

// The bracket of the table that holds the amount; false (with its trace) when none does.
bool lookup(Ldf90& p, double amount, const std::string& what) {
    if (O_TABIMP(p.TBD.TABLAIMP.str(), amount)) return true;
    if (p.debugging())
        p.debug("No liquidado  Concepto " + TBC.CONCEPTO.clip() +
                " por Valor de Tabla de Impuestos " + rt::clip(p.TBD.TABLAIMP.str()) +
                " no encontrado " + what + num_value_tables(amount));
    return false;
}

// The hours reported as novelties for a grouping in the period of the retirement date.
double reported_hours(const Ldf90& p, std::string_view grouping) {
    O_PERIODOS(LQE.F_RETIRO, p.TBD.DEBUG, 2);
    return O_BASENV(grouping, EMP.EMPLEADO.str(), 1);
}

double settlement_hours(std::string_view grouping) {
    BASELQD(TBC.CONCEPTO.str(), grouping);
    return ZELOT::MOD.LDV.HRSLQD;
}

}  // namespace

void TPBASET(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    if (blank(t.TABLAIMP.str()) || blank(t.AGRUP_CPT_AC.str())) {
        p.ERROR = 1;
        return;
    }
    const double salary = monthly_salary();
    if (!lookup(p, salary, "Para salario ")) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = TIM.VAR_IMP_01;
    p.w_Hrs = settlement_hours(t.AGRUP_CPT_AC.str());
    if (!(p.w_Hrs > 0)) {
        p.ERROR = 1;
        return;
    }
    const double VD = p.divided(p.w_vlr, TNM.DIAS_P, "TPBASET dias del periodo");
    p.w_vlr = p.divided(VD * p.w_Hrs, TNM.HRS_DIA, "TPBASET horas por dia");
    if (p.debugging())
        p.debug("VALOR A PAGAR " + num_value_tables(p.w_vlr) + " HORAS A PAGAR " +
                num_value_tables(p.w_Hrs) + " VD$ " + num_value_tables(VD));
}

void TPBASEPT(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TABLAIMP = p.setting("Ldf:TablaImp", 4);
    read_integral(p);
    if (blank(t.TABLAIMP.str())) {
        p.ERROR = 1;
        return;
    }
    const double salary = integral_reduction(p, monthly_salary());
    p.LDV.SAL_PRO_CPT = salary;
    if (!lookup(p, salary, "Para salario ")) {
        p.ERROR = 1;
        return;
    }
    t.FACTORD = p.number_setting("Ldf:FACTOR") / 100;
    // A factor of 0 leaves a base of 0.
    p.w_vlr = p.divided(salary * TIM.VAR_IMP_01, t.FACTORD, "TPBASEPT factor") / 100;
    p.w_vlr = p.divided(p.w_vlr, p.divided(TNM.HORS_POR_MES, TNM.HRS_DIA, "TPBASEPT horas por dia"),
                        "TPBASEPT dias del mes");
    p.w_vlr = p.w_vlr * p.HORASLAB;
}

void TPBASETH(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRHRSNVN = p.setting("Ldf:AgrHrsNVN", 20);
    GLO.W_HRS_LIQ = reported_hours(p, t.AGRHRSNVN.str());
    t.TABLAIMP = p.setting("LDF:TABLAIMP", 4);
    if (blank(t.TABLAIMP.str()) || !(GLO.W_HRS_LIQ > 0)) {
        p.ERROR = 1;
        return;
    }
    // The table is by number of hours.
    if (!lookup(p, GLO.W_HRS_LIQ, "Para Nro de Horas ")) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = GLO.W_HRS_LIQ * TIM.VAR_IMP_01 / 100;
}

void TPBASETS(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TABLAIMP = p.setting("Ldf:TablaImp", 4);
    read_integral(p);
    if (blank(t.TABLAIMP.str())) {
        p.ERROR = 1;
        return;
    }
    const double salary = integral_reduction(p, monthly_salary());
    p.LDV.SAL_PRO_CPT = salary;
    if (!lookup(p, salary, "Para salario ")) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = TIM.VAR_IMP_01;
    p.w_Hrs = reported_hours(p, t.AGRUP_CPT_AC.str());
    p.w_vlr = p.w_vlr * p.w_Hrs;
    p.w_Hrs = 0;
}

void TPBASESPT(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TABLAIMP = p.setting("Ldf:TABLAIMP", 4);
    read_integral(p);
    t.LIQHRS = p.setting("Ldf:LiqHrs", 5);
    t.FTE = p.setting("Ldf:Fte", 5);
    if (blank(t.TABLAIMP.str())) {
        p.ERROR = 1;
        return;
    }
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (blank(t.CPTOPAGO.str())) {
        p.ERROR = 1;
        return;
    }
    double salary = integral_reduction(p, monthly_salary());
    // The payments of the payment grouping in the month before the period.
    const rt::Date end = GLO.F_INICIAL - 1;
    const rt::Date start =
        rt::clip(t.TIPCLD.str()) == "C" ? O_FCHCOMERCIAL(end, 30, "-") : end - 30;
    const double previous = O_SALPRO(t.CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), start, end, 0);
    salary += previous;
    if (p.debugging())
        p.debug(" Base Acumulado Mes Anterior " + num_value_tables(previous) + " salario mes " +
                num_value_tables(salary));
    if (O_TABIMP(t.TABLAIMP.str(), salary) == 0) {
        if (p.debugging())
            p.debug("No liquidado por Valor de Tabla de Impuestos " + rt::clip(t.TABLAIMP.str()) +
                    " no encontrado " + "Para salario " + num_value_tables(salary));
        p.ERROR = 1;
        return;
    }
    p.w_vlr = TIM.VAR_IMP_01;
    if (p.W_HORAS > 0) {
        p.w_Hrs = p.W_HORAS;
    } else if (rt::clip(t.FTE.str()) != "D") {
        p.w_Hrs = reported_hours(p, t.AGRUP_CPT_AC.str());
    } else {
        p.w_Hrs = settlement_hours(t.AGRUP_CPT_AC.str());
    }
    p.w_vlr = p.w_vlr * p.w_Hrs;
    if (rt::clip(t.LIQHRS.str()) != "S") p.w_Hrs = 0;
}

}  // namespace basetype
