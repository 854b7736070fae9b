#include "selfassessment/registers/month_novelties.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/contribution_novelty.h"
#include "common/employee_rows_ahead.h"
#include "common/enjoyed_vacation.h"
#include "common/integral_salary.h"
#include "common/movement/month_lines.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA {

std::string shown_date(rt::Date d) {
    std::string text = rt::format_date(d, "@D10");
    std::replace(text.begin(), text.end(), '/', '-');
    return text;
}

namespace {

// The employees whose rows one statement reads.
constexpr std::size_t kRegisterBlock = 64;

std::string novelty_key(std::string_view code) {
    return rt::upper(rt::clip(code));
}

std::string novelty_date_sql(rt::Date d) {
    return FNSQLFMT(rt::sql_date_text(d));
}

// True at the end of a read loop's rows (the error state cleared); false on a failed read.
bool novelty_read_done() {
    if (rt::error_code() == rt::kNoRecordAvailable) {
        rt::clear_error();
        return true;
    }
    return false;
}

// The days of [a, b] (inside one month) on the declaration's month of 30 days: the 31st is
// not a day of it, and a range that reaches the last day of February counts on to the 30th.
std::int32_t novelty_month_days(rt::Date a, rt::Date b) {
    const long last = rt::days_in_month(rt::month_of(b), rt::year_of(b));
    long from = rt::day_of(a), to = rt::day_of(b);
    if (from > 30) return 1;  // the 31st alone is the month's last day
    if (to > 30) to = 30;
    if (to == last && last < 30) to = 30;
    return static_cast<std::int32_t>(to - from + 1);
}

// The days an entry or a change counts from its date to the month's end, and a retirement
// from the month's first day to its date; the February supplement is the computation's.
std::int32_t novelty_days_from(rt::Date d) {
    const long last = std::min(rt::days_in_month(rt::month_of(d), rt::year_of(d)), 30L);
    return static_cast<std::int32_t>(last - std::min(rt::day_of(d), last) + 1);
}
std::int32_t novelty_days_to(rt::Date d) {
    return static_cast<std::int32_t>(std::min(rt::day_of(d), 30L));
}

// A range of a record cut to the month, or false when no day of it falls in the month.
bool novelty_in_month(rt::Date from, rt::Date to, rt::Date first, rt::Date last, RecordNovelty& n) {
    if (!from || !to || to < from || to < first || last < from) return false;
    n.from = from;
    n.to = to;
    n.start = std::max(from, first);
    n.last = std::min(to, last);
    n.days = novelty_month_days(n.start, n.last);
    return n.days > 0;
}

struct NoveltyScope {
    const std::set<std::string>& employees;
    bool takes(std::string_view code) const {
        return employees.empty() || employees.count(novelty_key(code)) > 0;
    }
};

// The payroll type into TNM's buffer (cleared when there is none); false when it could not
// be read.
bool novelty_payroll_type(const std::string& type) {
    TNM.clear();
    TNM.TIPO_NOM = type;
    if (TNM.get(TNM.TNMLLAVE)) return true;
    const bool missing = rt::error_code() == rt::kRecordNotFound;
    TNM.clear();
    return missing;
}

bool month_entries_and_retirements(rt::Date first, rt::Date last, const NoveltyScope& scope,
                                   std::vector<RecordNovelty>& out) {
    rt::OpenedHere emp(EMP);
    const std::string st = "SELECT * FROM EMP WHERE (EMP.F_INGRESO >= " + novelty_date_sql(first) +
                           " AND EMP.F_INGRESO <= " + novelty_date_sql(last) +
                           ") OR (EMP.F_RETIRO >= " + novelty_date_sql(first) +
                           " AND EMP.F_RETIRO <= " + novelty_date_sql(last) + ")";
    if (!EMP.send_sql_streaming(st)) return false;
    while (EMP.next()) {
        if (!scope.takes(EMP.EMPLEADO.str())) continue;
        RecordNovelty n;
        n.employee = EMP.EMPLEADO.clip();
        if (first <= EMP.F_INGRESO && EMP.F_INGRESO <= last) {
            n.kind = NoveltyKind::Entry;
            n.start = n.last = n.from = n.to = EMP.F_INGRESO;
            n.days = novelty_days_from(EMP.F_INGRESO);
            n.record = "F_INGRESO de su registro de empleado";
            out.push_back(n);
        }
        if (first <= EMP.F_RETIRO && EMP.F_RETIRO <= last) {
            n.kind = NoveltyKind::Retirement;
            n.start = n.last = n.from = n.to = EMP.F_RETIRO;
            n.days = novelty_days_to(EMP.F_RETIRO);
            n.record = "F_RETIRO de su registro de empleado";
            out.push_back(n);
        }
    }
    return novelty_read_done();
}

// The real leave and return of the month's vacations in time by employee (his code as the
// database compares it): what the month's absences and incapacities are cut by.
using MonthVacations = std::map<std::string, std::vector<std::pair<rt::Date, rt::Date>>>;

// Vacations in time: from the real leave to the day before the real return, of the records
// the payroll acts on; the days paid in money are no days off. `taken` gets every
// employee's of them.
bool month_vacations(rt::Date first, rt::Date last, const NoveltyScope& scope,
                     std::vector<RecordNovelty>& out, MonthVacations& taken) {
    // The period that paid each vacation of the month, read after the vacations.
    struct Paying {
        std::size_t at;
        std::string year, month, period;
    };
    std::vector<Paying> paying;
    rt::OpenedHere vac(VAC);
    const std::string st = "SELECT * FROM VAC WHERE VAC.F_SAL_R <= " + novelty_date_sql(last) +
                           " AND VAC.F_REG_R > " + novelty_date_sql(first) +
                           " AND VAC.ESTADO IN ('1', '2', '3')";
    if (!VAC.send_sql_streaming(st)) return false;
    while (VAC.next()) {
        taken[novelty_key(VAC.EMPLEADO.str())].emplace_back(VAC.F_SAL_R, VAC.F_REG_R);
        if (!scope.takes(VAC.EMPLEADO.str())) continue;
        RecordNovelty n;
        n.employee = VAC.EMPLEADO.clip();
        n.kind = NoveltyKind::Vacation;
        if (!novelty_in_month(VAC.F_SAL_R, VAC.F_REG_R - 1, first, last, n)) continue;
        n.record = "vacaciones " + rt::num_text(VAC.ANO) + "/" + rt::num_text(VAC.CNS) + " del " +
                   shown_date(n.from) + " al " + shown_date(n.to);
        if (VAC.INDPER.clip() == "1" && !VAC.ANOP.blank() && !VAC.MESP.blank() && !VAC.PRDP.blank())
            paying.push_back({out.size(), VAC.ANOP.clip(), VAC.MESP.clip(), VAC.PRDP.clip()});
        out.push_back(n);
    }
    if (!novelty_read_done()) return false;
    // The month's calendar days at what the vacation paid for each (art. 192 CST: the salary of
    // the day it began), whichever month paid it: a 31st paid is declared in its month, within
    // the month's 30 days.
    for (const Paying& p : paying) {
        RecordNovelty& n = out[p.at];
        double per_day = 0;
        if (!vacation_day_pay(n.employee, p.year, p.month, p.period, per_day)) return false;
        if (per_day > 0) n.paid = per_day * static_cast<double>(n.last - n.start + 1);
    }
    return true;
}

// The days of a vacation are the vacation's: an absence or an incapacity keeps only its days
// before or after it; false when the vacation holds all of them. The month's vacations hold
// every one that may touch a day of the month (as enjoyed_vacation_ranges reads them).
bool outside_vacation(RecordNovelty& n, const MonthVacations& taken) {
    std::vector<std::pair<rt::Date, rt::Date>> vacation;
    if (const auto his = taken.find(novelty_key(n.employee)); his != taken.end()) {
        for (const auto& [leave, back] : his->second) {
            if (!leave || !back || back <= leave || leave > n.last || !(back > n.start)) continue;
            const rt::Date from = leave > n.start ? leave : n.start;
            const rt::Date to = back - 1 < n.last ? back - 1 : n.last;
            if (from <= to) vacation.emplace_back(from, to);
        }
    }
    while (n.start <= n.last && on_enjoyed_vacation(vacation, n.start)) ++n.start;
    while (n.start <= n.last && on_enjoyed_vacation(vacation, n.last)) --n.last;
    n.days = n.start <= n.last ? novelty_month_days(n.start, n.last) : 0;
    return n.days > 0;
}

// The days of an incapacity or an absence are those of the employee's contract: a record
// that runs past his last day (or starts before his hire) keeps only the days between them;
// false when none is left or his record cannot be read.
bool inside_contract(RecordNovelty& n) {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = n.employee;
    if (!EMP.get(EMP.EMPLLAVE)) {
        rt::clear_error();
        return n.days > 0;
    }
    const rt::Date hire = EMP.F_INGRESO ? EMP.F_INGRESO : EMP.F_ANTIGUEDAD;
    if (hire && n.start < hire) n.start = hire;
    if (EMP.F_RETIRO && n.last > EMP.F_RETIRO) n.last = EMP.F_RETIRO;
    n.days = n.start <= n.last ? novelty_month_days(n.start, n.last) : 0;
    return n.days > 0;
}

// Absences of whole days: one day for each day's hours of the employee (the absence's own,
// else his payroll type's); a part of a day is no day off. An unpaid type is a leave or a
// suspension; a paid one, not compensated, a paid leave.
bool month_absences(rt::Date first, rt::Date last, const NoveltyScope& scope,
                    const MonthVacations& taken, std::vector<RecordNovelty>& out) {
    struct Row {
        std::string employee, type, number;
        rt::Date start;
        double hours = 0, per_day = 0;
    };
    std::vector<Row> rows;
    {
        rt::OpenedHere ape(APE);
        // No absence runs longer than one day per hour of it.
        const std::string st =
            "SELECT * FROM APE WHERE APE.F_INI <= " + novelty_date_sql(last) +
            " AND DATEADD(dd,CEILING(APE.HORAS),APE.F_INI) >= " + novelty_date_sql(first) +
            " ORDER BY APE.EMPLEADO, APE.F_INI";
        if (!APE.send_sql_streaming(st)) return false;
        while (APE.next()) {
            if (!scope.takes(APE.EMPLEADO.str())) continue;
            rows.push_back({APE.EMPLEADO.clip(), APE.AUSENCIA.clip(), APE.N_AUSENCIA.clip(),
                            APE.F_INI, APE.HORAS, APE.HRS_DIA});
        }
        if (!novelty_read_done()) return false;
    }
    rt::OpenedHere emp(EMP), tnm(TNM), apt(APT);
    // The rows' employees, read a block of them at a time.
    std::vector<std::string> codes;
    for (const Row& r : rows) codes.push_back(r.employee);
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, std::move(codes));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        ahead.before(i);
        APT.clear();
        APT.AUSENCIA = r.type;
        if (!APT.get(APT.APTLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) return false;
            continue;
        }
        if (rt::clip(APT.COMPENSADA.str()) == "1") continue;
        double per_day = r.per_day;
        if (per_day <= 0) {
            EMP.clear();
            EMP.EMPLEADO = r.employee;
            if (!EMP.get(EMP.EMPLLAVE)) {
                if (rt::error_code() != rt::kRecordNotFound) return false;
                continue;
            }
            if (!novelty_payroll_type(EMP.TIPO_NOM.str())) return false;
            per_day = TNM.HRS_DIA > 0 ? TNM.HRS_DIA : 8;
        }
        const long whole_days = static_cast<long>(rt::to_whole(r.hours / per_day + 1e-9));
        if (whole_days < 1) continue;
        RecordNovelty n;
        n.employee = r.employee;
        n.kind = novelty_key(APT.FORMA_PAGO.str()) == "N" ? NoveltyKind::UnpaidLeave
                                                          : NoveltyKind::PaidLeave;
        if (!novelty_in_month(r.start, r.start + static_cast<std::int32_t>(whole_days - 1), first,
                              last, n))
            continue;
        if (!outside_vacation(n, taken) || !inside_contract(n)) continue;
        n.number = r.number;
        n.record = "ausencia " + r.type + " " + r.number + " del " + shown_date(n.from) + " al " +
                   shown_date(n.to);
        out.push_back(n);
    }
    return true;
}

