// The monthly withholding on labour income by the income-tax table in tax value units:
// the table's bands at their edges, the fortnight projected to a month, the month settled
// in its last fortnight, who is computed at all, how the result is rounded and recorded,
// and the hours of the month that the projections use.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kEmployee = "E200";
constexpr const char* kWithholding = "1100";  // the demo's withholding concept
constexpr double kUvt2025 = 49799;
constexpr double kUvt2026 = 52374;

class WithholdingTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kEmployee, "Retención", "200");
        ASSERT_TRUE(demo::put_fortnights(2025)) << rt::driver_message();
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        ASSERT_TRUE(demo::put_yearly_value("2025", "UVT", kUvt2025));
        ASSERT_TRUE(demo::put_yearly_value("2026", "UVT", kUvt2026));
        // The demo's table, parameters, concept variables and procedure 1 for the employee.
        ASSERT_TRUE(demo::make_incometax_demo()) << rt::driver_message();
        set_web_host(true);
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.QVSV.free();
        RUVAK::MOD.QALIAS.free();
        testkit::DbTest::TearDown();
    }

    static void variable(const std::string& name, const std::string& value,
                         const char* concept_code = kWithholding) {
        run_kit::put_variable(concept_code, name, value);
    }

    // The employee, the period (a fortnight of December) and the concept as the concept
    // loop leaves them, with the withholding parameters the host loads for the run.
    void reset(int fortnight = 1, const char* year = "2026") {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.GLOQVAC.free();
        EMP.clear();
        EMP.EMPLEADO = kEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        const long y = std::stol(year);
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = year;
        GLO.MES = "12";
        GLO.PRD = fortnight == 1 ? "1" : "2";
        GLO.F_I = make_date(12, 1, y);
        GLO.F_F = make_date(12, 31, y);
        GLO.F_INICIAL = fortnight == 1 ? make_date(12, 1, y) : make_date(12, 16, y);
        GLO.F_FINAL = fortnight == 1 ? make_date(12, 15, y) : make_date(12, 31, y);
        GLO.PRDACT = static_cast<std::uint8_t>(fortnight);
        GLO.PRDMES = 2;
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        GLO.W_T_DEV = 50'000'000;  // earnings enough for any deduction recorded here
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kWithholding;
        TBC.POL_PERIOD = "LQ074";
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 7;
        TNM.HORS_POR_MES = 210;
        TNM.DIAS_P = 15;
        VSY.clear();
        VSY.ANO = year;
        VSY.SAL_MIN_LEGA = 1750905;
        {
            rt::OpenedHere prf(PRF);
            PRF.clear();
            ASSERT_TRUE(PRF.send_sql("SELECT * FROM PRF"));
            if (!PRF.next()) PRF.clear();
        }
        RUVAK::MOD.PRFCLASE_TIMP = "";
        RUVAK::MOD.QALIAS.free();
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    // A line of the period already recorded for the employee: basic salary with its hours.
    static void line(const char* concept_code, double value, double hours = 0) {
        GLO.QMLQ.buffer = QmlqEntry{};
        GLO.QMLQ.buffer.CONCEPTO = concept_code;
        GLO.QMLQ.buffer.VALOR = value;
        GLO.QMLQ.buffer.HORAS = hours;
        GLO.QMLQ.add();
    }
    // The value of the last line recorded under a concept; -1 when none was.
    static double recorded(const char* concept_code) {
        double v = -1;
        for (long i = 1; i <= GLO.QMLQ.records(); ++i) {
            GLO.QMLQ.get(i);
            if (GLO.QMLQ.buffer.CONCEPTO.clip() == concept_code) v = GLO.QMLQ.buffer.VALOR;
        }
        return v;
    }
    // The columns of the last worksheet row written, blank-separated.
    static std::string last_worksheet_row(const std::string& columns) {
        std::string format = "{}";
        for (char ch : columns)
            if (ch == ',') format += " {}";
        return testkit::query_joined(
            "SELECT " + columns + " FROM MEFT WHERE CNSMEFT = (SELECT MAX(CNSMEFT) FROM MEFT)",
            format);
    }
    bool trace_has(std::string_view text) const {
        for (const std::string& l : trace())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// Without projection the period's income is the month's: the table at its band edges,
// where an income on an edge belongs to the band it closes and the fixed amounts are the
// law's (the table jumps at 150 UVT, from 10.45 to 10 UVT).
TEST_F(WithholdingTest, TheTableAtItsBandEdgesIn2025And2026) {
    variable("Pm1Ps1", "");
    struct Case {
        const char* year;
        double uvt;
        double income;
        double expected;  // -1: nothing recorded
    };
    const Case cases[] = {
        // 95 UVT: the first band, no tax; one peso above: 19 % of what passes 95 UVT.
        {"2026", kUvt2026, 95 * kUvt2026, -1},
        {"2026", kUvt2026, 95 * kUvt2026 + 1000, 190},
        // 150 UVT: (150 - 95) x 19 % = 10.45 UVT; above: 10 UVT + 28 % of the excess.
        {"2026", kUvt2026, 150 * kUvt2026, 547308},  // 10.45 x 52,374 = 547,308.30
        {"2026", kUvt2026, 150 * kUvt2026 + 1000, 524020},
        // 360 UVT: (360 - 150) x 28 % + 10 = 68.8 UVT; above: 69 UVT + 33 %.
        {"2026", kUvt2026, 360 * kUvt2026, 3603331},  // 68.8 x 52,374 = 3,603,331.20
        {"2026", kUvt2026, 360 * kUvt2026 + 1000, 3614136},
        {"2025", kUvt2025, 95 * kUvt2025, -1},
        {"2025", kUvt2025, 95 * kUvt2025 + 1000, 190},
        {"2025", kUvt2025, 150 * kUvt2025, 520400},  // 10.45 x 49,799 = 520,399.55
        {"2025", kUvt2025, 150 * kUvt2025 + 1000, 498270},
        {"2025", kUvt2025, 360 * kUvt2025, 3426171},  // 68.8 x 49,799 = 3,426,171.20
        {"2025", kUvt2025, 360 * kUvt2025 + 1000, 3436461},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + rt::num_text(c.income));
        reset(1, c.year);
        line("0001", c.income, 105);
        LQ074();
        EXPECT_DOUBLE_EQ(recorded(kWithholding), c.expected);
        if (c.expected > 0) {
            // The line carries the period's base and the effective rate.
            EXPECT_DOUBLE_EQ(GLO.MLQBASE, c.income);
            EXPECT_NEAR(GLO.MLQPRO_BASE, c.expected / c.income * 100, 1e-4);
        }
    }
}

// The demo's setting: each fortnight's income projected to a month by its hours (105 of
// 210), the month's rate applied to the fortnight.
TEST_F(WithholdingTest, AFortnightTaxedAtTheRateOfItsMonth) {
    // 6,000,000 a fortnight is 12,000,000 a month = 229.12 UVT: (12,000,000 - 150 x 52,374)
    // x 28 % + 10 x 52,374 = 1,684,032 a month; the fortnight withholds half of it.
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842016);
    EXPECT_DOUBLE_EQ(GLO.MLQBASE, 6'000'000);
    EXPECT_NEAR(GLO.MLQPRO_BASE, 14.0336, 1e-9);  // 1,684,032 / 12,000,000

    // 12,500,000 a fortnight, 25,000,000 a month = 477.34 UVT: (25,000,000 - 360 x 52,374)
    // x 33 % + 69 x 52,374 = 5,641,774.80 a month; half is 2,820,887.40.
    reset();
    line("0001", 12'500'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 2820887);

    // The minimum wage with the transport subsidy: 1,999,999 a month, 38.2 UVT: no tax.
    reset();
    line("0001", 875'453, 105);
    line("0020", 124'547.5);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);

    // Fewer hours paid project further: 70 hours of 1,400,000 are 4,200,000 a month
    // (80.19 UVT), still below the first band.
    reset();
    line("0001", 1'400'000, 70);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    reset();
    line("0001", 4'000'000, 70);  // 12,000,000 a month: a third of 1,684,032
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 561344);
}

// The month computed in its last fortnight: the period condition lets only the second
// fortnight compute, and the month's earlier income joins the fortnight's.
TEST_F(WithholdingTest, TheSecondFortnightWithholdsOnTheMonthsIncome) {
    variable("N_Con_Per", "2");
    variable("Pm1Ps2", "U");
    ASSERT_TRUE(
        db().exec("UPDATE CPR SET CON_PER_02 = 'X' WHERE ANO = '2026' AND MES = '12' "
                  "AND PERIODO = '2'"));
    // The first fortnight: not a period of the condition, nothing computed.
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    // It closes with its basic salary accumulated.
    demo::AccumulationRow a;
    a.employee = kEmployee;
    a.concept_code = "0001";
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.value = 6'000'000;
    a.hours = 105;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    // The second: 12,000,000 in the month's 210 hours, no projection, the month's tax.
    reset(2);
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 1684032);
    EXPECT_DOUBLE_EQ(GLO.MLQBASE, 12'000'000);
}

