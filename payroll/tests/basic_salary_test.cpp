// The basic-salary policy on the demo company: each employee is prepared as the payroll
// run's route leaves him for the concept loop (salary in force and its hourly rate, the
// salary change, the vacation state, the basic-salary concept as the current entry), then
// the policy is called and the recorded line is checked against a hand computation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"

namespace {

using rt::make_date;

class BasicSalaryTest : public run_kit::PolicyTest {
  protected:
    void variable(const char* name, const char* value) {
        run_kit::put_variable("0001", name, value);
    }

    struct Line {
        long rows = 0;
        double value = 0;
        double hours = 0;
    };
    Line basic_line(const std::string& employee) { return line(employee, "0001"); }
    // The employee's lines of the concept in the current period.
    Line line(const std::string& employee, const std::string& concept_code) {
        std::string where = " FROM MLQ WHERE EMPLEADO = '" + employee + "' AND CONCEPTO = '" +
                            concept_code + "' AND TIPO_NOM = '" + GLO.TIPO_NOM.clip() +
                            "' AND ANO = '" + GLO.ANO.clip() + "' AND MES = '" + GLO.MES.clip() +
                            "' AND PERIODO = '" + GLO.PRD.clip() + "'";
        Line l;
        l.rows = count("SELECT COUNT(*)" + where);
        l.value = rt::to_number(value_of("SELECT SUM(VALOR)" + where));
        l.hours = rt::to_number(value_of("SELECT SUM(HORAS)" + where));
        return l;
    }

    // The monthly payroll "02" beside the demo's fortnights: 30 days of 7 hours a period,
    // commercial months, with the periods the February and day-31 cases need.
    void monthly_payroll() {
        ASSERT_TRUE(demo::put_payroll_type({"02", "Mensual", 210, 7, 30}));
        ASSERT_TRUE(demo::put_payroll_class({"02", "02", "Nómina mensual", "C"}));
        struct Month {
            const char* year;
            const char* month;
            rt::Date first, last;
        };
        for (const Month& m :
             {Month{"2024", "02", make_date(2, 1, 2024), make_date(2, 29, 2024)},
              Month{"2026", "02", make_date(2, 1, 2026), make_date(2, 28, 2026)},
              Month{"2026", "03", make_date(3, 1, 2026), make_date(3, 31, 2026)}}) {
            demo::PeriodRow p;
            p.payroll_type = "02";
            p.payroll_class = "02";
            p.year = m.year;
            p.month = m.month;
            p.period = "1";
            p.first_day = m.first;
            p.last_day = m.last;
            p.accounting_month = m.month;
            ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
        }
    }
    // A period of any month of payroll type (and class) `type`, as period() does for the
    // demo's Decembers.
    void period_of(const char* type, const char* year, const char* month, const char* prd) {
        GLO.TIPO_NOM = type;
        GLO.CLASE_NOM = type;
        GLO.ANO = year;
        GLO.MES = month;
        GLO.PRD = prd;
        ASSERT_TRUE(fetch_current_period());
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        TNM.clear();
        TNM.TIPO_NOM = type;
        ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
        NOM.clear();
        NOM.TIPO_NOM = type;
        NOM.CLASE_NOM = type;
        ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        VSY.clear();
        VSY.ANO = year;
        ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0001'");
    }
    // The Sundays of the first fortnight of December 2026 as rest days ("D") of the demo's
    // calendar, which holds only the holidays.
    void december_sundays() {
        for (long day : {6, 13}) {
            demo::CalendarDayRow d;
            d.date = make_date(12, day, 2026);
            d.day_type = "D";
            d.holiday = "N";
            ASSERT_TRUE(demo::put_calendar_day(d)) << rt::driver_message();
        }
        GLO.TAB_D.free();
    }
    // A line with the text written to the trace after the first `mark` lines.
    bool trace_since(std::size_t mark, std::string_view text) const {
        return trace_count(text, mark) > 0;
    }
    // The employee at a round hourly salary of 10,000, without salary change, for hand
    // computations outside the demo's December.
    void prepare_at_10000(const char* employee) {
        prepare(employee);
        GLO.HSLFCT = 1;
        GLO.W_SALH_ACT = 10000;
        GLO.W_SALH_ANT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
    }
};

TEST_F(BasicSalaryTest, TheDispatchTableAnswersTheBasicSalaryCodeFirst) {
    EXPECT_EQ(find_policy("lq001"), &LQ001);
}

// Each case: the hours and value worked out by hand from the demo's figures (fortnightly
// salary rows of half the monthly salary, 15 days of 7 hours, commercial months).
TEST_F(BasicSalaryTest, TheFortnightsOfDecemberAgainstHandComputations) {
    struct Case {
        const char* employee;
        const char* prd;
        const char* situation;
        double hours;
        double value;
    };
    const Case cases[] = {
        // 1,750,905 / 2 for 105 hours: the whole fortnight, rounded to the peso.
        {"E001", "1", "minimum wage, full fortnight", 105, 875453},
        // Hired Monday 21: 21 to 30 December, the 31st not counted: 10 days at
        // 1,050,000 / 105 = 10,000 an hour.
        {"E005", "2", "hired on the 21st", 70, 700000},
        // Raise on the 10th: 1 to 9 at 1,000,000 / 105, 10 to 15 at 1,150,000 / 105:
        // 63 x 9,523.81 + 42 x 10,952.38 = 600,000 + 460,000.
        {"E006", "1", "raise on the 10th", 105, 1060000},
        // Leaves Monday 14: 1 to 13 December worked, 91 hours at 1,400,000 / 105.
        {"E007", "1", "leaves for vacation on the 14th", 91, 1213333},
        // Back Tuesday 22: 22 to 30 December, 63 hours at 13,333.33.
        {"E007", "2", "back from vacation on the 22nd", 63, 840000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + ": " + c.situation);
        period(c.prd);
        prepare(c.employee);
        // The month's adjustment reads the calendar's other periods into CPR's buffer.
        const rt::Date first = CPR.F_INI, last = CPR.F_FIN;
        LQ001();
        Line l = basic_line(c.employee);
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.value);
        EXPECT_EQ(GLO.HORAS_BAS, c.hours);
        // The entry dates are there for the employee's next concept.
        EXPECT_EQ(GLO.F_INICIAL, first);
        EXPECT_EQ(GLO.F_FINAL, last);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(BasicSalaryTest, ARetirementInsideThePeriodPaysUpToTheRetirementDate) {
    period("1");
    prepare("E008");
    // As the retirement control leaves a retirement on Friday 11 December.
    GLO.F_FINAL = make_date(12, 11, 2026);
    RUVAK::MOD.CTROLRET = 1;
    LQ001();
    // 1 to 11 December: 77 hours at 1,350,000 / 105.
    Line l = basic_line("E008");
    EXPECT_EQ(l.rows, 1);
    EXPECT_DOUBLE_EQ(l.hours, 77);
    EXPECT_DOUBLE_EQ(l.value, 990000);
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 11, 2026));
}

