// The contribution arithmetic of the integrated return's lines (bases, rounding, minimums
// and caps), the figures moved into a line with the fund and the solidarity fund, the final
// pass over the lines, the novelty loading, the normal-days line, the choice of the lines to
// split, the novelty dates and the lines of each novelty interval.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/contributions.h"
#include "data/tables/ciu.h"
#include "data/tables/dee.h"
#include "data/tables/dep.h"
#include "data/tables/nvs.h"
#include "data/tables/pais.h"
#include "data/tables/tcot.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "fixture.h"
#include "lines_fixture.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using tosk4_test::Company;
using tosk4_test::Lines;

// ---- The arithmetic ----------------------------------------------------------------------

TEST_F(Lines, TheRoundingFormsOfTheBaseAndTheContribution) {
    struct Case {
        const char* nuev;
        double ibc, base, contribution;
    } cases[] = {
        // To the thousand, a half down; with the upward rounding, to the next peso only.
        {"N", 1234500.00, 1234000, 45200},
        {"N", 1234500.01, 1235000, 45200},
        {"S", 1234500.00, 1234500, 45300},
        {"S", 1234500.01, 1234501, 45300},
    };
    w.P.Tosk4_ParafAjustMin = "N";  // the fund alone: no minimum and no cap
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nuev) + " " + rt::num_text(c.ibc));
        w.P.Autol_NuevRedon = c.nuev;
        w.SERVICIO = "CAJA";
        w.DIAS = 30;
        w.IBC = c.ibc;
        w.CALCULA_IBC();
        EXPECT_DOUBLE_EQ(w.IBCF, c.base);
        // A contribution of 45,250 before its rounding to the hundred.
        w.IBCF = 1131250;
        w.tarifa = 0.04;
        w.REDONDEAR_APOR();
        EXPECT_DOUBLE_EQ(w.COTIZA, c.contribution);
    }
}

TEST_F(Lines, TheCapsByTheirLastDigits) {
    struct Case {
        const char* nuev;
        double cap, rounded;
    } caps[] = {
        {"N", 28470500, 28470000},
        {"N", 28470501, 28470501},
        {"S", 28470500, 28470500},
        // The cap of 2026: last three digits above 500.
        {"N", 43772625, 43772625},
        {"S", 43772625, 43772625},
    };
    for (const Case& c : caps) {
        SCOPED_TRACE(std::string(c.nuev) + " " + rt::num_text(c.cap));
        w.P.Autol_NuevRedon = c.nuev;
        w.SERVICIO = "SALUD";
        w.TOPE_MAX = c.cap;
        w.IBCF = 1000000;
        w.MNJTOPMAX = 0;
        w.VERIFICA_TOPE_MAX();
        EXPECT_DOUBLE_EQ(TOSK4::module_state().TOPEMAX, c.rounded);
        EXPECT_EQ(w.MNJTOPMAX, 0);
        w.IBCF = 50000000;
        w.VERIFICA_TOPE_MAX();
        EXPECT_EQ(w.MNJTOPMAX, 1) << "the base reached the cap";
    }
    // The contribution of the cap at the rate: its last two digits.
    Case contributions[] = {
        {"N", 9111300, 4555600},
        {"S", 9111300, 4555700},
        {"N", 9111302, 4555651},
        {"S", 9111302, 4555651},
    };
    for (const Case& c : contributions) {
        SCOPED_TRACE(std::string(c.nuev) + " " + rt::num_text(c.cap));
        w.P.Autol_NuevRedon = c.nuev;
        w.SERVICIO = "PENSION";
        w.MNJTOPMAX = 1;
        TOSK4::module_state().TOPEMAX = c.cap;
        w.tarifa = 0.5;
        w.APORTE = 9000000;
        w.APORTE_MAX();
        EXPECT_DOUBLE_EQ(w.APORTE, c.rounded);
    }
    // The fund, SENA and ICBF are never capped.
    w.SERVICIO = "CAJA";
    w.APORTE = 9000000;
    w.APORTE_MAX();
    EXPECT_DOUBLE_EQ(w.APORTE, 9000000);
}

TEST_F(Lines, ACapOfZeroCapsNothing) {
    w.P.Autol_NuevRedon = "N";
    w.SERVICIO = "SALUD";
    w.DIAS = 30;
    w.TOPE_MAX = 0;  // as an employee's own amount at or above the cap leaves it
    w.IBC = 2000000;
    w.CALCULA_IBC();
    EXPECT_DOUBLE_EQ(w.IBCF, 2000000);
    EXPECT_EQ(w.MNJTOPMAX, 0);
    w.tarifa = 0.04;
    w.REDONDEAR_APOR();
    EXPECT_DOUBLE_EQ(w.COTIZA, 80000);
    // Nor when an earlier line of the employee had reached a cap.
    w.MNJTOPMAX = 1;
    w.CALCULA_IBC();
    w.REDONDEAR_APOR();
    EXPECT_DOUBLE_EQ(w.COTIZA, 80000);
}

TEST_F(Lines, TheMinimumBase) {
    struct Case {
        double ibc, thousand, minimum, base, ibc_after;
    } cases[] = {
        // Rounded below the minimum but above it unrounded: the unrounded base stays.
        {245400, 245000, 245300, 245400, 245400},
        // Below the minimum both ways: the minimum.
        {245200, 245000, 245300, 245300, 245300},
        {246000, 246000, 245300, 246000, 246000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ibc);
        w.SERVICIO = "SALUD";
        w.TOPE_MAX = 0;
        w.IBC = c.ibc;
        w.SALARIOIBC = c.thousand;
        w.SAL_MIN = w.IBCM = c.minimum;
        w.REDONDEO_MIN_MAX();
        EXPECT_DOUBLE_EQ(w.IBCF, c.base);
        EXPECT_DOUBLE_EQ(w.IBC, c.ibc_after);
    }
}

TEST_F(Lines, TheFundWithoutTheMinimumAdjustment) {
    minimums_from_the_wage();
    w.P.Autol_NuevRedon = "N";
    w.P.Tosk4_ParafAjustMin = "N";
    w.SERVICIO = "CAJA";
    w.DIAS = 30;
    w.TOPE_MAX = 1000000;
    w.IBC = 5000400;
    w.CALCULA_IBC();
    EXPECT_DOUBLE_EQ(w.IBCF, 5000000) << "to the thousand and never capped";
    w.IBC = 100;
    w.CALCULA_IBC();
    EXPECT_DOUBLE_EQ(w.IBCF, 0) << "no minimum";
    w.tarifa = 0.04;
    w.REDONDEAR_APOR();
    EXPECT_DOUBLE_EQ(w.COTIZA, 0) << "no minimum contribution";
    // With the adjustment the fund gets the minimum base of the days.
    w.P.Tosk4_ParafAjustMin = "S";
    w.CALCULA_IBC();
    EXPECT_DOUBLE_EQ(w.IBCF, 1423500);
}

TEST_F(Lines, AHealthLineAtTheMinimumAfterTheCapWasReached) {
    minimums_from_the_wage();
    w.P.Autol_NuevRedon = "S";
    w.SERVICIO = "SALUD";
    w.DIAS = 30;
    w.MNJTOPMAX = 1;
    TOSK4::module_state().TOPEMAX = 100000;
    w.IBCF = 1000000;
    w.tarifa = 0.04;
    w.REDONDEAR_APOR();
    EXPECT_DOUBLE_EQ(w.COTIZA, 57000) << "4 % of the minimum wage, never capped";
    EXPECT_DOUBLE_EQ(w.COTIZA, O_REDMIN("SALUD", "2026", 30, 0, 4));
}

