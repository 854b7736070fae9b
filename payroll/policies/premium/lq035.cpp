// The vacation premium: whether it is due in the period (with the vacation, on the return,
// on the anniversary, once a payroll year or once per causation year), its premium days,
// and the posting with the share of a special association.
#include "payroll/policies/premium/lq035.h"

#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/rounding.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/wdum.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_premium {

using policy::num;
using policy::read_failed;
using policy::up;

// GLO.ANO holds the year as text, while the date functions need a number.
long Lq035::run_year() {
    return static_cast<long>(rt::to_whole(rt::to_number(GLO.ANO.str())));
}

// Starts from a preset value if there is one, adds a reported novelty, and lets LIQUIDAR work out
// the premium where the mode allows it. When LIQUIDAR stops at one of its early conditions, a
// preset or reported value is still posted here.
void Lq035::body() {
    NRO_PERIODOS = 1;
    W_TANT = 0;
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    GLO.MLQSALPRO = 0;
    GLO.MLQBASE = 0;
    policy::read_param(TBC_.CPTOVACESP, "Savo:CptoPrimVac");
    policy::read_param(TBC_.DEBUG, "Debug");
    DEBUG = TBC_.DEBUG;
    policy::read_param(TBC_.CTROLANO, "CtrolAno");
    W_REP = O_NOVREP(TBC.CONCEPTO.str());
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (W_REP > 0) {
        GLO.W_HRS_LIQ += GLO.W_HRS;
        GLO.W_VLR_LIQ += GLO.W_VLR;
    }
    if (debugging())
        debug(" LQ035 Savo:CptoPrimVac " + TBC_.CPTOVACESP.str() + " W_REP " + num(W_REP) +
              " GLO:W_HRS_LIQ " + num(GLO.W_HRS_LIQ) + " GLO:W_HRS " + num(GLO.W_HRS));
    // Kept here and put back on the last line, so a change made during the valuation does not
    // outlast this call.
    CLASE_ANTG = GLO.CLASE_ANTG.str();
    // In mode S the premium is worked out just from reported hours; in the other modes, just when
    // nothing was reported. The two cases never both run.
    const bool hours_are_days = up(TBC_.CPTOVACESP) == "S";
    if (W_REP > 0) {
        // Reported hours are the vacation days of the premium.
        if (hours_are_days && GLO.W_HRS_LIQ > 0) {
            // LIQUIDAR reads these globals: the flag makes the premium due by default, and DIAS_VR
            // is held against the minimum vacation days.
            GLO.W_PRIMA_V = 1;
            GLO.DIAS_VR = GLO.W_HRS_LIQ;
            LIQUIDAR();
        }
    } else if (!hours_are_days) {
        LIQUIDAR();
    }
    policy::read_param(TBC_.REPORTAHRS, "ReportaHrs");
    // Done after LIQUIDAR, which needs the reported hours, and before the posting, so the row
    // carries hours only when ReportaHrs is S.
    if (up(TBC_.REPORTAHRS) != "S") GLO.W_HRS_LIQ = 0;
    if (GLO.W_VLR_LIQ > 0) {
        // NRO_PERIODOS is 1 unless POR_CAUSACION counted the causation years: a premium of 500000
        // with two counting years posts 1000000.
        GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * NRO_PERIODOS;
        GLO.MLQBASE = GLO.MLQSALPRO;
        MVTLIQ();
    }
    GLO.CLASE_ANTG = CLASE_ANTG;
}

