// The frame of the withholding on the indemnity: whether the concept is computed, the tax
// unit of the retirement year, the settings, the accumulation window (360/30 or calendar
// days, the last closed period or month, February, hired within the year, absences), its
// divisors, the rule that computes, and the worksheet row and the line it records.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/prf.h"
#include "data/tables/vld.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/withholding/indemnity/ldf91.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/withholding/projection/ldf96.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

namespace {
std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number(std::string_view name) {
    return settlement::variable_number(name);
}
// "S" moves the date that picks the tax unit's year one day back, and makes the window end come
// from F_RET_ANT instead of F_RETIRO.
bool ret_incl() {
    return up(VLD.F_RET_INCL.str()) == "S";
}
}  // namespace

bool Ldf91::debugging() const {
    return TBD.DEBUG != 0;
}

// Callers building long texts test debugging() first as well, which spares the formatting when
// tracing is off.
void Ldf91::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Ldf91::concept_code() const {
    return TBC.CONCEPTO.clip();
}

// A zero divisor does not stop the settlement: the result is 0, zero_divisor stays set as a mark,
// and the trace names the value that was zero.
double Ldf91::ratio(double dividend, double divisor, std::string_view what) {
    if (divisor != 0) return dividend / divisor;
    zero_divisor = true;
    trace_line("LDF91 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    return 0;
}

void Ldf91::run() {
    // Set first, since debugging() reads this field for every trace that follows.
    TBD.DEBUG = settlement::debug_on() ? 1 : 0;
    W_VALOR = LQD.VALOR;
    W_HORAS = 0;
    LIMPIARMEFT();
    if (debugging()) debug(" --Inicia politica ldf91, W_VALOR " + rt::num_text(W_VALOR));
    INICIA_LIQUIDA();
}

void Ldf91::INICIA_LIQUIDA() {
    LIQUIDA();
    // Only noliquida 1 skips the worksheet row. The other early returns of LIQUIDA leave it at 0,
    // so CREAR_MEFT still runs for them, while the settlement line also needs a positive W_VALOR.
    if (noliquida == 1) return;
    CREAR_MEFT();
    if (!(W_VALOR > 0)) return;
    ZELOT::MOD.LDV.SAL_PRO_CPT = VALORBA;
    GRABARLQD(TBC.CONCEPTO.str(), Dias_Porc, W_HORAS, W_VALOR, VALORBA);
}

void Ldf91::LIQUIDA() {
    noliquida = 0;
    TBD.NPAG = setting("Ldf:Npag", 1);
    TBD.DIASANO = whole_setting("Ldf:DiasAno");
    if (debugging())
        debug(" --Inicia Liquida Ldf:Npag " + TBD.NPAG.clip() + " Ldf:DiasAno " +
              rt::num_text(TBD.DIASANO));
    if (TBD.NPAG.str() == "S") return;
    // With the inclusive flag, a retirement dated 1 January 2026 counts as 31 December 2025 and
    // takes the 2025 tax unit.
    LQEF_RETIRO = LQE.F_RETIRO - (ret_incl() ? 1 : 0);
    TBD.VLRUVT = rt::to_number(LEERESSO_P(std::to_string(rt::year_of(LQEF_RETIRO)), "UVT"));
    if (!(TBD.VLRUVT > 0)) {
        trace_line("   Tabla ESSO ValorUVT No encontrado , para el AÑO YEAR(LQE:F_RETIRO) " +
                   std::to_string(rt::year_of(LQE.F_RETIRO)));
        return;
    }
    // An amount already on the line, or a manual mark, is respected: nothing is computed and
    // neither row nor line is written.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        noliquida = 1;
        return;
    }
    // The concept goes on only if a cap in units or a tax table is configured; either one is
    // enough.
    sigue = 0;
    TBD.TOPEUVT = number("Ldf:TopeUVT");
    if (TBD.TOPEUVT > 0) sigue = 1;
    TBD.TBL_IMP = setting("Ldf:tbl_imp", 4);
    if (!TBD.TBL_IMP.blank()) sigue = 1;
    if (sigue == 0) return;
    if (TBD.DIASANO > 0) DiaAno = TBD.DIASANO;

    TBD.AGRUP_CPT_AC = setting("Ldf:Agrup_Cpt_AC", 4);
    TBD.AGRUP_CPT_BA = setting("Ldf:Agrup_Cpt_BA", 4);
    TBD.DIVISOR = number("Ldf:Divisor");
    TBD.DIVTBLIMP = number("Ldf:divTblimp");
    TBD.PORRETFTE = settlement::variable_number("Ldf:PorRetFte", 100);
    TBD.TIPCLD = setting("Ldf:TipCld", 1);
    if (TBD.TIPCLD.blank()) TBD.TIPCLD = NOM.CALENDARIO.str();
    TBD.ULTPERCER = setting("Ldf:UltPerCer", 4);
    TBD.TIPAU = setting("Ldf:TipAu", 4);
    TBD.FI_AU = date_setting("Ldf:FI_Au");
    TBD.FF_AU = date_setting("Ldf:Ff_Au");
    TBD.AGRUP_CPT_AU = setting("Ldf:Agrup_Cpt_Au", 4);
    TBD.APLICAAU = setting("Ldf:APlicaAu", 1);
    TBD.RESTAPENOBL = setting("Ldf:RestaPenObl", 1);
    TBD.AGRUP_CPT_RE = setting("Ldf:Agrup_Cpt_RE", 4);
    TBD.AGRUP_CPT_DE = setting("Ldf:Agrup_Cpt_DE", 4);
    TBD.BUSTOPMAXPEN = setting("LDF:BusTopMaxPen", 1);
    TBD.TIPSAL = setting("LDF:TipSal", 1);
    TBD.BUSSALMEN = setting("Ldf:BusSalMen", 4);
    TBD.TOPESALMIN = setting("Ldf:TopeSalMin", 4);
    TBD.TIPSALMIN = setting("Ldf:TipSalMin", 4);
    // The fixed rate in percent, divided by 100 once where it is applied.
    TBD.PORRETFIJO = number("Ldf:PorRetFijo");
    TBD.NOAPLIRETNOR = setting("Ldf:NoApliRetNor", 4);
    TBD.MUTUOACUERDO = setting("Ldf:MutuoAcuerdo", 4);
    VARIBSLDOBL = setting("Prf:VaribSldObl", 35);
    TBD.NUEVARES = setting("Ldf:NuevaRes", 5);
    TBD.CTROLTIKET = setting("Ldf:CtrolTiket", 4);
    TBD.FACT_PRES = setting("Ldf:FACT_PRES", 4);
    VRB_DEP = static_cast<std::int16_t>(whole_setting("PRF:Vrb_Dep"));
    TBD.PROCANUAL = setting("Ldf:ProcAnual", 5);
    TBD.DIVISOR2 = number("Ldf:Divisor2");
    TBD.DED_STP = setting("Ldf:Ded_Stp", 4);
    TBD.AGRUP_CPT_SL = setting("Ldf:Agrup_Cpt_Sl", 4);
    if (!(TBD.PORRETFTE > 0)) TBD.PORRETFTE = 1.0;

    TOMARPRF();
    // Applies only when no days setting gave a value: 365 for calendar days, otherwise 360.
    if (!(DiaAno > 0)) DiaAno = TBD.TIPCLD.str() == "J" ? 365 : 360;
    FCHFINACU = ret_incl() ? LQE.F_RET_ANT - 1 : LQE.F_RETIRO;
    if (!(TBD.DIVTBLIMP > 0)) TBD.DIVTBLIMP = 100;

    // The end of the window.
    const std::string last = up(TBD.ULTPERCER.str());
    const rt::Date month_start =
        rt::make_date(rt::month_of(LQE.F_RETIRO), 1, rt::year_of(LQE.F_RETIRO));
    if (last == "S") {
        // Moves the end only if a closed period is found; otherwise the date set above stands.
        ULTPERCER();
    } else if (last == "M") {
        FCHFINACU = month_start - 1;
        // The 360-day calendar has no day 31: a retirement on 15 January ends the window on 30
        // December.
        if (TBD.TIPCLD.str() == "C" && rt::day_of(FCHFINACU) == 31) FCHFINACU = FCHFINACU - 1;
    }
    // Its start.
    const std::int32_t year_days = settlement::to_long(DiaAno);
    // The start is counted back from FCHFINACU, so the end must be settled first. "MC" instead
    // begins on the first day of the retirement month and ignores the year's length.
    if (last == "MC") {
        FCHINIACU = month_start;
    } else if (TBD.TIPCLD.str() == "J") {
        FCHINIACU = FCHFINACU - year_days;
    } else {
        FCHINIACU = O_FCHCOMERCIAL(FCHFINACU, year_days, "-");
    }
    // Someone hired within the year starts at the seniority date, which shortens DIASTOT and,
    // further down, the divisors.
    if (FCHINIACU < EMP.F_ANTIGUEDAD) FCHINIACU = EMP.F_ANTIGUEDAD;
    if (TBD.TIPCLD.str() == "J") {
        DIASTOT = FCHFINACU - FCHINIACU + 1;
    } else {
        // Must run before the count, which adds sumdiafebrero; the final 1 makes both end days
        // count.
        MANEJOFEBRERO();
        DIASTOT = static_cast<std::int32_t>(commercial_days_between(FCHFINACU, FCHINIACU, false) +
                                            sumdiafebrero + 1);
    }
    AUSENCIAS();
    // Whole absence days leave the window's count and move its start earlier.
    const std::int32_t absent = settlement::to_long(DiasAus);
    DIASTOT -= absent;
    FCHINIACU = FCHINIACU - absent;

    if (!(TBD.DIVISOR > 0)) TBD.DIVISOR = 12;
    // Falls back on DIVISOR, so it has to follow that field's own default of 12.
    if (!(TBD.DIVISOR2 > 0)) TBD.DIVISOR2 = TBD.DIVISOR;
    // A shorter window shrinks the divisors in proportion: 180 days of 360 with 12 gives 6. A full
    // or longer window keeps them whole.
    if (DiaAno > DIASTOT) {
        DIVISOR = DIASTOT / DiaAno * TBD.DIVISOR;
        DIVISOR2 = DIASTOT / DiaAno * TBD.DIVISOR2;
    } else {
        DIVISOR = TBD.DIVISOR;
        DIVISOR2 = TBD.DIVISOR2;
    }
    if (debugging())
        debug(" Ventana " + trace_date(FCHINIACU) + " a " + trace_date(FCHFINACU) +
              " LOC:DIASTOT " + rt::num_text(DIASTOT) + " DiaAno$ " + rt::num_text(DiaAno) +
              " LOC:DIVISOR " + rt::num_text(DIVISOR) + " LOC:DIVISOR2 " + rt::num_text(DIVISOR2));
    // A window emptied by absences gives a divisor of zero or less, and no rule is run on it.
    if (!(DIVISOR > 0)) return;
    if (TBD.NUEVARES.clip() == "S") {
        NUEVA_RES();
    } else {
        ANTERIOR();
    }
}

