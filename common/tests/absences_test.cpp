// The absence and incapacity caches, absence hours, incapacity and vacation days, and the
// absences by grouping.
#include "common/absences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/absences/readers.h"
#include "common/employee_reads.h"
#include "common/tests/daycount_kit.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"

namespace {

using daycount::DayCountTest;
using daycount::kEmployee;
using rt::make_date;

const rt::Date kOct10 = make_date(10, 10, 2026);  // a Saturday; the 11th is a Sunday

// ---- Caches ---------------------------------------------------------------------------------

class AbsenceCacheTest : public DayCountTest {};

TEST_F(AbsenceCacheTest, AbsenceIsLoadedForTheDaysItCovers) {
    absence_type();
    absence(make_date(10, 28, 2026), 20);  // the 28th, 29th and 30th at 8 hours a day
    O_CARGARAPE(make_date(10, 30, 2026), make_date(11, 15, 2026), kEmployee, 0);
    ASSERT_EQ(MEM.QLAPE.records(), 1);
    EXPECT_EQ(MEM.QLAPE.entries()[0].EMPLEADO.str(), kEmployee);
    EXPECT_EQ(MEM.QLAPE.entries()[0].HORAS, 20);

    O_CARGARAPE(make_date(10, 31, 2026), make_date(11, 15, 2026), kEmployee, 0);
    ASSERT_EQ(MEM.QLAPE.records(), 1);
    EXPECT_EQ(MEM.QLAPE.entries()[0].EMPLEADO.str(), std::string(kNoRowsMarker));
}

TEST_F(AbsenceCacheTest, IncapacityOverlapAndOneEmployeeAtATime) {
    incapacity(make_date(11, 20, 2026), make_date(12, 1, 2026), "EG", "1");
    incapacity(make_date(12, 16, 2026), make_date(12, 20, 2026), "EG", "2");
    incapacity(make_date(12, 2, 2026), make_date(12, 3, 2026), "EG", "3", "E200");
    O_CARGARINE(make_date(12, 1, 2026), make_date(12, 15, 2026), "E200", 0);
    ASSERT_EQ(MEM.QLINE.records(), 1);
    EXPECT_EQ(MEM.QLINE.entries()[0].EMPLEADO.str(), "E200");

    O_CARGARINE(make_date(12, 1, 2026), make_date(12, 15, 2026), kEmployee, 1);
    ASSERT_EQ(MEM.QLINE.records(), 1);  // the one ending on the first day; not the later one
    EXPECT_EQ(MEM.QLINE.entries()[0].N_INCAPC.str(), "1");
    bool traced = false;
    for (const std::string& l : trace()) traced |= l.find(" ADD MEM:QLINE INE:EMPLEADO ") == 0;
    EXPECT_TRUE(traced);
}

TEST_F(AbsenceCacheTest, MarkerStopsTheCountersFromReadingTheDatabase) {
    absence_type();
    absence(kOct10, 20);
    incapacity_types();
    incapacity(kOct10, make_date(10, 20, 2026));
    O_CARGARAPE(make_date(12, 1, 2026), make_date(12, 15, 2026), kEmployee, 0);
    O_CARGARINE(make_date(12, 1, 2026), make_date(12, 15, 2026), kEmployee, 0);
    EXPECT_EQ(O_RSTAUS(kEmployee, kOct10, make_date(10, 15, 2026), "", "", ""), 0);
    EXPECT_EQ(O_RSTINC(kEmployee, kOct10, make_date(10, 15, 2026), ""), 0);
    EXPECT_EQ(O_AUSEBAS("", kOct10, kOct10), 0);
    MEM.QLAPE.free();
    MEM.QLINE.free();
    EXPECT_EQ(O_RSTAUS(kEmployee, kOct10, make_date(10, 15, 2026), "", "", ""), 20);
    EXPECT_EQ(O_RSTINC(kEmployee, kOct10, make_date(10, 15, 2026), ""), 6);
}

TEST_F(AbsenceCacheTest, RefusedStatementUnderTheWebHostLeavesTheMarker) {
    set_web_host(true);
    ASSERT_TRUE(db().exec("DROP TABLE INE"));
    O_CARGARINE(make_date(12, 1, 2026), make_date(12, 15, 2026), kEmployee, 0);
    ASSERT_EQ(MEM.QLINE.records(), 1);
    EXPECT_EQ(MEM.QLINE.entries()[0].EMPLEADO.str(), std::string(kNoRowsMarker));
    EXPECT_EQ(rt::failure_count(), 1);
}

// ---- Absence hours ------------------------------------------------------------------------

class AbsenceHoursTest : public DayCountTest {
  protected:
    void SetUp() override {
        DayCountTest::SetUp();
        absence_type();
        calendar(make_date(10, 11, 2026), "D");
        absence(kOct10, 20);  // 8 on the 10th, 8 on the 11th, 4 on the 12th
    }
};

TEST_F(AbsenceHoursTest, HoursOfAnAbsenceOverRangesAndDayTypes) {
    struct Case {
        rt::Date from, to;
        const char* day_type;
        double hours;
    };
    const Case cases[] = {
        {kOct10, make_date(10, 15, 2026), "", 20},
        {make_date(10, 12, 2026), make_date(10, 12, 2026), "", 4},
        {kOct10, make_date(10, 15, 2026), "D", 8},
        {kOct10, make_date(10, 15, 2026), "H", 12},
        {make_date(10, 13, 2026), make_date(10, 20, 2026), "", 0},
        {make_date(10, 1, 2026), make_date(10, 9, 2026), "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, c.from, c.to, c.day_type, "", ""), c.hours)
            << rt::format_date(c.from, "@D6") << " " << c.day_type;
    }
    // The cache loaded for the run gives the same hours.
    O_CARGARAPE(make_date(10, 1, 2026), make_date(10, 31, 2026), kEmployee, 0);
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, c.from, c.to, c.day_type, "", ""), c.hours)
            << "cache " << rt::format_date(c.from, "@D6") << " " << c.day_type;
    }
}