// A chain of conditions, each of which may end the call before PAGARPRIMA. The order matters: the
// due flag can be replaced by later modes, and the premium days must be known before the yearly
// control compares them.
void Lq035::LIQUIDAR() {
    policy::read_param(TBC_.DEBUG, "Debug");
    DEBUG = TBC_.DEBUG;
    policy::read_param(TBC_.NPAG, "Npag");
    policy::read_param(TBC_.CTROLFANTIG, "CtrolFAntig");
    if (TBC_.NPAG.str() == "S") {
        if (debugging())
            debug(" No liquidado por Npag " + TBC_.NPAG.str() + " GLO:W_PRIMA_V " +
                  num(GLO.W_PRIMA_V));
        return;
    }
    policy::read_param(TBC_.TOPESALARIAL, "TopeSalarial");
    TOPE_SALARIAL();
    if (SEGUIR == 0) {
        if (debugging())
            debug(" No liquidado por TopeSalarial " + num(TBC_.TOPESALARIAL) + " Salario " +
                  num(SALARIOMES));
        return;
    }
    // The limit is a day number, and 0 switches it off. Seniority that begins on the limit date
    // still qualifies; a day later does not.
    if (TBC_.CTROLFANTIG > 0 && TBC_.CTROLFANTIG < EMP.F_ANTIGUEDAD.day_number()) {
        if (debugging())
            debug(" No liquidado por CtrolFAntig " +
                  trace_date(rt::Date::from_day_number(TBC_.CTROLFANTIG)) + " F_Antiguedad " +
                  trace_date(EMP.F_ANTIGUEDAD));
        return;
    }
    PAGAPRIM = GLO.W_PRIMA_V != 0 ? 1 : 0;
    policy::read_param(TBC_.PAGREG, "PagReg");
    // Replaces the flag instead of adding to it: what counts is whether the return date lies in
    // the period, both ends included.
    if (TBC_.PAGREG.str() == "R")
        PAGAPRIM = GLO.F_INICIAL <= GLO.F_REG_R && GLO.F_REG_R <= GLO.F_FINAL ? 1 : 0;
    policy::read_param(TBC_.PAGCUMP, "PagCump");
    const std::string anniversary_mode = up(TBC_.PAGCUMP);
    // Mode C discards the flag found so far and asks whether the anniversary falls in the period.
    // CF also starts afresh, while D keeps the flag and can only withdraw it.
    if (anniversary_mode == "C") {
        // The anniversary of the seniority date in the payroll period's year.
        F_CUMP = anniversary_in_year(EMP.F_ANTIGUEDAD, run_year());
        PAGAPRIM = GLO.F_INICIAL <= F_CUMP && F_CUMP <= GLO.F_FINAL ? 1 : 0;
        if (debugging())
            debug(" PagCump C F_Cump " + trace_date(F_CUMP) + " PagaPrim " + num(PAGAPRIM));
    } else if (anniversary_mode == "CF") {
        PAGAPRIM = 0;
        if (RUVAK::MOD.VACEXTCUMP == 1 && RUVAK::MOD.DIASVACEXT > 0) {
            PAGAPRIM = 1;
            // Must happen before DIASPRIMA, which falls back on GLO.PRIM_VAC when no premium days
            // are configured.
            GLO.PRIM_VAC = RUVAK::MOD.DIASVACEXT;
            GLO.TBW = rt::first_chars(rt::num_text(RUVAK::MOD.CNSVACEXT), 12);
        }
    } else if (anniversary_mode == "D") {
        if (PAGAPRIM == 0) return;
        policy::read_param(TBC_.DIAS_MINIMOS, "Dias_Minimos");
        if (TBC_.DIAS_MINIMOS > 0) {
            PAGAPRIM = 0;
            // The added 1 counts both end days: from 1 January to 31 January is 30 + 1 = 31
            // calendar days. The payroll's calendar setting decides between commercial and
            // calendar counting.
            DIASLAB = NOM.CALENDARIO.str() == "C"
                          ? commercial_days_between(GLO.F_FINAL, EMP.F_ANTIGUEDAD, false) + 1
                          : GLO.F_FINAL - EMP.F_ANTIGUEDAD + 1;
            if (DIASLAB >= TBC_.DIAS_MINIMOS) PAGAPRIM = 1;
            if (debugging())
                debug(" PagCump D DiasLab " + num(DIASLAB) + " Dias_Minimos " +
                      num(TBC_.DIAS_MINIMOS));
        }
    }
    DIASPRIMA();
    if (TBC_.DIAS_PRIMA <= 0) {
        if (debugging())
            debug(" No liquidado: sin dias de prima en la clase de nomina ni en Dias_Prima");
        return;
    }
    policy::read_param(TBC_.DIASVACMIN, "DiasVacMin");
    // The parameter comes in hundredths of a day, so 1500 means 15. The comparisons below and in
    // POR_CAUSACION need the divided figure.
    TBC_.DIASVACMIN /= 100;
    if (up(TBC_.CTROLANO) == "A") {
        // One premium a payroll year: what the grouping already holds in the year.
        policy::read_param(TBC_.AGRUPPAGHRS, "AgrupPagHrs");
        const rt::Date year_start = rt::make_date(1, 1, run_year());
        const rt::Date year_end = rt::make_date(12, 31, run_year());
        w_HrsPag = O_SALPRO(rt::clip(TBC_.AGRUPPAGHRS.str()), EMP.EMPLEADO.str(),
                            EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), year_start, year_end, 0);
        // Paid hours become days: 40 hours at 8 a day are 5. A premium of 5 days or fewer is then
        // already covered and the call ends.
        Dias_pag = policy::quotient(w_HrsPag, TNM.HRS_DIA, "LQ035 CtrolAno");
        if (debugging())
            debug(" CtrolAno A AgrupPagHrs " + TBC_.AGRUPPAGHRS.str() + " w_HrsPag " +
                  num(w_HrsPag) + " Dias_pag " + num(Dias_pag));
        if (TBC_.DIAS_PRIMA <= Dias_pag) return;
        // With something already paid in the year, or a vacation no longer than the minimum, the
        // premium days drop to 1.
        if (TBC_.DIASVACMIN >= GLO.DIAS_VR || Dias_pag > 0) TBC_.DIAS_PRIMA = 1;
    }
    if (PAGAPRIM == 0) {
        policy::read_param(TBC_.PAGDIN, "PagDin");
        // Vacation paid in money can make the premium due, but is looked at only when nothing
        // above did.
        if (TBC_.PAGDIN.str() == "D" && GLO.IND_DINERO.str() == "1") PAGAPRIM = 1;
    }
    // A premium that is not due still goes on when CtrolAno is filled in and VACESP is positive;
    // both are required.
    if (PAGAPRIM == 0 && (rt::clip(TBC_.CTROLANO.str()).empty() || RUVAK::MOD.VACESP <= 0)) {
        if (debugging()) debug(" No liquidado por PagaPrim " + num(PAGAPRIM));
        return;
    }
    policy::read_param(TBC_.FORZARVAC, "ForzarVac");
    const std::string forced = up(TBC_.FORZARVAC);
    // S drops the minimum of vacation days. C applies it to each causation year instead of to
    // GLO.DIAS_VR, which is why the single comparison further down is skipped for C.
    if (forced == "S") {
        TBC_.DIASVACMIN = 0;
    } else if (forced == "C") {
        if (!POR_CAUSACION()) return;
        if (NRO_PERIODOS <= 0) {
            if (debugging())
                debug(" No liquidado: ningun año de causacion alcanza DiasVacMin " +
                      num(TBC_.DIASVACMIN));
            return;
        }
    }
    if (forced != "C" && TBC_.DIASVACMIN > GLO.DIAS_VR) {
        if (debugging())
            debug(" No liquidado por GLO:DIAS_VR " + num(GLO.DIAS_VR) + " DiasVacMin " +
                  num(TBC_.DIASVACMIN));
        return;
    }
    // Reported hours have served as vacation days by now, so PAGARPRIMA starts from zero hours.
    // The returns above leave the hours as they were.
    GLO.W_HRS_LIQ = 0;
    policy::read_param(TBC_.TP_PRIMA, "Tp_Prima");
    if (TBC_.TP_PRIMA.blank()) TBC_.TP_PRIMA = GLO.TP_PRIM.str();
    if (TBC_.TP_PRIMA.blank()) {
        if (debugging())
            debug(" No liquidado: sin tipo de prima en la clase de nomina ni en Tp_Prima");
        return;
    }
    PAGARPRIMA();
}

