// Alias employees: a person registered under another employee code of another payroll is
// computed in that payroll's open periods that overlap the run's, before the employee, and
// the employee afterwards as if the alias had not been there.
#include <gtest/gtest.h>

#include <string>

#include "demo/absences.h"
#include "demo/company.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "payroll/tests/run_kit.h"

namespace {

using rt::make_date;

class AliasTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        set_parameter("liq:MnjAlias", "C");
        // A monthly payroll whose December runs from 21 November to 20 December.
        ASSERT_TRUE(demo::put_payroll_type({"03", "Mensual al 20", 210, 7, 30}));
        ASSERT_TRUE(demo::put_payroll_class({"03", "03", "Mensual al 20", "C", "COP", 15, 30}));
        period("03", "2026", "11", make_date(10, 21, 2026), make_date(11, 20, 2026), "1");
        period("03", "2026", "12", make_date(11, 21, 2026), make_date(12, 20, 2026));
        // A payroll with a period that ends on the run's first day and a closed December.
        ASSERT_TRUE(demo::put_payroll_type({"04", "Mensual cerrada", 210, 7, 30}));
        ASSERT_TRUE(demo::put_payroll_class({"04", "04", "Mensual cerrada", "C", "COP", 15, 30}));
        period("04", "2026", "11", make_date(11, 16, 2026), make_date(12, 1, 2026));
        period("04", "2026", "12", make_date(12, 2, 2026), make_date(12, 31, 2026), "1");
        person("A01", "03");
        person("A02", "04");
        person("A03", "04");
        queue_concept("0001", "LQ001");
    }
    void period(const char* type, const char* year, const char* month, rt::Date first,
                rt::Date last, const char* state = "") {
        demo::PeriodRow p;
        p.payroll_type = type;
        p.payroll_class = type;
        p.year = year;
        p.month = month;
        p.period = "1";
        p.first_day = first;
        p.last_day = last;
        p.state = state;
        p.accounting_month = month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    // An employee of the monthly payroll (type and class of the same code), 2,100,000.
    void person(const char* code, const char* payroll) {
        demo::EmployeeRow e{code, "Alias", code, code, make_date(1, 1, 2020)};
        ASSERT_TRUE(demo::put_employee(e, payroll, payroll));
        demo::SalaryRow s;
        s.employee = code;
        s.from = make_date(1, 1, 2026);
        s.salary = 2100000;
        s.payroll_type = payroll;
        ASSERT_TRUE(demo::put_salary(s));
        ASSERT_TRUE(demo::point_at_salary_in_force(code));
    }
    void alias(const char* employee, const char* code, const char* tipo_rel = "C",
               const char* relacion = "", const char* estado = "") {
        exec(std::string("INSERT INTO EMX (EMPLEADO, IDEMPLEADO, TIPO_REL, RELACION, ESTADO) "
                         "VALUES ('") +
             employee + "', '" + code + "', '" + tipo_rel + "', '" + relacion + "', '" + estado +
             "')");
    }
    std::string basic_lines(const char* employee) {
        return testkit::query_joined(
            "SELECT TIPO_NOM, ANO, MES, PERIODO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = '" +
                std::string(employee) + "' AND CONCEPTO = '0001' ORDER BY CNSMLQ",
            "{}/{}{}{}:{}:{}");
    }
};

// Bernardo Ruiz (E002, computed after six other employees) has an alias in the payroll that
// closes on the 20th. Its December period began on 21 November, and its absence of 24
// November lies in it: the alias's absences are loaded from its own month's start, not from
// 1 December, where the employee computed before left the date.
TEST_F(AliasTest, AnAliasIsComputedWithItsOwnLoadFromDateAfterAnotherEmployee) {
    alias("E002", "A01");
    ASSERT_TRUE(demo::put_absence({"A01", "LNR", "AUS-A01", make_date(11, 24, 2026), 7}));
    set_parameter("Liq:CargarAPE", "S");
    set_parameter("Liq:Debug", "1");
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_TRUE(trace_has(" ADD MEM:QLAPE IN:EMPLEADO A01 APE:F_INI 24.11.2026"));
    EXPECT_FALSE(trace_has(" EMPLEADO  A01 para este filtro"));
    // The alias's month in its own payroll (30 days of 7 hours) less its absence of 24
    // November, then the employee's own fortnight as without the alias.
    EXPECT_EQ(basic_lines("A01"), "03/2026121:203.0:2030000.0");
    EXPECT_EQ(basic_lines("E002"), "01/2026121:105.0:1600000.0");
    EXPECT_TRUE(computed("E002"));
    // Computing the period again replaces the alias's line.
    O_LQD(argument());
    EXPECT_EQ(basic_lines("A01"), "03/2026121:203.0:2030000.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(AliasTest, WhichAliasPeriodsAreComputed) {
    alias("E001", "A01", "C", "", "I");  // inactive
    alias("E003", "A01");
    alias("E003", "A01", "N", "0303");  // the same alias and period again
    alias("E004", "A02");               // a period touching the run's first day; a closed one
    alias("E006", "A03", "N", "0303");  // collected in 03, but its record is of payroll 04
    alias("E007", "A09");               // no master record
    set_parameter("Liq:Debug", "1");
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    // Collected and computed once, for E003; E001's row is inactive.
    EXPECT_EQ(trace_count(" ADICIONANDO QALIAS EMPLEADO A01 "), 1);
    EXPECT_EQ(trace_count(" EMX:TIPO_REL N  EMX:RELACION 0303"), 2);  // E003's and E006's
    EXPECT_EQ(basic_lines("A01"), "03/2026121:210.0:2100000.0");
    // A02: the closed December is named in the trace; the November period that ends on
    // the run's first day is not collected.
    EXPECT_TRUE(
        trace_line_is(" Revise Periodo Ya cerrado para qALIAS:empleado A02 QALIAS:TIPO 04 "
                      "QALIAS:CLASE 04 QALIAS:ANO 2026 QALIAS:MES 12 QALIAS:PERIODO 1"));
    EXPECT_EQ(trace_count(" ADICIONANDO QALIAS EMPLEADO A02 "), 1);
    EXPECT_EQ(basic_lines("A02"), "");
    // A03 is collected in payroll 03 but paid by payroll 04: not computed.
    EXPECT_EQ(trace_count(" ADICIONANDO QALIAS EMPLEADO A03 "), 1);
    EXPECT_EQ(basic_lines("A03"), "");
    // Every demo employee is computed as before.
    for (const char* e : {"E001", "E003", "E004", "E006", "E007"}) EXPECT_TRUE(computed(e)) << e;
    EXPECT_EQ(basic_lines("E003"), "01/2026121:105.0:6000000.0");
}

TEST_F(AliasTest, WithoutTheSwitchNoAliasIsComputed) {
    set_parameter("liq:MnjAlias", "");
    alias("E002", "A01");
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_EQ(basic_lines("A01"), "");
}

}  // namespace
