// What the average salary adds to the monthly basic salary (a factor, associations, acting
// assignments, the twelfths of a grouping), the February and worked days, the extralegal
// payments average, the control groupings of the variable salary and the month-by-month
// average, on a monthly payroll (240 hours a month, 8 a day, 30 days a period) with the
// months of 2026.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/tests/average_kit.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/ree.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/salary.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using salary_average::Promsal;

using average_kit::kConcept;
constexpr const char* kAverageAdditionsTestEmployee = average_kit::kEmployee;

std::string day_number(rt::Date d) {
    return std::to_string(d.day_number());
}

// The average's shared fixture, with a fortnightly payroll type beside the monthly one, the
// transactions queue and the worked days of an earlier call cleared.
class AverageAdditionsTest : public average_kit::AverageTest {
  protected:
    void SetUp() override {
        average_kit::AverageTest::SetUp();
        reset();
        ASSERT_TRUE(demo::put_payroll_type({"02", "Quincenal", 240, 8, 15}))
            << rt::driver_message();
    }
    void TearDown() override {
        reset();
        average_kit::AverageTest::TearDown();
    }
    static void reset() {
        GLO.QTX.free();
        GLO.W_DIASCALCTT = 0;
    }
    // The month's accumulation of a concept of the grouping.
    static void earned(const char* grouping, const char* concept_code, long m, double value,
                       double hours = 0) {
        average_kit::AverageTest::earned(concept_code, m, value, hours, grouping);
    }
};

// ---- Twelfths -----------------------------------------------------------------------------

// A yearly bonus of 1,200,000 paid in June, summed over the year: one twelfth of it goes on
// top of the monthly basic salary, or one of the months worked in the year by hire date.
TEST_F(AverageAdditionsTest, TwelfthsOfAYearlyBonus) {
    earned("PRIM", "0400", 6, 1200000);
    variable("Prs:AgrDoceavas", "PRIM");
    struct Case {
        const char* what;
        const char* mode;
        const char* calendar;
        rt::Date hired;
        double added;
    };
    const Case cases[] = {
        {"twelve twelfths always", "D", "N", make_date(3, 1, 2026), 100000},
        {"hired before the year", "S", "N", make_date(3, 15, 2020), 100000},
        {"hired on 1 March: 10 months", "S", "N", make_date(3, 1, 2026), 120000},
        {"hired on 15 March: from April, 9 months", "S", "N", make_date(3, 15, 2026),
         1200000.0 / 9},
        {"hired on 10 December: no whole month", "S", "N", make_date(12, 10, 2026), 0},
        // 1 December is still before the commercial year's end on 30 December.
        {"hired on 5 November, commercial", "S", "C", make_date(11, 5, 2026), 1200000},
        {"switched off", "N", "N", make_date(3, 15, 2020), 0},
        {"not configured", "", "N", make_date(3, 15, 2020), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        variable("Prs:MnjDoceavas", c.mode);
        EMP.F_ANTIGUEDAD = c.hired;
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        prs.TIPCLD = c.calendar;
        Promsal p = entered(prs);
        p.f_ini = make_date(1, 1, 2026);  // the window of the last sum
        p.F_FIN_w = make_date(12, 31, 2026);
        p.SAL_PRO_LIQ = 2000000;
        p.DOCEAVAS();
        EXPECT_NEAR(p.SAL_PRO_LIQ, 2000000 + c.added, 0.005);
    }

    // An absence on the limit date switches the twelfths off.
    variable("Prs:MnjDoceavas", "D");
    Promsal p = entered(PrsGroup{});
    p.f_ini = make_date(1, 1, 2026);
    p.F_FIN_w = make_date(12, 31, 2026);
    p.SAL_PRO_LIQ = 2000000;
    p.AUSLIM = 1;
    p.DOCEAVAS();
    EXPECT_DOUBLE_EQ(p.SAL_PRO_LIQ, 2000000);
}

TEST_F(AverageAdditionsTest, TheFactorOfTheBasicSalaryWithOrWithoutItsDivisor) {
    struct Case {
        double factor;
        const char* divisor;
        double expected;
    };
    const Case cases[] = {{130, "100", 2600000}, {1.3, "", 2600000}, {0, "100", 2000000}};
    for (const Case& c : cases) {
        variable("Prs:Divisor_BsV", c.divisor);
        PrsGroup prs;
        prs.FACTOR_BSV = c.factor;
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 2000000;
        p.SalBasMes = 2000000;
        p.suma_basico();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 1e-6) << c.factor << " / " << c.divisor;
    }
}

