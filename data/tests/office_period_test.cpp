// The period each stage of the office's month works next, read from the calendars as they
// stand: the payroll's first open fortnight after the last closed one, the self-assessment's
// first open month, and the month the accounting posts next.
#include "data/office_period.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/cat.h"
#include "data/tables/cpr.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

class OfficePeriod : public testkit::DbTest {
  protected:
    // The fortnights of January and February 2027 of payroll 01/01, the first `closed` closed.
    void payroll_calendar(int closed) {
        ASSERT_TRUE(db().exec("DELETE FROM CPR")) << rt::driver_message();
        int n = 0;
        for (const char* month : {"01", "02"}) {
            for (const char* period : {"1", "2"}) {
                ASSERT_TRUE(db().exec(
                    std::string("INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ESTADO) "
                                "VALUES ('01', '01', '2027', '") +
                    month + "', '" + period + "', '" + (n++ < closed ? "1" : "") + "')"))
                    << rt::driver_message();
            }
        }
    }
    // Results of the payroll in a period.
    void computed(const char* month, const char* period) {
        ASSERT_TRUE(db().exec(std::string("INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, "
                                          "PERIODO, EMPLEADO, CONCEPTO) VALUES ('01', '01', "
                                          "'2027', '") +
                              month + "', '" + period + "', 'E1', '0001')"))
            << rt::driver_message();
    }
    static std::string text(const data::OfficePeriod& p) {
        return p.year + "/" + p.month + (p.period.empty() ? "" : "-" + p.period);
    }
};

TEST_F(OfficePeriod, ThePayrollsNextFortnightAndTheMonthItsPostingFollows) {
    const struct {
        const char* name;
        int closed;
        std::vector<std::pair<const char*, const char*>> results;
        const char* payroll;
        const char* posting;
    } cases[] = {
        {"nothing closed nor computed", 0, {}, "2027/01-1", "2027/01"},
        {"the first fortnight computed", 0, {{"01", "1"}}, "2027/01-1", "2027/01"},
        {"the first fortnight closed", 1, {{"01", "1"}}, "2027/01-2", "2027/01"},
        {"the month closed, the next not computed",
         2,
         {{"01", "1"}, {"01", "2"}},
         "2027/02-1",
         "2027/01"},
        {"the next month computed", 2, {{"01", "2"}, {"02", "1"}}, "2027/02-1", "2027/02"},
    };
    for (const auto& c : cases) {
        payroll_calendar(c.closed);
        ASSERT_TRUE(db().exec("DELETE FROM MLQ")) << rt::driver_message();
        for (const auto& [month, period] : c.results) computed(month, period);
        // The buffers as the caller left them.
        rt::OpenedHere cpr(CPR);
        CPR.clear();
        CPR.DESCRIPCION = "de la ventana";
        data::OfficePeriod p;
        ASSERT_TRUE(data::payroll_next_period("01", "01", p)) << c.name;
        EXPECT_EQ(text(p), c.payroll) << c.name;
        ASSERT_TRUE(data::posting_next_month("01", "01", p)) << c.name;
        EXPECT_EQ(text(p), c.posting) << c.name;
        EXPECT_EQ(CPR.DESCRIPCION.clip(), "de la ventana") << c.name;
    }
    // The period last paid: none before any payroll (the posting still opens on the first
    // month), the first fortnight once it has results, the last closed one after.
    payroll_calendar(0);
    ASSERT_TRUE(db().exec("DELETE FROM MLQ")) << rt::driver_message();
    data::OfficePeriod paid{"x", "y", "z"};
    EXPECT_FALSE(data::payroll_last_paid_period("01", "01", paid));
    EXPECT_EQ(text(paid), "x/y-z");
    computed("01", "1");
    ASSERT_TRUE(data::payroll_last_paid_period("01", "01", paid));
    EXPECT_EQ(text(paid), "2027/01-1");
    payroll_calendar(1);
    ASSERT_TRUE(data::payroll_last_paid_period("01", "01", paid));
    EXPECT_EQ(text(paid), "2027/01-1");
    // Every period closed: no next one; another payroll's calendar: none.
    payroll_calendar(4);
    data::OfficePeriod untouched{"x", "y", "z"};
    EXPECT_FALSE(data::payroll_next_period("01", "01", untouched));
    EXPECT_EQ(text(untouched), "x/y-z");
    EXPECT_FALSE(data::posting_next_month("02", "01", untouched));
}

