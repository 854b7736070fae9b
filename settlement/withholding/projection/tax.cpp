// The withholding by annual projection's figures: the year's earnings and the other
// earnings, profit sharing, the deductions by mode, and the tax by the annual, the credit
// or the bracket-table formula, spread over the periods still to come.
#include <string>

#include "common/average.h"
#include "common/incometax.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/withholding/projection/ldf96.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

namespace {
// Worker variable n; 0 outside 1 to 10.
double worker_variable_tax(std::int32_t n) {
    // The check comes before the cast to 8 bits, which would otherwise turn a setting of 257 into
    // variable 1.
    if (n < 1 || n > 10) return 0;
    return LEERVRBTRB(static_cast<std::uint8_t>(n));
}
}  // namespace

double Ldf96::accumulated(std::string_view grouping, rt::Date from, rt::Date to) const {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    0);
}

double Ldf96::settled(std::string_view grouping) const {
    // BASELQD returns its sum through the library's shared data, so it is read at once, before
    // another call overwrites it.
    BASELQD(TBC.CONCEPTO.str(), grouping);
    return ZELOT::MOD.LDV.VLRLQD;
}

void Ldf96::EARNINGS() {
    earnings = 0;
    earlier_earnings = 0;
    if (TBC_.AGRUP_CPT_AC.blank()) return;
    earnings += settled(TBC_.AGRUP_CPT_AC.str());
    // The result is this settlement's lines plus what was accumulated from FINIACU to retirement:
    // 500 settled and 4000 accumulated give 4500. complete_days must already have set FINIACU.
    earlier_earnings = accumulated(TBC_.AGRUP_CPT_AC.str(), TBC_.FINIACU, R);
    earnings += earlier_earnings;
    if (debugging()) debug(" Valor Devengados Anteriores " + rt::num_text(earlier_earnings));
}

void Ldf96::OTHER_EARNINGS() {
    other = 0;
    earlier_other = 0;
    // These earnings enter the total as they stand; compute projects only the result of EARNINGS.
    if (TBC_.AGRUP_CPT_BA.blank()) return;
    other += settled(TBC_.AGRUP_CPT_BA.str());
    earlier_other = accumulated(TBC_.AGRUP_CPT_BA.str(), TBC_.FINIACU, R);
    other += earlier_other;
    if (debugging())
        debug(" OTROS Valor devengado del periodo " + rt::num_text(other) +
              " OTROS  Valor Devengados Anteriores " + rt::num_text(earlier_other));
}

void Ldf96::PROFIT_SHARING() {
    UTILIDADES = 0;
    TBC_.FINIACUUT = date_setting("Ldf:FIniAcuUt");
    TBC_.FFINACUUT = date_setting("Ldf:FFinAcuUt");
    TBC_.AGRUP_CPT_UT = settlement::variable("Ldf:Agrup_Cpt_UT", 4);
    if (TBC_.AGRUP_CPT_UT.blank()) return;
    rt::Date from = TBC_.FINIACUUT;
    // Sharing paid before the current employment began stays out: a window from 1 January with
    // F_ANTIGUEDAD on 15 March starts on 15 March. If that passes the window's end, the figure
    // stays 0.
    if (EMP.F_ANTIGUEDAD > from) from = EMP.F_ANTIGUEDAD;
    if (TBC_.FFINACUUT < from) return;
    UTILIDADES = accumulated(TBC_.AGRUP_CPT_UT.str(), from, TBC_.FFINACUUT);
    if (debugging()) debug(" Valor Utilidades Pagadas Anteriores " + rt::num_text(UTILIDADES));
}

