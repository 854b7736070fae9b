// The deductions the withholding takes out before its procedure: those without cap, the
// capped groupings with their share-of-base and tax-value-unit caps, the year's recorded
// amounts, and the recording of what was applied (at once or set aside for the end of the
// call); the proration of monthly caps to the period; the recording of worker variables.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

namespace {

// Kinds whose cap runs over the whole year: their callers subtract what the year has already
// recorded, while every other kind is prorated to the period instead.
bool annual_kind(const std::string& k) {
    return k == "A" || k == "C" || k == "TA";
}

}  // namespace

// Returns the grouping's amount in the current settlement plus, when wIndMns or BUSCAMES asks for
// it, what was recorded from F_I to FFINACU. That recorded part is already inside the returned
// total; earlier only reports it separately, so a caller must not add it again.
double Lq074::grouping_of_month(std::string_view grouping, double& earlier) {
    earlier = 0;
    double amount = O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    // The alias routines take their arguments through LOC and leave their result in a member, so
    // these fields must be set before each call.
    LOC.AGRBASEALIAS = std::string(grouping);
    LOC.TIPOALIAS = 0;
    BASELQALIAS();
    amount += WBaseLqAlias;
    if (wIndMns != 0 || up_is(TBC.BUSCAMES.str(), "S")) {
        earlier = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                           GLO.F_I, LOC.FFINACU, 0);
        LOC.AGRBASEALIAS = std::string(grouping);
        LOC.TIPOALIAS = 0;
        SALPROALIAS();
        earlier += WSalproAlias;
        amount += earlier;
    }
    return amount;
}

// Splits the recorded amounts in two: year stops before the month of F_FINAL, and month covers F_I
// to F_F. The caps subtract the first from the yearly allowance and the second from the amount to
// record. A blank grouping yields zero for both.
void Lq074::year_and_month(std::string_view grouping, double& year, double& month) {
    year = 0;
    month = 0;
    if (rt::clip(grouping).empty()) return;
    const long y = rt::year_of(GLO.F_FINAL);
    LOC.FINI = rt::make_date(1, 1, y);
    // Someone who joined during the year is counted from the joining date, not from 1 January.
    if (EMP.F_ANTIGUEDAD > LOC.FINI) LOC.FINI = EMP.F_ANTIGUEDAD;
    // The first of F_FINAL's month less one day gives the end of the month before: with F_FINAL on
    // 30 June, the range closes on 31 May.
    LOC.FFIN = rt::make_date(rt::month_of(GLO.F_FINAL), 1, y);
    LOC.FFIN -= 1;
    year = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), LOC.FINI,
                    LOC.FFIN, 0);
    month = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                     GLO.F_F, 0);
    if (debugging())
        debug("   Acumulado " + rt::clip(grouping) + " del " + rt::format_date(LOC.FINI, "D6.") +
              " al " + rt::format_date(LOC.FFIN, "D6.") + " " + rt::num_text(year) + " del mes " +
              rt::num_text(month));
}

void Lq074::CALCULADEDUSINTOPE() {
    Deduc = 0;
    if (GRPPRF.DED_STP.blank()) return;
    double earlier = 0;
    Deduc = grouping_of_month(GRPPRF.DED_STP.clip(), earlier);
    if (debugging())
        debug(" CALCULADEDUSINTOPE Ded_STp " + GRPPRF.DED_STP.clip() + " Deduc$ " +
              rt::num_text(Deduc));
    if (second() && TBC.RESUMENCPT != 0 && (wIndMns != 0 || up_is(TBC.BUSCAMES.str(), "S")))
        summary(" Deducciones sin Tope (F.S.P.) ", Deduc, GRPPRF.DED_STP.clip());
}

// Scales the deduction from the month's hours so far up to a full month: 100,000 over 120 hours
// becomes 200,000 when HORS_POR_MES is 240. Nothing is projected once wFinMes is set, and PROYMES
// "S" does so only for procedure 1.
void Lq074::PROYDEDUC() {
    if (wFinMes != 0) return;
    const std::string p = up(TBC.PROYMES.str());
    if (p == "A" || (p == "S" && EMP.PROCEDIMTO.clip() == "1"))
        Deduc = ratio(Deduc, wHrsMes, "horas del mes") * TNM.HORS_POR_MES;
}

