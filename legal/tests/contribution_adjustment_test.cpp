// The adjustment of the parafiscal contributions of employees who entered and left in the
// month: the pieces of the month rounded on their own, the checks that end a run with
// nothing deleted, the employee's provision line replaced by the recomputed total, and the
// window's parameters and distribution INI.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/pss.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/provision_adjustment/context.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

// A novelty of the month for document 1010000003: its code, start day and days.
struct Novelty {
    const char* code;
    int day;
    int days;
};

class ContributionAdjustment : public testkit::DbTest {
  protected:
    TOSK::AjusPrvCco a;
    TOSK::ContributionAdjustmentRun run;

    std::filesystem::path previous_folder_;

    bool starts_from_demo_company() const override { return true; }
    void TearDown() override {
        if (!previous_folder_.empty()) std::filesystem::current_path(previous_folder_);
        DbTest::TearDown();
    }
    void SetUp() override {
        DbTest::SetUp();
        // On a server a relative folder of the distribution INI is the current one: the
        // test's own.
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        a.out = &run;
        GLO.TIPPRV = "P";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        a.PERIODO_CONTABLE = "202612";
        a.SERVICIO_NOV = "SA";
        a.DOCTO_REF = "AJUDOBLEL";
        PSS.clear();
        PSS.NOVED_ING = "ING";
        PSS.NOVED_RET = "RET";
        VSY.clear();
        VSY.SAL_MIN_LEGA = 1300000;
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E003";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
        testkit::query("DELETE FROM NVS");
        testkit::query("DELETE FROM MUA");
    }
    void novelties(const std::vector<Novelty>& list) {
        testkit::query("DELETE FROM NVS");
        for (const Novelty& n : list) {
            char day[3];
            std::snprintf(day, sizeof day, "%02d", n.day);
            testkit::query(std::string("INSERT INTO NVS (ANO, MES, SERVICIO, DOCTO_IDENT, "
                                       "EMPLEADO, COD_NOVEDAD, F_INI, DIAS) VALUES ('2026', "
                                       "'12', 'SA', '1010000003', 'E003', '") +
                           n.code + "', '202612" + day + "', " + std::to_string(n.days) + ")");
        }
    }
    // E003's line of the return with an entry and a retirement.
    void line(double base, int days, double ccf = 0, double sena = 0, double icbf = 0) {
        MUA.clear();
        MUA.EMPLEADO = "E003";
        MUA.ING = "X";
        MUA.RET = "X";
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202612";
        MUA.COD_CCF = "CF24";
        MUA.DIAS_ARP = static_cast<std::int16_t>(days);
        MUA.IBC_CCF = base;
        MUA.PORC_CCF = 0.04;
        MUA.PORC_SENA = 0.02;
        MUA.PORC_ICBF = 0.03;
        MUA.APOR_CCF = ccf;
        MUA.APOR_SENA = sena;
        MUA.APOR_ICBF = icbf;
    }
};

