/*
 * Checks the rows of an office's file against the database and fills in the columns the file does
 * not carry. The functions work on the shared table buffers NVS, AMA and EMP, so the row's own
 * columns must be in the buffer before a call. A check reports a wrong row through row.fault and
 * still returns true; false is kept for a database read that failed. NVS holds two kinds of rows,
 * and reported_novelty and previous_novelty tell them apart, chiefly by whether EMPLEADO is
 * filled.
 */
#include "setup/import/contribution_novelties.h"

#include <string>

#include "common/contribution_novelty.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/nvs.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "setup/import/rows.h"

namespace import {

namespace {

// The month's calendar of the row's form type: its number, days and state; none when the
// month has no calendar.
bool read_calendar(Rows& rows) {
    // Callers read the columns by position: 0 is CNSCAT, 1 and 2 are the first and last day, 3 is
    // ESTADO. A change in the order of the SELECT has to be carried to each of them.
    return query("SELECT CNSCAT, F_INI, F_FIN, ESTADO FROM CAT WHERE ANO = " + lit(NVS.ANO.str()) +
                     " AND MES = " + lit(NVS.MES.str()) +
                     " AND TIPO_PLANILLA = " + lit(NVS.TIPO_PLANILLA.str()),
                 rows);
}

// The employee's affiliation on the row's service: administrator, branch, reported salary.
bool read_affiliation(Rows& rows) {
    // Read by position too: EMP_SS at 0, SUCURSAL at 1, SAL_REP at 2. The check uses the first two
    // and the completion the third.
    return query("SELECT EMP_SS, SUCURSAL, SAL_REP FROM ESE WHERE EMPLEADO = " +
                     lit(NVS.EMPLEADO.str()) + " AND SERVICIO = " + lit(NVS.SERVICIO.str()),
                 rows);
}

}  // namespace

// The calendar and the affiliation are judged one after the other without stopping at the first
// fault, so one pass can tell the office both things wrong with a row.
bool check_contribution_novelty(const RowCheck& row) {
    const std::string month = rt::month_words(NVS.ANO.clip(), NVS.MES.clip());
    Rows calendar;
    if (!read_calendar(calendar)) return false;
    if (calendar.empty()) {
        row.fault("MES", month + " no tiene calendario de autoliquidación de la planilla " +
                             NVS.TIPO_PLANILLA.clip() + " (lo escribe la apertura del año)");
    } else if (!calendar[0][3].empty()) {
        // Any text at all in ESTADO counts as closed; only a blank state lets the month take
        // novelties.
        row.fault("MES", "la autoliquidación de " + month + " (planilla " +
                             NVS.TIPO_PLANILLA.clip() + ") está cerrada: no toma novedades");
    } else {
        // The limits are the calendar's own dates, both included. With a calendar from 1 to 29
        // February 2024, a start on the 29th passes and one on 1 March is a fault, as is a missing
        // start, which is tested before the comparisons.
        const rt::Date first = rt::date_from_sql_text(calendar[0][1]);
        const rt::Date last = rt::date_from_sql_text(calendar[0][2]);
        if (!NVS.F_INI || NVS.F_INI < first || NVS.F_INI > last)
            row.fault("F_INI", "la novedad empieza el " + shown(NVS.F_INI) + ", fuera de " + month);
    }
    Rows affiliation;
    if (!read_affiliation(affiliation)) return false;
    if (affiliation.empty()) {
        row.fault("SERVICIO", "el empleado " + NVS.EMPLEADO.clip() +
                                  " no tiene afiliación en el servicio " + NVS.SERVICIO.clip());
    } else if (affiliation[0][0] != NVS.EMP_SS.clip() || affiliation[0][1] != NVS.SUCURSAL.clip()) {
        // Administrator and branch must both match: the right administrator with another branch is
        // still a fault. Only the first affiliation row is compared.
        row.fault("EMP_SS", "el empleado " + NVS.EMPLEADO.clip() +
                                " está afiliado en el servicio " + NVS.SERVICIO.clip() + " a " +
                                affiliation[0][0] + " en la sucursal " + affiliation[0][1] +
                                ", no a " + NVS.EMP_SS.clip() + " en " + NVS.SUCURSAL.clip());
    }
    return true;
}

// A missing calendar or affiliation puts 0 in its column instead of failing, because
// check_contribution_novelty already makes a fault of each. Only a failed read gives false.
bool complete_contribution_novelty() {
    Rows calendar, affiliation;
    if (!read_calendar(calendar) || !read_affiliation(affiliation)) return false;
    NVS.CNSCAT = calendar.empty() ? 0 : static_cast<std::int32_t>(rt::to_number(calendar[0][0]));
    NVS.SALARIO = affiliation.empty() ? 0 : rt::to_number(affiliation[0][2]);
    rt::OpenedHere emp(EMP);
    EMP.clear();
    // The key field has to be set after the clear and before the get, which looks the employee up
    // by it.
    EMP.EMPLEADO = NVS.EMPLEADO.str();
    if (!EMP.get(EMP.EMPLLAVE)) {
        // An employee the file names wrongly is refused by the check of its references.
        if (rt::error_code() != rt::kRecordNotFound) return false;
        // The "not found" error is expected here, so it is cleared lest later code take it for a
        // failure of its own. CNSCAT and SALARIO are already set by then; the document stays as it
        // was.
        rt::clear_error();
        return true;
    }
    // Reached only when EMP holds the employee just found. take_employee_fields receives no
    // arguments, so it belongs after the lookup and not before it.
    NVS.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
    contributions::take_employee_fields();
    return true;
}

// Never true together with previous_novelty, which asks for a blank EMPLEADO. A row with an
// employee but no form type is neither kind.
bool reported_novelty() {
    return !NVS.EMPLEADO.blank() && !NVS.TIPO_PLANILLA.blank();
}

bool check_declared_month(const RowCheck& row) {
    const std::string year = AMA.ANO.clip(), month = AMA.MES.clip();
    const bool digits = !year.empty() && year.find_first_not_of("0123456789") == std::string::npos;
    const double m = rt::to_number(month);
    if (!digits || year.size() != 4) row.fault("ANO", "'" + year + "' no es un año AAAA");
    // Length, range and digits are separate conditions because each stops something else: "7"
    // fails on its length, "13" and "00" on the range.
    if (month.size() != 2 || m < 1 || m > 12 ||
        month.find_first_not_of("0123456789") != std::string::npos)
        row.fault("MES", "'" + month + "' no es un mes de 01 a 12");
    // Both ends are allowed: 0 and 30 pass, 31 is a fault.
    if (AMA.DIAS_COT < 0 || AMA.DIAS_COT > 30)
        row.fault("DIAS_COT",
                  "'" + std::to_string(AMA.DIAS_COT) + "' no son los días de un mes (de 0 a 30)");
    const std::string named = rt::month_words(year, month);
    // What the system liquidated itself is its own: an import never writes over it.
    if (row.found && rt::to_number(row.old_value("CNSCAT")) != 0) {
        row.fault("MES", "la autoliquidación de " + named + " del empleado " + AMA.EMPLEADO.clip() +
                             " la liquidó el sistema: no se cambia por importación");
        // The fault is already recorded and the calendar's state would add nothing, so its query
        // is skipped. The result is still true, since no read failed.
        return true;
    }
    Rows calendar;
    if (!query("SELECT ESTADO FROM CAT WHERE ANO = " + lit(year) + " AND MES = " + lit(month) +
                   " AND TIPO_PLANILLA = 'I'",
               calendar))
        return false;
    if (!calendar.empty() && !calendar[0][0].empty())
        row.fault("MES", "la autoliquidación de " + named +
                             " está cerrada en el sistema: su historia es la que liquidó");
    return true;
}

bool complete_declared_month() {
    Rows employee;
    if (!query("SELECT DOCTO_IDENT FROM EMP WHERE EMPLEADO = " + lit(AMA.EMPLEADO.str()), employee))
        return false;
    // With no such employee the document is left as it was and the call still succeeds.
    if (!employee.empty()) AMA.DOCTO_IDENT = employee[0][0];
    return true;
}

// Month and start, code, and document are judged independently, so a row may gather faults from
// all three. Only the tests that need a valid month are skipped when the month is wrong.
bool check_previous_novelty(const RowCheck& row) {
    const std::string year = NVS.ANO.clip(), month = NVS.MES.clip();
    // check_year_month hands back nothing that is used here; an unchanged number of faults is the
    // sign that year and month can be turned into numbers.
    const std::size_t before = row.faults->size();
    row.check_year_month(year, month);
    if (row.faults->size() == before) {
        const long y = static_cast<long>(rt::to_long(year)),
                   m = static_cast<long>(rt::to_long(month));
        const std::string named = rt::month_words(year, month);
        // Day 0 of the next month stands for the last day of this one: February 2024 ends at
        // make_date(3, 0, 2024). December asks for month 13, so this relies on make_date carrying
        // such values over.
        if (!NVS.F_INI || NVS.F_INI < rt::make_date(m, 1, y) ||
            NVS.F_INI > rt::make_date(m + 1, 0, y))
            row.fault("F_INI", "la novedad empieza el " + shown(NVS.F_INI) + ", fuera de " + named);
        // The months from the system's first calendar on are its own: their novelties are
        // the month's, reported with their calendar.
        Rows first;
        // The earliest year's months come in order, so the first row is the system's first month,
        // whatever its form type.
        if (!query("SELECT ANO, MES FROM CAT WHERE ANO = (SELECT MIN(ANO) FROM CAT) ORDER BY MES",
                   first))
            return false;
        // Year and month are joined into one number to compare them in order. With a first
        // calendar in March 2024, February gives 202402 and passes, while March gives 202403 and
        // is a fault. With no calendars at all there is no limit.
        if (!first.empty() &&
            y * 100 + m >= rt::to_long(first[0][0]) * 100 + rt::to_long(first[0][1]))
            row.fault("MES", named + " es del sistema, cuya autoliquidación empieza en " +
                                 rt::month_words(first[0][0], first[0][1]) +
                                 ": sus novedades se importan con novedades-aportes");
    }
    Rows codes;
    if (!query("SELECT NOVED_ING, NOVED_RET, NOVED_TDA FROM PSS", codes)) return false;
    const std::string code = NVS.COD_NOVEDAD.clip();
    if (codes.empty()) {
        // Without the settings row there are no codes to compare with, so the fault names the
        // missing settings and not the row's code.
        row.fault("COD_NOVEDAD",
                  "faltan las opciones de la autoliquidación (PSS), que dan los "
                  "códigos del ingreso, el retiro y el traslado");
    } else if (code != codes[0][0] && code != codes[0][1] && code != codes[0][2]) {
        row.fault("COD_NOVEDAD", "'" + code + "' no es el ingreso (" + codes[0][0] +
                                     "), el retiro (" + codes[0][1] + ") ni el traslado (" +
                                     codes[0][2] + ") de las opciones de la autoliquidación");
    }
    Rows employee;
    // The row names no employee, so the document is the only way to him.
    if (!query("SELECT EMPLEADO FROM EMP WHERE DOCTO_IDENT = " + lit(NVS.DOCTO_IDENT.str()),
               employee))
        return false;
    if (employee.empty())
        row.fault("DOCTO_IDENT",
                  "el documento " + NVS.DOCTO_IDENT.clip() + " no es de ningún empleado (EMP)");
    return true;
}

// The zero CNSCAT matters as well: a novelty named by its document alone but tied to a calendar is
// not one of these.
bool previous_novelty() {
    return NVS.EMPLEADO.blank() && NVS.CNSCAT == 0;
}

}  // namespace import
