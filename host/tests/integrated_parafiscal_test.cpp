// nomina integrated-return on the demo company after December's two fortnights, the final
// settlement and the self-assessment: each line's fund base, days, hours and contribution
// from the payroll's grouping "PARA", and the same lines on a second run.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class IntegratedParafiscal : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company's December up to its self-assessment, copied from one made once.
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
             "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2", "settlement --date 2026-12-17",
             "self-assessment --ano 2026 --mes 12"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    // The fund part of the lines of the employees given.
    std::string fund(const std::string& employees) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(
            "SELECT EMPLEADO, CAST(IBC_CCF AS INTEGER), DIAS_CCF, CAST(HORASLAB AS INTEGER), "
            "CAST(APOR_CCF AS INTEGER), COD_CCF, CAST(IBC_OTROPAR AS INTEGER), CAMPO1 FROM MUA "
            "WHERE EMPLEADO IN (" +
                employees + ") ORDER BY EMPLEADO",
            "{} {} {} {} {} {} {} {}", "\n", c);
    }

    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(IntegratedParafiscal, DecembersLinesCarryTheFundOfTheirPayrollBase) {
    const Outcome first = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("Fallas reportadas: 0"), std::string::npos) << first.out;
    // E001: two fortnights of 875,453 and 875,452; E004's integral salary at its 70 %; E006
    // 1,060,000 before his raise and 1,150,000 after it. 4 % up to the next hundred.
    const std::string expected =
        "E001 1750905 30 210 70100 CF24 1750905 ADDAMA\n"
        "E003 12000000 30 210 480000 CF24 12000000 ADDAMA\n"
        "E004 17500000 30 210 700000 CF24 17500000 ADDAMA\n"
        "E006 2210000 30 210 88400 CF24 2210000 ADDAMA";
    const std::string employees = "'E001', 'E003', 'E004', 'E006'";
    EXPECT_EQ(fund(employees), expected);
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    // Every line has its fund at 4 % and the SENA and ICBF rates as the CREE rule leaves them,
    // but the incapacity's and the two unpaid leaves' lines, which bear no fund.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE PORC_CCF = 0.04", c), "12");
    const Outcome second = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(fund(employees), expected);
}

// December's lines as the month leaves them, payroll and self-assessment computed: the base of
// the four subsystems, pension, health, risks and fund, SENA and ICBF with the CREE rule,
// solidarity and subsistence, the mark, the CREE value and the salary (E006's is the one of
// the month's first days, before his raise). E004's earned income is above the cap (SENA and
// ICBF stay) and his integral salary marks the line "N" under the demo's base type "IBCI";
// the others, under ten minimum wages, are exonerated.
TEST_F(IntegratedParafiscal, DecembersLinesCarryEveryContributionOfTheMonth) {
    const Outcome run = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(run.status, 0) << run.out;
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    EXPECT_EQ(
        testkit::query_joined(
            "SELECT EMPLEADO, CAST(IBC_PENSION AS INTEGER), CAST(IBC_SALUD AS INTEGER), "
            "CAST(IBC_ARP AS INTEGER), CAST(IBC_CCF AS INTEGER), CAST(COTIZ_PENSION AS INTEGER), "
            "CAST(COTIZ_SALUD AS INTEGER), CAST(COTIZ_ARP AS INTEGER), "
            "CAST(APOR_CCF AS INTEGER), CAST(APOR_SENA AS INTEGER), CAST(APOR_ICBF AS INTEGER), "
            "CAST(SUBCTA_SOLIDARIDAD AS INTEGER), CAST(SUBCTA_SUBSISTENCIA AS INTEGER), ORIGEN, "
            "CAST(VALOR_CREE AS INTEGER), CAST(SALARIO AS INTEGER) FROM MUA "
            "WHERE EMPLEADO IN ('E001', 'E003', 'E004', 'E006') ORDER BY EMPLEADO",
            "{} {} {} {} {} | {} {} {} {} {} {} | {} {} [{}] {} {}", "\n", c),
        "E001 1750905 1750905 1750905 1750905 | 280200 70100 9200 70100 0 0 | 0 0 [E] 1750905 "
        "1750905\n"
        "E003 12000000 12000000 12000000 12000000 | 1920000 480000 62700 480000 0 0 | 60000 "
        "60000 [E] 12000000 12000000\n"
        "E004 17500000 17500000 17500000 17500000 | 2800000 2187500 91400 700000 350000 525000 "
        "| 87500 87500 [N] 25000000 25000000\n"
        "E006 2210000 2210000 2210000 2210000 | 353600 88400 11600 88400 0 0 | 0 0 [E] 2210000 "
        "2000000");
}