void Lq074::PROYECTADEDUC() {
    const std::string r = up(TBC.PROYECTARRET.str());
    const bool first = EMP.PROCEDIMTO.clip() == "1";
    // The second policy projects only for "ME". In the first, "MP" and "PM" need procedure 1 but
    // ignore wFinMes, "P1" needs both procedure 1 and wFinMes at zero, and "ME" and "MT" need only
    // wFinMes at zero.
    const bool applies = second() ? r == "ME" && wFinMes == 0
                                  : ((r == "MP" || r == "PM") && first) ||
                                        (r == "P1" && first && wFinMes == 0) ||
                                        ((r == "ME" || r == "MT") && wFinMes == 0);
    if (applies) Deduc = TNM.HORS_POR_MES * Fact * ratio(Deduc, wHrsMes, "horas del mes");
}

// Works on whichever grouping the caller has put in DED_AGR and leaves the total in wDedTopGral.
// Both results are zeroed first, so a blank grouping gives 0 and not the previous grouping's
// amount.
void Lq074::CALCULADEDUTOPE() {
    wDedTopGral = 0;
    wDedTopGralA = 0;
    if (GRPPRF.DED_AGR.blank()) return;
    LOC.TEXTDED = TIPODED == 1 ? "APV y AFC" : TIPODED == 2 ? "APV Obl" : "2";
    wDedTopGral = grouping_of_month(GRPPRF.DED_AGR.clip(), wDedTopGralA);
    if (TBC.RESUMENCPT != 0 && (wIndMns != 0 || up_is(TBC.BUSCAMES.str(), "S")))
        summary(second() ? " Deduciones con Tope " : " Deduciones con Tope " + LOC.TEXTDED.clip(),
                wDedTopGral, GRPPRF.DED_AGR.clip());
    if (debugging())
        debug(" CALCULADEDUTOPE " + GRPPRF.DED_AGR.clip() + " " + LOC.TEXTDED.clip() + " " +
              rt::num_text(wDedTopGral));
}

void Lq074::capped_groupings() {
    // "TopOblPr": the first capped grouping only for procedure 1, or only for the others.
    const std::string procedure = EMP.PROCEDIMTO.clip();
    const std::string capped_for = TBC.TOPOBLPR.clip();
    // Blanking DED_TOP is what switches the first grouping off, since CALCULADEDUTOPE then returns
    // 0. The second grouping is computed in either case.
    if ((capped_for == "1" && procedure != "1") || (capped_for == "2" && procedure == "1"))
        GRPPRF.DED_TOP = "";
    GRPPRF.DED_AGR = GRPPRF.DED_TOP.str();
    TIPODED = 1;
    CALCULADEDUTOPE();
    // Copied out at once because the next CALCULADEDUTOPE call overwrites wDedTopGral.
    wDedTop = wDedTopGral;
    GRPPRF.DED_AGR = GRPPRF.DED_TOP2.str();
    TIPODED = 3;
    CALCULADEDUTOPE();
    wDedTop2 = wDedTopGral;
}

// Limits amount in place: 500 against a maximum of 300 becomes 300. Zero or negative amounts
// become 0 without looking at the maximum, unless MNJAPORVOLNEG is "S", in which case -50 stays
// -50 under that same maximum.
void Lq074::COMPAR_TOPE(double& amount, double maximum) const {
    if (TBC.MNJAPORVOLNEG.clip() != "S" && amount <= 0) {
        amount = 0;
        return;
    }
    if (maximum < amount) amount = maximum;
}

void Lq074::VERAPLIQUETOPE() {
    COMPAR_TOPE(wDedTop, wMxmObl);
    COMPAR_TOPE(wDedTopAPV, wMxmOblAPV);
}

void Lq074::ACUMULA_DEDUC() {
    year_and_month(TBC.AGRUP_CPT_DED.clip(), wDedTopAcum, wDedTopMes);
}

