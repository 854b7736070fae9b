// nomina payroll on the demo database, as a payroll office runs it.
#include <gtest/gtest.h>

#include <string>

#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

Outcome nomina(const std::string& args) {
    return testkit::run_command(std::string(NOMINA_BIN) + " " + args);
}

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class PayrollCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = dir_.file("n.db");
        ASSERT_EQ(nomina("demo --db " + db_).status, 0);
        // Another payroll's row and message, which no run of payroll 01 may touch.
        Outcome w = nomina(
            "sql --write --db " + db_ + " " +
            testkit::shell_word("INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, "
                                "EMPLEADO, CONCEPTO, VALOR) VALUES ('02', '01', '2026', '12', "
                                "'1', 'X01', '0001', 100)"));
        ASSERT_EQ(w.status, 0) << w.out;
        w = nomina("sql --write --db " + db_ + " " +
                   testkit::shell_word("INSERT INTO MGL (EMPLEADO, MENSAJE) VALUES ('X01', "
                                       "'De otra nómina'), ('E003', 'De la corrida anterior')"));
        ASSERT_EQ(w.status, 0) << w.out;
    }
    std::string query(const std::string& sql) {
        Outcome o = nomina("sql --db " + db_ + " " + testkit::shell_word(sql));
        EXPECT_EQ(o.status, 0) << o.out;
        return o.out;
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
    EXPECT_TRUE(has(first.out,
                    "Liquidación de la nómina 01/01, periodo 2026-12-1 (01/12/2026 a "
                    "15/12/2026), 26 conceptos"))
        << first.out;
    // Progress as plain lines (the output is not a terminal).
    EXPECT_TRUE(has(first.out, "Empleados: 1 de 10  Castro Elena\n")) << first.out;
    EXPECT_TRUE(has(first.out, "Empleados: 10 de 10  Vargas Inés\n")) << first.out;
    EXPECT_TRUE(has(first.out,
                    "  empleados seleccionados: 11\n  empleados liquidados: 9\n"
                    "  empleados no liquidados: 2\n"
                    "    E005: ingresa después del periodo\n"
                    "    E008: retirado el 11/12/2026, con liquidación definitiva pendiente\n"))
        << first.out;
    // Nine basic salaries, seven transport subsidies, three food allowances, E002's two lines
    // of reported hours, E011's paid rest, E010's loan, E003's and E004's withholding, the
    // health and pension contributions of the nine, E001's and E003's education aid,
    // E006's equality share, E007's seniority bonus and her vacation.
    EXPECT_TRUE(has(first.out,
                    "  movimiento del periodo (MLQ): 9 filas antes, 9 borradas de la "
                    "liquidación anterior, 54 escritas, 54 ahora\n"))
        << before << first.out;
    EXPECT_TRUE(has(first.out, "  movimiento de otras nóminas: 1 filas (sin cambios)\n"))
        << first.out;
    EXPECT_TRUE(has(first.out,
                    "  mensajes de la liquidación (MGL): 1 borrados, 0 ahora; de "
                    "otras nóminas: 1 (sin cambios)\n"))
        << first.out;
    EXPECT_TRUE(has(first.out, "  liquidación terminada\nResultado por empleado:\n")) << first.out;
    EXPECT_TRUE(has(first.out, "\nFallas reportadas: 0")) << first.out;

    Outcome second = payroll();
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_TRUE(has(second.out,
                    "  movimiento del periodo (MLQ): 54 filas antes, 54 borradas de la "
                    "liquidación anterior, 54 escritas, 54 ahora\n"))
        << second.out;
    EXPECT_TRUE(has(second.out, "  movimiento de otras nóminas: 1 filas (sin cambios)\n"));
    EXPECT_EQ(query("SELECT EMPLEADO, VALOR FROM MLQ WHERE TIPO_NOM = '02'"),
              "EMPLEADO\tVALOR\nX01\t100.0\n");
    EXPECT_EQ(query("SELECT EMPLEADO FROM MGL"), "EMPLEADO\nX01\n");
}

