// The day-count allowance's reliquidation in Ana Gómez's (E001) second fortnight of
// December, over the month 1 to 31 December: a month of 240 hours and a subsidy of 1,200
// a month; the hours of the closed first fortnight and the value it paid are accumulated,
// those of the second are the run's own.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/periods.h"
#include "payroll/policies/daycount/lq26a.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using daycount_allowance::Lq26a;
using rt::make_date;

constexpr const char* kDaycountReliquidationTestRefund = "0102";

struct Line {
    double value = -1;  // -1: no line
};

class DaycountReliquidationTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("2");
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare("E001", "0100");
        TBC.REDONDEO = "";
        clear_month();
        run_kit::put_grouping_entry("TREL", "0100");
        run_kit::put_grouping_entry("THRS", "0001");
    }
    // Nothing of the month accumulated for the employee yet, and the first fortnight closed.
    void clear_month() {
        exec("DELETE FROM ACU WHERE EMPLEADO = 'E001' AND ANO = '2026' AND MES = '12'");
        exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
        GLO.QCPR.free();
        GLO.QACU.free();
        GLO.QMLQ.free();
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    // The first fortnight's accumulated hours and value, and the second's hours.
    static void worked(double first_hours, double paid, double second_hours) {
        for (const auto& [code, hours, value] :
             {std::tuple{"0001", first_hours, 0.0}, std::tuple{"0100", 0.0, paid}}) {
            demo::AccumulationRow a;
            a.employee = "E001";
            a.concept_code = code;
            a.year = "2026";
            a.month = "12";
            a.period = "1";
            a.hours = hours;
            a.value = value;
            ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
        }
        testkit::record_line("0001", 0, second_hours);
    }
    static Lq26a& ready(Lq26a& p, const char* mode, double period_value) {
        p.TBC_.RELIQUIDA = mode;
        p.TBC_.AGRUP_REL = "TREL";
        p.TBC_.AGRUP_CPT_BH = "THRS";
        p.TBC_.CPTO_DEV = kDaycountReliquidationTestRefund;
        p.w_finmes = 1;
        p.Fact = 1;
        TNM.HRS_DIA = 8;
        p.TNMHORS_POR_MES = 240;
        p.SUBSIDIO_TRANSP = 1'200;
        GLO.W_VLR_LIQ = period_value;
        GLO.W_T_DEV = 1'000'000;  // earnings enough for a refund to be deducted
        return p;
    }
    static Line line(const char* code) {
        Line l;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            if (e.CONCEPTO.clip() == code) l.value = e.VALOR;
        }
        return l;
    }
};

// 240 hours in the month with 600 paid: 1,200 due, the difference of 600 posted. With
// 180 hours and 1,000 paid: 900 due, 100 refunded and nothing left for the concept.
TEST_F(DaycountReliquidationTest, TheDifferenceIsPaidOrTheExcessRefunded) {
    struct Case {
        double first_hours, paid, second_hours;
        double posted, refunded;
    } cases[] = {{120, 600, 120, 600, -1}, {120, 1'000, 60, 0, 100}};
    for (const Case& c : cases) {
        clear_month();
        worked(c.first_hours, c.paid, c.second_hours);
        Lq26a p;
        ready(p, "V", 500).RELIQUIDA_();
        EXPECT_DOUBLE_EQ(p.VlrPAg, c.paid);
        EXPECT_DOUBLE_EQ(p.Valor_apagar, c.paid + c.posted - (c.refunded > 0 ? c.refunded : 0));
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, c.posted);
        EXPECT_DOUBLE_EQ(line(kDaycountReliquidationTestRefund).value, c.refunded);
    }
}

// "Reliquida" "V" only when the month started before the period; "F" pays a positive
// difference even when the period itself has no value; "RespPrimliq" posts the period's
// own value.
TEST_F(DaycountReliquidationTest, WhenItRunsAndWhatItPosts) {
    worked(120, 600, 120);
    Lq26a first;
    ready(first, "V", 500).w_finmes = 0;
    first.RELIQUIDA_();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 500);
    Lq26a never;
    ready(never, "N", 500).RELIQUIDA_();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 500);
    Lq26a nothing;
    ready(nothing, "V", 0).RELIQUIDA_();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 0);
    Lq26a forced;
    ready(forced, "f", 0).RELIQUIDA_();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 600);
    Lq26a own;
    ready(own, "V", 500).TBC_.RESPPRIMLIQ = "S";
    own.w_Base_AH = 120;
    own.RELIQUIDA_();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 500);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 120);
}

// A month base beyond the cap refunds everything already paid and posts nothing else;
// "CtlBase_tope" "N" leaves the reliquidation to go on.
TEST_F(DaycountReliquidationTest, AMonthBaseBeyondTheCapRefundsAllPaid) {
    for (const auto& [control, posted, refunded] :
         {std::tuple{"", 0.0, 600.0}, std::tuple{"N", 600.0, -1.0}}) {
        set("CtlBase_tope", control);
        clear_month();
        worked(120, 600, 120);
        Lq26a p;
        ready(p, "V", 500).BASE_MES = 3'000'000;
        p.VLRTOPE = 2'000'000;
        p.RELIQUIDA_();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, posted) << control;
        EXPECT_DOUBLE_EQ(line(kDaycountReliquidationTestRefund).value, refunded) << control;
    }
}

// "TopeHorasRL" "S" in a fortnightly payroll of 8-hour days whose period ends on the 31st:
// the month's earlier hours are limited to 15 x 8 + 8 = 128. "CtrolDia31" "S": a worked
// 31st takes a day of hours out.
TEST_F(DaycountReliquidationTest, TheHoursAreLimitedAndAWorkedThirtyFirstTakenOut) {
    worked(200, 600, 120);
    set("TopeHorasRL", "S");
    Lq26a limited;
    ready(limited, "V", 500).RELIQUIDA_();
    EXPECT_DOUBLE_EQ(limited.TNMHORS_POR_PRD, 128);
    EXPECT_DOUBLE_EQ(limited.w_Acu_H, 128);
    set("TopeHorasRL", "");
    Lq26a day31;
    ready(day31, "V", 500).TBC_.CTROLDIA31 = "S";
    day31.RELIQUIDA_();
    EXPECT_DOUBLE_EQ(day31.w_Acu_H, 200 - 8);
}

}  // namespace
