// The base-type policy's bases that value hours at the hour rate of a monthly base, and
// the monthly salary of a special payment: the greatest of the salary, last month's
// average and the minimum wage, each with the transport subsidy when it is due.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_hour_salary(double v) {
    return rt::num_text(v);
}

// The last argument picks what comes back: 0 for the value paid, 1 for the hours. Type and class
// come from the employee's row, so EMP must be loaded first.
double paid(std::string_view grouping, rt::Date from, rt::Date to, std::uint8_t hours) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    hours);
}

// The salary cap for the transport subsidy: a number of minimum wages held in a system
// variable; 0 without one.
double TOPE_VARSYS(const Ldf90& p) {
    // A result of 0 reads as "no cap" in TPBASE_SPC, which then adds no subsidy to the salary or
    // to the average.
    if (p.TBD.N_VAR_SYS == 0) return 0;
    const std::int32_t wages = LEERVRBSYS(p.TBD.N_VAR_SYS);
    // A variable of 2 with a minimum wage of 1,000,000 gives a cap of 2,000,000.
    const double VLRTOPE = wages * VSY.SAL_MIN_LEGA;
    if (p.debugging())
        p.debug(" Tope Minimo por Variable Varsys  " + num_hour_salary(p.TBD.N_VAR_SYS) +
                " LOC:VLRTOPE " + num_hour_salary(VLRTOPE) + " N_salarios_Min$ " +
                num_hour_salary(wages) + " VSY:SAL_MIN_LEGA " + num_hour_salary(VSY.SAL_MIN_LEGA));
    return VLRTOPE;
}

}  // namespace

// Turns the settled value of AGRUP_CPT_AC into an hour rate and pays it for the hours of
// AGRUP_CPT_BH. ERROR is set when the hours grouping is blank, or when the base or the hours are
// not positive.
void TPBASE_NLC(Ldf90& p) {
    Grptbc& t = p.TBD;
    O_PERIODOS(LQE.F_RETIRO, t.DEBUG, 2);
    t.AGRUP_CPT_BH = p.setting("Ldf:Agrup_Cpt_BH", 4);
    if (t.AGRUP_CPT_BH.blank()) {
        p.ERROR = 1;
        return;
    }
    BASELQD(TBC.CONCEPTO.str(), t.AGRUP_CPT_AC.str());
    // Copied at once, because the next BASELQD call leaves its own result in the same LDV fields.
    const double base = p.LDV.VLRLQD;
    BASELQD(TBC.CONCEPTO.str(), t.AGRUP_CPT_BH.str());
    p.w_Hrs = p.LDV.HRSLQD;
    // Without settlement hours, the hours reported in the period.
    if (p.w_Hrs == 0) p.w_Hrs = O_BASENV(t.AGRUP_CPT_BH.str(), EMP.EMPLEADO.str(), 1);
    t.PAGOMES = p.setting("Ldf:PagoMes", 5);
    if (rt::clip(t.PAGOMES.str()) == "S") {
        const double payroll_hours = paid(t.AGRUP_CPT_BH.str(), GLO.F_I, GLO.F_F, 1);
        // Payroll hours are added to the settlement or reported hours, so they can supply the
        // hours on their own when both of those are 0.
        p.w_Hrs += payroll_hours;
        if (p.debugging()) p.debug(" w_HrsaCUM$ " + num_hour_salary(payroll_hours));
    }
    if (!(base > 0) || !(p.w_Hrs > 0)) {
        p.ERROR = 1;
        return;
    }
    // A base of 2,400,000 over 240 hours a month gives 10,000 an hour, so 16 hours pay 160,000.
    // With 0 hours per month, divided returns 0 and the base becomes 0 without ERROR.
    const double hour_value = p.divided(base, TNM.HORS_POR_MES, "TPBASE_NLC horas por mes");
    p.w_vlr = p.w_Hrs * hour_value;
    if (p.debugging())
        p.debug(" Valor Base " + num_hour_salary(base) + " Valor Hora " +
                num_hour_salary(hour_value) + " w_Hrs$ " + num_hour_salary(p.w_Hrs));
}

