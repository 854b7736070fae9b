// The recording of the contribution on the contribution base: the hold-back after a long
// incapacity, the contribution on next month's vacation days (capped or not) and its
// reversal on the return, and the worksheet row every run leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kContributionPostingTestEmployee = "E320";
constexpr const char* kContributionPostingTestPension = "1402";  // the contribution
constexpr const char* kNextMonth = "1403";  // its share on next month's vacation days

class ContributionPostingTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kContributionPostingTestEmployee, "Registro", "320");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        // 12 % from a table in minimum wages.
        ASSERT_TRUE(demo::put_tax_bracket({"PN", 0, 1e6, {1200, 0, 0, 0}, {}}));
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        RUVAK::MOD.QGMLQ.free();
        RUVAK::MOD.QESE.free();
        GLO.ENC_INC180 = 0;
        testkit::DbTest::TearDown();
    }
    void reset() {
        GLO.QMLQ.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        RUVAK::MOD.QGMLQ.free();
        RUVAK::MOD.QESE.free();
        GLO.ENC_INC180 = 0;
        EMP.clear();
        EMP.EMPLEADO = kContributionPostingTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        testkit::set_december_fortnight(2, 8, 240);
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_P = 0;
        GLO.W_SALH_ACT = 10'000;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kContributionPostingTestPension;
        TBC.POL_PERIOD = "LQ67S";
        TBC.TABLA = "PN";
        VSY.clear();
        VSY.ANO = "2026";
        VSY.SAL_MIN_LEGA = 1750905;
        VSY.REL_SALIN = "INT";
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    static void variable(const std::string& name, const std::string& value,
                         const char* relation = "NO") {
        run_kit::put_variable(kContributionPostingTestPension, name, value, relation);
    }
    // The value recorded under a concept (-1 when none, the sum when several).
    static double recorded(const char* concept_code) {
        const std::string n = testkit::query_value(
            std::string("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '") + concept_code + "'");
        if (n == "0") return -1;
        return std::stod(testkit::query_value(
            std::string("SELECT SUM(VALOR) FROM MLQ WHERE CONCEPTO = '") + concept_code + "'"));
    }
    // The employee's vacation in the vacation table (the recording reads its state there).
    static void vacation(rt::Date leave, rt::Date back, const char* state) {
        demo::VacationRow v;
        v.state = state;
        v.employee = kContributionPostingTestEmployee;
        v.year = 2026;
        v.leave = leave;
        v.back = back;
        v.days = 15;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
    static double held_back() {
        double sum = 0;
        for (const QgmlqEntry& e : RUVAK::MOD.QGMLQ.entries()) sum += e.VALOR;
        return sum;
    }
    // The policy with its settings as the computation leaves them, about to record.
    static contribution::Lq67s engine() {
        contribution::Lq67s p;
        p.LOC.CONCEPTOO = kContributionPostingTestPension;
        p.TBC.VLR_2 = 100;
        p.Fact = 1;
        p.TBC.DEBUG = 1;
        return p;
    }
};

// After an incapacity over 180 days a line is limited to the run's earnings so far; what
// they do not cover waits in the held-back lines.
TEST_F(ContributionPostingTest, TheHoldBackUnderALongIncapacity) {
    struct Case {
        double earnings, posted, held;
        const char* grb;
    };
    const Case cases[] = {
        {300, 300, 200, "S"},
        {0, -1, 500, "S"},
        {600, 500, 0, "S"},
        {300, 300, 0, ""},  // without "Grb_Inc180" nothing is held back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earnings);
        reset();
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        GLO.ENC_INC180 = 1;
        GLO.W_T_DEV = c.earnings;
        auto p = engine();
        p.TBC.GRB_INC180 = c.grb;
        GLO.W_VLR_LIQ = 500;
        p.O_MVTLIQ_();
        EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), c.posted);
        EXPECT_DOUBLE_EQ(held_back(), c.held);
        EXPECT_EQ(RUVAK::MOD.QGMLQ.records(), c.held > 0 ? 1 : 0);
    }
}

