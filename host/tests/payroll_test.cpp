// nomina payroll on the demo database, as a payroll office runs it.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "demo/contributions.h"
#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_payroll_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PayrollCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = dir_.file("n.db");
        ASSERT_TRUE(made_demo(db_)) << rt::driver_message();
    }
    // The demo company and another payroll's row and message, which no run of payroll 01
    // may touch, into `db`; copied from one made once.
    static bool made_demo(const std::string& db) {
        const std::vector<std::string> made = {
            "demo",
            "sql --write " +
                testkit::shell_word("INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, "
                                    "EMPLEADO, CONCEPTO, VALOR) VALUES ('02', '01', '2026', '12', "
                                    "'1', 'X01', '0001', 100)"),
            "sql --write " +
                testkit::shell_word("INSERT INTO MGL (EMPLEADO, MENSAJE) VALUES ('X01', "
                                    "'De otra nómina'), ('E003', 'De la corrida anterior')")};
        return testkit::made_test_file(db, NOMINA_BIN, made, db + ".trace.txt");
    }
    std::string query(const std::string& sql) {
        Outcome o = nomina("sql --db " + db_ + " " + testkit::shell_word(sql));
        EXPECT_EQ(o.status, 0) << o.out;
        return o.out;
    }
    // The first fortnight closed as an office closes it.
    void close_first_fortnight() {
        Outcome w = nomina("close-payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 1");
        ASSERT_EQ(w.status, 0) << w.out;
    }
    Outcome payroll(const std::string& extra = {}) {
        return nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 1 " + extra);
    }
    testkit::TempDir dir_;
    std::string db_;
};

TEST_F(PayrollCommand, TwoRunsOfOnePeriodReplaceItsRowsAndLeaveOtherPayrollsAlone) {
    std::string before = query(
        "SELECT COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' "
        "AND MES = '12' AND PERIODO = '1'");
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    // The concepts with a payroll policy: the demo's and the standard catalogue's.
    EXPECT_TRUE(has_payroll_test(
        first.out,
        "Liquidación de la nómina 01/01 de diciembre de 2026, 1.ª quincena (01/12/2026 a "
        "15/12/2026), 57 conceptos"))
        << first.out;
    // Progress as plain lines (the output is not a terminal).
    EXPECT_TRUE(has_payroll_test(first.out, "Empleado 1 de 10: Castro Elena\n")) << first.out;
    EXPECT_TRUE(has_payroll_test(first.out, "Empleado 10 de 10: Vargas Inés\n")) << first.out;
    EXPECT_TRUE(has_payroll_test(
        first.out,
        "  empleados seleccionados: 11 (de ellos, 10 revisados uno a uno)\n"
        "  empleados liquidados: 9\n"
        "  empleados no liquidados: 2\n"
        "    E005: ingresa después del periodo\n"
        "    E008: retirado el 11/12/2026, con liquidación definitiva pendiente\n"))
        << first.out;
    // Nine basic salaries, seven transport subsidies, three food allowances, E002's two lines
    // of reported hours, E011's paid rest, E010's loan, E003's and E004's withholding, the
    // health and pension contributions of the nine, E001's and E003's education aid, E009's
    // and E010's education aid by days,
    // E006's equality share and advance, E007's seniority bonus and her vacation, E009's
    // savings and the company's addition to them, E002's food tickets, seven attendance
    // allowances, E002's garnishment and E007's union vacation bonus with her fund and its
    // interest. The period had none before: the first run deletes nothing.
    EXPECT_TRUE(has_payroll_test(
        first.out,
        "  líneas de resultado del periodo: 0 antes de liquidar, 91 escritas, 91 ahora\n"))
        << before << first.out;
    EXPECT_TRUE(
        has_payroll_test(first.out, "  líneas de otras nóminas del periodo: 1 (sin cambios)\n"))
        << first.out;
    EXPECT_TRUE(has_payroll_test(first.out,
                                 "  mensajes de la liquidación: 1 borrados, 0 ahora; de "
                                 "otras nóminas: 1 (sin cambios)\n"))
        << first.out;
    EXPECT_TRUE(has_payroll_test(first.out, "  liquidación terminada\nResultado por empleado:\n"))
        << first.out;
    EXPECT_TRUE(has_payroll_test(first.out, "\nFallas reportadas: 0")) << first.out;

    Outcome second = payroll();
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_TRUE(
        has_payroll_test(second.out,
                         "  líneas de resultado del periodo: 91 antes de liquidar (91 borradas: "
                         "las de la liquidación anterior), 91 escritas, 91 ahora\n"))
        << second.out;
    EXPECT_TRUE(
        has_payroll_test(second.out, "  líneas de otras nóminas del periodo: 1 (sin cambios)\n"));
    EXPECT_EQ(query("SELECT EMPLEADO, VALOR FROM MLQ WHERE TIPO_NOM = '02'"),
              "EMPLEADO\tVALOR\nX01\t100.0\n");
    EXPECT_EQ(query("SELECT EMPLEADO FROM MGL"), "EMPLEADO\nX01\n");
}

TEST_F(PayrollCommand, EachComputedEmployeeWithItsNetPayAndTheTotals) {
    Outcome text = payroll();
    ASSERT_EQ(text.status, 0) << text.out;
    // One line per computed employee, in the order computed, then the totals.
    EXPECT_TRUE(has_payroll_test(text.out, "  Empleado  Nombre")) << text.out;
    EXPECT_TRUE(has_payroll_test(text.out, "\n  E001      Gómez Ana")) << text.out;
    EXPECT_FALSE(has_payroll_test(text.out, "\n  E005 ")) << text.out;  // passed over: not computed
    EXPECT_TRUE(has_payroll_test(text.out, "\n  Totales  ")) << text.out;

    // JSON alone on the output, for other programs; the progress and summary go aside.
    Outcome json = payroll("--json 2>/dev/null");
    ASSERT_EQ(json.status, 0) << json.out;
    const nlohmann::json doc = nlohmann::json::parse(json.out);  // the document alone
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"tipo_nomina", "01"},
                                     {"clase_nomina", "01"},
                                     {"ano", "2026"},
                                     {"mes", "12"},
                                     {"periodo", "1"}}) {
        EXPECT_EQ(doc.at(key), value) << key;
    }
    EXPECT_EQ(doc.at("terminada"), true);
    // One member per computed employee, whose net pays add up to the totals'.
    double net = 0;
    bool ana = false;
    for (const nlohmann::json& e : doc.at("empleados")) {
        EXPECT_NEAR(e.at("neto").get<double>(),
                    e.at("devengado").get<double>() - e.at("deducido").get<double>(), 0.005);
        net += e.at("neto").get<double>();
        ana = ana || (e.at("codigo") == "E001" && e.at("nombre") == "Gómez Ana");
        EXPECT_NE(e.at("codigo"), "E005");  // passed over: not computed
    }
    EXPECT_TRUE(ana) << json.out;
    EXPECT_NEAR(doc.at("totales").at("neto").get<double>(), net, 0.005) << json.out;
    EXPECT_FALSE(has_payroll_test(json.out, "Fallas reportadas")) << json.out;
    EXPECT_FALSE(has_payroll_test(json.out, "Empleado 1 de ")) << json.out;
}

// The basic salary of every employee computed in each fortnight of December: the
// fortnight's salary row for 15 days of 7 hours, less what each situation leaves out
// (hourly salary = fortnight's salary / 105).
TEST_F(PayrollCommand, BothFortnightsRecordTheBasicSalaryOfEveryEmployeeComputed) {
    const std::string lines =
        "SELECT EMPLEADO, HORAS, VALOR FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' AND "
        "MES = '12' AND CONCEPTO = '0001' AND PERIODO = ";
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query(lines + "'1' ORDER BY EMPLEADO"),
              "EMPLEADO\tHORAS\tVALOR\n"
              "E001\t105.0\t875453.0\n"  // 1,750,905 / 2, rounded to the peso
              "E002\t105.0\t1600000.0\n"
              "E003\t105.0\t6000000.0\n"
              "E004\t105.0\t12500000.0\n"  // E005 is hired in the second fortnight
              "E006\t105.0\t1060000.0\n"   // raise on the 10th: 63 h x 9,523.81 + 42 h x 10,952.38
              "E007\t91.0\t1213333.0\n"    // leaves on the 14th: 13 days x 7 h x 13,333.33
              "E009\t84.0\t760000.0\n"     // less her 3 days of incapacity, at 9,047.62
              "E010\t91.0\t758726.0\n"     // less his 2 days of unpaid leave; E008 is retired
              "E011\t80.0\t800000.0\n");   // her 80 hours reported at 10,000
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query(lines + "'2' ORDER BY EMPLEADO"),
              "EMPLEADO\tHORAS\tVALOR\n"
              "E001\t105.0\t875453.0\n"
              "E002\t105.0\t1600000.0\n"
              "E003\t105.0\t6000000.0\n"
              "E004\t105.0\t12500000.0\n"
              "E005\t70.0\t700000.0\n"    // hired on the 21st: 21 to 30 at 10,000
              "E006\t105.0\t1150000.0\n"  // the new salary all the fortnight
              "E007\t63.0\t840000.0\n"    // back on the 22nd: 22 to 30 at 13,333.33
              "E009\t105.0\t950000.0\n"
              "E010\t105.0\t875453.0\n"
              "E011\t89.0\t890000.0\n");  // her 96 hours reported less her day of leave
}

// Karen Londoño's paid rest of Sundays and holidays, counted by hand: in the first
// fortnight Sunday 6, the holiday of Tuesday 8 and Sunday 13, 7 hours each at 10,000; in the
// second her day of unpaid leave on Wednesday 16 leaves the six days before Sunday 20 with
// 35 hours, under the 42 of the weekly control, so Sunday 20 is lost and the holiday of
// Friday 25 and Sunday 27 are paid. Her connectivity allowance of 150,000 a month is paid in
// the second fortnight only, the first having paid none of it. The rest is salary: her
// contributions take it.
TEST_F(PayrollCommand, KarenLondonosSundaysAndHolidaysAndHerMonthlyAllowance) {
    const std::string lines =
        "SELECT CONCEPTO, HORAS, VALOR, F_LIQ, CCOSTO FROM MLQ WHERE EMPLEADO = 'E011' AND "
        "TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0060', '0061', "
        "'1001') AND PERIODO = ";
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query(lines + "'1' ORDER BY CONCEPTO"),
              "CONCEPTO\tHORAS\tVALOR\tF_LIQ\tCCOSTO\n"
              "0060\t21.0\t210000.0\t20261215\t200\n"
              "1001\t0.0\t40400.0\t20261215\t200\n");
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query(lines + "'2' ORDER BY CONCEPTO"),
              "CONCEPTO\tHORAS\tVALOR\tF_LIQ\tCCOSTO\n"
              "0060\t14.0\t140000.0\t20261231\t200\n"
              "0061\t0.0\t150000.0\t20261231\t200\n"
              "1001\t0.0\t41200.0\t20261231\t200\n");  // 890,000 + 140,000
    // With her service bonus of 1,168,022 and the telephone allowance of 60,000.
    EXPECT_TRUE(has_payroll_test(second.out,
                                 "E011      Londoño Karen                             $ 2.580.266"))
        << second.out;
    EXPECT_TRUE(has_payroll_test(second.out, "\nFallas reportadas: 0")) << second.out;
}

