// The day-count allowance's count of days on the demo's calendar of December 2026 (Sundays
// of type "D", the holidays of the 8th and 25th of type "F", other days "H"): the days of
// the range by ordinary-day type and the contract-expiry cut, the cuts by vacation,
// February and day 31, the subtractions of absences, incapacities and vacations, and the
// Sundays lost.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/absences.h"
#include "payroll/policies/daycount/lq26a.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using daycount_allowance::Lq26a;
using rt::make_date;

class DaycountCountTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        ready("E001", "1");
    }
    void ready(const char* employee, const char* prd) {
        period(prd);
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare(employee, "0100");
        EMP.F_VCMT_CONTR = rt::Date{};
        RUVAK::MOD.TIPOPERIODO = "";
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    // The allowance over a range, 7-hour days at the factor.
    static Lq26a& range(Lq26a& p, rt::Date from, rt::Date to, double fact = 1) {
        p.f_ini = from;
        p.f_fin = to;
        p.Fact = fact;
        TNM.HRS_DIA = 7;
        p.HRSDIA = 7 * fact;
        p.TBC_.TIPOSDEDIAS = "H";
        return p;
    }
};

// "TpOrdinario" over 1 to 15 December: two Sundays and the holiday of the 8th.
TEST_F(DaycountCountTest, TheDaysOfTheRangeByOrdinaryDayType) {
    struct Case {
        const char* kind;
        const char* types;  // "TiposdeDias"
        const char* first;  // IND_P_LIQ
        rt::Date from;
        double days;
    } cases[] = {
        {"P", "", "", make_date(12, 1, 2026), 15},
        {"d", "", "1", make_date(12, 5, 2026), 11},
        {"L", "", "", make_date(12, 1, 2026), 15},
        {"TP", "HD", "", make_date(12, 1, 2026), 14},
        {"TP", "H", "", make_date(12, 1, 2026), 12},
        {"TP", "hD", "", make_date(12, 1, 2026), 2},  // types compared case and all
        {"", "", "", make_date(12, 1, 2026), 12},
        {"X", "", "", make_date(12, 1, 2026), 12},
        {"MC", "", "", make_date(12, 1, 2026), 30},
    };
    for (const Case& c : cases) {
        set("TpOrdinario", c.kind);
        Lq26a p;
        range(p, c.from, GLO.F_FINAL).TBC_.TIPOSDEDIAS = c.types;
        p.IND_P_LIQ = c.first;
        p.HALLARORD();
        EXPECT_DOUBLE_EQ(p.wTtlDia, c.days) << c.kind << " " << c.types;
    }
    // A hire on the 10th of a month from the 1st: nine days before it to subtract.
    set("TpOrdinario", "MC");
    EMP.F_ANTIGUEDAD = make_date(12, 10, 2026);
    Lq26a hired;
    range(hired, GLO.F_INICIAL, GLO.F_FINAL).HALLARORD();
    EXPECT_EQ(hired.wDiaIng, 9);

    // Days from a variable need not be whole; without one, the payroll type's days.
    set("TpOrdinario", "V");
    for (const auto& [given, days] : {std::pair{"12.5", 12.5}, std::pair{"", 15.0}}) {
        set("Diastll", given);
        Lq26a p;
        range(p, GLO.F_INICIAL, GLO.F_FINAL).HALLARORD();
        EXPECT_DOUBLE_EQ(p.wTtlDia, days) << given;
    }
}

// A commercial February counts 30 calendar days; a February that is not commercial, 28.
TEST_F(DaycountCountTest, TheCalendarDaysOfAFebruary) {
    set("TpOrdinario", "L");
    for (const auto& [calendar, days] : {std::pair{"C", 30.0}, std::pair{"N", 28.0}}) {
        NOM.CALENDARIO = calendar;
        GLO.F_FINAL = make_date(2, 28, 2027);
        Lq26a p;
        range(p, make_date(2, 1, 2027), make_date(2, 28, 2027)).HALLARORD();
        EXPECT_DOUBLE_EQ(p.wTtlDia, days) << calendar;
    }
}

