// Net working days: the range, the calendar, the Saturday, 31st and February rules, and
// the vacation, incapacity and absence days of each working date.
#include "common/workdays.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/daytypes.h"
#include "common/employee_reads.h"
#include "common/tests/daycount_kit.h"
#include "data/tables/hva.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "demo/rows.h"

namespace {

using daycount::DayCountTest;
using daycount::kEmployee;
using rt::make_date;
using Variables = std::vector<std::pair<std::string, std::string>>;

class NetDaysTest : public DayCountTest {
  protected:
    void set(const Variables& vars) {
        for (const auto& [name, value] : vars) variable(name, value);
    }
    void unset(const Variables& vars) {
        for (const auto& v : vars) variable(v.first, "");
    }
    void vacation_record(rt::Date leave, rt::Date back, const std::string& state = "1",
                         std::int16_t cns = 1) {
        ASSERT_TRUE(demo::upsert(VAC, VAC.VACLLAVE0, [&] {
            VAC.EMPLEADO = kEmployee;
            VAC.ANO = 2026;
            VAC.CNS = cns;
            VAC.F_SAL_P = leave;
            VAC.F_SAL_R = leave;
            VAC.F_REG_R = back;
            VAC.DIAS_VAC = 15;
            VAC.ESTADO = state;
        }));
    }
};

TEST_F(NetDaysTest, RangeThirtyFirstAndFebruary) {
    struct Case {
        const char* what;
        rt::Date from, to;
        Variables vars;
        double days;
    };
    const std::vector<Case> cases = {
        {"plain 1-30", make_date(6, 1, 2026), make_date(6, 30, 2026), {}, 30},
        {"January", make_date(1, 1, 2026), make_date(1, 31, 2026), {}, 31},
        {"January Sin31", make_date(1, 1, 2026), make_date(1, 31, 2026), {{"Sin31", "S"}}, 30},
        {"16 Jan - 15 Feb Sin31",
         make_date(1, 16, 2026),
         make_date(2, 15, 2026),
         {{"Sin31", "S"}},
         30},
        {"February common year",
         make_date(2, 1, 2026),
         make_date(2, 28, 2026),
         {{"sumdiafebrero", "S"}},
         30},
        {"February 27",
         make_date(2, 1, 2026),
         make_date(2, 27, 2026),
         {{"sumdiafebrero", "S"}},
         27},
        {"February without the switch", make_date(2, 1, 2026), make_date(2, 28, 2026), {}, 28},
        {"February leap year",
         make_date(2, 1, 2028),
         make_date(2, 29, 2028),
         {{"sumdiafebrero", "S"}},
         30},
        {"February 28 of a leap year",
         make_date(2, 1, 2028),
         make_date(2, 28, 2028),
         {{"sumdiafebrero", "S"}},
         28},
    };
    for (const Case& c : cases) {
        set(c.vars);
        EXPECT_DOUBLE_EQ(O_DIASLBNET(c.from, c.to, "T", 0), c.days) << c.what;
        unset(c.vars);
    }
}

TEST_F(NetDaysTest, SkippedThirtyFirstLeavesTheLastDateUnvisited) {
    incapacity_types();
    variable("Sin31", "S");
    const rt::Date from = make_date(1, 16, 2026), to = make_date(2, 15, 2026);
    incapacity(make_date(2, 15, 2026), make_date(2, 15, 2026), "EG", "1");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "I", 0), 30);  // 15 February is not examined
    incapacity(make_date(2, 14, 2026), make_date(2, 14, 2026), "EG", "2");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "I", 0), 29);
}

TEST_F(NetDaysTest, SeniorityInsideOrAfterTheRange) {
    ASSERT_TRUE(db().exec("UPDATE EMP SET F_ANTIGUEDAD = '20260610'"));
    load_employee(kEmployee);
    const rt::Date from = make_date(6, 1, 2026), to = make_date(6, 30, 2026);
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "T", 0), 21);
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "TP", 0), 30);
    ASSERT_TRUE(db().exec("UPDATE EMP SET F_ANTIGUEDAD = '20260705'"));
    load_employee(kEmployee);
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "T", 0), -4);
}

