// The frame most policies share: the period condition and the vacation rule that decide
// whether the concept is computed, the reported and pending novelties taken first, and the
// posting of a positive result through the restriction step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/shared.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

// A policy on the frame whose computation is a fixed 1,000 with 7 hours.
class FixedPolicy : public policy::Frame {
  public:
    explicit FixedPolicy(const char* code = "LQ011", double value = 1000)
        : policy::Frame(code), value_(value) {}
    bool computed = false;
    bool posted = false;
    bool MVTLIQ() override {
        posted = true;
        return policy::Frame::MVTLIQ();
    }

  protected:
    void compute() override {
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) return;
        computed = true;
        GLO.W_VLR_LIQ += value_;
        GLO.W_HRS_LIQ += 7;
    }

  private:
    double value_;
};

class PolicyFrameTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9901";
        c.description = "Concepto del marco";
        c.kind = "1";
        c.pay_policy = "LQ011";
        ASSERT_TRUE(demo::put_concept(c));
        RUVAK::MOD.N_RCALL = 0;
    }
    void TearDown() override {
        RUVAK::MOD.N_RCALL = 0;
        PolicyTest::TearDown();
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9901", name, value);
    }
    void mark_condition_3(const char* mark) {
        exec(std::string("UPDATE CPR SET CON_PER_03 = '") + mark +
             "' WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' AND PERIODO = '1'");
        GLO.QCPR.free();
    }
    // E001 in the first fortnight with the given vacation state.
    void ready(std::uint8_t vacation = 0) {
        period("1");
        prepare("E001", "9901");
        GLO.W_VAC = vacation;
    }
    double recorded() const { return testkit::recorded_value("9901"); }
    void add_range(std::uint8_t state, rt::Date leave, rt::Date back) {
        GloqvacEntry r;
        r.F_SAL_R = leave;
        r.F_REG_R = back;
        r.W_VAC = state;
        GLO.GLOQVAC.buffer = r;
        GLO.GLOQVAC.add();
    }
};

TEST_F(PolicyFrameTest, ThePeriodConditionAndTheVacationRule) {
    struct Case {
        const char* n_con_per;  // "" missing
        const char* marked;     // the period's third condition
        const char* rest_vac;
        std::uint8_t vacation;
        bool computed;
    };
    const Case cases[] = {
        {"", "", "", 0, true},     // no condition: always
        {"0", "", "N", 2, true},   // 0 is no condition
        {"11", "", "", 1, true},   // outside 1 to 10: always
        {"3", "S", "", 0, true},   // marked
        {"3", "", "", 2, false},   // not marked, no rule
        {"3", "", "N", 2, false},  // not marked, "N"
        {"3", "", "I", 2, true},   // "I": the employee leaves in the period
        {"3", "", "I", 1, false},  // on vacation the whole period
        {"3", "", "I", 0, false},  // no vacation
        {"3", "", "i", 2, true},   // upper-cased
        {"3", "", "E", 1, true},   // "E": the whole period on vacation
        {"3", "", "E", 2, false},  //
        {"3", "", "E", 0, false},  //
        {"3", "", "S", 0, true},   // another letter: always
        {"3", "", "X", 3, true},   //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("N_Con_Per '") + c.n_con_per + "' marked '" + c.marked +
                     "' RestVac '" + c.rest_vac + "' state " + std::to_string(c.vacation));
        variable("N_Con_Per", c.n_con_per);
        variable("RestVac", c.rest_vac);
        mark_condition_3(c.marked);
        ready(c.vacation);
        FixedPolicy p;
        p.run();
        EXPECT_EQ(p.computed, c.computed);
        EXPECT_EQ(recorded(), c.computed ? 1000 : -1);
        EXPECT_EQ(GLO.W_VAC, c.vacation);
    }
}

// Several vacation ranges: one accepted range is enough; afterwards the state is 9 again
// and the dates are the last range's.
TEST_F(PolicyFrameTest, SeveralVacationRangesNeedOneAcceptedRange) {
    variable("N_Con_Per", "3");
    variable("RestVac", "I");
    struct Case {
        std::vector<std::uint8_t> states;
        bool computed;
    };
    const Case cases[] = {{{3, 2}, true}, {{3, 1}, false}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states.size());
        ready(9);
        GLO.GLOQVAC.free();
        rt::Date leave = make_date(12, 2, 2026);
        for (std::uint8_t s : c.states) {
            add_range(s, leave, leave + 3);
            leave = leave + 7;
        }
        FixedPolicy p;
        p.run();
        EXPECT_EQ(p.computed, c.computed);
        EXPECT_EQ(GLO.W_VAC, 9);
        if (!c.states.empty()) {
            EXPECT_EQ(GLO.F_SAL_R, make_date(12, 9, 2026));
            EXPECT_EQ(GLO.F_REG_R, make_date(12, 12, 2026));
        }
    }
    GLO.GLOQVAC.free();
    // "S" with no range to test: never.
    variable("RestVac", "S");
    ready(9);
    FixedPolicy p;
    p.run();
    EXPECT_FALSE(p.computed);
    // The contribution policies share the same decision.
    EXPECT_FALSE(contribution::pay_condition(3, "S"));
    add_range(3, make_date(12, 2, 2026), make_date(12, 5, 2026));
    EXPECT_TRUE(contribution::pay_condition(3, "S"));
    EXPECT_FALSE(contribution::pay_condition(3, "I"));
    GLO.GLOQVAC.free();
}