TEST_F(PayrollCommand, EachComputedEmployeeWithItsNetPayAndTheTotals) {
    Outcome text = payroll();
    ASSERT_EQ(text.status, 0) << text.out;
    // One line per computed employee, in the order computed, then the totals.
    EXPECT_TRUE(has(text.out, "  Empleado  Nombre")) << text.out;
    EXPECT_TRUE(has(text.out, "\n  E001      Gómez Ana")) << text.out;
    EXPECT_FALSE(has(text.out, "\n  E005 ")) << text.out;  // passed over: not computed
    EXPECT_TRUE(has(text.out, "\n  Totales  ")) << text.out;

    // JSON alone on the output, for other programs; the progress and summary go aside.
    Outcome json = payroll("--json 2>/dev/null");
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_EQ(json.out.rfind("{\"tipo_nomina\": \"01\", \"clase_nomina\": \"01\", \"ano\": "
                             "\"2026\", \"mes\": \"12\", \"periodo\": \"1\", \"terminada\": true",
                             0),
              0u)
        << json.out;
    EXPECT_TRUE(has(json.out, "{\"codigo\": \"E001\", \"nombre\": \"Gómez Ana\", \"devengado\": "))
        << json.out;
    EXPECT_TRUE(has(json.out, "\"totales\": {\"devengado\": ")) << json.out;
    EXPECT_FALSE(has(json.out, "Fallas reportadas")) << json.out;
    EXPECT_FALSE(has(json.out, "Empleados: ")) << json.out;
    EXPECT_EQ(json.out.substr(json.out.size() - 3), "}}\n") << json.out;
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
    EXPECT_TRUE(has(second.out, "E011      Londoño Karen                            2,524,266.00"))
        << second.out;
    EXPECT_TRUE(has(second.out, "\nFallas reportadas: 0")) << second.out;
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

// The withholding of each December fortnight: the fortnight's ordinary income projected to
// a month by its hours (105 of 210), taxed by the table of 2026 (UVT 52,374), the month's
// effective rate applied to the fortnight. Only Carla Pérez and David Torres earn above 95
// UVT a month; the rest record no withholding.
TEST_F(PayrollCommand, BothFortnightsWithholdAtTheRateOfTheirMonth) {
    const std::string lines =
        "SELECT EMPLEADO, PERIODO, VALOR, BASE, POR_BASE FROM MLQ WHERE TIPO_NOM = '01' AND "
        "ANO = '2026' AND MES = '12' AND CONCEPTO = '1100' ORDER BY EMPLEADO, PERIODO";
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    // E003: 12,000,000 a month, 229.12 UVT: (12,000,000 - 150 x 52,374) x 28 % + 10 x 52,374
    // = 1,684,032; the rate 14.0336 % on 6,000,000 withholds 842,016 a fortnight.
    // E004, by procedure 2: the fixed 12 % of his record on the fortnight's 12,500,000,
    // 1,500,000, nothing of the month netted.
    EXPECT_EQ(query(lines),
              "EMPLEADO\tPERIODO\tVALOR\tBASE\tPOR_BASE\n"
              "E003\t1\t842016.0\t6000000.0\t14.0336\n"
              "E003\t2\t842016.0\t6000000.0\t14.0336\n"
              "E004\t1\t1500000.0\t12500000.0\t12.0\n"
              "E004\t2\t1500000.0\t12500000.0\t12.0\n");
    // One worksheet row per computed employee and fortnight (nine, then ten).
    EXPECT_EQ(query("SELECT PERIODO, COUNT(*) FROM MEFT WHERE TIPO = 'MLQ' AND CONCEPTO = "
                    "'1100' GROUP BY PERIODO ORDER BY PERIODO"),
              "PERIODO\tCOUNT(*)\n1\t9\n2\t10\n");
    // The fortnight's pay (with the education aid of 100,000) less its withholding and
    // its health and pension contributions (240,000 each).
    EXPECT_TRUE(has(first.out,
                    "  E003      Pérez Carla                              "
                    "6,100,000.00     1,322,016.00     4,777,984.00"))
        << first.out;
}

// E002's reported hours of the first fortnight, valued at his hourly salary of 3,200,000 /
// 210 hours (the 42-hour week from July 2026): four hours of daytime overtime at 125 % and
// two hours worked on Sunday 6 December at 190 % (the 90 % Sunday surcharge of 2026), each
// rounded to the peso, with his monthly salary as their base and his cost centre.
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
              "0030\t4.0\t76190.0\t3200000.0\t200\n"
              "0031\t2.0\t57905.0\t3200000.0\t200\n");
    // Nobody else reported hours.
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND PERIODO = '1' AND "
                    "CONCEPTO IN ('0030', '0031')"),
              "COUNT(*)\n2\n");
    // The surcharge percentage belongs to those two lines alone: no later line of E002 (his
    // contributions, say) nor of the employees after him carries it over.
    EXPECT_EQ(query("SELECT EMPLEADO, CONCEPTO, PORCENTAJE FROM MLQ WHERE TIPO_NOM = '01' AND "
                    "ANO = '2026' AND MES = '12' AND PERIODO = '1' AND PORCENTAJE <> 0 ORDER BY "
                    "EMPLEADO, CONCEPTO"),
              "EMPLEADO\tCONCEPTO\tPORCENTAJE\n"
              "E002\t0030\t25.0\n"
              "E002\t0031\t90.0\n");
}