// Converts the hourly salary to a month: 10000 an hour, 240 hours and a factor of 1 give 2400000.
// A cap of exactly 2400000 still lets the premium through, and a cap of 0 or less means no limit.
void Lq035::TOPE_SALARIAL() {
    SEGUIR = 1;
    if (TBC_.TOPESALARIAL <= 0) return;
    Fact = O_FACTOR(EMP.JORNADA.str());
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact;
    if (debugging())
        debug(" TopeSalarial " + num(TBC_.TOPESALARIAL) + " GLO:W_SALH_ACT " + num(GLO.W_SALH_ACT) +
              " SalarioMes " + num(SALARIOMES));
    if (SALARIOMES > TBC_.TOPESALARIAL) SEGUIR = 0;
}

// The employee's own EMV figure wins over the Dias_Prima parameter. If the outcome is zero or
// less, GLO.PRIM_VAC is used, even when an EMV zero has replaced a positive parameter.
void Lq035::DIASPRIMA() {
    policy::read_param(TBC_.DIAS_PRIMA, "Dias_Prima");
    policy::read_param(TBC_.TIPODIASPRIMA, "TipoDiasprima");
    if (up(TBC_.TIPODIASPRIMA) == "EMV") EMV_();
    if (TBC_.DIAS_PRIMA <= 0) TBC_.DIAS_PRIMA = GLO.PRIM_VAC;
}

