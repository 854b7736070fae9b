// Every window that writes takes the run locks its command takes. For each writing window of
// the accounting and the treasury, a run of the same scope (its own command, or another
// process that holds the same month, period or company) is held by the test kit right after it
// took its lock; the window opened then, as a person opens it, is refused naming that run and
// writes nothing; once the run has ended the same window runs and ends with what it did, its
// counts as its command prints them. On the engine of the test database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/roles.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/adjustments/contaje.h"
#include "legal/authorisation/authorisation.h"
#include "legal/export/tab_separated.h"
#include "legal/payments/contchq.h"
#include "legal/provision_adjustment/ajusprvcco.h"
#include "legal/provisions/prvcco.h"
#include "legal/reversal/contrev.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/cierreecse.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/fortnight.h"
#include "testkit/hold.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

class WritingWindowsAtWork;

// A writing window and the run that keeps it out.
struct WritingWindow {
    const char* name;                     // the test's name
    const char* key;                      // the window's procedure key: its right, its command's
    std::vector<std::string> before;      // command lines that make the month it works on
    std::string holder;                   // the run of the same scope, held once it has its lock
    std::string hold;                     // where that run is held
    std::vector<std::string> named;       // what the window's refusal says of it
    std::string written;                  // a count of what the window writes
    void (*open)(WritingWindowsAtWork&);  // opens it on its month as a person would
    // What its last lines say once it ran by itself, read against what it wrote.
    std::vector<std::string> (*did)(WritingWindowsAtWork&);
};

// Its name in the test's output.
void PrintTo(const WritingWindow& w, std::ostream* os) {
    *os << w.name;
}

class WritingWindowsAtWork : public testkit::DbTest,
                             public ::testing::WithParamInterface<WritingWindow> {
  public:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>(true);

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        // December's payroll movement, which the windows post, settle and pay from.
        ASSERT_TRUE(testkit::pay_demo_first_fortnight());
        GLO.CIAUSR = demo::kDemoCompany;
        // The accountant here, and the other run's clerk, by their roles alone.
        ASSERT_TRUE(data::install_standard_roles(WEP.APLICACION.clip())) << rt::driver_message();
        for (const std::string& user : {WEP.USUARIO.clip(), std::string("ana")}) {
            for (const char* role : {"nomina", "contabilidad", "tesoreria"})
                ASSERT_TRUE(data::grant_role(user, WEP.APLICACION.clip(), role))
                    << rt::driver_message();
        }
        // A parameter a window's run needs is created before it, which is the right of the
        // parameters (the administrator's): given to ana for that alone.
        ASSERT_TRUE(
            grant_right("ana", WEP.APLICACION.clip(), "Nomina:Param", true, true, true, false));
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
        for (const std::string& line : GetParam().before) {
            const testkit::CommandResult r = nomina(line);
            ASSERT_EQ(r.status, 0) << line << "\n" << r.out;
        }
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        DbTest::TearDown();
    }

    // A `nomina` command of the clerk ana on the test's database, `env` before it.
    testkit::CommandResult nomina(const std::string& args, const std::string& env = {}) {
        return testkit::run_command(env + NOMINA_BIN + " --trace " + dir_.file("otro.txt") +
                                    " --db " + testkit::shell_word(db_path_) + " --user ana " +
                                    args + " 2>&1");
    }
    long count(const std::string& sql) {
        return static_cast<long>(rt::to_number(testkit::query_value(sql)));
    }
    std::string text(const std::string& sql) { return rt::trim(testkit::query_value(sql)); }
    // The lines the window's run ended with.
    std::vector<std::string> outcome() const { return driver->outcomes(); }
    std::string outcome_text() const {
        std::string all;
        for (const std::string& l : outcome()) all += l + "\n";
        return all;
    }
    bool said(const std::string& part) const {
        return outcome_text().find(part) != std::string::npos;
    }
    // The window opened again, what it said before forgotten.
    void reopen() {
        driver->clear_log();
        GetParam().open(*this);
    }
    std::string file(const std::string& name) { return dir_.file(name); }
};

