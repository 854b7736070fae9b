// The base types over the payroll month: the month's base with the value of the vacation
// days in it, the non-salary excess over two fortnights, the deductions and the exempt
// share with and without a withholding profile, the advances, the bonus and the table
// revaluation.
#include <gtest/gtest.h>

#include <string>

#include "base_type_kit.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "demo/average.h"
#include "demo/incometax.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/errors.h"

namespace {

using namespace base_type_kit;
using rt::make_date;

class MonthBasesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("S78", "7801");  // salary
        grouping("N78", "7802");  // non-salary
        grouping("P78", "7803");  // what the month already took
        grouping("D78", "7805");  // deductions
        grouping("H78", "7804");  // the variable salary
        plain_result();
        PRF.clear();
    }
    void TearDown() override {
        PRF.clear();
        BaseTypeTest::TearDown();
    }
    // The two fortnights of December: 1,000,000 of salary in each, 2,000,000 of
    // non-salary pay in the first and 1,000,000 in the second, the second being computed.
    void two_fortnights(const char* employee = "E002") {
        reset(employee);
        second_fortnight();
        close_first_fortnight();
        accumulation("7801", 1000000);
        accumulation("7802", 2000000);
        line("7801", 1000000);
        line("7802", 1000000);
    }
    static void vacation(std::int16_t sequence, rt::Date leave, rt::Date back,
                         const char* state = "1") {
        demo::VacationRow v;
        v.employee = "E002";
        v.year = 2026;
        v.sequence = sequence;
        v.leave = leave;
        v.back = back;
        v.state = state;
        v.paid_year = "2026";
        v.paid_month = "11";
        v.paid_period = "2";
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
};

// The month's base plus the vacation days that fall in it, priced at the variable salary
// of the period the vacation was paid in: 2,100,000 for 210 hours of seven a day in the
// second fortnight of November, 30 days at 70,000.
TEST_F(MonthBasesTest, MonthBaseWithTheVacationDaysOfTheMonth) {
    variable("TpBase", "BM");
    variable("Agrup_Cpt_AC", "B090");
    variable("Agrup_Cpt_BH", "H78");
    struct Case {
        const char* name;
        rt::Date leave, back;
        const char* state;
        double days;
    } cases[] = {
        // Begun in November, back on Tuesday 8 December: the 1st to the 7th.
        {"empezadas el mes anterior", make_date(11, 25, 2026), make_date(12, 8, 2026), "1", 7},
        // The 20th to the return on the 30th: ten days.
        {"dentro del mes", make_date(12, 20, 2026), make_date(12, 30, 2026), "1", 10},
        // Still running at the month's end: the 24th to the 31st.
        {"pasan el mes", make_date(12, 24, 2026), make_date(1, 11, 2027), "1", 8},
        // A vacation not taken is not counted.
        {"estado 0", make_date(12, 20, 2026), make_date(12, 30, 2026), "0", 0},
        {"estado en blanco", make_date(12, 20, 2026), make_date(12, 30, 2026), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        line("7804", 2100000, 210, "11", "2");
        vacation(50, c.leave, c.back, c.state);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), cents(kBase + c.days * 70000), 0.001);
    }
    // Two vacations in the month: from the earlier leave to the later row's return.
    reset();
    line("7804", 2100000, 210, "11", "2");
    vacation(50, make_date(12, 2, 2026), make_date(12, 5, 2026));
    vacation(51, make_date(12, 20, 2026), make_date(12, 23, 2026));
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(kBase + 21 * 70000), 0.001);
    // Without a variable salary in the payment period only the month's base is paid.
    reset();
    vacation(50, make_date(12, 20, 2026), make_date(12, 30, 2026));
    LQ090();
    EXPECT_NEAR(recorded(kConcept), cents(kBase), 0.001);
}

