// The advance taken back by the final settlement of Hugo Mejía (E008): the part for the
// days from the retirement to the end of the period the advance covered, the whole advance
// of the retirement month unless it was already deducted, and the cases that take nothing.
#include <string>
#include <utility>
#include <vector>

#include "data/tables/lqd.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using Settings = std::vector<std::pair<std::string, std::string>>;

// A day of 2026 as the decimal text of its day number, the form in which the cases below store
// their date settings.
std::string day(long month, long d) {
    return std::to_string(make_date(month, d, 2026).day_number());
}

// SetUp gives E008 an advance of 300,000 under concept 1065 in November's second period; settle()
// then runs the policy as concept 1060, and the test compares the lines it leaves.
class AdvanceSettlementTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        ASSERT_TRUE(demo::put_grouping({"ANTI", "1065", "Anticipos"}));
        ASSERT_TRUE(demo::put_grouping({"DANT", "1066", "Anticipos descontados"}));
        accumulated("1065", 300000, "2");
        // Retired on 20 November, the retirement day counting.
        dates(make_date(11, 15, 2026), make_date(11, 20, 2026));
    }
    // The employee and the month are fixed, so a caller varies only the concept, the value and the
    // period: the advance sits in period 2, its later deduction in period 1.
    void accumulated(const char* concept_code, double value, const char* period) {
        demo::AccumulationRow a;
        a.employee = "E008";
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "11";
        a.period = period;
        a.value = value;
        a.hours_per_day = 8;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    // Replaces all the settings of 1060, so that nothing carries over from the previous case. A
    // nonzero hand_value plays the amount of a line entered by hand. A failed ASSERT in here ends
    // only this helper, not the test that called it.
    void settle(const Settings& settings, double hand_value = 0) {
        remove_settings("1060");
        for (const auto& [name, value] : settings) {
            const bool plain = name == "Ldf:TipoCPT" || name == "Ldf:Npag";
            ASSERT_TRUE(demo::put_concept_variable(
                {"1060", plain ? "NO" : "AG", plain ? "NO" : "AG", name, value}));
        }
        // Drops the settings query already held, so that the policy reads the rows just written.
        GLO.QCVR.free();
        position("1200");
        // Must follow position(), which was given 1200: from here on the policy looks up its
        // settings and writes its line under 1060.
        GLO.TAB_C.buffer.CONCEPTO = "1060";
        LQD.VALOR = hand_value;
        LDF93();
    }
};

TEST_F(AdvanceSettlementTest, TheAdvanceIsTakenBackWholeOrForTheDaysNotWorked) {
    const Settings fortnight = {
        {"Ldf:AgrupAnticipo", "ANTI"},     {"Ldf:TipCld", "C"},
        {"Ldf:FINIbsqAcu", day(11, 1)},    {"Ldf:FfNIbsqAcu", day(11, 30)},
        {"Ldf:FPagAnticipo", day(11, 16)}, {"Ldf:FfINAnticipo", day(11, 30)}};
    // Works on a copy, so fortnight stays as it is for the next case. A name already present is
    // overwritten instead of appended, which keeps one value per setting; a new name goes at the
    // end.
    const auto with = [](Settings s, std::vector<std::pair<std::string, std::string>> more) {
        for (auto& m : more) {
            bool replaced = false;
            for (auto& e : s) {
                if (e.first == m.first) {
                    e.second = m.second;
                    replaced = true;
                }
            }
            if (!replaced) s.push_back(m);
        }
        return s;
    };
    struct Case {
        const char* what;
        Settings settings;
        std::string expected;
    };
    // An empty expected text means no line. From 16 to 30 November there are 15 days by the
    // commercial and by the calendar count alike, so "C" and "J" both give 300,000 / 15 x 11 =
    // 220,000.
    const std::vector<Case> cases = {
        // 300,000 over 15 commercial days, 11 days from the 20th to the 30th.
        {"the days not worked", fortnight, "1060 0.0 220000.0 0.0"},
        {"calendar days", with(fortnight, {{"Ldf:TipCld", "J"}}), "1060 0.0 220000.0 0.0"},
        {"the whole advance of the retirement month",
         with(fortnight,
              {{"Ldf:TipoCPT", "p"}, {"Ldf:FINIbsqAcu", "99"}, {"Ldf:FPagAnticipo", "99"}}),
         "1060 0.0 300000.0 0.0"},
        {"a covered period that ended before the retirement",
         with(fortnight, {{"Ldf:FfINAnticipo", day(11, 15)}}), ""},
        {"an advance paid on the retirement date",
         with(fortnight, {{"Ldf:FPagAnticipo", day(11, 20)}}), ""},
        {"no advance grouping", with(fortnight, {{"Ldf:AgrupAnticipo", ""}}), ""},
        {"a lower-case npag computes", with(fortnight, {{"Ldf:Npag", "s"}}),
         "1060 0.0 220000.0 0.0"},
        {"an upper-case npag does not", with(fortnight, {{"Ldf:Npag", "S"}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        settle(c.settings);
        EXPECT_EQ(lines(), c.expected);
    }
    // Already deducted in the covered month: the whole advance is not taken again.
    accumulated("1066", 300000, "1");
    remove_lines();
    // The same settings took 300,000 in the table above; the difference is "DANT", whose concept
    // 1066 now holds 300,000 for November, so nothing is left to take.
    settle(with(fortnight, {{"Ldf:TipoCPT", "P"},
                            {"Ldf:FINIbsqAcu", "99"},
                            {"Ldf:FPagAnticipo", "99"},
                            {"Ldf:AgrupDAnticipos", "DANT"}}));
    EXPECT_EQ(lines(), "");
    // A hand-entered line stands.
    settle(fortnight, 5000);
    // The 5,000 was put only in the line buffer, not in the table, so an empty result shows that
    // the policy added nothing, where the same settings gave 220,000 before.
    EXPECT_EQ(lines(), "");
}

}  // namespace
