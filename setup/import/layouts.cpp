// The files a company is brought in by, in the order they go in: the employees first,
// then what hangs from each of them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/contributor_type.h"
#include "common/nit.h"
#include "common/structure.h"
#include "data/globals.h"
#include "data/history_period.h"
#include "data/roles.h"
#include "data/tables/acu.h"
#include "data/tables/aje.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/ase.h"
#include "data/tables/bco.h"
#include "data/tables/bct.h"
#include "data/tables/cad.h"
#include "data/tables/cbt.h"
#include "data/tables/ccf.h"
#include "data/tables/cch.h"
#include "data/tables/cco.h"
#include "data/tables/ccu.h"
#include "data/tables/ciu.h"
#include "data/tables/cpr.h"
#include "data/tables/cps.h"
#include "data/tables/cpt.h"
#include "data/tables/cpte.h"
#include "data/tables/ctb.h"
#include "data/tables/ctr.h"
#include "data/tables/cvr.h"
#include "data/tables/dct.h"
#include "data/tables/dep.h"
#include "data/tables/dfr.h"
#include "data/tables/dfrp.h"
#include "data/tables/ebe.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/empt.h"
#include "data/tables/ess.h"
#include "data/tables/esso.h"
#include "data/tables/esv.h"
#include "data/tables/fpf.h"
#include "data/tables/hsl.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/msp.h"
#include "data/tables/mtr.h"
#include "data/tables/nelc.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/pais.h"
#include "data/tables/pmcc.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/rlg.h"
#include "data/tables/sbc.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsv.h"
#include "data/tables/vsvv.h"
#include "data/weplo.h"
#include "electronic/annex.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "setup/import/blank_values.h"
#include "setup/import/books.h"
#include "setup/import/contribution_novelties.h"
#include "setup/import/csv.h"
#include "setup/import/definitions.h"
#include "setup/import/import.h"
#include "setup/import/integral.h"
#include "setup/import/inventory_movements.h"
#include "setup/import/law.h"
#include "setup/import/piece_rates.h"
#include "setup/import/retirements.h"
#include "setup/import/rows.h"
#include "setup/reference/files.h"