TEST_F(AbsenceHoursTest, OneEmployeesComputationReadsItsAbsencesOnce) {
    const rt::Date to = make_date(10, 15, 2026);
    {
        employee_reads::Scope computation;
        EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "", "", ""), 20);
        // The rows read first stand for the whole computation, by day type too: the run
        // itself never writes an absence.
        absence(make_date(10, 14, 2026), 8, "2");
        EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "", "", ""), 20);
        EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "D", "", ""), 8);
        EXPECT_DOUBLE_EQ(LQRSTAUS(kEmployee, kOct10, to, "D", 0, 0), 8);
        // Another employee's rows are his own read.
        absence(kOct10, 8, "1", "AU", 0, "E999");
        EXPECT_DOUBLE_EQ(O_RSTAUS("E999", kOct10, to, "", "", ""), 8);
    }
    // The next employee's computation (and any read outside one) reads the table again.
    {
        employee_reads::Scope computation;
        EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "", "", ""), 28);
    }
    absence(make_date(10, 15, 2026), 8, "3");
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "", "", ""), 36);
}

TEST_F(AbsenceHoursTest, WorkingTimeFactorOnlyWhenAsked) {
    parameter("Sys:FactorHSL", "N");
    EMP.JORNADA = "P";
    EMP.N_HRS_P = 60;  // half of 8 hours a day over 15 days
    const rt::Date to = make_date(10, 11, 2026);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "", "", ""), 8);  // 4 + 4
    variable("AusAplcFact", "N");
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, kOct10, to, "", "", ""), 16);
}

TEST_F(AbsenceHoursTest, AbsenceTypeFilters) {
    absence_type("PR", "", "S", "0030", "7");
    absence(make_date(10, 20, 2026), 8, "2", "PR");
    const rt::Date from = make_date(10, 1, 2026), to = make_date(10, 31, 2026);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", ""), 28);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "N", ""), 20);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", "7"), 8);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "S", "7"), 8);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", "HCP"), 0);
    ASSERT_TRUE(demo::put_concept_variable({"0030", "NO", "NO", "HCP:RestaRecargos", "S"}));
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", "HCP"), 8);
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "S", "HCP"), 0);  // compared as a code

    variable("NoBusAPE", "S");  // only types subtracted from the basic salary
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", ""), 20);
    variable("NoBusAPE", "AP");  // only paid types
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", ""), 8);
    variable("NoBusAPE", "");
    ASSERT_TRUE(demo::put_grouping({"AUSG", "0030", "Ausencias pagadas"}));
    variable("AgrApe", "AUSG");
    EXPECT_DOUBLE_EQ(O_RSTAUS(kEmployee, from, to, "", "", ""), 8);
}

