// nomina settlement on the demo database, as a payroll office runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_settlement_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class SettlementCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = dir_.file("s.db");
        // The demo company, copied from one made once.
        ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"demo"}, db_ + ".trace.txt"))
            << rt::driver_message();
    }
    std::string query(const std::string& sql) {
        Outcome o = nomina("sql --db " + db_ + " " + testkit::shell_word(sql));
        EXPECT_EQ(o.status, 0) << o.out;
        return o.out;
    }
    Outcome settlement(const std::string& extra = {}) {
        return nomina("settlement --db " + db_ + " --date 2026-12-17 " + extra);
    }
    testkit::TempDir dir_;
    std::string db_;
};

TEST_F(SettlementCommand, ComputesHugoMejiasPendingSettlementTheSameTwice) {
    Outcome first = settlement();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(
        has_settlement_test(first.out,
                            "Liquidación definitiva de las pendientes, fecha 17/12/2026, 17 "
                            "conceptos"))
        << first.out;
    EXPECT_TRUE(has_settlement_test(first.out, "Liquidaciones: 1 de 1\n")) << first.out;
    EXPECT_TRUE(has_settlement_test(first.out, "de E008 Mejía Hugo\n")) << first.out;
    EXPECT_TRUE(has_settlement_test(
        first.out, "  fecha de retiro: 11/12/2026   tiempo de servicio: 2059 días"))
        << first.out;
    // The salary of 1 to 11 December, severance and its interest on 341 days since the last
    // consolidation, the vacations of 2,059 days less the 60 enjoyed (85.7917 - 60 = 25.7917
    // days at 90,000), the indemnity of 2,059 days of service, the service bonus of 161 days
    // of the second semester (13.4167 days at 2,949,095 / 30), the transport subsidy of 11
    // days at 249,095 x 7 / 210 a day, the vacation bonus of 7 days for each 15 vacation days
    // owed (12.04 days of 7 hours at 90,000), the health and pension contributions on the
    // salary; the month's withholding (base 2,424,037.50, 46.28 UVT, the band of 0 %) and the
    // indemnity's (within 204 UVT) withhold nothing; 2 % of the salary settled to the
    // employees' fund; the rest of his loan.
    EXPECT_TRUE(has_settlement_test(
        first.out,
        "  Devengos\n"
        "  0001      Salario básico                        0.00     77.00       "
        " $ 990.000\n"
        "  0020      Subsidio de transporte                0.00     77.00        "
        " $ 91.335\n"
        "  0400      Cesantías                            28.42    198.92     "
        " $ 2.793.448\n"
        "  0401      Intereses sobre cesantías            11.37      0.00       "
        " $ 317.522\n"
        "  0410      Vacaciones compensadas               25.79    180.54     "
        " $ 2.321.250\n"
        "  0420      Indemnización por despido           124.39      0.00    "
        " $ 11.195.000\n"
        "  0430      Prima de servicios                   13.42     93.92     "
        " $ 1.318.901\n"
        "  0450      Prima de vacaciones                  12.04     84.28     "
        " $ 1.083.600\n"
        "  Deducciones\n"
        "  0720      Fondo de empleados en liquidación     0.00      0.00        "
        " $ 19.800\n"
        "  1001      Aporte salud empleado                 0.00      0.00        "
        " $ 39.600\n"
        "  1002      Aporte pensión empleado               0.00      0.00        "
        " $ 39.600\n"
        "  1200      Cuota préstamo libre inversión        0.00      0.00       "
        " $ 400.000\n"
        "  devengado: $ 20.111.056   deducido: $ 499.000   neto: $ 19.612.056\n"))
        << first.out;
    EXPECT_TRUE(has_settlement_test(first.out, "  liquidaciones calculadas: 1\n")) << first.out;
    EXPECT_TRUE(has_settlement_test(first.out, "Fallas reportadas: 0")) << first.out;
    const std::string header = query("SELECT * FROM LQE WHERE EMPLEADO = 'E008'");
    const char* lines_sql = "SELECT CONCEPTO, HORAS, VALOR, SAL_PRO FROM LQD ORDER BY CONCEPTO";
    const std::string lines = query(lines_sql);
    Outcome second = settlement();
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(query("SELECT * FROM LQE WHERE EMPLEADO = 'E008'"), header);
    EXPECT_EQ(query(lines_sql), lines);

    // One header by its employee, as JSON.
    Outcome json = settlement("--employee E008 --json");
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_TRUE(has_settlement_test(json.out, "\"empleado\": \"E008\"")) << json.out;
    EXPECT_TRUE(has_settlement_test(json.out, "\"tiempo_servicio\": 2059.0")) << json.out;
    EXPECT_TRUE(has_settlement_test(json.out, "\"fecha_retiro\": \"2026-12-11\"")) << json.out;
}

