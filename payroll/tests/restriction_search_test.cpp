// The configurable restriction policy's vacation-period search ("Rt:BusPrdVac") and its
// special payment ("RT:MnjTipo_Pag" "E"), through the restriction step as a posting calls
// it, for a value of 1,500,000 in the fortnight of 1-15 December 2026.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/vac.h"
#include "restriction_kit.h"

namespace {

using namespace restriction_kit;
using rt::make_date;

class RestrictionSearchTest : public RestrictionTest {
  protected:
    // A vacation record of the employee, paid in `paid_in` (year, month and period run
    // together; empty: not paid).
    static void put_vacation(std::int32_t year, const char* state, rt::Date leave, rt::Date back,
                             const char* paid_month) {
        VAC.clear();
        VAC.EMPLEADO = kEmployee;
        VAC.ANO = year;
        VAC.CNS = 1;
        VAC.F_SAL_R = leave;
        VAC.F_REG_R = back;
        VAC.ESTADO = state;
        if (*paid_month != '\0') {
            VAC.INDPER = "1";
            VAC.ANOP = "2026";
            VAC.MESP = paid_month;
            VAC.PRDP = "1";
        }
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    // A fortnight of the run's open periods, with condition field 8 set or not.
    static void put_open_period(rt::Date first, rt::Date last, bool condition) {
        Qcpr1Entry& e = RUVAK::MOD.QCPR1.buffer;
        e = Qcpr1Entry{};
        e.ANO = std::to_string(rt::year_of(first));
        e.MES = std::to_string(rt::month_of(first));
        e.PRD = rt::day_of(first) == 1 ? "1" : "2";
        e.F_INI = first;
        e.F_FIN = last;
        e.CON_PER[7] = condition ? "S" : "";
        RUVAK::MOD.QCPR1.add();
    }
};

// The search by the state of the paid vacation that overlaps the period and "Rt:PrdMes":
// a record without pay period is never found, the last record found decides, and a blank
// "Rt:BusPrdVac" searches nothing.
TEST_F(RestrictionSearchTest, TheVacationFoundAndTheMonthRuleDecide) {
    set("Rt:Pm3", "C");
    const rt::Date leave = make_date(11, 20, 2026);
    put_vacation(2025, "3", leave, dec(10), "11");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(10)), kValue);  // no search
    set("Rt:BusPrdVac", "S");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(10)), kValue);  // state 3, not by month
    set("Rt:PrdMes", "S");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(10)), -1);  // state 3 by month: not paid

    // A later record in state 1 decides: by month the options run, otherwise not.
    put_vacation(2026, "1", dec(12), dec(20), "12");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(10)), kValue);
    set("Rt:PrdMes", "");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(10)), -1);
}

TEST_F(RestrictionSearchTest, AVacationInStateTwoRunsByItsReturnOrTheCondition) {
    set("Rt:BusPrdVac", "S");
    set("Rt:Pm3", "C");
    set("Rt:Pm1", "C");
    const rt::Date leave = make_date(11, 20, 2026);
    put_vacation(2025, "2", leave, dec(10), "11");
    put_vacation(2024, "3", leave, dec(10), "");  // never found: not paid
    set("Rt:PrdMes", "S");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(10)), kValue);  // return inside the period
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), jan(10)), -1);    // the range returns after it
    set("Rt:PrdMes", "");
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), jan(10)), kValue);  // no condition number: true
}

// The special payment on leaving pays once per open period of the vacation with the
// condition, one more for a return in the first week of a period without it, once when
// there are no open periods, and nothing in any other vacation state.
TEST_F(RestrictionSearchTest, TheSpecialPaymentPaysOncePerConditionedPeriod) {
    set("RT:MnjTipo_Pag", "E");
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), jan(20)), kValue);  // no open periods
    put_open_period(dec(1), dec(15), false);
    put_open_period(dec(16), dec(31), true);
    put_open_period(jan(1), jan(15), false);
    put_open_period(jan(16), make_date(1, 31, 2027), true);
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), jan(20)), 2 * kValue);
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), jan(10)), kValue);
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), jan(5)), 2 * kValue);
    for (int state : {1, 3, 4, 5}) {
        EXPECT_DOUBLE_EQ(restricted(static_cast<std::uint8_t>(state), dec(10), jan(20)), -1)
            << state;
    }
    EXPECT_DOUBLE_EQ(restricted(0, dec(10), jan(20)), kValue);
}

}  // namespace
