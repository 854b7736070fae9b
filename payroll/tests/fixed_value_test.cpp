// The fixed monthly value on the demo company's people: the equality factor's share of the
// salary, prorated by a grouping's hours and by the days of entry and retirement, and day
// 31 paid apart when the employee leaves for vacation in the period.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "payroll/policies/fixed/lq010.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

class FixedValueTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9910";
        c.description = "Valor fijo mensual";
        c.pay_policy = "LQ010";
        ASSERT_TRUE(demo::put_concept(c));
        // 10 % (the factor is divided by 100,000,000 and taken as a percentage) of the
        // salary's flexible part, on the hourly salary in force.
        variable("AplicFactIgu", "S");
        variable("Factor", "1000000000");
        variable("MnjSalario", "70");
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9910", name, value);
    }
    // The employee in the fortnight on a flexible salary of 10,000 an hour, 70 % of it
    // salary: the factor's share of a fortnight is 10 % of 30 % of 1,050,000, 31,500.
    void ready(const char* employee, const char* prd = "1", double salary_share = 70) {
        period(prd);
        prepare(employee, "9910");
        TNM.DIAS_P = 15;
        GLO.W_SALH_ACT = 10'000;
        GLO.HSLTPSALARIO = "F";
        GLO.HSLPORCDESAL = salary_share;
    }
    void TearDown() override {
        GLO.HSLTPSALARIO = "";
        GLO.HSLPORCDESAL = 100;
        PolicyTest::TearDown();
    }
    double recorded(const char* concept_code = "9910") const {
        return testkit::recorded_value(concept_code);
    }
    // A line of the employee's results so far, for the grouping's hours.
    static void result_line(const char* concept_code, double hours) {
        testkit::record_line(concept_code, hours * 10'000, hours);
    }
};