namespace import {

namespace {

bool policy_of(std::string_view concept_code, std::string& policy);
bool concept_number(std::string_view concept_code, std::string_view variable, double& value);
bool standard_row_guarded(const RowCheck& row, const char* type, const char* what,
                          const char* field, const std::string& code);
bool standard_row_guarded(const RowCheck& row, const rt::Table& table, const char* type,
                          const char* what, const std::vector<const char*>& fields,
                          bool removed = false);

// Each employee of the salary history points at its latest row, as the payroll reads the
// salary in force (of two rows of one date, the one added last).
bool point_at_salary_in_force(const std::vector<std::string>& employees) {
    rt::OpenedHere hsl(HSL);
    rt::OpenedHere emp(EMP);
    std::string last;
    for (const std::string& employee : employees) {
        if (employee == last) continue;
        last = employee;
        HSL.clear();
        if (!HSL.send_sql("SELECT * FROM HSL WHERE EMPLEADO = " + rt::sql_text_literal(employee) +
                          " ORDER BY F_AUMENTO DESC, CNSHSL DESC")) {
            return false;
        }
        if (!HSL.next()) continue;
        const std::int32_t row = HSL.CNSHSL;
        const rt::Date from = HSL.F_AUMENTO;
        EMP.clear();
        EMP.EMPLEADO = employee;
        if (!EMP.get(EMP.EMPLLAVE)) continue;
        if (EMP.CNSHSL == row && EMP.F_ULT_SALAR == from) continue;
        EMP.CNSHSL = row;
        EMP.F_ULT_SALAR = from;
        if (!EMP.put()) return false;
    }
    rt::clear_error();
    return true;
}

// A period of the calendar as the office names it: "2026-12-1 de la nómina 01/01".
std::string period_name(std::string_view type, std::string_view cls, std::string_view year,
                        std::string_view month, std::string_view period) {
    return rt::clip(year) + "-" + rt::clip(month) + "-" + rt::clip(period) + " de la nómina " +
           rt::clip(type) + "/" + rt::clip(cls);
}

// The payroll type and class of an employee (empty when he is not in EMP).
bool payroll_of(std::string_view employee, std::string& type, std::string& cls) {
    Rows rows;
    if (!query("SELECT TIPO_NOM, CLASE_NOM FROM EMP WHERE EMPLEADO = " + lit(employee), rows)) {
        return false;
    }
    type = rows.empty() ? "" : rows[0][0];
    cls = rows.empty() ? "" : rows[0][1];
    return true;
}

// A salary dated inside an open period that already computed its employee leaves the period
// to be computed again (as a retirement does): it is not closed until it is.
bool mark_salary_periods() {
    std::string type, cls;
    if (!payroll_of(HSL.EMPLEADO.clip(), type, cls)) return false;
    std::string again;
    if (!type.empty() && HSL.F_AUMENTO &&
        !computed_periods_past(HSL.EMPLEADO.clip(), type, cls, HSL.F_AUMENTO - 1, again))
        return false;
    HSL.PER_RELIQUIDAR = again;
    return true;
}

// The condition on a calendar row (CPR) that the system's payroll has movement in it: lines
// a run wrote (MLQ) or, with `accumulated`, accumulations of the period (ACU); with
// `employee`, his own.
std::string period_has_movement(bool accumulated, std::string_view employee = {}) {
    const std::string same =
        " WHERE {0}.TIPO_NOM = CPR.TIPO_NOM AND {0}.CLASE_NOM = CPR.CLASE_NOM"
        " AND {0}.ANO = CPR.ANO AND {0}.MES = CPR.MES AND {0}.PERIODO = "
        "CPR.PERIODO" +
        (employee.empty() ? std::string() : " AND {0}.EMPLEADO = " + lit(employee));
    auto of = [&same](const std::string& table) {
        std::string where = same;
        for (std::size_t at = where.find("{0}"); at != std::string::npos; at = where.find("{0}"))
            where.replace(at, 3, table);
        return "EXISTS (SELECT 1 FROM " + table + where + ")";
    };
    return accumulated ? "(" + of("MLQ") + " OR " + of("ACU") + ")" : of("MLQ");
}

// What to do with a record whose days a closed period paid: the period reopened, the record
// in it, and the period computed again.
std::string reopen_to_record(std::string_view what) {
    return "reábralo (nomina close-payroll --reabrir), registre " + std::string(what) +
           " y liquídelo de nuevo (nomina payroll)";
}

// A fault for every closed period of the payroll that the days from `first` to `last` touch
// and that the system paid (its movement or accumulations are there): a closed period of the
// calendar before the first payroll here, without either, and a month of the former
// system's history take the records of those days as history. `onward`: the days from
// `first` on, without end; `remedy`: what the office does instead; `paid_him`: only the
// periods that paid the employee.
bool refuse_closed(const RowCheck& row, std::string_view employee, const char* field,
                   rt::Date first, rt::Date last, const char* what, bool onward = false,
                   const std::string& remedy = {}, bool paid_him = false) {
    if (!first) return true;
    if (onward) last = rt::make_date(12, 31, 9999);
    if (!last || last < first) last = first;
    std::string type, cls;
    if (!payroll_of(employee, type, cls)) return false;
    Rows rows;
    if (!query("SELECT ANO, MES, PERIODO FROM CPR WHERE TIPO_NOM = " + lit(type) +
                   " AND CLASE_NOM = " + lit(cls) + " AND ESTADO <> '' AND F_INI <= " +
                   lit(rt::sql_date_text(last)) + " AND F_FIN >= " + lit(rt::sql_date_text(first)) +
                   " AND COALESCE(DESCRIPCION, '') <> " + lit(kHistoryPeriod) + " AND " +
                   period_has_movement(true, paid_him ? employee : std::string_view()) +
                   " ORDER BY F_INI",
               rows)) {
        return false;
    }
    if (!rows.empty()) {
        row.fault(field, std::string(what) + " del " + shown(first) +
                             (last != first && !onward ? " al " + shown(last) : std::string()) +
                             " cae en el periodo cerrado " +
                             period_name(type, cls, rows[0][0], rows[0][1], rows[0][2]) +
                             ": un periodo cerrado no recibe cambios" +
                             (remedy.empty() ? std::string() : "; " + remedy));
    }
    return true;
}

// The period a row names (year, month and period of a payroll), which must be in the
// calendar and open; its days in `first` and `last`.
bool named_period(const RowCheck& row, std::string_view type, std::string_view cls,
                  std::string_view year, std::string_view month, std::string_view period,
                  const char* month_field, rt::Date& first, rt::Date& last, bool& good) {
    good = false;
    const std::string m = rt::clip(month);
    const long n = static_cast<long>(rt::to_number(m));
    if (m.empty() || m.find_first_not_of("0123456789") != std::string::npos || n < 1 || n > 12) {
        row.fault(month_field, "el mes '" + m + "' no existe (1 a 12)");
        return true;
    }
    const std::string mm = n < 10 ? "0" + std::to_string(n) : std::to_string(n);
    Rows rows;
    if (!query("SELECT F_INI, F_FIN, ESTADO FROM CPR WHERE TIPO_NOM = " + lit(type) +
                   " AND CLASE_NOM = " + lit(cls) + " AND ANO = " + lit(year) +
                   " AND MES = " + lit(mm) + " AND PERIODO = " + lit(period),
               rows)) {
        return false;
    }
    const std::string name = period_name(type, cls, year, mm, period);
    if (rows.empty()) {
        row.fault({}, "el periodo " + name + " no existe en el calendario de nómina (CPR)");
        return true;
    }
    first = rt::date_from_sql_text(rows[0][0]);
    last = rt::date_from_sql_text(rows[0][1]);
    if (!rows[0][2].empty()) {
        row.fault({}, "el periodo " + name + " está cerrado: un periodo cerrado no recibe cambios");
        return true;
    }
    good = true;
    return true;
}

// An employee's contributor type is one in force when his payroll is computed: on the first
// day of the first open period of his payroll (today when its calendar has none yet), or on
// his hire or retirement date when that period is before or after his employment.
bool check_type_in_force(const RowCheck& row) {
    const std::string type = EMP.TIPO_COTIZANTE.clip();
    if (type.empty()) return true;
    Rows rows;
    if (!query("SELECT MIN(F_INI) FROM CPR WHERE TIPO_NOM = " + lit(EMP.TIPO_NOM.str()) +
                   " AND CLASE_NOM = " + lit(EMP.CLASE_NOM.str()) + " AND ESTADO = ''",
               rows)) {
        return false;
    }
    const rt::Date open = rows.empty() ? rt::no_date : rt::date_from_sql_text(rows[0][0]);
    rt::Date day = open ? open : rt::today();
    std::string when = open ? "el primer periodo abierto de su nómina" : "hoy";
    if (EMP.F_RETIRO && EMP.F_RETIRO < day) {
        day = EMP.F_RETIRO;
        when = "su retiro";
    } else if (EMP.F_INGRESO && EMP.F_INGRESO > day) {
        day = EMP.F_INGRESO;
        when = "su ingreso";
    }
    const std::string why = contributions::contributor_type_out_of_force(type, day);
    if (!why.empty()) {
        row.fault("TIPO_COTIZANTE", why + " (" + when + ", " + shown(day) + "): dele a " +
                                        EMP.EMPLEADO.clip() +
                                        " el tipo vigente; la tabla TCOT dice desde y hasta "
                                        "cuándo rige cada uno (F_DESDE, F_HASTA)");
    }
    return true;
}

// An employee keeps his identity document, name and hire date once a period computed or
// closed him, unless the office replaces them; no two employments of one identity document
// at once (a rehire after the retirement is another employment).
bool check_employee(const RowCheck& row) {
    const std::string code = EMP.EMPLEADO.clip();
    // His payroll class is one of his payroll type's.
    Rows classes;
    if (!query("SELECT CLASE_NOM, DESCRIPCION FROM NOM WHERE TIPO_NOM = " +
                   lit(EMP.TIPO_NOM.str()) + " ORDER BY CLASE_NOM",
               classes)) {
        return false;
    }
    bool of_type = false;
    std::string list;
    for (const auto& c : classes) {
        of_type = of_type || rt::same_upper(c[0], EMP.CLASE_NOM.clip());
        list += (list.empty() ? "" : ", ") + c[0] + (c[1].empty() ? "" : " " + c[1]);
    }
    if (!of_type) {
        row.fault("CLASE_NOM", "'" + EMP.CLASE_NOM.clip() + "' no es una clase de la nómina " +
                                   EMP.TIPO_NOM.clip() + " (NOM): " +
                                   (list.empty() ? std::string("el tipo no tiene clases; "
                                                               "impórtelas antes con clases-nomina")
                                                 : "los valores son " + list));
    }
    if (EMP.F_RETIRO && EMP.F_INGRESO && EMP.F_RETIRO < EMP.F_INGRESO)
        row.fault("F_RETIRO", retirement_before_hire(code, EMP.F_RETIRO, EMP.F_INGRESO));
    if (row.found) {
        Rows rows;
        if (!query("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = " + lit(code), rows)) return false;
        bool paid = !rows.empty() && rows[0][0] != "0";
        if (!paid) {
            if (!query("SELECT COUNT(*) FROM ACU WHERE EMPLEADO = " + lit(code), rows))
                return false;
            paid = !rows.empty() && rows[0][0] != "0";
        }
        for (const char* field : {"DOCTO_IDENT", "NOMBRE", "APELLIDO", "F_INGRESO"}) {
            const std::string was = rt::clip(row.old_value(field));
            const std::string now = rt::clip(EMP.field_text(*EMP.field(field)));
            if (!paid || was == now) continue;
            // Only --reemplazar gets here with a change: it is kept in the trace.
            rt::append_trace_line("Importación EMP: empleado " + code + " con periodos " +
                                  "liquidados, " + field + " cambia de '" + was + "' a '" + now +
                                  "' (--reemplazar)");
        }
    }
    if (!check_type_in_force(row)) return false;
    const std::string document = EMP.DOCTO_IDENT.clip();
    if (document.empty()) return check_integral_employee(row);
    Rows others;
    if (!query("SELECT EMPLEADO, F_INGRESO, F_RETIRO FROM EMP WHERE DOCTO_IDENT = " +
                   lit(document) + " AND EMPLEADO <> " + lit(code) + " ORDER BY EMPLEADO",
               others)) {
        return false;
    }
    const rt::Date hired = EMP.F_INGRESO, retired = EMP.F_RETIRO;
    for (const auto& other : others) {
        const rt::Date other_hired = rt::date_from_sql_text(other[1]);
        const rt::Date other_retired = rt::date_from_sql_text(other[2]);
        // Two employments apart: one ended before the other began.
        const bool apart = (other_retired && other_retired < hired) ||
                           (retired && other_hired && retired < other_hired);
        if (apart) continue;
        row.fault("DOCTO_IDENT", "el documento " + document + " ya es del empleado activo " +
                                     other[0] + " (ingreso " + shown(other_hired) +
                                     "): una persona no tiene dos contratos a la vez; un "
                                     "reingreso va después de la fecha de retiro");
        break;
    }
    return check_integral_employee(row);
}

// A novelty goes in an open period of the calendar, dated inside it.
bool check_novelty(const RowCheck& row) {
    rt::Date first = rt::no_date, last = rt::no_date;
    bool good = false;
    if (!named_period(row, NVN.TIPO_NOM.str(), NVN.CLASE_NOM.str(), NVN.ANO.str(), NVN.MES.str(),
                      NVN.PERIODO.str(), "MES", first, last, good)) {
        return false;
    }
    // A garnishment novelty names an order of the employee's (by its code) and takes no more
    // of the pay than the law lets its concept take.
    std::string policy;
    if (!policy_of(NVN.CONCEPTO.clip(), policy)) return false;
    if (policy == "LQ027") {
        double most = 0;
        if (!concept_number(NVN.CONCEPTO.clip(), "PorcMaxLey", most)) return false;
        if (most > 0 && NVN.VALOR > most) {
            row.fault("VALOR", "el embargo de " + rt::num_text(NVN.VALOR) + " % pasa del " +
                                   rt::num_text(most) + " % que el concepto " +
                                   NVN.CONCEPTO.clip() +
                                   " permite por ley (art. 155 y 156 del CST)");
        }
        Rows orders;
        const std::string order = NVN.N_PRESTAMO.clip();
        if (!query("SELECT COUNT(*) FROM EBE WHERE EMPLEADO = " + lit(NVN.EMPLEADO.clip()) +
                       " AND (EMBARGO = " + lit(order) +
                       " OR CAST(CNSEBE AS VARCHAR(12)) = " + lit(order) + ")",
                   orders)) {
            return false;
        }
        if (orders.empty() || orders[0][0] == "0") {
            row.fault("N_PRESTAMO", "'" + order + "' no es una orden de embargo del empleado " +
                                        NVN.EMPLEADO.clip() +
                                        " (EBE): impórtela antes con embargos");
        }
    }
    // Piecework names the labour whose rate pays its units.
    if (!check_novelty_labour(row, NVN.CONCEPTO.clip(), NVN.LABOR.clip())) return false;
    if (good && (NVN.F_NOVEDAD < first || NVN.F_NOVEDAD > last)) {
        row.fault("F_NOVEDAD", shown(NVN.F_NOVEDAD) + " está fuera del periodo " +
                                   period_name(NVN.TIPO_NOM.str(), NVN.CLASE_NOM.str(),
                                               NVN.ANO.str(), NVN.MES.str(), NVN.PERIODO.str()) +
                                   " (" + shown(first) + " a " + shown(last) + ")");
    }
    return true;
}

// A salary in force on a day of a closed period that paid the employee would change what it
// paid: refused, from its date until his next salary (of the database or the file). A hire
// or a veteran recorded after a fortnight closed without him is no change to it, nor is the
// history of an employee the database held no earlier salary of before the file (the
// periods paid him before it was recorded).
bool refuse_closed_salary(const RowCheck& row) {
    const std::string employee = HSL.EMPLEADO.clip();
    if (!HSL.F_AUMENTO) return true;
    const std::string from = lit(rt::sql_date_text(HSL.F_AUMENTO));
    // The file's own dates of the employee's salaries.
    std::vector<rt::Date> in_file;
    if (row.file_column) {
        const std::vector<std::string> codes = row.file_column("EMPLEADO");
        const std::vector<std::string> froms = row.file_column("F_AUMENTO");
        for (std::size_t i = 0; i < codes.size() && i < froms.size(); ++i)
            if (rt::trim(codes[i]) == employee && !froms[i].empty())
                in_file.push_back(rt::date_from_sql_text(froms[i]));
    }
    if (!row.found) {
        Rows earlier;
        if (!query("SELECT F_AUMENTO FROM HSL WHERE EMPLEADO = " + lit(employee) +
                       " AND F_AUMENTO < " + from,
                   earlier))
            return false;
        bool before_file = false;
        for (const std::vector<std::string>& r : earlier) {
            const rt::Date d = rt::date_from_sql_text(r[0]);
            before_file =
                before_file || std::find(in_file.begin(), in_file.end(), d) == in_file.end();
        }
        if (!before_file) return true;
    }
    Rows next;
    if (!query("SELECT MIN(F_AUMENTO) FROM HSL WHERE EMPLEADO = " + lit(employee) +
                   " AND F_AUMENTO > " + from,
               next))
        return false;
    rt::Date until =
        next.empty() || next[0][0].empty() ? rt::no_date : rt::date_from_sql_text(next[0][0]);
    for (const rt::Date d : in_file)
        if (d && HSL.F_AUMENTO < d && (!until || d < until)) until = d;
    return refuse_closed(row, employee, "F_AUMENTO", HSL.F_AUMENTO, until ? until - 1 : until,
                         "el salario", !until,
                         "féchelo el primer día del periodo abierto y pague la diferencia de "
                         "los días cerrados con una novedad",
                         true);
}

// A salary is no change to a closed period, and an integral one is the law's.
bool check_salary(const RowCheck& row) {
    if (!refuse_closed_salary(row)) return false;
    return check_integral_salary(row);
}

// The last day of an absence of whole days from its first one, a day per workday of hours.
rt::Date absence_last_day() {
    const double per_day = APE.HRS_DIA > 0 ? APE.HRS_DIA : 0;
    long days = per_day > 0 ? static_cast<long>((APE.HORAS + per_day - 0.001) / per_day) : 1;
    if (days < 1) days = 1;
    return APE.F_INI + days - 1;
}

bool check_absence(const RowCheck& row) {
    return refuse_closed(row, APE.EMPLEADO.str(), "F_INI", APE.F_INI, absence_last_day(),
                         "la ausencia", false, reopen_to_record("la ausencia"));
}

// The open periods of the employee's payroll that already computed him and that the days
// from `first` to `last` touch ("|2027011|", blank when none): a row of those days recorded
// now leaves them to be computed again, as a salary does.
bool computed_periods_touched(std::string_view employee, rt::Date first, rt::Date last,
                              std::string& again) {
    again.clear();
    if (!first) return true;
    std::string type, cls;
    if (!payroll_of(employee, type, cls)) return false;
    if (type.empty()) return true;
    return computed_periods_past(std::string(employee), type, cls, first - 1, again, {},
                                 last < first ? first : last);
}

bool mark_absence_periods() {
    std::string again;
    if (!computed_periods_touched(APE.EMPLEADO.clip(), APE.F_INI, absence_last_day(), again))
        return false;
    APE.PER_RELIQUIDAR = again;
    return true;
}

bool mark_incapacity_periods() {
    std::string again;
    if (!computed_periods_touched(INE.EMPLEADO.clip(), INE.F_INI, INE.F_FIN, again)) return false;
    INE.PER_RELIQUIDAR = again;
    return true;
}

// An incapacity of a general illness pays its days at no less than the law's share of each:
// its days counted from the first day of the incapacity it prolongs (FECHA_ANT), the days of
// that one and of its prorogations before it included.
bool incapacity_meets_law(const RowCheck& row) {
    Rows type;
    if (!query("SELECT PORCENT, ORIGEN FROM INC WHERE INCAPC = " + lit(INE.INCAPC.clip()), type))
        return false;
    if (type.empty() || !rt::clip(type[0][1]).empty()) return true;
    long before = 0;
    if (rt::upper(INE.TIPO_I.clip()) == "P" && INE.FECHA_ANT) {
        const std::string first = lit(rt::sql_date_text(INE.FECHA_ANT));
        Rows chain;
        if (!query("SELECT F_INI, F_FIN FROM INE WHERE EMPLEADO = " + lit(INE.EMPLEADO.clip()) +
                       " AND N_INCAPC <> " + lit(INE.N_INCAPC.clip()) + " AND ((F_INI = " + first +
                       " AND COALESCE(TIPO_I, '') <> 'P') OR (TIPO_I = 'P' AND FECHA_ANT = " +
                       first + " AND F_INI < " + lit(rt::sql_date_text(INE.F_INI)) + "))",
                   chain))
            return false;
        for (const std::vector<std::string>& r : chain) {
            const rt::Date from = rt::date_from_sql_text(r[0]), to = rt::date_from_sql_text(r[1]);
            if (from && to && to >= from) before += to - from + 1;
        }
        // Its first incapacity not recorded: the days since its first day.
        if (chain.empty() && INE.F_INI > INE.FECHA_ANT) before = INE.F_INI - INE.FECHA_ANT;
    }
    LawWeighing w;
    w.key = "INC_GENERAL_DIAS";
    w.unit = LawUnit::Percent;
    w.by_day = true;
    w.from = INE.F_INI;
    w.until = INE.F_FIN ? INE.F_FIN : INE.F_INI;
    w.low = static_cast<double>(before + 1);
    w.high = static_cast<double>(before + 1 + (w.until - INE.F_INI));
    std::vector<Fault> faults;
    RowCheck weighed = row;
    weighed.faults = &faults;
    const double share = rt::to_number(type[0][0]);
    if (!meets_law(weighed, "INCAPC", share, w)) {
        for (const Fault& f : faults) {
            const std::size_t law = f.message.find("de la ley: ");
            row.fault("INCAPC", "el tipo " + INE.INCAPC.clip() + " paga los días " +
                                    rt::num_text(w.low) + " a " + rt::num_text(w.high) +
                                    " de la incapacidad al " + rt::num_text(share) +
                                    " %, por debajo " +
                                    (law == std::string::npos ? f.message : f.message.substr(law)));
        }
    }
    return true;
}

bool check_incapacity(const RowCheck& row) {
    if (INE.F_FIN && INE.F_FIN < INE.F_INI) {
        row.fault("F_FIN", shown(INE.F_FIN) + " es anterior al primer día " + shown(INE.F_INI));
        return true;
    }
    if (!incapacity_meets_law(row)) return false;
    return refuse_closed(row, INE.EMPLEADO.str(), "F_INI", INE.F_INI, INE.F_FIN, "la incapacidad",
                         false, reopen_to_record("la incapacidad"));
}

// The days a vacation keeps the employee off: from his leaving to the day before his return,
// or to the last day paid in money.
void vacation_days(rt::Date& leaves, rt::Date& back) {
    leaves = VAC.F_SAL_R ? VAC.F_SAL_R : VAC.F_SAL_P;
    back = VAC.F_REG_R ? VAC.F_REG_R - 1 : leaves;
    if (VAC.F_FD && !VAC.F_REG_R) back = VAC.F_FD;
}

// A vacation the payroll reads (its state 1, 2 or 3) whose days fall in open periods that
// already computed the employee leaves them to be computed again, as a salary does.
bool mark_vacation_periods() {
    VAC.PER_RELIQUIDAR = "";
    const std::string state = VAC.ESTADO.clip();
    if (state != "1" && state != "2" && state != "3") return true;
    rt::Date leaves, back;
    vacation_days(leaves, back);
    std::string again;
    if (!computed_periods_touched(VAC.EMPLEADO.clip(), leaves, back, again)) return false;
    VAC.PER_RELIQUIDAR = again;
    return true;
}

// A vacation paid in a period names an open one of the employee's payroll, and its days
// off fall in no closed period.
bool check_vacation(const RowCheck& row) {
    const std::string employee = VAC.EMPLEADO.clip();
    if (!VAC.ANOP.blank() || !VAC.MESP.blank() || !VAC.PRDP.blank()) {
        std::string type, cls;
        if (!payroll_of(employee, type, cls)) return false;
        rt::Date first = rt::no_date, last = rt::no_date;
        bool good = false;
        if (!named_period(row, type, cls, VAC.ANOP.str(), VAC.MESP.str(), VAC.PRDP.str(), "MESP",
                          first, last, good)) {
            return false;
        }
    }
    rt::Date leaves, back;
    vacation_days(leaves, back);
    return refuse_closed(row, employee, "F_SAL_R", leaves, back, "la vacación", false,
                         reopen_to_record("la vacación"));
}

// A loan brought in part paid: what it paid already (ACUM_PAG) never above what it pays back
// in all (MONTO_T), and the instalments already taken (CUOTAS_PAG) never more than its
// instalments (PLAZO).
bool check_loan(const RowCheck& row) {
    if (MSP.ACUM_PAG > MSP.MONTO_T) {
        row.fault("ACUM_PAG", "lo ya pagado (" + rt::num_text(MSP.ACUM_PAG) +
                                  ") pasa del total a pagar MONTO_T (" + rt::num_text(MSP.MONTO_T) +
                                  ")");
    }
    if (MSP.PLAZO > 0 && MSP.CUOTAS_PAG > MSP.PLAZO) {
        row.fault("CUOTAS_PAG", "las cuotas ya descontadas (" + std::to_string(MSP.CUOTAS_PAG) +
                                    ") pasan de las del préstamo PLAZO (" +
                                    std::to_string(MSP.PLAZO) + ")");
    }
    return true;
}

// A risk class pays at a rate the law allows, in thousandths (3.48 to 87: 0.348 % of the
// lowest class I to 8.7 % of class V), and its economic activity is the seven digits the
// PILA file carries: the class, the four of the CIIU and the two the table adds, all or none.
bool check_risk_class(const RowCheck& row) {
    if (!standard_row_guarded(row, CTR, "CTR", "la clase de riesgo", {"CODIGO_CT"})) return false;
    if (CTR.APORTE < 3.48 || CTR.APORTE > 87) {
        row.fault("APORTE", "la tarifa " + rt::num_text(CTR.APORTE) +
                                " no es de una clase de riesgo: va en milésimas, de 3.48 "
                                "(0,348 % de la clase I) a 87 (8,7 % de la clase V)");
    }
    const std::string cls = CTR.CLASE_RIESGO.clip();
    const std::string ciiu = CTR.CODIGOCIIU.clip();
    const std::string extra = CTR.CODIGOADIC.clip();
    if (!cls.empty() && (cls.size() != 1 || cls < "1" || cls > "5")) {
        row.fault("CLASE_RIESGO", "la clase de riesgo '" + cls + "' no existe (1 a 5)");
    }
    if (!ciiu.empty() && (ciiu.size() != 4 || !all_digits(ciiu))) {
        row.fault("CODIGOCIIU", "'" + ciiu + "' no es un código CIIU: son 4 dígitos");
    }
    if (!extra.empty() && (extra.size() != 2 || !all_digits(extra))) {
        row.fault("CODIGOADIC",
                  "'" + extra + "' no son los dígitos adicionales de la actividad: son 2");
    }
    if ((!ciiu.empty() || !extra.empty()) && (cls.empty() || ciiu.empty() || extra.empty())) {
        row.fault({},
                  "la actividad económica va completa: CLASE_RIESGO, CODIGOCIIU y "
                  "CODIGOADIC (7 dígitos en la planilla), o ninguno de ellos");
    }
    return true;
}

// A contributor type says what it pays of each subsystem in a letter of its own: health
// shared, the employer's alone or none; pension, risks and the family fund paid or not, the
// social benefits earned or not (blank: paid, earned).
bool check_contributor_type(const RowCheck& row) {
    if (!standard_row_guarded(row, TCOT, "TCOT", "el tipo de cotizante", {"TIPO_COTIZANTE"}))
        return false;
    const auto letter = [&row](const char* field, const std::string& given,
                               std::string_view allowed, const char* meaning) {
        const std::string value = rt::upper(given);
        if (value.empty() || (value.size() == 1 && allowed.find(value) != std::string::npos))
            return;
        row.fault(field, "'" + given + "' no es un valor de " + field + ": " + meaning);
    };
    // The codes the PILA file writes for the type, two digits each.
    const auto two_digits = [&row](const char* field, const std::string& code) {
        if (code.empty() || (code.size() == 2 && all_digits(code))) return;
        row.fault(field, "'" + code + "' no es un código de la planilla: dos dígitos, como 01");
    };
    two_digits("COD_TIPO", TCOT.COD_TIPO.clip());
    two_digits("COD_SUBTIPO", TCOT.COD_SUBTIPO.clip());
    letter("SALUD", TCOT.SALUD.clip(), "SEN",
           "S compartida con el trabajador, E solo del empleador, N no aporta");
    letter("PENSION", TCOT.PENSION.clip(), "SN", "S aporta, N no aporta");
    letter("RIESGOS", TCOT.RIESGOS.clip(), "SN", "S aporta, N no aporta");
    letter("CAJA", TCOT.CAJA.clip(), "SN", "S aporta a la caja de compensación, N no aporta");
    letter("PRESTACIONES", TCOT.PRESTACIONES.clip(), "SN",
           "S causa cesantías, sus intereses y prima de servicios, N no los causa");
    if (TCOT.F_DESDE && TCOT.F_HASTA && TCOT.F_HASTA < TCOT.F_DESDE) {
        row.fault("F_HASTA", shown(TCOT.F_HASTA) + " es anterior a F_DESDE " + shown(TCOT.F_DESDE) +
                                 ": el tipo rige desde los periodos de F_DESDE hasta los de "
                                 "F_HASTA");
    }
    // The base's cap, when the type gives one, is the law's.
    if (TCOT.TOPE_SMLV != 0)
        meets_law(row, "TOPE_SMLV", TCOT.TOPE_SMLV,
                  from_today("TOPE_IBC", Lawful::Neither, LawUnit::MinimumWages));
    if (TCOT.COT_PARAFISCALES != 0 && TCOT.COT_PARAFISCALES != 1) {
        row.fault("COT_PARAFISCALES",
                  "'" + rt::num_text(TCOT.COT_PARAFISCALES) +
                      "' no es un valor de COT_PARAFISCALES: 1 aporta a la caja, al SENA y al "
                      "ICBF, 0 no");
    }
    return true;
}

// A yearly legal value is a year's and a key's (one word): the minimum wage (its three
// values), the transport subsidy, the tax value unit.
bool check_yearly_value(const RowCheck& row) {
    const std::string year = ESSO.ANO.clip();
    if (year.size() != 4 || !all_digits(year) || year < "1990") {
        row.fault("ANO", "'" + year + "' no es un año AAAA (desde 1990)");
    }
    const std::string key = ESSO.SERVICIO.clip();
    if (key.empty() || key.find(' ') != std::string::npos) {
        row.fault("SERVICIO", "'" + key + "' no es una clave de valor legal: una palabra");
    }
    if (ESSO.VALOR1 <= 0) {
        row.fault("VALOR1", "'" + rt::num_text(ESSO.VALOR1) + "' no es un valor del año: más de 0");
        return true;
    }
    // The year's minimum wage and transport subsidy are its decree's or more (a decree
    // later than the law's files); the company's and the agreement's minimum wages, when
    // given, never below the legal one; the year's UVT is its resolution's.
    const long y = std::atol(year.c_str());
    if (y < 1900) return true;
    LawWeighing w;
    w.key = rt::upper(key);
    w.unit = LawUnit::Pesos;
    w.from = rt::make_date(1, 1, y);
    w.until = rt::make_date(12, 31, y);
    if (w.key == "UVT") {
        const bool resolved =
            std::any_of(law_values().begin(), law_values().end(),
                        [&](const LawValue& v) { return v.key == "UVT" && v.from == w.from; });
        if (resolved) w.lawful = Lawful::Neither;
    } else if (w.key != "SALARIOS" && w.key != "SUBTRANSP") {
        return true;
    }
    meets_law(row, "VALOR1", ESSO.VALOR1, w);
    if (w.key != "SALARIOS") return true;
    if (ESSO.VALOR2 != 0) meets_law(row, "VALOR2", ESSO.VALOR2, w);
    if (ESSO.VALOR3 != 0) meets_law(row, "VALOR3", ESSO.VALOR3, w);
    return true;
}

// A surcharge of the law is a percentage of the ordinary hour (the hour night work starts
// at for INI_NOCHE, the withholding's figures in UVT for the keys "RTF_"), in force from
// its date.
bool check_legal_rate(const RowCheck& row) {
    const std::string key = rt::upper(RLG.CLAVE.clip());
    if (key.empty() || key.find_first_of(" +") != std::string::npos) {
        row.fault("CLAVE", "'" + RLG.CLAVE.clip() +
                               "' no es una clave de recargo: una palabra, sin espacios ni '+'");
    }
    if (!RLG.F_DESDE) row.fault("F_DESDE", "falta la fecha desde la que rige");
    // The withholding's figures are amounts in UVT (or a share): no surcharge's range.
    const bool withholding = key.rfind("RTF_", 0) == 0;
    if (withholding && RLG.VALOR < 0) {
        row.fault("VALOR", "'" + rt::num_text(RLG.VALOR) + "' no es un valor de la retención");
        return true;
    }
    if (!withholding && (key == "INI_NOCHE" ? RLG.VALOR < 0 || RLG.VALOR >= 24
                                            : RLG.VALOR < 0 || RLG.VALOR > 300)) {
        row.fault("VALOR",
                  "'" + rt::num_text(RLG.VALOR) +
                      (key == "INI_NOCHE" ? "' no es una hora del día (0 a 23)"
                                          : "' no es un recargo: un porcentaje de 0 a 300"));
        return true;
    }
    if (!RLG.F_DESDE) return true;
    // The row is in force from its date until the key's next row: no day of it may pay less
    // than the law in force that day (night work may start earlier than the law's hour, never
    // later).
    Rows next;
    if (!query("SELECT MIN(F_DESDE) FROM RLG WHERE CLAVE = " + lit(RLG.CLAVE.clip()) +
                   " AND F_DESDE > " + lit(rt::sql_date_text(RLG.F_DESDE)),
               next)) {
        return false;
    }
    rt::Date until =
        next.empty() || next[0][0].empty() ? rt::no_date : rt::date_from_sql_text(next[0][0]);
    // Or until the key's next row in the file, not yet written.
    if (row.file_column) {
        const std::vector<std::string> keys = row.file_column("CLAVE");
        const std::vector<std::string> froms = row.file_column("F_DESDE");
        for (std::size_t i = 0; i < keys.size() && i < froms.size(); ++i) {
            if (rt::upper(rt::trim(keys[i])) != key || froms[i].empty()) continue;
            const rt::Date from = rt::date_from_sql_text(froms[i]);
            if (from && RLG.F_DESDE < from && (!until || from < until)) until = from;
        }
    }
    // The withholding's figures are the law's on every day the row is in force, a share of
    // them a percentage.
    if (withholding) {
        const bool share = key == "RTF_APV" || key == "RTF_DEPP" || key == "RTF_PORC";
        if (share && !percentage(row, "VALOR", RLG.VALOR)) return true;
        LawWeighing w;
        w.key = key;
        w.lawful = Lawful::Neither;
        w.unit = share ? LawUnit::Percent : LawUnit::Uvt;
        w.from = RLG.F_DESDE;
        w.until = until ? until - 1 : rt::no_date;
        meets_law(row, "VALOR", RLG.VALOR, w);
        return true;
    }
    // The month's hours are a most: an office may work fewer, never more for the same salary.
    if (key == "HORAS_MES") {
        LawWeighing w;
        w.key = key;
        w.lawful = Lawful::Less;
        w.unit = LawUnit::Hours;
        w.from = RLG.F_DESDE;
        w.until = until ? until - 1 : rt::no_date;
        meets_law(row, "VALOR", RLG.VALOR, w);
        return true;
    }
    const std::vector<LawValue>& law = law_values();
    const bool hour = key == "INI_NOCHE";
    for (std::size_t i = 0; i < law.size(); ++i) {
        if (law[i].key != key) continue;
        rt::Date law_until = rt::no_date;
        for (std::size_t j = i + 1; j < law.size() && !law_until; ++j)
            if (law[j].key == key) law_until = law[j].from;
        const bool meets =
            (!until || law[i].from < until) && (!law_until || law_until > RLG.F_DESDE);
        if (!meets || (hour ? RLG.VALOR <= law[i].value : RLG.VALOR >= law[i].value)) continue;
        row.fault("VALOR", "'" + rt::num_text(RLG.VALOR) +
                               (hour ? "' empieza la noche después de la hora de la ley: "
                                     : "' está por debajo del recargo de la ley: ") +
                               rt::num_text(law[i].value) + (hour ? ":00" : " %") + " desde el " +
                               shown(law[i].from) + " (" + law[i].source + ")" +
                               (until ? ", y esta fila rige hasta el " + shown(until - 1) : ""));
        break;
    }
    return true;
}

// A letter field that takes one of a few values (blank among them when `blank` says so).
void one_of(const RowCheck& row, const char* field, const std::string& given,
            std::string_view allowed, bool blank, const char* meaning) {
    const std::string value = rt::upper(given);
    if (value.empty() ? blank : value.size() == 1 && allowed.find(value) != std::string::npos)
        return;
    row.fault(field, "'" + given + "' no es un valor de " + field + ": " + meaning);
}

// The payroll policy of a concept (blank: none, or not there).
bool policy_of(std::string_view concept_code, std::string& policy) {
    Rows rows;
    if (!query("SELECT POL_PERIOD FROM CPT WHERE CONCEPTO = " + lit(concept_code), rows))
        return false;
    policy = rows.empty() ? "" : rt::upper(rt::clip(rows[0][0]));
    return true;
}

// A number a concept variable keeps for every employee (relation NO), 0 when none.
bool concept_number(std::string_view concept_code, std::string_view variable, double& value) {
    Rows rows;
    if (!query("SELECT DATO FROM CVR WHERE CONCEPTO = " + lit(concept_code) +
                   " AND RELACION = 'NO' AND ARGUMENTO = 'NO' AND VARIABLE_ = " + lit(variable),
               rows)) {
        return false;
    }
    value = rows.empty() ? 0 : rt::to_number(rows[0][0]);
    return true;
}

// A concept of the standard configuration, its variables and its groupings are changed only
// under the administrator's right; a concept the office added is its payroll clerk's.
bool standard_concept_guarded(const RowCheck& row, const std::string& code) {
    Rows rows;
    if (!query("SELECT CONCEPTO FROM CPTE WHERE CONCEPTO = " + lit(code), rows)) return false;
    if (rows.empty() || loading_standard()) return true;
    if (O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), data::kStandardConfigurationKey))
        return true;
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound) return false;
    rt::clear_error();
    row.fault("CONCEPTO", "el concepto " + code +
                              " es de la configuración estándar: solo lo cambia el rol " +
                              data::kAdministratorRole + " (" + data::kStandardConfigurationKey +
                              "); para uno propio, tómelo de él con CONCEPTO_BASE en un código "
                              "nuevo");
    return true;
}

