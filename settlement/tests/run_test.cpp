// The settlement run over the demo company: which headers it takes up, how it checks the
// employee, completes the week, prepares and rewrites the header, and what it gives up.
#include <string>

#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/nvn.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/affiliations.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "settlement/tests/settlement_kit.h"

namespace {

using rt::make_date;
using settlement_kit::put_setting;
using settlement_kit::put_variable;

class RunTest : public settlement_kit::SettlementTest {};

void put_salary(const char* employee, rt::Date from, double salary) {
    demo::SalaryRow r;
    r.employee = employee;
    r.from = from;
    r.salary = salary;
    ASSERT_TRUE(demo::put_salary(r)) << rt::driver_message();
}

TEST_F(RunTest, TheDemoSettlementOfHugoMejia) {
    const std::int32_t id = demo_header();
    run_global();
    ASSERT_TRUE(computed(id)) << testkit::query_value("SELECT COUNT(*) FROM LQE");
    // 23 March 2021 to 11 December 2026 in months of 30 days, the retirement day counted.
    EXPECT_EQ(header_field(id, "TIEMP_SERV"), "2059.0");
    EXPECT_EQ(header_field(id, "F_INGRESO"), "20210323");
    // The retirement date as stored, and the last week and self-assessment dates default to it.
    EXPECT_EQ(header_field(id, "F_RETIRO"), "20261211");
    EXPECT_EQ(header_field(id, "F_RET_ANT"), "20261211");
    EXPECT_EQ(header_field(id, "ESTADO"), "0") << "the run never changes the state";
    // The salary of 1 to 11 December, 77 hours at 2,700,000 / 210 an hour, and 4 % of it
    // for health and pension (December's payroll paid him nothing); severance and its
    // interest, 341 days since the last consolidation on 2,949,095 a month; the vacations
    // owed, 25.7917 days at 90,000; the indemnity, 30 + 20 x 1,699 / 360 days at 90,000; the
    // service bonus, 161 / 12 days at 2,949,095 / 30; the transport subsidy, 11 days at
    // 249,095 x 7 / 210 a day, 91,334.83 to the peso, for 2,700,000 is below two minimum
    // wages; the vacation bonus, 7 days for each 15 vacation days owed, 12.04 days of 7 hours
    // at 90,000. The month's withholding on a base of 2,424,037.50 (46.28 UVT, the band of
    // 0 %) records no line; the indemnity's, on an average monthly base of 2,090,136.25
    // (39.91 UVT, within 204), none either; each leaves its worksheet row. The employees'
    // fund, 2 % of the salary payments settled (990,000). The rest of his loan, 1,200,000
    // less 800,000 repaid.
    const std::string lines_sql =
        "SELECT CONCEPTO, HORAS, VALOR, SAL_PRO, PORCENTAJE FROM LQD "
        "WHERE CNS_LQE = " +
        std::to_string(id) + " ORDER BY CONCEPTO";
    const std::string worksheet_sql =
        "SELECT TIPO_RET, CONCEPTO, CAST(BASE AS BIGINT), CAST(RETENCION AS BIGINT) FROM MEFT "
        "WHERE TIPO = 'LQE' AND EMPLEADO = 'E008'";
    EXPECT_EQ(testkit::query_joined(lines_sql, "{} {} {} {} {}"),
              "0001 77.0 990000.0 2700000.0 0.0 "
              "0020 77.0 91335.0 249095.0 0.0 "
              "0400 198.92 2793448.0 2949095.0 0.0 "
              "0401 0.0 317522.0 2793448.31944444 11.3666666666667 "
              "0410 180.54 2321250.0 2700000.0 0.0 "
              "0420 0.0 11195000.0 2700000.0 0.0 "
              "0430 93.92 1318901.0 2949095.0 0.0 "
              "0450 84.28 1083600.0 2700000.0 0.0 "
              "0720 0.0 19800.0 0.0 0.0 "
              "1001 0.0 39600.0 990000.0 4.0 1002 0.0 39600.0 990000.0 4.0 "
              "1200 0.0 400000.0 2700000.0 0.0");
    EXPECT_EQ(testkit::query_joined(worksheet_sql + " ORDER BY CONCEPTO", "{} {} {} {}"),
              "IND/BON 1030 0 0 ORDINARIA 1100 2424037 0");
    EXPECT_EQ(testkit::query_value("SELECT CAST(BASE_ORD AS BIGINT) || ' ' || CAST(BASE_DED AS "
                                   "BIGINT) || ' ' || CAST(SALUD_OBLIG AS BIGINT) || ' ' || "
                                   "CAST(BASE_RETEXE AS BIGINT) || ' ' || CAST(VALOR_VAR2 AS "
                                   "BIGINT) FROM MEFT WHERE TIPO_RET = 'IND/BON'"),
              "33521380 39600 3300 2090136 10684296");
    EXPECT_EQ(header_field(id, "DIAS_P_C"), "341");
    EXPECT_EQ(header_field(id, "SAL_BAS_MES"), "2700000.0");
    EXPECT_EQ(rt::failure_count(), 0);

    // Computed again, the header and its lines are the same.
    const std::string before =
        testkit::query_joined("SELECT * FROM LQE WHERE CNS = " + std::to_string(id),
                              "{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}");
    const std::string lines_before = testkit::query_joined(lines_sql, "{} {} {} {} {}");
    run_global();
    EXPECT_EQ(testkit::query_joined("SELECT * FROM LQE WHERE CNS = " + std::to_string(id),
                                    "{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}"),
              before);
    // The same lines, and one worksheet row of the withholding.
    EXPECT_EQ(testkit::query_joined(lines_sql, "{} {} {} {} {}"), lines_before);
    EXPECT_EQ(testkit::query_joined(worksheet_sql + " ORDER BY CONCEPTO", "{} {} {} {}"),
              "IND/BON 1030 0 0 ORDINARIA 1100 2424037 0");
}

TEST_F(RunTest, TheSelectionTakesPendingOrPostponedHeadersOnly) {
    const std::int32_t blank = add_header("E001", make_date(12, 31, 2026), "");
    const std::int32_t one = add_header("E002", make_date(12, 31, 2026), "1");
    const std::int32_t settled = add_header("E003", make_date(12, 31, 2026), "2");
    const std::int32_t postponed = add_header("E005", make_date(12, 31, 2026), "X");
    const std::int32_t hugo = demo_header();

    run_global();
    EXPECT_TRUE(
        traced("     FILTRADO LQE SELECT * FROM LQE  WHERE  LQE.ESTADO <= '1' ORDER BY "
               "LQE.EMPLEADO,LQE.F_RETIRO"));
    EXPECT_TRUE(computed(blank));
    EXPECT_TRUE(computed(one));
    EXPECT_TRUE(computed(hugo));
    EXPECT_FALSE(computed(settled));
    EXPECT_FALSE(computed(postponed));
    EXPECT_EQ(ZELOT::last_run().selected, 3);

    run_global("1");
    EXPECT_TRUE(
        traced("     FILTRADO LQE SELECT * FROM LQE  WHERE  LQE.ESTADO = 'X' ORDER BY "
               "LQE.EMPLEADO,LQE.F_RETIRO"));
    EXPECT_TRUE(computed(postponed));
    EXPECT_EQ(ZELOT::last_run().computed.size(), 1u);
}

TEST_F(RunTest, AnUnknownRequestComputesNothing) {
    const std::int32_t hugo = demo_header();
    for (const char* kind : {" Global", "Globa", ""}) {
        SCOPED_TRACE(kind);
        LDFNW(settlement_request(kind, "", ""));
        EXPECT_TRUE(
            traced(rt::clip("Tipo de Liquidacion no Definido REVISE " + rt::fit_fixed(kind, 12))));
        EXPECT_TRUE(ZELOT::last_run().computed.empty());
        EXPECT_EQ(header_field(hugo, "TIEMP_SERV"), "0.0");
    }
    // The kind is compared upper-cased.
    LDFNW(settlement_request("GLOBAL", "", ""));
    EXPECT_TRUE(computed(hugo));
}

TEST_F(RunTest, ARetirementYearWithoutMinimumWageIsPassedOverInTheGlobalRunOnly) {
    const std::int32_t later = add_header("E001", make_date(3, 31, 2031));
    run_global();
    EXPECT_FALSE(computed(later));
    EXPECT_TRUE(
        traced("Tabla ESSO SAL_MIN_LEGA = 0  Atención YEAR(LQE:F_RETIRO) 2031 lqe:empleado "
               "E001"));
    run_header(later);
    EXPECT_TRUE(computed(later));
}

TEST_F(RunTest, TheRetirementDayMovesTheMinimumWageYearBack) {
    // Retired on 1 January 2031 with the day counted: the minimum wage of 2030 is looked up.
    demo::put_yearly_value("2030", "SALARIOS", 2000000);
    const std::int32_t id = add_header("E001", make_date(1, 1, 2031));
    run_global();
    EXPECT_TRUE(computed(id));
}

struct VerificationCase {
    const char* name;
    std::string state;      // EMP.ESTADO
    std::string indreliq;   // LQE.INDRELIQ
    std::string liqret;     // "Lqe:LiqRet"
    rt::Date pension;       // EMP.F_JUBILADO
    std::string payroll;    // EMP.TIPO_NOM
    std::string classcode;  // EMP.CLASE_NOM
    bool computed;
    std::vector<std::string> lines;  // what the trace says
};

TEST_F(RunTest, TheVerificationOfTheEmployee) {
    const VerificationCase cases[] = {
        {"active", "", "", "S", {}, "01", "01", true, {}},
        {"no longer active, allowed",
         "R",
         "",
         "S",
         {},
         "01",
         "01",
         true,
         {"Empleado Retirado E001 Liquidado por variable Lqe:LiqRet S"}},
        {"no longer active, silently", "R", "", "L", {}, "01", "01", true, {}},
        {"no longer active, refused",
         "R",
         "",
         "N",
         {},
         "01",
         "01",
         false,
         {"Empleado no activo E001 Revise Variable variable de Usuario Lqe:LiqRet"}},
        {"re-settlement of a retired one", "R", "1", "N", {}, "01", "01", true, {}},
        {"hand-made re-settlement, active",
         "",
         "2",
         "S",
         {},
         "01",
         "01",
         false,
         {"Empleado En reliquidacion Manual  E001 No se Liquda"}},
        {"hand-made re-settlement, retired",
         "R",
         "2",
         "S",
         {},
         "01",
         "01",
         false,
         {"Empleado En reliquidacion Manual  E001 No se Liquda"}},
        {"pensioner",
         "",
         "",
         "S",
         make_date(5, 1, 2020),
         "01",
         "01",
         false,
         {"Empleado JUBILADO E001 - No se Liquida Revise"}},
        {"1900 is no pension", "", "", "S", make_date(1, 1, 1900), "01", "01", true, {}},
        {"payroll type missing",
         "",
         "",
         "S",
         {},
         "77",
         "01",
         false,
         {"Empleado Sin Nomina Definida E001", "Empleado Sin NOMINA Definida E001"}},
        {"payroll class missing",
         "",
         "",
         "S",
         {},
         "01",
         "77",
         false,
         {"Empleado Sin Clase Definida E001", "Empleado Sin NOMINA Definida E001"}},
    };
    for (const VerificationCase& c : cases) {
        SCOPED_TRACE(c.name);
        put_setting("Lqe:LiqRet", c.liqret);
        ASSERT_TRUE(
            db().exec("UPDATE EMP SET ESTADO = '" + c.state + "', F_JUBILADO = " +
                      (c.pension ? "'" + rt::format_date(c.pension, "@D12") + "'" : "NULL") +
                      ", TIPO_NOM = '" + c.payroll + "', CLASE_NOM = '" + c.classcode +
                      "' WHERE EMPLEADO = 'E001'"))
            << rt::driver_message();
        const std::int32_t id = add_header("E001", make_date(12, 31, 2026));
        ASSERT_TRUE(db().exec("UPDATE LQE SET INDRELIQ = '" + c.indreliq +
                              "' WHERE CNS = " + std::to_string(id)));
        run_header(id);
        EXPECT_EQ(computed(id), c.computed);
        for (const std::string& l : c.lines) EXPECT_TRUE(traced(l)) << l;
        if (!c.computed) {
            ASSERT_EQ(ZELOT::last_run().passed_over.size(), 1u);
            EXPECT_NE(ZELOT::last_run().passed_over[0].reason.find(c.lines.front()),
                      std::string::npos);
            EXPECT_EQ(header_field(id, "TIEMP_SERV"), "0.0") << "a rejected header stays";
        }
        ASSERT_TRUE(db().exec("DELETE FROM LQE WHERE CNS = " + std::to_string(id)));
    }
}

TEST_F(RunTest, TheAccumulationPeriodAndTheFirstBranchOfEachAffiliation) {
    const std::int32_t hugo = demo_header();
    // A second branch of an affiliation he already has counts once.
    ASSERT_TRUE(
        db().exec("INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO) "
                  "VALUES ('E008', '1010000008', 'EPS005', 'OTRA', 'SA')"))
        << rt::driver_message();
    const long branches =
        std::stol(testkit::query_value("SELECT COUNT(*) FROM ESE WHERE EMPLEADO = 'E008'"));
    const long pairs = std::stol(testkit::query_value(
        "SELECT COUNT(*) FROM (SELECT DISTINCT EMP_SS, SERVICIO FROM ESE WHERE EMPLEADO = "
        "'E008') p"));
    ASSERT_GT(branches, pairs);
    run_header(hugo);
    EXPECT_EQ(ZELOT::MOD.QESE.records(), pairs);
    EXPECT_EQ(ZELOT::MOD.ANO_O.clip(), "2026");
    EXPECT_EQ(ZELOT::MOD.MES_O.clip(), "12");
    EXPECT_EQ(ZELOT::MOD.PRD_O.clip(), "1");
    EXPECT_EQ(ZELOT::MOD.F_INI_O, make_date(12, 1, 2026));
    EXPECT_EQ(ZELOT::MOD.F_FIN_O, make_date(12, 15, 2026));

    // Without any affiliation: a warning, and the header is still computed.
    ASSERT_TRUE(db().exec("DELETE FROM ESE WHERE EMPLEADO = 'E008'"));
    run_header(hugo);
    EXPECT_TRUE(computed(hugo));
    EXPECT_TRUE(traced("Empleado Sin Registro de Seguridad Social E008"));
}

struct WeekCase {
    rt::Date retired;
    std::string ctrol;  // "Ldf:CtrolPagSem"
    bool absent;        // an absence of the grouping in the week
    rt::Date paid_to;   // LQE.F_RET_ANT after the run
};

TEST_F(RunTest, TheWeekCompletion) {
    put_setting("Ldf:RevPagSemC", "S");
    put_setting("Ldf:AgrupAuse", "AUSE");
    const rt::Date fri = make_date(12, 25, 2026), sat = make_date(12, 26, 2026),
                   sun = make_date(12, 27, 2026);
    ASSERT_EQ(fri.day_number() % 7, 5);
    const WeekCase cases[] = {
        {fri, "", false, sun},
        {fri, "S", false, fri},
        {sat, "", false, sun},
        {sat, "S", false, sun},
        {make_date(12, 24, 2026), "", false, make_date(12, 24, 2026)},
        {sun, "", false, sun},
        {fri, "", true, fri},
    };
    // An absence type of the basic salary, in the grouping that blocks the completion.
    ASSERT_TRUE(
        demo::put_absence_type({"LN2", "Licencia de prueba", "N", "S", "S", 7, 7, "0001", "", ""}));
    demo::GroupingRow g;
    g.grouping = "AUSE";
    g.concept_code = "0001";
    g.percent = 100;
    ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(rt::format_date(c.retired, "@D6") + " " + c.ctrol +
                     (c.absent ? " absent" : ""));
        VSY.CPTO_BAS = "0001";  // the system's basic-salary concept
        put_variable("0001", "Ldf:CtrolPagSem", c.ctrol);
        ASSERT_TRUE(db().exec("DELETE FROM APE WHERE EMPLEADO = 'E001'"));
        if (c.absent) {
            ASSERT_TRUE(demo::put_absence({"E001", "LN2", "T-1", make_date(12, 21, 2026), 14}))
                << rt::driver_message();
        }
        const std::int32_t id = add_header("E001", c.retired);
        run_header(id);
        EXPECT_EQ(header_field(id, "F_RET_ANT"), rt::format_date(c.paid_to, "@D12"));
        // The second computation changes nothing more.
        run_header(id);
        EXPECT_EQ(header_field(id, "F_RET_ANT"), rt::format_date(c.paid_to, "@D12"));
        ASSERT_TRUE(db().exec("DELETE FROM LQE WHERE CNS = " + std::to_string(id)));
    }
}