// The non-salary pay above 40 % of the month's pay, over the two fortnights: 5,000,000 in
// all, 2,000,000 allowed, 1,000,000 over.
TEST_F(MonthBasesTest, NonSalaryExcessOverTheMonthsTwoFortnights) {
    variable("TpBase", "BNS");
    variable("Agrup_Cpt_AC", "S78");
    variable("Agrup_Cpt_NS", "N78");
    struct Case {
        const char* name;
        const char* employee;
        std::vector<std::pair<const char*, const char*>> variables;
        double taken;  // what the month's first fortnight already took
        const char* concept_code;
        const char* kind;
        double value;  // -1: nothing recorded
    } cases[] = {
        {"40 % por omisión", "E002", {}, 0, kConcept, "1", 1000000},
        {"PorcNS 4000", "E002", {{"PorcNS", "4000"}}, 0, kConcept, "1", 1000000},
        // 50 %: 2,500,000 allowed.
        {"PorcNS 5000", "E002", {{"PorcNS", "5000"}}, 0, kConcept, "1", 500000},
        // Under the cap: nothing.
        {"bajo el tope", "E002", {{"PorcNS", "7000"}}, 0, kConcept, "1", -1},
        {"menos lo tomado", "E002", {{"Agrup_Cpt_Pag", "P78"}}, 400000, kConcept, "1", 600000},
        // The month took more than the excess: the difference back under the refund
        // concept with the opposite type, or nothing without one.
        {"devolución",
         "E002",
         {{"Agrup_Cpt_Pag", "P78"}, {"CptDev", kOther}},
         1200000,
         kOther,
         "2",
         200000},
        {"sin concepto de devolución",
         "E002",
         {{"Agrup_Cpt_Pag", "P78"}},
         1200000,
         kOther,
         "2",
         -1},
        // Integral salary: 70 % of the salary counts, 1,400,000 of it; 4,400,000 in all,
        // 1,760,000 allowed.
        {"salario integral", "E004", {{"FactPrest", "S"}}, 0, kConcept, "1", 1240000},
        // Without "FactPrest" the integral salary counts whole.
        {"integral sin FactPrest", "E004", {}, 0, kConcept, "1", 1000000},
        // Formed in the month's last period: the second fortnight is.
        {"FinMes en el último periodo", "E002", {{"FinMes", "S"}}, 0, kConcept, "1", 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"PorcNS", "Agrup_Cpt_Pag", "CptDev", "FactPrest", "FinMes"})
            variable(name, "");
        for (const auto& [name, value] : c.variables) variable(name, value);
        two_fortnights(c.employee);
        if (c.taken > 0) accumulation("7803", c.taken);
        LQ090();
        EXPECT_NEAR(recorded(c.concept_code), c.value, 0.001);
        if (c.value >= 0) {
            EXPECT_EQ(value_of("SELECT TIPO_C FROM MLQ WHERE CONCEPTO = '" +
                               std::string(c.concept_code) + "'"),
                      c.kind);
        }
    }
    // The refund changes the current entry, a copy: the run's queue keeps the concept.
    for (const char* name : {"PorcNS", "FactPrest", "FinMes"}) variable(name, "");
    variable("Agrup_Cpt_Pag", "P78");
    variable("CptDev", kOther);
    two_fortnights();
    accumulation("7803", 1200000);
    GLO.TAB_C.free();
    GLO.TAB_C.add();
    LQ090();
    EXPECT_EQ(TBC.CONCEPTO.str(), kOther);
    ASSERT_TRUE(GLO.TAB_C.get(1));
    EXPECT_EQ(TBC.CONCEPTO.str(), kConcept);
    EXPECT_EQ(TBC.TIPO.str(), "1");
    GLO.TAB_C.free();
    variable("Agrup_Cpt_Pag", "");
    variable("CptDev", "");
    // "FinMes" in the first fortnight: not the month's last period, nothing even with an
    // excess.
    variable("FinMes", "S");
    reset();
    line("7801", 1000000);
    line("7802", 3000000);
    LQ090();
    EXPECT_EQ(recorded(kConcept), -1);
}