// With the records' bases and earned income in place (as the self-assessment stage will
// leave them), the CREE exoneration: below ten minimum wages SENA and ICBF are 0 and the line
// is "E"; E004's earned income of 25,000,000 keeps them although his health base is below
// the cap, and his integral salary marks the line not exonerated ("Tosk:CREE_BASE" "IBCI");
// E001's payroll base, a peso above her risk base, takes the risk base.
TEST_F(IntegratedParafiscal, TheCreeExonerationOnTheRecordsBases) {
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    for (const auto& [employee, base, earned] : {std::tuple{"E001", "1750904", "1750905"},
                                                 {"E003", "12000000", "12000000"},
                                                 {"E004", "17500000", "25000000"},
                                                 {"E006", "2210000", "2210000"}}) {
        ASSERT_TRUE(c.exec(std::string("UPDATE AMA SET IBC = ") + base +
                           " WHERE MES = '12' AND EMPLEADO = '" + employee + "'"))
            << rt::driver_message();
        ASSERT_TRUE(c.exec(std::string("UPDATE AMA SET VALOR_NRET = ") + earned +
                           " WHERE MES = '12' AND SERVICIO = 'SA' AND EMPLEADO = '" + employee +
                           "'"))
            << rt::driver_message();
    }
    c.close();
    const Outcome run = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO, CAST(IBC_CCF AS INTEGER), CAST(APOR_CCF AS INTEGER), "
                  "CAST(APOR_SENA AS INTEGER), CAST(APOR_ICBF AS INTEGER), ORIGEN, "
                  "CAST(VALOR_CREE AS INTEGER) FROM MUA WHERE EMPLEADO IN ('E001', 'E003', "
                  "'E004', 'E006') ORDER BY EMPLEADO",
                  "{} {} {} {} {} [{}] {}", "\n", c),
              "E001 1750904 70100 0 0 [E] 1750905\n"
              "E003 12000000 480000 0 0 [E] 12000000\n"
              "E004 17500000 700000 350000 525000 [N] 25000000\n"
              "E006 2210000 88400 0 0 [E] 2210000");
}

}  // namespace

// The final pass marks every line; the lines with a vacation, an incapacity or a suspension
// are rewritten with their normal days, and the income, retirement and salary variation
// carry their dates.
TEST_F(IntegratedParafiscal, DecembersLinesAfterTheNormalDaysAndTheFinalPass) {
    const Outcome run = nomina("integrated-return --ano 2026 --mes 12");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Fallas reportadas: 0"), std::string::npos) << run.out;
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE CAMPO3 = '1'", c), "15");
    const std::string lines = testkit::query_joined(
        "SELECT EMPLEADO, CAMPO1, DIAS_PENS, DIAS_SALUD, DIAS_ARP, DIAS_CCF, "
        "CAST(IBC_PENSION AS INTEGER), CAST(IBC_SALUD AS INTEGER), CAST(IBC_ARP AS INTEGER), "
        "CAST(IBC_CCF AS INTEGER), CAST(COTIZ_PENSION AS INTEGER), CAST(COTIZ_SALUD AS INTEGER), "
        "CAST(COTIZ_ARP AS INTEGER), CAST(APOR_CCF AS INTEGER), CAST(HORASLAB AS INTEGER), ING, "
        "RET, FECHA_INGRESO, FECHA_RETIRO, FECHA_VSP FROM MUA WHERE EMPLEADO IN ('E001', 'E005', "
        "'E006', 'E007', 'E008', 'E009', 'E010', 'E011') ORDER BY EMPLEADO, CNSMUA",
        "{} {} {}/{}/{}/{} {}/{}/{}/{} {}/{}/{}/{} {} [{}{}] [{}{}{}]", "\n", c);
    const std::string expected =
        "E001 ADDAMA 30/30/30/30 1750905/1750905/1750905/1750905 280200/70100/9200/70100 210 [] "
        "[]\n"
        // Hired on the 21st: the fund's 11 calendar days cut to the 10 risk days.
        "E005 ADDAMA 10/10/10/10 700000/700000/700000/700000 112000/28000/3700/28000 70 [X] "
        "[2026-12-21]\n"
        "E006 ADDAMA 30/30/30/30 2210000/2210000/2210000/2210000 353600/88400/11600/88400 210 [] "
        "[2026-12-10]\n"
        // Eight days of vacation (746,667): the fund base less the vacation's value, one peso
        // from the risk base, takes it.
        "E007 TIPO2NWNORM_ 22/22/22/22 2053334/2053334/2053334/2053334 328600/82200/10800/82200 "
        "154 [] []\n"
        // The vacation's own line: its value, with the fund.
        "E007 TIPO2NWNVS_ ADDC 8/8/8/8 746667/746667/746667/746667 119500/29900/0/29900 56 [] "
        "[]\n"
        "E008 ADDAMA 11/11/11/11 990000/990000/990000/990000 158400/39600/5200/39600 77 [X] "
        "[2026-12-11]\n"
        // Three days of illness (190,000), not in the fund's novelties: the fund part stays.
        "E009 TIPO2NWNORM_ 27/27/27/27 1710000/1710000/1710000/1710000 273600/68400/9000/68400 "
        "189 [] []\n"
        // The incapacity's line: no risk contribution, no fund.
        "E009 TIPO2NWNVS_ ADDS 3/3/3/0 175091/175091/175091/0 28100/7100/0/0 0 [] []\n"
        // Two days of unpaid leave: 116,727, the larger of 79,374 / 68 % and 1,750,905 / 30 x 2.
        "E010 TIPO2NWNORM_ 28/28/28/28 1634178/1634178/1634178/1634178 261500/65400/8600/65400 "
        "196 [] []\n"
        // The unpaid leaves' lines: pension only (the exonerated health part is not paid).
        "E010 TIPO2NWSLN_ ADD 2/2/2/2 116727/116727/116727/116727 0/0/0/0 0 [] []\n"
        "E011 TIPO2NWNORM_ 29/29/29/29 2040000/2040000/2040000/2040000 326400/81600/10700/81600 "
        "203 [] []\n"
        "E011 TIPO2NWSLN_ ADD 1/1/1/1 70000/70000/70000/70000 0/0/0/0 0 [] []";
    EXPECT_EQ(lines, expected);
}

