// The savings settled by the final settlement on Hugo Mejía (E008): the accumulated savings
// under the refund concept, the instalment under the deposit concept, the percentage, the
// part of the period left unpaid, and the accounts the policy passes over.
#include <string>
#include <utility>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "runtime/trace.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Runs LDF09 over a table of cases and compares the LQD lines it leaves on the header with the
// text expected. The fixture sets up two savings classes whose concepts mirror each other, so
// concept 1200 can be reached from the refund side or the deposit side. Each case clears what the
// preceding one left, writes its settings and AHE rows, positions on concept 1200 and only then
// puts its dates and days into the record buffers. The policy takes no arguments, so all its input
// comes through those tables and buffers.
class SavingsSettlementTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // "AV" gives the savings back under 1200; "DP" deducts its deposit under 1200 (the
        // test's own classes, over the demo's voluntary savings class of the same code).
        ASSERT_TRUE(db().exec("DELETE FROM CHE WHERE CLASE_AHE IN ('AV', 'DP')"));
        // The two classes hold the same pair of concepts crosswise. Without Ldf:TipoDescto an
        // account settles through CPTO_DEV, so "AV" gives a line under 1200 and "DP" none; with
        // "C" it settles through CONCEPTO, and "DP" gives the line.
        ASSERT_TRUE(
            db().exec("INSERT INTO CHE (CLASE_AHE, DESCRIPCION, CPTO_DEV, CONCEPTO) "
                      "VALUES ('AV', 'Ahorro voluntario', '1200', '1299'), "
                      "('DP', 'Depósito', '1299', '1200')"));
    }
    void put_settings(const Settings& settings) {
        // A case with empty settings must run on the policy's defaults, so the rows of the
        // preceding case go first.
        remove_settings("1200");
        for (const auto& [name, value] : settings) {
            // These three names are stored under "AG", the others under "NO". A new setting that
            // the policy reads under "AG" has to be added here.
            const bool grouping =
                name == "Ldf:Agrup_Cpt_BA" || name == "Ldf:TipoDescto" || name == "Ldf:porcentaje";
            ASSERT_TRUE(demo::put_concept_variable(
                {"1200", grouping ? "AG" : "NO", grouping ? "AG" : "NO", name, value}));
        }
        // Released after the last row is written, so that no result read for the preceding case
        // outlives the change.
        GLO.QCVR.free();
    }
    void add_savings(const char* account, const char* concept_code, const char* savings_class,
                     double instalment, double accumulated) {
        ASSERT_TRUE(db().exec(
            "INSERT INTO AHE (EMPLEADO, N_AHORRO, CPTO, CLASE_AHE, VR_CUOTA, ACUMULADO) VALUES "
            "('E008', '" +
            std::string(account) + "', '" + concept_code + "', '" + savings_class + "', " +
            std::to_string(instalment) + ", " + std::to_string(accumulated) + ")"));
    }
    // Reads every line of the header in the order of CNS, so the expected text checks the order
    // and the number of lines too; no line gives an empty string.
    std::string savings_lines() const {
        return testkit::query_joined(
            "SELECT CONCEPTO, VALOR, N_PRESTAMO FROM LQD WHERE CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {}", " | ");
    }
};