TEST_F(SettlementCommand, PassedOverHeadersAndBadRequests) {
    // A header of an employee without a payroll type.
    ASSERT_EQ(nomina("sql --write --db " + db_ + " " +
                     testkit::shell_word("INSERT INTO LQE (EMPLEADO, F_RETIRO, ESTADO, "
                                         "PER_PRO_ACUM) VALUES ('E099', '20261231', '1', "
                                         "'2026122')"))
                  .status,
              0);
    Outcome o = settlement();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out, "  liquidaciones no calculadas: 1\n")) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out, "E099: Empleado no ubicado E099 No definido Revise"))
        << o.out;

    Outcome none = settlement("--employee E001");
    EXPECT_NE(none.status, 0);
    EXPECT_TRUE(
        has_settlement_test(none.out, "el empleado E001 no tiene una liquidación pendiente"))
        << none.out;
    Outcome both = settlement("--employee E008 --header 1");
    EXPECT_NE(both.status, 0);
    Outcome bad_date = settlement("--date 2026-13-40");
    EXPECT_NE(bad_date.status, 0);
}

TEST_F(SettlementCommand, AFailedCleanUpMakesTheExitStatusNonZero) {
    // A line an earlier computation made, which the database refuses to delete.
    for (const char* sql :
         {"INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, MANUAL_) SELECT CNS, "
          "EMPLEADO, F_RETIRO, '0001', 1000, '' FROM LQE WHERE EMPLEADO = 'E008'",
          "CREATE TRIGGER no_borrar BEFORE DELETE ON LQD BEGIN SELECT RAISE(ABORT, 'línea "
          "bloqueada'); END"}) {
        Outcome w = nomina("sql --write --db " + db_ + " " + testkit::shell_word(sql));
        ASSERT_EQ(w.status, 0) << w.out;
    }
    Outcome o = settlement();
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out, "liquidaciones que fallaron (quedan como estaban): 1"))
        << o.out;
    // Two lines in the trace: the refused statement and the header not saved.
    EXPECT_TRUE(has_settlement_test(o.out, "Fallas reportadas: 2")) << o.out;
    EXPECT_TRUE(
        has_settlement_test(query("SELECT TIEMP_SERV FROM LQE WHERE EMPLEADO = 'E008'"), "0.0"));
    EXPECT_TRUE(has_settlement_test(query("SELECT COUNT(*) FROM LQD"), "1"));
}

TEST_F(SettlementCommand, TwoRunsAtOnceLeaveOneSettlement) {
    // A hand-entered line and two automatic ones the runs must not repeat or lose.
    for (const char* sql :
         {"INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, MANUAL_) SELECT CNS, "
          "EMPLEADO, F_RETIRO, '0020', 5000, '1' FROM LQE WHERE EMPLEADO = 'E008'",
          "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, MANUAL_) SELECT CNS, "
          "EMPLEADO, F_RETIRO, '0001', 1000, '' FROM LQE WHERE EMPLEADO = 'E008'"}) {
        Outcome w = nomina("sql --write --db " + db_ + " " + testkit::shell_word(sql));
        ASSERT_EQ(w.status, 0) << w.out;
    }
    const std::string run =
        std::string(NOMINA_BIN) + " settlement --db " + db_ + " --date 2026-12-17 > /dev/null 2>&1";
    // Two runs at once: each computes the header or is refused by the other's run lock
    // (status 4), never both refused; a third run after them computes it again.
    Outcome both = testkit::run_command(run + " & a=$!; " + run +
                                        " & b=$!; wait $a; ra=$?; wait $b; rb=$?; echo estados "
                                        "$ra $rb; " +
                                        run + " && echo todas-bien");
    EXPECT_TRUE(has_settlement_test(both.out, "todas-bien")) << both.out;
    const std::size_t at = both.out.find("estados ");
    ASSERT_NE(at, std::string::npos) << both.out;
    const std::string states = both.out.substr(at + 8, 3);
    EXPECT_TRUE(states == "0 0" || states == "0 4" || states == "4 0") << both.out;
    EXPECT_TRUE(has_settlement_test(query("SELECT CONCEPTO, MANUAL_ FROM LQD ORDER BY CONCEPTO"),
                                    "0020\t1"))
        << query("SELECT CONCEPTO, MANUAL_ FROM LQD ORDER BY CONCEPTO");
    // The hand-entered line and one line of each computed concept, none twice.
    EXPECT_TRUE(has_settlement_test(query("SELECT COUNT(*), COUNT(DISTINCT CONCEPTO) FROM LQD"),
                                    "12\t12\n"))
        << query("SELECT CONCEPTO, MANUAL_ FROM LQD ORDER BY CONCEPTO");
    EXPECT_TRUE(
        has_settlement_test(query("SELECT TIEMP_SERV FROM LQE WHERE EMPLEADO = 'E008'"), "2059.0"));
}

