// The vacations inside the averaging window: vacation days carry no variable earnings, so
// the average values the vacation hours of the window ("D"), prorates the vacation pay of
// a split year ("S"), or tells the projection that a vacation not yet closed returns after
// its end ("P"), by "Prs:TpVac".
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/basis.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hva.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {

// Turns an employee's vacation rows into hours and money, left in HrsVaca and VlrVaca for the
// variable salary to add to its own sums. VerVaca picks the mode, loads the windows and calls
// fuente_vac, which sends the work to the reader of VAC or of HVA. Mode "D" values each row as
// soon as it qualifies, while mode "S" sums the hours of a pass and values them once after the
// loop. Results and settings travel through members of Promsal, so FCHINI, DIATTLPRM and ESTADOVAC
// must be set before VerVaca runs.
std::string up_vacations_in_window(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_vacations_in_window(double v) {
    return rt::num_text(v);
}
// Parameters carry dates as day numbers; a fraction is dropped, and a result of 0 or less counts
// below as a date not given.
rt::Date as_date_vacations_in_window(double n) {
    return rt::Date::from_day_number(static_cast<std::int32_t>(n));
}

}  // namespace

// Loads one set of windows into shared members; the second set uses the same names with an "F" at
// the end, such as "Prs:FiniVacF". The members are overwritten even when the answer is false, so a
// call with true always discards the first set.
bool Promsal::leer_parametros_vac(bool second_set) {
    const std::string f = second_set ? "F" : "";
    falta_parametro_vac = 0;
    AgrupVac = variable("Prs:AgrupVac" + f);
    FiniVacP = as_date_vacations_in_window(number("Prs:FiniVac" + f));
    FfinVacP = as_date_vacations_in_window(number("Prs:FfinVac" + f));
    FiniBVac = as_date_vacations_in_window(number("Prs:FiniBVac" + f));
    FfinBVac = as_date_vacations_in_window(number("Prs:FfinBVac" + f));
    FiniVacH = as_date_vacations_in_window(number("Prs:FiniVacH" + f));
    FfinVacH = as_date_vacations_in_window(number("Prs:FfinVacH" + f));
    // The hours window is optional: each end that is missing is taken from the value window. This
    // must come after FiniVacP and FfinVacP are read.
    if (FiniVacH.day_number() <= 0) FiniVacH = FiniVacP;
    if (FfinVacH.day_number() <= 0) FfinVacH = FfinVacP;
    if (FiniVacP.day_number() <= 0 || FfinVacP.day_number() <= 0 ||
        rt::clip(AgrupVac.str()).empty() || FiniBVac.day_number() <= 0 ||
        FfinBVac.day_number() <= 0)
        falta_parametro_vac = 1.0;
    if (debugging())
        debug(" VerVaca parametros" + f + " Prs:AgrupVac " + AgrupVac.clip() + " Prs:FiniVac " +
              trace_date(FiniVacP) + " Prs:FfinVac " + trace_date(FfinVacP) + " Prs:FiniBVac " +
              trace_date(FiniBVac) + " Prs:FfinBVac " + trace_date(FfinBVac) + " Prs:FiniVacH " +
              trace_date(FiniVacH) + " Prs:FfinVacH " + trace_date(FfinVacH) + " falta " +
              num_vacations_in_window(falta_parametro_vac));
    return falta_parametro_vac != 1.0;
}

void Promsal::VerVaca() {
    TpVac = up_vacations_in_window(rt::first_chars(variable(var("Prs:TpVac")), 4));
    RevHVA = up_vacations_in_window(rt::first_chars(variable(var("Prs:RevHVA")), 4));
    if (TpVac == "P") {
        fuente_vac();
        return;
    }
    if (TpVac == "D") {
        // With a required parameter missing, no row is read and HrsVaca and VlrVaca keep the zeros
        // the caller gave them.
        if (!leer_parametros_vac(false)) return;
        fuente_vac();
        return;
    }
    if (TpVac != "S") return;

    // Split-year proration: the vacation value of a first window, of a second window and
    // of the months between them, each made a monthly base.
    Factordias = divide(TNM.HORS_POR_MES * FCTJOR, TNM.HRS_DIA, "horas por dia");
    ESTADOVAC = "";
    VlrVaca = 0;
    BaseVacaJun = 0;
    BaseVacaDbre = 0;
    if (!leer_parametros_vac(false)) return;
    FuenteVac = variable(var("Prs:FuenteVac"));
    FuenteBVac = variable(var("Prs:FuenteBVac"));
    if (FuenteBVac.empty()) FuenteBVac = "A";

    // fuenteVac and FuenteVac are two members that differ only in case: this one is the source of
    // the running pass, which leer_vac reads, the other holds the parameter for the second pass.
    fuenteVac = FuenteBVac;
    FiniVac = FiniBVac;
    FfinVac = FfinBVac;
    // Pass "J" counts only the part of a vacation that runs past the end of its window; pass "D"
    // below counts the part that lies inside it.
    tipovac = "J";
    fuente_vac();
    BaseVacaJun = divide(VlrVaca, DIATTLPRM, "dias del promedio") * Factordias;

    fuenteVac = FuenteVac;
    // leer_vac returns without touching VlrVaca when no row counts, so without this reset the
    // first pass's amount would be taken again as the second's.
    VlrVaca = 0;
    FiniVac = FiniVacP;
    FfinVac = FfinVacP;
    tipovac = "D";
    fuente_vac();
    BaseVacaDbre = divide(VlrVaca, DIATTLPRM, "dias del promedio") * Factordias;

    // The months between: from the month after the leave window to the one before the
    // value window's end, whose day 30 carries into March after February.
    finivacotrprd = rt::make_date(rt::month_of(FfinBVac) + 1, 1, rt::year_of(FfinBVac));
    fFinvacotrprd = rt::make_date(rt::month_of(FfinVacP) - 1, 30, rt::year_of(FfinVacP));
    VlrVaca = O_SALPRO(AgrupVac.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                       finivacotrprd, fFinvacotrprd, 0);
    BaseVacaOtrPrd = divide(VlrVaca, DIATTLPRM, "dias del promedio") * Factordias;
    SAL_PRO_LIQ += BaseVacaJun + BaseVacaDbre + BaseVacaOtrPrd;
    if (debugging())
        debug(" VerVaca BaseVacaJun$ " + num_vacations_in_window(BaseVacaJun) + " BaseVacaDbre$ " +
              num_vacations_in_window(BaseVacaDbre) + " BaseVacaOtrPrd$ " +
              num_vacations_in_window(BaseVacaOtrPrd) + " del " + trace_date(finivacotrprd) +
              " al " + trace_date(fFinvacotrprd) + " Loc:Sal_Pro_Liq " +
              num_vacations_in_window(SAL_PRO_LIQ));
}

void Promsal::fuente_vac() {
    if (RevHVA != "S") {
        leer_vac();
        return;
    }
    leer_hva();
    // The history is read once for each set of windows. leer_hva resets nothing, so a qualifying
    // row of the second set replaces the result of the first, and when none qualifies the first
    // result stays.
    if (leer_parametros_vac(true)) leer_hva();
}

// A vacation of mode "D": the hours from its leave (or the window's start, when later) to
// its return, valued at the grouping's value per hour. Each one replaces the one before.
void Promsal::valorar_horas_vac(rt::Date leave, rt::Date back) {
    const std::string employee = EMP.EMPLEADO.str(), type = EMP.TIPO_NOM.str(),
                      klass = EMP.CLASE_NOM.str(), grouping = AgrupVac.str();
    // Days before the averaging window are cut off and the return day is not counted: leave on 10
    // March, return on 25 March and a window from 15 March give 10 days, or 80 hours at 8 a day.
    FCHINIVAC = std::max(leave, FCHINI);
    if (FCHINIVAC.day_number() > 0)
        HrsVaca = (back - FCHINIVAC) * TNM.HRS_DIA;
    else
        HrsVaca = O_SALPRO(grouping, employee, type, klass, FiniVacH, FfinVacH, 1);
    if (HrsVaca <= 0) HrsVaca = 0;
    VlrVaca = O_SALPRO(grouping, employee, type, klass, FiniVacP, FfinVacP, 0);
    HrsVacT = O_SALPRO(grouping, employee, type, klass, FiniVacH, FfinVacH, 1);
    if (HrsVacT <= 0) {
        trace_line(" Revise las horas de las Vacaciones Prs:FiniVac " + trace_date(FiniVacP) +
                   " Prs:FfinVac " + trace_date(FfinVacP) + " Prs:AgrupVac " + AgrupVac.clip());
    } else {
        // O_SALPRO gives an amount with a last argument of 0 and hours with 1; 1,200,000 over 240
        // hours makes 5,000 an hour, so 80 vacation hours are worth 400,000.
        VlrVaca = VlrVaca / HrsVacT;
    }
    VlrVaca = VlrVaca * HrsVaca;
    // Hours without a value are dropped too, since the caller would otherwise enlarge its divisor
    // with nothing added to the amount.
    if (VlrVaca <= 0) {
        VlrVaca = 0;
        HrsVaca = 0;
    }
    if (debugging())
        debug(" VerVaca salida " + trace_date(leave) + " regreso " + trace_date(back) +
              " HrsVaca$ " + num_vacations_in_window(HrsVaca) + " VlrVaca$ " +
              num_vacations_in_window(VlrVaca) + " HrsVacT$ " + num_vacations_in_window(HrsVacT));
}

void Promsal::leer_vac() {
    rt::OpenedHere open(VAC);
    // Starting values for a minimum and a maximum; FC_R still at 0 after the loop means that no
    // row of mode "S" was counted.
    FC_S = 9999999;
    FC_R = 0;
    HrsVaca = 0;
    SQL = "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
          " VAC.ESTADO > " + FNSQLFMT(std::string(ESTADOVAC.clip())) + " ORDER BY VAC.ANO";
    if (debugging()) debug(" VerVaca " + SQL);
    if (!VAC.send_sql(SQL)) {
        rechazada(" ERROR VAC " + std::to_string(rt::error_code()) + " " + rt::driver_message() +
                      " " + SQL,
                  "las vacaciones");
        return;
    }
    const double h = TNM.HRS_DIA;
    while (VAC.next()) {
        // The query brings only the row's number, so the full row is fetched by key before its
        // fields are used; a row that cannot be fetched is passed over.
        if (!VAC.get(VAC.VACLLAVE0)) continue;
        const std::string estado = rt::clip(VAC.ESTADO.str());
        if (TpVac == "P") {
            if (estado < "3" && VAC.F_REG_R > F_FIN_w) {
                // ESTADOVAC was the filter of the query and now carries the answer. The SQL has
                // already been sent, and one match is enough to stop.
                ESTADOVAC = "X";
                break;
            }
        } else if (TpVac == "D") {
            if (estado != "3") continue;
            const bool inside = FiniBVac <= VAC.F_SAL_R && VAC.F_SAL_R <= FfinBVac;
            const bool second_inside = FiniBVac <= VAC.FSALR && VAC.FSALR <= FfinBVac;
            if (!inside && !(up_vacations_in_window(ACUHRSDIAS) == "S" && second_inside)) continue;
            // The return day is not a vacation day, so a return on the first day of the window
            // leaves nothing inside it.
            if (VAC.F_REG_R <= FCHINI) continue;
            valorar_horas_vac(VAC.F_SAL_R, VAC.F_REG_R);
        } else if (TpVac == "S") {
            if (estado.empty() || VAC.F_SAL_R < FiniVac || VAC.F_SAL_R > FfinVac) continue;
            // A vacation that ended within the leave window has no days beyond it for this pass.
            if (tipovac == "J" && VAC.F_REG_R <= FfinVac) continue;
            FC_S = std::min<double>(FC_S, VAC.F_SAL_R.day_number());
            FC_R = std::max<double>(FC_R, VAC.F_REG_R.day_number());
            // At 8 hours a day, pass "J" with a window ending 30 June and a return on 10 July adds
            // 10 days, 80 hours. In pass "D", leave on 3 December and return on 18 December add 15
            // days; leave on 22 December with a return after a window ending 31 December adds 10,
            // both ends counted.
            if (tipovac == "J")
                HrsVaca += (VAC.F_REG_R - FfinVac) * h;
            else if (VAC.F_REG_R <= FfinVac)
                HrsVaca += (VAC.F_REG_R - VAC.F_SAL_R) * h;
            else
                HrsVaca += (FfinVac - VAC.F_SAL_R + 1) * h;
        }
    }
    if (HrsVaca < 0) HrsVaca = 0;
    // Mode "D" has valued its rows inside the loop and mode "P" needs no value, so only a pass of
    // mode "S" that counted a row goes on.
    if (FC_R <= 0 || TpVac != "S") return;
    // The value per hour of the grouping over the pass's window, from the accumulations
    // or the current period's movement.
    const std::string employee = EMP.EMPLEADO.str(), grouping = AgrupVac.str();
    // Only "L" takes the movement, and those calls receive no dates; any other source, a blank one
    // included, is read over FiniVac to FfinVac.
    if (up_vacations_in_window(fuenteVac) != "L") {
        VlrVaca = O_SALPRO(grouping, employee, EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), FiniVac,
                           FfinVac, 0);
        HrsVacT = O_SALPRO(grouping, employee, EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), FiniVac,
                           FfinVac, 1);
    } else {
        VlrVaca = O_BASELQ(grouping, employee, 0, 0);
        HrsVacT = O_BASELQ(grouping, employee, 1, 0);
    }
    if (HrsVacT <= 0) {
        trace_line(" Revise las horas de las Vacaciones FiniVac$ " + trace_date(FiniVac) +
                   " FfinVac$ " + trace_date(FfinVac) + " Prs:AgrupVac " + AgrupVac.clip());
    } else {
        VlrVaca = VlrVaca / HrsVacT;
    }
    VlrVaca = VlrVaca * HrsVaca;
    if (VlrVaca <= 0) {
        VlrVaca = 0;
        HrsVaca = 0;
    }
    if (debugging())
        debug(" VerVaca pasada " + tipovac + " del " + trace_date(FiniVac) + " al " +
              trace_date(FfinVac) + " HrsVaca$ " + num_vacations_in_window(HrsVaca) + " VlrVaca$ " +
              num_vacations_in_window(VlrVaca));
}

// Rows come in order of ANO and each valued one replaces the one before, so the last year that
// qualifies decides the result.
void Promsal::leer_hva() {
    rt::OpenedHere open(HVA);
    SQL =
        "SELECT * FROM HVA  WHERE  HVA.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " ORDER BY HVA.ANO";
    if (debugging()) debug(" VerVaca " + SQL);
    if (!HVA.send_sql(SQL)) {
        rechazada(" ERROR HVA " + std::to_string(rt::error_code()) + " " + rt::driver_message() +
                      " " + SQL,
                  "la historia HVA");
        return;
    }
    while (HVA.next()) {
        if (TpVac == "P") break;  // the history plays no part in the projection check
        if (TpVac != "D") continue;
        const bool inside = FiniBVac <= HVA.F_SAL_R && HVA.F_SAL_R <= FfinBVac;
        // With ACUHRSDIAS at "S" the leave date may fall outside the window, and the return date
        // is the only test left.
        if (!inside && up_vacations_in_window(ACUHRSDIAS) != "S") continue;
        if (HVA.F_REG_R <= FCHINI) continue;
        valorar_horas_vac(HVA.F_SAL_R, HVA.F_REG_R);
    }
}

}  // namespace salary_average