// The food allowance of the employees the company lists: 5 % of the fortnight's basic
// salary just recorded, rounded to the peso, in the employee's cost centre.
TEST_F(PayrollCommand, TheFoodAllowanceIsFivePercentOfTheListedEmployeesBasicSalary) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query("SELECT EMPLEADO, HORAS, VALOR, CCOSTO FROM MLQ WHERE TIPO_NOM = '01' AND "
                    "ANO = '2026' AND MES = '12' AND PERIODO = '1' AND CONCEPTO = '0040' "
                    "ORDER BY EMPLEADO"),
              "EMPLEADO\tHORAS\tVALOR\tCCOSTO\n"
              "E001\t0.0\t43773.0\t100\n"    // 875,453 x 5 % = 43,772.65
              "E009\t0.0\t38000.0\t200\n"    // 760,000 x 5 %
              "E010\t0.0\t37936.0\t100\n");  // 758,726 x 5 %; the others are not listed
}

// The transport subsidy of 1-15 December 2026: 249,095 a month, 124,547.50 a full
// fortnight of 15 days (8,303.17 a day), rounded to the peso, to every employee below two
// minimum wages (3,501,810), for the days worked.
TEST_F(PayrollCommand, TheTransportSubsidyOfTheFirstFortnightForTheDaysWorked) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query("SELECT EMPLEADO, HORAS, VALOR FROM MLQ WHERE TIPO_NOM = '01' AND ANO = "
                    "'2026' AND MES = '12' AND PERIODO = '1' AND CONCEPTO = '0020' ORDER BY "
                    "EMPLEADO"),
              "EMPLEADO\tHORAS\tVALOR\n"
              "E001\t105.0\t124548.0\n"    // 15 days
              "E002\t105.0\t124548.0\n"    // 3,200,000: below the cap
              "E006\t105.0\t124548.0\n"    // 2,300,000 from the 10th
              "E007\t91.0\t107941.0\n"     // 13 days: on vacation from the 14th
              "E009\t84.0\t99638.0\n"      // 12 days: incapacity 3-5 December
              "E010\t91.0\t107941.0\n"     // 13 days: unpaid leave 9-10 December
              "E011\t105.0\t124548.0\n");  // 15 days
    // Not to E003 (12,000,000) and E004 (25,000,000), above the cap; E005 is hired later
    // and E008 has retired.
}

// E002's reported hours of the first fortnight, valued at his hourly salary of 3,200,000 /
// 210 hours (the 42-hour week from July 2026): four hours of daytime overtime at 125 % and
// two hours worked on Sunday 6 December at 190 % (the 90 % Sunday surcharge of 2026), each
// rounded to the peso, with his monthly salary as their base and the cost centre each was
// reported in (the overtime in the administration's 100, the Sunday in his own 200).
TEST_F(PayrollCommand, TheFirstFortnightValuesTheReportedHoursAtTheHourlySalary) {
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    const double hourly = 3200000.0 / 210;
    const double overtime = 4 * hourly * 1.25;  // 76,190.48
    const double sunday = 2 * hourly * 1.90;    // 57,904.76
    EXPECT_EQ(static_cast<long>(overtime + 0.5), 76190);
    EXPECT_EQ(static_cast<long>(sunday + 0.5), 57905);
    EXPECT_EQ(query("SELECT CONCEPTO, HORAS, VALOR, BASE, CCOSTO FROM MLQ WHERE EMPLEADO = "
                    "'E002' AND PERIODO = '1' AND CONCEPTO IN ('0030', '0031') ORDER BY "
                    "CONCEPTO"),
              "CONCEPTO\tHORAS\tVALOR\tBASE\tCCOSTO\n"
              "0030\t4.0\t76190.0\t3200000.0\t100\n"
              "0031\t2.0\t57905.0\t3200000.0\t200\n");
    // Nobody else reported hours.
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND PERIODO = '1' AND "
                    "CONCEPTO IN ('0030', '0031')"),
              "COUNT(*)\n2\n");
    // The surcharge percentage belongs to those two lines alone: no later line of E002 nor
    // of the employees after him carries it over (the contributions on the contribution
    // base carry their own rates).
    EXPECT_EQ(query("SELECT EMPLEADO, CONCEPTO, PORCENTAJE FROM MLQ WHERE TIPO_NOM = '01' AND "
                    "ANO = '2026' AND MES = '12' AND PERIODO = '1' AND PORCENTAJE <> 0 AND "
                    "CONCEPTO NOT IN ('0600', '0601', '1001', '1002') ORDER BY EMPLEADO, "
                    "CONCEPTO"),
              "EMPLEADO\tCONCEPTO\tPORCENTAJE\n"
              "E002\t0030\t25.0\n"
              "E002\t0031\t90.0\n");
}

// The employer's 12 % of pension, split by the cost centres E002's novelties of the
// contribution base were reported in: 12 % of the overtime's 76,190 charged to cost centre
// 100 (9,142.80, to the peso 9,143), and 12 % of the salary's 1,600,000, the Sunday's 57,905,
// the commissions' 630,000, their holiday's 42,000 and their Sundays' 84,000 (0103, numbered
// before the employer's pension) charged to his own 200 (289,668.60, to the peso 289,669); in
// the second fortnight 12 % of 2,634,000 and the month's non-salary excess 650,362 in 200
// (394,123.44, 394,123). A line of the base alone
// (in kind, state "2"): it pays nothing and leaves the fortnight's totals as they were.
TEST_F(PayrollCommand, TheEmployersPensionOverTheCostCentresOrOnTheContributionBase) {
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(query("SELECT CCOSTO, VALOR, ESTADO, TIPO_C FROM MLQ WHERE EMPLEADO = 'E002' AND "
                    "PERIODO = '1' AND CONCEPTO = '0600' ORDER BY CCOSTO"),
              "CCOSTO\tVALOR\tESTADO\tTIPO_C\n"
              "100\t9143.0\t2\t1\n"
              "200\t289669.0\t2\t1\n");
    EXPECT_TRUE(
        has_payroll_test(run.out,
                         "Totales                                            $ 32.703.498     "
                         " $ 3.927.367     $ 28.776.131"))
        << run.out;
    // Without a cost centre in the novelties the engine on the contribution base takes the
    // concept: 12 % of the fortnight's base, E001's 875,453 (105,054.36, to the peso 105,054)
    // and 70 % of E004's integral 12,500,000 (1,050,000), in their own cost centre.
    EXPECT_EQ(query("SELECT EMPLEADO, CCOSTO, VALOR, BASE, ESTADO FROM MLQ WHERE PERIODO = '1' "
                    "AND CONCEPTO = '0600' AND EMPLEADO IN ('E001', 'E004') ORDER BY EMPLEADO"),
              "EMPLEADO\tCCOSTO\tVALOR\tBASE\tESTADO\n"
              "E001\t100\t105054.0\t875453.0\t2\n"
              "E004\t100\t1050000.0\t8750000.0\t2\n");
}

// The month's rounding adjustment of the basic salary: with the first fortnight closed (its
// results accumulated, its period marked closed), the second pays what makes the month's
// hours at the hourly salary. The minimum wage's fortnight, 875,452.50, is 875,453 alone;
// the second one is then 875,452 and the month 1,750,905.
TEST_F(PayrollCommand, WithTheFirstFortnightClosedTheMonthsBasicSalaryIsExact) {
    ASSERT_EQ(payroll().status, 0);
    ASSERT_NO_FATAL_FAILURE(close_first_fortnight());
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    // Jorge Niño's month is the monthly salary less his two days of unpaid leave (14 hours
    // at 8,337.64 off the first fortnight): 758,726 + 875,452.
    EXPECT_EQ(query("SELECT EMPLEADO, SUM(VALOR) FROM MLQ WHERE TIPO_NOM = '01' AND ANO = "
                    "'2026' AND MES = '12' AND CONCEPTO = '0001' AND EMPLEADO IN ('E001', "
                    "'E003', 'E007', 'E010') GROUP BY EMPLEADO ORDER BY EMPLEADO"),
              "EMPLEADO\tSUM(VALOR)\n"
              "E001\t1750905.0\n"
              "E003\t12000000.0\n"
              "E007\t2053333.0\n"  // 154 hours at 13,333.33: the vacation days left out
              "E010\t1634178.0\n");
}

// Bernardo Ruiz's piece work of the second fortnight: the units of each labour at the value
// the generic table "LABOR" gives it (packing 850 a box, loading 12,500 a tonne), the table
// and its value field named by the parameters the system's own read created. The piece work
// is salary: it enters his contribution base.
TEST_F(PayrollCommand, PieceWorkIsPaidFromTheGenericTable) {
    EXPECT_EQ(query("SELECT IDVARIABLE, RELACION, ARGUMENTO, DATO FROM VSV WHERE IDVARIABLE "
                    "LIKE 'Tge:%' ORDER BY IDVARIABLE"),
              "IDVARIABLE\tRELACION\tARGUMENTO\tDATO\n"
              "Tge:Labor\tNo\tNo\tLABOR\n"
              "Tge:LabValor\tNo\tNo\tVALOR\n");
    Outcome run = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(run.status, 0) << run.out;
    // One line per labour, in the order reported: the boxes, then the tonnes.
    EXPECT_EQ(query("SELECT CONCEPTO, HORAS, VALOR, CCOSTO FROM MLQ WHERE TIPO_NOM = '01' AND "
                    "ANO = '2026' AND MES = '12' AND PERIODO = '2' AND CONCEPTO = '0032' "
                    "ORDER BY CNSMLQ"),
              "CONCEPTO\tHORAS\tVALOR\tCCOSTO\n"
              "0032\t120.0\t102000.0\t200\n"
              "0032\t4.0\t50000.0\t200\n");
    EXPECT_EQ(query("SELECT EMPLEADO FROM MLQ WHERE CONCEPTO = '0032' GROUP BY EMPLEADO"),
              "EMPLEADO\nE002\n");
    // Piece work is salary, and so are the commissions with their holiday and Sundays:
    // 1,600,000 + 152,000 + 735,000 + 49,000 + 98,000 = 2,634,000; his two non-salary bonuses
    // (4,500,000) are weighed together against 40 % of the whole pay, 2,853,600, an excess of
    // 1,646,400: 4 % of 4,280,400 is 171,216. (The first fortnight is open here: the month is
    // this fortnight.)
    EXPECT_EQ(query("SELECT VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND PERIODO = '2' AND "
                    "CONCEPTO = '1001'"),
              "VALOR\n171216.0\n");
}