TEST_F(Lines, TheIntegralSalaryAndTheCapOfANovelty) {
    VSY.REL_SALIN = "INT";
    EMP.REL_LABORAL = "INT";
    EMP.FACT_PREST = 30;
    struct Case {
        const char* kind;
        double salary;
    } cases[] = {{"70", 9100000}, {"100", 18571429}, {"N", 13000000}};
    for (const Case& c : cases) {
        w.P.TOSK4_SALARIOINT = c.kind;
        NVS.SALARIO = 13000000;
        w.SALARIONVSINT();
        EXPECT_DOUBLE_EQ(NVS.SALARIO, c.salary) << c.kind;
    }
    EMP.REL_LABORAL = "ORD";
    w.P.TOSK4_SALARIOINT = "70";
    NVS.SALARIO = 13000000;
    w.SALARIONVSINT();
    EXPECT_DOUBLE_EQ(NVS.SALARIO, 13000000) << "not the integral relation";
    VSY.REL_SALIN = "";
    EMP.REL_LABORAL = "";
    w.SALARIONVSINT();
    EXPECT_DOUBLE_EQ(NVS.SALARIO, 13000000) << "a blank relation is none";

    // Above the cap: the salary the rounded cap, the value the cap for the days at the
    // recognised percentage.
    w.P.Autol_NuevRedon = "N";
    w.TOPE_MAX = 28470400;
    w.MNJTOPMAX = 0;
    NVS.SALARIO = 30000000;
    NVS.DIAS = 10;
    NVS.VALOR = 1;
    TOSK4::module_state().CSS_RECONOCE = 68;
    w.TOPE_MAX_SLN();
    EXPECT_DOUBLE_EQ(NVS.SALARIO, 28470000);
    EXPECT_DOUBLE_EQ(NVS.VALOR, 9490000 * 0.68);
    EXPECT_EQ(w.MNJTOPMAX, 1);
    NVS.SALARIO = 2000000;
    NVS.VALOR = 5;
    w.TOPE_MAX_SLN();
    EXPECT_DOUBLE_EQ(NVS.VALOR, 5) << "below the cap";
    EXPECT_DOUBLE_EQ(TOSK4::module_state().TOPEMAX, 0);
}

TEST_F(Lines, NoBaseWithoutItsDaysNorFromANoveltysZeroDays) {
    MUA.EMPLEADO = "E1";
    w.IBCF = 123;
    w.MUAIBC = 1000000;
    w.MUADIAS = 0;
    w.DIAS = 10;
    w.REDONDEAR_();
    EXPECT_DOUBLE_EQ(w.IBC, 0);
    EXPECT_DOUBLE_EQ(w.IBCF, 123) << "the previous line's base stays";
    EXPECT_TRUE(trace_has(" REDONDEAR_ division por cero MUADIAS 0 EMPLEADO E1"));
    w.MUADIAS = 30;
    w.SERVICIO = "CAJA";
    w.P.Tosk4_ParafAjustMin = "N";
    w.P.Autol_NuevRedon = "S";
    w.REDONDEAR_();
    EXPECT_DOUBLE_EQ(w.IBC, 333334) << "1,000,000 / 30 x 10 up to the peso";
}

TEST_F(Lines, TheBaseOfAnIncomeOrRetirementOnlyLine) {
    NVS.clear();
    NVS.COD_NOVEDAD = "ING";
    NVS.DIAS = 10;
    NVS.SALARIO = 2100000;
    w.QNVS.buffer.NVS = NVS.snapshot();
    w.P.Autol_NuevRedon = "S";
    w.P.Tosk4_ParafAjustMin = "N";
    struct Case {
        const char* prorate;
        double variation, base, contribution;
    } cases[] = {{"", 1000, 700000, 28000}, {"V", 1000, 701000, 28100}, {"V", 0, 700000, 28000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prorate) + " " + rt::num_text(c.variation));
        w.P.TOSK4_PropDliIR = c.prorate;
        w.VALORVST = c.variation;
        w.SERVICIO = "CAJA";
        w.tarifa = 0.04;
        w.CALCULA_IBC_IR();
        EXPECT_EQ(w.DIAS, 10);
        EXPECT_EQ(w.COD_NOVEDAD.clip(), "ING");
        EXPECT_DOUBLE_EQ(w.IBCF, c.base) << "the salary / 30 x the days";
        EXPECT_DOUBLE_EQ(w.COTIZA, c.contribution) << "up to the hundred";
    }
}

// ---- The line's contributions --------------------------------------------------------------

TEST_F(Lines, TheFiguresMovedIntoTheLine) {
    MUA.clear();
    MUA.TIPO_NOM = "01";
    MUA.SALARIO = 1000000.75;
    w.DIAS_P = w.DIAS_S = w.DIAS_R = 31;
    w.DIAS_C = 29;
    w.IBCPE = 100;
    w.VALORPE = 16;
    w.SUBCTA_SOLIDARIDAD = 300;
    w.SUBCTA_SUBSISTENCIA = 200;
    w.CAMPO1 = "TIPO2NWNORM_";
    w.APORTES_MUA();
    EXPECT_EQ(MUA.DIAS_PENS, 30);
    EXPECT_EQ(MUA.DIAS_SALUD, 30);
    EXPECT_EQ(MUA.DIAS_ARP, 30);
    EXPECT_EQ(MUA.DIAS_CCF, 29);
    EXPECT_DOUBLE_EQ(MUA.SALARIO, 1000000);
    EXPECT_DOUBLE_EQ(MUA.APOR_SOLIDARIDAD, 500);
    EXPECT_DOUBLE_EQ(MUA.HORASLAB, 29 * 7) << "the line's own payroll type";
    // A payroll type that does not exist: no hours, and one trace line.
    MUA.TIPO_NOM = "99";
    w.APORTES_MUA();
    EXPECT_DOUBLE_EQ(MUA.HORASLAB, 0);
    EXPECT_TRUE(trace_has(" APORTES_MUA tipo de nomina 99 no existe"));
}

TEST_F(Lines, TheTagsTheOperatorAndTheOriginSwitchPartsOff) {
    struct Case {
        const char* previous;  // the tag the buffer holds on entry
        const char* tag;       // the tag of the line being built
        const char* origin;
        const char* kind;
        const char* applies;
        const char* operador;
        double porc_ccf, apor_ccf, apor_sena, hours, porc_salud, porc_arp;
        std::int32_t incapacity;
    } cases[] = {
        {"TIPO2NWNVS_SINARPS", "TIPO2NWNORM_", "", "", "1", "1", 0, 0, 0, 0, 0.04, 0, 5},
        // Operator "2" keeps the risk rate of a line without risk contribution.
        {"TIPO2NWNVS_SINARPS", "TIPO2NWNORM_", "", "", "1", "2", 0, 0, 0, 0, 0.04, 0.00522, 5},
        {"TIPO2NWNVS_ ADDC", "TIPO2NWNORM_", "", "", "1", "1", 0.04, 400, 200, 0, 0.04, 0, 5},
        {"TIPO2NWSLN_", "TIPO2NWNORM_", "", "", "1", "1", 0.04, 400, 200, 0, 0, 0, 5},
        // A tag no builder writes under that name: the test matches nothing.
        {"TIPO2NWSLN_SINARP", "TIPO2NWNORM_", "", "", "1", "1", 0.04, 400, 200, 70, 0.04, 0.00522,
         5},
        // Origin "E": SENA and ICBF off; "TIPO2NWNVS_ ADDS" is not "TIPO2NWNVS_ ADD".
        {"ADDAMA", "TIPO2NWNVS_ ADDS", "E", "S", "1", "1", 0.04, 400, 0, 70, 0.04, 0.00522, 5},
        {"ADDAMA", "TIPO2NWSLN_ ADD", "E", "S", "0", "1", 0, 0, 0, 0, 0.04, 0, 0},
        // A novelty line without parafiscal base; the normal-days line keeps its part.
        {"ADDAMA", "TIPO2NWNVS_SINARPC", "", "", "", "1", 0, 0, 0, 0, 0.04, 0.00522, 5},
        {"ADDAMA", "TIPO2NWNORM_", "", "", "0", "1", 0.04, 400, 200, 70, 0.04, 0.00522, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.previous) + " / " + c.tag + " / " + c.origin + " / " +
                     c.applies + " / " + c.operador);
        MUA.clear();
        MUA.TIPO_NOM = "01";
        MUA.CAMPO1 = c.previous;
        MUA.PORC_CCF = MUA.PORC_SENA = 0.04;
        MUA.PORC_SALUD = 0.04;
        MUA.COTIZ_SALUD = 1;
        MUA.PORC_ARP = 0.00522;
        MUA.DIAS_INCAP = 5;
        w.DIAS_C = 10;
        w.VALORCCF = 400;
        w.VALORSENA = 200;
        w.VALORAR = 0;
        w.VALORSF = 1;
        w.tarifas = 0.04;
        w.CAMPO1 = c.tag;
        w.ORIGEN = c.origin;
        w.TIPONVS = c.kind;
        w.APLI_PAR = c.applies;
        w.OPERADOR = c.operador;
        w.APORTES_MUA();
        EXPECT_DOUBLE_EQ(MUA.PORC_CCF, c.porc_ccf);
        EXPECT_DOUBLE_EQ(MUA.APOR_CCF, c.apor_ccf);
        EXPECT_DOUBLE_EQ(MUA.APOR_SENA, c.apor_sena);
        EXPECT_DOUBLE_EQ(MUA.HORASLAB, c.hours);
        EXPECT_DOUBLE_EQ(MUA.PORC_SALUD, c.porc_salud);
        EXPECT_DOUBLE_EQ(MUA.PORC_ARP, c.porc_arp);
        EXPECT_EQ(MUA.DIAS_INCAP, c.incapacity);
    }
}