TEST_F(OfficePeriod, TheSelfAssessmentsFirstOpenMonthAfterTheLastClosed) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> months;  // MES, ESTADO of planilla I
        const char* expected;                                     // empty: none
    } cases[] = {
        {"none closed", {{"01", ""}, {"02", ""}}, "2027/01"},
        {"January closed", {{"01", "1"}, {"02", ""}}, "2027/02"},
        {"a month open before a closed one is not next",
         {{"01", ""}, {"02", "1"}, {"03", ""}},
         "2027/03"},
        {"every month closed", {{"01", "1"}}, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM CAT")) << rt::driver_message();
        for (const auto& [month, state] : c.months) {
            ASSERT_TRUE(db().exec(std::string("INSERT INTO CAT (ANO, MES, TIPO_PLANILLA, ESTADO) "
                                              "VALUES ('2027', '") +
                                  month + "', 'I', '" + state + "')"))
                << rt::driver_message();
        }
        // A correction return's month does not count.
        ASSERT_TRUE(
            db().exec("INSERT INTO CAT (ANO, MES, TIPO_PLANILLA, ESTADO) VALUES "
                      "('2026', '12', 'N', '')"))
            << rt::driver_message();
        data::OfficePeriod p;
        const bool found = data::self_assessment_next_month(p);
        EXPECT_EQ(found ? text(p) : std::string(), c.expected) << c.name;
    }
}

// A posting comes to the month after the last one its voucher posted, never past the month
// of the payroll last paid; that month when its voucher posted nothing.
TEST_F(OfficePeriod, APostingComesToTheMonthAfterItsVouchersLastPostedUpToThePayrollPaid) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> posted;  // "AAAAMM", voucher
        const char* voucher;
        const char* expected;
    } cases[] = {
        {"nothing posted", {}, "NOM", "2027/03"},
        {"January posted", {{"202701", "NOM"}}, "NOM", "2027/02"},
        {"another voucher's February is not this one's",
         {{"202701", "NOM"}, {"202702", "PRV"}},
         "NOM",
         "2027/02"},
        {"any voucher", {{"202701", "NOM"}, {"202702", "PRV"}}, "", "2027/03"},
        {"December before", {{"202612", "NOM"}}, "NOM", "2027/01"},
        {"the month paid posted", {{"202703", "NOM"}}, "NOM", "2027/03"},
    };
    // March's first fortnight computed, everything before it closed.
    ASSERT_TRUE(db().exec("DELETE FROM CPR")) << rt::driver_message();
    for (const char* month : {"01", "02", "03"})
        for (const char* period : {"1", "2"})
            ASSERT_TRUE(db().exec(
                std::string("INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, ESTADO) "
                            "VALUES ('01', '01', '2027', '") +
                month + "', '" + period + "', '" + (std::string(month) == "03" ? "" : "1") + "')"))
                << rt::driver_message();
    ASSERT_TRUE(db().exec("DELETE FROM MLQ")) << rt::driver_message();
    computed("03", "1");
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MCN")) << rt::driver_message();
        for (const auto& [month, voucher] : c.posted)
            ASSERT_TRUE(db().exec(std::string("INSERT INTO MCN (ANO, MES, COMPROBANTE) VALUES ('") +
                                  std::string(month).substr(0, 4) + "', '" +
                                  std::string(month).substr(4) + "', '" + voucher + "')"))
                << rt::driver_message();
        data::OfficePeriod p;
        ASSERT_TRUE(data::next_posting_month("01", "01", c.voucher, p)) << c.name;
        EXPECT_EQ(text(p), c.expected) << c.name;
    }
    // No payroll paid in the calendar: no month to post.
    data::OfficePeriod none;
    EXPECT_FALSE(data::next_posting_month("02", "01", "NOM", none));
}

}  // namespace