// Jorge Niño's loan of 1,200,000 in 12 fortnightly instalments, two of them paid in
// November: the fortnight deducts the third instalment with the balance before it as the
// line's base, and running the fortnight again replaces the deduction instead of adding a
// second one.
TEST_F(PayrollCommand, TheLoanInstalmentIsDeductedOncePerFortnight) {
    const std::string loan_lines =
        "SELECT EMPLEADO, CONCEPTO, VALOR, BASE, N_PRESTAMO, CUOTA_P FROM MLQ WHERE "
        "TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' AND PERIODO = '1' AND CONCEPTO = "
        "'1200'";
    const std::string expected =
        "EMPLEADO\tCONCEPTO\tVALOR\tBASE\tN_PRESTAMO\tCUOTA_P\n"
        "E010\t1200\t100000.0\t1000000.0\tLI-E010-001\t3\n";
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query(loan_lines), expected);
    // His earnings are the basic salary of 13 days, the transport subsidy of 13 days, the
    // food allowance and the education aid of his 13 days (758,726 + 107,941 + 37,936 +
    // 130,000, with the attendance bonus, the mobility allowance and the attendance
    // allowance); his deductions the instalment, his health contribution (30,349, without
    // his unpaid leave) and his pension (35,018, his leave included).
    EXPECT_TRUE(has_payroll_test(first.out,
                                 "E010      Niño Jorge                                $ 1.266.603"
                                 "        $ 160.698      $ 1.105.905"))
        << first.out;
    Outcome second = payroll();
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query(loan_lines), expected);
    EXPECT_TRUE(has_payroll_test(second.out, "        $ 160.698      $ 1.105.905")) << second.out;
    EXPECT_TRUE(has_payroll_test(second.out, "\nFallas reportadas: 0")) << second.out;
}

// The employee's health and pension contributions of the first fortnight: 4 % each of the
// fortnight's salary (the basic salary and the reported hours; not the transport subsidy
// nor the food allowance), rounded to the peso. The base runs from E010's minimum wage
// less his unpaid leave up to E004's integral salary, of which 70 % is salary; the month's cap of
// 25 minimum wages (43,772,625, prorated to 21,886,312.50 for 105 of 210 hours) is above
// every base.
TEST_F(PayrollCommand, HealthAndPensionAreFourPercentEachOfTheFortnightsSalary) {
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(query("SELECT EMPLEADO, VALOR FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' AND "
                    "MES = '12' AND PERIODO = '1' AND CONCEPTO = '1001' ORDER BY EMPLEADO"),
              "EMPLEADO\tVALOR\n"
              "E001\t35018.0\n"    // 875,453 (the minimum wage's fortnight): 35,018.12
              "E002\t99604.0\n"    // 1,734,095 and the commissions, 2,490,095 (below)
              "E003\t240000.0\n"   // 6,000,000
              "E004\t350000.0\n"   // 70 % of 12,500,000 = 8,750,000
              "E006\t42400.0\n"    // 1,060,000
              "E007\t78400.0\n"    // 1,213,333 and her vacation, 1,960,000 (below)
              "E009\t37404.0\n"    // 760,000 and her incapacity as paid, 935,091
              "E010\t30349.0\n"    // 758,726: no health on his unpaid leave (below)
              "E011\t40400.0\n");  // 800,000 of reported hours and 210,000 of paid rest
    // The pension contribution is the same figure, line for line: neither takes E010's
    // unpaid leave, whose pension is the employer's alone.
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ h JOIN MLQ p ON p.EMPLEADO = h.EMPLEADO AND "
                    "p.TIPO_NOM = h.TIPO_NOM AND p.ANO = h.ANO AND p.MES = h.MES AND p.PERIODO = "
                    "h.PERIODO AND p.CONCEPTO = '1002' AND p.VALOR = h.VALOR WHERE h.TIPO_NOM = "
                    "'01' AND h.ANO = '2026' AND h.MES = '12' AND h.PERIODO = '1' AND h.CONCEPTO "
                    "= '1001'"),
              "COUNT(*)\n9\n");
}

// The cap of 25 minimum wages a month (43,772,625), which the demo keeps as the number of
// wages in system variable 1: a salary of 160,000,000 a month (80,000,000 the fortnight) has
// its base held to the fortnight's share, 105 of 210 hours, 21,886,312.50: health and pension
// 875,453 each, the employer's 12 % 2,626,358, the solidarity fund's 2 % 437,726.
TEST_F(PayrollCommand, ASalaryAboveTheCapContributesOnTheCap) {
    Outcome raised = nomina("sql --write --db " + db_ + " " +
                            testkit::shell_word("UPDATE HSL SET SALARIO = 80000000 WHERE "
                                                "EMPLEADO = 'E003'"));
    ASSERT_EQ(raised.status, 0) << raised.out;
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(query("SELECT CONCEPTO, VALOR, BASE FROM MLQ WHERE EMPLEADO = 'E003' AND PERIODO "
                    "= '1' AND CONCEPTO IN ('0600', '0601', '1001', '1002') ORDER BY CONCEPTO"),
              "CONCEPTO\tVALOR\tBASE\n"
              "0600\t2626358.0\t21886312.5\n"
              "0601\t437726.0\t21886312.5\n"
              "1001\t875453.0\t21886312.5\n"
              "1002\t875453.0\t21886312.5\n");
}

// The vacation, the incapacity and the unpaid leave of the first fortnight in the health
// and pension base. Gloria Rojas's vacation (0140) of 8 days, 56 hours, 746,667, is salary
// of the contribution base: 1,213,333 + 746,667 = 1,960,000, 78,400. Inés Vargas's 3 days of
// incapacity contribute on the incapacity as paid (0035, 175,091, in the grouping):
// 760,000 + 175,091 = 935,091, 37,403.64, 37,404 each. Jorge Niño's 2 days of unpaid leave
// bear no contribution ("Val_APE_IBC" "N" on the three, the pension of the days not being
// owed by default): 4 % of 758,726, 30,349 each, and 12 % of it, 91,047, for the
// employer's pension (it was 105,054 on 875,453 with the leave). The employer's pension takes the
// pension's base, 12 % (E009's by her cost centre's lines of the
// base, her incapacity being a novelty of it: 112,210.92). The worksheet row keeps no
// absence's value.
TEST_F(PayrollCommand, VacationIncapacityAndLeaveJoinTheFirstFortnightsContributionBase) {
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(query("SELECT EMPLEADO, CONCEPTO, BASE, VALOR FROM MLQ WHERE PERIODO = '1' AND "
                    "CONCEPTO IN ('0600', '1001', '1002') AND EMPLEADO IN ('E007', 'E009', "
                    "'E010') ORDER BY EMPLEADO, CONCEPTO"),
              "EMPLEADO\tCONCEPTO\tBASE\tVALOR\n"
              "E007\t0600\t1960000.0\t235200.0\n"
              "E007\t1001\t1960000.0\t78400.0\n"
              "E007\t1002\t1960000.0\t78400.0\n"
              "E009\t0600\t0.0\t112211.0\n"
              "E009\t1001\t935091.0\t37404.0\n"
              "E009\t1002\t935091.0\t37404.0\n"
              "E010\t0600\t758726.0\t91047.0\n"
              "E010\t1001\t758726.0\t30349.0\n"
              "E010\t1002\t758726.0\t30349.0\n");
    EXPECT_EQ(query("SELECT EMPLEADO, BASE_HRS, BASE_EXT FROM MEFT WHERE TIPO = 'MLQ' AND "
                    "PERIODO = '1' AND CONCEPTO = '1001' AND EMPLEADO IN ('E007', 'E009', "
                    "'E010') ORDER BY EMPLEADO"),
              "EMPLEADO\tBASE_HRS\tBASE_EXT\n"
              "E007\t1960000.0\t0.0\n"  // her vacation in the grouping base
              "E009\t935091.0\t0.0\n"
              "E010\t758726.0\t0.0\n");
    EXPECT_TRUE(has_payroll_test(run.out,
                                 "E007      Rojas Gloria                              $ 4.302.608"
                                 "        $ 156.800      $ 4.145.808"))
        << run.out;
}

