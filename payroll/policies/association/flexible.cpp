// The association's salary adjustments and special percentage modes: a flexible salary's
// hourly salary at 100 %, the integral salary's benefits factor taken off, the flexible
// salary's percentages, a voluntary contribution split by a table into a legal part and an
// extra-legal one under another concept, and a deduction capped in tax value units net of
// the month's earlier deductions.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace association {

// Prepares salary figures and computes the percentages that need more than a plain base.
// W_SALH_ACT feeds three of the percentage methods, so the raise made here reaches them only if it
// comes first. FLEXIBLE works on SALMES for the table split, and TOPE_DEDUC lowers the DEDUCCION
// its caller has just set. The percentage methods add their result to GLO.W_VLR_LIQ, and the table
// split may also post a part and change TBC.CONCEPTO.
void Lq012::VERSALFLEXIBLE() {
    if (rt::upper(GLO.HSLTPSALARIO.clip()) != "F") return;
    policy::read_param(TBC_.MNJSALARIO, "MnjSalario");
    if (up(TBC_.MNJSALARIO) == "70") return;
    // The percentage is a divisor below; without one the salary is left as it is and the employee
    // is traced.
    if (GLO.HSLPORCDESAL <= 0) {
        trace_line(
            " Empleado Con Flexible Sin % DESALARIZACION Se calcula con el 70 - Indicado en "
            "HSL " +
            EMP.EMPLEADO.clip());
        return;
    }
    if (debugging()) debug(" Salario Periodico Normal " + num(W_SALH_ACT));
    // An hourly salary of 70 at 70 % becomes 100. The member is changed in place, so a second run
    // would raise it again.
    W_SALH_ACT = W_SALH_ACT / (GLO.HSLPORCDESAL / 100);
    if (debugging()) debug(" Salario Periodico AL 100 " + num(W_SALH_ACT));
}

// Takes the benefits factor out of a value for employees whose labour relation is VSY.REL_SALIN;
// others get it back unchanged. "S" takes the percentage off and "D" divides it out: with a factor
// of 30, 1300 becomes 910 under "S" and 1000 under "D".
double Lq012::without_benefits_factor(double value) {
    if (!rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) return value;
    policy::read_param(TBC_.FACT_PRES, "FACT_PRES");
    const std::string how = up(TBC_.FACT_PRES);
    if (how != "S" && how != "D") return value;
    double factor = VSY.PORC_SAL_INT;
    // The employee's own factor, when positive, goes before the general one.
    if (EMP.FACT_PREST > 0) factor = EMP.FACT_PREST;
    if (factor <= 0) return value;
    return how == "S" ? value * (1 - factor / 100) : value / (factor / 100 + 1);
}

void Lq012::SALARIOINTEGRAL() {
    w_SalhAct = without_benefits_factor(w_SalhAct);
}

void Lq012::FLEXINTEGRAL() {
    CUPOTOTAL = without_benefits_factor(CUPOTOTAL);
}

// Adds the employee's fixed concepts of the grouping to SALMES and then takes a percentage of the
// sum. SALMES must already hold the month salary; when the grouping is blank or the salary is not
// "F", it stays untouched.
void Lq012::FLEXIBLE() {
    policy::read_param(TBC_.AGRUPFLEX, "AgrupFLEX");
    if (TBC_.AGRUPFLEX.blank()) return;
    if (rt::upper(GLO.HSLTPSALARIO.clip()) != "F") return;
    // The loop below accumulates, so amounts of an earlier call must not remain.
    CUPOTOTAL = 0;
    const std::string statement =
        "SELECT * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " AND  EMPC.CNSEMPB = " + FNSQLFMT(GLO.HSLCNMED.str()) +
        " AND  EMPC.CONCEPTO IN (SELECT CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
        FNSQLFMT(TBC_.AGRUPFLEX.str()) + ") ";
    {
        // The inner block ends this object's life before the calculation goes on, and on the early
        // return too.
        rt::OpenedHere empc(EMPC);
        if (!EMPC.send_sql(statement)) {
            full_sql_stop(statement, " EMPC ");
            // Leaves before SALMES is touched, so a failed query adds no partial sum.
            return;
        }
        while (EMPC.next()) CUPOTOTAL += EMPC.VALOR;
    }
    // The benefits factor comes off the added concepts alone, before they join the salary.
    FLEXINTEGRAL();
    SALMES += CUPOTOTAL;
    // The percentage is kept as four characters of text, as the variable's field holds it.
    TBC_.PORCFLEX = rt::num_text(policy::number("PorcFLEX") / 100);
    // Multiplies by the stored text, not by the computed number, so digits the field does not hold
    // have no effect.
    SALMES = SALMES * rt::to_number(TBC_.PORCFLEX.str());
    if (debugging())
        debug(" FLEXIBLE conceptos fijos " + num(CUPOTOTAL) + " PorcFLEX " + TBC_.PORCFLEX.str() +
              " Salario mes " + num(SALMES));
}