TEST_F(RunTest, ThePreparationRemovesOnlyWhatAnEarlierComputationMade) {
    const std::int32_t hugo = demo_header();
    const rt::Date retired = make_date(12, 11, 2026);
    auto line = [&](const char* concept_code, rt::Date date, const char* manual) {
        demo::SettlementLineRow l;
        l.header = hugo;
        l.employee = "E008";
        l.retired = date;
        l.concept_code = concept_code;
        l.value = 1000;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    };
    // The pending salary is not paid here, so that only the lines below are left.
    put_variable("0001", "Ldf:Npag", "S");
    line("0001", retired, "");                  // automatic: removed
    line("0020", retired, "1");                 // by hand: stays
    line("0001", make_date(11, 30, 2026), "");  // another retirement date: stays
    ASSERT_TRUE(db().exec(
        "INSERT INTO MEFT (TIPO, TIPO_RET, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO) "
        "VALUES ('PROM', 'DEFINITIVA', '01', '01', '2026', '12', '1', 'E008'), ('LQE', '', "
        "'01', '01', '2026', '12', '1', 'E008'), ('MLQ', '', '01', '01', '2026', '12', '1', "
        "'E008'), ('PROM', 'PERIODICA', '01', '01', '2026', '12', '1', 'E008'), ('PROM', "
        "'DEFINITIVA', '01', '01', '2026', '11', '2', 'E008')"));
    ASSERT_TRUE(db().exec(
        "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, ENVIO, "
        "OPERACION, F_NOVEDAD, F_P_LIQ) VALUES ('01', '01', '2026', '12', '1', 'E008', '1001', "
        "'SS', '9', '20261201', '20261215'), ('01', '01', '2026', '12', '1', 'E008', '1001', "
        "'SS', '', '20261201', '20261215'), ('01', '01', '2026', '12', '1', 'E008', '1001', "
        "'XX', '9', '20261201', '20261215')"));
    // Severance, its interest, the vacations, the indemnity and the bonuses stay out of it.
    put_variable("0400", "Ldf:Liquida", "N");
    put_variable("0401", "Ldf:Liquida", "N");
    put_variable("0410", "Ldf:Npag", "S");
    put_variable("0420", "Ldf:Npag", "S");
    put_variable("0430", "Ldf:Npag", "S");
    put_variable("0450", "Ldf:Npag", "S");
    put_variable("1030", "Ldf:Npag", "S");
    put_variable("1100", "Ldf:Npag", "S");
    put_variable("1200", "Ldf:Npag", "S");
    run_global();
    ASSERT_TRUE(computed(hugo));
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, F_RETIRO, MANUAL_ FROM LQD WHERE CNS_LQE = " +
                                        std::to_string(hugo) + " ORDER BY CONCEPTO, F_RETIRO",
                                    "{}/{}/{}"),
              "0001/20261130/ 0020/20261211/1");
    EXPECT_EQ(testkit::query_joined("SELECT TIPO, MES FROM MEFT WHERE EMPLEADO = 'E008' ORDER BY "
                                    "TIPO, MES",
                                    "{}/{}"),
              "LQE/12 MLQ/12 PROM/11 PROM/12")
        << "the indemnity's withholding skipped by Npag still leaves its row of zeros, and "
           "the payroll's own average stays";
    EXPECT_EQ(testkit::query_joined("SELECT ENVIO, OPERACION FROM NVN WHERE EMPLEADO = 'E008' AND "
                                    "CONCEPTO = '1001' ORDER BY ENVIO, OPERACION",
                                    "{}/{}"),
              "SS/ XX/9");
    // The hand-made earning is counted in the running net.
    EXPECT_EQ(GLO.W_T_DEV, 1000) << "the hand-made 0020 line is an earning";
}