// Who is computed: the procedure, procedure 1 only, an alias, the period condition with
// the vacation restriction, and a reported value that stands for the computation.
TEST_F(WithholdingTest, WhoIsComputed) {
    // No procedure: not computed.
    ASSERT_TRUE(db().exec("UPDATE EMP SET PROCEDIMTO = '' WHERE EMPLEADO = 'E200'"));
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    // Procedure 2 under "SoloProc1": not computed.
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET PROCEDIMTO = '2', PORC_RFTE = 10 WHERE EMPLEADO = 'E200'"));
    variable("SoloProc1", "S");
    variable("Debug", "1");
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_TRUE(trace_has("no se puede liquidar porque esta la variable SoloProc1 S"));
    ASSERT_TRUE(db().exec("UPDATE EMP SET PROCEDIMTO = '1' WHERE EMPLEADO = 'E200'"));
    variable("SoloProc1", "");

    // An alias employee: only when the run lets the alias be computed, or "PagAlias".
    ASSERT_TRUE(db().exec("UPDATE EMP SET IDEMPLEADOOR = 'E201' WHERE EMPLEADO = 'E200'"));
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    reset();
    RUVAK::MOD.QALIAS.buffer.ESTADOO = "R";
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842016);
    variable("PagAlias", "s");
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842016);
    ASSERT_TRUE(db().exec("UPDATE EMP SET IDEMPLEADOOR = '' WHERE EMPLEADO = 'E200'"));

    // Condition 3 is blank in the period: "RestVac" "I" computes only for an employee who
    // leaves on vacation in it; blank never.
    variable("N_Con_Per", "3");
    variable("RestVac", "I");
    reset();
    GLO.W_VAC = 2;
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842016);
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    // Several vacations and none listed: not computed.
    variable("RestVac", "S");
    reset();
    GLO.W_VAC = 9;
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_EQ(GLO.W_VAC, 9);
    variable("RestVac", "");
    variable("N_Con_Per", "");

    // A reported value is recorded as reported, with a pending one added.
    reset();
    line("0001", 6'000'000, 105);
    TabNEntry n{};
    n.CONCEPTO = kWithholding;
    n.VALOR = 300'000;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    n.OPERACION = "2";
    n.VALOR = 50'000;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 2;
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 350000);
}