// A fixed-term contract ending inside the period ends the range when "liq:CtlVcmtCtr"
// asks for it, and the days are counted as a first payment's.
TEST_F(DaycountCountTest, AContractEndingInThePeriodCutsTheRange) {
    set("TpOrdinario", "P");
    EMP.F_VCMT_CONTR = make_date(12, 10, 2026);
    struct Case {
        const char* rule;
        double days;
        const char* first;
    } cases[] = {{"S", 10, "1"}, {"a", 10, "1"}, {"N", 15, ""}, {"", 15, ""}};
    for (const Case& c : cases) {
        set_parameter("liq:CtlVcmtCtr", c.rule);
        Lq26a p;
        range(p, GLO.F_INICIAL, GLO.F_FINAL).HALLARORD();
        EXPECT_DOUBLE_EQ(p.wTtlDia, c.days) << c.rule;
        EXPECT_EQ(rt::clip(p.IND_P_LIQ.str()), c.first) << c.rule;
    }
    // An expiry after the period leaves the range alone.
    set_parameter("liq:CtlVcmtCtr", "S");
    EMP.F_VCMT_CONTR = make_date(1, 10, 2027);
    Lq26a later;
    range(later, GLO.F_INICIAL, GLO.F_FINAL).HALLARORD();
    EXPECT_EQ(later.f_fin, GLO.F_FINAL);
}

// "DiasVac" over a range of 1 to 30 November.
TEST_F(DaycountCountTest, TheVacationStateCutsTheRange) {
    const rt::Date first = make_date(11, 1, 2026), last = make_date(11, 30, 2026);
    struct Case {
        const char* cut;
        std::uint8_t state;
        rt::Date leave, back;
        const char* period_type;
        const char* pending;  // GLO.BAS_PEN_V
        rt::Date from, to;
    } cases[] = {
        {"S", 2, make_date(11, 20, 2026), make_date(12, 1, 2026), "", "", first,
         make_date(11, 19, 2026)},
        {"S", 2, make_date(12, 5, 2026), make_date(12, 20, 2026), "", "", first, last},
        {"s", 3, make_date(10, 20, 2026), make_date(11, 9, 2026), "", "", make_date(11, 9, 2026),
         last},
        {"VE", 2, make_date(11, 20, 2026), make_date(12, 1, 2026), "", "", first, last},
        {"VE", 2, make_date(11, 20, 2026), make_date(12, 1, 2026), "V", "", first,
         make_date(11, 19, 2026)},
        {"VA", 2, make_date(12, 20, 2026), make_date(12, 30, 2026), "", "", first,
         make_date(12, 19, 2026)},
        {"VA", 2, make_date(11, 10, 2026), make_date(11, 20, 2026), "", "", first, last},
        {"VA", 1, make_date(10, 10, 2026), make_date(12, 5, 2026), "", "S", first, last},
        {"VA", 1, make_date(10, 10, 2026), make_date(12, 5, 2026), "", "", make_date(12, 5, 2026),
         last},
        {"", 2, make_date(11, 20, 2026), make_date(12, 1, 2026), "", "", first, last},
    };
    for (const Case& c : cases) {
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.leave;
        GLO.F_REG_R = c.back;
        GLO.BAS_PEN_V = c.pending;
        RUVAK::MOD.TIPOPERIODO = c.period_type;
        Lq26a p;
        range(p, first, last).TBC_.DIASVAC = c.cut;
        p.VERVAC();
        EXPECT_EQ(p.f_ini, c.from) << c.cut << " " << int{c.state};
        EXPECT_EQ(p.f_fin, c.to) << c.cut << " " << int{c.state};
    }
}

// The February completion of the period end (day-type counts) and of the range end (the
// monthly counts), and day 31 paid by a period ending on the 30th.
TEST_F(DaycountCountTest, FebruaryIsCompletedAndDayThirtyOneIsPaid) {
    struct Feb {
        const char* calendar;
        const char* rule;  // "MNJFEBRERO"
        rt::Date end;
        std::int32_t days;
    } ends[] = {
        {"C", "", make_date(2, 28, 2027), 2},  {"C", "", make_date(2, 29, 2028), 1},
        {"N", "", make_date(2, 28, 2027), 0},  {"C", "", make_date(2, 15, 2027), 0},
        {"C", "n", make_date(2, 28, 2027), 0},
    };
    for (const Feb& c : ends) {
        NOM.CALENDARIO = c.calendar;
        set("MNJFEBRERO", c.rule);
        GLO.F_FINAL = c.end;
        Lq26a p;
        range(p, make_date(2, 16, rt::year_of(c.end)), c.end).MNJFEBRERO();
        EXPECT_EQ(p.sumdia, c.days) << c.calendar << c.rule << " " << rt::day_of(c.end);
    }
    // "Base_mes" "Q" takes day 28 as the end of a leap February.
    struct Range {
        const char* base;
        rt::Date end;
        std::int32_t days;
    } ranges[] = {
        {"Q", make_date(2, 28, 2028), 2},
        {"Q", make_date(2, 27, 2028), 0},
        {"", make_date(2, 28, 2028), 0},
        {"", make_date(2, 29, 2028), 1},
    };
    NOM.CALENDARIO = "C";
    for (const Range& c : ranges) {
        Lq26a p;
        range(p, make_date(2, 1, 2028), c.end).TBC_.BASE_MES = c.base;
        p.MANEJOFEBRERO();
        EXPECT_EQ(p.sumdia, c.days) << c.base << " " << rt::day_of(c.end);
    }
    struct Day31 {
        rt::Date end, to;
    } days31[] = {
        {make_date(12, 30, 2026), make_date(12, 31, 2026)},
        {make_date(11, 30, 2026), make_date(11, 30, 2026)},
        {make_date(12, 15, 2026), make_date(12, 15, 2026)},
    };
    for (const Day31& c : days31) {
        GLO.F_FINAL = c.end;
        Lq26a p;
        range(p, make_date(12, 16, 2026), c.end).VERIFICADIA_31();
        EXPECT_EQ(p.f_fin, c.to) << rt::day_of(c.end);
    }
}

