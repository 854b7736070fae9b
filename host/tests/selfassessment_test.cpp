// nomina self-assessment on the demo company, on the engine of the test database (SQLite, or
// the server NOMINA_TEST_PG names): the December records, a cost centre's run, a scope
// without rows, failures and bad input, and two runs at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class SelfAssessmentCommand : public ::testing::Test {
  protected:
    void TearDown() override {
        for (std::size_t i = 0; i < schemas_.size(); ++i) {
            if (!schemas_[i].empty() && rt::process_connection().open(conninfo_[i]))
                testkit::drop_test_database(schemas_[i]);
        }
        rt::process_connection().close();
    }
    // The demo company, then `steps`, in a new database of the test's engine (copied from
    // one made once).
    std::string demo_db(const std::string& name, std::vector<std::string> steps = {}) {
        steps.insert(steps.begin(), "demo");
        std::string schema;
        const std::string opened = testkit::made_test_database(dir_.file(name), schema, NOMINA_BIN,
                                                               steps, dir_.file("trace.txt"));
        EXPECT_FALSE(opened.empty()) << rt::driver_message();
        schemas_.push_back(schema);
        conninfo_.push_back(opened);
        return opened;
    }
    // The demo company after both December payroll fortnights (the first one closed).
    std::string demo_after_payroll(const std::string& name) {
        return demo_db(
            name,
            {"payroll --ano 2026 --mes 12 --periodo 1",
             "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2"});
    }
    // Each December record's figures: "employee service days base contribution fund
    // (solidarity + subsistence)", to the peso.
    static std::vector<std::string> figures(const std::string& db) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        std::vector<std::string> out;
        for (const testkit::Row& r : testkit::query(
                 "SELECT EMPLEADO, SERVICIO, DIAS_COT, IBC, COTIZ_OBL, FONDO_SOLI, "
                 "SUBCTA_SOLIDARIDAD, SUBCTA_SUBSISTENCIA FROM AMA WHERE ANO = '2026' AND "
                 "MES = '12' ORDER BY EMPLEADO, SERVICIO",
                 c)) {
            std::string line = rt::clip(r[0].str()) + " " + rt::clip(r[1].str());
            for (std::size_t i = 2; i < r.size(); ++i)
                line += " " + rt::num_text(rt::to_number(r[i].str()));
            out.push_back(line);
        }
        return out;
    }
    Outcome nomina(const std::string& db, const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db) + " " + args + " 2>&1");
    }
    Outcome self_assessment(const std::string& db, const std::string& extra = {}) {
        return nomina(db, "self-assessment --ano 2026 --mes 12 " + extra);
    }
    static std::string value(const std::string& db, const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    static bool exec(const std::string& db, const std::string& sql) {
        rt::Connection c;
        return c.open(db) && c.exec(sql);
    }
    // The December records: "employee service days salary rate next-period calendar form".
    static std::vector<std::string> december(const std::string& db) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        std::vector<std::string> out;
        for (const testkit::Row& r : testkit::query(
                 "SELECT EMPLEADO, SERVICIO, DIAS_COT, SALARIO, TARIFA, ANOS, MESS, TIPO_PLANILLA, "
                 "IBC FROM AMA WHERE ANO = '2026' AND MES = '12' AND CNSCAT = (SELECT CNSCAT "
                 "FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I') ORDER BY "
                 "EMPLEADO, SERVICIO",
                 c)) {
            std::string line;
            for (const testkit::Cell& cell : r) line += rt::clip(cell.str()) + " ";
            out.push_back(line);
        }
        return out;
    }

    testkit::TempDir dir_;
    std::vector<std::string> schemas_, conninfo_;
};