TEST_F(BasicSalaryTest, AnEarlyEndPutsTheShiftPeriodBackForTheNextConcept) {
    exec(
        "UPDATE CPR SET FCH_INI_TUR = '20261128', FCH_FIN_TUR = '20261212' "
        "WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = '12' "
        "AND PERIODO = '1'");
    variable("FecTiempo", "S");
    // Period condition 3 is blank in the demo's calendar: the concept is not paid.
    variable("ManejConPer", "S");
    variable("N_Con_Per", "3");
    period("1");
    prepare("E001");
    const rt::Date start = GLO.F_INICIAL, end = GLO.F_FINAL;
    LQ001();
    EXPECT_EQ(basic_line("E001").rows, 0);
    EXPECT_EQ(GLO.F_INICIAL, start);
    EXPECT_EQ(GLO.F_FINAL, end);
}

TEST_F(BasicSalaryTest, TheGroupingTableInhibitsItsMembersUnlessPm1Ps5IsO) {
    period("1");
    for (const char* pm1ps5 : {"", "O"}) {
        SCOPED_TRACE(std::string("Pm1Ps5 '") + pm1ps5 + "'");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0001'");
        variable("Pm1Ps5", pm1ps5);
        for (const char* employee : {"E002", "E003"}) {
            prepare(employee);
            GLO.TAB_C.buffer.AGRUP_TRAB = "SINDICATO";
            GLO.TAB_C.buffer.DATO = "SINTRADEMO";
            LQ001();
        }
        // E002 is a union member, E003 is not.
        EXPECT_EQ(basic_line("E002").rows, std::string(pm1ps5).empty() ? 0 : 1);
        EXPECT_EQ(basic_line("E003").rows, 1);
    }
}

TEST_F(BasicSalaryTest, TheVacationBatchHoursAreSummedWithTheirFractions) {
    exec("UPDATE VSY SET ENVIO_VACAC = 'VC' WHERE ANO = '2026'");
    for (int i = 0; i < 2; ++i) {
        exec(
            "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
            "HORAS, OPERACION, ENVIO) VALUES ('01', '01', '2026', '12', '1', 'E007', '0001', "
            "7.5, '', 'VC')");
    }
    period("1");
    prepare("E007");
    ASSERT_EQ(GLO.W_VAC, 2);  // leaves inside the period
    LQ001();
    // 7.5 + 7.5 hours, not 7 + 7: 15 hours at 1,400,000 / 105.
    Line l = basic_line("E007");
    EXPECT_DOUBLE_EQ(l.hours, 15);
    EXPECT_DOUBLE_EQ(l.value, 200000);
}

// Overtime reported in the fortnight an employee leaves on vacation is paid beside the days
// worked before the leave, never in their place, whether or not the year names a vacation
// batch: E007 leaves on 14 December, 13 days (91 hours) of 1,400,000 a fortnight.
TEST_F(BasicSalaryTest, OvertimeInTheFortnightOfALeaveNeverReplacesTheDaysWorked) {
    exec(
        "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
        "CANTIDAD, HORAS, OPERACION, ENVIO, F_NOVEDAD) VALUES ('01', '01', '2026', '12', '1', "
        "'E007', '0030', 3, 3, '', '', '20261204')");
    for (const char* batch : {"", "VC"}) {
        SCOPED_TRACE(std::string("vacation batch '") + batch + "'");
        exec(std::string("UPDATE VSY SET ENVIO_VACAC = '") + batch + "' WHERE ANO = '2026'");
        period("1");
        prepare("E007");
        ASSERT_EQ(GLO.W_VAC, 2);  // leaves inside the period
        LQ001();
        Line l = basic_line("E007");
        EXPECT_DOUBLE_EQ(l.hours, 91);
        EXPECT_DOUBLE_EQ(l.value, 1213333);
        exec("DELETE FROM MLQ");
    }
}

TEST_F(BasicSalaryTest, HoursToSubtractWithoutHoursPerDayAreLeftUnroundedWithATraceLine) {
    variable("AjusHrsBas", "S");
    variable("HrsDia", "7");
    period("1");
    prepare("E001");
    GLO.N_NVN = 1;
    TNM.HRS_DIA = 0;
    LQ001();
    Line l = basic_line("E001");
    EXPECT_EQ(l.rows, 1);
    EXPECT_DOUBLE_EQ(l.hours, 105);
    EXPECT_TRUE(trace_has("LQ001 AJUSTE_HORAS TNM:HRS_DIA 0 EMP:EMPLEADO E001 Concepto 0001"));
}