// Turns TOPDED from tax value units into money, reduces it to what is still available, and limits
// wDedTop by it before recording. TOPDED is overwritten on the way, so it must hold units again
// before another call, or it would be multiplied by VLRUVT twice.
void Lq074::TOPEDEDUCCIONES() {
    std::string k = TBC.TIPDED.clip();
    // The second policy's only annual kind is "A".
    if (second() && k != "A" && annual_kind(k)) k = "M";
    wDedTopAcum = 0;
    wDedTopMes = 0;
    // A configured cap wins; only zero or less falls back to the law's figure. Kind "P" takes a
    // twelfth of the yearly figure, which need not equal the law's own monthly one used for the
    // remaining kinds.
    if (TBC.TOPDED <= 0)
        TBC.TOPDED = annual_kind(k) ? law().deductions_year
                     : k == "P"     ? law().deductions_year / 12
                                    : law().deductions_month;
    TBC.TOPDED *= TBC.VLRUVT;
    if (annual_kind(k)) {
        ACUMULA_DEDUC();
        // With a yearly cap of 12,000 and 5,000 already recorded, 7,000 remains, so a deduction of
        // 9,000 is cut to 7,000. A year already over its cap leaves 0, never a negative cap.
        if (wDedTopAcum > 0) TBC.TOPDED = std::max(0.0, TBC.TOPDED - wDedTopAcum);
    } else {
        LOC.TOPE = TBC.TOPDED;
        // The proration routines work on LOC.TOPE, and their order matters: the first sets
        // prorated_by_period, which the second reads to avoid prorating again.
        PROYECTA_TOPE();
        PROYECTA_TOPE_DEP();
        TBC.TOPDED = LOC.TOPE;
    }
    LOC.TOP_REXE = TBC.TOPDED;
    if (TBC.TOPDED < wDedTop) wDedTop = TBC.TOPDED;
    LOC.DED_TOPEF = wDedTop;
    GRABAR_DED();
}

void Lq074::GRABAR_DED() {
    if (TBC.GRAB_DED.blank()) return;
    // Records only what the month lacks: 7,000 applied with 3,000 already recorded gives 4,000.
    // For kinds that are not annual wDedTopMes stays 0, so the whole amount goes; a difference of
    // zero or less records nothing.
    record_as(TBC.GRAB_DED.clip(), "2", wDedTop - wDedTopMes);
}

void Lq074::ACUMULA_DEDUCAPV() {
    year_and_month(TBC.AGRUP_CPT_DEDAPV.clip(), wDedTopAcumAPV, wDedTopMesAPV);
}

// Same path as TOPEDEDUCCIONES with its own cap, grouping and concept. Here the kind is not
// narrowed for the second policy, so "C" and "TA" count as annual in both, and any other kind
// falls back to a twelfth of the yearly figure.
void Lq074::TOPEDEDUCCIONESAPV() {
    const std::string k = TBC.TIPDED.clip();
    wDedTopAcumAPV = 0;
    wDedTopMesAPV = 0;
    if (TBC.TOPDEDAPV <= 0)
        TBC.TOPDEDAPV = annual_kind(k) ? law().voluntary_year : law().voluntary_year / 12;
    TBC.TOPDEDAPV *= TBC.VLRUVT;
    if (annual_kind(k)) {
        ACUMULA_DEDUCAPV();
        if (wDedTopAcumAPV > 0) TBC.TOPDEDAPV = std::max(0.0, TBC.TOPDEDAPV - wDedTopAcumAPV);
    } else {
        LOC.TOPE = TBC.TOPDEDAPV;
        PROYECTA_TOPE();
        PROYECTA_TOPE_DEP();
        TBC.TOPDEDAPV = LOC.TOPE;
    }
    LOC.TOP_DEDAPV = TBC.TOPDEDAPV;
    if (TBC.TOPDEDAPV < wDedTopAPV) wDedTopAPV = TBC.TOPDEDAPV;
    GRABAR_DEDAPV();
}

void Lq074::GRABAR_DEDAPV() {
    if (TBC.GRAB_DEDAPV.blank()) return;
    record_as(TBC.GRAB_DEDAPV.clip(), "2", wDedTopAPV - wDedTopMesAPV);
}

// ---- Proration ----------------------------------------------------------------------------