// A year that owes the pension of an unpaid leave's days ("Autol:SLNPension" 75: the employer's
// 12 of the 16 %, as the self-assessment and the return then declare it) has the employer's
// pension take them at the month-before base: Jorge Niño's 0600 is 12 % of 758,726 + 116,727
// = 875,453, 105,054, his own health and pension still 30,349 on 758,726. A year set back to
// 0 owes none: 91,047.
TEST_F(PayrollCommand, AYearThatOwesTheLeavesPensionHasTheEmployersPensionTakeIt) {
    const struct {
        const char* share;
        const char* rows;
    } cases[] = {
        {"75", "0600\t875453.0\t105054.0\n1001\t758726.0\t30349.0\n1002\t758726.0\t30349.0\n"},
        {"0", "0600\t758726.0\t91047.0\n1001\t758726.0\t30349.0\n1002\t758726.0\t30349.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
        ASSERT_TRUE(demo::put_leave_pension_share("2026", c.share)) << rt::driver_message();
        rt::process_connection().close();
        Outcome run = payroll();
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(query("SELECT CONCEPTO, BASE, VALOR FROM MLQ WHERE PERIODO = '1' AND EMPLEADO "
                        "= 'E010' AND CONCEPTO IN ('0600', '1001', '1002') ORDER BY CONCEPTO"),
                  std::string("CONCEPTO\tBASE\tVALOR\n") + c.rows);
    }
}

// The share set as an office sets a parameter moves the employer's pension with it: the
// figures of the case above, each year's share read by that year's payroll.
TEST_F(PayrollCommand, TheLeavesPensionShareSetByParamMovesTheEmployersPensionWithIt) {
    for (const auto& [share, base] : {std::pair{"75", "875453.0"}, std::pair{"0", "758726.0"}}) {
        SCOPED_TRACE(share);
        Outcome set = nomina("param --db " + db_ + " Autol:SLNPension --valor " + share +
                             " --anio 2026 2>&1");
        ASSERT_EQ(set.status, 0) << set.out;
        EXPECT_NE(set.out.find("Año 2026: la pensión del empleador (0600) toma los días"),
                  std::string::npos)
            << set.out;
        Outcome run = payroll();
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(query("SELECT BASE FROM MLQ WHERE PERIODO = '1' AND EMPLEADO = 'E010' AND "
                        "CONCEPTO = '0600'"),
                  std::string("BASE\n") + base + "\n");
    }
}

// The union dues of SINTRADEMO's members (E002 and E007), by hand: 1 % of the basic salary
// of the period less its days of absence, incapacity and vacation, in the second fortnight
// only (period condition 1); in the first fortnight only for a member on vacation who comes
// back after the month ("RestVac" "IV"): Gloria Rojas comes back on 22 December, so not.

// Inés Vargas's general-illness incapacity of Thursday 3 to Saturday 5 December, reported as
// 21 hours of 0035: two thirds of her 1,900,000 (1,266,730) is below the minimum wage, so the
// days are paid at the minimum wage, 1,750,905 / 210 x 21 = 175,090.50, 175,091 to the peso.
// Her basic salary has the 21 hours off, and the pay is in the contribution base as paid.
TEST_F(PayrollCommand, TheIncapacityIsPaidAtTwoThirdsOfTheSalaryNeverBelowTheMinimumWage) {
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(query("SELECT CONCEPTO, HORAS, VALOR, CCOSTO FROM MLQ WHERE PERIODO = '1' AND "
                    "EMPLEADO = 'E009' AND CONCEPTO IN ('0001', '0035', '1001') ORDER BY "
                    "CONCEPTO"),
              "CONCEPTO\tHORAS\tVALOR\tCCOSTO\n"
              "0001\t84.0\t760000.0\t200\n"
              "0035\t21.0\t175091.0\t200\n"
              "1001\t0.0\t37404.0\t200\n");
    EXPECT_TRUE(has_payroll_test(run.out,
                                 "E009      Vargas Inés                               $ 1.405.729"
                                 "        $ 164.808      $ 1.240.921"))
        << run.out;
    // Above the floor two thirds is paid: at 3,000,000 a month (1,500,000 the fortnight),
    // 2,000,000 / 210 x 21, two thirds exactly (art. 227 CST).
    Outcome raised = nomina("sql --write --db " + db_ + " " +
                            testkit::shell_word("UPDATE HSL SET SALARIO = 1500000 WHERE "
                                                "EMPLEADO = 'E009' AND SALARIO = 950000"));
    ASSERT_EQ(raised.status, 0) << raised.out;
    Outcome again = payroll();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(query("SELECT VALOR FROM MLQ WHERE PERIODO = '1' AND EMPLEADO = 'E009' AND "
                    "CONCEPTO = '0035'"),
              "VALOR\n200000.0\n");
}
// The service bonus is paid in the fortnight that ends a semester (the calendar's condition 6,
// marked on the second fortnights of June and December) and in no other: neither December's
// first fortnight nor November's second, computed again, pay it.
TEST_F(PayrollCommand, TheServiceBonusIsPaidOnlyInTheFortnightThatEndsTheSemester) {
    Outcome reopen = nomina(
        "sql --write --db " + db_ + " " +
        testkit::shell_word(
            "UPDATE CPR SET ESTADO = '' WHERE ANO = '2026' AND MES = '11' AND PERIODO = '2'"));
    ASSERT_EQ(reopen.status, 0) << reopen.out;
    Outcome november = nomina("payroll --db " + db_ + " --ano 2026 --mes 11 --periodo 2");
    ASSERT_EQ(november.status, 0) << november.out;
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '0104'"), "COUNT(*)\n0\n");
    EXPECT_NE(query("SELECT COUNT(*) FROM MLQ WHERE MES = '11' AND PERIODO = '2'"),
              "COUNT(*)\n0\n");
    EXPECT_EQ(query("SELECT MES, PERIODO, CON_PER_06 FROM CPR WHERE ANO = '2026' AND "
                    "CON_PER_06 = 'S' ORDER BY MES"),
              "MES\tPERIODO\tCON_PER_06\n06\t2\tS\n12\t2\tS\n");
}

TEST_F(PayrollCommand, TheUnionDuesOfTheMembersInTheSecondFortnight) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, HORAS, VALOR FROM MLQ WHERE ANO = '2026' AND "
                    "MES = '12' AND CONCEPTO = '1300' ORDER BY PERIODO, EMPLEADO"),
              "PERIODO\tEMPLEADO\tHORAS\tVALOR\n"
              // 15 days x 7 hours at 3,200,000 / 210 = 1,600,000
              "2\tE002\t0.0\t16000.0\n"
              // her 6 days of vacation, 16 to 21 December, off: 9 x 7 x 2,800,000 / 210
              "2\tE007\t0.0\t8400.0\n");
    // Inés Vargas's 80,000 a month to the employees' fund, over the month's two fortnights.
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, VALOR FROM MLQ WHERE ANO = '2026' AND MES = "
                    "'12' AND CONCEPTO = '1320' ORDER BY PERIODO"),
              "PERIODO\tEMPLEADO\tVALOR\n1\tE009\t40000.0\n2\tE009\t40000.0\n");
    // The attendance bonus: the net worked days (12 in each fortnight, the second to the
    // commercial 30th, less E009's 3 days of incapacity and E010's 2 of unpaid leave) at 3,000
    // a day above two million pesos of month salary, 5,000 up to them.
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, VALOR FROM MLQ WHERE ANO = '2026' AND MES = "
                    "'12' AND CONCEPTO = '0130' ORDER BY PERIODO, EMPLEADO"),
              "PERIODO\tEMPLEADO\tVALOR\n"
              "1\tE002\t36000.0\n1\tE009\t45000.0\n1\tE010\t50000.0\n"
              "2\tE002\t36000.0\n2\tE009\t60000.0\n2\tE010\t60000.0\n");
    // With the first fortnight open her vacation record is still to be paid, but the union's
    // vacation bonus, her fund and its interest were paid in the first fortnight and are not
    // paid again: the restriction leaves them out of her return's fortnight (no condition 4).
    EXPECT_TRUE(has_payroll_test(second.out,
                                 "  E007      Rojas Gloria                             "
                                 " $ 2.635.277         $ 75.600      $ 2.559.677"))
        << second.out;
    // Back after the month's end, her dues come in the first fortnight too: the fortnight
    // less her two days of vacation in it (14 and 15 December), 13 x 7 x 2,800,000 / 210 =
    // 1,213,333.33, 1 % of it.
    Outcome w = nomina("sql --write --db " + db_ + " " +
                       testkit::shell_word("UPDATE VAC SET F_REG_R = '20270105' WHERE "
                                           "EMPLEADO = 'E007'"));
    ASSERT_EQ(w.status, 0) << w.out;
    first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, VALOR FROM MLQ WHERE ANO = '2026' AND MES = "
                    "'12' AND PERIODO = '1' AND CONCEPTO = '1300'"),
              "PERIODO\tEMPLEADO\tVALOR\n"
              "1\tE007\t12133.0\n");
}

// The whole first fortnight of December 2026 for Ana Gómez and Carla Pérez, worked out by
// hand from the demo's figures (2026: minimum wage 1,750,905, transport subsidy 249,095,
// UVT 52,374; 15 days of 7 hours, 105 of the month's 210), every line rounded to the peso.
TEST_F(PayrollCommand, TheFirstFortnightsNetPayOfAnaGomezAndCarlaPerezToThePeso) {
    Outcome run = payroll("--json 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string lines =
        "SELECT CONCEPTO, VALOR FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' "
        "AND PERIODO = '1' AND ESTADO <> '2' AND EMPLEADO = ";  // lines in kind pay nothing

    // Ana Gómez, minimum wage, the whole fortnight worked, no reported hours, no loan.
    const long ana_basic = 875453;      // 1,750,905 / 2 = 875,452.50
    const long ana_transport = 124548;  // 249,095 / 2 = 124,547.50: she earns under 2 minimums
    const long ana_food = 43773;        // 5 % of the basic salary, 43,772.65: she is listed
    const long ana_health = 35018;      // 4 % of 875,453 = 35,018.12
    const long ana_pension = 35018;     // the same
    // The education aid: 5 % of her month's salary, 87,545.25, under the cap of 100,000.
    const long ana_education = 87545;
    // The attendance allowance: 15 days at 4,000, her basic salary under two minimum wages.
    const long ana_attendance = 60000;
    // No withholding: (875,453 + 124,548) / 105 x 210 = 2,000,002 a month, 38.2 UVT, under
    // the 95 UVT of the table's first band.
    const long ana_net = ana_basic + ana_transport + ana_food + ana_education + ana_attendance -
                         ana_health - ana_pension;
    EXPECT_EQ(ana_net, 1121283);
    EXPECT_EQ(query(lines + "'E001' ORDER BY CONCEPTO"),
              "CONCEPTO\tVALOR\n0001\t875453.0\n0020\t124548.0\n0040\t43773.0\n"
              "0072\t87545.0\n0150\t60000.0\n1001\t35018.0\n1002\t35018.0\n");
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    auto pay = [&doc](const std::string& code) {
        for (const nlohmann::json& e : doc.at("empleados")) {
            if (e.at("codigo") == code) return e;
        }
        return nlohmann::json();
    };
    EXPECT_EQ(pay("E001"), nlohmann::json({{"codigo", "E001"},
                                           {"nombre", "Gómez Ana"},
                                           {"devengado", 1191319},
                                           {"deducido", 70036},
                                           {"neto", 1121283}}))
        << run.out;

    // Carla Pérez, 12,000,000 a month: no transport subsidy (above 3,501,810), no food
    // allowance (not listed).
    const long carla_basic = 6000000;   // 12,000,000 / 2
    const long carla_health = 240000;   // 4 % of 6,000,000
    const long carla_pension = 240000;  // the same
    // The solidarity fund: the fortnight projected to the month, 12,000,000, is 6.85 minimum
    // wages, in the band from 4 to under 16: 1 % of the fortnight's 6,000,000.
    const long carla_fund = 60000;
    // The education aid: 5 % of 12,000,000 is 600,000, capped at 100,000; it is in no
    // base of the contributions or of the withholding.
    const long carla_education = 100000;
    // Withholding: the fortnight's labour income (her aid included) less pension, fund and
    // health, 5,560,000, less her housing interest, prepaid health and dependant (1,250,000,
    // 150,000 and 610,000: a month's halved, the dependant 10 % of 6,100,000) and the exempt
    // quarter of what is left, 887,500, all held to 40 % (2,224,000): 3,336,000; projected to
    // a month, 6,672,000 = 127.39 UVT, in the band over 95: (6,672,000 - 95 x 52,374) x 19 %
    // = 322,329.30; its rate on the fortnight's 3,336,000.
    const long carla_withholding = 161165;
    const long carla_net = carla_basic + carla_education - carla_health - carla_pension -
                           carla_fund - carla_withholding;
    EXPECT_EQ(carla_net, 5398835);
    EXPECT_EQ(query(lines + "'E003' ORDER BY CONCEPTO"),
              "CONCEPTO\tVALOR\n0001\t6000000.0\n0072\t100000.0\n0601\t60000.0\n"
              "1001\t240000.0\n1002\t240000.0\n1100\t161165.0\n");
    EXPECT_EQ(pay("E003"), nlohmann::json({{"codigo", "E003"},
                                           {"nombre", "Pérez Carla"},
                                           {"devengado", 6100000},
                                           {"deducido", 701165},
                                           {"neto", 5398835}}))
        << run.out;

    // The rest of the fortnight ran too: E002's reported hours, E010's loan, E004's
    // withholding; every computed employee has a line.
    EXPECT_EQ(query("SELECT CONCEPTO, COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' "
                    "AND MES = '12' AND PERIODO = '1' GROUP BY CONCEPTO ORDER BY CONCEPTO"),
              "CONCEPTO\tCOUNT(*)\n0001\t9\n0020\t7\n0030\t1\n0031\t1\n0035\t1\n0040\t3\n0060\t1\n"
              "0071\t1\n0072\t2\n0080\t1\n0101\t1\n0102\t1\n0103\t1\n0130\t3\n0140\t1\n0150\t7\n"
              "0520\t1\n0522\t1\n0523\t1\n0540\t4\n0560\t2\n0570\t1\n0600\t10\n0601\t2\n"
              "0660\t2\n0670\t1\n0671\t1\n0672\t1\n1001\t9\n1002\t9\n1100\t2\n"
              "1200\t1\n1320\t1\n1400\t1\n");
    EXPECT_EQ(doc.at("totales"),
              nlohmann::json({{"devengado", 32703498}, {"deducido", 3927367}, {"neto", 28776131}}))
        << run.out;
}

// Her vacation returns on Tuesday 22 December, after the first fortnight: its Sunday (the
// 20th), which the vacation concept counts without changing the vacation's hours, is paid
// under 0141 at her hourly salary, 7 x 2,800,000 / 210 = 93,333.33, kept as one pending
// vacation novelty of the first fortnight dated on the vacation's last day (the 21st),
// numbered by the year's two digits and the consecutive; no line of 0141 is recorded, and a
// second run of the fortnight leaves one row.
TEST_F(PayrollCommand, TheVacationsSundayAfterThePeriodIsOnePendingVacationNovelty) {
    for (int run = 0; run < 2; ++run) {
        Outcome o = payroll();
        ASSERT_EQ(o.status, 0) << o.out;
    }
    EXPECT_EQ(query("SELECT TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
                    "ROUND(VALOR, 2), F_P_LIQ, CCOSTO, LENGTH(NUMERO), NUMERO = N_PRESTAMO FROM "
                    "NVP"),
              "TIPO_NOM\tCLASE_NOM\tANO\tMES\tPERIODO\tEMPLEADO\tCONCEPTO\tHORAS\tROUND(VALOR, "
              "2)\tF_P_LIQ\tCCOSTO\tLENGTH(NUMERO)\tNUMERO = N_PRESTAMO\n"
              "01\t01\t2026\t12\t1\tE007\t0141\t7.0\t93333.33\t20261221\t100\t8\t1\n");
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '0141'"), "COUNT(*)\n0\n");
    // The vacation line itself keeps its 56 hours.
    EXPECT_EQ(query("SELECT HORAS, VALOR FROM MLQ WHERE CONCEPTO = '0140'"),
              "HORAS\tVALOR\n56.0\t746667.0\n");
}

// With the first fortnight closed the second checks the month: what the month paid of the
// allowance against its days at 120,000 a month by the basic salary's hours. Its days cover
// what was paid, so each employee is paid the fortnight's own days; E001's first fortnight,
// made to show 150,000 paid, is beyond her month's 120,000: the 30,000 too many are refunded
// under 0151 and nothing of 0150 is paid.
TEST_F(PayrollCommand, TheSecondFortnightRefundsWhatTheMonthOverpaidOfTheAttendanceAllowance) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    close_first_fortnight();
    Outcome w = nomina("sql --write --db " + db_ + " " +
                       testkit::shell_word("UPDATE ACU SET VALOR = 150000 WHERE EMPLEADO = "
                                           "'E001' AND CONCEPTO = '0150' AND PERIODO = '1'"));
    ASSERT_EQ(w.status, 0) << w.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT EMPLEADO, CONCEPTO, VALOR FROM MLQ WHERE PERIODO = '2' AND "
                    "CONCEPTO IN ('0150', '0151') AND EMPLEADO IN ('E001', 'E005', 'E007', "
                    "'E009') ORDER BY EMPLEADO, CONCEPTO"),
              "EMPLEADO\tCONCEPTO\tVALOR\nE001\t0151\t30000.0\nE005\t0150\t40000.0\n"
              "E007\t0150\t36000.0\nE009\t0150\t60000.0\n");
}