// A key's value as a file and as the table write it: the same text, or the same number
// ("1" and "1.0").
bool same_key_value(std::string_view file, std::string_view table) {
    const std::string a = rt::upper(rt::trim(std::string(file)));
    const std::string b = rt::upper(rt::trim(std::string(table)));
    if (a == b) return true;
    return !a.empty() && !b.empty() && rt::is_number(a) && rt::is_number(b) &&
           rt::to_number(a) == rt::to_number(b);
}

// The fields of a standard row an office changes with its clerk's right, by type: its own
// dealings with the row (the file format it sends an administrator, its company's NIT and
// bank on a payroll class, its work centre on a risk class, the name and the ledger's
// code its books give an account of the chart). Every other field of the row is the law's or
// the standard configuration's. Null: the type's standard rows are the administrator's whole.
const std::vector<const char*>* office_fields(std::string_view type) {
    static const std::map<std::string_view, std::vector<const char*>> fields = {
        {"ESS", {"FMT_ARCH", "NOMB_ARCH"}},
        {"CCF", {}},
        {"TCOT", {}},
        {"CIU", {}},
        {"DEP", {}},
        {"PAIS", {}},
        {"BCO", {}},
        {"DCT", {}},
        {"NOM", {"BANCO", "SUCURSAL", "CUENTA", "LOGO", "NIT", "RAZON_SOCIAL"}},
        {"PUC", {"NOMCUENTA", "CNSPUC_GP", "INDRELACIONES"}},
        {"CTR", {"DESCRIPCION", "CODIGO_CT_EQ", "CODIGOCIIU", "CODIGOADIC"}},
    };
    const auto found = fields.find(type);
    return found == fields.end() ? nullptr : &found->second;
}

// A row the standard configuration's files (or the reference lists) bring, by its key (its
// fields and their values): the administrator's to change; a row the office added is its
// clerk's. `what` names the row's kind ("el tipo de incapacidad"). On a type whose rows have
// fields of the office's own (`table` given, the buffer on the row as the file writes it),
// the clerk changes those and each other field changed is a fault of its own; otherwise the
// fault goes on the key's first field.
bool standard_row_guarded(const RowCheck& row, const char* type, const char* what,
                          const std::vector<std::pair<const char*, std::string>>& key,
                          bool removed = false, const rt::Table* table = nullptr) {
    if (!row.found || loading_standard() || key.empty()) return true;
    std::vector<std::string> fields;
    for (const auto& k : key) fields.push_back(k.first);
    bool standard = false;
    for (const std::vector<std::string>& r : standard_keys(type, fields)) {
        bool same = r.size() == key.size();
        for (std::size_t i = 0; same && i < key.size(); ++i)
            same = same_key_value(r[i], key[i].second);
        standard = standard || same;
    }
    if (!standard) return true;
    // On a row split in the law's part and the office's, the fields the file changes beyond
    // the office's: none, and the row is the clerk's to write.
    const std::vector<const char*>* own = removed || !table ? nullptr : office_fields(type);
    std::vector<std::string> changed;
    if (own && row.before) {
        for (const auto& [name, old_text] : *row.before) {
            const rt::Field* f = table->field(name);
            if (!f || table->field_text(*f) == old_text || contains(*own, name)) continue;
            changed.push_back(name);
        }
        if (changed.empty()) return true;
    }
    if (O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), data::kStandardConfigurationKey))
        return true;
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound) return false;
    rt::clear_error();
    std::string code;
    for (const auto& k : key) {
        const std::string v = rt::clip(k.second);
        if (key.size() > 1 && v.empty()) continue;
        code += (code.empty() ? "" : "/") + v;
    }
    const std::string standard_row =
        std::string(what) + " " + code + " es de la configuración estándar: ";
    const std::string right =
        std::string(data::kAdministratorRole) + " (" + data::kStandardConfigurationKey + ")";
    if (own) {
        // The office's fields, as the clerk is told he may change them.
        std::string its;
        for (std::size_t i = 0; i < own->size(); ++i)
            its += (i == 0 ? "" : i + 1 == own->size() ? " y " : ", ") + std::string((*own)[i]);
        for (const std::string& field : changed) {
            row.fault(field, standard_row + "su campo " + field + " solo lo cambia el rol " +
                                 right +
                                 (its.empty() ? "" : "; de esa fila la oficina cambia " + its) +
                                 "; una fila propia de la oficina va con un código nuevo");
        }
        return true;
    }
    row.fault(key[0].first, standard_row + "solo lo " + (removed ? "quita" : "cambia") +
                                " el rol " + right +
                                (removed ? "; tráigala en el archivo para conservarla"
                                         : "; para uno propio, agréguelo con un código nuevo"));
    return true;
}

bool standard_row_guarded(const RowCheck& row, const char* type, const char* what,
                          const char* field, const std::string& code) {
    return standard_row_guarded(row, type, what, {{field, code}});
}

// The same for a row of `table` keyed by `fields`, their values as the table holds them;
// `removed`: the row is to be removed.
bool standard_row_guarded(const RowCheck& row, const rt::Table& table, const char* type,
                          const char* what, const std::vector<const char*>& fields, bool removed) {
    std::vector<std::pair<const char*, std::string>> key;
    for (const char* f : fields) {
        const rt::Field* field = table.field(f);
        key.emplace_back(f, field ? rt::clip(table.field_text(*field)) : std::string());
    }
    return standard_row_guarded(row, type, what, key, removed, &table);
}

// A concept says whether it is an earning or a deduction, and the policy it names is one the
// payroll run has.
bool check_concept(const RowCheck& row) {
    if (!standard_concept_guarded(row, CPT.CONCEPTO.clip())) return false;
    one_of(row, "TIPO", CPT.TIPO.clip(), "12", false, "1 devengo, 2 deducción");
    for (const auto& [field, value] : {std::pair{"POL_PERIOD", CPT.POL_PERIOD.clip()},
                                       std::pair{"POL_DEF", CPT.POL_DEF.clip()}}) {
        const std::string v = rt::upper(value);
        if (!v.empty() &&
            (v.size() != 5 || v.substr(0, 2) != (std::string(field) == "POL_DEF" ? "LD" : "LQ"))) {
            row.fault(field, "'" + value + "' no es un código de política (" +
                                 (std::string(field) == "POL_DEF" ? "LDFnn" : "LQnnn") +
                                 "): tome el concepto de uno estándar con CONCEPTO_BASE");
        }
    }
    return true;
}

// The account substitutions of posting rule `from_rule`, each added again for rule `to_rule`
// of concept `code`.
bool copy_substitutions(long from_rule, std::int32_t to_rule, const std::string& code) {
    rt::OpenedHere opened(CPS);
    if (!CPS.send_sql("SELECT * FROM CPS WHERE CNSCCU = " + std::to_string(from_rule)))
        return false;
    std::vector<rt::RecordSnapshot> rows;
    while (CPS.next()) rows.push_back(CPS.snapshot());
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) return false;
    rt::clear_error();
    for (const rt::RecordSnapshot& row : rows) {
        CPS.restore(row);
        CPS.CNSCPS = 0;
        CPS.CNSCCU = to_rule;
        CPS.CONCEPTO = code;
        if (!CPS.add()) return false;
    }
    return true;
}

// The rows of `table` whose CONCEPTO is `from`, each added again for `code` unless the new
// concept has a row of the same other fields `key` already (an identity is given anew).
bool copy_concept_table(rt::Table& table, const std::vector<const char*>& key,
                        const std::string& code, const std::string& from) {
    rt::OpenedHere opened(table);
    if (!table.send_sql("SELECT * FROM " + table.name() + " WHERE CONCEPTO = " + lit(from)))
        return false;
    std::vector<rt::RecordSnapshot> rows;
    while (table.next()) rows.push_back(table.snapshot());
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) return false;
    rt::clear_error();
    for (const rt::RecordSnapshot& row : rows) {
        table.restore(row);
        std::string there =
            "SELECT COUNT(*) FROM " + table.name() + " WHERE CONCEPTO = " + lit(code);
        for (const char* k : key) {
            const rt::Field* f = table.field(k);
            there += std::string(" AND ") + k + " = " + lit(rt::clip(table.field_text(*f)));
        }
        Rows count;
        if (!query(there, count)) return false;
        if (!count.empty() && count[0][0] != "0") continue;
        table.restore(row);
        const std::int32_t original_rule = &table == &CCU ? CCU.CNSCCU : 0;
        for (const rt::Field& f : table.fields()) {
            if (f.identity) table.set_field_text(f, "0");
        }
        table.set_field_text("CONCEPTO", code);
        if (!table.add()) return false;
        // A posting rule takes its account substitutions with it.
        if (&table == &CCU && !copy_substitutions(original_rule, CCU.CNSCCU, code)) {
            return false;
        }
    }
    return true;
}

// A concept taken from another gets its variables, its groupings and its posting rules, each
// row the new concept does not have yet.
bool copy_concept_rows(const std::string& code, const std::string& from) {
    return copy_concept_table(CVR, {"RELACION", "ARGUMENTO", "VARIABLE_"}, code, from) &&
           copy_concept_table(CAD, {"AGRUPACION"}, code, from) &&
           copy_concept_table(CCU, {"COMPROBANTE", "TP_FTE", "IDF_PRV", "TIPOCTAAMA", "TIPO"}, code,
                              from);
}

// A concept variable tests a relation of the employee the matching knows, and its value's
// kind is a number or a text.
bool check_concept_variable(const RowCheck& row) {
    if (!standard_concept_guarded(row, CVR.CONCEPTO.clip())) return false;
    static const std::set<std::string> relations = {"NO", "AG", "RL", "RS", "CT", "MT", "HO", "AR",
                                                    "DE", "OF", "CC", "UB", "GR", "SG", "SC", "NV",
                                                    "SU", "EM", "DV", "SD", "PR", "BS", "NM", "TN",
                                                    "CN", "CL", "CE", "PD", "TC", "TU", "OG"};
    const std::string relation = rt::upper(CVR.RELACION.clip());
    if (!relations.count(relation)) {
        row.fault("RELACION", "la relación '" + CVR.RELACION.clip() +
                                  "' no existe: NO (todos), EM (un empleado), OG (una agrupación "
                                  "de empleados), TN (un tipo de nómina), CC (un centro de "
                                  "costo) u otra del empleado");
    }
    const std::string kind = CVR.TP_VARIABLE.clip();
    if (!kind.empty() && kind != "Numerica" && kind != "Alfanumerica") {
        row.fault("TP_VARIABLE",
                  "'" + kind + "' no es un tipo de variable: Numerica o Alfanumerica");
    }
    // A text variable may be blank (a grouping of none, "Sin promedio"); a number may not, as
    // it would read as 0.
    if (kind != "Alfanumerica" && CVR.DATO.blank()) {
        row.fault("DATO", "no puede estar en blanco (una variable en blanco es Alfanumerica)");
    }
    return true;
}

// A concept's membership of a grouping adds or subtracts a share of it.
bool check_concept_grouping(const RowCheck& row) {
    if (!standard_concept_guarded(row, CAD.CONCEPTO.clip())) return false;
    const std::string sign = CAD.SIGNO.clip();
    if (sign != "+" && sign != "-") {
        row.fault("SIGNO",
                  "'" + sign + "' no es un signo: + suma el concepto a la agrupación, - lo resta");
    }
    // A row that takes off may take a multiple of the concept: the base a payment was a
    // share of (a 5 % allowance already paid takes off 2000 %, twenty times itself).
    const double most = sign == "-" ? 10000 : 100;
    if (CAD.PORCENT <= 0 || CAD.PORCENT > most) {
        row.fault("PORCENT", "'" + rt::num_text(CAD.PORCENT) +
                                 "' no es una parte del concepto: un porcentaje mayor que cero "
                                 "y hasta 100 (el concepto entero); en una fila que resta "
                                 "(SIGNO -), hasta 10000 (la base de la que el concepto es una "
                                 "parte)");
    }
    return true;
}

// An incapacity type is paid by concepts the payroll computes, at a share of the salary; the
// employer's first days need the employer's concept.
bool check_incapacity_type(const RowCheck& row) {
    if (!standard_row_guarded(row, "INC", "el tipo de incapacidad", "INCAPC", INC.INCAPC.clip()))
        return false;
    if (INC.PORCENT <= 0 || INC.PORCENT > 100) {
        row.fault("PORCENT", "'" + rt::num_text(INC.PORCENT) +
                                 "' no es la parte del salario que se paga: de 0 a 100");
    } else {
        // The law's share of its origin, from today on: more is the employer's to pay.
        const std::string origin = rt::upper(INC.ORIGEN.clip());
        const char* key = origin == "R"   ? "INC_RIESGO"
                          : origin == "M" ? "INC_MATERNIDAD"
                          : origin == "P" ? "INC_PATERNIDAD"
                                          : "INC_GENERAL_DIAS";
        LawWeighing w = from_today(key, Lawful::More, LawUnit::Percent);
        // A general illness's type may be the one of its later days, paid at less: the
        // incapacity recorded with it is weighed by its days.
        w.by_day = true;
        w.low = w.high = last_limit(key);
        meets_law(row, "PORCENT", INC.PORCENT, w);
    }
    one_of(row, "ORIGEN", INC.ORIGEN.clip(), "RMP", true,
           "R riesgo laboral, M licencia de maternidad, P licencia de paternidad; en blanco, "
           "enfermedad general");
    one_of(row, "PARENTAL_FLEX", INC.PARENTAL_FLEX.clip(), "1", true,
           "1 licencia parental flexible (cada día cuenta medio); en blanco, no");
    if (INC.DIAS_EMP < 0 || INC.DIAS_EMP != static_cast<long>(INC.DIAS_EMP)) {
        row.fault("DIAS_EMP", "'" + rt::num_text(INC.DIAS_EMP) + "' no es un número de días");
    }
    if (INC.DIAS_EMP > 0 && INC.CONCEPTO_EMP.blank()) {
        row.fault("CONCEPTO_EMP", "los " + rt::num_text(INC.DIAS_EMP) +
                                      " días del empleador necesitan el concepto que los paga");
    }
    if (INC.CONCEPTO.blank()) {
        row.fault("CONCEPTO", "falta el concepto que paga los días de la incapacidad");
    }
    for (const auto& [field, code] : {std::pair{"CONCEPTO", INC.CONCEPTO.clip()},
                                      std::pair{"CONCEPTO_EMP", INC.CONCEPTO_EMP.clip()}}) {
        if (code.empty()) continue;
        std::string policy;
        if (!policy_of(code, policy)) return false;
        if (policy.empty()) {
            row.fault(field, "el concepto " + code +
                                 " no tiene política de liquidación: no pagaría la incapacidad");
        }
    }
    return true;
}

// An absence type says whether it is paid and whether the basic salary takes its days off;
// one paid that the basic salary takes off names the concept that pays it.
bool check_absence_type(const RowCheck& row) {
    if (!standard_row_guarded(row, "APT", "el tipo de ausencia", "AUSENCIA", APT.AUSENCIA.clip()))
        return false;
    one_of(row, "FORMA_PAGO", APT.FORMA_PAGO.clip(), "SN", false, "S remunerada, N no remunerada");
    one_of(row, "RESTA_BASICO", APT.RESTA_BASICO.clip(), "SN", true,
           "S el salario básico descuenta sus días, N no");
    one_of(row, "TUM_DOM", APT.TUM_DOM.clip(), "SN", true, "S pierde el descanso dominical, N no");
    const bool paid = rt::upper(APT.FORMA_PAGO.clip()) == "S";
    const bool taken_off = rt::upper(APT.RESTA_BASICO.clip()) != "N";
    if (paid && taken_off && APT.CONCEPTO.blank()) {
        row.fault("CONCEPTO",
                  "una ausencia remunerada que el salario básico descuenta necesita "
                  "el concepto que la paga (o RESTA_BASICO N: la paga el básico)");
    }
    if (APT.HOR_DIA < 0 || APT.HOR_DIA > 24) {
        row.fault("HOR_DIA",
                  "'" + rt::num_text(APT.HOR_DIA) + "' no son las horas de un día: de 0 a 24");
    }
    return true;
}

