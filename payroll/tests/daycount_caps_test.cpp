// The day-count allowance's payment by minimum and caps, on the demo's telephone allowance
// (0100) at 60,000 a period: the cap as a value, minimum wages or a system variable, a
// salary at the cap and a peso above, each comparison, the lower limit, the month
// projection of the salary and the refund past the cap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/globals.h"
#include "data/tables/vsy.h"
#include "payroll/policies/daycount/lq26a.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "testkit/movement.h"

namespace {

using daycount_allowance::Lq26a;
using rt::make_date;

class DaycountCapsTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare("E001", "0100");
        minimum_ = VSY.SAL_MIN_LEGA;
        ASSERT_GT(minimum_, 0);
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    double minimum_ = 0;
};

TEST_F(DaycountCapsTest, TheCapByValueMinimumWagesOrSystemVariable) {
    const double m = minimum_;
    struct Case {
        const char* what;
        const char* value;     // "VlrTope"
        const char* sys;       // "N_Var_Sys"
        const char* esso;      // "LiqESSO"
        const char* wages;     // "SalariosTope"
        const char* how_many;  // "NSalTope"
        const char* hundreds;  // "DivNSalTope"
        const char* no_wages;  // "Ver_tope_Salarios"
        double system_value;   // VSY.VAR_SYS_01
        double conventional;   // VSY.SAL_MIN_CONV
        double salary, paid, cap;
    } cases[] = {
        {"sin tope", "", "", "", "", "", "", "", 0, 0, 1'000'000, 0, 0},
        {"sin tope, N", "", "", "", "", "", "", "N", 0, 0, 1'000'000, 60'000, 0},
        {"valor, igual", "2000000", "", "", "", "", "", "", 0, 0, 2'000'000, 60'000, 2'000'000},
        {"valor, un peso mas", "2000000", "", "", "", "", "", "", 0, 0, 2'000'001, 0, 2'000'000},
        {"valor, redondeo", "2000000", "", "", "", "", "", "", 0, 0, 2'000'000.4, 60'000,
         2'000'000},
        {"legal 2, igual", "", "", "", "legal", "2", "", "", 0, 0, 2 * m, 60'000, 2 * m},
        {"legal 2, un peso mas", "", "", "", "Legal", "2", "", "", 0, 0, 2 * m + 1, 0, 2 * m},
        {"1.5 en centesimas", "", "", "", "LEGAL", "150", "S", "", 0, 0, std::floor(1.5 * m),
         60'000, 1.5 * m},
        {"0 es 1", "", "", "", "legal", "0", "", "", 0, 0, m + 1, 0, m},
        {"convencional 0", "", "", "", "Convencional", "1", "", "", 0, 0, 1, 0, 0},
        {"convencional", "", "", "", "convencional", "1", "", "", 0, 900'000, 900'000, 60'000,
         900'000},
        {"palabra otra", "1500000", "", "", "Otro", "3", "", "", 0, 0, 1'500'000, 60'000,
         1'500'000},
        {"variable en salarios", "", "1", "", "", "", "", "", 2, 0, 2 * m, 60'000, 2 * m},
        {"variable en salarios, mas", "", "1", "", "", "", "", "", 2, 0, 2 * m + 1, 0, 2 * m},
        {"variable como valor", "", "1", "N", "", "", "", "", 2, 0, 3, 0, 2},
        {"variable 7", "", "7", "", "", "", "", "", 2, 0, 1, 0, 0},
        {"valor sobre variable", "3000000", "1", "", "", "", "", "", 2, 0, 2'500'000, 60'000,
         3'000'000},
        {"salarios sobre valor", "3000000", "", "", "legal", "1", "", "", 0, 0, m + 1, 0, m},
    };
    for (const Case& c : cases) {
        set("VlrTope", c.value);
        set("SalariosTope", c.wages);
        set("NSalTope", c.how_many);
        set("DivNSalTope", c.hundreds);
        set("Ver_tope_Salarios", c.no_wages);
        VSY.VAR_SYS_01 = c.system_value;
        VSY.SAL_MIN_CONV = c.conventional;
        Lq26a a;
        a.TBC_.VLR_SUB = 60'000;
        a.TBC_.N_VAR_SYS = static_cast<std::uint8_t>(rt::to_whole(rt::to_number(c.sys)));
        a.TBC_.LIQESSO = c.esso;
        a.Sal_Pro = a.Sal_Bas = c.salary;
        a.MINIMO_();
        EXPECT_DOUBLE_EQ(a.W_LQ, c.paid) << c.what;
        EXPECT_DOUBLE_EQ(a.VlrTop, c.cap) << c.what;
        EXPECT_EQ(a.SUPTOP, c.cap > 0 && c.paid == 0 ? 1 : 0) << c.what;
    }
}

// "VerSalBas": "S" the basic salary to the cent against the cap, "O" the same with the
// excess paid under "CptOtro", "M" paid only at or above the cap; any other the average.
TEST_F(DaycountCapsTest, EachComparison) {
    set("VlrTope", "2000000");
    struct Case {
        const char* how;
        const char* no_wages;
        double average, basic, paid;
        std::int32_t other;
    } cases[] = {
        {"S", "", 1'000'000, 2'000'000.004, 60'000, 0},
        {"S", "", 1'000'000, 2'000'000.01, 0, 0},
        {"S", "", 2'000'001, 1'000'000, 0, 0},  // then the average against the cap
        {"O", "", 1'000'000, 2'500'000, 60'000, 1},
        {"o", "", 1'000'000, 1'000'000, 60'000, 0},
        {"M", "", 1'999'999, 0, 0, 0},
        {"M", "", 2'000'000, 0, 60'000, 0},
        {"M", "N", 1'999'999, 0, 60'000, 0},
        {"", "", 1'999'999.5, 5'000'000, 60'000, 0},
    };
    for (const Case& c : cases) {
        set("VerSalBas", c.how);
        set("Ver_tope_Salarios", c.no_wages);
        Lq26a a;
        a.TBC_.VLR_SUB = 60'000;
        a.Sal_Pro = c.average;
        a.Sal_Bas = c.basic;
        a.MINIMO_();
        const std::string what =
            std::string(c.how) + " " + rt::num_text(c.average) + " " + rt::num_text(c.basic);
        EXPECT_DOUBLE_EQ(a.W_LQ, c.paid) << what;
        EXPECT_EQ(a.PAGOTRO, c.other) << what;
    }
}

// The lower limit in minimum wages zeroes the period value for what follows; "CTLINGMA"
// "S" brings an average of 15 days to 30 before the comparison; a first fortnight under
// "Reliquida" "V" is paid and left to the month's reliquidation.
TEST_F(DaycountCapsTest, TheLowerLimitTheMonthProjectionAndTheReliquidation) {
    set("TopeMinimo", "1");
    set("VlrTope", "5000000");
    Lq26a low;
    low.TBC_.VLR_SUB = 60'000;
    low.Sal_Pro = minimum_ - 1;
    low.MINIMO_();
    EXPECT_DOUBLE_EQ(low.TBC_.VLR_SUB, 0);
    Lq26a enough;
    enough.TBC_.VLR_SUB = 60'000;
    enough.Sal_Pro = minimum_;
    enough.MINIMO_();
    EXPECT_DOUBLE_EQ(enough.TBC_.VLR_SUB, 60'000);
    set("TopeMinimo", "");

    set("VlrTope", "1500000");
    set("CTLINGMA", "S");
    for (double days : {15.0, 30.0}) {
        Lq26a a;
        a.TBC_.VLR_SUB = 60'000;
        a.Sal_Pro = 1'000'000;
        a.diasma = days;
        a.Fact = 1;
        a.MINIMO_();
        EXPECT_DOUBLE_EQ(a.Sal_Pro, 1'000'000 * 30 / days) << days;
        EXPECT_DOUBLE_EQ(a.W_LQ, days == 15 ? 0 : 60'000) << days;
    }
    set("CTLINGMA", "");

    Lq26a month;
    month.TBC_.VLR_SUB = 60'000;
    month.TBC_.RELIQUIDA = "v";
    month.w_finmes = 1;
    month.Sal_Pro = 2'000'000;
    month.MINIMO_();
    EXPECT_DOUBLE_EQ(month.W_LQ, 60'000);
    EXPECT_EQ(month.SUPTOP, 0);
}

// Past the cap with "Reliquida" "S", what "Agrup_Rel" paid in November goes back under
// the refund concept and the call ends.
TEST_F(DaycountCapsTest, PastTheCapTheEarlierPaymentIsRefunded) {
    set("VlrTope", "1000000");
    set("TipRel", "MC");
    GLO.W_T_DEV = 10'000'000;
    GLO.F_I = make_date(11, 1, 2026);
    GLO.F_F = make_date(11, 30, 2026);
    Lq26a a;
    a.TBC_.VLR_SUB = 60'000;
    a.TBC_.RELIQUIDA = "S";
    a.TBC_.AGRUP_REL = "BASI";
    a.TBC_.CPTO_DEV = "0105";
    a.Sal_Pro = 1'000'001;
    EXPECT_THROW(a.MINIMO_(), daycount_allowance::CallEnded);
    const double refund = testkit::recorded_value("0105");
    EXPECT_DOUBLE_EQ(refund, 1'750'905);
}

}  // namespace
