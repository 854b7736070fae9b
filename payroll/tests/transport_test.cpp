// The transport subsidy on the demo company: the year's subsidy from the yearly values, the
// cap of two minimum wages, and the days the employee worked in the fortnight.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using rt::make_date;

class TransportTest : public run_kit::PolicyTest {
  protected:
    // The subsidy of the demo employee in the fortnight, as the concept loop calls it; the
    // line rounded to cents unless `concept_rounding` keeps the concept's own (to the peso).
    struct Paid {
        double value = 0;
        double hours = 0;
        double recorded = -1;  // the recorded line, -1 when none
    };
    Paid pay(const char* employee, const char* prd = "1", const char* year = "2026",
             bool concept_rounding = false) {
        period(prd, year);
        const long y = std::stol(year);
        GLO.F_I = make_date(12, 1, y);
        GLO.F_F = make_date(12, 31, y);
        prepare(employee, "0020");
        if (!concept_rounding) TBC.REDONDEO = "T";
        LQ026();
        Paid p;
        p.value = GLO.W_VLR_LIQ;
        p.hours = GLO.W_HRS_LIQ;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) {
            if (e.CONCEPTO.clip() == "0020") p.recorded = e.VALOR;
        }
        return p;
    }
};

TEST_F(TransportTest, TheDispatchTableAnswersTheTransportSubsidy) {
    EXPECT_EQ(find_policy("lq026"), &LQ026);
}

// 15 days of 7 hours: half the monthly subsidy of the year (249,095 in 2026, 200,000 in
// 2025), to employees below two minimum wages.
TEST_F(TransportTest, AFullFortnightIsHalfTheYearsSubsidy) {
    Paid p = pay("E001");
    EXPECT_DOUBLE_EQ(p.value, 124'547.5);
    EXPECT_DOUBLE_EQ(p.hours, 105);
    EXPECT_DOUBLE_EQ(pay("E001", "1", "2026", true).recorded, 124'548);
    p = pay("E002");  // 3,200,000 is below 2 x 1,750,905
    EXPECT_DOUBLE_EQ(p.value, 124'547.5);
    p = pay("E001", "1", "2025");
    EXPECT_DOUBLE_EQ(p.value, 100'000);
}

TEST_F(TransportTest, NotPaidFromTwoMinimumWagesUp) {
    EXPECT_EQ(pay("E003").recorded, -1);  // 12,000,000
    EXPECT_EQ(pay("E004").recorded, -1);  // 25,000,000
    // The cap is 3,501,810 a month: 16,675 an hour (3,501,750) is paid, 16,676 is not.
    for (double hourly : {16'675.0, 16'676.0}) {
        period("1");
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare("E001", "0020");
        TBC.REDONDEO = "T";
        GLO.W_SALH_ACT = hourly;
        LQ026();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, hourly < 16'676 ? 124'547.5 : 0) << hourly;
    }
}

// The days worked: a hire or a retirement inside the fortnight, an incapacity and an unpaid
// leave are left out, each day 1/15 of the fortnight's value.
TEST_F(TransportTest, OnlyTheDaysWorkedArePaid) {
    const double day = 124'547.5 / 15;  // lines to the cent
    // Inés Vargas: incapacity 3-5 December.
    EXPECT_NEAR(pay("E009").value, 12 * day, 0.005);
    // Jorge Niño: unpaid leave 9-10 December.
    EXPECT_NEAR(pay("E010").value, 13 * day, 0.005);
    // Elena Castro, hired on the 21st: 21 to 30 December (the 31st is no day of the subsidy).
    EXPECT_NEAR(pay("E005", "2").value, 10 * day, 0.005);
    // Hugo Mejía, retired on the 11th: the run ends his month there.
    period("1");
    GLO.F_I = make_date(12, 1, 2026);
    GLO.F_F = make_date(12, 11, 2026);
    prepare("E008", "0020");
    TBC.REDONDEO = "T";
    LQ026();
    EXPECT_NEAR(GLO.W_VLR_LIQ, 11 * day, 0.005);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 77);
}

// Gloria Rojas leaves on Monday 14 December: 13 days worked; the restriction policy of the
// concept pays a leave as computed.
TEST_F(TransportTest, AVacationLeavesItsDaysOutThroughTheRestrictionStep) {
    Paid p = pay("E007", "1", "2026", true);
    EXPECT_DOUBLE_EQ(p.recorded, 107'941);  // 13 x 124,547.50 / 15, to the peso
    EXPECT_DOUBLE_EQ(p.hours, 91);
    EXPECT_EQ(GLO.W_VAC, 2);
    EXPECT_EQ(GLO.STRING.str(), "1");
}

TEST_F(TransportTest, AYearWithoutTheSubsidyPaysNothing) {
    exec("DELETE FROM ESSO WHERE ANO = '2026' AND SERVICIO = 'SUBTRANSP'");
    EXPECT_EQ(pay("E001").recorded, -1);
    EXPECT_TRUE(trace_has("Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO 2026"));
}

}  // namespace