TEST_F(Lines, TheExonerationByContributorTypeAndCeiling) {
    struct Case {
        const char* type;
        double base;
        const char* applies;
        std::int32_t exonerated;
    } cases[] = {
        {"12", 1000000, "S", 0},  {"19", 1000000, "S", 0},  {"20", 1000000, "S", 0},
        {"01", 14235000, "S", 1}, {"01", 14235001, "S", 0}, {"01", 1000000, "N", 0},
    };
    w.TOPE_CREE = 14235000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + rt::num_text(c.base));
        MUA.clear();
        MUA.COD_TIPO = c.type;
        MUA.VALOR_CREE = c.base;
        MUA.IBC_SALUD = c.base;
        MUA.IBC_CCF = c.base;
        w.P.Tosk_Aplica_CREE = c.applies;
        w.EXONERADO();
        EXPECT_EQ(w.EXON, c.exonerated);
    }
}

TEST_F(Lines, TheSolidarityFund) {
    // Thousandths of a per cent by the monthly pension base in minimum wages.
    TIM.open();
    TIM.clear();
    TIM.CLASE_TIMP = "FS";
    TIM.LIMITE_INF = 4;
    TIM.LIMITE_SUP = 16;
    TIM.VAR_IMP_02 = 500;
    TIM.VAR_IMP_03 = 250;
    ASSERT_TRUE(TIM.add()) << rt::driver_message();
    EMP.EMPLEADO = "E1";
    w.P.Autol_NuevRedon = "N";
    w.TablaFndOrg = "FS";
    w.SUBCTA_SOLID = 80000;
    w.IBCPENSION = 8000000;  // 5.6 minimum wages
    w.IBCPE = 6123456;       // the line's base
    w.DIAS = 22;
    w.SOLIDARIDAD();
    EXPECT_DOUBLE_EQ(w.SUBCTA_SOLIDARIDAD, 30600) << "0.5 % to the hundred";
    EXPECT_DOUBLE_EQ(w.SUBCTA_SUBSISTENCIA, 15300);
    // A base outside the table's brackets: nothing.
    w.IBCPENSION = 1423500;
    w.SOLIDARIDAD();
    EXPECT_DOUBLE_EQ(w.SUBCTA_SOLIDARIDAD, 0);
    // Without a table the month's parts prorated by days.
    w.TablaFndOrg = "";
    MUA.SUBCTA_SOLIDARIDAD = 80000;
    MUA.SUBCTA_SUBSISTENCIA = 40000;
    MUA.DIAS_PENS = 30;
    w.SOLIDARIDAD();
    EXPECT_DOUBLE_EQ(w.SUBCTA_SOLIDARIDAD, 58700);
    EXPECT_DOUBLE_EQ(w.SUBCTA_SUBSISTENCIA, 29300);
    MUA.DIAS_PENS = 0;
    w.SOLIDARIDAD();
    EXPECT_DOUBLE_EQ(w.SUBCTA_SOLIDARIDAD, 0);
    EXPECT_TRUE(trace_has(" SOLIDARIDAD division por cero EMPLEADO E1"));
    // A base line without a solidarity part: nothing on any line.
    MUA.DIAS_PENS = 30;
    w.SUBCTA_SOLID = 0;
    w.SOLIDARIDAD();
    EXPECT_DOUBLE_EQ(w.SUBCTA_SOLIDARIDAD, 0);
    EXPECT_DOUBLE_EQ(w.SUBCTA_SUBSISTENCIA, 0);
}

TEST_F(Lines, TheLaw2381FundTableFromItsPeriod) {
    w.P.Autol_AplicaLey2381 = "S";
    w.P.Autol_TablaLey2381 = "L2381";
    w.P.Autol_PeriodoLey2381 = "202507";
    w.TablaFndOrg = "FS";
    for (const auto& [code, mark] : {std::pair{"E1", "1"}, {"E2", "0"}}) {
        w.QESE.buffer = TOSK4::QeseEntry{};
        w.QESE.buffer.EMPLEADO = code;
        w.QESE.buffer.MNJACAI = mark;
        w.QESE.add();
    }
    struct Case {
        const char* month;
        const char* employee;
        const char* table;
    } cases[] = {{"06", "E1", "FS"}, {"07", "E1", "L2381"}, {"07", "E2", "FS"}, {"07", "E9", "FS"}};
    TOSK4::VAR.ANO_A = "2025";
    for (const Case& c : cases) {
        TOSK4::VAR.MES_M = c.month;
        EMP.EMPLEADO = c.employee;
        w.TABLA_LEY2381();
        EXPECT_EQ(w.TABLAFND.clip(), c.table) << c.month << " " << c.employee;
    }
}

// ---- The final pass --------------------------------------------------------------------------

TEST_F(Lines, TheFinalPassTreatsTheSelectionsLinesOnly) {
    in_selection("E1");
    in_selection("E2");
    employee("E3");
    const std::int32_t e1 = line("E1"), e2 = line("E2"), e3 = line("E3");
    // A re-generation of one employee.
    w.INDRELIQUIDA = "1";
    w.EMPLEADORLQ = "E1";
    w.FIN_ACTUALICE_MUA();
    read(e1);
    EXPECT_EQ(MUA.CAMPO3.clip(), "1");
    read(e2);
    EXPECT_EQ(MUA.CAMPO3.clip(), "");
    w.INDRELIQUIDA = "0";
    w.FIN_ACTUALICE_MUA();
    read(e2);
    EXPECT_EQ(MUA.CAMPO3.clip(), "1");
    read(e3);
    EXPECT_EQ(MUA.CAMPO3.clip(), "") << "outside the selection: neither changed nor written";
}