// Incapacities by the origin of their type: occupational risk, maternity, paternity, or a
// general illness; the share of the salary the type pays.
bool month_incapacities(rt::Date first, rt::Date last, const NoveltyScope& scope,
                        const MonthVacations& taken, std::vector<RecordNovelty>& out) {
    std::vector<RecordNovelty> found;
    std::vector<std::string> types;
    {
        rt::OpenedHere ine(INE);
        const std::string st = "SELECT * FROM INE WHERE INE.F_INI <= " + novelty_date_sql(last) +
                               " AND INE.F_FIN >= " + novelty_date_sql(first) +
                               " ORDER BY INE.EMPLEADO, INE.F_INI";
        if (!INE.send_sql_streaming(st)) return false;
        while (INE.next()) {
            if (!scope.takes(INE.EMPLEADO.str())) continue;
            RecordNovelty n;
            n.employee = INE.EMPLEADO.clip();
            if (!novelty_in_month(INE.F_INI, INE.F_FIN, first, last, n)) continue;
            n.number = INE.N_INCAPC.clip();
            n.certificate = INE.TIPO_I.clip();
            found.push_back(n);
            types.push_back(INE.INCAPC.clip());
        }
        if (!novelty_read_done()) return false;
    }
    {
        // Each incapacity on its own, its employee read a block of them at a time.
        rt::OpenedHere emp(EMP);
        std::vector<std::string> codes;
        for (const RecordNovelty& n : found) codes.push_back(n.employee);
        employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, std::move(codes));
        std::vector<RecordNovelty> kept;
        std::vector<std::string> kept_types;
        for (std::size_t i = 0; i < found.size(); ++i) {
            ahead.before(i);
            if (!outside_vacation(found[i], taken) || !inside_contract(found[i])) continue;
            kept.push_back(found[i]);
            kept_types.push_back(types[i]);
        }
        found = std::move(kept);
        types = std::move(kept_types);
    }
    rt::OpenedHere inc(INC);
    std::vector<std::string> concepts(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        RecordNovelty& n = found[i];
        INC.clear();
        INC.INCAPC = types[i];
        if (!INC.get(INC.INCLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) return false;
            INC.clear();
        }
        const std::string origin = novelty_key(INC.ORIGEN.str());
        if (origin == "R") {
            n.kind = NoveltyKind::WorkRisk;
        } else if (origin == "M") {
            n.kind = NoveltyKind::Maternity;
        } else if (origin == "P") {
            n.kind = NoveltyKind::Paternity;
        } else {
            n.kind = NoveltyKind::Illness;
        }
        // A parental leave taken in half days (art. 236 CST, Ley 1822 de 2017): each day is
        // half leave and half work, so its days are half the calendar's; an odd half day left
        // over is declared with the days worked, as the worker goes to work that day.
        if (rt::clip(INC.PARENTAL_FLEX.str()) == "1") n.days /= 2;
        // Without a share on the type: two thirds of a general illness, the whole salary
        // otherwise.
        n.percent = INC.PORCENT > 0 ? INC.PORCENT : n.kind == NoveltyKind::Illness ? 66.67 : 100;
        n.record = "incapacidad " + types[i] + " " + n.number + " del " + shown_date(n.from) +
                   " al " + shown_date(n.to);
        for (const auto* c : {&INC.CONCEPTO, &INC.CONCEPTO_EMP})
            if (!c->blank()) concepts[i] += (concepts[i].empty() ? "" : ",") + FNSQLFMT(c->clip());
    }
    // What the month's payroll paid by the type's concepts, shared among the employee's
    // incapacities of those concepts by their days.
    rt::OpenedHere wdum(WDUM);
    const std::string year = rt::format_number(static_cast<double>(rt::year_of(first)), "@N04"),
                      month = rt::format_number(static_cast<double>(rt::month_of(first)), "@N02");
    std::vector<bool> shared(found.size(), false);
    std::optional<std::string> month_lines;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (shared[i] || concepts[i].empty()) continue;
        std::vector<std::size_t> group;
        long days = 0;
        for (std::size_t j = i; j < found.size(); ++j) {
            if (concepts[j] == concepts[i] &&
                novelty_key(found[j].employee) == novelty_key(found[i].employee)) {
                group.push_back(j);
                shared[j] = true;
                days += found[j].days;
            }
        }
        // The employee's lines of the month sought in the period index where the office
        // keeps other months: by his code alone the statement walked every month of his.
        if (!month_lines) month_lines = month_lines_by_period_index(year, month);
        const std::string lines =
            month_lines->empty()
                ? "MLQ WHERE MLQ.ANO = " + FNSQLFMT(year) + " AND MLQ.MES = " + FNSQLFMT(month)
                : std::string(rt::thread_connection().postgres() ? "MLQ"
                                                                 : "MLQ INDEXED BY "
                                                                   "MLQ_MLQPERIODO") +
                      " WHERE " + *month_lines;
        if (!WDUM.send_sql("SELECT SUM(MLQ.VALOR) FROM " + lines +
                           " AND MLQ.EMPLEADO = " + FNSQLFMT(found[i].employee) +
                           " AND MLQ.CONCEPTO IN (" + concepts[i] + ")"))
            return false;
        double total = 0;
        while (WDUM.next()) total = rt::to_number(WDUM.C1.clip());
        if (!novelty_read_done()) return false;
        if (total <= 0 || days <= 0) continue;
        double left = total;
        for (std::size_t k = 0; k < group.size(); ++k) {
            RecordNovelty& n = found[group[k]];
            n.paid = k + 1 == group.size()
                         ? left
                         : rt::round_to(total * n.days / static_cast<double>(days), 1);
            left -= n.paid;
        }
    }
    // A single half day of parental leave leaves no day of leave to declare.
    for (const RecordNovelty& n : found)
        if (n.days > 0) out.push_back(n);
    return true;
}