// The monthly subtraction by each way: E010's 14 hours of unpaid leave (9 and 10
// December), E009's incapacity (3 to 5 December), a part-time factor of 0.5.
TEST_F(DaycountCountTest, TheMonthlySubtractionByEachWay) {
    struct Case {
        const char* employee;
        const char* way;     // "RestaBas"
        const char* factor;  // "AplicaFactor"
        const char* whole;   // "DesDiasCom"
        double fact, absent, incapacity;
    } cases[] = {
        {"E010", "", "", "", 1, 2, 0},
        {"E010", "", "", "", 0.5, 4, 0},
        {"E010", "", "N", "", 0.5, 2, 0},
        {"E010", "VE", "", "", 0.5, 4, 0},
        // Divided by the factored day, as "VE" does, not multiplied by the factor.
        {"E010", "E", "", "", 0.5, 4, 0},
        {"E010", "E", "", "S", 1, 2, 0},
        {"E009", "", "", "", 1, 0, 3},
        {"E009", "E", "", "", 1, 0, 3},
    };
    for (const Case& c : cases) {
        ready(c.employee, "1");
        set("AplicaFactor", c.factor);
        set("DesDiasCom", c.whole);
        Lq26a p;
        range(p, GLO.F_INICIAL, GLO.F_FINAL, c.fact).TBC_.RESTABAS = c.way;
        p.RESTBAS();
        EXPECT_DOUBLE_EQ(p.wDiaAus, c.absent) << c.employee << " " << c.way << " " << c.fact;
        EXPECT_DOUBLE_EQ(p.wDiaInc, c.incapacity) << c.employee << " " << c.way;
        EXPECT_DOUBLE_EQ(p.wDiaVac, 0) << c.employee << " " << c.way;
    }
}

// An absence of 4 hours on a 7-hour day: half a day and more by day type; nothing when
// only whole days count.
TEST_F(DaycountCountTest, APartDayAbsenceCountsOnlyWhenPartsCount) {
    ASSERT_TRUE(demo::put_absence({"E001", "LNR", "AUS-T-01", make_date(12, 2, 2026), 4}));
    struct Case {
        const char* way;
        const char* whole;
        double fact, absent;
    } cases[] = {
        {"", "", 1, 4.0 / 7}, {"E", "", 0.5, 4 / 3.5}, {"E", "S", 1, 0}, {"E", "S", 0.5, 4 / 3.5}};
    for (const Case& c : cases) {
        set("DesDiasCom", c.whole);
        Lq26a p;
        range(p, GLO.F_INICIAL, GLO.F_FINAL, c.fact).TBC_.RESTABAS = c.way;
        p.RESTBAS();
        EXPECT_NEAR(p.wDiaAus, c.absent, 1e-9) << c.way << c.whole << " " << c.fact;
    }
}

// Gloria Rojas (E007) on vacation from the 14th, back on the 22nd: in the second
// fortnight the monthly subtraction takes the vacation's ordinary days (16-19 and 21).
TEST_F(DaycountCountTest, TheVacationDaysOfTheMonthlySubtraction) {
    ready("E007", "2");
    for (const auto& [types, days] : {std::pair{"H", 5.0}, std::pair{"HD", 6.0}}) {
        Lq26a p;
        range(p, GLO.F_INICIAL, GLO.F_FINAL).TBC_.TIPOSDEDIAS = types;
        p.RESTBAS();
        EXPECT_DOUBLE_EQ(p.wDiaVac, days) << types;
    }
}

