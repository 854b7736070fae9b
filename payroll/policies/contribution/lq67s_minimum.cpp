// The minimum of the contribution base: the computation base of a slice raised to the
// minimum (the year's minimum wage or the concept's own), prorated to the slice's days in
// every period or whole in the period that closes the month; for joiners, leavers,
// part-time employees and days from the movement the minimum of the days worked; and the
// contribution on the raise posted apart when the concept says so.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_minimum(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_minimum(double v) {
    return rt::num_text(v);
}

std::string date_lq67s_minimum(rt::Date d) {
    return rt::format_date(d, "D6.");
}

// A reference into the table's buffer: REPARTEMINIMO changes the concept through it and has to put
// the old one back.
TabCEntry& entry_lq67s_minimum() {
    return GLO.TAB_C.buffer;
}

}  // namespace

// Raises w_Bas_Liq to the minimum that applies, or returns with it unchanged. The first half
// filters by vacation, period and settings; then one of two paths runs, the one for special cases
// (SEGUIRMINIMO not 0) or the standard one. Only the standard path sets VlrMinAjuste and
// w_Bas_LiqO, which REPARTEMINIMO needs.
void Lq67s::CONTROLMINIMO() {
    if (debugging())
        debug(" --Inicia ControlMinimo TBC:Concepto " + entry_lq67s_minimum().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_minimum(GLO.W_VAC));
    read_param(TBC.CTROLMINVAC, "CtrolMinVAC");
    const std::string vacation = up_lq67s_minimum(TBC.CTROLMINVAC.str());
    if (debugging())
        debug(" Tbc:CtrolMinVAC " + vacation + " GLO:w_Vac " + num_lq67s_minimum(GLO.W_VAC));
    // With "S", any vacation in W_VAC leaves the base without a minimum.
    if (vacation == "S" && GLO.W_VAC > 0) return;
    if (vacation == "C") {
        // With "C" the minimum depends on the days found in the movement. The w_Dias left here
        // also selects case 3 further down when joiners are handled apart.
        TOMAHRSBASEMLQ();
        if (debugging())
            debug(" Tbc:CtrolMinVAC " + vacation + " GLO:w_Vac " + num_lq67s_minimum(GLO.W_VAC) +
                  " w_Dias$ " + num_lq67s_minimum(w_Dias));
        if (w_Dias <= 0) return;
    }
    // In every period, for part-time employees only, or in the period that closes the month.
    read_param(TBC.CTROLMINPRD, "CtrolMinPrd");
    const std::string every_period = up_lq67s_minimum(TBC.CTROLMINPRD.str());
    const bool part_time = up_lq67s_minimum(EMP.JORNADA.str()) == "P";
    if (debugging())
        debug(" Tbc:CtrolMinPrd " + every_period + " Glo:F_f " + date_lq67s_minimum(GLO.F_F) +
              " glo:F_final " + date_lq67s_minimum(GLO.F_FINAL));
    // "P" limits the control to part-time employees, and for them it then runs in every period, as
    // "S" does for everyone.
    if (every_period == "P" && !part_time) return;
    // Any other value, blank included, waits for the period whose end is the month's end.
    if (every_period != "S" && every_period != "P" && GLO.F_F != GLO.F_FINAL) return;
    if (TBC.CTLMINIMO.blank()) return;
    const std::string source = up_lq67s_minimum(TBC.CTLMINIMO.str());
    if (source == "VSY") TBC.VLRMINIMO = VSY.SAL_MIN_LEGA;
    // The parameter is read in hundredths: 130000000 stands for 1,300,000. A source other than
    // "VSY" or "VAR" leaves the amount that VLRMINIMO already has.
    if (source == "VAR") TBC.VLRMINIMO = policy::number("VlrMinimo") / 100;
    if (debugging())
        debug(" Tbc:CtlMinimo " + TBC.CTLMINIMO.clip() + " Tbc:VlrMinimo " +
              num_lq67s_minimum(TBC.VLRMINIMO));
    read_param(TBC.CTLMINIMOINGR, "CtlMinimoIngr");
    read_param(TBC.CTROLMINSINFAC, "CtrolMinSinFac");
    read_param(TBC.CTROLMINCOM, "CtrolMinCom");
    read_param(TBC.CTROLMINPROY, "CtrolMinProy");
    if (debugging())
        debug(" Tbc:VlrMinimo " + num_lq67s_minimum(TBC.VLRMINIMO) + " CtlMinimo " +
              TBC.CTLMINIMO.clip() + " CtlMinimoIngr " + TBC.CTLMINIMOINGR.clip() +
              " EMP:F_ANTIGUEDAD " + date_lq67s_minimum(EMP.F_ANTIGUEDAD) + " GLO:F_INICIAL " +
              date_lq67s_minimum(GLO.F_INICIAL) + " Fact$ " + num_lq67s_minimum(Fact) +
              " Tbc:CtrolMinSinFac " + TBC.CTROLMINSINFAC.clip() + " Tbc:CtrolMinCom " +
              TBC.CTROLMINCOM.clip() + " Tbc:CtrolMinProy " + TBC.CTROLMINPROY.clip());
    if (TBC.VLRMINIMO <= 0) return;
    const std::string joiners = up_lq67s_minimum(TBC.CTLMINIMOINGR.str());
    // Strictly later, so someone hired on the month's first day is not a joiner.
    const bool joined = EMP.F_ANTIGUEDAD > GLO.F_INICIAL;
    if (joiners == "S" && joined) return;
    // The minimum over a number of days.
    const auto minimum_over = [&](double days) {
        // Goes through the hourly value: a minimum of 1,300,000 with 240 hours a month and 8 a day
        // gives 650,000 for 15 days. Fact plays no part in it.
        return ratio(TBC.VLRMINIMO, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA * days;
    };
    if (joiners == "J" || joiners == "I") {
        // The tests run from weakest to strongest and each match overwrites the one before.
        // Changing their order changes which days are counted below.
        SEGUIRMINIMO = 0;
        if (joined) SEGUIRMINIMO = 1;
        if (rt::to_number(EMP.IND_P_LIQ.str()) == 0) SEGUIRMINIMO = 1;
        if (part_time) SEGUIRMINIMO = 2;
        if (w_Dias > 0) SEGUIRMINIMO = 3;
        const rt::Date expiry = EMP.F_VCMT_CONTR;
        // The day number test keeps an empty expiry date out. A contract ending in the month turns
        // case 1 into 4 and any other case, 0 included, into 5.
        if (expiry.day_number() > 0 && GLO.F_INICIAL <= expiry && expiry <= GLO.F_FINAL)
            SEGUIRMINIMO = SEGUIRMINIMO == 1 ? 4 : 5;
        if (debugging())
            debug(" SEGUIRMINIMO# " + num_lq67s_minimum(SEGUIRMINIMO) + " EMP:F_VCMT_CONTR " +
                  date_lq67s_minimum(expiry) + " GLO:F_INICIAL " +
                  date_lq67s_minimum(GLO.F_INICIAL) + " GLO:F_FINAL " +
                  date_lq67s_minimum(GLO.F_FINAL));
        if (SEGUIRMINIMO != 0) {
            // A base that already reaches the whole monthly minimum needs no count of days.
            if (w_Bas_Liq >= TBC.VLRMINIMO) return;
            // The days worked, of a 30-day month.
            diasajustados = 0;
            if (SEGUIRMINIMO == 3) {
                DiastrabIng = w_Dias;
            } else {
                // For a part-time employee hired long ago this counts from the hire date and can
                // run to hundreds of days; the cap at 30 below brings it back to a month.
                DiastrabIng = GLO.F_FINAL - EMP.F_ANTIGUEDAD + 1;
                if (SEGUIRMINIMO == 4) DiastrabIng = expiry - EMP.F_ANTIGUEDAD + 1;
                if (SEGUIRMINIMO == 5) DiastrabIng = expiry - GLO.F_INICIAL + 1;
                // A February is completed to 30 days.
                DiastrabIng += sumdia;
            }
            // Also trims a 31-day month to 30. diasajustados marks that the count was cut.
            if (DiastrabIng > 30) {
                DiastrabIng = 30;
                diasajustados = 1;
            }
            if (debugging())
                debug(" DiastrabIng$ " + num_lq67s_minimum(DiastrabIng) + " GLO:F_Final " +
                      date_lq67s_minimum(GLO.F_FINAL) + " sumdia# " + num_lq67s_minimum(sumdia));
            // The base is compared as a whole month's pay. For 15 days of 8 hours, 500,000 gives
            // 1,000,000 a month and falls short of 1,300,000, while 700,000 gives 1,400,000 and is
            // left alone.
            VlrMinimo = ratio(w_Bas_Liq, DiastrabIng * TNM.HRS_DIA, "dias trabajados por horas") *
                        TNM.HORS_POR_MES;
            PROYECTAR();
            if (debugging())
                debug(" VlrMinimo$ " + num_lq67s_minimum(VlrMinimo) + " Tbc:VlrMinimo " +
                      num_lq67s_minimum(TBC.VLRMINIMO));
            if (VlrMinimo >= TBC.VLRMINIMO) return;
            w_Bas_Liq = TBC.VLRMINIMO;
            // When the control runs in every period, the minimum covers no more days than the
            // slice itself has, even if the employee worked longer in the month.
            if ((every_period == "S" || every_period == "P") && wDiaMes < DiastrabIng)
                DiastrabIng = wDiaMes;
            // A joiner without "CtrolMinCom" "C" keeps the whole monthly minimum.
            if (up_lq67s_minimum(TBC.CTROLMINCOM.str()) == "C" || SEGUIRMINIMO >= 2)
                w_Bas_Liq = minimum_over(DiastrabIng);
            if (debugging())
                debug(" Nuevo w_Bas_Liq$ " + num_lq67s_minimum(w_Bas_Liq) + " VlrMinimo " +
                      num_lq67s_minimum(TBC.VLRMINIMO) + " DiastrabIng$ " +
                      num_lq67s_minimum(DiastrabIng) + " SEGUIRMINIMO# " +
                      num_lq67s_minimum(SEGUIRMINIMO) + " diasajustados# " +
                      num_lq67s_minimum(diasajustados));
            // The special cases end here, so the standard control does not raise the same base a
            // second time.
            return;
        }
    }
    // The standard control, prorated to the slice's days in every period.
    if ((every_period == "S" || every_period == "P") && wDiaMes > 0) {
        // "S" ignores the working-time factor. For 15 days of a 1,300,000 minimum it gives
        // 650,000, against 325,000 with a Fact of 0.5.
        if (up_lq67s_minimum(TBC.CTROLMINSINFAC.str()) == "S")
            TBC.VLRMINIMO = minimum_over(wDiaMes);
        else
            TBC.VLRMINIMO = ratio(TBC.VLRMINIMO, TNM.HORS_POR_MES, "horas por mes") *
                            (Fact * wDiaMes * TNM.HRS_DIA);
        if (debugging())
            debug(" Nuevo Tbc:VlrMinimo " + num_lq67s_minimum(TBC.VLRMINIMO) +
                  " TNM:Hors_Por_Mes " + num_lq67s_minimum(TNM.HORS_POR_MES) +
                  " Fact$ * wDiaMes$ * TNM:Hrs_Dia " +
                  num_lq67s_minimum(Fact * wDiaMes * TNM.HRS_DIA) + " Tbc:CtrolMinSinFac " +
                  TBC.CTROLMINSINFAC.clip() + " wDiaMes$ " + num_lq67s_minimum(wDiaMes));
    }
    if (w_Bas_Liq >= TBC.VLRMINIMO) return;
    // The raise and the old base are saved before w_Bas_Liq is overwritten. A base of 400,000
    // against 650,000 leaves 250,000 in VlrMinAjuste and 400,000 in w_Bas_LiqO.
    VlrMinAjuste = TBC.VLRMINIMO - w_Bas_Liq;
    w_Bas_LiqO = w_Bas_Liq;
    w_Bas_Liq = TBC.VLRMINIMO;
    if (debugging())
        debug(" w_Bas_Liq$  " + num_lq67s_minimum(w_Bas_Liq) + " Ajustado a VlrMinimo " +
              num_lq67s_minimum(TBC.VLRMINIMO) + " VlrMinAjuste$ " +
              num_lq67s_minimum(VlrMinAjuste) + " w_Bas_LiqO$ " + num_lq67s_minimum(w_Bas_LiqO));
}

// Only a trace: the projection setting has no effect.
void Lq67s::PROYECTAR() {
    if (debugging())
        debug(" --Inicia PROYECTAR TBC:Concepto " + entry_lq67s_minimum().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_minimum(GLO.W_VAC));
}

// Posts the contribution in two movements, one on the base before the raise and one on the raise.
// It relies on the values CONTROLMINIMO saved, so it runs after it. An early return posts nothing
// and leaves the base and the contribution as they were.
void Lq67s::REPARTEMINIMO() {
    if (debugging())
        debug(" --Inicia ReparteMinimo TBC:Concepto " + entry_lq67s_minimum().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_minimum(GLO.W_VAC));
    if (VlrMinAjuste <= 0) return;
    read_param(TBC.REPARTEMINIMO, "ReparteMinimo");
    if (up_lq67s_minimum(TBC.REPARTEMINIMO.str()) != "S") return;
    read_param(TBC.REPARTEMINIMOCPT, "ReparteMinimoCPT");
    if (TBC.REPARTEMINIMOCPT.blank()) return;
    // A copy, taken before the buffer's concept changes, so that it can be restored at the end.
    const std::string own = entry_lq67s_minimum().CONCEPTO.str();
    LOC.CONCEPTOO = own;
    // The rate stays in percent, for example 1600 / 100 = 16, which is why both amounts below are
    // divided by 100.
    const double rate = TIM.VAR_IMP_01 / TBC.VLR_2;
    // The contribution on the base before the raise, with the earlier slices, under the
    // concept; the one on the raise under its own concept.
    GLO.W_VLR_LIQ = w_vlr_liqO + rate * w_Bas_LiqO / 100.0;
    if (debugging())
        debug(" 1-.ReparteMinimo GLO:w_vlr_liq " + num_lq67s_minimum(GLO.W_VLR_LIQ) +
              " w_Bas_LiqO$ " + num_lq67s_minimum(w_Bas_LiqO) + " TIM:Var_Imp_01 " +
              num_lq67s_minimum(TIM.VAR_IMP_01) + " w_vlr_liqO$ " + num_lq67s_minimum(w_vlr_liqO) +
              " TBC:CONCEPTO " + entry_lq67s_minimum().CONCEPTO.clip());
    // At 16 percent with nothing from earlier slices, a former base of 400,000 posts 64,000. A
    // zero or negative amount writes no movement.
    if (GLO.W_VLR_LIQ > 0) {
        LOC.VALORLIQ += GLO.W_VLR_LIQ;
        if (debugging())
            debug(" 1. ReparteMinimo Antes de grabar MLQ GLO:w_vlr_liq " +
                  num_lq67s_minimum(GLO.W_VLR_LIQ) + " LOC:VALORLIQ " +
                  num_lq67s_minimum(LOC.VALORLIQ));
        O_MVTLIQ_();
    }
    // The concept must change between the two postings, or the raise would be posted under the
    // employee's usual concept.
    entry_lq67s_minimum().CONCEPTO = TBC.REPARTEMINIMOCPT.clip();
    GLO.W_VLR_LIQ = rate * VlrMinAjuste / 100.0;
    if (debugging())
        debug(" 2-.ReparteMinimo GLO:w_vlr_liq " + num_lq67s_minimum(GLO.W_VLR_LIQ) +
              " VlrMinAjuste$ " + num_lq67s_minimum(VlrMinAjuste) + " TIM:Var_Imp_01 " +
              num_lq67s_minimum(TIM.VAR_IMP_01) + " TBC:CONCEPTO " +
              entry_lq67s_minimum().CONCEPTO.clip());
    // The raise of 250,000 posts 40,000. With the 64,000 above that makes 104,000, the same as 16
    // percent of the raised base of 650,000.
    if (GLO.W_VLR_LIQ > 0) {
        LOC.VALORLIQ += GLO.W_VLR_LIQ;
        if (debugging())
            debug(" 2. ReparteMinimo Antes de grabar MLQ GLO:w_vlr_liq " +
                  num_lq67s_minimum(GLO.W_VLR_LIQ) + " LOC:VALORLIQ " +
                  num_lq67s_minimum(LOC.VALORLIQ));
        O_MVTLIQ_();
    }
    // Everything has been posted by now, so the pending contribution, the earlier slices' sum and
    // the base are cleared to keep them from being counted again.
    GLO.W_VLR_LIQ = 0.0;
    w_vlr_liqO = 0.0;
    w_Bas_Liq = 0.0;
    // Puts the original concept back, so the code that runs next sees the entry it started with.
    entry_lq67s_minimum().CONCEPTO = own;
}

}  // namespace contribution