void Ldf96::DEDUCTIONS() {
    if (debugging())
        debug(" Inicia deducciones para el concepto " + concept_code() + " SEGUN TipCalc " + mode);
    Deduccion = 0;
    if (mode == "E") {
        // In this mode the key holds a grouping of concepts whose settled lines are summed;
        // further down the same key is read as an amount.
        TBC_.AGRDEDUCBASICA = settlement::variable("Ldf:Deducbasica", 20);
        Deduccion = settled(TBC_.AGRDEDUCBASICA.str());
        if (debugging())
            debug("Valor DEDUCION Deduccion$ " + rt::num_text(Deduccion) +
                  " DE LA AGRUPACION Deducbasica " + TBC_.AGRDEDUCBASICA.clip());
        return;
    }
    if (mode == "E1") {
        TBC_.VRB_GASTPER = whole_setting("PRF:Vrb_GastPer");
        if (TBC_.VRB_GASTPER > 0) {
            Wvar = worker_variable_tax(TBC_.VRB_GASTPER);
            if (Wvar > 0) Deduccion = Wvar;
        }
        if (debugging())
            debug(" Por E1 PRF:Vrb_GastPer " + rt::num_text(TBC_.VRB_GASTPER) + " Deduccion$ " +
                  rt::num_text(Deduccion));
        return;
    }
    TBC_.DEDUCBASICA = settlement::variable_number("Ldf:Deducbasica");
    const std::int32_t persons = EMP.P_CARGO > 0 ? EMP.P_CARGO : 0;
    TBC_.TARIFACONY = settlement::variable_number("Ldf:TarifaCONY");
    TBC_.TARIFADEE = settlement::variable_number("Ldf:TarifaDEE");
    dependants = TBC_.TARIFADEE * persons;
    TBC_.FACTOREDU = settlement::variable_number("Ldf:FactorEdu", 10000);
    TBC_.VRB_CONY = whole_setting("PRF:Vrb_Cony");
    TBC_.VRB_DEPEN = whole_setting("PRF:Vrb_Depen");
    if (TBC_.VRB_CONY > 0) {
        Wvar = worker_variable_tax(TBC_.VRB_CONY);
        if (Wvar >= 0) DescuentoCony = Wvar * TBC_.TARIFACONY;
    }
    if (TBC_.VRB_DEPEN > 0) {
        // A configured worker variable replaces the count of persons, even when its value is 0, so
        // dependants are not deducted twice.
        dependants = 0;
        Wvar = worker_variable_tax(TBC_.VRB_DEPEN);
        if (Wvar > 0) DescuentoDep = Wvar * TBC_.TARIFADEE;
    }
    VLrAcuEduc = total * TBC_.FACTOREDU;
    Deduccion = TBC_.DEDUCBASICA + dependants + VLrAcuEduc + DescuentoCony + DescuentoDep;
    if (debugging())
        debug(" NRO DEPENDIENTES " + rt::num_text(persons) + " TOTAL DEDUCCIONES " +
              rt::num_text(Deduccion) + " DEDUCCION BASICA " + rt::num_text(TBC_.DEDUCBASICA) +
              " DEPENDIENTES " + rt::num_text(dependants) + " VLrAcuEduc$ " +
              rt::num_text(VLrAcuEduc) + " TARIFA CONYUGUE " + rt::num_text(TBC_.TARIFACONY) +
              " DescuentoCony$ " + rt::num_text(DescuentoCony) + " DescuentoDep$ " +
              rt::num_text(DescuentoDep));
}