// The withholding is recorded with the concept's withholding rounding ("REDONDEO", else the
// run's "Liq:Redondeo"), and the concept keeps its own code afterwards.
TEST_F(WithholdingTest, RecordedWithTheWithholdingRounding) {
    reset();
    TBC.REDONDEO = "U";
    demo::ParameterRow p;
    p.key = "Liq:Redondeo";
    p.value = "C";
    p.description = "Reondeo por Defecto en la liquidacion";
    p.type = "Alfanumerica";
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842000);  // 842,016 to the hundred
    EXPECT_EQ(TBC.REDONDEO.clip(), "U");

    variable("REDONDEO", "D");
    reset();
    TBC.REDONDEO = "U";
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842020);
    EXPECT_EQ(TBC.REDONDEO.clip(), "U");

    // The concept's own "M" with "MeftRetMes" "N": the body rounds to thousands first.
    variable("REDONDEO", "T");
    variable("MeftRetMes", "N");
    reset();
    TBC.REDONDEO = "M";
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842000);
}

// The worksheet's withholding rounded by the codes the recording step understands.
TEST_F(WithholdingTest, TheWorksheetRoundingCodes) {
    struct Case {
        const char* code;
        const char* round_down;
        double value;
        double hours;
        double expected;
        double expected_hours;
    };
    const Case cases[] = {
        {"S", "", 123456.78, 0, 123457, 0},
        {"", "", 123456.78, 0, 123457, 0},
        {"D", "", 123456.78, 0, 123460, 0},
        {"C", "", 123456.78, 0, 123500, 0},
        {"M", "", 123456.78, 0, 123000, 0},
        {"t", "", 123456.78, 0, 123456.78, 0},
        {"P", "", 123456.78, 0, 123456, 0},
        {"+", "", 123456.78, 0, 123457, 0},
        {"X", "", 123456.78, 0, 123456.78, 0},
        {"E", "", 123456.78, 0, 123456.78, 0},
        {"M", "No", 123.45, 0, 0, 0},
        {"M", "N", 123.45, 0, 123.45, 0},
        {"M", "N", 600, 0, 1000, 0},
        {"8", "", 1'000'000, 20, 1'200'000, 24},
        {"8", "", 1'000'000, 16, 1'000'000, 16},
        {"8", "", 1234.5, 0, 1235, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.round_down + " " + rt::num_text(c.value));
        variable("RendonAbajo", c.round_down);
        reset();
        TBC.REDONDEO = c.code;
        GLO.W_HRS_LIQ = c.hours;
        withholding::Lq074 p;
        p.LOC.RETENCION = c.value;
        p.REDONDEA_RET();
        EXPECT_DOUBLE_EQ(p.LOC.RETENCION, c.expected);
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.expected_hours);
    }
}