TEST_F(BasicSalaryTest, MoreHoursToSubtractThanToPayLeaveARunMessageAndNoLine) {
    // "Agrup_Rsta" subtracts hours already recorded in the period: here a line of 200
    // hours under the overtime concept, more than the fortnight's 105.
    variable("Agrup_Rsta", "HEXT");
    period("1");
    exec(
        "INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES "
        "('HEXT', '0030', '+', 100)");
    exec(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
        "VALOR, ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E001', '0030', 200, 1, '')");
    GLO.QCAD.free();
    prepare("E001");
    LQ001();
    EXPECT_EQ(basic_line("E001").rows, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND "
                    "MENSAJE LIKE 'Con Mayor Horas Descontadas del Basico%'"),
              1);
    EXPECT_TRUE(
        trace_has("Con Mayor Horas Descontadas del Basico GLO:w_hrs_bas 200 GLO:w_hrs 105"));
}

// ---- February completion and day 31 ------------------------------------------------------

// A first payroll in a commercial calendar counts from the seniority date to the period end,
// and February is completed to 30 days by the rule "VerFeb_fantg": "E" (or "F", by the
// period end) when the employee starts before its last day, "S" only when he starts on it.
TEST_F(BasicSalaryTest, AFirstPayrollInFebruaryIsCompletedToThirtyDaysByItsRule) {
    monthly_payroll();
    struct Case {
        const char* type;
        const char* year;
        const char* prd;
        rt::Date hired;
        const char* rule;
        double hours;
    };
    const Case cases[] = {
        // Fortnight 16-28 February 2026: 20 to 28 is 9 days, and 2 complete February.
        {"01", "2026", "2", make_date(2, 20, 2026), "E", 11 * 7},
        {"01", "2026", "2", make_date(2, 20, 2026), "", 9 * 7},
        {"01", "2026", "2", make_date(2, 20, 2026), "N", 9 * 7},
        {"01", "2026", "2", make_date(2, 28, 2026), "S", 3 * 7},
        {"01", "2026", "2", make_date(2, 27, 2026), "S", 2 * 7},
        // Month of February 2026: 10 to 28 is 19 days, and 2 more.
        {"02", "2026", "1", make_date(2, 10, 2026), "E", 21 * 7},
        // February 2024 has 29 days: 10 to 29 is 20 days, and 1 more.
        {"02", "2024", "1", make_date(2, 10, 2024), "E", 21 * 7},
        {"02", "2024", "1", make_date(2, 10, 2024), "F", 21 * 7},
        {"02", "2024", "1", make_date(2, 10, 2024), "", 20 * 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.year + " hired " + trace_date(c.hired) +
                     " VerFeb_fantg '" + c.rule + "'");
        variable("VerFeb_fantg", c.rule);
        period_of(c.type, c.year, "02", c.prd);
        prepare_at_10000("E001");
        EMP.TIPO_NOM = c.type;
        EMP.CLASE_NOM = c.type;
        EMP.F_ANTIGUEDAD = c.hired;
        EMP.IND_P_LIQ = "";
        LQ001();
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.hours * 10000);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// "PagPrdComp" pays the whole period's days whatever was counted from the seniority date.
TEST_F(BasicSalaryTest, PagPrdCompPaysTheWholePeriodToAFirstPayroll) {
    variable("PagPrdComp", "S");
    period_of("01", "2026", "02", "2");
    prepare_at_10000("E001");
    EMP.F_ANTIGUEDAD = make_date(2, 20, 2026);
    EMP.IND_P_LIQ = "";
    LQ001();
    EXPECT_DOUBLE_EQ(basic_line("E001").hours, 15 * 7);
}

// A commercial calendar never counts a 31st: a return from vacation on the 31st of a
// period that ends on it leaves no day to pay, unless "AdiDia31" pays that one day; a
// month the vacation left in pays the days before the leave. The
// contract expiring that day keeps the period end on the 31st ("liq:CtlVcmtCtr" "A").
TEST_F(BasicSalaryTest, AReturnOnThe31stPaysOneDayOnlyWithAdiDia31) {
    monthly_payroll();
    set_parameter("liq:CtlVcmtCtr", "A");
    demo::VacationRow v;
    v.employee = "E001";
    v.year = 2026;
    v.leave = make_date(3, 9, 2026);
    v.back = make_date(3, 31, 2026);
    v.days = 17;
    v.state = "2";  // paid in the first fortnight
    v.paid_year = "2026";
    v.paid_month = "03";
    v.paid_period = "1";
    ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    struct Case {
        const char* type;
        const char* prd;
        const char* adi;
        int state;
        long rows;
        double hours;
    };
    const Case cases[] = {
        // Fortnight 16-31 March 2026: back inside the period.
        {"01", "2", "S", 3, 1, 7},
        {"01", "2", "", 3, 0, 0},
        // Month of March 2026: the leave is inside it too; the month pays the 8 days before
        // it, as for a vacation it pays.
        {"02", "1", "S", 2, 1, 56},
        {"02", "1", "N", 2, 1, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " AdiDia31 '" + c.adi + "'");
        variable("AdiDia31", c.adi);
        period_of(c.type, "2026", "03", c.prd);
        prepare_at_10000("E001");
        EMP.TIPO_NOM = c.type;
        EMP.CLASE_NOM = c.type;
        EMP.F_VCMT_CONTR = make_date(3, 31, 2026);
        ASSERT_EQ(GLO.W_VAC, c.state);
        LQ001();
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.hours * 10000);
    }
}

// ---- The month's rounding adjustment -------------------------------------------------