TEST_F(FixedValueTest, TheEqualityFactorIsAShareOfTheSalarysFlexiblePart) {
    EXPECT_EQ(find_policy("lq010"), &LQ010);
    struct Case {
        const char* situation;
        const char* factor;
        const char* salary_rule;
        double share;
        double paid;  // -1: nothing posted
    };
    const Case cases[] = {
        {"the hourly salary in force", "1000000000", "70", 70, 31'500},
        // The hourly salary at 100 %: 10,000 / 0.7 an hour.
        {"the hourly salary at 100 %", "1000000000", "", 70, 45'000},
        // A blank factor is 1 %.
        {"no factor", "", "70", 70, 3'150},
        // All of the flexible salary is salary: no part to share.
        {"a flexible salary wholly salary", "1000000000", "70", 100, -1},
        // Without a percentage the hourly salary stays, with a line whatever "Debug" says.
        {"a flexible salary without percentage", "1000000000", "", 0, 105'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("Factor", c.factor);
        variable("MnjSalario", c.salary_rule);
        ready("E011", "1", c.share);
        LQ010();
        EXPECT_NEAR(recorded(), c.paid, 0.5);
    }
    EXPECT_TRUE(
        trace_has(" Empleado Con Flexible Sin % DESALARIZACION Se calcula con el HSL E011"));
    // An ordinary salary has no percentage: the factor's share of all of it.
    ready("E011");
    GLO.HSLTPSALARIO = "N";
    GLO.HSLPORCDESAL = 100;
    LQ010();
    EXPECT_NEAR(recorded(), 105'000, 0.005);
    // Without "AplicFactIgu" the template pays, and E011 has none.
    variable("AplicFactIgu", "");
    ready("E011");
    LQ010();
    EXPECT_EQ(recorded(), -1);
}

// The grouping's hours against the fortnight's 105: above them the value rises unless
// "TopeHrs" caps them; "LimitaHrs_Tnm" caps at the month's 210 only.
TEST_F(FixedValueTest, TheValueFollowsTheGroupingsHours) {
    run_kit::put_grouping_entry("BH10", "0001");
    variable("Agrup_Cpt_BH", "BH10");
    struct Case {
        double hours;
        const char* cap;
        const char* month_cap;
        double paid;
    };
    const Case cases[] = {
        {84, "", "", 25'200},   {105, "", "", 31'500},  {120, "", "", 36'000},
        {120, "S", "", 31'500}, {120, "", "S", 36'000}, {240, "", "S", 63'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + " TopeHrs '" + c.cap + "' LimitaHrs_Tnm '" +
                     c.month_cap + "'");
        variable("TopeHrs", c.cap);
        variable("LimitaHrs_Tnm", c.month_cap);
        ready("E011");
        result_line("0001", c.hours);
        LQ010();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
    // A time base of 0 hours: nothing, and a line naming the routine.
    ready("E011");
    TNM.HRS_DIA = 0;
    result_line("0001", 105);
    LQ010();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(trace_has("LQ010 PROPORCION divisor 0: no pagado EMPLEADO E011 Concepto 9910"));
}

// "Ctl_Ing" "S": a day of the value is a fifteenth of the fortnight's; the days before an
// entry and from a retirement are not paid, and a first payroll adds the days since the
// seniority date.
TEST_F(FixedValueTest, TheDaysOfEntryAndRetirement) {
    variable("Ctl_Ing", "S");
    const double day = 31'500.0 / 105 * 7;  // 2,100
    // Elena Castro, hired on Monday 21 December: 15 - 5 days.
    ready("E005", "2");
    EMP.IND_P_LIQ = "1";
    LQ010();
    EXPECT_NEAR(recorded(), 10 * day, 0.005);
    // Hugo Mejía, retired on Friday 11 December: the 11th to the 15th are not paid.
    ready("E008", "1");
    EMP.IND_P_LIQ = "1";
    LQ010();
    EXPECT_NEAR(recorded(), 10 * day, 0.005);
    // Felipe Díaz, paid before: no entry in the period, the value whole.
    ready("E006", "2");
    EMP.IND_P_LIQ = "1";
    LQ010();
    EXPECT_NEAR(recorded(), 31'500, 0.005);
    // His first payroll: the days since 1 April 2023 in months of 30 days are added.
    ready("E006", "2");
    EMP.IND_P_LIQ = "";
    LQ010();
    EXPECT_NEAR(recorded(), (15 + 1335) * day, 0.005);
    // Without the control the hire is not looked at.
    variable("Ctl_Ing", "");
    ready("E005", "2");
    LQ010();
    EXPECT_NEAR(recorded(), 31'500, 0.005);
}

// Leaving for vacation in a period of a month of 31 days: one day of the value more, under
// the concept "CptDia31".
TEST_F(FixedValueTest, DayThirtyOneOfAVacationLeave) {
    variable("MnjDia31", "C");
    variable("CptDia31", "9911");
    for (int vacation : {2, 0, 1}) {
        SCOPED_TRACE(vacation);
        ready("E011", "2");
        GLO.W_VAC = static_cast<std::uint8_t>(vacation);
        LQ010();
        EXPECT_NEAR(recorded(), 31'500, 0.005);
        EXPECT_NEAR(recorded("9911"), vacation == 2 ? 2'100 : -1, 0.005);
    }
    EXPECT_EQ(TBC.CONCEPTO.str(), "9910");
    // A leave in a month of 30 days.
    ready("E011", "2");
    GLO.F_INICIAL = rt::make_date(11, 16, 2026);
    GLO.F_FINAL = rt::make_date(11, 30, 2026);
    GLO.W_VAC = 2;
    LQ010();
    EXPECT_EQ(recorded("9911"), -1);
}

// A reported novelty: posted as reported, unless "MnjNovRep" combines it with the value (a
// percentage of it, or added with "TpReportado" "V"); a condition that fails keeps it.
TEST_F(FixedValueTest, AReportedValueAndThePeriodCondition) {
    struct Case {
        const char* combine;
        const char* kind;
        double paid;
    };
    const Case cases[] = {{"", "", 50}, {"S", "", 15'750}, {"S", "V", 31'550}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("MnjNovRep '") + c.combine + "' TpReportado '" + c.kind + "'");
        variable("MnjNovRep", c.combine);
        variable("TpReportado", c.kind);
        ready("E011");
        TabNEntry n;
        n.CONCEPTO = "9910";
        n.VALOR = 50;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = 1;
        LQ010();
        EXPECT_NEAR(recorded(), c.paid, 0.005);
    }
    variable("MnjNovRep", "");
    // The third condition is not marked: only a leave for vacation in the period with "I".
    variable("N_Con_Per", "3");
    variable("RestVac", "I");
    for (int vacation : {0, 2}) {
        ready("E011");
        GLO.W_VAC = static_cast<std::uint8_t>(vacation);
        LQ010();
        EXPECT_NEAR(recorded(), vacation == 2 ? 31'500 : -1, 0.005) << vacation;
    }
    // "Npag" "S" computes nothing.
    variable("N_Con_Per", "");
    variable("Npag", "S");
    ready("E011");
    LQ010();
    EXPECT_EQ(recorded(), -1);
}

// The lost days: the value per day of the period's days, paid for the days left after the
// absences, incapacities and vacations counted and the days before a late entry.
TEST_F(FixedValueTest, LostDaysLeaveTheValueOfTheDaysLeft) {
    struct Case {
        const char* situation;
        const char* employee;
        const char* prd;
        const char* kinds;     // "TipoDiasRest"
        const char* ordinary;  // "TpOrdinario"
        const char* month;     // "Revisames"
        const char* entry;     // "Ctl_Ing"
        double value;
    };
    // Inés Vargas's incapacity of 3 to 5 December, Jorge Niño's 2 days of unpaid leave in
    // the first fortnight, Elena Castro hired on the 21st of the second: 30,000 over 15 days.
    const Case cases[] = {
        {"incapacities", "E009", "1", "I", "", "", "", 24'000},
        {"all three", "E009", "1", "T", "", "", "", 24'000},
        {"absences and incapacities", "E009", "1", "AI", "P", "", "", 24'000},
        {"absences only", "E009", "1", "A", "", "", "", 30'000},
        {"vacations only", "E009", "1", "V", "", "", "", 30'000},
        {"no kind of lost day", "E009", "1", "X", "", "", "", 30'000},
        {"the unpaid leave", "E010", "1", "A", "", "", "", 26'000},
        // The month's 210 hours are 30 days of 7: 1,000 a day.
        {"over the month's days", "E009", "1", "T", "M", "", "", 27'000},
        // The month's range finds the first fortnight's incapacity in the second.
        {"the month's range", "E009", "2", "I", "", "M", "", 24'000},
        {"the period's range", "E009", "2", "I", "", "", "", 30'000},
        // 16 to 21 December: 5 days outside the employment.
        {"a late entry", "E005", "2", "X", "", "", "A", 20'000},
        {"a late entry not controlled", "E005", "2", "X", "", "", "S", 30'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("TipoDiasRest", c.kinds);
        variable("TpOrdinario", c.ordinary);
        ready(c.employee, c.prd);
        // The month's span, as the run sets it.
        GLO.F_I = rt::make_date(12, 1, 2026);
        GLO.F_F = rt::make_date(12, 31, 2026);
        fixed_value::Lq010 call;
        call.TBC_.REVISAMES = c.month;
        call.TBC_.CTL_ING = c.entry;
        GLO.W_VLR_LIQ = 30'000;
        call.RESTAUSINCVAC();
        EXPECT_NEAR(GLO.W_VLR_LIQ, c.value, 1e-6);
    }
    // No days in the period: no value per day, and a line naming the routine.
    variable("TipoDiasRest", "T");
    variable("TpOrdinario", "Z");
    ready("E009", "1");
    fixed_value::Lq010 call;
    GLO.W_VLR_LIQ = 30'000;
    call.RESTAUSINCVAC();
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_TRUE(trace_has("LQ010 RESTAUSINCVAC divisor 0"));
}

// Vacation days by day type over two vacation ranges of the period: both are counted, and
// the vacation state is the same after the count.
TEST_F(FixedValueTest, VacationDaysOverTwoRanges) {
    variable("TipoDiasRest", "V");
    variable("TpOrdinario", "");
    ready("E001", "1");
    // 2 to 4 and 7 to 10 December: the working days ("H") are the 2nd, 3rd, 4th, 7th, 9th
    // and 10th (the 8th is a holiday).
    GLO.W_VAC = 9;
    GLO.GLOQVAC.free();
    const rt::Date ranges[][2] = {{rt::make_date(12, 2, 2026), rt::make_date(12, 5, 2026)},
                                  {rt::make_date(12, 7, 2026), rt::make_date(12, 11, 2026)}};
    for (const auto& r : ranges) {
        GloqvacEntry e;
        e.W_VAC = 2;
        e.F_SAL_R = r[0];
        e.F_REG_R = r[1];
        GLO.GLOQVAC.buffer = e;
        GLO.GLOQVAC.add();
    }
    struct Case {
        const char* types;  // "TiposdeDias"
        double days;
    };
    // The holiday's type counted too adds the 8th.
    const Case cases[] = {{"H", 6}, {"HF", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TiposdeDias '") + c.types + "'");
        variable("TiposdeDias", c.types);
        fixed_value::Lq010 call;
        GLO.W_VLR_LIQ = 30'000;
        call.RESTAUSINCVAC();
        EXPECT_NEAR(call.wDiaVac, c.days, 1e-9);
        EXPECT_NEAR(GLO.W_VLR_LIQ, 2'000 * (15 - c.days), 1e-6);
        EXPECT_EQ(GLO.W_VAC, 9);
    }
    GLO.GLOQVAC.free();
    GLO.W_VAC = 0;
}

// The counting range moved by the period condition: to the calendar month, its 31st outside
// and February to its last day.
TEST_F(FixedValueTest, TheCountingRangeOfTheCondition) {
    variable("VerificaConper", "N");
    variable("BusIncPrdAnt", "S");
    variable("TipodeDiasInc", "M");
    ready("E001", "2");
    struct Case {
        rt::Date period_end;
        rt::Date from, to;
    };
    const Case cases[] = {
        {rt::make_date(12, 31, 2026), rt::make_date(12, 1, 2026), rt::make_date(12, 30, 2026)},
        {rt::make_date(2, 29, 2028), rt::make_date(2, 1, 2028), rt::make_date(2, 29, 2028)},
        {rt::make_date(2, 28, 2027), rt::make_date(2, 1, 2027), rt::make_date(2, 28, 2027)},
    };
    const rt::Date kept = GLO.F_FINAL;
    for (const Case& c : cases) {
        fixed_value::Lq010 call;
        call.N_CON_PER = 1;
        GLO.F_FINAL = c.period_end;
        call.CONDICIONADOR();
        EXPECT_EQ(call.FINICIAL, c.from);
        EXPECT_EQ(call.FFINAL, c.to);
    }
    GLO.F_FINAL = kept;
    // Without a condition on the concept or the template line the range stays.
    fixed_value::Lq010 call;
    call.FINICIAL = GLO.F_INICIAL;
    call.FFINAL = GLO.F_FINAL;
    call.CONDICIONADOR();
    EXPECT_EQ(call.FINICIAL, GLO.F_INICIAL);
    EXPECT_EQ(call.FFINAL, GLO.F_FINAL);
}

// The benefits template: the concept's line of the employee's template in force.
class BenefitsTemplateTest : public FixedValueTest {
  protected:
    void SetUp() override {
        FixedValueTest::SetUp();
        variable("AplicFactIgu", "");
        variable("MnjSalario", "");
    }
    void TearDown() override {
        GLO.HSLCNMED = "";
        GLO.W_F_CAMBIO = rt::Date{};
        RUVAK::MOD.HSLCNSEMPBA = "";
        RUVAK::MOD.QPROMA.free();
        FixedValueTest::TearDown();
    }
    void line(const char* employee, const char* number, double value, const char* computed = "",
              double budget = 0) {
        exec("INSERT INTO EMPB (CNSEMPB, EMPLEADO) VALUES ('" + std::string(number) + "', '" +
             employee + "')");
        exec(
            "INSERT INTO EMPC (EMPLEADO, CNSEMPB, CONCEPTO, VALOR, CALCULADO, VALORLIQ) VALUES ('" +
            std::string(employee) + "', '" + number + "', '9910', " + std::to_string(value) +
            ", '" + computed + "', " + std::to_string(budget) + ")");
    }
    // E011 on a flexible salary whose template in force is "PB1".
    void flexible(const char* prd = "1") {
        ready("E011", prd, 70);
        GLO.HSLCNMED = "PB1";
        GLO.F_I = rt::make_date(12, 1, 2026);
        GLO.F_F = rt::make_date(12, 31, 2026);
    }
};

// The indicated value of the line; an ordinary salary has no template, and a missing line
// is told whatever "Debug" says.
TEST_F(BenefitsTemplateTest, TheIndicatedValueOfTheLine) {
    line("E011", "PB1", 300'000);
    flexible();
    LQ010();
    EXPECT_NEAR(recorded(), 300'000, 0.005);
    // A monthly amount over the month's two periods (31 days of fortnights of 15).
    variable("TpVlrFijo", "M");
    flexible();
    LQ010();
    EXPECT_NEAR(recorded(), 150'000, 0.005);
    variable("TpVlrFijo", "");
    // The percentage mode computes nothing.
    variable("TpVlrEMPC", "P");
    flexible();
    LQ010();
    EXPECT_EQ(recorded(), -1);
    variable("TpVlrEMPC", "");
    // Salary type "N": nothing, without a line.
    flexible();
    GLO.HSLTPSALARIO = "N";
    LQ010();
    EXPECT_EQ(recorded(), -1);
    EXPECT_FALSE(trace_has(" Error EMPC Empleado "));
    // Another template number without the concept's line.
    flexible();
    GLO.HSLCNMED = "PB9";
    LQ010();
    EXPECT_EQ(recorded(), -1);
    EXPECT_TRUE(trace_has(" Error EMPC Empleado E011 LOC:HSLCNMED PB9 TBC:CONCEPTOO 9910"));
    // The line looked up under another concept.
    exec("UPDATE EMPC SET CONCEPTO = '9912' WHERE EMPLEADO = 'E011'");
    variable("CptEMPC", "9912");
    flexible();
    LQ010();
    EXPECT_NEAR(recorded(), 300'000, 0.005);
}

// The achievement bonus of an integral salary: the reported amount against the line's
// budget, paid from the minimum achievement on at the line's weight of the period's salary.
TEST_F(BenefitsTemplateTest, TheAchievementBonusAtAndUnderItsMinimum) {
    line("E004", "ZB1", 10, "", 1'000);
    line("E004", "ZB2", 20, "", 1'000);
    struct Case {
        double achieved;
        double paid;
    };
    // The last template number wins (the demo's "PB-E004" sorts first): a weight of 20 % of
    // 1,050,000 at the achievement.
    const Case cases[] = {
        {950, 1'050'000 * 0.95 * 0.20}, {949, -1}, {1'200, 1'050'000 * 1.2 * 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achieved);
        ready("E004", "1", 95);
        GLO.HSLTPSALARIO = "I";
        TabNEntry n;
        n.CONCEPTO = "9910";
        n.VALOR = c.achieved;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = 1;
        LQ010();
        EXPECT_NEAR(recorded(), c.paid, 0.5);
    }
    // Without a reported amount nothing is computed.
    ready("E004", "1", 95);
    GLO.HSLTPSALARIO = "I";
    LQ010();
    EXPECT_EQ(recorded(), -1);
}

// The calculated benefit of a flexible salary: the percentage of the part of the capped
// salary above its salary share.
TEST_F(BenefitsTemplateTest, TheCalculatedBenefitNeedsItsCap) {
    line("E011", "PB1", 0, "1");
    variable("TpPorc", "V");
    variable("PorcSS", "4");
    flexible();
    LQ010();
    EXPECT_EQ(recorded(), -1);
    // A cap of 25 minimum wages above the monthly salary at 100 %, 3,000,000 (10,000 an hour
    // is its 70 %): 4 % of the 900,000 above the salary share is 36,000.
    for (const char* wage : {"legal", "Legal "}) {
        SCOPED_TRACE(wage);
        variable("SalariosTope", wage);
        variable("NSalTope", "25");
        flexible();
        LQ010();
        EXPECT_NEAR(recorded(), 36'000, 0.005);
    }
}

// A salary change inside the period: the old template's line for the days before it, the
// current one's from it.
TEST_F(BenefitsTemplateTest, ASalaryChangeSplitsTheValue) {
    line("E011", "PB0", 150);
    line("E011", "PB1", 300);
    flexible();
    GLO.W_F_CAMBIO = rt::make_date(12, 9, 2026);
    RUVAK::MOD.HSLCNSEMPBA = "PB0";
    LQ010();
    // 8 days at 10 and 7 at 20.
    EXPECT_NEAR(recorded(), 220, 0.005);
    // Without the old line the days before count 0, with a line whatever "Debug" says.
    flexible();
    GLO.W_F_CAMBIO = rt::make_date(12, 9, 2026);
    RUVAK::MOD.HSLCNSEMPBA = "PB7";
    LQ010();
    EXPECT_NEAR(recorded(), 140, 0.005);
    EXPECT_TRUE(
        trace_has(" Para el concepto 9910 pantilla anterior no encontrada "
                  "GLO:HSLCNSEMPBA PB7"));
}

// The cap moves the value to the recorded concept once the salary reaches it; the
// arithmetic average keeps the concept at the average or at the whole value.
TEST_F(BenefitsTemplateTest, TheCapAndTheArithmeticAverage) {
    line("E011", "PB1", 300);
    variable("CptGrabado", "9911");
    variable("MnjTope", "G");
    variable("TpTope", "S");
    variable("SalariosTope", "Legal");
    variable("NSalTope", "2");
    // The salary at 100 % is 3,000,000: at two minimum wages of 1,500,000 it reaches the cap.
    for (const auto& [minimum, moved] :
         std::vector<std::pair<double, bool>>{{1'500'000, true}, {1'500'001, false}}) {
        SCOPED_TRACE(minimum);
        flexible();
        VSY.SAL_MIN_LEGA = minimum;
        LQ010();
        EXPECT_NEAR(recorded(moved ? "9911" : "9910"), 300, 0.005);
        EXPECT_EQ(recorded(moved ? "9910" : "9911"), -1);
    }
    variable("MnjTope", "");
    variable("RftePromedio", "S");
    for (const auto& [rest, kept] :
         std::vector<std::pair<const char*, double>>{{"R", 100}, {"", 300}}) {
        SCOPED_TRACE(rest);
        variable("RftePromResto", rest);
        flexible();
        RUVAK::MOD.QPROMA.free();
        RUVAK::MOD.QPROMA.buffer.CONCEPTO = "9910";
        RUVAK::MOD.QPROMA.buffer.PROMARIT = 100;
        RUVAK::MOD.QPROMA.add();
        LQ010();
        EXPECT_NEAR(recorded("9911"), 200, 0.005);
        EXPECT_NEAR(recorded(), kept, 0.005);
    }
}

// The line's own period condition: a failed one pays nothing without a vacation rule; the
// cap measured on a grouping's value ("TpTope" other than "S").
TEST_F(BenefitsTemplateTest, TheLinesConditionAndTheCapOnAGrouping) {
    line("E011", "PB1", 300);
    // Condition 9 is blank in every period of the demo.
    exec("UPDATE EMPC SET COND_PER = 9 WHERE EMPLEADO = 'E011'");
    flexible();
    LQ010();
    EXPECT_EQ(recorded(), -1);
    exec("UPDATE EMPC SET COND_PER = 0 WHERE EMPLEADO = 'E011'");
    run_kit::put_grouping_entry("AS10", "0001");
    variable("CptGrabado", "9911");
    variable("MnjTope", "G");
    variable("AgrSalario", "AS10");
    variable("SalariosTope", "Legal");
    variable("NSalTope", "1");
    for (const auto& [grouping, moved] :
         std::vector<std::pair<double, bool>>{{2'000'000, true}, {1'999'999, false}}) {
        SCOPED_TRACE(grouping);
        flexible();
        VSY.SAL_MIN_LEGA = 2'000'000;
        result_line("0001", 0);
        GLO.QMLQ.entry(GLO.QMLQ.records()).VALOR = grouping;
        LQ010();
        EXPECT_NEAR(recorded(moved ? "9911" : "9910"), 300, 0.005);
    }
}

}  // namespace