// December 2026: Saturday 5th, Sunday 6th, Tuesday 8th a holiday, Saturday 12th kept in the
// calendar with type "S", Sunday 13th.
class CalendarNetDaysTest : public NetDaysTest {
  protected:
    void SetUp() override {
        NetDaysTest::SetUp();
        calendar(make_date(12, 6, 2026), "D");
        calendar(make_date(12, 8, 2026), "F", "S");
        calendar(make_date(12, 12, 2026), "S");
        calendar(make_date(12, 13, 2026), "D");
    }
    const rt::Date from = make_date(12, 1, 2026);
    const rt::Date to = make_date(12, 15, 2026);
};

TEST_F(CalendarNetDaysTest, CalendarAndSaturdayRules) {
    struct Case {
        const char* what;
        const char* indicator;
        Variables vars;
        double days;
    };
    const std::vector<Case> cases = {
        {"calendar days subtracted", "T", {}, 11},
        {"calendar days kept", "NDT", {}, 15},
        {"only working days examined", "NDSHT", {}, 15},
        {"calendar Saturday worked", "T", {{"SumarSabados", "S"}}, 12},
        {"unless of the controlled type", "T", {{"SumarSabados", "S"}, {"CtrolSabDia", "S"}}, 11},
        {"Saturdays subtracted, a calendar one twice", "T", {{"QuitarSabados", "S"}}, 9},
        {"Saturdays subtracted once", "T", {{"QuitarSabados", "D"}}, 10},
        {"Saturdays subtracted, calendar kept", "NDT", {{"QuitarSabados", "S"}}, 13},
    };
    for (const Case& c : cases) {
        set(c.vars);
        EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, c.indicator, 0), c.days) << c.what;
        unset(c.vars);
    }
}

TEST_F(CalendarNetDaysTest, DayTableRouteCountsAsTheCalendarRoute) {
    const double by_calendar = O_DIASLBNET(from, to, "T", 0);
    ASSERT_EQ(by_calendar, 11);
    parameter("liq:OpcNormal", "N");
    // The table as the run leaves it: every date of the year up to the period's end.
    ASSERT_TRUE(fill_day_table("01", make_date(1, 1, 2026), to));
    ASSERT_EQ(GLO.TAB_D.records(), 349);
    EXPECT_EQ(O_DIASLBNET(from, to, "T", 0), by_calendar);
    EXPECT_EQ(GLO.TAB_D.records(), 349);
    // Dates other procedures typed before (working days too) change nothing.
    GLO.TAB_D.free();
    for (rt::Date d = from; d <= to; ++d) O_TOMTIP(d);
    EXPECT_EQ(O_DIASLBNET(from, to, "T", 0), by_calendar);
    // An empty table gains the calendar's dates as they are met, marked as non-working.
    GLO.TAB_D.free();
    EXPECT_EQ(O_DIASLBNET(from, to, "T", 0), by_calendar);
    ASSERT_EQ(GLO.TAB_D.records(), 4);
    ASSERT_NE(find_day_table_entry(make_date(12, 8, 2026)), 0);
    EXPECT_EQ(TBD.TipDia.str(), "F");
    EXPECT_EQ(TBD.IND_FEST.str(), "S");
    EXPECT_EQ(TBD.NO_HABIL, 1);
}

TEST_F(NetDaysTest, HoursPerDayFallBackWhenThePayrollTypeHasNone) {
    ASSERT_TRUE(db().exec("UPDATE TNM SET HRS_DIA = 0"));
    EXPECT_DOUBLE_EQ(O_DIASLBNET(make_date(6, 1, 2026), make_date(6, 30, 2026), "T", 0), 30);
    EXPECT_DOUBLE_EQ(TNM.HRS_DIA, 7.66666667);
}

