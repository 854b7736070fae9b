// The settlement's withholding by annual projection, called straight on Hugo Mejía's (E008)
// demo header: the days paid and to come by mode and calendar, an earlier employment of the
// year, the projection, and each tax formula with the periods it is spread over.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/average.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "demo/average.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/policies.h"
#include "settlement/withholding/projection/ldf96.h"
#include "settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

std::string day_number_projection_test(rt::Date d) {
    return std::to_string(d.day_number());
}

class ProjectionTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        remove_settings("1100");
        // Brackets of the three formulas: the bracket table in hundredths, the annual
        // formula (rate as a fraction) and the credit formula (rate in percent).
        ASSERT_TRUE(
            db().exec("INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, "
                      "VAR_IMP_02, VAR_IMP_03) VALUES ('PY', 0, 999999999, 250, 100, 300), "
                      "('PA', 500, 999999999, 20, 0.1, 0), ('PC', 500, 999999999, 0, 10, 20)"));
    }
    // The withholding concept's row for an employee of procedure "3", retired on `retired`.
    void place(rt::Date retired, const Settings& settings, const char* procedure = "3") {
        for (const auto& [name, value] : settings) put_variable("1100", name, value);
        position("1100");
        LQE.F_RETIRO = retired;
        EMP.PROCEDIMTO = procedure;
        TBC.REDONDEO = "";
    }
    void add_line(const char* concept_code, double value) {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        // The lines carry the retirement date as stored, a day before the header's buffer
        // when the settings count the retirement day.
        l.retired = make_date(12, 11, 2026) - (rt::clip(VLD.F_RET_INCL.str()) == "S" ? 1 : 0);
        l.concept_code = concept_code;
        l.value = value;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    std::string line_of(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT VALOR FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{}");
        return v.empty() ? "none" : v;
    }
    // The "PRF:" variables of the concept go too.
    void remove_prf_settings() {
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '1100' AND VARIABLE_ LIKE 'PRF:%'"));
        GLO.QCVR.free();
    }
    static Settings year(const char* calendar, rt::Date from = make_date(1, 1, 2026),
                         rt::Date to = make_date(12, 31, 2026)) {
        return {{"Ldf:TipCld", calendar},
                {"Ldf:FIniAno", day_number_projection_test(from)},
                {"Ldf:FFinAno", day_number_projection_test(to)},
                {"Ldf:DiasPRd", "30"}};
    }
};