TEST_F(AbsenceHoursTest, RunFormGivesTheHoursOfTheDayAndAddsAbsencesOfTheSameDay) {
    absence_type("AX");
    absence(make_date(10, 14, 2026), 40, "2", "AX");  // the 14th to the 18th
    absence(make_date(10, 17, 2026), 3, "3", "AX");
    const rt::Date d = make_date(10, 17, 2026);
    // 16 hours are still open on the 17th; the day has 8 of them, plus the other absence.
    EXPECT_DOUBLE_EQ(LQRSTAUS(kEmployee, d, d, "H", 0, 0), 11);
    EXPECT_DOUBLE_EQ(
        LQRSTAUS(kEmployee, make_date(10, 12, 2026), make_date(10, 12, 2026), "H", 0, 0), 4);
    EXPECT_DOUBLE_EQ(LQRSTAUS(kEmployee, d, d, "", 0, 0), 0);  // one day needs a day type
    variable("NoBusAPE", "X");
    EXPECT_DOUBLE_EQ(LQRSTAUS(kEmployee, d, d, "H", 0, 0), 0);
}

// Days counted in one pass give each day what its own call gives, write the trace lines
// those calls write, and leave the absence and absence-type buffers and the error state as
// the last day's call leaves them: read from the table, from an employee's computation and
// from the run's cache, with the switches that stop or filter the count, the absence types
// that do not subtract, the absences already paid and hours per day that cannot spread one.
TEST_F(AbsenceHoursTest, RunFormDayByDayIsEachDaysOwnCall) {
    absence_type("AX");
    absence_type("AN", "N");
    absence(make_date(10, 14, 2026), 40, "2", "AX");
    absence(make_date(10, 17, 2026), 3, "3", "AX");
    absence(make_date(10, 20, 2026), 12, "4", "AX", 4);
    absence(make_date(10, 5, 2026), 80, "5", "AN");  // the 5th to the 14th
    absence(make_date(10, 26, 2026), 8, "6", "AN");
    const rt::Date from = make_date(10, 1, 2026), to = make_date(10, 31, 2026);
    const auto compare = [&](const char* how) {
        for (const char* day_type : {"H", "D", ""}) {
            const std::size_t lines = trace().size();
            std::vector<double> own;
            for (rt::Date d = from; d <= to; ++d)
                own.push_back(LQRSTAUS(kEmployee, d, d, day_type, 0, 0));
            const std::vector<std::string> all = trace();
            const std::vector<std::string> own_lines(all.begin() + static_cast<long>(lines),
                                                     all.end());
            const std::string own_absence = APE.N_AUSENCIA.str();
            const std::string own_type = APT.AUSENCIA.str();
            const rt::ErrorState own_error = rt::error_state();
            std::vector<double> together;
            std::vector<rt::Date> days;
            LQRSTAUS_EACH_DAY(kEmployee, from, to, day_type, 0, 0, [&](rt::Date d, double h) {
                days.push_back(d);
                together.push_back(h);
            });
            const std::vector<std::string> after = trace();
            const std::vector<std::string> together_lines(
                after.begin() + static_cast<long>(all.size()), after.end());
            EXPECT_EQ(together, own) << how << " " << day_type;
            EXPECT_EQ(together_lines, own_lines) << how << " " << day_type;
            ASSERT_EQ(days.size(), own.size());
            EXPECT_EQ(days.front(), from);
            EXPECT_EQ(days.back(), to);
            EXPECT_EQ(APE.N_AUSENCIA.str(), own_absence) << how << " " << day_type;
            EXPECT_EQ(APT.AUSENCIA.str(), own_type) << how << " " << day_type;
            EXPECT_EQ(rt::error_state().code, own_error.code) << how << " " << day_type;
            EXPECT_EQ(rt::error_state().text, own_error.text) << how << " " << day_type;
        }
    };
    compare("table");
    {
        employee_reads::Scope computation;
        compare("computation");
    }
    variable("Revisa_VAC", "S");
    GLO.W_VAC = 4;
    GLO.F_SAL_R = make_date(10, 21, 2026);
    GLO.F_REG_R = make_date(10, 30, 2026);
    compare("vacation");
    variable("NoBusAPE", "X");
    compare("stopped");
    variable("NoBusAPE", "S");
    compare("subtracting types");
    {
        employee_reads::Scope computation;
        compare("subtracting types in a computation");
    }
    // Hours already paid leave an absence out when the employee is back from vacation.
    ASSERT_TRUE(db().exec("UPDATE APE SET ACUM_PAG = 40 WHERE N_AUSENCIA = '2'"));
    variable("ApeRevAcum", "S");
    GLO.W_VAC = 3;
    compare("paid");
    variable("NoBusAPE", "");
    // No hours per day: each day's call tells it again.
    TNM.HRS_DIA = 0;
    compare("no hours per day");
    TNM.HRS_DIA = 8;
    variable("DebugAPE", "1");
    compare("traced");
    variable("DebugAPE", "");
    O_CARGARAPE(from, to, kEmployee, 0);
    compare("cache");
    // An empty range counts no day.
    int calls = 0;
    LQRSTAUS_EACH_DAY(kEmployee, to, from, "H", 0, 0, [&](rt::Date, double) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(AbsenceHoursTest, RunFormTakesTheAbsencesOwnHoursPerDayAndTheVacation) {
    absence_type("AX");
    absence(make_date(10, 20, 2026), 12, "2", "AX", 4);  // three days of 4 hours
    EXPECT_DOUBLE_EQ(
        LQRSTAUS(kEmployee, make_date(10, 19, 2026), make_date(10, 23, 2026), "", 0, 0), 12);
    const rt::Date d = make_date(10, 22, 2026);
    EXPECT_DOUBLE_EQ(LQRSTAUS(kEmployee, d, d, "H", 0, 0), 4);
    variable("Revisa_VAC", "S");
    GLO.W_VAC = 4;
    GLO.F_SAL_R = make_date(10, 21, 2026);
    GLO.F_REG_R = make_date(10, 30, 2026);
    EXPECT_DOUBLE_EQ(LQRSTAUS(kEmployee, d, d, "H", 0, 0), 0);
}

TEST_F(AbsenceHoursTest, RunFormFailureIsCountedAndToldAsARunMessage) {
    ASSERT_TRUE(db().exec("DROP TABLE APE"));
    const rt::Date d = make_date(10, 12, 2026);
    EXPECT_EQ(LQRSTAUS(kEmployee, d, d, "H", 0, 0), 0);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(messages(), 1);
    bool traced = false;
    for (const std::string& l : trace()) traced |= l.find(" ERROR LEER APE ") == 0;
    EXPECT_TRUE(traced);
}

TEST_F(AbsenceHoursTest, SundayRestIsLostOnlyForAFullDayOfOneDay) {
    const rt::Date d = make_date(10, 11, 2026);
    EXPECT_EQ(O_SINDOM(kEmployee, d, d, "", "", ""), "S");
    EXPECT_EQ(O_SINDOM(kEmployee, d, d + 1, "", "", ""), "N");
    EXPECT_EQ(O_SINDOM(kEmployee, make_date(10, 12, 2026), make_date(10, 12, 2026), "", "", ""),
              "N");  // the partial last day is not a day of the absence here
}

TEST_F(AbsenceHoursTest, SundayRestAskedDayByDayReadsTheAbsencesOnceAndSeesThemAll) {
    absence(make_date(10, 18, 2026), 8, "2");
    const rt::Date first = make_date(10, 11, 2026), between = make_date(10, 14, 2026),
                   later = make_date(10, 18, 2026);
    // The first day's walk stops at the absence that begins after it; the later day still
    // finds that absence among the rows kept for the computation.
    auto ask = [&] {
        const long long sent = db().statements_sent();
        EXPECT_EQ(O_SINDOM(kEmployee, first, first, "", "", ""), "S");
        EXPECT_EQ(O_SINDOM(kEmployee, between, between, "", "", ""), "N");
        EXPECT_EQ(O_SINDOM(kEmployee, later, later, "", "", ""), "S");
        return db().statements_sent() - sent;
    };
    ask();  // the parameters it reads are made and read the first time
    long long in_computation = 0;
    {
        employee_reads::Scope computation;
        in_computation = ask();
    }
    EXPECT_EQ(ask() - in_computation, 2);  // the absences read once instead of three times
}

TEST_F(AbsenceHoursTest, DaysOfFullAbsenceInThePeriod) {
    absence_type("AX");
    absence(make_date(12, 2, 2026), 7.9, "2", "AX");
    absence(make_date(12, 4, 2026), 8, "3", "AX");
    absence(make_date(12, 9, 2026), 16, "4", "AX");
    EXPECT_EQ(O_BSCAUS(), 3);  // the 4th, 9th and 10th; 7.9 hours are not a day
}

// ---- Incapacity and vacation days ---------------------------------------------------------

class IncapacityDaysTest : public DayCountTest {
  protected:
    void SetUp() override {
        DayCountTest::SetUp();
        incapacity_types();
    }
};

TEST_F(IncapacityDaysTest, DaysInTheRangeAndParentalHalves) {
    incapacity(make_date(10, 10, 2026), make_date(10, 20, 2026));
    const rt::Date from = make_date(10, 15, 2026), to = make_date(10, 31, 2026);
    EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 6);
    ASSERT_TRUE(db().exec("UPDATE INE SET INCAPC = 'LPF'"));
    EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 3);
    ASSERT_TRUE(db().exec("UPDATE INE SET INCAPC = 'ZZ'"));  // unknown: whole days, traced
    EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 6);
    const bool traced = trace_has("TIPO INCAPACIDAD indefinido");
    EXPECT_TRUE(traced);
}