// The month's rounding adjustment of the basic salary: with the first fortnight closed (its
// results accumulated, its period marked closed), the second pays what makes the month's
// hours at the hourly salary. The minimum wage's fortnight, 875,452.50, is 875,453 alone;
// the second one is then 875,452 and the month 1,750,905.
TEST_F(PayrollCommand, WithTheFirstFortnightClosedTheMonthsBasicSalaryIsExact) {
    ASSERT_EQ(payroll().status, 0);
    for (const char* statement :
         {"INSERT INTO ACU (EMPLEADO, CONCEPTO, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, CANTIDAD, "
          "HORAS, VALOR, HRS_DIA, FECHA_INICIO, FECHA_FINAL, F_P) SELECT EMPLEADO, CONCEPTO, "
          "TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, CANTIDAD, HORAS, VALOR, 7, '20261201', "
          "'20261215', '20261215' FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' "
          "AND PERIODO = '1'",
          "UPDATE CPR SET ESTADO = '1' WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' AND "
          "PERIODO = '1'"}) {
        Outcome w = nomina("sql --write --db " + db_ + " " + testkit::shell_word(statement));
        ASSERT_EQ(w.status, 0) << w.out;
    }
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
    // Piece work is salary: 4 % of 1,600,000 + 152,000, and of the 199,200 of his bonus above
    // 40 % of the month's pay.
    EXPECT_EQ(query("SELECT VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND PERIODO = '2' AND "
                    "CONCEPTO = '1001'"),
              "VALOR\n78048.0\n");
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
    // His earnings are the basic salary of 13 days, the transport subsidy of 13 days and the
    // food allowance (758,726 + 107,941 + 37,936); his deductions the instalment and his
    // health and pension contributions (30,349 each).
    EXPECT_TRUE(has(first.out,
                    "E010      Niño Jorge                                 954,603.00"
                    "       160,698.00       793,905.00"))
        << first.out;
    Outcome second = payroll();
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query(loan_lines), expected);
    EXPECT_TRUE(has(second.out, "       160,698.00       793,905.00")) << second.out;
    EXPECT_TRUE(has(second.out, "\nFallas reportadas: 0")) << second.out;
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
              "E002\t69364.0\n"    // 1,600,000 + 76,190 + 57,905 = 1,734,095: 69,363.80
              "E003\t240000.0\n"   // 6,000,000
              "E004\t350000.0\n"   // 70 % of 12,500,000 = 8,750,000
              "E006\t42400.0\n"    // 1,060,000
              "E007\t48533.0\n"    // 1,213,333 (13 days before the vacation): 48,533.32
              "E009\t30400.0\n"    // 760,000: the basic salary less her incapacity
              "E010\t30349.0\n"    // 758,726: the basic salary less his unpaid leave
              "E011\t40400.0\n");  // 800,000 of reported hours and 210,000 of paid rest
    // The pension contribution is the same figure, line for line.
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ h JOIN MLQ p ON p.EMPLEADO = h.EMPLEADO AND "
                    "p.TIPO_NOM = h.TIPO_NOM AND p.ANO = h.ANO AND p.MES = h.MES AND p.PERIODO = "
                    "h.PERIODO AND p.CONCEPTO = '1002' AND p.VALOR = h.VALOR WHERE h.TIPO_NOM = "
                    "'01' AND h.ANO = '2026' AND h.MES = '12' AND h.PERIODO = '1' AND h.CONCEPTO "
                    "= '1001'"),
              "COUNT(*)\n9\n");
}