TEST_F(Lines, TheFinalPassRules) {
    struct Case {
        const char* name;
        std::function<void()> fill;
        std::function<void()> check;
    };
    // Born in Bogotá, working abroad.
    PAIS.open();
    for (const auto& [country, local] : {std::pair{"CO", 1}, {"US", 0}}) {
        PAIS.clear();
        PAIS.PAIS = country;
        PAIS.IDLOCAL = static_cast<std::uint8_t>(local);
        ASSERT_TRUE(PAIS.add()) << rt::driver_message();
    }
    DEP.open();
    CIU.open();
    for (const auto& [city, dpto, country] :
         {std::tuple{"11001", "11", "CO"}, std::tuple{"99001", "99", "US"}}) {
        DEP.clear();
        DEP.DPTO = dpto;
        DEP.PAIS = country;
        ASSERT_TRUE(DEP.add()) << rt::driver_message();
        CIU.clear();
        CIU.CIUDAD = city;
        CIU.DPTO = dpto;
        ASSERT_TRUE(CIU.add()) << rt::driver_message();
    }
    const double cap = 25 * 1423500.0;
    Case cases[] = {
        // A normal-days line: "ADDAMA" holds "ADD", the mark of an added line.
        {"a fund with SENA but no SENA rate",
         [] {
             MUA.CAMPO1 = "TIPO2NWNORM_";
             MUA.APOR_CCF = 400;
             MUA.PORC_CCF = 0.04;
             MUA.APOR_SENA = 200;
             MUA.APOR_ICBF = 300;
             MUA.DIAS_CCF = 30;
             MUA.DIAS_ARP = 30;
         },
         [] {
             EXPECT_DOUBLE_EQ(MUA.PORC_SENA, 0.02);
             EXPECT_DOUBLE_EQ(MUA.PORC_ICBF, 0.03);
             EXPECT_DOUBLE_EQ(MUA.HORASLAB, 210);
             EXPECT_EQ(MUA.CDG_CCF.clip(), "CF01") << "the employee's fund";
         }},
        {"no SENA",
         [] {
             MUA.CAMPO1 = "TIPO2NWNORM_";
             MUA.APOR_CCF = 400;
             MUA.PORC_CCF = 0.04;
         },
         [] {
             EXPECT_DOUBLE_EQ(MUA.PORC_SENA, 0);
             EXPECT_DOUBLE_EQ(MUA.PORC_ICBF, 0);
         }},
        {"operator 2 with a suspension",
         [] {
             MUA.SLN = "X";
             MUA.DIAS_CCF = 28;
             MUA.DIAS_ARP = 28;
             MUA.COTIZ_ARP = 8600;
             MUA.PORC_ARP = 0.00522;
         },
         [] {
             EXPECT_DOUBLE_EQ(MUA.COTIZ_ARP, 0);
             EXPECT_DOUBLE_EQ(MUA.PORC_ARP, 0);
             EXPECT_DOUBLE_EQ(MUA.HORASLAB, 0);
         }},
        {"working abroad",
         [] {
             MUA.EMPLEADO = "E2";
             MUA.IBC_SALUD = 1000000;
             MUA.DIAS_SALUD = 30;
             MUA.COTIZ_SALUD = 40000;
         },
         [] {
             EXPECT_DOUBLE_EQ(MUA.IBC_SALUD, 0);
             EXPECT_EQ(MUA.DIAS_SALUD, 0);
             EXPECT_DOUBLE_EQ(MUA.COTIZ_SALUD, 0);
         }},
        {"a salary at the cap",
         [cap] {
             MUA.SALARIO = cap;
             MUA.DIAS_SALUD = 30;
         },
         [] { EXPECT_EQ(MUA.VST.clip(), "X"); }},
        {"a salary at the cap on vacation",
         [cap] {
             MUA.SALARIO = cap;
             MUA.VAC = "X";
         },
         [] { EXPECT_EQ(MUA.VST.clip(), ""); }},
        {"a pensioner with a solidarity contribution and no sub-account",
         [] {
             MUA.PENSIONADO = "1";
             MUA.DIAS_PENS = 20;
             MUA.APOR_SOLIDARIDAD = 10000;
         },
         [] { EXPECT_DOUBLE_EQ(MUA.VALOR2, 30); }},
        {"an apprentice",
         [] {
             MUA.TIPO_COTIZANTE = "12";
             MUA.APOR_CCF = 400;
             MUA.PORC_CCF = 0.04;
             MUA.IBC_CCF = 10000;
             MUA.APOR_SENA = 200;
             MUA.DIAS_CCF = 30;
             MUA.DIAS_ARP = 30;
             MUA.VST = "X";
         },
         [] {
             EXPECT_DOUBLE_EQ(MUA.APOR_CCF, 0);
             EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 0);
             EXPECT_DOUBLE_EQ(MUA.APOR_SENA, 0);
             EXPECT_EQ(MUA.DIAS_CCF, 0);
             EXPECT_EQ(MUA.COD_CCF.clip(), "");
             EXPECT_EQ(MUA.VST.clip(), "");
         }},
        {"a payroll type that does not exist",
         [] {
             MUA.TIPO_NOM = "99";
             MUA.DIAS_CCF = 30;
             MUA.DIAS_ARP = 30;
         },
         [] { EXPECT_DOUBLE_EQ(MUA.HORASLAB, 0); }},
        {"operator 6 without ICBF",
         [] {
             MUA.IBC_CCF = 9000;
             MUA.IBC_OTROPAR = 9000;
             MUA.APOR_CCF = 400;
             MUA.APOR_SENA = 200;
         },
         [] { EXPECT_DOUBLE_EQ(MUA.IBC_OTROPAR, 0); }},
        {"operator 4",
         [] {
             MUA.IBC_CCF = 9000;
             MUA.ORIGEN = "E";
         },
         [] { EXPECT_DOUBLE_EQ(MUA.IBC_OTROPAR, 9000); }},
        {"another parafiscal handled, without SENA",
         [] {
             MUA.IBC_CCF = 9000;
             MUA.IBC_OTROPAR = 9000;
         },
         [] { EXPECT_DOUBLE_EQ(MUA.IBC_OTROPAR, 0); }},
        {"a type missing from TCOT",
         [] {
             MUA.TIPO_COTIZANTE = "77";
             MUA.CAMPO1 = "TIPO2NWNORM_";
             MUA.APOR_CCF = 400;
             MUA.PORC_SENA = 0.02;
             MUA.APOR_SENA = 200;
         },
         [] { EXPECT_DOUBLE_EQ(MUA.PORC_SENA, 0.02) << "the rates the loop gave it"; }},
    };
    in_selection("E1");
    in_selection("E2");
    EMP.open();
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET CDG_CCF = 'CF01', CIUDAD_N = '11001', "
                  "CIUDAD_TRABAJA = '11001'"));
    ASSERT_TRUE(db().exec("UPDATE EMP SET CIUDAD_TRABAJA = '99001' WHERE EMPLEADO = 'E2'"));
    w.P.TOSK4_SAL_MAXIMO = "S";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
        const std::string name = c.name;
        w.P.Tosk4_Operador = name == "operator 2 with a suspension" ? "2"
                             : name == "operator 6 without ICBF"    ? "6"
                             : name == "operator 4"                 ? "4"
                                                                    : "1";
        w.P.Tosk4_MnjOtroPar = name == "another parafiscal handled, without SENA" ? "S" : "N";
        const std::int32_t id = line("E1", c.fill);
        w.FIN_ACTUALICE_MUA();
        read(id);
        EXPECT_EQ(MUA.CAMPO3.clip(), "1");
        c.check();
    }
    EXPECT_TRUE(trace_has("     TABLA TCOT NO EXISTE PARA MUA:EMPLEADO E1 MUA:TIPO_COTIZANTE 77"));
    EXPECT_EQ(trace_count(" FIN_ACTUALICE_MUA tipo de nomina 99 no existe EMPLEADO E1"), 1);
}

// ---- The novelties and the normal-days line --------------------------------------------------