// Raises the period's salary to the full one and takes the concept's percentage of it.
// "PorcFlexible" is a fraction: with 0.3, a salary of 700 becomes 700 / 0.7 = 1000.
void Lq012::percentage_flexible_salary() {
    policy::read_param(TBC_.PORFLEX, "PorcFlexible");
    Fact = O_FACTOR(EMP.JORNADA.str());
    SALARIO = policy::quotient(W_SALH_ACT * TNM.DIAS_P * TNM.HRS_DIA * GLO.HSLFCT * Fact,
                               1 - TBC_.PORFLEX, "LQ012 BF");
    GLO.W_VLR_LIQ += SALARIO * ASE.PORCENT / 100;
    if (debugging()) debug(" Salario Periodico Flexible " + num(SALARIO));
}

// Takes the percentage of the flexible share alone. With 0.3 and a salary of 700, the full salary
// is 1000 and the share 300.
void Lq012::percentage_flexible_share() {
    policy::read_param(TBC_.PORFLEX, "PorcFlexible");
    Fact = O_FACTOR(EMP.JORNADA.str());
    // w_SalhAct holds the whole period's salary here, because SALARIOINTEGRAL works on that
    // member.
    w_SalhAct = W_SALH_ACT * TNM.DIAS_P * TNM.HRS_DIA * GLO.HSLFCT * Fact;
    SALARIOINTEGRAL();
    SALARIO = policy::quotient(w_SalhAct, 1 - TBC_.PORFLEX, "LQ012 SF") * TBC_.PORFLEX;
    GLO.W_VLR_LIQ += SALARIO * ASE.PORCENT / 100;
    if (debugging()) debug(" Salario Periodico Flexible parte " + num(SALARIO));
}

// Splits the contribution into APORTE1, kept under the concept, and APORTE2, moved to "CptoVol".
// TBC.TABLA must be filled before the call; a blank table or a salary without a row adds nothing.
void Lq012::percentage_by_table() {
    // Cleared before the returns, so that no amounts of an earlier concept remain.
    APORTE = APORTES = APORTE1 = APORTE2 = 0;
    if (rt::clip(TBC.TABLA.str()).empty()) return;
    policy::read_param(TBC_.TOPE, "Tope");
    policy::read_param(TBC_.PORTOPE, "PorTope");
    if (TBC_.PORTOPE <= 0) TBC_.PORTOPE = 10;
    policy::read_param(TBC_.CPTOVOL, "CptoVol");
    Fact = O_FACTOR(EMP.JORNADA.str());
    SALMES = W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT * Fact;
    // May replace SALMES, so month_salary is copied only after it.
    FLEXIBLE();
    const double month_salary = SALMES;
    if (O_TABIMP(rt::clip(TBC.TABLA.str()), month_salary) < 1) return;
    const double P = ASE.PORCENT;
    VALTOPE = month_salary * TBC_.PORTOPE / 100;
    APORTE = month_salary * P / 100;
    if (TIM.VAR_IMP_02 <= 0) {
        // Here "Tope" is an amount: a contribution of 100 with a cap of 60 gives 60 and 40.
        if (TBC_.TOPE >= APORTE) {
            APORTE1 = APORTE;
            APORTE2 = 0;
        } else {
            APORTE1 = TBC_.TOPE;
            APORTE2 = APORTE - TBC_.TOPE;
        }
    } else {
        APORTES = TIM.VAR_IMP_01 / 100 * APORTE;
        // When both percentages agree, the table's percentage is on both sides of the quotient
        // below and cancels out, so APORTE1 comes to "Tope" itself.
        if (TBC_.PORTOPE == P) VALTOPE = TIM.VAR_IMP_01 / 100 * VALTOPE;
        // For a salary of 1000, "PorTope" 10, a percentage of 5, a table value of 50 and "Tope"
        // 40: VALTOPE is 100, APORTE 50 and APORTES 25, so APORTE1 is 25 * 40 / 100 = 10 and
        // APORTE2 is 40.
        APORTE1 = policy::quotient(APORTES * TBC_.TOPE, VALTOPE, "LQ012 TT");
        APORTE2 = APORTE - APORTE1;
        // Without a second concept the contribution is not split.
        if (TBC_.CPTOVOL.blank()) {
            APORTE1 = APORTE;
            APORTE2 = 0;
        }
    }
    if (debugging())
        debug(" VALOR APORTE MAXIMO " + num(VALTOPE) + " --VALOR APORTE LEGAL DEF " + num(APORTE1) +
              " --VALOR APORTE EXTLEGAL DEF " + num(APORTE2));
    GLO.W_VLR_LIQ += APORTE1;
    if (APORTE2 > 0) {
        // The legal part is posted now; the extra-legal part goes on under "CptoVol".
        O_MVTLIQ_();
        TBC.CONCEPTO = TBC_.CPTOVOL.clip();
        // Assigned, not added, since the first part has already been posted.
        GLO.W_VLR_LIQ = APORTE2;
    }
}