TEST_F(PayrollCommand, AnUnknownClassificationFailsWithoutTouchingTheDatabase) {
    // The fortnight paid once: the refused run leaves its 91 lines as they are.
    ASSERT_EQ(payroll().status, 0);
    Outcome o = payroll("--clasificacion Sucursal --from A --to B");
    EXPECT_NE(o.status, 0) << o.out;
    EXPECT_TRUE(
        has_payroll_test(o.out,
                         "liquidación NO terminada: LIQUIDACION NO REALIZADA: clasificación "
                         "desconocida \"Sucursal\""))
        << o.out;
    EXPECT_TRUE(has_payroll_test(o.out, "Fallas reportadas: 1")) << o.out;
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND PERIODO = '1'"),
              "COUNT(*)\n91\n");
    Outcome no_keyword = payroll("--from A --to B");
    EXPECT_EQ(no_keyword.status, 2) << no_keyword.out;
    EXPECT_TRUE(has_payroll_test(no_keyword.out,
                                 "--codigo-desde y --codigo-hasta necesitan --clasificacion"))
        << no_keyword.out;
}

// A failure the shared libraries count during the run is named on the screen in the office's
// words, with the employee and the concept in course, once, and counted as before: a line
// and a parameter the database refuses (a rule of its own that no file of the office makes),
// each written by the libraries' own writers. The trace keeps the libraries' own lines.
TEST_F(PayrollCommand, AFailureTheSharedLibrariesCountIsNamedOnTheScreen) {
    struct Case {
        const char* what;
        const char* trigger;
        const char* named;  // the screen's line
        const char* traced;
        const char* before;  // a statement sent before the rule, or null
    };
    const Case cases[] = {
        {"una línea del concepto 0020 de E001",
         "CREATE TRIGGER refused BEFORE INSERT ON MLQ WHEN NEW.EMPLEADO = 'E001' AND "
         "NEW.CONCEPTO = '0020' BEGIN SELECT RAISE(ABORT, 'la base no admite la línea'); END",
         "nomina: empleado E001, concepto 0020, 01/12/2026: no se grabó la línea del concepto "
         "0020 de $ 124.548: la llave quedaría repetida (la base no admite la línea)\n",
         " ERROR() la llave quedaría repetida ERRORCODE 40 ERRORFILE() MLQ", nullptr},
        {"un parámetro que la liquidación crea",
         "CREATE TRIGGER refused BEFORE INSERT ON VSV WHEN NEW.IDVARIABLE = 'Liq:CtlJorn' BEGIN "
         "SELECT RAISE(ABORT, 'la base no admite el parámetro'); END",
         "nomina: 01/12/2026: no se pudo guardar el parámetro Liq:CtlJorn: la llave quedaría "
         "repetida (la base no admite el parámetro)\n",
         "EN ADD VSV  VSV:IDVARIABLE LIQ:CTLJORN",
         // A database made before the standard parameters file held it: the run creates it.
         "DELETE FROM VSV WHERE IDVARIABLE = 'Liq:CtlJorn'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(made_demo(db_)) << rt::driver_message();
        if (c.before) {
            const Outcome sent =
                nomina("sql --write --db " + db_ + " " + testkit::shell_word(c.before));
            ASSERT_EQ(sent.status, 0) << sent.out;
        }
        const Outcome made =
            nomina("sql --write --db " + db_ + " " + testkit::shell_word(c.trigger));
        ASSERT_EQ(made.status, 0) << made.out;
        const std::string trace = db_ + ".trace.txt";
        const std::size_t traced_before = testkit::read_file(trace).size();
        const Outcome o = payroll();
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_TRUE(has_payroll_test(o.out, "Fallas reportadas: 1 ")) << o.out;
        EXPECT_TRUE(has_payroll_test(o.out, "  otras fallas de la liquidación: 1\n")) << o.out;
        const std::size_t at = o.out.find(c.named);
        EXPECT_NE(at, std::string::npos) << o.out;
        EXPECT_EQ(o.out.find(c.named, at + 1), std::string::npos) << o.out;
        EXPECT_NE(testkit::read_file(trace).find(c.traced, traced_before), std::string::npos);
    }
}

TEST_F(PayrollCommand, APeriodOutsideTheCalendarFails) {
    Outcome o = nomina("payroll --db " + db_ + " --ano 2031 --mes 12 --periodo 1");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_payroll_test(o.out, "no está en el calendario de nómina")) << o.out;
}

// The restriction of incapacitated employees: with the run switch "Liq:RestInc" on, an
// employee whose variable of that name is "S" is kept out of the run; every other employee
// that reaches the check (the hire after the period and the retired one do not) is given the
// variable with "N" and computed.
TEST_F(PayrollCommand, TheRestrictionOfIncapacitatedEmployeesKeepsTheMarkedOneOut) {
    Outcome on = nomina("param Liq:RestInc --valor S --db " + db_);
    ASSERT_EQ(on.status, 0) << on.out;
    Outcome marked = nomina(
        "sql --write --db " + db_ + " " +
        testkit::shell_word("INSERT INTO EMV (EMPLEADO, VARIABLE_, DATO, DOCTO_IDENT) SELECT "
                            "EMPLEADO, 'Liq:RestInc', 'S', DOCTO_IDENT FROM EMP WHERE EMPLEADO "
                            "= 'E009'"));
    ASSERT_EQ(marked.status, 0) << marked.out;
    Outcome run = payroll();
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(has_payroll_test(run.out, "E009: restringido por incapacidad")) << run.out;
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E009' AND PERIODO = '1'"),
              "COUNT(*)\n0\n");
    EXPECT_EQ(query("SELECT COUNT(DISTINCT EMPLEADO) FROM MLQ WHERE TIPO_NOM = '01' AND "
                    "PERIODO = '1'"),
              "COUNT(DISTINCT EMPLEADO)\n8\n");
    EXPECT_EQ(query("SELECT DATO, COUNT(*) FROM EMV WHERE VARIABLE_ = 'Liq:RestInc' GROUP BY "
                    "DATO ORDER BY DATO"),
              "DATO\tCOUNT(*)\nN\t8\nS\t1\n");
}

// Felipe Díaz's on-call hours of the second fortnight, one line per report at 12,000 an
// hour, each dated by its report and in its cost centre (4 hours on the 19th in 100, 6 on
// the 26th in 200); David Torres's achievement bonus, 950,000 of a budget of 1,000,000
// (95 %) at his template line's weight of 10 % of the fortnight's 12,500,000: 1,187,500.
TEST_F(PayrollCommand, OnCallHoursByReportAndTheAchievementBonusOfATemplate) {
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT EMPLEADO, CONCEPTO, HORAS, VALOR, CCOSTO, F_LIQ FROM MLQ WHERE "
                    "PERIODO = '2' AND CONCEPTO IN ('0500', '0501') ORDER BY CONCEPTO, F_LIQ"),
              "EMPLEADO\tCONCEPTO\tHORAS\tVALOR\tCCOSTO\tF_LIQ\n"
              "E006\t0500\t4.0\t48000.0\t100\t20261219\n"
              "E006\t0500\t6.0\t72000.0\t200\t20261226\n"
              "E004\t0501\t0.0\t1187500.0\t100\t20261231\n");
    EXPECT_TRUE(has_payroll_test(second.out,
                                 "E006      Díaz Felipe                               $ 3.036.596"))
        << second.out;
    EXPECT_TRUE(has_payroll_test(second.out,
                                 "E004      Torres David                             $ 13.747.500"))
        << second.out;
}

