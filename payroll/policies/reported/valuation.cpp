// Valuing one reported novelty into the line being gathered: the payment factor, reported
// hours at the hourly salary, the absences of the valued period; and an aid valued by days,
// its worked days in full, the first days of each vacation, incapacity or absence at a
// percentage, the days past that limit unpaid, February completed and day 31 left out.
#include <cmath>
#include <string>

#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/emp.h"
#include "data/tables/ine.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

namespace {

// The letters of a "DiasVerificar" or "DiasPagar" text: vacations, incapacities, absences.
void kinds_of(std::string_view text, bool& vac, bool& inc, bool& aus) {
    // The letters are looked for anywhere in the text, in either case: "vi" turns on vacations and
    // incapacities, "T" turns on all three, and an empty text turns them all off. A full word can
    // turn on more than it seems to, since "VACACIONES" holds V, A and I.
    const std::string t = up(text);
    const bool all = t.find('T') != std::string::npos;
    vac = all || t.find('V') != std::string::npos;
    inc = all || t.find('I') != std::string::npos;
    aus = all || t.find('A') != std::string::npos;
}

}  // namespace

// Works on the novelty in the shared TAB_N buffer through a reference, so a value computed here
// stays there for AUXILIO to read. The hours and value are copied to HORASNOV and VALORNOV, the
// factor is applied to the copies, and the copies are added to the line's totals.
void Lq003::VALORIZE() {
    TabNEntry& n = GLO.TAB_N.buffer;
    // Only a novelty of the line being gathered.
    if (rt::clip(n.N_PRESTAMO.str()) != tbw_loan() ||
        rt::clip(n.CUOTA_P.str()) != tbw_instalment() ||
        rt::clip(n.CCOSTO.str()) != rt::clip(GLO.W_CCOSTO.str()))
        return;
    // A novelty with hours but no value must go on, because its value may still be computed from
    // the hours below.
    if (n.HORAS == 0 && n.VALOR == 0) return;
    read_param(TBC.APLFACTORPAG, "AplFactorPag");
    read_param(TBC.FACTORPAG, "FactorPag");
    // The percentage is divided by 100 here and again when the factor is formed: a parameter read
    // as 5000 becomes 50 and then 0.5.
    TBC.FACTORPAG /= 100;
    if (debugging())
        debug(" ANTES DE valorize concepto " + concept_code() + " Horas " + num(n.HORAS) +
              " Valor " + num(n.VALOR) + " TBN:Valor " + num(n.VALOR) + " EMP:ESTADO " +
              EMP.ESTADO.str() + " Valorice " + TBC.VALORICE.str() + " AplFactorPag " +
              TBC.APLFACTORPAG.str() + " FactorPag " + num(TBC.FACTORPAG));
    if (TBC.FACTORPAG > 0 && TBC.APLFACTORPAG.blank()) TBC.APLFACTORPAG = "V";
    // A missing, zero or negative percentage becomes 100, a factor of 1, so it never wipes out the
    // hours or the value.
    if (TBC.FACTORPAG <= 0) TBC.FACTORPAG = 100;
    HORASNOV = n.HORAS;
    // Reported hours without a value are valued at the hourly salary.
    if (up_is(TBC.VALORICE.str(), "S") && n.VALOR <= 0) n.VALOR = n.HORAS * GLO.W_SALH_ACT;
    // Copied before the factor is applied. The buffer keeps the value without the factor, and that
    // is the amount AUXILIO spreads over the days.
    VALORNOV = n.VALOR;
    read_param(TBC.PM1PS1, "Pm1Ps1");
    if (debugging())
        debug(" EN valorize concepto " + concept_code() + " Horas " + num(HORASNOV) + " Valor " +
              num(VALORNOV) + " Pm1Ps1 " + TBC.PM1PS1.str() + " TBN:Valor " + num(n.VALOR) +
              " EMP:ESTADO " + EMP.ESTADO.str() + " Valorice " + TBC.VALORICE.str() +
              " AplFactorPag " + TBC.APLFACTORPAG.str());
    const std::string place = up(TBC.APLFACTORPAG.str());
    const double factor = TBC.FACTORPAG / 100;
    // "H" scales the hours, "V" the value and "A" both; with any other letter the two copies stay
    // as they were.
    if (place == "A" || place == "H") HORASNOV *= factor;
    if (place == "A" || place == "V") VALORNOV *= factor;
    if (!place.empty()) {
        if (debugging())
            debug(" Despues de Tbc:AplFactorPag " + place + " concepto " + concept_code() +
                  " Horas " + num(HORASNOV) + " Valor " + num(VALORNOV) + " AplFactorPag " +
                  TBC.APLFACTORPAG.str() + " FactorPag " + num(TBC.FACTORPAG));
    }
    // The period's absences, once for the line.
    if (TBC.PM1PS1.str() == "R" && EMP.ESTADO.clip() != "R" && austotales == 0) {
        // A total above zero in austotales stops this search for later novelties of the line.
        // While the total remains 0, the next novelty that passes the test searches again.
        BUSCARAUSPRD();
        austotales += wHrsAusT;
    }
    w_hrs += HORASNOV;
    w_VLR += VALORNOV;
    if (debugging())
        debug("W_HRS$ " + num(w_hrs) + " W_VLR$ " + num(w_VLR) + " TBN:Horas " + num(n.HORAS) +
              " TBN:Valor " + num(n.VALOR) + " austotales$ " + num(austotales) + " N_N# " +
              num(N_N));
    // Must come after the value has been added, because for an aid it replaces w_VLR with the
    // value by days.
    AUXILIO();
}

