// The loans settled by the final settlement on Hugo Mejía (E008): the outstanding balance,
// the accumulated insurance, one period's interest and the balance with it, the loans
// skipped, a grouping of a class's concepts, and the hand-entered line.
#include "demo/loans.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/lqd.h"
#include "data/tables/tnm.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/errors.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Runs the loan policy LDF08 for concept 1200 and compares the LQD lines it leaves. A case is
// built from the loans in MSP, the settings in CVR and the concepts of the loan's class;
// position() then prepares the call. The buffers and GLO.QCVR outlive a case, so its rows have to
// be written before the queue is freed and the policy runs.
class LoanSettlementTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // A loan of E008 left in the table would be settled next to the case's own and add a line
        // to the exact text compared.
        ASSERT_TRUE(db().exec("DELETE FROM MSP WHERE EMPLEADO = 'E008'"));
        remove_lines();
    }
    void put_settings(const Settings& settings) {
        remove_settings("1200");
        for (const auto& [name, value] : settings) {
            if (name == "Ldf:Agrup_Cpt_BA") {
                // The grouping is stored under the pair AG, AG, and the queue is freed at once so
                // that variables queued before this write are not used.
                ASSERT_TRUE(demo::put_concept_variable({"1200", "AG", "AG", name, value}));
                GLO.QCVR.free();
            } else {
                put_variable("1200", name, value);
            }
        }
    }
    // A loan of E008 as the cases need it; `rate` in percent a year.
    void add_loan(const char* number, const char* loan_class, double owed, double repaid,
                  rt::Date approved, double insurance = 0, double rate = 0,
                  const char* calendar = "", std::int32_t amortisation = 0) {
        demo::LoanRow l;
        l.number = number;
        l.employee = "E008";
        l.loan_class = loan_class;
        l.amount = owed;
        l.repaid = repaid;
        l.insurance = insurance;
        l.approved = approved;
        ASSERT_TRUE(demo::put_loan(l)) << rt::driver_message();
        // These columns are not among the fields set on the row above, so they are filled once it
        // exists. The update matches by loan number alone: a number shared with another employee's
        // loan would change that one too.
        ASSERT_TRUE(db().exec("UPDATE MSP SET I = " + std::to_string(rate) + ", CALENDAR = '" +
                              calendar + "', AMORTIZACION = " + std::to_string(amortisation) +
                              " WHERE N_PRESTAMO = '" + number + "'"));
    }
    // The loan lines: concept, value, base and loan number of each.
    std::string loan_lines() const {
        return testkit::query_joined(
            "SELECT CONCEPTO, VALOR, SAL_PRO, N_PRESTAMO FROM LQD "
            "WHERE CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {} {}", " | ");
    }
};