// The days paid and to come: modes, both calendars, February, the 31st, added days.
TEST_F(ProjectionTest, TheDaysPaidAndToComeByModeAndCalendar) {
    struct Case {
        const char* what;
        Settings settings;
        rt::Date retired;
        std::int32_t paid, to_come;
        double periods_to_come;
        rt::Date window_from, window_to;
    };
    const rt::Date feb28 = make_date(2, 28, 2026), jan31 = make_date(1, 31, 2026);
    const rt::Date mar15 = make_date(3, 15, 2026), dec31 = make_date(12, 31, 2026);
    const std::vector<Case> cases = {
        {"mode M, 12 months, 15 March",
         year("J") + Settings{{"Ldf:TipCalc", "m"}, {"Ldf:NroMeses", "12"}}, mar15, 1, 12, 12,
         make_date(3, 1, 2026), mar15},
        {"commercial, 28 February of a common year: 58 + 2", year("C"), feb28, 60, 300, 10,
         make_date(1, 1, 2026), dec31},
        {"calendar, 28 February", year("J"), feb28, 59, 306, 10.2, make_date(1, 1, 2026), dec31},
        {"lower-case c is the calendar", year("c"), feb28, 59, 306, 10.2, make_date(1, 1, 2026),
         dec31},
        {"commercial, 31 January counts 30", year("C"), jan31, 30, 330, 11, make_date(1, 1, 2026),
         dec31},
        {"commercial, 29 February of a leap year",
         year("C", make_date(1, 1, 2028), make_date(12, 31, 2028)), make_date(2, 29, 2028), 60, 300,
         10, make_date(1, 1, 2028), make_date(12, 31, 2028)},
        {"ten days added", year("J") + Settings{{"Ldf:SumDiasPaga", "10"}}, feb28, 69, 306, 10.2,
         make_date(1, 1, 2026), dec31},
        {"retired on the window's last day", year("J"), dec31, 365, 0, 0, make_date(1, 1, 2026),
         dec31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("1100");
        place(c.retired, c.settings);
        settlement_withholding::Ldf96 p;
        p.run();
        EXPECT_EQ(p.DIASPAG, c.paid);
        EXPECT_EQ(p.DIASPRY, c.to_come);
        EXPECT_NEAR(p.mesesfaltan, c.periods_to_come, 1e-9);
        EXPECT_EQ(p.TBC_.FINIACU, c.window_from);
        EXPECT_EQ(p.TBC_.FFINACU, c.window_to);
    }
}

// Hired on 1 July after an earlier employment of 1 February to 31 March: the 60
// commercial days of that one plus 1 July to 11 December (161); the added days are dropped.
TEST_F(ProjectionTest, AnEarlierEmploymentOfTheYearIsRecounted) {
    demo::EarlierEmploymentRow earlier;
    earlier.employee = "E008";
    earlier.seniority = make_date(2, 1, 2026);
    earlier.retired = make_date(3, 31, 2026);
    ASSERT_TRUE(demo::put_earlier_employment(earlier)) << rt::driver_message();
    demo::EarlierEmploymentRow before_the_year = earlier;
    before_the_year.seniority = make_date(1, 1, 2024);
    before_the_year.retired = make_date(6, 30, 2025);
    ASSERT_TRUE(demo::put_earlier_employment(before_the_year)) << rt::driver_message();
    for (const char* added : {"0", "10"}) {
        SCOPED_TRACE(added);
        remove_settings("1100");
        place(make_date(12, 11, 2026), year("C") + Settings{{"Ldf:SumDiasPaga", added}});
        EMP.F_ANTIGUEDAD = make_date(7, 1, 2026);
        settlement_withholding::Ldf96 p;
        p.run();
        EXPECT_EQ(p.DIASPAG, 60 + 161);
        EXPECT_EQ(p.DIASPRY, 19);
    }
}

// Earnings of 80 over 40 days paid project 400 over 200 days to come; none to come, none.
TEST_F(ProjectionTest, TheEarningsAreProjectedOverTheDaysToCome) {
    add_line("0420", 80);
    const rt::Date retired = make_date(12, 11, 2026);
    for (const auto& [to_come, projected] : {std::pair{200, 400.0}, std::pair{0, 0.0}}) {
        remove_settings("1100");
        place(retired, year("J", retired - 39, retired + to_come) +
                           Settings{{"Ldf:Agrup_Cpt_AC", "LQEX"}, {"Ldf:TipoImp", "PY"}});
        settlement_withholding::Ldf96 p;
        p.run();
        EXPECT_EQ(p.DIASPAG, 40);
        EXPECT_NEAR(p.earnings, 80, 1e-9);
        EXPECT_NEAR(p.projected, projected, 1e-9);
        EXPECT_NEAR(p.total, 80 + projected, 1e-9);
    }
}

// A base of 900 (the indemnity's line, nothing to come: retired on the window's end) in
// each formula. Bracket table: 800 x 2.5 / 100 + 3 = 23, spread over the periods.
// Annual: (900 - 500) x 0.1 + 20 = 60. Credit: 400 x 10 / 100 + 20 = 60 less deductions.
TEST_F(ProjectionTest, EachTaxFormulaAndItsPeriods) {
    struct Case {
        const char* what;
        Settings settings;
        const char* procedure;
        double withheld;  // 0: no line
    };
    const Settings earnings = {{"Ldf:Agrup_Cpt_AC", "LQEX"}};
    const Settings others = {{"Ldf:Agrup_Cpt_BA", "LQEX"}};
    const Settings bracket = {{"Ldf:TipoImp", "PY"}};
    const std::vector<Case> cases = {
        {"default: periods 0 taken as 1, plus 1", earnings + bracket, "3", 11.5},
        {"default, by the months",
         earnings + bracket + Settings{{"Ldf:DivMeses", "s"}, {"Ldf:NroMeses", "12"}}, "3",
         23.0 / 12},
        {"the XIII division by its default 3",
         earnings + bracket + Settings{{"Ldf:MnjRftexiii", "S"}}, "3", 11.5 / 3},
        {"the XIII division by 2",
         earnings + bracket + Settings{{"Ldf:MnjRftexiii", "S"}, {"Ldf:DivRftexiii", "2"}}, "3",
         11.5 / 2},
        {"mode M over 3 months: no period added",
         others + bracket + Settings{{"Ldf:TipCalc", "M"}, {"Ldf:NroMeses", "3"}}, "3", 23.0 / 3},
        {"mode M with no months: one period",
         others + bracket + Settings{{"Ldf:TipCalc", "M"}, {"Ldf:NroMeses", "0"}}, "3", 23},
        {"a basic deduction comes off the base: 700 x 2.5 / 100 + 3, over 2",
         earnings + bracket + Settings{{"Ldf:Deducbasica", "100"}}, "3", 10.25},
        {"a base below 0 withholds nothing",
         earnings + bracket + Settings{{"Ldf:Deducbasica", "1000"}}, "3", 0},
        {"no bracket holds the base", earnings + Settings{{"Ldf:TipoImp", "PX"}}, "3", 0},
        {"another procedure is not computed", earnings + bracket, "1", 0},
        {"mode E, annual", earnings + Settings{{"Ldf:TipCalc", "E"}, {"Ldf:TipoImp", "PA"}}, "1",
         60},
        {"mode C, the deductions a credit",
         earnings + others +
             Settings{{"Ldf:TipCalc", "C"}, {"Ldf:TipoImp", "PC"}, {"Ldf:Deducbasica", "15"}},
         "3", 45},
        {"mode C, a credit above the tax",
         earnings +
             Settings{{"Ldf:TipCalc", "C"}, {"Ldf:TipoImp", "PC"}, {"Ldf:Deducbasica", "70"}},
         "3", 0},
    };
    add_line("0420", 900);
    const rt::Date retired = make_date(12, 11, 2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                              " AND CONCEPTO = '1100'"));
        remove_settings("1100");
        place(retired, year("J", make_date(1, 1, 2026), retired) + c.settings, c.procedure);
        LDF96();
        if (c.withheld > 0) {
            // The line is rounded to the peso by the concept's rounding.
            EXPECT_NEAR(rt::to_number(line_of("1100")), std::round(c.withheld), 1e-9);
            EXPECT_NEAR(GLO.W_VLR_LIQ, c.withheld, 1e-9);
        } else {
            EXPECT_EQ(line_of("1100"), "none");
        }
    }
}