TEST_F(IncapacityDaysTest, TypesReadOncePerComputation) {
    incapacity(make_date(10, 10, 2026), make_date(10, 20, 2026));
    const rt::Date from = make_date(10, 15, 2026), to = make_date(10, 31, 2026);
    {
        employee_reads::Scope computation;
        EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 6);
        // The types read first stand for the whole computation: no run writes them.
        ASSERT_TRUE(db().exec("UPDATE INC SET PARENTAL_FLEX = '1' WHERE INCAPC = 'EG'"));
        EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 6);
    }
    // The next computation, and a read outside one, read the table again.
    {
        employee_reads::Scope computation;
        EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 3);
    }
    ASSERT_TRUE(db().exec("UPDATE INC SET PARENTAL_FLEX = '' WHERE INCAPC = 'EG'"));
    EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, ""), 6);
}

TEST_F(IncapacityDaysTest, FebruaryCompletionUnderTheCommercialCalendar) {
    GLO.F_INICIAL = make_date(2, 1, 2026);
    GLO.F_FINAL = make_date(2, 28, 2026);
    const rt::Date from = GLO.F_INICIAL, to = GLO.F_FINAL;
    struct Case {
        const char* resta;
        const char* solo;
        const char* day_type;
        rt::Date last_day;
        double days;
    };
    const Case cases[] = {
        {"S", "", "H", make_date(3, 10, 2026), 11},  // 9 days + 2
        {"S", "S", "H", make_date(3, 10, 2026), 2},  // only the completion
        {"S", "", "", make_date(3, 10, 2026), 9},    // no completion for every day
        {"S", "", "H", make_date(2, 27, 2026), 8},   // does not reach the period end
        {"N", "", "H", make_date(3, 10, 2026), 9},   // completion not allowed
        {"", "D", "", make_date(3, 10, 2026), 11},   // "D" allows it for every day type
        {"", "L", "H", make_date(3, 10, 2026), 11},  // "L" allows it
        {"", "L", "H", make_date(2, 28, 2026), 9},   // not when it ends on the last day
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM INE"));
        incapacity(make_date(2, 20, 2026), c.last_day);
        variable("Ine:RestaDiasFeb", c.resta);
        variable("Ine:SoloDiasFeb", c.solo);
        EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, from, to, c.day_type), c.days)
            << c.resta << "/" << c.solo << "/" << c.day_type << " "
            << rt::format_date(c.last_day, "@D6");
    }
    // Leap year: one day completes February.
    GLO.F_INICIAL = make_date(2, 1, 2028);
    GLO.F_FINAL = make_date(2, 29, 2028);
    ASSERT_TRUE(db().exec("DELETE FROM INE"));
    incapacity(make_date(2, 20, 2028), make_date(3, 10, 2028));
    variable("Ine:RestaDiasFeb", "S");
    variable("Ine:SoloDiasFeb", "");
    EXPECT_DOUBLE_EQ(O_RSTINC(kEmployee, GLO.F_INICIAL, GLO.F_FINAL, "H"), 11);
}