// Bernardo Ruiz's non-salary bonus of 1,500,000 in the second fortnight: of the month's pay
// of 3,252,000 (the first fortnight is not closed, so the month is this fortnight: basic
// salary 1,600,000, piece work 152,000 and the bonus) 40 % may be non-salary, 1,300,800; the
// 199,200 above it join his contribution base, 1,752,000 + 199,200 = 1,951,200, of which 4 %
// is 78,048. The line of the excess is in kind: it pays
// nothing. The first fortnight, without a bonus, has no such line.
TEST_F(PayrollCommand, TheNonSalaryExcessJoinsTheContributionBaseOfTheSecondFortnight) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, CONCEPTO, TIPO_C, ESTADO, VALOR FROM MLQ WHERE EMPLEADO = "
                    "'E002' AND ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0050', '0090', "
                    "'1001', '1002') ORDER BY PERIODO, CONCEPTO"),
              "PERIODO\tCONCEPTO\tTIPO_C\tESTADO\tVALOR\n"
              "1\t1001\t2\t\t69364.0\n"
              "1\t1002\t2\t\t69364.0\n"
              "2\t0050\t1\t\t1500000.0\n"
              "2\t0090\t1\t2\t199200.0\n"
              "2\t1001\t2\t\t78048.0\n"
              "2\t1002\t2\t\t78048.0\n");
    // No one else has non-salary pay: no other line of the excess.
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '0090'"), "COUNT(*)\n1\n");
    // Paid: the basic salary, the transport subsidy, the piece work, the bonus, five
    // days of vacation in money (533,333), the service bonus (1,724,548), the telephone
    // allowance (60,000), the commissions (735,000) and their holiday (49,000), less his
    // health and pension (156,096) and his union dues (16,000).
    EXPECT_TRUE(has(second.out,
                    "  E002      Ruiz Bernardo                            "
                    "6,514,429.00       172,096.00     6,342,333.00"))
        << second.out;
}