// Mode E1: the annual tax over the periods of the year. Commercial, 1 January to 31
// December, retired on 11 December: 341 days paid, 19 to come, 12 periods of 30 days; 900
// projects 900 x 19 / 341, the tax is (950.1466 - 500) x 0.1 + 20, a twelfth of it.
TEST_F(ProjectionTest, ModeE1DividesTheAnnualTaxByThePeriodsOfTheYear) {
    add_line("0420", 900);
    place(make_date(12, 11, 2026),
          year("C") +
              Settings{{"Ldf:TipCalc", "E1"}, {"Ldf:Agrup_Cpt_AC", "LQEX"}, {"Ldf:TipoImp", "PA"}});
    settlement_withholding::Ldf96 p;
    p.run();
    EXPECT_EQ(p.DIASPAG, 341);
    EXPECT_EQ(p.DIASPRY, 19);
    EXPECT_NEAR(p.mesesTotales, 12, 1e-12);
    const double total = 900 + 900.0 / 341 * 19;
    EXPECT_NEAR(p.total, total, 1e-9);
    EXPECT_NEAR(GLO.W_VLR_LIQ, ((total - 500) * 0.1 + 20) / 12, 1e-9);
}

// No period length (setting and payroll type both 0): no line, one trace line.
TEST_F(ProjectionTest, APeriodOfNoDaysWritesNoLine) {
    add_line("0420", 900);
    const rt::Date retired = make_date(12, 11, 2026);
    place(retired, Settings{{"Ldf:TipCld", "J"},
                            {"Ldf:FIniAno", day_number_projection_test(make_date(1, 1, 2026))},
                            {"Ldf:FFinAno", day_number_projection_test(make_date(12, 31, 2026))},
                            {"Ldf:Agrup_Cpt_AC", "LQEX"},
                            {"Ldf:TipoImp", "PY"}});
    TNM.DIAS_P = 0;
    LDF96();
    EXPECT_EQ(line_of("1100"), "none");
    EXPECT_TRUE(traced("LDF96 division por cero (dias del periodo) Empleado E008 Concepto 1100"));
}

