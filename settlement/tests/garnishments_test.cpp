// The garnishments taken from the final settlement of Hugo Mejía (E008): a fixed value, a
// percentage of the monthly salary, a percentage of a grouping's settlement lines with the
// unseizable part kept free, the balance owed as a cap, the notification in the trace.
#include <string>
#include <utility>
#include <vector>

#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/trace.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

// One garnishment as add() stores it. The defaults describe an active one of concept 1200, begun
// before the retirement and without a cap, so a case spells out only what it varies.
struct Row {
    const char* code;
    const char* form;
    double value;
    // For a fixed value the balance owed is most less withheld: 200 - 180 leaves 20 of an
    // instalment of 50. A most of 0 sets no cap.
    double most = 0, withheld = 0;
    const char* start = "20260301";
    const char* state = "A";
    const char* concept_code = "1200";
};

// Each test stores garnishments and places the settlement on concept 1200, then runs LDF15 and
// reads back the lines it wrote and its trace.
class GarnishmentSettlementTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // The percentage forms over a grouping take concept 0001 as their base; a case ties the
        // grouping to concept 1200 through "Ldf:Agrup_Cpt_BA".
        ASSERT_TRUE(demo::put_grouping({"EMBG", "0001", "Base de embargos"}));
    }
    void add(const Row& r) {
        ASSERT_TRUE(db().exec(
            "INSERT INTO EBE (EMPLEADO, EMBARGO, CONCEPTO, F_INI, VALOR, FORMA_D, "
            "AGR_DVG, SLD_MXM, PAG_ACM, ESTADO) VALUES ('E008', '" +
            std::string(r.code) + "', '" + r.concept_code + "', '" + r.start + "', " +
            std::to_string(r.value) + ", '" + r.form + "', '', " + std::to_string(r.most) + ", " +
            std::to_string(r.withheld) + ", '" + r.state + "')"));
    }
    // The garnishment lines: the garnishment's code (by the line's number) and the value.
    std::string garnishment_lines() const {
        // The join drops a line whose N_PRESTAMO matches no garnishment, and the concept filter
        // leaves out the 0001 base line. Ordering by CNS shows the sequence of the lines, not that
        // of the inserts.
        return testkit::query_joined(
            "SELECT E.EMBARGO, L.VALOR FROM LQD L JOIN EBE E ON L.N_PRESTAMO = "
            "CAST(E.CNSEBE AS VARCHAR(12)) WHERE L.CNS_LQE = " +
                std::to_string(header) + " AND L.CONCEPTO = '1200' ORDER BY L.CNS",
            "{} {}", " | ");
    }
    std::size_t notifications() const {
        return static_cast<std::size_t>(trace_count("NOTIFICACION de EMBARGOS"));
    }
};

TEST_F(GarnishmentSettlementTest, EachFormWithItsOwnSettings) {
    struct Case {
        const char* what;
        Settings settings;
        std::vector<Row> rows;
        std::string lines;
    };
    // Form "S" works on the salary of 300: 20 % is 60, or (300 - 100) x 20 % = 40 with 100 kept
    // free. Form "D" works on the grouping's 500: 30 % is 150, even with a most of 10. Under "CR"
    // the settings count in hundredths: 500 - 100 free - 200 of cap leaves 200, and 20 % of that
    // is 40.
    const Case cases[] = {
        {"a fixed value capped by the balance owed", {}, {{"E1", "V", 50, 200, 180}}, "E1 20.0"},
        {"a maximum already reached", {}, {{"E1", "V", 50, 200, 200}}, ""},
        {"a percentage of the monthly salary", {}, {{"E1", "S", 20}}, "E1 60.0"},
        {"the unseizable value kept free of the salary",
         {{"Ldf:Vlr_2", "100"}},
         {{"E1", "S", 20}},
         "E1 40.0"},
        {"a percentage of the grouping, not capped", {}, {{"E1", "D", 30, 10}}, "E1 150.0"},
        {"the grouping's excess over the unseizable part and its cap",
         {{"Ldf:MnjNoEmb", "CR"},
          {"Ldf:Vlr_2", "10000"},
          {"Ldf:TopeNoEmb", "20000"},
          {"Ldf:PorcExcEmb2", "2000"}},
         {{"E1", "D", 30}},
         "E1 40.0"},
        {"begun on the retirement date", {}, {{"E1", "V", 50, 0, 0, "20261211"}}, "E1 50.0"},
        {"begun after the retirement", {}, {{"E1", "V", 50, 0, 0, "20261212"}}, ""},
        {"inactive or of another concept",
         {},
         {{"E1", "V", 50, 0, 0, "20260301", "I"}, {"E2", "V", 50, 0, 0, "20260301", "A", "1299"}},
         ""},
        // The first (499 - 200) x 20 % = 59.8, to the peso; the second starts from the
        // concept's unseizable value again, 100, not from the first's 1 (which would give
        // 59.8 again).
        {"two of different forms, in start order, each with its own settings",
         {{"Ldf:MnjNoEmb", "CR"},
          {"Ldf:Vlr_2", "100"},
          {"Ldf:TopeNoEmb", "20000"},
          {"Ldf:PorcExcEmb2", "2000"}},
         {{"E2", "S", 20, 0, 0, "20260501"}, {"E1", "D", 30, 0, 0, "20260301"}},
         "E1 60.0 | E2 40.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        // Garnishments left from the case before would be settled again and add lines to this one.
        ASSERT_TRUE(db().exec("DELETE FROM EBE"));
        remove_settings("1200");
        for (const auto& [name, value] : c.settings) put_variable("1200", name, value);
        // Put after remove_settings, since every case needs the grouping whatever its own settings
        // are.
        ASSERT_TRUE(demo::put_concept_variable({"1200", "AG", "AG", "Ldf:Agrup_Cpt_BA", "EMBG"}));
        GLO.QCVR.free();
        for (const Row& r : c.rows) add(r);
        // What the settlement pays so far in the grouping.
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = "0001";
        // The grouping's whole base in each case, as remove_lines has cleared the earlier ones.
        l.value = 500;
        ASSERT_TRUE(demo::put_settlement_line(l));
        dates(make_date(11, 30, 2026), make_date(12, 11, 2026));
        position("1200", 300);
        // Emptied just before the call so that the notifications counted belong to this case
        // alone.
        rt::empty_trace_file();
        LDF15();
        EXPECT_EQ(garnishment_lines(), c.lines);
        // The expected text gives the count: empty is 0, no bar is 1, otherwise 2. A case
        // expecting three lines would need this extended.
        const std::size_t lines =
            c.lines.empty() ? 0 : (c.lines.find('|') == std::string::npos ? 1 : 2);
        EXPECT_EQ(notifications(), lines);
        if (lines > 0) {
            EXPECT_TRUE(traced(" Para el Empleado E008 Mejía Hugo"));
            EXPECT_TRUE(traced(" Por el Concepto 1200 Por Valor de valor "));
        }
    }
}

TEST_F(GarnishmentSettlementTest, AHandEnteredLineSuppressesTheComputation) {
    add({"E1", "V", 50});
    remove_lines();
    position("1200", 300);
    // The garnishment began on 1 March, so it is in force here and only the hand-entered value can
    // hold it back.
    LQE.F_RETIRO = make_date(12, 11, 2026);
    // Set in the buffer only, with no row stored, so an empty result means LDF15 added no
    // garnishment line.
    LQD.VALOR = 70;
    LQD.MANUAL_ = "1";
    rt::empty_trace_file();
    LDF15();
    EXPECT_EQ(garnishment_lines(), "");
    EXPECT_EQ(notifications(), 0u);
}

}  // namespace