TEST_F(SelfAssessmentCommand, DecemberGivesOneRecordPerEmployeeAndAffiliation) {
    const std::string db = demo_db("dec.db");
    const std::string earlier = value(db, "SELECT COUNT(*) FROM AMA WHERE MES <> '12'");
    EXPECT_EQ(earlier, "7");
    const Outcome r = self_assessment(db);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> records = december(db);
    ASSERT_EQ(records.size(), 33u) << r.out;
    // Health at the employee's 4 % for the exonerated; the integral salary's 70 % for E004,
    // whose health record keeps the full rate and, as his other records, the whole salary.
    EXPECT_EQ(records[0], "E001 PE 30 1750905.0 160.0 2027 01 I 1750905.0 ");
    EXPECT_EQ(records[1], "E001 RP 30 1750905.0 5.22 2027 01 I 1750905.0 ");
    EXPECT_EQ(records[2], "E001 SA 30 1750905.0 40.0 2027 01 I 1750905.0 ");
    EXPECT_EQ(records[9], "E004 PE 30 25000000.0 160.0 2027 01 I 17500000.0 ");
    EXPECT_EQ(records[11], "E004 SA 30 25000000.0 125.0 2027 01 I 17500000.0 ");
    EXPECT_EQ(records[17], "E006 SA 30 2000000.0 40.0 2027 01 I 2210000.0 ");
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES <> '12'"), earlier);
    EXPECT_NE(r.out.find("Registros: 33 (creados 33, borrados 0)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Mensajes de autoliquidación:\n  (ninguno)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Filas: 3 de 3"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find(
            "  E004      EPS005  PRINCIPAL    SA    30   $ 25.000.000   $ 17.500.000   12,5 %"),
        std::string::npos)
        << r.out;
    // Every record written back with the entity codes of the employee's health and pension
    // branch services.
    EXPECT_EQ(value(db,
                    "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND COD_NEPS = 'EPS005' AND "
                    "COD_NAFP = '230301'"),
              "33");
    // A second run gives the same records.
    const Outcome again = self_assessment(db, "--json");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(december(db), records);
    EXPECT_NE(again.out.find("\"registros\""), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\"borrados\": 33"), std::string::npos) << again.out;
}

TEST_F(SelfAssessmentCommand, ScopesRightsAndTheCorrectionFormThroughTheProcessWindow) {
    const std::string db = demo_db("window.db");
    const auto calendar = [&](const char* type) {
        return value(db, std::string("SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' "
                                     "AND TIPO_PLANILLA = '") +
                             type + "'");
    };
    const auto count = [&](const std::string& cat, const std::string& where = "1 = 1") {
        return value(
            db, "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND CNSCAT = " + cat + " AND " + where);
    };
    const struct {
        const char* args;
        const char* selected;
        const char* records;
    } scopes[] = {
        {"", "Filas de ESV seleccionadas: 3", "Registros: 33 "},
        {"--alcance Sucursal --sucursal PRINCIPAL", "  EPS005 PRINCIPAL SA\n", "Registros: 33 "},
        {"--alcance Beneficiario --empleado E003", "  EPS005 PRINCIPAL SA E003\n", "Registros: 3 "},
        {"--alcance Empresa --entidad 230301", "Filas de ESV seleccionadas: 1", "Registros: 11 "},
    };
    for (const auto& c : scopes) {
        SCOPED_TRACE(c.args);
        const Outcome r = self_assessment(db, c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.selected), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.records), std::string::npos) << r.out;
    }
    EXPECT_EQ(count(calendar("I")), "33");

    // A branch filter carrying SQL text is a value: nothing selected, nothing written.
    ASSERT_TRUE(exec(db, "UPDATE AMA SET IBC = 7 WHERE MES = '12'"));
    const Outcome sql = self_assessment(db, "--alcance Sucursal --sucursal \"'01') OR ('1'='1\"");
    EXPECT_EQ(sql.status, 0) << sql.out;
    EXPECT_NE(sql.out.find("Ninguna administradora de sucursal y servicio en el alcance pedido"),
              std::string::npos)
        << sql.out;
    EXPECT_NE(testkit::read_file(dir_.file("trace.txt")).find("COLA DE SUCURSALES NO CREADA"),
              std::string::npos);
    EXPECT_EQ(count(calendar("I"), "IBC = 7"), "33");

    // A user without the process window's right: refused before anything runs.
    const Outcome refused = self_assessment(db, "--user luis");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("no tiene derecho a Beno2:WinLQ"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("nomina rights --rol seguridad-social"), std::string::npos)
        << refused.out;
    EXPECT_EQ(count(calendar("I"), "IBC = 7"), "33");

    // The correction form of December after the normal one: its own 33 records, with the
    // normal return loaded as the records it corrects.
    const Outcome n = self_assessment(db, "--tipo-planilla N");
    EXPECT_EQ(n.status, 0) << n.out;
    EXPECT_NE(n.out.find("planilla N), alcance Todos"), std::string::npos) << n.out;
    EXPECT_NE(n.out.find("Registros: 33 "), std::string::npos) << n.out;
    EXPECT_EQ(count(calendar("N")), "33");
    EXPECT_EQ(count(calendar("I"), "IBC = 7"), "33");  // the normal return untouched
    std::ifstream trace(dir_.file("trace.txt"));
    const std::string text((std::istreambuf_iterator<char>(trace)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" FIN CARGAR_AMA RECORDS(QAMA) 33"), std::string::npos);
}