// E001 earns the minimum wage, 1,750,905 a month, 875,452.50 a fortnight: each fortnight
// alone rounds to 875,453, one peso over the month. With the first fortnight accumulated,
// the second takes the difference (at most 10) so that the month pays 210 hours at the
// hourly salary exactly.
TEST_F(BasicSalaryTest, TheSecondFortnightTakesTheMonthsRoundingDifferenceUpToTen) {
    ASSERT_TRUE(demo::put_grouping({"BASI", "0001", "Salario básico del mes"}));
    ASSERT_TRUE(demo::put_grouping({"AJUB", "0050", "Novedades que justifican horas"}));
    GLO.QCAD.free();
    // The first fortnight is closed when the second is computed.
    exec(
        "UPDATE CPR SET ESTADO = '1' WHERE TIPO_NOM = '01' AND ANO = '2026' AND MES = '12' "
        "AND PERIODO = '1'");
    struct Case {
        const char* adjust;
        const char* justified;
        const char* basic;
        double first;   // the first fortnight as accumulated
        double second;  // what the second one posts
    };
    const Case cases[] = {
        {"S", "AJUB", "BASI", 875453, 875452},  // -1: the month is 1,750,905
        {"S", "AJUB", "BASI", 875443, 875462},  // +9
        {"S", "AJUB", "BASI", 875442, 875463},  // +10, the largest difference taken
        {"S", "AJUB", "BASI", 875441, 875453},  // +11: left as computed
        {"S", "", "BASI", 875453, 875453},      // no grouping of justified novelties
        {"N", "AJUB", "BASI", 875453, 875453},
        // Without the basic grouping the period is only compared with itself.
        {"S", "AJUB", "", 875453, 875453},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("AjusteBasico '") + c.adjust + "' Agrup_AjustBas '" + c.justified +
                     "' Agrup_Bas '" + c.basic + "' first " + rt::num_text(c.first));
        variable("AjusteBasico", c.adjust);
        variable("Agrup_AjustBas", c.justified);
        variable("Agrup_Bas", c.basic);
        demo::AccumulationRow a;
        a.employee = "E001";
        a.concept_code = "0001";
        a.year = "2026";
        a.month = "12";
        a.period = "1";
        a.quantity = 15;
        a.hours = 105;
        a.value = c.first;
        a.hours_per_day = 7;
        a.start_date = make_date(12, 1, 2026);
        a.end_date = make_date(12, 15, 2026);
        ASSERT_TRUE(demo::put_dated_accumulation(a, a.end_date)) << rt::driver_message();
        period("2");
        prepare("E001");
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        LQ001();
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, 105);
        EXPECT_DOUBLE_EQ(l.value, c.second);
    }
    // The payroll type's hours a day are the ones the concepts after this one read.
    EXPECT_DOUBLE_EQ(TNM.HRS_DIA, 7);
}

// ---- Lost rest days ------------------------------------------------------------------

// E010's unpaid leave of 9-10 December (14 hours off the basic salary) costs the rest day
// of its week too: Sunday 13 December is lost (7 hours), taken off the basic salary and
// recorded under "CptDiaRestar". Sunday 6 December's week has no absence. The rolling week of the
// 13th (7-13) holds the leave as the week from the previous rest day does.
TEST_F(BasicSalaryTest, AnAbsenceInTheWeekLosesThatWeeksSunday) {
    december_sundays();
    struct Case {
        const char* rule;
        const char* concept_code;
        const char* rolling;
        double basic_hours;
        double lost_hours;
    };
    const Case cases[] = {
        {"D", "0005", "", 84, 7},
        {"D", "0005", "S", 84, 7},
        {"", "0005", "", 91, 0},  // no rest-day rule
        {"D", "", "", 91, 0},     // no concept to record the lost day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("DiaRestar '") + c.rule + "' CptDiaRestar '" + c.concept_code +
                     "' RestarPorDia '" + c.rolling + "'");
        variable("DiaRestar", c.rule);
        variable("CptDiaRestar", c.concept_code);
        variable("RestarPorDia", c.rolling);
        period("1");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0005'");
        prepare("E010");
        LQ001();
        Line basic = basic_line("E010");
        EXPECT_EQ(basic.rows, 1);
        EXPECT_DOUBLE_EQ(basic.hours, c.basic_hours);
        EXPECT_DOUBLE_EQ(basic.value, rt::round_to(c.basic_hours * GLO.W_SALH_ACT, 1));
        Line lost = line("E010", "0005");
        EXPECT_EQ(lost.rows, c.lost_hours > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(lost.hours, c.lost_hours);
        EXPECT_DOUBLE_EQ(lost.value, 0);
        // The entry names the basic concept again for the loop.
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "0001");
    }
}

// A rolling week may begin before the period: an absence on Monday 30 November belongs to
// the week ending Sunday 6 December, but not to the first range from one rest day to the
// next, which starts on the period's first day.
TEST_F(BasicSalaryTest, TheRollingWeekOfTheFirstSundayReachesBackBeforeThePeriod) {
    december_sundays();
    ASSERT_TRUE(demo::put_absence({"E001", "LNR", "AUS-2026-900", make_date(11, 30, 2026), 7}));
    variable("DiaRestar", "D");
    variable("CptDiaRestar", "0005");
    for (const char* rolling : {"", "S"}) {
        SCOPED_TRACE(std::string("RestarPorDia '") + rolling + "'");
        variable("RestarPorDia", rolling);
        period("1");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0005'");
        prepare("E001");
        LQ001();
        EXPECT_DOUBLE_EQ(line("E001", "0005").hours, std::string(rolling) == "S" ? 7 : 0);
    }
}

// ---- Adjustments before posting ---------------------------------------------------------

