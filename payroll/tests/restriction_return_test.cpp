// The configurable restriction policy's options on return (state 3), for a period the
// vacation began in (state 4) and for a leave and return inside the period (state 5),
// through the restriction step as a posting calls it: a value of 1,500,000 for a fortnight
// of 15 days of 7 hours, so that a day is worth 100,000.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/nom.h"
#include "demo/movement.h"
#include "restriction_kit.h"

namespace {

using namespace restriction_kit;
using rt::make_date;

class RestrictionReturnTest : public RestrictionTest {};

// State 3 "P": the days from the return to the period end (and, with the class's pending
// base, the days before the leave); "Rt:Pm5" "RA" or "QX" with a vacation begun before the
// period pays the whole value; "Rt:QuitaDia31R" "S" leaves the 31st unpaid.
TEST_F(RestrictionReturnTest, ReturnOptionPPaysTheDaysWorked) {
    set("Rt:Pm3", "P");
    struct Case {
        const char* what;
        const char* pending_base;
        const char* pm5;
        rt::Date leave, back;
        double value;
    } cases[] = {
        {"regreso el 11", "", "", dec(3), dec(11), 5 * kDay},
        {"base pendiente", "S", "", dec(3), dec(11), 7 * kDay},
        {"salida anterior, RA", "", "RA", make_date(11, 20, 2026), dec(11), kValue},
        {"salida anterior, QX", "", "qx", make_date(11, 20, 2026), dec(11), kValue},
        {"salida dentro, RA", "", "RA", dec(3), dec(11), 5 * kDay},
        {"regreso el ultimo dia", "", "", dec(3), dec(15), kDay},
    };
    for (const Case& c : cases) {
        GLO.BAS_PEN_V = c.pending_base;
        set("Rt:Pm5", c.pm5);
        EXPECT_DOUBLE_EQ(restricted(3, c.leave, c.back), c.value) << c.what;
    }
    GLO.BAS_PEN_V = "";
    set("Rt:Pm5", "");

    // A second fortnight ending on the 31st: 3 days, less the 31st when asked.
    GLO.F_INICIAL = dec(16);
    GLO.F_FINAL = dec(31);
    EXPECT_DOUBLE_EQ(restricted(3, dec(20), dec(29)), 3 * kDay);
    set("Rt:QuitaDia31R", "s");
    EXPECT_DOUBLE_EQ(restricted(3, dec(20), dec(29)), 2 * kDay);

    // A commercial calendar completes a period ending on 28 February: 8 + 2 days.
    set("Rt:QuitaDia31R", "");
    NOM.CALENDARIO = "C";
    GLO.F_INICIAL = make_date(2, 16, 2027);
    GLO.F_FINAL = make_date(2, 28, 2027);
    EXPECT_DOUBLE_EQ(restricted(3, make_date(2, 10, 2027), make_date(2, 21, 2027)), 10 * kDay);
}

// The fraction rules on return ("F" by the part spent on vacation, "PC" by the part worked
// after the return) and in state 4 ("F" by the part after the leave), by option and
// threshold.
TEST_F(RestrictionReturnTest, FractionRulesPayOrWithholdByThreshold) {
    struct Case {
        const char* what;
        std::uint8_t state;
        const char* option;  // Rt:Pm3 or Rt:SemCaja
        const char* rule;
        const char* threshold;
        rt::Date leave, back;
        bool paid;
    } cases[] = {
        // 9 of 15 days on vacation (0.6) is above a half: not paid; 4 of 15 is below.
        {"F regreso el 10", 3, "F", "", "50", make_date(11, 20, 2026), dec(10), false},
        {"F regreso el 5", 3, "F", "", "50", make_date(11, 20, 2026), dec(5), true},
        {"F Fraccion paga", 3, "F", "Fraccion", "50", make_date(11, 20, 2026), dec(10), true},
        // "PC": the hours worked after the return against "Rt:FraccionR" (28 hours).
        {"PC 28 horas", 3, "PC", "", "2800", make_date(11, 20, 2026), dec(12), true},
        {"PC 35 horas", 3, "PC", "", "2800", make_date(11, 20, 2026), dec(11), false},
        {"PC Superiores 35", 3, "PC", "Superiores", "2800", make_date(11, 20, 2026), dec(11), true},
        {"PC Superiores 21", 3, "PC", "Superiores", "2800", make_date(11, 20, 2026), dec(13),
         false},
        {"PC Fraccion", 3, "PC", "Fraccion", "2800", make_date(11, 20, 2026), dec(11), true},
        // State 4 "F": the part of the period from the leave on.
        {"4F 5 de 15", 4, "F", "", "50", dec(11), jan(10), true},
        {"4F 13 de 15", 4, "F", "", "50", dec(3), jan(10), false},
        {"4F Enteras periodo entero", 4, "F", "Enteras", "", dec(1), jan(10), false},
        {"4F Enteras fraccion", 4, "F", "Enteras", "", dec(11), jan(10), true},
    };
    for (const Case& c : cases) {
        set(c.state == 3 ? "Rt:Pm3" : "Rt:SemCaja", c.option);
        set("Rt:MnjFraccion", c.rule);
        set("Rt:MnjFraccionR", c.rule);
        set("Rt:Fraccion", c.threshold);
        set("Rt:FraccionR", c.threshold);
        EXPECT_DOUBLE_EQ(restricted(c.state, c.leave, c.back), c.paid ? kValue : -1) << c.what;
    }
}

// State 4 "T" takes off the days from the leave to the period end, "P" pays only the days
// before the leave; state 5 "P" pays the days after the return, plus those before the leave
// with the pending base.
TEST_F(RestrictionReturnTest, StatesFourAndFivePayThePartWorked) {
    set("Rt:SemCaja", "T");
    EXPECT_DOUBLE_EQ(restricted(4, dec(11), jan(10)), kValue - 5 * kDay);
    EXPECT_DOUBLE_EQ(restricted(4, dec(1), jan(10)), -1);  // all taken off
    set("Rt:SemCaja", "P");
    EXPECT_DOUBLE_EQ(restricted(4, dec(11), jan(10)), 10 * kDay);
    EXPECT_DOUBLE_EQ(restricted(4, dec(1), jan(10)), -1);
    set("Rt:SemCaja", "S");
    EXPECT_DOUBLE_EQ(restricted(4, dec(11), jan(10)), kValue);
    set("Rt:SemCaja", "");
    EXPECT_DOUBLE_EQ(restricted(4, dec(11), jan(10)), -1);

    set("Rt:Pm5", "P");
    EXPECT_DOUBLE_EQ(restricted(5, dec(5), dec(12)), 4 * kDay);
    GLO.BAS_PEN_V = "S";
    EXPECT_DOUBLE_EQ(restricted(5, dec(5), dec(12)), 8 * kDay);
}

// State 5 "RA": the value less what the grouping "Rt:AgrPagAnt" recorded in the period; no
// grouping pays as computed, a grouping that paid more leaves nothing to record.
TEST_F(RestrictionReturnTest, StateFiveTakesOffWhatTheGroupingPaid) {
    set("Rt:Pm5", "RA");
    EXPECT_DOUBLE_EQ(restricted(5, dec(5), dec(12)), kValue);
    run_kit::put_grouping_entry("PAG", "0041");
    demo::MovementRow paid;
    paid.employee = kEmployee;
    paid.concept_code = "0041";
    paid.value = 400'000;
    ASSERT_TRUE(demo::put_movement(paid)) << rt::driver_message();
    set("Rt:AgrPagAnt", "PAG");
    set("o_BaseMlqFAbierto", "S");  // the period is still open
    EXPECT_DOUBLE_EQ(restricted(5, dec(5), dec(12)), kValue - 400'000);
    paid.value = 1'200'000;
    ASSERT_TRUE(demo::put_movement(paid)) << rt::driver_message();
    EXPECT_DOUBLE_EQ(restricted(5, dec(5), dec(12)), -1);
}

}  // namespace
