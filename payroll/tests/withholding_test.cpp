// The monthly withholding on labour income by the income-tax table in tax value units:
// the table's bands at their edges, the fortnight projected to a month, the month settled
// in its last fortnight, who is computed at all, how the result is rounded and recorded,
// and the hours of the month that the projections use.
#include "runtime/sql.h"
#include "testkit/period.h"
#include "withholding_kit.h"

namespace {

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
    a.employee = kWithholdingEmployee;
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
    a.employee = kWithholdingEmployee;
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
        VAC.EMPLEADO = kWithholdingEmployee;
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
        ASSERT_TRUE(testkit::put_first_fortnight(kWithholdingEmployee, concept_code, value, hours));
    };
    first_fortnight("0001", 5'000'000, 105);
    ASSERT_TRUE(testkit::close_first_fortnight());
    // 12 % of the month's 10,000,000 is 1,200,000; nothing withheld yet.
    reset(2);
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 1'200'000);
    // The first fortnight withheld 500,000 and a novelty of 50,000 is kept out of the run:
    // 650,000 is left, and the worksheet shows both.
    first_fortnight("1100", 500'000, 0);
    demo::NoveltyRow n;
    n.employee = kWithholdingEmployee;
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
    a.employee = kWithholdingEmployee;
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
// The worksheet row starts as a snapshot of the employee: texts and dates of the fields both
// tables have, but those the row leaves cleared (the third party).
TEST_F(WithholdingTest, TheWorksheetRowCarriesTheEmployeesSnapshot) {
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET NOMBRE = 'Ana María', F_INGRESO = '20190304', "
                  "F_NACE = '19900721', CCOSTO = 'CC9', TERCERO = 'T77' "
                  "WHERE EMPLEADO = 'E200'"));
    reset();
    line("0001", 6'000'000, 105);
    LQ074();
    const std::string row =
        last_worksheet_row("EMPLEADO, NOMBRE, F_INGRESO, F_NACE, CCOSTO, '[' || TERCERO || ']'");
    EXPECT_EQ(row, testkit::query_joined("SELECT EMPLEADO, NOMBRE, F_INGRESO, F_NACE, CCOSTO FROM "
                                         "EMP WHERE EMPLEADO = 'E200'",
                                         "{} {} {} {} {}") +
                       " []");
    EXPECT_NE(row.find("E200 Ana María 2019"), std::string::npos) << row;
}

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

// ---- What the withholding takes out before its procedure ----

