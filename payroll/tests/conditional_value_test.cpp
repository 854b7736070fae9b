// The concept's fixed value by grouping, labour relation or shift (LQ018) and a reported rate
// applied to a grouping's hours (LQ022), on the demo company's Ana Gómez (E001) in the
// second fortnight of December.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "testkit/movement.h"

namespace {

using Settings = std::map<std::string, std::string>;

// Calls LQ018 and LQ022 directly, without the concept loop. A test stores the variables with
// settings(), loads employee and concept with ready(), adds novelties or an hours line to the
// run's state, calls the policy and reads the result with posted(). The order matters: ready()
// takes relation_ and shift_ as they stand, and novelty() copies CCOSTO from the EMP row in place.
class ConditionalValueTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9960";
        c.description = "Auxilio de turno";
        c.pay_policy = "LQ018";
        c.value = 80'000;
        c.worker_grouping = "TURNOS";
        c.grouping_datum = "NOCHE";
        ASSERT_TRUE(demo::put_concept(c));
        // The same row is reused for the second concept, so the grouping fields have to be blanked
        // below; otherwise 9961 would carry TURNOS and NOCHE as well.
        c.code = "9961";
        c.description = "Tarifa reportada";
        c.pay_policy = "LQ022";
        c.value = 0;
        c.worker_grouping = "";
        c.grouping_datum = "";
        c.restriction = "RTGEN";
        ASSERT_TRUE(demo::put_concept(c));
        run_kit::put_grouping_entry("HRT", "9962");
    }
    // Writes all the listed variables, blank where the case names none, so that no value of an
    // earlier case survives. A name missing from this list is silently ignored, so a new variable
    // must be added here too.
    void settings(const char* concept_code, const Settings& s) {
        for (const char* name :
             {"N_Con_Per", "Debug", "RestVac", "Rel_Laboral", "Turno", "Vlr_1", "Agrup_CPT_BH"}) {
            auto it = s.find(name);
            run_kit::put_variable(concept_code, name, it == s.end() ? "" : it->second);
        }
    }
    // Puts the rounding, relation and shift in the loaded buffers after prepare(), not in the
    // tables. Changing relation_ or shift_ after this call has no effect on the policy.
    void ready(const char* concept_code, const char* prd = "2") {
        period(prd);
        prepare("E001", concept_code);
        TBC.REDONDEO = "T";
        EMP.REL_LABORAL = relation_;
        EMP.TURNO = shift_;
    }
    // A blank operation makes a reported value, "2" a pending one. N_NVN is set again after each
    // insertion to keep it equal to the number of records in TAB_N.
    static void novelty(const char* concept_code, double value, const char* operation = "") {
        TabNEntry& n = GLO.TAB_N.buffer;
        n = TabNEntry{};
        n.CONCEPTO = concept_code;
        n.VALOR = value;
        n.OPERACION = operation;
        n.CCOSTO = EMP.CCOSTO.str();
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // 9962 is the concept that SetUp() lists in grouping HRT, which is how LQ022 finds these hours
    // through "Agrup_CPT_BH".
    static void hours_line(double hours) { testkit::record_line("9962", 0, hours); }
    // The concept's posted value; -1 when nothing was posted.
    static double posted(const char* concept_code) { return testkit::recorded_value(concept_code); }
    std::string relation_ = "01";
    std::string shift_ = "01";
};