TEST_F(SelfAssessmentCommand, ACostCentresRunReplacesOnlyItsOwnRecords) {
    const std::string db = demo_db("cc.db");
    ASSERT_EQ(self_assessment(db).status, 0);
    ASSERT_TRUE(exec(db, "UPDATE AMA SET IBC = 1 WHERE MES = '12'"));
    const Outcome r = self_assessment(db, "--clasificacion Ccosto --from 100 --to 100");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Registros: 15 (creados 15, borrados 15)"), std::string::npos) << r.out;
    EXPECT_EQ(value(db,
                    "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND IBC > 1 AND EMPLEADO IN "
                    "('E001', 'E003', 'E004', 'E007', 'E010')"),
              "15");
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND IBC = 1"), "18");
    // A scope without ESV rows computes nothing and says so.
    const Outcome none = self_assessment(db, "--alcance Sucursal --sucursal OTRA");
    EXPECT_EQ(none.status, 0) << none.out;
    EXPECT_NE(none.out.find("Ninguna administradora de sucursal y servicio en el alcance pedido: "
                            "no se liquida nada\n"),
              std::string::npos)
        << none.out;
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12'"), "33");
}

// A run whose start finds nothing to do, or refuses its calendar, says why once in the
// office's words and computes nothing; no trace line or table name reaches the screen, and
// the trace file keeps its lines.
TEST_F(SelfAssessmentCommand, AStartWithNothingToDoOrRefusedSaysWhyOnceInWords) {
    const struct {
        const char* what;
        const char* setup;
        const char* extra;
        const char* words;
        const char* trace;
    } cases[] = {
        {"a branch without administrators", nullptr, "--alcance Sucursal --sucursal OTRA",
         "Ninguna administradora de sucursal y servicio en el alcance pedido: no se liquida "
         "nada\n",
         "COLA DE SUCURSALES NO CREADA"},
        {"no administrators at all", "DELETE FROM ESV", "",
         "No hay administradoras asignadas a las sucursales y sus servicios: asígnelas antes de "
         "liquidar\nNo se liquida nada\n",
         "No hay Administradoras sucursales servicio para procesar"},
        {"a calendar that ends in another year",
         "UPDATE CAT SET F_FIN = '20270105' WHERE ANO = '2026' AND MES = '12' AND "
         "TIPO_PLANILLA = 'I'",
         "",
         " del período 2026/12 termina el 05/01/2027, fuera de 2026: corrija sus fechas\nNo se "
         "liquida nada\n",
         "nO CORRESPODE AL GLO:ANO 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string db = demo_db(std::string("nada") + std::to_string(&c - cases) + ".db");
        if (c.setup) {
            ASSERT_TRUE(exec(db, c.setup)) << rt::driver_message();
        }
        const std::size_t trace_from = testkit::read_file(dir_.file("trace.txt")).size();
        const Outcome r = self_assessment(db, c.extra);
        EXPECT_EQ(r.status, 0) << r.out;
        const auto at = r.out.find(c.words);
        EXPECT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.words, at + 1), std::string::npos) << r.out;
        for (const char* never : {"Traza", "ESV", "SELECT ", "GLO:", "CAT:"})
            EXPECT_EQ(r.out.find(never), std::string::npos) << never << "\n" << r.out;
        EXPECT_NE(testkit::read_file(dir_.file("trace.txt")).find(c.trace, trace_from),
                  std::string::npos);
        EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12'"), "0");
    }
}