void Ldf96::TAX() {
    // With no positive base, W_VLR_LIQ keeps the 0 from run and no line results.
    if (!(base > 0)) return;
    const double wBaseT = base;
    VALORRFTE = 0;
    if (debugging())
        debug(" RETENCION  " + rt::num_text(base) + " TipoImp " + TBC_.TIPOIMP.clip() +
              " TipCalc " + mode);
    // The formulas below read the bracket from TIM, so a lookup that returns 0 ends here, also
    // without a line.
    if (O_TABIMP(TBC_.TIPOIMP.str(), wBaseT) == 0) return;
    if (mode == "E" || mode == "E1") {
        // Annual: the rate as a fraction, the bracket's fixed tax in the first value.
        const double excess = wBaseT - TIM.LIMITE_INF;
        // For a base of 20000, a limit of 15000, a rate of 0.10 and a fixed tax of 500 this gives
        // 5000 * 0.10 + 500 = 1000. For E1, compute then replaces the figure with one period's
        // share.
        VALORRFTE = excess * TIM.VAR_IMP_02 + TIM.VAR_IMP_01;
        GLO.W_VLR_LIQ = VALORRFTE;
        if (debugging())
            debug(" Ubica_RFT wBaseT$  " + rt::num_text(wBaseT) + " WVALOr_1$ " +
                  rt::num_text(excess) + " LOC:VALORRFTE " + rt::num_text(VALORRFTE));
        return;
    }
    if (mode == "C") {
        // Credit: the rate in percent, the fixed tax in the third value, the deductions and
        // the withholding already made taken off the tax.
        const double excess = wBaseT - TIM.LIMITE_INF;
        VALORRFTE = excess * TIM.VAR_IMP_02 / 100 + TIM.VAR_IMP_03;
        GLO.W_VLR_LIQ = VALORRFTE;
        // Only positive amounts come off, so a negative one cannot raise the tax. A tax of 1000
        // less 300 deducted and 200 withheld leaves 500.
        if (Deduccion > 0) GLO.W_VLR_LIQ -= Deduccion;
        if (wDedRtf > 0) GLO.W_VLR_LIQ -= wDedRtf;
        if (debugging())
            debug(" Ubica_RFT wBaseT$  " + rt::num_text(wBaseT) + " WVALOr_1$ " +
                  rt::num_text(excess) + " LOC:VALORRFTE " + rt::num_text(VALORRFTE));
        return;
    }
    // The bracket table: the rate and the fixed tax in hundredths, the threshold as stored.
    const double percent = TIM.VAR_IMP_01 / 100;
    const double threshold = TIM.VAR_IMP_02;
    const double excess = wBaseT - threshold;
    // A stored rate of 1000 is 10 percent and a stored fixed tax of 50000 is 500; with a base of
    // 20000 over a threshold of 15000 the tax is 5000 * 10 / 100 + 500 = 1000.
    const double tax = excess * percent / 100 + TIM.VAR_IMP_03 / 100;
    VALORRFTE += tax;
    if (debugging())
        debug(" Ubica_RFT wBaseT$  " + rt::num_text(wBaseT) + " WVALOREXCESO$ " +
              rt::num_text(excess) + " % TIM:Var_Imp_01 / 100 " + rt::num_text(percent) +
              " LOC:SOBREEXCESO " + rt::num_text(threshold) + " 3-. Ubica_RFT LOC:VALORRFTE " +
              rt::num_text(VALORRFTE));
    // Outside mode M one more period is added to those to come: 6 remaining make 7. A count of 0
    // or less becomes 1 first. DIVMESES "S" overrides both with NROMESES, and a 0 there is caught
    // by ratio.
    double periods = mesesfaltan > 0 ? mesesfaltan : 1;
    if (mode != "M") periods += 1;
    if (up(TBC_.DIVMESES.str()) == "S") periods = TBC_.NROMESES;
    // What was already withheld comes off before spreading: (1000 - 300) / 7 = 100. A negative
    // quotient leaves no line in run.
    GLO.W_VLR_LIQ = ratio(VALORRFTE - wDedRtf, periods, "periodos que faltan");
    GLO.MLQBASE = base;
    // The period's figure is split once more: 90 with a divisor of 3 records 30.
    if (TBC_.DIVRFTEXIII > 0 && up(TBC_.MNJRFTEXIII.str()) == "S") {
        GLO.W_VLR_LIQ /= TBC_.DIVRFTEXIII;
        if (debugging())
            debug(" VALOR LIQUIDADO XIII GLO:w_vlr_liq  " + rt::num_text(GLO.W_VLR_LIQ));
    }
    if (debugging())
        debug(" VALOR LIQUIDADO " + rt::num_text(GLO.W_VLR_LIQ) + "  Base " + rt::num_text(wBaseT) +
              " VALOR RETENCION " + rt::num_text(VALORRFTE) + " PERIODOS QUE FALTAN  " +
              rt::num_text(periods) + " Deduciones Anteriores " + rt::num_text(wDedRtf));
}

}  // namespace settlement_withholding
