// nomina pila on the demo company with December's return lines: the run that ends without
// detail records and leaves no file, the options refused before anything is read or
// written, a closed calendar, and two exports at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

// Whether a temporary file of an export is left in the folder.
bool partial_left(const std::string& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 8 && n.substr(n.size() - 8) == ".parcial") return true;
    }
    return false;
}

using Outcome = testkit::CommandResult;

class PilaCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string schema;
        db_ = testkit::open_test_database(dir_.file("pila.db"), schema);
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        rt::process_connection().close();
        schema_ = schema;
        ASSERT_EQ(nomina("demo").status, 0);
        ASSERT_EQ(nomina("rights --user ana --grant tosk4:WinexpMUA_17").status, 0);
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        calendar_ = testkit::query_value(
            "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'", c);
        // December's return lines as the generation leaves them, and a correction row of an
        // earlier export.
        for (int i = 1; i <= 11; ++i) {
            const std::string e = (i < 10 ? "E00" : "E0") + std::to_string(i);
            ASSERT_TRUE(
                c.exec("INSERT INTO MUA (EMPLEADO, PER_APO, PER_SALUD, TIPO_REG, SUCURSAL, "
                       "PENSIONADO, TIPO_COTIZANTE, CNSCAT, COD_EPS_ACTUAL, CAMPO1) "
                       "VALUES ('" +
                       e + "', '202612', '202701', '02', 'PRINCIPAL', '0', '01', " + calendar_ +
                       ", 'EPS001', 'ADDAMA')"))
                << rt::driver_message();
        }
        ASSERT_TRUE(
            c.exec("INSERT INTO MUAR (ANO_CAT, MES_CAT, TIPO_REG, SUCURSAL, EMPLEADO, "
                   "CNSCAT) VALUES ('2026', '12', '02', 'PRINCIPAL', 'E001', " +
                   calendar_ + ")"));
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome pila(const std::string& extra = {}, const std::string& user = "ana",
                 const std::string& branch = "PRINCIPAL") {
        return nomina("pila --user " + user + " --ano 2026 --mes 12 --sucursal " + branch +
                      " --archivo pila-202612.txt --carpeta " + dir_.path() + " " + extra);
    }
    std::string muar() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value("SELECT COUNT(*) FROM MUAR", c);
    }
    bool exec(const std::string& sql) {
        rt::Connection c;
        return c.open(db_) && c.exec(sql);
    }
    std::string file() const { return dir_.file("pila-202612.txt"); }

    testkit::TempDir dir_;
    std::string db_, schema_, calendar_;
};

TEST_F(PilaCommand, UntilTheDetailRecordsLandTheDemoRunWritesNoFile) {
    Outcome r = nomina(
        "pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt "
        "--carpeta " +
        dir_.path());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("no tiene derecho"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Archivo PILA no escrito: No HAY REGISTROS TIPO 02 PLANO NW"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Líneas del MUA seleccionadas: 11"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_FALSE(partial_left(dir_.path()));
    EXPECT_EQ(muar(), "1");  // the earlier export's correction rows stay
}

TEST_F(PilaCommand, BadInputIsRefusedBeforeAnythingIsWritten) {
    std::ofstream(file()) << "anterior\r\n";
    struct Case {
        std::string extra;
        std::string user;
        const char* message;
    };
    const Case cases[] = {
        {"--operador 9", "ana", "--operador debe ser un número de 1 a 8"},
        {"--tipo-planilla X", "ana", "--tipo-planilla debe ser E, K, Y, B, N, A o J"},
        {"--tipo-aportante 2", "ana", "--tipo-aportante debe ser 1, 3, 5 o 7"},
        {"--presentacion Otra", "ana", "--presentacion debe ser Unico, Consolidado o Sucursal"},
        {"--tipo-planilla N", "ana", "necesita --planilla-corregida"},
        {"--tipo-planilla N --planilla-corregida 1 --fecha-pago 2023-13-01", "ana",
         "--fecha-pago debe ser una fecha AAAA-MM-DD"},
        {"", "luis", "no tiene derecho a tosk4:WinexpMUA_17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra + " " + c.user);
        Outcome r = pila(c.extra, c.user);
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Archivo PILA del periodo"), std::string::npos) << r.out;
    }
    const std::pair<std::string, const char*> names[] = {
        {"--sucursal OTRA --archivo x.txt --carpeta " + dir_.path(),
         "--sucursal OTRA: no es una sucursal de la compañía"},
        {"--sucursal PRINCIPAL --archivo ../x.txt --carpeta " + dir_.path(),
         "--archivo debe ser solo un nombre de archivo"},
        {"--sucursal PRINCIPAL --archivo a/x.txt --carpeta " + dir_.path(),
         "--archivo debe ser solo un nombre de archivo"},
        {"--sucursal PRINCIPAL --archivo " + std::string(201, 'x') + " --carpeta " + dir_.path(),
         "--archivo pasa de 200 caracteres"},
        {"--sucursal PRINCIPAL --archivo x.txt --carpeta " + dir_.file("no-existe"),
         "no es una carpeta que exista"},
    };
    for (const auto& [args, message] : names) {
        SCOPED_TRACE(args);
        Outcome r = nomina("pila --user ana --ano 2026 --mes 12 " + args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    }
    EXPECT_EQ(testkit::read_file(file()), "anterior\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/../x.txt"));
    EXPECT_EQ(muar(), "1");
}

TEST_F(PilaCommand, AClosedCalendarIsRefusedAndKeepsTheCorrectionRows) {
    ASSERT_TRUE(exec("UPDATE CAT SET ESTADO = 'C' WHERE CNSCAT = " + calendar_));
    Outcome r = pila();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Traza: Calendario de autoliquidacion Periodo cerrado"), std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(muar(), "1");
}

TEST_F(PilaCommand, ASecondExportOfTheBranchIsRefusedAtOnceAnotherBranchGoesOn) {
    ASSERT_TRUE(
        exec("INSERT INTO SUC (SUCURSAL, NIT, NOMBRE_SUC, ARP) VALUES ('NORTE', "
             "'900000002', 'Norte', 'ARL001')"));
    ASSERT_TRUE(exec("UPDATE MUA SET SUCURSAL = 'NORTE' WHERE EMPLEADO = 'E011'"));
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    {
        data::RunLock other;
        ASSERT_EQ(other.take_units(c, "tosk4:WinexpMUA_17", "PILA 202612 CAT " + calendar_, "luis",
                                   "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        Outcome refused = pila();
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(refused.out.find("otra exportación del periodo 2026/12 para la sucursal "
                                   "PRINCIPAL está en curso (usuario luis"),
                  std::string::npos)
            << refused.out;
        Outcome north = pila("", "ana", "NORTE");
        EXPECT_NE(north.status, 4) << north.out;
        EXPECT_NE(north.out.find("Líneas del MUA seleccionadas: 1"), std::string::npos)
            << north.out;
    }
    Outcome a, b;
    std::thread ta([&] { a = pila(); });
    std::thread tb([&] { b = pila("", "ana", "NORTE"); });
    ta.join();
    tb.join();
    EXPECT_NE(a.out.find("Líneas del MUA seleccionadas: 10"), std::string::npos) << a.out;
    EXPECT_NE(b.out.find("Líneas del MUA seleccionadas: 1"), std::string::npos) << b.out;
}

}  // namespace