TEST_F(Lines, TheNoveltiesOfTheLineByKind) {
    struct Case {
        const char* name;
        const char* kind;
        const char* letter;
        std::int32_t days;
        double salary, value;
        const char* applies;
        const char* type;
        std::int32_t recognised, recognised_pension;
        double entry_value, parafiscal_value;
        const char* carries;
        const char* pension_share = "";  // the year's share of the leave's salary on pension
    } cases[] = {
        // Recognised at 68 %: the value grossed up, against the proportional salary; with no
        // share of the year, no pension on the leave's days.
        {"suspension", "SLN", "", 2, 1750905, 79374, "VL", "S", 68, 0, 116727, 116727, "0"},
        {"suspension at 100 %", "SLN", "E", 1, 2100000, 70000, "VL", "S", 100, 75, 70000, 70000,
         "0"},
        {"suspension, employer's pension", "SLN", "", 2, 1750905, 0, "VL", "S", 68, 75, 116727,
         116727, "0", "75"},
        {"suspension, whole pension", "SLN", "", 2, 1750905, 0, "VL", "S", 68, 100, 116727, 116727,
         "0", "100"},
        {"suspension, no pension", "SLN", "", 2, 1750905, 0, "VL", "S", 68, 0, 116727, 116727, "0",
         "0"},
        {"suspension, share out of range", "SLN", "", 2, 1750905, 0, "VL", "S", 68, 0, 116727,
         116727, "0", "120"},
        {"suspension at 100 %, no pension", "SLN", "E", 1, 2100000, 70000, "VL", "S", 100, 75,
         70000, 70000, "0", "0"},
        // The carried illness value for its days.
        {"incapacity", "IGE", "", 3, 1900000, 190000, "VL", "I", 0, 100, 190000, 300000, "0"},
        {"vacation", "VAC", "", 8, 2800000, 746667, "VL", "V", 0, 100, 746667, 746667, "1"},
        {"paid leave", "VAC", "L", 2, 1500000, 100000, "VL", "L", 0, 100, 100000, 120000, "1"},
        {"paid leave not bearing", "VAC", "L", 2, 1500000, 100000, "V", "L", 0, 100, 100000, 100000,
         "0"},
    };
    in_selection("E1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM NVS"));
        ASSERT_TRUE(db().exec("DELETE FROM VSV WHERE IDVARIABLE = 'Autol:SLNPension'"));
        if (*c.pension_share) {
            ASSERT_TRUE(db().exec(
                "INSERT INTO VSV (IDVARIABLE, RELACION, ARGUMENTO, DESCRIPCION, TP_VARIABLE, "
                "DATO, DATO_DF, PROCESO) VALUES ('Autol:SLNPension', 'No', 'No', 'Porcentaje', "
                "'Numerica', '" +
                std::string(c.pension_share) + "', '', '')"));
        }
        GLO.QVSV.free();
        novelty("E1", c.kind, make_date(12, 9, 2026), c.days, c.salary, c.value, "SA", c.letter);
        // The same novelty in another branch and another calendar is not read.
        novelty("E1", c.kind, make_date(12, 20, 2026), c.days, c.salary, c.value, "SA", c.letter,
                december, "S2");
        novelty("E1", c.kind, make_date(12, 22, 2026), c.days, c.salary, c.value, "SA", c.letter,
                december + 100);
        w.P.Tosk4_NovApliPar = c.applies;
        w.P.TOSK4_RespSalNVS = "N";
        w.OPERADOR = "3";
        w.VALORIGE = 300000;
        w.DIASIGE = 3;
        w.VALORLIC = 120000;
        w.DIASLIC = 2;
        w.VALORVACT = 0;
        MUA.clear();
        MUA.EMPLEADO = "E1";
        MUA.SUCURSAL = "S1";
        w.GRABAR_QSLN();
        ASSERT_EQ(w.QSLN.records(), 1);
        w.QSLN.get(1);
        NVS.restore(w.QSLN.buffer.NVS);
        EXPECT_EQ(w.QSLN.buffer.TIPO_NVS.clip(), c.type);
        EXPECT_EQ(w.QSLN.buffer.RECONOCE, c.recognised);
        EXPECT_EQ(w.QSLN.buffer.RECONOCEP, c.recognised_pension);
        EXPECT_DOUBLE_EQ(NVS.VALOR, c.entry_value);
        EXPECT_DOUBLE_EQ(w.QSLN.buffer.VALOR_PAR, c.parafiscal_value);
        EXPECT_EQ(w.QSLN.buffer.APLI_PAR.clip(), c.carries);
        EXPECT_EQ(w.QSLN.buffer.FFINAL, make_date(12, 9, 2026).day_number() + c.days - 1);
        EXPECT_EQ(w.DIA_SLN + w.DIA_OTR, c.days);
        EXPECT_DOUBLE_EQ(w.VAL_SLN + w.VAL_OTR, c.entry_value);
        EXPECT_DOUBLE_EQ(w.VAL_PAR, std::string(c.carries) == "1" ? c.parafiscal_value : 0);
    }
}

TEST_F(Lines, TheNormalDaysLine) {
    struct Case {
        const char* name;
        const char* nuev;
        const char* operador;
        double health, salary, novelties;
        double base;         // the base of the days, which the risk part takes
        double health_base;  // after the health rounding (to the thousand without "S")
    } cases[] = {
        // Within 100 of the proportional basic salary (601 / 30 x 15 = 300.5, raised to 301).
        {"raised to the proportional basic", "S", "1", 1250, 601, 1000, 301, 301},
        {"more than 100 below it", "S", "1", 1200, 601, 1000, 200, 200},
        // Half a peso goes down without the upward rounding.
        {"a half down", "N", "3", 1100.5, 601, 1000, 100, 0},
        {"a half up", "S", "3", 1100.5, 601, 1000, 101, 101},
    };
    in_selection("E1");
    TOSK4::VAR.ANO_A = "2010";  // a year without minimums: the small figures stay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t id = line("E1", [&] {
            MUA.DIAS_SALUD = MUA.DIAS_PENS = MUA.DIAS_ARP = 30;
            MUA.IBC_SALUD = MUA.IBC_PENSION = c.health;
            MUA.IBC_ARP = 5000;
            MUA.SALARIO = c.salary;
            MUA.PORC_SALUD = 0.04;
            MUA.PORC_PENSION = 0.16;
            MUA.SLN = "X";
        });
        read(id);
        w.P.Autol_NuevRedon = c.nuev;
        w.OPERADOR = c.operador;
        w.DIA_TOT = 15;
        w.VAL_TOT = c.novelties;
        w.VAL_PAR = 0;
        TOSK4::module_state().TIPOREG = 1;
        w.DIAS_NORMALES();
        read(id);
        EXPECT_DOUBLE_EQ(MUA.IBC_ARP, c.base);
        EXPECT_DOUBLE_EQ(MUA.IBC_SALUD, c.health_base);
        EXPECT_DOUBLE_EQ(MUA.IBC_PENSION, c.health_base) << "the health base of the normal days";
        EXPECT_EQ(MUA.DIAS_SALUD, 15);
        EXPECT_EQ(MUA.CAMPO1.clip(), "TIPO2NWNORM_");
        EXPECT_EQ(MUA.CAMPO2.clip(), "1");
        EXPECT_EQ(MUA.SLN.clip(), "") << "the novelty indicators cleared";
        EXPECT_EQ(MUA.DIAS_ARP, 30) << "the risk days of the line";
    }
    // Novelties covering the month: the row is left to the novelty lines.
    const std::int32_t id = line("E1", [] {
        MUA.DIAS_SALUD = 30;
        MUA.IBC_SALUD = 1000000;
        MUA.IBC_CCF = 900000;
        MUA.SLN = "X";
    });
    read(id);
    w.DIA_TOT = 30;
    w.VAL_TOT = 800000;
    w.VAL_PAR = 100;
    w.VAL_PAR1 = 100;
    w.DIAS_NORMALES();
    EXPECT_EQ(w.SLN_SARP, 1);
    EXPECT_DOUBLE_EQ(w.VSTSINARL, 200000);
    EXPECT_DOUBLE_EQ(w.VAL_PAR, 900000) << "raised to the line's fund base";
    EXPECT_DOUBLE_EQ(w.VAL_PAR1, 900000);
    read(id);
    EXPECT_EQ(MUA.CAMPO1.clip(), "ADDAMA") << "not rewritten";
}

// ---- The lines split --------------------------------------------------------------------------

TEST_F(Lines, TheLinesChosenForTheSplit) {
    for (const char* e : {"E1", "E2", "E3", "E4", "E5"}) in_selection(e);
    line("E1", [] { MUA.VSP = "X"; });
    line(
        "E1", [] { MUA.VST = "X"; }, "S2");
    line("E2", [] { MUA.VAC = "L"; });
    line("E3", [] {
        MUA.SLN = "X";
        MUA.COD_TIPO = "55";
    });
    line("E4", [] {
        MUA.SLN = "X";
        MUA.COD_TIPO = "56";
    });
    line("E5", [] { MUA.DIAS_INCAP = 2; });
    employee("E9");
    line("E9", [] { MUA.SLN = "X"; });  // not of the selection
    w.DEBUG = 1;
    w.INICIA_DOBLE_LINEA();
    const auto walked = [&](const char* e) {
        return trace_count(std::string(" INICIA_DOBLE_LINEA EMPLEADO ") + e + " ");
    };
    EXPECT_EQ(walked("E1"), 0) << "VSP or VST only";
    EXPECT_EQ(walked("E2"), 1) << "a paid leave";
    EXPECT_EQ(walked("E3"), 0);
    EXPECT_EQ(walked("E4"), 0);
    EXPECT_EQ(walked("E5"), 1) << "incapacity days";
    EXPECT_EQ(walked("E9"), 0);
}