// A service of the self-assessment carries its rate in thousandths of the base; a pension's
// solidarity fund by a table names it (its kind and the fund's calculation are coded fields).
bool check_service(const RowCheck& row) {
    if (!standard_row_guarded(row, "SER", "el servicio", "SERVICIO", SER.SERVICIO.clip()))
        return false;
    if (SER.APORTE < 0 || SER.APORTE > 1000) {
        row.fault("APORTE", "'" + rt::num_text(SER.APORTE) +
                                "' no es una tarifa en milésimas de la base (0 a 1000)");
    } else {
        // Health and pension at the law's rate and no other, from today on; the base's cap,
        // when the service has one of its own, the law's.
        const std::string kind = rt::upper(SER.TIPO.clip());
        const char* key = kind == "S" ? "APORTE_SALUD" : kind == "P" ? "APORTE_PENSION" : nullptr;
        if (key)
            meets_law(row, "APORTE", SER.APORTE,
                      from_today(key, Lawful::Neither, LawUnit::Percent, 10));
    }
    if (SER.TOPEMAXAPORT != 0)
        meets_law(row, "TOPEMAXAPORT", SER.TOPEMAXAPORT,
                  from_today("TOPE_IBC", Lawful::Neither, LawUnit::MinimumWages));
    if (SER.IND_CT != 0 && SER.IND_CT != 1) {
        row.fault("IND_CT", "'" + rt::num_text(SER.IND_CT) +
                                "' no es un valor de IND_CT: 1 la tarifa del centro de trabajo, 0 "
                                "la del servicio");
    }
    if (SER.AJUSTA_MIN < 0 || SER.AJUSTA_MIN > 6) {
        row.fault("AJUSTA_MIN", "'" + rt::num_text(SER.AJUSTA_MIN) +
                                    "' no es una regla de la base mínima (0 a 6)");
    }
    one_of(row, "IND_CALC", SER.IND_CALC.clip(), "I", true,
           "I el servicio calcula un fondo de solidaridad o una tarifa por tabla; en blanco, no");
    if (rt::upper(SER.TIPOCALCFND.clip()) == "T" && SER.TABLAFND.clip().empty()) {
        row.fault("TABLAFND", "un fondo por tabla (TIPOCALCFND T) nombra su tabla");
    }
    return true;
}

bool check_contract_type(const RowCheck& row) {
    if (!standard_row_guarded(row, "CTB", "el tipo de contrato", "TP_CONTR", CTB.TP_CONTR.clip()))
        return false;
    one_of(row, "FIJO", CTB.FIJO.clip(), "S", true, "S término fijo; en blanco, no");
    one_of(row, "OBRA", CTB.OBRA.clip(), "S", true,
           "S de obra o labor (su fin esperado es el F_VCMT_CONTR del empleado); en blanco, no");
    if (rt::upper(CTB.FIJO.clip()) == "S" && rt::upper(CTB.OBRA.clip()) == "S") {
        row.fault("OBRA", "un contrato es a término fijo o de obra o labor, no ambos");
    }
    return true;
}

// A retirement reason says who ended the contract and whether with a just cause: what the
// final settlement's indemnity reads.
bool check_retirement_reason(const RowCheck& row) {
    if (!standard_row_guarded(row, "MTR", "el motivo de retiro", "MOT_RETIRO",
                              MTR.MOT_RETIRO.clip()))
        return false;
    one_of(row, "TERMINA", MTR.TERMINA.clip(), "ET", true,
           "E el empleador, T el trabajador; en blanco, ninguno de los dos (el plazo, la obra, "
           "el periodo de prueba, el mutuo acuerdo)");
    one_of(row, "JUSTA_CAUSA", MTR.JUSTA_CAUSA.clip(), "SN", true,
           "S con justa causa, N sin ella; en blanco, la dice cada retiro");
    return true;
}

// A garnishment order is deducted by a garnishment concept, within the share the law lets
// it take.
bool check_garnishment(const RowCheck& row) {
    std::string policy;
    if (!policy_of(EBE.CONCEPTO.clip(), policy)) return false;
    if (policy != "LQ027") {
        row.fault("CONCEPTO", "el concepto " + EBE.CONCEPTO.clip() +
                                  " no es de embargos (política LQ027): 1400 embargo judicial, "
                                  "1401 por alimentos");
        return true;
    }
    one_of(row, "FORMA_D", EBE.FORMA_D.clip(), "DV", false,
           "D un porcentaje de los devengos embargables, V un valor fijo");
    double most = 0;
    if (!concept_number(EBE.CONCEPTO.clip(), "PorcMaxLey", most)) return false;
    if (most > 0 && EBE.POR_MAX > most) {
        row.fault("POR_MAX", rt::num_text(EBE.POR_MAX) + " % pasa del " + rt::num_text(most) +
                                 " % que el concepto " + EBE.CONCEPTO.clip() +
                                 " permite por ley (art. 155 y 156 del CST)");
    }
    return true;
}

// A period as one number that orders periods (year, month, period of the month); -1 when
// the month is not one of 1 to 12 or the period not a number.
long period_order(const std::string& year, const std::string& month, const std::string& period) {
    char* end = nullptr;
    const long y = std::strtol(year.c_str(), &end, 10);
    if (year.empty() || *end) return -1;
    const long m = std::strtol(month.c_str(), &end, 10);
    if (month.empty() || *end || m < 1 || m > 12) return -1;
    const long p = std::strtol(period.c_str(), &end, 10);
    if (period.empty() || *end || p < 1) return -1;
    return (y * 100 + m) * 100 + p;
}

// An adjustment is made good in a period after the one it corrects.
bool check_adjustment(const RowCheck& row) {
    const long corrected = period_order(AJE.ANO.clip(), AJE.MES.clip(), AJE.PERIODO.clip());
    const long in = period_order(AJE.ANO_ACT.clip(), AJE.MES_ACT.clip(), AJE.PERIODO_ACT.clip());
    if (corrected < 0) {
        row.fault("MES", "el periodo corregido " + AJE.ANO.clip() + "-" + AJE.MES.clip() + "/" +
                             AJE.PERIODO.clip() + " no es un año, un mes de 01 a 12 y un periodo");
    } else if (in < 0) {
        row.fault("MES_ACT", "el periodo del ajuste " + AJE.ANO_ACT.clip() + "-" +
                                 AJE.MES_ACT.clip() + "/" + AJE.PERIODO_ACT.clip() +
                                 " no es un año, un mes de 01 a 12 y un periodo");
    } else if (in <= corrected) {
        row.fault("PERIODO_ACT",
                  "el ajuste se hace en " + AJE.ANO_ACT.clip() + "-" + AJE.MES_ACT.clip() + "/" +
                      AJE.PERIODO_ACT.clip() + ", que no es posterior al periodo que corrige (" +
                      AJE.ANO.clip() + "-" + AJE.MES.clip() + "/" + AJE.PERIODO.clip() + ")");
    }
    return true;
}

// A loan's receipt is of the loan's own employee, in a collection period there is.
bool check_receipt(const RowCheck& row) {
    Rows found;
    if (!query("SELECT EMPLEADO FROM MSP WHERE N_PRESTAMO = " + lit(PMCC.N_PRESTAMO.clip()), found))
        return false;
    if (!found.empty() && found[0][0] != PMCC.EMPLEADO.clip()) {
        row.fault("EMPLEADO", "el préstamo " + PMCC.N_PRESTAMO.clip() + " es del empleado " +
                                  found[0][0] + ", no de " + PMCC.EMPLEADO.clip());
    }
    Rows periods;
    if (!query("SELECT COUNT(*) FROM PCPR WHERE ANO = " + lit(PMCC.ANO.clip()) + " AND MES = " +
                   lit(PMCC.MES.clip()) + " AND PERIODO = " + lit(PMCC.PERIODO.clip()),
               periods))
        return false;
    if (periods.empty() || periods[0][0] == "0") {
        row.fault("PERIODO", "el periodo de cobro " + PMCC.ANO.clip() + "-" + PMCC.MES.clip() +
                                 "/" + PMCC.PERIODO.clip() +
                                 " no existe: impórtelo antes con periodos-cobro");
    }
    return true;
}

// A payment's row belongs to a payment there is, and is one of its service's rows.
bool check_payment_row(const RowCheck& row) {
    Rows found;
    if (!query("SELECT COUNT(*) FROM CCS WHERE ANO = " + lit(CCH.ANO.clip()) +
                   " AND MES = " + lit(CCH.MES.clip()) + " AND EMP_SS = " + lit(CCH.EMP_SS.clip()) +
                   " AND SUCURSAL = " + lit(CCH.SUCURSAL.clip()) +
                   " AND SERVICIO = " + lit(CCH.SERVICIO.clip()),
               found))
        return false;
    if (found.empty() || found[0][0] == "0") {
        row.fault("EMP_SS", "no hay pago de " + CCH.ANO.clip() + "-" + CCH.MES.clip() + " a " +
                                CCH.EMP_SS.clip() + " en " + CCH.SUCURSAL.clip() + " por " +
                                CCH.SERVICIO.clip() +
                                ": impórtelo antes con pagos-administradoras");
    }
    Rows rows;
    if (!query("SELECT COUNT(*) FROM PGD WHERE SERVICIO = " + lit(CCH.SERVICIO.clip()) +
                   " AND RENGLON = " + lit(CCH.RENGLON.clip()),
               rows))
        return false;
    if (rows.empty() || rows[0][0] == "0") {
        row.fault("RENGLON", "'" + CCH.RENGLON.clip() + "' no es un renglón del servicio " +
                                 CCH.SERVICIO.clip() +
                                 " (PGD): impórtelo antes con renglones-pago");
    }
    return true;
}

// A template's concept names a benefits template of its employee.
bool check_template_concept(const RowCheck& row) {
    Rows found;
    if (!query("SELECT COUNT(*) FROM EMPB WHERE EMPLEADO = " + lit(EMPC.EMPLEADO.clip()) +
                   " AND CNSEMPB = " + lit(EMPC.CNSEMPB.clip()),
               found))
        return false;
    if (found.empty() || found[0][0] == "0") {
        row.fault("CNSEMPB",
                  "'" + EMPC.CNSEMPB.clip() + "' no es una plantilla de beneficios del empleado " +
                      EMPC.EMPLEADO.clip() + " (EMPB): impórtela antes con plantillas-beneficios");
    }
    return true;
}

}  // namespace

// The company's cost centres as the structure keeps them (the dimension "Ccosto", the one
// the postings read): each cost centre of CCO a code of it, with its name and its account's
// part, COD_CONTABLE (the digits a posting rule puts at the front of its account for the
// line's cost centre: "72" posts the salaries of 5105.. to 7205..; blank leaves the rule's
// account). Written in the import's transaction, for every cost centre the company has.
bool cost_centres_in_structure(const std::vector<std::string>&) {
    Rows rows;
    if (!query("SELECT CCOSTO, DESCRIPCION, COD_CONTABLE FROM CCO", rows)) return false;
    rt::Connection& c = rt::thread_connection();
    for (const auto& r : rows) {
        O_CREARDTR("Ccosto", r[0], r[1], 1);
        const std::string set = " SET DESCRIPCION = " + lit(r[1]) +
                                ", COD_CONTABLE = " + lit(r[2]) +
                                " WHERE INDICE = 'Ccosto' AND CODIGO = " + lit(r[0]);
        if (!c.exec("UPDATE DTS" + set) ||
            !c.exec("UPDATE DTX" + set + " AND COMPANIA = " + lit(GLO.CIAUSR.str())))
            return false;
    }
    return true;
}

// An account of the chart is a code of the PUC: digits, its first one the class (1 to 9).
bool check_account(const RowCheck& row) {
    if (!standard_row_guarded(row, PUC, "PUC", "la cuenta", {"CUENTA"})) return false;
    if (const std::string why = account_code_fault(PUC.CUENTA.clip()); !why.empty()) {
        row.fault("CUENTA", why);
    }
    return true;
}

// A NIT of a row and its check digit: digits only, and the digit the tax authority's weights
// give them when one is given (`dv_field` null: the row has none). A blank NIT is left to the
// layout's required columns.
void check_nit(const RowCheck& row, const char* nit_field, const std::string& nit,
               const char* dv_field = nullptr, const std::string& dv = {}) {
    if (nit.empty()) {
        if (dv_field && !dv.empty())
            row.fault(dv_field, "'" + dv + "' es el dígito de verificación de un NIT en blanco");
        return;
    }
    if (const std::string why = nit_fault(nit); !why.empty()) {
        row.fault(nit_field, why);
        return;
    }
    if (!dv_field) return;
    if (const std::string why = check_digit_fault(nit, dv); !why.empty()) row.fault(dv_field, why);
}

// The rows of the reference lists (documents, countries, departments, municipalities, banks)
// are the administrator's; an office adds its own.
bool check_document_type(const RowCheck& row) {
    return standard_row_guarded(row, DCT, "DCT", "el tipo de documento", {"CLASE_DOCTO"});
}

bool check_country(const RowCheck& row) {
    return standard_row_guarded(row, PAIS, "PAIS", "el país", {"PAIS"});
}

bool check_department(const RowCheck& row) {
    return standard_row_guarded(row, DEP, "DEP", "el departamento", {"DPTO"});
}

bool check_municipality(const RowCheck& row) {
    return standard_row_guarded(row, CIU, "CIU", "el municipio", {"CIUDAD"});
}

bool check_bank(const RowCheck& row) {
    return standard_row_guarded(row, BCO, "BCO", "el banco", {"BANCO"});
}

// A third party is known by its NIT or document: digits, the check digit apart.
bool check_third_party(const RowCheck& row) {
    check_nit(row, "NIT", PRO.NIT.clip(), "DV", PRO.DV.clip());
    return true;
}

bool check_entity(const RowCheck& row) {
    if (!standard_row_guarded(row, ESS, "ESS", "la administradora", {"EMP_SS"})) return false;
    check_nit(row, "IDEN_ADM", ESS.IDEN_ADM.clip(), "DV", ESS.DV.clip());
    return true;
}

// A concept's group of the electronic payroll document: one the document has, or the mark of
// a line that pays the employee nothing.
bool check_electronic_group(const RowCheck& row) {
    if (!standard_row_guarded(row, "NELC", "el grupo en la nómina electrónica del concepto",
                              "CONCEPTO", NELC.CONCEPTO.clip()))
        return false;
    const std::string group = NELC.GRUPO.clip();
    if (electronic::group_named(group) == nullptr &&
        rt::upper(group) != rt::upper(electronic::kLeftOut)) {
        std::string names;
        for (const electronic::Group& g : electronic::groups())
            names += (names.empty() ? "" : ", ") + std::string(g.name);
        row.fault("GRUPO", "'" + group + "' no es un grupo del documento (" + names + " o " +
                               electronic::kLeftOut + ")");
    }
    return true;
}

bool check_family_fund(const RowCheck& row) {
    if (!standard_row_guarded(row, CCF, "CCF", "la caja de compensación", {"CDG_CCF"}))
        return false;
    check_nit(row, "NIT", CCF.NIT.clip(), "DV", CCF.DV.clip());
    // A fund's own rate, when given, is the law's (blank: the law's).
    if (CCF.PORC_CCF != 0 && percentage(row, "PORC_CCF", CCF.PORC_CCF))
        meets_law(row, "PORC_CCF", CCF.PORC_CCF,
                  from_today("CAJA", Lawful::Neither, LawUnit::Percent));
    return true;
}

// A payroll type's month never has more hours than the law's working month from today on:
// the hour's wage would be less.
bool check_payroll_type(const RowCheck& row) {
    if (!standard_row_guarded(row, "TNM", "el tipo de nómina", "TIPO_NOM", TNM.TIPO_NOM.clip()))
        return false;
    meets_law(row, "HORS_POR_MES", TNM.HORS_POR_MES,
              from_today("HORAS_MES", Lawful::Less, LawUnit::Hours));
    return true;
}

// An administrator's cap of the base at a branch, when it has one, is the law's.
bool check_branch_service(const RowCheck& row) {
    if (ESV.TOPEMAXAPORT != 0)
        meets_law(row, "TOPEMAXAPORT", ESV.TOPEMAXAPORT,
                  from_today("TOPE_IBC", Lawful::Neither, LawUnit::MinimumWages));
    return true;
}

bool check_branch(const RowCheck& row) {
    check_nit(row, "NIT", SUC.NIT.clip(), "DV", SUC.DV.clip());
    return true;
}

// The company of a payroll class by its NIT, as its documents print it: the digits alone,
// or with the check digit after a dash.
bool check_payroll_class(const RowCheck& row) {
    if (!standard_row_guarded(row, NOM, "NOM", "la clase de nómina", {"TIPO_NOM", "CLASE_NOM"}))
        return false;
    const std::string nit = NOM.NIT.clip();
    const std::size_t dash = nit.find('-');
    if (dash == std::string::npos) {
        check_nit(row, "NIT", nit);
    } else {
        // The digit after the dash is checked as a DV column would be.
        const std::string digits = nit.substr(0, dash), dv = nit.substr(dash + 1);
        if (const std::string why = nit_fault(digits); !why.empty()) {
            row.fault("NIT", "'" + nit +
                                 "' no es un NIT: solo dígitos y, si lo lleva, el dígito "
                                 "de verificación después de un guion");
        } else if (const std::string why_dv =
                       dv.empty() ? "falta el dígito de verificación después del guion"
                                  : check_digit_fault(digits, dv);
                   !why_dv.empty()) {
            row.fault("NIT", why_dv);
        }
    }
    return true;
}

// A voucher of the standard configuration is the administrator's.
bool check_voucher(const RowCheck& row) {
    return standard_row_guarded(row, CBT, "CBT", "el comprobante", {"COMPANIA", "COMPROBANTE"});
}

// A posting rule by its key.
const std::vector<const char*> kRuleKey = {"CONCEPTO", "COMPROBANTE", "TP_FTE",
                                           "IDF_PRV",  "TIPOCTAAMA",  "TIPO"};

// A standard rule an office's set of rules of its voucher and source would remove is the
// administrator's to remove.
bool check_rule_removal(const RowCheck& row) {
    return standard_row_guarded(row, CCU, "CCU", "la regla contable", kRuleKey, true);
}

