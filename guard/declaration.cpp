// The guard over a month's declaration: each employee's lines of the integrated return
// against his contract's days in the month and his salaries of the month.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/money.h"
#include "guard/contract_guard.h"
#include "guard/reads.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace contract_guard {

namespace {

using guard_reads::date_shown;

std::string month_text(rt::Date first) {
    const long m = rt::month_of(first);
    return (m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(rt::year_of(first));
}

std::string days_text(double d) {
    const long n = std::lround(d);
    return std::to_string(n) + (n == 1 ? " día" : " días");
}

// A salary declared is one of the month's when it is the same in whole pesos (the file drops
// the fraction).
bool same_pesos(double a, double b) {
    return std::fabs(std::trunc(a) - std::trunc(b)) < 1.0;
}

// The bases of an integral salary round up to the peso at most a thousand above its share.
constexpr double kBaseSlack = 1000;

// A salary row whose pay is its hours and not a salary of the month: the hour-lecture salary
// ("H") and the teaching load ("D", "M") take their value from the employee's loads, and a
// part-time salary pays the hours of its period.
bool paid_by_hours(const std::string& type, double part_time_hours) {
    return type == "H" || type == "D" || type == "M" || part_time_hours > 0;
}

}  // namespace

std::vector<Breach> check_declaration(rt::Date first, rt::Date last, const DeclaredYear& year,
                                      const DeclaredContract& contract,
                                      const std::vector<DeclaredLine>& lines) {
    std::vector<Breach> out;
    if (lines.empty()) return out;
    const auto breach = [&](const std::string& figure, const std::string& rule) {
        out.push_back({contract.employee, "", figure, rule});
    };
    const bool retired = contract.retired > rt::Date{} && !(contract.retired < contract.hired);
    if (retired && contract.retired < first) {
        breach("declarado en " + month_text(first),
               "después del mes de su retiro (retiro el " + date_shown(contract.retired) + ")");
        return out;
    }
    rt::Date from{}, to{};
    const bool inside = contract_inside(contract.hired, contract.retired, first, last, from, to);
    const double days = inside ? commercial_days(from, to) : 0;
    const std::string days_rule =
        inside ? "más que los " + days_text(days) + " de su contrato en el mes (" +
                     (from == to ? "el " + date_shown(from)
                                 : "del " + date_shown(from) + " al " + date_shown(to)) +
                     ")"
               : "y su contrato no tiene días en el mes (ingreso el " + date_shown(contract.hired) +
                     ")";
    // The days of each subsystem, the lines summed; those past the contract said together.
    struct Subsystem {
        long DeclaredLine::*days;
        const char* what;
    };
    std::vector<std::pair<long, std::string>> past;
    for (const Subsystem& s : {Subsystem{&DeclaredLine::pension_days, "pensión"},
                               Subsystem{&DeclaredLine::health_days, "salud"},
                               Subsystem{&DeclaredLine::risk_days, "riesgos laborales"},
                               Subsystem{&DeclaredLine::fund_days, "caja de compensación"}}) {
        long declared = 0;
        for (const DeclaredLine& l : lines) declared += l.*(s.days);
        if (static_cast<double>(declared) > days) past.emplace_back(declared, s.what);
    }
    if (!past.empty()) {
        const bool same = std::all_of(past.begin(), past.end(),
                                      [&](const auto& p) { return p.first == past.front().first; });
        std::string figure;
        for (std::size_t i = 0; i < past.size(); ++i) {
            figure += i == 0 ? "" : (i + 1 == past.size() ? " y " : ", ");
            figure += same
                          ? past[i].second
                          : days_text(static_cast<double>(past[i].first)) + " de " + past[i].second;
        }
        figure =
            same ? days_text(static_cast<double>(past.front().first)) + " declarados de " + figure
                 : figure + " declarados";
        breach(figure, days_rule);
    }

    // Each line's salary one of the month's; below the minimum wage, the minimum. A line of no
    // days declares no salary.
    if (contract.fixed_salary && !contract.monthly_salaries.empty()) {
        for (const DeclaredLine& l : lines) {
            if (l.pension_days <= 0 && l.health_days <= 0 && l.risk_days <= 0 && l.fund_days <= 0)
                continue;
            const bool known = std::any_of(
                contract.monthly_salaries.begin(), contract.monthly_salaries.end(), [&](double s) {
                    return same_pesos(l.salary, s) ||
                           (s < year.minimum_wage && same_pesos(l.salary, year.minimum_wage));
                });
            if (known) continue;
            std::string salaries;
            for (double s : contract.monthly_salaries)
                salaries += (salaries.empty() ? "" : " o ") + amounts::money(s);
            breach("un salario declarado de " + amounts::money(l.salary),
                   "que no es su salario del mes en la nómina (" + salaries + ")");
            break;
        }
    }

    // An integral salary declares its share without the benefit factor.
    if (contract.integral && !contract.monthly_salaries.empty()) {
        const double salary =
            *std::max_element(contract.monthly_salaries.begin(), contract.monthly_salaries.end());
        const double share = (100 - year.integral_factor) / 100;
        for (const DeclaredLine& l : lines) {
            const long line_days = std::max(l.pension_days, l.health_days);
            const double most = salary * share * static_cast<double>(line_days) / 30;
            const double base = std::max(l.pension_base, l.health_base);
            if (base > most + kBaseSlack) {
                breach("una base de cotización de " + amounts::money(base) + " por " +
                           days_text(static_cast<double>(line_days)),
                       "más que el " + rt::num_text(100 - year.integral_factor) +
                           " % de su salario integral (" + amounts::money(most) + " de " +
                           amounts::money(salary) + " al mes)");
                break;
            }
        }
    }
    return out;
}

bool check_month_declaration(const std::string& year, const std::string& month,
                             const std::string& branch, std::vector<Breach>& out,
                             std::int32_t calendar) {
    const long y = rt::to_long(year), m = rt::to_long(month);
    if (y < 1900 || m < 1 || m > 12) return true;
    const rt::Date first = rt::make_date(m, 1, y),
                   last = rt::make_date(m, rt::days_in_month(m, y), y);
    const std::string period =
        rt::sql_text_literal(std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m));
    std::string in_branch =
        branch.empty() ? std::string() : " AND MUA.SUCURSAL = " + rt::sql_text_literal(branch);
    if (calendar != 0) in_branch += " AND MUA.CNSCAT = " + std::to_string(calendar);

