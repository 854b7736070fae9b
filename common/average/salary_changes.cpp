// The average by salary changes: the salaries of the employee's salary history in force
// over a window of days that ends on a date, each weighted by the days it was in force
// inside the window, turned into a month.
#include <cmath>
#include <string>

#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

std::string up_salary_changes(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_salary_changes(double v) {
    return rt::num_text(v);
}

}  // namespace

void Promsal::rechazada(const std::string& line, std::string_view what) const {
    // Rows that could not be read would leave the average short or long without a word:
    // the failure is counted and the payroll office gets a message about the employee.
    trace_line(line);
    const std::string cause = rt::failure_cause();
    const bool plural = what.starts_with("las ") || what.starts_with("los ");
    rt::count_failure((plural ? "no se pudieron leer " : "no se pudo leer ") + std::string(what) +
                      " para el salario promedio" + cause);
    O_CREAMG("O_PROMSAL no leyo " + std::string(what));
}

// The days from `earlier` to `later` in the calendar of the average: calendar days, or
// commercial ones with the 31st counted as it is.
static std::int32_t days_between(const PrsGroup& prs, rt::Date later, rt::Date earlier) {
    if (rt::clip(prs.TIPCLD.str()) == "C") return commercial_days_between(later, earlier, false);
    return later - earlier;
}

