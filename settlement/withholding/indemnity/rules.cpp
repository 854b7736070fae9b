// The two rules of the indemnity withholding: the previous rule (the monthly income after
// pension, exempt share and worker variables sets the table's rate, or a fixed rate) and
// the new resolution (the window's base after tickets, contributions, worker variables and
// the exempt share within their caps; an untaxed limit, a fixed rate above it, or the
// table's rate), with the worker variables and the food tickets of the new resolution.
#include <string>

#include "common/movement.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/prf.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/indemnity/ldf91.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/withholding/projection/ldf96.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

namespace {
double number_rules(std::string_view name) {
    return settlement::variable_number(name);
}
std::string setting_rules(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
}  // namespace

// The start is the later of 1 January of GLO.F_FINAL's year and EMP.F_ANTIGUEDAD. With a final
// date of 30 June and F_ANTIGUEDAD on 15 March of that year, the yearly sums begin on 15 March.
rt::Date Ldf91::year_start() const {
    rt::Date from = rt::make_date(1, 1, rt::year_of(GLO.F_FINAL));
    if (from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
    return from;
}

// The year rules compare the period year as text.
bool Ldf91::after_2022() const {
    // Text order agrees with number order only while the year has four digits: "2023" passes,
    // "2022" does not, and a blank year counts as early.
    return GLO.ANO.clip() > std::string("2022");
}

// ---- The previous rule ------------------------------------------------------------------

void Ldf91::ANTERIOR() {
    SALARIO();
    SALARIO_MES();
    // SALARIO_MES may have set the income to 0 on purpose, so this exit also serves incomes under
    // the minimum. W_VALOR and the row amounts are not written on this path.
    if (!(VALORAC > 0)) return;
    BUSIDEMNIZ_();
    LOC.BASE_ORD = VALORBA;
    if (!(VALORBA > 0)) return;
    BUSPENSION();
    TBD.DIVINDEM = whole_setting("Ldf:divindem");
    TBD.CALINDEM = setting_rules("Ldf:Calindem", 5);
    if (TBD.DIVINDEM < 1) TBD.DIVINDEM = settlement::to_long(DIVISOR);
    // Two bases run side by side from here: VALORAC, the income, ends as RANGO, and VALORBA is the
    // indemnity. CALINDEM "S" sends the indemnity through the same reductions as the income;
    // otherwise only the RESTAPENOBL step below touches it.
    const bool indemnity_too = up(TBD.CALINDEM.str()) == "S";
    if (up(TBD.RESTAPENOBL.str()) == "S") {
        VALORPENOBL = settled(TBD.AGRUP_CPT_RE.str());
        // The contribution settled with the indemnity is limited to PRC_OBL percent of it: at 30,
        // an indemnity of 10,000,000 allows 3,000,000, so a settled 3,500,000 lowers VALORBA to
        // 7,000,000.
        TOPEPENOBL = VALORBA * PRF.PRC_OBL / 100;
        if (VALORPENOBL >= TOPEPENOBL) VALORPENOBL = TOPEPENOBL;
        VALORBA -= VALORPENOBL;
    }
    TOPEMAX_PEN();
    VALORAC -= VALORDE;
    if (indemnity_too) VALORBA -= VALORDE;
    VALORAC *= up(TBD.MUTUOACUERDO.str()) == "S" ? wPrcDev : wPrcDev * wPrcDev;
    if (indemnity_too) VALORBA *= wPrcDev;
    MANTOPEMAXEXC();
    if (!(TBD.PORRETFTE > 0)) TBD.PORRETFTE = 1.0;
    // PORRETFTE works as a plain multiplier, which is why a missing one becomes 1 and not 0. A
    // zero DIVISOR makes the quotient 0 and does not stop the call.
    RANGO = ratio(VALORAC, DIVISOR, "LOC:DIVISOR") * TBD.PORRETFTE;
    if (indemnity_too) VALORBA = ratio(VALORBA, TBD.DIVINDEM, "Ldf:divindem") * TBD.PORRETFTE;
    VARIABLES();
    RANGO -= wDedExn;
    if (indemnity_too) VALORBA -= wDedExn;
    VAR_SALUD();
    RANGO -= wDedSal;
    if (indemnity_too) VALORBA -= wDedSal;
    if (!(TBD.PORRETFIJO > 0)) {
        POTABLADEIMPTOS();
    } else {
        // The fixed rate in percent: 20 withholds 20 % of the base.
        VLRRTEIND = VALORBA * TBD.PORRETFIJO / 100;
        VLRRTEIND *= wPrcDev;
        LOC.PORC = TBD.PORRETFIJO;
    }
    if (debugging())
        debug(" ANTERIOR LOC:RANGO " + rt::num_text(RANGO) + " LOC:VALORBA " +
              rt::num_text(VALORBA) + " VLRRTEIND " + rt::num_text(VLRRTEIND));
    W_VALOR = VLRRTEIND;
    LOC.DESFINAL = VLRRTEIND;
}

// BUSSALMEN "S" replaces the income found by SALARIO, "A" keeps it, and both go on to the minimum
// test. With another value the method changes nothing.
void Ldf91::SALARIO_MES() {
    const std::string test = up(TBD.BUSSALMEN.str());
    if (test == "S") {
        VALORAC = ZELOT::MOD.LDV.SAL_PRO_CPT;
    } else if (test != "A") {
        return;
    }
    if (!(VALORAC > 0) || !(rt::to_number(TBD.TOPESALMIN.clip()) > 0) || TBD.TIPSALMIN.blank())
        return;
    const std::string source = up(TBD.TIPSALMIN.str());
    if (source == "VSY") TBD.VLRMINIMO = VSY.SAL_MIN_LEGA;
    if (source == "VAR") TBD.VLRMINIMO = settlement::variable_number("Ldf:VlrMinimo", 100);
    TBD.VLRMINIMO *= rt::to_number(TBD.TOPESALMIN.clip());
    // TOPESALMIN counts minimum wages: a wage of 1,000,000 and a count of 10 give 10,000,000. An
    // income of 9,000,000 then becomes 0, which makes ANTERIOR stop, while exactly 10,000,000 is
    // kept.
    if (TBD.VLRMINIMO > VALORAC) VALORAC = 0;
}

void Ldf91::TOPEMAX_PEN() {
    if (up(TBD.BUSTOPMAXPEN.str()) != "S") return;
    TBD.TPPRCOBL = setting_rules("LDF:TpprcObl", 4);
    // MANTOPEMAXEXC tests MNJTOPEXC without reading it, so this method has to run before it.
    TBD.MNJTOPEXC = setting_rules("LDF:MnjTopExc", 1);
    // Starting from 1.0 means that without a percentage the cap is the whole income. With 30
    // percent and an income of 5,000,000, VALORDE may reach 1,500,000. VALORAC must still be free
    // of the VALORDE deduction here.
    MaxPen = 1.0;
    if (TBD.TPPRCOBL.clip() == "S") {
        if (PRF.PRC_DED > 0) MaxPen = PRF.PRC_DED / 100;
    } else if (PRF.PRC_OBL > 0) {
        MaxPen = PRF.PRC_OBL / 100;
    }
    MaxPen *= VALORAC;
    if (VALORDE > MaxPen) VALORDE = MaxPen;
}

void Ldf91::MANTOPEMAXEXC() {
    if (up(TBD.MNJTOPEXC.str()) != "S") return;
    TBD.TOPEEXC = number_rules("LDF:TopeExc");
    if (!(TBD.TOPEEXC > 0)) return;
    VALORAC = ratio(VALORAC, wPrcDev, "wPrcDev$");
    // VALORAC has not yet been divided by DIVISOR at this point of ANTERIOR, so the limit is
    // raised to the same span.
    TBD.TOPEEXC *= DIVISOR;
    SlrExc = VALORAC * wPrcDev;
    if (SlrExc > TBD.TOPEEXC) SlrExc = TBD.TOPEEXC;
    VALORAC -= SlrExc;
}

void Ldf91::VARIABLES() {
    if (up(TBD.NOAPLIRETNOR.str()) == "S") return;
    wDedExn = 0;
    if (PRF.N_VAR_TRAB > 0) TOMARVRBTRB(1, PRF.N_VAR_TRAB);
    // TOMARVRBTRB overwrites wDedExn on each call, so the first amount is parked in wDedViv and
    // added back at the end. ANTERIOR then takes the sum off as one figure.
    wDedViv = wDedExn;
    wDedExn = 0;
    if (PRF.VRB_SLD > 0) TOMARVRBTRB(0, PRF.VRB_SLD);
    wDedExn += wDedViv;
}

void Ldf91::TOMARVRBTRB(int kind, std::int32_t n) {
    wVrbTrb = n;
    // A number outside 1 to 10 yields 0 without a call to LEERVRBTRB.
    Wvar = n >= 1 && n <= 10 ? LEERVRBTRB(static_cast<std::uint8_t>(n)) : 0;
    if (kind == 1) {
        TBD.TOPVIVIENDA = number_rules("ldf:TopVivienda");
        if (TBD.TOPVIVIENDA > 0 && TBD.TOPVIVIENDA < Wvar) Wvar = TBD.TOPVIVIENDA;
    }
    wDedExn = Wvar;
}

// ---- The new resolution -----------------------------------------------------------------

void Ldf91::NUEVA_RES() {
    const std::string scale = up(TBD.PROCANUAL.str());
    // PROCANUAL sets the scale of everything below. With DIVISOR 12 and a window income of
    // 120,000,000, "S" works on 10,000,000 a month; "A" keeps the whole amount, raises the caps by
    // DIVISOR and divides at the end. Other values work undivided, hence the 1.
    if (scale != "S" && scale != "A") DIVISOR = 1;
    SALARIO();
    LOC.BASE_ORD = VALORAC;
    if (!(VALORAC > 0)) return;
    BONOS();
    // The division has to follow BONOS, which takes the tickets off while VALORAC is still the
    // window's total.
    if (scale == "S") VALORAC = ratio(VALORAC, DIVISOR, "LOC:DIVISOR");
    BUSIDEMNIZ_();
    if (!(VALORBA > 0)) return;
    LOC.TOTALDED = VALORBA;
    BUSPENSION();
    LOC.DED_CTOP = VALORDE;
    BUSPENSIONSTOP();
    TOPE_PEN_DEV();
    TOPE_PEN_CTOP();
    if (scale == "S") {
        VALORDE = ratio(VALORDE, DIVISOR2, "LOC:DIVISOR2");
        VALORSTOP = ratio(VALORSTOP, DIVISOR2, "LOC:DIVISOR2");
    }
    const std::string skip = up(TBD.NOAPLIRETNOR.str());
    // "S" leaves out health and the worker variables, "SO" only the worker variables.
    if (skip != "S") {
        VAR_SALUD();
        BUSSALUD();
        if (skip != "SO") VARIABLES_N();
    }
    LOC.BASEGRV = VALORAC - VALORSTOP - wDedSal;
    LOC.DED_STOP = VALORSTOP;
    LOC.DED_SALUD = wDedSal;
    LOC.BASE1 = LOC.BASEGRV;
    // VALORSTOP and health are already off and escape the overall cap. Both the percentage cap in
    // TOPE_DEDUCC and the final base start from this amount, so it must not change afterwards.
    w_Base_Vorg = LOC.BASEGRV;
    // This value is provisional: MANTOPEMAXEXCN needs the base after the deductions to work out
    // the exempt share, and the final base is rebuilt below from w_Base_Vorg.
    LOC.BASEGRV = LOC.BASEGRV - wDedViv - wDedSalP - wDedDep - VALORDE;
    MANTOPEMAXEXCN();
    LOC.TOTALDEDUC = wDedViv + wDedSalP + wDedDep + VALORDE + SlrExc;
    LOC.EXENTOF = SlrExc;
    LOC.TOTALDEDF = LOC.TOTALDEDUC;
    TOPE_DEDUCC();
    // Example with wPrcDev 0.75 and a 40 percent cap, no UVT limit reached: from 10,000,000 with
    // 3,000,000 of deductions, the exempt share is 25 percent of 7,000,000, or 1,750,000. The
    // total of 4,750,000 is cut to 4,000,000, so 6,000,000 remains.
    LOC.BASEGRV = w_Base_Vorg - LOC.TOTALDEDUC;
    LOC.BASEGRV1 = LOC.BASEGRV;
    if (scale == "A") LOC.BASEGRV = ratio(LOC.BASEGRV, DIVISOR, "LOC:DIVISOR");
    // The worker's monthly labour income less its untaxed income (the health and pension
    // contributions), before the deductions and the exempt income, meets the limit of UVT.
    double earned = w_Base_Vorg - VALORDE;
    if (scale == "A") earned = DIVISOR != 0 ? w_Base_Vorg / DIVISOR : 0;
    if (!(TBD.TOPEUVT > 0)) {
        RANGO = LOC.BASEGRV;
        POTABLADEIMPTOS();
    } else {
        // The setting is turned from UVT into money in place, as are the other caps. A second run
        // on the same object would multiply by VLRUVT again.
        TBD.TOPEUVT *= TBD.VLRUVT;
        LOC.TOPE_UVT = TBD.TOPEUVT;
        // Earnings exactly equal to the limit stay untaxed.
        if (!(earned > TBD.TOPEUVT)) {
            // GRB_CPT leaves the indemnity in W_VALOR; the assignment after this block puts the
            // zero withholding there, so it must stay last.
            GRB_CPT();
            VLRRTEIND = 0;
        } else {
            TBD.MNJTOPIND = setting_rules("Ldf:MnjTopInd", 4);
            if (TBD.MNJTOPIND.clip() != "S") {
                VALORBA *= wPrcDev;
            } else {
                TBD.TOPDEDFE = number_rules("Ldf:TopDedFE");
                if (!(TBD.TOPDEDFE > 0)) TBD.TOPDEDFE = 1340;
                TBD.TOPDEDFE *= TBD.VLRUVT;
                if (!(TBD.PROCDED > 0)) TBD.PROCDED = 40;
                // With a UVT of 50,000 the default limit of 1340 is 67,000,000. An indemnity of
                // 200,000,000 would exempt 80,000,000 at 40 percent, is held to 67,000,000, and is
                // taxed on 133,000,000.
                DEDUCEF = VALORBA * TBD.PROCDED / 100;
                if (DEDUCEF > TBD.TOPDEDFE) DEDUCEF = TBD.TOPDEDFE;
                VALORBA -= DEDUCEF;
                LOC.TOPE_790 = DEDUCEF;
            }
            // The fixed rate in percent: 20 withholds 20 % of the base.
            VLRRTEIND = VALORBA * TBD.PORRETFIJO / 100;
            LOC.INDEM1 = VALORBA;
            LOC.PORC = TBD.PORRETFIJO;
            LOC.RETENCION = VLRRTEIND;
        }
    }
    if (debugging())
        debug(" NUEVA_RES LOC:BASEGRV " + rt::num_text(LOC.BASEGRV) + " LOC:VALORBA " +
              rt::num_text(VALORBA) + " VLRRTEIND " + rt::num_text(VLRRTEIND));
    W_VALOR = VLRRTEIND;
    LOC.DESFINAL = VLRRTEIND;
}

void Ldf91::TOPE_PEN_DEV() {
    if (!(VALORDE > 0) || !(VALORAC > 0)) return;
    if (!(PRF.PRC_OBL > 0)) PRF.PRC_OBL = 30;
    BASETOTAL = VALORAC;
    // Under "S" the income is already monthly but VALORDE still covers the window, so the income
    // is scaled back before the percentage: 10,000,000 with DIVISOR 12 and 30 percent caps VALORDE
    // at 36,000,000.
    if (up(TBD.PROCANUAL.str()) == "S") BASETOTAL *= DIVISOR;
    TOPEPENOBL = BASETOTAL * PRF.PRC_OBL / 100;
    if (VALORDE > TOPEPENOBL) VALORDE = TOPEPENOBL;
}

void Ldf91::TOPE_PEN_CTOP() {
    TBD.TIPDED = setting_rules("Ldf:TipDed", 5);
    TBD.AGRUP_CPT_DED = setting_rules("Ldf:Agrup_Cpt_Ded", 4);
    // TOPE_DEDUCC tests TIPDED again later, so the value settled here also decides whether its own
    // yearly accumulation applies.
    if (up(TBD.PROCANUAL.str()) == "A" && TBD.TIPDED.blank()) TBD.TIPDED = "A";
    const bool yearly = TBD.TIPDED.clip() == "A";
    if (!(TBD.TOPDED > 0)) TBD.TOPDED = yearly ? 3800 : 317;
    TBD.TOPDED *= TBD.VLRUVT;
    if (yearly) {
        ACUMULA_DEDUC();
        if (wDedTopAcum > 0) {
            // Under the yearly limit, what the year has already used comes off first. Once it is
            // used up the limit is 0, and so is VALORDE.
            TBD.TOPDED -= wDedTopAcum;
            if (TBD.TOPDED < 0) TBD.TOPDED = 0;
        }
    }
    if (VALORDE > TBD.TOPDED) VALORDE = TBD.TOPDED;
}

void Ldf91::ACUMULA_DEDUC() {
    wDedTopAcum = 0;
    if (!TBD.AGRUP_CPT_DED.blank())
        wDedTopAcum = accumulated(TBD.AGRUP_CPT_DED.str(), year_start(), FCHFINACU);
}

void Ldf91::MANTOPEMAXEXCN() {
    TBD.MNJTOPEXC = setting_rules("Ldf:MnjTopExc", 1);
    if (TBD.MNJTOPEXC.blank()) TBD.MNJTOPEXC = "S";
    if (TBD.MNJTOPEXC.str() != "S") return;
    TBD.TOPEEXC = number_rules("Ldf:TopeExc");
    if (!(TBD.TOPEEXC > 0)) TBD.TOPEEXC = after_2022() ? 790 : 240;
    TBD.TOPEEXC *= TBD.VLRUVT;
    // wPrcDev is the taxed share: at 0.75 a base of 9,000,000 gives 2,250,000 exempt. EXENTOI
    // keeps this figure before the limit; NUEVA_RES stores the limited one in EXENTOF.
    SlrExc = (1 - wPrcDev) * LOC.BASEGRV;
    LOC.EXENTOI = SlrExc;
    LOC.TOPE_EX = TBD.TOPEEXC;
    if (SlrExc > TBD.TOPEEXC) SlrExc = TBD.TOPEEXC;
}

void Ldf91::TOPE_DEDUCC() {
    TBD.PROCDED = number_rules("ProcDed");
    if (!(TBD.PROCDED > 0)) TBD.PROCDED = 40;
    // A percentage of 100 switches off both the percentage cap and the UVT cap, so TOTALDEDUC
    // stays whole and TOPE40 is not set.
    if (TBD.PROCDED == 100) return;
    TOPDED_ = w_Base_Vorg * TBD.PROCDED / 100;
    TBD.TOPDEDF = number_rules("TopDedF");
    if (!(TBD.TOPDEDF > 0)) TBD.TOPDEDF = after_2022() ? 1340 : 5040;
    TBD.TOPDEDF *= TBD.VLRUVT;
    if (TBD.TIPDED.clip() == "A") {
        ACUMULA_DEDUCF();
        if (wDedTopAcumF > 0) {
            TBD.TOPDEDF -= wDedTopAcumF;
            if (TBD.TOPDEDF < 0) TBD.TOPDEDF = 0;
        }
    }
    if (TOPDED_ > TBD.TOPDEDF) TOPDED_ = TBD.TOPDEDF;
    if (LOC.TOTALDEDUC > TOPDED_) LOC.TOTALDEDUC = TOPDED_;
    LOC.TOPE40 = TOPDED_;
}

void Ldf91::ACUMULA_DEDUCF() {
    wDedTopAcumF = 0;
    TBD.AGRUP_CPT_DEDF = setting_rules("Agrup_Cpt_DedF", 4);
    // This sum runs to the retirement date, whereas ACUMULA_DEDUC stops at FCHFINACU.
    if (!TBD.AGRUP_CPT_DEDF.blank())
        wDedTopAcumF = accumulated(TBD.AGRUP_CPT_DEDF.str(), year_start(), LQE.F_RETIRO);
}

void Ldf91::GRB_CPT() {
    TBD.GRB_CPT = setting_rules("Ldf:Grb_Cpt", 5);
    if (TBD.GRB_CPT.blank() || !(VALORBA > 0)) return;
    TBD.TIPO_CPT = setting_rules("Ldf:Tipo_Cpt", 1);
    if (TBD.TIPO_CPT.blank()) TBD.TIPO_CPT = "1";
    // GRABARLQD is called with the concept row switched to another concept, and the row is
    // restored afterwards. An exit added between the switch and the restore would leave later code
    // working on the wrong concept.
    const std::string code = TBC.CONCEPTO.str(), type = TBC.TIPO.str();
    TBC.CONCEPTO = TBD.GRB_CPT.clip();
    TBC.TIPO = TBD.TIPO_CPT.str();
    W_VALOR = VALORBA;
    W_HORAS = 0;
    Dias_Porc = 0;
    GRABARLQD(TBD.GRB_CPT.clip(), 0, 0, VALORBA, 0);
    TBC.CONCEPTO = code;
    TBC.TIPO = type;
}

void Ldf91::VARIABLES_N() {
    wDedExn = 0;
    if (PRF.N_VAR_TRAB > 0) TOMARVRBTRBN(1, PRF.N_VAR_TRAB);
    wDedViv = wDedExn;
    LOC.VAR_VIVI = wDedViv;
    wDedExn = 0;
    if (PRF.VRB_SLD > 0) TOMARVRBTRBN(2, PRF.VRB_SLD);
    wDedSalP = wDedExn;
    LOC.VAR_PREI = wDedSalP;
    wDedExn = 0;
    if (VRB_DEP > 0) {
        // ING_BRUT has to be set before the third kind is asked for, because that amount may be a
        // percentage of it.
        ING_BRUT = VALORAC;
        TOMARVRBTRBN(3, VRB_DEP);
        wDedDep = wDedExn;
        LOC.VAR_DEPI = wDedDep;
    }
}

void Ldf91::TOMARVRBTRBN(int kind, std::int32_t n) {
    wVrbTrb = n;
    wDedExn = 0;
    Wvar = n >= 1 && n <= 10 ? LEERVRBTRB(static_cast<std::uint8_t>(n)) : 0;
    // For the third kind the worker's variable also acts as a switch: at 0 nothing is deducted,
    // even where a percentage would otherwise replace the amount.
    if (!(Wvar > 0)) return;
    const double window = up(TBD.PROCANUAL.str()) == "A" ? DIVISOR : 1;
    double cap = 0;
    if (kind == 1) {
        TBD.TOPVIVIENDA = number_rules("ldf:TopVivienda");
        if (!(TBD.TOPVIVIENDA > 0)) TBD.TOPVIVIENDA = 100;
        cap = TBD.TOPVIVIENDA * window * TBD.VLRUVT;
    } else if (kind == 2) {
        TBD.TOPSALUD = number_rules("TopSalud");
        if (!(TBD.TOPSALUD > 0)) TBD.TOPSALUD = 16;
        cap = TBD.TOPSALUD * window * TBD.VLRUVT;
    } else {
        TBD.TOPDEPEND = number_rules("TopDepend");
        if (!(TBD.TOPDEPEND > 0)) TBD.TOPDEPEND = 32;
        TBD.PORCDEP = settlement::variable_number("PorcDep", 100);
        if (!(TBD.PORCDEP > 0)) TBD.PORCDEP = 0.1;
        TBD.TIPVALORDEP = setting_rules("TipValorDep", 5);
        // With the defaults and a UVT of 50,000, an income of 20,000,000 gives 2,000,000, cut to
        // 32 UVT or 1,600,000. TIPVALORDEP "V" keeps the worker's own amount, under the same cap.
        if (up(TBD.TIPVALORDEP.str()) != "V") Wvar = ING_BRUT * TBD.PORCDEP;
        cap = TBD.TOPDEPEND * window * TBD.VLRUVT;
    }
    if (cap > 0 && Wvar > cap) Wvar = cap;
    wDedExn = Wvar;
}

void Ldf91::BONOS() {
    TBD.TOPSALTIKET = number_rules("Ldf:TopSalTiket");
    TBD.AGRBASETIKET = setting_rules("Ldf:AgrBaseTiket", 4);
    TBD.TOPTIKET = number_rules("Ldf:TopTiket");
    TBD.AGRUPTIKET = setting_rules("Ldf:AgrupTiket", 4);
    TBD.OPERTIKET = setting_rules("Ldf:OperTiket", 4);
    if (!(TBD.TOPSALTIKET > 0)) TBD.TOPSALTIKET = 310;
    if (!(TBD.TOPTIKET > 0)) TBD.TOPTIKET = 41;
    const std::string scale = up(TBD.PROCANUAL.str());
    if (scale == "A") {
        TBD.TOPSALTIKET *= DIVISOR;
        TBD.TOPTIKET *= DIVISOR;
    }
    TBD.TOPSALTIKET *= TBD.VLRUVT;
    TBD.TOPTIKET *= TBD.VLRUVT;
    if (TBD.AGRUPTIKET.blank()) return;
    BaseTik = 0;
    BUSCABASETIKET();
    INTEGRAL();
    if (!(BaseTik > 0)) return;
    wVlrTicket = 0;
    BUSCATICKET();
    if (!(wVlrTicket > 0)) return;
    // A base above the limit ends the method, so the tickets stay in the income.
    if (BaseTik > TBD.TOPSALTIKET) return;
    if (wVlrTicket > TBD.TOPTIKET) {
        wVlrTicket = TBD.TOPTIKET;
        // With a UVT of 50,000, 41 UVT are 2,050,000. Tickets of 2,500,000 deduct 2,050,000, or
        // nothing at all when OPERTIKET is "+".
        if (TBD.OPERTIKET.clip() == "+") wVlrTicket = 0;
    }
    const std::string control = up(TBD.CTROLTIKET.str());
    if (control == "D" || control == "S") {
        // BUSCATICKET divided the tickets by DIVISOR2 under "S", so they are multiplied back to
        // match the window total in VALORAC.
        if (scale == "S") wVlrTicket *= DIVISOR2;
        VALORAC -= wVlrTicket;
    }
    if (debugging())
        debug(" BONOS BaseTik$ " + rt::num_text(BaseTik) + " wVlrTicket$ " +
              rt::num_text(wVlrTicket) + " LOC:VALORAC " + rt::num_text(VALORAC));
}

void Ldf91::BUSCABASETIKET() {
    if (TBD.AGRBASETIKET.blank()) return;
    const std::string scale = up(TBD.PROCANUAL.str());
    if (scale != "S" && scale != "A") BaseTik = settled(TBD.AGRBASETIKET.str());
    // Under "S" and "A" this adds to whatever BaseTik holds, so BONOS clears it first.
    BaseTik += accumulated(TBD.AGRBASETIKET.str(), FCHINIACU, FCHFINACU);
    if (scale == "S") BaseTik = ratio(BaseTik, DIVISOR, "LOC:DIVISOR");
}

void Ldf91::BUSCATICKET() {
    const std::string scale = up(TBD.PROCANUAL.str());
    if (scale != "S" && scale != "A") wVlrTicket = settled(TBD.AGRUPTIKET.str());
    wVlrTicket += accumulated(TBD.AGRUPTIKET.str(), FCHINIACU, FCHFINACU);
    if (scale == "S") wVlrTicket = ratio(wVlrTicket, DIVISOR2, "LOC:DIVISOR2");
}

void Ldf91::INTEGRAL() {
    if (EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip() || TBD.FACT_PRES.clip() != "S") return;
    double factor = VSY.PORC_SAL_INT;
    if (EMP.FACT_PREST > 0) factor = EMP.FACT_PREST;
    // A factor of 30 leaves 70 percent: 10,000,000 becomes 7,000,000. The employee's own positive
    // factor takes precedence over the general one.
    if (factor > 0) BaseTik = (1 - factor / 100) * BaseTik;
}

}  // namespace settlement_withholding