// An acting assignment of 3,000,000 a month from October to December over a salary of
// 2,400,000: on the limit date (30 November by default) it pays the difference.
TEST_F(AverageAdditionsTest, AnActingAssignmentAddsTheExcessOfItsSalary) {
    demo::SalaryRow s;
    s.employee = kAverageAdditionsTestEmployee;
    s.from = make_date(1, 1, 2026);
    s.salary = 2400000;
    std::int32_t id = 0;
    ASSERT_TRUE(demo::put_salary(s, &id)) << rt::driver_message();
    EMP.CNSHSL = id;
    ASSERT_TRUE(demo::upsert(REE, REE.REELLAVE0, [] {
        REE.EMPLEADO = kAverageAdditionsTestEmployee;
        REE.F_INI = make_date(10, 1, 2026);
        REE.F_FIN = make_date(12, 31, 2026);
        REE.SAL_MES = 3000000;
    }));
    struct Case {
        const char* mode;
        rt::Date limit;
        double added;
    };
    const Case cases[] = {
        {"F", rt::Date{}, 600000},         // 30 November: covered
        {"D", rt::Date{}, 600000},         // 30 December: covered
        {"F", make_date(9, 30, 2026), 0},  // before the assignment
        {"S", rt::Date{}, 600000},         // every assignment of the year
        {"N", rt::Date{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + trace_date(c.limit));
        variable("Prs:MnjENCARGATURAS", c.mode);
        variable("Prs:F_LimEncarg", c.limit ? day_number(c.limit) : "");
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 2400000;
        p.ENCARGATURAS();
        EXPECT_NEAR(p.SAL_PRO_LIQ, 2400000 + c.added, 1e-6);
        if (c.added > 0) {
            EXPECT_NEAR(p.SalBasMes, 3000000, 1e-6);
        }
    }
}

// ---- Associations -----------------------------------------------------------------------------

TEST_F(AverageAdditionsTest, AssociationsAddTheirValueToTheBasicSalary) {
    ASSERT_TRUE(demo::put_concept({"0510", "Cuota sindical", "2"}));
    ASSERT_TRUE(demo::put_concept({"0520", "Fondo", "2"}));
    ASSERT_TRUE(demo::put_concept({"0530", "Aporte", "1"}));
    const auto member = [](const char* association, const char* concept_code, double percent,
                           double fixed) {
        ASSERT_TRUE(demo::upsert(ASE, ASE.ASELLAVE, [&] {
            ASE.EMPLEADO = kAverageAdditionsTestEmployee;
            ASE.ASOCIACION = association;
            ASE.CONCEPTO = concept_code;
            ASE.PORCENT = percent;
            ASE.VR_FIJO = fixed;
        }));
    };
    member("SIND", "0510", 10, 0);
    member("FOND", "0520", 0, 100000);
    member("FOND", "0530", 5, 0);
    ASSERT_TRUE(demo::put_concept({"0540", "Auxilio", "1"}));
    member("FOND", "0540", 0, 30000);
    struct Case {
        const char* what;
        const char* payroll_type;
        const char* asociacion;
        const char* concepto;
        const char* grupo;
        const char* tipo_base;
        const char* tip_ase;
        const char* por_flex;
        const char* solo;
        double expected;
    };
    const Case cases[] = {
        {"two pairs: 10 % and a fixed value per month", "01", "SIND#0510,FOND#0520", "", "", "", "",
         "", "", 2000000 + 200000 + 100000},
        {"a fixed value per fortnight is doubled", "02", "FOND", "0520", "", "", "", "", "",
         2000000 + 200000},
        {"a fixed value already monthly", "02", "FOND", "0520", "", "M", "", "", "",
         2000000 + 100000},
        {"a percentage of the flexible salary", "01", "SIND", "0510", "", "", "BF", "30", "",
         2000000 + 2000000 / 0.7 * 0.10},
        // Nothing is left to gross up: the association adds 0 instead of an infinite value.
        {"a flexible share of 100 %", "01", "SIND", "0510", "", "", "BF", "100", "", 2000000},
        {"the whole association but its deductions", "01", "FOND", "0520", "S", "", "", "", "",
         2000000 + 100000 + 30000},
        {"the association instead of the salary", "01", "SIND", "0510", "", "", "", "", "S",
         200000},
        {"a list that yields no items", "01", ",", "", "", "", "", "", "", 2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EMP.TIPO_NOM = c.payroll_type;
        variable("Prs:Asociacion", c.asociacion);
        variable("Prs:CptAsociacion", c.concepto);
        variable("Prs:GrupoAse", c.grupo);
        variable("Prs:TipoBaseAsoc", c.tipo_base);
        variable("Prs:TipASE", c.tip_ase);
        variable("Prs:PorFlex", c.por_flex);
        variable("Prs:SoloASE", c.solo);
        Promsal p = entered(PrsGroup{});
        p.SAL_PRO_LIQ = 2000000;
        p.ASOCIACIONES();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 0.005);
    }
    EXPECT_TRUE(traced("1 - Prs:PorFlex en cero"));

    // The second association ("Prs:AsocOtr", "Prs:CptAsocOtr") by its rule, after the list.
    variable("Prs:GrupoAse", "");
    variable("Prs:TipASE", "");
    variable("Prs:PorFlex", "");
    EMP.TIPO_NOM = "01";
    struct Other {
        const char* what;
        const char* asociacion;
        const char* concepto;
        const char* cpt_otr;
        const char* rule;
        const char* tipo_base;
        const char* solo;
        double expected;
    };
    const Other others[] = {
        {"by its key", "", "", "0520", "", "M", "", 2000000 + 100000},
        {"every concept but deductions", "", "", "0520", "G", "M", "", 2000000 + 100000 + 30000},
        // The entry the list left is blank: nothing matches it.
        {"the list's entry, none", "", "", "0520", "S", "M", "", 2000000},
        {"instead of the salary, not found", "", "", "0999", "", "", "S", 0},
        // It also joins a single association's list with that one's concept (FOND has no
        // 0510), then adds its own row on the new amount: 10 % then 5 % of 2,200,000.
        {"after a single association", "SIND", "0510", "0530", "", "", "",
         2000000 + 200000 + 110000},
    };
    for (const Other& c : others) {
        SCOPED_TRACE(c.what);
        variable("Prs:Asociacion", c.asociacion);
        variable("Prs:CptAsociacion", c.concepto);
        variable("Prs:AsocOtr", "FOND");
        variable("Prs:CptAsocOtr", c.cpt_otr);
        variable("Prs:GrupoAseOtr", c.rule);
        variable("Prs:TipoBaseAsoc", c.tipo_base);
        variable("Prs:SoloASE", c.solo);
        Promsal p = entered(PrsGroup{});
        p.SAL_PRO_LIQ = 2000000;
        p.ASOCIACIONES();
        p.OTRA_ASOCIACION();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 0.005);
    }
}