TEST_F(Lines, TheEmployeesOwnAmountLowersTheCap) {
    in_selection("E1");
    in_selection("E2");
    ASSERT_TRUE(db().exec("UPDATE EMP SET VAR_TRA_03 = 200 WHERE EMPLEADO = 'E1'"));
    w.P.Tosk4_ValidaTopEMP = "S";
    w.P.Tosk4_NroVarEMP = "3";
    struct Case {
        const char* number;
        double variable, cap;
    } cases[] = {{"3", 200, 100}, {"3", 350, 0}, {"0", 200, 300}, {"", 200, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + rt::num_text(c.variable));
        ASSERT_TRUE(db().exec("UPDATE EMP SET VAR_TRA_03 = " + rt::num_text(c.variable) +
                              " WHERE EMPLEADO = 'E1'"));
        w.P.Tosk4_NroVarEMP = c.number;
        ASSERT_TRUE(w.get_emp("E2"));  // another employee in the buffer
        MUA.clear();
        MUA.EMPLEADO = "E1";
        w.TOPE_MAX = 300;
        w.validaTopEMP();
        EXPECT_DOUBLE_EQ(w.TOPE_MAX, c.cap);
    }
    // Two lines of one employee in two branches: each from the run's cap.
    ASSERT_TRUE(db().exec("UPDATE EMP SET VAR_TRA_03 = 200 WHERE EMPLEADO = 'E1'"));
    w.P.Tosk4_NroVarEMP = "3";
    w.TOPE_MAX2 = 300;
    line("E1", [] { MUA.SLN = "X"; });
    line(
        "E1", [] { MUA.SLN = "X"; }, "S2");
    w.DEBUG = 1;
    w.INICIA_DOBLE_LINEA();
    EXPECT_EQ(trace_count(" validaTopEMP Tosk4:NroVarEMP 3 variable 200 LOC:TOPE_MAX antes 300 "
                          "despues 100"),
              2);
}

// ---- The novelty dates ------------------------------------------------------------------------

TEST_F(Lines, TheNoveltyDatesOfTheLines) {
    for (const char* e : {"E1", "E2", "E3", "E4", "E5"}) in_selection(e);
    in_selection("e6");
    const std::int32_t july = calendar("2026", "07");
    const std::int32_t other = calendar("2026", "07", "", "N");
    TOSK4::VAR.MES_M = "07";
    TOSK4::VAR.CNSCAT = july;
    const rt::Date day = make_date(7, 12, 2026);
    novelty("E1", "ING", day, 0, 0, 0, "SA", "", july);
    novelty("E2", "RET", day, 0, 0, 0, "SA", "", july);
    novelty("E3", "VCT", day, 0, 0, 0, "SA", "", july);
    novelty("E4", "VSP", day, 0, 0, 0, "SA", "", other);
    novelty("E4", "ING", make_date(7, 3, 2026), 0, 0, 0, "SA", "", other);
    novelty("E5", "ING", make_date(7, 21, 2026), 0, 0, 0, "PE", "", july);
    novelty("e6", "RET", make_date(7, 11, 2026), 0, 0, 0, "SA", "", july);
    const auto of_july = [july](const std::function<void()>& more) {
        return [july, more] {
            MUA.PER_APO = "202607";
            MUA.CNSCAT = july;
            if (more) more();
        };
    };
    const std::int32_t e1 = line("E1", of_july([] { MUA.RET = "X"; }));  // no income marked
    const std::int32_t e2 = line("E2", of_july([] { MUA.RET = "P"; }));
    const std::int32_t e3 = line("E3", of_july([] { MUA.ING = "X"; }));  // VCT blank
    const std::int32_t e4 = line("E4", of_july([] {
                                     MUA.VSP = "X";
                                     MUA.ING = "X";
                                 }));
    const std::int32_t e5 = line("E5", of_july([] { MUA.ING = "X"; }));
    const std::int32_t e6 = line("e6", of_july([] {
                                     MUA.RET = "X";
                                     MUA.IBC_CCF = 700;
                                 }));
    w.LLENAR_FECHAS();
    read(e1);
    EXPECT_EQ(MUA.FECHA_INGRESO.clip(), "");
    read(e2);
    EXPECT_EQ(MUA.FECHA_RETIRO.clip(), "") << "only a retirement marked X";
    read(e3);
    EXPECT_EQ(MUA.FINI_VCT.clip(), "2026-07-12");
    EXPECT_EQ(MUA.FFIN_VCT.clip(), "2026-07-30");
    read(e4);
    EXPECT_EQ(MUA.FECHA_VSP.clip(), "") << "a salary variation of another calendar";
    EXPECT_EQ(MUA.FECHA_INGRESO.clip(), "2026-07-03") << "an income of another calendar";
    read(e5);
    EXPECT_EQ(MUA.FECHA_INGRESO.clip(), "2026-07-21") << "only under a pension service";
    read(e6);
    EXPECT_EQ(MUA.FECHA_RETIRO.clip(), "2026-07-11") << "a code in lower case";
    EXPECT_DOUBLE_EQ(MUA.IBC_OTROPAR, 700);
}

// ---- Failed rewrites ---------------------------------------------------------------------------