// Turns the novelty's value into a daily value and sorts the days into three counts: Dias at the
// percentage, DiasN unpaid and DIASLAB in full. BUSNOVESP makes the first two counts, VER_VAC may
// turn paid days into unpaid ones, and MANEJOFEBRERO_ supplies the days that complete February.
// When the concept is not an aid, or its value is not positive, w_VLR keeps what VALORIZE
// gathered.
void Lq003::AUXILIO() {
    read_param(TBC.AUXILIO, "AUXILIO");
    const std::string aid = up(TBC.AUXILIO.str());
    if (aid != "S" && aid != "R") return;
    const TabNEntry& n = GLO.TAB_N.buffer;
    if (n.VALOR <= 0) return;
    read_param(TBC.PORCPAG, "PorcPag");
    // Like the payment factor, this is divided by 100 twice, here and in the final formula: 6667
    // becomes 66.67 and then 0.6667.
    TBC.PORCPAG /= 100;
    read_param(TBC.TIPOPROP, "TipoProp");
    read_param(TBC.LIQREG, "LiqReg");
    const bool monthly = up_is(TBC.TIPOPROP.str(), "M");
    // A monthly aid is spread over a fixed 30 days and scanned from GLO.F_I; any other uses the
    // days of the payroll type, without decimals, and the period's own start. Both must be set
    // before BUSNOVESP, which starts its scan at GLOF_INICIAL.
    DIASPRD = monthly ? 30 : static_cast<std::int32_t>(TNM.DIAS_P);
    GLOF_INICIAL = monthly ? GLO.F_I : GLO.F_INICIAL;
    VLRDIA = policy::quotient(n.VALOR, DIASPRD, "LQ003 AUXILIO");
    tnmdias_p = DIASPRD;
    if (debugging())
        debug(" TBN:VALOR " + num(n.VALOR) + " LOC:VLRDIA " + num(VLRDIA) + " TNM:HRS_DIA " +
              num(TNM.HRS_DIA) + " LOC:DIASPRD " + num(DIASPRD) + " TipoProp " +
              TBC.TIPOPROP.str() + " GLOF_INICIAL " + trace_date(GLOF_INICIAL));
    // Besides Dias and DiasN, this replaces tnmdias_p with the length of the range actually
    // scanned, so the February days can only be added afterwards.
    BUSNOVESP();
    const bool whole_period = up_is(TBC.LIQREG.str(), "S");
    // The vacation state: on some states the special days are unpaid.
    if (GLO.W_VAC == 9) {
        // VER_VAC reads the state from GLO.W_VAC, so each range's state is put there in turn. The
        // loop stops at the first range that makes the days unpaid: another call would copy the
        // Dias just set to 0 over DiasN.
        for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
            GLO.GLOQVAC.get(i);
            GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
            VER_VAC();
            if (VACLIQ) break;
        }
        // Puts back the mark for several ranges. With 9 here, the tests for states 1 and 3 further
        // down do not apply.
        GLO.W_VAC = 9;
    } else {
        VER_VAC();
    }
    if (debugging())
        debug(" --glo:w_Vac " + num(GLO.W_VAC) + " tnmdias_p# " + num(tnmdias_p) + " Dias$ " +
              num(Dias) + " DiasN$ " + num(DiasN) + " LiqReg " + TBC.LIQREG.str());
    MANEJOFEBRERO_();
    tnmdias_p += DIASFEB;
    if (debugging())
        debug(" tnmdias_p# " + num(tnmdias_p) + " DIASFEB# " + num(DIASFEB) + " Dias$ " +
              num(Dias) + " DiasN$ " + num(DiasN) + " LiqReg " + TBC.LIQREG.str());
    // What is neither at the percentage nor unpaid counts as worked: 30 days with 2 in Dias and 3
    // in DiasN leave 25.
    DIASLAB = tnmdias_p - (Dias + DiasN);
    const bool away = GLO.W_VAC == 1 || GLO.W_VAC == 3;
    // In states 1 and 3 without LiqReg "S" no day counts as worked, so only what is left in Dias
    // can be paid.
    if (!whole_period && away) {
        DIASLAB = 0;
        if (debugging()) debug(" Nuevos DIASLAB " + num(DIASLAB) + " glo:w_Vac " + num(GLO.W_VAC));
    }
    // With LiqReg "S" the worked days are paid and the percentage days dropped. DIASLAB was
    // computed before Dias is cleared, so the dropped days do not come back as worked ones.
    if (whole_period && away) {
        Dias = 0;
        if (debugging()) debug(" Nuevos Dias$ " + num(Dias) + " glo:w_Vac " + num(GLO.W_VAC));
    }
    if (debugging())
        debug(" DIASLAB " + num(DIASLAB) + " tnmdias_p# " + num(tnmdias_p) + " Dias$ " + num(Dias) +
              " DiasN$ " + num(DiasN) + " W_VLR$ " + num(w_VLR));
    // This assigns and does not add, while w_hrs keeps its sum. A value of 300000 over 30 days
    // gives 10000 a day; 2 days at 66.67 percent are 13334, 25 worked days are 250000, and the
    // line gets 263334.
    w_VLR = Dias * VLRDIA * TBC.PORCPAG / 100 + DIASLAB * VLRDIA;
    if (debugging())
        debug(" W_VLR$ " + num(w_VLR) + " DIASLAB * LOC:VLRDIA = " + num(DIASLAB * VLRDIA) +
              " Dias$ * LOC:VLRDIA * TBC:PorcPag / 100 = " +
              num(Dias * VLRDIA * TBC.PORCPAG / 100) + " TBC:PorcPag " + num(TBC.PORCPAG));
}