TEST_F(IncapacityDaysTest, RefusedStatementIsCountedAndToldAsARunMessage) {
    ASSERT_TRUE(db().exec("DROP TABLE INE"));
    EXPECT_EQ(O_RSTINC(kEmployee, make_date(12, 1, 2026), make_date(12, 15, 2026), ""), 0);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(messages(), 1);
}

TEST_F(IncapacityDaysTest, VacationDaysFromTheVacationState) {
    const rt::Date from = make_date(10, 1, 2026), to = make_date(10, 31, 2026);
    EXPECT_EQ(O_RSTVAC(kEmployee, from, to, ""), 0);  // state 0
    GLO.W_VAC = 2;
    GLO.F_SAL_R = make_date(10, 10, 2026);
    GLO.F_REG_R = make_date(10, 20, 2026);
    EXPECT_EQ(O_RSTVAC(kEmployee, from, to, ""), 10);  // the 10th to the 19th
    calendar(make_date(10, 11, 2026), "D");
    calendar(make_date(10, 18, 2026), "D");
    EXPECT_EQ(O_RSTVAC(kEmployee, from, to, "D"), 2);
    GLO.W_VAC = 7;
    GLO.F_SAL_R = make_date(10, 1, 2026);
    GLO.F_REG_R = make_date(10, 16, 2026);
    EXPECT_EQ(O_RSTVAC(kEmployee, make_date(11, 1, 2026), make_date(11, 2, 2026), "D"), 16);
}