void Ldf91::TOMARPRF() {
    if (debugging()) debug(" --Inicia TomarPRF");
    const std::string statement = " SELECT * FROM PRF";
    rt::OpenedHere prf(PRF);
    if (!PRF.send_sql(statement)) {
        settlement::statement_failed(rt::error_text() + " " + rt::driver_message(), statement);
        PRF.clear();
    } else if (!PRF.next()) {
        PRF.clear();
        trace_line("   TomarPRFNo hay Parámetros de Retención en la Fuente definidos - Continua?");
    }
    // A deductible share of 25 percent leaves 0.75 as the taxed part. With no positive percentage
    // the factor stays 1, so the whole amount is taxed.
    wPrcDev = 1.0;
    if (PRF.PRC_DED > 0) wPrcDev = 1.0 - PRF.PRC_DED / 100;
}

void Ldf91::ULTPERCER() {
    const std::string statement =
        " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.str()) + " AND " +
        " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.str()) +
        " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    rt::OpenedHere cpr(CPR);
    if (!CPR.send_sql(statement)) {
        settlement::statement_failed(rt::error_text() + " " + rt::driver_message(), statement);
        return;
    }
    // Rows come in ascending order and each match overwrites the last, so the latest one wins. It
    // must end by the retirement date, have a state and have a blank TIPOPERIODO; without a match,
    // or if the statement fails, FCHFINACU is untouched.
    while (CPR.next()) {
        if (CPR.F_FIN > LQE.F_RETIRO) continue;
        if (!CPR.ESTADO.blank() && CPR.TIPOPERIODO.blank()) FCHFINACU = CPR.F_FIN;
    }
}

