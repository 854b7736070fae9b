// A loan's balance for the loan documents, from the loan record and from the instalment
// ledger, and its arrears at a cut-off date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/hap.h"
#include "data/tables/hip.h"
#include "data/tables/msp.h"
#include "data/tables/pcpr.h"
#include "data/tables/pmcc.h"
#include "data/tables/pmcd.h"
#include "demo/company.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kLoan = "LI-E010-001";  // the demo's loan of Jorge Niño
constexpr const char* kCapital = "1200";
constexpr const char* kInsurance = "1201";

struct Receipt {
    const char* key;
    const char* month;
    const char* period;
    double due;   // the capital instalment
    double paid;  // what the fortnight deducted of it
    const char* state = "3";
    const char* replaced = "";
    rt::Date out_of_cycle{};
};

class LoanBalanceTest : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        GLO.SALDOMSP = "";
        GLO.PE = "";
        rt::OpenedHere msp(MSP);
        MSP.clear();
        MSP.N_PRESTAMO = kLoan;
        ASSERT_TRUE(MSP.get(MSP.MSPLLAVE));
        CMP.clear();
        CMP.CPTO_K = kCapital;
        CMP.CPTO_S = kInsurance;
        // The ledger is the test's own: the demo's receipt of the loan goes.
        {
            rt::OpenedHere pmcd(PMCD);
            ASSERT_TRUE(PMCD.send_sql("DELETE FROM PMCD WHERE N_PRESTAMO = 'LI-E010-001'"));
            ASSERT_TRUE(PMCD.send_sql("DELETE FROM PMCC WHERE N_PRESTAMO = 'LI-E010-001'"));
        }
        // The loan periods: the fortnights of November and December 2026, each due on
        // its last day.
        for (const char* month : {"11", "12"}) {
            for (const char* period : {"1", "2"}) {
                ASSERT_TRUE(demo::upsert(PCPR, PCPR.PCPRLLAVE, [&] {
                    const long m = std::stol(month);
                    const bool first = std::string(period) == "1";
                    PCPR.ANO = "2026";
                    PCPR.MES = month;
                    PCPR.PERIODO = period;
                    PCPR.F_INI = make_date(m, first ? 1 : 16, 2026);
                    PCPR.F_FIN = make_date(m, first ? 15 : rt::days_in_month(m, 2026), 2026);
                }));
            }
        }
    }
    static void receipt(const Receipt& r) {
        ASSERT_TRUE(demo::upsert(PMCC, PMCC.PMCCLLAVE, [&] {
            PMCC.CNSPMCC = r.key;
            PMCC.ANO = "2026";
            PMCC.MES = r.month;
            PMCC.PERIODO = r.period;
            PMCC.ESTADO = r.state;
            PMCC.REEMPLAZO = r.replaced;
            PMCC.F_FUERACICLO = r.out_of_cycle;
        }));
        line(r.key, kCapital, r.due, r.paid);
    }
    static void line(const char* receipt_key, const char* concept_code, double debit, double credit,
                     const char* instalment_type = "N") {
        ASSERT_TRUE(demo::upsert(PMCD, PMCD.PMCDLLAVE0, [&] {
            PMCD.N_PRESTAMO = kLoan;
            PMCD.CONCEPTO = concept_code;
            PMCD.TPCUOTA = instalment_type;
            PMCD.CNSPMCC = receipt_key;
            PMCD.DEBITO = debit;
            PMCD.CREDITO = credit;
        }));
    }
    static void payment(const char* type, short instalments, const char* state = "1") {
        ASSERT_TRUE(demo::upsert(HAP, HAP.HAPLLAVE0, [&] {
            HAP.N_PRESTAMO = kLoan;
            HAP.CPTO_K = kCapital;
            HAP.ESTADO = state;
            HAP.TPABONO = type;
            HAP.CUOTAS = instalments;
        }));
    }
    // The three fortnights from mid-November: the second instalment was missed, and the
    // receipt of the fortnight after the cut-off is already issued.
    static void three_fortnights_one_missed() {
        receipt({"R-11-1", "11", "1", 100000, 100000});
        receipt({"R-11-2", "11", "2", 100000, 0});
        receipt({"R-12-1", "12", "1", 100000, 100000});
        receipt({"R-12-2", "12", "2", 100000, 0});
        GLO.F_ID = make_date(12, 16, 2026);
    }
};

TEST_F(LoanBalanceTest, BalanceFromTheLoanRecord) {
    MSP.MONTO_T = 1000;
    MSP.VALOR = 900;
    MSP.ACUM_PAG = 400;
    MSP.ACUM_SEG = 50;
    MSP.ACUM_IM = 20;
    MSP.ACUM_IC = 30;
    HIP.clear();
    HIP.MONTO_T = 5000;
    HIP.ACUM_PAG = 1000;
    struct Case {
        const char* saldomsp;
        int kind, source, ledger;
        double expected;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 600},   {"N", 0, 0, 0, 600}, {"NS", 0, 0, 0, 650}, {"NT", 0, 0, 0, 670},
        {"ni", 0, 0, 0, 620}, {"N", 1, 0, 0, 300}, {"N", 2, 0, 0, 100},  {"N", 3, 0, 0, 50},
        {"N", 4, 0, 0, 20},   {"N", 5, 0, 0, 30},  {"N", 7, 0, 0, 0},    {"N", 0, 1, 0, 4000},
        {"N", 0, 2, 0, 0},    {"N", 0, 0, 1, 0},   {"X", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.saldomsp + " kind " + std::to_string(c.kind) +
                     " source " + std::to_string(c.source) + " ledger " + std::to_string(c.ledger));
        GLO.SALDOMSP = c.saldomsp;
        EXPECT_DOUBLE_EQ(
            O_SLDMSP(kLoan, kCapital, static_cast<std::uint8_t>(c.kind),
                     static_cast<std::uint8_t>(c.source), static_cast<std::uint8_t>(c.ledger)),
            c.expected);
    }
    GLO.SALDOMSP = "N";
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, ""), 0);  // no concept, no balance
}