void Lq035::EMV_() {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = "DiasPrima";
    // Without a row for this employee, the parameter already read stays in force.
    if (EMV.get(EMV.EMVLLAVE)) TBC_.DIAS_PRIMA = rt::to_number(EMV.DATO.str());
}

// Counts the causation years whose minimum this vacation reaches and leaves the count in
// NRO_PERIODOS. False means a query failed, and LIQUIDAR then stops; a count of zero is a valid
// result that its caller handles.
bool Lq035::POR_CAUSACION() {
    // The list is emptied first because its record count becomes the starting number of periods.
    LQVAC.free();
    FORMATF = LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica",
                      "@D12");
    const std::string statement =
        "SELECT DISTINCT VAC.ANO FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " AND " + " VAC.F_SAL_R  >= " + FNSQLFMT(GLO.F_SAL_R) + " AND " +
        " VAC.F_SAL_R <= " + FNSQLFMT(GLO.F_REG_R);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(statement)) {
        full_sql_stop(statement, " WDUM ");
        return false;
    }
    while (WDUM.next()) {
        LQVAC.buffer.ANO = rt::clip(WDUM.C1.str());
        LQVAC.add_sorted(
            [](const LqvacEntry& a, const LqvacEntry& b) { return a.ANO.str() < b.ANO.str(); });
    }
    // The loop ends both at the last row and on a read error. Without this test a partial list of
    // years would pass for a complete one.
    if (read_failed()) {
        full_sql_stop(statement, " WDUM ");
        return false;
    }
    NRO_PERIODOS = static_cast<std::int32_t>(LQVAC.records());
    for (long i = 1; i <= LQVAC.records(); ++i) {
        // Loads the year into LQVAC.buffer, where VERIFIQUE_DIAS_VAC reads it. Both totals are
        // reset for each year because that method only adds to them.
        LQVAC.get(i);
        DIAS_T = 0;
        DIAS_V = 0;
        if (!VERIFIQUE_DIAS_VAC()) return false;
        DIAS_TT = DIAS_T + DIAS_V;
        // The year counts when this vacation makes its days reach the minimum.
        const bool counts = DIAS_T < TBC_.DIASVACMIN && TBC_.DIASVACMIN <= DIAS_TT;
        if (debugging())
            debug(" Causacion " + LQVAC.buffer.ANO.str() + " Dias_T " + num(DIAS_T) + " Dias_V " +
                  num(DIAS_V) + " DiasVacMin " + num(TBC_.DIASVACMIN) + (counts ? " cuenta" : ""));
        if (!counts) --NRO_PERIODOS;
    }
    return true;
}

