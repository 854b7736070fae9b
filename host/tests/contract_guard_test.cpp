// The contract guard on nomina's commands, on the demo database and the engine of the test
// database: a payroll period whose lines pay past an employee's contract is not closed, and
// the run says the breach; a PILA file's month whose return declares a leaver after his month
// or more days than a contract has fails its review; the demo's December passes both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool says(const Outcome& r, const std::string& text) {
    return r.out.find(text) != std::string::npos;
}

class ContractGuardCommands : public ::testing::Test {
  protected:
    void start(const std::vector<std::string>& stages) {
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, stages,
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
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
    // The master row's contract dates changed as another system would leave them.
    void set_employee(const std::string& employee, const std::string& assignment) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("UPDATE EMP SET " + assignment + " WHERE EMPLEADO = '" + employee + "'"))
            << rt::driver_message();
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }

    testkit::TempDir dir_;
    std::string db_, schema_;
};

const char* const kPayroll1 = "payroll --anio 2026 --mes 12 --periodo 1";
const char* const kClose1 =
    "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1";

TEST_F(ContractGuardCommands, APeriodIsNotClosedWhileALinePaysPastItsEmployeesContract) {
    start({"demo", kPayroll1});
    if (HasFatalFailure()) return;
    // The master row says E001 was hired on the 5th, after the fortnight paid him whole.
    set_employee("E001", "F_INGRESO = '20261205'");
    Outcome r = nomina(kClose1);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* text :
         {"empleado E001, concepto 0001: 15 días de salario básico pagados, más que los 11 días de "
          "su contrato en el periodo (del 05/12/2026 al 15/12/2026)",
          "empleado E001, concepto 0020: 15 días de auxilio de transporte pagados",
          "no se cerró: 2 pagos pasan el contrato de sus empleados"}) {
        EXPECT_TRUE(says(r, text)) << text << "\n" << r.out;
    }
    EXPECT_EQ(value("SELECT ESTADO FROM CPR WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = "
                    "'2026' AND MES = '12' AND PERIODO = '1'"),
              "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ACU WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'"),
              "0");
    // The run of the period says it, and ends with its failures counted.
    r = nomina(kPayroll1);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(says(r, "pagos fuera del contrato (fallas): 2")) << r.out;
    // The hire put right, the period is computed and closed.
    set_employee("E001", "F_INGRESO = F_ANTIGUEDAD");
    r = nomina(kPayroll1);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(says(r, "fuera del contrato")) << r.out;
    r = nomina(kClose1);
    EXPECT_EQ(r.status, 0) << r.out;
}

class ContractGuardReturn : public ContractGuardCommands {
  protected:
    void SetUp() override {
        start({"demo", kPayroll1, kClose1, "payroll --anio 2026 --mes 12 --periodo 2",
               "self-assessment --anio 2026 --mes 12", "integrated-return --anio 2026 --mes 12"});
    }
    Outcome pila_and_review() {
        const std::string folder = testkit::shell_word(dir_.path());
        Outcome r = nomina(
            "pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo "
            "pila-202612.txt --carpeta " +
            folder);
        EXPECT_EQ(r.status, 0) << r.out;
        return nomina("pila-review --archivo " + testkit::shell_word(dir_.file("pila-202612.txt")));
    }
};

TEST_F(ContractGuardReturn, TheDemosDecemberIsDeclaredInsideEveryContract) {
    if (HasFatalFailure()) return;
    const Outcome r = pila_and_review();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(says(r,
                     "Guarda del contrato de 2026/12, sucursal PRINCIPAL: ninguna línea pasa "
                     "el contrato de su empleado"))
        << r.out;
}

TEST_F(ContractGuardReturn, ALeaverDeclaredAfterHisMonthAndDaysPastAHireFailTheReview) {
    if (HasFatalFailure()) return;
    const std::string folder = testkit::shell_word(dir_.path());
    Outcome r = nomina(
        "pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt "
        "--carpeta " +
        folder);
    ASSERT_EQ(r.status, 0) << r.out;
    // The master rows as another system would leave them after the return was made: E008
    // retired in November, E001 hired on 20 December.
    set_employee("E008", "F_RETIRO = '20261130', ESTADO = 'R'");
    set_employee("E001", "F_INGRESO = '20261220'");
    const char* const leaver =
        "empleado E008: declarado en 12/2026, después del mes de su retiro (retiro el 30/11/2026)";
    const char* const hire =
        "empleado E001: 30 días declarados de pensión, salud, riesgos laborales y caja de "
        "compensación, más que los 11 días de su contrato en el mes (del 20/12/2026 al "
        "31/12/2026)";
    r = nomina("pila-review --archivo " + testkit::shell_word(dir_.file("pila-202612.txt")));
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& text :
         {std::string("Guarda del contrato de 2026/12, sucursal PRINCIPAL: 2 declaraciones pasan "
                      "el contrato"),
          "Verificación fallida: la guarda del contrato: " + std::string(leaver),
          "Verificación fallida: la guarda del contrato: " + std::string(hire)}) {
        EXPECT_TRUE(says(r, text)) << text << "\n" << r.out;
    }

    // No file is written over them, and the month is not closed while they stand.
    r = nomina(
        "pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo otra-202612.txt "
        "--carpeta " +
        folder);
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& text :
         {std::string("Archivo PILA no escrito: 2 declaraciones pasan el contrato de sus "
                      "empleados (") +
              hire,
          std::string("nomina: ") + leaver}) {
        EXPECT_TRUE(says(r, text)) << text << "\n" << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("otra-202612.txt")));
    r = nomina("close-period --anio 2026 --mes 12");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(says(r,
                     "el período 2026/12 no se cerró: 2 declaraciones pasan el contrato de sus "
                     "empleados"))
        << r.out;
    EXPECT_TRUE(says(r, std::string("nomina: ") + hire)) << r.out;
    EXPECT_EQ(value("SELECT ESTADO FROM CAT WHERE ANO = '2026' AND MES = '12' AND "
                    "TIPO_PLANILLA = 'I'"),
              "");
    // The return made again names them too, each a failure.
    r = nomina("integrated-return --anio 2026 --mes 12");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(says(r, std::string("nomina: ") + leaver)) << r.out;

    // The master rows put right, the return is made again, its file written and the month
    // closed.
    set_employee("E008", "F_RETIRO = '20261211'");
    set_employee("E001", "F_INGRESO = F_ANTIGUEDAD");
    r = nomina("integrated-return --anio 2026 --mes 12");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(says(r,
                     "Guarda del contrato de 2026/12: ninguna línea pasa el contrato de su "
                     "empleado"))
        << r.out;
    r = nomina("close-period --anio 2026 --mes 12");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