// The procedure-1 value recorded under a concept of its own, as a deduction.
TEST_F(WithholdingTest, UnderTheProcedureOneConcept) {
    variable("CptoProc1", "1101");
    reset();
    TBC.TIPO = "1";
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded("1101"), 842016);
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_EQ(TBC.CONCEPTO.clip(), kWithholding);
    EXPECT_EQ(TBC.TIPO.str(), "1");
}

// No tax value unit for the year: always traced, nothing computed.
TEST_F(WithholdingTest, WithoutTheYearsUnitNothingIsComputed) {
    reset(1, "2026");
    GLO.ANO = "2031";
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_TRUE(trace_has("   Tabla ESSO ValorUVT No encontrado , para el AÑO 2031"));
}

// The hours of the month: the elapsed hours in the month's last fortnight, the projection
// of a first fortnight, and the vacation hours of the month.
TEST_F(WithholdingTest, HoursOfTheMonth) {
    {
        reset(2);
        withholding::Lq074 p;
        p.TBC.PM1PS2 = "U";
        TNM.HRS_DIA = 8;
        p.PRDMESACT();
        EXPECT_DOUBLE_EQ(p.wHrsMes, 240);
        EXPECT_EQ(p.wFinMes, 1);
    }
    {
        reset(1);
        withholding::Lq074 p;
        TNM.HORS_POR_MES = 240;
        p.TBC.PROYMES = "a";
        p.wHrsMes = 120;
        p.LOC.VALOR = 1'200'000;
        p.PROYECTA();
        EXPECT_DOUBLE_EQ(p.LOC.VALOR, 2'400'000);
        p.wHrsMes = 0;  // no hours: no quotient, and a trace line says so
        p.LOC.VALOR = 1'200'000;
        p.PROYECTA();
        EXPECT_DOUBLE_EQ(p.LOC.VALOR, 0);
        EXPECT_TRUE(trace_has(" LQ074 Empleado E200"));
    }
    // Vacation from the 10th to the 17th of the month, inside the period.
    auto vacation = [&](const char* cpt_vac) {
        reset(1);
        TNM.HRS_DIA = 8;
        GLO.W_VAC = 2;
        GLO.F_SAL_R = make_date(12, 10, 2026);
        GLO.F_REG_R = make_date(12, 17, 2026);
        withholding::Lq074 p;
        p.TBC.INDVAC = "S";
        p.TBC.CPTVAC = cpt_vac;
        p.BUSCARVACMES();
        return p;
    };
    withholding::Lq074 plain = vacation("0100");
    EXPECT_DOUBLE_EQ(plain.wHrsPgd, 56);
    EXPECT_EQ(plain.LOC.DIAVAC, 136);  // 7 + 10 days of 8 hours
    // The vacation concept first paid in November: its days are not December's.
    demo::AccumulationRow a;
    a.employee = kEmployee;
    a.concept_code = "0100";
    a.year = "2026";
    a.month = "11";
    a.period = "2";
    a.value = 1;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    EXPECT_EQ(vacation("0100").LOC.DIAVAC, 80);
    // An earlier vacation in state "2" from 25 November to 5 December takes its 4 days of
    // December; one in state "1" is ignored.
    for (const char* state : {"1", "2"}) {
        rt::OpenedHere vac(VAC);
        VAC.clear();
        VAC.EMPLEADO = kEmployee;
        VAC.ANO = 2026;
        VAC.CNS = state[0] == '1' ? 1 : 2;
        VAC.F_SAL_R = make_date(11, 25, 2026);
        VAC.F_REG_R = make_date(12, 5, 2026);
        VAC.ESTADO = state;
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    EXPECT_EQ(vacation("0200").LOC.DIAVAC, 104);  // 17 - 4 days of 8 hours
    // Without "IndVac" nothing is counted.
    reset(1);
    GLO.W_VAC = 2;
    GLO.F_SAL_R = make_date(12, 10, 2026);
    GLO.F_REG_R = make_date(12, 17, 2026);
    withholding::Lq074 off;
    off.BUSCARVACMES();
    EXPECT_EQ(off.LOC.DIAVAC, 0);
    EXPECT_DOUBLE_EQ(off.wHrsPgd, 0);
}

// Procedure 2: the employee's fixed percentage on the fortnight's taxable income. The
// legal example's 12 %: a month of 200 UVT withholds (200 - 150) x 28 % + 10 = 24 UVT; a
// fortnight of 100 UVT (5,237,400) at 12 % withholds 12 UVT, 628,488, whether its base is
// taken as it is, projected to a month and brought back ("ProyMes" "A"), or projected and
// the result prorated by the fortnight's hours ("ProyectarRet" "ME").
TEST_F(WithholdingTest, ProcedureTwoAtTheEmployeesFixedRate) {
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET PROCEDIMTO = '2', PORC_RFTE = 12 WHERE EMPLEADO = 'E200'"));
    variable("Pm1Ps1", "");
    const double fortnight = 100 * kUvt2026;
    struct Case {
        const char* name;
        const char* value;
        double expected;
        double base;  // the base recorded with the line
    };
    const Case cases[] = {
        {"", "", 628488, fortnight},
        {"ProyMes", "A", 628488, fortnight},
        {"ProyMes", "S", 628488, fortnight},  // procedure 1's projection: none here
        {"ProyectarRet", "ME", 628488, 2 * fortnight},
        {"TipoImp", "V", 314244, fortnight},  // the rate on the base over the month's hours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        if (*c.name) variable(c.name, c.value);
        reset();
        line("0001", fortnight, 105);
        LQ074();
        EXPECT_DOUBLE_EQ(recorded(kWithholding), c.expected);
        EXPECT_DOUBLE_EQ(GLO.MLQBASE, c.base);
        EXPECT_DOUBLE_EQ(GLO.MLQPRO_BASE, 12);
        if (*c.name) variable(c.name, "");
    }
    // The worksheet row of the last call: procedure, percentage, base, rate, withholding.
    EXPECT_EQ(last_worksheet_row("TIPO, TIPO_RET, CONCEPTO, PROCEDIMIENTO, PORCENTAJE, BASE, "
                                 "TARIFA, RETENCION, VLRUVT, AGRUP_ORD, AGRUP_RETEXE, APELLIDO"),
              "MLQ ORDINARIA 1100 2 12.0 5237400.0 12.0 314244.0 52374.0 RFOR RFTE Retención");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MEFT"), "5");

    // Without a percentage nothing is withheld; the row still says the procedure.
    ASSERT_TRUE(db().exec("UPDATE EMP SET PORC_RFTE = 0 WHERE EMPLEADO = 'E200'"));
    reset();
    line("0001", fortnight, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_EQ(last_worksheet_row("PROCEDIMIENTO, PORCENTAJE, RETENCION"), "2 0.0 0.0");
}

// The month already withheld: with the first fortnight closed, the second computes the
// month's withholding ("BuscaMes" "S") and takes off what the first withheld and this
// concept's novelties of operation "5"; an excess is refunded under "Campo_2" as an earning,
// or told to the office when there is no refund concept.
TEST_F(WithholdingTest, TheMonthsEarlierWithholdingIsNetted) {
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET PROCEDIMTO = '2', PORC_RFTE = 12 WHERE EMPLEADO = 'E200'"));
    variable("BuscaMes", "S");
    auto first_fortnight = [&](const char* concept_code, double value, double hours) {
        demo::AccumulationRow a;
        a.employee = kEmployee;
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = "12";
        a.period = "1";
        a.value = value;
        a.hours = hours;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    };
    first_fortnight("0001", 5'000'000, 105);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    // 12 % of the month's 10,000,000 is 1,200,000; nothing withheld yet.
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 1'200'000);
    // The first fortnight withheld 500,000 and a novelty of 50,000 is kept out of the run:
    // 650,000 is left, and the worksheet shows both.
    first_fortnight("1100", 500'000, 0);
    demo::NoveltyRow n;
    n.employee = kEmployee;
    n.concept_code = kWithholding;
    n.value = 50'000;
    n.operation = "5";
    n.period = "2";
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    n.value = 70'000;  // a novelty to pay is not a payment already made
    n.operation = "";
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 650'000);
    EXPECT_EQ(last_worksheet_row("VALOR1, VALOR2"), "500000.0 650000.0");
    // The withholding on advances counts too, when they are handled; and a period that ends
    // the month is neither projected nor brought back ("ProyMes" "A").
    run_kit::put_grouping_entry("RFAN", "1150");
    first_fortnight("1150", 100'000, 0);
    variable("MnjAnticipos", "S");
    variable("Cpt_RftAnt", "RFAN");
    variable("ProyMes", "A");
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 550'000);
    EXPECT_EQ(last_worksheet_row("VALOR1"), "600000.0");
    variable("MnjAnticipos", "");
    variable("Cpt_RftAnt", "");
    variable("ProyMes", "");
    ASSERT_TRUE(db().exec("DELETE FROM NVN"));

    // 1,500,000 withheld in the first: 300,000 too much, refunded under "Campo_2".
    ASSERT_TRUE(db().exec("UPDATE ACU SET VALOR = 1500000 WHERE CONCEPTO = '1100'"));
    variable("Campo_2", "0125");
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_DOUBLE_EQ(recorded("0125"), 300'000);
    EXPECT_EQ(TBC.TIPO.str(), "1");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "0125");
    EXPECT_EQ(last_worksheet_row("CONCEPTO, VALOR2"), "1100 -300000.0");
    // Without a refund concept: a run message, nothing recorded.
    variable("Campo_2", "");
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
    EXPECT_DOUBLE_EQ(recorded("0125"), -1);
    EXPECT_EQ(testkit::query_value("SELECT MENSAJE FROM MGL WHERE EMPLEADO = 'E200'"),
              "Devolucion de Retencion Fuente -300000");

    // Without "BuscaMes" nothing is netted.
    variable("BuscaMes", "");
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 600'000);
}

// A procedure-1 refund with "CptoProc1" set is recorded once, under "Campo_2": not again as
// a deduction under the procedure-1 concept.
TEST_F(WithholdingTest, AProcedureOneRefundIsRecordedOnce) {
    variable("BuscaMes", "S");
    variable("CptoProc1", "1101");
    variable("Campo_2", "0125");
    demo::AccumulationRow a;
    a.employee = kEmployee;
    a.concept_code = "0001";
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.value = 5'000'000;
    a.hours = 105;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    const double due = recorded("1101");
    ASSERT_GT(due, 0);
    a.concept_code = "1100";
    a.value = due + 250'000;
    a.hours = 0;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded("0125"), 250'000);
    EXPECT_DOUBLE_EQ(recorded("1101"), -1);
    EXPECT_DOUBLE_EQ(recorded(kWithholding), -1);
}

// A worksheet row the database refuses: the withholding is recorded, and the missing row is
// a counted failure with its trace line.
TEST_F(WithholdingTest, ARefusedWorksheetRowIsAFailure) {
    ASSERT_TRUE(testkit::refuse_writes("MEFT", "INSERT", "rechazado"));
    reset();
    line("0001", 6'000'000, 105);
    const long before = rt::failure_count();
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 842016);
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_TRUE(trace_has("ERROR CREANDO MEFT EMPLEADO E200 ERROR "));
    ASSERT_TRUE(testkit::allow_writes("MEFT"));
    // An employee without a procedure still gets a row, with nothing computed.
    ASSERT_TRUE(db().exec("UPDATE EMP SET PROCEDIMTO = '' WHERE EMPLEADO = 'E200'"));
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, CONCEPTO, PROCEDIMIENTO, RETENCION, BASE "
                                    "FROM MEFT",
                                    "{} {} [{}] {} {}"),
              "E200 1100 [] 0.0 0.0");
}

