// The vacation policy's day-type walk of an entry paid in time: each operation on a vacation
// over a Sunday, a holiday and a 31st of the demo calendar, the 31sts a day-31 concept pays,
// the Saturday of a special vacation and the last working day before the return.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/vacation/lq034.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using vacation_pay::Lq034;

// Monday 26 October 2026 to Monday 2 November (Sunday the 1st, the holiday of the 2nd,
// Saturday the 31st), back on Tuesday 3 November: eight days, 64 hours at 8 a day.
const rt::Date kLeave = rt::make_date(10, 26, 2026);
const rt::Date kBack = rt::make_date(11, 3, 2026);

class VacationDayTypesTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        prepare("E007");
        TBC.POL_PERIOD = "LQ034";
        TBC.POL_RESTRIC = "";
        TNM.HRS_DIA = 8;
    }
    // The entry's hours after the walk, starting from 8 an hour of each calendar day.
    void walk(Lq034& p, const char* types, const char* operation, rt::Date leave = kLeave,
              rt::Date back = kBack) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "TipoDia", types);
        p.TBC.OPERACIONDIA = operation;
        p.QVAC.buffer.F_SAL_R = leave;
        p.QVAC.buffer.F_REG_R = back;
        p.Fact = 1;
        GLO.W_HRS_LIQ = static_cast<double>(back - leave) * 8;
        p.VERTIPODIA();
    }
};

// Each operation: "R" takes the letters' days off (both ends walked), "U" keeps only them,
// "SR" and "AM" keep them up to the day before the return, "SA" pays the working days,
// "UN" leaves out the rest days after the last working day; another operation changes
// nothing, nor does a blank "TipoDia" or operation.
TEST_F(VacationDayTypesTest, EachOperationCountsTheDaysOfItsTypes) {
    struct Case {
        const char* types;
        const char* operation;
        const char* vac31;
        double hours;
    } cases[] = {
        {"D", "R", "", 56},    // the Sunday off
        {"DF", "R", "", 48},   // the Sunday and the holiday, in two passes
        {"DD", "R", "", 48},   // a repeated letter counts twice
        {"H", "U", "", 56},    // seven ordinary days, the return included
        {"H", "SR", "", 48},   // six, the return left out
        {"H", "AM", "", 48},   // the same, tracking the last working day
        {"H", "UN", "", 48},   // the Sunday and the holiday after Saturday's 31st
        {"X", "SA", "", 48},   // the six working days, whatever the letters
        {"X", "SA", "1", 40},  // the 31st not counted
        {"H", "U", "3", 48},   // nor here
        {"H", "Q", "", 64},    // an operation without effect
        {"", "R", "", 64},     // no day types
        {"D", "", "", 64},     // no operation
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.VAC31 = c.vac31;
        walk(p, c.types, c.operation);
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours) << c.types << " " << c.operation << " " << c.vac31;
        EXPECT_EQ(p.PAGDIA31, 0) << c.types << " " << c.operation;
    }
}

// A 31st of the type "TpDia31" with "CptDia31" set: "VAC:DIA31" "2" leaves it to the day-31
// line (mode 1), "1" with "Dia31SoloHrs" "S" in hours only (mode 2); with neither it is
// counted. "Ver31Vac" "S" counts a leave on a 31st that "VAC:DIA31" "1" would drop.
TEST_F(VacationDayTypesTest, AThirtyFirstIsLeftToTheDayThirtyOneConcept) {
    struct Case {
        const char* vac31;
        const char* hours_only;
        const char* day31_type;
        double hours;
        std::int32_t mode;
    } cases[] = {
        {"2", "", "H", 48, 1}, {"1", "S", "H", 48, 2}, {"", "", "H", 56, 0},
        {"2", "", "D", 56, 0}, {"", "S", "H", 48, 2},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.VAC31 = c.vac31;
        p.TBC.CPTDIA31 = "0590";
        p.TBC.TPDIA31 = c.day31_type;
        p.TBC.DIA31SOLOHRS = c.hours_only;
        walk(p, "H", "U");
        const std::string what = std::string(c.vac31) + " " + c.hours_only + " " + c.day31_type;
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours) << what;
        EXPECT_EQ(p.PAGDIA31, c.mode) << what;
    }
    const rt::Date leave31 = rt::make_date(10, 31, 2026);
    for (const char* keep : {"", "S"}) {
        Lq034 p;
        p.TBC.VAC31 = "1";
        p.TBC.VER31VAC = keep;
        GLO.F_SAL_R = leave31;
        walk(p, "H", "U", leave31);  // Saturday 31st to Tuesday 3rd: the 31st and the 3rd
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, *keep ? 16 : 8) << keep;
    }
}

// A special vacation gets one day more (or, counting "N", one less) at its first Saturday
// only; a range without a Saturday gets nothing.
TEST_F(VacationDayTypesTest, ASpecialVacationIsAdjustedOnceAtItsFirstSaturday) {
    struct Case {
        const char* types;
        rt::Date leave, back;
        double hours;
    } cases[] = {
        {"D", kLeave, kBack, 48},                                    // the Sunday and the Saturday
        {"N", kLeave, kBack, 72},                                    // one day less off
        {"D", kLeave, rt::make_date(11, 10, 2026), 8 * 15 - 8 * 3},  // two Saturdays, once
        {"D", rt::make_date(11, 3, 2026), rt::make_date(11, 6, 2026), 24},  // no Saturday
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.QVAC.buffer.ESPECIAL = 1;
        walk(p, c.types, "R", c.leave, c.back);
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours) << c.types << " " << rt::num_text(c.hours);
        EXPECT_EQ(p.CTROLESP, c.hours == 24 ? 1 : 0) << c.types;
    }
}

// "UN": a range of rest days only removes nothing, and the last working day of one entry
// does not shorten the next one's.
TEST_F(VacationDayTypesTest, TheLastWorkingDayIsEachEntrysOwn) {
    Lq034 p;
    walk(p, "H", "UN");
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 48);
    EXPECT_EQ(p.DiaNormal, rt::make_date(10, 31, 2026));
    // Sunday 1 and the holiday of Monday 2 November, back on Tuesday the 3rd.
    walk(p, "H", "UN", rt::make_date(11, 1, 2026), kBack);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 16);
    EXPECT_EQ(p.DiaNormal, rt::Date{});
}

}  // namespace