TEST_F(RunTest, ServiceTimeByTheSeveranceYearAndTheRetirementDay) {
    struct Case {
        std::string included;  // VLD.F_RET_INCL
        std::int32_t year;     // PCE.DIAS_ANO
        std::string counting;  // "PCE:TPDIASANO"
        double days;
    };
    // Hired on 1 March 2026, retired on 31 March 2026.
    const Case cases[] = {
        {"", 360, "", 30},  {"", 365, "", 30},       {"S", 360, "", 30},
        {"S", 365, "", 31}, {"", 365, "Nomina", 30}, {"S", 360, "Calculado", 30},
    };
    demo::EmployeeRow e{"E050", "Prueba", "Marzo", "9000000050", make_date(3, 1, 2026)};
    ASSERT_TRUE(demo::put_employee(e)) << rt::driver_message();
    put_salary("E050", make_date(3, 1, 2026), 2000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.included + " " + std::to_string(c.year) + " " + c.counting);
        ASSERT_TRUE(demo::put_settlement_settings(c.included));
        ASSERT_TRUE(demo::put_severance_settings(c.year, make_date(12, 31, 2025)));
        put_setting("PCE:TPDIASANO", c.counting);
        load_buffers();
        const std::int32_t id = add_header("E050", make_date(3, 31, 2026), "0", "2026032");
        run_header(id);
        ASSERT_TRUE(computed(id));
        EXPECT_EQ(std::stod(header_field(id, "TIEMP_SERV")), c.days);
        EXPECT_EQ(header_field(id, "F_RETIRO"), "20260331");
    }
}

