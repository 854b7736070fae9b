// The benefit plans, called straight on Hugo Mejía's (E008) demo header on the transport
// subsidy's row (its own settings removed): the set chosen, a benefit given or calculated
// from a flexible salary (40,000 an hour, 8,400,000 a month, its salary part 70 %), the
// absences taken off once, the hours proration, the equality factor and the refund.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement_kit.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

class BenefitPlansTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // Two sets of the employee; the last one (B2) is his when the salary names none.
        ASSERT_TRUE(db().exec("INSERT INTO EMPB (CNSEMPB, EMPLEADO) VALUES ('B1', 'E008')"));
        ASSERT_TRUE(db().exec("INSERT INTO EMPB (CNSEMPB, EMPLEADO) VALUES ('B2', 'E008')"));
    }
    void set_row(const char* set, double value, const char* calculated) {
        ASSERT_TRUE(db().exec("DELETE FROM EMPC WHERE EMPLEADO = 'E008' AND CNSEMPB = '" +
                              std::string(set) + "'"));
        ASSERT_TRUE(
            db().exec("INSERT INTO EMPC (EMPLEADO, CNSEMPB, CONCEPTO, VALOR, PRIORIDAD, CALCULADO, "
                      "COND_PER, VALORLIQ) VALUES ('E008', '" +
                      std::string(set) + "', '0020', " + std::to_string(value) + ", 0, '" +
                      calculated + "', 0, 0)"));
    }
    // The buffers for the concept, the salary in force as the driver leaves it.
    void place(const Settings& settings, const char* salary_type, const char* set = "") {
        remove_lines();
        remove_settings("0020");
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '0020' AND VARIABLE_ IN "
                      "('TpVlrEMPC', 'TpVlrFijo', 'TpPorc', 'PorcSS')"));
        GLO.QCVR.free();
        for (const auto& [name, value] : settings) put_variable("0020", name, value);
        dates(make_date(11, 30, 2026), make_date(12, 11, 2026));
        position("0020");
        GLO.HSLTPSALARIO = salary_type;
        GLO.HSLCNMED = set;
        GLO.HSLPORCDESAL = 70;
        GLO.HSLFCT = 1;
        GLO.W_SALH_ACT = 40000;
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        GLO.F_INICIAL = make_date(12, 1, 2026);
        GLO.F_FINAL = make_date(12, 15, 2026);
        VSY.SAL_MIN_LEGA = 1500000;
        VSY.SAL_MIN_CONV = 1000000;
        VSY.SAL_MIN_EMPR = 1600000;
    }
    std::string line_of(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT CAST(VALOR AS BIGINT) FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{}");
        return v.empty() ? "none" : v;
    }
};

// A benefit given per employee: the set chosen, the value whole or shared among the
// month's periods (30 days of 15), a percentage (no value), no benefit for salary type "N".
TEST_F(BenefitPlansTest, ABenefitGiven) {
    set_row("B1", 300000, "0");
    set_row("B2", 400000, "");
    struct Case {
        const char* what;
        Settings settings;
        const char* salary_type;
        const char* set;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"the employee's last set", {}, "", "", "400000"},
        {"the flexible salary's set", {}, "F", "B1", "300000"},
        {"shared among the periods", {{"TpVlrFijo", "m"}}, "", "", "200000"},
        {"a percentage", {{"TpVlrEMPC", "P"}}, "", "", "none"},
        {"salary type N", {}, "N", "", "none"},
        {"a set without the concept", {}, "F", "B9", "none"},
        {"not paid", {{"Ldf:Npag", "S"}}, "", "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings, c.salary_type, c.set);
        LDF95();
        EXPECT_EQ(line_of("0020"), c.line);
        EXPECT_EQ(TBC.CONCEPTO.clip(), "0020");
    }
}

// A benefit calculated from the flexible salary: 8,400,000 less its salary part 5,880,000,
// the whole difference or a percentage, each salary within a cap in legal, conventional or
// company minimum wages.
TEST_F(BenefitPlansTest, ABenefitCalculated) {
    set_row("B1", 0, "1");
    struct Case {
        const char* what;
        Settings settings;
        const char* salary_type;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"the whole difference, no cap", {}, "F", "2520000"},
        {"half of it", {{"TpPorc", "V"}, {"PorcSS", "50"}}, "F", "1260000"},
        // 5 legal minimum wages, 7,500,000: 7,500,000 - 5,880,000
        {"a legal cap", {{"Ldf:SalariosTope", "legal"}, {"Ldf:NSalTope", "5"}}, "F", "1620000"},
        // 5 conventional ones, 5,000,000: both salaries capped alike
        {"a conventional cap",
         {{"Ldf:SalariosTope", "Convencional"}, {"Ldf:NSalTope", "5"}},
         "F",
         "none"},
        // 4.5 company minimum wages, 7,200,000
        {"a company cap",
         {{"Ldf:SalariosTope", "EMPRESA"}, {"Ldf:NSalTope", "4.5"}},
         "F",
         "1320000"},
        // no number of wages: one
        {"a company cap of one wage", {{"Ldf:SalariosTope", "empresa"}}, "F", "none"},
        {"not a flexible salary", {}, "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings, c.salary_type, "B1");
        LDF95();
        EXPECT_EQ(line_of("0020"), c.line);
    }
}

