// The day type of a date, the day table that caches it, and the days of one day type in the
// period less the employee's vacation days.
#include "common/daytypes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/daycount_kit.h"
#include "common/workdays.h"
#include "data/tables/cpr.h"
#include "data/tables/dnh.h"
#include "demo/average.h"

namespace {

using daycount::DayCountTest;
using rt::make_date;

class DayTypeTest : public DayCountTest {};

TEST_F(DayTypeTest, CalendarRowGivesItsTypeAndHolidayFlagOtherDatesTheOrdinaryType) {
    calendar(make_date(12, 8, 2026), "F", "S");
    EXPECT_EQ(O_TOMTIP(make_date(12, 8, 2026)), "F");
    EXPECT_EQ(DNH.CLASE_DIA.str(), "F");
    EXPECT_EQ(DNH.IND_FEST.str(), "S");
    EXPECT_EQ(DNH.CLASE.str(), "01");  // the row just read stays in the buffer

    EXPECT_EQ(O_TOMTIP(make_date(12, 9, 2026)), "H");
    EXPECT_EQ(DNH.CLASE_DIA.str(), "H");
    EXPECT_TRUE(DNH.IND_FEST.blank());
    EXPECT_TRUE(DNH.CLASE.blank());
    EXPECT_FALSE(DNH.is_open());
}

TEST_F(DayTypeTest, KeptTableAnswersWithoutTheCalendarWhateverClassAsksNext) {
    calendar(make_date(12, 8, 2026), "F", "S");
    ASSERT_EQ(O_TOMTIP(make_date(12, 8, 2026)), "F");
    ASSERT_EQ(GLO.TAB_D.records(), 1);
    // The row goes away and another concept asks for another class: the entry answers.
    ASSERT_TRUE(db().exec("DELETE FROM DNH"));
    variable("Liq:DNHFija", "01");
    variable("Liq:DNHReem", "99");
    EXPECT_EQ(O_TOMTIP(make_date(12, 8, 2026)), "F");
    EXPECT_EQ(DNH.IND_FEST.str(), "S");
    EXPECT_EQ(GLO.TAB_D.records(), 1);
}

TEST_F(DayTypeTest, TheTableIsEmptiedByItsRules) {
    calendar(make_date(12, 8, 2026), "F", "S");
    O_TOMTIP(make_date(12, 7, 2026));
    O_TOMTIP(make_date(12, 8, 2026));
    EXPECT_EQ(GLO.TAB_D.records(), 2);
    TBD = TbdEntry{};
    ASSERT_NE(find_day_table_entry(make_date(12, 7, 2026)), 0);
    EXPECT_EQ(TBD.NO_HABIL, 0);
    ASSERT_NE(find_day_table_entry(make_date(12, 8, 2026)), 0);
    EXPECT_EQ(TBD.NO_HABIL, 1);

    // Outside a concept computation only the date asked stays.
    TBC.POL_PERIOD = "";
    O_TOMTIP(make_date(12, 9, 2026));
    EXPECT_EQ(GLO.TAB_D.records(), 1);
    TBC.POL_PERIOD = "LQ001";

    parameter("liq:CargaDNH", "N");
    O_TOMTIP(make_date(12, 10, 2026));
    O_TOMTIP(make_date(12, 11, 2026));
    ASSERT_EQ(GLO.TAB_D.records(), 1);
    EXPECT_EQ(GLO.TAB_D.entries()[0].FchDia, make_date(12, 11, 2026));
}

TEST_F(DayTypeTest, VacationCalendarClassAndClassReplacement) {
    calendar(make_date(12, 8, 2026), "F", "S", "VAC1");
    calendar(make_date(12, 9, 2026), "X", "", "REEM");
    EMP.CLASE_VAC = "VAC1";
    VSY.MNJ_VACAC = "E";
    EXPECT_EQ(O_TOMTIP(make_date(12, 8, 2026)), "F");
    O_TOMTIP(make_date(12, 10, 2026));
    EXPECT_EQ(GLO.TAB_D.records(), 1);  // emptied on every call
    VSY.MNJ_VACAC = "";

    // The replacing class needs a value: a blank one keeps the employee's class.
    variable("Liq:DNHFija", "01");
    GLO.TAB_D.free();
    EXPECT_EQ(O_TOMTIP(make_date(12, 9, 2026)), "H");
    variable("Liq:DNHReem", "REEM");
    GLO.TAB_D.free();
    EXPECT_EQ(O_TOMTIP(make_date(12, 9, 2026)), "X");
}

TEST_F(DayTypeTest, TraceOnlyWithANumericSwitch) {
    variable("DebugDNH", "S");
    O_TOMTIP(make_date(12, 8, 2026));
    EXPECT_EQ(trace_count("O_TOMTIP"), 0);
    variable("DebugDNH", "1");
    O_TOMTIP(make_date(12, 9, 2026));
    EXPECT_GT(trace_count("O_TOMTIP"), 0);
}

TEST_F(DayTypeTest, FilledTableMarksOnlyCalendarDatesAsNonWorking) {
    calendar(make_date(12, 8, 2026), "F", "S");
    calendar(make_date(12, 13, 2026), "D");
    O_TOMTIP(make_date(12, 2, 2026));  // already there: kept as it is
    ASSERT_TRUE(fill_day_table("01", make_date(12, 1, 2026), make_date(12, 15, 2026)));
    ASSERT_EQ(GLO.TAB_D.records(), 15);
    long marked = 0;
    rt::Date previous{};
    for (const TbdEntry& e : GLO.TAB_D.entries()) {
        EXPECT_LT(previous, e.FchDia);
        previous = e.FchDia;
        marked += e.NO_HABIL;
        if (e.NO_HABIL == 0) {
            EXPECT_EQ(e.TipDia.str(), "H");
        }
    }
    EXPECT_EQ(marked, 2);
    ASSERT_NE(find_day_table_entry(make_date(12, 13, 2026)), 0);
    EXPECT_EQ(TBD.TipDia.str(), "D");
}

// ---- Days of a day type in the period -----------------------------------------------------

// December 1 to 15, 2026: Sundays on the 6th and 13th, a holiday on the 8th.
class DaysOfTypeTest : public DayCountTest {
  protected:
    void SetUp() override {
        DayCountTest::SetUp();
        EMP.IND_P_LIQ = "1";
        CPR.clear();
        calendar(make_date(12, 6, 2026), "D");
        calendar(make_date(12, 8, 2026), "F", "S");
        calendar(make_date(12, 13, 2026), "D");
    }
    void TearDown() override {
        GLO.W_VAC = 0;
        GLO.F_SAL_R = {};
        GLO.F_REG_R = {};
        DayCountTest::TearDown();
    }
    static void vacation(std::int16_t sequence, rt::Date leave, rt::Date back) {
        demo::VacationRow v;
        v.employee = daycount::kEmployee;
        v.year = 2026;
        v.sequence = sequence;
        v.leave = leave;
        v.back = back;
        v.days = static_cast<double>(back - leave);
        v.state = "2";
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
};

TEST_F(DaysOfTypeTest, TheDatesOfThePeriodByItsLengthAndTheHiring) {
    struct Case {
        const char* what;
        const char* calendar_type;
        double days_of_period;
        rt::Date hired;
        const char* first_payroll;
        std::int32_t sundays, holidays;
    };
    const Case cases[] = {
        {"the whole fortnight", "C", 15, make_date(1, 1, 2020), "1", 2, 1},
        {"ten days of the payroll type, from the 1st", "C", 10, make_date(1, 1, 2020), "1", 1, 1},
        {"never past the period's end", "C", 20, make_date(1, 1, 2020), "1", 2, 1},
        {"calendar J: the period's dates whatever the type says", "J", 10, make_date(1, 1, 2020),
         "1", 2, 1},
        {"hired on the 10th in his first payroll", "C", 15, make_date(12, 10, 2026), "", 1, 0},
        {"hired on the 10th, payroll already run", "C", 15, make_date(12, 10, 2026), "1", 2, 1},
    };
    for (const Case& c : cases) {
        NOM.CALENDARIO = c.calendar_type;
        TNM.DIAS_P = c.days_of_period;
        EMP.F_ANTIGUEDAD = c.hired;
        EMP.IND_P_LIQ = c.first_payroll;
        EXPECT_EQ(O_DIA_FD("D"), c.sundays) << c.what;
        EXPECT_EQ(O_DIA_FD("F"), c.holidays) << c.what;
        EXPECT_EQ(O_DIA_FD("X"), 0) << c.what;
    }
    ASSERT_TRUE(db().exec("DELETE FROM DNH"));
    EXPECT_EQ(O_DIA_FD("D"), 0);  // no calendar rows for the class
}

TEST_F(DaysOfTypeTest, VacationDaysAreLeftOut) {
    struct Case {
        const char* what;
        std::uint8_t state;
        rt::Date leave, back;
        std::int32_t sundays, holidays;
    };
    const Case cases[] = {
        {"no vacation", 0, {}, {}, 2, 1},
        {"away the whole period (state 1)", 1, make_date(11, 20, 2026), make_date(12, 20, 2026), 2,
         1},
        // The return date itself is a day he works.
        {"state 2: left on the 5th, back on the 13th", 2, make_date(12, 5, 2026),
         make_date(12, 13, 2026), 1, 0},
        {"state 4: left on the 7th, back on the 9th", 4, make_date(12, 7, 2026),
         make_date(12, 9, 2026), 2, 0},
        {"state 5: back on the 10th", 5, make_date(11, 20, 2026), make_date(12, 10, 2026), 1, 0},
    };
    for (const Case& c : cases) {
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.leave;
        GLO.F_REG_R = c.back;
        EXPECT_EQ(O_DIA_FD("D"), c.sundays) << c.what;
        EXPECT_EQ(O_DIA_FD("F"), c.holidays) << c.what;
    }
}

// Two ranges in the period: only the dates the day vector marks as vacation are left out.
TEST_F(DaysOfTypeTest, StateNineReadsTheDayVector) {
    vacation(1, make_date(12, 7, 2026), make_date(12, 9, 2026));
    vacation(2, make_date(12, 12, 2026), make_date(12, 14, 2026));
    GLO.W_VAC = 9;
    EXPECT_EQ(O_DIA_FD("D"), 1);  // the 13th is a vacation day, the 6th is not
    EXPECT_EQ(GLO.W_VAC, 9);
    EXPECT_EQ(O_DIA_FD("F"), 0);
    EXPECT_EQ(GLO.F_SAL_R, make_date(12, 12, 2026));  // the last range's dates
    EXPECT_EQ(GLO.F_REG_R, make_date(12, 14, 2026));
}

TEST_F(DaysOfTypeTest, AReplacedCalendarClassIsReadAndTraced) {
    calendar(make_date(12, 3, 2026), "D", "", "REEM");
    variable("Liq:DNHFija", "01");
    variable("Liq:DNHReem", "REEM");
    EXPECT_EQ(O_DIA_FD("D"), 1);
    EXPECT_EQ(trace_count(" NUEVO DNH:Clase REEM"), 15);  // one per date visited, switch or not
}

}  // namespace