// Bernardo Ruiz's court garnishment and Gloria Rojas's union vacation bonus with her fund,
// by hand, in the first fortnight. His order (EBE 1, reported with 20 as its percentage)
// bears on his garnishable pay of 2,490,095 (salary 1,600,000, overtime 76,190, Sunday work
// 57,905, commissions 630,000 with their holiday 42,000 and Sundays 84,000) above the legal
// minimum wage for his 105 hours of the month's 210, 875,452.50: 20 % of 1,614,642.50 is
// 322,928.50, recorded 322,929 with the base; his food tickets (200,000) and attendance
// allowance (60,000) are in his earnings but not garnishable. Her bonus pays her 56 vacation hours
// (14 to 22 December) at 2,800,000 / 210 with no variable pay in the 90 days before, 746,666.67;
// her three deposits of 400,000 come back under 0671 with the last one's number, and 6 % a year of
// interest for the 180 commercial days from 16 June to 15 December, 36,000.
TEST_F(PayrollCommand, TheGarnishmentAndTheUnionVacationFund) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(query("SELECT EMPLEADO, CONCEPTO, TIPO_C, HORAS, VALOR, BASE, TRIM(N_PRESTAMO) "
                    "FROM MLQ WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1' AND "
                    "CONCEPTO IN ('1400', '0670', '0671', '0672') ORDER BY EMPLEADO, CONCEPTO"),
              "EMPLEADO\tCONCEPTO\tTIPO_C\tHORAS\tVALOR\tBASE\tTRIM(N_PRESTAMO)\n"
              "E002\t1400\t2\t0.0\t322929.0\t2490095.0\t1\n"
              "E007\t0670\t1\t56.0\t746667.0\t0.0\t\n"
              "E007\t0671\t1\t0.0\t1200000.0\t0.0\tFV-E007-03\n"
              "E007\t0672\t1\t0.0\t36000.0\t0.0\t\n");
    EXPECT_TRUE(
        has_payroll_test(first.out,
                         "E002      Ruiz Bernardo                             $ 2.950.643       "
                         " $ 522.137      $ 2.428.506"))
        << first.out;
    // Nobody else has an order or a union relation of the fund's.
    EXPECT_EQ(query("SELECT COUNT(*) FROM MGL WHERE EMPLEADO <> 'X01' AND EMPLEADO <> 'E003'"),
              "COUNT(*)\n0\n");
    // The second fortnight, with the first open, finds her vacation record still to be paid
    // but pays the bonus, the fund and its interest no second time.
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, CONCEPTO, VALOR FROM MLQ WHERE EMPLEADO = 'E007' AND "
                    "ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0670', '0671', '0672') "
                    "ORDER BY PERIODO, CONCEPTO"),
              "PERIODO\tCONCEPTO\tVALOR\n1\t0670\t746667.0\n1\t0671\t1200000.0\n"
              "1\t0672\t36000.0\n");
}

// The checks of both December fortnights run one after the other, the first left open:
// the rows each query gives after the two runs, and what each run printed.
struct FortnightsRows {
    std::string sql;
    std::string expected;
};
struct FortnightsCase {
    const char* name;  // the case's name among the tests
    std::vector<FortnightsRows> rows;
    std::vector<std::string> first_printed;   // lines the first fortnight's run printed
    std::vector<std::string> second_printed;  // and the second's
};
void PrintTo(const FortnightsCase& c, std::ostream* os) {
    *os << c.name;
}

