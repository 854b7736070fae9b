// The withholding by annual projection's deductions, the withholding already deducted in
// the tax year, the tax from the excess-over-lower-limit table and its division over the
// payments still to come, with the thirteenth-month treatment.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/incometax.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "payroll/policies/alias_bases.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq74p.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

namespace {

// The worker variable named by a concept variable holding its number (0: none).
std::uint8_t worker_variable_number(std::string_view key) {
    // Numbers outside 1 to 255 give 0, which callers read as none. Without the range check the
    // cast would wrap, so 257 would pick variable 1.
    const long long n = rt::to_whole(policy::number(key));
    return n > 0 && n <= 255 ? static_cast<std::uint8_t>(n) : 0;
}

}  // namespace

// Mode "E" takes the base of a grouping, "E1" one worker variable, and other modes add five parts,
// one of them a share of total_income, which must be set beforehand. RETENCION subtracts the
// result only in mode "C", and there from the tax, not from the base.
void Lq74p::DEDUCCIONES() {
    deductions = 0;
    const std::string m = mode();
    if (debugging())
        debug(" Inicia deducciones para el concepto " + GLO.TAB_C.buffer.CONCEPTO.clip());
    if (m == "E") {
        // In this mode the variable holds a grouping; the last branch reads the same key as an
        // amount.
        rt::String<20> grouping;
        grouping = policy::variable("Deducbasica");
        deductions = O_BASELQ(grouping.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    } else if (m == "E1") {
        const std::uint8_t n = worker_variable_number("PRF:Vrb_GastPer");
        if (n > 0 && LEERVRBTRB(n) > 0) deductions = LEERVRBTRB(n);
    } else {
        const double basic = policy::number("Deducbasica");
        const double per_dependant = policy::number("TarifaDEE");
        const double spouse_rate = policy::number("TarifaCONY");
        // The employee's persons in charge (VERDEPENDIENTES).
        const double dependants = EMP.P_CARGO > 0 ? EMP.P_CARGO : 0;
        double dependants_deduction = per_dependant * dependants;
        // The factor is in hundredths of a percent: 150 becomes 0.015, so an income of 20000 gives
        // 300.
        const double education_factor = policy::number("FactorEdu") / 10000;
        const std::uint8_t spouse_var = worker_variable_number("PRF:Vrb_Cony");
        const std::uint8_t dependants_var = worker_variable_number("PRF:Vrb_Depen");
        const double education = total_income * education_factor;
        double spouse = 0, by_variable = 0;
        if (spouse_var > 0 && LEERVRBTRB(spouse_var) >= 0)
            spouse = LEERVRBTRB(spouse_var) * spouse_rate;
        // Dependants declared in a worker variable replace the persons in charge.
        if (dependants_var > 0) {
            // Cleared before the variable is looked at, so a declared zero also wins: with three
            // persons in charge and a variable of 0, nothing is deducted for dependants.
            dependants_deduction = 0;
            if (LEERVRBTRB(dependants_var) > 0)
                by_variable = LEERVRBTRB(dependants_var) * per_dependant;
        }
        deductions = basic + dependants_deduction + education + spouse + by_variable;
        if (debugging())
            debug(" Basica " + rt::num_text(basic) + " Dependientes " +
                  rt::num_text(dependants_deduction) + " Educacion " + rt::num_text(education) +
                  " Conyuge " + rt::num_text(spouse) + " Dependientes variable " +
                  rt::num_text(by_variable));
    }
    if (debugging()) debug(" TOTAL DEDUCCIONES " + rt::num_text(deductions));
}

void Lq74p::PAGOS() {
    // Reset ahead of the blank test, so a concept without a grouping counts nothing as already
    // withheld.
    withheld = 0;
    if (TBC_.AGRUP_CPT_RT.blank()) return;
    const std::string g = TBC_.AGRUP_CPT_RT.clip();
    withheld = O_SALPRO(g, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        TBC_.FINIACU, GLO.F_FINAL, 0) +
               policy::alias_accumulated_base(g, 0, TBC_.FINIACU, GLO.F_FINAL);
    if (debugging()) debug(" Retenido en el ano " + rt::num_text(withheld));
}

// Without a positive base nothing is touched. When no table row is found, VALORRFTE is left at 0
// and GLO.W_VLR_LIQ keeps its earlier value.
void Lq74p::RETENCION() {
    if (taxable_base <= 0) return;
    VALORRFTE = 0;
    if (!O_TABIMP(TBC_.TIPOIMP.str(), taxable_base)) return;
    const std::string m = mode();
    if (m == "E" || m == "E1") {
        // Here the rate is a fraction and the fixed part is VAR_IMP_01: base 1200, limit 1000,
        // rate 0.1 and fixed part 50 give 70.
        VALORRFTE = (taxable_base - TIM.LIMITE_INF) * TIM.VAR_IMP_02 + TIM.VAR_IMP_01;
        GLO.W_VLR_LIQ = VALORRFTE;
    } else if (m == "C") {
        // Here the rate is a percentage and the fixed part is VAR_IMP_03.
        VALORRFTE = (taxable_base - TIM.LIMITE_INF) * TIM.VAR_IMP_02 / 100 + TIM.VAR_IMP_03;
        GLO.W_VLR_LIQ = VALORRFTE;
        if (deductions > 0) GLO.W_VLR_LIQ -= deductions;
        if (withheld > 0) GLO.W_VLR_LIQ -= withheld;
    } else {
        RET_PANAMA();
    }
    if (debugging())
        debug(" RETENCION " + rt::num_text(VALORRFTE) + " VALOR LIQUIDADO GLO:w_vlr_liq " +
              rt::num_text(GLO.W_VLR_LIQ));
}

// The year's tax on the excess over the row's lower limit (rate in hundredths of a
// percent, fixed part in hundredths), less what was withheld, over the payments to come.
void Lq74p::RET_PANAMA() {
    PORCENTAJE = TIM.VAR_IMP_01 / 100;
    // This branch takes the lower limit from VAR_IMP_02, which the other modes use as the rate.
    SOBREEXCESO = TIM.VAR_IMP_02;
    const double excess = taxable_base - SOBREEXCESO;
    // With base 21000, limit 11000, VAR_IMP_01 1500 and VAR_IMP_03 50000, the tax is 10000 * 15 /
    // 100 + 500 = 2000.
    const double tax = excess * PORCENTAJE / 100 + TIM.VAR_IMP_03 / 100;
    // Adding relies on RETENCION having zeroed VALORRFTE just before.
    VALORRFTE += tax;
    if (debugging())
        debug(" 1-.ret_panama WVALOREXCESO$ " + rt::num_text(excess) + " Impuesto " +
              rt::num_text(tax));
    // With 5 periods left, mode "M" divides by 5. Other modes divide by 6, by 5 when DIVMESES is
    // "N", or by NROMESES when it is "S".
    double divisor = periods_left > 0 ? periods_left : 1;
    if (mode() != "M") {
        divisor += 1;
        const std::string how = policy::up(TBC_.DIVMESES);
        if (how == "S")
            divisor = TBC_.NROMESES;
        else if (how == "N")
            divisor -= 1;
    }
    // What was withheld comes off before the division: (2000 - 800) / 6 = 200.
    GLO.W_VLR_LIQ = policy::quotient(VALORRFTE - withheld, divisor, "LQ74P");
    GLO.MLQBASE = taxable_base;
    if (debugging())
        debug(" Divisor " + rt::num_text(divisor) + " VALOR LIQUIDADO GLO:w_vlr_liq " +
              rt::num_text(GLO.W_VLR_LIQ));
    if (TBC_.DIVRFTEXIII > 0 && policy::up(TBC_.MNJRFTEXIII) == "S") {
        GLO.W_VLR_LIQ /= TBC_.DIVRFTEXIII;
        if (debugging())
            debug(" VALOR LIQUIDADO XIII GLO:w_vlr_liq  " + rt::num_text(GLO.W_VLR_LIQ));
    }
}

// Runs after RETENCION, whose VALORRFTE it spreads over the year: 1200 over 12 periods gives 100,
// replacing the full amount in GLO.W_VLR_LIQ.
void Lq74p::RETENCIONMES() {
    if (mode() != "E1") return;
    GLO.W_VLR_LIQ = policy::quotient(VALORRFTE, periods_of_year, "LQ74P");
}

}  // namespace withholding