// Leaving on vacation on the 20th and back on 10 January: after the month's line, the
// contribution on the vacation value of 1 to 9 January is paid now under "CptVACmsgte".
TEST_F(ContributionPostingTest, NextMonthsVacationDays) {
    variable("CptVACmsgte", kNextMonth);
    const auto leave = [&] {
        reset();
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        GLO.W_VAC = 2;
        GLO.F_SAL_R = make_date(12, 20, 2026);
        GLO.F_REG_R = make_date(1, 10, 2027);
    };
    vacation(make_date(12, 20, 2026), make_date(1, 10, 2027), "1");
    {
        leave();
        auto p = engine();
        p.TBC.MNJVACMSGTE = "S";
        p.LOC.VVAC = 1'500'000;  // 15 days of vacation base
        p.LOC.DVAC = 15;
        GLO.W_VLR_LIQ = 120'000;
        p.MVTLIQ();
        EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 120'000);
        EXPECT_DOUBLE_EQ(recorded(kNextMonth), 108'000);  // 9 days x 100,000 x 12 %
    }
    {
        // The month capped and the cap still exceeded with the vacation hours: the month's
        // contribution prorated, 72 of 240 hours.
        leave();
        auto p = engine();
        p.TBC.MNJVACMSGTE = "S";
        p.TOPEDAO = 1;
        p.LOC.TOPEMAXA = 1'000'000;
        p.LOC.VVAC = 1'500'000;
        p.LOC.DVAC = 15;
        GLO.W_VLR_LIQ = 120'000;
        p.MVTLIQ();
        EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 120'000);
        EXPECT_DOUBLE_EQ(recorded(kNextMonth), 36'000);
    }
    {
        // Capped, but the cap holds once vacation replaces working hours: on the vacation
        // base as without a cap (900,000 + 168 h x 10,000 = 2,580,000 under the cap).
        leave();
        auto p = engine();
        p.TOPEDAO = 1;
        p.LOC.TOPEMAXA = 3'000'000;
        p.LOC.VVAC = 1'500'000;
        p.LOC.DVAC = 15;
        GLO.W_VLR_LIQ = 120'000;
        p.MVTLIQ();
        EXPECT_DOUBLE_EQ(recorded(kNextMonth), 108'000);
    }
    {
        // A vacation base without days: no share, and a trace line instead of a division.
        leave();
        auto p = engine();
        p.TOPEDAO = 1;
        p.LOC.TOPEMAXA = 3'000'000;
        p.LOC.VVAC = 1'500'000;
        p.LOC.DVAC = 0;
        GLO.W_VLR_LIQ = 120'000;
        p.MVTLIQ();
        EXPECT_DOUBLE_EQ(recorded(kNextMonth), -1);
        const bool traced = trace_has("divisor en cero: LOC:DVAC");
        EXPECT_TRUE(traced);
    }
}

// Back from vacation in this period: what was paid in advance under the grouping is
// reversed under the contribution concept.
TEST_F(ContributionPostingTest, TheReturnReversesTheAdvance) {
    run_kit::put_grouping_entry("AVAC", kNextMonth);
    variable("AgrVACmsgte", "AVAC");
    variable("ProcNeg", "S");  // the recording takes negative lines
    ASSERT_TRUE(testkit::put_first_fortnight(kContributionPostingTestEmployee, kNextMonth, 36'000));
    ASSERT_TRUE(testkit::close_first_fortnight());
    vacation(make_date(11, 20, 2026), make_date(12, 20, 2026), "2");
    reset();
    GLO.W_VAC = 3;
    GLO.F_SAL_R = make_date(11, 20, 2026);
    GLO.F_REG_R = make_date(12, 20, 2026);
    auto p = engine();
    p.TBC.MNJVACMSGTE = "S";
    GLO.W_VLR_LIQ = 120'000;
    p.MVTLIQ();
    EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 120'000 - 36'000);
}

// Every run leaves one worksheet row of kind "MLQ", even at zero; a reported value is
// carried as it is; a refused row is a counted failure and the line is still recorded.
TEST_F(ContributionPostingTest, TheWorksheetRow) {
    const auto row = [&](const char* field) {
        return testkit::query_value(std::string("SELECT ") + field +
                                    " FROM MEFT WHERE CONCEPTO = '" +
                                    kContributionPostingTestPension + "'");
    };
    LQ67S();  // not enrolled: nothing computed
    EXPECT_EQ(row("COUNT(*)"), "1");
    EXPECT_EQ(row("TIPO"), "MLQ");
    EXPECT_DOUBLE_EQ(std::stod(row("VIVIENDA_APLIC")), 0);

    ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
    reset();
    GLO.TAB_N.buffer = TabNEntry{};
    GLO.TAB_N.buffer.CONCEPTO = kContributionPostingTestPension;
    GLO.TAB_N.buffer.VALOR = 77'000;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    LQ67S();
    EXPECT_DOUBLE_EQ(std::stod(row("VIVIENDA_APLIC")), 77'000);
    EXPECT_DOUBLE_EQ(std::stod(row("BASE_HRS")), 0);
    EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 77'000);

    ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    ASSERT_TRUE(testkit::refuse_writes("MEFT", "INSERT", "rechazado"));
    reset();
    GLO.TAB_N.buffer = TabNEntry{};
    GLO.TAB_N.buffer.CONCEPTO = kContributionPostingTestPension;
    GLO.TAB_N.buffer.VALOR = 77'000;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    const long before = rt::failure_count();
    LQ67S();
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 77'000);
    ASSERT_TRUE(testkit::allow_writes("MEFT"));
}

// Every worksheet row of an employee carries his record as it stands when the row is made:
// a concept that changes a field between two contributions (a cost centre's split, an
// agreement's dates, the integral factor) shows in the rows after it, and the next employee's
// rows carry his own record.
TEST_F(ContributionPostingTest, TheWorksheetRowsFollowTheEmployeesRecord) {
    run_kit::put_test_employee("E321", "Otro", "321");
    reset();  // the employee of the fixture in EMP's buffer again
    struct Step {
        const char* concept_code;
        std::function<void()> change;
        const char* cost_centre;
        const char* seniority;
        double factor;
        const char* last_name;
    };
    const std::string own_centre = EMP.CCOSTO.clip();
    const std::vector<Step> steps = {
        {"1402", [] {}, own_centre.c_str(), "20200102", 0, "Registro"},
        {"1403", [] { EMP.CCOSTO = "C77"; }, "C77", "20200102", 0, "Registro"},
        {"1404", [&] { EMP.CCOSTO = own_centre; }, own_centre.c_str(), "20200102", 0, "Registro"},
        {"1405", [] { EMP.F_ANTIGUEDAD = make_date(12, 1, 2026); }, own_centre.c_str(), "20261201",
         0, "Registro"},
        {"1406", [] { EMP.FACT_PREST = 30; }, own_centre.c_str(), "20261201", 30, "Registro"},
        {"1407",
         [] {
             EMP.clear();
             EMP.EMPLEADO = "E321";
             ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
         },
         own_centre.c_str(), "20200102", 0, "Otro"},
        {"1408", [] {}, own_centre.c_str(), "20200102", 0, "Otro"},
    };
    for (const Step& step : steps) {
        step.change();
        auto p = engine();
        p.LOC.IBCPRD = 1000;  // a value of the row's own, not carried to the next
        if (std::string(step.concept_code) == "1402") p.LOC.IBCPRD = 5000;
        p.CONCEPTOMEFT = step.concept_code;
        p.CREAR_MEFT();
    }
    EXPECT_EQ(testkit::query_value("SELECT COUNT(DISTINCT CNSMEFT) FROM MEFT"),
              std::to_string(steps.size()));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.concept_code);
        const auto row = [&](const char* field) {
            return testkit::query_value(std::string("SELECT ") + field +
                                        " FROM MEFT WHERE CONCEPTO = '" + step.concept_code + "'");
        };
        EXPECT_EQ(rt::clip(row("CCOSTO")), step.cost_centre);
        EXPECT_EQ(row("F_ANTIGUEDAD"), step.seniority);
        EXPECT_DOUBLE_EQ(std::stod(row("FACT_PREST")), step.factor);
        EXPECT_EQ(rt::clip(row("APELLIDO")), step.last_name);
        EXPECT_DOUBLE_EQ(std::stod(row("BASE_HRS")),
                         std::string(step.concept_code) == "1402" ? 5000 : 1000);
    }
}

// An integral salary's vacation values go back to the full salary on the worksheet.
TEST_F(ContributionPostingTest, AnIntegralSalarysVacationOnTheWorksheet) {
    EMP.REL_LABORAL = "INT";
    auto p = engine();
    p.TBC.VLR_1 = 30;
    p.LOC.VLR_VACANT = 700'000;
    p.LOC.VLR_VACANTS = 70'000;
    p.CONCEPTOMEFT = kContributionPostingTestPension;
    p.CREAR_MEFT();
    EXPECT_DOUBLE_EQ(std::stod(testkit::query_value("SELECT BONOS_APLIC FROM MEFT")), 1'100'000);
}

// What last month deducted for the solidarity fund beyond its self-assessment comes back
// under "CptReintegro", the engine's own value and concept left as they were; a
// self-assessment declaring as much refunds nothing.
TEST_F(ContributionPostingTest, TheFundRefundOverTheSelfAssessment) {
    run_kit::put_grouping_entry("FSOL", "1404");
    variable("CptReintegro", "1405");
    variable("AgrupReintegro", "FSOL", "AG");
    for (const char* prd : {"1", "2"}) {
        demo::AccumulationRow a;
        a.employee = kContributionPostingTestEmployee;
        a.concept_code = "1404";
        a.year = "2026";
        a.month = "02";
        a.period = prd;
        a.value = 25'000;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    }
    ASSERT_TRUE(db().exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '02'"));
    struct Case {
        double declared, refunded;
    };
    for (const Case c : {Case{30'000, 20'000}, Case{50'000, -1}}) {
        SCOPED_TRACE(c.declared);
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        ASSERT_TRUE(db().exec("DELETE FROM AMA"));
        ASSERT_TRUE(demo::put_declared_month({"2026", "02", "AF", "PRINCIPAL", "PE",
                                              kContributionPostingTestEmployee, "320", 30,
                                              2'000'000, c.declared}))
            << rt::driver_message();
        reset();
        GLO.MES = "03";
        GLO.PRD = "1";
        GLO.F_I = make_date(3, 1, 2026);
        GLO.F_F = make_date(3, 31, 2026);
        GLO.F_INICIAL = make_date(3, 1, 2026);
        GLO.F_FINAL = make_date(3, 15, 2026);
        EMP.DOCTO_IDENT = "320";
        RUVAK::MOD.QESE.buffer = QeseEntry{};
        RUVAK::MOD.QESE.buffer.EMP_SS = "AF";
        RUVAK::MOD.QESE.buffer.SERVICIO = "PE";
        ESE.clear();
        ESE.SUCURSAL = "PRINCIPAL";
        auto p = engine();
        p.TBC.INDFONDO = "S";
        GLO.W_VLR_LIQ = 120'000;
        p.VERIFIQUEAMA();
        EXPECT_DOUBLE_EQ(recorded("1405"), c.refunded);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 120'000);
        EXPECT_EQ(TBC.CONCEPTO.clip(), kContributionPostingTestPension);
        EXPECT_EQ(TBC.TIPO.clip(), "2");
    }
}

// The days a vacation over the end of February adds under a 30-day calendar.
TEST_F(ContributionPostingTest, FebruaryDays) {
    struct Case {
        rt::Date leave, back;
        const char* month;
        std::int32_t days;
    };
    const Case cases[] = {
        {make_date(2, 20, 2028), make_date(3, 5, 2028), "02", 1},  // leap year
        {make_date(2, 20, 2026), make_date(3, 5, 2026), "02", 2},
        {make_date(2, 20, 2026), make_date(3, 5, 2026), "03", 0},  // a period of March
        {make_date(2, 20, 2026), make_date(2, 28, 2026), "02", 0},
        {make_date(1, 15, 2026), make_date(2, 10, 2026), "02", 0},
    };
    NOM.CALENDARIO = "C";
    for (const Case& c : cases) {
        auto p = engine();
        p.TBC.MNJFEB = "S";
        GLO.F_SAL_R = c.leave;
        GLO.F_REG_R = c.back;
        GLO.MES = c.month;
        p.FEBRERO();
        EXPECT_EQ(p.sumdia, c.days) << trace_date(c.leave) << " " << c.month;
    }
    auto p = engine();  // without "MnjFeb"
    GLO.F_SAL_R = make_date(2, 20, 2026);
    GLO.F_REG_R = make_date(3, 5, 2026);
    GLO.MES = "02";
    p.FEBRERO();
    EXPECT_EQ(p.sumdia, 0);
    NOM.clear();
}

// The rate of a slice: the table entered with the base in minimum wages (a fraction of a
// hundredth above a band limit enters the next band, except in another currency), a
// pensioner's table, and the enrolment's own rate.
TEST_F(ContributionPostingTest, TheRateOfASlice) {
    ASSERT_TRUE(demo::put_tax_bracket({"PL", 0, 4.01, {1200, 0, 0, 0}, {}}));
    ASSERT_TRUE(demo::put_tax_bracket({"PL", 4.011, 1e6, {1600, 0, 0, 0}, {}}));
    ASSERT_TRUE(demo::put_tax_bracket({"PP", 0, 1e6, {1000, 0, 0, 0}, {}}));
    struct Case {
        double base;
        std::int16_t other_currency;
        double rate;
    };
    const Case cases[] = {
        {4'000'000, 0, 1200},  // 4.0 minimum wages
        {4'005'000, 0, 1600},  // 4.005 enters as 4.015
        {4'005'000, 1, 1200},  // no push in another currency
        {4'020'000, 0, 1600},
    };
    VSY.SAL_MIN_LEGA = 1'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        TBC.TABLA = "PL";
        NOM.clear();
        NOM.OTRAMND = c.other_currency;
        auto p = engine();
        p.w_Base_T = c.base;
        p.w_Bas_Liq = c.base;
        p.POR_TABLAIMPUESTOS();
        EXPECT_EQ(p.w_TImp, 1);
        EXPECT_DOUBLE_EQ(TIM.VAR_IMP_01, c.rate);
    }
    NOM.clear();

    // A pensioner's contributor type switches the concept to the pensioners' table.
    ASSERT_TRUE(
        db().exec("INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION, PENSIONADO) VALUES "
                  "('51', 'Pensionado', '1'), ('01', 'Dependiente', '')"));
    for (const char* type : {"01", "51", "99"}) {
        SCOPED_TRACE(type);
        TBC.TABLA = "PL";
        EMP.TIPO_COTIZANTE = type;
        auto p = engine();
        p.TBC.TABLAFNDPEN = "PP";
        p.w_Base_T = 2'000'000;
        p.POR_TABLAIMPUESTOS();
        const bool pensioner = std::string(type) == "51";
        EXPECT_EQ(TBC.TABLA.clip(), pensioner ? "PP" : "PL");
        EXPECT_DOUBLE_EQ(TIM.VAR_IMP_01, pensioner ? 1000 : 1200);
    }

    // A capped salary enters the table and lowers the base of the contribution.
    {
        TBC.TABLA = "PL";
        auto p = engine();
        p.TBC.TOPEMAXSAL = "S";
        p.TopeadoSal = 1;
        p.Wsaltopeado = 4'500'000;
        p.w_Base_T = 6'000'000;
        p.w_Bas_Liq = 6'000'000;
        p.POR_TABLAIMPUESTOS();
        EXPECT_DOUBLE_EQ(TIM.VAR_IMP_01, 1600);
        EXPECT_DOUBLE_EQ(p.w_Bas_Liq, 4'500'000);
    }

    // The enrolment's own rate; none is no rate.
    for (double rate : {0.522, 0.0}) {
        RUVAK::MOD.QESE.buffer = QeseEntry{};
        RUVAK::MOD.QESE.buffer.APORTE = rate;
        auto p = engine();
        p.POR_ESEAPORTE();
        EXPECT_EQ(p.w_TImp, rate > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(TIM.VAR_IMP_01, rate);
    }
}

}  // namespace

namespace {

// A slice of the base as the second stage hands it over: a whole 30-day month at a minimum
// wage of 1,000,000, the payroll type's 8 hours a day and 240 a month, factor 1.
contribution::Lq67s slice(double base, double days = 30) {
    contribution::Lq67s p;
    p.LOC.CONCEPTOO = kContributionPostingTestPension;
    p.TBC.DEBUG = 1;
    p.Fact = 1;
    p.w_Base_T = base;
    p.w_Bas_Liq = base;
    p.wDiaMes = days;
    RUVAK::MOD.QESE.buffer = QeseEntry{};  // a table-rated service
    return p;
}

}  // namespace

// The maximum cap in minimum wages on a slice: from the year's system variable (in
// hundredths with "DivTope") or the concept's own, prorated to the slice's days, lowered by
// the other employers' base, applied to the salary alone, counted on 30 days for a 31-day
// slice, prorated once for a vacation month, and a month of 31 days brought back to 30.
TEST_F(ContributionPostingTest, TheMaximumCap) {
    struct Case {
        const char* what;
        std::uint8_t var_sys;
        double cap_wages;  // "TopeMax"
        const char *div, *pm2ps1, *projection, *by_month, *ctrol31, *on_salary, *other_employers;
        double salary, base, days;
        double total, computed, final_days;
        std::int32_t capped;
    };
    const Case cases[] = {
        {"variable del sistema en centésimas", 3, 0, "S", "", "", "", "", "", "", 0, 30e6, 30, 25e6,
         25e6, 30, 1},
        {"TopeMax reemplaza la variable", 3, 25, "", "", "", "", "", "", "", 0, 30e6, 30, 25e6,
         25e6, 30, 1},
        {"sin tope", 0, 0, "", "", "", "", "", "", "", 0, 30e6, 30, 30e6, 30e6, 30, 0},
        {"bajo el tope", 0, 25, "", "", "", "", "", "", "", 0, 20e6, 30, 20e6, 20e6, 30, 0},
        {"tope de quince días", 0, 25, "", "", "", "", "", "", "", 0, 15e6, 15, 12.5e6, 12.5e6, 15,
         1},
        {"otros empleadores sobre el tope", 0, 25, "", "", "", "", "", "", "S", 0, 5e6, 30, 0, 0,
         30, 1},
        {"tope al salario, salario bajo", 0, 25, "", "", "", "", "", "S", "", 10e6, 30e6, 30, 30e6,
         30e6, 30, 0},
        {"tope al salario, salario alto", 0, 25, "", "", "", "", "", "S", "", 40e6, 40e6, 30, 40e6,
         12.5e6, 30, 0},
        {"31 días cuentan 30", 0, 24, "", "", "", "", "S", "", "", 0, 30e6, 31, 24.8e6, 24.8e6, 30,
         1},
        {"mes de vacaciones PF, prorrateo una vez", 0, 25, "", "P", "PF", "C", "", "", "", 0, 20e6,
         15, 12.5e6, 12.5e6, 15, 1},
        {"mes de vacaciones BF", 0, 25, "", "P", "BF", "C", "", "", "", 0, 30e6, 15, 25e6, 12.5e6,
         15, 1},
        {"proyección por horas", 0, 25, "", "P", "", "", "", "", "", 0, 30e6, 15, 25e6, 12.5e6, 15,
         1},
        {"BF de 31 días bajo el tope", 0, 25, "", "P", "BF", "", "", "", "", 0, 15.5e6, 31, 15e6,
         15.5e6, 31, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        VSY.VAR_SYS_03 = 2500;
        EMP.VAR_TRA_04 = 30e6;
        variable("ValidaTopEMP", c.other_employers);
        variable("NroVarEMP", "4");
        auto p = slice(c.base, c.days);
        p.TBC.N_VAR_SYS = c.var_sys;
        p.TBC.TOPEMAX = c.cap_wages;
        p.TBC.DIVTOPE = c.div;
        p.TBC.PM2PS1 = c.pm2ps1;
        p.TBC.TPPROYECTA = c.projection;
        p.TBC.BSCVAC_VECT = c.by_month;
        p.TBC.CTROL31 = c.ctrol31;
        p.TBC.TOPEMAXSAL = c.on_salary;
        p.SalarioMes = c.salary;
        p.VERTOPEMAX();
        EXPECT_NEAR(p.w_Base_T, c.total, 1e-6);
        EXPECT_NEAR(p.w_Bas_Liq, c.computed, 1e-6);
        EXPECT_DOUBLE_EQ(p.wDiaMes, c.final_days);
        EXPECT_EQ(p.TOPEDAO, c.capped);
        if (c.capped == 0) {
            EXPECT_DOUBLE_EQ(p.LOC.TOPEMAXA, 0);
        }
    }
    // The cap in force when the base was capped.
    {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        auto p = slice(30e6, 15);
        p.TBC.TOPEMAX = 25;
        p.VERTOPEMAX();
        EXPECT_DOUBLE_EQ(p.LOC.TOPEMAXA, 12.5e6);
    }
    // The salary capped: the table is entered with the capped salary.
    {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        auto p = slice(40e6);
        p.TBC.TOPEMAX = 25;
        p.TBC.TOPEMAXSAL = "S";
        p.SalarioMes = 40e6;
        p.VERTOPEMAX();
        EXPECT_EQ(p.TopeadoSal, 1);
        EXPECT_DOUBLE_EQ(p.Wsaltopeado, 25e6);
    }
    // A capped base projected back to a whole month to find the rate.
    {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        auto p = slice(30e6, 15);
        p.TBC.TOPEMAX = 25;
        p.TBC.PM2PS1 = "P";
        p.TBC.BUSBASPROY = "S";
        p.VERTOPEMAX();
        EXPECT_DOUBLE_EQ(p.w_Base_T, 50e6);
        EXPECT_DOUBLE_EQ(p.w_Bas_Liq, 12.5e6);
    }
    variable("ValidaTopEMP", "");
}

// The contribution of a slice: the other base taken off (unless "AdicSal" keeps it), the
// rate of the table, the computation base equalised, the rounding of the concept, a reversal,
// a missing rate, the integral salary's factor, a worker variable's rate, and the sums
// over the slices of one concept.
TEST_F(ContributionPostingTest, TheCapRevision) {
    VSY.SAL_MIN_LEGA = 1'000'000;
    struct Rounding {
        const char* mode;
        double value;
    };
    // 12 % of 102,880 is 12,345.6, added to the 1,000 of an earlier slice.
    for (const Rounding& r :
         {Rounding{"C", 13'300}, Rounding{"U", 13'346}, Rounding{"", 13'345.6}}) {
        SCOPED_TRACE(r.mode);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        TBC.REDONDEO = r.mode;
        auto p = slice(102'880);
        GLO.W_VLR_LIQ = 1'000;
        GLO.MLQBASE = 50'000;
        p.REVISA_TOPE();
        EXPECT_EQ(p.Contabla, 1);
        EXPECT_NEAR(GLO.W_VLR_LIQ, r.value, 1e-6);
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, 152'880);
        EXPECT_DOUBLE_EQ(GLO.MLQPRO_BASE, 12);
        EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.PORCENTAJE, 12);
        // No fund percentages in the row: no fund split.
        EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.VALOR_F_SOLIDARIDAD, 0);
        EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.VALOR_F_SUBSISTENCIA, 0);
    }
    GLO.MLQBASE = 0;
    // The other base off both bases unless "AdicSal" is "RSV" or "CF".
    for (const char* kind : {"CF", "RSV", "XX"}) {
        SCOPED_TRACE(kind);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        auto p = slice(3'000'000);
        p.LOC.OTRABASE = 1'000'000;
        p.TBC.ADICSAL = kind;
        p.REVISA_TOPE();
        const double base = std::string(kind) == "XX" ? 2'000'000 : 3'000'000;
        EXPECT_DOUBLE_EQ(p.w_Bas_Liq, base);
        EXPECT_DOUBLE_EQ(p.w_Base_T, base);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, base * 0.12);
    }
    // "BaseIgPorc": the rate's base, or it less a fixed amount (13,000 by default, never
    // below 0).
    struct Equalised {
        const char* mode;
        const char* fixed;
        double base, computed;
    };
    for (const Equalised& e :
         {Equalised{"S", "", 500'000, 600'000}, Equalised{"BO", "", 600'000, 587'000},
          Equalised{"BO", "2000000", 600'000, 580'000}, Equalised{"BO", "", 10'000, 0},
          Equalised{"", "", 500'000, 500'000}}) {
        SCOPED_TRACE(std::string(e.mode) + e.fixed);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        variable("BaseFijaRst", e.fixed);
        auto p = slice(e.base < 100'000 ? e.base : 600'000);
        p.w_Bas_Liq = e.base;
        p.TBC.BASEIGPORC = e.mode;
        p.REVISA_TOPE();
        EXPECT_DOUBLE_EQ(p.w_Bas_Liq, e.computed);
    }
    variable("BaseFijaRst", "");
    // A reversal is negative and unrounded.
    {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        TBC.REDONDEO = "C";
        auto p = slice(102'880);
        p.NEGATIVO = 1;
        p.REVISA_TOPE();
        EXPECT_NEAR(GLO.W_VLR_LIQ, -12'345.6, 1e-6);
    }
    // Without a rate nothing is computed, unless "VerDevol" computes it at a zero rate.
    for (const char* refund : {"", "S"}) {
        SCOPED_TRACE(refund);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        TBC.TABLA = "ZZ";
        auto p = slice(1'000'000);
        p.TBC.VERDEVOL = refund;
        GLO.W_VLR_LIQ = 700;
        GLO.MLQBASE = 0;
        p.REVISA_TOPE();
        const bool goes_on = std::string(refund) == "S";
        EXPECT_EQ(p.Contabla, goes_on ? 1 : 0);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 700);
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, goes_on ? 1'000'000 : 0);
    }
    // A worker variable's rate (in thousandths) replaces the table's; 0 keeps the table.
    for (double worker : {1.6, 0.0}) {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        EMP.VAR_TRA_02 = worker;
        auto p = slice(1'000'000);
        p.TBC.VAREMPPORF = "2";
        p.REVISA_TOPE();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, worker > 0 ? 160'000 : 120'000);
    }
    // Two slices of one concept add up; the rate is the last slice's.
    {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        GLO.MLQBASE = 0;
        auto first = slice(1'000'000, 15);
        first.REVISA_TOPE();
        auto second = slice(500'000, 15);
        second.REVISA_TOPE();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 180'000);
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, 1'500'000);
    }
}

// An integral salary with "FactPresD25M" and "BaseSalin": the rate is found on the whole
// salary and computed on its 70 %; on an enrolment-rated service the rate base stays whole.
TEST_F(ContributionPostingTest, TheIntegralSalarysRate) {
    ASSERT_TRUE(demo::put_tax_bracket({"PI", 0, 8, {1200, 0, 0, 0}, {}}));
    ASSERT_TRUE(demo::put_tax_bracket({"PI", 8.001, 1e6, {1600, 0, 0, 0}, {}}));
    for (const char* base_salin : {"S", ""}) {
        SCOPED_TRACE(base_salin);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        TBC.TABLA = "PI";
        EMP.REL_LABORAL = "INT";
        auto p = slice(10'000'000);
        p.TBC.VLR_1 = 30;
        p.TBC.FACTPRESD25M = "S";
        p.TBC.BASESALIN = base_salin;
        p.REVISA_TOPE();
        const bool whole = std::string(base_salin) == "S";
        EXPECT_DOUBLE_EQ(TIM.VAR_IMP_01, whole ? 1600 : 1200);
        EXPECT_NEAR(p.w_Base_T, 7'000'000, 1e-6);
        EXPECT_NEAR(GLO.W_VLR_LIQ, 7'000'000 * (whole ? 0.16 : 0.12), 1e-6);
    }
    {
        reset();
        EMP.REL_LABORAL = "INT";
        auto p = slice(10'000'000);
        RUVAK::MOD.QESE.buffer.SERTIPO = "R";
        RUVAK::MOD.QESE.buffer.APORTE = 0.522;
        p.TBC.VLR_1 = 30;
        p.TBC.FACTPRESD25M = "S";
        p.TBC.BASESALIN = "S";
        p.REVISA_TOPE();
        EXPECT_NEAR(p.w_Base_T, 10'000'000, 1e-6);
        EXPECT_NEAR(GLO.W_VLR_LIQ, 7'000'000 * 0.522 / 100 / 100, 1e-6);
    }
    // "Vlr_1" 100 leaves no salary share to gross up: 0 with a trace line, never infinite.
    {
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        EMP.REL_LABORAL = "INT";
        auto p = slice(1'000'000);
        p.TBC.VLR_1 = 100;
        p.TBC.BASESALIN = "S";
        p.REVISA_TOPE();
        EXPECT_TRUE(std::isfinite(p.w_Base_T));
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 120'000);
        EXPECT_EQ(trace_count("divisor en cero"), 1);
    }
    RUVAK::MOD.QESE.buffer = QeseEntry{};
}

// A slice computed and then recorded under a long incapacity: what the run's earnings do
// not cover waits in the held-back lines.
TEST_F(ContributionPostingTest, ASlicesContributionHeldBack) {
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    VSY.SAL_MIN_LEGA = 1'000'000;
    GLO.ENC_INC180 = 1;
    GLO.W_T_DEV = 50'000;
    auto p = slice(1'000'000);
    p.TBC.VLR_2 = 100;
    p.TBC.GRB_INC180 = "S";
    p.REVISA_TOPE();
    ASSERT_DOUBLE_EQ(GLO.W_VLR_LIQ, 120'000);
    p.O_MVTLIQ_();
    EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 50'000);
    EXPECT_DOUBLE_EQ(held_back(), 70'000);
}

// The solidarity fund of a slice: the base to thousands with an exact half going down (to
// units with "RedBase" "N" or a concept rounded to units), the two parts of the row's
// percentages (to hundreds for a concept rounded to hundreds), none without both
// percentages; its concept of its own carries the fund alone.
TEST_F(ContributionPostingTest, TheSolidarityFund) {
    struct Case {
        double base;
        const char *red_base, *rounding, *own;
        double fund_base, part;
    };
    const Case cases[] = {
        {5'678'500.0, "", "", "", 5'678'000, 28'390},
        {5'678'501.0, "", "", "", 5'679'000, 28'395},
        {5'678'500.4, "N", "", "", 5'678'500, 28'392},
        {5'678'500.4, "", "U", "", 5'678'500, 28'392},
        {10'000'000, "", "", "", 10'000'000, 50'000},
        {10'123'000, "", "C", "", 10'123'000, 50'600},
        {10'123'000, "", "C", "S", 10'123'000, 50'615},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        reset();
        TBC.REDONDEO = c.rounding;
        auto p = slice(c.base);
        p.TBC.VLR_2 = 1;
        p.TBC.REDBASE = c.red_base;
        p.TBC.MNJFNDCUENTA = c.own;
        TIM.VAR_IMP_02 = 0.5;
        TIM.VAR_IMP_03 = 0.5;
        p.FNDCUENTA();
        EXPECT_DOUBLE_EQ(p.LOC.BASE, c.fund_base);
        EXPECT_DOUBLE_EQ(p.LOC.CTASOLIDARIDAD, c.part);
        EXPECT_DOUBLE_EQ(p.LOC.CTASUBSISTENCIA, c.part);
        EXPECT_DOUBLE_EQ(p.LOC.W_VLR_LIQ, 2 * c.part);
        EXPECT_DOUBLE_EQ(p.LOC.PORCSOLIDARIDAD, 0.5);
    }
    // No subsistence percentage: no fund at all.
    {
        auto p = slice(10'000'000);
        p.TBC.VLR_2 = 1;
        p.LOC.W_VLR_LIQ = 9;
        TIM.VAR_IMP_02 = 0.5;
        TIM.VAR_IMP_03 = 0;
        p.FNDCUENTA();
        EXPECT_DOUBLE_EQ(p.LOC.W_VLR_LIQ, 0);
        EXPECT_DOUBLE_EQ(p.LOC.CTASOLIDARIDAD, 0);
    }
    // In the cap revision the row's percentages split the contribution, and "MnjFndCuenta"
    // makes the fund the concept's whole value.
    ASSERT_TRUE(demo::put_tax_bracket({"FS", 0, 1e6, {1200, 50, 50, 0}, {}}));
    for (const char* own : {"", "S"}) {
        SCOPED_TRACE(own);
        reset();
        VSY.SAL_MIN_LEGA = 1'000'000;
        TBC.TABLA = "FS";
        auto p = slice(10'000'000);
        p.TBC.MNJFNDCUENTA = own;
        p.REVISA_TOPE();
        if (std::string(own) == "S") {
            EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 100'000);
        } else {
            EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 1'200'000);
            EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.VALOR_F_SOLIDARIDAD, 600'000);
            EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.VALOR_F_SUBSISTENCIA, 600'000);
        }
        EXPECT_DOUBLE_EQ(GLO.TAB_N.buffer.PORC_F_SOLIDARIDAD, 0.5);
    }
}

// The part of the contribution above the kept percentage goes to the subsistence concept:
// 16 % of 2,000,000 with 12 % kept posts 80,000 and keeps 240,000; 1 % is kept by default;
// what the month already posted of it is taken off once.
TEST_F(ContributionPostingTest, TheSubsistencePart) {
    constexpr const char* kSubsistence = "1404";
    struct Case {
        double kept;  // "PorcSubst" / 100, as the main routine leaves it
        const char* fund;
        double earlier, posted, remains;
    };
    const Case cases[] = {
        {12, "S", 0, 80'000, 240'000},      {0, "S", 0, 300'000, 20'000},
        {12, "S", 30'000, 50'000, 270'000}, {12, "", 0, -1, 320'000},
        {20, "S", 0, -1, 320'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kept) + c.fund + std::to_string(c.earlier));
        reset();
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        auto p = slice(2'000'000);
        p.TBC.VLR_2 = 1;
        p.TBC.INDFONDO = c.fund;
        p.TBC.CPTSUBST = kSubsistence;
        p.LOC.PORCSUBSTORG = c.kept;
        p.ValorSubsAnt = c.earlier;
        TIM.VAR_IMP_01 = 16;
        GLO.W_VLR_LIQ = 320'000;
        p.VERSIAPLICASUBSITENCIA();
        EXPECT_DOUBLE_EQ(recorded(kSubsistence), c.posted);
        EXPECT_NEAR(GLO.W_VLR_LIQ, c.remains, 1e-6);
        EXPECT_EQ(TBC.CONCEPTO.clip(), kContributionPostingTestPension);
        if (c.posted > 0) {
            EXPECT_DOUBLE_EQ(p.ValorSubsAnt, 0);
        }
    }
}

// The minimum of the computation base: none without a source; only in the period that
// closes the month unless "CtrolMinPrd" says every period (the minimum then prorated to the
// slice's days); a joiner's minimum of the days worked (whole without "CtrolMinCom" "C");
// a contract ending in the period counted from the period's start.
TEST_F(ContributionPostingTest, TheMinimumOfTheBase) {
    struct Case {
        const char* what;
        const char *source, *every_period, *joiners, *whole;
        rt::Date hired, expiry;
        double base, days;
        double computed, raise;
    };
    const rt::Date long_ago = make_date(1, 1, 2020);
    const Case cases[] = {
        {"sin fuente", "", "S", "", "", long_ago, rt::no_date, 420'000, 15, 420'000, 0},
        {"periodo que no cierra el mes", "VSY", "", "", "", long_ago, rt::no_date, 420'000, 15,
         420'000, 0},
        {"cada periodo, quince días", "VSY", "S", "", "", long_ago, rt::no_date, 420'000, 15,
         500'000, 80'000},
        {"sobre el mínimo", "VSY", "S", "", "", long_ago, rt::no_date, 600'000, 15, 600'000, 0},
        {"ingreso el 21, mínimo entero", "VSY", "", "J", "", make_date(12, 21, 2026), rt::no_date,
         300'000, 30, 1'000'000, 0},
        {"ingreso el 21, con CtrolMinCom C", "VSY", "", "J", "C", make_date(12, 21, 2026),
         rt::no_date, 300'000, 30, 1'000'000.0 / 240 * 8 * 11, 0},
        {"ingreso el 21 sobre el mínimo de sus días", "VSY", "", "J", "", make_date(12, 21, 2026),
         rt::no_date, 400'000, 30, 400'000, 0},
        {"contrato que vence el 25", "VSY", "", "J", "", long_ago, make_date(12, 25, 2026), 300'000,
         30, 1'000'000.0 / 240 * 8 * 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();  // the second fortnight, which closes the month
        VSY.SAL_MIN_LEGA = 1'000'000;
        GLO.F_F = make_date(12, 31, 2026);
        EMP.F_ANTIGUEDAD = c.hired;
        EMP.F_VCMT_CONTR = c.expiry;
        EMP.IND_P_LIQ = "1";
        variable("CtrolMinPrd", c.every_period);
        variable("CtlMinimoIngr", c.joiners);
        variable("CtrolMinCom", c.whole);
        auto p = slice(c.base, c.days);
        p.TBC.CTLMINIMO = c.source;
        if (std::string(c.what) == "periodo que no cierra el mes")
            GLO.F_F = make_date(12, 30, 2026);
        p.CONTROLMINIMO();
        EXPECT_NEAR(p.w_Bas_Liq, c.computed, 1e-6);
        EXPECT_DOUBLE_EQ(p.VlrMinAjuste, c.raise);
    }
    for (const char* v : {"CtrolMinPrd", "CtlMinimoIngr", "CtrolMinCom"}) variable(v, "");
}

// "ReparteMinimo": the contribution on the base before the raise (with the earlier slices)
// stays with the concept, the one on the raise goes to its own concept, and the slice then
// adds nothing more.
TEST_F(ContributionPostingTest, TheContributionOnTheMinimumsRaise) {
    constexpr const char* kRaise = "1405";
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    VSY.SAL_MIN_LEGA = 1'000'000;
    variable("CtrolMinPrd", "S");
    variable("ReparteMinimo", "S");
    variable("ReparteMinimoCPT", kRaise);
    variable("CtlMinimo", "VSY");
    GLO.MLQBASE = 0;
    GLO.W_VLR_LIQ = 1'000;
    auto p = slice(420'000, 15);
    p.REVISA_TOPE();
    EXPECT_DOUBLE_EQ(recorded(kContributionPostingTestPension), 1'000 + 420'000 * 0.12);
    EXPECT_DOUBLE_EQ(recorded(kRaise), 80'000 * 0.12);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_DOUBLE_EQ(GLO.MLQBASE, 0);
    EXPECT_EQ(TBC.CONCEPTO.clip(), kContributionPostingTestPension);
    // Without "ReparteMinimo" the raised base is the concept's.
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    variable("ReparteMinimo", "");
    GLO.W_VLR_LIQ = 0;
    auto whole = slice(420'000, 15);
    whole.REVISA_TOPE();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 60'000);
    EXPECT_DOUBLE_EQ(recorded(kRaise), -1);
    for (const char* v : {"CtrolMinPrd", "ReparteMinimoCPT", "CtlMinimo"}) variable(v, "");
}

// The employer's assumed share: the worker variable's percentage of the rate applied, posted
// under its own concept and line type, at most the whole contribution; the contribution
// itself unchanged.
TEST_F(ContributionPostingTest, TheEmployersAssumedShare) {
    constexpr const char* kAssumed = "1406";
    variable("VarEmpPorc", "3");
    variable("CptPorc", kAssumed);
    variable("TipoPorc", "1");
    for (const auto& [assumed, posted] :
         {std::pair{4.0, 40'000.0}, std::pair{20.0, 160'000.0}, std::pair{0.0, -1.0}}) {
        SCOPED_TRACE(assumed);
        reset();
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        EMP.VAR_TRA_03 = assumed;
        GLO.MLQPRO_BASE = 16;
        GLO.W_VLR_LIQ = 160'000;
        auto p = slice(1'000'000);
        p.ASUMEPORC();
        EXPECT_DOUBLE_EQ(recorded(kAssumed), posted);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 160'000);
        EXPECT_EQ(TBC.CONCEPTO.clip(), kContributionPostingTestPension);
        EXPECT_EQ(TBC.TIPO.clip(), "2");
    }
    for (const char* v : {"VarEmpPorc", "CptPorc", "TipoPorc"}) variable(v, "");
}

// The earlier rate on the vacation value of a vacation begun before the cut-off (30 March
// 2020 in the commercial calendar, 31 March otherwise) and before the period; with several
// vacation records only the days of records followed by another payment period count, cut
// at the cut-off.
TEST_F(ContributionPostingTest, TheEarlierRateOnAnOldVacation) {
    variable("PorcentAnt", "1600");
    struct Case {
        const char* what;
        const char* calendar;
        rt::Date leave;
        double days, reduction;
    };
    const Case cases[] = {
        {"salida el 20 de marzo", "", make_date(3, 20, 2020), 15, 240'000},
        {"salida el 31 de marzo, calendario comercial", "C", make_date(3, 31, 2020), 15, 0},
        {"salida el 31 de marzo, calendario real", "", make_date(3, 31, 2020), 15, 0},
        {"salida el 30 de marzo, calendario real", "", make_date(3, 30, 2020), 15, 240'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        NOM.clear();
        NOM.CALENDARIO = c.calendar;
        GLO.F_I = make_date(4, 1, 2020);
        GLO.W_VLR_LIQ = 500'000;
        auto p = slice(1'000'000);
        p.VVac = 1'500'000;
        p.w_Dias = c.days;
        p.LOC.F_SAL_R = c.leave.day_number();
        p.RUTINA_MESTRI();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 500'000 - c.reduction);
    }
    // Two records of different payment periods, the first from 16 to 31 March under the
    // commercial calendar: 15 days at the daily value of 1,500,000 over 20 days.
    {
        reset();
        NOM.clear();
        NOM.CALENDARIO = "C";
        GLO.F_I = make_date(4, 1, 2020);
        GLO.W_VLR_LIQ = 500'000;
        auto p = slice(1'000'000);
        p.VVac = 1'500'000;
        p.w_Dias = 20;
        p.LOC.F_SAL_R = make_date(3, 16, 2020).day_number();
        for (const auto& [leave, back, month] :
             {std::tuple{make_date(4, 1, 2020), make_date(4, 4, 2020), "04"},
              std::tuple{make_date(3, 16, 2020), make_date(3, 31, 2020), "03"}}) {
            p.LOCQVAC.buffer = contribution::LocqvacEntry{};
            p.LOCQVAC.buffer.F_SAL_R = leave;
            p.LOCQVAC.buffer.F_REG_R = back;
            p.LOCQVAC.buffer.ANOP = "2020";
            p.LOCQVAC.buffer.MESP = month;
            p.LOCQVAC.buffer.PRDP = "1";
            p.LOCQVAC.add();
        }
        p.RUTINA_MESTRI();
        EXPECT_EQ(p.PRD_DIF, 1);
        EXPECT_DOUBLE_EQ(p.W_DIASdIF, 15);
        EXPECT_DOUBLE_EQ(p.VVac, 1'125'000);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 500'000 - 180'000);
    }
    // Vacation value without days: the contribution stays, with a trace line even without
    // debug.
    {
        reset();
        GLO.W_VLR_LIQ = 500'000;
        auto p = slice(1'000'000);
        p.TBC.DEBUG = 0;
        p.VVac = 1'500'000;
        p.w_Dias = 0;
        p.RUTINA_MESTRI();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 500'000);
        EXPECT_EQ(trace_count("Error rutina_Mestri vvac$ 1500000 SIN W_DIAS$"), 1);
    }
    NOM.clear();
    variable("PorcentAnt", "");
}

// The vacation of the month valued at the variable salary of the period it was paid in: the
// overlapping vacations give the earliest leave and the last one's return and payment
// period (a vacation in state blank or "0" never counts); the variable salary and hours of
// the current movement, or of the history for an earlier period; the days handed to the
// vacation-return cap.
TEST_F(ContributionPostingTest, TheVacationBase) {
    run_kit::put_grouping_entry("VARB", "0010");
    variable("Agrup_Cpt_BH", "VARB");
    const auto put = [](std::int16_t sequence, rt::Date leave, rt::Date back, const char* state,
                        const char* period) {
        demo::VacationRow v;
        v.employee = kContributionPostingTestEmployee;
        v.year = 2026;
        v.sequence = sequence;
        v.leave = leave;
        v.back = back;
        v.days = 10;
        v.state = state;
        v.paid_year = "2026";
        v.paid_month = "12";
        v.paid_period = period;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    };
    put(1, make_date(12, 5, 2026), make_date(12, 12, 2026), "1", "1");
    put(2, make_date(12, 2, 2026), make_date(12, 20, 2026), "2", "2");
    put(3, make_date(11, 20, 2026), make_date(12, 28, 2026), "0", "1");
    auto p = slice(0);
    p.TOMARVACMESA();
    EXPECT_DOUBLE_EQ(p.FchSalVac, make_date(12, 2, 2026).day_number());
    EXPECT_DOUBLE_EQ(p.FchRegVac, make_date(12, 20, 2026).day_number());
    EXPECT_EQ(p.LOC.ANOPRDVAC.clip() + p.LOC.MESPRDVAC.clip() + p.LOC.PRDPRDVAC.clip(), "2026122");
    // Several vacations in the period: the run's own dates, the payment period untouched.
    {
        GLO.W_VAC = 9;
        GLO.F_SAL_R = make_date(12, 1, 2026);
        GLO.F_REG_R = make_date(12, 9, 2026);
        auto several = slice(0);
        several.TOMARVACMESA();
        EXPECT_DOUBLE_EQ(several.FchRegVac, make_date(12, 9, 2026).day_number());
        EXPECT_TRUE(several.LOC.ANOPRDVAC.blank());
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
    }
    // Paid in the current period: 900,000 over 240 hours of 8 a day is 30,000 a day.
    testkit::record_line("0010", 900'000, 240);
    p.w_Dias = 15;
    p.BASE_VAC();
    EXPECT_DOUBLE_EQ(p.DiasTotales, 30);
    EXPECT_DOUBLE_EQ(p.VVac, 450'000);
    EXPECT_EQ(CPR.PERIODO.clip(), "2");  // the current period back in the buffer
    // Paid in the first fortnight: its movement, 600,000 over 160 hours.
    {
        demo::MovementRow m;
        m.employee = kContributionPostingTestEmployee;
        m.concept_code = "0010";
        m.period = "1";
        m.hours = 160;
        m.value = 600'000;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
        ASSERT_TRUE(db().exec(
            "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
        GLO.QCPR.free();
        O_CARGARCPR();
        auto earlier = slice(0);
        earlier.LOC.ANOPRDVAC = "2026";
        earlier.LOC.MESPRDVAC = "12";
        earlier.LOC.PRDPRDVAC = "1";
        earlier.w_Dias = 15;
        earlier.BASE_VAC();
        EXPECT_DOUBLE_EQ(earlier.LOC.SALVARIABLE, 600'000);
        EXPECT_DOUBLE_EQ(earlier.VVac, 450'000);
        EXPECT_EQ(CPR.PERIODO.clip(), "2");
    }
    // No variable salary: the value stays as the caller left it.
    GLO.QMLQ.free();
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    auto none = slice(0);
    none.LOC.ANOPRDVAC = "2026";
    none.LOC.MESPRDVAC = "12";
    none.LOC.PRDPRDVAC = "2";
    none.VVac = 7;
    none.w_Dias = 15;
    none.BASE_VAC();
    EXPECT_DOUBLE_EQ(none.VVac, 7);
    variable("Agrup_Cpt_BH", "");

    // The days kept for the vacation-return cap.
    struct Days {
        const char* mode;
        double after, days;
    };
    for (const Days& d : {Days{"S", 4, 4}, Days{"F", 0, 0}, Days{"", 4, 15}}) {
        SCOPED_TRACE(d.mode);
        GLO.F_REG_R = make_date(12, 20, 2026);
        auto v = slice(0);
        v.TBC.MNJVACMSGTE = d.mode;
        v.VVac = 450'000;
        v.w_Dias = 15;
        v.W_DIASSIG = d.after;
        v.VERIFICAVACMESSGT();
        EXPECT_DOUBLE_EQ(v.w_Dias, d.days);
        EXPECT_DOUBLE_EQ(v.LOC.DVAC, 15);
        EXPECT_DOUBLE_EQ(v.LOC.VVAC, 450'000);
    }
    GLO.F_REG_R = rt::no_date;

    // February in a commercial calendar: a period ending on the 28th and a return on 1 March.
    NOM.clear();
    NOM.CALENDARIO = "C";
    GLO.F_FINAL = make_date(2, 28, 2026);
    auto feb = slice(0);
    feb.FchRegVac = make_date(3, 1, 2026).day_number();
    feb.FEBREROVAC();
    EXPECT_EQ(feb.sumdia, 2);
    NOM.clear();
}

// The vacation base over its months: the current month on its own base, the rest on the
// last month of the vacation queue, each capped and rated apart and the contribution
// summed; a base of one month is left to the single cap revision. A negative result is a
// refund line of "Campo_2", or a run message without it.
TEST_F(ContributionPostingTest, TheVacationBaseOverItsMonthsAndTheRefund) {
    const auto spread = [](double base, double days) {
        auto p = slice(base, days);
        p.TBC.BSCVAC_VECT = "C";
        p.TBC.AGRUP_CPT_VTS = "VST";
        p.TBC.AGRUP_CPT_BNS = "BNS";
        p.QIBC.buffer = contribution::QibcEntry{};
        p.QIBC.buffer.PERIODO = "202612";
        p.QIBC.buffer.IBC = 100'000;  // 3,000,000 a month
        p.QIBC.add();
        for (const char* month : {"202612", "202701"}) {
            p.QVAC1.buffer = contribution::Qvac1Entry{};
            p.QVAC1.buffer.PERIODO = month;
            p.QVAC1.add();
        }
        p.CONTINUAREVTAB = 1;
        GLO.W_VLR_LIQ = 0;
        p.DISTRIBUYE_QMES();
        return p;
    };
    reset();
    VSY.SAL_MIN_LEGA = 1'000'000;
    auto two = spread(4'500'000, 45);
    EXPECT_EQ(two.CONTINUAREVTAB, 0);
    EXPECT_DOUBLE_EQ(two.w_Bas_Liq, 1'500'000);  // the last month's slice
    EXPECT_DOUBLE_EQ(two.wDiaMes, 15);
    EXPECT_NEAR(GLO.W_VLR_LIQ, 0.12 * 3'000'000 + 0.12 * 1'500'000, 1e-6);
    // Thirty days: nothing here.
    reset();
    VSY.SAL_MIN_LEGA = 1'000'000;
    auto one = spread(3'000'000, 30);
    EXPECT_EQ(one.CONTINUAREVTAB, 1);
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 0);
    // Any other mode: nothing either.
    reset();
    auto other = slice(4'500'000, 45);
    other.TBC.BSCVAC_VECT = "A";
    other.CONTINUAREVTAB = 1;
    other.DISTRIBUYE_QMES();
    EXPECT_EQ(other.CONTINUAREVTAB, 1);

    struct Refund {
        const char *name, *refund_concept, *rounding, *reduced;
        double value, posted;
        int devol;
    };
    for (const Refund& c : {Refund{"devolución", "1499", "", "", -5'000, 5'000, 1},
                            Refund{"menos de un peso", "1499", "", "", -0.4, 0, 1},
                            Refund{"centena sin base reducida", "1499", "C", "N", -80, 0, 0},
                            Refund{"sin concepto: mensaje", "", "", "", -5'000, -5'000, 0},
                            Refund{"positivo", "1499", "", "", 7'000, 7'000, 0}}) {
        SCOPED_TRACE(c.name);
        reset();
        TBC.REDONDEO = c.rounding;
        auto p = slice(0);
        p.TBC.CAMPO_2 = c.refund_concept;
        p.TBC.REDBASE = c.reduced;
        GLO.W_VLR_LIQ = c.value;
        p.REVISA_DEV();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, c.posted);
        EXPECT_EQ(p.devol, c.devol);
        if (c.devol == 1) {
            EXPECT_EQ(TBC.CONCEPTO.clip(), "1499");
            EXPECT_EQ(TBC.TIPO.clip(), "1");
        }
        // Without a refund concept the office is told the amount in a run message.
        if (c.refund_concept[0] == '\0') {
            EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MGL WHERE MENSAJE LIKE "
                                           "'%Devolucion Seguridad Social%5,000%'"),
                      "1");
        }
    }
}