void Lq074::PROYECTA_TOPE() {
    const std::string v = up(TBC.VARALMES.str());
    const double h = TNM.HORS_POR_MES;
    const std::string procedure = EMP.PROCEDIMTO.clip();
    const bool known = procedure == "1" || procedure == "2";
    const double before = LOC.TOPE;
    // Cleared on entry so that a flag from an earlier cap cannot stop PROYECTA_TOPE_DEP from
    // prorating this one.
    prorated_by_period = false;
    if (v == "PC") {
        // The cap grows with the period number: 3,000 over 2 periods allows 1,500 in period 1 and
        // the full 3,000 in period 2.
        LOC.TOPE = ratio(LOC.TOPE, LOC.PRDMES, "periodos del mes") * LOC.PRDACT;
    } else if (second()) {
        // The second policy prorates here by periods only.
    } else if (v == "P2" && known) {
        wHrsVar = wHrsPgd > 0 ? wHrsPgd : h;
        LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsVar;
        prorated_by_period = true;
    } else if ((v == "MP" || v == "PM") && known) {
        wHrsVar = wHrsPgd;
        // Without paid hours the full month is assumed, so the cap stays whole. The exception is
        // PROYECPERADC "S" with a blank TIPOPERIODO, where zero hours stay zero and so does the
        // cap.
        if (wHrsVar <= 0 && (TBC.PROYECPERADC.clip() != "S" || !RUVAK::MOD.TIPOPERIODO.blank()))
            wHrsVar = h;
        if (TBC.APLFACTORTOP.clip() == "S") {
            LOC.TOPE =
                ratio(wHrsVar, Fact, "factor de jornada") * ratio(LOC.TOPE, h, "horas por mes");
        } else {
            LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsVar;
            prorated_by_period = true;
        }
    }
    if (debugging())
        debug(" PROYECTA_TOPE VarAlMes " + v + " TOPE " + rt::num_text(before) +
              "   TOPE AL FINAL " + rt::num_text(LOC.TOPE) + " horas " + rt::num_text(wHrsVar));
}

void Lq074::PROYECTA_TOPE_DEP() {
    LOC.TOPEVAR = 0;
    const std::string v = up(TBC.VARALMES.str());
    const double h = TNM.HORS_POR_MES;
    const double before = LOC.TOPE;
    // A cap the period's hours already prorated is not prorated again.
    const bool once = prorated_by_period;
    // The flag serves one cap only, so it is consumed here.
    prorated_by_period = false;
    if (v == "S" || v == "PR" || v == "MC" || (v == "P2" && !once && !second())) {
        // Hours are held between a full month and, when none were paid, that same full month. With
        // 240 hours a month and a cap of 2,400, 120 hours give 1,200, while 300 or 0 hours give
        // 2,400.
        wHrsVar = wHrsPgd > h ? h : wHrsPgd;
        if (wHrsVar <= 0) wHrsVar = h;
        LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsVar;
    } else if (v == "C") {
        LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsMes;
    } else if (v == "P") {
        wHrsVar = wHrsPgd > h ? h : wHrsPgd;
        LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsPgd;
    } else if ((v == "MP" || v == "PM") && !once && !second()) {
        PROYECTA_TOPE();
        prorated_by_period = false;
    }
    if (debugging())
        debug(" PROYECTA_TOPE_DEP VarAlMes " + v + " TOPE " + rt::num_text(before) +
              "   TOPE AL FINAL " + rt::num_text(LOC.TOPE) + " horas " + rt::num_text(wHrsVar));
}

// Prorates a variable's value, passed in and out through LOC.TOPE. Under "PR" and "P2" hours are
// limited to a month and zero hours give 0; under "MP" and "PM" zero hours count as a full month
// and longer hours are not limited.
void Lq074::PROYECTA_VALOR() {
    const std::string v = up(TBC.VARALMES.str());
    const double h = TNM.HORS_POR_MES;
    const std::string procedure = EMP.PROCEDIMTO.clip();
    const double before = LOC.TOPE;
    if (v == "PC") {
        LOC.TOPE = ratio(LOC.TOPE, LOC.PRDMES, "periodos del mes") * LOC.PRDACT;
    } else if (v == "PR" || (v == "P2" && !second())) {
        wHrsVar = wHrsPgd > h ? h : wHrsPgd;
        LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsVar;
    } else if ((v == "MP" || v == "PM") && (procedure == "1" || procedure == "2") && !second()) {
        wHrsVar = wHrsPgd > 0 ? wHrsPgd : h;
        LOC.TOPE = ratio(LOC.TOPE, h, "horas por mes") * wHrsVar;
    }
    if (debugging())
        debug(" PROYECTA_VALOR VarAlMes " + v + " VARIABLE " + rt::num_text(before) +
              "   VARIABLE AL FINAL " + rt::num_text(LOC.TOPE));
}

// ---- Recording ----------------------------------------------------------------------------