// The worksheet row of procedure 1: under "CptoProc1" when it is set, the withholding
// rounded by the concept's "REDONDEO", the employee's percentage unless "GrabPorcMeft"
// (upper-cased) asks for the rate the table gave; the user running the payroll, today.
TEST_F(WithholdingTest, TheWorksheetRowOfProcedureOne) {
    ASSERT_TRUE(db().exec("UPDATE EMP SET PORC_RFTE = 7 WHERE EMPLEADO = 'E200'"));
    WEP.USUARIO = "NOMINA";
    variable("REDONDEO", "C");
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_EQ(last_worksheet_row("CONCEPTO, PROCEDIMIENTO, PORCENTAJE, RETENCION, TARIFA, USUARIO"),
              "1100 1 7.0 842000.0 14.0336 NOMINA");
    EXPECT_EQ(testkit::query_value("SELECT F_LIQ FROM MEFT WHERE CNSMEFT = (SELECT MAX(CNSMEFT) "
                                   "FROM MEFT)"),
              rt::format_date(rt::today(), "@D12"));
    variable("CptoProc1", "1101");
    variable("GrabPorcMeft", "s");
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    EXPECT_EQ(last_worksheet_row("CONCEPTO, PORCENTAJE, RETENCION"), "1101 14.0336 842000.0");
}

}  // namespace