// From reported novelties with none loaded: nothing, and no Sunday control.
TEST_F(DaycountCountTest, NoReportedNoveltiesSubtractNothing) {
    ready("E010", "1");
    set("HorasCtl", "42");
    Lq26a p;
    range(p, GLO.F_INICIAL, GLO.F_FINAL).TBC_.RESTABAS = "S";
    p.TBC_.VERDOMINGO = "S";
    p.DOMREST = 7;
    p.RESTBAS();
    EXPECT_DOUBLE_EQ(p.wDiaAus, 0);
    EXPECT_EQ(p.DOMREST, 7);
    p.TBC_.RESTABAS = "";
    p.RESTBAS();
    EXPECT_DOUBLE_EQ(p.wDiaAus, 2);
    EXPECT_EQ(p.DOMREST, 1);  // the Sunday of the 13th (below)
}

// The normal subtraction's vacations without a vacation state, from the records
// ("BuscaVac" "V"): Gloria Rojas's 14 to 22 December is 8 days inside the window; past
// the window's end the window's last day counts too.
TEST_F(DaycountCountTest, TheVacationRecordsOfTheNormalSubtraction) {
    ready("E007", "1");
    set("BuscaVac", "V");
    struct Case {
        rt::Date to;
        double days;
    } cases[] = {{make_date(12, 31, 2026), 8}, {make_date(12, 15, 2026), 2}};
    for (const Case& c : cases) {
        GLO.W_VAC = 0;
        Lq26a p;
        range(p, GLO.F_INICIAL, c.to).RESTAUSINCVAC(2);
        EXPECT_DOUBLE_EQ(p.wDiaVac, c.days) << rt::day_of(c.to);
    }
    // Hired after the range: no vacation days.
    EMP.F_ANTIGUEDAD = make_date(12, 20, 2026);
    GLO.W_VAC = 0;
    Lq26a hired;
    range(hired, GLO.F_INICIAL, make_date(12, 15, 2026)).RESTAUSINCVAC(2);
    EXPECT_DOUBLE_EQ(hired.wDiaVac, 0);
    // With a vacation state, the state's days inside the period.
    ready("E007", "1");
    Lq26a state;
    range(state, GLO.F_INICIAL, GLO.F_FINAL).RESTAUSINCVAC(2);
    EXPECT_DOUBLE_EQ(state.wDiaVac, 2);
}

