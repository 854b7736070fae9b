// Absence days taken off a base: against the period movement (with and without a day count
// of its own and a grouping) and against the accumulated values of the periods of a range.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "common/absences.h"
#include "common/caches.h"
#include "common/tests/daycount_kit.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "demo/affiliations.h"
#include "demo/movement.h"
#include "demo/periods.h"

namespace {

using daycount::DayCountTest;
using daycount::kEmployee;
using rt::make_date;

rt::Date dec(int d) {
    return make_date(12, d, 2026);
}

// An absence type "AU" of concept "0500" that subtracts time, and "NT" that does not.
class AbsenceBasesTest : public DayCountTest {
  protected:
    void SetUp() override {
        DayCountTest::SetUp();
        subtracting_type("AU", "S");
        subtracting_type("NT", "");
    }
    static void subtracting_type(const char* code, const char* subtracts) {
        demo::AbsenceTypeRow t{code, "Ausencia", "N", "S", "S", 8, 8, "0500", "", "H"};
        t.subtracts_time = subtracts;
        ASSERT_TRUE(demo::put_absence_type(t)) << rt::driver_message();
    }
    static void paid_absence(rt::Date first, double hours, double paid, const char* number = "1",
                             const char* type = "AU") {
        ASSERT_TRUE(demo::put_absence({kEmployee, type, number, first, hours, 0, paid}))
            << rt::driver_message();
    }
    void clear_absences() { ASSERT_TRUE(db().exec("DELETE FROM APE")); }
};

TEST_F(AbsenceBasesTest, AgainstThePeriodMovement) {
    struct Case {
        const char* what;
        rt::Date first;
        double hours, paid;
        const char* type;
        const char* resta_no_acum;
        const char* all_types;
        rt::Date from, to;
        double days;
    };
    const Case cases[] = {
        {"a full day on the period's first day, range of that day", dec(1), 8, 0, "AU", "T", "",
         dec(1), dec(1), 1},
        {"a full day on the period's last day, range of that day", dec(15), 8, 0, "AU", "T", "",
         dec(15), dec(15), 1},
        // Half a day begins and ends on its own day: it is not lost.
        {"half a day", dec(15), 4, 0, "AU", "T", "", dec(15), dec(15), 0.5},
        {"two days from the day before the range", make_date(11, 30, 2026), 16, 0, "AU", "T", "",
         dec(1), dec(15), 1},
        {"two and a half days from the day before the range", make_date(11, 30, 2026), 20, 0, "AU",
         "T", "", dec(1), dec(15), 1.5},
        {"the end is not cut at the range's end", dec(15), 24, 0, "AU", "T", "", dec(1), dec(15),
         3},
        {"after the range", dec(16), 8, 0, "AU", "T", "", dec(1), dec(15), 0},
        {"by default the accumulated part", dec(2), 16, 8, "AU", "", "", dec(1), dec(15), 1},
        {"S: the accumulated part when there is one", dec(2), 16, 8, "AU", "S", "", dec(1), dec(15),
         1},
        {"S: all hours when nothing accumulated", dec(2), 16, 0, "AU", "S", "", dec(1), dec(15), 2},
        {"P: the whole absence while anything is pending", dec(2), 16, 8, "AU", "P", "", dec(1),
         dec(15), 2},
        {"P: nothing once all of it accumulated", dec(2), 16, 16, "AU", "P", "", dec(1), dec(15),
         0},
        {"a type that does not subtract time", dec(2), 16, 0, "NT", "T", "", dec(1), dec(15), 0},
        {"every type with RestaTodasAus", dec(2), 16, 0, "NT", "", "S", dec(1), dec(15), 2},
    };
    for (const Case& c : cases) {
        clear_absences();
        paid_absence(c.first, c.hours, c.paid, "1", c.type);
        variable("RestaNoAcum", c.resta_no_acum);
        variable("RestaTodasAus", c.all_types);
        EXPECT_DOUBLE_EQ(O_AUSECTR(c.from, c.to, 0), c.days) << c.what;
        EXPECT_DOUBLE_EQ(TNM.HRS_DIA, 8) << c.what;
    }
}

// "M": the hours the payroll movement recorded for the absence in ordinary periods.
TEST_F(AbsenceBasesTest, HoursTheMovementRecordedForTheAbsence) {
    paid_absence(dec(2), 24, 0, "000000000077");
    demo::PeriodRow p;
    p.year = "2026";
    p.month = "12";
    p.period = "1";
    p.first_day = dec(1);
    p.last_day = dec(15);
    p.accounting_month = "12";
    ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    p.period = "9";
    p.kind = "F";  // a special period: its rows do not count
    ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    for (const char* period : {"1", "9"}) {
        demo::MovementRow m;
        m.employee = kEmployee;
        m.concept_code = "0500";
        m.hours = 16;
        m.period = period;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
        ASSERT_TRUE(
            db().exec("UPDATE MLQ SET N_PRESTAMO = '000000000077' WHERE CNSMLQ = "
                      "(SELECT MAX(CNSMLQ) FROM MLQ)"));
    }
    variable("RestaNoAcum", "M");
    EXPECT_DOUBLE_EQ(O_AUSECTR(dec(1), dec(15), 0), 0);  // without "RestaPrenomina"
    variable("RestaPrenomina", "S");
    EXPECT_DOUBLE_EQ(O_AUSECTR(dec(1), dec(15), 0), 2);
}

TEST_F(AbsenceBasesTest, WithADayCountOfItsOwn) {
    ASSERT_TRUE(demo::put_grouping({"GAUS", "0500", "Ausencias", "+", 100}));
    ASSERT_TRUE(demo::put_grouping({"GNEG", "0500", "Ausencias", "-", 100}));
    ASSERT_TRUE(demo::put_grouping({"GOTR", "0600", "Otra", "+", 100}));
    variable("RestaNoAcum", "S");
    struct Case {
        const char* what;
        rt::Date first;
        double hours;
        const char* calendar_type;
        const char* paga31;
        const char* grouping;
        rt::Date from, to;
        double days;
    };
    const Case cases[] = {
        {"the period's first day", dec(1), 8, "C", "", "", dec(1), dec(1), 1},
        {"the period's last day", dec(15), 8, "C", "", "", dec(15), dec(15), 1},
        {"half a day", dec(15), 4, "C", "", "", dec(15), dec(15), 0.5},
        {"cut at the range's end", dec(14), 24, "C", "", "", dec(1), dec(15), 2},
        {"20 to 31 January, commercial: the 31st is no day", make_date(1, 20, 2026), 96, "C", "",
         "", make_date(1, 16, 2026), make_date(2, 15, 2026), 11},
        {"the same paying the 31st", make_date(1, 20, 2026), 96, "C", "S", "",
         make_date(1, 16, 2026), make_date(2, 15, 2026), 12},
        {"the same in calendar days", make_date(1, 20, 2026), 96, "N", "", "",
         make_date(1, 16, 2026), make_date(2, 15, 2026), 12},
        {"a concept of the grouping", dec(2), 16, "C", "", "GAUS", dec(1), dec(15), 2},
        {"a member of sign minus subtracts", dec(2), 16, "C", "", "GNEG", dec(1), dec(15), -2},
        {"a type outside the grouping", dec(2), 16, "C", "", "GOTR", dec(1), dec(15), 0},
    };
    for (const Case& c : cases) {
        clear_absences();
        paid_absence(c.first, c.hours, 0);
        variable("TipCld", c.calendar_type);
        variable("APE:Paga31", c.paga31);
        EXPECT_DOUBLE_EQ(O_AUSECTRAGR(c.from, c.to, 0, c.grouping), c.days) << c.what;
    }
}

TEST_F(AbsenceBasesTest, PendingPartAndTheCache) {
    paid_absence(dec(2), 24, 8);
    variable("RestaNoAcum", "P");
    // Only what is pending: 16 of the 24 hours.
    EXPECT_DOUBLE_EQ(O_AUSECTRAGR(dec(1), dec(15), 0), 2);
    // The cache answers for the employee; "Ape:ReinAus" reads the table all the same.
    O_CARGARAPE(dec(1), dec(15), kEmployee, 0);
    clear_absences();
    EXPECT_DOUBLE_EQ(O_AUSECTRAGR(dec(1), dec(15), 0), 2);
    EXPECT_DOUBLE_EQ(O_AUSECTR(dec(1), dec(15), 0), 3);
    variable("Ape:ReinAus", "S");
    EXPECT_DOUBLE_EQ(O_AUSECTRAGR(dec(1), dec(15), 0), 0);
}

TEST_F(AbsenceBasesTest, AnAbsenceWithoutHoursPerDayIsReportedOnce) {
    paid_absence(dec(2), 8, 0, "1");
    paid_absence(dec(3), 8, 0, "2");
    variable("RestaNoAcum", "T");
    EXPECT_DOUBLE_EQ(O_AUSECTR(dec(1), dec(15), 0), 2);
    EXPECT_EQ(trace_count("NO TIENE BIEN LAS HRS_DIA"), 1);
}

// ---- Against accumulated values -------------------------------------------------------------

// Two closed fortnights of December, and the accumulations of the absence concept "0500"
// (12 hours at 8 a day) in the first.
class AccumulatedAbsencesTest : public AbsenceBasesTest {
  protected:
    void SetUp() override {
        AbsenceBasesTest::SetUp();
        GLO.QACU.free();
        GLO.QCPR.free();
        GLO.HSLFCT = 0;
        for (const auto& [period, first, last] :
             {std::tuple{"1", dec(1), dec(15)}, std::tuple{"2", dec(16), dec(31)}}) {
            demo::PeriodRow p;
            p.year = "2026";
            p.month = "12";
            p.period = period;
            p.first_day = first;
            p.last_day = last;
            p.state = "1";
            p.accounting_month = "12";
            ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
        }
        accumulate("0500", "1", 12, 8);
        accumulate("0500", "2", 8, 8);
        ASSERT_TRUE(demo::put_grouping({"GAUS", "0500", "Ausencias", "+", 100}));
    }
    void TearDown() override {
        GLO.QACU.free();
        GLO.HSLFCT = 0;
        AbsenceBasesTest::TearDown();
    }
    static void accumulate(const char* concept_code, const char* period, double hours,
                           double hours_per_day) {
        demo::AccumulationRow a;
        a.employee = kEmployee;
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "12";
        a.period = period;
        a.hours = hours;
        a.value = hours * 1000;
        a.hours_per_day = hours_per_day;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
};

TEST_F(AccumulatedAbsencesTest, PeriodsOfTheRangeIncludingTheirFirstAndLastDays) {
    struct Case {
        const char* what;
        rt::Date from, to;
        const char* fractions;
        double days;
    };
    const Case cases[] = {
        {"a one-day range on the period's first day", dec(1), dec(1), "", 1},
        {"a one-day range on the period's last day", dec(15), dec(15), "", 1},
        {"the first day of the next period", dec(16), dec(16), "", 1},
        {"both periods", dec(1), dec(31), "", 2},
        {"fractions of a day kept", dec(1), dec(15), "S", 1.5},
        {"no period in the range", make_date(3, 1, 2027), make_date(3, 2, 2027), "", 0},
    };
    for (const Case& c : cases) {
        variable("PagaAusFrac", c.fractions);
        EXPECT_DOUBLE_EQ(O_REVAPE("A", c.from, c.to, "GAUS", 0), c.days) << c.what;
    }
    // The values total of the same rows, and nothing at all without a grouping.
    EXPECT_DOUBLE_EQ(O_REVAPEACU("GAUS", kEmployee, "01", "01", dec(1), dec(31), 0), 20000);
    EXPECT_DOUBLE_EQ(O_REVAPE("A", dec(1), dec(31), "", 0), 0);
}

TEST_F(AccumulatedAbsencesTest, SignFactorPendingAbsencesAndTheMovementRoute) {
    ASSERT_TRUE(demo::put_grouping({"GBLK", "0500", "Ausencias", "", 100}));
    EXPECT_DOUBLE_EQ(O_REVAPE("A", dec(1), dec(15), "GBLK", 0), -1);  // a blank sign subtracts
    GLO.HSLFCT = 0.5;
    EXPECT_DOUBLE_EQ(O_REVAPE("A", dec(1), dec(15), "GAUS", 0), 2);

    // An absence of two days not yet accumulated.
    paid_absence(dec(3), 16, 0);
    variable("RestaNoAcum", "P");
    EXPECT_DOUBLE_EQ(O_REVAPEACU("GAUS", kEmployee, "01", "01", dec(1), dec(15), 1), 3);
    // Kind "M" counts the movement's absences, not divided by the factor.
    variable("RestaNoAcum", "T");
    EXPECT_DOUBLE_EQ(O_REVAPE("M", dec(1), dec(15), "", 0), 2);
}

TEST_F(AccumulatedAbsencesTest, ACacheThatBeginsTooLateIsEmptied) {
    variable("ConQueue", "S");
    O_CARGARACU(dec(1), dec(31), kEmployee, "2");
    ASSERT_GT(GLO.QACU.records(), 0);
    GLO.ACUANOINI = "2026";
    GLO.ACUMESINI = "12";
    EXPECT_DOUBLE_EQ(O_REVAPE("A", dec(1), dec(15), "GAUS", 0), 1);  // from the cache
    EXPECT_GT(GLO.QACU.records(), 0);
    demo::PeriodRow p;
    p.year = "2026";
    p.month = "11";
    p.period = "2";
    p.first_day = make_date(11, 16, 2026);
    p.last_day = make_date(11, 30, 2026);
    p.state = "1";
    p.accounting_month = "11";
    ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    EXPECT_DOUBLE_EQ(O_REVAPE("A", make_date(11, 20, 2026), dec(15), "GAUS", 0), 1);
    EXPECT_EQ(GLO.QACU.records(), 0);
}

// ---- Absences valued at the contribution base ------------------------------------------------

// The employee's health affiliation (EPS001) with the bases declared for October and
// November 2026 and December 2025: at 240 hours a month, 20,000, 10,000 and 5,000 an hour.
class ContributionBaseAbsencesTest : public AbsenceBasesTest {
  protected:
    void SetUp() override {
        AbsenceBasesTest::SetUp();
        GLO.W_SALH_ACT = 0;
        ASSERT_TRUE(
            demo::put_affiliation({kEmployee, EMP.DOCTO_IDENT.str(), "EPS001", "PRINCIPAL", "SA"}))
            << rt::driver_message();
        declared("2026", "10", 4'800'000);
        declared("2026", "11", 2'400'000);
        declared("2025", "12", 1'200'000);
        ASSERT_TRUE(demo::put_incapacity_type({"EG", "Enfermedad general", 66.67, ""}));
    }
    void TearDown() override {
        GLO.W_SALH_ACT = 0;
        AbsenceBasesTest::TearDown();
    }
    static void declared(const char* year, const char* month, double base) {
        ASSERT_TRUE(demo::put_declared_month(
            {year, month, "EPS001", "PRINCIPAL", "SA", kEmployee, EMP.DOCTO_IDENT.str(), 30, base}))
            << rt::driver_message();
    }
    double value(rt::Date from, rt::Date to, const char* service = "SA") {
        const std::string document = EMP.DOCTO_IDENT.str();
        const double v = O_AUSENIBC(kEmployee, from, to, service);
        EXPECT_EQ(EMP.EMPLEADO.clip(), kEmployee);
        EXPECT_EQ(EMP.DOCTO_IDENT.str(), document);
        return v;
    }
};

TEST_F(ContributionBaseAbsencesTest, AbsencesAndIncapacitiesAtTheBaseOfTheMonthBefore) {
    paid_absence(dec(5), 16, 0);                   // two days based on November
    incapacity(make_date(11, 20, 2026), dec(10));  // ten days of December based on October
    struct Case {
        const char* kind;
        double value;
    };
    for (const Case& c : {Case{"", 160'000}, Case{"Ine", 1'600'000}, Case{"All", 1'760'000}}) {
        variable("TipoCalcIBC", c.kind);
        EXPECT_DOUBLE_EQ(value(dec(1), dec(30)), c.value) << c.kind;
    }
    variable("TipoCalcIBC", "All");
    EXPECT_DOUBLE_EQ(value(dec(1), dec(30), "PE"), 0);  // no affiliation to the service
}

TEST_F(ContributionBaseAbsencesTest, HoursOfTheRange) {
    struct Case {
        const char* what;
        rt::Date first;
        double hours, hours_per_day;
        rt::Date from, to;
        double value;
    };
    const Case cases[] = {
        // From the 30th of a 31-day month, commercial calendar: the 31st moves the last day
        // to the 2nd.
        {"24 hours from 30 January, range to the 30th", make_date(1, 30, 2026), 24, 0,
         make_date(1, 1, 2026), make_date(1, 30, 2026), 8 * 5'000},
        {"the same, range of February", make_date(1, 30, 2026), 24, 0, make_date(2, 1, 2026),
         make_date(2, 28, 2026), 16 * 5'000},
        {"half a day", dec(15), 4, 0, dec(15), dec(15), 4 * 10'000},
        {"12 hours at 4 a day: three days of 4", dec(2), 12, 4, dec(1), dec(15), 12 * 10'000},
        {"after the range", dec(16), 8, 0, dec(1), dec(15), 0},
    };
    for (const Case& c : cases) {
        clear_absences();
        ASSERT_TRUE(demo::put_absence({kEmployee, "AU", "1", c.first, c.hours, c.hours_per_day, 0}))
            << rt::driver_message();
        EXPECT_DOUBLE_EQ(value(c.from, c.to), c.value) << c.what;
    }
}

TEST_F(ContributionBaseAbsencesTest, ABaseNotFound) {
    paid_absence(make_date(1, 5, 2027), 8, 0);  // based on December 2026, never declared
    EXPECT_DOUBLE_EQ(value(make_date(1, 1, 2027), make_date(1, 15, 2027)), 0);
    EXPECT_EQ(trace_count("NO SE ENCONTRO EL IBC"), 1);
    variable("ValoriceIbcZero", "S");
    GLO.W_SALH_ACT = 7'000;
    EXPECT_DOUBLE_EQ(value(make_date(1, 1, 2027), make_date(1, 15, 2027)), 56'000);
}

}  // namespace