TEST_F(SelfAssessmentCommand, EachRunShowsItsOwnMessagesAndAFailureIsCounted) {
    const std::string db = demo_db("msg.db");
    // An affiliation whose employee is gone.
    ASSERT_TRUE(exec(db,
                     "INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO) "
                     "VALUES ('E999', '999', 'EPS005', 'PRINCIPAL', 'SA')"));
    const Outcome first = self_assessment(db);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("Mensajes de autoliquidación:\n  Empleado no existe E999 EPS005 "
                             "PRINCIPAL SA"),
              std::string::npos)
        << first.out;
    const Outcome second = self_assessment(db, "--clasificacion Ccosto --from 100 --to 100");
    EXPECT_NE(second.out.find("Mensajes de autoliquidación:\n  (ninguno)"), std::string::npos)
        << second.out;
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM MAU"), "1");
    // A statement the database refuses: the records are missing and the status says so.
    // (On SQLite: a trigger that refuses the rows.)
    if (testkit::server_database().empty()) {
        ASSERT_TRUE(exec(db, "DELETE FROM AMA"));
        ASSERT_TRUE(exec(db,
                         "CREATE TRIGGER no_ama BEFORE INSERT ON AMA BEGIN SELECT "
                         "RAISE(ABORT, 'sin espacio'); END"));
        const Outcome failed = self_assessment(db);
        EXPECT_EQ(failed.status, 1) << failed.out;
        // Each refused insert is one failure (the novelties try their employees' again): a
        // line of the trace, or its repetitions the trace counts.
        long refused = 0;
        bool after_refusal = false;
        for (const std::string& line : testkit::read_lines(dir_.file("trace.txt"))) {
            const std::string repeated = "  (la línea anterior se repitió ";
            if (after_refusal && line.rfind(repeated, 0) == 0) {
                refused += std::stol(line.substr(repeated.size()));
                continue;
            }
            after_refusal = line.find("------ERROR ADD AMA ") != std::string::npos;
            if (after_refusal) ++refused;
        }
        EXPECT_GE(refused, 33);
        EXPECT_NE(failed.out.find("Fallas reportadas: " + std::to_string(refused) + " "),
                  std::string::npos)
            << failed.out;
    }
}