TEST_F(LoanSettlementTest, EachLoanOfTheConceptIsSettledAsTheSettingsSay) {
    // "LX": a class whose interest concept is 1200; "IN": whose insurance concept is 1200.
    ASSERT_TRUE(demo::put_loan_class({"LX", "Intereses", "1290", "1200"}));
    // Capital and interest get concepts other than 1200, so a 1200 line for this class can come
    // from its insurance alone.
    ASSERT_TRUE(
        db().exec("INSERT INTO CMP (CLASE_PRE, DESCRIPCION, CPTO_K, CPTO_I, CPTO_S) "
                  "VALUES ('IN', 'Seguro', '1291', '1292', '1200')"));
    ASSERT_TRUE(demo::put_grouping({"PRES", "1200", "Capital e intereses"}));
    // With both concepts in PRES, a class with 1200 for capital and 1290 for interest matches the
    // grouping twice, yet the loan must give one line.
    ASSERT_TRUE(demo::put_grouping({"PRES", "1290", "Capital e intereses"}));
    const rt::Date mar = make_date(3, 1, 2026), may = make_date(5, 1, 2026);
    struct Case {
        const char* what;
        Settings settings;
        std::function<void()> loans;
        std::string lines;
    };
    // The balance is 900 - 300 = 600. At 240 % a year, 30 days of 360 give 600 x 2.4 x 30 / 360 =
    // 120, so 720 with the balance; on 365.25 days the interest is 118.28, rounded to 118, so 718;
    // over 60 amortisation days it is 240, so 840. "A" adds the interest to the balance, "C" takes
    // the interest alone and "S" the insurance.
    const Case cases[] = {
        {"the outstanding balance",
         {},
         [&] { add_loan("P1", "LI", 900, 300, mar); },
         "1200 600.0 2700000.0 P1"},
        {"nothing owed", {}, [&] { add_loan("P1", "LI", 900, 900, mar); }, ""},
        {"no approval date", {}, [&] { add_loan("P1", "LI", 900, 300, rt::no_date); }, ""},
        {"a class that does not exist", {}, [&] { add_loan("P1", "ZZ", 900, 300, mar); }, ""},
        {"two loans in approval-date order",
         {},
         [&] {
             // Inserted in the reverse of the expected order, so that order cannot come from the
             // insertion.
             add_loan("P2", "LI", 500, 100, may);
             add_loan("P1", "LI", 900, 300, mar);
         },
         "1200 600.0 2700000.0 P1 | 1200 400.0 2700000.0 P2"},
        {"the balance with a period's interest on a 360-day year",
         {{"Ldf:Interes", "A"}},
         [&] { add_loan("P1", "LI", 900, 300, mar, 0, 240); },
         "1200 720.0 2700000.0 P1"},
        {"the interest on a 365.25-day year, rounded to the unit",
         {{"Ldf:Interes", "a"}},
         [&] { add_loan("P1", "LI", 900, 300, mar, 0, 240, "J"); },
         "1200 718.0 2700000.0 P1"},
        {"the interest over the loan's amortisation days",
         {{"Ldf:Interes", "A"}},
         [&] {
             add_loan("P1", "LI", 900, 300, mar, 0, 240, "", 60);
             // The setting has to go in here, after put_settings has cleared the concept's
             // variables and before the loop frees the queue for the last time.
             put_variable("1200", "Msp:PerInt", "P");
         },
         "1200 840.0 2700000.0 P1"},
        {"the interest alone on the capital concept records nothing",
         {{"Ldf:Interes", "C"}},
         [&] { add_loan("P1", "LI", 900, 300, mar, 0, 240); },
         ""},
        {"the interest alone on the interest concept",
         {{"Ldf:Interes", "C"}},
         [&] { add_loan("P1", "LX", 900, 300, mar, 0, 240); },
         "1200 120.0 2700000.0 P1"},
        {"the accumulated insurance, also of a paid loan",
         {{"Ldf:Interes", "S"}},
         [&] {
             // P1 owes nothing but carries 50 of insurance and gives a line; P2 owes 600 without
             // insurance and gives none. The balance plays no part in this mode.
             add_loan("P1", "IN", 900, 900, mar, 50);
             add_loan("P2", "IN", 900, 300, may, 0);
         },
         "1200 50.0 2700000.0 P1"},
        {"a grouping of the capital and interest concepts settles the loan once",
         {{"Ldf:Agrup_Cpt_BA", "PRES"}},
         [&] {
             ASSERT_TRUE(demo::put_loan_class({"LI", "Libre inversión", "1200", "1290"}));
             add_loan("P1", "LI", 900, 300, mar);
         },
         "1200 600.0 2700000.0 P1"},
        {"no loan under \"Ldf:Npag\" SI",
         {{"Ldf:Npag", "SI"}},
         [&] { add_loan("P1", "LI", 900, 300, mar); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grouping case rewrites class LI with an interest concept, so each pass puts the
        // plain class back first.
        ASSERT_TRUE(demo::put_loan_class({"LI", "Libre inversión", "1200", ""}));
        ASSERT_TRUE(db().exec("DELETE FROM MSP WHERE EMPLEADO = 'E008'"));
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM CVR WHERE CONCEPTO = '1200'"));
        put_settings(c.settings);
        c.loans();
        GLO.QCVR.free();
        position("1200");
        // These are the 30 days of the interest worked out above; another value would change the
        // expected amounts of the interest cases.
        TNM.DIAS_P = 30;
        LDF08();
        EXPECT_EQ(loan_lines(), c.lines);
    }
}

TEST_F(LoanSettlementTest, AHandEnteredLineGovernsAndUnderNpagIsRecordedAgain) {
    add_loan("P1", "LI", 900, 300, make_date(3, 1, 2026));
    struct Case {
        const char* what;
        const char* npag;
        double value;
        const char* manual;
        std::string lines;
    };
    // The loan P1 owes 600, so a line computed from it would read 600.0 and P1. The expected
    // 150.0, 1000.0 and REF-9 are the buffered line's own value, base and loan number.
    const Case cases[] = {
        {"a hand-entered value stands and nothing is computed", "", 150, "1", ""},
        {"a hand mark without a value computes nothing", "", 0, "1", ""},
        {"\"Ldf:Npag\" S records the line again", "S", 150, "", "1200 150.0 1000.0 REF-9"},
        {"\"Ldf:Npag\" S without a value records nothing", "S", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        put_settings({{"Ldf:Npag", c.npag}});
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = "1200";
        l.value = c.value;
        l.manual = c.manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        ASSERT_TRUE(db().exec(
            "UPDATE LQD SET SAL_PRO = 1000, N_PRESTAMO = 'REF-9' WHERE CONCEPTO = '1200'"));
        position("1200");
        {
            // `lqd` ends with this block, before the row it was used to read is deleted below.
            rt::OpenedHere lqd(LQD);
            ASSERT_TRUE(LQD.send_sql("SELECT * FROM LQD WHERE CONCEPTO = '1200'") && LQD.next());
        }
        // The line stays in the buffer only: what the policy records shows in the table.
        remove_lines();
        LDF08();
        // The table was emptied just before the call, so an empty text means that the policy
        // recorded nothing, not that it left an old line alone.
        EXPECT_EQ(loan_lines(), c.lines);
    }
}

}  // namespace