TEST_F(NetDaysTest, CompensationOfAFourHourAbsence) {
    absence_type();
    ASSERT_TRUE(db().exec("UPDATE APT SET HOR_BAS = 0"));
    absence(make_date(6, 10, 2026), 4);
    const rt::Date from = make_date(6, 1, 2026), to = make_date(6, 30, 2026);
    struct Case {
        const char* desc_horas;
        const char* dia_comp;
        double days;
    };
    const Case cases[] = {
        {"S", "S", 30},   {"S", "C", 30}, {"S", "", 29.5},
        {"S", "X", 29.5}, {"", "S", 29},  {"", "", 29},
    };
    for (const Case& c : cases) {
        variable("DescHoras", c.desc_horas);
        variable("DiaComp", c.dia_comp);
        EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "A", 0), c.days)
            << c.desc_horas << "/" << c.dia_comp;
    }
    // Almost a whole day is a whole day.
    ASSERT_TRUE(db().exec("UPDATE APE SET HORAS = 7.9998"));
    variable("DescHoras", "S");
    variable("DiaComp", "");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "A", 0), 29);
    // Without "A" in the indicator the absence is not looked at.
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "VI", 0), 30);
}

TEST_F(NetDaysTest, VacationsFromTheRecordsTheHistoryAndTheState) {
    const rt::Date from = make_date(10, 1, 2026), to = make_date(10, 31, 2026);
    vacation_record(make_date(10, 10, 2026), make_date(10, 20, 2026));
    variable("VerificaVac", "S");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "V", 0), 21);  // the 10th to the 19th
    ASSERT_TRUE(demo::upsert(HVA, HVA.HVALLAVE, [] {
        HVA.EMPLEADO = kEmployee;
        HVA.ANO = 2026;
        HVA.CNS = 1;
        HVA.F_SAL_R = make_date(10, 10, 2026);
        HVA.F_REG_R = make_date(10, 20, 2026);
        HVA.TIPO_VAC = "Dias";
    }));
    variable("VerificaVacHVA", "S");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "V", 0), 11);  // each range subtracts its day
    variable("VerificaVac", "");
    variable("VerificaVacHVA", "");

    // The vacation state of the period (1-15 December): a paid vacation from the 7th,
    // back on the 10th.
    ASSERT_TRUE(db().exec("UPDATE EMP SET IND_P_LIQ = '1'"));
    load_employee(kEmployee);
    ASSERT_TRUE(db().exec("DELETE FROM VAC"));
    vacation_record(make_date(12, 7, 2026), make_date(12, 10, 2026));
    const rt::Date dec1 = make_date(12, 1, 2026), dec15 = make_date(12, 15, 2026);
    EXPECT_DOUBLE_EQ(O_DIASLBNET(dec1, dec15, "V", 0), 11);  // the return day too
    EXPECT_EQ(GLO.W_VAC, 2);
    variable("DesRegreso", "S");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(dec1, dec15, "V", 0), 12);
    EXPECT_DOUBLE_EQ(O_DIASLBNET(dec1, dec15, "IA", 0), 15);
}

TEST_F(NetDaysTest, IncapacityByTheTypesOfDayAsked) {
    incapacity_types();
    calendar(make_date(10, 5, 2026), "A");
    calendar(make_date(10, 7, 2026), "B");
    incapacity(make_date(10, 5, 2026), make_date(10, 8, 2026));
    const rt::Date from = make_date(10, 1, 2026), to = make_date(10, 31, 2026);
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "NDI", 0), 29);  // the ordinary 6th and 8th
    variable("ResTodasInc", "S");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "NDI", 0), 27);
    variable("ResTodasInc", "");
    variable("TipIncRest", "AB");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "NDI", 0), 29);  // the 5th and 7th
    variable("TipIncRest", "A");
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "NDI", 0), 30);
}

TEST_F(NetDaysTest, RefusedPresenceCheckIsToldAndTheDaysAreStillExamined) {
    absence_type();
    absence(make_date(6, 10, 2026), 8);
    // The absence check reads the payroll type's hours a day as stored. Without them the
    // call falls back to 7.67 hours a day, at which the 8 hours reach the 11th too.
    ASSERT_TRUE(db().exec("DROP TABLE TNM"));
    const double days = O_DIASLBNET(make_date(6, 1, 2026), make_date(6, 30, 2026), "A", 0);
    EXPECT_DOUBLE_EQ(days, 28);
    EXPECT_GE(rt::failure_count(), 1);
    EXPECT_GE(messages(), 1);
    bool traced = false;
    for (const std::string& l : trace()) traced |= l.find("ERROR QUERY TNM O_DIASLBNET") == 0;
    EXPECT_TRUE(traced);
}