// Jorge Niño's loan of 1,200,000 after three fortnights with the middle instalment missed,
// seen on 16 December.
TEST_F(LoanBalanceTest, BalanceAndArrearsAfterThreeFortnightsWithOneMissed) {
    three_fortnights_one_missed();
    // The loan record's balance from the ledger: the total less the credits.
    GLO.SALDOMSP = "C";
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital), 1000000);
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital, 1), 200000);  // the credits
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital, 6), 800000);  // the total less the debits
    // The ledger's own balance: debits less credits, the issued fortnight included.
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital, 0, 0, 1), 200000);

    struct Case {
        const char* what;
        int kind;
        double expected;
    };
    const Case cases[] = {
        {"balance of the instalments due", 1, 100000},
        {"instalments in arrears", 2, 2},
        // From the missed instalment's due date, 30 November, to 16 December, both counted.
        {"days in arrears", 3, 17},
        {"arrears since", 4, static_cast<double>(make_date(11, 30, 2026).day_number())},
        {"instalments covered", 7, 1},
        {"the total less what was paid", 9, 1000000},
        {"instalments in arrears, out-of-cycle rule", 10, 2},
        {"no such kind", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, static_cast<std::uint8_t>(c.kind)), c.expected);
    }
    // In commercial months the days run the same here: 30 November to 16 December.
    MSP.CALENDAR = "c";
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 3), 17);

    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(LoanBalanceTest, ReceiptsThatDoNotCount) {
    GLO.SALDOMSP = "C";
    GLO.F_ID = make_date(12, 16, 2026);
    receipt({"R-11-1", "11", "1", 100000, 100000});
    // Not in force: nothing of it counts.
    receipt({"R-11-2", "11", "2", 100000, 100000, "1"});
    // Replaced by another receipt: its credit does not count.
    receipt({"R-12-1", "12", "1", 100000, 100000, "3", "R-12-1B"});
    // Issued out of the cycle: its debit does not count (and the arrears leave it out).
    receipt({"R-12-2", "12", "2", 100000, 50000, "3", "", make_date(12, 20, 2026)});
    // An extra instalment and a line of another concept are not read.
    line("R-11-1", kCapital, 70000, 70000, "E");
    line("R-11-1", kInsurance, 5000, 5000);

    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital, 1), 150000);  // credits of R-11-1 and R-12-2
    // The total less the debits of R-11-1 and R-12-1.
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital, 6), 1200000 - 200000);
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital, 0, 0, 1), 50000);
    // With the insurance ("S"): the total plus the insurance credits less the capital's.
    GLO.SALDOMSP = "CS";
    EXPECT_DOUBLE_EQ(O_SLDMSP(kLoan, kCapital), 1200000 + 5000 - 150000);
    // Arrears: R-12-1 counts with its credit voided (kind 1) or kept (kind 2); R-12-2 is
    // not due yet.
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 1), 100000);
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 2), 0);
    // Every concept of the loan (kind 6): the insurance line adds nothing to the balance.
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 6), 100000);
}

TEST_F(LoanBalanceTest, PaymentsOutsideTheInstalments) {
    three_fortnights_one_missed();
    payment("A", 3);
    payment("A", 2, "2");  // not in force
    payment("P", 1);
    payment("P", 4);
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 8), 3);  // advances only
    // Covered: one instalment, plus each payment's instalments but the first.
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 7), 1 + 2 + 0 + 3);
}

// Every instalment due paid: no arrears, no days in arrears (not the days since the mark
// of "none").
TEST_F(LoanBalanceTest, NothingInArrears) {
    receipt({"R-11-1", "11", "1", 100000, 100000});
    receipt({"R-11-2", "11", "2", 100000, 100000});
    GLO.F_ID = make_date(12, 16, 2026);
    for (const char* calendar : {"", "C"}) {
        SCOPED_TRACE(calendar);
        MSP.CALENDAR = calendar;
        EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 1), 0);
        EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 2), 0);
        EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 3), 0);
        EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 4), 9999999);
        EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 7), 2);
    }
}

TEST_F(LoanBalanceTest, OnlyFutureInstalmentsLeaveNothingPaidToCount) {
    receipt({"R-12-2", "12", "2", 100000, 0});
    GLO.F_ID = make_date(12, 1, 2026);
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 9), 0);
    EXPECT_DOUBLE_EQ(O_MORAMSP(kLoan, kCapital, 1), 0);
}

}  // namespace