// Needs GLO.W_VAC, LiqReg and AUXILIO already set by the caller. State 1 makes the days unpaid for
// both kinds of aid, state 3 only for kind "S", so an "R" aid keeps its percentage days there.
// VACLIQ tells the caller's loop whether it happened.
void Lq003::VER_VAC() {
    VACLIQ = false;
    if (up_is(TBC.LIQREG.str(), "S")) return;
    VACLIQ = GLO.W_VAC == 1 || (GLO.W_VAC == 3 && up_is(TBC.AUXILIO.str(), "S"));
    if (!VACLIQ) return;
    // On vacation the special days become unpaid.
    DiasN = Dias;
    Dias = 0;
}

// Leaves in DIASFEB the days missing to reach 30, for the caller to add. It stays 0 unless the
// period starts in February and ends exactly on that month's last day, and PagaDiasFeb is
// something other than blank or "N".
void Lq003::MANEJOFEBRERO_() {
    // The caller adds DIASFEB on every call, so a value from an earlier novelty must not survive
    // the early returns.
    DIASFEB = 0;
    read_param(TBC.PAGADIASFEB, "PagaDiasFeb");
    if (debugging())
        debug(" manejofebrero_ Mes# " + num(static_cast<double>(rt::month_of(GLO.F_INICIAL))));
    if (debugging()) debug(" PagaDiasFeb " + TBC.PAGADIASFEB.str());
    if (rt::month_of(GLO.F_INICIAL) != 2) return;
    const std::string rule = up(TBC.PAGADIASFEB.str());
    if (rule.empty() || rule == "N") return;
    const std::int32_t last = O_LASTDAY(GLO.F_INICIAL);
    const rt::Date end = rt::make_date(2, last, rt::year_of(GLO.F_INICIAL));
    if (debugging())
        debug("-- en manejofebrero DayF$ " + num(last) + " FechaFeb$ " + trace_date(end) +
              " GLO:F_FINAL " + trace_date(GLO.F_FINAL));
    // A period ending on February 28 of a common year gives 2, and one ending on the 29th of a
    // leap year gives 1.
    if (GLO.F_FINAL == end) DIASFEB = 30 - last;
    if (debugging()) debug("--fin manejofeb  SUMAR DIASFEB# " + num(DIASFEB));
}

