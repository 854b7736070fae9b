// The frame of the withholding by annual projection: the settings, the period of the
// retirement date, the days paid and still to come by mode and calendar, an earlier
// employment of the same year, and the one line the result records.
#include "settlement/withholding/projection/ldf96.h"

#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/withholding/procedure1/ldf74.h"

namespace settlement_withholding {

rt::Date date_setting(std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(settlement::variable_number(name)));
}

std::int32_t whole_setting(std::string_view name) {
    return settlement::to_long(settlement::variable_number(name));
}

bool Ldf96::debugging() const {
    return TBC_.DEBUG != 0;
}

void Ldf96::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Ldf96::concept_code() const {
    return TBC.CONCEPTO.clip();
}

double Ldf96::ratio(double dividend, double divisor, std::string_view what) {
    if (divisor != 0) return dividend / divisor;
    // Nothing resets the flag, so one zero divisor makes run drop the whole result, even when
    // later quotients work out. The trace below bypasses debug and is written with debugging off
    // too.
    zero_divisor = true;
    trace_line("LDF96 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + concept_code());
    return 0;
}

void Ldf96::run() {
    TBC_.DEBUG = settlement::debug_on() ? 1 : 0;
    // GLO outlives this object, and compute and TAX have early exits that leave these figures
    // untouched; without the reset a value left there earlier could be recorded for this concept.
    GLO.W_VLR_LIQ = 0;
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    if (debugging()) debug("ENTRO A LIQUIDAR LDF96 PARA EMPLEADO " + EMP.EMPLEADO.clip());
    R = LQE.F_RETIRO;
    O_PERIODOS(R, TBC_.DEBUG, 2);
    GLO.TIPO_NOM = EMP.TIPO_NOM.str();
    GLO.CLASE_NOM = EMP.CLASE_NOM.str();
    if (debugging())
        debug(" Antes de PrdMesAct para el Concepto " + concept_code() + " F_INICIAL " +
              trace_date(GLO.F_INICIAL) + " F_FINAL " + trace_date(GLO.F_FINAL));
    O_PRDACT();
    if (debugging())
        debug(" Despues de PrdMesAct Periodo Actual " + rt::num_text(GLO.PRDACT) + " de " +
              rt::num_text(GLO.PRDMES) + " F_I " + trace_date(GLO.F_I));
    compute();
    // A division by zero leaves no figure to record.
    if (zero_divisor) GLO.W_VLR_LIQ = 0;
    // A zero or negative figure, as when more was already withheld than the tax comes to, writes
    // no line.
    if (GLO.W_VLR_LIQ > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, GLO.W_VLR_LIQ, 0);
}

void Ldf96::compute() {
    TBC_.TIPCALC = settlement::variable("Ldf:TipCalc", 3);
    mode = up(TBC_.TIPCALC.str());
    if (debugging())
        debug(" EMP:Procedimto " + EMP.PROCEDIMTO.clip() + " EMP:Porc_Rfte " +
              rt::num_text(EMP.PORC_RFTE) + " Emp:IdEmpleadoor " + EMP.IDEMPLEADOOR.clip() +
              " TipCalc " + mode);
    // Mode E runs whatever the employee's procedure; the others, E1 included, need procedure 3.
    // Leaving here keeps W_VLR_LIQ at 0, so no line is recorded.
    if (mode != "E" && EMP.PROCEDIMTO.clip() != "3") return;
    read_settings();
    // The accumulation window starts out as the configured year; complete_days replaces it for
    // modes M, E and C, before EARNINGS accumulates from FINIACU.
    TBC_.FINIACU = TBC_.FINIANO;
    TBC_.FFINACU = TBC_.FFINANO;
    count_days_paid();
    complete_days();
    EARNINGS();
    projected = 0;
    // Average daily earnings times the days to come: 9000 over 90 days with 270 ahead projects
    // 9000 / 90 * 270 = 27000. In mode M, with 1 day paid and NROMESES as the days to come, it
    // becomes the month's earnings times the months. Modes E and C have 0 days to come and project
    // nothing.
    if (earnings > 0 && DIASPAG > 0 && DIASPRY > 0)
        projected = earnings / DIASPAG * static_cast<double>(DIASPRY);
    if (debugging())
        debug(" DEVENGADO " + rt::num_text(earnings) + " VALOR PROYECTADO " +
              rt::num_text(projected));
    OTHER_EARNINGS();
    // In mode M the projection already contains the month's own earnings, so adding them again
    // would count them twice. Mode C taxes earnings alone, without projection or other earnings.
    if (mode == "M") {
        total = other + projected;
    } else if (mode == "C") {
        total = earnings;
    } else {
        total = earnings + other + projected;
    }
    if (debugging()) debug(" DEVENGADO TOTALES " + rt::num_text(total));
    PROFIT_SHARING();
    DEDUCTIONS();
    // Mode C leaves the deductions out of the base because TAX takes them off the tax itself.
    base = mode == "C" ? total : total - Deduccion - UTILIDADES;
    if (debugging()) debug(" BASE GRAVABLE " + rt::num_text(base));
    wDedRtf = 0;
    if (!up(TBC_.AGRUP_CPT_RT.str()).empty())
        wDedRtf = accumulated(TBC_.AGRUP_CPT_RT.str(), TBC_.FINIACU, R);
    if (debugging()) debug(" wDedRtf$ " + rt::num_text(wDedRtf));
    TAX();
    if (mode == "E1") {
        // TAX left the whole year's tax here; mode E1 keeps one period's share. With 360 total
        // days and 30-day periods, a tax of 1200 gives 1200 / 12 = 100. When TAX stopped early
        // VALORRFTE is still 0, and so is the share.
        GLO.W_VLR_LIQ = ratio(VALORRFTE, mesesTotales, "periodos del año");
        if (debugging())
            debug(" RetencionMes GLO:w_vlr_liq  " + rt::num_text(GLO.W_VLR_LIQ) +
                  " LOC:VALORRFTE " + rt::num_text(VALORRFTE) + " mesesTotales$ " +
                  rt::num_text(mesesTotales));
    }
}

void Ldf96::read_settings() {
    TBC_.TIPOIMP = settlement::variable("Ldf:TipoImp", 5);
    TBC_.TIPCLD = settlement::variable("Ldf:TipCld", 1);
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    TBC_.AGRUP_CPT_AC = settlement::variable("Ldf:Agrup_Cpt_AC", 4);
    TBC_.AGRUP_CPT_BA = settlement::variable("Ldf:Agrup_Cpt_BA", 4);
    TBC_.AGRUP_CPT_RT = settlement::variable("Ldf:Agrup_Cpt_RT", 4);
    TBC_.FINIANO = date_setting("Ldf:FIniAno");
    TBC_.FFINANO = date_setting("Ldf:FFinAno");
    TBC_.DIASPRD = whole_setting("Ldf:DiasPRd");
    TBC_.NROMESES = whole_setting("Ldf:NroMeses");
    TBC_.DIVMESES = settlement::variable("Ldf:DivMeses", 4);
    TBC_.SUMDIASPAGA = settlement::variable_number("Ldf:SumDiasPaga");
    TBC_.MNJRFTEXIII = settlement::variable("Ldf:MnjRftexiii", 1);
    TBC_.DIVRFTEXIII = settlement::variable_number("Ldf:DivRftexiii");
    if (up(TBC_.MNJRFTEXIII.str()) == "S" && !(TBC_.DIVRFTEXIII > 0)) TBC_.DIVRFTEXIII = 3;
    // DIASPRD divides the day counts in complete_days and is the days paid in mode C, so a setting
    // below 1 falls back to the days in TNM.
    if (TBC_.DIASPRD < 1) TBC_.DIASPRD = settlement::to_long(TNM.DIAS_P);
    if (debugging())
        debug(" Inicio Lecturas Ldf:Agrup_Cpt_AC " + TBC_.AGRUP_CPT_AC.clip() +
              " Ldf:Agrup_Cpt_BA " + TBC_.AGRUP_CPT_BA.clip() + " Ldf:Agrup_Cpt_RT " +
              TBC_.AGRUP_CPT_RT.clip() + " Ldf:TipoImp " + TBC_.TIPOIMP.clip() + " Ldf:TipCld " +
              TBC_.TIPCLD.clip() + " Ldf:FIniAno " + trace_date(TBC_.FINIANO) + " Ldf:FFinAno " +
              trace_date(TBC_.FFINANO) + " Ldf:DiasPRd " + rt::num_text(TBC_.DIASPRD) +
              " Ldf:NroMeses " + rt::num_text(TBC_.NROMESES) + " Ldf:DivMeses " +
              TBC_.DIVMESES.clip() + " Ldf:SumDiasPaga " + rt::num_text(TBC_.SUMDIASPAGA) +
              " Ldf:MnjRftexiii " + TBC_.MNJRFTEXIII.clip() + " Ldf:DivRftexiii " +
              rt::num_text(TBC_.DIVRFTEXIII));
}

// The commercial calendar is "C" as stored; anything else counts calendar days.
bool Ldf96::commercial() const {
    return TBC_.TIPCLD.str() == "C";
}

std::int32_t Ldf96::days_between(rt::Date from, rt::Date to) const {
    if (!commercial()) return to - from + 1;
    // The end's 31st counts as the 30th; the start's day as it is.
    return commercial_days_between(to, from, false) - (rt::day_of(to) == 31 ? 1 : 0) + 1;
}

// The days a retirement on 28 or 29 February lacks of a commercial month.
std::int32_t Ldf96::february_completion() {
    sumdia = 0;
    const long day_r = rt::day_of(R);
    if (rt::month_of(R) == 2 && up(TBC_.TIPCLD.str()) == "C" && (day_r == 28 || day_r == 29))
        sumdia = static_cast<std::int32_t>(30 - day_r);
    if (debugging())
        debug(" MANEJOFEBRERO Mes# " + rt::num_text(rt::month_of(R)) + " sumdia# " +
              rt::num_text(sumdia));
    return sumdia;
}

void Ldf96::count_days_paid() {
    if (mode == "M") {
        // The year's window shrinks to the retirement month up to R, and complete_days copies it
        // into the accumulation window. One day paid makes compute's daily average the month's
        // earnings themselves.
        TBC_.FINIANO = rt::make_date(rt::month_of(R), 1, rt::year_of(R));
        TBC_.FFINANO = R;
        DIASPAG = 1;
        return;
    }
    if (mode == "C") {
        DIASPAG = TBC_.DIASPRD;
        DIASPRY = 0;
        return;
    }
    DIASPAG = days_between(TBC_.FINIANO, R);
    if (commercial()) DIASPAG += february_completion();
    if (TBC_.SUMDIASPAGA > 0) DIASPAG = settlement::to_long(DIASPAG + TBC_.SUMDIASPAGA);
    if (TBC_.FINIANO >= EMP.F_ANTIGUEDAD) return;

    // The current employment began inside the year: its days and those of the earlier
    // employments of the same year are counted instead.
    DIASPAG = 0;
    const std::string statement =
        "SELECT * FROM EMR  WHERE  EMR.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY EMR.F_RETIRO";
    {
        rt::OpenedHere emr(EMR);
        if (!EMR.send_sql(statement)) {
            settlement::statement_failed(rt::error_text() + " " + rt::driver_message(), statement);
            return;
        }
        int rows = 0;
        while (EMR.next()) {
            if (!is_web_host() && ++rows % 100 == 0) rt::yield_events();
            // Employments wholly outside the stretch from FINIANO to R are skipped, and the rest
            // are cut to it: with a year starting 1 January, one from 1 November to 31 January
            // adds January only.
            if (EMR.F_RETIRO < TBC_.FINIANO || EMR.F_ANTIGUEDAD > R) continue;
            const rt::Date from = std::max(TBC_.FINIANO, EMR.F_ANTIGUEDAD);
            const rt::Date to = std::min(R, EMR.F_RETIRO);
            DIASPAG += days_between(from, to);
        }
    }
    DIASPAG += days_between(EMP.F_ANTIGUEDAD, R);
    if (commercial()) DIASPAG += february_completion();
}

void Ldf96::complete_days() {
    if (mode == "M") {
        DIASPRY = TBC_.NROMESES;
        mesesfaltan = TBC_.NROMESES;
        // compute copied the year before count_days_paid moved it to the month, so the window is
        // taken over again here.
        TBC_.FINIACU = TBC_.FINIANO;
        TBC_.FFINACU = TBC_.FFINANO;
        return;
    }
    if (mode == "E" || mode == "C") {
        TBC_.FINIACU = GLO.F_I;
        TBC_.FFINACU = R;
        DIASPRY = 0;
        return;
    }
    // days_between counts both ends, so it starts the day after retirement; the plain subtraction
    // already leaves the retirement day out. From 30 June to 31 December that is 180 commercial or
    // 184 calendar days.
    DIASPRY = commercial() ? days_between(R + 1, TBC_.FFINACU) : TBC_.FFINACU - R;
    DIASTOT = DIASPAG + DIASPRY;
    // Days become periods, possibly fractional: 184 days in 30-day periods are about 6.13. TAX
    // spreads the tax over the periods to come, mode E1 over the total.
    mesesfaltan = ratio(DIASPRY, TBC_.DIASPRD, "dias del periodo");
    mesesTotales = ratio(DIASTOT, TBC_.DIASPRD, "dias del periodo");
    if (debugging())
        debug(" DIAS QUE FALTAN " + rt::num_text(DIASPRY) + " DIAS TOTALES " +
              rt::num_text(DIASTOT) + " DIAS PAGADOS " + rt::num_text(DIASPAG) +
              " DIAS PROYECCION " + rt::num_text(DIASPRY) + " PERIODOS QUE FALTAN " +
              rt::num_text(mesesfaltan) + " mesesTotales$ " + rt::num_text(mesesTotales));
}

}  // namespace settlement_withholding

void LDF96() {
    // A new object per call matters: some figures, such as DescuentoCony and VALORRFTE, rely on
    // starting at 0 and are not reset on each path.
    settlement_withholding::Ldf96 policy;
    policy.run();
}
