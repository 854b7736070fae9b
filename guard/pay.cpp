// The guard over a payroll period's finished rows: each employee's days of basic salary and
// transport, the dates of his lines, the hours of each concept, his net and his earnings
// against his contract's days and salary in the period.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/money.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/vsv.h"
#include "guard/contract_guard.h"
#include "guard/reads.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace contract_guard {

namespace {

using guard_reads::date_shown;

// A figure's days or hours as the office reads them: "15", "80.981", "15,5".
std::string quantity(double q) {
    const double whole = std::trunc(q);
    std::string text = amounts::count(static_cast<long long>(whole));
    const long hundredths = std::lround(std::fabs(q - whole) * 100);
    if (hundredths == 0) return text;
    if (hundredths == 100) return amounts::count(static_cast<long long>(whole + (q < 0 ? -1 : 1)));
    std::string part = std::to_string(hundredths);
    if (part.size() < 2) part = "0" + part;
    if (part.back() == '0') part.pop_back();
    return (q < 0 && whole == 0 ? "-" : "") + text + "," + part;
}

std::string range_text(rt::Date from, rt::Date to) {
    return from == to ? "el " + date_shown(from)
                      : "del " + date_shown(from) + " al " + date_shown(to);
}

std::string contract_text(const Contract& c) {
    std::string text = c.hired > rt::Date{} ? "ingreso el " + date_shown(c.hired) : "sin ingreso";
    if (c.retired > rt::Date{} && !(c.retired < c.hired))
        text += ", retiro el " + date_shown(c.retired);
    return text;
}

bool among(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Neither pending nor in kind: the line was paid or deducted.
bool paid(const PayLine& l) {
    return l.state != "1" && l.state != "2";
}

// The days a line of basic salary or transport pays: its days, or its hours over the hours
// of its day (none: the period's); 0 when it says neither.
double line_days(const PayLine& l, const PayPeriod& p) {
    if (l.days != 0) return l.days;
    const double per_day = l.hours_per_day > 0 ? l.hours_per_day : p.hours_per_day;
    return per_day > 0 ? l.hours / per_day : 0;
}

// Differences below these are the rounding of a figure, not a breach.
constexpr double kDaysSlack = 0.01;
constexpr double kPesoSlack = 0.5;

}  // namespace

std::string Breach::text() const {
    return "empleado " + employee + (concept_code.empty() ? "" : ", concepto " + concept_code) +
           ": " + figure + ", " + rule;
}

std::vector<Breach> check_pay(const PayRules& rules, const PayPeriod& period,
                              const Contract& contract, const std::vector<PayLine>& lines,
                              const ExplainedReader& explain) {
    std::vector<Breach> out;
    const auto breach = [&](const std::string& code, const std::string& figure,
                            const std::string& rule) {
        out.push_back({contract.employee, code, figure, rule});
    };
    rt::Date from{}, to{};
    const bool inside =
        contract_inside(contract.hired, contract.retired, period.first, period.last, from, to);
    const double contract_days = inside ? commercial_days(from, to) : 0;
    const std::string days_rule =
        inside ? "más que los " + quantity(contract_days) + " días de su contrato en el periodo (" +
                     range_text(from, to) + ")"
               : "y su contrato no tiene días en el periodo (" + contract_text(contract) + ")";

    // What explains more than the period's own, read once and only when it is needed.
    Explained explained;
    int asked = 0;  // 0 not read, 1 read, -1 could not be read
    const auto explanation = [&]() -> const Explained* {
        if (asked == 0) asked = explain && explain(explained) ? 1 : -1;
        return asked == 1 ? &explained : nullptr;
    };

    // The days of basic salary and of transport, each concept apart. Past the period's own, the
    // days of the month up to the period's end that its earlier periods did not pay (a hire
    // recorded after his first period closed is paid them once, in the month's next one).
    const long month = rt::to_long(period.month), year = rt::to_long(period.year);
    rt::Date month_first = month >= 1 && month <= 12 ? rt::make_date(month, 1, year) : period.first;
    if (period.first < month_first) month_first = period.first;
    struct Group {
        const std::vector<std::string>* concepts;
        const char* what;
    };
    for (const Group& g : {Group{&rules.basic, "de salario básico"},
                           Group{&rules.transport, "de auxilio de transporte"}}) {
        std::map<std::string, double> by_concept;
        for (const PayLine& l : lines) {
            if (among(*g.concepts, l.concept_code))
                by_concept[l.concept_code] += line_days(l, period);
        }
        for (const auto& [code, days] : by_concept) {
            if (!(days > contract_days + kDaysSlack)) continue;
            if (const Explained* e = explanation(); e && inside) {
                rt::Date a{}, b{};
                double month_days = 0;
                if (contract_inside(contract.hired, contract.retired, month_first, period.last, a,
                                    b))
                    month_days = commercial_days(a, b);
                for (const PayLine& l : e->earlier_in_month)
                    if (l.concept_code == code && paid(l)) month_days -= line_days(l, period);
                if (!(days > month_days + kDaysSlack)) continue;
            }
            breach(code, quantity(days) + " días " + g.what + " pagados", days_rule);
        }
    }

    // Each line dated inside the contract by the day it starts (a novelty that goes on after
    // the last day is paid to it, never from after it); said once per concept.
    std::vector<std::string> dated_out;
    for (const PayLine& l : lines) {
        if (among(dated_out, l.concept_code)) continue;
        const rt::Date a = l.from > rt::Date{} ? l.from : l.to;
        if (!(a > rt::Date{})) continue;
        const rt::Date b = l.to > a ? l.to : a;
        const bool before = contract.hired > rt::Date{} && a < contract.hired;
        const bool after = contract.retired > rt::Date{} && !(contract.retired < contract.hired) &&
                           a > contract.retired;
        if (!before && !after) continue;
        dated_out.push_back(l.concept_code);
        breach(l.concept_code, "una línea fechada " + range_text(a, b),
               std::string(before ? "antes de su ingreso" : "después de su retiro") + " (" +
                   contract_text(contract) + ")");
    }

    // No concept's hours past 24 a day of the contract in the period.
    const double calendar_days = inside ? static_cast<double>(to - from + 1) : 0;
    std::map<std::string, double> hours;
    for (const PayLine& l : lines) {
        if (paid(l)) hours[l.concept_code] += l.hours;
    }
    for (const auto& [code, h] : hours) {
        if (h > 24 * calendar_days + kDaysSlack) {
            breach(code, quantity(h) + " horas",
                   "más que 24 horas por cada uno de los " + quantity(calendar_days) +
                       " días de su contrato en el periodo (" + quantity(24 * calendar_days) +
                       " horas)");
        }
    }

    // The net.
    double earnings = 0, deductions = 0;
    for (const PayLine& l : lines) {
        if (!paid(l)) continue;
        if (l.kind == "1") earnings += l.value;
        if (l.kind == "2") deductions += l.value;
    }
    if (earnings - deductions < -kPesoSlack) {
        breach("", "un neto de " + amounts::money(earnings - deductions),
               "negativo: sus deducciones (" + amounts::money(deductions) +
                   ") pasan sus devengos (" + amounts::money(earnings) + ")");
    }

    // Earnings past the bound of his salary for his days, with nothing that explains them.
    const double period_days = commercial_days(period.first, period.last);
    if (rules.bound > 0 && contract.period_salary > 0 && period_days > 0 && contract_days > 0) {
        const double salary =
            contract.period_salary * std::min(contract_days, period_days) / period_days;
        const double bound = rules.bound * salary;
        const auto unexplained = [&](const Explained* e) {
            double sum = 0;
            std::map<std::string, double> by_concept;
            for (const PayLine& l : lines) {
                if (!paid(l) || l.kind != "1" || l.from_novelty ||
                    among(rules.bonus, l.concept_code))
                    continue;
                if (e && among(e->novelty_concepts, l.concept_code)) continue;
                sum += l.value;
                by_concept[l.concept_code] += l.value;
            }
            std::string largest;
            for (const auto& [code, v] : by_concept)
                if (largest.empty() || v > by_concept[largest]) largest = code;
            return std::make_pair(sum, largest);
        };
        if (unexplained(nullptr).first > bound + kPesoSlack) {
            const Explained* e = explanation();
            if (e && !e->settled && !e->on_vacation) {
                const auto [sum, largest] = unexplained(e);
                if (sum > bound + kPesoSlack) {
                    breach(largest,
                           amounts::money(sum) +
                               " de devengos sin novedad, liquidación ni prima "
                               "que los explique",
                           "más que " + quantity(rules.bound) + " veces su salario de los " +
                               quantity(std::min(contract_days, period_days)) +
                               " días de contrato en el periodo (" + amounts::money(salary) +
                               ": hasta " + amounts::money(bound) + ")");
                }
            }
        }
    }
    return out;
}

bool read_pay_rules(const PayPeriod& period, PayRules& rules) {
    rules = PayRules{};
    bool ok = guard_reads::each_row(
        "SELECT CAD.AGRUPACION, CAD.CONCEPTO FROM CAD WHERE CAD.AGRUPACION IN ('BASI', 'SUBT') "
        "ORDER BY CAD.CONCEPTO",
        [&](const guard_reads::Row& r) {
            (rt::upper(r.text(0)) == "BASI" ? rules.basic : rules.transport).push_back(r.text(1));
        });
    // The concepts paid by a bonus, a vacation or a vacation premium, by the policy that
    // computes them.
    ok = ok && guard_reads::each_row(
                   "SELECT CPT.CONCEPTO FROM CPT WHERE UPPER(CPT.POL_PERIOD) IN ('LQ004', "
                   "'LQ006', 'LQ007', 'LQ079', 'LQ092', 'LQ034', 'LQ058', 'LQ035', 'LQ055') "
                   "ORDER BY CPT.CONCEPTO",
                   [&](const guard_reads::Row& r) { rules.bonus.push_back(r.text(0)); });
    if (!ok) return false;
    // The bound of the period's year, whatever year the caller's context holds.
    const std::string year = GLO.ANO.clip();
    GLO.ANO = period.year;
    std::string bound = LEERVSV("Liq:GuardaTopeSalarios", 0,
                                "Veces el salario del periodo que pasan los devengos sin novedad, "
                                "liquidación ni prima que los explique (guarda del contrato, 0 "
                                "sin tope)",
                                "Numerica", "3");
    // A year without its value takes the parameter's own.
    if (bound.empty()) bound = VSV.DATO.clip();
    rules.bound = rt::to_number(bound);
    GLO.ANO = year;
    return true;
}

bool check_period_pay(const PayRules& rules, const PayPeriod& period, const std::string& employee,
                      std::vector<Breach>& out) {
    // The period's lines, of one employee or of all; the values bound, so that the text is
    // prepared once a run.
    static const std::string lines_text =
        "SELECT MLQ.EMPLEADO, MLQ.CONCEPTO, MLQ.TIPO_C, MLQ.ESTADO, MLQ.HORAS, MLQ.DIAS, "
        "MLQ.VALOR, MLQ.HRS_DIA, MLQ.FECHA_INICIO, MLQ.FECHA_FINAL, MLQ.NUMERONVP, "
        "EMP.F_INGRESO, EMP.F_ANTIGUEDAD, EMP.F_RETIRO, HSL.SALARIO "
        "FROM MLQ JOIN EMP ON EMP.EMPLEADO = MLQ.EMPLEADO "
        "LEFT JOIN HSL ON HSL.CNSHSL = EMP.CNSHSL WHERE MLQ.TIPO_NOM = ?1 AND MLQ.CLASE_NOM = ?2 "
        "AND MLQ.ANO = ?3 AND MLQ.MES = ?4 AND MLQ.PERIODO = ?5";
    static const std::string all_text = lines_text + " ORDER BY MLQ.EMPLEADO, MLQ.CONCEPTO";
    static const std::string one_text =
        lines_text + " AND MLQ.EMPLEADO = ?6 ORDER BY MLQ.EMPLEADO, MLQ.CONCEPTO";
    std::vector<std::string> values = {period.payroll_type, period.payroll_class, period.year,
                                       period.month, period.period};
    if (!employee.empty()) values.push_back(employee);
    const std::string& sql = employee.empty() ? all_text : one_text;

    Contract contract;
    std::vector<PayLine> lines;
    bool read_failed = false;
    const auto finish = [&] {
        if (lines.empty()) return;
        const std::string code = contract.employee;
        const auto explain = [&](Explained& e) {
            return guard_reads::explained(period, code, e) || (read_failed = true, false);
        };
        for (Breach& b : check_pay(rules, period, contract, lines, explain)) out.push_back(b);
        lines.clear();
    };
    const bool ok = guard_reads::each_row(sql, values, [&](const guard_reads::Row& r) {
        const std::string code = r.text(0);
        if (rt::upper(code) != rt::upper(contract.employee) || lines.empty()) {
            finish();
            contract = Contract{};
            contract.employee = code;
            contract.hired = r.date(11) > rt::Date{} ? r.date(11) : r.date(12);
            contract.retired = r.date(13);
            contract.period_salary = r.number(14);
        }
        PayLine l;
        l.concept_code = r.text(1);
        l.kind = r.text(2);
        l.state = r.text(3);
        l.hours = r.number(4);
        l.days = r.number(5);
        l.value = r.number(6);
        l.hours_per_day = r.number(7);
        l.from = r.date(8);
        l.to = r.date(9);
        l.from_novelty = !r.text(10).empty();
        lines.push_back(std::move(l));
    });
    if (!ok) return false;
    finish();
    return !read_failed;
}

}  // namespace contract_guard