// Loads the ranges to check, fixes the first and last day to scan, and passes each day to
// RESTADIAS, which classifies it. It leaves Dias, DiasN and tnmdias_p ready for AUXILIO.
void Lq003::BUSNOVESP() {
    Dias = 0;
    DiasN = 0;
    read_param(TBC.DIASTOPE, "DiasTope");
    read_param(TBC.DIASVERIFICAR, "DiasVerificar");
    read_param(TBC.NOPAGAUS, "NoPagAus");
    read_param(TBC.SIN31, "Sin31");
    read_param(TBC.REVISAVAC, "RevisaVac");
    read_param(TBC.DIASPAGAR, "DiasPagar");
    // DiasVerificar decides which lists are loaded and DiasPagar which are consulted. A kind must
    // be in both to count: one named only in DiasPagar finds an empty list.
    kinds_of(TBC.DIASVERIFICAR.str(), VERVAC, VERINC, VERAUS);
    kinds_of(TBC.DIASPAGAR.str(), PAGVAC, PAGINC, PAGAUS);
    if (debugging())
        debug(" VERIFICAR VACACIONES " + num(VERVAC) + " VERIFICAR INCAPACIDADES " + num(VERINC) +
              " VERIFICAR AUSENCIAS " + num(VERAUS));
    QVAC.free();
    QINE.free();
    QAPE.free();
    if (VERVAC) CARGAVAC();
    if (VERINC) CARGAINE();
    if (VERAUS) CARGAAPE();
    // The aid period, at most to the 30th.
    rt::Date day = GLOF_INICIAL;
    if (debugging()) debug(" ANTES GLOF_FINAL " + trace_date(GLO.F_FINAL));
    // The cut to the 30th is made on a copy; GLO.F_FINAL keeps the real end, which the February
    // rule and the loading filters compare with.
    GLOF_FINAL = GLO.F_FINAL;
    if (rt::day_of(GLOF_FINAL) == 31) GLOF_FINAL -= 1;
    if (debugging()) debug(" DESPUES GLOF_FINAL " + trace_date(GLOF_FINAL));
    rt::Date last = GLOF_FINAL;
    // Unless RevisaVac is "N", the scan runs on to the day before the return: with an end on the
    // 15th and a return on the 21st, it reaches the 20th. tnmdias_p grows with it.
    if (!up_is(TBC.REVISAVAC.str(), "N") && GLOF_FINAL < GLO.F_REG_R) last = GLO.F_REG_R - 1;
    if (debugging()) debug(" FFINREV$ " + trace_date(last) + " RevisaVac " + TBC.REVISAVAC.str());
    DiaPrd = last - GLOF_INICIAL + 1;
    tnmdias_p = DiaPrd;
    if (debugging())
        debug(" FFINREV$ " + trace_date(last) + " GLOF_FINAL " + trace_date(GLOF_FINAL) +
              " GLO:F_REG_R " + trace_date(GLO.F_REG_R) + " Sin31 " + TBC.SIN31.str());
    if (debugging())
        debug(" FFINREV$ " + trace_date(last) + " GLOF_FINAL " + trace_date(GLOF_FINAL) +
              " DiaPrd# " + num(DiaPrd) + " Sin31 " + TBC.SIN31.str());
    // A hire inside the period: the days before it are not scanned (and not paid).
    if (rt::to_number(EMP.IND_P_LIQ.clip()) == 0 && EMP.F_ANTIGUEDAD > GLOF_INICIAL &&
        EMP.F_ANTIGUEDAD <= last) {
        // With a start on the 1st, an end on the 30th and a hire on the 11th, 10 days go to DiasN
        // and 20 are scanned. tnmdias_p stays at 30, so taking DiasN from it leaves out the days
        // before the hire.
        const std::int32_t before = EMP.F_ANTIGUEDAD - GLOF_INICIAL;
        if (debugging())
            debug(" DIAS A RESTAR POR INGRESOS " + num(before) + " ANTIGUEDAD " +
                  trace_date(EMP.F_ANTIGUEDAD));
        day = EMP.F_ANTIGUEDAD;
        DiaPrd -= before;
        DiasN += before;
    }
    if (debugging())
        debug(" ---A RESTAR DIAS Dias Periodo " + num(DiaPrd) + " F_Ini$ " + trace_date(day) +
              " FFINREV$ " + trace_date(last));
    const bool without_31 = up_is(TBC.SIN31.str(), "S");
    bool skipped_31 = false;
    for (std::int32_t k = 0; k < DiaPrd; ++k, ++day) {
        if (day > last) continue;
        if (debugging())
            debug(" ---F_Ini$ " + trace_date(day) + " FFINREV$ " + trace_date(last) + " SIN31 " +
                  TBC.SIN31.str());
        // The end of the period was moved off the 31st, but a range that crosses a month end can
        // still hold one.
        if (without_31 && rt::day_of(day) == 31) {
            skipped_31 = true;
            continue;
        }
        RESTADIAS(day);
    }
    // One day less however many 31sts were skipped.
    if (skipped_31) {
        DiaPrd -= 1;
        // Without this the skipped day, being in neither Dias nor DiasN, would be paid as worked.
        tnmdias_p -= 1;
    }
    if (debugging())
        debug(" ---FINAL DE RESTAR DIAS " + num(Dias) + " " + num(tnmdias_p) + " SIN31 " +
              TBC.SIN31.str() + " DIA31# " + num(skipped_31));
    if (debugging()) debug(" ---NUEVOS DIAS " + num(tnmdias_p));
    QVAC.free();
    QINE.free();
    QAPE.free();
}