TEST_F(SavingsSettlementTest, EachAccountOfTheConceptGivesOneLine) {
    struct Row {
        const char* account;
        const char* concept_code;
        const char* savings_class;
        double instalment, accumulated;
    };
    // The cases are filled by position: one that needs only the trace must still write out the
    // three dates and the days before it.
    struct Case {
        const char* what;
        Settings settings;
        std::vector<Row> rows;
        std::string lines;
        // The dates of the proportion: last payment, retirement, seniority; days per period.
        rt::Date last_paid = make_date(11, 30, 2026), retired = make_date(12, 11, 2026),
                 seniority = make_date(3, 23, 2021);
        double days_per_period = 30;
        const char* trace = "";
    };
    // The proportion cases divide by 30 days: 100,000 of 300,000 stands for 10 days, 90,000 for 9,
    // and 210,000 for the 21 days from the seniority date of 10 March to 31 March. In the case of
    // two rows, 500,000 + 30,000 = 530,000 although their concepts differ, and B2 is inserted
    // first to show that the order comes from the policy.
    const std::vector<Case> cases = {
        {"the accumulated savings under the refund concept",
         {},
         {{"A1", "1299", "AV", 20000, 500000}},
         "1200 500000.0 A1"},
        {"the instalment under the deposit concept",
         {{"Ldf:TipoDescto", "C"}},
         {{"A1", "1200", "DP", 200000, 500000}},
         "1200 200000.0 A1"},
        {"the refund asked of a deposit class settles nothing",
         {},
         {{"A1", "1200", "DP", 200000, 500000}},
         ""},
        {"half by the percentage",
         {{"Ldf:porcentaje", "50"}},
         {{"A1", "1299", "AV", 0, 500000}},
         "1200 250000.0 A1"},
        {"a negative percentage settles the whole",
         {{"Ldf:porcentaje", "-5"}},
         {{"A1", "1299", "AV", 0, 500000}},
         "1200 500000.0 A1"},
        {"two rows of one account give one line with the sum, accounts in ascending order",
         {},
         {{"B2", "1299", "AV", 0, 70000},
          {"A1", "1299", "AV", 0, 500000},
          {"A1", "1298", "AV", 0, 30000}},
         "1200 530000.0 A1 | 1200 70000.0 B2"},
        {"a savings class that does not exist",
         {},
         {{"A1", "1299", "ZZ", 0, 500000}},
         "",
         make_date(11, 30, 2026),
         make_date(12, 11, 2026),
         make_date(3, 23, 2021),
         30,
         " Clase de Ahorro No ubicado ZZ"},
        {"the unpaid half of a commercial period",
         {{"Ldf:TipoDescto", "C"}, {"Ldf:IndProporcion", "S"}, {"Ldf:TipCld", "C"}},
         {{"A1", "1200", "DP", 200000, 0}},
         "1200 100000.0 A1",
         make_date(3, 15, 2026),
         make_date(3, 31, 2026)},
        {"across the end of a February in commercial days",
         {{"Ldf:TipoDescto", "C"}, {"Ldf:IndProporcion", "S"}, {"Ldf:TipCld", "C"}},
         {{"A1", "1200", "DP", 300000, 0}},
         "1200 100000.0 A1",
         make_date(2, 29, 2028),
         make_date(3, 10, 2028)},
        {"across the end of a February in calendar days",
         {{"Ldf:TipoDescto", "C"}, {"Ldf:IndProporcion", "S"}, {"Ldf:TipCld", "J"}},
         {{"A1", "1200", "DP", 300000, 0}},
         "1200 90000.0 A1",
         make_date(2, 29, 2028),
         make_date(3, 10, 2028)},
        {"a seniority date after the last payment",
         {{"Ldf:TipoDescto", "C"}, {"Ldf:IndProporcion", "S"}, {"Ldf:TipCld", "J"}},
         {{"A1", "1200", "DP", 300000, 0}},
         "1200 210000.0 A1",
         make_date(3, 1, 2026),
         make_date(3, 31, 2026),
         make_date(3, 10, 2026)},
        {"no last payment leaves nothing unpaid",
         {{"Ldf:TipoDescto", "C"}, {"Ldf:IndProporcion", "S"}},
         {{"A1", "1200", "DP", 300000, 0}},
         "",
         rt::no_date},
        {"no days per period: no line, and the division traced",
         {{"Ldf:TipoDescto", "C"}, {"Ldf:IndProporcion", "S"}},
         {{"A1", "1200", "DP", 300000, 0}},
         "",
         make_date(3, 15, 2026),
         make_date(3, 31, 2026),
         make_date(3, 23, 2021),
         0,
         "LDF09 división por cero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        // Empties the whole table, so that accounts from the demo data cannot add lines.
        ASSERT_TRUE(db().exec("DELETE FROM AHE"));
        put_settings(c.settings);
        for (const Row& r : c.rows) {
            add_savings(r.account, r.concept_code, r.savings_class, r.instalment, r.accumulated);
        }
        position("1200");
        // Set after the positioning, so that the policy sees the dates of the case.
        LQE.F_ULP = c.last_paid;
        LQE.F_RETIRO = c.retired;
        EMP.F_ANTIGUEDAD = c.seniority;
        TNM.DIAS_P = c.days_per_period;
        // Emptied just before the call: a message left by an earlier case would otherwise satisfy
        // the check below.
        rt::empty_trace_file();
        LDF09();
        EXPECT_EQ(savings_lines(), c.lines);
        // A case without a trace text leaves the trace unchecked; it does not require it to be
        // empty.
        if (*c.trace) {
            EXPECT_TRUE(traced(c.trace));
        }
    }
}

}  // namespace