// The other grouping over the window its type names, in the year of the final date when no
// sum ran.
TEST_F(AverageAdditionsTest, AnotherGroupingOverItsMonthOrDates) {
    earned("OTRA", "0460", 3, 80000);
    earned("OTRA", "0460", 5, 10000);
    earned("OTRA", "0460", 11, 20000);
    earned("OTRA", "0460", 12, 40000);
    variable("Prs:AgrOtraNov", "OTRA");
    struct Case {
        const char* kind;
        double added;
    };
    for (const Case& c : {Case{"", 20000}, Case{"X", 20000}, Case{"M", 10000}, Case{"V", 80000},
                          Case{"F", 20000 + 40000}}) {
        SCOPED_TRACE(c.kind);
        variable("Prs:TipOtraNov", c.kind);
        variable("Prs:FechaIAcu", day_number(make_date(3, 1, 2026)));
        variable("Prs:FechaFAcu", day_number(make_date(3, 31, 2026)));
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        Promsal p = entered(prs);
        p.FINIA = make_date(11, 1, 2026);  // the window of the grouping added to the basic
        p.FFINA = make_date(12, 31, 2026);
        p.SAL_PRO_LIQ = 2000000;
        p.OTRA_AGRUPACION();
        EXPECT_NEAR(p.SAL_PRO_LIQ, 2000000 + c.added, 1e-6);
    }
}