// Within an employee's computation the presence checks are kept: the days are those counted
// outside one, with no absence or incapacity, one outside the range or one inside, and the
// next computation sees what was added between the two.
TEST_F(NetDaysTest, KeptPresenceChecksCountAsUnkept) {
    absence_type();
    incapacity_types();
    const rt::Date from = make_date(6, 1, 2026), to = make_date(6, 30, 2026);
    struct Case {
        const char* what;
        const char* indicator;
        bool absences, incapacities;  // which subtract
    };
    const Case cases[] = {{"absences", "A", true, false},
                          {"incapacities", "I", false, true},
                          {"both", "T", true, true}};
    auto both_ways = [&](const char* when, double absent, double incapacitated) {
        for (const Case& c : cases) {
            const double unkept = O_DIASLBNET(from, to, c.indicator, 0);
            double kept = 0, again = 0;
            {
                employee_reads::Scope computation;
                kept = O_DIASLBNET(from, to, c.indicator, 0);
                again = O_DIASLBNET(from, to, c.indicator, 0);
            }
            const double days =
                30 - (c.absences ? absent : 0) - (c.incapacities ? incapacitated : 0);
            EXPECT_DOUBLE_EQ(unkept, days) << when << " " << c.what;
            EXPECT_DOUBLE_EQ(kept, unkept) << when << " " << c.what;
            EXPECT_DOUBLE_EQ(again, unkept) << when << " " << c.what;
        }
    };
    both_ways("none", 0, 0);
    absence(make_date(7, 2, 2026), 8, "1");
    incapacity(make_date(5, 2, 2026), make_date(5, 4, 2026), "EG", "1");
    both_ways("outside the range", 0, 0);
    absence(make_date(6, 10, 2026), 16, "2");
    incapacity(make_date(6, 20, 2026), make_date(6, 22, 2026), "EG", "2");
    both_ways("inside the range", 2, 3);
    {
        // One computation, then the absence removed before the next.
        employee_reads::Scope computation;
        EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "A", 0), 28);
    }
    ASSERT_TRUE(db().exec("DELETE FROM APE"));
    employee_reads::Scope next;
    EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, "A", 0), 30);
}

// Within an employee's computation a presence check that cannot be had is told as outside
// one, though the employee has no absence at all.
TEST_F(NetDaysTest, KeptPresenceCheckRefusedIsStillTold) {
    ASSERT_TRUE(db().exec("DROP TABLE TNM"));
    employee_reads::Scope computation;
    const double days = O_DIASLBNET(make_date(6, 1, 2026), make_date(6, 30, 2026), "A", 0);
    EXPECT_DOUBLE_EQ(days, 30);
    EXPECT_GE(rt::failure_count(), 1);
    bool traced = false;
    for (const std::string& l : trace()) traced |= l.find("ERROR QUERY TNM O_DIASLBNET") == 0;
    EXPECT_TRUE(traced);
}

// Whether the employee has an absence or an incapacity in the range, worked out from his
// rows as his counters read them, the same on every engine: an absence lasts one day for each
// of its payroll type's stored hours a day, a partial day whole, and at no stored hours a
// day it is examined day by day (at the call's fallback of 7.67 hours, 8 hours reach a
// second day). June 2026, 30 days, 8 hours a day unless the case says otherwise.
class NetDaysPresenceTest : public NetDaysTest {};

