#include "host/commands/payroll/payroll_command.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/wdum.h"
#include "host/checks.h"
#include "host/help.h"
#include "host/left_out.h"
#include "host/output.h"
#include "payroll/contract_checks.h"
#include "payroll/integral_salary.h"
#include "payroll/missing_contributions.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "payroll/unpaid_records.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

namespace {

struct Counts {
    long period_rows = 0;      // MLQ rows of the run's payroll and period
    long other_rows = 0;       // MLQ rows of the period of any other payroll type or class
    long period_messages = 0;  // MGL rows of the payroll's employees
    long other_messages = 0;   // MGL rows of anyone else
};

Counts counts() {
    // The lines counted are the period's, reached through the movement's period index: the
    // movement of every other period the office keeps is not read, so that the count costs
    // as the period and not as the years of history. A run writes and deletes only its own
    // period's lines; the other payrolls' lines of that period are the ones it could touch.
    const std::string period = " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) +
                               " AND MLQ.MES = " + FNSQLFMT(GLO.MES) +
                               " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO);
    // On a server a text column compares without case, lowering both sides for each row: its
    // bytes are compared first, and only a row whose bytes differ is compared so (the same
    // rows, the common ones without lowering). The period's every line is asked whether it is
    // the run's payroll's, twice a run.
    const bool server = rt::thread_connection().postgres();
    auto equals = [server](const char* column, const std::string& value) {
        if (!server) return std::string(column) + " = " + value;
        return "(" + std::string(column) + "::text COLLATE \"C\" = " + value + " OR " + column +
               " = " + value + ")";
    };
    const std::string mine = " " + equals("MLQ.TIPO_NOM", FNSQLFMT(GLO.TIPO_NOM)) + " AND " +
                             equals("MLQ.CLASE_NOM", FNSQLFMT(GLO.CLASE_NOM));
    std::string employees = "SELECT EMPLEADO FROM EMP WHERE " +
                            equals("TIPO_NOM", FNSQLFMT(GLO.TIPO_NOM)) + " AND " +
                            equals("CLASE_NOM", FNSQLFMT(GLO.CLASE_NOM));
    // The four counts in one statement, each table read once: a row counts where its
    // condition holds, as it would in a count of its own with that condition.
    Counts c{-1, -1, -1, -1};
    rt::OpenedHere w(WDUM);
    if (!WDUM.send_sql("SELECT L.P, L.O, G.P, G.O FROM (SELECT COUNT(CASE WHEN " + mine +
                       " THEN 1 END) AS P, COUNT(CASE WHEN NOT (" + mine +
                       ") THEN 1 END) AS O FROM MLQ WHERE " + period +
                       ") L, (SELECT COUNT(CASE WHEN EMPLEADO IN (" + employees +
                       ") THEN 1 END) AS P, COUNT(CASE WHEN EMPLEADO NOT IN (" + employees +
                       ") THEN 1 END) AS O FROM MGL) G") ||
        !WDUM.next()) {
        return c;
    }
    c.period_rows = static_cast<long>(rt::to_long(WDUM.C1.str()));
    c.other_rows = static_cast<long>(rt::to_long(WDUM.C2.str()));
    c.period_messages = static_cast<long>(rt::to_long(WDUM.C3.str()));
    c.other_messages = static_cast<long>(rt::to_long(WDUM.C4.str()));
    return c;
}

// What the period's movement pays one employee: earnings ("1") and deductions ("2") of
// the rows that count (a pending deduction, state "1", was not taken from the pay).
struct EmployeeResult {
    std::string code;
    std::string name;
    double earnings = 0;
    double deductions = 0;
    double net() const { return earnings - deductions; }
};

// One read of the period's rows for every employee: a statement per employee would scan the
// movement once each, and the company's results would cost as its square. The rows are
// summed in the order of their ids, as a sum per employee would add them.
// A run over a range of the payroll reads only its own employees' rows, a few hundred codes a
// statement: a run of one part of the company, as parallel runs of its parts are, then costs
// as its part and not as the whole company.
bool employee_results(const std::vector<std::string>& employees, bool range,
                      std::vector<EmployeeResult>& out, long& lines) {
    lines = 0;
    const std::string period =
        " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
        " AND MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO) +
        " AND MLQ.MES = " + FNSQLFMT(GLO.MES) + " AND MLQ.PERIODO = " + FNSQLFMT(GLO.PRD);
    // Where each employee stands in `out`, by the code as the text compares.
    std::map<std::string, std::vector<std::size_t>> position;
    for (const std::string& code : employees) {
        position[rt::upper(rt::clip(code))].push_back(out.size());
        EmployeeResult r;
        r.code = code;
        out.push_back(r);
    }
    // The conditions on the employee's code of each statement: none for the whole payroll.
    std::vector<std::string> among;
    if (!range) {
        among.emplace_back();
    } else {
        constexpr std::size_t kCodesAStatement = 500;
        std::size_t in_list = 0;
        for (const auto& entry : position) {
            if (in_list == 0) among.emplace_back();
            among.back() += (in_list ? ", " : "") + FNSQLFMT(entry.first);
            if (++in_list == kCodesAStatement) in_list = 0;
        }
    }
    // On a server an IN list of a range's codes was planned against the column's statistics
    // code by code, and the plan walked every line of the period comparing each one's codes
    // without case (the planner prices those comparisons as plain ones): the codes go instead
    // as the array of the employees' own, sought in the period's index by employee, while the
    // range is at most half of the company (for most of it the walk costs less). Those rows
    // are kept, not streamed: a cursor, planned for its first rows, walked the lines in the
    // order of their ids.
    const bool by_array = range && data::at_most_half_of(rt::thread_connection(), "EMP",
                                                         static_cast<double>(position.size()));
    // Only the columns read, through the work table (a whole line or employee would be landed
    // field by field for three of them); each text as its own field would hold it.
    rt::OpenedHere work(WDUM);
    auto as_field = [](const rt::String<60>& column, std::size_t width) {
        return rt::clip(rt::first_chars(column.str(), width));
    };
    // Each employee's codes fall in one statement, so its rows are still summed in the order
    // of their ids.
    for (const std::string& codes : among) {
        // Every line of the employees, counted as the run's own; pending deductions (state
        // "1") and lines in kind (state "2") pay nothing: neither reaches the net, as neither
        // reaches the run's own net. The amount comes as the shortest text that reads back as
        // the same number.
        std::string among_codes;
        if (by_array)
            among_codes =
                " AND MLQ.EMPLEADO = ANY (ARRAY(SELECT EMP.EMPLEADO FROM EMP WHERE "
                "EMP.EMPLEADO IN (" +
                codes + ")))";
        else if (!codes.empty())
            among_codes = " AND MLQ.EMPLEADO IN (" + codes + ")";
        const std::string statement =
            "SELECT MLQ.EMPLEADO, MLQ.TIPO_C, MLQ.VALOR, MLQ.ESTADO FROM MLQ WHERE " + period +
            among_codes + " ORDER BY MLQ.CNSMLQ";
        if (!(by_array ? WDUM.send_sql(statement) : WDUM.send_sql_streaming(statement)))
            return false;
        while (WDUM.next()) {
            auto it = position.find(rt::upper(as_field(WDUM.C1, MLQ.EMPLEADO.capacity)));
            if (it == position.end()) continue;
            ++lines;
            const std::string state = as_field(WDUM.C4, MLQ.ESTADO.capacity);
            if (state == "1" || state == "2") continue;
            const std::string kind = as_field(WDUM.C2, MLQ.TIPO_C.capacity);
            const double value = rt::to_number(WDUM.C3.str());
            for (std::size_t i : it->second) {
                if (kind == "1") out[i].earnings += value;
                if (kind == "2") out[i].deductions += value;
            }
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
    }
    // The names in one pass over the employees instead of one fetch each.
    for (const std::string& codes : among) {
        if (!WDUM.send_sql_streaming(
                "SELECT EMP.EMPLEADO, EMP.APELLIDO, EMP.NOMBRE FROM EMP" +
                (codes.empty() ? "" : " WHERE EMP.EMPLEADO IN (" + codes + ")")))
            return false;
        while (WDUM.next()) {
            auto it = position.find(rt::upper(as_field(WDUM.C1, EMP.EMPLEADO.width)));
            if (it == position.end()) continue;
            for (std::size_t i : it->second)
                out[i].name = as_field(WDUM.C2, EMP.APELLIDO.width) + " " +
                              as_field(WDUM.C3, EMP.NOMBRE.width);
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
    }
    return true;
}

// An amount in its column of the results' table.
std::string column_amount(double v) {
    return host::money(v, 17);
}

void print_results(const std::vector<EmployeeResult>& results, std::ostream& out) {
    double earnings = 0, deductions = 0;
    out << "Resultado por empleado:\n"
        << "  Empleado  Nombre                                   Devengado        Deducido"
           "            Neto\n";
    for (const EmployeeResult& r : results) {
        std::string name = r.name;
        if (rt::char_count(name) > 36) name = rt::sub(name, 1, 36);
        name += std::string(36 - rt::char_count(name), ' ');
        out << "  " << rt::fit_fixed(r.code, 8) << "  " << name << column_amount(r.earnings)
            << column_amount(r.deductions) << column_amount(r.net()) << "\n";
        earnings += r.earnings;
        deductions += r.deductions;
    }
    out << "  " << rt::fit_fixed("Totales", 8) << "  " << std::string(36, ' ')
        << column_amount(earnings) << column_amount(deductions)
        << column_amount(earnings - deductions) << "\n";
}

// The results as one document: the period, whether the run ended, each computed employee's
// earnings, deductions and net pay, and the totals.
nlohmann::ordered_json results_json(const std::vector<EmployeeResult>& results, bool completed) {
    double earnings = 0, deductions = 0;
    nlohmann::ordered_json employees = nlohmann::ordered_json::array();
    for (const EmployeeResult& r : results) {
        employees.push_back({{"codigo", r.code},
                             {"nombre", r.name},
                             {"devengado", cents(r.earnings)},
                             {"deducido", cents(r.deductions)},
                             {"neto", cents(r.net())}});
        earnings += r.earnings;
        deductions += r.deductions;
    }
    return {{"tipo_nomina", GLO.TIPO_NOM.clip()},
            {"clase_nomina", GLO.CLASE_NOM.clip()},
            {"ano", GLO.ANO.clip()},
            {"mes", GLO.MES.clip()},
            {"periodo", GLO.PRD.clip()},
            {"terminada", completed},
            {"empleados", employees},
            {"totales",
             {{"devengado", cents(earnings)},
              {"deducido", cents(deductions)},
              {"neto", cents(earnings - deductions)}}}};
}

}  // namespace

int run_payroll(const PayrollOptions& o, std::ostream& results_out) {
    Output output(results_out, std::cerr);
    output.set_json(o.json);
    return run_payroll(o, output);
}

int run_payroll(const PayrollOptions& o, Output& output) {
    // With JSON the output carries the document alone; the progress and summary go aside.
    std::ostream& out = output.text();
    // The period's dates from the calendar.
    if (std::string why; !period_in_calendar(why)) return output.failure(why);
    // A closed period is not computed again: its accumulations hold its movement.
    if (!CPR.ESTADO.blank()) {
        // The command that reopens it, for this period of this payroll.
        std::string reopen = "close-payroll --reabrir --anio " + GLO.ANO.clip() + " --mes " +
                             GLO.MES.clip() + " --periodo " + GLO.PRD.clip();
        if (GLO.TIPO_NOM.clip() != "01") reopen += " --tipo-nomina " + GLO.TIPO_NOM.clip();
        if (GLO.CLASE_NOM.clip() != "01") reopen += " --clase-nomina " + GLO.CLASE_NOM.clip();
        output.failure("el periodo " + GLO.ANO.clip() + "-" + GLO.MES.clip() + "-" +
                       GLO.PRD.clip() + " de la nómina " + GLO.TIPO_NOM.clip() + "/" +
                       GLO.CLASE_NOM.clip() +
                       " está cerrado: no se liquida de nuevo; para liquidarlo, reábralo con " +
                       whole_command(reopen));
        return 2;
    }
    // The run's switches as they stand when it begins, read from the database once.
    params::KeptParameters kept;
    // And the rows no run changes (payroll type, the year's values and tables), read once.
    rt::KeptTableReads kept_tables;
    const long concepts = payroll_run::prepare_ordinary_run();
    Counts before = counts();

    out << "Liquidación de la nómina " << GLO.TIPO_NOM.str() << "/" << GLO.CLASE_NOM.str() << " de "
        << rt::period_words(GLO.ANO.str(), GLO.MES.str(), GLO.PRD.str()) << " ("
        << rt::format_date(GLO.F_INICIAL, "@D6") << " a " << rt::format_date(GLO.F_FINAL, "@D6")
        << "), " << concepts << " conceptos\n";

    // Employees done of the total, with the name of the one in progress.
    Progress progress(out);
    // Asked before every concept of every employee: the line is built once per employee.
    RUVAK::set_window_refresh([&progress] {
        const RUVAK::RunReport& r = RUVAK::last_run();
        if (!progress.would_show(r.reached)) return;
        progress.show(r.reached, "Empleado " + std::to_string(r.reached) + " de " +
                                     std::to_string(r.selected) + ": " + GLO.NMBEMP.clip());
    });
    std::string argument =
        rt::fit_fixed(o.classification, 20) + rt::fit_fixed(o.from, 20) + rt::fit_fixed(o.to, 20);
    try {
        O_LQD(argument);
    } catch (...) {
        progress.finish();
        RUVAK::set_window_refresh(nullptr);
        throw;
    }
    progress.finish();
    RUVAK::set_window_refresh(nullptr);

    const RUVAK::RunReport& r = RUVAK::last_run();
    if (r.refused) {
        // Nothing was read, deleted or written: no summary to give.
        output.error(r.end_reason);
        return r.closed_period ? 2 : kRefusedStatus;
    }
    if (r.interrupted) {
        // The database may not answer any more: the summary comes from the run alone.
        out << "Resumen de la liquidación:\n"
            << "  empleados seleccionados: " << r.selected << "\n"
            << "  empleados liquidados: " << r.computed << "\n"
            << "  liquidación INTERRUMPIDA por un error de almacenamiento; el empleado en curso "
               "se deshizo\n";
        if (r.without_results.empty()) {
            out << "  empleados sin resultados del periodo: los de la selección que no se "
                   "liquidaron\n";
        } else {
            out << "  empleados sin resultados del periodo (" << r.without_results.size() << "):";
            for (const std::string& code : r.without_results) out << " " << code;
            out << "\n";
        }
        out << "  corrija el almacenamiento y vuelva a liquidar el periodo\n";
        output.error(r.end_reason);
        return kInterruptedStatus;
    }
    Counts after = counts();
    long written = after.period_rows - (before.period_rows - r.deleted_rows);
    // What each computed employee is paid, read with his lines: a run over a range writes
    // beside other runs of the period's other ranges, whose lines the period's count before
    // and after holds as well; its own are its employees'.
    const bool range = !rt::trim(o.classification).empty();
    std::vector<EmployeeResult> results;
    long own_lines = 0;
    if (!employee_results(r.computed_employees, range, results, own_lines)) {
        return output.failure("no se pudo leer el resultado de los empleados: " +
                              rt::driver_message());
    }
    if (range) written = own_lines;
    out << "Resumen de la liquidación:\n"
        << "  empleados seleccionados: " << r.selected;
    // The retired whom the period does not pay are counted without being gone through one by
    // one, as the progress did the rest.
    if (r.completed && r.reached < r.selected)
        out << " (de ellos, " << r.reached << " revisados uno a uno)";
    out << "\n"
        << "  empleados liquidados: " << r.computed << "\n"
        << "  empleados no liquidados: " << r.passed_over.size() << "\n";
    for (const RUVAK::PassedOver& p : r.passed_over) {
        out << "    " << p.employee << ": " << p.reason << "\n";
    }
    // The company's other employees, each with why the run did not select him: none is left
    // out in silence.
    {
        std::set<std::string> accounted(r.computed_employees.begin(), r.computed_employees.end());
        for (const RUVAK::PassedOver& p : r.passed_over) accounted.insert(p.employee);
        std::vector<host::LeftOut> left;
        if (!host::left_out_of_payroll(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), accounted,
                                       left)) {
            return output.failure("no se pudo leer quiénes quedaron por fuera: " +
                                  rt::driver_message());
        }
        std::vector<std::pair<std::string, long>> kinds;
        for (const host::LeftOut& l : left) {
            if (kinds.empty() || kinds.back().first != l.kind) kinds.emplace_back(l.kind, 0);
            ++kinds.back().second;
        }
        out << "  empleados no seleccionados: " << left.size();
        for (std::size_t i = 0; i < kinds.size(); ++i)
            out << (i ? ", " : " (") << kinds[i].first << " " << kinds[i].second;
        out << (kinds.empty() ? "" : ")") << "\n";
        for (const host::LeftOut& l : left) {
            out << "    " << l.employee << (l.name.empty() ? "" : " " + l.name) << ": " << l.reason
                << "\n";
        }
    }
    // Contributions the configuration asks that could not be worked out: failures.
    const std::vector<RUVAK::MissingContribution>& missing = RUVAK::missing_contributions();
    if (!missing.empty()) {
        out << "  aportes sin liquidar o sin entidad (fallas): " << missing.size() << "\n";
        for (const RUVAK::MissingContribution& m : missing) {
            output.error("empleado " + m.employee + ", concepto " + m.concept_code + ": " +
                         m.missing);
        }
    }
    // What the office recorded and no concept paid: failures; what its concept's own rule
    // paid nothing for: notices, each named on the screen and not counted as a failure.
    const std::vector<RUVAK::UnpaidRecord>& unpaid = RUVAK::unpaid_records();
    const auto notices = static_cast<std::size_t>(std::count_if(
        unpaid.begin(), unpaid.end(), [](const RUVAK::UnpaidRecord& u) { return u.notice; }));
    if (notices > 0) {
        out << "  novedades que su concepto no paga por su propia regla (avisos): " << notices
            << "\n";
        for (const RUVAK::UnpaidRecord& u : unpaid) {
            if (u.notice)
                out << "    aviso: empleado " << u.employee << ": " << u.record
                    << " no se pagó: " << u.why << "\n";
        }
    }
    if (unpaid.size() > notices) {
        out << "  registros del periodo sin pagar (fallas): " << unpaid.size() - notices << "\n";
        for (const RUVAK::UnpaidRecord& u : unpaid) {
            if (!u.notice)
                output.error("empleado " + u.employee + ": " + u.record + " no se pagó: " + u.why);
        }
    }
    // Every other failure the run counted, with its employee, concept, day and why.
    const std::vector<RUVAK::RunFinding>& findings = RUVAK::run_findings();
    if (!findings.empty()) {
        out << "  otras fallas de la liquidación: " << findings.size() << "\n";
        for (const RUVAK::RunFinding& f : findings) {
            std::string line;
            if (!f.employee.empty()) line += "empleado " + f.employee;
            if (!f.concept_code.empty())
                line += (line.empty() ? "" : ", ") + std::string("concepto ") + f.concept_code;
            if (f.date) line += (line.empty() ? "" : ", ") + rt::format_date(f.date, "@D6");
            output.error((line.empty() ? "" : line + ": ") + f.why);
        }
    }
    // What the contract guard found past each employee's contract: failures, each named.
    const std::vector<contract_guard::Breach>& breaches = RUVAK::contract_breaches();
    if (!breaches.empty()) {
        out << "  pagos fuera del contrato (fallas): " << breaches.size() << "\n";
        for (const contract_guard::Breach& b : breaches) output.error(b.text());
    }
    // Integral salaries below the least the law allows: computed, and failures.
    const std::vector<RUVAK::IntegralShortfall>& shortfalls = RUVAK::integral_shortfalls();
    if (!shortfalls.empty()) {
        out << "  salarios integrales menores que trece salarios mínimos (fallas): "
            << shortfalls.size() << "\n";
        for (const RUVAK::IntegralShortfall& f : shortfalls) {
            output.error("empleado " + f.employee + ": salario integral de " + money(f.salary) +
                         " al mes, menor que trece salarios mínimos (" + money(f.floor) +
                         " con el mínimo de " + money(f.minimum_wage) +
                         ": diez salarios y el 30 % de factor prestacional, art. 132 CST)");
        }
    }
    out << "  líneas de resultado del periodo: " << before.period_rows << " antes de liquidar";
    if (r.deleted_rows > 0)
        out << " (" << r.deleted_rows << " borradas: las de la liquidación anterior)";
    out << ", " << written << " escritas, " << after.period_rows << " ahora\n"
        << "  líneas de otras nóminas del periodo: " << after.other_rows
        << (after.other_rows == before.other_rows ? " (sin cambios)" : " (CAMBIARON)") << "\n"
        << "  mensajes de la liquidación: " << r.deleted_messages << " borrados, "
        << after.period_messages << " ahora; de otras nóminas: " << after.other_messages
        << (after.other_messages == before.other_messages ? " (sin cambios)" : " (CAMBIARON)")
        << "\n";
    int status = 0;
    if (r.completed) {
        out << "  liquidación terminada\n";
    } else {
        out << "  liquidación NO terminada: " << r.end_reason << "\n";
        status = 1;
    }
    if (output.json())
        output.document(results_json(results, r.completed));
    else
        print_results(results, out);
    return status;
}

}  // namespace host