// A posting rule names its side, a voucher of the company and, when its third party is
// neither none (N) nor the employee (E), the rule that finds it: a NIT, or the employee's
// administrator of a service (%SA%, %PE%, %RP%).
bool check_posting_rule(const RowCheck& row) {
    if (!standard_row_guarded(row, CCU, "CCU", "la regla contable", kRuleKey)) return false;
    const std::string side = CCU.TIPO.clip(), third = CCU.IND_TERCERO.clip();
    if (side != "D" && side != "C") {
        row.fault("TIPO", "el lado '" + side + "' no existe: D (débito) o C (crédito)");
    }
    if (third != "N" && third != "E" && CCU.NIT.clip().empty()) {
        row.fault("NIT", "la regla de tercero " +
                             (third.empty() ? std::string("en blanco") : third) +
                             " necesita su NIT o la administradora del servicio (%SA%, %PE%, "
                             "%RP%); sin tercero es N, el empleado E");
    }
    // The rule's NIT, when it finds the third party: a keyword between % signs (the
    // administrator of a service, %SA%), or a NIT of digits (what follows "CHO" apart).
    const std::string nit = CCU.NIT.clip();
    if (third != "N" && third != "E" && !nit.empty()) {
        if (nit.find('%') != std::string::npos) {
            const std::size_t open = nit.find_first_of(",%");
            const std::size_t close = nit.find('%', open + 1);
            if (close == std::string::npos || close == open + 1) {
                row.fault("NIT", "'" + nit +
                                     "' no nombra a la administradora de un servicio: la palabra "
                                     "va entre signos %, como %SA% salud, %PE% pensión, %RP% "
                                     "riesgos");
            }
        } else if (const std::string why = nit_fault(nit.substr(0, rt::upper(nit).find("CHO")));
                   !why.empty()) {
            row.fault("NIT", why +
                                 " (o la administradora del servicio entre signos %: %SA%, "
                                 "%PE%, %RP%)");
        }
    }
    // Where the line's cost centre comes from, in the words the postings compare: a centre of
    // the company's, named in CCOSTO for Particular.
    const std::string where = CCU.IND_CCO.clip(), centre = CCU.CCOSTO.clip();
    static constexpr const char* kCentreSources[] = {"Movimiento", "Empleado", "Particular", "No"};
    if (std::find(std::begin(kCentreSources), std::end(kCentreSources), where) ==
        std::end(kCentreSources)) {
        row.fault("IND_CCO", (where.empty() ? std::string("en blanco") : "'" + where + "'") +
                                 " no dice de dónde toma la línea su centro de costo: "
                                 "Movimiento, Empleado, Particular (el de CCOSTO) o No, escrito "
                                 "así");
    }
    if (where == "Particular" && centre.empty()) {
        row.fault("CCOSTO",
                  "la regla Particular toma el centro de costo de CCOSTO, que está en "
                  "blanco");
    }
    Rows rows;
    if (!centre.empty()) {
        if (!query("SELECT COUNT(*) FROM CCO WHERE CCOSTO = " + lit(centre), rows)) return false;
        if (rows.empty() || rows[0][0] == "0") {
            row.fault("CCOSTO", "el centro de costo '" + centre +
                                    "' no existe (CCO): impórtelo antes con centros-costo");
        }
    }
    if (!query("SELECT COUNT(*) FROM CBT WHERE COMPROBANTE = " + lit(CCU.COMPROBANTE.str()),
               rows)) {
        return false;
    }
    if (rows.empty() || rows[0][0] == "0") {
        row.fault("COMPROBANTE", "el comprobante '" + CCU.COMPROBANTE.clip() +
                                     "' no existe (CBT): impórtelo antes con comprobantes");
    }
    return true;
}

// The fields of a posting rule, beside its concept, that name it in a file (the rules' key).
constexpr const char* kRuleNaming[] = {"COMPROBANTE", "TP_FTE", "IDF_PRV", "TIPOCTAAMA", "TIPO"};

// The condition that a CCU row is the rule an account part row names.
std::string names_rule() {
    std::string where = "CCU.CONCEPTO = CPS.CONCEPTO";
    for (const char* f : kRuleNaming) where += std::string(" AND CCU.") + f + " = CPS." + f;
    return where;
}

// The account parts written before their rule's codes were kept (by the rule's id alone)
// take them from their rule, so that a file's row finds them by their key.
bool name_account_parts_by_rule() {
    std::string named = "UPDATE CPS SET ";
    for (const char* f : kRuleNaming) {
        named += std::string(f == kRuleNaming[0] ? "" : ", ") + f + " = (SELECT CCU." + f +
                 " FROM CCU WHERE CCU.CNSCCU = CPS.CNSCCU)";
    }
    named +=
        " WHERE CPS.COMPROBANTE = '' AND EXISTS (SELECT 1 FROM CCU WHERE CCU.CNSCCU = "
        "CPS.CNSCCU)";
    return rt::thread_connection().exec(named);
}

// The account parts' rows tell their rule by its codes and take its id and its account: the
// rows a file wrote, and those of a rule whose account changed (the postings read them by
// the rule's account).
bool point_account_parts_at_rules(const std::vector<std::string>&) {
    return name_account_parts_by_rule() &&
           rt::thread_connection().exec(
               "UPDATE CPS SET CNSCCU = (SELECT MIN(CCU.CNSCCU) FROM CCU WHERE " + names_rule() +
               "), CUENTA = (SELECT MIN(CCU.CUENTA) FROM CCU WHERE " + names_rule() +
               ") WHERE EXISTS (SELECT 1 FROM CCU WHERE " + names_rule() + ")");
}

// The account parts of the rule in CCU's buffer, removed with it: those that point at it and
// those that name it by its codes.
bool remove_rule_parts(long& removed) {
    std::string where = "CPS.CNSCCU = " + std::to_string(CCU.CNSCCU) +
                        " OR (CPS.CONCEPTO = " + lit(CCU.CONCEPTO.clip());
    for (const char* f : kRuleNaming)
        where +=
            std::string(" AND CPS.") + f + " = " + lit(rt::clip(CCU.field_text(*CCU.field(f))));
    where += ")";
    Rows rows;
    if (!query("SELECT COUNT(*) FROM CPS WHERE " + where, rows)) return false;
    if (!rows.empty()) removed += static_cast<long>(rt::to_number(rows[0][0]));
    return rt::thread_connection().exec("DELETE FROM CPS WHERE " + where);
}

// An account part names a posting rule there is, and a substitution writes positions of the
// account's thirty.
bool check_account_part(const RowCheck& row) {
    if (!standard_row_guarded(row, CPS, "CPS", "la parte de cuenta",
                              {"CONCEPTO", "COMPROBANTE", "TP_FTE", "IDF_PRV", "TIPOCTAAMA", "TIPO",
                               "PRIORIDAD", "INDRESTRICCION", "P_INI", "INDICE"}))
        return false;
    std::string sql = "SELECT COUNT(*) FROM CCU WHERE CCU.CONCEPTO = " + lit(CPS.CONCEPTO.clip());
    std::string shown = CPS.CONCEPTO.clip();
    for (const char* f : kRuleNaming) {
        const std::string v = rt::clip(CPS.field_text(*CPS.field(f)));
        sql += std::string(" AND CCU.") + f + " = " + lit(v);
        shown += "/" + (v.empty() ? std::string("(en blanco)") : v);
    }
    Rows rows;
    if (!query(sql, rows)) return false;
    if (rows.empty() || rows[0][0] == "0") {
        row.fault("CONCEPTO", "no hay regla contable " + shown +
                                  " (CONCEPTO/COMPROBANTE/TP_FTE/IDF_PRV/TIPOCTAAMA/TIPO): "
                                  "impórtela antes con reglas-contables");
    }
    const bool restriction = rt::upper(CPS.INDRESTRICCION.clip()) != "NO";
    if (!restriction && CPS.LONGITUD < 1) {
        row.fault("LONGITUD", "la sustitución no escribe ninguna posición: LONGITUD de 1 a 30");
    } else if (!restriction && (CPS.P_INI < 1 || CPS.P_INI + CPS.LONGITUD > 31)) {
        row.fault("P_INI", "la sustitución escribe las posiciones " + rt::num_text(CPS.P_INI) +
                               " a " + rt::num_text(CPS.P_INI + CPS.LONGITUD - 1) +
                               ": desde la 1 y hasta la 30 de la cuenta");
    }
    return true;
}

// A membership deducts a share of its concept's base of at most all of it, or a fixed value,
// from its first day to its last.
bool check_membership(const RowCheck& row) {
    if (ASE.PORCENT > 100) {
        row.fault("PORCENT", "'" + rt::num_text(ASE.PORCENT) +
                                 "' no es una parte de la base: un porcentaje de 0 a 100");
    }
    if (ASE.FECHA_INI_DATE && ASE.FECHA_FIN_DATE && ASE.FECHA_FIN_DATE < ASE.FECHA_INI_DATE) {
        row.fault("FECHA_FIN_DATE", "la afiliación termina antes de empezar");
    }
    return true;
}

// An account of an employee's net takes a value above zero, a share of at most all of it, or
// the rest (no value); another's account names its holder.
bool check_employee_account(const RowCheck& row) {
    const std::string kind = rt::upper(EMPT.TIPOVLR.clip());
    if (kind == "V" && EMPT.VALOR <= 0) {
        row.fault("VALOR", "la cuenta de valor fijo (TIPOVLR V) necesita su valor, mayor que cero");
    }
    if (kind == "P" && (EMPT.VALOR <= 0 || EMPT.VALOR > 100)) {
        row.fault("VALOR", "'" + rt::num_text(EMPT.VALOR) +
                               "' no es una parte del neto: un porcentaje mayor que cero y "
                               "hasta 100");
    }
    if (EMPT.PROP_CTA.clip() == "0" && EMPT.IDTERCERO.blank()) {
        row.fault("IDTERCERO", "la cuenta es de otro (PROP_CTA 0): falta su titular");
    }
    return true;
}

// A company's bank account is on one of its banks, with its ledger account.
bool check_bank_account(const RowCheck& row) {
    if (BCT.COD_CONTABLE.blank()) {
        row.fault("COD_CONTABLE", "la cuenta bancaria necesita su cuenta contable");
    }
    return true;
}

// A bank account a payment form names, for payments made or drawn, is one of the company's
// (the file of cuentas-bancarias before this one).
bool check_payment_form(const RowCheck& row) {
    const struct {
        const char* field;
        std::string bank, branch, account;
    } named[] = {
        {"CTA_BCO_C", FPF.BANCO_C.clip(), FPF.SUCURSAL_C.clip(), FPF.CTA_BCO_C.clip()},
        {"CTA_BCO_G", FPF.BANCO_G.clip(), FPF.SUCURSAL_G.clip(), FPF.CTA_BCO_G.clip()},
    };
    for (const auto& n : named) {
        if (n.account.empty()) continue;
        Rows rows;
        if (!query("SELECT COUNT(*) FROM BCT WHERE BANCO = " + lit(n.bank) +
                       " AND SUCURSAL = " + lit(n.branch) + " AND CTA_BCO = " + lit(n.account),
                   rows)) {
            return false;
        }
        if (rows.empty() || rows[0][0] == "0") {
            row.fault(n.field, "la cuenta " + n.bank + "/" + n.branch + "/" + n.account +
                                   " no es una cuenta bancaria de la compañía: impórtela antes "
                                   "con cuentas-bancarias");
        }
    }
    return true;
}

// A bank balance is of a month of a year, on one of the company's bank accounts.
bool check_bank_balance(const RowCheck& row) {
    row.check_year_month(SBC.ANO.clip(), SBC.MES.clip());
    Rows rows;
    if (!query("SELECT COUNT(*) FROM BCT WHERE BANCO = " + lit(SBC.BANCO.clip()) +
                   " AND SUCURSAL = " + lit(SBC.SUCURSAL.clip()) +
                   " AND CTA_BCO = " + lit(SBC.CTA_BCO.clip()),
               rows)) {
        return false;
    }
    if (rows.empty() || rows[0][0] == "0") {
        row.fault("CTA_BCO", "la cuenta " + SBC.BANCO.clip() + "/" + SBC.SUCURSAL.clip() + "/" +
                                 SBC.CTA_BCO.clip() +
                                 " no es una cuenta bancaria de la compañía: impórtela antes "
                                 "con cuentas-bancarias");
    }
    return true;
}

// A cost centre's part of the account is the start of accounts of the chart: the digits the
// postings put in front of a rule's account for the lines of the centre.
bool check_cost_centre(const RowCheck& row) {
    const std::string part = CCO.COD_CONTABLE.clip();
    if (part.empty()) return true;
    if (!all_digits(part) || part[0] == '0') {
        row.fault("COD_CONTABLE", "'" + part +
                                      "' no es la parte de una cuenta del PUC: solo dígitos, el "
                                      "primero la clase (1 a 9)");
        return true;
    }
    Rows rows;
    if (!query("SELECT COUNT(*) FROM PUC WHERE SUBSTR(CUENTA, 1, " + std::to_string(part.size()) +
                   ") = " + lit(part),
               rows))
        return false;
    if (rows.empty() || rows[0][0] == "0") {
        row.fault("COD_CONTABLE", "ninguna cuenta del plan (PUC) empieza por '" + part +
                                      "': impórtelas antes con cuentas");
    }
    return true;
}

// The first day of the office's own payroll for an employee's payroll: its calendar's first
// period that is not history and that the system pays, one still open or one a run wrote
// movement in (no date when every period of the calendar is closed without movement: each is
// of a month before it). `calendar` says whether the payroll has a calendar at all.
bool first_payroll_day(std::string_view type, std::string_view cls, rt::Date& day, bool& calendar) {
    const std::string own = " FROM CPR WHERE TIPO_NOM = " + lit(type) +
                            " AND CLASE_NOM = " + lit(cls) + " AND COALESCE(DESCRIPCION, '') <> " +
                            lit(kHistoryPeriod);
    Rows rows;
    if (!query("SELECT COUNT(*), MIN(CASE WHEN COALESCE(ESTADO, '') = '' OR " +
                   period_has_movement(false) + " THEN F_INI END)" + own,
               rows)) {
        return false;
    }
    calendar = !rows.empty() && !rows[0].empty() && rt::to_number(rows[0][0]) > 0;
    day = rows.empty() || rows[0].size() < 2 || rows[0][1].empty()
              ? rt::no_date
              : rt::date_from_sql_text(rows[0][1]);
    return true;
}

// The days of a calendar period of the payroll that is not history, when there is one.
bool calendar_period(std::string_view type, std::string_view cls, std::string_view year,
                     std::string_view month, std::string_view period, rt::Date& first,
                     rt::Date& last) {
    Rows rows;
    if (!query("SELECT F_INI, F_FIN FROM CPR WHERE TIPO_NOM = " + lit(type) +
                   " AND CLASE_NOM = " + lit(cls) + " AND ANO = " + lit(year) +
                   " AND MES = " + lit(month) + " AND PERIODO = " + lit(period) +
                   " AND COALESCE(DESCRIPCION, '') <> " + lit(kHistoryPeriod),
               rows)) {
        return false;
    }
    first = rows.empty() ? rt::no_date : rt::date_from_sql_text(rows[0][0]);
    last = rows.empty() ? rt::no_date : rt::date_from_sql_text(rows[0][1]);
    return true;
}

// A month of history: its year and month as the calendar writes them ("2026", "03"), of an
// employee of the file, before his payroll's first period the system pays and not before his
// hire, in his own payroll; the month whole in period 1, or a period the calendar of his
// payroll has in it (a fortnight closed before the first payroll here); its dates, when the
// file gives them, inside the month or that period.
bool check_history(const RowCheck& row) {
    const std::string year = ACU.ANO.clip(), month = ACU.MES.clip();
    const bool digits = year.size() == 4 && month.size() == 2 &&
                        year.find_first_not_of("0123456789") == std::string::npos &&
                        month.find_first_not_of("0123456789") == std::string::npos;
    const long y = digits ? static_cast<long>(rt::to_number(year)) : 0;
    const long m = digits ? static_cast<long>(rt::to_number(month)) : 0;
    if (y < 1900 || m < 1 || m > 12) {
        row.fault("MES", "el mes " + year + "-" + month +
                             " no existe: ANO de cuatro cifras y MES de dos, 01 a 12");
        return true;
    }
    const std::string employee = ACU.EMPLEADO.clip();
    std::string type, cls;
    if (!payroll_of(employee, type, cls)) return false;
    rt::Date first = rt::make_date(m, 1, y);
    rt::Date last = rt::make_date(m, rt::days_in_month(m, y), y);
    const std::string name = year + "-" + month;
    std::string span = "del mes " + name;
    rt::Date from = rt::no_date, to = rt::no_date;
    if (!type.empty() && !calendar_period(type, cls, year, month, ACU.PERIODO.clip(), from, to)) {
        return false;
    }
    if (from) {
        first = from;
        last = to;
        span = "del periodo " + name + "-" + ACU.PERIODO.clip();
    } else if (ACU.PERIODO.clip() != "1") {
        // A month without the calendar's periods is the history's whole month (a closing's own
        // rows, of any period, are checked only when the file changes them).
        row.fault("PERIODO", "la historia va por mes, en el periodo 1 (no '" + ACU.PERIODO.clip() +
                                 "'): sume los periodos del mes en una fila");
    }
    if (type.empty()) return true;  // the reference check names him
    if (!ACU.TIPO_NOM.blank() &&
        (!rt::same_upper(ACU.TIPO_NOM.clip(), type) ||
         (!ACU.CLASE_NOM.blank() && !rt::same_upper(ACU.CLASE_NOM.clip(), cls)))) {
        row.fault("TIPO_NOM", "la historia de " + employee + " es de su nómina " + type + "/" +
                                  cls + ", no de la " + ACU.TIPO_NOM.clip() + "/" +
                                  ACU.CLASE_NOM.clip() + " (déjela en blanco)");
    }
    // Only a month the system neither paid nor will pay: the movement of a run there would be
    // counted again with it.
    rt::Date payroll = rt::no_date;
    bool calendar = false;
    if (!first_payroll_day(type, cls, payroll, calendar)) return false;
    if (!calendar) {
        row.fault({}, "la nómina " + type + "/" + cls +
                          " no tiene calendario todavía: abra el año de su primera nómina "
                          "(nomina open-year) antes de traer la historia que la precede");
    } else if (payroll && last >= payroll) {
        row.fault("MES", "el mes " + name + " no es anterior a la primera nómina de " + type + "/" +
                             cls + " en el sistema (" + shown(payroll) +
                             "): la historia es de los meses que la preceden");
    }
    Rows hired;
    if (!query("SELECT F_INGRESO FROM EMP WHERE EMPLEADO = " + lit(employee), hired)) return false;
    const rt::Date hire =
        hired.empty() || hired[0].empty() ? rt::no_date : rt::date_from_sql_text(hired[0][0]);
    if (hire && last < hire) {
        row.fault("MES", "el mes " + name + " es anterior al ingreso de " + employee + " (" +
                             shown(hire) + ")");
    }
    const struct {
        const char* field;
        rt::Date day;
    } dates[] = {{"F_P", ACU.F_P},
                 {"FECHA_INICIO", ACU.FECHA_INICIO.date},
                 {"FECHA_FINAL", ACU.FECHA_FINAL.date}};
    for (const auto& d : dates) {
        if (d.day && (d.day < first || d.day > last)) {
            row.fault(d.field, shown(d.day) + " está fuera " + span + " (" + shown(first) + " a " +
                                   shown(last) + ")");
        }
    }
    return true;
}

