// The day-count allowance's payment by days on a range free of absences: the monthly counts
// of "CtlDiasMes", the normal count of the period, and the value of the days with its
// divisor, the other subsidy and the review of a negative value.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/daycount/lq26a.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using daycount_allowance::Lq26a;
using rt::make_date;

constexpr double kDaycountDaysTestMonth = 60'000;

class DaycountDaysTest : public run_kit::PolicyTest {
  protected:
    // Ana's second fortnight of December (E001), the month 1 to 31 December.
    void SetUp() override {
        PolicyTest::SetUp();
        period("2");
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare("E001", "0100");
        EMP.F_VCMT_CONTR = rt::Date{};
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    static void ready(Lq26a& p, const char* calendar) {
        p.TBC_.VLR_SUB = kDaycountDaysTestMonth;
        p.TBC_.TIPCLD = calendar;
        p.TNMHORS_POR_MES = 30 * TNM.HRS_DIA;
        p.Fact = 1;
        p.HRSDIA = TNM.HRS_DIA;
    }
};

TEST_F(DaycountDaysTest, TheMonthlyCountsPayTheirRangeAtAMonthsDays) {
    struct Case {
        const char* what;
        const char* mode;      // "CtlDiasMes"
        const char* calendar;  // "TipCld"
        const char* first;     // "BuscaPriLiq"
        const char* base;      // "Base_mes"
        const char* divisor;   // "Divisor"
        rt::Date expiry;
        double days, value;
    } cases[] = {
        {"del periodo", "S", "C", "", "", "", {}, 15, 30'000},
        {"del mes comercial", "S", "C", "MC", "", "", {}, 30, kDaycountDaysTestMonth},
        {"del mes calendario", "m", "", "MC", "", "", {}, 31, 62'000},
        {"hasta el vencimiento", "S", "C", "MC", "", "", make_date(12, 20, 2026), 20, 40'000},
        {"quincenal", "S", "C", "", "Q", "", {}, 15, kDaycountDaysTestMonth},
        {"mes anterior", "MA", "C", "", "", "", {}, 30, kDaycountDaysTestMonth},
        {"mes anterior por dia", "MA", "C", "", "", "u", {}, 30, 30 * kDaycountDaysTestMonth},
        {"mes anterior al del periodo", "MAC", "", "", "", "", {}, 30, kDaycountDaysTestMonth},
    };
    for (const Case& c : cases) {
        set("CtlDiasMes", c.mode);
        set("Divisor", c.divisor);
        Lq26a p;
        ready(p, c.calendar);
        p.TBC_.BUSCAPRILIQ = c.first;
        p.TBC_.BASE_MES = c.base;
        EMP.F_VCMT_CONTR = c.expiry;
        p.DIAS_();
        EXPECT_DOUBLE_EQ(p.wTtlDia, c.days) << c.what;
        EXPECT_DOUBLE_EQ(p.W_LQ, c.value) << c.what;
        EXPECT_DOUBLE_EQ(p.W_LH, c.days * TNM.HRS_DIA) << c.what;
    }
    EMP.F_VCMT_CONTR = rt::Date{};
    // The month before the period's month (November) ends on its 30th.
    set("CtlDiasMes", "MAC");
    set("Divisor", "");
    Lq26a p;
    ready(p, "");
    p.DIAS_();
    EXPECT_EQ(p.f_ini, make_date(11, 1, 2026));
    EXPECT_EQ(p.f_fin, make_date(11, 30, 2026));
    // A way of counting that is not one computes nothing.
    set("CtlDiasMes", "X");
    Lq26a none;
    ready(none, "C");
    none.W_LQ = 123;
    none.DIAS_();
    EXPECT_DOUBLE_EQ(none.W_LQ, 123);
}

// The normal count: a full period pays the month's value whatever its days (the divisor
// is the days counted); the commercial calendar drops the 31st; a hire inside the period
// loses the days before it.
TEST_F(DaycountDaysTest, TheNormalCountPaysThePeriodLessTheDaysBeforeHire) {
    set("CtlDiasMes", "");
    Lq26a p;
    ready(p, "C");
    p.DIAS_();
    EXPECT_EQ(p.f_fin, make_date(12, 30, 2026));
    EXPECT_DOUBLE_EQ(p.W_LQ, kDaycountDaysTestMonth);
    EXPECT_DOUBLE_EQ(p.RstDia, 0);

    set("PagaDia31", "S");
    Lq26a with31;
    ready(with31, "C");
    with31.DIAS_();
    EXPECT_EQ(with31.f_fin, make_date(12, 31, 2026));

    EMP.F_ANTIGUEDAD = make_date(12, 21, 2026);
    Lq26a hired;
    ready(hired, "C");
    hired.DIAS_();
    EXPECT_EQ(hired.wDiaIng, 5);
    EXPECT_DOUBLE_EQ(hired.RstDia, 5);
    EXPECT_DOUBLE_EQ(hired.wHorasAusencia, 5 * TNM.HRS_DIA);
    EXPECT_DOUBLE_EQ(hired.W_LQ, kDaycountDaysTestMonth / hired.wTtlDia * (hired.wTtlDia - 5));
}

TEST_F(DaycountDaysTest, TheValueOfTheDays) {
    struct Case {
        const char* what;
        double divisor, total, lost, other;
        const char* other_concept;
        const char* review;
        double days_paid, value;
    } cases[] = {
        {"mes", 30, 30, 0, 0, "", "", 30, kDaycountDaysTestMonth},
        {"divisor cero", 0, 15, 0, 0, "", "", 15, kDaycountDaysTestMonth},
        {"otro subsidio", 30, 30, 0, 30, "", "", 30, 60'030},
        {"otro subsidio con concepto", 30, 30, 0, 30, "0199", "", 30, kDaycountDaysTestMonth},
        {"negativo sin revision", 30, 15, 20, 0, "", "", -5, -10'000},
        {"negativo revisado", 30, 15, 20, 0, "", "S", 10, 20'000},
    };
    for (const Case& c : cases) {
        set("RevLqNeg", c.review);
        Lq26a p;
        ready(p, "C");
        p.DIVISORDIAS = c.divisor;
        p.wTtlDia = c.total;
        p.wDiaAus = c.lost;
        p.TBC_.OTROSUBSIDIO = c.other;
        p.TBC_.CPTOTROSUBSIDIO = c.other_concept;
        p.CALCULALQ();
        EXPECT_DOUBLE_EQ(p.DiasPagar, c.days_paid) << c.what;
        EXPECT_DOUBLE_EQ(p.W_LQ, c.value) << c.what;
    }
}

}  // namespace