TEST_F(NetDaysPresenceTest, AbsencesAndIncapacitiesAtTheRangesEnds) {
    absence_type();
    incapacity_types();
    const rt::Date from = make_date(6, 1, 2026), to = make_date(6, 30, 2026);
    struct Case {
        const char* what;
        const char* indicator;
        double stored_hours_a_day;
        rt::Date first, last;  // an incapacity's days; an absence's first day
        double hours;          // an absence's hours
        double days;
    };
    const Case cases[] = {
        {"absence inside", "A", 8, make_date(6, 10, 2026), {}, 8, 29},
        {"absence the day before", "A", 8, make_date(5, 31, 2026), {}, 8, 30},
        {"partial second day on the first", "A", 8, make_date(5, 31, 2026), {}, 12, 29},
        {"fractional hours a day", "A", 7.5, make_date(5, 31, 2026), {}, 8, 29},
        {"absence on the last day", "A", 8, make_date(6, 30, 2026), {}, 8, 29},
        {"absence the day after", "A", 8, make_date(7, 1, 2026), {}, 8, 30},
        {"no stored hours a day", "A", 0, make_date(6, 10, 2026), {}, 8, 28},
        {"incapacity into the first day", "I", 8, make_date(5, 28, 2026), make_date(6, 1, 2026), 0,
         29},
        {"incapacity from the last day", "I", 8, make_date(6, 30, 2026), make_date(7, 3, 2026), 0,
         29},
        {"incapacity ending the day before", "I", 8, make_date(5, 25, 2026), make_date(5, 31, 2026),
         0, 30},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM APE"));
        ASSERT_TRUE(db().exec("DELETE FROM INE"));
        ASSERT_TRUE(db().exec("UPDATE TNM SET HRS_DIA = " + rt::num_text(c.stored_hours_a_day)));
        if (c.last) {
            incapacity(c.first, c.last);
        } else {
            absence(c.first, c.hours);
        }
        const long failures = rt::failure_count();
        EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, c.indicator, 0), c.days) << c.what;
        {
            employee_reads::Scope computation;
            EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, c.indicator, 0), c.days) << c.what << " kept";
        }
        EXPECT_EQ(rt::failure_count(), failures) << c.what;
    }
}

// The demo company in the first fortnight of December 2026 (the 8th a holiday, the 6th and
// 13th Sundays of the calendar): Inés Vargas is incapacitated from the 3rd to the 5th and
// Jorge Niño on unpaid leave on the 9th and 10th.
class DemoNetDaysTest : public testkit::DbTest {};

TEST_F(DemoNetDaysTest, FirstFortnightOfDecemberByHand) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    VSY.clear();
    VSY.ANO = "2026";
    ASSERT_TRUE(VSY.open() && VSY.get(VSY.VSYLLAVE));
    VSY.close();
    TBC = TabCEntry{};
    TBC.CONCEPTO = "0001";
    TBC.POL_PERIOD = "LQ001";
    GLO.TAB_D.free();
    MEM.QLAPE.free();
    MEM.QLINE.free();
    struct Case {
        const char* employee;
        const char* indicator;
        double days;
    };
    const Case cases[] = {
        {"E001", "T", 12},    // 15 less the holiday and the two Sundays
        {"E009", "T", 9},     // less the 3rd, 4th and 5th
        {"E009", "NDT", 12},  // the holiday and the Sundays paid
        {"E009", "A", 12},    // incapacity not asked for
        {"E010", "T", 10},    // less the 9th and 10th
        {"E010", "NDT", 13}, {"E010", "I", 12},
    };
    const rt::Date from = make_date(12, 1, 2026), to = make_date(12, 15, 2026);
    for (const Case& c : cases) {
        EMP.clear();
        EMP.EMPLEADO = c.employee;
        ASSERT_TRUE(EMP.open() && EMP.get(EMP.EMPLLAVE));
        EMP.close();
        EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, c.indicator, 0), c.days)
            << c.employee << " " << c.indicator;
        // The run's caches give the same count.
        O_CARGARAPE(from, to, c.employee, 0);
        O_CARGARINE(from, to, c.employee, 0);
        EXPECT_DOUBLE_EQ(O_DIASLBNET(from, to, c.indicator, 0), c.days)
            << "cached " << c.employee << " " << c.indicator;
        MEM.QLAPE.free();
        MEM.QLINE.free();
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