// Computes the capped deduction and takes off what was already deducted, in this payroll and in
// earlier periods. A capped deduction of 500 with 200 deducted before adds 300.
void Lq012::percentage_capped_by_uvt() {
    policy::read_param(TBC_.OTRABASE, "OtraBase");
    // An ordered comparison of text: "S" and whatever sorts after it count as yes, blank and "N"
    // do not.
    const bool other = rt::clip(TBC_.OTRABASE.str()) >= std::string("S");
    if (other) policy::read_param(TBC_.AGRUPVLR, "AgrupVlr2");
    BASEV();
    DEDUCCION = w_VlrAgr * ASE.PORCENT / 100;
    // Caps DEDUCCION in place, so it must come before the amount is added.
    TOPE_DEDUC();
    GLO.W_VLR_LIQ += DEDUCCION;
    policy::read_param(TBC_.AGRUPVLRDED, other ? "AgrupVlrDed2" : "AgrupVlrDed");
    w_VlrAgrded = O_BASELQ(TBC_.AGRUPVLRDED.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    AGRUPACION = TBC_.AGRUPVLRDED.str();
    PERIODOANTERIOR();
    w_VlrAgrded += ValorAgrupacion;
    GLO.W_VLR_LIQ -= w_VlrAgrded;
    if (debugging())
        debug(" Deduccion " + num(DEDUCCION) + " deducido antes " + num(w_VlrAgrded) + " Valor " +
              num(GLO.W_VLR_LIQ));
    REVISAMES();
}

// Limits DEDUCCION to "TopDed" tax value units turned into money by the year's unit value. With a
// unit value of 10 and 317 units the cap is 3170, and a deduction of 4000 becomes 3170.
void Lq012::TOPE_DEDUC() {
    policy::read_param(TBC_.TOPDED, "TopDed");
    policy::read_param(TBC_.TIPDED, "TipDed");
    TBC_.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT", 1, 0));
    // Without a unit value the cap cannot be expressed in money, so the deduction stays uncapped
    // and the year is traced.
    if (TBC_.VLRUVT <= 0) {
        trace_line("Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.str());
        return;
    }
    // The default cap by the kind, compared as entered.
    const std::string kind = rt::clip(TBC_.TIPDED.str());
    if (TBC_.TOPDED <= 0) {
        if (kind == "A") {
            TBC_.TOPDED = 3800;
        } else if (kind == "P") {
            TBC_.TOPDED = 317;
        } else {
            // The decimal constant keeps the fraction, about 316.67; a whole-number division would
            // give 316.
            TBC_.TOPDED = 3800.0 / 12;
        }
    }
    if (DEDUCCION <= 0) return;
    // From here on the field holds money, no longer units.
    TBC_.TOPDED = TBC_.TOPDED * TBC_.VLRUVT;
    if (TBC_.TOPDED <= DEDUCCION) DEDUCCION = TBC_.TOPDED;
    if (debugging()) debug(" Deduccion topada " + num(DEDUCCION) + " tope " + num(TBC_.TOPDED));
}

}  // namespace association