TEST_F(ConditionalValueTest, EachConditionPaysTheConceptsValue) {
    // The tests call the policy function itself, so this check ties it to its code, here in small
    // letters.
    EXPECT_EQ(find_policy("lq018"), &LQ018);
    struct Case {
        const char* what;
        const char* datum;  // E001's datum in the grouping; null: no membership
        Settings s;
        const char* relation;
        const char* shift;
        double pending;
        double expected;
    };
    const Case cases[] = {
        {"the grouping with its datum", "NOCHE", {}, "01", "01", 0, 80'000},
        {"another datum, the relation", "DIA", {{"Rel_Laboral", "01"}}, "01", "01", 0, 80'000},
        {"the shift", nullptr, {{"Turno", "02"}}, "01", "02", 0, 80'000},
        {"nothing holds", "DIA", {{"Rel_Laboral", "02"}, {"Turno", "03"}}, "01", "02", 0, -1},
        {"nothing holds, pending", nullptr, {{"Turno", "03"}}, "01", "02", 50, 50},
        {"a pending value with the fixed one", "NOCHE", {}, "01", "01", 50, 80'050},
        // Only two characters of the rule count; a longer relation never equals them.
        {"a long rule", nullptr, {{"Rel_Laboral", "01X"}}, "01", "01", 0, 80'000},
        {"a long relation", nullptr, {{"Rel_Laboral", "01X"}}, "01X", "01", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's membership, so that a null datum really means none.
        exec("DELETE FROM OGR");
        if (c.datum != nullptr) {
            ASSERT_TRUE(demo::put_grouping_member("E001", "TURNOS", c.datum));
        }
        settings("9960", c.s);
        relation_ = c.relation;
        shift_ = c.shift;
        ready("9960");
        // A pending value is added to the fixed one (80'000 + 50 = 80'050) and is posted alone, as
        // 50, when no condition holds.
        if (c.pending > 0) novelty("9960", c.pending, "2");
        LQ018();
        EXPECT_DOUBLE_EQ(posted("9960"), c.expected);
    }
}

TEST_F(ConditionalValueTest, AReportedValueOrAFailedConditionSkipsTheConditions) {
    ASSERT_TRUE(demo::put_grouping_member("E001", "TURNOS", "NOCHE"));
    settings("9960", {});
    ready("9960");
    novelty("9960", 12'345);
    LQ018();
    // E001 meets the grouping condition, yet the reported value replaces the 80'000 and is not
    // added to it.
    EXPECT_DOUBLE_EQ(posted("9960"), 12'345);
    // The first fortnight has no condition 1 and "RestVac" is blank.
    settings("9960", {{"N_Con_Per", "1"}, {"Debug", "1"}});
    ready("9960", "1");
    // The membership still stands, so the missing line comes from the period condition and not
    // from the grouping.
    LQ018();
    EXPECT_DOUBLE_EQ(posted("9960"), -1);
    EXPECT_TRUE(trace_has("No Liquidado por Condicionador 1"));
}

// The rate 2 times 1'500 hours gives 3'000, which a positive "Vlr_1" divides: 3'000 / 30 = 100.
// Blank, zero and negative values leave it undivided. The pending value is added after the
// division, hence 100 + 20 = 120.
TEST_F(ConditionalValueTest, AReportedRateTimesTheGroupingsHours) {
    EXPECT_EQ(find_policy("LQ022"), &LQ022);
    struct Case {
        const char* vlr_1;
        double pending;
        double expected;
    };
    const Case cases[] = {
        {"", 0, 3'000},    {"0", 0, 3'000}, {"30", 0, 100},
        {"-30", 0, 3'000}, {"", 20, 3'020}, {"30", 20, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vlr_1) + " " + std::to_string(c.pending));
        settings("9961", {{"Vlr_1", c.vlr_1}, {"Agrup_CPT_BH", "HRT"}});
        ready("9961");
        hours_line(1'500);
        novelty("9961", 2);
        if (c.pending > 0) novelty("9961", c.pending, "2");
        LQ022();
        EXPECT_DOUBLE_EQ(posted("9961"), c.expected);
    }
}

TEST_F(ConditionalValueTest, AReportedRateIsPostedOnlyWhenReportedAndWithoutTheRestriction) {
    // A pending value alone posts nothing.
    settings("9961", {{"Agrup_CPT_BH", "HRT"}});
    ready("9961");
    hours_line(1'500);
    novelty("9961", 100, "2");
    LQ022();
    // Unlike LQ018, which posts a pending value by itself, LQ022 needs a reported rate, even with
    // hours present.
    EXPECT_DOUBLE_EQ(posted("9961"), -1);
    // On vacation, with a restriction policy: posted directly all the same.
    ready("9961");
    // Set after ready() so that the preparation cannot overwrite it; the concept has carried its
    // restriction RTGEN since SetUp().
    GLO.W_VAC = 2;
    hours_line(1'500);
    novelty("9961", 2);
    LQ022();
    EXPECT_DOUBLE_EQ(posted("9961"), 3'000);
    // The period condition fails with no vacation rule: nothing, and the trace says why.
    settings("9961", {{"Agrup_CPT_BH", "HRT"}, {"N_Con_Per", "1"}, {"Debug", "1"}});
    ready("9961", "1");
    hours_line(1'500);
    novelty("9961", 2);
    LQ022();
    EXPECT_DOUBLE_EQ(posted("9961"), -1);
    EXPECT_TRUE(trace_has("No Liquidado por Condicionador 1"));
}

}  // namespace
