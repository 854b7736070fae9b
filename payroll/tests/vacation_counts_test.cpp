// What the vacation policy counts for the vacation premium policy: the days February lacks
// from 30 under the commercial calendar, the premium counters of the records selected (for
// two vacation concepts of one employee), and the additional days that fall due, on Gloria
// Rojas (E007) in the first fortnight of December 2026.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/vac.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using rt::make_date;
using vacation_pay::Lq034;

class VacationCountsTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        prepare("E007");
        TBC.POL_PERIOD = "LQ034";
        TBC.POL_RESTRIC = "";
        reset_counters();
    }
    static void reset_counters() {
        RUVAK::MOD.VACESP = 0;
        RUVAK::MOD.VACPCOM = 0;
        RUVAK::MOD.NVACTOM = 0;
        RUVAK::MOD.VACEXTCUMP = 0;
        RUVAK::MOD.DIASVACEXT = 0;
        RUVAK::MOD.CNSVACEXT = 0;
    }
    // A record of 6 days in time from 3 to 10 December, in state 1.
    static void load(std::int32_t year, std::int16_t cns) {
        VAC.clear();
        VAC.EMPLEADO = "E007";
        VAC.ANO = year;
        VAC.CNS = cns;
        VAC.ESTADO = "1";
        VAC.F_SAL_R = make_date(12, 3, 2026);
        VAC.F_REG_R = make_date(12, 10, 2026);
        VAC.F_SAL_P = VAC.F_SAL_R;
        VAC.DIAS_VAC = 6;
    }
    // One vacation concept selecting the record in VAC's buffer with the premium counters on.
    static void select(const char* control_year) {
        Lq034 p;
        p.TBC.PAGVADI = "T";
        p.TBC.PAGPRIMPVAC = "S";
        p.TBC.PRIMAXPRD = "s";
        p.TBC.CTROLANO = control_year;
        p.VALIDA_VAC();
    }
};

TEST_F(VacationCountsTest, FebruaryDaysUnderTheCommercialCalendar) {
    struct Case {
        const char* calendar;
        const char* rule;
        rt::Date leave, back;
        double days;
    } cases[] = {
        {"C", "S", make_date(2, 20, 2027), make_date(3, 10, 2027), 2},
        {"C", "C", make_date(2, 20, 2027), make_date(3, 10, 2027), 2},
        {"c", "s", make_date(2, 20, 2028), make_date(3, 10, 2028), 1},  // leap year
        {"C", "S", make_date(2, 10, 2027), make_date(2, 25, 2027), 0},  // back in February
        {"C", "S", make_date(2, 10, 2027), make_date(2, 28, 2027), 0},
        {"C", "C", make_date(1, 20, 2027), make_date(3, 10, 2027), 2},
        {"C", "S", make_date(1, 20, 2027), make_date(3, 10, 2027), 0},
        {"C", "C", make_date(3, 5, 2027), make_date(3, 20, 2027), 0},
        {"", "S", make_date(2, 20, 2027), make_date(3, 10, 2027), 0},
        {"C", "", make_date(2, 20, 2027), make_date(3, 10, 2027), 0},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.CALENDARIO = c.calendar;
        p.TBC.MNJFEB = c.rule;
        p.QVAC.buffer.F_SAL_R = c.leave;
        p.QVAC.buffer.F_REG_R = c.back;
        p.sumdia = 9;
        p.FEBRERO();
        EXPECT_DOUBLE_EQ(p.sumdia, c.days) << c.leave << " " << c.rule;
    }
}

// Each vacation concept of the employee adds to the counters: the records (not a later part
// of a year), the first parts of years before the control year, and from the control year on
// the days, which the premium counter and the special-days count both add.
TEST_F(VacationCountsTest, TwoVacationConceptsAddToThePremiumCounters) {
    load(2026, 1);
    select("");
    select("");
    EXPECT_DOUBLE_EQ(RUVAK::MOD.NVACTOM, 2);
    EXPECT_DOUBLE_EQ(RUVAK::MOD.VACESP, 0);
    load(2026, 2);  // a later part of the year
    select("");
    EXPECT_DOUBLE_EQ(RUVAK::MOD.NVACTOM, 2);
    load(2025, 1);
    select("2026");
    EXPECT_DOUBLE_EQ(RUVAK::MOD.VACPCOM, 1);
    EXPECT_DOUBLE_EQ(RUVAK::MOD.NVACTOM, 3);
    EXPECT_DOUBLE_EQ(RUVAK::MOD.VACESP, 0);
    load(2026, 1);
    select("2026");
    EXPECT_DOUBLE_EQ(RUVAK::MOD.VACESP, 12);
    EXPECT_DOUBLE_EQ(RUVAK::MOD.NVACTOM, 4);
    // Days already taken of the record: no premium and nothing counted by it.
    VAC.DIAS_T = 2;
    select("");
    EXPECT_DOUBLE_EQ(RUVAK::MOD.NVACTOM, 4);
}

// The additional days due in the period: "CF" one year after the planned leave, "FL" on the
// record's limit date less the days it pays; a candidate record counts only under "FL".
TEST_F(VacationCountsTest, AdditionalDaysFallDueInThePeriod) {
    struct Case {
        const char* rule;
        std::int32_t candidate;
        rt::Date planned, limit;
        std::int32_t due, days;
    } cases[] = {
        {"CF", 0, make_date(12, 10, 2025), {}, 1, 9},
        {"cf", 0, make_date(12, 20, 2025), {}, 0, 0},
        {"CF", 1, make_date(12, 10, 2025), {}, 0, 0},
        {"FL", 0, {}, make_date(12, 5, 2026), 1, 3},
        {"FL", 1, {}, make_date(12, 5, 2026), 1, 3},
        {"FL", 0, {}, {}, 0, 0},
        {"", 0, make_date(12, 10, 2025), make_date(12, 5, 2026), 0, 0},
    };
    for (const Case& c : cases) {
        reset_counters();
        load(2025, 2);
        VAC.CNSVAC = 77;
        VAC.INDIAD = "1";
        VAC.F_SAL_P = c.planned;
        VAC.FLIMITE = c.limit;
        VAC.DIAS_P = 15;
        VAC.DIAS_T = 5.5;
        Lq034 p;
        p.TBC.PAGCUMP = c.rule;
        p.SIGEINI = c.candidate;
        p.REV_ANT();
        EXPECT_EQ(RUVAK::MOD.VACEXTCUMP, c.due) << c.rule << " " << c.candidate;
        EXPECT_EQ(RUVAK::MOD.DIASVACEXT, c.days) << c.rule << " " << c.candidate;
        EXPECT_EQ(RUVAK::MOD.CNSVACEXT, c.due == 1 ? 77 : 0) << c.rule;
    }
}

}  // namespace