// ---- Absences by grouping ------------------------------------------------------------------

class GroupingAbsencesTest : public DayCountTest {};

TEST_F(GroupingAbsencesTest, AbsencesOfADayCountedOrInHours) {
    absence_type();
    absence(make_date(12, 3, 2026), 20);  // 8, 8 and 4 hours
    absence(make_date(12, 10, 2026), 3, "2");
    struct Case {
        rt::Date day;
        const char* desc_horas;
        double result;
    };
    const Case cases[] = {
        {make_date(12, 3, 2026), "", 1},   {make_date(12, 5, 2026), "", 1},
        {make_date(12, 3, 2026), "S", 8},  {make_date(12, 5, 2026), "S", 4},
        {make_date(12, 10, 2026), "S", 3}, {make_date(12, 10, 2026), "", 0},  // below HOR_BAS
        {make_date(12, 6, 2026), "S", 0},
    };
    for (const Case& c : cases) {
        variable("DescHoras", c.desc_horas);
        EXPECT_DOUBLE_EQ(O_AUSEBAS("", c.day, c.day), c.result)
            << rt::format_date(c.day, "@D6") << " " << c.desc_horas;
    }
    // The period, from the seniority date on; an absence begun before it still counts.
    variable("DescHoras", "");
    ASSERT_TRUE(db().exec("UPDATE EMP SET F_ANTIGUEDAD = '20261204'"));
    load_employee(kEmployee);
    EXPECT_DOUBLE_EQ(O_AUSEBAS("", rt::Date{}, rt::Date{}), 1);
    // The cache loaded for another employee finds nothing for this one.
    O_CARGARAPE(make_date(12, 1, 2026), make_date(12, 15, 2026), "E200", 0);
    EXPECT_DOUBLE_EQ(O_AUSEBAS("", rt::Date{}, rt::Date{}), 0);
}

TEST_F(GroupingAbsencesTest, SelectionByTypeAndGrouping) {
    absence_type("AU", "S", "N", "0050");
    absence_type("PR", "", "S", "0060");
    absence(make_date(12, 3, 2026), 8, "1", "AU");
    absence(make_date(12, 3, 2026), 8, "2", "PR");
    const rt::Date d = make_date(12, 3, 2026);
    EXPECT_DOUBLE_EQ(O_AUSEBAS("", d, d), 1);  // only types subtracted from basic pay
    variable("TodasAPE", "S");
    EXPECT_DOUBLE_EQ(O_AUSEBAS("", d, d), 2);
    ASSERT_TRUE(demo::put_grouping({"AUSG", "0060", "Ausencias"}));
    EXPECT_DOUBLE_EQ(O_AUSEBAS("AUSG", d, d), 1);
    ASSERT_TRUE(demo::put_grouping({"NADA", "0099", "Ninguna"}));
    ASSERT_TRUE(demo::put_grouping({"NADA", "0098", "Ninguna"}));
    EXPECT_DOUBLE_EQ(O_AUSEBAS("NADA", d, d), 0);
}