// The union dues of SINTRADEMO's members (E002 and E007), by hand: 1 % of the basic salary
// of the period less its days of absence, incapacity and vacation, in the second fortnight
// only (period condition 1); in the first fortnight only for a member on vacation who comes
// back after the month ("RestVac" "IV"): Gloria Rojas comes back on 22 December, so not.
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
    EXPECT_TRUE(has(second.out,
                    "  E007      Rojas Gloria                             "
                    "2,499,277.00        75,600.00     2,423,677.00"))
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
        "AND PERIODO = '1' AND EMPLEADO = ";

    // Ana Gómez, minimum wage, the whole fortnight worked, no reported hours, no loan.
    const long ana_basic = 875453;      // 1,750,905 / 2 = 875,452.50
    const long ana_transport = 124548;  // 249,095 / 2 = 124,547.50: she earns under 2 minimums
    const long ana_food = 43773;        // 5 % of the basic salary, 43,772.65: she is listed
    const long ana_health = 35018;      // 4 % of 875,453 = 35,018.12
    const long ana_pension = 35018;     // the same
    // The education aid: 5 % of her month's salary, 87,545.25, under the cap of 100,000.
    const long ana_education = 87545;
    // No withholding: (875,453 + 124,548) / 105 x 210 = 2,000,002 a month, 38.2 UVT, under
    // the 95 UVT of the table's first band.
    const long ana_net =
        ana_basic + ana_transport + ana_food + ana_education - ana_health - ana_pension;
    EXPECT_EQ(ana_net, 1061283);
    EXPECT_EQ(query(lines + "'E001' ORDER BY CONCEPTO"),
              "CONCEPTO\tVALOR\n0001\t875453.0\n0020\t124548.0\n0040\t43773.0\n"
              "0072\t87545.0\n1001\t35018.0\n1002\t35018.0\n");
    EXPECT_TRUE(has(run.out,
                    "{\"codigo\": \"E001\", \"nombre\": \"Gómez Ana\", \"devengado\": 1131319.00, "
                    "\"deducido\": 70036.00, \"neto\": 1061283.00}"))
        << run.out;

    // Carla Pérez, 12,000,000 a month: no transport subsidy (above 3,501,810), no food
    // allowance (not listed).
    const long carla_basic = 6000000;   // 12,000,000 / 2
    const long carla_health = 240000;   // 4 % of 6,000,000
    const long carla_pension = 240000;  // the same
    // The education aid: 5 % of 12,000,000 is 600,000, capped at 100,000; it is in no
    // base of the contributions or of the withholding.
    const long carla_education = 100000;
    // Withholding on the fortnight's ordinary income projected to a month, 6,000,000 / 105
    // x 210 = 12,000,000 = 229.12 UVT, in the band over 150: (12,000,000 - 150 x 52,374) x
    // 28 % + 10 x 52,374 = 1,160,292 + 523,740 = 1,684,032; its rate, 14.0336 %, on the
    // fortnight's 6,000,000. The base does not drop the contributions yet.
    const long carla_withholding = 842016;
    const long carla_net =
        carla_basic + carla_education - carla_health - carla_pension - carla_withholding;
    EXPECT_EQ(carla_net, 4777984);
    EXPECT_EQ(query(lines + "'E003' ORDER BY CONCEPTO"),
              "CONCEPTO\tVALOR\n0001\t6000000.0\n0072\t100000.0\n1001\t240000.0\n"
              "1002\t240000.0\n1100\t842016.0\n");
    EXPECT_TRUE(has(run.out,
                    "{\"codigo\": \"E003\", \"nombre\": \"Pérez Carla\", \"devengado\": "
                    "6100000.00, \"deducido\": 1322016.00, \"neto\": 4777984.00}"))
        << run.out;

    // The rest of the fortnight ran too: E002's reported hours, E010's loan, E004's
    // withholding; every computed employee has a line.
    EXPECT_EQ(
        query("SELECT CONCEPTO, COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND ANO = '2026' "
              "AND MES = '12' AND PERIODO = '1' GROUP BY CONCEPTO ORDER BY CONCEPTO"),
        "CONCEPTO\tCOUNT(*)\n0001\t9\n0020\t7\n0030\t1\n0031\t1\n0040\t3\n0060\t1\n"
        "0071\t1\n0072\t2\n0080\t1\n0101\t1\n0102\t1\n0130\t3\n0140\t1\n1001\t9\n1002\t9\n1100\t2\n"
        "1200\t1\n1320\t1\n");
    EXPECT_TRUE(has(run.out,
                    "\"totales\": {\"devengado\": 28709740.00, \"deducido\": 4254944.00, "
                    "\"neto\": 24454796.00}"))
        << run.out;
}