// An absence on "Prs:F_LimAus" switches off the acting assignments, the other grouping and
// the twelfths, not the associations nor the transport subsidy.
TEST_F(AverageAdditionsTest, AnAbsenceOnTheLimitDateSwitchesOffThreeAdditions) {
    demo::SalaryRow s;
    s.employee = kAverageAdditionsTestEmployee;
    s.from = make_date(1, 1, 2026);
    s.salary = 2400000;
    std::int32_t id = 0;
    ASSERT_TRUE(demo::put_salary(s, &id)) << rt::driver_message();
    EMP.CNSHSL = id;
    ASSERT_TRUE(demo::upsert(REE, REE.REELLAVE0, [] {
        REE.EMPLEADO = kAverageAdditionsTestEmployee;
        REE.F_INI = make_date(10, 1, 2026);
        REE.F_FIN = make_date(12, 31, 2026);
        REE.SAL_MES = 3000000;
    }));
    ASSERT_TRUE(demo::put_concept({"0510", "Cuota sindical", "2"}));
    ASSERT_TRUE(demo::upsert(ASE, ASE.ASELLAVE, [] {
        ASE.EMPLEADO = kAverageAdditionsTestEmployee;
        ASE.ASOCIACION = "SIND";
        ASE.CONCEPTO = "0510";
        ASE.VR_FIJO = 100000;
    }));
    ASSERT_TRUE(demo::put_yearly_value("2026", "SUBTRANSP", 200000));
    earned("OTRA", "0460", 11, 50000);
    earned("PRIM", "0400", 6, 1200000);
    earned("GAUS", "0500", 6, 0, 8);  // one day of absence in June
    variable("Prs:Asociacion", "SIND");
    variable("Prs:CptAsociacion", "0510");
    variable("Prs:TipoBaseAsoc", "M");
    variable("Prs:MnjENCARGATURAS", "S");
    variable("Prs:AgrOtraNov", "OTRA");
    variable("Prs:MnjDoceavas", "D");
    variable("Prs:AgrDoceavas", "PRIM");
    variable("TipAu", "A");
    variable("Agrup_Cpt_AU", "GAUS");
    struct Case {
        const char* what;
        rt::Date limit;
        double expected;
    };
    const Case cases[] = {
        // Salary, association, acting assignment, subsidy, other grouping, one twelfth.
        {"no limit date", rt::Date{}, 2400000 + 100000 + 600000 + 200000 + 50000 + 100000},
        {"no absence on it", make_date(3, 16, 2026),
         2400000 + 100000 + 600000 + 200000 + 50000 + 100000},
        {"an absence on it", make_date(6, 16, 2026), 2400000 + 100000 + 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        variable("Prs:F_LimAus", c.limit ? day_number(c.limit) : "");
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        prs.VLRSUB = 140000;  // a subsidy given: the year's value applies
        Promsal p = entered(prs);
        p.f_ini = make_date(1, 1, 2026);  // the window of the last sum
        p.F_FIN_w = make_date(12, 31, 2026);
        p.SAL_PRO_LIQ = 2400000;
        p.SalBasMes = 2400000;
        p.suma_basico();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 0.005);
        EXPECT_EQ(p.AUSLIM, c.limit == make_date(6, 16, 2026) ? 1 : 0);
    }
}

// ---- February and worked days -------------------------------------------------------------

TEST_F(AverageAdditionsTest, FebruaryDaysOfAFinalDateOnItsLastDay) {
    struct Case {
        rt::Date end;
        const char* calendar;
        const char* mnjfebprom;
        std::int32_t days;
    };
    const Case cases[] = {
        {make_date(2, 28, 2026), "C", "", 2},  {make_date(2, 29, 2028), "C", "", 1},
        {make_date(2, 27, 2026), "C", "", 0},  {make_date(2, 28, 2026), "N", "", 0},
        {make_date(2, 28, 2026), "C", "N", 0}, {make_date(3, 31, 2026), "C", "", 0},
    };
    for (const Case& c : cases) {
        variable("Prs:MnjFebProm", c.mnjfebprom);
        PrsGroup prs;
        prs.F_FIN = c.end;
        prs.TIPCLD = c.calendar;
        Promsal p = entered(prs);  // the entry counts them
        EXPECT_EQ(p.sumdiafebrero, c.days) << trace_date(c.end) << " " << c.calendar;
    }
}