// Accounting period December 2026 typed, as each posting window takes it.
const std::vector<Act> kDecember = {Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026")};
std::vector<Act> december_then(std::vector<Act> acts) {
    std::vector<Act> all = kDecember;
    all.insert(all.end(), acts.begin(), acts.end());
    return all;
}

// The number after `label` on the line of the outcome that holds `line` (-1 when none).
long number_after(const WritingWindowsAtWork& t, const std::string& line,
                  const std::string& label) {
    const std::regex re(label + " ([0-9]+)");
    for (const std::string& l : t.outcome()) {
        std::smatch m;
        if (l.find(line) != std::string::npos && std::regex_search(l, m, re))
            return std::stol(m[1]);
    }
    return -1;
}

const WritingWindow kWindows[] = {
    {"PayrollPosting",
     "demla:WicContMLQ",
     {},
     "payroll --ano 2026 --mes 12 --periodo 1",
     "BLOQUEO O_lqd",
     {"Contabilización no realizada: la nómina de diciembre de 2026, 1.ª quincena, la tiene ana "
      "en la liquidación de nómina desde las "},
     "SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12'",
     [](WritingWindowsAtWork& t) {
         t.driver->script("demla:WicContMLQ",
                          december_then({Act::press("?Button6"), Act::press("?OkButton"),
                                         Act::press("?Cancel")}));
         DEMLA::WICCONTMLQ("");
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         return {"Contabilización de nómina en el periodo contable 2026/12",
                 "Periodo 01/01 de diciembre de 2026, 1.ª quincena: OK Procesado, líneas "
                 "anteriores borradas 0, líneas "
                 "escritas " +
                     std::to_string(t.count("SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES "
                                            "= '12' AND PERIODO_N = '1' AND DOCTO_REF = '0101'")),
                 "Fallas contadas en la contabilización: 0"};
     }},
    {"Provisions",
     "Demla:PrvCCO_SM",
     {},
     "post provisions --ano-contable 2026 --mes-contable 12",
     "BLOQUEO Demla:PrvCCO_SM",
     {"Proceso no realizado: la contabilización de provisiones de diciembre de 2026, la tiene "
      "ana en la contabilización de provisiones desde las "},
     "SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES = '12'",
     [](WritingWindowsAtWork& t) {
         GLO.TIPPRV = "V";
         GLO.DSCPRV = "Procesos de Provisiones por C.Costo";
         t.driver->script("Demla:PrvCCO_SM",
                          december_then({Act::press("?Button6"), Act::press("?BtnGenerar"),
                                         Act::press("?Close")}));
         DEMLA::PRVCCO_SM(" ", " ");
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         // The run let go wrote the month's provisions: the window's replace them.
         return {"Provisiones por centro de costo de 2026/12",
                 "Líneas escritas: " +
                     std::to_string(t.count("SELECT COUNT(*) FROM MCN WHERE ANO = '2026' AND MES "
                                            "= '12'")),
                 "Fallas contadas: 0"};
     }},
    {"ContributionsAdjustment",
     "Tosk:AjusPrvCCO",
     {},
     "post contributions --ano-contable 2026 --mes-contable 12",
     "BLOQUEO Demla:PrvCCO_SM",
     {"Proceso no realizado: la contabilización de parafiscales de diciembre de 2026, la tiene "
      "ana en la contabilización de provisiones desde las "},
     "SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJUDOBLEL'",
     [](WritingWindowsAtWork& t) {
         GLO.TIPPRV = "P";
         GLO.DSCPRV = "Parafiscales por C.Costo";
         t.driver->script("Tosk:AjusPrvCCO",
                          december_then({Act::press("?BtnGenerar"), Act::press("?Close")}));
         TOSK::AJUSPRVCCO();
     },
     [](WritingWindowsAtWork&) -> std::vector<std::string> {
         return {"Ajuste de parafiscales por centro de costo de 2026/12", "Líneas borradas: 0",
                 "Líneas escritas: 0",
                 "Nada que hacer: ningún empleado ingresó y se retiró en el mes, no hay aportes de "
                 "doble línea que ajustar",
                 "Fallas contadas en el ajuste: 0"};
     }},
    {"SettlementsPosting",
     "demla:WicContLQE",
     {"settlement --empleado E008", "settlement --aprobar --empleado E008"},
     "post settlements --ano-contable 2026 --mes-contable 12",
     "BLOQUEO demla:WicContLQE",
     {"Contabilización no realizada: la contabilización de liquidaciones del 01/12/2026 en el "
      "comprobante LIQ, la tiene ana en la contabilización de liquidaciones definitivas desde "
      "las "},
     "SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Definitv'",
     [](WritingWindowsAtWork& t) {
         t.driver->script("demla:WicContLQE", {Act::type("?glo:ano_a", "2026"),
                                               Act::press("?Button4"), Act::press("?Cancel")});
         DEMLA::WICCONTLQE("");
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         const long written = t.count("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Definitv'");
         return {
             "Contabilización de liquidaciones definitivas del 01/12/2026 al 31/12/2026 en el "
             "periodo contable 2026/12, comprobante LIQ",
             "Líneas anteriores borradas " + std::to_string(written) + ", líneas escritas " +
                 std::to_string(written),
             "Fallas contadas en la contabilización: 0"};
     }},
    {"NoveltiesPosting",
     "demla:WicContNVN",
     {},
     "post novelties --ano-contable 2026 --mes-contable 12",
     "BLOQUEO demla:WicContNVN",
     {"Contabilización no realizada: la contabilización de novedades de diciembre de 2026, la "
      "tiene ana en la contabilización de novedades desde las "},
     "SELECT COUNT(*) FROM MCN WHERE DOCTO_REF LIKE 'NV-%'",
     [](WritingWindowsAtWork& t) {
         t.driver->script("demla:WicContNVN",
                          december_then({Act::type("?LOC:MES", "12"), Act::type("?LOC:ANO", "2026"),
                                         Act::press("?Button6"), Act::press("?OkButton"),
                                         Act::press("?Cancel")}));
         DEMLA::WICCONTNVN();
     },
     [](WritingWindowsAtWork&) -> std::vector<std::string> {
         // The demo's novelties have no rule that posts them: nothing to do, said per period.
         return {"Contabilización de novedades de los periodos de 2026/12 en el periodo 2026/12",
                 "Periodo 01/01 de diciembre de 2026, 1.ª quincena: OK Procesado, líneas "
                 "anteriores borradas 0, líneas "
                 "escritas 0",
                 "  Nada que hacer: el periodo no tiene movimiento que contabilizar",
                 "Nada que hacer: ningún periodo de nómina de 2026/12 tiene novedades que "
                 "contabilizar",
                 "Fallas contadas en la contabilización: 0"};
     }},
    {"AdjustmentsPosting",
     "demla:WicContAJE",
     {},
     "post adjustments --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1 "
     "--ano-contable 2026 --mes-contable 12",
     "BLOQUEO demla:WicContAJE",
     {"Contabilización no realizada: la contabilización de ajustes de la nómina de diciembre de "
      "2026, 1.ª quincena, en diciembre de 2026, la tiene ana en la contabilización de ajustes "
      "desde las "},
     "SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJTE0101'",
     [](WritingWindowsAtWork& t) {
         GLO.TIPO_NOM = "01";
         GLO.CLASE_NOM = "01";
         GLO.ANO = "2026";
         GLO.MES = "12";
         GLO.PRD = "1";
         TOSK::MOD.ANO_A = "2026";
         TOSK::MOD.MES_M = "12";
         t.driver->script("demla:WicContAJE", {Act::press("?OkButton")});
         DEMLA::WICCONTAJE("");
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         const long written = t.count("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'AJTE0101'");
         return {
             "Contabilización de ajustes del periodo 01/01 de diciembre de 2026, 1.ª quincena, "
             "en el periodo contable 2026/12",
             "Ajustes AJTE0101: OK Procesado, líneas anteriores borradas " +
                 std::to_string(written) + ", líneas escritas " + std::to_string(written),
             "Fallas contadas en la contabilización: 0"};
     }},
    {"Reversal",
     "demla:WicContRev_Dis_MLQ",
     {"payroll --ano 2026 --mes 12 --periodo 1"},
     "post --ano-contable 2026 --mes-contable 12",
     "BLOQUEO demla:WicContMLQ",
     {"Reversión no realizada: la contabilización de la nómina de diciembre de 2026, la tiene ana "
      "en la contabilización de la nómina desde las "},
     "SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'DIS'",
     [](WritingWindowsAtWork& t) {
         t.driver->script(
             "demla:WicContRev_Dis_MLQ",
             december_then({Act::type("?loc:comprobante", "NOM"),
                            Act::type("?loc:comprobanteFin", "DIS"), Act::press("?Button6"),
                            Act::press("?OkButton"), Act::press("?Cancel")}));
         DEMLA::WICCONTREV_DIS_MLQ("");
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         // The payroll posting let go wrote voucher NOM: its lines reversed and spread in DIS.
         const long reversed = number_after(t, "Periodo 01/01 de diciembre de 2026, 1.ª quincena",
                                            "líneas de reversión");
         const long shares = number_after(t, "Periodo 01/01 de diciembre de 2026, 1.ª quincena",
                                          "líneas de distribución");
         EXPECT_GT(reversed, 0) << t.outcome_text();
         EXPECT_EQ(reversed + shares, t.count("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = "
                                              "'DIS'"))
             << t.outcome_text();
         return {
             "Reversión y distribución de la nómina del comprobante NOM en el comprobante "
             "DIS, periodo contable 2026/12",
             "  Comprobante DIS: débitos $ ", "Fallas contadas en la reversión: 0"};
     }},
    {"PaymentsPosting",
     "demla:WicContCHQ",
     {"treasury payments --ano 2026 --mes 12 --periodo 1"},
     "post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR --cuenta-debito "
     "250505",
     "BLOQUEO demla:WicContCHQ",
     {"Contabilización no realizada: la contabilización de cheques y transferencias de diciembre "
      "de 2026, la tiene ana en la contabilización de cheques y transferencias desde las "},
     "SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Cheques'",
     [](WritingWindowsAtWork& t) {
         TOSK::MOD.SLCMULTNOM = 0;
         TOSK::MOD.ANO_A = "2026";
         TOSK::MOD.MES_M = "12";
         t.driver->script("demla:WicContCHQ",
                          {Act::type("?LOC:COMPROBANTE", "EGR"),
                           Act::type("?LOC:CUENTADB", "250505"), Act::press("?OkButton")});
         DEMLA::WICCONTCHQ();
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         const long written = t.count("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'Cheques'");
         const long payments = t.count(
             "SELECT COUNT(*) FROM CHQT WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
         return {
             "Contabilización de cheques y transferencias de los periodos de 2026/12 "
             "(comprobantes EGR y EGR, cuenta débito 250505)",
             "Periodos: 1; pagos contabilizados: " + std::to_string(payments) +
                 "; líneas borradas: " + std::to_string(written) +
                 "; líneas escritas: " + std::to_string(written),
             "  Comprobante EGR: débitos $ ", "Fallas contadas en la contabilización: 0"};
     }},
    {"PaymentsAuthorisation",
     "Tosk:Autorizaciones",
     {"treasury payments --ano 2026 --mes 12 --periodo 1"},
     "authorize-payments --tipo transferencia --tipo-nomina 01 --clase-nomina 01 --ano 2026 "
     "--mes 12 --periodo 1",
     "BLOQUEO Tosk:Autorizaciones",
     {"Autorización no realizada: los pagos de la nómina de diciembre de 2026, 1.ª quincena, los "
      "tiene ana en la autorización de pagos desde las "},
     "SELECT COUNT(*) FROM CHQT WHERE ESTADO = '1'",
     [](WritingWindowsAtWork& t) {
         TOSK::MOD.G_PRAVEX = 0;
         t.driver->script("Tosk:Autorizaciones",
                          {Act::type("?LOC:TIPO", "Transferencia"), Act::press("?Continuar")});
         t.driver->script("Tosk:WINCLACHQ", {Act::press("?Continuar")});
         t.driver->script("Tosk:WinAutoriza", {Act::press("?Autorizar")});
         TOSK::AUTORIZACIONES("");
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         const long loaded = t.count(
             "SELECT COUNT(*) FROM CHQT WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
         return {
             "Autorización de transferencias de la nómina 01/01, diciembre de 2026, 1.ª quincena",
             "Pagos cargados: " + std::to_string(loaded) + "; total $ ",
             "Pagos escritos: " + std::to_string(loaded) + "; escrituras rechazadas: 0",
             "Fallas contadas: 0"};
     }},
    {"SpecialExport",
     "Demla:WinPlano",
     // The special export switched on, its parameter made with it.
     {"post --ano-contable 2026 --mes-contable 12", "param TOSK:ExpMCNEsp --por-omision S"},
     "export-special --ano-contable 2026 --mes-contable 12 --comprobante NOM --archivo otro.txt "
     "--carpeta {carpeta}",
     "BLOQUEO Demla:WinPlano",
     {"Exportación no realizada: la exportación contable especial, la tiene ana en la "
      "exportación contable especial desde las "},
     "",
     [](WritingWindowsAtWork& t) {
         t.driver->script("Demla:WinPlano",
                          december_then({Act::type("?GLO:CBTE", "NOM"),
                                         Act::type("?GLO:OUPUT", t.file("especial.txt")),
                                         Act::press("?OkButton"), Act::press("?Cancel")}));
         DEMLA::WINPLANO();
     },
     [](WritingWindowsAtWork& t) -> std::vector<std::string> {
         EXPECT_TRUE(std::filesystem::exists(t.file("especial.txt")));
         const long lines = static_cast<long>(DEMLA::last_special_export().lines.size());
         EXPECT_GT(lines, 0);
         return {"Exportación especial del periodo contable 2026/12",
                 "Archivo " + t.file("especial.txt") + ": " + std::to_string(lines) + " líneas",
                 "Fallas contadas en la exportación especial: 0"};
     }},
    {"VacationsClosing",
     "Tosk:WicCierreECSE",
     {},
     "close-vacations --ano-contable 2026 --mes-contable 12",
     "BLOQUEO Tosk:WicCierreECSE",
     {"Cierre no realizado: el cierre del consolidado de vacaciones de diciembre de 2026, lo "
      "tiene ana en el cierre del consolidado de vacaciones desde las "},
     "SELECT COUNT(*) FROM ECSE WHERE ANO_PAG <> ''",
     [](WritingWindowsAtWork& t) {
         t.driver->script(
             "Tosk:WicCierreECSE",
             december_then({Act::press("?Button6"), Act::press("?Aceptar"), Act::press("?Close")}));
         TOSK::WICCIERREECSE();
     },
     [](WritingWindowsAtWork&) -> std::vector<std::string> {
         return {"Cierre de consolidado de vacaciones de 2026/12",
                 "  Periodo 01/01 de diciembre de 2026, 1.ª quincena: ",
                 "Fallas contadas en el cierre: 0"};
     }},
};

// Held at its lock, the run of the same scope keeps the window out: refused, naming it, and
// nothing written; let go, it ends, and the window then runs by itself and says what it did.
TEST_P(WritingWindowsAtWork, ARunOfItsScopeKeepsItOutThenItEndsWithWhatItDid) {
    const WritingWindow& w = GetParam();
    const bool file = w.written.empty();
    auto written = [&] {
        return file ? static_cast<long>(std::filesystem::exists(dir_.file("especial.txt")))
                    : count(w.written);
    };
    testkit::Hold hold(dir_.path(), w.hold);
    testkit::CommandResult other;
    std::string holder = w.holder;
    if (const auto at = holder.find("{carpeta}"); at != std::string::npos)
        holder.replace(at, 9, testkit::shell_word(dir_.path()));
    std::thread run([&] { other = nomina(holder, hold.env()); });
    const bool held = hold.wait_held();
    long before = 0, after = 0;
    std::string refused;
    if (held) {
        before = written();
        w.open(*this);
        after = written();
        refused = outcome_text();
    }
    hold.release();
    run.join();
    ASSERT_TRUE(held) << other.out;
    for (const std::string& part : w.named)
        EXPECT_NE(refused.find(part), std::string::npos) << refused;
    EXPECT_NE(refused.find("; espere a que termine"), std::string::npos) << refused;
    EXPECT_EQ(after, before) << refused;
    EXPECT_EQ(other.status, 0) << other.out;

    // By itself: its last lines say what it did, its failures last.
    reopen();
    const std::vector<std::string> lines = outcome();
    ASSERT_FALSE(lines.empty());
    for (const std::string& part : w.did(*this))
        EXPECT_TRUE(said(part)) << part << "\n" << outcome_text();
    EXPECT_EQ(lines.back().rfind("Fallas contadas", 0), 0u) << outcome_text();
}

INSTANTIATE_TEST_SUITE_P(Windows, WritingWindowsAtWork, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// A writing window cancelled while it writes: what it wrote is undone, the earlier posting it
// replaces left line for line as it was, and its last lines say so.
struct CancelledRun {
    const char* window;                // the writing window's name above
    std::vector<std::string> earlier;  // command lines that make the posting it replaces
    const char* said;                  // its last lines' word on the run undone
};

const CancelledRun kCancelledRuns[] = {
    {"PayrollPosting",
     {"payroll --ano 2026 --mes 12 --periodo 1", "post --ano 2026 --mes 12 --periodo 1"},
     "Contabilización cancelada: se deshizo lo que escribió; la contabilización anterior queda "
     "como estaba"},
    {"SettlementsPosting",
     {"post settlements --ano-contable 2026 --mes-contable 12"},
     "Contabilización cancelada: se deshizo lo que escribió; la contabilización anterior queda "
     "como estaba"},
    {"AdjustmentsPosting",
     {"post adjustments --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1 "
      "--ano-contable 2026 --mes-contable 12"},
     "Contabilización cancelada: se deshizo lo que escribió; la contabilización anterior queda "
     "como estaba"},
    {"Reversal",
     {"post --ano-contable 2026 --mes-contable 12",
      "post reversal --ano-contable 2026 --mes-contable 12 --comprobante NOM --comprobante-final "
      "DIS"},
     "Reversión cancelada: se deshizo lo que escribió; la reversión anterior queda como estaba"},
    {"PaymentsPosting",
     {"post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR --cuenta-debito "
      "250505"},
     "Contabilización cancelada: se deshizo lo que escribió; la contabilización anterior queda "
     "como estaba"},
    {"Provisions",
     {"post provisions --ano-contable 2026 --mes-contable 12"},
     "Proceso cancelado: se deshizo lo que escribió; la contabilización anterior queda como "
     "estaba"},
};

std::vector<WritingWindow> cancelled_windows() {
    std::vector<WritingWindow> out;
    for (const CancelledRun& c : kCancelledRuns) {
        for (const WritingWindow& w : kWindows)
            if (std::string(w.name) == c.window) out.push_back(w);
    }
    return out;
}

class CancelledPostingWindow : public WritingWindowsAtWork {};

TEST_P(CancelledPostingWindow, LeavesTheEarlierPostingAsItWas) {
    const CancelledRun* run = nullptr;
    for (const CancelledRun& c : kCancelledRuns)
        if (std::string(c.window) == GetParam().name) run = &c;
    ASSERT_NE(run, nullptr);
    for (const std::string& line : run->earlier) {
        const testkit::CommandResult r = nomina(line);
        ASSERT_EQ(r.status, 0) << line << "\n" << r.out;
    }
    const std::string books =
        "SELECT COUNT(*) || ' ' || CAST(SUM(VALOR) AS INTEGER) || ' ' || MIN(CNSMCN) || ' ' || "
        "MAX(CNSMCN) FROM MCN";
    const std::string before = text(books);
    ASSERT_NE(before.rfind("0 ", 0), 0u) << before;
    // The person's Cancel as the run comes to the first row it writes, the earlier posting
    // deleted by then.
    driver->cancel_after(GetParam().key, 1);
    GetParam().open(*this);
    EXPECT_EQ(text(books), before) << outcome_text();
    EXPECT_TRUE(said(run->said)) << outcome_text();
    EXPECT_FALSE(said("OK Procesado")) << outcome_text();
    ASSERT_FALSE(outcome().empty());
    EXPECT_EQ(outcome().back().rfind("Fallas contadas", 0), 0u) << outcome_text();
}

INSTANTIATE_TEST_SUITE_P(Windows, CancelledPostingWindow, ::testing::ValuesIn(cancelled_windows()),
                         [](const auto& info) { return std::string(info.param.name); });

// A writing window and its command that find nothing to do on the month (the demo's first
// fortnight paid, nothing made before them): each says "Nada que hacer" with why, counts no
// failure and ends as no failure, the command with exit 0.
struct NothingToDo {
    const char* window;  // the writing window's name above
    const char* said;    // its and its command's word on what there was not
    // Where the window's own period has something to do: the window opened on one that has
    // nothing, and its command on the same.
    void (*open)(WritingWindowsAtWork&) = nullptr;
    const char* command = nullptr;
};

const NothingToDo kNothingToDo[] = {
    {"SettlementsPosting", "Nada que hacer: ninguna liquidación"},
    {"PaymentsPosting",
     "Nada que hacer: los periodos no tienen cheques ni transferencias que contabilizar"},
    // The demo's adjustment is of the first fortnight: the second has none.
    {"AdjustmentsPosting", "Nada que hacer: el periodo no tiene ajustes que contabilizar",
     [](WritingWindowsAtWork& t) {
         GLO.TIPO_NOM = "01";
         GLO.CLASE_NOM = "01";
         GLO.ANO = "2026";
         GLO.MES = "12";
         GLO.PRD = "2";
         TOSK::MOD.ANO_A = "2026";
         TOSK::MOD.MES_M = "12";
         t.driver->script("demla:WicContAJE", {Act::press("?OkButton")});
         DEMLA::WICCONTAJE("");
     },
     "post adjustments --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 2 "
     "--ano-contable 2026 --mes-contable 12"},
};

std::vector<WritingWindow> windows_with_nothing_to_do() {
    std::vector<WritingWindow> out;
    for (const NothingToDo& c : kNothingToDo) {
        for (WritingWindow w : kWindows) {
            if (std::string(w.name) != c.window) continue;
            w.before.clear();
            if (c.open) w.open = c.open;
            if (c.command) w.holder = c.command;
            out.push_back(w);
        }
    }
    return out;
}

class NothingToDoWindow : public WritingWindowsAtWork {};

TEST_P(NothingToDoWindow, SaysSoAndCountsNoFailureAsItsCommandDoes) {
    const NothingToDo* c = nullptr;
    for (const NothingToDo& k : kNothingToDo)
        if (std::string(k.window) == GetParam().name) c = &k;
    ASSERT_NE(c, nullptr);
    GetParam().open(*this);
    EXPECT_TRUE(said(c->said)) << outcome_text();
    // Nothing in red, and no notice of a posting not made beside it.
    for (const rt::UiEvent& e : driver->events) {
        EXPECT_NE(e.icon, rt::Icon::Hand) << e.text;
        EXPECT_EQ(e.text.find("no generada"), std::string::npos) << e.text;
    }
    EXPECT_FALSE(said("no generada")) << outcome_text();
    ASSERT_FALSE(outcome().empty());
    EXPECT_EQ(outcome().back().rfind("Fallas contadas", 0), 0u) << outcome_text();
    EXPECT_NE(outcome().back().find(": 0"), std::string::npos) << outcome_text();
    std::string command = GetParam().holder;
    const testkit::CommandResult r = nomina(command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
    EXPECT_NE(r.out.find(c->said), std::string::npos) << command << "\n" << r.out;
    EXPECT_NE(r.out.find("Fallas contadas en la contabilización: 0"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Windows, NothingToDoWindow,
                         ::testing::ValuesIn(windows_with_nothing_to_do()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