    // The year's minimum wage, integral mark and factor.
    DeclaredYear values;
    std::string integral_relation = "INT";
    if (!guard_reads::each_row("SELECT VSY.SAL_MIN_LEGA, VSY.PORC_SAL_INT, VSY.REL_SALIN FROM VSY "
                               "WHERE VSY.ANO = " +
                                   rt::sql_text_literal(std::to_string(y)),
                               [&](const guard_reads::Row& r) {
                                   values.minimum_wage = r.number(0);
                                   if (r.number(1) > 0) values.integral_factor = r.number(1);
                                   if (!r.text(2).empty()) integral_relation = r.text(2);
                               }))
        return false;

    // The salaries of the month of each employee it declares: the row in force the day before
    // it and those that begin in it, by the month (the table keeps a period's salary of the
    // row's payroll type).
    struct Salaries {
        std::vector<std::pair<rt::Date, double>> rows;
        std::vector<bool> by_hours;  // each row's pay is its hours
        bool integral = false;
    };
    std::map<std::string, Salaries> salaries;
    if (!guard_reads::each_row(
            "SELECT HSL.EMPLEADO, HSL.F_AUMENTO, HSL.SALARIO, HSL.TPSALARIO, TNM.DIAS_P, "
            "HSL.N_HRS_P FROM HSL "
            "LEFT JOIN TNM ON TNM.TIPO_NOM = HSL.TIPO_NOM WHERE HSL.F_AUMENTO <= " +
                rt::sql_text_literal(rt::sql_date_text(last)) +
                " AND HSL.EMPLEADO IN (SELECT MUA.EMPLEADO FROM MUA WHERE MUA.PER_APO = " + period +
                in_branch + ") ORDER BY HSL.EMPLEADO, HSL.F_AUMENTO",
            [&](const guard_reads::Row& r) {
                const double per_period = r.number(4) > 0 ? r.number(4) : 30;
                Salaries& s = salaries[rt::upper(r.text(0))];
                const rt::Date since = r.date(1);
                // A row in force before the month replaces the one before it; one that begins in
                // it (on the 1st too) is declared beside the one it follows, whose salary the
                // variation's line carries.
                if (since < first && !s.rows.empty()) {
                    s.rows.clear();
                    s.by_hours.clear();
                }
                s.rows.emplace_back(since, r.number(2) * 30 / per_period);
                const std::string type = rt::upper(r.text(3));
                s.by_hours.push_back(paid_by_hours(type, r.number(5)));
                s.integral = type == "I";
            }))
        return false;