// The pieces of the month: above the minimum each base rounds to the thousand and each
// contribution to the hundred; at the minimum the base is the table's for the days and the
// contribution rounds up only past 50 pesos. A sum equal to the return's is 0.
TEST_F(ContributionAdjustment, ThePiecesOfTheMonthRoundedOnTheirOwn) {
    struct Case {
        const char* what;
        std::vector<Novelty> list;
        double base, mua_ccf;
        int days;
        double ibc, ccf, sena, icbf;
    };
    const std::vector<Case> cases = {
        {"sobre el mínimo",
         {{"RET", 10, 10}, {"ING", 11, 12}},
         1234567,
         49400,
         22,
         1234000,
         49300,
         24700,
         37000},
        {"igual al PILA",
         {{"RET", 10, 10}, {"ING", 11, 12}},
         1234567,
         49300,
         22,
         1234000,
         0,
         24700,
         37000},
        {"en el mínimo",
         {{"RET", 10, 10}, {"ING", 11, 12}},
         953333,
         0,
         22,
         393240,
         15800,
         7900,
         11827},
        {"tramo de 31 días",
         {{"RET", 10, 10}, {"ING", 11, 31}},
         953333,
         0,
         22,
         358000,
         14400,
         7200,
         10800},
        {"ingreso, retiro, ingreso",
         {{"ING", 1, 0}, {"RET", 10, 10}, {"ING", 11, 12}},
         1234567,
         0,
         22,
         1234000,
         49300,
         24700,
         37000},
        {"una novedad", {{"RET", 10, 10}}, 1234567, 0, 22, 0, 0, 0, 0},
        {"termina en retiro", {{"ING", 1, 10}, {"RET", 20, 12}}, 1234567, 0, 22, 0, 0, 0, 0},
        {"sin días en el PILA", {{"RET", 10, 10}, {"ING", 11, 12}}, 1234567, 0, 0, 0, 0, 0, 0},
        {"tramo sin días",
         {{"RET", 10, 10}, {"ING", 11, 0}},
         1234567,
         0,
         22,
         561000,
         22400,
         11200,
         16800},
    };
    for (const Case& c : cases) {
        novelties(c.list);
        line(c.base, c.days, c.mua_ccf);
        const std::size_t traced = trace().size();
        a.VERIFICA_DOBLE_LINEA();
        EXPECT_DOUBLE_EQ(a.IBCCCF, c.ibc) << c.what;
        EXPECT_DOUBLE_EQ(a.IBCSENA, c.ibc) << c.what;
        EXPECT_DOUBLE_EQ(a.VALORCCF, c.ccf) << c.what;
        EXPECT_DOUBLE_EQ(a.VALORSENA, c.sena) << c.what;
        EXPECT_DOUBLE_EQ(a.VALORICBF, c.icbf) << c.what;
        // A division by zero days is one trace line naming the employee.
        const bool zero_days = c.days == 0 || std::string(c.what) == "tramo sin días";
        EXPECT_EQ(trace_count("VERIFICA_DOBLE_LINEA EMPLEADO E003", traced), zero_days ? 1 : 0)
            << c.what;
    }
}

// A piece at the minimum, step by step.
TEST_F(ContributionAdjustment, APieceAtTheMinimumStepByStep) {
    a.MUAIBC = 953333;
    a.MUADIAS = 22;
    a.tarifa = 0.04;
    struct Case {
        double days, ibc, monthly, base, contribution, rounded;
    };
    for (const Case& c : {Case{10, 433333, 1299999, 179000, 7160, 7200},
                          Case{12, 520000, 1300000, 214240, 8570, 8600}}) {
        a.DIAS = c.days;
        a.CALCULAR_APORTE();
        EXPECT_DOUBLE_EQ(a.IBC, c.ibc) << c.days;
        EXPECT_DOUBLE_EQ(a.SALARIOIBC, c.monthly) << c.days;
        EXPECT_DOUBLE_EQ(a.IBCF, c.base) << c.days;
        EXPECT_DOUBLE_EQ(a.APORTE, c.contribution) << c.days;
        EXPECT_DOUBLE_EQ(a.COTIZACION, c.rounded) << c.days;
    }
    // At the minimum with last two digits of 50 or less: the whole part, not the hundred.
    a.DIAS = 10;
    a.tarifa = 0.0125;
    a.CALCULAR_APORTE();
    EXPECT_DOUBLE_EQ(a.APORTE, 2237);
    EXPECT_DOUBLE_EQ(a.COTIZACION, 2237);
}

}  // namespace