TEST_F(RunTest, TheMonthlySalaryAtTheRetirementDate) {
    // A raise after the retirement date does not count.
    put_salary("E008", make_date(12, 20, 2026), 9000000);
    const std::int32_t hugo = demo_header();
    run_header(hugo);
    // The salary of the history row in force on the retirement date.
    EXPECT_EQ(header_field(hugo, "SAL_BAS_MES"), "2700000.0");
}

TEST_F(RunTest, AFailedCleanUpLeavesTheHeaderAsItWas) {
    const std::int32_t hugo = demo_header();
    demo::SettlementLineRow l;
    l.header = hugo;
    l.employee = "E008";
    l.retired = make_date(12, 11, 2026);
    l.concept_code = "0001";
    l.value = 1000;
    ASSERT_TRUE(demo::put_settlement_line(l));
    ASSERT_TRUE(testkit::refuse_writes("LQD", "DELETE", "no se puede"));
    run_global();
    EXPECT_FALSE(computed(hugo));
    ASSERT_EQ(ZELOT::last_run().failed.size(), 1u);
    EXPECT_EQ(ZELOT::last_run().failed[0].header, hugo);
    EXPECT_GT(rt::failure_count(), 0);
    EXPECT_TRUE(traced(" LIQUIDACION " + std::to_string(hugo) + " Empleado E008 NO SE GRABO"));
    EXPECT_EQ(header_field(hugo, "TIEMP_SERV"), "0.0");
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(hugo)),
        "1");
    // The run goes on with the next header.
    ASSERT_TRUE(testkit::allow_writes("LQD"));
    const std::int32_t other = add_header("E001", make_date(12, 31, 2026));
    ASSERT_TRUE(testkit::refuse_writes("LQD", "DELETE", "no se puede", "OLD.EMPLEADO = 'E008'"));
    run_global();
    EXPECT_TRUE(computed(other));
    EXPECT_FALSE(computed(hugo));
}