// The history's rows of each employee of the file completed as a closing writes its own (his
// payroll, the month's days as the period's, his payroll type's hours a day), and each month
// of them a closed period of his payroll's calendar, which the averages read it by.
bool complete_history(const std::vector<std::string>& employees) {
    rt::OpenedHere acu(ACU);
    rt::OpenedHere cpr(CPR);
    rt::OpenedHere tnm(TNM);
    std::set<std::string> done;
    for (const std::string& employee : employees) {
        if (!done.insert(rt::upper(rt::clip(employee))).second) continue;
        std::string type, cls;
        if (!payroll_of(employee, type, cls)) return false;
        TNM.clear();
        TNM.TIPO_NOM = type;
        const double hours = TNM.get(TNM.TNMLLAVE) ? TNM.HRS_DIA : 0;
        rt::clear_error();
        Rows divisions;
        if (!query("SELECT DIVISION FROM EMP WHERE EMPLEADO = " + lit(employee), divisions))
            return false;
        const std::string division =
            divisions.empty() || divisions[0].empty() ? std::string() : rt::clip(divisions[0][0]);
        if (!ACU.send_sql("SELECT * FROM ACU WHERE EMPLEADO = " + lit(employee) +
                          " ORDER BY ANO, MES, PERIODO, CONCEPTO")) {
            return false;
        }
        std::vector<rt::RecordSnapshot> rows;
        while (ACU.next()) rows.push_back(ACU.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        rt::clear_error();
        for (const rt::RecordSnapshot& s : rows) {
            ACU.restore(s);
            const long y = static_cast<long>(rt::to_number(ACU.ANO.clip()));
            const long m = static_cast<long>(rt::to_number(ACU.MES.clip()));
            if (y < 1900 || m < 1 || m > 12) continue;
            rt::Date first = rt::make_date(m, 1, y);
            rt::Date last = rt::make_date(m, rt::days_in_month(m, y), y);
            const bool history = ACU.TIPO_NOM.blank() || !ACU.F_P || !ACU.FECHA_INICIO.date ||
                                 !ACU.FECHA_FINAL.date || ACU.HRS_DIA == 0 || ACU.DIVISION.blank();
            if (!history) continue;
            if (ACU.TIPO_NOM.blank()) ACU.TIPO_NOM = type;
            if (ACU.CLASE_NOM.blank()) ACU.CLASE_NOM = cls;
            // A period of the calendar gives its own days; the history's month is whole.
            {
                const rt::RecordSnapshot kept = ACU.snapshot();
                rt::Date from = rt::no_date, to = rt::no_date;
                if (!calendar_period(ACU.TIPO_NOM.clip(), ACU.CLASE_NOM.clip(), ACU.ANO.clip(),
                                     ACU.MES.clip(), ACU.PERIODO.clip(), from, to)) {
                    return false;
                }
                ACU.restore(kept);
                if (from) {
                    first = from;
                    last = to;
                }
            }
            // The employee's division, as a closing accumulates it.
            if (ACU.DIVISION.blank() && !division.empty()) ACU.DIVISION = division;
            if (!ACU.F_P) ACU.F_P = last;
            if (!ACU.FECHA_INICIO.date) ACU.FECHA_INICIO = rt::DateTime{first, {}};
            if (!ACU.FECHA_FINAL.date) ACU.FECHA_FINAL = rt::DateTime{last, {}};
            if (ACU.HRS_DIA == 0) ACU.HRS_DIA = hours;
            if (!ACU.put()) return false;
            CPR.clear();
            CPR.TIPO_NOM = ACU.TIPO_NOM.clip();
            CPR.CLASE_NOM = ACU.CLASE_NOM.clip();
            CPR.ANO = ACU.ANO.clip();
            CPR.MES = ACU.MES.clip();
            CPR.PERIODO = ACU.PERIODO.clip();
            if (CPR.get(CPR.CPRLLAVE)) continue;
            rt::clear_error();
            CPR.clear();
            CPR.TIPO_NOM = ACU.TIPO_NOM.clip();
            CPR.CLASE_NOM = ACU.CLASE_NOM.clip();
            CPR.ANO = ACU.ANO.clip();
            CPR.MES = ACU.MES.clip();
            CPR.PERIODO = ACU.PERIODO.clip();
            CPR.DESCRIPCION = kHistoryPeriod;
            CPR.F_INI = first;
            CPR.F_FIN = last;
            CPR.MES_CONTABLE = ACU.MES.clip();
            // A month whole: its first and last period, the semester's end in June and
            // December, as the calendar of a monthly payroll marks them.
            CPR.CON_PER_01 = "S";
            CPR.CON_PER_04 = "S";
            CPR.CON_PER_06 = m == 6 || m == 12 ? "S" : "";
            CPR.ESTADO = "1";
            if (!CPR.add()) return false;
        }
    }
    rt::clear_error();
    return true;
}

// A parameter's value of a year names a parameter of the system by its key (prefix and
// name), the one without relation or argument that the yearly parameters are.
bool find_yearly_parameter(const std::string& key, std::int32_t& id) {
    rt::OpenedHere vsv(VSV);
    VSV.clear();
    if (!VSV.send_sql(
            "SELECT * FROM VSV WHERE UPPER(IDVARIABLE) = " + rt::sql_text_literal(rt::upper(key)) +
            " AND UPPER(RELACION) = 'NO' AND UPPER(ARGUMENTO) = 'NO'"))
        return false;
    id = VSV.next() ? VSV.CNSVSV : 0;
    rt::clear_error();
    return true;
}

// A deferred charge ends after it starts and is amortised in one instalment or more.
bool check_deferred_charge(const RowCheck& row) {
    if (DFR.F_FINAL < DFR.F_INICIAL) row.fault("F_FINAL", "el diferido termina antes de empezar");
    if (DFR.N_CUOTAS < 1) row.fault("N_CUOTAS", "un diferido se amortiza en una cuota o más");
    return true;
}

// An instalment is one of its charge's, dated within the charge's amortisation.
bool check_deferred_instalment(const RowCheck& row) {
    const std::int16_t number = DFRP.N_CUOTA;
    const rt::Date day = DFRP.F_CONTAB;
    rt::OpenedHere dfr(DFR);
    DFR.clear();
    DFR.CNSDFR = DFRP.CNSDFR.clip();
    if (!DFR.get(DFR.DFRLLAVE)) {
        // A charge the file names that is not there is the reference's fault.
        rt::clear_error();
        return true;
    }
    if (number < 1 || number > DFR.N_CUOTAS)
        row.fault("N_CUOTA", "la cuota " + std::to_string(number) + " no es de un diferido de " +
                                 std::to_string(DFR.N_CUOTAS) + " cuotas");
    if (day < DFR.F_INICIAL || day > DFR.F_FINAL)
        row.fault("F_CONTAB", "la fecha de la cuota está fuera de la amortización del diferido");
    return true;
}

bool check_parameter_year(const RowCheck& row) {
    std::int32_t id = 0;
    if (!find_yearly_parameter(VSVV.IDVARIABLE.clip(), id)) return false;
    if (id == 0) {
        row.fault("IDVARIABLE", "'" + VSVV.IDVARIABLE.clip() +
                                    "' no es un parámetro del sistema sin relación ni argumento "
                                    "(parámetros, VSV)");
    }
    const std::string year = VSVV.ANO.clip();
    if (year.size() != 4 ||
        !std::all_of(year.begin(), year.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        row.fault("ANO", "'" + year + "' no es un año AAAA");
    }
    return true;
}

// Each value of a year points at its parameter's row, which the file names by its key.
bool point_at_parameters(const std::vector<std::string>&) {
    return rt::thread_connection().exec(
        "UPDATE VSVV SET CNSVSV = (SELECT MIN(VSV.CNSVSV) FROM VSV WHERE UPPER(VSV.IDVARIABLE) "
        "= UPPER(VSVV.IDVARIABLE) AND UPPER(VSV.RELACION) = 'NO' AND UPPER(VSV.ARGUMENTO) = "
        "'NO') WHERE EXISTS (SELECT 1 FROM VSV WHERE UPPER(VSV.IDVARIABLE) = "
        "UPPER(VSVV.IDVARIABLE) AND UPPER(VSV.RELACION) = 'NO' AND UPPER(VSV.ARGUMENTO) = 'NO')");
}

const char* import_right(const Layout& layout) {
    static const std::map<std::string_view, const char*> rights = {
        {"RLG", data::kStandardConfigurationKey},  {"ESSO", data::kStandardConfigurationKey},
        {"ESS", data::kImportSocialSecurityKey},   {"CCF", data::kImportSocialSecurityKey},
        {"TCOT", data::kImportSocialSecurityKey},  {"SUC", data::kImportSocialSecurityKey},
        {"ESV", data::kImportSocialSecurityKey},   {"CTR", data::kImportSocialSecurityKey},
        {"SER", data::kImportSocialSecurityKey},   {"PUC", data::kImportAccountingKey},
        {"CCO", data::kImportAccountingKey},       {"PRO", data::kImportAccountingKey},
        {"CBT", data::kImportAccountingKey},       {"CCU", data::kImportAccountingKey},
        {"VSVV", data::kStandardConfigurationKey}, {"BCT", data::kImportAccountingKey},
        {"CPB", data::kImportAccountingKey},       {"FPF", data::kImportAccountingKey},
        {"SBC", data::kImportAccountingKey},       {"LNV", data::kImportSocialSecurityKey},
        {"CPC", data::kImportAccountingKey},       {"VCT", data::kImportAccountingKey},
        {"GCSP", data::kImportAccountingKey},      {"VBC", data::kImportAccountingKey},
        {"VCF", data::kImportAccountingKey},       {"CUE", data::kImportAccountingKey},
        {"CUZ", data::kImportAccountingKey},       {"SAC", data::kImportAccountingKey},
        {"CCS", data::kImportSocialSecurityKey},   {"CCH", data::kImportSocialSecurityKey},
        {"IPF", data::kImportAccountingKey},       {"CUTP", data::kImportAccountingKey},
        {"FCT", data::kImportAccountingKey},       {"FCTI", data::kImportAccountingKey},
        {"DFR", data::kImportAccountingKey},       {"CIG", data::kImportAccountingKey},
        {"DFRP", data::kImportAccountingKey},      {"DFRI", data::kImportAccountingKey},
        {"CIGD", data::kImportAccountingKey},      {"CIGH", data::kImportAccountingKey},
        {"NDC", data::kImportAccountingKey},       {"NDCH", data::kImportAccountingKey},
        {"NVS", data::kImportSocialSecurityKey},   {"AMA", data::kImportSocialSecurityKey},
        {"NVSA", data::kImportSocialSecurityKey},
    };
    const auto found = rights.find(layout.type);
    // A configuration table is the standard configuration's, changed under its right.
    if (found == rights.end() && layout.from_definition) return data::kStandardConfigurationKey;
    return found == rights.end() ? data::kImportKey : found->second;
}

// The layouts written here, then the configuration tables' taken from their declarations,
// then the books'.
namespace {

// A layout whose rows are completed from other tables before they are written, and whose
// export writes only the rows `exported` says are of its kind (all when null).
Layout with_completion(Layout layout, bool (*complete)(), bool (*exported)() = nullptr) {
    layout.complete_row = complete;
    layout.exports_row = exported;
    return layout;
}

}  // namespace

// The layouts written here, then the configuration tables' taken from their declarations.
std::vector<Layout> with_definitions(std::vector<Layout> written) {
    for (Layout& l : definition_layouts()) written.push_back(std::move(l));
    for (Layout& l : books_layouts()) written.push_back(std::move(l));
    return written;
}

const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = with_definitions({
        {"EMP",
         "empleados",
         "EMP",
         "empleados",
         {"EMPLEADO"},
         {"NOMBRE", "APELLIDO", "DOCTO_IDENT", "TIPO_NOM", "CLASE_NOM", "F_INGRESO"},
         {"CNSHSL"},
         {{"TIPO_NOM", "TNM", "TIPO_NOM"},
          {"CIUDAD", "CIU", "CIUDAD"},
          {"CIUDAD_N", "CIU", "CIUDAD"},
          {"CIUDAD_TRABAJA", "CIU", "CIUDAD"},
          {"EXPEDIDO_EN", "CIU", "CIUDAD"},
          {"CDG_CCF", "CCF", "CDG_CCF"},
          {"TIPO_COTIZANTE", "TCOT", "TIPO_COTIZANTE"},
          {"TP_CONTR", "CTB", "TP_CONTR"},
          {"CLASE_DOCTO", "DCT", "CLASE_DOCTO"}},
         {"N_HRS_P", "FACT_PREST", "PORC_RFTE", "DIAS_PRUEBA", "P_CARGO", "NRO_HIJOS"},
         carry_integral_mark,
         check_employee},
        with_completion({"HSL",
                         "salarios",
                         "HSL",
                         "historia salarial",
                         {"EMPLEADO", "F_AUMENTO"},
                         {"SALARIO", "TIPO_NOM"},
                         {"USR_MDF", "FCH_MDF", "PER_RELIQUIDAR"},
                         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"TIPO_NOM", "TNM", "TIPO_NOM"}},
                         {"SALARIO", "N_HRS_P", "FACT_PREST", "TOPE_SAL", "HRS_DIA", "PORCDESAL"},
                         point_at_salary_in_force,
                         check_salary,
                         "SALARIO",
                         "SALARIO_MES"},
                        mark_salary_periods),
        {"ESE",
         "afiliaciones",
         "ESE",
         "afiliaciones a entidades de seguridad social",
         {"EMPLEADO", "SERVICIO"},
         {"EMP_SS"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"EMP_SS", "ESS", "EMP_SS"},
          {"SERVICIO", "SER", "SERVICIO"},
          {"CODIGO_CT", "CTR", "CODIGO_CT"}},
         {"SAL_REP", "SAL_ANT", "COT_VOLAF", "COT_VOLAP"},
         carry_risk_administrator,
         check_integral_affiliation},
        // The office's piece rates: the value of each labour, at which piecework pays the units
        // its novelties report; before the novelties that name the labours.
        {"LAB",
         "tarifas-destajo",
         "WAD",
         "tarifas de destajo: el valor de cada labor, al que el trabajo a destajo paga las "
         "unidades de sus novedades",
         {"LLAVE1"},
         {"VALOR2"},
         {},
         {},
         {"VALOR2"},
         piece_rate_table_defined,
         check_piece_rate,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"LLAVE1", "VALOR1", "VALOR2"},
         "TABLA",
         kPieceRateTable,
         {{"LABOR", "LLAVE1"}, {"DESCRIPCION", "VALOR1"}, {"VALOR", "VALOR2"}},
         {"VALOR2"},
         {{"LLAVE1", kLabourCodeWidth}}},
        {"NVN",
         "novedades",
         "NVN",
         "novedades de nómina",
         {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO", "CONCEPTO", "F_NOVEDAD",
          "NUMERO"},
         {},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CONCEPTO", "CPT", "CONCEPTO"},
          {"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {},
         nullptr,
         check_novelty},
        with_completion({"APE",
                         "ausencias",
                         "APE",
                         "ausencias",
                         {"EMPLEADO", "AUSENCIA", "N_AUSENCIA"},
                         {"F_INI", "HORAS"},
                         {"PER_RELIQUIDAR"},
                         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"AUSENCIA", "APT", "AUSENCIA"}},
                         {"HORAS", "ACUM_PAG", "HRS_DIA"},
                         nullptr,
                         check_absence},
                        mark_absence_periods),
        with_completion({"INE",
                         "incapacidades",
                         "INE",
                         "incapacidades",
                         {"EMPLEADO", "N_INCAPC"},
                         {"F_INI", "F_FIN", "INCAPC"},
                         {"PER_RELIQUIDAR"},
                         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"INCAPC", "INC", "INCAPC"}},
                         {"HRS_DIA"},
                         nullptr,
                         check_incapacity},
                        mark_incapacity_periods),
        with_completion({"VAC",
                         "vacaciones",
                         "VAC",
                         "vacaciones",
                         {"EMPLEADO", "ANO", "CNS"},
                         {},
                         {"PER_RELIQUIDAR"},
                         {{"EMPLEADO", "EMP", "EMPLEADO"}},
                         {"DIAS_VAC", "DIAS_DIN", "HRS_DIA", "DIAS_T", "DIAS_P"},
                         nullptr,
                         check_vacation},
                        mark_vacation_periods),
        {"MSP",
         "prestamos",
         "MSP",
         "préstamos",
         {"N_PRESTAMO"},
         {"EMPLEADO", "CLASE_PRE"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CLASE_PRE", "CMP", "CLASE_PRE"},
          {"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {"VALOR", "MONTO_T", "CUOTA", "VLR_SOLICITA", "ACUM_PAG", "ACUM_SEG", "PLAZO",
          "POR_INTERES", "VLR_SEGURO", "CUOTAS_PAG"},
         nullptr,
         check_loan},
        // The office's own severance history: each year's consolidation (consigned to its fund
        // or not, its interest paid or not) and partial payments, which the final settlement
        // takes from the last consolidation on.
        with_completion(
            {"CES",
             "cesantias",
             "CES",
             "historia de cesantías: consolidaciones (consignadas o no, con sus intereses pagados "
             "o no) y pagos parciales",
             {"EMPLEADO", "F_LIQ"},
             {"ESTADO"},
             {},
             {{"EMPLEADO", "EMP", "EMPLEADO"}, {"FONDO", "ESS", "EMP_SS"}},
             {"SAL_PRO_CES", "TIEMPO", "DIAS_AUSE", "CES_CON", "CES_PAG", "INT_CON", "INT_PAG"},
             nullptr,
             check_severance_record,
             nullptr,
             nullptr,
             {},
             nullptr,
             nullptr,
             {"EMPLEADO", "F_LIQ", "ESTADO", "SAL_PRO_CES", "TIEMPO", "DIAS_AUSE", "CES_CON",
              "CES_PAG", "INT_CON", "INT_PAG", "FONDO"}},
            mark_settlements_computed_before),
        // The history an office brings from its former system: what each employee earned
        // by concept and month before his first payroll here, which the averages of
        // vacations, the service bonus and severance read as their own.
        {"ACU",
         "historia",
         "ACU",
         "historia de la nómina del sistema anterior: lo acumulado por empleado, concepto y mes "
         "antes de la primera nómina (lo que promedian vacaciones, prima y cesantías)",
         {"EMPLEADO", "CONCEPTO", "ANO", "MES", "PERIODO"},
         {"VALOR"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CONCEPTO", "CPT", "CONCEPTO"},
          {"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {"CANTIDAD", "HORAS", "HRS_DIA"},
         complete_history,
         check_history,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"EMPLEADO", "CONCEPTO", "ANO", "MES", "PERIODO", "CANTIDAD", "HORAS", "VALOR", "TIPO_NOM",
          "CLASE_NOM", "NROCONTRATO", "FECHA_INICIO", "FECHA_FINAL", "HRS_DIA", "F_P"}},
        // The retirements the office records: each writes the employee's pending final
        // settlement, with the days his last payroll pays him.
        {"LQE",
         "retiros",
         "LQE",
         "retiros: el último día, el motivo y la justa causa (cada uno escribe la liquidación "
         "definitiva pendiente del empleado)",
         {"EMPLEADO", "F_RETIRO"},
         {"MOT_RETIRO"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"MOT_RETIRO", "MTR", "MOT_RETIRO"}},
         {},
         complete_retirements,
         check_retirement,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"EMPLEADO", "F_RETIRO", "MOT_RETIRO", "JUSTA_CAUSA", "OBSERVACION", "F_ULP"}},
        // The reference data every Colombian company shares, which a database starts from.
        {"DCT",
         "documentos",
         "DCT",
         "tipos de documento de identidad",
         {"CLASE_DOCTO"},
         {"DESCRIPCION"},
         {},
         {},
         {},
         nullptr,
         check_document_type},
        // A municipality's department gives its country, which the PILA file's nationality
        // reads.
        {"CIU",
         "municipios",
         "CIU",
         "municipios",
         {"CIUDAD"},
         {"NOMBRE", "DPTO"},
         {},
         {{"DPTO", "DEP", "DPTO"}},
         {},
         nullptr,
         check_municipality},
        {"PAIS",
         "paises",
         "PAIS",
         "países",
         {"PAIS"},
         {"NOMBRE"},
         {},
         {},
         {},
         nullptr,
         check_country},
        {"DEP",
         "departamentos",
         "DEP",
         "departamentos",
         {"DPTO"},
         {"NOMBRE", "PAIS"},
         {},
         {{"PAIS", "PAIS", "PAIS"}},
         {},
         nullptr,
         check_department},
        {"BCO",
         "bancos",
         "BCO",
         "bancos",
         {"BANCO"},
         {"DESCRIPCION"},
         {},
         {},
         {},
         nullptr,
         check_bank},
        // Each concept in its group of the electronic payroll document: the standard ones (the
        // standard file) and the office's own.
        {"NELC",
         "conceptos-nomina-electronica",
         "NELC",
         "el grupo del documento de nómina electrónica de cada concepto",
         {"CONCEPTO"},
         {"GRUPO"},
         {},
         {{"CONCEPTO", "CPT", "CONCEPTO"}},
         {},
         nullptr,
         check_electronic_group},
        {"ESS",
         "entidades",
         "ESS",
         "administradoras de salud, pensiones y riesgos laborales",
         {"EMP_SS"},
         {"DESCRIPCION"},
         {},
         {},
         {"SAL_MINIMO"},
         nullptr,
         check_entity},
        {"CCF",
         "cajas",
         "CCF",
         "cajas de compensación familiar",
         {"CDG_CCF"},
         {"DSC_CCF"},
         {},
         {{"CIU_UBC", "CIU", "CIUDAD"}},
         {"PORC_CCF"},
         nullptr,
         check_family_fund},
        // The contributor types and subtypes of the PILA file, with what each pays.
        {"TCOT",
         "tipos-cotizante",
         "TCOT",
         "tipos y subtipos de cotizante de la planilla PILA (lo que cada uno aporta)",
         {"TIPO_COTIZANTE"},
         {"DESCRIPCION", "COD_TIPO"},
         {},
         {},
         {"TOPE_SMLV"},
         nullptr,
         check_contributor_type},
        {"SER",
         "servicios-aportes",
         "SER",
         "servicios de la autoliquidación (salud, pensión y riesgos laborales, con su tarifa)",
         {"SERVICIO"},
         {"DESCRIPCION", "TIPO", "APORTE"},
         {},
         {},
         {"APORTE", "PORC_FONDO", "TOPEMAXAPORT", "TOPE_MIN", "TOPE_MAX"},
         nullptr,
         check_service},
        // The surcharges of the law on the ordinary hour, dated.
        {"RLG",
         "recargos-ley",
         "RLG",
         "recargos de ley sobre la hora ordinaria (su porcentaje desde una fecha)",
         {"CLAVE", "F_DESDE"},
         {"VALOR"},
         {},
         {},
         {"VALOR"},
         nullptr,
         check_legal_rate},
        {"ESSO",
         "valores-legales",
         "ESSO",
         "valores legales de cada año (salario mínimo, subsidio de transporte, UVT)",
         {"ANO", "SERVICIO"},
         {"VALOR1"},
         {"CNS"},
         {},
         {"VALOR1", "VALOR2", "VALOR3"},
         nullptr,
         check_yearly_value},
        {"TNM",
         "tipos-nomina",
         "TNM",
         "tipos de nómina",
         {"TIPO_NOM"},
         {"DESCRIPCION", "DIAS_P"},
         {},
         {},
         {"HORS_POR_MES", "HRS_DIA", "DIAS_P", "DSCTO_MIN"},
         nullptr,
         check_payroll_type},
        {"NOM",
         "clases-nomina",
         "NOM",
         "clases de nómina de la compañía (su NIT y razón social)",
         {"TIPO_NOM", "CLASE_NOM"},
         {"DESCRIPCION"},
         {},
         {{"TIPO_NOM", "TNM", "TIPO_NOM"}},
         {},
         nullptr,
         check_payroll_class},
        {"OGR",
         "agrupaciones",
         "OGR",
         "agrupaciones de empleados",
         {"OFICIO", "AGRUPACION", "DATO"},
         {},
         {},
         {{"OFICIO", "EMP", "EMPLEADO"}},
         {}},
        // The company's branches as its returns name them, and the contribution settings of
        // each administrator at a branch for a service, which the self-assessment declares
        // each affiliation by.
        {"SUC",
         "sucursales",
         "SUC",
         "sucursales de la compañía (su NIT y su administradora de riesgos)",
         {"SUCURSAL"},
         {"NIT", "NOMBRE_SUC"},
         {},
         {{"ARP", "ESS", "EMP_SS"}, {"CIUDAD", "CIU", "CIUDAD"}},
         {},
         carry_branch_city,
         check_branch},
        {"ESV",
         "entidades-sucursal",
         "ESV",
         "aportes de cada administradora por sucursal y servicio",
         {"EMP_SS", "SUCURSAL", "SERVICIO"},
         {},
         {},
         {{"EMP_SS", "ESS", "EMP_SS"},
          {"SUCURSAL", "SUC", "SUCURSAL"},
          {"SERVICIO", "SER", "SERVICIO"}},
         {"APORTE", "APORTE_TR", "TOPEMAXAPORT"},
         nullptr,
         check_branch_service},
        // The risk classes of the company's work centres, with their rate and the economic
        // activity the PILA file reports with each.
        {"CTR",
         "clases-riesgo",
         "CTR",
         "clases de riesgo de los centros de trabajo (su tarifa y su actividad económica)",
         {"CODIGO_CT"},
         {"DESCRIPCION", "APORTE"},
         {},
         {},
         {"APORTE"},
         nullptr,
         check_risk_class},
        // The company's books: its chart of accounts, cost centres, third parties,
        // vouchers and the rules that post each concept to them.
        {"PUC",
         "cuentas",
         "PUC",
         "plan de cuentas (PUC) que la contabilización de la nómina nombra",
         {"CUENTA"},
         {"NOMCUENTA"},
         {},
         {},
         {},
         nullptr,
         check_account},
        {"CCO",
         "centros-costo",
         "CCO",
         "centros de costo de la compañía",
         {"CCOSTO"},
         {"DESCRIPCION"},
         {},
         {},
         {"SUB_TPORTE"},
         cost_centres_in_structure,
         check_cost_centre},
        {"PRO",
         "terceros",
         "PRO",
         "terceros de la contabilidad (administradoras, fondos, proveedores) con su NIT",
         {"IDTERCERO"},
         {"NIT", "RAZON_SOCIAL"},
         {},
         {{"CIUDAD", "CIU", "CIUDAD"}},
         {},
         nullptr,
         check_third_party},
        {"CBT",
         "comprobantes",
         "CBT",
         "comprobantes contables de la compañía",
         {"COMPANIA", "COMPROBANTE"},
         {"DESCRIPCION"},
         {"NUMERO"},
         {},
         {},
         nullptr,
         check_voucher},
        {"CCU",
         "reglas-contables",
         "CCU",
         "reglas de contabilización: la cuenta, el lado y el tercero de cada concepto",
         {"CONCEPTO", "COMPROBANTE", "TP_FTE", "IDF_PRV", "TIPOCTAAMA", "TIPO"},
         {"CUENTA"},
         {},
         {{"CONCEPTO", "CPT", "CONCEPTO"}, {"CUENTA", "PUC", "CUENTA"}},
         {},
         point_account_parts_at_rules,
         check_posting_rule,
         nullptr,
         nullptr,
         {"TIPOCTAAMA"},
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {},
         {},
         {},
         false,
         false,
         nullptr,
         // An office's own set of rules takes the place of every rule of its vouchers and
         // sources, their account parts with them.
         {"COMPROBANTE", "TP_FTE"},
         remove_rule_parts,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         check_rule_removal},
        // The parts of a rule's account taken from another value (the cost centre's code) and
        // its restrictions, by the rule they belong to as the rules' file names it.
        {"CPS",
         "partes-cuenta",
         "CPS",
         "partes de la cuenta de una regla contable tomadas de otro valor (el código contable del "
         "centro de costo) y sus restricciones, por la regla que nombran",
         {"CONCEPTO", "COMPROBANTE", "TP_FTE", "IDF_PRV", "TIPOCTAAMA", "TIPO", "PRIORIDAD",
          "INDRESTRICCION", "P_INI", "INDICE"},
         {},
         {"CNSCCU", "CUENTA"},
         {{"CONCEPTO", "CPT", "CONCEPTO"}},
         {"PRIORIDAD", "P_INI", "LONGITUD"},
         point_account_parts_at_rules,
         check_account_part,
         nullptr,
         nullptr,
         {"TIPOCTAAMA", "INDICE"},
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {},
         {},
         {},
         false,
         false,
         name_account_parts_by_rule},
        // A garnishment order of an employee: the court's order a garnishment concept deducts,
        // named by its code in the novelties that report it.
        {"EBE",
         "embargos",
         "EBE",
         "órdenes de embargo de los empleados",
         {"EMPLEADO", "EMBARGO"},
         {"CONCEPTO", "F_INI", "FORMA_D"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"CONCEPTO", "CPT", "CONCEPTO"}},
         {"VALOR", "SLD_MXM", "PAG_ACM", "POR_MAX"},
         nullptr,
         check_garnishment},
        // The configuration an office maps itself: its own concepts (taken from a standard one
        // with CONCEPTO_BASE), their variables and groupings, its incapacity and absence
        // types, its contract types and retirement reasons.
        {"CPT",
         "conceptos",
         "CPT",
         "conceptos de nómina (uno nuevo tomado de uno estándar con CONCEPTO_BASE)",
         {"CONCEPTO"},
         {"DESCRIPCION"},
         {},
         {{"CONCEPTO_BASE", "CPT", "CONCEPTO"}},
         {},
         nullptr,
         check_concept,
         nullptr,
         nullptr,
         {},
         "CONCEPTO_BASE",
         copy_concept_rows},
        {"CVR",
         "variables-concepto",
         "CVR",
         "variables de los conceptos, por relación con el empleado",
         {"CONCEPTO", "RELACION", "ARGUMENTO", "VARIABLE_"},
         {},
         {},
         {{"CONCEPTO", "CPT", "CONCEPTO"}},
         {},
         nullptr,
         check_concept_variable},
        {"CAD",
         "agrupaciones-conceptos",
         "CAD",
         "agrupaciones de conceptos (las bases que cada concepto suma o resta)",
         {"AGRUPACION", "CONCEPTO"},
         {"SIGNO", "PORCENT"},
         {},
         {{"CONCEPTO", "CPT", "CONCEPTO"}},
         {},
         nullptr,
         check_concept_grouping},
        {"INC",
         "tipos-incapacidad",
         "INC",
         "tipos de incapacidad (los conceptos que los pagan)",
         {"INCAPC"},
         {"DESCRIPCION", "PORCENT", "CONCEPTO"},
         {},
         {{"CONCEPTO", "CPT", "CONCEPTO"}, {"CONCEPTO_EMP", "CPT", "CONCEPTO"}},
         {"PORCENT", "DIAS_EMP"},
         nullptr,
         check_incapacity_type},
        {"APT",
         "tipos-ausencia",
         "APT",
         "tipos de ausencia (si se pagan y si el salario básico los descuenta)",
         {"AUSENCIA"},
         {"DESCRIPCION", "FORMA_PAGO"},
         {},
         {{"CONCEPTO", "CPT", "CONCEPTO"}},
         {"HOR_DIA", "HOR_BAS"},
         nullptr,
         check_absence_type},
        {"CTB",
         "tipos-contrato",
         "CTB",
         "tipos de contrato de trabajo",
         {"TP_CONTR"},
         {"DESCRIPCION"},
         {},
         {},
         {},
         nullptr,
         check_contract_type},
        {"MTR",
         "motivos-retiro",
         "MTR",
         "motivos de retiro",
         {"MOT_RETIRO"},
         {"DESCRIPCION"},
         {},
         {},
         {},
         nullptr,
         check_retirement_reason},
        // The value of a yearly parameter in one year, named by the parameter's key.
        {"VSVV",
         "parametros-anio",
         "VSVV",
         "el valor de cada año de los parámetros del sistema que cambian por año (VIGENCIA 1)",
         {"IDVARIABLE", "ANO"},
         {"DATO"},
         {"CNSVSV", "CNSVSVV"},
         {},
         {},
         point_at_parameters,
         check_parameter_year},
        // An employee's membership of an association (the union, the employees' fund): the
        // share or the fixed value its concept deducts.
        {"ASE",
         "afiliaciones-asociaciones",
         "ASE",
         "afiliaciones de los empleados a asociaciones (el sindicato, el fondo de empleados): el "
         "porcentaje o el valor fijo que descuenta su concepto",
         {"EMPLEADO", "ASOCIACION", "CONCEPTO"},
         {},
         {"CNSEMPZ"},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"CONCEPTO", "CPT", "CONCEPTO"}},
         {"PORCENT", "VR_FIJO"},
         nullptr,
         check_membership},
        // The company's jobs, by the code the employees' file names in OFICIO.
        {"OFI",
         "oficios",
         "OFI",
         "oficios o cargos de la compañía",
         {"OFICIO"},
         {"DESCRIPCION"},
         {},
         {},
         {},
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"OFICIO", "DESCRIPCION"}},
        // The accounts an employee's net is split into, served in the order of their
        // priority (the payment form's several accounts).
        {"EMPT",
         "cuentas-empleado",
         "EMPT",
         "cuentas bancarias de los empleados entre las que se reparte el neto, en el orden de su "
         "prioridad",
         {"EMPLEADO", "PRIORIDAD"},
         {"BANCO", "CTA_BCO"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}},
         {"VALOR"},
         nullptr,
         check_employee_account,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"EMPLEADO", "PRIORIDAD", "BANCO", "SUCURSAL", "CTA_BCO", "TIPO_CTA", "PROP_CTA",
          "IDTERCERO", "TIPOVLR", "FUENTEPORC", "VALOR"}},
        // The company's bank accounts, the payments' and the pay slips'.
        {"BCT",
         "cuentas-bancarias",
         "BCT",
         "cuentas bancarias de la compañía, con su cuenta contable y los consecutivos de sus "
         "egresos",
         {"BANCO", "SUCURSAL", "CTA_BCO"},
         {"COD_CONTABLE"},
         {},
         {{"BANCO", "BCO", "BANCO"}, {"TERCERO", "PRO", "IDTERCERO"}},
         {"CONSECUTIVO", "CONSECUTIVOT"},
         nullptr,
         check_bank_account,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"BANCO", "SUCURSAL", "CTA_BCO", "TERCERO", "PROPIETARIO", "F_APERTURA", "TIPO_CUENTA",
          "COD_CONTABLE", "COMPROBANTE", "CONSECUTIVO", "CONSECUTIVOT"}},
        // The concepts of the bank movements.
        {"CPB",
         "conceptos-bancarios",
         "CPB",
         "conceptos de los movimientos bancarios, y si mueven el saldo de la cuenta",
         {"CPTBCO"},
         {"DESCRIPCION"},
         {},
         {},
         {}},
        // How a payment leaves the bank and the account it is drawn on.
        {"FPF",
         "formas-pago",
         "FPF",
         "formas de pago: cheque o transferencia, el concepto bancario de sus movimientos y la "
         "cuenta de la que salen los pagos",
         {"FORMAPAGO"},
         {"DESCRIPCION", "EGRESOBCO"},
         {},
         {{"CPTBCO", "CPB", "CPTBCO"}, {"BANCO_C", "BCO", "BANCO"}, {"BANCO_G", "BCO", "BANCO"}},
         {},
         nullptr,
         check_payment_form,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"FORMAPAGO", "DESCRIPCION", "EGRESOBCO", "MULTIPLESCTAS", "REQ_BANCO", "CPTBCO",
          "BANCO_C", "SUCURSAL_C", "CTA_BCO_C", "BANCO_G", "SUCURSAL_G", "CTA_BCO_G"}},
        // The opening balance of a bank account in a month, as the office starts with it;
        // the movements the system makes move it afterwards.
        {"SBC",
         "saldos-bancarios",
         "SBC",
         "saldos iniciales de las cuentas bancarias de la compañía por mes",
         {"COMPANIA", "ANO", "MES", "BANCO", "SUCURSAL", "CTA_BCO"},
         {"SALDO"},
         {},
         {{"BANCO", "BCO", "BANCO"}},
         {},
         nullptr,
         check_bank_balance,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"COMPANIA", "ANO", "MES", "BANCO", "SUCURSAL", "CTA_BCO", "SALDO", "SALDO_INICIA"}},
        // The inventory's transaction types, what a movement of each does to quantity and
        // cost; its articles by warehouse; and the groupings of types the reports add up.
        {"TRA",
         "transacciones-inventario",
         "TRA",
         "tipos de transacción del inventario: qué hace un movimiento de cada uno a la cantidad "
         "y al costo",
         {"COMPANIA", "TRANS"},
         {"DESCRIPCION", "AFEC_COSTO", "DB_CR"},
         {},
         {},
         {},
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"COMPANIA", "TRANS", "DESCRIPCION", "AFEC_COSTO", "DB_CR", "IND_R_COSTO"}},
        {"ART",
         "elementos-inventario",
         "ART",
         "artículos del inventario por bodega",
         {"COMPANIA", "BODEGA", "ARTICULO"},
         {"DESCRIPCION"},
         {},
         {},
         {"PRECIO"},
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "GRUPO", "SUBGRUPO", "UND", "INDCONTROL",
          "PRECIO"}},
        {"AAI",
         "agrupaciones-inventario",
         "AAI",
         "agrupaciones de tipos de transacción del inventario, con el signo de cada tipo",
         {"COMPANIA", "BODEGA", "AGRUPACION", "TRANS"},
         {"SIGNO"},
         {},
         {},
         {}},
        // The savings classes, each with the concept that deducts its deposits and the one
        // that gives them back.
        {"CHE",
         "clases-ahorro",
         "CHE",
         "clases de ahorro: el concepto que descuenta el depósito y el que devuelve lo ahorrado",
         {"CLASE_AHE"},
         {"DESCRIPCION"},
         {"CNSCHE"},
         {{"CONCEPTO", "CPT", "CONCEPTO"}, {"CPTO_DEV", "CPT", "CONCEPTO"}}},
        // The employees' savings accounts, with what each saved before.
        {"AHE",
         "ahorros",
         "AHE",
         "ahorros de los empleados: la cuenta, su clase, su cuota y lo ahorrado",
         {"EMPLEADO", "N_AHORRO", "CPTO"},
         {"CLASE_AHE"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CPTO", "CPT", "CONCEPTO"},
          {"CLASE_AHE", "CHE", "CLASE_AHE"}},
         {"ACUMULADO", "VR_CUOTA"}},
        // The employees' contracts under a collective agreement, each with the payroll its
        // periods are computed in.
        {"EMPV",
         "convenios-empleado",
         "EMPV",
         "contratos de los empleados bajo un convenio: el convenio y la nómina que lo liquida",
         {"EMPLEADO", "CONVENIO"},
         {},
         {"CNSEMPV"},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"TIPO_NOM", "TNM", "TIPO_NOM"}}},
        // The organisational structure of each agreement: the code in each dimension the
        // employee's line takes under it.
        {"CCOV",
         "estructura-convenios",
         "CCOV",
         "estructura de cada convenio: el código de cada dimensión que llevan sus líneas",
         {"CONVENIO", "CODIGO"},
         {"INDICE", "DATOINDICE"},
         {"CNSCCOV"},
         {{"INDICE", "DTR", "INDICE"}}},
        // The letter each administrator prints for a self-assessment novelty code on each of
        // its services.
        {"LNV",
         "letras-novedades",
         "LNV",
         "letra con que cada administradora muestra un código de novedad de la autoliquidación "
         "en cada servicio",
         {"SERVICIO", "COD_NOVEDAD", "EMP_SS"},
         {"LETRA"},
         {},
         {{"SERVICIO", "SER", "SERVICIO"},
          {"COD_NOVEDAD", "SNV", "COD_NOVEDAD"},
          {"EMP_SS", "ESS", "EMP_SS"}}},
        // An employee's payroll adjustment: a concept of a closed period made good (or taken
        // back) in a later one, by its type.
        {"AJE",
         "ajustes",
         "AJE",
         "ajustes de la nómina: lo que un periodo pagó de más o de menos por un concepto, "
         "corregido en un periodo posterior",
         {"EMPLEADO", "CONCEPTO", "ANO", "MES", "PERIODO"},
         {"ANO_ACT", "MES_ACT", "PERIODO_ACT", "VALOR", "TIPO_AJUSTE"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"CONCEPTO", "CPT", "CONCEPTO"},
          {"CPTO_PD", "CPT", "CONCEPTO"},
          {"CCOSTO", "CCO", "CCOSTO"},
          {"TIPO_AJUSTE", "TJE", "CODIGO"}},
         {},
         nullptr,
         check_adjustment,
         nullptr,
         nullptr,
         {},
         nullptr,
         nullptr,
         {"EMPLEADO", "CONCEPTO", "ANO", "MES", "PERIODO", "ANO_ACT", "MES_ACT", "PERIODO_ACT",
          "VALOR", "HORAS", "CCOSTO", "DIVISION", "CPTO_PD", "TIPO_AJUSTE", "CUENTA"}},
        // The payments of a month's contributions to each administrator, branch and service,
        // and their rows.
        {"CCS",
         "pagos-administradoras",
         "CCS",
         "pagos de los aportes de cada mes a cada administradora, por sucursal y servicio",
         {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO"},
         {},
         {},
         {{"EMP_SS", "ESS", "EMP_SS"},
          {"SUCURSAL", "SUC", "SUCURSAL"},
          {"SERVICIO", "SER", "SERVICIO"}},
         {"VLR_FACT", "VLR_LIQ", "VLR_PAG"}},
        {"CCH",
         "detalle-pagos",
         "CCH",
         "renglones de cada pago de aportes a una administradora: lo facturado, liquidado y "
         "pagado de cada renglón",
         {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "RENGLON"},
         {},
         {"CNSCCH"},
         {{"EMP_SS", "ESS", "EMP_SS"},
          {"SUCURSAL", "SUC", "SUCURSAL"},
          {"SERVICIO", "SER", "SERVICIO"},
          {"EMPLEADO", "EMP", "EMPLEADO"}},
         {"VLR_FACT", "VLR_LIQ", "VLR_PAG"},
         nullptr,
         check_payment_row},
        // An integral salary's benefits templates and the concepts of each.
        {"EMPB",
         "plantillas-beneficios",
         "EMPB",
         "plantillas de beneficios de los empleados de salario integral",
         {"EMPLEADO", "CNSEMPB"},
         {"DESCRIPCION"},
         {"CNSEMPBP"},
         {{"EMPLEADO", "EMP", "EMPLEADO"}}},
        {"EMPC",
         "conceptos-plantilla",
         "EMPC",
         "conceptos de cada plantilla de beneficios: su peso y su presupuesto",
         {"EMPLEADO", "CNSEMPB", "CONCEPTO"},
         {},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"}, {"CONCEPTO", "CPT", "CONCEPTO"}},
         {"VALOR", "VALORLIQ"},
         nullptr,
         check_template_concept},
        // The employees' contracts: each one's type, number, start and end.
        {"ECNC",
         "contratos",
         "ECNC",
         "contratos de trabajo de los empleados: su tipo, su número, su inicio y su vencimiento",
         {"EMPLEADO", "TP_CONTR", "F_VCMT_CONTR"},
         {"F_INICIO_CONTR"},
         {},
         {{"EMPLEADO", "EMP", "EMPLEADO"},
          {"TP_CONTR", "CTB", "TP_CONTR"},
          {"CCOSTO", "CCO", "CCOSTO"}},
         {"DIAS_PRUEBA", "DURACIONDIAS", "NRORENOVACIONES", "VLRPPTO", "SALMES", "NROHORAS",
          "HORASXLIQ"},
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {"F_VCMT_CONTR"}},
        // The job descriptions the documents print, by job and part.
        {"OID",
         "descripciones-oficio",
         "OID",
         "descripción de cada oficio por apartados (sus funciones...), como la imprimen los "
         "documentos",
         {"OFICIO", "IND_DESCR"},
         {"TEXTO"},
         {},
         {{"OFICIO", "OFI", "OFICIO"}, {"IND_DESCR", "IDD", "IND_DESCR"}}},
        // A loan's receipts of a collection period, with the lines each collects.
        {"PMCC",
         "recibos-cuota",
         "PMCC",
         "recibos de los préstamos de los empleados: el periodo de cobro, el número y el valor",
         {"CNSPMCC"},
         {"N_PRESTAMO", "EMPLEADO", "ANO", "MES", "PERIODO", "ESTADO"},
         {},
         {{"N_PRESTAMO", "MSP", "N_PRESTAMO"}, {"EMPLEADO", "EMP", "EMPLEADO"}},
         {"VALOR"},
         nullptr,
         check_receipt},
        {"PMCD",
         "detalle-recibos",
         "PMCD",
         "renglones de cada recibo de préstamo: el concepto, la cuota y su valor",
         {"N_PRESTAMO", "CONCEPTO", "CNSPMCC"},
         {"TPCUOTA"},
         {"CNSPMCD"},
         {{"N_PRESTAMO", "MSP", "N_PRESTAMO"},
          {"CONCEPTO", "CPT", "CONCEPTO"},
          {"CNSPMCC", "PMCC", "CNSPMCC"}},
         {"DEBITO", "CREDITO"}},
        // The movements of the inventory's articles, each recorded as the inventory records
        // one, its article's balance of the month with it.
        {.type = "MVM",
         .spanish = "movimientos-inventario",
         .table = "MVM",
         .description = "movimientos de los artículos del inventario: cada uno mueve el saldo "
                        "del mes de su artículo como lo manda su tipo",
         .key = {"COMPANIA", "BODEGA", "DOCTO", "ARTICULO", "TRANS"},
         .required = {"F_TRANS", "Q_MVMES"},
         .left_out = {},
         .not_negative = {"COSTO"},
         .check_row = check_inventory_movement,
         .only = {"COMPANIA", "BODEGA", "DOCTO", "ARTICULO", "TRANS", "F_TRANS", "Q_MVMES", "COSTO",
                  "LOTENROINTERNO"},
         .write_row = record_inventory_movement},
        // The accounting documents an office records: the imputations of their items with the
        // policies that give their accounts, the invoices received and their items, the
        // deferred charges an invoice sets up, the payment orders with the invoices they pay
        // and their accounting lines, and the suppliers' notes with their lines.
        {.type = "IPF",
         .spanish = "imputaciones",
         .table = "IPF",
         .description = "imputaciones de las partidas de los documentos, con la política "
                        "contable que da su cuenta",
         .key = {"COMPANIA", "IMPUTACION"},
         .required = {"DESCRIPCION"},
         .left_out = {},
         .only = {"COMPANIA", "IMPUTACION", "DESCRIPCION", "POLCONTABLE"}},
        {.type = "CUTP",
         .spanish = "cuentas-politica",
         .table = "CUTP",
         .description = "cuenta que cada política contable da a las partidas de cada clase",
         .key = {"COMPANIA", "POLCONTABLE", "TPASIENTO"},
         .required = {"CUENTA"},
         .left_out = {},
         .only = {"COMPANIA", "POLCONTABLE", "TPASIENTO", "CUENTA"}},
        {.type = "FCT",
         .spanish = "facturas",
         .table = "FCT",
         .description = "facturas de los proveedores: el tercero, la fecha, el periodo y el valor",
         .key = {"CNSFCT"},
         .required = {"COMPANIA", "N_FACTURA", "CLASE", "IDTERCERO", "FECHA", "VALOR"},
         .left_out = {},
         .references = {{"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VALOR", "VR_FACTURA", "VR_TOTAL"},
         .only = {"CNSFCT", "COMPANIA", "N_FACTURA", "CLASE", "IDTERCERO", "FECHA", "F_FACTURA",
                  "ANO", "MES", "VALOR", "VR_FACTURA", "VR_TOTAL"}},
        {.type = "FCTI",
         .spanish = "partidas-factura",
         .table = "FCTI",
         .description = "partidas de las facturas: la imputación, el lado y el valor de cada una",
         .key = {"CNSFCT", "N_CUOTA"},
         .required = {"IMPUTACION", "DB_CR", "VALOR"},
         .left_out = {},
         .references = {{"CNSFCT", "FCT", "CNSFCT"}, {"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VALOR", "VR_TOTAL"},
         .only = {"CNSFCT", "N_CUOTA", "IMPUTACION", "DB_CR", "VALOR", "VR_TOTAL", "IDTERCERO",
                  "CCOSTO"}},
        {.type = "DFR",
         .spanish = "diferidos",
         .table = "DFR",
         .description = "cargos diferidos: lo que se amortiza, en cuántas cuotas y entre qué "
                        "fechas",
         .key = {"CNSDFR"},
         .required = {"COMPANIA", "DESCRIPCION", "F_INICIAL", "F_FINAL", "N_CUOTAS", "VR_DIFERIDO"},
         .left_out = {},
         .references = {{"CNSFCT", "FCT", "CNSFCT"}, {"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VR_DIFERIDO"},
         .check_row = check_deferred_charge,
         .only = {"CNSDFR", "COMPANIA", "IDTERCERO", "DESCRIPCION", "CNSFCT", "F_INICIAL",
                  "F_FINAL", "TIPO_CAL", "N_CUOTAS", "VR_DIFERIDO"}},
        {.type = "DFRP",
         .spanish = "cuotas-diferido",
         .table = "DFRP",
         .description = "cuotas de los cargos diferidos: el número, la fecha contable y el valor "
                        "de cada una",
         .key = {"CNSDFRP"},
         .required = {"CNSDFR", "N_CUOTA", "COMPANIA", "F_CONTAB", "VR_CUOTA"},
         .left_out = {},
         .references = {{"CNSDFR", "DFR", "CNSDFR"}, {"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VR_CUOTA"},
         .check_row = check_deferred_instalment,
         .only = {"CNSDFR", "CNSDFRP", "N_CUOTA", "COMPANIA", "IDTERCERO", "N_DOCUMENTO",
                  "F_CONTAB", "VR_CUOTA", "ANO", "MES"}},
        {.type = "DFRI",
         .spanish = "partidas-diferido",
         .table = "DFRI",
         .description = "partidas de las cuotas de los diferidos: la cuenta, el lado y el valor "
                        "de cada una",
         .key = {"CNSDFRP", "N_CUOTA"},
         .required = {"CNSDFR", "CPTODFR", "DB_CR", "VR_TOTAL"},
         .left_out = {},
         .references = {{"CNSDFR", "DFR", "CNSDFR"}, {"CNSDFRP", "DFRP", "CNSDFRP"}},
         .not_negative = {"VR_TOTAL"},
         .only = {"CNSDFR", "CNSDFRP", "N_CUOTA", "CPTODFR", "DB_CR", "VR_TOTAL", "F_CONTAB",
                  "CCOSTO"}},
        {.type = "CIG",
         .spanish = "ordenes-pago",
         .table = "CIG",
         .description = "órdenes de pago a los terceros: el número, la fecha y el valor",
         .key = {"CNSCIG"},
         .required = {"COMPANIA", "N_ORDEN", "CLASE", "FECHA", "IDTERCERO", "VALOR"},
         .left_out = {},
         .references = {{"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VALOR"},
         .only = {"CNSCIG", "COMPANIA", "N_ORDEN", "CLASE", "FECHA", "IDTERCERO", "VALOR"}},
        {.type = "CIGD",
         .spanish = "facturas-orden",
         .table = "CIGD",
         .description = "facturas que paga cada orden de pago: lo que paga de cada una y cómo",
         .key = {"CNSCIG", "CNSFCT"},
         .required = {"FORMAPAGO", "VALOR"},
         .left_out = {},
         .references = {{"CNSCIG", "CIG", "CNSCIG"}, {"CNSFCT", "FCT", "CNSFCT"}},
         .not_negative = {"VALOR"},
         .only = {"CNSCIG", "CNSFCT", "N_FACTURA", "FORMAPAGO", "BANCO", "SUCURSAL", "CTA_BCO",
                  "VALOR"}},
        {.type = "CIGH",
         .spanish = "partidas-orden",
         .table = "CIGH",
         .description = "partidas contables de cada orden de pago: la cuenta por pagar que "
                        "cancela y sus retenciones",
         .key = {"CNSCIG", "CNSFCT", "IMPUTACION"},
         .required = {"VALOR"},
         .left_out = {},
         .references = {{"CNSCIG", "CIG", "CNSCIG"},
                        {"CNSFCT", "FCT", "CNSFCT"},
                        {"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VALOR", "BASE", "TASA"},
         .only = {"CNSCIG", "CNSFCT", "N_FACTURA", "IMPUTACION", "DB_CR", "VALOR", "IDTERCERO",
                  "CXP_CXC", "IND_RET", "NTZ", "BASE", "TASA", "CPTORETEN"}},
        {.type = "NDC",
         .spanish = "notas",
         .table = "NDC",
         .description = "notas de los terceros: su número, su clase y su fecha",
         .key = {"NDCCNS"},
         .required = {"COMPANIA", "CLASE", "N_NOTA", "IDTERCERO", "FECHA"},
         .left_out = {},
         .references = {{"IDTERCERO", "PRO", "IDTERCERO"}},
         .only = {"NDCCNS", "COMPANIA", "CLASE", "N_NOTA", "IDTERCERO", "FECHA"}},
        {.type = "NDCH",
         .spanish = "partidas-nota",
         .table = "NDCH",
         .description = "partidas de las notas: la cuenta, el lado y el valor de cada una",
         .key = {"NDCCNS", "N_CUOTA"},
         .required = {"IMPUTACION", "DB_CR", "VALOR"},
         .left_out = {},
         .references = {{"NDCCNS", "NDC", "NDCCNS"}, {"IDTERCERO", "PRO", "IDTERCERO"}},
         .not_negative = {"VALOR"},
         .only = {"NDCCNS", "N_CUOTA", "IMPUTACION", "DB_CR", "VALOR", "IDTERCERO", "CCOSTO"}},
        // The month's self-assessment novelties the office reports of its employees, each on
        // an administrator's service; the system gives each its calendar, the employee's
        // document and structure and the affiliation's reported salary.
        with_completion(
            {"NVS",
             "novedades-aportes",
             "NVS",
             "novedades de la autoliquidación del mes de cada empleado en cada servicio: "
             "ingresos, retiros, cambios de salario, incapacidades, licencias y vacaciones (el "
             "calendario, el documento, la estructura del empleado y el salario reportado de su "
             "afiliación los pone el sistema)",
             {"ANO", "MES", "TIPO_PLANILLA", "EMPLEADO", "EMP_SS", "SUCURSAL", "SERVICIO",
              "COD_NOVEDAD", "F_INI"},
             {"DIAS", "VALOR"},
             {"CNSNVS"},
             {{"EMPLEADO", "EMP", "EMPLEADO"},
              {"EMP_SS", "ESS", "EMP_SS"},
              {"SUCURSAL", "SUC", "SUCURSAL"},
              {"SERVICIO", "SER", "SERVICIO"},
              {"COD_NOVEDAD", "SNV", "COD_NOVEDAD"}},
             {"DIAS", "VALOR"},
             nullptr,
             check_contribution_novelty,
             nullptr,
             nullptr,
             {},
             nullptr,
             nullptr,
             {"ANO", "MES", "TIPO_PLANILLA", "EMPLEADO", "EMP_SS", "SUCURSAL", "SERVICIO",
              "COD_NOVEDAD", "F_INI", "DIAS", "VALOR", "TIPO_I", "ORIGEN_I", "COD_ENF"}},
            complete_contribution_novelty, reported_novelty),
        // The months an office declared before it started with the system, which the bases
        // of later months read (an incapacity's, a leave's, the solidarity fund's).
        with_completion({"AMA",
                         "historia-aportes",
                         "AMA",
                         "historia de la autoliquidación antes del sistema: los días y la base "
                         "que cada empleado cotizó cada mes en cada servicio (el documento del "
                         "empleado lo pone el sistema)",
                         {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "EMPLEADO"},
                         {"DIAS_COT", "IBC"},
                         {"CNSAMA"},
                         {{"EMPLEADO", "EMP", "EMPLEADO"},
                          {"EMP_SS", "ESS", "EMP_SS"},
                          {"SUCURSAL", "SUC", "SUCURSAL"},
                          {"SERVICIO", "SER", "SERVICIO"}},
                         {"DIAS_COT", "IBC", "FONDO_SOLI"},
                         nullptr,
                         check_declared_month,
                         nullptr,
                         nullptr,
                         {},
                         nullptr,
                         nullptr,
                         {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "EMPLEADO", "DIAS_COT",
                          "IBC", "FONDO_SOLI"}},
                        complete_declared_month),
        // The entries, transfers and retirements an office reported before it started with the
        // system, named by the document, which the validity days count from: written as the
        // file has them, out of any month's calendar.
        {.type = "NVSA",
         .spanish = "novedades-anteriores",
         .table = "NVS",
         .description = "novedades de ingreso, traslado y retiro que la oficina reportó antes del "
                        "sistema, por el documento del empleado en cada administradora y "
                        "servicio: de ellas cuentan los días de vigencia de la afiliación",
         .key = {"ANO", "MES", "DOCTO_IDENT", "EMP_SS", "SUCURSAL", "SERVICIO", "COD_NOVEDAD"},
         .required = {"F_INI"},
         .left_out = {"CNSNVS"},
         .references = {{"EMP_SS", "ESS", "EMP_SS"}, {"SUCURSAL", "SUC", "SUCURSAL"}},
         .check_row = check_previous_novelty,
         .only = {"ANO", "MES", "DOCTO_IDENT", "EMP_SS", "SUCURSAL", "SERVICIO", "COD_NOVEDAD",
                  "F_INI"},
         .exports_row = previous_novelty},
    });
    return all;
}

}  // namespace import