const FortnightsCase kFortnightsCases[] = {
    // The withholding of each December fortnight: the fortnight's ordinary income less its
    // pension and solidarity fund ("LQPE") and its health ("LQSL"), the worker variables
    // declared (prorated by the hours paid, 105 of 210) and the exempt quarter, the exempt
    // income capped at 790 / 12 UVT a month prorated likewise (half of 3,447,955), the total
    // held to the global cap (40 %), the dependants apart; the base projected to a month by its
    // hours, taxed by the table of 2026 (UVT 52,374), the month's effective rate applied to the
    // fortnight. Only Carla Pérez and David Torres earn above 95 UVT a month; the rest record no
    // withholding.
    {"BothFortnightsWithholdAtTheRateOfTheirMonth",
     {
         // E003, first fortnight: every labour payment is income (her education aid too),
         // 6,100,000, less 240,000 of pension, 60,000 of fund and 240,000 of health is 5,560,000.
         // Her worker variables, each a month's halved: housing 2,500,000 (under 100 UVT)
         // 1,250,000, prepaid health 300,000 (under 16 UVT) 150,000, her dependant 10 % of the
         // gross 6,100,000 (art. 387, under 16 UVT), 610,000. The exempt quarter of 5,560,000
         // less those 2,010,000 is 887,500 (under 1,723,977.50); all of it, 2,897,500, held to
         // 40 % of 5,560,000, 2,224,000: base 3,336,000, 6,672,000 a month, 127.39 UVT:
         // (6,672,000 - 95 x 52,374) x 19 % = 322,329.30, the rate 4.8311 % on 3,336,000
         // withholds 161,164.65. The second fortnight adds her telephone allowance (60,000):
         // base 3,372,000, 6,744,000 a month, 336,009.30, withholds 168,004.65; the two are the
         // month's 329,169.30 on its base of 6,708,000.
         // E002's second fortnight: 8,187,880 of labour income less his tickets (200,000),
         // health and pension (262,748, the month's non-salary excess in their base) and the
         // capped quarter (1,723,977.50) is 6,001,154.50, projected by his 105 hours to
         // 12,002,309 (229.17 UVT): (12,002,309 - 150 UVT) x 28 % + 10 UVT = 1,684,678.52, the
         // rate 14.0363 %, 842,339. His first fortnight projects to
         // 73 UVT: nothing.
         // E004's second fortnight adds his achievement bonus of 1,187,500 (0501) and the
         // telephone allowance, income of the withholding: 12,960,000, the same capped quarter,
         // base 11,236,022.50, 1,348,323.
         // E004, by procedure 2: 12,500,000 less 350,000 of pension, 87,500 of fund and 350,000
         // of health is 11,712,500; its quarter, 2,928,125, is capped at 1,723,977.50 (under 40 %
         // and 1,340 / 12 UVT halved, 2,924,215); base 9,988,522.50 at his 12 %: 1,198,623.
         {"SELECT EMPLEADO, PERIODO, VALOR, BASE, POR_BASE FROM MLQ WHERE TIPO_NOM = '01' AND "
          "ANO = '2026' AND MES = '12' AND CONCEPTO = '1100' ORDER BY EMPLEADO, PERIODO",
          "EMPLEADO\tPERIODO\tVALOR\tBASE\tPOR_BASE\n"
          "E002\t2\t842339.0\t6001154.5\t14.0362868511384\n"
          "E003\t1\t161165.0\t3336000.0\t4.83107464028777\n"
          "E003\t2\t168005.0\t3372000.0\t4.98234430604982\n"
          "E004\t1\t1198623.0\t9988522.5\t12.0\n"
          "E004\t2\t1348323.0\t11236022.5\t12.0\n"},
         // One worksheet row per computed employee and fortnight (nine, then ten).
         {"SELECT PERIODO, COUNT(*) FROM MEFT WHERE TIPO = 'MLQ' AND CONCEPTO = "
          "'1100' GROUP BY PERIODO ORDER BY PERIODO",
          "PERIODO\tCOUNT(*)\n1\t9\n2\t10\n"},
     },
     {
         // The fortnight's pay (with the education aid of 100,000) less its withholding, its
         // health and pension contributions (240,000 each) and its solidarity fund (60,000).
         "  E003      Pérez Carla                              "
         " $ 6.100.000        $ 701.165      $ 5.398.835",
     },
     {}},
    // The withholding holds E002's food tickets (0570, 200,000 a fortnight) against their caps:
    // his fortnight's salary, 1,600,000, is under 310 UVT (16,235,940) and the tickets under 41
    // UVT a month (2,147,334), so they come off his ordinary base whole and nothing is pending.
    // Carla Pérez's service bonus of the second fortnight (0104, 6,062,500) is withheld apart by
    // procedure 1: its exempt quarter, 1,515,625, is under 790 / 12 UVT; the taxed 4,546,875 are
    // 86.82 UVT, in the band of no tax, so it adds nothing and her line keeps 168,005 at the rate
    // of her ordinary income.
    {"TheFoodTicketsAndTheServiceBonusInTheWithholding",
     {
         {"SELECT EMPLEADO, PERIODO, VALOR FROM MLQ WHERE CONCEPTO = '0570' ORDER BY "
          "PERIODO",
          "EMPLEADO\tPERIODO\tVALOR\nE002\t1\t200000.0\nE002\t2\t200000.0\n"},
         // The worksheet: the tickets' salary base, the tickets, the pending value (none due,
         // less the 200,000 taken off the base: -200,000, as the ticket routine leaves it); the
         // ordinary base without the tickets (every labour payment of the fortnight: 2,950,643
         // and 8,187,880 less the 200,000).
         {"SELECT PERIODO, BASE_BON, BASE_SALBON, BONOS_APLIC, AGRUP_BON, BASE_ORD "
          "FROM MEFT WHERE EMPLEADO = 'E002' AND CONCEPTO = '1100' ORDER BY PERIODO",
          "PERIODO\tBASE_BON\tBASE_SALBON\tBONOS_APLIC\tAGRUP_BON\tBASE_ORD\n"
          "1\t1600000.0\t200000.0\t-200000.0\tRFTK\t2750643.0\n"
          "2\t1600000.0\t200000.0\t-200000.0\tRFTK\t7987880.0\n"},
         {"SELECT PERIODO, VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND CONCEPTO = '1100'",
          "PERIODO\tVALOR\n2\t842339.0\n"},
         // The service bonus in the worksheet's legal bonuses; the withholding as before.
         {"SELECT BASE_LEG, AGRUP_LEG FROM MEFT WHERE EMPLEADO = 'E003' AND PERIODO = "
          "'2' AND CONCEPTO = '1100'",
          "BASE_LEG\tAGRUP_LEG\n6062500.0\tRFLE\n"},
         {"SELECT VALOR, BASE, POR_BASE FROM MLQ WHERE EMPLEADO = 'E003' AND PERIODO = "
          "'2' AND CONCEPTO = '1100'",
          "VALOR\tBASE\tPOR_BASE\n168005.0\t3372000.0\t4.98234430604982\n"},
     },
     {},
     {}},
    // Bernardo Ruiz's non-salary bonuses of the second fortnight, the first closed, weighed
    // together over the month: his month's salary is 5,124,095 (both fortnights' basic
    // salary, the overtime, the Sunday work, the piece work and the commissions with their
    // rest), his whole pay with the bonuses of 1,500,000 (0050) and 3,000,000 (0580)
    // 9,624,095, of which 40 % may be non-salary, 3,849,638: the excess of 650,362 is the
    // line in kind 0590 in his contribution base. His health and pension are 4 % of the
    // fortnight's salary 2,634,000 and the excess, 3,284,362: 131,374.48 each, on the month's
    // base of 5,774,457, the self-assessment's. The first fortnight's 2,490,095 gives 99,604.
    {"TheNonSalaryExcessJoinsTheContributionBaseOfTheSecondFortnight",
     {
         {"SELECT PERIODO, CONCEPTO, TIPO_C, ESTADO, VALOR, BASE FROM MLQ WHERE EMPLEADO = "
          "'E002' AND ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0050', '0580', "
          "'0590', '1001', '1002') ORDER BY PERIODO, CONCEPTO",
          "PERIODO\tCONCEPTO\tTIPO_C\tESTADO\tVALOR\tBASE\n"
          "1\t1001\t2\t\t99604.0\t2490095.0\n"
          "1\t1002\t2\t\t99604.0\t2490095.0\n"
          "2\t0050\t1\t\t1500000.0\t0.0\n"
          "2\t0580\t1\t\t3000000.0\t0.0\n"
          "2\t0590\t1\t2\t650362.0\t0.0\n"
          "2\t1001\t2\t\t131374.0\t5774457.0\n"
          "2\t1002\t2\t\t131374.0\t5774457.0\n"},
         // No one else has an excess or a second bonus; the employer's pension of his cost
         // centre takes the excess too: 12 % of 3,284,362.
         {"SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '0590'", "COUNT(*)\n1\n"},
         {"SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '0580'", "COUNT(*)\n1\n"},
         {"SELECT VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND PERIODO = '2' AND CONCEPTO = "
          "'0600' AND CCOSTO = '200'",
          "VALOR\n394123.0\n"},
     },
     {},
     {
         // Paid: the basic salary, the transport subsidy, the piece work, both bonuses, five
         // days of vacation in money (533,333), the service bonus (1,891,238), the telephone
         // allowance (60,000), the commissions (735,000) and their holiday (49,000), the food
         // tickets (200,000), the attendance allowance (60,000), less his health and pension
         // (262,748), his withholding (842,339), his union dues (16,000) and his standing
         // garnishment (351,710).
         "  E002      Ruiz Bernardo                           "
         " $ 10.079.118      $ 1.472.797      $ 8.606.321",
     }},
    // Both fortnights' equality share, education aid and vacation in money, by hand: the
    // share is 5 % of the fortnight's salary in force (E006's 2,300,000 from the 10th counts for
    // all of the first fortnight), E005's only for her 10 days of 15 from the 21st; the aid is
    // 5 % of the month's salary (E001's 1,750,905, the minimum wage) capped at 100,000 (E003's
    // 600,000); Bernardo Ruiz's five days in money from the 16th are 35 hours at 3,200,000 / 210.
    {"TheEqualityShareTheEducationAidAndTheVacationInMoney",
     {
         {"SELECT PERIODO, EMPLEADO, CONCEPTO, HORAS, VALOR FROM MLQ WHERE ANO = "
          "'2026' AND MES = '12' AND CONCEPTO IN ('0071', '0072', '0073') ORDER BY "
          "PERIODO, EMPLEADO, CONCEPTO",
          "PERIODO\tEMPLEADO\tCONCEPTO\tHORAS\tVALOR\n"
          "1\tE001\t0072\t0.0\t87545.0\n"    // 87,545.25
          "1\tE003\t0072\t0.0\t100000.0\n"   // the cap
          "1\tE006\t0071\t0.0\t57500.0\n"    // 5 % of 1,150,000
          "2\tE001\t0072\t0.0\t87545.0\n"    //
          "2\tE002\t0073\t35.0\t533333.0\n"  // 35 x 15,238.10 = 533,333.33
          "2\tE003\t0072\t0.0\t100000.0\n"   //
          "2\tE005\t0071\t0.0\t35000.0\n"    // 52,500 / 15 x 10
          "2\tE006\t0071\t0.0\t57500.0\n"},
     },
     {},
     {}},
    // The service bonus of the second semester (1 July to 30 December 2026, 180 commercial
    // days), in the second fortnight alone, by hand: 15 days a semester, the month's base x days
    // worked / 360, rounded to the peso; its hours are 15 x days / 180 x 7. The base is the
    // semester's average of everything that is salary with the transport subsidy paid (the
    // fortnight's commissions computed before it), or, for the fixed salaries whose semester
    // the demo does not hold, the salary in force with the year's subsidy of 249,095. The
    // integral salary (E004) is not paid; E008, retired on the 11th, is passed over by the run.
    {"TheServiceBonusOfTheSecondSemesterInTheSecondFortnight",
     {
         {"SELECT PERIODO, EMPLEADO, ROUND(HORAS, 2), VALOR FROM MLQ WHERE ANO = "
          "'2026' AND MES = '12' AND CONCEPTO = '0104' ORDER BY PERIODO, EMPLEADO",
          "PERIODO\tEMPLEADO\tROUND(HORAS, 2)\tVALOR\n"
          // twelve fortnights of salary and subsidy, 12,000,000: 2,000,000 x 180 / 360
          "2\tE001\t105.0\t1000000.0\n"
          // 22,694,855.48 of salary, overtime, Sunday and piece work, commissions and their
          // rest, and subsidy over the semester: 3,782,475.91 a month, / 2 = 1,891,237.96
          "2\tE002\t105.0\t1891238.0\n"
          // 72,750,000 with her August overtime, 12,125,000 a month, / 2; no subsidy
          "2\tE003\t105.0\t6062500.0\n"
          // hired on the 21st: 783,032 over her 10 days, 2,349,096 a month, x 10 / 360
          "2\tE005\t5.83\t65253.0\n"
          // the salary in force from the 10th: 2,549,095 / 2 = 1,274,547.50
          "2\tE006\t105.0\t1274548.0\n"
          // the vacation counts as service: 3,049,095 / 2
          "2\tE007\t105.0\t1524548.0\n"
          // the incapacity counts as service: 2,149,095 / 2
          "2\tE009\t105.0\t1074548.0\n"
          // two days of unpaid leave off: 2,000,000 x 178 / 360 = 988,888.89
          "2\tE010\t103.83\t988889.0\n"
          // one day of unpaid leave off: 2,349,095 x 179 / 360 = 1,168,022.01
          "2\tE011\t104.42\t1168022.0\n"},
     },
     {},
     {
         // With the telephone allowance of 60,000.
         "E003      Pérez Carla                              $ 12.222.500",
     }},
    // The seniority bonus (0080) by the table "PA": 5 % from five years of service, of the
    // fortnight's hours (7 x 15) at the hourly salary in force, only in the period in which the
    // employee leaves on vacation. Gloria Rojas (E007), hired on 10 January 2021, leaves on
    // Monday 14 December: 2,800,000 / 210 x 105 x 5 % = 70,000 in the first fortnight; back on
    // the 22nd, nothing in the second. Nobody else leaves on vacation in December.
    {"TheSeniorityBonusWhenTheEmployeeLeavesOnVacation",
     {
         {"SELECT PERIODO, EMPLEADO, HORAS, VALOR FROM MLQ WHERE ANO = '2026' AND "
          "MES = '12' AND CONCEPTO = '0080' ORDER BY PERIODO, EMPLEADO",
          "PERIODO\tEMPLEADO\tHORAS\tVALOR\n"
          "1\tE007\t0.0\t70000.0\n"},
     },
     {
         "E007      Rojas Gloria                              $ 4.302.608",
     },
     {}},
    // E007's vacation in time, 14 to 21 December back on the 22nd: 8 days of her 7-hour day, 56
    // hours at her hourly salary (no variable pay in last year's average): 2,800,000 / 210 x 56 =
    // 746,666.67, in the first fortnight only, recorded with her monthly salary.
    {"TheVacationConceptPaysGloriaRojasVacationByLastYearsAverage",
     {
         {"SELECT PERIODO, EMPLEADO, HORAS, VALOR, SALPRO FROM MLQ WHERE ANO = '2026' "
          "AND MES = '12' AND CONCEPTO = '0140' ORDER BY PERIODO, EMPLEADO",
          "PERIODO\tEMPLEADO\tHORAS\tVALOR\tSALPRO\n"
          "1\tE007\t56.0\t746667.0\t2800000.0\n"},
     },
     {},
     {}},
    // The attendance allowance (0150), 4,000 a day of a commercial fortnight of 15 to the
    // employees whose basic salary is up to two minimum wages (3,501,810: not E003 nor E004),
    // less the days lost. First fortnight: 15 days, 60,000, for E001, E002, E006 and E011; E007
    // 13 (on vacation from the 14th), E009 12 (incapacity 3 to 5 December), E010 13 (leave on the
    // 9th and 10th). Second: 15 days for E001, E002, E006, E009 and E010; E005 10 from her hire on
    // the 21st, E007 9 from her return on the 22nd, E011 14 (leave on the 16th); the 31st is not
    // counted. E008 is not computed.
    {"TheAttendanceAllowanceByTheDaysOfEachFortnight",
     {
         {"SELECT PERIODO, EMPLEADO, VALOR / 4000, VALOR FROM MLQ WHERE ANO = '2026' "
          "AND MES = '12' AND CONCEPTO IN ('0150', '0151') ORDER BY PERIODO, EMPLEADO",
          "PERIODO\tEMPLEADO\tVALOR / 4000\tVALOR\n"
          "1\tE001\t15.0\t60000.0\n1\tE002\t15.0\t60000.0\n1\tE006\t15.0\t60000.0\n"
          "1\tE007\t13.0\t52000.0\n1\tE009\t12.0\t48000.0\n1\tE010\t13.0\t52000.0\n"
          "1\tE011\t15.0\t60000.0\n"
          "2\tE001\t15.0\t60000.0\n2\tE002\t15.0\t60000.0\n2\tE005\t10.0\t40000.0\n"
          "2\tE006\t15.0\t60000.0\n2\tE007\t9.0\t36000.0\n2\tE009\t15.0\t60000.0\n"
          "2\tE010\t15.0\t60000.0\n2\tE011\t14.0\t56000.0\n"},
     },
     {},
     {}},
    // The transport subsidy and the food allowance over the month, by hand. The subsidy is the
    // year's 249,095 a month, 124,547.50 a full fortnight, up to two minimum wages of basic
    // salary (3,501,810: not E003 nor E004), in proportion to the basic salary's hours of 105;
    // the second fortnight pays the month's hours at 249,095 / 210, rounded, less what the
    // closed first fortnight paid, so that the month is the monthly figure to the peso. Each
    // line's base is the year's subsidy. Karen Londoño (E011), whose basic salary is the hours
    // she reports, is paid by the days of each fortnight instead (15, then 14 without her day of
    // leave), without the month's settlement. The food allowance is 5 % of the month's basic
    // salary less what the month already paid of it.
    {"TheTransportSubsidyAndTheFoodAllowanceAddToTheMonth",
     {
         {"SELECT CONCEPTO, EMPLEADO, PERIODO, HORAS, VALOR, BASE FROM MLQ WHERE ANO = '2026' "
          "AND MES = '12' AND CONCEPTO IN ('0020', '0040') ORDER BY CONCEPTO, EMPLEADO, "
          "PERIODO",
          "CONCEPTO\tEMPLEADO\tPERIODO\tHORAS\tVALOR\tBASE\n"
          // 210 hours: 249,095 less 124,548
          "0020\tE001\t1\t105.0\t124548.0\t249095.0\n"
          "0020\tE001\t2\t105.0\t124547.0\t249095.0\n"
          "0020\tE002\t1\t105.0\t124548.0\t249095.0\n"
          "0020\tE002\t2\t105.0\t124547.0\t249095.0\n"
          // hired on the 21st: 70 hours, 83,031.67
          "0020\tE005\t2\t70.0\t83032.0\t249095.0\n"
          "0020\tE006\t1\t105.0\t124548.0\t249095.0\n"
          "0020\tE006\t2\t105.0\t124547.0\t249095.0\n"
          // on vacation from the 14th, back on the 22nd: 91 hours, 107,941.17; the month's
          // 154 hours 182,669.67, less 107,941
          "0020\tE007\t1\t91.0\t107941.0\t249095.0\n"
          "0020\tE007\t2\t63.0\t74729.0\t249095.0\n"
          // the incapacity off: 84 hours, 99,638; the month's 189 hours 224,185.50, less 99,638
          "0020\tE009\t1\t84.0\t99638.0\t249095.0\n"
          "0020\tE009\t2\t105.0\t124548.0\t249095.0\n"
          // the leave off: 91 hours; the month's 196 hours 232,488.67, less 107,941
          "0020\tE010\t1\t91.0\t107941.0\t249095.0\n"
          "0020\tE010\t2\t105.0\t124548.0\t249095.0\n"
          // by days: 15, then 14 days, 116,244.33
          "0020\tE011\t1\t105.0\t124548.0\t249095.0\n"
          "0020\tE011\t2\t98.0\t116244.0\t249095.0\n"
          // 875,453 x 5 % = 43,772.65; the month's 1,750,905 x 5 % = 87,545.25, less 43,773
          "0040\tE001\t1\t0.0\t43773.0\t0.0\n"
          "0040\tE001\t2\t0.0\t43772.0\t0.0\n"
          // 760,000 x 5 %; the month's 1,710,000 x 5 % = 85,500, less 38,000
          "0040\tE009\t1\t0.0\t38000.0\t0.0\n"
          "0040\tE009\t2\t0.0\t47500.0\t0.0\n"
          // 758,726 x 5 % = 37,936.30; the month's 1,634,178 x 5 % = 81,708.90, less 37,936
          "0040\tE010\t1\t0.0\t37936.0\t0.0\n"
          "0040\tE010\t2\t0.0\t43773.0\t0.0\n"},
     },
     {},
     {
         "E001      Gómez Ana                                 $ 2.251.316",
         "E006      Díaz Felipe                               $ 3.036.595",
     }},
    // The telephone allowance, paid whole in the second fortnight to each employee computed
    // (60,000 a month); Elena Castro, hired on the 21st, 10 of its 30 days; Gloria Rojas
    // through the configurable restriction policy, which pays a leave for vacation and a
    // return as computed. Bernardo Ruiz's commissions of each fortnight over the basic salary's
    // 105 hours give the hourly average at which the fortnight's holiday is paid: 630,000 / 105
    // = 6,000 for Tuesday 8 December, 735,000 / 105 = 7,000 for Friday 25.
    {"TheTelephoneAllowanceAndTheHolidaysOnCommissions",
     {
         {"SELECT EMPLEADO, VALOR FROM MLQ WHERE ANO = '2026' AND MES = '12' AND "
          "PERIODO = '2' AND CONCEPTO = '0100' ORDER BY EMPLEADO",
          "EMPLEADO\tVALOR\nE001\t60000.0\nE002\t60000.0\nE003\t60000.0\n"
          "E004\t60000.0\nE005\t20000.0\nE006\t60000.0\nE007\t60000.0\n"
          "E009\t60000.0\nE010\t60000.0\nE011\t60000.0\n"},
         {"SELECT COUNT(*) FROM MLQ WHERE PERIODO = '1' AND CONCEPTO = '0100'", "COUNT(*)\n0\n"},
         {"SELECT PERIODO, CONCEPTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND "
          "ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0101', '0102') ORDER BY "
          "PERIODO, CONCEPTO",
          "PERIODO\tCONCEPTO\tHORAS\tVALOR\n1\t0101\t0.0\t630000.0\n1\t0102\t7.0\t42000.0\n"
          "2\t0101\t0.0\t735000.0\n2\t0102\t7.0\t49000.0\n"},
         // His Sundays at the same hourly average: the 6th and 13th, then the 20th and 27th;
         // nobody else earns commissions.
         {"SELECT EMPLEADO, PERIODO, HORAS, VALOR FROM MLQ WHERE ANO = '2026' AND "
          "MES = '12' AND CONCEPTO = '0103' ORDER BY EMPLEADO, PERIODO",
          "EMPLEADO\tPERIODO\tHORAS\tVALOR\nE002\t1\t14.0\t84000.0\n"
          "E002\t2\t14.0\t98000.0\n"},
         // They are numbered before the employer's pension, which takes them in his cost
         // centre 200: 12 % of 2,413,905 in the first fortnight (289,668.60) and of 2,634,000
         // (salary, piece work, commissions, their holiday and Sundays) and the month's
         // non-salary excess 650,362 in the second; the month's 692,935 is 12 % of his month's
         // base, 5,774,457, to the peso.
         {"SELECT PERIODO, CCOSTO, VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND ANO = '2026' "
          "AND MES = '12' AND CONCEPTO = '0600' ORDER BY PERIODO, CCOSTO",
          "PERIODO\tCCOSTO\tVALOR\n1\t100\t9143.0\n1\t200\t289669.0\n2\t200\t394123.0\n"},
     },
     {},
     {
         "Totales                                           "
         " $ 52.495.115      $ 5.278.697     $ 47.216.418",
     }},
    // The mobility allowance (0540), counted by hand: 150,000 a fortnight over its 15 days is
    // 10,000 a day for the members of "MOVIL", less their days off of the ordinary day type:
    // E007's vacation (Monday 14 and Tuesday 15, then Wednesday 16 to Saturday 19 and Monday
    // 21), E009's incapacity (Thursday 3 to Saturday 5) and E010's unpaid leave (Wednesday 9
    // and Thursday 10). Nobody outside the grouping is paid it.
    {"TheMobilityAllowanceNetOfTheDaysOff",
     {
         {"SELECT PERIODO, EMPLEADO, VALOR FROM MLQ WHERE ANO = '2026' AND MES = '12' "
          "AND CONCEPTO = '0540' ORDER BY PERIODO, EMPLEADO",
          "PERIODO\tEMPLEADO\tVALOR\n"
          "1\tE006\t150000.0\n1\tE007\t130000.0\n1\tE009\t120000.0\n1\tE010\t130000.0\n"
          "2\tE006\t150000.0\n2\tE007\t100000.0\n2\tE009\t150000.0\n2\tE010\t150000.0\n"},
     },
     {},
     {}},
    // The education aid by days and the reported bonus from a hire, by hand. The aid of
    // 300,000 a month is 10,000 a day over the fortnight's 15: Inés Vargas (E009) is paid the 12
    // days without her incapacity (3 to 5 December), Jorge Niño (E010) the 13 without his unpaid
    // leave (9 and 10 December). Elena Castro's (E005) bonus of 150,000 is paid for the 11 days
    // from her hire on the 21st to the 31st over the payroll type's 15.
    {"TheAidByDaysAndTheBonusFromTheHire",
     {
         {"SELECT PERIODO, EMPLEADO, CONCEPTO, HORAS, VALOR FROM MLQ WHERE ANO = "
          "'2026' AND MES = '12' AND CONCEPTO IN ('0660', '0661') ORDER BY PERIODO, "
          "EMPLEADO",
          "PERIODO\tEMPLEADO\tCONCEPTO\tHORAS\tVALOR\n"
          "1\tE009\t0660\t0.0\t120000.0\n"
          "1\tE010\t0660\t0.0\t130000.0\n"
          "2\tE005\t0661\t0.0\t110000.0\n"},
     },
     {},
     {}},
};