namespace {

// The month's run on the demo company: E003's line of the return with an entry and a
// retirement, his provision lines of the parafiscal codes, and parameter rows of his fund.
class ContributionAdjustmentRun : public ContributionAdjustment {
  protected:
    void SetUp() override {
        ContributionAdjustment::SetUp();
        if (HasFatalFailure()) return;
        testkit::query("DELETE FROM PPR WHERE TIPO = 'P'");
        testkit::query("DELETE FROM MCN");
        parameter("0840", "510572", 3);
        line(1234567, 22, 49400, 24700, 37000);
        rt::OpenedHere m(MUA);
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
        novelties({{"RET", 10, 10}, {"ING", 11, 12}});
        provision_line("E003", "0840");
        provision_line("E003", "0841");
        provision_line("E001", "0840");
    }
    static void parameter(const char* code, const char* account, int kind,
                          const char* extra_columns = "", const char* extra_values = "") {
        testkit::query(std::string("INSERT INTO PPR (TIPO, CODIGO, DESCRIPCION, AGRUPA_SU, "
                                   "CUENTA, CTA_CRZ, TIPO_TR, COMPROBANTE, TIPO_CCF, CDG_CCF") +
                       extra_columns + ") VALUES ('P', '" + code + "', 'Caja " + code +
                       "', 'IBCP', '" + account + "', '237010', 'D', 'PRF', " +
                       std::to_string(kind) + ", 'CF24'" + extra_values + ")");
    }
    // The line the contributions posting wrote for the employee and code in December.
    static void provision_line(const char* employee, const char* code) {
        testkit::query(std::string("INSERT INTO MCN (ANO, MES, EMPLEADO, O_COMPRA, DOCTO_REF, "
                                   "TIPO_PPR, CODIGO_PPR, COMPROBANTE, COD_CONTABLE, TIPO, "
                                   "VALOR) VALUES ('2026', '12', '") +
                       employee + "', 'PRF', 'P" + code + "', 'P', '" + code +
                       "', 'PRF', '510572', 'DB', 40000)");
    }
    std::string lines() {
        return testkit::query_joined(
            "SELECT EMPLEADO || ' ' || COALESCE(DOCTO_REF, '') || ' ' || CODIGO_PPR || ' ' || "
            "COD_CONTABLE || ' ' || TIPO || ' ' || CAST(VALOR AS INTEGER) || ' ' || CAST(BASE AS "
            "INTEGER) || ' ' || COALESCE(CCOSTO, '') FROM MCN ORDER BY EMPLEADO, CODIGO_PPR, "
            "DOCTO_REF, TIPO DESC",
            "{}", "; ");
    }
    void run_once() {
        run = TOSK::ContributionAdjustmentRun{};
        a.write_failed = false;
        a.LEE_PARAMETROS();
        a.PROCESO();
    }
};

// The checks end the run before anything is deleted: an earlier adjustment stays.
TEST_F(ContributionAdjustmentRun, EachCheckEndsTheRunWithNothingDeleted) {
    testkit::query(
        "INSERT INTO MCN (ANO, MES, EMPLEADO, O_COMPRA, DOCTO_REF, TIPO_PPR, CODIGO_PPR, "
        "COMPROBANTE, COD_CONTABLE, TIPO, VALOR) VALUES ('2026', '12', 'E003', 'PRF', "
        "'AJUDOBLEL', 'P', '0840', 'PRF', '510572', 'DB', 49000)");
    const std::string before = lines();
    struct Case {
        const char* what;
        const char* setup;
        bool by_ini;
        const char* line;    // the trace's
        const char* reason;  // the office's words for it
    };
    const std::vector<Case> cases = {
        {"sin parámetros", "DELETE FROM PPR WHERE TIPO = 'P'", false,
         "PARAFISCALES AJUSTE DOBLE LINEA NO CARGADAS",
         "No hay códigos de los aportes parafiscales que ajustar: se configuran en la "
         "importación de provisiones"},
        {"sin parámetros por Ini", "DELETE FROM PPR WHERE TIPO = 'P'", true,
         "NO EXISTE PARAMETRIZACION PPR",
         "Ningún código de los aportes parafiscales lleva la cuenta %PINI% del archivo de "
         "configuración: no hay nada que distribuir por él; deje sin marcar «¿Distribuye por el "
         "archivo de configuración?» o dé esa cuenta a los códigos que se distribuyen así"},
        {"las dos distribuciones",
         "INSERT INTO PPR (TIPO, CODIGO, AGRUPA_SU, CUENTA, TIPO_CCF) VALUES ('P', '0849', "
         "'IBCP', '%PINI%', 3)",
         false, "Tiene Distribucion Por Ini y Por otros",
         "Unos códigos de los aportes parafiscales llevan la cuenta %PINI% del archivo de "
         "configuración y otros no: el ajuste los distribuye de una sola forma; deje todos con "
         "esa cuenta o todos sin ella"},
        {"solo %PINI% sin la casilla", "UPDATE PPR SET CUENTA = '%PINI%' WHERE TIPO = 'P'", false,
         "Tiene Distribucion Por Ini y No Marco",
         "Los códigos de los aportes parafiscales llevan la cuenta %PINI% del archivo de "
         "configuración: se ajustan desde la ventana del ajuste, con «¿Distribuye por el archivo "
         "de configuración?» marcado"},
        {"agrupación vacía", "UPDATE PPR SET AGRUPA_SU = 'NADA' WHERE TIPO = 'P'", false,
         "revise agrupaciones",
         "Las agrupaciones de conceptos de la base de los aportes parafiscales no tienen "
         "conceptos: revise esas agrupaciones"},
        // The host says this one in its own words.
        {"sin empleados", "DELETE FROM MUA", false, "Empleados no Cargados", nullptr},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM PPR WHERE TIPO = 'P'");
        parameter("0840", "510572", 3);
        testkit::query("DELETE FROM MUA");
        rt::OpenedHere m(MUA);
        line(1234567, 22, 49400);
        ASSERT_TRUE(MUA.add());
        testkit::query(c.setup);
        a.DISTINI = c.by_ini ? 1 : 0;
        run_once();
        ASSERT_EQ(run.checks.size(), 1u) << c.what;
        EXPECT_NE(run.checks[0].find(c.line), std::string::npos) << c.what << ": " << run.checks[0];
        EXPECT_EQ(run.reasons,
                  c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{})
            << c.what;
        // Only a month without double lines is a run that found nothing to do.
        EXPECT_EQ(run.no_double_lines, std::string(c.what) == "sin empleados") << c.what;
        EXPECT_EQ(lines(), before) << c.what;
        EXPECT_EQ(run.deleted, 0) << c.what;
    }
}

// A fixed account with its cross entry: the employee's provision line of the code (found by
// its five fields, and only it) replaced by a debit and a credit of the recomputed value on
// the recomputed base (his pieces are at the year's minimum wage: the table's bases); a
// second run replaces the first's lines when the question is answered OK, and leaves them
// when it is answered No.
TEST_F(ContributionAdjustmentRun, AFixedAccountAndItsCrossEntryReplaceTheProvisionLine) {
    run_once();
    EXPECT_EQ(run.failures, 0);
    EXPECT_EQ(run.employees, std::vector<std::string>{"E003"});
    const std::string replaced =
        "E001 P0840 0840 510572 DB 40000 0 ; E003 AJUDOBLEL 0840 510572 DB 15800 393240 100; "
        "E003 AJUDOBLEL 0840 237010 CR 15800 393240 100; E003 P0841 0841 510572 DB 40000 0 ";
    EXPECT_EQ(lines(), replaced);
    EXPECT_EQ(run.deleted, 1);
    EXPECT_EQ(run.written, 2);
    EXPECT_EQ(testkit::query_value("SELECT DOCUMENTO || ' ' || ANO_N || MES_N || PERIODO_N || "
                                   "' ' || TIPO_NOM || CLASE_NOM || ' ' || CONCEPTO FROM MCN "
                                   "WHERE DOCTO_REF = 'AJUDOBLEL' AND TIPO = 'DB'"),
              "PPR-P-0101 20261212 0101 0840");
    // The question answered No: the row keeps its earlier adjustment and is not worked.
    ui_->question_answers = {false};
    run_once();
    EXPECT_EQ(lines(), replaced);
    EXPECT_EQ(run.deleted, 0);
    EXPECT_EQ(run.written, 0);
    run_once();
    EXPECT_EQ(lines(), replaced);
    EXPECT_EQ(run.deleted, 2);
    // The short document.
    testkit::query("UPDATE VSV SET DATO = 'A' WHERE IDVARIABLE = 'Demla:TipDocumPrv'");
    GLO.QVSV.free();
    run_once();
    EXPECT_EQ(testkit::query_value("SELECT DOCUMENTO FROM MCN WHERE DOCTO_REF = 'AJUDOBLEL' AND "
                                   "TIPO = 'DB'"),
              "PPR0101");
}

// The rules of the code (family "P"), one debit with no cost centre and one credit; two rows
// of one kind each replace their own line with the whole value; a row of another fund or
// another kind is passed over; a group the employee's cost centre is not in deletes the
// provision line and writes nothing.
TEST_F(ContributionAdjustmentRun, TheRulesOfTheCodeTwoRowsOfOneKindAndAGroup) {
    testkit::query("UPDATE PPR SET CUENTA = '%CCO%' WHERE CODIGO = '0840'");
    parameter("0841", "%CCO%", 3);
    parameter("0842", "510575", 1);
    parameter("0843", "510578", 3, ", GRUPO", ", 'G1'");
    parameter("0844", "510578", 3);
    testkit::query("UPDATE PPR SET CDG_CCF = 'CF99' WHERE CODIGO = '0844'");
    testkit::query("INSERT INTO CCO (CCOSTO, GRUPO) VALUES ('700', 'G1')");
    provision_line("E003", "0842");
    testkit::query(
        "INSERT INTO MCN (ANO, MES, EMPLEADO, O_COMPRA, DOCTO_REF, TIPO_PPR, "
        "CODIGO_PPR, GRUPO_PPR, COMPROBANTE, COD_CONTABLE, TIPO, VALOR) VALUES "
        "('2026', '12', 'E003', 'PRF', 'P0843G1', 'P', '0843', 'G1', 'PRF', "
        "'510578', 'DB', 40000)");
    provision_line("E003", "0844");
    for (const char* code : {"0840", "0841"}) {
        testkit::query(std::string("DELETE FROM CCU WHERE CONCEPTO = '") + code + "'");
        testkit::query(std::string("INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV, "
                                   "IND_CCO) VALUES ('") +
                       code + "', '510572', 'D', 'L', 'P', 'No')");
        testkit::query(std::string("INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV, "
                                   "IND_CCO) VALUES ('") +
                       code + "', '237010', 'C', 'L', 'P', 'Movimiento')");
        testkit::query(std::string("INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV) "
                                   "VALUES ('") +
                       code + "', '261005', 'C', 'L', 'S')");
    }
    run_once();
    EXPECT_EQ(run.failures, 0);
    EXPECT_EQ(lines(),
              "E001 P0840 0840 510572 DB 40000 0 ; "
              "E003 AJUDOBLEL 0840 510572 DB 15800 393240 ; "
              "E003 AJUDOBLEL 0840 237010 CR 15800 393240 100; "
              "E003 AJUDOBLEL 0841 510572 DB 15800 393240 ; "
              "E003 AJUDOBLEL 0841 237010 CR 15800 393240 100; "
              "E003 AJUDOBLEL 0842 510575 DB 7900 393240 100; "
              "E003 AJUDOBLEL 0842 237010 CR 7900 393240 100; "
              "E003 P0844 0844 510572 DB 40000 0 ");
    EXPECT_EQ(run.deleted, 4);
}

// A classified run works only the employees of the ranges chosen, each bound a literal: a
// quote in a bound cannot widen the filter.
TEST_F(ContributionAdjustmentRun, AClassifiedRunTakesItsRangesAsLiterals) {
    rt::OpenedHere m(MUA);
    line(1234567, 22, 49400);
    MUA.EMPLEADO = "E001";
    ASSERT_TRUE(MUA.add());
    struct Case {
        const char* to;
        std::vector<std::string> worked;
    };
    for (const Case& c : {Case{"E001", {"E001"}}, Case{"E001' OR '1'='1", {"E001"}},
                          Case{"E009", {"E001", "E003"}}}) {
        GLO.QCL.free();
        GLO.QCL.buffer = QclEntry{};
        GLO.QCL.buffer.CLASIFICA = "Empleado";
        GLO.QCL.buffer.DESDE = "E001";
        GLO.QCL.buffer.HASTA = c.to;
        GLO.QCL.add();
        PEKA::set_classification_answer(true);
        a.CLASIFICA = 1;
        a.write_failed = false;
        a.GENERACION();
        std::vector<std::string> sorted = run.employees;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.worked) << c.to;
    }
    EXPECT_EQ(GLO.FILTRADO.clip(), "");
}