void Lq003::RESTADIAS(rt::Date day) {
    if (debugging()) debug(std::string(50, ' '));
    if (debugging()) debug(" ---Inicia RestaDIAS F_Ini$ " + trace_date(day));
    // One kind at most counts the day: vacations, then incapacities, then absences.
    bool counted = false;
    if (PAGVAC) counted = VE_DIA_VAC(day);
    if (!counted && PAGINC) counted = VE_DIA_INE(day);
    if (!counted && PAGAUS) VE_DIA_APE(day);
    if (debugging()) debug(" ---Final RestaDIAS F_Ini$ " + trace_date(day) + " DIAS$ " + num(Dias));
}

// The ordinal counts from the start of the vacation, incapacity or absence, not of the period, so
// the limit carries over between periods. With a limit of 2, an incapacity begun on the 14th has
// its third day on the 16th, which goes to DiasN. With no positive limit neither count moves and
// the day remains a worked one. A day past the limit also returns false, so RESTADIAS still tries
// the next kind.
bool Lq003::SUMADIA(double ordinal) {
    if (TBC.DIASTOPE <= 0) return false;
    if (ordinal <= TBC.DIASTOPE) {
        Dias += 1;
        if (debugging()) debug(" --Dia A SUMAR " + num(Dias));
        return true;
    }
    DiasN += 1;
    return false;
}