// The cases only read what the same three runs leave: the runs are made once for the cases
// a process runs, on a database of their own, and each case checks them.
class BothFortnights : public PayrollCommand, public ::testing::WithParamInterface<FortnightsCase> {
  protected:
    struct Month {
        testkit::TempDir dir;
        std::string db = dir.file("n.db");
        bool made = false;
        Outcome first, closed, second;
    };
    void SetUp() override {
        if (!month_) {
            month_ = std::make_unique<Month>();
            Month& m = *month_;
            m.made = made_demo(m.db);
            if (m.made) {
                m.first = nomina("payroll --db " + m.db + " --ano 2026 --mes 12 --periodo 1 ");
                // The month as the demo runs it: the first fortnight closed before the second.
                m.closed =
                    nomina("close-payroll --db " + m.db + " --ano 2026 --mes 12 --periodo 1");
                m.second = nomina("payroll --db " + m.db + " --ano 2026 --mes 12 --periodo 2");
            }
        }
        db_ = month_->db;
    }
    static void TearDownTestSuite() { month_.reset(); }
    static inline std::unique_ptr<Month> month_;
};

TEST_P(BothFortnights, RecordWhatTheCaseReads) {
    const FortnightsCase& c = GetParam();
    ASSERT_TRUE(month_->made) << rt::driver_message();
    const Outcome& first = month_->first;
    ASSERT_EQ(first.status, 0) << c.name << "\n" << first.out;
    ASSERT_EQ(month_->closed.status, 0) << month_->closed.out;
    const Outcome& second = month_->second;
    ASSERT_EQ(second.status, 0) << c.name << "\n" << second.out;
    for (const FortnightsRows& r : c.rows) EXPECT_EQ(query(r.sql), r.expected) << c.name;
    for (const std::string& text : c.first_printed)
        EXPECT_TRUE(has_payroll_test(first.out, text)) << c.name << "\n" << first.out;
    for (const std::string& text : c.second_printed)
        EXPECT_TRUE(has_payroll_test(second.out, text)) << c.name << "\n" << second.out;
}

INSTANTIATE_TEST_SUITE_P(PayrollCommand, BothFortnights, ::testing::ValuesIn(kFortnightsCases),
                         [](const ::testing::TestParamInfo<FortnightsCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// Felipe Díaz's advance and Inés Vargas's voluntary savings, by hand. The advance of
// 300,000 is paid as reported in the first fortnight (0520); its deduction (0521) takes the
// month's advances in the fortnight without condition 4, the second, from the month's
// accumulations: with the first fortnight open there is nothing to take, once it is closed
// the 300,000. Her savings of 50,000 (0522) carry the company's additional contribution
// (0523): her account's instalment of 4 % divided by the factor 2, 2 % of the fortnight's
// 105 hours at 950,000 / 105, 19,000, a line in kind that pays nothing.
TEST_F(PayrollCommand, TheAdvanceIsDeductedInTheOtherFortnightAndTheSavingsCarryTheirAddition) {
    ASSERT_EQ(payroll().status, 0);
    const std::string lines =
        "SELECT PERIODO, EMPLEADO, CONCEPTO, TIPO_C, ESTADO, TRIM(N_PRESTAMO), VALOR FROM MLQ "
        "WHERE ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0520', '0521', '0522', '0523') "
        "ORDER BY PERIODO, EMPLEADO, CONCEPTO";
    const std::string first =
        "PERIODO\tEMPLEADO\tCONCEPTO\tTIPO_C\tESTADO\tTRIM(N_PRESTAMO)\tVALOR\n"
        "1\tE006\t0520\t1\t\t\t300000.0\n"
        "1\tE009\t0522\t2\t\tAV-E009-01\t50000.0\n"
        "1\tE009\t0523\t1\t2\tAV-E009-01\t19000.0\n";
    EXPECT_EQ(query(lines), first);
    Outcome open = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(open.status, 0) << open.out;
    EXPECT_EQ(query(lines), first) << "the open first fortnight holds no accumulated advance";
    ASSERT_NO_FATAL_FAILURE(close_first_fortnight());
    Outcome closed = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(closed.status, 0) << closed.out;
    EXPECT_EQ(query(lines), first + "2\tE006\t0521\t2\t\t\t300000.0\n");
}