// The policy does not look at the concept's line: a hand-entered value is replaced.
TEST_F(ProjectionTest, AHandEnteredLineIsReplaced) {
    add_line("0420", 900);
    demo::SettlementLineRow manual;
    manual.header = header;
    manual.employee = "E008";
    manual.retired = make_date(12, 11, 2026) - (rt::clip(VLD.F_RET_INCL.str()) == "S" ? 1 : 0);
    manual.concept_code = "1100";
    manual.value = 5000;
    manual.manual = "S";
    ASSERT_TRUE(demo::put_settlement_line(manual)) << rt::driver_message();
    const rt::Date retired = make_date(12, 11, 2026);
    place(retired, year("J", make_date(1, 1, 2026), retired) +
                       Settings{{"Ldf:Agrup_Cpt_AC", "LQEX"}, {"Ldf:TipoImp", "PY"}});
    {
        rt::OpenedHere lqd(LQD);
        ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                                 " AND CONCEPTO = '1100'"));
        ASSERT_TRUE(LQD.next());
    }
    LDF96();
    EXPECT_NEAR(rt::to_number(line_of("1100")), 12, 1e-9);
    EXPECT_NEAR(GLO.W_VLR_LIQ, 11.5, 1e-9);
}

}  // namespace

// The deductions by mode on a total of 900: the basic one, the dependants at their rate,
// the education factor in ten-thousandths, the spouse's and the dependants' worker
// variables; the personal expenses of mode E1; the grouping of mode E.
TEST_F(ProjectionTest, TheDeductionsByMode) {
    struct Case {
        const char* what;
        Settings settings;
        double deductions;
    };
    const Settings common = {{"Ldf:Agrup_Cpt_AC", "LQEX"}, {"Ldf:TipoImp", "PY"},
                             {"Ldf:Deducbasica", "50"},    {"Ldf:TarifaDEE", "10"},
                             {"Ldf:FactorEdu", "1000"},    {"Ldf:TarifaCONY", "5"}};
    const std::vector<Case> cases = {
        {"basic 50, two dependants 20, education 90", common, 160},
        {"and the spouse's variable 4 x 5", common + Settings{{"PRF:Vrb_Cony", "1"}}, 180},
        {"the dependants' variable 3 x 10 replaces the persons",
         common + Settings{{"PRF:Vrb_Cony", "1"}, {"PRF:Vrb_Depen", "2"}}, 190},
        {"a variable number outside 1 to 10 reads 0", common + Settings{{"PRF:Vrb_Cony", "11"}},
         160},
        {"E1: the personal expenses of variable 3",
         {{"Ldf:TipCalc", "E1"}, {"PRF:Vrb_GastPer", "3"}, {"Ldf:Deducbasica", "50"}},
         120},
        {"E1: a negative variable deducts nothing",
         {{"Ldf:TipCalc", "E1"}, {"PRF:Vrb_GastPer", "4"}},
         0},
        {"E: the settlement lines of a grouping",
         {{"Ldf:TipCalc", "E"}, {"Ldf:Deducbasica", "LQEX"}},
         900},
    };
    add_line("0420", 900);
    const rt::Date retired = make_date(12, 11, 2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("1100");
        remove_prf_settings();
        place(retired, year("J", make_date(1, 1, 2026), retired) + c.settings);
        EMP.P_CARGO = 2;
        EMP.VAR_TRA_01 = 4;
        EMP.VAR_TRA_02 = 3;
        EMP.VAR_TRA_03 = 120;
        EMP.VAR_TRA_04 = -7;
        settlement_withholding::Ldf96 p;
        p.run();
        EXPECT_NEAR(p.Deduccion, c.deductions, 1e-9);
    }
}