// E002 earns 3,200,000: the fortnight is 105 hours worth 1,600,000; E001 the minimum wage.
TEST_F(BasicSalaryTest, BenefitsFactorMinimumWageSplitAndProportionalPay) {
    exec(
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) VALUES "
        "('PC', 0, 5000000, 60)");
    struct Case {
        const char* situation;
        const char* employee;
        std::vector<std::pair<const char*, const char*>> variables;
        double basic_value;
        double basic_hours;
        double other_value;  // under "CptoRMin" 0002, without hours
    };
    const Case cases[] = {
        {"benefit share of the year", "E002", {{"DescFact_Prest", "S"}}, 1120000, 105, 0},
        {"minimum under the basic, the rest apart",
         "E002",
         {{"PagarSMin", "S"}, {"CptoRMin", "0002"}},
         875453,
         105,
         724547},
        {"no concept for the rest", "E002", {{"PagarSMin", "S"}}, 1600000, 105, 0},
        {"not above the minimum",
         "E001",
         {{"PagarSMin", "S"}, {"CptoRMin", "0002"}},
         875453,
         105,
         0},
        // 60 % of the monthly salary by its bracket: 1,920,000 a month, half of it.
        {"percentage table", "E002", {{"PropDTRV", "L"}, {"TablaPorc", "PC"}}, 960000, 105, 0},
        {"percentage table under the minimum",
         "E001",
         {{"PropDTRV", "L"}, {"TablaPorc", "PC"}},
         525272,
         105,
         0},
        {"floored at the minimum wage",
         "E001",
         {{"PropDTRV", "L"}, {"TablaPorc", "PC"}, {"AjustMin", "S"}},
         875453,
         105,
         0},
        {"structure stretch without structure changes",
         "E002",
         {{"PropDTRV", "S"}},
         1600000,
         105,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + ": " + c.situation);
        for (const char* name :
             {"DescFact_Prest", "PagarSMin", "CptoRMin", "PropDTRV", "TablaPorc", "AjustMin"}) {
            variable(name, "");
        }
        for (const auto& [name, value] : c.variables) variable(name, value);
        period("1");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0002'");
        prepare(c.employee);
        VSY.PORC_SAL_INT = 30;
        LQ001();
        Line basic = basic_line(c.employee);
        EXPECT_EQ(basic.rows, 1);
        EXPECT_DOUBLE_EQ(basic.value, c.basic_value);
        EXPECT_DOUBLE_EQ(basic.hours, c.basic_hours);
        Line other = line(c.employee, "0002");
        EXPECT_EQ(other.rows, c.other_value > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(other.value, c.other_value);
        EXPECT_DOUBLE_EQ(other.hours, 0);
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "0001");
    }
}

// The employee's own benefits factor comes before the year's; a stretch of 10 of the 15
// days of a structure change is paid 10/15 of the period.
TEST_F(BasicSalaryTest, OwnBenefitsFactorAndAStructureStretch) {
    variable("DescFact_Prest", "S");
    period("1");
    prepare("E002");
    VSY.PORC_SAL_INT = 30;
    EMP.FACT_PREST = 20;
    LQ001();
    EXPECT_DOUBLE_EQ(basic_line("E002").value, 1280000);

    variable("DescFact_Prest", "");
    variable("PropDTRV", "S");
    period("1");
    prepare("E002");
    RUVAK::MOD.INDDTRV = 1;
    GLO.F_INICIAL = make_date(12, 6, 2026);
    LQ001();
    RUVAK::MOD.INDDTRV = 0;
    Line l = basic_line("E002");
    EXPECT_DOUBLE_EQ(l.hours, 70);
    EXPECT_DOUBLE_EQ(l.value, 1066667);
}

// ---- Salary change in a period with vacations ---------------------------------------------

// E006's raise on the 10th: 1,000,000 a fortnight before it (9,523.81 an hour), 1,150,000
// from it (10,952.38). The days worked around the vacation are valued at the salary of
// their side of the change.
TEST_F(BasicSalaryTest, ASalaryChangeAroundAVacationValuesEachSideAtItsSalary) {
    struct Case {
        const char* situation;
        rt::Date leave, back;
        const char* state;  // "1" to be paid, "2" paid
        std::uint8_t code;
        double hours, value;
    };
    const Case cases[] = {
        // 7 to 9 December at the old salary, 10 to 15 at the new one: 200,000 + 460,000.
        {"back on the 7th, before the raise", make_date(11, 30, 2026), make_date(12, 7, 2026), "2",
         3, 63, 660000},
        // The raise falls in the vacation: the 14th and 15th at the new salary.
        {"back on the 14th, after the raise", make_date(11, 30, 2026), make_date(12, 14, 2026), "2",
         3, 14, 153333},
        // 1 to 9 December at the old salary, 10 to 13 at the new one: 600,000 + 306,666.67.
        {"leaves on the 14th, after the raise", make_date(12, 14, 2026), make_date(12, 22, 2026),
         "1", 2, 91, 906667},
        // 1 to 9 December at the old salary, 10 and 11 at the new one: 600,000 + 153,333.33.
        {"leaves on the 12th, after the raise", make_date(12, 12, 2026), make_date(12, 22, 2026),
         "1", 2, 77, 753333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("E006 ") + c.situation);
        exec("DELETE FROM VAC WHERE EMPLEADO = 'E006'");
        demo::VacationRow v;
        v.employee = "E006";
        v.year = 2026;
        v.leave = c.leave;
        v.back = c.back;
        v.days = 6;
        v.state = c.state;
        v.paid_year = "2026";
        v.paid_month = rt::format_number(static_cast<double>(rt::month_of(c.leave)), "@N02");
        v.paid_period = rt::day_of(c.leave) <= 15 ? "1" : "2";
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
        period("1");
        prepare("E006");
        ASSERT_EQ(GLO.W_F_CAMBIO, make_date(12, 10, 2026));
        ASSERT_EQ(GLO.W_VAC, c.code);
        LQ001();
        Line l = basic_line("E006");
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.value);
    }
}

// ---- Contract end ---------------------------------------------------------------------