// Both fortnights' equality share, education aid and vacation in money, by hand: the
// share is 5 % of the fortnight's salary in force (E006's 2,300,000 from the 10th counts for
// all of the first fortnight), E005's only for her 10 days of 15 from the 21st; the aid is
// 5 % of the month's salary (E001's 1,750,905, the minimum wage) capped at 100,000 (E003's
// 600,000); Bernardo Ruiz's five days in money from the 16th are 35 hours at 3,200,000 / 210.
TEST_F(PayrollCommand, TheEqualityShareTheEducationAidAndTheVacationInMoney) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, CONCEPTO, HORAS, VALOR FROM MLQ WHERE ANO = "
                    "'2026' AND MES = '12' AND CONCEPTO IN ('0071', '0072', '0073') ORDER BY "
                    "PERIODO, EMPLEADO, CONCEPTO"),
              "PERIODO\tEMPLEADO\tCONCEPTO\tHORAS\tVALOR\n"
              "1\tE001\t0072\t0.0\t87545.0\n"    // 87,545.25
              "1\tE003\t0072\t0.0\t100000.0\n"   // the cap
              "1\tE006\t0071\t0.0\t57500.0\n"    // 5 % of 1,150,000
              "2\tE001\t0072\t0.0\t87545.0\n"    //
              "2\tE002\t0073\t35.0\t533333.0\n"  // 35 x 15,238.10 = 533,333.33
              "2\tE003\t0072\t0.0\t100000.0\n"   //
              "2\tE005\t0071\t0.0\t35000.0\n"    // 52,500 / 15 x 10
              "2\tE006\t0071\t0.0\t57500.0\n");
}

// The service bonus of the second semester (1 July to 30 December 2026, 180 commercial
// days), in the second fortnight alone, by hand: 15 days a semester, (salary of the month +
// the transport subsidy of 249,095 up to two minimum wages, 3,501,810) x days worked / 360,
// rounded to the peso; its hours are 15 x days / 180 x 7. The integral salary (E004) is not
// paid; E008, retired on the 11th, is passed over by the run.
TEST_F(PayrollCommand, TheServiceBonusOfTheSecondSemesterInTheSecondFortnight) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, ROUND(HORAS, 2), VALOR FROM MLQ WHERE ANO = "
                    "'2026' AND MES = '12' AND CONCEPTO = '0074' ORDER BY PERIODO, EMPLEADO"),
              "PERIODO\tEMPLEADO\tROUND(HORAS, 2)\tVALOR\n"
              // 2,000,000 x 180 / 360
              "2\tE001\t105.0\t1000000.0\n"
              // 3,449,095 / 2 = 1,724,547.50: the overtime and piece work are not in the base
              "2\tE002\t105.0\t1724548.0\n"
              // 12,000,000 / 2, no subsidy
              "2\tE003\t105.0\t6000000.0\n"
              // hired on the 21st: 10 days, 2,349,095 x 10 / 360 = 65,252.64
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
              "2\tE011\t104.42\t1168022.0\n");
    // With the telephone allowance of 60,000.
    EXPECT_TRUE(has(second.out, "E003      Pérez Carla                             12,160,000.00"))
        << second.out;
}

// The seniority bonus (0080) by the table "PA": 5 % from five years of service, of the
// fortnight's hours (7 x 15) at the hourly salary in force, only in the period in which the
// employee leaves on vacation. Gloria Rojas (E007), hired on 10 January 2021, leaves on
// Monday 14 December: 2,800,000 / 210 x 105 x 5 % = 70,000 in the first fortnight; back on
// the 22nd, nothing in the second. Nobody else leaves on vacation in December.
TEST_F(PayrollCommand, TheSeniorityBonusWhenTheEmployeeLeavesOnVacation) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, HORAS, VALOR FROM MLQ WHERE ANO = '2026' AND "
                    "MES = '12' AND CONCEPTO = '0080' ORDER BY PERIODO, EMPLEADO"),
              "PERIODO\tEMPLEADO\tHORAS\tVALOR\n"
              "1\tE007\t0.0\t70000.0\n");
    EXPECT_TRUE(has(first.out, "E007      Rojas Gloria                             2,137,941.00"))
        << first.out;
}