// A contribution of the settlement left out for want of an affiliation to its service: a
// counted failure naming the header, the employee and the concept, on the pass's engine.
TEST(SettlementContributions, AConceptWithoutAnAffiliationToItsServiceIsAFailure) {
    testkit::TempDir dir;
    std::string schema;
    const std::string db = testkit::made_test_database(
        dir.file("a.db"), schema, NOMINA_BIN,
        {"demo",
         testkit::statement_step("DELETE FROM ESE WHERE EMPLEADO = 'E008' AND SERVICIO = 'PE'")},
        dir.file("trace.txt"));
    ASSERT_FALSE(db.empty()) << rt::driver_message();
    const Outcome o =
        nomina("settlement --db " + testkit::shell_word(db) + " --date 2026-12-17 2>&1");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out, "  aportes sin liquidar (fallas): 1\n")) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out,
                                    " E008, concepto 1002: aporte no liquidado: el "
                                    "empleado no tiene afiliación (ESE) al servicio PE\n"))
        << o.out;
    // Health, with its affiliation, is settled as ever.
    EXPECT_TRUE(has_settlement_test(o.out, "  1001 ")) << o.out;
    EXPECT_FALSE(has_settlement_test(o.out, "  1002 ")) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out, "Fallas reportadas: 1 ")) << o.out;
    // The document lists it too.
    const Outcome js = nomina("settlement --json --db " + testkit::shell_word(db) +
                              " --date 2026-12-17 2>/dev/null");
    EXPECT_EQ(js.status, 1) << js.out;
    const auto doc = nlohmann::json::parse(js.out.substr(0, js.out.rfind("}\n") + 2));
    ASSERT_EQ(doc["aportes_sin_liquidar"].size(), 1u) << js.out;
    EXPECT_EQ(doc["aportes_sin_liquidar"][0]["empleado"], "E008");
    EXPECT_EQ(doc["aportes_sin_liquidar"][0]["concepto"], "1002");
    if (!schema.empty() && rt::process_connection().open(db)) testkit::drop_test_database(schema);
    rt::process_connection().close();
}

// An apprentice's final settlement: the contributions her contributor type does not pay
// (pension, the worker's share of health) are neither settled nor failures.
TEST(SettlementContributions, AnApprenticesPensionAndHealthShareAreNotSettledNorMissed) {
    testkit::TempDir dir;
    std::string schema;
    const std::string db = testkit::made_test_database(
        dir.file("a.db"), schema, NOMINA_BIN,
        {"demo", testkit::statement_step("DELETE FROM TCOT WHERE TIPO_COTIZANTE = '19'"),
         testkit::statement_step(
             "INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION, COD_TIPO, COD_SUBTIPO, PENSIONADO, "
             "COT_PARAFISCALES, SALUD, PENSION, RIESGOS) VALUES ('19', 'Aprendiz en etapa "
             "lectiva (Ley 2466 de 2025)', '19', '00', '0', 0, 'E', 'N', 'S')"),
         testkit::statement_step("UPDATE EMP SET TIPO_COTIZANTE = '19' WHERE EMPLEADO = 'E008'"),
         testkit::statement_step("DELETE FROM ESE WHERE EMPLEADO = 'E008' AND SERVICIO = 'PE'")},
        dir.file("trace.txt"));
    ASSERT_FALSE(db.empty()) << rt::driver_message();
    const Outcome o = nomina("settlement --trace " + dir.file("run.txt") + " --db " +
                             testkit::shell_word(db) + " --date 2026-12-17 2>&1");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_FALSE(has_settlement_test(o.out, "  1001 ")) << o.out;
    EXPECT_FALSE(has_settlement_test(o.out, "  1002 ")) << o.out;
    EXPECT_FALSE(has_settlement_test(o.out, "aportes sin liquidar")) << o.out;
    EXPECT_TRUE(has_settlement_test(o.out, "Fallas reportadas: 0 ")) << o.out;
    EXPECT_TRUE(has_settlement_test(testkit::read_file(dir.file("run.txt")),
                                    "Empleado E008 concepto 1002: no se liquida, el tipo de "
                                    "cotizante 19 no aporta al servicio PE"));
    if (!schema.empty() && rt::process_connection().open(db)) testkit::drop_test_database(schema);
    rt::process_connection().close();
}

}  // namespace
