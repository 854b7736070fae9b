// The recording of the contribution on the contribution base: the hold-back after a long
// incapacity, the contribution on next month's vacation days (capped or not) and its
// reversal on the return, and the worksheet row every run leaves.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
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
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kEmployee = "E320";
constexpr const char* kPension = "1402";    // the contribution
constexpr const char* kNextMonth = "1403";  // its share on next month's vacation days

class ContributionPostingTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kEmployee, "Registro", "320");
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
        EMP.EMPLEADO = kEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "2";
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        GLO.F_INICIAL = make_date(12, 16, 2026);
        GLO.F_FINAL = make_date(12, 31, 2026);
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
        TBC.CONCEPTO = kPension;
        TBC.POL_PERIOD = "LQ67S";
        TBC.TABLA = "PN";
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
        TNM.DIAS_P = 15;
        VSY.clear();
        VSY.ANO = "2026";
        VSY.SAL_MIN_LEGA = 1750905;
        VSY.REL_SALIN = "INT";
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    static void variable(const std::string& name, const std::string& value,
                         const char* relation = "NO") {
        run_kit::put_variable(kPension, name, value, relation);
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
        v.employee = kEmployee;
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
        p.LOC.CONCEPTOO = kPension;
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
        EXPECT_DOUBLE_EQ(recorded(kPension), c.posted);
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
        EXPECT_DOUBLE_EQ(recorded(kPension), 120'000);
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
        EXPECT_DOUBLE_EQ(recorded(kPension), 120'000);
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
        bool traced = false;
        for (const std::string& l : trace())
            traced = traced || l.find("divisor en cero: LOC:DVAC") != std::string::npos;
        EXPECT_TRUE(traced);
    }
}

// Back from vacation in this period: what was paid in advance under the grouping is
// reversed under the contribution concept.
TEST_F(ContributionPostingTest, TheReturnReversesTheAdvance) {
    run_kit::put_grouping_entry("AVAC", kNextMonth);
    variable("AgrVACmsgte", "AVAC");
    variable("ProcNeg", "S");  // the recording takes negative lines
    demo::AccumulationRow a;
    a.employee = kEmployee;
    a.concept_code = kNextMonth;
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.value = 36'000;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(
        db().exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND "
                  "PERIODO = '1'"));
    vacation(make_date(11, 20, 2026), make_date(12, 20, 2026), "2");
    reset();
    GLO.W_VAC = 3;
    GLO.F_SAL_R = make_date(11, 20, 2026);
    GLO.F_REG_R = make_date(12, 20, 2026);
    auto p = engine();
    p.TBC.MNJVACMSGTE = "S";
    GLO.W_VLR_LIQ = 120'000;
    p.MVTLIQ();
    EXPECT_DOUBLE_EQ(recorded(kPension), 120'000 - 36'000);
}

// Every run leaves one worksheet row of kind "MLQ", even at zero; a reported value is
// carried as it is; a refused row is a counted failure and the line is still recorded.
TEST_F(ContributionPostingTest, TheWorksheetRow) {
    const auto row = [&](const char* field) {
        return testkit::query_value(std::string("SELECT ") + field +
                                    " FROM MEFT WHERE CONCEPTO = '" + kPension + "'");
    };
    LQ67S();  // not enrolled: nothing computed
    EXPECT_EQ(row("COUNT(*)"), "1");
    EXPECT_EQ(row("TIPO"), "MLQ");
    EXPECT_DOUBLE_EQ(std::stod(row("VIVIENDA_APLIC")), 0);

    ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
    reset();
    GLO.TAB_N.buffer = TabNEntry{};
    GLO.TAB_N.buffer.CONCEPTO = kPension;
    GLO.TAB_N.buffer.VALOR = 77'000;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    LQ67S();
    EXPECT_DOUBLE_EQ(std::stod(row("VIVIENDA_APLIC")), 77'000);
    EXPECT_DOUBLE_EQ(std::stod(row("BASE_HRS")), 0);
    EXPECT_DOUBLE_EQ(recorded(kPension), 77'000);

    ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
    ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
    ASSERT_TRUE(testkit::refuse_writes("MEFT", "INSERT", "rechazado"));
    reset();
    GLO.TAB_N.buffer = TabNEntry{};
    GLO.TAB_N.buffer.CONCEPTO = kPension;
    GLO.TAB_N.buffer.VALOR = 77'000;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    const long before = rt::failure_count();
    LQ67S();
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_DOUBLE_EQ(recorded(kPension), 77'000);
    ASSERT_TRUE(testkit::allow_writes("MEFT"));
}

// An integral salary's vacation values go back to the full salary on the worksheet.
TEST_F(ContributionPostingTest, AnIntegralSalarysVacationOnTheWorksheet) {
    EMP.REL_LABORAL = "INT";
    auto p = engine();
    p.TBC.VLR_1 = 30;
    p.LOC.VLR_VACANT = 700'000;
    p.LOC.VLR_VACANTS = 70'000;
    p.CONCEPTOMEFT = kPension;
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
        a.employee = kEmployee;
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
        ASSERT_TRUE(demo::put_declared_month(
            {"2026", "02", "AF", "PRINCIPAL", "PE", kEmployee, "320", 30, 2'000'000, c.declared}))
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
        EXPECT_EQ(TBC.CONCEPTO.clip(), kPension);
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