// E007's vacation in time, 14 to 21 December back on the 22nd: 8 days of her 7-hour day, 56
// hours at her hourly salary (no variable pay in last year's average): 2,800,000 / 210 x 56 =
// 746,666.67, in the first fortnight only, recorded with her monthly salary.
TEST_F(PayrollCommand, TheVacationConceptPaysGloriaRojasVacationByLastYearsAverage) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT PERIODO, EMPLEADO, HORAS, VALOR, SALPRO FROM MLQ WHERE ANO = '2026' "
                    "AND MES = '12' AND CONCEPTO = '0140' ORDER BY PERIODO, EMPLEADO"),
              "PERIODO\tEMPLEADO\tHORAS\tVALOR\tSALPRO\n"
              "1\tE007\t56.0\t746667.0\t2800000.0\n");
}

TEST_F(PayrollCommand, AnUnknownClassificationFailsWithoutTouchingTheDatabase) {
    Outcome o = payroll("--clasificacion Sucursal --from A --to B");
    EXPECT_NE(o.status, 0) << o.out;
    EXPECT_TRUE(has(o.out,
                    "liquidación NO terminada: LIQUIDACION NO REALIZADA: clasificación "
                    "desconocida \"Sucursal\""))
        << o.out;
    EXPECT_TRUE(has(o.out, "Fallas reportadas: 1")) << o.out;
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE TIPO_NOM = '01' AND PERIODO = '1'"),
              "COUNT(*)\n9\n");
    Outcome no_keyword = payroll("--from A --to B");
    EXPECT_EQ(no_keyword.status, 2) << no_keyword.out;
    EXPECT_TRUE(has(no_keyword.out, "--from y --to necesitan --clasificacion")) << no_keyword.out;
}

TEST_F(PayrollCommand, APeriodOutsideTheCalendarFails) {
    Outcome o = nomina("payroll --db " + db_ + " --ano 2031 --mes 12 --periodo 1");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has(o.out, "no está en el calendario (CPR)")) << o.out;
}

// The telephone allowance, paid whole in the second fortnight to each employee computed
// (60,000 a month); Elena Castro, hired on the 21st, 10 of its 30 days; Gloria Rojas
// through the configurable restriction policy, which pays a leave for vacation and a
// return as computed. Bernardo Ruiz's commissions of each fortnight over the basic salary's
// 105 hours give the hourly average at which the fortnight's holiday is paid: 630,000 / 105
// = 6,000 for Tuesday 8 December, 735,000 / 105 = 7,000 for Friday 25.
TEST_F(PayrollCommand, TheTelephoneAllowanceAndTheHolidaysOnCommissions) {
    Outcome first = payroll();
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome second = nomina("payroll --db " + db_ + " --ano 2026 --mes 12 --periodo 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT EMPLEADO, VALOR FROM MLQ WHERE ANO = '2026' AND MES = '12' AND "
                    "PERIODO = '2' AND CONCEPTO = '0100' ORDER BY EMPLEADO"),
              "EMPLEADO\tVALOR\nE001\t60000.0\nE002\t60000.0\nE003\t60000.0\n"
              "E004\t60000.0\nE005\t20000.0\nE006\t60000.0\nE007\t60000.0\n"
              "E009\t60000.0\nE010\t60000.0\nE011\t60000.0\n");
    EXPECT_EQ(query("SELECT COUNT(*) FROM MLQ WHERE PERIODO = '1' AND CONCEPTO = '0100'"),
              "COUNT(*)\n0\n");
    EXPECT_EQ(query("SELECT PERIODO, CONCEPTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E002' AND "
                    "ANO = '2026' AND MES = '12' AND CONCEPTO IN ('0101', '0102') ORDER BY "
                    "PERIODO, CONCEPTO"),
              "PERIODO\tCONCEPTO\tHORAS\tVALOR\n1\t0101\t0.0\t630000.0\n1\t0102\t7.0\t42000.0\n"
              "2\t0101\t0.0\t735000.0\n2\t0102\t7.0\t49000.0\n");
    EXPECT_TRUE(has(second.out,
                    "Totales                                           "
                    "46,488,431.00     4,356,184.00    42,132,247.00"))
        << second.out;
}

}  // namespace