void Ldf91::MANEJOFEBRERO() {
    sumdiafebrero = 0;
    if (TBD.TIPCLD.str() != "C") return;
    const std::int32_t last = O_LASTDAY(rt::make_date(2, 1, rt::year_of(FCHFINACU)));
    // A window ending on 28 February gains 2 days and one ending on 29 February gains 1, so the
    // month counts as 30. Any other end date adds nothing.
    if (FCHFINACU == rt::make_date(2, last, rt::year_of(FCHFINACU))) sumdiafebrero = 30 - last;
}

void Ldf91::AUSENCIAS() {
    DIAAUS = 0;
    DiasAus = 0;
    DiasAusAno = 0;
    ZelotModule& m = ZELOT::MOD;
    if (!TBD.TIPAU.blank()) {
        const std::int32_t year_days = settlement::to_long(DiaAno);
        // This year is counted back from the retirement date, not from FCHFINACU, so it can differ
        // from the accumulation window.
        FCHINIAU = TBD.TIPCLD.str() == "C" ? O_FCHCOMERCIAL(LQE.F_RETIRO, year_days, "-")
                                           : LQE.F_RETIRO - year_days;
        if (FCHINIAU < EMP.F_ANTIGUEDAD) FCHINIAU = EMP.F_ANTIGUEDAD;
        // The configured range is optional: a missing start becomes the year's start, a missing
        // end the retirement date, and the start never precedes seniority.
        if (TBD.FI_AU.day_number() <= 0) TBD.FI_AU = FCHINIAU;
        if (TBD.FI_AU < EMP.F_ANTIGUEDAD) TBD.FI_AU = EMP.F_ANTIGUEDAD;
        if (TBD.FF_AU.day_number() <= 0) TBD.FF_AU = LQE.F_RETIRO;
        DIAAUS = O_REVAPE(TBD.TIPAU.str(), TBD.FI_AU, TBD.FF_AU, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        DiasAusAno =
            O_REVAPE(TBD.TIPAU.str(), FCHINIAU, LQE.F_RETIRO, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        const std::string apply = up(TBD.APLICAAU.str());
        // "A" discounts the absences of the last year, "T" those of the configured range. Any
        // other value leaves DiasAus at 0 and the window as it was.
        if (apply == "A") DiasAus = DiasAusAno;
        if (apply == "T") DiasAus = DIAAUS;
    }
    // Written even when no absence type is configured, so the shared module gets zeros instead of
    // keeping another concept's counts.
    m.AUSEUA = DiasAusAno;
    m.AUSETTL = DIAAUS;
}

}  // namespace settlement_withholding

void LDF91() {
    settlement_withholding::Ldf91 policy;
    policy.run();
}