// With "VcmtoCtr" 'S' a contract that expires inside the period ends it at the expiry;
// "FctlContr" is the last expiry date the period still controls.
TEST_F(BasicSalaryTest, AContractThatExpiresInsideThePeriodEndsItAtTheExpiry) {
    monthly_payroll();
    struct Case {
        const char* situation;
        const char* type;
        const char* month;
        const char* prd;
        rt::Date expiry;
        rt::Date control;     // "FctlContr", kept as a day number
        const char* switch_;  // "VcmtoCtr"
        long rows;
        double hours;
    };
    const Case cases[] = {
        {"fortnight, expires on the 10th",
         "01",
         "12",
         "1",
         make_date(12, 10, 2026),
         {},
         "S",
         1,
         70},
        {"not controlled", "01", "12", "1", make_date(12, 10, 2026), {}, "", 1, 105},
        {"expires after the period", "01", "12", "1", make_date(12, 20, 2026),
         make_date(12, 31, 2026), "S", 1, 105},
        {"expires after the control date", "01", "12", "1", make_date(12, 10, 2026),
         make_date(12, 5, 2026), "S", 1, 105},
        {"expired before the period", "01", "12", "1", make_date(11, 25, 2026), {}, "S", 0, 0},
        {"month of March, expires on the 20th",
         "02",
         "03",
         "1",
         make_date(3, 20, 2026),
         {},
         "S",
         1,
         140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        variable("VcmtoCtr", c.switch_);
        variable("FctlContr", c.control ? rt::num_text(c.control.day_number()).c_str() : "");
        period_of(c.type, "2026", c.month, c.prd);
        prepare_at_10000("E001");
        EMP.TIPO_NOM = c.type;
        EMP.CLASE_NOM = c.type;
        EMP.F_VCMT_CONTR = c.expiry;
        const rt::Date end = GLO.F_FINAL;
        LQ001();
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.hours * 10000);
        // The line is recorded over the period, and the next concept finds it whole.
        EXPECT_EQ(GLO.F_FINAL, end);
    }
}

}  // namespace

// ---- Absences and incapacities by day type ---------------------------------------------

namespace {

// The day-type subtraction ("Pm1Ps2" "I") with every pass setting cleared.
void by_day_type(const std::vector<std::pair<const char*, const char*>>& settings) {
    for (const char* name : {"Pm1Ps1", "Pm1Ps3", "Pm1Ps4", "Pm2Ps1", "Pm2Ps4", "UsaHor",
                             "Agr_Cpt_Aus", "BusAusFeb", "APEF_antg"}) {
        run_kit::put_variable("0001", name, "");
    }
    run_kit::put_variable("0001", "Pm1Ps2", "I");
    for (const auto& [name, value] : settings) run_kit::put_variable("0001", name, value);
}

}  // namespace

// Each case: E001's absences of 1-15 December (7-hour days; Tuesday 8 a holiday, Sundays 6
// and 13 of class "D") and the hours they take off the fortnight's 105.
TEST_F(BasicSalaryTest, AbsencesAreSubtractedDayTypeByDayType) {
    december_sundays();
    struct Absence {
        long day;
        double hours;
    };
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> settings;
        std::vector<Absence> absences;
        double subtracted;
    };
    const Case cases[] = {
        {"a whole working day", {}, {{2, 7}}, 7},
        {"a partial day", {}, {{2, 3}}, 3},
        {"two days in one absence", {}, {{9, 14}}, 14},
        // Nothing names the holidays' class: absences on holidays are subtracted as "F".
        {"a holiday, no class named", {}, {{8, 7}}, 7},
        {"a holiday whose pass is another class", {{"Pm1Ps4", "X"}}, {{8, 7}}, 0},
        // Holidays subtracted whole: the holiday's 7 hours, not the absence again.
        {"holidays subtracted whole", {{"Pm1Ps1", "F"}, {"Pm1Ps4", "F"}}, {{8, 7}}, 7},
        {"a Sunday, no class named", {}, {{6, 7}}, 7},
        {"a Sunday whose pass is another class", {{"Pm2Ps4", "X"}}, {{6, 7}}, 0},
        // The schedule's 5 hours make each 7-hour day of the absence a whole day of 5.
        {"UsaHor with a schedule", {{"UsaHor", "SI"}}, {{9, 14}}, 10},
        {"UsaHor in lower case", {{"UsaHor", "si"}}, {{9, 14}}, 10},
        {"UsaHor other than SI", {{"UsaHor", "S"}}, {{9, 14}}, 14},
    };
    exec(
        "INSERT INTO NTU (EMPLEADO, ANO, MES, PERIODO, HORARIO) VALUES ('E001', '2026', '12', "
        "'1', 'H5')");
    exec("INSERT INTO HCP (HORARIO, CLASE_DIA, CONCEPTO, HORAS) VALUES ('H5', 'H', '0001', 5)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        by_day_type(c.settings);
        exec("DELETE FROM APE WHERE EMPLEADO = 'E001'");
        int n = 0;
        for (const Absence& a : c.absences) {
            const std::string number = "AUS-T-" + std::to_string(++n);
            ASSERT_TRUE(demo::put_absence(
                {"E001", "LNR", number.c_str(), make_date(12, a.day, 2026), a.hours}));
        }
        period("1");
        prepare("E001");
        LQ001();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_BAS, c.subtracted);
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, 105 - c.subtracted);
    }
}

// An absence novelty of a concept of "Agr_Cpt_Aus" counts in the pass of its day's class
// only: 7 hours on Sunday 6 December with the Sunday pass, nothing when that pass is of
// another class.
TEST_F(BasicSalaryTest, AnAbsenceNoveltyCountsInThePassOfItsDaysClass) {
    december_sundays();
    run_kit::put_grouping_entry("NAUS", "0050");
    for (const char* sunday_class : {"", "X"}) {
        SCOPED_TRACE(std::string("Pm2Ps4 '") + sunday_class + "'");
        by_day_type({{"Agr_Cpt_Aus", "NAUS"}, {"Pm2Ps4", sunday_class}});
        period("1");
        prepare("E001");
        TabNEntry n;
        n.CONCEPTO = "0050";
        n.HORAS = 7;
        n.F_P_LIQ = make_date(12, 6, 2026);
        GLO.TAB_N.buffer = n;
        GLO.TAB_N.add();
        GLO.N_NVN = 1;
        LQ001();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_BAS, *sunday_class ? 0 : 7);
    }
}