// Sums the days over the vacation rows of one causation year, within the same date range that
// POR_CAUSACION used to list the years.
bool Lq035::VERIFIQUE_DIAS_VAC() {
    const std::string statement =
        "SELECT * FROM VAC  WHERE  VAC.ANO = " + FNSQLFMT(LQVAC.buffer.ANO.str()) + " AND " +
        " VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " VAC.F_SAL_R  >= " + FNSQLFMT(GLO.F_SAL_R) + " AND " +
        " VAC.F_SAL_R <= " + FNSQLFMT(GLO.F_REG_R);
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(statement)) {
        full_sql_stop(statement, " WDUM ");
        return false;
    }
    while (VAC.next()) {
        DIAS_T += VAC.DIAS_T;
        DIAS_V += VAC.DIAS_VAC;
    }
    if (read_failed()) {
        full_sql_stop(statement, " WDUM ");
        return false;
    }
    return true;
}

bool Lq035::MVTLIQ() {
    if (!policy::restriction_lets_through()) return false;
    // Runs before the value check because it may take part or all of the premium for the
    // association; what it leaves is posted below.
    TABLA_ESP();
    if (GLO.W_VLR_LIQ <= 0) return false;
    O_MVTLIQ();
    return true;
}

void Lq035::TABLA_ESP() {
    policy::read_param(TBC_.LIQUIDATABESP, "LiquidaTabEsp");
    if (rt::clip(TBC_.LIQUIDATABESP.str()) != "S") return;
    policy::read_param(TBC_.ASOCIACIONESP, "AsociacionEsp");
    policy::read_param(TBC_.CPTASOCESP, "CptAsocEsp");
    policy::read_param(TBC_.CPTPAGO, "CptPago");
    if (TBC_.ASOCIACIONESP.blank() || TBC_.CPTASOCESP.blank() || TBC_.CPTPAGO.blank()) return;
    rt::OpenedHere ase(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.clip();
    ASE.CONCEPTO = rt::clip(TBC_.CPTASOCESP.str());
    ASE.ASOCIACION = rt::clip(TBC_.ASOCIACIONESP.str());
    // A missing association row means no split, and the whole premium is posted under its own
    // concept.
    if (!ASE.get(ASE.ASELLAVE)) {
        ASE.clear();
        if (debugging())
            debug(" No se encontro la asociacion " + TBC_.ASOCIACIONESP.str() + " concepto " +
                  TBC_.CPTASOCESP.str() + " empleado " + EMP.EMPLEADO.str());
        return;
    }
    if (ASE.PORCENT <= 0) return;
    // Rounding before the split makes the share and the remainder add up to the rounded premium.
    if (rt::clip(TBC.REDONDEO.str()) == "U") GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ, 1);
    const double saved_hours = GLO.W_HRS_LIQ;
    const double saved_value = GLO.W_VLR_LIQ;
    CPTORIG = rt::clip(TBC.CONCEPTO.str());
    // The association's share under its own concept, with the premium's hours.
    GLO.W_VLR_LIQ = ASE.PORCENT / 100 * GLO.W_VLR_LIQ;
    TBC.CONCEPTO = rt::clip(TBC_.CPTPAGO.str());
    O_MVTLIQ();
    GLO.W_HRS_LIQ = saved_hours;
    // Subtracts what the global holds after the posting, so a change made there to the share is
    // reflected in the remainder. A share above 100 percent would go negative; it is held at 0 and
    // MVTLIQ then posts no premium row.
    GLO.W_VLR_LIQ = saved_value - GLO.W_VLR_LIQ;
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    TBC.CONCEPTO = CPTORIG;
}

}  // namespace vacation_premium

// A new object per call gives each valuation its own work fields; the outcome leaves through the
// globals and the posted rows.
void LQ035() {
    vacation_premium::Lq035 call;
    call.body();
}