// Each novelty interval of December has a line of its own with its indicator and dates; a
// second run gives the same lines.
TEST_F(IntegratedParafiscal, DecembersNoveltyLinesCarryTheirIntervals) {
    const char* query =
        "SELECT EMPLEADO, CAMPO1, CAMPO2, VAC, FINI_VAC, FFIN_VAC, IGE, FINI_IGE, FFIN_IGE, SLN, "
        "FINI_SLN, FFIN_SLN, ING, RET, VSP FROM MUA WHERE CAMPO2 = '2' ORDER BY EMPLEADO";
    const char* format = "{} {} {} [{} {} {}] [{} {} {}] [{} {} {}] [{}{}{}]";
    const std::string expected =
        "E007 TIPO2NWNVS_ ADDC 2 [X 2026-12-14 2026-12-21] [  ] [  ] []\n"
        "E009 TIPO2NWNVS_ ADDS 2 [  ] [X 2026-12-03 2026-12-05] [  ] []\n"
        "E010 TIPO2NWSLN_ ADD 2 [  ] [  ] [X 2026-12-09 2026-12-10] []\n"
        "E011 TIPO2NWSLN_ ADD 2 [  ] [  ] [X 2026-12-16 2026-12-16] []";
    std::string all_lines;
    for (int run = 1; run <= 2; ++run) {
        const Outcome o = nomina("integrated-return --ano 2026 --mes 12");
        ASSERT_EQ(o.status, 0) << o.out;
        EXPECT_NE(o.out.find("Fallas reportadas: 0"), std::string::npos) << o.out;
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        EXPECT_EQ(testkit::query_joined(query, format, "\n", c), expected) << "run " << run;
        const std::string lines = testkit::query_joined(
            "SELECT EMPLEADO, CAMPO1, DIAS_SALUD, IBC_SALUD, COTIZ_SALUD, COTIZ_PENSION FROM MUA "
            "ORDER BY EMPLEADO, CAMPO1",
            "{} {} {} {} {} {}", "\n", c);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA", c), "15");
        if (run == 1) {
            all_lines = lines;
        } else {
            EXPECT_EQ(lines, all_lines);
        }
        // Each employee's health base whole over his lines.
        EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, CAST(SUM(IBC_SALUD) AS INTEGER) FROM "
                                        "MUA WHERE EMPLEADO IN ('E007', 'E009', 'E010', 'E011') "
                                        "GROUP BY EMPLEADO ORDER BY EMPLEADO",
                                        "{} {}", "\n", c),
                  "E007 2800001\nE009 1885091\nE010 1750905\nE011 2110000");
    }
}