// The deductions capped at a share of the month's earnings (2,000,000), and the exempt
// share of the earnings net of the deductions (1,000,000), by the concept's percentages
// or, when blank, by the withholding profile the run left in the buffer.
TEST_F(MonthBasesTest, DeductionsAndExemptShareWithAndWithoutAProfile) {
    struct Case {
        const char* name;
        const char* base_type;
        std::vector<std::pair<const char*, const char*>> variables;
        double mandatory, exempt;  // PRF.PRC_OBL, PRF.PRC_DED; both 0: no profile row
        double deductions;
        double value;  // -1: nothing recorded
    } cases[] = {
        // No profile: 100 % of the earnings, the deductions pass whole.
        {"DED sin perfil", "DED", {}, 0, 0, 1000000, 1000000},
        {"DED con perfil", "DED", {}, 40, 25, 1000000, 800000},
        {"DED PorcDed", "DED", {{"PorcDed", "25"}}, 40, 25, 1000000, 500000},
        {"DED sin deducciones", "DED", {}, 0, 0, 0, -1},
        {"EXCE sin perfil", "EXCE", {{"TopeExc", "10000000"}}, 0, 0, 1000000, 1000000},
        {"EXCE con perfil", "EXCE", {{"TopeExc", "10000000"}}, 40, 25, 1000000, 250000},
        {"EXCE PorcExc",
         "EXCE",
         {{"TopeExc", "10000000"}, {"PorcExc", "10"}},
         40,
         25,
         1000000,
         100000},
        {"EXCE tope", "EXCE", {{"TopeExc", "50000"}}, 0, 0, 1000000, 50000},
        {"EXCE sin tope", "EXCE", {}, 0, 0, 1000000, -1},
        // Deductions above the earnings: a negative base, not posted.
        {"EXCE negativo", "EXCE", {{"TopeExc", "10000000"}}, 0, 0, 2500000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("TpBase", c.base_type);
        variable("Agrup_Cpt_AC", "S78");
        variable("Agrup_Cpt_DED", "D78");
        for (const char* name : {"PorcDed", "PorcExc", "TopeExc"}) variable(name, "");
        for (const auto& [name, value] : c.variables) variable(name, value);
        reset();
        second_fortnight();
        close_first_fortnight();
        accumulation("7801", 1000000);
        line("7801", 1000000);
        if (c.deductions > 0) {
            accumulation("7805", c.deductions * 0.3);
            line("7805", c.deductions * 0.7, 0, "12", "2", "2");
        }
        PRF.clear();
        PRF.PRC_OBL = c.mandatory;
        PRF.PRC_DED = c.exempt;
        LQ090();
        EXPECT_NEAR(recorded(kConcept), c.value, 0.001);
    }
}

// The advances since a start date, only with a bonus in the period; the bonus over its
// cap, or whole above the salary cap; a payment revalued at a table's percentage.
TEST_F(MonthBasesTest, AdvancesBonusAndTableRevaluation) {
    // Advances: 300,000 in March and 200,000 now, against a bonus of the period.
    grouping("A78", "7806");
    variable("TpBase", "DAN");
    variable("Agrup_Cpt_AC", "S78");
    variable("Agrup_Cpt_AN", "A78");
    reset();
    accumulation("7806", 300000, 0, 3, 1);
    line("7806", 200000);
    line("7801", 1000000);
    LQ090();
    EXPECT_NEAR(recorded(kConcept), 500000, 0.001);
    // From a start date after March only the period's advance.
    variable("F_IniAcu", std::to_string(make_date(6, 1, 2026).day_number()));
    reset();
    accumulation("7806", 300000, 0, 3, 1);
    line("7806", 200000);
    line("7801", 1000000);
    LQ090();
    EXPECT_NEAR(recorded(kConcept), 200000, 0.001);
    // No bonus in the period: nothing, advances or not.
    reset();
    line("7806", 200000);
    LQ090();
    EXPECT_EQ(recorded(kConcept), -1);

    // The bonus: 2,000,000 of earnings, a bonus of 900,000 over a cap of 500,000.
    variable("TpBase", "BONO");
    variable("Agrup_Cpt_BON", "N78");
    variable("TopeBon", "500000");
    struct Bonus {
        const char* salary_cap;
        double value;
    } bonuses[] = {
        {"3000000", 400000},  // earnings under the cap: the part over "TopeBon"
        {"2000000", 400000},  // exactly at the cap: still the part over it
        {"1999999", 900000},  // earnings above the cap: the whole bonus
        {"", -1},             // no cap: nothing
    };
    for (const Bonus& b : bonuses) {
        SCOPED_TRACE(b.salary_cap);
        variable("TopeSal", b.salary_cap);
        reset();
        second_fortnight();
        close_first_fortnight();
        accumulation("7801", 1000000);
        line("7801", 1000000);
        line("7802", 900000);
        LQ090();
        EXPECT_NEAR(recorded(kConcept), b.value, 0.001);
    }

    // Revaluation: 1,000,000 of November pay at 85 % is worth 1,176,470.59 at 100 %;
    // the table's 90 % gives 58,823.53 more.
    ASSERT_TRUE(demo::put_tax_bracket({"S7", 0, 1e12, {9000, 0, 0, 0}, {}}));
    grouping("V78", "7807");
    variable("TpBase", "SV");
    variable("Agrup_Cpt_AC", "V78");
    variable("TABLAIMP", "S7");
    variable("CptoPago", "S78");
    struct Revaluation {
        const char* share;
        const char* kind;
        double value;
    } revaluations[] = {
        {"", "", cents(1000000 / 0.85 * 0.9 - 1000000)},
        {"9000", "", -1},  // the table's own percentage: nothing
        // "ma": the current month's pay (2,000,000), upper-cased before it is compared.
        {"", "ma", cents(2000000 / 0.85 * 0.9 - 2000000)},
    };
    for (const Revaluation& r : revaluations) {
        SCOPED_TRACE(r.share);
        variable("PorcSal", r.share);
        variable("Tipsalario", r.kind);
        reset();
        second_fortnight();
        close_first_fortnight();
        accumulation("7801", 1000000, 0, 11, 2);
        accumulation("7801", 1000000);
        line("7801", 1000000);
        demo::NoveltyRow n;
        n.employee = "E002";
        n.concept_code = "7807";
        n.value = 50000;
        n.period = "2";
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        LQ090();
        exec("DELETE FROM NVN WHERE CONCEPTO = '7807'");
        EXPECT_NEAR(recorded(kConcept), r.value, 0.001);
    }
}

}  // namespace