// A negative value posts its amount on the other side.
TEST_F(ContributionAdjustmentRun, ANegativeValueFlipsTheSide) {
    a.LEE_PARAMETROS();
    rt::OpenedHere p(PPR);
    ASSERT_TRUE(PPR.send_sql("SELECT * FROM PPR WHERE CODIGO = '0840'"));
    ASSERT_TRUE(PPR.next());
    CCU.clear();
    a.tx = std::make_unique<rt::Transaction>();
    for (double value : {-5000.0, 5000.0}) {
        a.vlr_cta = value;
        a.vlrbase = 100000;
        a.Cuenta = "510572";
        a.Tipo = "D";
        a.CREA_CPBTE();
    }
    ASSERT_TRUE(a.tx->commit());
    a.tx.reset();
    EXPECT_EQ(testkit::query_joined("SELECT TIPO || ' ' || CAST(VALOR AS INTEGER) FROM MCN WHERE "
                                    "DOCTO_REF = 'AJUDOBLEL' ORDER BY TIPO",
                                    "{}", "; "),
              "CR 5000; DB 5000");
}

// A refused line undoes the employee's replacement: his provision line stays, the failure
// is counted.
TEST_F(ContributionAdjustmentRun, ARefusedLineKeepsTheEmployeesProvisionLine) {
    const std::string before = lines();
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "fila rechazada", "NEW.TIPO = 'CR'"));
    set_web_host(true);
    run_once();
    EXPECT_GE(rt::failure_count(), 1);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(run.written, 0);
    ASSERT_TRUE(testkit::allow_writes("MCN"));
}

