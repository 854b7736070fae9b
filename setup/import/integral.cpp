#include "setup/import/integral.h"

#include <string>
#include <vector>

#include "common/integral_salary.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/rows.h"

namespace import {

namespace {

std::string year_text(rt::Date d) {
    return std::to_string(d ? rt::year_of(d) : rt::year_of(rt::today()));
}

// The employee's labour relation as it reads beside the one that marks integral salary.
std::string relation_text(const std::string& relation) {
    return "EMP.REL_LABORAL '" + relation + "'";
}

std::string integral_text(const IntegralYear& y) {
    if (y.relation.empty()) return "el sistema no tiene salario integral (REL_SALIN en blanco)";
    return "el salario integral es REL_LABORAL '" + y.relation + "' (REL_SALIN del año " +
           y.relation_year + ")";
}

// The fault of an integral salary below thirteen minimum wages of its year.
void floor_fault(const RowCheck& row, const char* field, const std::string& employee, rt::Date from,
                 double salary, const IntegralYear& y) {
    const double floor = integral_salary_floor(y.minimum_wage);
    if (floor <= 0) {
        // A year the legal values do not reach: the floor cannot be known, nor passed over.
        row.fault(field, "el salario integral de " + employee + " desde " + shown(from) +
                             " no se puede comparar con trece salarios mínimos: el sistema no "
                             "tiene el salario mínimo de " +
                             std::to_string(rt::year_of(from)) +
                             " (valores legales del año, ESSO); empiece su historia salarial "
                             "en un año que los tenga");
        return;
    }
    if (!(rt::round_to(salary, 0.01) < floor)) return;
    row.fault(field, "el salario integral de " + employee + " desde " + shown(from) + ", " +
                         pesos_text(salary) + " al mes, es menor que trece salarios mínimos de " +
                         y.year + " (" + pesos_text(floor) + " con el mínimo de " +
                         pesos_text(y.minimum_wage) +
                         ": diez salarios y el 30 % de factor prestacional, art. 132 CST)");
}

}  // namespace

bool monthly(double period_amount, const std::string& payroll_type, double& out) {
    Rows rows;
    if (!query("SELECT DIAS_P FROM TNM WHERE TIPO_NOM = " + lit(payroll_type), rows)) return false;
    const double days = rows.empty() ? 0 : rt::to_number(rows[0][0]);
    out = days > 0 ? period_amount * 30 / days : period_amount;
    return true;
}

namespace {

// Whether an employee's labour relation marks an integral salary in the year of `on`.
bool integral_on(const std::string& employee, rt::Date on, bool& integral) {
    integral = false;
    Rows rows;
    if (!query("SELECT REL_LABORAL FROM EMP WHERE EMPLEADO = " + lit(employee), rows)) return false;
    if (rows.empty()) return true;  // the employee's code is refused apart
    IntegralYear y;
    if (!integral_year(year_text(on), y)) return false;
    integral = !y.relation.empty() && rt::same_upper(rows[0][0], y.relation);
    return true;
}

}  // namespace

bool integral_salary_mark(const RowCheck&, std::string& value) {
    bool integral = false;
    if (!integral_on(HSL.EMPLEADO.clip(), HSL.F_AUMENTO, integral)) return false;
    value = integral ? "I" : "";
    return true;
}

bool integral_affiliation_mark(const RowCheck&, std::string& value) {
    bool integral = false;
    if (!integral_on(ESE.EMPLEADO.clip(), ESE.F_VIGENCIA, integral)) return false;
    value = integral ? "S" : "";
    return true;
}

bool carry_integral_mark(const std::vector<std::string>& employees) {
    for (const std::string& employee : employees) {
        Rows salaries, affiliations;
        if (!query("SELECT F_AUMENTO, CNSHSL FROM HSL WHERE EMPLEADO = " + lit(employee) +
                       " AND TPSALARIO = ''",
                   salaries) ||
            !query("SELECT SERVICIO, F_VIGENCIA FROM ESE WHERE EMPLEADO = " + lit(employee) +
                       " AND SAL_INT = ''",
                   affiliations)) {
            return false;
        }
        rt::Connection& db = rt::thread_connection();
        for (const auto& s : salaries) {
            bool integral = false;
            if (!integral_on(employee, rt::date_from_sql_text(s[0]), integral)) return false;
            if (integral && !db.exec("UPDATE HSL SET TPSALARIO = 'I' WHERE CNSHSL = " +
                                     rt::num_text(rt::to_number(s[1]))))
                return false;
        }
        for (const auto& a : affiliations) {
            bool integral = false;
            if (!integral_on(employee, rt::date_from_sql_text(a[1]), integral)) return false;
            if (integral &&
                !db.exec("UPDATE ESE SET SAL_INT = 'S' WHERE EMPLEADO = " + lit(employee) +
                         " AND SERVICIO = " + lit(a[0]) + " AND SAL_INT = ''"))
                return false;
        }
    }
    return true;
}

bool check_integral_employee(const RowCheck& row) {
    const std::string code = EMP.EMPLEADO.clip();
    const std::string relation = EMP.REL_LABORAL.clip();
    Rows salaries, affiliations;
    if (!query("SELECT F_AUMENTO, TPSALARIO, SALARIO, TIPO_NOM FROM HSL WHERE EMPLEADO = " +
                   lit(code) + " ORDER BY F_AUMENTO",
               salaries) ||
        !query("SELECT SERVICIO, SAL_INT FROM ESE WHERE EMPLEADO = " + lit(code) +
                   " ORDER BY SERVICIO",
               affiliations)) {
        return false;
    }
    for (const auto& s : salaries) {
        const rt::Date from = rt::date_from_sql_text(s[0]);
        IntegralYear y;
        if (!integral_year(year_text(from), y)) return false;
        const bool integral = !y.relation.empty() && rt::same_upper(relation, y.relation);
        const std::string type = rt::upper(s[1]);
        if (!integral && type == "I") {
            row.fault("REL_LABORAL", relation_text(relation) +
                                         " no es de salario integral y su "
                                         "historia salarial (HSL) del " +
                                         shown(from) + " dice TPSALARIO I (integral); " +
                                         integral_text(y) + ": marque los dos o ninguno");
            return true;
        }
        if (integral && type == "N") {
            row.fault("REL_LABORAL", relation_text(relation) +
                                         " es de salario integral y su historia salarial (HSL) "
                                         "del " +
                                         shown(from) +
                                         " dice TPSALARIO N (ordinario): marque los dos o ninguno");
            return true;
        }
        double salary = 0;
        if (integral && !monthly(rt::to_number(s[2]), s[3], salary)) return false;
        if (integral) floor_fault(row, "REL_LABORAL", code, from, salary, y);
    }
    IntegralYear now;
    if (!integral_year(year_text(rt::today()), now)) return false;
    const bool integral = !now.relation.empty() && rt::same_upper(relation, now.relation);
    for (const auto& a : affiliations) {
        const std::string mark = rt::upper(a[1]);
        if ((mark == "S" && !integral) || (mark == "N" && integral)) {
            row.fault("REL_LABORAL", relation_text(relation) + (integral ? " es" : " no es") +
                                         " de salario integral y su afiliación (ESE) al servicio " +
                                         a[0] + " dice SAL_INT " + mark + "; " +
                                         integral_text(now) + ": marque los dos o ninguno");
            return true;
        }
    }
    return true;
}

bool check_integral_salary(const RowCheck& row) {
    const std::string code = HSL.EMPLEADO.clip();
    Rows rows;
    if (!query("SELECT REL_LABORAL FROM EMP WHERE EMPLEADO = " + lit(code), rows)) return false;
    if (rows.empty()) return true;  // the employee's code is refused apart
    const std::string relation = rows[0][0];
    IntegralYear y;
    if (!integral_year(year_text(HSL.F_AUMENTO), y)) return false;
    const bool integral = !y.relation.empty() && rt::same_upper(relation, y.relation);
    const std::string type = rt::upper(HSL.TPSALARIO.clip());
    if (!integral && type == "I") {
        row.fault("TPSALARIO", "dice salario integral (I) y el empleado " + code +
                                   " no lo es: " + relation_text(relation) + "; " +
                                   integral_text(y) + ": marque los dos o ninguno");
        return true;
    }
    if (integral && type == "N") {
        row.fault("TPSALARIO", "dice salario ordinario (N) y el empleado " + code +
                                   " es de salario integral (" + relation_text(relation) +
                                   "): deje TPSALARIO en I o en blanco, o cambie REL_LABORAL");
        return true;
    }
    if (!integral) return true;
    double salary = 0;
    if (!monthly(HSL.SALARIO, HSL.TIPO_NOM.clip(), salary)) return false;
    floor_fault(row, "SALARIO_MES", code, HSL.F_AUMENTO, salary, y);
    return true;
}

bool check_integral_affiliation(const RowCheck& row) {
    const std::string code = ESE.EMPLEADO.clip();
    const std::string mark = rt::upper(ESE.SAL_INT.clip());
    if (mark != "S" && mark != "N") return true;
    Rows rows;
    if (!query("SELECT REL_LABORAL FROM EMP WHERE EMPLEADO = " + lit(code), rows)) return false;
    if (rows.empty()) return true;
    const std::string relation = rows[0][0];
    IntegralYear y;
    if (!integral_year(year_text(ESE.F_VIGENCIA), y)) return false;
    const bool integral = !y.relation.empty() && rt::same_upper(relation, y.relation);
    if (mark == "S" && !integral) {
        row.fault("SAL_INT", "dice salario integral (S) y el empleado " + code +
                                 " no lo es: " + relation_text(relation) + "; " + integral_text(y) +
                                 ": marque los dos o ninguno");
    } else if (mark == "N" && integral) {
        row.fault("SAL_INT", "dice salario no integral (N) y el empleado " + code +
                                 " es de salario integral (" + relation_text(relation) +
                                 "): deje SAL_INT en S o en blanco, o cambie REL_LABORAL");
    }
    return true;
}

}  // namespace import