void Promsal::PROMHSLCHG() {
    rt::OpenedHere open(HSL);
    // Window.
    DiasHSLChg_variable = static_cast<std::int32_t>(number("Prs:DiasHSLChg"));
    DiasHSLChg = DiasHSLChg_variable < 1 ? PRS.DIASLRPRM + sumdiafebrero : DiasHSLChg_variable;
    const auto window = static_cast<std::int32_t>(std::trunc(DiasHSLChg));
    F_IniChg = FFinChgSlr - window + 1;
    if (rt::clip(PRS.TIPCLD.str()) == "C") F_IniChg = O_FCHCOMERCIAL(FFinChgSlr, window, "-");
    if (F_IniChg < EMP.F_ANTIGUEDAD) F_IniChg = EMP.F_ANTIGUEDAD;
    dias_hsl_chg = window;
    const rt::Date inicio = F_IniChg;
    // Both totals start again: a second run in the same call (the salary-change check and
    // then the average) must not divide its salaries by the first run's days.
    salario_total = 0;
    dias_total = 0;
    if (debugging())
        debug(" PROMHSLCHG Prs:DiasHSLChg " + std::to_string(DiasHSLChg_variable) +
              " DiasHSLChg$ " + num_salary_changes(DiasHSLChg) + " F_IniChg$ " +
              trace_date(F_IniChg) + " Loc:FFinChgSlr " + trace_date(FFinChgSlr));

    ult_slr();

    // The changes inside the window.
    fin_hsl = 0;
    SQL = salary_history_sql(EMP.EMPLEADO.str());
    hsl_abierto = HSL.send_sql(SQL);
    if (!hsl_abierto) {
        rechazada(" ERROR HSL " + std::to_string(rt::error_code()) + " " + rt::driver_message() +
                      " " + SQL,
                  "la historia salarial");
    }
    next_hsl();
    while (true) {
        F_IniChg = HSL.F_AUMENTO;
        if (fin_hsl != 0) break;
        // Every row of that date; several rows of one date leave the daily salary of the
        // last of them.
        do {
            factorHsl = 1.0;
            if (HSL.N_HRS_P > 0)
                factorHsl = divide(HSL.N_HRS_P, TNM.HRS_DIA * TNM.DIAS_P, "horas del periodo");
            if (factorHsl <= 0) factorHsl = FCTJOR;
            SALARIO = HSL.SALARIO;
            hslfactor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
            const std::string tipo = up_salary_changes(HSL.TPSALARIO.str());
            if (tipo == "D" || tipo == "M") {
                ASIGNATURA();
                SALARIO = SLRBSCPRD;
            } else if (tipo == "F") {
                const double kept = SLRBSCPRD;
                SLRBSCPRD = SALARIO;
                FLEXIBLE();
                SALARIO = SLRBSCPRD;
                SLRBSCPRD = kept;
            }
            const double salario = SALARIO;
            MONEDA_CONVERTIDA = 0;
            MONEDA_SALARIO();
            if (MONEDA_CONVERTIDA == 0) SALARIO = salario;
            SAL1 = divide(SALARIO, TNM.DIAS_P, "dias del periodo") * factorHsl * hslfactor;
            if (debugging())
                debug(" PROMHSLCHG HSL:F_AUMENTO " + trace_date(HSL.F_AUMENTO) + " Loc:Salario " +
                      num_salary_changes(SALARIO) + " factorHsl$ " + num_salary_changes(factorHsl) +
                      " hslfactor$ " + num_salary_changes(hslfactor) + " SAL1$ " +
                      num_salary_changes(SAL1));
            next_hsl();
        } while (fin_hsl == 0 && HSL.F_AUMENTO == F_IniChg);
        // The segment ends on the next row's date, or the day after the window's end.
        if (fin_hsl != 0) HSL.F_AUMENTO = FFinChgSlr + 1;
        dias_segmento = days_between(PRS, HSL.F_AUMENTO, F_IniChg);
        dias_total += dias_segmento;
        salario_total += SAL1 * dias_segmento;
        if (debugging())
            debug(" PROMHSLCHG segmento del " + trace_date(F_IniChg) + " al " +
                  trace_date(HSL.F_AUMENTO) + " dias " + num_salary_changes(dias_segmento) +
                  " valor " + num_salary_changes(SAL1 * dias_segmento));
    }

    if (dias_total > 0) {
        salario_cambio = salario_total / dias_total;
    } else {
        salario_cambio = SAL1;
        salario_total = SAL1;
    }
    if (salario_cambio > 0) {
        SAL_PRO_LIQ = divide(salario_cambio * TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia");
        subsidio_en_promedio = false;
        extralegales_en_promedio = false;
    }
    if (debugging())
        debug(" PROMHSLCHG Dias " + num_salary_changes(dias_total) + " Total " +
              num_salary_changes(salario_total) + " Salario dia " +
              num_salary_changes(salario_cambio) + " Loc:Sal_Pro_Liq " +
              num_salary_changes(SAL_PRO_LIQ));
    report(" PROMEDIO POR SALARIOS DEL " + trace_date(inicio) + " AL " + trace_date(FFinChgSlr) +
           " DIAS : " + num_salary_changes(dias_total) +
           " SALARIO : " + num_salary_changes(SAL_PRO_LIQ));

    // Completion.
    if (rt::clip(AJUSTMINBAS) == "S") AJUSTE_MINIMO();
    if (SOLO_CAMBIOS == 1) return;
    suma_basico();
    if (!rt::clip(PRS.EXT_AGRUP.str()).empty() && rt::clip(PRS.EXT_APLIC.str()) == "P") {
        EXTRALEGALES();
        extralegales_en_promedio = true;
    }
}

void Promsal::ult_slr() {
    SlrBscPrd = 0;
    FchUltSlr = {};
    factorHsl = 0;
    SQL = salary_history_sql(EMP.EMPLEADO.str());
    if (!HSL.send_sql(SQL)) {
        rechazada(" ERROR HSL " + std::to_string(rt::error_code()) + " " + rt::driver_message() +
                      " " + SQL,
                  "la historia salarial");
    } else {
        while (HSL.next()) {
            if (HSL.F_AUMENTO > F_IniChg) {
                FchUltSlr = HSL.F_AUMENTO;
                break;
            }
            // In force at or before the window's start.
            SlrBscPrd = HSL.SALARIO;
            hslfactor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
            const std::string tipo = up_salary_changes(HSL.TPSALARIO.str());
            if (tipo == "D" || tipo == "M") {
                ASIGNATURA();
                SlrBscPrd = SLRBSCPRD;
            } else if (tipo == "F") {
                const double kept = SLRBSCPRD;
                SLRBSCPRD = SlrBscPrd;
                FLEXIBLE();
                SlrBscPrd = SLRBSCPRD;
                SLRBSCPRD = kept;
            }
            MONEDA_SALARIO();
            SLRBSCPRD = SALARIO;
            factorHsl = 1.0;
            if (HSL.N_HRS_P > 0)
                factorHsl = divide(HSL.N_HRS_P, TNM.HRS_DIA * TNM.DIAS_P, "horas del periodo");
            FchUltSlr = HSL.F_AUMENTO;
        }
    }
    if (debugging())
        debug(" ult_slr SlrBscPrd$ " + num_salary_changes(SlrBscPrd) + " FchUltSlr$ " +
              trace_date(FchUltSlr) + " factorHsl$ " + num_salary_changes(factorHsl) +
              " hslfactor$ " + num_salary_changes(hslfactor));
    if (SlrBscPrd <= 0) return;
    if (factorHsl <= 0) factorHsl = FCTJOR;
    SAL1 = divide(SlrBscPrd, TNM.DIAS_P, "dias del periodo") * factorHsl * hslfactor;
    if (F_IniChg < FchUltSlr) {
        // A change follows inside the window: the days up to it at the salary in force.
        dias_segmento = days_between(PRS, FchUltSlr, F_IniChg);
        dias_total += dias_segmento;
        salario_total += SAL1 * dias_segmento;
        if (debugging())
            debug(" ult_slr segmento del " + trace_date(F_IniChg) + " al " + trace_date(FchUltSlr) +
                  " dias " + num_salary_changes(dias_segmento) + " SAL1$ " +
                  num_salary_changes(SAL1));
        F_IniChg = FchUltSlr;
    }
}

bool Promsal::next_hsl() {
    // Rows before the seniority date, after the window's end or before the segment being
    // valued are passed over; the end of the rows (or of the employee's) ends the window.
    while (hsl_abierto && HSL.next()) {
        if (rt::upper(HSL.EMPLEADO.clip()) != rt::upper(EMP.EMPLEADO.clip())) break;
        if (HSL.F_AUMENTO < EMP.F_ANTIGUEDAD || HSL.F_AUMENTO > FFinChgSlr ||
            HSL.F_AUMENTO < F_IniChg)
            continue;
        return true;
    }
    fin_hsl = 1;
    return false;
}

}  // namespace salary_average