// A reported novelty is paid as reported, with the pending value, and the computing
// routine does not run (except in a policy that computes with novelties).
TEST_F(PolicyFrameTest, AReportedNoveltyReplacesTheComputation) {
    for (const char* code : {"LQ011", "LQ010"}) {
        SCOPED_TRACE(code);
        ready();
        TabNEntry n;
        n.CONCEPTO = "9901";
        n.VALOR = 250;
        n.HORAS = 2;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        n.OPERACION = "2";  // pending
        n.VALOR = 40;
        n.HORAS = 1;
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = 2;
        FixedPolicy p(code);
        p.run();
        const bool computes = std::string(code) == "LQ010";
        EXPECT_EQ(p.computed, computes);
        EXPECT_EQ(p.W_REP, 1);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 290 + (computes ? 1000 : 0));
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 3 + (computes ? 7 : 0));
        EXPECT_EQ(recorded(), 290 + (computes ? 1000 : 0));
    }
}

// The restriction step: without a vacation state or a restriction policy the line is
// recorded at once; a refusal records nothing. A non-positive result is never posted,
// except by the policies that post negative values.
TEST_F(PolicyFrameTest, TheRestrictionStepAndTheSignOfTheResult) {
    ready(2);
    FixedPolicy without;
    without.run();
    EXPECT_EQ(recorded(), 1000);  // no restriction policy
    ready(2);
    TBC.POL_RESTRIC = "RTNNC";
    RUVAK::MOD.N_RCALL = 1;  // the step answers empty at once
    FixedPolicy refused;
    refused.run();
    EXPECT_TRUE(refused.computed);
    EXPECT_EQ(recorded(), -1);
    EXPECT_EQ(GLO.STRING.str(), "");
    ready(0);
    TBC.POL_RESTRIC = "RTNNC";
    FixedPolicy no_vacation;
    no_vacation.run();
    EXPECT_EQ(recorded(), 1000);
    RUVAK::MOD.N_RCALL = 0;
    for (const char* code : {"LQ011", "LQ004"}) {
        SCOPED_TRACE(code);
        ready();
        FixedPolicy negative(code, -500);
        negative.run();
        EXPECT_EQ(negative.posted, std::string(code) == "LQ004");
    }
}

TEST_F(PolicyFrameTest, TheVariantsTableHasARowPerPolicy) {
    const char* codes[] = {"LQ004", "LQ006", "LQ007", "LQ008", "LQ010", "LQ011", "LQ012",
                           "LQ014", "LQ016", "LQ018", "LQ021", "LQ022", "LQ035", "LQ055",
                           "LQ058", "LQ079", "LQ085", "LQ092", "LQ093", "LQ094"};
    for (const char* c : codes) EXPECT_NE(policy::frame_variant(c), nullptr) << c;
    EXPECT_EQ(policy::frame_variant("LQ001"), nullptr);
    EXPECT_EQ(policy::frame_variant("lq085")->restvac_width, 4);
    // "I" alone, accepting state 1, in LQ093; and "S" rejecting state 0 in LQ092.
    variable("N_Con_Per", "3");
    struct Case {
        const char* code;
        const char* rest_vac;
        std::uint8_t vacation;
        bool computed;
    };
    const Case cases[] = {
        {"LQ093", "I", 1, true},  {"LQ093", "I", 2, false}, {"LQ093", "E", 0, true},
        {"LQ092", "S", 0, false}, {"LQ092", "S", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.rest_vac + " " + std::to_string(c.vacation));
        variable("RestVac", c.rest_vac);
        ready(c.vacation);
        FixedPolicy p(c.code);
        p.run();
        EXPECT_EQ(p.computed, c.computed);
    }
    // LQ085 adds the pending value after the computation.
    variable("N_Con_Per", "");
    ready();
    TabNEntry n;
    n.CONCEPTO = "9901";
    n.OPERACION = "2";
    n.VALOR = 40;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    FixedPolicy later("LQ085");
    later.run();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 1040);
}

}  // namespace