// The demo's own absences: E009's incapacity of 3-5 December (three working days) and
// E010's unpaid leave of 9-10 December come off the basic salary; with a raise on the 10th
// (E006) an absence on the 9th is valued at the old salary and one on the 11th at the new.
TEST_F(BasicSalaryTest, TheDaysAbsentComeOffTheBasicSalaryAtTheSalaryOfTheirDate) {
    by_day_type({});
    ASSERT_TRUE(demo::put_absence({"E006", "LNR", "AUS-T-1", make_date(12, 9, 2026), 7}));
    ASSERT_TRUE(demo::put_absence({"E006", "LNR", "AUS-T-2", make_date(12, 11, 2026), 7}));
    struct Case {
        const char* employee;
        double hours;
        double value;
    };
    const Case cases[] = {
        {"E009", 84, 760000},  // 105 - 21 hours at 1,900,000 / 210
        {"E010", 91, 758726},  // 105 - 14 hours at 1,750,905 / 210: 758,725.50
        // 63 - 7 hours at 1,000,000 / 105 and 42 - 7 at 1,150,000 / 105.
        {"E006", 91, 916667},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        period("1");
        prepare(c.employee);
        LQ001();
        Line l = basic_line(c.employee);
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.value);
    }
    EXPECT_DOUBLE_EQ(GLO.W_HRS_BAS, 14);
}

// A commercial February owes the days to 30 of an absence that runs past its end, when the
// period ends on February's last day: 2 days in 2026, 1 in 2024; nothing without
// "BusAusFeb" "S" or when the absence ends before.
TEST_F(BasicSalaryTest, AnAbsenceToTheEndOfFebruaryOwesTheDaysToThirty) {
    monthly_payroll();
    struct Case {
        const char* year;
        const char* switch_on;
        double absence_hours;
        double subtracted;
    };
    const Case cases[] = {
        {"2026", "S", 70, 9 * 7 + 2 * 7},   // 20 to 28 February, and 29 and 30
        {"2024", "S", 70, 10 * 7 + 1 * 7},  // 20 to 29 February, and 30
        {"2026", "", 70, 9 * 7},
        {"2026", "S", 14, 2 * 7},  // 20 and 21 February only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " BusAusFeb '" + c.switch_on + "' " +
                     rt::num_text(c.absence_hours) + " hours");
        by_day_type({{"BusAusFeb", c.switch_on}});
        exec("DELETE FROM APE WHERE EMPLEADO = 'E001'");
        const long year = std::stol(c.year);
        ASSERT_TRUE(
            demo::put_absence({"E001", "LNR", "AUS-T-1", make_date(2, 20, year), c.absence_hours}));
        period_of("02", c.year, "02", "1");
        // The ordinary working day is of class "N", as the complement expects.
        VSY.CLASE_DIA = "N";
        GLO.TAB_D.free();
        prepare_at_10000("E001");
        EMP.TIPO_NOM = "02";
        EMP.CLASE_NOM = "02";
        LQ001();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_BAS, c.subtracted);
    }
}

// ---- The vacation check -------------------------------------------------------------------

// Whether E001's vacation keeps the basic salary from being paid in 1-15 December, by the
// vacation state the run left: paid means the concept reached its posting.
TEST_F(BasicSalaryTest, TheVacationStateDecidesWhetherTheBasicSalaryIsPaid) {
    struct Case {
        const char* situation;
        std::uint8_t state;
        rt::Date leave, back;
        std::vector<std::pair<const char*, const char*>> settings;
        bool reported;
        const char* run_switch;  // "liq:CPagPerVAC"
        bool paid;
    };
    const rt::Date before = make_date(11, 20, 2026), after = make_date(12, 20, 2026);
    const Case cases[] = {
        {"the whole period, nothing set", 1, before, after, {}, false, "N", false},
        {"the whole period, reported novelties paid",
         1,
         before,
         after,
         {{"RespNovRepR", "S"}},
         true,
         "N",
         true},
        {"the whole period, paid by the run's switch", 1, before, after, {}, false, "S", true},
        {"leave and return outside the period", 2, before, after, {}, false, "N", false},
        {"leave and return outside, reported paid",
         2,
         before,
         after,
         {{"RespNovRep", "S"}},
         true,
         "N",
         true},
        {"leaves on the 10th", 2, make_date(12, 10, 2026), after, {}, false, "N", true},
        {"back after the period, other validation",
         3,
         before,
         after,
         {{"ValidaAgrVac", "X"}},
         false,
         "N",
         false},
        {"one range covering the period", 4, before, after, {}, false, "N", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const char* name : {"RespNovRepR", "RespNovRep", "ValidaAgrVac"}) variable(name, "");
        for (const auto& [name, value] : c.settings) variable(name, value);
        RUVAK::MOD.CPAGPERVAC = c.run_switch;
        period("1");
        prepare("E001");
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.leave;
        GLO.F_REG_R = c.back;
        if (c.reported) {
            TabNEntry n;
            n.CONCEPTO = "0001";
            n.HORAS = 10;
            GLO.TAB_N.buffer = n;
            GLO.TAB_N.add();
            GLO.N_NVN = 1;
        }
        const std::size_t mark = trace().size();
        LQ001();
        const bool reached = basic_line("E001").rows > 0 || trace_since(mark, "Basico No Generado");
        EXPECT_EQ(reached, c.paid);
    }
    RUVAK::MOD.CPAGPERVAC = "N";
    EXPECT_TRUE(trace_has("Salio por 1"));
}

// A return within the period is paid; the trace says why the check let it through.
TEST_F(BasicSalaryTest, AReturnWithinThePeriodIsPaidWithTheReasonInTheTrace) {
    period("2");
    prepare("E007");
    GLO.W_VAC = 3;
    GLO.BAS_PEN_V = "S";
    LQ001();
    EXPECT_TRUE(trace_line_is("Salio por 2"));
    EXPECT_EQ(basic_line("E007").rows, 1);
}