// Profit sharing paid in its range comes off the base; a range that ends before the
// employee's start, or a blank grouping, takes nothing.
TEST_F(ProjectionTest, ProfitSharingComesOffTheBase) {
    add_line("0420", 900);
    const rt::Date retired = make_date(12, 11, 2026);
    const Settings range = {{"Ldf:FIniAcuUt", day_number_projection_test(make_date(1, 1, 2026))},
                            {"Ldf:FFinAcuUt", day_number_projection_test(make_date(6, 30, 2026))}};
    struct Case {
        const char* what;
        Settings settings;
        rt::Date hired;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"the salary of January to June", range + Settings{{"Ldf:Agrup_Cpt_UT", "LQOR"}},
         make_date(3, 23, 2021), true},
        {"hired after the range", range + Settings{{"Ldf:Agrup_Cpt_UT", "LQOR"}},
         make_date(7, 1, 2026), false},
        {"no grouping", range, make_date(3, 23, 2021), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_settings("1100");
        place(retired, year("J", make_date(1, 1, 2026), retired) + c.settings +
                           Settings{{"Ldf:Agrup_Cpt_AC", "LQEX"}, {"Ldf:TipoImp", "PY"}});
        EMP.F_ANTIGUEDAD = c.hired;
        settlement_withholding::Ldf96 p;
        p.run();
        if (c.taken) {
            EXPECT_GT(p.UTILIDADES, 0);
            EXPECT_NEAR(p.UTILIDADES,
                        O_SALPRO("LQOR", "E008", EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                                 make_date(1, 1, 2026), make_date(6, 30, 2026), 0),
                        1e-6);
        } else {
            EXPECT_EQ(p.UTILIDADES, 0);
        }
        EXPECT_NEAR(p.base, 900 - p.UTILIDADES, 1e-6);
    }
}

// The withholding already made in the window comes off the tax: (23 - 5) / 2 in the
// default mode with nothing to come; more than the tax withholds nothing.
TEST_F(ProjectionTest, TheWithholdingAlreadyMadeComesOff) {
    add_line("0420", 900);
    const rt::Date retired = make_date(12, 11, 2026);
    for (const auto& [earlier, withheld] : {std::pair{5.0, 9.0}, std::pair{30.0, 0.0}}) {
        SCOPED_TRACE(earlier);
        ASSERT_TRUE(db().exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                              " AND CONCEPTO = '1100'"));
        GLO.QACU.free();
        ASSERT_TRUE(db().exec("DELETE FROM ACU WHERE EMPLEADO = 'E008' AND CONCEPTO = '1100'"));
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = "1100";
        a.year = "2026";
        a.month = "06";
        a.period = "1";
        a.value = earlier;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        remove_settings("1100");
        place(retired,
              year("J", make_date(1, 1, 2026), retired) + Settings{{"Ldf:Agrup_Cpt_AC", "LQEX"},
                                                                   {"Ldf:TipoImp", "PY"},
                                                                   {"Ldf:Agrup_Cpt_RT", "RFTE"}});
        LDF96();
        EXPECT_NEAR(GLO.W_VLR_LIQ, withheld > 0 ? withheld : (23 - earlier) / 2, 1e-9);
        EXPECT_EQ(line_of("1100"), withheld > 0 ? "9.0" : "none");
    }
}

// A blank calendar takes the payroll class's: commercial, 28 February counts 60 days.
TEST_F(ProjectionTest, ABlankCalendarTakesThePayrollClasses) {
    Settings settings = year("");
    place(make_date(2, 28, 2026), settings);
    NOM.CALENDARIO = "C";
    settlement_withholding::Ldf96 p;
    p.run();
    EXPECT_EQ(p.DIASPAG, 60);
    EXPECT_EQ(p.DIASPRY, 300);
}