void Lq074::record_as(std::string_view code, std::string_view kind, double value) {
    TabCEntry& entry = GLO.TAB_C.buffer;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.TBCCONCEPTO = entry.CONCEPTO.str();
    const double result = GLO.W_VLR_LIQ;
    entry.TIPO = std::string(kind);
    entry.CONCEPTO = rt::clip(code);
    GLO.W_VLR_LIQ = value;
    // During a gross-up the whole computation runs several times; recording at once would enter
    // the same deduction on each pass.
    const bool set_aside = TBC.GRABCPTFIN.clip() == "S" || grossup_on != 0;
    if (value > 0) {
        if (debugging())
            debug("   Grabar Variable " + rt::clip(code) + " tipo " + std::string(kind) +
                  " valor " + rt::num_text(value));
        // The second policy records at once, with the concept's own rounding code.
        if (second()) {
            O_MVTLIQ();
        } else {
            REDONDEO();
            if (!set_aside)
                O_MVTLIQ();
            else
                CREAR_QBRAB(kind, code, value);
            entry.REDONDEO = TBC.REDONDEOORG.clip();
        }
    } else if (grossup_on != 0) {
        // A later pass with nothing to record takes back what an earlier one set aside.
        const std::string key = rt::clip(code);
        // Runs from the last record down because removing one shifts those after it, and the
        // positions still to visit stay valid.
        for (long i = QGRAB.records(); i >= 1; --i)
            if (QGRAB.get(i) && QGRAB.buffer.CONCEPTO.clip() == key) QGRAB.remove();
    }
    entry.TIPO = LOC.TBCTIPO.str();
    entry.CONCEPTO = LOC.TBCCONCEPTO.str();
    GLO.W_VLR_LIQ = result;
}

void Lq074::CREAR_QBRAB(std::string_view kind, std::string_view code, double value) {
    const std::string key = rt::clip(code);
    if (debugging())
        debug("   INICIA CREAR_QBRAB GRAB:TIPO " + rt::clip(kind) + " " + key + " " +
              rt::num_text(value));
    for (long i = 1; i <= QGRAB.records(); ++i) {
        if (!QGRAB.get(i) || QGRAB.buffer.CONCEPTO.clip() != key) continue;
        // The last value replaces the earlier; the first type stays.
        QGRAB.buffer.VALOR = value;
        QGRAB.put();
        return;
    }
    // The search above leaves the last record it read in the buffer, so it is reset before the new
    // entry is filled in.
    QGRAB.buffer = QgrabEntry{};
    QGRAB.buffer.TIPO = rt::clip(kind);
    QGRAB.buffer.CONCEPTO = key;
    QGRAB.buffer.VALOR = value;
    QGRAB.add_sorted([](const QgrabEntry& a, const QgrabEntry& b) {
        return a.CONCEPTO.str() < b.CONCEPTO.str();
    });
}

// Brings what is recorded from F_I to F_F into line with DEDVARRIABLES by recording only the
// difference. ViVienda, 1 to 4, picks the row of concepts; any other value, or one of the three
// parameters blank, records nothing.
void Lq074::GRABAR_ACU_VAR() {
    if (LOC.DEDVARRIABLES <= 0) return;
    VariableAcu = 0;
    struct Kind {
        const char *concept_key, *reversal_key, *grouping_key, *name;
    };
    static const Kind kinds[] = {
        {"CptVarVivi", "CptDevVarVivi", "AgrupVarVivi", "Vivienda"},
        {"CptVarSal", "CptDevVarSal", "AgrupVarSal", "Salud"},
        {"CptVarDep", "CptDevVarDep", "AgrupVarDep", "Dependiente"},
        {"CptVarIcetex", "CptDevVarIcetex", "AgrupVarIcetex", "Icetex"},
    };
    if (ViVienda < 1 || ViVienda > 4) return;
    const Kind& k = kinds[ViVienda - 1];
    TBC.CPTVARGRB = policy::variable(k.concept_key);
    TBC.CPTDEVVARGRB = policy::variable(k.reversal_key);
    TBC.AGRUPVARGRB = policy::variable(k.grouping_key);
    TBC.NOMVARIABLE = k.name;
    if (TBC.CPTVARGRB.blank() || TBC.CPTDEVVARGRB.blank() || TBC.AGRUPVARGRB.blank()) return;
    VariableAcu = O_SALPRO(TBC.AGRUPVARGRB.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                           EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    // With 500 due and 300 recorded, 200 goes to the concept as type "2"; with 200 due and 500
    // recorded, 300 goes to the reversal concept as type "1". The sign is flipped because
    // record_as records only positive values.
    const double d = LOC.DEDVARRIABLES - VariableAcu;
    if (d >= 0)
        record_as(TBC.CPTVARGRB.clip(), "2", d);
    else
        record_as(TBC.CPTDEVVARGRB.clip(), "1", -d);
}

}  // namespace withholding