// The parameters by kind, and the distribution INI's two entries written back at every
// opening, the structure text cut to its 255 characters; the run button needs the period and,
// with "Distribuye Por Ini ?", a distribution text.
TEST_F(ContributionAdjustment, TheParametersByKindTheIniAndTheRunButton) {
    // The retirements' control on (the standard configuration has it off), so that the
    // postponed grouping is read too.
    demo::ParameterRow control;
    control.key = "liq:CtrolRet";
    control.value = "X";
    ASSERT_TRUE(demo::put_parameter(control)) << rt::driver_message();
    GLO.QVSV.free();
    for (const char* kind : {"P", "V"}) {
        GLO.TIPPRV = kind;
        a.LEE_PARAMETROS();
        const bool v = std::string(kind) == "V";
        EXPECT_EQ(a.opts.count("Tosk:PRFMCNRound"), v ? 0u : 1u) << kind;
        EXPECT_EQ(a.opts.count("Tosk:PRVCtrolSem"), v ? 1u : 0u) << kind;
        EXPECT_EQ(a.opt("Tosk:PRFSerAMA"), "RP") << kind;
        EXPECT_EQ(a.opt("Mcn:DescripCta"), "PUC") << kind;
        EXPECT_EQ(a.opts.count("Lqe:AgrSalenAplz"), 1u) << kind;
    }
    GLO.TIPPRV = "P";
    demo::ParameterRow folder;
    folder.key = "Demla:IniPRF";
    folder.value = dir_.path() + "/";
    ASSERT_TRUE(demo::put_parameter(folder)) << rt::driver_message();
    GLO.QVSV.free();
    a.LEE_PARAMETROS();
    a.LEE_INI_DISTRIBUCION();
    EXPECT_EQ(a.PATHINI, dir_.path() + "/TevraMcn.INI");
    std::ifstream in(a.PATHINI);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("PARAFISCALES = "), std::string::npos) << text.str();
    const std::size_t at = text.str().find("EstructuraPRVPRF = ");
    ASSERT_NE(at, std::string::npos) << text.str();
    const std::string structure = text.str().substr(at + 19, text.str().find('\n', at) - at - 19);
    EXPECT_EQ(structure.size(), 255u);
    EXPECT_EQ(structure.substr(structure.size() - 6), "& MLQ:");
    EXPECT_EQ(a.INIDISTRIBUIR, structure);
    struct Case {
        const char *year, *month;
        std::uint8_t by_ini;
        const char* text;
        bool shown;
    };
    for (const Case& c : {Case{"2026", "12", 0, "", true}, Case{"", "12", 0, "", false},
                          Case{"2026", "", 0, "x", false}, Case{"2026", "12", 1, "", false},
                          Case{"2026", "12", 1, "MLQ:CCOSTO", true}}) {
        TOSK::MOD.ANO_A = c.year;
        TOSK::MOD.MES_M = c.month;
        a.DISTINI = c.by_ini;
        a.INIDISTRIBUIR = c.text;
        EXPECT_EQ(a.may_run(), c.shown) << c.year << "/" << c.month << " " << int(c.by_ini);
    }
}

}  // namespace