bool Lq003::VE_DIA_VAC(rt::Date day) {
    // QVAC also acts as the switch for the several-range branch, which reads its dates from
    // GLOQVAC: with no vacation loaded, neither branch counts anything.
    if (QVAC.records() == 0) return false;
    if (debugging())
        debug("records(QVAC) " + num(static_cast<double>(QVAC.records())) + " F_Ini$ " +
              trace_date(day));
    bool counted = false;
    if (GLO.W_VAC != 9) {
        for (const VacationRange& r : QVAC.entries()) {
            // The return day is already a working day, so it is outside the range: leaving on the
            // 5th and returning on the 8th covers the 5th, 6th and 7th.
            if (day < r.F_SAL_R || day >= r.F_REG_R) continue;
            const double ordinal = day - r.F_SAL_R + 1;
            if (debugging())
                debug("DIASCTL$ " + num(ordinal) + " F_INI$ " + trace_date(day) + " QVAC:F_SAL_R " +
                      trace_date(r.F_SAL_R) + " QVAC:F_REG_R " + trace_date(r.F_REG_R) +
                      " TBC:DiasTope " + num(TBC.DIASTOPE));
            if (SUMADIA(ordinal)) counted = true;
        }
        return counted;
    }
    // Several ranges in the period: each with its own state and dates.
    for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
        GLO.GLOQVAC.get(i);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        bool stop = false;
        bool holds = false;
        if (GLO.W_VAC == 3) {
            // In state 3 the leave date is not tested: any day before the return belongs to this
            // range, and the search ends there so that later ranges do not count the day too.
            holds = day < GLO.F_REG_R;
            stop = holds;
        } else {
            holds = GLO.F_SAL_R <= day && day < GLO.F_REG_R;
        }
        if (holds) {
            const double ordinal = day - GLO.F_SAL_R + 1;
            if (debugging())
                debug("DIASCTL$ " + num(ordinal) + " F_INI$ " + trace_date(day) + " GLO:F_SAL_R " +
                      trace_date(GLO.F_SAL_R) + " GLO:F_REG_R " + trace_date(GLO.F_REG_R) +
                      " TBC:DiasTope " + num(TBC.DIASTOPE) + " DiasN$ " + num(DiasN));
            if (SUMADIA(ordinal)) counted = true;
        }
        if (stop) break;
    }
    // The loop left the state of the last range visited in GLO.W_VAC. Without the 9, the next
    // day's call would take the single-range branch.
    GLO.W_VAC = 9;
    return counted;
}

bool Lq003::VE_DIA_INE(rt::Date day) {
    if (debugging())
        debug("records(QINE) " + num(static_cast<double>(QINE.records())) + " F_Ini$ " +
              trace_date(day));
    bool counted = false;
    for (const DayRange& r : QINE.entries()) {
        // Both ends belong to the incapacity, unlike a vacation's return day: from the 3rd to the
        // 5th is three days, with ordinals 1 to 3.
        if (day < r.F_INI || day > r.F_FIN) continue;
        const double ordinal = day - r.F_INI + 1;
        if (debugging())
            debug("DIASCTL$ " + num(ordinal) + " F_INI$ " + trace_date(day) + " QINE:F_INI " +
                  trace_date(r.F_INI) + " QINE:F_FIN " + trace_date(r.F_FIN) + " TBC:DiasTope " +
                  num(TBC.DIASTOPE));
        if (SUMADIA(ordinal)) counted = true;
    }
    return counted;
}

bool Lq003::VE_DIA_APE(rt::Date day) {
    if (debugging())
        debug("records(QAPE) " + num(static_cast<double>(QAPE.records())) + " F_Ini$ " +
              trace_date(day));
    const bool never_paid = up_is(TBC.NOPAGAUS.str(), "S");
    bool counted = false;
    // Overlapping absences count the day once each.
    for (const DayRange& r : QAPE.entries()) {
        if (day < r.F_INI || day > r.F_FIN) continue;
        const double ordinal = day - r.F_INI + 1;
        if (debugging())
            debug("DIASCTL$ " + num(ordinal) + " F_INI$ " + trace_date(day) + " QAPE:F_INI " +
                  trace_date(r.F_INI) + " QAPE:F_FIN " + trace_date(r.F_FIN) + " TBC:DiasTope " +
                  num(TBC.DIASTOPE) + " TBC:NoPagAus " + TBC.NOPAGAUS.str());
        // With NoPagAus "S" the day goes straight to unpaid, without looking at the limit, so it
        // holds even when DiasTope is 0.
        if (never_paid) {
            DiasN += 1;
        } else if (SUMADIA(ordinal)) {
            counted = true;
        }
    }
    return counted;
}