// Salary changes inside the month: a history row dated in it after an earlier row of
// another monthly salary (a first salary is the hire's, no change).
bool month_salary_changes(rt::Date first, rt::Date last, const NoveltyScope& scope,
                          std::vector<RecordNovelty>& out) {
    std::vector<std::string> changed;
    {
        rt::OpenedHere hsl(HSL);
        const std::string st =
            "SELECT * FROM HSL WHERE HSL.F_AUMENTO >= " + novelty_date_sql(first) +
            " AND HSL.F_AUMENTO <= " + novelty_date_sql(last) + " ORDER BY HSL.EMPLEADO";
        if (!HSL.send_sql_streaming(st)) return false;
        while (HSL.next()) {
            const std::string code = HSL.EMPLEADO.clip();
            if (!scope.takes(code)) continue;
            if (changed.empty() || novelty_key(changed.back()) != novelty_key(code))
                changed.push_back(code);
        }
        if (!novelty_read_done()) return false;
    }
    rt::OpenedHere emp(EMP), hsl(HSL), tnm(TNM);
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, changed);
    // The salary history up to the month's end of a block of the employees at a time: each
    // one's rows in their dates' order, by his code as the database compares it.
    std::map<std::string, std::vector<std::pair<rt::Date, double>>> history;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const std::string& code = changed[i];
        if (i % kRegisterBlock == 0) {
            history.clear();
            std::string codes;
            for (std::size_t k = i; k < changed.size() && k < i + kRegisterBlock; ++k)
                codes += (codes.empty() ? "" : ",") + FNSQLFMT(changed[k]);
            if (!HSL.send_sql(" SELECT * FROM HSL  WHERE  HSL.EMPLEADO IN (" + codes +
                              ") AND HSL.F_AUMENTO <= " + novelty_date_sql(last) +
                              " ORDER BY HSL.EMPLEADO, HSL.F_AUMENTO "))
                return false;
            while (HSL.next())
                history[novelty_key(HSL.EMPLEADO.str())].emplace_back(HSL.F_AUMENTO, HSL.SALARIO);
            if (!novelty_read_done()) return false;
        }
        ahead.before(i);
        EMP.clear();
        EMP.EMPLEADO = code;
        if (!EMP.get(EMP.EMPLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) return false;
            continue;
        }
        if (!novelty_payroll_type(EMP.TIPO_NOM.str())) return false;
        const double hours = TNM.DIAS_P * TNM.HRS_DIA;
        if (hours <= 0) continue;
        const double factor = O_FACTOR(EMP.JORNADA.str());
        struct Step {
            rt::Date date;
            double monthly;
        };
        std::vector<Step> steps;
        for (const auto& [date, salary] : history[novelty_key(code)])
            steps.push_back({date, rt::round_to(salary / hours * TNM.HORS_POR_MES * factor, 1)});
        for (std::size_t i = 1; i < steps.size(); ++i) {
            if (steps[i].date < first ||
                rt::same_decimal(steps[i].monthly, steps[i - 1].monthly, 2))
                continue;
            RecordNovelty n;
            n.employee = code;
            n.kind = NoveltyKind::SalaryChange;
            n.start = n.last = n.from = n.to = steps[i].date;
            n.days = novelty_days_from(steps[i].date);
            n.before = steps[i - 1].monthly;
            n.after = steps[i].monthly;
            n.record = "su historia salarial del " + shown_date(steps[i].date);
            out.push_back(n);
        }
    }
    return true;
}

}  // namespace