TEST_F(RunTest, ARefusedHeaderWriteIsAFailure) {
    const std::int32_t hugo = demo_header();
    ASSERT_TRUE(testkit::refuse_writes("LQE", "UPDATE", "encabezado bloqueado"));
    run_global();
    EXPECT_FALSE(computed(hugo));
    ASSERT_EQ(ZELOT::last_run().failed.size(), 1u);
    EXPECT_NE(ZELOT::last_run().failed[0].reason.find("regrabar"), std::string::npos);
    EXPECT_GT(rt::failure_count(), 0);
}

// A line or worksheet row the database refuses ends the header as it always did, on both
// engines: told in its place, counted, the header kept with the rest. On a server, where the
// header's writes go ahead of its next statements, the header is undone when the refusal
// comes back and computed again with each row written at once.
TEST_F(RunTest, ARefusedLineOrWorksheetRowEndsTheHeaderAsItAlwaysDid) {
    struct Case {
        const char* table;
        const char* write;
        const char* when;
        const char* told;     // the refusal's trace line
        long refused;         // rows refused: lines told, failures counted
        const char* missing;  // the rows the header lacks
    };
    const Case cases[] = {
        {"LQD", "INSERT", "NEW.CONCEPTO = '0020'", " ERORR EN add  LQD:Concepto 0020", 1,
         "SELECT COUNT(*) FROM LQD WHERE CONCEPTO = '0020'"},
        {"MEFT", "INSERT", "NEW.TIPO = 'LQE'", "ERROR CREANDO MEFT EMPLEADO E008", 2,
         "SELECT COUNT(*) FROM MEFT WHERE TIPO = 'LQE'"},
        {"MEFT", "UPDATE", "NEW.TERCERO <> OLD.TERCERO", " O_ACTMEFT ERROR GRABANDO MEFT", 3,
         "SELECT COUNT(*) FROM MEFT WHERE TERCERO <> ''"},
    };
    const std::int32_t hugo = demo_header();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.write);
        ASSERT_TRUE(testkit::refuse_writes(c.table, c.write, "fila bloqueada", c.when));
        const std::size_t from = trace().size();
        const long failures = rt::failure_count();
        run_global();
        EXPECT_TRUE(computed(hugo));
        EXPECT_EQ(trace_count(c.told, from), c.refused);
        EXPECT_EQ(trace_count("deshecha por una línea rechazada: se calcula de nuevo", from),
                  db().postgres() ? 1 : 0);
        EXPECT_EQ(rt::failure_count() - failures, c.refused);
        EXPECT_EQ(testkit::query_value(c.missing), "0");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " +
                                       std::to_string(hugo) + " AND CONCEPTO = '0400'"),
                  "1");
        ASSERT_TRUE(testkit::allow_writes(c.table));
    }
}

TEST_F(RunTest, TheSundaysOfTheRunAndOfTheHeadersStretch) {
    run_global();
    // From 90 days before to 30 days after 17 December 2026, and Hugo's stretch from
    // 1 December to 11 December, which lies inside it.
    const auto& q = ZELOT::MOD.QDOMINGO;
    ASSERT_GT(q.records(), 0);
    EXPECT_EQ(q.entries().front().FDOMINGO, make_date(9, 20, 2026));
    EXPECT_EQ(q.entries().back().FDOMINGO, make_date(1, 10, 2027));
    // A settlement computed long after the employee left still finds its Sundays.
    const std::int32_t old = add_header("E001", make_date(3, 13, 2026));
    ASSERT_TRUE(db().exec("UPDATE LQE SET F_ULP = '20260228' WHERE CNS = " + std::to_string(old)));
    run_global();
    bool march = false;
    for (const QdomingoEntry& e : q.entries()) {
        march = march || e.FDOMINGO == make_date(3, 8, 2026);
        EXPECT_EQ(e.FI, e.FDOMINGO - 6);
        EXPECT_EQ(e.TIPDIA.clip(), "D");
    }
    EXPECT_TRUE(march);
}

}  // namespace