void Lq003::CARGAVAC() {
    QVAC.free();
    FILTRADO = "SELECT * FROM VAC WHERE VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " " +
               "ORDER BY VAC.ANO,VAC.CNS";
    if (debugging()) debug("FILTRADO VAC " + FILTRADO);
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(FILTRADO)) {
        sql_failure(" VAC ", FILTRADO);
        return;
    }
    while (VAC.next()) {
        // Rows with a blank state, or with a return before the period starts, are left out. There
        // is no test against the period end, because the scan may run past it up to the return.
        if (VAC.ESTADO.blank() || VAC.F_REG_R < GLO.F_INICIAL) continue;
        QVAC.buffer = {VAC.F_SAL_R, VAC.F_REG_R};
        QVAC.add();
        if (debugging())
            debug(" ADICIONO VAC QVAC:F_SAL_R " + trace_date(VAC.F_SAL_R) + " QVAC:F_REG_R " +
                  trace_date(VAC.F_REG_R));
    }
}

void Lq003::CARGAINE() {
    QINE.free();
    FILTRADO = "SELECT * FROM INE WHERE INE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " " +
               "ORDER BY INE.F_INI";
    if (debugging()) debug("FILTRADO INE " + FILTRADO);
    rt::OpenedHere ine(INE);
    const bool read = absences::for_each_incapacity(EMP.EMPLEADO.str(), FILTRADO, [&] {
        // Keeps the incapacities that share at least one day with the period, both ends included.
        if (INE.F_FIN < GLO.F_INICIAL || INE.F_INI > GLO.F_FINAL) return true;
        QINE.buffer = {INE.F_INI, INE.F_FIN};
        QINE.add();
        if (debugging())
            debug(" ADICIONO INE QINE:F_INI " + trace_date(INE.F_INI) + " QINE:F_FIN " +
                  trace_date(INE.F_FIN));
        return true;
    });
    if (!read) sql_failure(" INE ", FILTRADO);
}

// The range stored for an absence is worked out from its start and its hours, so the test against
// the period's start has to wait until the end date is known.
void Lq003::CARGAAPE() {
    QAPE.free();
    const double hours_per_day = TNM.HRS_DIA * O_FACTOR(EMP.JORNADA.str());
    FILTRADO = "SELECT * FROM APE WHERE APE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " " +
               "ORDER BY APE.F_INI";
    if (debugging()) debug("FILTRADO APE " + FILTRADO);
    rt::OpenedHere ape(APE);
    const bool read = absences::for_each_absence(EMP.EMPLEADO.str(), FILTRADO, [&] {
        if (APE.F_INI > GLO.F_FINAL) return true;
        if (debugging())
            debug(" APE:F_INI " + trace_date(APE.F_INI) + " GLO:F_FINAL " +
                  trace_date(GLO.F_FINAL));
        // The absence's last day at the working day's hours, a part day counting whole.
        rt::Date end = APE.F_INI;
        // Fewer hours than one working day leave the end on the start day. Otherwise 20 hours at 8
        // a day are 2.5 days, rounded up to 3, and an absence from the 10th ends on the 12th.
        if (hours_per_day <= APE.HORAS) {
            const double span = policy::quotient(APE.HORAS, hours_per_day, "LQ003 CARGAAPE");
            end = APE.F_INI + static_cast<std::int32_t>(std::ceil(span)) - 1;
            // A span of zero would otherwise put the end one day before the start.
            if (span <= 0) end = APE.F_INI;
        }
        if (debugging())
            debug(" WFinAus$ " + trace_date(end) + " GLO:F_INICIAL " + trace_date(GLO.F_INICIAL));
        if (end < GLO.F_INICIAL) return true;
        QAPE.buffer = {APE.F_INI, end};
        QAPE.add();
        if (debugging())
            debug(" ADICIONO APE QAPE:F_INI " + trace_date(APE.F_INI) + " QAPE:F_FIN " +
                  trace_date(end));
        return true;
    });
    if (!read) sql_failure(" APE ", FILTRADO);
}

}  // namespace reported_values