TEST_F(Lines, AFailedRewriteIsTracedAndCountedAndTheOthersGoOn) {
    in_selection("E1");
    in_selection("E2");
    novelty("E1", "RET", make_date(12, 11, 2026), 0, 0, 0);
    novelty("E2", "RET", make_date(12, 12, 2026), 0, 0, 0);
    const std::int32_t e1 = line("E1", [] { MUA.RET = "X"; });
    const std::int32_t e2 = line("E2", [] { MUA.RET = "X"; });
    ASSERT_TRUE(testkit::refuse_writes("MUA", "UPDATE", "disco lleno", "NEW.EMPLEADO = 'E1'"));
    struct Case {
        const char* routine;
        std::function<void()> run;
    } cases[] = {
        {"LLENAR_FECHAS", [&] { w.LLENAR_FECHAS(); }},
        {"FIN_ACTUALICE_MUA", [&] { w.FIN_ACTUALICE_MUA(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        rt::reset_failure_count();
        c.run();
        EXPECT_EQ(rt::failure_count(), 1);
        EXPECT_EQ(trace_count(std::string(" PUT ") + c.routine), 1);
    }
    read(e1);
    EXPECT_EQ(MUA.FECHA_RETIRO.clip(), "");
    EXPECT_EQ(MUA.CAMPO3.clip(), "");
    read(e2);
    EXPECT_EQ(MUA.FECHA_RETIRO.clip(), "2026-12-12");
    EXPECT_EQ(MUA.CAMPO3.clip(), "1");
}

// ---- The novelty lines ----------------------------------------------------------------------

struct NoveltyLines : Lines {
    std::int32_t base = 0;  // the employee's row

    void SetUp() override {
        Lines::SetUp();
        in_selection("E1");
        TOSK4::VAR.ANO_A = "2010";  // a year without minimums: the figures stay
        w.P.Autol_NuevRedon = "N";
        w.P.Tosk_Aplica_CREE = "N";  // not exonerated unless a case says so
        w.OPERADOR = "3";
        CAT.clear();
        CAT.CNSCAT = december;
        CAT.F_FIN = make_date(12, 31, 2026);
    }
    // The employee's line in the buffer and saved as the split saves it.
    void employee_line(const std::function<void()>& fill = {}) {
        base = line("E1", [&] {
            MUA.DIAS_SALUD = MUA.DIAS_PENS = MUA.DIAS_ARP = 30;
            MUA.DIAS_CCF = 30;
            MUA.IBC_SALUD = MUA.IBC_PENSION = MUA.IBC_ARP = 1000000;
            MUA.IBC_CCF = 1000000;
            MUA.SALARIO = 1000000;
            MUA.PORC_SALUD = 0.125;
            MUA.PORC_PENSION = 0.16;
            MUA.PORC_ARP = 0.00522;
            MUA.PORC_CCF = 0.04;
            MUA.COTIZ_PENSION = 160000;
            if (fill) fill();
        });
        read(base);
        w.SAVMUA = MUA.snapshot();
        w.MUAIBC_SALUD = MUA.IBC_SALUD;
        w.MUAAPORTESENA = MUA.APOR_SENA;
        w.MUAVALOR_CREE = MUA.VALOR_CREE;
        w.MUAAPORTEICBF = MUA.APOR_ICBF;
        w.MUADIAS_CCF = MUA.DIAS_CCF;
        w.MUAAVP = MUA.AVP.str();
        w.MUAPORC_PENSIONOrg = MUA.PORC_PENSION;
        w.MUASUBCTA_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD;
        w.MUASUBCTA_SUBSISTENCIA = MUA.SUBCTA_SUBSISTENCIA;
        w.QSLN.free();
        w.NRONVS = 0;
        w.VAL_PAR = 0;
        w.DIASSLN = 0;
        w.VSTSINARL = 0;
        w.APLICACAJA = "0";
    }
    // One interval of the employee; `fund` when it bears the parafiscal contributions.
    void interval(const char* kind, rt::Date from, std::int32_t days, double value,
                  bool fund = false, std::int32_t reconoce = 100, std::int32_t reconocep = 100,
                  const char* letter = "") {
        NVS.clear();
        NVS.EMPLEADO = "E1";
        NVS.F_INI = from;
        NVS.DIAS = days;
        NVS.VALOR = value;
        NVS.LETRA = letter;
        NVS.TIPO_COTIZANTE = "01";
        w.QSLN.buffer = TOSK4::QslnEntry{};
        w.QSLN.buffer.NVS = NVS.snapshot();
        w.QSLN.buffer.FINICIAL = from.day_number();
        w.QSLN.buffer.TIPO_NVS = kind;
        w.QSLN.buffer.APLI_PAR = fund ? "1" : "";
        w.QSLN.buffer.DIAS_PAR = days;
        w.QSLN.buffer.VALOR_PAR = fund ? value : 0;
        w.QSLN.buffer.RECONOCE = reconoce;
        w.QSLN.buffer.RECONOCEP = reconocep;
        w.QSLN.add();
        if (kind == std::string("S")) w.DIASSLN += days;
        if (fund) {
            ++w.NRONVS;
            w.VAL_PAR += value;
        }
    }
    // The employee's lines: tag, days, health base, rates, contributions, fund and dates.
    std::string lines(const char* columns =
                          "CAMPO1, CAMPO2, DIAS_SALUD, "
                          "CAST(IBC_SALUD AS INTEGER), PORC_SALUD, "
                          "PORC_PENSION, CAST(COTIZ_SALUD AS INTEGER), "
                          "CAST(COTIZ_PENSION AS INTEGER)",
                      const char* format = "{} {} {} {} {} {} {} {}") {
        return testkit::query_joined(
            std::string("SELECT ") + columns + " FROM MUA WHERE EMPLEADO = 'E1' ORDER BY CNSMUA",
            format, "\n", db());
    }
};

TEST_F(NoveltyLines, TheLinesOfTheIntervalsAndTheirBases) {
    struct Case {
        const char* name;
        std::int32_t no_normal_days;  // LOC:SLN_SARP
        bool fund_days;               // the employee's line has its fund days
        std::function<void(NoveltyLines&)> intervals;
        const char* expected;
    } cases[] = {
        // The first rewrites the row with its value and the month's fund, the last takes
        // what is left of the month's health base.
        {"two incapacities over the month", 1, true,
         [](NoveltyLines& t) {
             t.interval("I", make_date(12, 1, 2026), 20, 600000);
             t.interval("I", make_date(12, 21, 2026), 10, 300000);
         },
         "TIPO2NWNVS_SINARPC 2 20 600000 0.125 0.16 75000 96000\n"
         "TIPO2NWNVS_ ADDS 2 10 400000 0.125 0.16 50000 64000"},
        // One interval over the whole month keeps the month's bases and the pension the line
        // has; with the fund its tag says so.
        {"one interval over a month without fund", 1, false,
         [](NoveltyLines& t) { t.interval("I", make_date(12, 1, 2026), 30, 900000); },
         "TIPO2NWNVS_SINARPS 2 30 1000000 0.125 0.16 125000 160000"},
        {"one vacation with the fund over the month", 1, true,
         [](NoveltyLines& t) { t.interval("V", make_date(12, 1, 2026), 30, 900000, true); },
         "TIPO2NWNVS_SINARPC 2 30 1000000 0.125 0.16 125000 160000"},
        // An unpaid leave over the month: the pension the year's share gives its days.
        {"an unpaid leave over the month, pension not due", 1, false,
         [](NoveltyLines& t) {
             t.interval("S", make_date(12, 1, 2026), 30, 1000000, false, 100, 0);
         },
         "TIPO2NWSLN_SINARP 2 30 1000000 0.125 0.0 125000 0"},
        {"an unpaid leave over the month, the employer's pension", 1, false,
         [](NoveltyLines& t) {
             t.interval("S", make_date(12, 1, 2026), 30, 1000000, false, 100, 75);
         },
         "TIPO2NWSLN_SINARP 2 30 1000000 0.125 0.12 125000 120000"},
        // With normal days every interval is added; the row stays as the normal days left
        // it. Out of date order in the queue, the lines come by date.
        {"three intervals beside normal days, out of order", 0, true,
         [](NoveltyLines& t) {
             t.interval("I", make_date(12, 20, 2026), 2, 60000);
             t.interval("V", make_date(12, 5, 2026), 3, 90000);
             t.interval("S", make_date(12, 10, 2026), 1, 30000, false, 0);
         },
         "ADDAMA  30 1000000 0.125 0.16 0 160000\n"
         "TIPO2NWNVS_ ADDS 2 3 90000 0.125 0.16 11200 14400\n"
         "TIPO2NWSLN_ ADD 2 1 30000 0.085 0.16 2500 4800\n"
         "TIPO2NWNVS_ ADDS 2 2 60000 0.125 0.16 7500 9600"},
        // The first by date rewrites the row, whatever the order of the queue.
        {"the earlier interval rewrites the row", 1, true,
         [](NoveltyLines& t) {
             t.interval("I", make_date(12, 16, 2026), 15, 500000);
             t.interval("V", make_date(12, 1, 2026), 15, 500000);
         },
         "TIPO2NWNVS_SINARPC 2 15 500000 0.125 0.16 62500 80000\n"
         "TIPO2NWNVS_ ADDS 2 15 500000 0.125 0.16 62500 80000"},
        // An interval without days gets no line.
        {"no days", 0, true,
         [](NoveltyLines& t) { t.interval("I", make_date(12, 1, 2026), 0, 100); },
         "ADDAMA  30 1000000 0.125 0.16 0 160000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
        employee_line([&] {
            if (!c.fund_days) MUA.DIAS_CCF = 0;
        });
        c.intervals(*this);
        w.SLN_SARP = c.no_normal_days;
        w.LEER_QSLN();
        EXPECT_EQ(lines(), c.expected);
    }
}

TEST_F(NoveltyLines, TheSuspensionsRatesByWhatIsRecognised) {
    struct Case {
        const char* name;
        bool exonerated;
        std::int32_t reconoce, reconocep;
        const char* expected;  // health rate and contribution, pension rate and contribution
                               // (rates in thousandths)
    } cases[] = {
        {"recognised whole", false, 100, 100, "125 12500 160 16000"},
        {"health not recognised", false, 0, 100, "85 8500 160 16000"},
        {"pension at 75", false, 100, 75, "125 12500 120 12000"},
        {"pension not due", false, 100, 0, "125 12500 0 0"},
        {"exonerated, nothing due", true, 0, 0, "0 0 0 0"},
        {"exonerated, recognised", true, 100, 100, "40 4000 160 16000"},
        {"exonerated, not recognised: no health", true, 0, 100, "0 0 160 16000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
        w.P.Tosk_Aplica_CREE = c.exonerated ? "S" : "N";
        w.TOPE_CREE = 1e9;
        employee_line([&] {
            if (c.exonerated) MUA.IBC_CCF = 0;
        });
        interval("S", make_date(12, 10, 2026), 3, 100000, false, c.reconoce, c.reconocep);
        w.SLN_SARP = 0;
        w.LEER_QSLN();
        EXPECT_EQ(
            testkit::query_value(
                "SELECT CAST(PORC_SALUD * 1000 AS INTEGER) || ' ' || CAST(COTIZ_SALUD AS INTEGER) "
                "|| ' ' || CAST(PORC_PENSION * 1000 AS INTEGER) || ' ' || "
                "CAST(COTIZ_PENSION AS INTEGER) FROM MUA WHERE CAMPO1 = "
                "'TIPO2NWSLN_ ADD'",
                db()),
            c.expected);
        // A suspension bears no risk or parafiscal contribution, and no hours.
        EXPECT_EQ(lines("CAST(COTIZ_ARP + APOR_CCF + APOR_SENA + APOR_ICBF AS INTEGER), "
                        "CAST(HORASLAB AS INTEGER), SLN, FINI_SLN, FFIN_SLN",
                        "{} {} {} {} {}"),
                  "0 0   \n0 0 X 2026-12-10 2026-12-12");
    }
}

TEST_F(NoveltyLines, TheFundOnlyWhereTheIntervalBearsIt) {
    employee_line();
    interval("I", make_date(12, 3, 2026), 3, 90000);
    interval("V", make_date(12, 14, 2026), 8, 240000, true);
    w.SLN_SARP = 0;
    w.LEER_QSLN();
    EXPECT_EQ(lines("CAMPO1, DIAS_CCF, CAST(IBC_CCF AS INTEGER), CAST(APOR_CCF AS INTEGER), "
                    "CAST(HORASLAB AS INTEGER), IGE, FINI_IGE, FFIN_IGE, VAC, FINI_VAC, FFIN_VAC",
                    "{}|{} {} {} {}|{} {} {}|{} {} {}"),
              "ADDAMA|30 1000000 0 0|  |  \n"
              "TIPO2NWNVS_ ADDS|0 0 0 0|X 2026-12-03 2026-12-05|  \n"
              "TIPO2NWNVS_ ADDC|8 240000 9600 56|  |X 2026-12-14 2026-12-21");
    EXPECT_DOUBLE_EQ(w.VAL_PAR, 0) << "the fund's value given out, never below 0";
}

TEST_F(NoveltyLines, TheIndicatorsDatesAndVoluntaryContributions) {
    // An interval running past the month ends on its last day; the letters choose the mark;
    // an occupational incapacity counts its days.
    CAT.F_FIN = make_date(6, 30, 2026);
    employee_line([] {
        MUA.AVP = "X";
        MUA.APV_TRABAJADOR = 50000;
    });
    interval("I", make_date(6, 25, 2026), 10, 100000);
    interval("L", make_date(6, 1, 2026), 5, 100000, false, 100, 100, "L");
    interval("P", make_date(6, 6, 2026), 8, 100000, false, 100, 100, "P");
    interval("R", make_date(6, 14, 2026), 8, 100000);
    w.SLN_SARP = 1;
    w.ISLN = 0;
    w.LEER_QSLN();
    EXPECT_EQ(lines("CAMPO1, VAC, LMA, DIAS_INCAP, FINI_IRL, FFIN_IRL, IGE, FINI_IGE, FFIN_IGE, "
                    "CAST(APV_TRABAJADOR AS INTEGER)",
                    "{}|{} {} {} {} {}|{} {} {}|{}"),
              // The first line keeps the voluntary contributions, the others lose them.
              "TIPO2NWNVS_SINARPC|L  0  |  |50000\n"
              "TIPO2NWNVS_ ADDS| P 0  |  |0\n"
              "TIPO2NWNVS_ ADDS|  8 2026-06-14 2026-06-21|  |0\n"
              "TIPO2NWNVS_ ADDS|  0  |X 2026-06-25 2026-06-30|0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(DISTINCT CNSMUA) FROM MUA", db()), "4");
}

TEST_F(NoveltyLines, AFailedAddIsTracedAndCounted) {
    employee_line();
    interval("I", make_date(12, 3, 2026), 3, 90000);
    interval("V", make_date(12, 14, 2026), 8, 240000);
    ASSERT_TRUE(testkit::refuse_writes("MUA", "INSERT", "disco lleno", "NEW.FINI_IGE <> ''"));
    rt::reset_failure_count();
    w.SLN_SARP = 0;
    w.LEER_QSLN();
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(trace_count("    ERROR ADD CONTINUA_CREALINEA_NVS EMPLEADO E1 ERROR "), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA", db()), "2") << "the vacation's";
}

TEST_F(NoveltyLines, TheSalaryVariationMarkOfTheTypesWithoutIt) {
    for (const char* type : {"AS1", "20", "01"}) {
        MUA.clear();
        MUA.TIPO_COTIZANTE = type;
        MUA.VST = "X";
        w.BLANQUEAR_VST();
        EXPECT_EQ(MUA.VST.clip(), type == std::string("01") ? "X" : "") << type;
    }
}

// ---- The dependants' lines ----------------------------------------------------------------

struct DependantLines : Lines {
    void SetUp() override {
        Lines::SetUp();
        DEE.open();
        CAT.clear();
        CAT.CNSCAT = december;
        CAT.ANO = "2026";
        CAT.MES = "12";
    }
    void dependant(const char* employee, const char* document, const char* group, double upc) {
        DEE.clear();
        DEE.EMPLEADO = employee;
        DEE.DOCTO_IDENT = document;
        DEE.GRP_FML = group;
        DEE.VLRUPC = upc;
        ASSERT_TRUE(DEE.add()) << rt::driver_message();
    }
    std::int32_t upc_line(const char* employee, const char* branch = "S1") {
        return line(
            employee,
            [] {
                MUA.VLR_UPC_ADIC = 45000;
                MUA.DIAS_SALUD = MUA.DIAS_PENS = MUA.DIAS_ARP = MUA.DIAS_CCF = 30;
                MUA.IBC_SALUD = MUA.IBC_PENSION = MUA.IBC_ARP = MUA.IBC_CCF = 2000000;
                MUA.COTIZ_SALUD = 80000;
                MUA.COTIZ_PENSION = 320000;
                MUA.APOR_CCF = 80000;
            },
            branch);
    }
    std::string dependants_lines() {
        return testkit::query_joined(
            "SELECT EMPLEADO, SUCURSAL, DOCTO_IDENT, CAMPO2, CAST(VALOR3 AS INTEGER), "
            "CAST(VLR_UPC_ADIC AS INTEGER), DIAS_SALUD, DIAS_PENS, DIAS_ARP, "
            "CAST(IBC_SALUD + IBC_PENSION + IBC_ARP + IBC_CCF + COTIZ_SALUD + COTIZ_PENSION + "
            "APOR_CCF AS INTEGER) FROM MUA WHERE CAMPO1 = 'UPC' ORDER BY EMPLEADO, DOCTO_IDENT",
            "{} {} {} {} {} {} {}/{}/{} {}", "\n", db());
    }
};

TEST_F(DependantLines, OneLinePerDependantWithAnAdditionalCapitation) {
    in_selection("E1");
    in_selection("E2");
    upc_line("E1");
    upc_line("E2", "S2");  // another branch
    upc_line("E3");        // outside the selection
    dependant("E1", "D1", "G1", 30000);
    dependant("E1", "D2", "G2", 15000);
    dependant("E1", "D3", "G3", 0);
    dependant("E2", "D4", "G1", 30000);
    dependant("E3", "D5", "G1", 30000);
    w.SUCMARCADAS = 1;
    w.LISTA = "'S1'";
    w.VERUPC_ADIC();
    const char* expected = "E1 S1 D1 G1 45000 45000 30/0/0 0\nE1 S1 D2 G2 45000 45000 30/0/0 0";
    EXPECT_EQ(dependants_lines(), expected);
    EXPECT_EQ(trace_count(" verupc_adic FILTRO "), 1) << "traced without the debug switch";
    // The dependants' lines carry the value too, but are never taken again.
    ASSERT_TRUE(db().exec("UPDATE MUA SET VLR_UPC_ADIC = 0 WHERE CAMPO1 = 'ADDAMA'"));
    w.VERUPC_ADIC();
    EXPECT_EQ(dependants_lines(), expected);
}

TEST_F(DependantLines, AFailedAddIsTracedCountedAndEndsTheEmployee) {
    in_selection("E1");
    in_selection("E2");
    upc_line("E1");
    upc_line("E2");
    dependant("E1", "D1", "G1", 30000);
    dependant("E1", "D2", "G2", 15000);
    dependant("E2", "D3", "G1", 30000);
    ASSERT_TRUE(testkit::refuse_writes("MUA", "INSERT", "disco lleno", "NEW.DOCTO_IDENT = 'D1'"));
    rt::reset_failure_count();
    w.VERUPC_ADIC();
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(trace_count("Error al crear MUA DEPENDIENTES "), 1);
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, DOCTO_IDENT FROM MUA WHERE CAMPO1 = 'UPC'",
                                    "{} {}", "\n", db()),
              "E2 D3")
        << "E1's other dependant left, the next employee's added";
}

}  // namespace