TEST_F(GroupingAbsencesTest, AbsentDaysOfADayTypeInThePeriod) {
    absence_type();
    ASSERT_TRUE(db().exec("UPDATE APT SET HOR_DIA = 4"));
    absence(make_date(12, 7, 2026), 20);  // 20, 12 and 4 hours still to run on the 7th to 9th
    calendar(make_date(12, 8, 2026), "F", "S");
    EXPECT_EQ(O_AUSEDIA("", "H"), 2);  // the 7th and 9th (the 8th is a holiday)
    ASSERT_TRUE(db().exec("UPDATE APT SET HOR_DIA = 6"));
    EXPECT_EQ(O_AUSEDIA("", "H"), 1);  // the 9th falls short of a day of the type
    ASSERT_TRUE(db().exec("UPDATE APT SET CLASE_DIA = 'F'"));
    EXPECT_EQ(O_AUSEDIA("", "F"), 1);
    EXPECT_EQ(O_AUSEDIA("", "H"), 0);  // the type applies to holidays only
}

// The rounded days of a quotient are kept: asked again, in any order, each quotient gives
// what the rounding gives it, the signed zeros and the values beside a half step included.
TEST(AbsenceDaysRounding, KeptDaysEqualTheRoundingOfEachQuotient) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> quotients = {0.0,
                                           -0.0,
                                           1.0,
                                           2.5 / 8,
                                           40.0 / 7.66666667,
                                           1.00005,
                                           1.00004999,
                                           -3.3333,
                                           12345.67,
                                           1e-9,
                                           -1e-9,
                                           1e300,
                                           nan,
                                           std::nextafter(1.00005, 0.0),
                                           7.0 / 3,
                                           16.0 / 3,
                                           0.99995,
                                           std::nextafter(0.99995, 2.0)};
    for (int pass = 0; pass < 2; ++pass) {
        for (double q : quotients) {
            const double expected = rt::round_to(q, 0.0001);
            const double got = absences::days_to_four_places(q);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got)) << "pass " << pass;
                continue;
            }
            EXPECT_EQ(got, expected) << "quotient " << q << " pass " << pass;
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << "quotient " << q;
        }
    }
}

// The day an absence reaches by its payroll type's stored hours a day: its first plus one day
// for each of them, a partial day whole, less one.
TEST(AbsenceReach, LastDayByTheStoredHoursADay) {
    const rt::Date first = make_date(6, 10, 2026);
    struct Case {
        const char* what;
        double hours, per_day;
        rt::Date day;
        bool reaches;
    };
    const Case cases[] = {
        {"one day, its first", 8, 8, make_date(6, 10, 2026), true},
        {"one day, the next", 8, 8, make_date(6, 11, 2026), false},
        {"one day, a day before it", 8, 8, make_date(6, 9, 2026), true},
        {"two whole days", 16, 8, make_date(6, 11, 2026), true},
        {"two whole days, the third", 16, 8, make_date(6, 12, 2026), false},
        {"a partial second day", 8.5, 8, make_date(6, 11, 2026), true},
        {"fractional hours a day", 0.3, 0.1, make_date(6, 12, 2026), true},
        {"fractional hours a day, past", 0.3, 0.1, make_date(6, 13, 2026), false},
        {"no hours: the day before its first", 0, 8, make_date(6, 9, 2026), true},
        {"no hours: not its first", 0, 8, make_date(6, 10, 2026), false},
        {"no hours a day: every day", 8, 0, make_date(12, 31, 2026), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(absences::reaches(first, c.hours, c.per_day, c.day), c.reaches) << c.what;
    }
    EXPECT_FALSE(absences::reaches(rt::no_date, 8, 0, make_date(6, 10, 2026)));
}

}  // namespace
