// The held-line base types on Bernardo Ruiz (E002) in the first fortnight of December 2026:
// the lines other policies held back (RUVAK::MOD.QGMLQ) posted against what a grouping paid
// beyond what it accrued ("AJUC") or all of them after their total ("P180"), each once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using HeldLinesTestSettings = std::vector<std::pair<const char*, const char*>>;

// The concepts of the held lines.
constexpr const char* kHeldA = "7092";
constexpr const char* kHeldB = "7093";

class HeldLinesTest : public BaseTypeTest {
  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("AC90", "7094");  // accrued in the payroll: lines of 7094
        grouping("PG90", "7094");  // paid: the novelties of 7094
        variable("Agrup_Cpt_AC", "AC90");
        plain_result();
    }
    void TearDown() override {
        RUVAK::MOD.QGMLQ.free();
        BaseTypeTest::TearDown();
    }
    void settings(const char* base_type, const HeldLinesTestSettings& s) {
        for (const char* v : {"CptoPago", "CptDev", "TipoCptDev", "OtroCpt", "TipoCpt"})
            variable(v, "");
        variable("TpBase", base_type);
        for (const auto& [v, value] : s) variable(v, value);
    }
    static void held(const char* concept_code, double value, double hours = 0,
                     const char* loan = "") {
        QgmlqEntry& h = RUVAK::MOD.QGMLQ.buffer;
        h = QgmlqEntry{};
        h.EMPLEADO = "E002";
        h.CONCEPTO = concept_code;
        h.TIPO = "2";
        h.N_PRESTAMO = loan;
        h.HORAS = hours;
        h.VALOR = value;
        h.BASE = value * 10;
        RUVAK::MOD.QGMLQ.add();
    }
    // Accrued 100 in the payroll and paid `paid` as a novelty, with held lines of 100
    // and 80.
    void arrange(double accrued, double paid) {
        reset();
        exec("DELETE FROM NVN WHERE CONCEPTO = '7094'");
        RUVAK::MOD.QGMLQ.free();
        if (accrued > 0) line("7094", accrued);
        if (paid > 0) reported(1, paid);
        held(kHeldA, 100, 2, "L-1");
        held(kHeldB, 80);
    }
};

TEST_F(HeldLinesTest, SettledAgainstWhatWasPaidBeyondTheAccruals) {
    struct Case {
        const char* name;
        HeldLinesTestSettings settings;
        double accrued, paid;
        // Values recorded under the held concepts, the concept itself and the other
        // concept (-1: none).
        double held_a, held_b, own, other;
        long rows_left;
    };
    const Case cases[] = {
        // An excess of 150 posts 100 and then 50; nothing is left.
        {"exceso 150", {{"CptoPago", "PG90"}, {"OtroCpt", kOther}}, 100, 250, 100, 50, -1, -1, 0},
        // An excess of 300 posts both and 120 under "OtroCpt", or under the concept itself.
        {"exceso 300",
         {{"CptoPago", "PG90"}, {"OtroCpt", kOther}, {"TipoCpt", "2"}},
         100,
         400,
         100,
         80,
         -1,
         120,
         0},
        {"exceso 300 sin OtroCpt", {{"CptoPago", "PG90"}}, 100, 400, 100, 80, 120, -1, 0},
        // A shortfall of 20 goes to the devolution concept; without one nothing is posted.
        {"faltante",
         {{"CptoPago", "PG90"}, {"CptDev", kOther}, {"TipoCptDev", "2"}},
         100,
         80,
         -1,
         -1,
         -1,
         20,
         2},
        {"faltante sin CptDev", {{"CptoPago", "PG90"}}, 100, 80, -1, -1, -1, -1, 2},
        {"sin devengados", {{"CptoPago", "PG90"}, {"OtroCpt", kOther}}, 0, 400, -1, -1, -1, -1, 2},
        {"sin CptoPago", {}, 100, 400, -1, -1, -1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings("AJUC", c.settings);
        arrange(c.accrued, c.paid);
        LQ090();
        EXPECT_NEAR(recorded(kHeldA), c.held_a, 0.001);
        EXPECT_NEAR(recorded(kHeldB), c.held_b, 0.001);
        EXPECT_NEAR(recorded(kOther), c.other, 0.001);
        // The concept's own line: the accrual of 7094 is not under 7090.
        EXPECT_NEAR(recorded(kConcept), c.own, 0.001);
        EXPECT_EQ(RUVAK::MOD.QGMLQ.records(), c.rows_left);
    }
    // A held line keeps its hours, base, type and loan number; the entry gets its own
    // code back.
    settings("AJUC", {{"CptoPago", "PG90"}});
    arrange(100, 400);
    LQ090();
    EXPECT_EQ(lines(kHeldA),
              "100.0@2.0@" + value_of("SELECT CCOSTO FROM EMP WHERE EMPLEADO = 'E002'"));
    EXPECT_EQ(testkit::query_joined(
                  "SELECT N_PRESTAMO, TIPO_C, BASE FROM MLQ WHERE CONCEPTO = '7092'", "{}/{}/{}"),
              "L-1/2/1000.0");
    EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.str(), kConcept);
}

TEST_F(HeldLinesTest, HeldLinesAfterTheirTotal) {
    settings("P180", {{"OtroCpt", kOther}, {"TipoCpt", "2"}});
    arrange(0, 0);
    LQ090();
    EXPECT_NEAR(recorded(kOther), 180, 0.001);
    EXPECT_NEAR(recorded(kHeldA), 100, 0.001);
    EXPECT_NEAR(recorded(kHeldB), 80, 0.001);
    EXPECT_EQ(recorded(kConcept), -1);
    EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.str(), kConcept);
    EXPECT_EQ(GLO.TAB_C.buffer.TIPO.str(), "1");
    // Lines that add to 0: only the held lines.
    reset();
    RUVAK::MOD.QGMLQ.free();
    held(kHeldA, 100);
    held(kHeldB, -100);
    LQ090();
    EXPECT_EQ(recorded(kOther), -1);
    EXPECT_NEAR(recorded(kHeldA), 100, 0.001);
    // Without "TipoCpt" nothing is posted and the rows stay.
    settings("P180", {{"OtroCpt", kOther}});
    arrange(0, 0);
    LQ090();
    EXPECT_EQ(recorded(kHeldA), -1);
    EXPECT_EQ(RUVAK::MOD.QGMLQ.records(), 2);
}

TEST_F(HeldLinesTest, TwoConceptsPostEachHeldLineOnce) {
    // A second concept of either base type finds the rows the first one posted gone.
    settings("P180", {{"OtroCpt", kOther}, {"TipoCpt", "2"}});
    arrange(0, 0);
    LQ090();
    LQ090();
    EXPECT_NEAR(recorded(kHeldA), 100, 0.001);
    EXPECT_NEAR(recorded(kOther), 180, 0.001);
    settings("AJUC", {{"CptoPago", "PG90"}, {"OtroCpt", kOther}});
    arrange(100, 250);
    LQ090();
    // The same excess for a second concept (the payroll's lines read again): nothing held
    // is left to post, so all of it goes to "OtroCpt".
    GLO.QMLQ.free();
    LQ090();
    EXPECT_NEAR(recorded(kHeldA), 100, 0.001);
    EXPECT_NEAR(recorded(kHeldB), 50, 0.001);
    EXPECT_NEAR(recorded(kOther), 150, 0.001);
}

}  // namespace