// Several vacation ranges in the period (state 9): each range's own days inside the
// window. The state holds the earliest leave and the latest return; a walk over the ranges
// leaves the last range's dates in it, so the next count (another concept of the same
// employee) must still find every range, not only the last one's days.
TEST_F(DaycountCountTest, SeveralVacationRangesAreEachCountedInTheirOwnDays) {
    struct Case {
        const char* name;
        rt::Date leave1, back1, leave2, back2;
        const char* month;  // "Base_mes": the month's window instead of the period's
        double days;        // ordinary days (type "H") of both ranges in the window
    } cases[] = {
        {"dos rangos en la quincena", make_date(12, 2, 2026), make_date(12, 5, 2026),
         make_date(12, 9, 2026), make_date(12, 12, 2026), "", 6},
        {"el segundo pasa del periodo", make_date(12, 2, 2026), make_date(12, 5, 2026),
         make_date(12, 14, 2026), make_date(12, 21, 2026), "", 5},
        {"el primero viene del mes anterior", make_date(11, 23, 2026), make_date(12, 3, 2026),
         make_date(12, 9, 2026), make_date(12, 12, 2026), "", 5},
        {"ventana del mes", make_date(12, 2, 2026), make_date(12, 5, 2026), make_date(12, 14, 2026),
         make_date(12, 21, 2026), "S", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLO.GLOQVAC.free();
        for (const auto& [leave, back] : {std::pair{c.leave1, c.back1}, {c.leave2, c.back2}}) {
            GLO.GLOQVAC.buffer = GloqvacEntry{};
            GLO.GLOQVAC.buffer.W_VAC = 2;
            GLO.GLOQVAC.buffer.F_SAL_R = leave;
            GLO.GLOQVAC.buffer.F_REG_R = back;
            GLO.GLOQVAC.add();
        }
        GLO.W_VAC = 9;
        GLO.F_SAL_R = c.leave1;
        GLO.F_REG_R = c.back2;
        for (const char* count : {"primer concepto", "segundo concepto"}) {
            Lq26a p;
            range(p, GLO.F_INICIAL, GLO.F_FINAL).TBC_.BASE_MES = c.month;
            p.RESTAUSINCVAC(2);
            EXPECT_DOUBLE_EQ(p.wDiaVac, c.days) << count;
        }
        EXPECT_EQ(GLO.W_VAC, 9);
        EXPECT_EQ(GLO.F_SAL_R, c.leave2);
        EXPECT_EQ(GLO.F_REG_R, c.back2);
    }
    GLO.GLOQVAC.free();
}

// The normal subtraction's absences and incapacities, and the window widened to the
// commercial month of the period end by the period condition.
TEST_F(DaycountCountTest, TheNormalSubtractionAndItsWindow) {
    ready("E010", "2");
    Lq26a period_only;
    range(period_only, GLO.F_INICIAL, GLO.F_FINAL).RESTAUSINCVAC(1);
    EXPECT_DOUBLE_EQ(period_only.wDiaAus, 0);
    set("VerificaConper", "N");
    set("BusIncPrdAnt", "S");
    set("TipodeDiasInc", "M");
    Lq26a month;
    range(month, GLO.F_INICIAL, GLO.F_FINAL).TBC_.N_CON_PER = 1;
    month.RESTAUSINCVAC(1);
    EXPECT_EQ(month.FINIINC, make_date(12, 1, 2026));
    EXPECT_EQ(month.FFININC, make_date(12, 30, 2026));
    EXPECT_DOUBLE_EQ(month.wDiaAus, 2);
    GLO.F_FINAL = make_date(2, 28, 2027);
    Lq26a february;
    range(february, GLO.F_INICIAL, GLO.F_INICIAL).TBC_.N_CON_PER = 1;
    february.CONDICIONADOR();
    EXPECT_EQ(february.FINIINC, make_date(2, 1, 2027));
    EXPECT_EQ(february.FFININC, make_date(2, 28, 2027));
}

// The Sundays of 1 to 15 December (the 6th and the 13th) against 42 control hours of
// 7-hour days: a full week keeps its Sunday, E010's week of 7 to 12 December (two days of
// leave) loses it, a Sunday that is a holiday cannot be lost, and a Sunday spent on
// vacation is not lost whatever its week.
TEST_F(DaycountCountTest, TheSundaysLost) {
    struct Case {
        const char* what;
        const char* employee;
        const char* prd;
        const char* control;
        double fact;
        std::int32_t lost;
    } cases[] = {
        {"semanas completas", "E001", "1", "42", 1, 0},
        {"semana corta", "E010", "1", "42", 1, 1},
        {"control por defecto 48", "E001", "1", "", 1, 2},
        {"control por jornada", "E001", "1", "40", 0.5, 0},
        {"control por defecto con jornada", "E001", "1", "", 0.5, 2},
        // Under "NDA" the vacation days of a week count as worked.
        {"semana de vacaciones", "E007", "2", "42", 1, 0},
    };
    for (const Case& c : cases) {
        ready(c.employee, c.prd);
        set("HorasCtl", c.control);
        Lq26a p;
        range(p, GLO.F_INICIAL, GLO.F_FINAL, c.fact).POR_DIAS_DOM();
        EXPECT_EQ(p.QDOM.records(), 2) << c.what;
        EXPECT_EQ(p.DOMREST, c.lost) << c.what;
        EXPECT_EQ(p.TBC_.DIASLABDOM.clip(), "NDA") << c.what;
    }
    // A Sunday the employee was away anyway is not lost, whatever its week.
    ready("E010", "1");
    set("HorasCtl", "42");
    ASSERT_TRUE(demo::put_absence({"E010", "LNR", "AUS-T-02", make_date(12, 13, 2026), 7}));
    Lq26a away;
    range(away, GLO.F_INICIAL, GLO.F_FINAL).POR_DIAS_DOM();
    EXPECT_EQ(away.QDOM.records(), 2);
    EXPECT_DOUBLE_EQ(away.QDOM.entry(2).HRS, 0);
    EXPECT_EQ(away.DOMREST, 0);
    // A Sunday that is a holiday is not loaded.
    ready("E001", "1");
    ASSERT_TRUE(demo::put_calendar_day({"01", make_date(12, 13, 2026), "D", "S"}));
    GLO.TAB_D.free();  // the run's day types are read again
    Lq26a holiday;
    range(holiday, GLO.F_INICIAL, GLO.F_FINAL).POR_DIAS_DOM();
    EXPECT_EQ(holiday.QDOM.records(), 1);
    EXPECT_EQ(holiday.QDOM.entry(1).FECHA, make_date(12, 6, 2026));
}

}  // namespace