std::string kind_text(NoveltyKind kind) {
    switch (kind) {
        case NoveltyKind::Entry:
            return "ingreso";
        case NoveltyKind::Retirement:
            return "retiro";
        case NoveltyKind::SalaryChange:
            return "variación permanente de salario";
        case NoveltyKind::Vacation:
            return "vacaciones";
        case NoveltyKind::PaidLeave:
            return "licencia remunerada";
        case NoveltyKind::UnpaidLeave:
            return "licencia no remunerada o suspensión";
        case NoveltyKind::Illness:
            return "incapacidad por enfermedad general";
        case NoveltyKind::WorkRisk:
            return "incapacidad por riesgo laboral";
        case NoveltyKind::Maternity:
            return "licencia de maternidad";
        case NoveltyKind::Paternity:
            return "licencia de paternidad";
    }
    return {};
}

bool takes_days(NoveltyKind kind) {
    return kind != NoveltyKind::Entry && kind != NoveltyKind::Retirement &&
           kind != NoveltyKind::SalaryChange;
}

bool record_novelties(rt::Date first, rt::Date last, const std::set<std::string>& employees,
                      std::vector<RecordNovelty>& out) {
    out.clear();
    std::set<std::string> keys;
    for (const std::string& e : employees) keys.insert(novelty_key(e));
    const NoveltyScope scope{keys};
    MonthVacations taken;
    if (!month_entries_and_retirements(first, last, scope, out) ||
        !month_vacations(first, last, scope, out, taken) ||
        !month_absences(first, last, scope, taken, out) ||
        !month_incapacities(first, last, scope, taken, out) ||
        !month_salary_changes(first, last, scope, out))
        return false;
    std::stable_sort(out.begin(), out.end(), [](const RecordNovelty& a, const RecordNovelty& b) {
        const std::string ka = novelty_key(a.employee), kb = novelty_key(b.employee);
        if (ka != kb) return ka < kb;
        return a.start < b.start;
    });
    return true;
}

