// The day-count allowance's average, on the demo's telephone allowance (0100): the window of
// each cap type, how the compared salary is made up, the association check and the February
// completion of the window.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "payroll/policies/daycount/lq26a.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using daycount_allowance::Lq26a;
using rt::make_date;

class DaycountAverageTest : public run_kit::PolicyTest {
  protected:
    void ready(const char* employee = "E001") {
        period("2");
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        prepare(employee, "0100");
        TNM.HRS_DIA = 8;
        // 700,000 of basic salary recorded in the period.
        testkit::record_line("0001", 700'000, 80);
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable("0100", name, value);
    }
    static Lq26a& allowance(Lq26a& a) {
        a.Fact = 1;
        a.TNMHORS_POR_MES = 240;
        a.TBC_.DIASMES = 30;
        a.Sal_Pro = a.Sal_Bas = 2'100'000;  // the monthly salary
        return a;
    }
};

// The window of each cap type.
TEST_F(DaycountAverageTest, TheWindowOfEachCapType) {
    set("AgrupTope", "BASI");
    struct Case {
        const char* type;
        rt::Date first_day, last_day, from, to, seniority;
        const char* calendar;
        rt::Date start, end;
    } cases[] = {
        {"MC", make_date(12, 16, 2026), make_date(12, 31, 2026), make_date(12, 1, 2026),
         make_date(12, 31, 2026), make_date(12, 10, 2026), "", make_date(12, 10, 2026),
         make_date(12, 31, 2026)},
        {"MT", make_date(3, 16, 2025), make_date(3, 31, 2025), make_date(3, 1, 2025),
         make_date(3, 31, 2025), make_date(1, 1, 2020), "", make_date(3, 1, 2025),
         make_date(3, 15, 2025)},
        {"mt", make_date(3, 1, 2025), make_date(3, 15, 2025), make_date(3, 1, 2025),
         make_date(3, 31, 2025), make_date(1, 1, 2020), "", make_date(3, 1, 2025),
         make_date(3, 15, 2025)},
        {"MA", make_date(4, 1, 2025), make_date(4, 15, 2025), make_date(4, 1, 2025),
         make_date(4, 30, 2025), make_date(1, 1, 2020), "C", make_date(3, 1, 2025),
         make_date(3, 30, 2025)},
        {"MA", make_date(4, 1, 2025), make_date(4, 15, 2025), make_date(4, 1, 2025),
         make_date(4, 30, 2025), make_date(1, 1, 2020), "", make_date(3, 1, 2025),
         make_date(3, 31, 2025)},
        {"MAC", make_date(4, 16, 2025), make_date(4, 30, 2025), make_date(4, 16, 2025),
         make_date(4, 30, 2025), make_date(1, 1, 2020), "C", make_date(3, 1, 2025),
         make_date(3, 31, 2025)},
        {"MCF", make_date(3, 16, 2025), make_date(3, 31, 2025), make_date(3, 1, 2025),
         make_date(3, 31, 2025), make_date(1, 1, 2020), "", make_date(3, 1, 2025),
         make_date(3, 31, 2025)},
        {"X", make_date(3, 16, 2025), make_date(3, 31, 2025), make_date(3, 1, 2025),
         make_date(3, 31, 2025), make_date(1, 1, 2020), "", make_date(2, 13, 2025),
         make_date(3, 15, 2025)},
    };
    for (const Case& c : cases) {
        ready();
        set("TpTope", c.type);
        GLO.F_INICIAL = c.first_day;
        GLO.F_FINAL = c.last_day;
        GLO.F_I = c.from;
        GLO.F_F = c.to;
        EMP.F_ANTIGUEDAD = c.seniority;
        NOM.CALENDARIO = c.calendar;
        Lq26a a;
        allowance(a).PROMEDIO_();
        EXPECT_EQ(a.f_ini, c.start) << c.type << " " << c.calendar;
        EXPECT_EQ(a.f_fin, c.end) << c.type << " " << c.calendar;
    }
}

// "TipSalTop" makes up the compared salary from the window's sum, the current period's
// value of the grouping and the monthly salary; "B" under a type without current values
// is 0. Without a cap type or grouping the monthly salary stands.
TEST_F(DaycountAverageTest, TheComparedSalaryIsMadeUpByTipSalTop) {
    set("AgrupTope", "BASI");
    struct Case {
        const char* type;
        const char* make_up;
        double salary;
    } cases[] = {
        {"MC", "B", 700'000},    {"MT", "b", 700'000}, {"MCF", "B", 0},
        {"MC", "BP", 2'800'000}, {"", "B", 2'100'000},
    };
    for (const Case& c : cases) {
        ready();
        set("TpTope", c.type);
        set("TipSalTop", c.make_up);
        Lq26a a;
        allowance(a).PROMEDIO_();
        EXPECT_DOUBLE_EQ(a.Sal_Pro, c.salary) << c.type << " " << c.make_up;
        EXPECT_DOUBLE_EQ(a.Promedio, 0);
    }
    ready();
    set("TpTope", "MC");
    set("AgrupTope", "");
    Lq26a none;
    allowance(none).PROMEDIO_();
    EXPECT_DOUBLE_EQ(none.Sal_Pro, 2'100'000);
}

// "TpPromedio" "AS": a member of the association answers 1 and no average is made.
TEST_F(DaycountAverageTest, AMemberOfTheAssociationIsAnswered) {
    set("TpPromedio", "AS");
    set("CptAso", "1300");
    set("EmpAsociacion", "SINT");
    set("TpTope", "MC");
    set("AgrupTope", "BASI");
    set("TipSalTop", "B");
    for (const char* employee : {"E007", "E001"}) {
        ready(employee);
        Lq26a a;
        allowance(a).PROMEDIO_();
        const bool member = std::string(employee) == "E007";
        EXPECT_DOUBLE_EQ(a.Promedio, member ? 1 : 0) << employee;
        EXPECT_DOUBLE_EQ(a.Sal_Pro, member ? 2'100'000 : 700'000) << employee;
    }
}

// The window that ends on the last day of February under the commercial calendar, with the
// seniority date inside it, is completed to 30 days.
TEST_F(DaycountAverageTest, AFebruaryWindowIsCompletedTo30Days) {
    set("AgrupTope", "BASI");
    set("TpTope", "MA");
    struct Case {
        rt::Date from, seniority;
        const char* calendar;
        std::int32_t days;
    } cases[] = {
        {make_date(3, 1, 2024), make_date(2, 10, 2024), "C", 1},
        {make_date(3, 1, 2025), make_date(2, 10, 2025), "C", 2},
        {make_date(3, 1, 2025), make_date(2, 10, 2025), "", 0},
        {make_date(3, 1, 2025), make_date(1, 10, 2025), "C", 9},  // hired before: not run
    };
    for (const Case& c : cases) {
        ready();
        GLO.F_I = c.from;
        EMP.F_ANTIGUEDAD = c.seniority;
        NOM.CALENDARIO = c.calendar;
        Lq26a a;
        allowance(a).sumdia = 9;
        a.PROMEDIO_();
        EXPECT_EQ(a.sumdia, c.days) << rt::year_of(c.from) << " " << c.calendar;
    }
}

// "PropVac" "S": Gloria Rojas's vacation of 14 to 21 December (back on the 22nd), paid in
// the first fortnight, in which the grouping "Agrup_Cpt_BV" earned 300,000 for 80 hours:
// 80 / 7 days of variable salary, 8 vacation days worth 300,000 / (80 / 7) x 8 = 210,000
// and 56 hours, added to the window's value and hours.
TEST_F(DaycountAverageTest, TheVacationDaysInTheWindowAreValuedAtTheirVariableSalary) {
    ready("E007");
    TNM.HRS_DIA = 7;
    run_kit::put_grouping_entry("TBV1", "0001");
    demo::MovementRow m;
    m.employee = "E007";
    m.concept_code = "0001";
    m.hours = 80;
    m.value = 300'000;
    ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    set("AgrupTope", "BASI");
    set("TpTope", "MCF");
    set("Agrup_Cpt_BV", "TBV1");
    for (const char* asked : {"S", "s"}) {
        set("PropVac", asked);
        Lq26a a;
        allowance(a).PROMEDIO_();
        const bool valued = std::string(asked) == "S";
        EXPECT_NEAR(a.VVac, valued ? 210'000 : 0, 1e-6) << asked;
        EXPECT_DOUBLE_EQ(a.HRSVAC, valued ? 56 : 0) << asked;
        if (valued) {
            EXPECT_EQ(a.FchSalVac, make_date(12, 14, 2026));
            EXPECT_EQ(a.FchRegVac, make_date(12, 21, 2026));
            EXPECT_EQ(a.FINICPR, make_date(12, 1, 2026));
            EXPECT_EQ(a.FFINCPR, make_date(12, 15, 2026));
        }
    }
}

// The hours and value of the employee's final settlements (state "2") retired inside the
// window, by the grouping's signs and percentages.
TEST_F(DaycountAverageTest, AnEarlierSettlementsHoursAndValueAreFound) {
    ready();
    demo::GroupingRow plus{"THB2", "0001", "Horas", "+", 50};
    demo::GroupingRow minus{"THB2", "0020", "Horas", "-", 100};
    ASSERT_TRUE(demo::put_grouping(plus) && demo::put_grouping(minus)) << rt::driver_message();
    struct Header {
        const char* state;
        rt::Date retired;
    } headers[] = {{"2", make_date(12, 10, 2026)}, {"1", make_date(12, 11, 2026)}};
    for (const Header& h : headers) {
        demo::SettlementHeaderRow row;
        row.employee = "E001";
        row.retired = h.retired;
        row.settled = h.retired;
        row.state = h.state;
        std::int32_t id = 0;
        ASSERT_TRUE(demo::put_settlement_header(row, id)) << rt::driver_message();
        for (const auto& [code, hours, value] :
             {std::tuple{"0001", 40.0, 400'000.0}, std::tuple{"0020", 4.0, 10'000.0}}) {
            demo::SettlementLineRow l;
            l.header = id;
            l.employee = "E001";
            l.retired = h.retired;
            l.concept_code = code;
            l.hours = hours;
            l.value = value;
            ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        }
    }
    // The second window holds no settlement in state "2": its sums are not asked.
    struct Case {
        rt::Date from, to;
        const char* from_literal;
        double hours, value;
    } cases[] = {
        {make_date(12, 1, 2026), make_date(12, 31, 2026), "'20261201'", 16, 190'000},
        {make_date(12, 11, 2026), make_date(12, 31, 2026), "'20261211'", 0, 0},
    };
    for (const Case& c : cases) {
        for (const std::uint8_t debug : {std::uint8_t{0}, std::uint8_t{1}}) {
            SCOPED_TRACE(trace_date(c.from) + (debug ? " traced" : ""));
            Lq26a a;
            a.DEBUG = debug;
            a.F_INILQE = c.from;
            a.F_FINLQE = c.to;
            a.AGRUPACION_LQE = "THB2";
            const std::size_t before = trace().size();
            a.BUSCAR_LQE();
            EXPECT_DOUBLE_EQ(a.HORASLQD, c.hours);
            EXPECT_DOUBLE_EQ(a.VALORLQD, c.value);
            const std::vector<std::string> lines = trace();
            if (!debug) {
                EXPECT_EQ(lines.size(), before);
                continue;
            }
            // Traced, the sums' statement is written whether it is sent or not.
            ASSERT_GE(lines.size(), before + 2);
            EXPECT_EQ(lines[before].rfind(" FILTRADO LQE BUSCAR HORAS SELECT SUM(", 0), 0u);
            EXPECT_NE(lines[before].find(std::string("LQE.F_RETIRO >= ") + c.from_literal),
                      std::string::npos);
        }
    }
}

}  // namespace
