// Further bases of the average: another grouping over a window of its own (a bonus paid
// once a year), the consolidated balances of a grouping's concepts at a date, and, for an
// incapacity that prolongs an earlier one, the contribution base of the month before the
// first incapacity began.
#include <string>
#include <vector>

#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/declared_contributions.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ecs.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/ser.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

std::string up_other_bases(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_other_bases(double v) {
    return rt::num_text(v);
}
// Variables hold dates as day numbers; the cast drops any fraction, and an unset variable that
// reads as 0 gives a date the callers reject with their day_number tests.
rt::Date as_date_other_bases(double n) {
    return rt::Date::from_day_number(static_cast<std::int32_t>(n));
}

}  // namespace

// Adds a monthly share of the other grouping to SALPRO, so a second call for the same average
// would add it again. Every early return leaves SALPRO as it was.
void Promsal::PAG_OTRA_BASE() {
    const std::string kind = up_other_bases(rt::first_chars(variable(var("Prs:PagOtraBase")), 1));
    if (kind != "S" && kind != "J" && kind != "F") return;
    if (kind == "F" && HSL_LEIDO == 1) return;
    rt::Date end = as_date_other_bases(number(var("Prs:FfinOtraBase")));
    // Kind "S" needs its own end date, while "J" and "F" fall back to the final date of the
    // average.
    if (end.day_number() < 1) {
        if (kind == "S") {
            trace_line(" Prs:FfinOtraBase No existe ");
            return;
        }
        end = PRS.F_FIN;
    }
    // Someone hired on or after the end date has no days in the window.
    if (EMP.F_ANTIGUEDAD >= end) {
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " EMP:F_Antiguedad " +
                  trace_date(EMP.F_ANTIGUEDAD) + " Mayor = Prs:FfinOtraBase " + trace_date(end));
        return;
    }
    const std::string grouping = rt::clip(rt::first_chars(variable(var("Prs:AgrupOtraBase")), 4));
    if (grouping.empty()) {
        trace_line(" Agrupacion Prs:AgrupOtraBase No existe ");
        return;
    }
    std::string calendar = variable(var("Prs:TipCldOtraBase"));
    // This calendar decides only the default divisor below. The window and the days worked follow
    // PRS.TIPCLD.
    if (calendar.empty()) calendar = PRS.TIPCLD.clip();
    double days = number(var("Prs:DiasOtraBase"));
    if (days < 1) days = 30;
    double divisor = number(var("Prs:DivOtraBase"));
    if (divisor < 1) divisor = up_other_bases(calendar) == "C" ? 360 : 365;
    const bool commercial = rt::clip(PRS.TIPCLD.str()) == "C";
    const auto whole_days = static_cast<std::int32_t>(days);
    rt::Date start = commercial ? O_FCHCOMERCIAL(end, whole_days, "-") : end - whole_days;
    if (kind == "F") {
        // Fewer days since the hiring than half a year: those days are the divisor.
        if (commercial) {
            // Diastrab includes both the hiring day and the end date. On the ordinary calendar,
            // hired on 1 April with an end of 30 June gives 90 + 1 = 91 days, and 91 replaces the
            // divisor.
            Diastrab = commercial_days_between(end, EMP.F_ANTIGUEDAD, false) + 1 + sumdiafebrero;
            if (Diastrab < 180) divisor = static_cast<std::int32_t>(Diastrab);
        } else {
            Diastrab = end - EMP.F_ANTIGUEDAD + 1;
            if (Diastrab < 183) divisor = Diastrab;
        }
        // For "F" the start comes from the concept's own variable and replaces the one counted
        // back from the end, so Prs:DiasOtraBase has no effect on this kind.
        start = as_date_other_bases(rt::to_number(
            rt::clip(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Prs:FiniOtraBase", 1))));
    }
    otra_base_ini = start;
    otra_base_fin = end;
    VlrotraBase = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                           start, end, 0);
    if (kind == "J") VlrotraBase += O_BASENV(grouping, EMP.EMPLEADO.str(), 0);
    // Hours per month over hours per day gives the days of a month, and the rest is a daily value.
    // With 240 and 8 hours, 3650000 over 365 is 10000 a day, or 300000 a month.
    PromedioOtrabase =
        divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia") * (VlrotraBase / divisor);
    SALPRO += PromedioOtrabase;
    report(" VALOR DE OTRA BASE " + num_other_bases(VlrotraBase) + " DEL  " + trace_date(start) +
           " AL " + trace_date(end) + " DE LA AGRUPOACION " + grouping);
    report(" SALARIO PROMEDIO + PROMEDIO OTRA BASE " + num_other_bases(SALPRO) +
           " PROMEDIO OTRA BASE " + num_other_bases(PromedioOtrabase) + " VALOR OTRA BASE " +
           num_other_bases(VlrotraBase) + " DIVISOR OTRA BASE " + num_other_bases(divisor) +
           " DIAS MES " + num_other_bases(divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia")));
}

// Like PAG_OTRA_BASE it adds to SALPRO, so it must run once per average. A missing date or
// grouping means there is nothing to add.
void Promsal::CONSOLIDADO_PRS() {
    const rt::Date date = as_date_other_bases(number(var("Prs:Fconsolidado")));
    if (date.day_number() <= 0) return;
    const std::string grouping =
        rt::clip(rt::first_chars(variable(var("Prs:Agrupconsolidado")), 10));
    if (grouping.empty()) return;
    // The grouping's concepts, from the run's cache when it is loaded, else from CAD: an
    // average computed outside a run must find them too.
    std::vector<std::string> concepts;
    std::string statement;
    // The callback only collects the codes, and the balances are read afterwards. The helper fills
    // statement, which the error message needs.
    if (!for_each_grouping_concept(
            grouping,
            [&](std::string_view code, std::string_view, double) {
                concepts.push_back(rt::upper(rt::clip(code)));
            },
            statement)) {
        rechazada(" ERROR EN CONCEPTO " + TBC.CONCEPTO.clip() + " O_PROMSAL CAD " +
                      rt::driver_message() + " " + statement,
                  "el consolidado");
        return;
    }
    if (concepts.empty()) {
        trace_line("Agrupacion " + grouping + " de la Variable Prs:Agrupconsolidado sin conceptos");
        return;
    }
    rt::OpenedHere open(ECS);
    Promcons = 0;
    for (const std::string& code : concepts) {
        // The buffer is cleared for each concept so that nothing from the previous record stays in
        // it when the key fields are filled.
        ECS.clear();
        ECS.EMPLEADO = EMP.EMPLEADO.clip();
        ECS.F_CONS = date;
        ECS.CONCEPTO = code;
        // A concept without a balance for that date adds nothing and does not stop the others.
        if (ECS.get(ECS.ECSLLAVE)) Promcons += ECS.VLRSLDACT;
    }
    if (Promcons <= 0) return;
    DiasCons = rt::clip(PRS.TIPCLD.str()) == "C" ? 360 : 365;
    // The divisor is a full year and cannot be configured here: balances of 720000 over 360 days,
    // times 30 days a month, add 60000.
    const double monthly =
        divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia") * (Promcons / DiasCons);
    SALPRO += monthly;
    report(" PROMEDIO MES CONSOLIDADO " + num_other_bases(monthly) + " VALOR DE LOS CONSOLIDADOS " +
           num_other_bases(Promcons) + " DIAS CONSOLIDADOS " + num_other_bases(DiasCons) +
           " FECHA CONSOLIDADO " + trace_date(date));
}

// Leaves the bounds in FINI_mes and FFIN_mes for the contribution lookup. Day 0 stands for the
// last day of the month before, and for a date in January month 0 stands for December of the
// previous year.
void Promsal::mes_anterior(rt::Date d) {
    FINI_mes = rt::make_date(rt::month_of(d) - 1, 1, rt::year_of(d));
    FFIN_mes = rt::make_date(rt::month_of(d), 0, rt::year_of(d));
    // No month ends after day 30 here: a date of 20 August gives 1 July to 30 July, while February
    // keeps its own last day.
    if (rt::day_of(FFIN_mes) > 30) FFIN_mes = FFIN_mes - 1;
}

// Goes from the latest prorogation to the incapacity it prolongs, then to the affiliation, and
// last to the contribution base. Each step that finds nothing sets none, which skips the later
// steps and ends in the basic salary.
void Promsal::IBC_MES_ANTERIOR() {
    rt::OpenedHere ine(INE), ese(ESE), inc(INC), ser(SER), ama(AMA), wdum(WDUM);
    bool none = false;
    // The start of the incapacity the latest prorogation prolongs. A date is set when it
    // is later than a blank one: a stored date against the number 0 compares a text with a
    // number, which PostgreSQL refuses.
    std::string statement =
        " SELECT MAX(INE.FECHA_ANT) FROM INE  WHERE  INE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
        " AND " + " INE.TIPO_I = " + FNSQLFMT("P") + " AND " + " INE.FECHA_ANT > " + FNSQLFMT(" ") +
        " ";
    rt::Date fecha_ant;
    if (!WDUM.send_sql(statement)) {
        rechazada(" ERROR LEER INE WDUM " + statement + " ERROR - " + rt::error_text() + " " +
                      rt::driver_message(),
                  "las incapacidades");
    } else if (WDUM.next()) {
        // Dates are stored as yyyymmdd: read as the stored form, not by character positions.
        fecha_ant = rt::date_from_sql_text(WDUM.C1.clip());
    }
    // MAX returns a row even when no prorogation matches, with an empty value, so the date is
    // tested and not the presence of a row.
    if (fecha_ant.day_number() <= 0) {
        none = true;
        trace_line(" nO ENCONTRO PRORROGAS EMPLEADO :" + EMP.EMPLEADO.clip());
    }
    // That first incapacity, its real start and its origin.
    rt::Date inef_ini;
    std::string origen;
    if (!none) {
        // WDUM receives columns by position: C1 is FINIR and C3 is ORIGEN, so changing the select
        // list means changing the reads below. The match is made on F_INI, but the month is taken
        // from FINIR.
        statement =
            " SELECT INE.FINIR,INE.F_FIN,INC.ORIGEN FROM INE,INC  WHERE  INC.INCAPC = "
            "INE.INCAPC  AND  INE.EMPLEADO = " +
            FNSQLFMT(EMP.EMPLEADO) + " AND " + " INE.TIPO_I <> " + FNSQLFMT("P") + " AND " +
            " INE.F_INI = " + FNSQLFMT(fecha_ant);
        if (!WDUM.send_sql(statement)) {
            rechazada(" ERROR LEER INE WDUM " + statement + " ERROR - " + rt::error_text() + " " +
                          rt::driver_message(),
                      "las incapacidades");
        } else if (WDUM.next()) {
            inef_ini = rt::date_from_sql_text(WDUM.C1.clip());
            origen = up_other_bases(WDUM.C3.str());
        }
        if (inef_ini.day_number() <= 0) {
            none = true;
            trace_line(" nO ENCONTRO NORMAL EMPLEADO :" + EMP.EMPLEADO.clip());
        }
    }
    // 3-5. The month before it and the affiliation of the incapacity's kind (occupational
    // risk or health), found by the employee's identity document.
    bool found = false;
    if (!none) {
        mes_anterior(inef_ini);
        statement = " SELECT * FROM ESE  WHERE  ESE.DOCTO_IDENT = " + FNSQLFMT(EMP.DOCTO_IDENT) +
                    " ORDER BY ESE.SERVICIO";
        if (!ESE.send_sql(statement)) {
            rechazada(" ERROR LEER ESE " + statement + " ERROR - " + rt::error_text() + " " +
                          rt::driver_message(),
                      "las afiliaciones");
        } else {
            // Only origin "R" looks for a service of type "R"; any other origin, blank included,
            // looks for type "S".
            const std::string wanted = origen == "R" ? "R" : "S";
            while (ESE.next()) {
                SER.clear();
                SER.SERVICIO = ESE.SERVICIO.clip();
                // An affiliation whose service has no SER record has no type to compare, so the
                // search moves on to the next one.
                if (!SER.get(SER.SERLLAVE)) continue;
                if (up_other_bases(SER.TIPO.str()) != wanted) continue;
                SERVICIO_IBC = ESE.SERVICIO.clip();
                found = true;
                // Stopping here keeps ESE on the matching row, whose EMP_SS, SUCURSAL and SERVICIO
                // are read in the O_IBCAMA call. Reading another row first would change the
                // affiliation asked about.
                break;
            }
        }
        if (!found) none = true;
    }
    if (none) {
        // Without an earlier base the monthly basic salary stands in as the average.
        SAL_PRO_LIQ = SAL_BAS_MES;
        if (debugging())
            debug(" se asume SALARIO PROMEDIO : " + num_other_bases(SAL_PRO_LIQ) +
                  " ES EL BASICO Loc:Sal_Bas_Mes ");
        return;
    }
    w_sal = O_IBCAMA(EMP.DOCTO_IDENT.str(), ESE.EMP_SS.str(), ESE.SUCURSAL.str(),
                     ESE.SERVICIO.str(), FINI_mes, FFIN_mes, "", "H");
    // The returned value is used as an hourly amount: 5000 with 240 hours a month gives 1200000.
    SAL_PRO_LIQ = w_sal * TNM.HORS_POR_MES;
    if (debugging())
        debug(" Al salir de la funcion  O_IBCAMA w_sal$ " + num_other_bases(w_sal) +
              " tnm:hors_por_mes " + num_other_bases(TNM.HORS_POR_MES) + " Loc:Sal_Pro_Liq " +
              num_other_bases(SAL_PRO_LIQ));
}

}  // namespace salary_average