// An unpaid day (2 December) of the settlement's period comes off once: as a day of the
// calculated benefit (14 of 15), or, with an hours grouping, as 7 hours of the 77 settled
// (70 of 105) and not as a day; the hours capped at the period's with "Ldf:TopeHrs".
TEST_F(BenefitPlansTest, AbsencesComeOffOnce) {
    set_row("B1", 0, "1");
    ASSERT_TRUE(demo::put_absence_type(
        {"LNT", "Licencia que resta tiempo", "N", "S", "S", 7, 7, "", "", "", "", "", "S"}));
    ASSERT_TRUE(demo::put_absence({"E008", "LNT", "AUS-E008", make_date(12, 2, 2026), 7, 0, 7}));
    demo::SettlementLineRow l;
    l.header = header;
    l.employee = "E008";
    l.retired = make_date(12, 11, 2026);
    l.concept_code = "0001";
    l.value = 990000;
    const Settings absences = {{"Ldf:RestAPE", "S"}, {"Ldf:TipAu", "M"}};
    struct Case {
        const char* what;
        Settings settings;
        const char* line;
        double hours = 77;  // of the salary line
    };
    const Settings hours = {{"Ldf:Agrup_Cpt_BH", "LQOR"}};
    const std::vector<Case> cases = {
        {"as a day", absences, "2352000"},
        {"as hours", absences + hours, "1680000"},
        {"hours without absences", hours, "1848000"},
        // 120 hours settled against the period's 105
        {"more hours than the period's", hours, "2880000", 120},
        {"more hours, capped", hours + Settings{{"Ldf:TopeHrs", "S"}}, "2520000", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings, "F", "B1");
        l.hours = c.hours;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        LQD.clear();
        LDF95();
        EXPECT_EQ(line_of("0020"), c.line);
    }
}

// The equality factor instead of the set's benefit (also without a set): "P" the grossed-up
// salary's salary part for the period's days over 360, "M" and "S" by the factor in
// hundred-millionths (50,000,000: a half).
TEST_F(BenefitPlansTest, TheEqualityFactor) {
    struct Case {
        const char* what;
        Settings settings;
        const char* line;
    };
    const Settings half = {{"Ldf:Factor", "50000000"}};
    const std::vector<Case> cases = {
        // 8,400,000 / 30 % x 70 % = 19,600,000, x 15 / 360
        {"P", {{"Ldf:AplicFactIgu", "P"}}, "816667"},
        {"M", half + Settings{{"Ldf:AplicFactIgu", "M"}}, "9800000"},
        // 15 x 7 x 40,000 / 30 %, halved
        {"S", half + Settings{{"Ldf:AplicFactIgu", "S"}}, "7000000"},
        {"s is not applied", half + Settings{{"Ldf:AplicFactIgu", "s"}}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings, "N");
        LDF95();
        EXPECT_EQ(line_of("0020"), c.line);
    }
}

// A negative benefit (a salary part of 120 %) goes to the refund concept with the opposite
// type, which the row keeps; its code comes back. Without a refund concept, nothing.
TEST_F(BenefitPlansTest, ANegativeBenefitIsARefund) {
    set_row("B1", 0, "1");
    for (const bool refund : {false, true}) {
        SCOPED_TRACE(refund);
        place(refund ? Settings{{"Ldf:Cpto_Dev", "1020"}} : Settings{}, "F", "B1");
        GLO.HSLPORCDESAL = 120;
        const std::string type = TBC.TIPO.clip();
        LDF95();
        EXPECT_EQ(line_of("1020"), refund ? "1680000" : "none");
        EXPECT_EQ(line_of("0020"), "none");
        EXPECT_EQ(TBC.CONCEPTO.clip(), "0020");
        EXPECT_EQ(TBC.TIPO.clip(), refund ? "2" : type);
    }
}

// A hand-entered line stands.
TEST_F(BenefitPlansTest, AHandEnteredLineStands) {
    set_row("B2", 400000, "");
    place({}, "");
    LQD.VALOR = 5000;
    LDF95();
    EXPECT_EQ(line_of("0020"), "none");
}

}  // namespace