// 1,200 hours of the grouping since the start plus 40 in the payroll being computed, at 8
// hours a day.
TEST_F(AverageAdditionsTest, WorkedDaysOfAGroupingSinceTheStartDate) {
    for (long m = 1; m <= 10; ++m) earned("HTRA", "0001", m, 0, 120);
    GLO.QMLQ.free();
    testkit::record_line("0001", 0, 40);
    variable("Prs:CalculaDiasAgr", "HTRA");
    const rt::Date long_ago = make_date(3, 15, 2020);
    struct Case {
        const char* what;
        const char* calcula;
        const char* start;
        const char* policy;
        rt::Date hired;
        double days;
    };
    const Case cases[] = {
        {"with the payroll being computed", "S", "F", "LQ058", long_ago, 155},
        {"no policy: the accumulations only", "S", "F", "", long_ago, 150},
        {"switched off", "N", "F", "LQ058", long_ago, 0},
        // 45 commercial days back start in September; hired on 1 October, from then.
        {"days back, hired later", "S", "D", "LQ058", make_date(10, 1, 2026), (120 + 40) / 8.0},
        {"from the seniority date", "S", "", "LQ058", make_date(7, 1, 2026), (4 * 120 + 40) / 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EMP.F_ANTIGUEDAD = c.hired;
        variable("Prs:CalculaDias", c.calcula);
        variable("Prs:CalculaDiaAnoF", c.start);
        variable("Prs:CalculaDiaFecha", day_number(make_date(1, 1, 2026)));
        variable("Prs:CalculaDiaDias", "45");
        TBC.POL_PERIOD = c.policy;
        PrsGroup prs;
        prs.F_FIN = make_date(10, 31, 2026);
        prs.TIPCLD = "C";
        Promsal p = entered(prs);
        GLO.W_DIASCALCTT = 99;  // what an earlier call left
        p.calculadias();
        EXPECT_NEAR(GLO.W_DIASCALCTT, c.days, 1e-9);
        EXPECT_NEAR(p.dias_calculados(), c.days, 1e-9);
    }
    GLO.QMLQ.free();
}

// ---- Extralegal payments ------------------------------------------------------------------

// A monthly extralegal bonus of 120,000 over the year 2026, on a commercial window of 360
// days ending on 31 December: a month without it lowers the average, the year still being
// the divisor. 120,000 x 12 / (360 days x 8 hours) x 240 = 120,000 a month.
TEST_F(AverageAdditionsTest, TheExtralegalAverageOverAYearWithAMonthMissing) {
    struct Case {
        const char* what;
        long missing_month;  // 0: none
        const char* acuhrsdias;
        const char* calcula_dias;
        double start, expected;
    };
    const Case cases[] = {
        {"every month", 0, "", "", 2000000, 2000000 + 120000},
        {"March missing", 3, "", "", 2000000, 2000000 + 110000},
        {"the extralegal average alone", 3, "U", "", 2000000, 110000},
        // Divisor days of 0 in the rebuilding modes: the extralegal part is 0, never
        // infinite.
        {"rebuilt on no days", 3, "U", "S", 2000000, 0},
        {"added on no days", 3, "S", "", 2000000, 2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM ACU");
        GLO.QACU.free();
        for (long m = 1; m <= 12; ++m)
            if (m != c.missing_month) earned("EXTR", "0450", m, 120000);
        variable("Prs:AcuHrsDias", c.acuhrsdias);
        variable("Prs:CalculaDias", c.calcula_dias);
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        prs.TIPCLD = "C";
        prs.EXT_AGRUP = "EXTR";
        prs.EXT_FTE = "A";
        prs.EXTF_FIN = make_date(12, 31, 2026);
        prs.EXT_DIAS = 360;
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = c.start;
        p.EXTRALEGALES();
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.expected, 0.005);
    }
    EXPECT_TRUE(traced("dias extralegales"));
}

TEST_F(AverageAdditionsTest, TheExtralegalDivisorAndWhatStopsIt) {
    for (long m = 7; m <= 12; ++m) earned("EXTR", "0450", m, 300000);
    const rt::Date long_ago = make_date(3, 15, 2020);
    struct Case {
        const char* what;
        std::int32_t days;
        rt::Date hired;
        const char* ctrolextrel;
        const char* reliquida;
        const char* ctrolbsv;
        double absence_days;
        const char* aplicaauext;
        const char* settlement_policy;
        const char* result_class;
        const char* day_factor;
        double expected_added;
    };
    // The second half of 2026 on calendar days: 1,800,000 / (180 x 8) x 240 = 300,000.
    const Case cases[] = {
        {"180 days", 180, long_ago, "", "", "", 0, "", "", "", "", 300000},
        {"no days", 0, long_ago, "", "", "", 0, "", "", "", "", 0},
        {"a reliquidation that leaves them out", 180, long_ago, "S", "R", "", 0, "", "", "", "", 0},
        {"a reliquidation that keeps them", 180, long_ago, "S", "X", "", 0, "", "", "", "", 300000},
        // Hired 60 days before the end: the window starts on the hire date, 61 days.
        {"hired inside the window", 180, make_date(11, 1, 2026), "", "", "", 0, "", "", "", "",
         600000.0 / (61 * 8) * 240},
        {"at least 30 days with the control", 180, make_date(12, 12, 2026), "", "", "S", 0, "", "",
         "", "", 300000.0 / (30 * 8) * 240},
        // A settlement always takes the absence days off; a payroll concept keeps its "N".
        {"absences off in a settlement", 180, long_ago, "", "", "", 10, "N", "LDF01", "", "",
         1800000.0 / (170 * 8) * 240},
        {"absences kept in a payroll concept", 180, long_ago, "", "", "", 10, "N", "", "", "",
         300000},
        {"absences off when asked", 180, long_ago, "", "", "", 10, "S", "", "", "",
         1800000.0 / (170 * 8) * 240},
        // Per divisor day times the day factor, not by hours.
        {"a result per day factor", 180, long_ago, "", "", "", 0, "", "", "A", "2500",
         1800000.0 / 180 * 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EMP.F_ANTIGUEDAD = c.hired;
        variable("Prs:CtrolExtRel", c.ctrolextrel);
        variable("Reliquida", c.reliquida);
        variable("Prs:CtrolBSV", c.ctrolbsv);
        variable("Prs:AplicaAuEXT", c.aplicaauext);
        variable("Prs:factorDia", c.day_factor);
        TBC.POL_DEF = c.settlement_policy;
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        prs.TIPCLD = "N";
        prs.EXT_AGRUP = "EXTR";
        prs.EXT_FTE = "A";
        prs.EXTF_FIN = make_date(12, 31, 2026);
        prs.EXT_DIAS = c.days;
        prs.DIASAUSE = c.absence_days;
        prs.CLASESAL = c.result_class;
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 2000000;
        p.EXTRALEGALES();
        EXPECT_NEAR(p.SAL_PRO_LIQ, 2000000 + c.expected_added, 0.005);
    }
    TBC.POL_DEF = "";
}

// The extralegal value follows the last raise: a salary that went from 1,000,000 to
// 1,100,000 a month multiplies it by 1.1.
TEST_F(AverageAdditionsTest, TheExtralegalValueFollowsTheLastRaise) {
    for (long m = 7; m <= 12; ++m) earned("EXTR", "0450", m, 300000);
    demo::SalaryRow before;
    before.employee = kAverageAdditionsTestEmployee;
    before.from = make_date(1, 1, 2025);
    before.salary = 1000000;
    ASSERT_TRUE(demo::put_salary(before)) << rt::driver_message();
    demo::SalaryRow raised = before;
    raised.from = make_date(1, 1, 2026);
    raised.salary = 1100000;
    ASSERT_TRUE(demo::put_salary(raised)) << rt::driver_message();
    EMP.F_ULT_SALAR = make_date(1, 1, 2026);
    struct Case {
        const char* apply;
        double factor;
    };
    for (const Case& c : {Case{"S", 1.1}, Case{"N", 1.0}, Case{"", 1.0}}) {
        SCOPED_TRACE(c.apply);
        variable("Prs:AplFctAumto", c.apply);
        PrsGroup prs;
        prs.F_FIN = make_date(12, 31, 2026);
        prs.TIPCLD = "N";
        prs.EXT_AGRUP = "EXTR";
        prs.EXT_FTE = "A";
        prs.EXTF_FIN = make_date(12, 31, 2026);
        prs.EXT_DIAS = 180;
        Promsal p = entered(prs);
        p.SalBasMes = 1100000;
        p.SAL_PRO_LIQ = 1100000;
        p.EXTRALEGALES();
        EXPECT_NEAR(p.FactorIncremento, c.factor, 1e-9);
        EXPECT_NEAR(p.SAL_PRO_LIQ, 1100000 + 300000 * c.factor, 0.005);
    }
}

// The extralegal payments of a settlement (source "D") on the settlement of the window's end:
// a net negative value counts as 0 unless "Prs:Ext_Negativos" keeps it; the novelties of
// "Prs:Ext_AgrupNVN" would be added to it.
TEST_F(AverageAdditionsTest, TheExtralegalPaymentsOfASettlement) {
    ASSERT_TRUE(demo::put_grouping({"EXTD", "0470", "Extralegal", "+", 100}));
    const rt::Date retired = make_date(12, 31, 2026);
    std::int32_t id = 0;
    ASSERT_TRUE(demo::put_settlement_header(
        {kAverageAdditionsTestEmployee, retired, retired, "2", ""}, id));
    const auto line = [&](double value) {
        demo::SettlementLineRow l;
        l.header = id;
        l.employee = kAverageAdditionsTestEmployee;
        l.retired = retired;
        l.concept_code = "0470";
        l.value = value;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    };
    line(-500000);
    LQE.clear();
    TBC.POL_DEF = "LDF01";
    struct Case {
        const char* what;
        const char* negatives;
        double added;  // over 180 days at 8 hours, 240 hours a month
    };
    const Case cases[] = {
        {"a negative net counts as 0", "", 0},
        {"kept when asked", "S", -500000.0 / (180 * 8) * 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        variable("Prs:Ext_Negativos", c.negatives);
        PrsGroup prs;
        prs.F_FIN = retired;
        prs.TIPCLD = "N";
        prs.EXT_AGRUP = "EXTD";
        prs.EXT_FTE = "D";
        prs.EXTF_FIN = retired;
        prs.EXT_DIAS = 180;
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 2000000;
        p.EXTRALEGALES();
        EXPECT_NEAR(p.SAL_PRO_LIQ, 2000000 + c.added, 0.005);
    }
    // A positive net is averaged as it is.
    line(1400000);
    variable("Prs:Ext_Negativos", "");
    PrsGroup prs;
    prs.F_FIN = retired;
    prs.TIPCLD = "N";
    prs.EXT_AGRUP = "EXTD";
    prs.EXT_FTE = "D";
    prs.EXTF_FIN = retired;
    prs.EXT_DIAS = 180;
    Promsal p = entered(prs);
    p.SAL_PRO_LIQ = 2000000;
    p.EXTRALEGALES();
    EXPECT_NEAR(p.SAL_PRO_LIQ, 2000000 + 900000.0 / (180 * 8) * 240, 0.005);
    TBC.POL_DEF = "";
}

// ---- Control groupings --------------------------------------------------------------------

TEST_F(AverageAdditionsTest, TheControlValueOfTheVariableSalary) {
    earned("CTL1", "0601", 2, 500000);  // before the limit window: only tests it
    earned("CTL1", "0601", 5, 300000);
    earned("CTL2", "0602", 5, -100000);  // a negative grouping brings nothing
    struct Case {
        const char* what;
        const char* list;
        const char* days;
        rt::Date hired;
        double control;
    };
    const Case cases[] = {
        {"90 days before 30 June", "CTL1,CTL2", "90", make_date(3, 15, 2020), 300000},
        {"no list", "", "90", make_date(3, 15, 2020), 0},
        {"groupings not found", ",", "90", make_date(3, 15, 2020), 0},
        {"hired 40 days before", "CTL1", "90", make_date(5, 21, 2026), 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EMP.F_ANTIGUEDAD = c.hired;
        variable("Prs:AgrupacionesCtl", c.list);
        variable("Prs:DiasLimiteCtl", c.days);
        PrsGroup prs;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.TIPCLD = "N";
        Promsal p = entered(prs);
        p.Fctl_FIN = prs.F_FIN;
        p.AGRUPACIONES_CTL();
        EXPECT_NEAR(p.CONTROL, c.control, 1e-6);
        EXPECT_EQ(GLO.QTX.records(), 0);
    }
}

// ---- The month-by-month average -------------------------------------------------------------

// 180 days to 30 June 2026 on calendar days start on 2 January; every month is taken whole.
TEST_F(AverageAdditionsTest, TheMonthByMonthAverage) {
    const double values[] = {600000, 700000, 0, 800000, 900000, 1000000};
    for (long m = 1; m <= 6; ++m) earned("PANA", "0700", m, values[m - 1]);
    struct Case {
        const char* what;
        const char* tomarext;
        const char* vacdivisor;
        std::size_t months;
        double average;
    };
    const Case cases[] = {
        {"six months", "", "", 6, 4000000.0 / 6},
        {"months with nothing left out of the list", "T", "", 5, 4000000.0 / 5},
        {"a fixed divisor", "", "12", 6, 4000000.0 / 12},
    };
    TBC.POL_DEF = "LDF01";  // a settlement concept: the mean month, no comparison
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        variable("Ldf:TomarEXT", c.tomarext);
        variable("Ldf:VacDivisor", c.vacdivisor);
        PrsGroup prs;
        prs.F_FIN = make_date(6, 30, 2026);
        prs.DIASLRPRM = 180;
        prs.TIPCLD = "N";
        prs.AGRUP_CPT_BA = "PANA";
        Promsal p = entered(prs);
        p.SAL_PRO_LIQ = 1000000;
        p.TIPO_PANAMA();
        EXPECT_EQ(p.FCHINI, make_date(1, 2, 2026));
        ASSERT_EQ(static_cast<std::size_t>(p.QMESACU.records()), c.months);
        EXPECT_EQ(p.QMESACU.entries().front().MES, 1);
        EXPECT_DOUBLE_EQ(p.QMESACU.entries().front().DIAS, 31);
        EXPECT_NEAR(p.SAL_PRO_LIQ, c.average, 0.005);
    }
    // A period across the year end numbers the months on: 13 is January of the next year.
    PrsGroup prs;
    prs.F_FIN = make_date(2, 28, 2027);
    prs.DIASLRPRM = 120;
    prs.TIPCLD = "N";
    prs.AGRUP_CPT_BA = "PANA";
    Promsal p = entered(prs);
    p.TIPO_PANAMA();
    EXPECT_EQ(p.FCHINI, make_date(11, 1, 2026));
    ASSERT_EQ(p.QMESACU.records(), 4);
    EXPECT_EQ(p.QMESACU.entries().back().MES, 14);
    EXPECT_DOUBLE_EQ(p.QMESACU.entries().back().DIAS, 28);
    // Nothing to average: the amount stands and one line says so.
    EXPECT_TRUE(traced("No existen promedios entre   Loc:FchIni "));

    // A payroll concept without a final date averages up to the vacation leave, and
    // compares with the best month: June's 1,000,000.
    TBC.POL_DEF = "";
    variable("Ldf:TomarEXT", "");
    variable("Ldf:VacDivisor", "");
    VAC.clear();
    VAC.F_SAL_P = make_date(6, 30, 2026);
    PrsGroup to_leave;
    to_leave.DIASLRPRM = 180;
    to_leave.TIPCLD = "N";
    to_leave.AGRUP_CPT_BA = "PANA";
    Promsal q = entered(to_leave);
    q.TIPO_PANAMA();
    EXPECT_EQ(q.FCHFNL, make_date(6, 30, 2026));
    EXPECT_NEAR(q.SAL_PRO_LIQ, 1000000, 0.005);

    // On the commercial calendar a period ending on 28 February counts February as 30 days.
    PrsGroup february;
    february.F_FIN = make_date(2, 28, 2026);
    february.DIASLRPRM = 60;
    february.TIPCLD = "C";
    february.AGRUP_CPT_BA = "PANA";
    Promsal f = entered(february);
    f.TIPO_PANAMA();
    EXPECT_DOUBLE_EQ(f.DIATTLPRM, 62);
    EXPECT_EQ(f.PRS.DIASLRPRM, 62);
}

}  // namespace