    DeclaredContract contract;
    std::vector<DeclaredLine> lines;
    const auto finish = [&] {
        if (lines.empty()) return;
        const auto it = salaries.find(rt::upper(contract.employee));
        if (it != salaries.end()) {
            for (const auto& [since, salary] : it->second.rows)
                if (salary > 0) contract.monthly_salaries.push_back(salary);
            contract.integral = contract.integral || it->second.integral;
            for (bool hours : it->second.by_hours)
                if (hours) contract.fixed_salary = false;
        }
        for (Breach& b : check_declaration(first, last, values, contract, lines)) out.push_back(b);
        lines.clear();
    };
    const bool ok = guard_reads::each_row(
        "SELECT MUA.EMPLEADO, MUA.DIAS_PENS, MUA.DIAS_SALUD, MUA.DIAS_ARP, MUA.DIAS_CCF, "
        "MUA.SALARIO, MUA.IBC_PENSION, MUA.IBC_SALUD, MUA.SAL_INT, EMP.F_INGRESO, "
        "EMP.F_ANTIGUEDAD, EMP.F_RETIRO, EMP.REL_LABORAL, EMP.JORNADA, CASE WHEN EXISTS (SELECT 1 "
        "FROM ECNC WHERE ECNC.EMPLEADO = MUA.EMPLEADO AND ECNC.PAGAHORAS = 'S' AND "
        "ECNC.F_INICIO_CONTR <= " +
            rt::sql_text_literal(rt::sql_date_text(last)) +
            " AND (ECNC.F_VCMT_CONTR IS NULL OR "
            "ECNC.F_VCMT_CONTR >= " +
            rt::sql_text_literal(rt::sql_date_text(first)) +
            ")) THEN 'S' ELSE 'N' END FROM MUA JOIN EMP ON EMP.EMPLEADO = MUA.EMPLEADO WHERE "
            "MUA.PER_APO = " +
            period + in_branch + " ORDER BY MUA.EMPLEADO, MUA.CNSMUA",
        [&](const guard_reads::Row& r) {
            const std::string code = r.text(0);
            if (lines.empty() || rt::upper(code) != rt::upper(contract.employee)) {
                finish();
                contract = DeclaredContract{};
                contract.employee = code;
                contract.hired = r.date(9) > rt::Date{} ? r.date(9) : r.date(10);
                contract.retired = r.date(11);
                contract.integral = rt::upper(r.text(12)) == rt::upper(integral_relation);
                // A part-time day or a contract paid by its hours declares what the hours paid.
                contract.fixed_salary = rt::upper(r.text(13)) != "P" && r.text(14) != "S";
            }
            DeclaredLine l;
            l.employee = code;
            l.pension_days = static_cast<long>(r.number(1));
            l.health_days = static_cast<long>(r.number(2));
            l.risk_days = static_cast<long>(r.number(3));
            l.fund_days = static_cast<long>(r.number(4));
            l.salary = r.number(5);
            l.pension_base = r.number(6);
            l.health_base = r.number(7);
            l.integral = !r.text(8).empty();
            lines.push_back(l);
        });
    if (!ok) return false;
    finish();
    return true;
}

}  // namespace contract_guard