namespace {

// The code the parameters row gives a kind (blank: the office's configuration has none).
std::string novelty_code_of(NoveltyKind kind) {
    switch (kind) {
        case NoveltyKind::Entry:
            return PSS.NOVED_ING.clip();
        case NoveltyKind::Retirement:
            return PSS.NOVED_RET.clip();
        case NoveltyKind::SalaryChange:
            return PSS.NOVED_VSP.clip();
        case NoveltyKind::Vacation:
        case NoveltyKind::PaidLeave:
            return PSS.NOVED_VAC.clip();
        case NoveltyKind::UnpaidLeave:
            return PSS.NOVED_SLN.clip();
        case NoveltyKind::Illness:
            return PSS.NOVED_IGE.clip();
        case NoveltyKind::WorkRisk:
            return PSS.NOVED_IRP.clip();
        case NoveltyKind::Maternity:
        case NoveltyKind::Paternity:
            return PSS.NOVED_LMA.clip();
    }
    return {};
}

// The codes of novelties that take days off: a typed one over the same days declares them.
bool novelty_day_code(const std::string& code) {
    for (const auto* f : {&PSS.NOVED_SLN, &PSS.NOVED_IGE, &PSS.NOVED_LMA, &PSS.NOVED_VAC,
                          &PSS.NOVED_IRP, &PSS.NOVED_ARP}) {
        if (!f->blank() && novelty_key(f->str()) == novelty_key(code)) return true;
    }
    return false;
}

struct RegisterAffiliation {
    std::string entity, branch, service, centre, state, integral;
    double reported = 0;
    std::int16_t salary_type = 0;
};

// An office's own row of the month: its code and days.
struct TypedNovelty {
    std::string code;
    rt::Date from, to;
};

// A written row as the fields that say what it declares (the user who wrote it does not).
std::string register_signature() {
    static const char* const kFields[] = {
        "EMPLEADO", "EMP_SS",   "SUCURSAL",    "SERVICIO", "COD_NOVEDAD",    "F_INI",
        "DIAS",     "SALARIO",  "VALOR",       "LETRA",    "CODIGO_CT",      "TIPO_I",
        "ORIGEN_I", "SAL_FIJO", "DOCTO_IDENT", "TIPO_NOM", "CLASE_NOM",      "REL_LABORAL",
        "GRUPO",    "AREA",     "OFICIO",      "DPTO",     "CCOSTO",         "CDG_CCF",
        "DIVISION", "PROYECTO", "TP_CONTR",    "SUC_CIA",  "TIPO_COTIZANTE", "NROCONTRATO"};
    std::string s;
    for (const char* f : kFields) s += rt::clip(NVS.field_text(f)) + "\x1f";
    return s;
}

double novelty_whole(double v) {
    return rt::round_to(v, 1);
}

// The row's value: the base the law gives the novelty's days on the service.
double novelty_value(const RecordNovelty& n, const RegisterAffiliation& a, const std::string& kind,
                     double minimum_wage) {
    const double salary = a.reported;
    // An integral salary contributes on its salary part.
    const double part = novelty_key(a.integral) == "S" ? 1 - PSS.POR_SAL_INT / 100 : 1;
    switch (n.kind) {
        case NoveltyKind::Entry:
        case NoveltyKind::Retirement:
            return salary;
        case NoveltyKind::SalaryChange:
            return std::trunc(n.after);
        case NoveltyKind::UnpaidLeave:
            // The year's share of the leave's salary that the service contributes on.
            return novelty_whole(salary / 30.0 * n.days *
                                 auto5::Parameters::unpaid_leave_share(kind) / 100);
        case NoveltyKind::Vacation:
            // What the vacation paid for its days; before the payroll paid it, the salary.
            if (n.paid > 0) return novelty_whole(n.paid * part);
            return novelty_whole(salary / 30.0 * n.days * part);
        case NoveltyKind::PaidLeave:
            return novelty_whole(salary / 30.0 * n.days * part);
        case NoveltyKind::Illness:
            // What the payroll paid; else the type's share, never below the minimum wage
            // (art. 227 CST).
            if (n.paid > 0) return novelty_whole(n.paid * part);
            return novelty_whole(std::max(salary * n.percent / 100, minimum_wage) / 30.0 * n.days *
                                 part);
        case NoveltyKind::WorkRisk:
        case NoveltyKind::Maternity:
        case NoveltyKind::Paternity:
            if (n.paid > 0) return novelty_whole(n.paid * part);
            return novelty_whole(salary * n.percent / 100 / 30.0 * n.days * part);
    }
    return 0;
}

}  // namespace

