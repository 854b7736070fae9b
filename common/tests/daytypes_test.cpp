// The day type of a date and the day table that caches it.
#include "common/daytypes.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/daycount_kit.h"
#include "data/tables/dnh.h"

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
    auto count_lines = [&] {
        long n = 0;
        for (const std::string& l : trace()) n += l.find("O_TOMTIP") != std::string::npos;
        return n;
    };
    EXPECT_EQ(count_lines(), 0);
    variable("DebugDNH", "1");
    O_TOMTIP(make_date(12, 9, 2026));
    EXPECT_GT(count_lines(), 0);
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

}  // namespace
