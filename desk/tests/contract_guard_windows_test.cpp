// The contract guard in the desk's windows of the month's declaration, as the desk opens them:
// the demo's December declared, then the master row of E008 as another system would leave it
// (retired in November, a month before the return that declares him). The PILA file's window
// writes no file, the closing's window leaves the month open, and the return made again from
// its window names him and is not done; each breach a counted failure. Once the master row is
// right the same windows write the file and close the month. On the engine of the test
// database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "desk/desk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

const char* const kLeaver =
    "empleado E008: declarado en 12/2026, después del mes de su retiro (retiro el 30/11/2026)";

class ContractGuardWindows : public testkit::DbTest {
  public:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>(true);

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        ASSERT_TRUE(data::install_standard_roles(WEP.APLICACION.clip())) << rt::driver_message();
        for (const std::string& user : {WEP.USUARIO.clip(), std::string("ana")}) {
            for (const char* role : {"nomina", "seguridad-social"})
                ASSERT_TRUE(data::grant_role(user, WEP.APLICACION.clip(), role))
                    << rt::driver_message();
        }
        ASSERT_TRUE(
            grant_right("ana", WEP.APLICACION.clip(), "Nomina:Param", true, true, true, false));
        for (const char* line :
             {"payroll --anio 2026 --mes 12 --periodo 1",
              "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2026 --mes 12 --periodo 1",
              "payroll --anio 2026 --mes 12 --periodo 2", "self-assessment --anio 2026 --mes 12",
              "integrated-return --anio 2026 --mes 12"}) {
            const testkit::CommandResult r = nomina(line);
            ASSERT_EQ(r.status, 0) << line << "\n" << r.out;
        }
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        DbTest::TearDown();
    }

    testkit::CommandResult nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("otro.txt") +
                                    " --db " + testkit::shell_word(db_path_) + " --user ana " +
                                    args + " 2>&1");
    }
    void retire_e008(const char* day) {
        ASSERT_TRUE(db().exec(std::string("UPDATE EMP SET F_RETIRO = '") + day +
                              "' WHERE EMPLEADO = 'E008'"))
            << rt::driver_message();
    }
    // The desk's entry run as the desk runs it: the lines it ends with, its outcome's
    // included, and how many failures it counted.
    std::string run_entry(const std::string& id, long& failures) {
        driver->clear_log();
        const auto& all = desk::entries();
        const auto e = std::find_if(all.begin(), all.end(),
                                    [&id](const desk::Entry& x) { return x.id == id; });
        EXPECT_NE(e, all.end()) << id;
        if (e == all.end()) return {};
        const long before = rt::failure_count();
        std::string said;
        for (const std::string& l : e->run("2026", "12")) said += l + "\n";
        for (const std::string& l : driver->outcomes()) said += l + "\n";
        for (const std::string& l : driver->log())
            if (l.rfind("mensaje ", 0) == 0) said += l + "\n";
        failures = rt::failure_count() - before;
        return said;
    }
    std::string pila_file() { return dir_.file("pila-202612.txt"); }
    void script_pila() {
        // The branch chosen in its list, which brings its header's fields.
        driver->script("Tosk4:SlcSUC", {Act::select("?Browse:1", 1), Act::press("?Select")});
        driver->script("tosk4:WinexpMUA_17",
                       {Act::type("?GLO:MES_M", "12"), Act::type("?GLO:ANO_A", "2026"),
                        Act::press("?Button12"), Act::type("?GLO:ARHC", pila_file()),
                        Act::press("?Button10"), Act::press("?Close")});
    }
    std::string calendar_state() {
        return rt::trim(testkit::query_value(
            "SELECT ESTADO FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'"));
    }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ContractGuardWindows, ALeaverDeclaredAfterHisMonthKeepsTheFileAndTheClosingOut) {
    if (HasFatalFailure()) return;
    retire_e008("20261130");
    long failures = 0;

    // The PILA file's window: no file, the breach named and counted.
    script_pila();
    std::string said = run_entry("exportacion-pila", failures);
    EXPECT_TRUE(
        has(said, "Archivo PILA no escrito: 1 declaración pasa el contrato de su empleado (" +
                      std::string(kLeaver) +
                      "); corrija lo que lo causa y genere de nuevo la planilla integrada"))
        << said;
    EXPECT_EQ(failures, 1) << said;
    EXPECT_FALSE(std::filesystem::exists(pila_file()));

    // The closing's window: the month stays open, the breach told.
    driver->script("Beno2:Aut506", {Act::press("?Button2")});
    said = run_entry("cierre-autoliquidacion", failures);
    EXPECT_TRUE(has(said,
                    "el período 2026/12 no se cerró: 1 declaración pasa el contrato de su "
                    "empleado (" +
                        std::string(kLeaver) + ")"))
        << said;
    EXPECT_GE(failures, 1) << said;
    EXPECT_EQ(calendar_state(), "");

    // The return made again from its window: its lines kept, the breach named, not done.
    driver->script("tosk4:wingenMUA_17", {Act::press("?BUTTON7")});
    said = run_entry("generacion-planilla", failures);
    EXPECT_TRUE(has(said,
                    "Guarda del contrato de 2026/12: 1 declaración pasa el contrato de su "
                    "empleado (" +
                        std::string(kLeaver) + ") (fallas: 1)"))
        << said;
    EXPECT_EQ(failures, 1) << said;

    // His retirement put right: the return passes, its file is written and the month closed.
    retire_e008("20261211");
    driver->script("tosk4:wingenMUA_17", {Act::press("?BUTTON7")});
    said = run_entry("generacion-planilla", failures);
    EXPECT_TRUE(has(said,
                    "Guarda del contrato de 2026/12: ninguna línea pasa el contrato de su "
                    "empleado"))
        << said;
    EXPECT_EQ(failures, 0) << said;
    script_pila();
    said = run_entry("exportacion-pila", failures);
    EXPECT_TRUE(has(said, "Archivo escrito: pila-202612.txt")) << said;
    EXPECT_EQ(failures, 0) << said;
    driver->script("Beno2:Aut506", {Act::press("?Button2")});
    said = run_entry("cierre-autoliquidacion", failures);
    EXPECT_EQ(failures, 0) << said;
    EXPECT_EQ(calendar_state(), "1") << said;
}

// The closing by branch, which the closing's entry opens when the return goes by branch: the
// branches chosen are not closed while a line of theirs passes its employee's contract.
TEST_F(ContractGuardWindows, TheClosingByBranchLeavesTheMonthOpenWhileALeaverIsDeclared) {
    if (HasFatalFailure()) return;
    LEERVSV("GOSSA:GenMuaSuc", 0, "Generacion del MUA por sucursal", "Alfanumerica", "N");
    ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'GOSSA:GenMuaSuc'"));
    retire_e008("20261130");
    // Every branch, then the window closed, as its command drives it.
    driver->script("Beno2:Aut506_SM", {Act::press("?Button7"), Act::press("?Cancel")});
    long failures = 0;
    const std::string said = run_entry("cierre-autoliquidacion", failures);
    EXPECT_TRUE(has(said,
                    "el período 2026/12 no se cerró: 1 declaración pasa el contrato de su "
                    "empleado (" +
                        std::string(kLeaver) + ")"))
        << said;
    EXPECT_EQ(failures, 1) << said;
    EXPECT_EQ(calendar_state(), "");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE PER_APO = '202612' AND CAMPO3 = "
                                   "'2'"),
              "0");
}

}  // namespace