bool keep_month_register(rt::Date first, rt::Date last, std::int32_t calendar,
                         const std::set<std::string>& employees, bool everyone,
                         KeptRegister& kept) {
    kept = KeptRegister{};
    std::set<std::string> scope;
    for (const std::string& e : employees) scope.insert(novelty_key(e));
    if (!everyone && scope.empty()) return true;
    const auto in_scope = [&](const std::string& e) {
        return everyone || scope.count(novelty_key(e)) > 0;
    };
    std::vector<RecordNovelty> found;
    if (!record_novelties(first, last, everyone ? std::set<std::string>{} : scope, found))
        return false;
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    IntegralYear legal;
    if (!integral_year(year, legal)) return false;

    rt::OpenedHere nvs(NVS), ese(ESE), emp(EMP), nps(NPS), ser(SER);
    // The month's rows as they stand: the office's by employee and service, and those an
    // earlier run kept from the records.
    std::map<std::string, std::vector<TypedNovelty>> typed;
    std::multimap<std::string, std::int32_t> earlier;  // signature, row
    const std::string st = "SELECT * FROM NVS WHERE NVS.ANO = " + FNSQLFMT(year) +
                           " AND NVS.MES = " + FNSQLFMT(month) +
                           " AND NVS.CNSCAT = " + FNSQLFMT(static_cast<long long>(calendar));
    if (!NVS.send_sql_streaming(st)) return false;
    while (NVS.next()) {
        const std::string e = NVS.EMPLEADO.clip();
        if (e.empty() || !in_scope(e)) continue;
        if (rt::clip(NVS.ORIGEN.str()) == kRecordsOrigin) {
            earlier.emplace(register_signature(), NVS.CNSNVS);
            continue;
        }
        const std::int32_t days = std::max<std::int32_t>(NVS.DIAS, 1);
        typed[novelty_key(e) + "|" + novelty_key(NVS.SERVICIO.str())].push_back(
            {NVS.COD_NOVEDAD.clip(), NVS.F_INI, NVS.F_INI + (days - 1)});
    }
    if (!novelty_read_done()) return false;

    // Each employee's affiliations, one per service: the one in force before a retired one.
    // Read for a block of employees at a time, each employee's rows in their services' order.
    std::map<std::string, std::vector<RegisterAffiliation>> affiliations;
    for (const RecordNovelty& n : found) affiliations[novelty_key(n.employee)];
    for (auto from = affiliations.begin(); from != affiliations.end();) {
        std::string codes;
        auto to = from;
        for (std::size_t n = 0; to != affiliations.end() && n < kRegisterBlock; ++to, ++n)
            codes += (codes.empty() ? "" : ",") + FNSQLFMT(to->first);
        from = to;
        if (!ESE.send_sql("SELECT * FROM ESE WHERE ESE.EMPLEADO IN (" + codes +
                          ") ORDER BY ESE.EMPLEADO, ESE.SERVICIO"))
            return false;
        while (ESE.next()) {
            const auto whose = affiliations.find(novelty_key(ESE.EMPLEADO.str()));
            if (whose == affiliations.end()) continue;
            std::vector<RegisterAffiliation>& list = whose->second;
            RegisterAffiliation a{ESE.EMP_SS.clip(),    ESE.SUCURSAL.clip(), ESE.SERVICIO.clip(),
                                  ESE.CODIGO_CT.clip(), ESE.ESTADO.clip(),   ESE.SAL_INT.clip(),
                                  ESE.SAL_REP,          ESE.SAL_FIJO};
            auto same = std::find_if(list.begin(), list.end(), [&](const RegisterAffiliation& b) {
                return novelty_key(b.service) == novelty_key(a.service);
            });
            if (same == list.end())
                list.push_back(a);
            else if (novelty_key(same->state) == "R" && novelty_key(a.state) != "R")
                *same = a;
        }
        if (!novelty_read_done()) return false;
    }

    std::map<std::string, std::string> service_kinds;
    const auto service_kind = [&](const std::string& service, std::string& kind) {
        const auto it = service_kinds.find(novelty_key(service));
        if (it != service_kinds.end()) {
            kind = it->second;
            return true;
        }
        SER.clear();
        SER.SERVICIO = service;
        if (!SER.get(SER.SERLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) return false;
            SER.clear();
        }
        kind = novelty_key(SER.TIPO.str());
        service_kinds[novelty_key(service)] = kind;
        return true;
    };

    std::set<std::string> counted;
    // The novelties' employees, read a block of them at a time.
    std::vector<std::string> codes;
    for (const RecordNovelty& n : found) codes.push_back(n.employee);
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, std::move(codes));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const RecordNovelty& n = found[i];
        ahead.before(i);
        ++kept.novelties;
        counted.insert(novelty_key(n.employee));
        const std::string code = novelty_code_of(n.kind);
        if (code.empty()) {
            rt::append_trace_line(" Novedades de los registros: empleado " + n.employee + ", " +
                                  n.record + ": los parámetros (PSS) no dan código a " +
                                  kind_text(n.kind) + "; no se declara");
            continue;
        }
        EMP.clear();
        EMP.EMPLEADO = n.employee;
        if (!EMP.get(EMP.EMPLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) return false;
            continue;
        }
        bool declared_by_office = false;
        for (const RegisterAffiliation& a : affiliations[novelty_key(n.employee)]) {
            NPS.clear();
            NPS.SERVICIO = a.service;
            NPS.COD_NOVEDAD = code;
            if (!NPS.get(NPS.NPSLLAVE)) {
                if (rt::error_code() != rt::kRecordNotFound) return false;
                continue;
            }
            // The office's own row of the same novelty on the service declares it.
            bool typed_here = false;
            for (const TypedNovelty& t :
                 typed[novelty_key(n.employee) + "|" + novelty_key(a.service)]) {
                if (takes_days(n.kind)
                        ? novelty_day_code(t.code) && !(t.to < n.start) && !(n.last < t.from)
                        : novelty_key(t.code) == novelty_key(code))
                    typed_here = true;
            }
            if (typed_here) {
                declared_by_office = true;
                continue;
            }
            std::string kind;
            if (!service_kind(a.service, kind)) return false;
            NVS.clear();
            NVS.ANO = year;
            NVS.MES = month;
            NVS.EMP_SS = a.entity;
            NVS.SUCURSAL = a.branch;
            NVS.SERVICIO = a.service;
            NVS.EMPLEADO = EMP.EMPLEADO.str();
            NVS.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
            NVS.COD_NOVEDAD = code;
            NVS.F_INI = n.start;
            NVS.DIAS = n.days;
            NVS.SALARIO = n.kind == NoveltyKind::SalaryChange ? n.before : a.reported;
            NVS.VALOR = novelty_value(n, a, kind, legal.minimum_wage);
            if (n.kind == NoveltyKind::PaidLeave) NVS.LETRA = "L";
            if (n.kind == NoveltyKind::Paternity) NVS.LETRA = "P";
            // The certificate goes with the administrator that pays it.
            const bool risk = n.kind == NoveltyKind::WorkRisk;
            const bool certificate = n.kind == NoveltyKind::Illness || risk ||
                                     n.kind == NoveltyKind::Maternity ||
                                     n.kind == NoveltyKind::Paternity;
            if (certificate && kind == (risk ? "R" : "S")) {
                NVS.TIPO_I = n.certificate.empty() ? "1" : n.certificate;
                NVS.ORIGEN_I = risk ? "R" : n.kind == NoveltyKind::Illness ? "S" : "M";
            }
            NVS.CODIGO_CT = a.centre;
            NVS.SAL_FIJO = a.salary_type;
            contributions::take_employee_fields();
            NVS.ORIGEN = kRecordsOrigin;
            NVS.CNSCAT = calendar;
            NVS.TIPO_PLANILLA = "I";
            const auto it = earlier.find(register_signature());
            if (it != earlier.end()) {
                earlier.erase(it);
                ++kept.unchanged;
                continue;
            }
            NVS.USUARIO = GLO.USUARIO.str();
            if (!NVS.add()) return false;
            ++kept.added;
            rt::append_trace_line(" Novedades de los registros: empleado " + n.employee + " " +
                                  code + " " + a.entity + "/" + a.service + " desde " +
                                  shown_date(n.start) + ", " + rt::num_text(n.days) +
                                  " días, valor " + rt::num_text(NVS.VALOR) + " (" + n.record +
                                  ")");
        }
        if (declared_by_office) ++kept.typed;
    }
    // The rows of an earlier run that the records no longer give.
    for (const auto& [sig, id] : earlier) {
        NVS.clear();
        NVS.CNSNVS = id;
        if (!NVS.get(NVS.NVSLLAVE0)) {
            if (rt::error_code() != rt::kRecordNotFound) return false;
            continue;
        }
        if (!NVS.remove()) return false;
        ++kept.removed;
    }
    NVS.clear();
    kept.employees = static_cast<long>(counted.size());
    return true;
}

}  // namespace QIRNA
