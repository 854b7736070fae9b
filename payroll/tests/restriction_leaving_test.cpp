// The configurable restriction policy's options on leaving for vacation inside the period
// (state 2), through the restriction step as a posting calls it: a value of 1,500,000 for a
// fortnight of 15 days of 7 hours, so that a day of vacation is worth 100,000.
#include <gtest/gtest.h>

#include <string>

#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/nom.h"
#include "payroll/ruvak.h"
#include "restriction_kit.h"
#include "runtime/sql.h"

namespace {

using namespace restriction_kit;
using rt::make_date;

class RestrictionLeavingTest : public RestrictionTest {
  protected:
    // The value recorded for a leave inside the period, -1 when nothing is.
    static double leaving(rt::Date leave, rt::Date back) { return restricted(2, leave, back); }
};

// "D": the days after the period to the day before the return are added; a return inside
// an ordinary period is paid as computed; in a vacation period with "Liq:VerificaVac" the
// prorated part replaces the value, or nothing is added while the vacation goes on unless
// "Rt:Pagaprop" is "P".
TEST_F(RestrictionLeavingTest, OptionDProratesTheDaysAfterThePeriod) {
    set("Rt:Pm1", "D");
    struct Case {
        const char* what;
        const char* period_type;
        const char* verify;
        const char* pagaprop;
        rt::Date leave, back;
        double value;
    } cases[] = {
        {"salida al final", "", "", "", dec(15), dec(21), kValue + 5 * kDay},
        {"salida dentro", "", "", "", dec(10), dec(21), kValue + 5 * kDay},
        {"regreso dentro", "", "", "", dec(7), dec(10), kValue},
        {"periodo V, regreso dentro", "V", "S", "", dec(7), dec(10), 9 * kDay},
        {"periodo V, sigue", "V", "S", "", dec(15), dec(21), kValue},
        {"periodo V, sigue, Pagaprop P", "V", "S", "p", dec(15), dec(21), kValue + 5 * kDay},
    };
    for (const Case& c : cases) {
        RUVAK::MOD.TIPOPERIODO = c.period_type;
        RUVAK::MOD.VERIFICAVAC = c.verify;
        set("Rt:Pagaprop", c.pagaprop);
        EXPECT_DOUBLE_EQ(leaving(c.leave, c.back), c.value) << c.what;
    }
}

// "Rt:QuitaDia31" "T" under a commercial calendar takes the 31st out of the prorated days;
// "Rt:TpFecha" "MS" prorates from the day after the month, or from a leave after it.
TEST_F(RestrictionLeavingTest, OptionDStartsAndEndsByItsSwitches) {
    set("Rt:Pm1", "D");
    NOM.CALENDARIO = "C";
    set("Rt:QuitaDia31", "T");
    EXPECT_DOUBLE_EQ(leaving(dec(15), jan(5)), kValue + 19 * kDay);
    set("Rt:QuitaDia31", "C");
    EXPECT_DOUBLE_EQ(leaving(dec(15), jan(5)), kValue + 20 * kDay);
    NOM.CALENDARIO = "";
    set("Rt:TpFecha", "MS");
    GLO.F_F = dec(15);
    EXPECT_DOUBLE_EQ(leaving(dec(10), dec(27)), kValue + 11 * kDay);
    // A leave after the month: from the leave, never from no date (which would pay years).
    EXPECT_DOUBLE_EQ(leaving(dec(20), dec(27)), kValue + 7 * kDay);
}

// "DHS": the days between the period end and the leave at the fixed-value policy's daily
// value; "DMS": the days from the return to the end of its month (30 at most) at the
// concept's hourly rate, none for a concept without hours.
TEST_F(RestrictionLeavingTest, OptionsDhsAndDmsPayDaysAroundTheVacation) {
    set("Rt:Pm1", "DHS");
    RUVAK::MOD.MDLVLRDIA = 50'000;
    EXPECT_DOUBLE_EQ(leaving(dec(20), dec(27)), kValue + 4 * 50'000);
    EXPECT_DOUBLE_EQ(leaving(dec(16), dec(27)), kValue);
    EXPECT_DOUBLE_EQ(leaving(dec(10), dec(27)), kValue);
    set("Rt:Pm1", "DMS");
    struct Case {
        rt::Date back;
        double hours, value;
    } cases[] = {
        {dec(28), 105, kValue + 3 * kDay},
        {dec(31), 105, kValue},
        {dec(10), 105, kValue},
        {dec(28), 0, kValue},
    };
    for (const Case& c : cases) {
        GLO.W_HRS_LIQ = c.hours;
        EXPECT_DOUBLE_EQ(leaving(dec(7), c.back), c.value) << trace_date(c.back) << " " << c.hours;
    }
}

// "P": the vacation days after the period in periods, the fraction by "Rt:MnjFraccion"
// against "Rt:Fraccion"; "T": a started period counts whole; "V": the value "RT:N_Veces"
// times once the vacation passes "RT:N_Dias" days after the period.
TEST_F(RestrictionLeavingTest, PeriodsOfVacationAfterThePeriodAreAdded) {
    struct Case {
        const char* option;
        const char* rule;
        rt::Date back;
        double value;
    } cases[] = {
        // 19 days after the period: 1.27 periods.
        {"P", "", jan(4), 2 * kValue},
        {"P", "Fraccion", jan(4), kValue + 19 * kDay},
        {"P", "superiores", jan(4), 2 * kValue},
        {"P", "", dec(10), kValue},
        {"T", "", jan(1), 3 * kValue},   // 16 days: two periods
        {"T", "", dec(31), 2 * kValue},  // 15 days: one
        {"V", "", dec(21), 2 * kValue},  // 6 days after the period end
        {"V", "", dec(20), kValue},      // 5
    };
    set("Rt:Fraccion", "50");
    set("RT:N_Veces", "200");
    set("RT:N_Dias", "500");
    for (const Case& c : cases) {
        set("Rt:Pm1", c.option);
        set("Rt:MnjFraccion", c.rule);
        EXPECT_DOUBLE_EQ(leaving(dec(15), c.back), c.value)
            << c.option << " " << c.rule << " " << trace_date(c.back);
    }
}

// "P" with a period condition that no period of the calendar carries pays nothing (the
// same vacation without it pays two periods, above).
TEST_F(RestrictionLeavingTest, OptionPWithAConditionCountsTheConditionedPeriods) {
    set("Rt:Pm1", "P");
    set("N_Con_Per", "3");
    EXPECT_DOUBLE_EQ(leaving(dec(15), jan(4)), -1);
}

// "P" with a period condition counts the ordinary periods of the vacation that carry it,
// the current one already paid; a vacation period that carries it is not counted.
TEST_F(RestrictionLeavingTest, OptionPCountsThePeriodsThatCarryTheCondition) {
    set("Rt:Pm1", "P");
    set("N_Con_Per", "3");
    struct Case {
        const char* carried;   // the December periods whose third condition is set
        const char* vacation;  // the December periods marked as vacation periods
        double value;
    } cases[] = {
        {"'2'", "", kValue},
        {"'1','2'", "", 2 * kValue},
        {"'1','2'", "'2'", kValue},
    };
    rt::Connection& c = rt::process_connection();
    for (const Case& k : cases) {
        ASSERT_TRUE(c.exec("UPDATE CPR SET CON_PER_03 = ' ', TIPOPERIODO = ' '"));
        ASSERT_TRUE(c.exec(std::string("UPDATE CPR SET CON_PER_03 = 'S' WHERE ANO = '2026' AND ") +
                           "MES = '12' AND PERIODO IN (" + k.carried + ")"));
        if (*k.vacation) {
            ASSERT_TRUE(c.exec(std::string("UPDATE CPR SET TIPOPERIODO = 'V' WHERE ANO = '2026' ") +
                               "AND MES = '12' AND PERIODO IN (" + k.vacation + ")"));
        }
        EXPECT_DOUBLE_EQ(leaving(dec(15), jan(4)), k.value) << k.carried << " " << k.vacation;
    }
}

// Within a run the periods the count read are kept: another condition is counted from
// them, and the next run sees the periods as they are then.
TEST_F(RestrictionLeavingTest, OptionPKeepsThePeriodsForTheRun) {
    set("Rt:Pm1", "P");
    rt::Connection& c = rt::process_connection();
    ASSERT_TRUE(
        c.exec("UPDATE CPR SET CON_PER_03 = 'S', CON_PER_04 = ' ' WHERE ANO = '2026' "
               "AND MES = '12'"));
    {
        params::KeptParameters run;
        struct Case {
            const char* condition;
            double value;
        } cases[] = {{"3", 2 * kValue}, {"4", -1}, {"3", 2 * kValue}};
        for (const Case& k : cases) {
            set("N_Con_Per", k.condition);
            EXPECT_DOUBLE_EQ(leaving(dec(15), jan(4)), k.value) << k.condition;
        }
    }
    ASSERT_TRUE(c.exec("UPDATE CPR SET CON_PER_03 = ' ' WHERE PERIODO = '1'"));
    params::KeptParameters next_run;
    set("N_Con_Per", "3");
    EXPECT_DOUBLE_EQ(leaving(dec(15), jan(4)), kValue);
}

// "PC": the days on the calendar without 31sts; in a vacation period a short vacation under
// "Inferiores" pays nothing. "PCPR": one value more per later period the vacation reaches,
// the return's period counting from more than "Rt:DiasMin" days (2 by default).
TEST_F(RestrictionLeavingTest, CalendarPeriodsOfVacationAreAdded) {
    set("Rt:Fraccion", "50");
    set("Rt:Pm1", "PC");
    EXPECT_DOUBLE_EQ(leaving(dec(15), jan(4)), 2 * kValue);  // 18 days: 1.2 periods
    set("Rt:MnjFraccion", "Fraccion");
    EXPECT_DOUBLE_EQ(leaving(dec(15), jan(4)), kValue + 18 * kDay);
    RUVAK::MOD.TIPOPERIODO = "V";
    set("Rt:MnjFraccion", "Inferiores");
    set("Rt:Fraccion", "70");
    EXPECT_DOUBLE_EQ(leaving(dec(7), dec(10)), -1);  // 0.6 of a period
    RUVAK::MOD.TIPOPERIODO = "";

    set("Rt:Pm1", "PCPR");
    EXPECT_DOUBLE_EQ(leaving(dec(15), dec(19)), 2 * kValue);  // three days in the next one
    EXPECT_DOUBLE_EQ(leaving(dec(15), dec(18)), kValue);      // two
    set("Rt:DiasMin", "3");
    EXPECT_DOUBLE_EQ(leaving(dec(15), dec(19)), kValue);
    EXPECT_DOUBLE_EQ(leaving(dec(10), dec(12)), kValue);  // back inside: as computed
}

// Two ranges, 2 to 16 December and 20 December to 4 January: "D" adds, on each range, only
// the value of its own vector days after the period (none for the first, 20 to 30 December
// for the second); "PC" pays nothing on the first range and, on the last, the periods of
// the vacation days after the period (11 days: one period). The days counted are blanked
// in the step's copy of the vector.
TEST_F(RestrictionLeavingTest, TwoRangesCountTheirDaysOnce) {
    auto two_ranges = [] {
        GloqvacEntry first;
        first.F_SAL_R = dec(2);
        first.F_REG_R = dec(16);
        first.W_VAC = 2;
        for (long i = 0; i < 30; ++i) {
            const rt::Date d = dec(1) + i;
            first.FECHAS[static_cast<std::size_t>(i)].FECHA = d;
            const bool away = (d >= dec(2) && d <= dec(15)) || d >= dec(20);
            first.FECHAS[static_cast<std::size_t>(i)].VACACIONES = away ? "V" : "";
        }
        GloqvacEntry second;
        second.F_SAL_R = dec(20);
        second.F_REG_R = jan(4);
        second.W_VAC = 2;
        GLO.GLOQVAC.free();
        GLO.GLOQVAC.buffer = first;
        GLO.GLOQVAC.add();
        GLO.GLOQVAC.buffer = second;
        GLO.GLOQVAC.add();
        GLO.W_VAC = 9;
        GLO.F_SAL_R = dec(2);
        GLO.F_REG_R = jan(4);
        GLO.W_VLR_LIQ = kValue;
        GLO.W_VLR_PRO = 0;
        GLO.STRING = "1";
        RCALL();
        return GLO.STRING.str() == "1" ? GLO.W_VLR_LIQ : -1;
    };
    set("Rt:Pm1", "D");
    EXPECT_DOUBLE_EQ(two_ranges(), kValue + 11 * kDay);
    EXPECT_FALSE(RUVAK::MOD.VECTORFECHA[20].FECHA);  // 21 December, counted
    EXPECT_TRUE(RUVAK::MOD.VECTORFECHA[16].FECHA);   // 17 December, back at work
    set("Rt:Pm1", "PC");
    set("Rt:Fraccion", "50");
    EXPECT_DOUBLE_EQ(two_ranges(), 2 * kValue);
}

}  // namespace