TEST_F(SelfAssessmentCommand, AnEmployeeNoRecordCanDeclareIsAFailureOfTheRunsOwnSelection) {
    const std::string db = demo_db("undeclared.db");
    // Elena Castro has no affiliation; Felipe Díaz's health entity has no settings; Gloria
    // Rojas's pension is with a branch its entity has no settings for; Karen Londoño's health
    // entity has settings but is no administrator; Jorge Niño, without affiliations too,
    // left in November.
    for (const char* sql :
         {"DELETE FROM ESE WHERE EMPLEADO IN ('E005', 'E010')",
          "UPDATE EMP SET F_RETIRO = '20261115', ESTADO = 'R' WHERE EMPLEADO = 'E010'",
          "UPDATE ESE SET EMP_SS = 'EPS099' WHERE EMPLEADO = 'E006' AND SERVICIO = 'SA'",
          "UPDATE ESE SET SUCURSAL = 'NORTE' WHERE EMPLEADO = 'E007' AND SERVICIO = 'PE'",
          "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE, APORTE_TR, CODIGO) VALUES "
          "('EPS098', 'PRINCIPAL', 'SA', 125, 320, 'EPS098')",
          "UPDATE ESE SET EMP_SS = 'EPS098' WHERE EMPLEADO = 'E011' AND SERVICIO = 'SA'"}) {
        ASSERT_TRUE(exec(db, sql)) << sql << "\n" << rt::driver_message();
    }
    const std::string e005 = "  E005 Castro Elena: no tiene afiliación vigente (ESE)\n",
                      e006 =
                          "  E006 Díaz Felipe: la entidad EPS099 no tiene la configuración de "
                          "la sucursal PRINCIPAL y el servicio SA (ESV)\n",
                      e007 =
                          "  E007 Rojas Gloria: la entidad 230301 no tiene la configuración de "
                          "la sucursal NORTE y el servicio PE (ESV)\n",
                      e011 =
                          "  E011 Londoño Karen: la entidad EPS098 de su afiliación al servicio "
                          "SA no existe (ESS)\n";
    // Each scope names only the employees of its own selection: a cost centre's run its
    // own, an entity's run the affiliations to it, a branch's run those of the branch.
    const struct {
        const char* args;
        int count;
        std::vector<std::string> named, not_named;
    } cases[] = {
        {"", 4, {e005, e006, e007, e011}, {"E010"}},
        {"--clasificacion Ccosto --from 100 --to 100", 1, {e007}, {"E005", "E006", "E011"}},
        {"--clasificacion Ccosto --from 200 --to 200", 3, {e005, e006, e011}, {"E007"}},
        {"--alcance Empresa --entidad 230301", 1, {e007}, {"E005", "E006", "E011"}},
        {"--alcance Sucursal --sucursal PRINCIPAL", 2, {e006, e011}, {"E005", "E007"}},
        {"--alcance Beneficiario --empleado E005", 1, {e005}, {"E006"}},
        {"--alcance Beneficiario --empleado E006", 1, {e006}, {"E005"}},
        {"--alcance Beneficiario --empleado E001", 0, {}, {"E005", "E006", "E007", "E011"}},
        {"--alcance Beneficiario --empleado E010", 0, {}, {"E010"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = self_assessment(db, c.args);
        EXPECT_EQ(r.status, c.count > 0 ? 1 : 0) << r.out;
        if (c.count > 0) {
            EXPECT_NE(r.out.find("Empleados sin autoliquidar (fallas): " + std::to_string(c.count) +
                                 "\n"),
                      std::string::npos)
                << r.out;
        } else {
            EXPECT_EQ(r.out.find("sin autoliquidar"), std::string::npos) << r.out;
        }
        for (const std::string& text : c.named)
            EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
        // The list of the failures runs from its count to the records' count.
        const std::size_t from = r.out.find("Empleados sin autoliquidar");
        const std::string listed = from == std::string::npos
                                       ? ""
                                       : r.out.substr(from, r.out.find("Registros: ", from) - from);
        for (const std::string& who : c.not_named)
            EXPECT_EQ(listed.find("  " + who + " "), std::string::npos) << who << "\n" << r.out;
    }
    // The month's return cannot hold Elena Castro either, and says so; Felipe Díaz, with
    // records of his other affiliations, is the self-assessment's failure.
    const Outcome ret = nomina(db, "integrated-return --ano 2026 --mes 12");
    EXPECT_EQ(ret.status, 1) << ret.out;
    EXPECT_NE(ret.out.find("Empleados sin autoliquidación del mes, fuera de la planilla (fallas): "
                           "1\n  E005 Castro Elena: autoliquide el mes antes de la planilla\n"),
              std::string::npos)
        << ret.out;
    // The others are declared as ever: Ana Gómez's three records.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND EMPLEADO = 'E001'"), "3");
    // Mended, the run declares everyone again and ends well.
    for (const char* sql :
         {"UPDATE ESE SET EMP_SS = 'EPS005' WHERE EMP_SS IN ('EPS098', 'EPS099')",
          "UPDATE ESE SET SUCURSAL = 'PRINCIPAL' WHERE EMPLEADO = 'E007'",
          "INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO) VALUES "
          "('E005', '1010000005', 'EPS005', 'PRINCIPAL', 'SA')"}) {
        ASSERT_TRUE(exec(db, sql)) << sql << "\n" << rt::driver_message();
    }
    const Outcome mended = self_assessment(db);
    EXPECT_EQ(mended.status, 0) << mended.out;
    EXPECT_EQ(mended.out.find("sin autoliquidar"), std::string::npos) << mended.out;
    // A beneficiary who gives the run no row at all, and one who does not exist.
    ASSERT_TRUE(exec(db, "DELETE FROM ESE WHERE EMPLEADO = 'E002'"));
    ASSERT_TRUE(exec(db, "DELETE FROM NVS WHERE EMPLEADO = 'E002'"));
    for (const auto& [who, says] :
         {std::pair{"E002",
                    "  E002 Ruiz Bernardo: no tiene afiliación (ESE) ni novedades del mes\n"},
          std::pair{"E777", "  E777: no existe (EMP)\n"}}) {
        const Outcome r =
            self_assessment(db, std::string("--alcance Beneficiario --empleado ") + who);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("Empleados sin autoliquidar (fallas): 1\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
    }
}

TEST_F(SelfAssessmentCommand, BadInputIsRefusedBeforeAnythingIsWritten) {
    const std::string db = demo_db("bad.db");
    const std::string parameters = value(db, "SELECT COUNT(*) || ' ' || MAX(CNSVSV) FROM VSV");
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--mes 13", "--mes debe ser un mes de 01 a 12"},
        {"--mes 12 --alcance Region", "--alcance desconocido \"Region\""},
        {"--mes 12 --alcance Sucursal --sucursal PRINCIPAL --borrar-todo",
         "--borrar-todo solo va con --alcance Todos"},
        {"--mes 12 --empleado E001", "--empleado solo va con --alcance Beneficiario"},
        {"--mes 12 --clasificacion Color --from 1 --to 2", "clasificación desconocida \"Color\""},
        {"--mes 12 --tipo-planilla X", "--tipo-planilla debe ser I, N, A o J"},
    };
    for (const auto& c : cases) {
        const Outcome r = nomina(db, std::string("self-assessment --ano 2026 ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12'"), "0");
    EXPECT_EQ(value(db, "SELECT COUNT(*) || ' ' || MAX(CNSVSV) FROM VSV"), parameters);
    // A calendar row that is closed is the main window's refusal.
    ASSERT_TRUE(exec(db, "UPDATE CAT SET ESTADO = '1'"));
    const Outcome closed = self_assessment(db);
    EXPECT_EQ(closed.status, 1) << closed.out;
    EXPECT_NE(closed.out.find("Seleccione Periodos de Autoliquidacion"), std::string::npos);
}

TEST_F(SelfAssessmentCommand, TwoCostCentresSideBySideAndTheSameEmployeesRefused) {
    const std::string db = demo_db("two.db");
    Outcome low, high;
    std::thread a([&] { low = self_assessment(db, "--clasificacion Ccosto --from 100 --to 100"); });
    std::thread b(
        [&] { high = self_assessment(db, "--clasificacion Ccosto --from 200 --to 200"); });
    a.join();
    b.join();
    EXPECT_EQ(low.status, 0) << low.out;
    EXPECT_EQ(high.status, 0) << high.out;
    EXPECT_NE(low.out.find("Registros: 15 (creados 15, borrados 0)"), std::string::npos) << low.out;
    EXPECT_NE(high.out.find("Registros: 18 (creados 18, borrados 0)"), std::string::npos)
        << high.out;
    EXPECT_EQ(december(db).size(), 33u);
    // Each computed its records to the figures of one run over the whole company.
    const std::string single = demo_db("single.db");
    ASSERT_EQ(self_assessment(single).status, 0);
    EXPECT_EQ(figures(db), figures(single));
    // Each computed its own records: all 33 carry their entity codes and marks.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND COD_NEPS = 'EPS005'"), "33");
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND NOVEDAD_V = 'RET'"), "3");
    // Another run holds cost centre 100: the same employees are refused at once.
    rt::Connection c;
    ASSERT_TRUE(c.open(db)) << rt::driver_message();
    const std::string calendar = testkit::query_value(
        "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'", c);
    data::RunLock other;
    ASSERT_EQ(other.take(c, "Beno2:Liquidar", "Beno2:Liquidar 2026-12 calendario " + calendar,
                         "ana", "EMP.CCOSTO = '100'"),
              data::RunLock::Outcome::Taken)
        << other.why();
    ASSERT_TRUE(exec(db, "UPDATE AMA SET IBC = 7"));
    ASSERT_EQ(nomina(db, "--user luis rights --grant Beno2:WinLQ").status, 0);
    const Outcome refused = self_assessment(db, "--user luis");
    EXPECT_EQ(refused.status, 4) << refused.out;
    EXPECT_NE(refused.out.find("AUTOLIQUIDACION NO REALIZADA: otra autoliquidación de 2026/12 "
                               "está en curso con 5 de sus empleados (usuario ana"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM AMA WHERE IBC = 7"), "40");
    // Cost centre 200 goes on meanwhile.
    EXPECT_EQ(self_assessment(db, "--clasificacion Ccosto --from 200 --to 200").status, 0);
}

TEST_F(SelfAssessmentCommand, DecemberAfterBothFortnightsToThePeso) {
    const std::string db = demo_after_payroll("peso.db");
    const Outcome r = self_assessment(db);
    ASSERT_EQ(r.status, 0) << r.out;
    // Base up to the peso, contributions up to the hundred; health at 40 per thousand for
    // all but the integral salary, the fund on the pension record, the risk record without
    // its days of vacation, incapacity and leave, the unpaid leave's complement declared.
    const std::vector<std::string> expected = {
        "E001 PE 30 1750905 280200 0 0 0",
        "E001 RP 30 1750905 9200 0 0 0",
        "E001 SA 30 1750905 70100 0 0 0",
        "E002 PE 30 5774457 924000 0 0 0",
        "E002 RP 30 5774457 30200 0 0 0",
        "E002 SA 30 5774457 231000 0 0 0",
        "E003 PE 30 12000000 1920000 120000 60000 60000",
        "E003 RP 30 12000000 62700 0 0 0",
        "E003 SA 30 12000000 480000 0 0 0",
        "E004 PE 30 17500000 2800000 175000 87500 87500",
        "E004 RP 30 17500000 91400 0 0 0",
        "E004 SA 30 17500000 2187500 0 0 0",
        "E005 PE 10 700000 112000 0 0 0",
        "E005 RP 10 700000 3700 0 0 0",
        "E005 SA 10 700000 28000 0 0 0",
        "E006 PE 30 2210000 353600 0 0 0",
        "E006 RP 30 2210000 11600 0 0 0",
        "E006 SA 30 2210000 88400 0 0 0",
        "E007 PE 30 2800001 448100 0 0 0",
        "E007 RP 22 2053334 10800 0 0 0",
        "E007 SA 30 2800001 112100 0 0 0",
        "E008 PE 11 990000 158400 0 0 0",
        "E008 RP 11 990000 5200 0 0 0",
        "E008 SA 11 990000 39600 0 0 0",
        "E009 PE 30 1885091 301700 0 0 0",
        "E009 RP 27 1710000 9000 0 0 0",
        "E009 SA 30 1885091 75500 0 0 0",
        "E010 PE 30 1750905 261500 0 0 0",
        "E010 RP 28 1634178 8600 0 0 0",
        "E010 SA 30 1750905 65400 0 0 0",
        "E011 PE 30 2110000 326400 0 0 0",
        "E011 RP 29 2040000 10700 0 0 0",
        "E011 SA 30 2110000 81600 0 0 0",
    };
    EXPECT_EQ(figures(db), expected);
    const auto total = [&](const char* service, const char* column) {
        return rt::num_text(rt::to_number(
            value(db, std::string("SELECT SUM(") + column +
                          ") FROM AMA WHERE ANO = '2026' AND MES = '12' AND SERVICIO = '" +
                          service + "'")));
    };
    EXPECT_EQ(total("SA", "COTIZ_OBL"), "3459200");
    EXPECT_EQ(total("PE", "COTIZ_OBL"), "7885900");
    EXPECT_EQ(total("PE", "FONDO_SOLI"), "295000");
    EXPECT_EQ(total("RP", "COTIZ_OBL"), "253100");
    // The earned income of each health record: the month's contribution movement, or the
    // base when the payroll paid nothing (E008's settlement is not paid).
    rt::Connection c;
    ASSERT_TRUE(c.open(db)) << rt::driver_message();
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, VALOR_NRET, SAL_BAS, SALARIO, TARIFA FROM "
                                    "AMA WHERE MES = '12' AND SERVICIO = 'SA' AND EMPLEADO IN "
                                    "('E004', 'E006', 'E008', 'E011') ORDER BY EMPLEADO",
                                    "{} {} {} {} {}", "|", c),
              "E004 25000000.0 25000000.0 25000000.0 125.0|E006 2210000.0 2000000.0 2000000.0 "
              "40.0|E008 990000.0 2700000.0 2700000.0 40.0|E011 2040000.0 2100000.0 2100000.0 "
              "40.0");
    EXPECT_EQ(testkit::query_value("SELECT PORC_FONDO FROM AMA WHERE MES = '12' AND SERVICIO = "
                                   "'PE' AND EMPLEADO = 'E003'",
                                   c),
              "10.0");
    c.close();
    // A second run gives the same records.
    ASSERT_EQ(self_assessment(db).status, 0);
    EXPECT_EQ(figures(db), expected);
    // Affiliations that already report the raised salary, as the closing leaves them: the
    // raise's novelty carries both salaries, so the bases stay.
    ASSERT_TRUE(exec(db, "UPDATE ESE SET SAL_REP = 2300000 WHERE EMPLEADO = 'E006'"));
    ASSERT_EQ(self_assessment(db).status, 0);
    EXPECT_EQ(figures(db), expected);
}

}  // namespace