void TPBASE_SPC(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.AGRUP_CPT_BH = p.setting("ldf:Agrup_Cpt_BH", 4);
    t.FACTOR = p.number_setting("ldf:Factor", 100);
    t.PAGARSUB = p.setting("ldf:PagarSub", 4);
    t.AGRUP_CPT_PAG = p.setting("ldf:Agrup_Cpt_Pag", 4);
    if (t.AGRUP_CPT_PAG.blank() || t.AGRUP_CPT_BH.blank()) {
        p.ERROR = 1;
        return;
    }
    BASELQD(TBC.CONCEPTO.str(), t.AGRUP_CPT_PAG.str());
    // This grouping is only a gate: it must have a positive settled value, but its amount does not
    // enter the salary.
    if (!(p.LDV.VLRLQD > 0)) {
        p.ERROR = 1;
        return;
    }
    double SUBSIDIO_TRANSP = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SUBTRANSP"));
    // Tested before the table value, so a concept that pays no subsidy still settles in a year
    // without a SUBTRANSP value.
    if (rt::clip(t.PAGARSUB.str()) == "N") {
        SUBSIDIO_TRANSP = 0;
    } else if (!(SUBSIDIO_TRANSP > 0)) {
        trace_line(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO " +
                   GLO.ANO.str());
        p.ERROR = 1;
        return;
    }
    t.N_VAR_SYS = static_cast<std::uint8_t>(settlement::to_long(p.number_setting("ldf:N_Var_Sys")));
    t.N_PAG_SUB = p.setting("ldf:N_Pag_sub", 4);
    // Reads TBD.N_VAR_SYS, so the setting has to be loaded before this call.
    const double VLRTOPE = TOPE_VARSYS(p);
    if (rt::clip(t.N_PAG_SUB.str()) == "S") SUBSIDIO_TRANSP = 0;
    // The month before the period's month.
    const rt::Date F_fin = rt::make_date(rt::month_of(GLO.F_I), 1, rt::year_of(GLO.F_I)) - 1;
    // Month and year come from F_fin, not from F_I, so a January period looks back to 1 to 31
    // December of the year before.
    const rt::Date F_ini = rt::make_date(rt::month_of(F_fin), 1, rt::year_of(F_fin));
    double W_vlrACU = paid(t.AGRUP_CPT_AC.str(), F_ini, F_fin, 0);
    // FACTOR is a percentage of the accumulated value: 50 keeps half, and 0 or less leaves it
    // whole.
    if (t.FACTOR > 0) W_vlrACU = W_vlrACU * t.FACTOR / 100;
    const double W_HrsACU = paid(t.AGRUP_CPT_BH.str(), F_ini, F_fin, 1);
    double PromMesAnt = 0;
    if (W_vlrACU > 0) {
        // The average is scaled to a full month: 1,800,000 paid over 180 hours, at 240 hours a
        // month, gives 2,400,000.
        PromMesAnt = p.divided(W_vlrACU, W_HrsACU, "TPBASE_SPC horas del mes") * TNM.HORS_POR_MES;
        // The cap is compared before the subsidy is added, and an amount equal to the cap still
        // gets it.
        if (VLRTOPE > 0 && PromMesAnt <= VLRTOPE) PromMesAnt += SUBSIDIO_TRANSP;
    }
    // The minimum takes the subsidy without looking at the cap.
    const double MINIMO = VSY.SAL_MIN_LEGA + SUBSIDIO_TRANSP;
    double SalBase = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (VLRTOPE > 0 && SalBase <= VLRTOPE) SalBase += SUBSIDIO_TRANSP;
    // Subsidies are already inside both amounts and can decide the result. With a cap of 2,000,000
    // and a subsidy of 100,000, a salary of 1,980,000 becomes 2,080,000 and beats an average of
    // 2,050,000.
    if (SalBase < PromMesAnt) SalBase = PromMesAnt;
    if (SalBase < MINIMO) SalBase = MINIMO;
    if (p.debugging())
        p.debug(" F_ini$ " + rt::format_date(F_ini, "@D6") + " F_fin$ " +
                rt::format_date(F_fin, "@D6") + " W_vlrACU$ " + num_hour_salary(W_vlrACU) +
                " W_HrsACU$ " + num_hour_salary(W_HrsACU) + " PromMesAnt$ " +
                num_hour_salary(PromMesAnt) + " LOC:MINIMO " + num_hour_salary(MINIMO) +
                " SalBase$ " + num_hour_salary(SalBase));
    p.w_vlr = SalBase;
}

}  // namespace basetype