// A monthly cap prorated to the period by "VarAlMes" (a month of 240 hours here): by the
// period's number, by the hours paid, by the hours and the working-time factor. A cap that
// the hours paid already prorated is not prorated again by the second routine (as written,
// "P2", "MP" and "PM" halved a half-month's cap twice, to a quarter).
TEST_F(WithholdingTest, MonthlyCapsProratedToThePeriod) {
    struct Case {
        const char* rule;
        const char* procedure;
        double hours_paid;
        const char* factor_switch;  // "AplFactorTop"
        const char* additional;     // "ProyecPerAdc"
        double expected;            // of a cap of 1,000,000 after both routines
    };
    const Case cases[] = {
        {"", "1", 120, "", "", 1'000'000},    {"M", "1", 120, "", "", 1'000'000},
        {"PC", "1", 120, "", "", 500'000},  // first of two periods
        {"S", "1", 120, "", "", 500'000},     {"S", "1", 300, "", "", 1'000'000},
        {"S", "1", 0, "", "", 1'000'000},     {"P", "1", 300, "", "", 1'250'000},
        {"P2", "1", 120, "", "", 500'000},  // once, not a quarter
        {"MP", "2", 120, "", "", 500'000},    {"PM", "1", 120, "", "", 500'000},
        {"MP", "1", 120, "S", "", 1'000'000},  // 120 / 0.5 / 240, twice
        {"MP", "1", 0, "", "S", 0},            // no period type: no hours stand in
        {"MP", "3", 120, "", "", 1'000'000},   // another procedure: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.procedure + " " + std::to_string(c.hours_paid));
        withholding::Lq074 w;
        TNM.HORS_POR_MES = 240;
        EMP.PROCEDIMTO = c.procedure;
        RUVAK::MOD.TIPOPERIODO = "";
        w.TBC.VARALMES = c.rule;
        w.TBC.APLFACTORTOP = c.factor_switch;
        w.TBC.PROYECPERADC = c.additional;
        w.Fact = 0.5;
        w.wHrsPgd = c.hours_paid;
        w.LOC.PRDMES = 2;
        w.LOC.PRDACT = 1;
        w.LOC.TOPE = 1'000'000;
        w.PROYECTA_TOPE();
        w.PROYECTA_TOPE_DEP();
        EXPECT_NEAR(w.LOC.TOPE, c.expected, 1e-6);
    }
    // A value (a worker variable) by the hours paid, not above the month's.
    withholding::Lq074 w;
    TNM.HORS_POR_MES = 240;
    w.TBC.VARALMES = "PR";
    w.wHrsPgd = 300;
    w.LOC.TOPE = 400'000;
    w.PROYECTA_VALOR();
    EXPECT_DOUBLE_EQ(w.LOC.TOPE, 400'000);
}

// The law's figures by the day: the caps Ley 2277 de 2022 changed from 1 January 2023 (the
// global cap of art. 336 ET from 5,040 to 1,340 UVT a year, the 25 % exempt income from 240
// UVT a month to 790 a year, 72 UVT a dependant new), the rest as before; the rule up to 2022
// keeps its own figures on a later day; a key without rows is named.
TEST_F(WithholdingTest, TheLawsFiguresAreThoseOfTheDay) {
    struct Case {
        rt::Date day;
        double global, global_before, exempt, exempt_before, each, voluntary, share;
    };
    const Case cases[] = {
        {make_date(12, 31, 2022), 5040, 5040, 2880, 240, 0, 3800, 30},
        {make_date(1, 1, 2023), 1340, 5040, 790, 240, 72, 3800, 30},
        {make_date(2, 1, 2027), 1340, 5040, 790, 240, 72, 3800, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::sql_date_text(c.day));
        WithholdingLaw law;
        std::string missing;
        EXPECT_TRUE(withholding_law(c.day, law, missing)) << missing;
        EXPECT_DOUBLE_EQ(law.global_year, c.global);
        EXPECT_DOUBLE_EQ(law.global_year_until_2022, c.global_before);
        EXPECT_DOUBLE_EQ(law.global_share, 40);
        EXPECT_DOUBLE_EQ(law.exempt_year, c.exempt);
        EXPECT_DOUBLE_EQ(law.exempt_until_2022, c.exempt_before);
        EXPECT_DOUBLE_EQ(law.dependant_each, c.each);
        EXPECT_DOUBLE_EQ(law.voluntary_year, c.voluntary);
        EXPECT_DOUBLE_EQ(law.deductions_month, 317);
        EXPECT_DOUBLE_EQ(law.voluntary_share, c.share);
        // Student-loan interest: 100 UVT a year, a twelfth each month.
        EXPECT_DOUBLE_EQ(law.icetex_month, 100.0 / 12);
    }
    ASSERT_TRUE(rt::thread_connection().exec("DELETE FROM RLG WHERE CLAVE = 'RTF_TOPE'"));
    WithholdingLaw law;
    std::string missing;
    EXPECT_FALSE(withholding_law(make_date(2, 1, 2027), law, missing));
    EXPECT_EQ(missing, "RTF_TOPE");
    EXPECT_DOUBLE_EQ(law.global_year, 0);
    EXPECT_DOUBLE_EQ(law.exempt_year, 790);
}

// The deductions without cap ("Ded_STp") come off the base before the table: the demo's
// pension and solidarity fund; and the capped deductions by the share of the base and by
// the tax value units, a month or a year, with their default caps.
TEST_F(WithholdingTest, DeductionsWithAndWithoutCap) {
    variable("MnjTopExc", "");
    variable("Ded_STp", "LQPE");
    variable("VarAlMes", "S");
    reset();
    line("0001", 6'000'000, 105);
    line("1002", 240'000);
    line("0601", 60'000);
    LQ074();
    // 5,700,000 less its exempt quarter, 1,425,000, is the table's 4,275,000.
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 359016);
    EXPECT_DOUBLE_EQ(GLO.MLQBASE, 4'275'000);
    // The worksheet: deductions without cap, exempt income before and after its cap, the cap,
    // the total, the global cap and the base.
    EXPECT_EQ(last_worksheet_row("DEDUCCION, EXCENTO, EXENTO_APLIC, VALOR_VAR2, VALOR_VAR1, "
                                 "BONO_APLIC, BASEUVT"),
              "300000.0 1425000.0 1425000.0 1723977.5 1425000.0 1425000.0 4275000.0");

    // The capped deductions' caps, on their own.
    struct Case {
        const char* name;
        const char* kind;  // "TipDed"
        double top;        // "TopDed"
        const char* negatives;
        double amount, maximum, expected;
    };
    const Case cases[] = {
        {"under both caps", "M", 0, "", 1'000'000, 2'000'000, 1'000'000},
        {"the share of the base", "M", 0, "", 3'000'000, 2'000'000, 2'000'000},
        {"317 UVT a month", "M", 0, "", 20'000'000, 30'000'000, 317 * 40'000.0},
        {"3800 UVT a year", "A", 0, "", 200'000'000, 300'000'000, 3800 * 40'000.0},
        {"3800 / 12 UVT", "P", 0, "", 20'000'000, 30'000'000, 3800 * 40'000.0 / 12},
        {"the variable's UVT", "M", 10, "", 1'000'000, 2'000'000, 400'000},
        {"a reversal is none", "M", 0, "", -100'000, 2'000'000, 0},
        {"a reversal kept", "M", 0, "S", -100'000, 2'000'000, -100'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withholding::Lq074 w;
        TNM.HORS_POR_MES = 210;
        w.TBC.TIPDED = c.kind;
        w.TBC.TOPDED = c.top;
        w.TBC.VLRUVT = 40'000;
        w.TBC.MNJAPORVOLNEG = c.negatives;
        w.wDedTop = c.amount;
        w.wMxmObl = c.maximum;
        w.wMxmOblAPV = 1e12;
        w.VERAPLIQUETOPE();
        w.TOPEDEDUCCIONES();
        EXPECT_NEAR(w.wDedTop, c.expected, 1e-6);
        EXPECT_NEAR(w.LOC.DED_TOPEF, c.expected, 1e-6);
    }
    // The voluntary pension and AFC contributions together: 3,800 UVT a year (arts. 126-1
    // and 126-4 ET), a twelfth a month.
    withholding::Lq074 w;
    w.TBC.TIPDED = "M";
    w.TBC.VLRUVT = 40'000;
    w.wDedTopAPV = 50'000'000;
    w.TOPEDEDUCCIONESAPV();
    EXPECT_NEAR(w.wDedTopAPV, 3800 * 40'000.0 / 12, 1e-6);
}

// The exempt quarter under each year's cap: 240 UVT a month up to 2022, 790 a year after
// (a twelfth a month), the earlier rule kept on request, a fixed amount off the base.
TEST_F(WithholdingTest, ExemptIncomeUnderEachYearsCap) {
    struct Case {
        const char* name;
        const char* year;
        double unit;
        const char* earlier_rule;  // "AplicaResAnt"
        const char* kind;          // "TipDed"
        double base, expected;
    };
    const Case cases[] = {
        {"2022", "2022", 38'004, "", "M", 8'000'000, 2'000'000},
        {"2024, capped", "2024", 47'065, "", "M", 20'000'000, 790 / 12.0 * 47'065},
        {"2024, the earlier rule", "2024", 47'065, "S", "M", 20'000'000, 5'000'000},
        {"2024, a year", "2024", 47'065, "", "TA", 200'000'000, 790 * 47'065.0},
        {"2026, capped", "2026", kUvt2026, "", "M", 20'000'000, 3'447'955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("AplicaResAnt", c.earlier_rule);
        reset();
        withholding::Lq074 w;
        GLO.ANO = c.year;
        w.TBC.MNJTOPEXC = "S";
        w.TBC.APLICARESANT = c.earlier_rule;
        w.TBC.TIPDED = c.kind;
        w.TBC.VLRUVT = c.unit;
        w.LOC.PORCMAXSAL = 0.75;
        w.w_Base_V = c.base;
        w.MANTOPEMAXEXC();
        EXPECT_NEAR(w.SlrExc, c.expected, 0.005);
    }
    variable("AplicaResAnt", "");
    // A set cap of 10 UVT subtracted from the base, never below 0.
    variable("ExcFijo", "S");
    variable("TopeExc", "10");
    reset();
    withholding::Lq074 w;
    w.TBC.MNJTOPEXC = "S";
    w.TBC.TIPDED = "M";
    w.TBC.VLRUVT = 47'065;
    w.w_Base_V = 300'000;
    w.MANTOPEMAXEXC();
    EXPECT_DOUBLE_EQ(w.w_Base_V, 0);
    EXPECT_DOUBLE_EQ(w.SlrExc, 0);
    // Switched off: none.
    withholding::Lq074 off;
    off.TBC.MNJTOPEXC = "N";
    off.w_Base_V = 8'000'000;
    off.MANTOPEMAXEXC();
    EXPECT_DOUBLE_EQ(off.SlrExc, 0);
}

// What was applied is recorded under its concept at once, or set aside for the end of the
// call ("GrabCptFin"): one entry per concept, the last value, the first type; a value of 0
// or less is not recorded; the current concept and the result are given back.
TEST_F(WithholdingTest, AppliedAmountsRecordedAtOnceOrSetAside) {
    withholding::Lq074 w;
    GLO.W_VLR_LIQ = 123;
    w.record_as("1400", "2", 1'000);
    EXPECT_DOUBLE_EQ(recorded("1400"), 1'000);
    w.record_as("1401", "2", 0);
    w.record_as("1401", "2", -5);
    EXPECT_DOUBLE_EQ(recorded("1401"), -1);
    EXPECT_EQ(TBC.CONCEPTO.clip(), kWithholding);
    EXPECT_EQ(TBC.TIPO.str(), "2");
    EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, 123);

    w.TBC.GRABCPTFIN = "S";
    w.record_as("1403", "2", 100);
    w.record_as("1402", "1", 100);
    w.record_as("1402", "2", 250);
    EXPECT_DOUBLE_EQ(recorded("1402"), -1);  // nothing posted yet
    ASSERT_EQ(w.QGRAB.records(), 2);
    w.QGRAB.get(1);
    EXPECT_EQ(w.QGRAB.buffer.CONCEPTO.str(), "1402");
    EXPECT_EQ(w.QGRAB.buffer.TIPO.str(), "1");
    EXPECT_DOUBLE_EQ(w.QGRAB.buffer.VALOR, 250);
    w.MVTLIQ_QGRAB();
    EXPECT_DOUBLE_EQ(recorded("1402"), 250);
    EXPECT_DOUBLE_EQ(recorded("1403"), 100);

    // The exempt income recorded, less what the month recorded; a shortfall reversed.
    variable("Grab_Exento", "1404");
    reset();
    withholding::Lq074 e;
    e.TBC.GRAB_EXENTO = "1404";
    e.TBC.GRAB_DEVEXEN = "1405";
    e.SlrExc = 1'000'000;
    e.wDedTopExcMes = 600'000;
    e.GRABAR_EXENTO();
    EXPECT_DOUBLE_EQ(recorded("1404"), 400'000);
    e.wDedTopExcMes = 1'100'000;
    e.GRABAR_EXENTO();  // no "RevisarDevTop": nothing
    EXPECT_DOUBLE_EQ(recorded("1405"), -1);
    e.TBC.REVISARDEVTOP = "S";
    e.wDedTopExcMes = 1'000'001;
    e.GRABAR_EXENTO();  // one peso: not reversed
    EXPECT_DOUBLE_EQ(recorded("1405"), -1);
    e.wDedTopExcMes = 1'100'000;
    e.GRABAR_EXENTO();
    EXPECT_DOUBLE_EQ(recorded("1405"), 100'000);
}

// The global cap: 40 % of the income base or the UVT cap, whichever is lower; 100 % for
// none; the total recorded; the room left for voluntary contributions, grossed up when
// the share binds.
TEST_F(WithholdingTest, TheGlobalCapAndTheRoomForVoluntaryContributions) {
    struct Case {
        const char* name;
        const char* year;
        const char* share;  // "ProcDed"
        double base, total, expected_cap, expected_total;
    };
    const Case cases[] = {
        {"40 % binds", "2024", "", 10'000'000, 5'000'000, 4'000'000, 4'000'000},
        {"under the cap", "2024", "", 10'000'000, 3'000'000, 4'000'000, 3'000'000},
        {"1340 / 12 UVT binds", "2024", "", 20'000'000, 10'000'000, 1340 / 12.0 * 40'000,
         1340 / 12.0 * 40'000},
        {"420 UVT up to 2022", "2022", "", 50'000'000, 30'000'000, 420 * 40'000.0, 420 * 40'000.0},
        {"no cap", "2024", "100", 20'000'000, 15'000'000, 0, 15'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("ProcDed", c.share);
        reset();
        withholding::Lq074 w;
        GLO.ANO = c.year;
        w.TBC.TIPDED = "M";
        w.TBC.VLRUVT = 40'000;
        w.w_Base_Vorg = c.base;
        w.LOC.TOTALDEDUC = c.total;
        w.TOPE_DEDUCC();
        EXPECT_NEAR(w.LOC.TOPE_DEF, c.expected_cap, 0.005);
        EXPECT_NEAR(w.LOC.TOTALDEDUC, c.expected_total, 0.005);
    }
    variable("ProcDed", "");
    // The room: 8,000,000 by the share less 6,000,000 applied, over 0.75, recorded under
    // "CptoMaxAporte"; the total under "Grab_DedF".
    variable("CptoMaxAporte", "1406");
    variable("TopDedF", "100000");
    reset();
    withholding::Lq074 w;
    GLO.ANO = "2024";
    w.TBC.TIPDED = "M";
    w.TBC.VLRUVT = 40'000;
    w.TBC.GRAB_DEDF = "1407";
    w.LOC.PORCMAXSAL = 0.75;
    w.w_Base_Vorg = 20'000'000;
    w.LOC.TOTALDEDUC = 6'000'000;
    w.TOPE_DEDUCC();
    EXPECT_DOUBLE_EQ(recorded("1406"), 2'666'667);
    EXPECT_DOUBLE_EQ(recorded("1407"), 6'000'000);
    variable("CptoMaxAporte", "");
    variable("TopDedF", "");
}

// The annual kinds take off what the year recorded before the month ("Agrup_Cpt_Ded") and
// record only what the month has not recorded yet.
TEST_F(WithholdingTest, AnnualCapsLessWhatTheYearRecorded) {
    run_kit::put_grouping_entry("RFDA", "1408");
    auto recorded_in = [&](const char* month, const char* period, double value) {
        demo::AccumulationRow a;
        a.employee = kWithholdingEmployee;
        a.concept_code = "1408";
        a.year = "2026";
        a.month = month;
        a.period = period;
        a.value = value;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    };
    recorded_in("06", "1", 30'000'000);
    recorded_in("12", "1", 200'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    withholding::Lq074 w;
    w.TBC.TIPDED = "A";
    w.TBC.VLRUVT = 40'000;
    w.TBC.AGRUP_CPT_DED = "RFDA";
    w.TBC.GRAB_DED = "1408";
    w.wDedTop = 500'000;
    w.TOPEDEDUCCIONES();
    EXPECT_DOUBLE_EQ(w.wDedTopAcum, 30'000'000);
    EXPECT_DOUBLE_EQ(w.wDedTopMes, 200'000);
    EXPECT_DOUBLE_EQ(w.LOC.TOP_REXE, 3800 * 40'000.0 - 30'000'000);
    EXPECT_DOUBLE_EQ(recorded("1408"), 300'000);
    // The year's cap used up: nothing is left.
    withholding::Lq074 spent;
    spent.TBC.TIPDED = "A";
    spent.TBC.TOPDED = 500;  // 20,000,000 < 30,000,000 recorded
    spent.TBC.VLRUVT = 40'000;
    spent.TBC.AGRUP_CPT_DED = "RFDA";
    spent.wDedTop = 500'000;
    spent.TOPEDEDUCCIONES();
    EXPECT_DOUBLE_EQ(spent.wDedTop, 0);
}

// The annual global cap used up by what the year recorded ("Agrup_Cpt_DedF"): the cap is
// what is left, and a month's total below what its earlier periods recorded is reversed.
TEST_F(WithholdingTest, TheAnnualGlobalCapUsedUpAndItsReversal) {
    run_kit::put_grouping_entry("RFDF", "1409");
    auto recorded_in = [&](const char* month, const char* period, double value) {
        demo::AccumulationRow a;
        a.employee = kWithholdingEmployee;
        a.concept_code = "1409";
        a.year = "2026";
        a.month = month;
        a.period = period;
        a.value = value;
        ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    };
    recorded_in("05", "1", 50'000'000);
    recorded_in("12", "1", 4'000'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    variable("Agrup_Cpt_DedF", "RFDF");
    reset(2);
    withholding::Lq074 w;
    w.TBC.TIPDED = "A";
    w.TBC.VLRUVT = 40'000;  // 1,340 UVT a year: 53,600,000
    w.TBC.GRAB_DEDF = "1409";
    w.TBC.GRAB_DEVDEDF = "1410";
    w.TBC.REVISARDEVTOP = "S";
    w.w_Base_Vorg = 100'000'000;
    w.LOC.TOTALDEDUC = 1'000'000;
    w.TOPE_DEDUCC();
    EXPECT_EQ(w.SUPERATOPE_n, 1);
    EXPECT_DOUBLE_EQ(w.LOC.TOPE_DEF, 3'600'000);
    EXPECT_DOUBLE_EQ(recorded("1410"), 3'000'000);  // 1,000,000 less the month's 4,000,000
    EXPECT_DOUBLE_EQ(w.LOC.TOTALDEDUC, 0);
    variable("Agrup_Cpt_DedF", "");
}

// ---- What the employee declares: worker variables ----------------------------------------

// Each kind of worker variable against its cap in tax value units (set or the law's), the
// cap and the value prorated by "VarAlMes", dependants by the rule before 2023 (a share of
// gross income) and after (a count of dependants, at most four); a capped prepaid health or
// dependants value is taken whole, a capped housing value still prorated.
TEST_F(WithholdingTest, WorkerVariablesCappedAndProrated) {
    constexpr double u = 47'065;
    constexpr double u2022 = 38'004;
    struct Case {
        const char* name;
        const char* year;
        int kind;  // 1 housing, 2 prepaid health, 3 dependants, 4 student loan
        double declared;
        const char* rule;     // "VarAlMes"
        const char* setting;  // a concept variable set for the case ...
        const char* value;    // ... to this
        double hours_paid;
        double gross;  // the month's gross income
        double expected;
    };
    const Case cases[] = {
        {"housing under 100 UVT", "2024", 1, 5'000'000, "M", "", "", 120, 0, 100 * u},
        {"housing by the hours paid", "2024", 1, 2'000'000, "S", "", "", 120, 0, 1'000'000},
        {"hours above the month's", "2024", 1, 2'000'000, "S", "", "", 300, 0, 2'000'000},
        {"housing capped, then prorated", "2024", 1, 6'000'000, "S", "", "", 120, 0, 50 * u},
        {"housing's set cap", "2024", 1, 2'000'000, "M", "TopVivienda", "10", 240, 0, 10 * u},
        {"student loan: 100 UVT a year, a twelfth", "2024", 4, 6'000'000, "M", "", "", 240, 0,
         100 * u / 12},
        {"prepaid health by the hours", "2024", 2, 300'000, "S", "", "", 120, 0, 150'000},
        {"prepaid health capped, whole", "2024", 2, 1'000'000, "S", "", "", 120, 0, 8 * u},
        {"prepaid cap not by the hours", "2024", 2, 1'000'000, "MC", "", "", 120, 0, 16 * u},
        {"prepaid health's set cap", "2024", 2, 1'000'000, "M", "TopSalud", "2", 240, 0, 2 * u},
        {"six dependants count four", "2024", 3, 6, "M", "", "", 240, 0, 4 * 72 * u},
        {"an annual cap, a twelfth", "2024", 3, 6, "M", "TopDepAnual", "S", 240, 0, 4 * 6 * u},
        {"one dependant's twelfth by the hours", "2024", 3, 1, "S", "TopDepAnual", "S", 120, 0,
         3 * u},
        {"32 UVT: any count is one", "2024", 3, 3, "M", "TopDepend", "32", 240, 0, 32 * u},
        {"the earlier rule kept", "2024", 3, 1, "M", "DepResAnt", "S", 240, 8'000'000, 800'000},
        {"2022: a tenth of gross income", "2022", 3, 1, "M", "", "", 240, 8'000'000, 800'000},
        {"2022: under the prorated 32 UVT", "2022", 3, 1, "S", "", "", 120, 8'000'000, 16 * u2022},
        {"nothing declared", "2024", 1, 0, "M", "", "", 240, 0, 0},
    };
    variable("TopDepAnual", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setting) variable(c.setting, c.value);
        reset();
        GLO.ANO = c.year;
        EMP.VAR_TRA_03 = c.declared;
        withholding::Lq074 w;
        TNM.HORS_POR_MES = 240;
        w.TBC.VLRUVT = std::string(c.year) == "2022" ? u2022 : u;
        w.TBC.VARALMES = c.rule;
        w.TBC.DEPRESANT = std::string(c.setting) == "DepResAnt" ? "S" : "";
        w.wHrsPgd = c.hours_paid;
        w.LOC.ING_BRUT = c.gross;
        w.ViVienda = c.kind;
        w.NroVariable = 3;
        w.TOMARVRBTRB();
        EXPECT_NEAR(w.LOC.DEDVARRIABLES, c.expected, 0.005);
        if (*c.setting) variable(c.setting, "");
    }
    // Research investment: prorated, never capped.
    reset();
    EMP.VAR_TRA_05 = 90'000'000;
    withholding::Lq074 w;
    TNM.HORS_POR_MES = 240;
    w.TBC.VARALMES = "S";
    w.TBC.VLRUVT = u;
    w.wHrsPgd = 120;
    w.GRPPRF.VRB_INVEST = 5;
    w.VARINVEST();
    EXPECT_DOUBLE_EQ(w.wDedInvestig, 45'000'000);
}

// The four kinds together: recorded under their concepts less what the month recorded
// (a shortfall reversed), their total, the worksheet values and summary lines; numbers
// outside 1 to 10 hold nothing; "Sinvariables" "S" none at all; the compulsory health
// joined to the prepaid health ("TipVarSal" "I") comes off once, under the prepaid cap.
TEST_F(WithholdingTest, WorkerVariablesTogether) {
    run_kit::put_grouping_entry("RFVV", "1420");
    for (const auto& [name, value] : {std::pair{"CptVarVivi", "1420"},
                                      {"CptDevVarVivi", "1421"},
                                      {"AgrupVarVivi", "RFVV"},
                                      {"TopDepAnual", "S"}})
        variable(name, value);
    // The month's first fortnight recorded 900,000 of housing already.
    run_kit::put_accumulation(kWithholdingEmployee, "1420", "12", "1", 900'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    auto ready = [&](withholding::Lq074& w) {
        reset(2);
        EMP.VAR_TRA_01 = 1'000'000;  // housing
        EMP.VAR_TRA_02 = 200'000;    // prepaid health
        EMP.VAR_TRA_03 = 2;          // dependants
        EMP.VAR_TRA_04 = 400'000;    // student loan
        PRF.N_VAR_TRAB = 1;
        PRF.VRB_SLD = 2;
        w.GRPPRF.VRB_DEP = 3;
        w.GRPPRF.VRB_ICETEX = 4;
        w.TBC.VLRUVT = kUvt2026;
        w.TBC.VARALMES = "M";
        w.TBC.RESUMENCPT = 1;
        w.wHrsPgd = 210;
    };
    withholding::Lq074 w;
    ready(w);
    w.VARTRABAJADOR();
    EXPECT_DOUBLE_EQ(w.LOC.VAR_VIVF, 1'000'000);
    EXPECT_DOUBLE_EQ(w.LOC.VAR_PREF, 200'000);
    EXPECT_DOUBLE_EQ(w.LOC.VAR_VIVI, 1'000'000);  // as declared
    EXPECT_DOUBLE_EQ(w.LOC.VAR_PREI, 200'000);
    EXPECT_DOUBLE_EQ(w.LOC.VAR_DEPF, 2 * 6 * kUvt2026);
    EXPECT_DOUBLE_EQ(w.LOC.VAR_ICETEX, 400'000);
    EXPECT_DOUBLE_EQ(w.LOC.DEDVARRIABLES, 1'600'000 + 12 * kUvt2026);
    EXPECT_DOUBLE_EQ(recorded("1420"), 100'000);  // 1,000,000 less the 900,000 recorded
    ASSERT_EQ(w.QRRU.records(), 4);
    w.QRRU.get(1);
    EXPECT_EQ(w.QRRU.buffer.NOMBRE.clip(), "E200,Retención Prueba, Vivienda ,1000000,1");
    w.QRRU.get(3);
    EXPECT_EQ(w.QRRU.buffer.NOMBRE.clip(), "E200,Retención Prueba, Dependientes ,628488,3");
    // Less housing than recorded: the difference reversed.
    withholding::Lq074 less;
    ready(less);
    EMP.VAR_TRA_01 = 600'000;
    less.VARTRABAJADOR();
    EXPECT_DOUBLE_EQ(recorded("1421"), 300'000);

    // Numbers outside the ten variables, and variables switched off.
    withholding::Lq074 outside;
    ready(outside);
    PRF.N_VAR_TRAB = 11;
    PRF.VRB_SLD = 0;
    outside.GRPPRF.VRB_DEP = 0;
    outside.GRPPRF.VRB_ICETEX = -1;
    outside.VARTRABAJADOR();
    EXPECT_DOUBLE_EQ(outside.LOC.DEDVARRIABLES, 0);
    withholding::Lq074 none;
    ready(none);
    none.TBC.SINVARIABLES = "S";
    none.VARTRABAJADOR();
    EXPECT_DOUBLE_EQ(none.LOC.DEDVARRIABLES, 0);
    EXPECT_DOUBLE_EQ(none.LOC.VAR_VIVF, 0);
    EXPECT_EQ(none.QRRU.records(), 0);

    // The month's health of 300,000 (150,000 in the period) joins the prepaid health.
    variable("TipVarSal", "I");
    withholding::Lq074 joined;
    ready(joined);
    PRF.N_VAR_TRAB = 0;
    joined.GRPPRF.VRB_DEP = 0;
    joined.GRPPRF.VRB_ICETEX = 0;
    joined.WSALUD = 300'000;
    joined.wDedSal = 150'000;
    joined.VARTRABAJADOR();
    EXPECT_DOUBLE_EQ(joined.LOC.VAR_PREF, 500'000);
    EXPECT_DOUBLE_EQ(joined.LOC.VAR_PREI, 500'000);
    EXPECT_DOUBLE_EQ(joined.wDedSal, 0);
    EXPECT_DOUBLE_EQ(joined.health_in_prepaid, 150'000);
    variable("TipVarSal", "");
}

// The health the withholding takes off: the grouping's ("Agrup_Cpt_Sl"), procedure 1's own
// grouping ("DedSalProc" "S"), or the employee variable named by "Prf:VaribSldObl" prorated
// to the period; a missing variable leaves the grouping's with a trace line; projected to a
// month by "ProyectarRet".
TEST_F(WithholdingTest, TheHealthDeductionFromEachSource) {
    run_kit::put_grouping_entry("RFSL", "1001");
    run_kit::put_grouping_entry("RFS1", "1003");
    {
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = kWithholdingEmployee;
        EMV.VARIABLE_ = "SALUDMES";
        EMV.DATO = "400000";
        ASSERT_TRUE(EMV.add()) << rt::driver_message();
    }
    variable("Agrup_Cpt_Sal", "RFS1");
    struct Case {
        const char* name;
        const char* variable;      // "Prf:VaribSldObl"
        const char* by_procedure;  // "DedSalProc"
        const char* procedure;
        const char* rule;  // "VarAlMes"
        double hours_paid;
        double expected, before_proration;
    };
    const Case cases[] = {
        {"the grouping", "", "", "1", "S", 120, 200'000, 0},
        {"the variable by the hours", "SALUDMES", "", "1", "S", 120, 200'000, 400'000},
        {"the variable whole", "SALUDMES", "", "1", "M", 120, 400'000, 400'000},
        {"'X' without hours", "SALUDMES", "", "1", "X", 0, 0, 400'000},
        {"'X' with hours", "SALUDMES", "", "1", "X", 10, 400'000, 400'000},
        {"'P' of procedure 2", "SALUDMES", "", "2", "P", 60, 100'000, 400'000},
        {"procedure 1's grouping", "SALUDMES", "S", "1", "S", 120, 90'000, 90'000},
        {"procedure 2 takes the variable", "SALUDMES", "S", "2", "S", 120, 200'000, 400'000},
        {"a missing variable", "OTRA", "", "1", "S", 120, 200'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("DedSalProc", c.by_procedure);
        reset();
        line("1001", 200'000);
        line("1003", 90'000);
        EMP.PROCEDIMTO = c.procedure;
        withholding::Lq074 w;
        TNM.HORS_POR_MES = 240;
        w.TBC.AGRUP_CPT_SL = "RFSL";
        w.GRPPRF.VARIBSLDOBL = c.variable;
        w.TBC.VARALMES = c.rule;
        w.wHrsPgd = c.hours_paid;
        w.DED_SALUD();
        w.VAR_SALUD();
        EXPECT_DOUBLE_EQ(w.wDedSal, c.expected);
        EXPECT_DOUBLE_EQ(w.WSALUD, c.before_proration);
    }
    variable("DedSalProc", "");
    EXPECT_TRUE(
        trace_has(" --VAR_EMV EMPLEADO E200 SIN VARIABLE DE USUARIO PARA SALUD REVISE "
                  "ERROR() "));

    // Projected to a whole month in the first half only.
    for (const auto& [month_end, expected] : {std::pair{0, 300'000.0}, {1, 150'000.0}}) {
        withholding::Lq074 w;
        TNM.HORS_POR_MES = 240;
        w.TBC.PROYECTARRET = "MT";
        w.Fact = 1;
        w.wHrsMes = 120;
        w.wFinMes = month_end;
        w.wDedSal = 150'000;
        w.PROYECTA_SALUD();
        EXPECT_DOUBLE_EQ(w.wDedSal, expected);
    }
}

// A grouping over the person's other employee code (an alias) in the period and in the
// month's earlier periods, and the vacation paid in money; the period globals and the
// employee's own lines given back; "LiqBaseAlias" "N" sums no alias and touches nothing.
TEST_F(WithholdingTest, GroupingsOverAnAliasAndTheMonth) {
    run_kit::put_test_employee("E201", "Alias", "201");
    run_kit::put_grouping_entry("RFSL", "1001");
    run_kit::put_grouping_entry("RFVD", "0410");
    // The alias's health of this fortnight, stored, and of the first, accumulated.
    demo::MovementRow m;
    m.employee = "E201";
    m.concept_code = "1001";
    m.concept_kind = "2";
    m.value = 70'000;
    m.period = "2";
    ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    run_kit::put_accumulation("E201", "1001", "12", "1", 30'000);
    run_kit::put_accumulation(kWithholdingEmployee, "1001", "12", "1", 100'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    auto ready = [&](const char* alias_sums) {
        variable("LiqBaseAlias", alias_sums);
        reset(2);
        line("1001", 120'000);
        line("0410", 500'000);
        QaliasEntry& e = RUVAK::MOD.QALIAS.buffer;
        e = QaliasEntry{};
        e.EMPLEADO = "E201";
        e.TIPO = "01";
        e.CLASE = "01";
        e.ANO = "2026";
        e.MES = "12";
        e.PERIODO = "2";
        e.F_INICIAL = GLO.F_INICIAL;
        e.LIQUIDA = 1;
        RUVAK::MOD.QALIAS.add();
    };
    ready("");
    withholding::Lq074 w;
    w.TBC.BUSCAMES = "S";
    w.LOC.FFINACU = GLO.F_INICIAL;
    w.TBC.AGRUP_CPT_SL = "RFSL";
    w.DED_SALUD();
    // 120,000 of the period, 70,000 of the alias's, 100,000 and 30,000 earlier in the month.
    EXPECT_DOUBLE_EQ(w.wDedSal, 320'000);
    EXPECT_EQ(GLO.MES.clip(), "12");
    EXPECT_EQ(GLO.PRD.clip(), "2");
    // The employee's lines reloaded from the stored movement: none stored yet.
    EXPECT_EQ(GLO.QMLQ.records(), 0);

    ready("N");
    withholding::Lq074 off;
    off.TBC.LIQBASEALIAS = "N";
    off.TBC.BUSCAMES = "S";
    off.LOC.FFINACU = GLO.F_INICIAL;
    off.TBC.AGRUP_CPT_SL = "RFSL";
    off.DED_SALUD();
    EXPECT_DOUBLE_EQ(off.wDedSal, 220'000);
    EXPECT_EQ(GLO.QMLQ.records(), 2);  // untouched
    // The vacation in money: the period's own, no alias and no earlier period.
    variable("Agrup_VacDin", "RFVD");
    off.VERVAC_DIN();
    EXPECT_DOUBLE_EQ(off.wVlrVacDin, 500'000);
    variable("Agrup_VacDin", "");
    variable("LiqBaseAlias", "");
}

// ---- Bonuses, food tickets, gross-up and assumed withholding -----------------------------

// The income classes gathered over the period and, with the month ("BuscaMes", any case),
// its earlier periods (a summary line only then); procedure 1's base projected to a month;
// and procedure 1's withholding on the legal bonuses at their own rate once their exempt
// part is off (capped at 790 / 12 UVT with "MnjTopeExePrim" "S"; "s" is no setting), the
// line's rate as a percentage (the ordinary one kept when the bonuses withhold nothing) and
// the bonuses' withholding alone brought to the period.
TEST_F(WithholdingTest, IncomeClassesAndTheLegalBonuses) {
    run_kit::put_grouping_entry("RFSB", "0050");
    run_kit::put_accumulation(kWithholdingEmployee, "0050", "12", "1", 300'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    for (const auto& [month, expected, lines] :
         {std::tuple{"", 200'000.0, 0L}, std::tuple{"s", 500'000.0, 1L}}) {
        reset(2);
        line("0050", 200'000);
        withholding::Lq074 w;
        w.TBC.BUSCAMES = month;
        w.TBC.RESUMENCPT = 1;
        w.LOC.FFINACU = GLO.F_INICIAL;
        w.GRPPRF.GRV_SBR = "RFSB";
        w.CALCULASOBRERE();
        EXPECT_DOUBLE_EQ(w.wVlrSbr, expected);
        EXPECT_EQ(w.QRRU.records(), lines);
        w.CALCULAEXTRALEGALES();  // no grouping: nothing
        EXPECT_DOUBLE_EQ(w.wVlrExtralegales, 0);
    }

    // A fortnight's base of procedure 1 projected to the month, except in the month's last.
    for (const auto& [procedure, month_end, expected] :
         {std::tuple{"1", 0, 2'000'000.0}, {"1", 1, 1'000'000.0}, {"2", 0, 1'000'000.0}}) {
        withholding::Lq074 w;
        TNM.DIAS_P = 15;
        TNM.HORS_POR_MES = 210;
        EMP.PROCEDIMTO = procedure;
        w.TBC.PM1PS1 = "P";
        w.wFinMes = month_end;
        w.wHrsMes = 105;
        w.wBseGrv = 1'000'000;
        w.PROYECTABASEGRV();
        EXPECT_DOUBLE_EQ(w.wBseGrv, expected);
    }

    // The bonuses' table rate: the taxed part in UVT of 40,000 by the demo's table.
    const double cap = 790.0 / 12 * 40'000;
    auto tax_of = [](double taxed) {
        const double units = taxed / 40'000;
        if (units <= 95) return 0.0;
        if (units <= 150) return (units - 95) * 0.19 * 40'000;
        return ((units - 150) * 0.28 + 10) * 40'000;
    };
    struct Case {
        const char* name;
        const char* how;  // "MnjTopeExePrim"
        const char* procedure;
        const char* prorate;  // "ProyectarRet"
        double bonuses, taxed, base;
    };
    const Case cases[] = {
        {"a quarter exempt", "", "1", "", 12'000'000, 9'000'000, 4'000'000},
        {"'s' is no setting", "s", "1", "", 12'000'000, 9'000'000, 4'000'000},
        {"under the cap", "S", "1", "", 8'000'000, 6'000'000, 4'000'000},
        {"capped", "S", "1", "", 12'000'000, 12'000'000 - cap, 4'000'000},
        {"capped as exempt income", "T", "1", "", 12'000'000, 12'000'000 - cap, 12'000'000},
        {"the bonuses alone prorated", "S", "1", "MT", 12'000'000, 12'000'000 - cap, 4'000'000},
        {"procedure 2: none apart", "", "2", "", 12'000'000, 0, 0},
        {"a bonus in the band of no tax", "", "1", "", 4'000'000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        withholding::Lq074 w;
        TNM.HORS_POR_MES = 210;
        EMP.PROCEDIMTO = c.procedure;
        w.TBC.MNJTOPEEXEPRIM = c.how;
        w.TBC.PROYECTARRET = c.prorate;
        w.TBC.MNJTOPEXC = "S";
        w.TBC.TIPDED = "M";
        w.TBC.VLRUVT = 40'000;
        w.TBC.VLR_2 = 1;
        w.LOC.PORCMAXSAL = 0.75;
        w.wHrsMes = 105;
        w.w_Base_V = 4'000'000;
        w.wVlrPrm = c.bonuses;
        GLO.W_VLR_LIQ = 100'000;  // the ordinary withholding, already in the period
        GLO.MLQBASE = 4'000'000;
        GLO.MLQPRO_BASE = 2.5;
        w.VERPRIMAS();
        const double share = *c.prorate ? 0.5 : 1.0;
        EXPECT_NEAR(GLO.W_VLR_LIQ, 100'000 + tax_of(c.taxed) * share, 0.01);
        if (c.taxed > 0) {
            EXPECT_NEAR(w.WbasePrim, c.taxed, 0.01);
            EXPECT_NEAR(GLO.MLQPRO_BASE, tax_of(c.taxed) / c.taxed * 100, 1e-9);
            EXPECT_DOUBLE_EQ(GLO.MLQBASE, c.base);
        } else {
            EXPECT_DOUBLE_EQ(GLO.MLQPRO_BASE, 2.5);
        }
    }
}

// Food tickets against the salary base's cap (310 UVT) and their own (41 UVT a month), with
// a UVT of 40,000: what comes off the ordinary base, and what is recorded net of the month's
// earlier lines (500,000 of pending tickets in the first fortnight; a negative difference a
// refund), the pending value or, with "CtrolTiket" "C", the taxed and untaxed parts.
TEST_F(WithholdingTest, FoodTicketsAgainstTheirCaps) {
    run_kit::put_grouping_entry("RFBT", "0001");
    run_kit::put_grouping_entry("RFTK", "0700");
    run_kit::put_grouping_entry("RFTP", "0701");
    run_kit::put_grouping_entry("RFTS", "0703");
    run_kit::put_grouping_entry("RFTC", "0705");
    for (const auto& [name, value] : {std::pair{"AgrBaseTiket", "RFBT"},
                                      {"AgrupTiket", "RFTK"},
                                      {"Cpt_Tik", "0701"},
                                      {"Dev_Tik", "0702"},
                                      {"Agrup_Tik", "RFTP"},
                                      {"Cpt_TikST", "0703"},
                                      {"Dev_TikST", "0704"},
                                      {"Agrup_TikST", "RFTS"},
                                      {"Cpt_TikCT", "0705"},
                                      {"Dev_TikCT", "0706"},
                                      {"Agrup_TikCT", "RFTC"}})
        variable(name, value);
    run_kit::put_accumulation(kWithholdingEmployee, "0701", "12", "1", 500'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    struct Case {
        const char* name;
        const char* mode;  // "CtrolTiket"
        const char* op;    // "OperTiket"
        bool integral;
        double salary, tickets, off_the_base;
        double pending, refund, taxed, untaxed;  // -1: nothing recorded
    };
    const Case cases[] = {
        {"no ticket handling", "", "", false, 5e6, 1e6, 0, -1, -1, -1, -1},
        {"'N' is none", "N", "", false, 5e6, 1e6, 0, -1, -1, -1, -1},
        {"within both caps", "S", "", false, 5e6, 1e6, 1e6, -1, -1, -1, -1},
        {"on the tickets' cap", "D", "", false, 5e6, 1'640'000, 1'640'000, -1, -1, -1, -1},
        {"above the tickets' cap", "S", "", false, 5e6, 2e6, 1'640'000, 1'140'000, -1, -1, -1},
        {"the excess pending", "S", "+", false, 5e6, 2e6, 1'640'000, -1, 140'000, -1, -1},
        {"a salary above its cap", "S", "", false, 13e6, 1e6, 1e6, 500'000, -1, -1, -1},
        {"... the tickets kept", "S", "+", false, 13e6, 1e6, 0, -1, -1, -1, -1},
        {"on the salary's cap", "S", "", false, 12'400'000, 1e6, 1e6, -1, -1, -1, -1},
        {"an integral salary reduced", "S", "", true, 15e6, 1e6, 1e6, -1, -1, -1, -1},
        {"the parts apart", "C", "", false, 5e6, 2e6, 1'640'000, 1'140'000, -1, 360'000, 1'640'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variable("OperTiket", c.op);
        reset(2);
        line("0001", c.salary);
        line("0700", c.tickets);
        EMP.REL_LABORAL = c.integral ? "INT" : "";
        VSY.REL_SALIN = "INT";
        VSY.PORC_SAL_INT = 30;
        withholding::Lq074 w;
        w.TBC.CTROLTIKET = c.mode;
        w.TBC.FACT_PRES = "S";
        w.TBC.VLRUVT = 40'000;
        w.w_Base_V = 20'000'000;
        w.TICKET();
        EXPECT_DOUBLE_EQ(w.w_Base_V, 20'000'000 - c.off_the_base);
        EXPECT_DOUBLE_EQ(recorded("0701"), c.pending);
        EXPECT_DOUBLE_EQ(recorded("0702"), c.refund);
        EXPECT_DOUBLE_EQ(recorded("0703"), c.taxed);
        EXPECT_DOUBLE_EQ(recorded("0705"), c.untaxed);
        EXPECT_EQ(TBC.CONCEPTO.clip(), kWithholding);
    }
}

// The employer pays the withholding ("LQ:APLICA_GROSSUP" "s" for the employee, an
// allowance paid in the period): procedure 2 at 10 % runs again with the allowance as income
// until the withholding to the peso stops growing, W = 10 % of (5,000,000 + W); the
// withholding and the allowance recorded once each, and so is the exempt income the passes
// recompute; the assumed withholding recorded again under its concept; a refund of the
// month's excess neither grossed up nor assumed.
TEST_F(WithholdingTest, TheGrossUpAndTheAssumedWithholding) {
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET PROCEDIMTO = '2', PORC_RFTE = 10 WHERE EMPLEADO = 'E200'"));
    {
        rt::OpenedHere emv(EMV);
        EMV.clear();
        EMV.EMPLEADO = kWithholdingEmployee;
        EMV.VARIABLE_ = "LQ:APLICA_GROSSUP";
        EMV.DATO = "s";
        ASSERT_TRUE(EMV.add()) << rt::driver_message();
    }
    run_kit::put_grouping_entry("RFAX", "0801");
    run_kit::put_grouping_entry("RFAS", "0820");
    variable("Pm1Ps1", "");
    variable("CptAuxilio", "0800");
    variable("AgrupCptAuxilio", "RFAX");
    variable("CptRtfAsum", "0820");
    variable("AgrupRtfAsum", "RFAS");
    auto count = [](const char* code) {
        long n = 0;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) n += e.CONCEPTO.clip() == code ? 1 : 0;
        return n;
    };
    reset();
    line("0001", 5'000'000, 105);
    line("0801", 1);  // the allowance is paid in the period
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 555'556);
    EXPECT_DOUBLE_EQ(recorded("0800"), 555'556);
    EXPECT_DOUBLE_EQ(recorded("0820"), 555'556);
    EXPECT_EQ(count(kWithholding), 1);
    EXPECT_EQ(count("0800"), 1);
    EXPECT_EQ(count("0820"), 1);

    // With the exempt quarter on: W = 10 % of 75 % of (5,000,000 + W), the exempt income
    // recorded once at the last pass's value.
    variable("MnjTopExc", "");
    variable("Grab_Exento", "0810");
    reset();
    line("0001", 5'000'000, 105);
    line("0801", 1);
    LQ074();
    const double w = recorded(kWithholding);
    EXPECT_NEAR(w, 0.075 * (5'000'000 + w), 1);
    EXPECT_DOUBLE_EQ(recorded("0800"), w);
    EXPECT_EQ(count("0810"), 1);
    EXPECT_NEAR(recorded("0810"), 0.25 * (5'000'000 + w), 1);
    variable("MnjTopExc", "N");
    variable("Grab_Exento", "");

    // No allowance in the period: no gross-up; the assumed withholding still recorded.
    reset();
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded(kWithholding), 500'000);
    EXPECT_DOUBLE_EQ(recorded("0800"), -1);
    EXPECT_DOUBLE_EQ(recorded("0820"), 500'000);
    // Without its grouping, no assumed withholding.
    variable("AgrupRtfAsum", "");
    reset();
    line("0001", 5'000'000, 105);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded("0820"), -1);
    variable("AgrupRtfAsum", "RFAS");

    // The second fortnight refunds what the first withheld in excess: only the refund.
    variable("BuscaMes", "S");
    variable("Campo_2", "0125");
    run_kit::put_accumulation(kWithholdingEmployee, "0001", "12", "1", 5'000'000, 105);
    run_kit::put_accumulation(kWithholdingEmployee, "1100", "12", "1", 1'250'000);
    ASSERT_TRUE(db().exec(
        "UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"));
    reset(2);
    line("0001", 5'000'000, 105);
    line("0801", 1);
    LQ074();
    EXPECT_DOUBLE_EQ(recorded("0125"), 250'000);  // 1,250,000 less 10 % of 10,000,000
    EXPECT_DOUBLE_EQ(recorded("0800"), -1);
    EXPECT_DOUBLE_EQ(recorded("0820"), -1);
    variable("BuscaMes", "");
    variable("Campo_2", "");
}

// The law's examples of procedure 1 on a whole month: pension, solidarity fund and health
// off (their bases capped at 25 minimum wages), the exempt quarter under 790 / 12 UVT, the
// table of the year, to the peso.
TEST_F(WithholdingTest, TheLawsExamplesOfAMonth) {
    variable("MnjTopExc", "");
    variable("Ded_STp", "LQPE");
    variable("Agrup_Cpt_Sl", "LQSL");
    variable("VarAlMes", "S");
    struct Case {
        const char* year;
        double salary, contribution_base, fund_rate, expected;
    };
    const Case cases[] = {
        {"2025", 10'000'000, 10'000'000, 1, 397'878},
        {"2025", 20'000'000, 20'000'000, 1, 2'584'470},  // exempt capped at 3,278,434
        {"2025", 50'000'000, 35'587'500, 2, 12'019'448},
        {"2025", 5'000'000, 5'000'000, 0, -1},         // under 95 UVT: nothing
        {"2026", 10'000'000, 10'000'000, 1, 351'399},  // 130.31 UVT
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + std::to_string(c.salary));
        reset(1, c.year);
        const long y = std::stol(c.year);
        GLO.F_FINAL = make_date(12, 31, y);
        TNM.DIAS_P = 30;
        line("0001", c.salary, 210);
        line("1002", c.contribution_base * 0.04);
        line("1001", c.contribution_base * 0.04);
        if (c.fund_rate > 0) line("0601", c.contribution_base * c.fund_rate / 100);
        LQ074();
        EXPECT_DOUBLE_EQ(recorded(kWithholding), c.expected);
    }
}