// A vacation already paid through "AgrVac" in the month: the leave in the period is not
// paid, and the restriction step records nothing more for the employee.
TEST_F(BasicSalaryTest, AVacationPaidThroughItsGroupingStopsTheBasicSalary) {
    variable("ValidaAgrVac", "S");
    variable("AgrVac", "AVAC");
    run_kit::put_grouping_entry("AVAC", "0035");
    demo::AccumulationRow a;
    a.employee = "E001";
    a.concept_code = "0035";
    a.year = "2026";
    a.month = "11";
    a.period = "2";
    a.value = 500;
    a.start_date = make_date(11, 16, 2026);
    a.end_date = make_date(11, 30, 2026);
    ASSERT_TRUE(demo::put_dated_accumulation(a, a.end_date)) << rt::driver_message();
    for (const bool paid_before : {false, true}) {
        SCOPED_TRACE(paid_before ? "paid in the month" : "not paid");
        period("1");
        prepare("E001");
        GLO.F_I = paid_before ? make_date(11, 16, 2026) : make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        GLO.W_VAC = 2;
        GLO.F_SAL_R = make_date(12, 10, 2026);
        GLO.F_REG_R = make_date(12, 20, 2026);
        RUVAK::MOD.N_RCALL = 0;
        LQ001();
        EXPECT_EQ(basic_line("E001").rows, paid_before ? 0 : 1);
        EXPECT_EQ(RUVAK::MOD.N_RCALL, paid_before ? 1 : 0);
    }
}

// A whole commercial February on vacation owes the days to 30 ("VacPar" "S" with the
// class's "BAS_PEN_V" "S"): 14 hours of 7 in 2026, 7 in 2024; "REVfebrero" "N" owes
// nothing (so the concept is not paid), "No" is not "N".
TEST_F(BasicSalaryTest, AWholeFebruaryOnVacationOwesTheDaysToThirty) {
    monthly_payroll();
    struct Case {
        const char* year;
        const char* rule;
        bool paid;
    };
    for (const Case& c : {Case{"2026", "", true}, Case{"2024", "", true}, Case{"2026", "N", false},
                          Case{"2026", "No", true}}) {
        SCOPED_TRACE(std::string(c.year) + " REVfebrero '" + c.rule + "'");
        variable("VacPar", "S");
        variable("REVfebrero", c.rule);
        period_of("02", c.year, "02", "1");
        prepare_at_10000("E001");
        EMP.TIPO_NOM = "02";
        EMP.CLASE_NOM = "02";
        const long year = std::stol(c.year);
        GLO.W_VAC = 1;
        GLO.F_SAL_R = make_date(1, 20, year);
        GLO.F_REG_R = make_date(3, 10, year);
        GLO.BAS_PEN_V = "S";
        const std::size_t mark = trace().size();
        LQ001();
        const bool reached = basic_line("E001").rows > 0 || trace_since(mark, "Basico No Generado");
        EXPECT_EQ(reached, c.paid);
    }
}

// ---- Reported values ----------------------------------------------------------------------

// E001's basic salary from the concept's reported novelties, at 10,000 an hour, with the
// day-type subtraction: the vacation day of Tuesday 15 December comes off the hours; a
// reported value is paid as reported; hours without value across a raise on the 10th are
// valued at each side's salary.
TEST_F(BasicSalaryTest, ReportedNoveltiesArePaidAsReportedOrAtTheHourlySalary) {
    struct Novelty {
        double hours, value;
        long day;
    };
    struct Case {
        const char* situation;
        std::vector<Novelty> novelties;
        bool vacation_day;
        bool raise;
        double hours, value;
    };
    const Case cases[] = {
        {"40 hours without value", {{40, 0, 3}}, false, false, 40, 400000},
        {"less a vacation day", {{40, 0, 3}}, true, false, 33, 330000},
        {"a reported value", {{40, 500000, 3}}, true, false, 33, 500000},
        // 24 hours before the raise at 10,000, 16 from it at 12,000.
        {"across a raise", {{24, 0, 5}, {16, 0, 12}}, false, true, 40, 432000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        by_day_type({});
        period("1");
        prepare_at_10000("E001");
        if (c.raise) {
            GLO.W_F_CAMBIO = make_date(12, 10, 2026);
            GLO.W_SALH_ACT = 12000;
        }
        if (c.vacation_day) {
            GLO.W_VAC = 2;
            GLO.F_SAL_R = make_date(12, 15, 2026);
            GLO.F_REG_R = make_date(12, 16, 2026);
        }
        for (const Novelty& n : c.novelties) {
            TabNEntry e;
            e.CONCEPTO = "0001";
            e.HORAS = n.hours;
            e.VALOR = n.value;
            e.F_P_LIQ = make_date(12, n.day, 2026);
            GLO.TAB_N.buffer = e;
            GLO.TAB_N.add();
        }
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
        LQ001();
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.value);
    }
}

// "RespNovRep" "S" hands the novelties to the hour-valued policy at the factor 1 (the
// concept's own is 1.5): its lines, one per novelty, the pending one included; "I" computes
// nothing and records only the pending hours.
TEST_F(BasicSalaryTest, RespNovRepHandsTheNoveltiesOverOrKeepsOnlyThePendingOnes) {
    struct Case {
        const char* answer;
        long rows;
        double hours, value;
    };
    for (const Case& c : {Case{"S", 2, 48, 480000}, Case{"I", 1, 8, 80000}}) {
        SCOPED_TRACE(std::string("RespNovRep ") + c.answer);
        variable("RespNovRep", c.answer);
        period("1");
        prepare_at_10000("E001");
        GLO.TAB_C.buffer.FACTOR = 1.5;
        TabNEntry e;
        e.CONCEPTO = "0001";
        e.HORAS = 40;
        e.F_P_LIQ = make_date(12, 3, 2026);
        GLO.TAB_N.buffer = e;
        GLO.TAB_N.add();
        e.HORAS = 8;
        e.OPERACION = "2";
        GLO.TAB_N.buffer = e;
        GLO.TAB_N.add();
        GLO.N_NVN = 2;
        LQ001();
        Line l = basic_line("E001");
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.value);
    }
}
