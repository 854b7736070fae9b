// The module's option tree: the rows the parameters, the control security and the rights
// admit; the preselection by the incoming process; what choosing a row starts, on a thread
// of its own; hiding after a start; the search over the captions; the window over it.
#include "legal/frame/menu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/sct.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/frame/outside.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

class LegalMenu : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        grant("Toskm:TreeApp");
        // The procedures the rights-tested rows start: the user holds each.
        for (const char* key : {"Demla:WicContMLQ", "Demla:WicContLQE", "Demla:WicContMUA",
                                "demla:WicContRev_Dis_MLQ", "Demla:WicContAJE",
                                "Tosk:Autorizaciones", "Demla:WicContCHQ", "Tosk:AutorizacionesNP",
                                "Tosk:WinRptAutoriza", "demla:WicContNVN", "Demla:WinMCN",
                                "Tosk:WinMCNctl", "Demla:WinPlanoMCN", "Demla:WinPlano"})
            grant(key);
        WEP.PROCESO = "";
        WEP.OCULTAARBOL = "";
        TOSKM::clear_menu_starts();
    }
    void TearDown() override {
        rt::wait_all_threads();
        DbTest::TearDown();
    }
    void grant(const char* key) {
        ASSERT_TRUE(
            grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true, true, false));
    }
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    void secure(const std::string& process, const std::string& control,
                const std::string& security) {
        rt::OpenedHere sct(SCT);
        SCT.clear();
        SCT.APLICACION = WEP.APLICACION.clip();
        SCT.PROCESO = process;
        SCT.CONTROL = control;
        SCT.GRUPO = WEP.GRUPO.clip();
        SCT.SEGURIDAD = security;
        ASSERT_TRUE(SCT.add()) << rt::driver_message();
    }
    static bool listed(const TOSKM::Menu& m, const char* caption) {
        for (const TOSKM::QprcEntry& e : m.QPRC)
            if (rt::clip(e.TEXTO) == caption) return true;
        return false;
    }
    static std::size_t row_of(const TOSKM::Menu& m, const char* caption, std::size_t from = 1) {
        for (std::size_t i = from; i <= m.QPRC.size(); ++i)
            if (rt::clip(m.QPRC[i - 1].TEXTO) == caption) return i;
        return 0;
    }
};

TEST_F(LegalMenu, TheParametersDecideTheOptionalRows) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> parameters;
        std::size_t rows;
        std::vector<const char*> present, absent;
    };
    const std::vector<Case> cases = {
        {"every parameter at N",
         {},
         58,
         {"Informe Columnario de Parafiscales"},
         {"Novedades", "Exportación Contable Especial", "Cierre de Provisión"}},
        {"the novelties asked in small letters", {{"Tosk:NVNContab", "s"}}, 58, {}, {"Novedades"}},
        {"the novelties", {{"Tosk:NVNContab", "S"}}, 59, {"Novedades"}, {}},
        {"the special export in small letters",
         {{"Tosk:NVNContab", "N"}, {"TOSK:ExpMCNEsp", "s"}},
         59,
         {"Exportación Contable Especial"},
         {}},
        {"the branch returns",
         {{"TOSK:ExpMCNEsp", "N"}, {"GOSSA:GenMuaSuc", "s"}},
         57,
         {},
         {"Informe Columnario de Parafiscales"}},
        {"the closing",
         {{"GOSSA:GenMuaSuc", "N"}, {"Tosk:MLQDistrbCPT", "S"}},
         59,
         {"Cierre de Provisión"},
         {}},
    };
    for (const Case& c : cases) {
        for (const auto& [k, v] : c.parameters) parameter(k, v);
        TOSKM::Menu m;
        ASSERT_TRUE(m.open()) << c.what;
        EXPECT_EQ(m.QPRC.size(), c.rows) << c.what;
        for (const char* p : c.present) EXPECT_TRUE(listed(m, p)) << c.what << ": " << p;
        for (const char* a : c.absent) EXPECT_FALSE(listed(m, a)) << c.what << ": " << a;
        // Numbered, coloured and collapsed on the root.
        EXPECT_EQ(m.QPRC.front().ORDEN, "001") << c.what;
        EXPECT_EQ(m.QPRC.back().ORDEN, rt::format_number(static_cast<double>(c.rows), "@N03"));
        EXPECT_EQ(m.QPRC.front().LEVEL, -1) << c.what;
        EXPECT_EQ(m.QPRC.front().SELECTEDBG, 3123963);
        EXPECT_EQ(m.QPRC.back().MODULO, "Ayuda");
        EXPECT_EQ(m.QPRC.back().PROCESO, "MO");
    }
}

// Without the node security, a row whose procedure the user holds no right to is left out
// all the same (its window would only refuse him); its folder and the help stay.
TEST_F(LegalMenu, WithoutNodeSecurityARowTheUserMayNotOpenIsLeftOut) {
    WEP.USUARIO = "CONTADOR";
    grant("Toskm:TreeApp");
    grant("Demla:WicContCHQ");
    TOSKM::Menu m;
    ASSERT_TRUE(m.open());
    EXPECT_NE(m.node_security, "1");
    EXPECT_TRUE(listed(m, "de Cheques y/o Transferencias"));
    EXPECT_TRUE(listed(m, "Contabilización"));
    for (const char* refused : {"Autorizaciones", "No Pagos", "de Nómina Periódica"})
        EXPECT_FALSE(listed(m, refused)) << refused;
    EXPECT_TRUE(listed(m, "Buscar Ayuda sobre..."));
}

TEST_F(LegalMenu, TheIncomingProcessIsPreselected) {
    for (const char* key : {"DEMLA:WICCONTMLQ", "demla:wiccontmlq"}) {
        WEP.PROCESO = key;
        TOSKM::Menu m;
        ASSERT_TRUE(m.open());
        EXPECT_EQ(rt::clip(m.QPRC[m.current - 1].TEXTO), "de Nómina Periódica") << key;
        EXPECT_EQ(m.QPRC.front().LEVEL, 1) << "expanded";
        EXPECT_EQ(WEP.PROCESO.clip(), "Toskm:TreeApp");
    }
    WEP.PROCESO = "Nada:Parecido";
    TOSKM::Menu none;
    ASSERT_TRUE(none.open());
    EXPECT_EQ(none.current, 1u);
    EXPECT_EQ(none.QPRC.front().LEVEL, -1);
    // Without the menu's right nothing opens.
    testkit::query("DELETE FROM DPU");
    TOSKM::Menu refused;
    EXPECT_FALSE(refused.open());
}

TEST_F(LegalMenu, SecuredAndRightsTestedRows) {
    // A user holding the tree alone.
    WEP.USUARIO = "SINDERECHOS";
    grant("Toskm:TreeApp");
    secure("TOSKM:TREEAPP", "?LOC:FIND", "  ");
    secure("QRD", "DEMLA:BRWPCN", "1D");   // shown, inert
    secure("QRD", "HOBRA:BRWESSO", "1X");  // left out
    TOSKM::Menu m;
    ASSERT_TRUE(m.open());
    EXPECT_EQ(m.node_security, "1");
    EXPECT_TRUE(listed(m, "Por Usuario Contabilización"));
    EXPECT_FALSE(listed(m, "Tabla de Redondeos"));
    // The rights-tested rows need the procedure's right: only the granted one stays.
    EXPECT_FALSE(listed(m, "de Nómina Periódica"));
    grant("Demla:WicContMLQ");
    TOSKM::Menu granted;
    ASSERT_TRUE(granted.open());
    EXPECT_TRUE(listed(granted, "de Nómina Periódica"));
    EXPECT_FALSE(listed(granted, "de Ajustes"));
    const std::size_t inert = row_of(granted, "Por Usuario Contabilización");
    granted.choose(inert);
    EXPECT_EQ(granted.last_thread, 0);
    EXPECT_TRUE(TOSKM::menu_starts().empty());
}

TEST_F(LegalMenu, ChoosingARowStartsItsOptionOnAThreadOfItsOwn) {
    WEP.OCULTAARBOL = "1";
    TOSKM::Menu m;
    ASSERT_TRUE(m.open());
    // A folder starts nothing and does not hide the menu.
    m.choose(row_of(m, "Parafiscales"));
    EXPECT_TRUE(TOSKM::menu_starts().empty());
    EXPECT_FALSE(m.hidden);
    // Both definition rows start the same browse.
    m.choose(row_of(m, "Definición de Certificados"));
    m.choose(row_of(m, "Definición de Informe Columnario"));
    // The parafiscal configuration twice: two starts, both with the contributions' kind.
    const std::size_t configuration = row_of(m, "Configuración", row_of(m, "Parafiscales"));
    m.choose(configuration);
    EXPECT_EQ(GLO.TIPPRV.clip(), "P");
    EXPECT_EQ(GLO.DSCPRV.clip(), "Parafiscales");
    m.choose(configuration);
    rt::wait_all_threads();
    const std::vector<TOSKM::MenuStart> starts = TOSKM::menu_starts();
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0].procedure, "FRN2:BRWLGJ");
    EXPECT_EQ(starts[1].procedure, "FRN2:BRWLGJ");
    EXPECT_EQ(starts[2].procedure, "DEMLA:BRWPPR");
    EXPECT_EQ(starts[3].procedure, "DEMLA:BRWPPR");
    for (const TOSKM::MenuStart& s : starts) {
        EXPECT_EQ(s.stack, 25000);
        EXPECT_NE(s.thread, 0);
        EXPECT_EQ(rt::thread_stack_asked(s.thread), 25000);
    }
    EXPECT_NE(starts[0].thread, starts[1].thread);
    EXPECT_EQ(GLO.MODULO.clip(), "DEMLA");
    // Each start hid the menu and told the host which thread it started.
    EXPECT_TRUE(m.hidden);
    ASSERT_GE(m.notifications.size(), 2u);
    EXPECT_EQ(m.notifications.front(), (std::pair<int, long>{1, 0}));
    EXPECT_EQ(m.notifications.back(), (std::pair<int, long>{2, starts.back().thread}));
    // Shown again by the host's user event only when its value is set.
    GLO.QVARIA = 0;
    m.user_event();
    EXPECT_TRUE(m.hidden);
    GLO.QVARIA = 1;
    m.user_event();
    EXPECT_FALSE(m.hidden);
    // A help node never hides it; the generator runs on the menu's thread with the tree.
    m.choose(row_of(m, "Generar Ayuda sobre..."));
    EXPECT_FALSE(m.hidden);
    EXPECT_EQ(kevu_genayuda_calls().back(),
              "Toskm:TreeApp|Módulo de Informes Legales|" + std::to_string(m.QPRC.size()));
    m.choose(row_of(m, "Registro"));
    rt::wait_all_threads();
    EXPECT_FALSE(m.hidden);
    EXPECT_EQ(TOSKM::menu_starts().back().procedure, "KEVU:BRWTHY");
    EXPECT_EQ(TOSKM::menu_starts().back().arguments, (std::vector<std::string>{"Toskm:TreeApp"}));
}

TEST_F(LegalMenu, TheSearchOverTheCaptions) {
    TOSKM::Menu m;
    ASSERT_TRUE(m.open());
    m.FIND = "provision";
    EXPECT_TRUE(m.search());
    EXPECT_EQ(rt::clip(m.QPRC[m.current - 1].TEXTO), "Provisiones");
    EXPECT_EQ(m.FIND, "Provisiones");
    // Exactly: only a caption equal to the text.
    m.current = 1;
    m.EXACT = true;
    m.FIND = "Generación";
    EXPECT_TRUE(m.search());
    EXPECT_EQ(rt::clip(m.QPRC[m.current - 1].TEXTO), "Generación");
    m.FIND = "Generaci";
    m.current = 1;
    set_web_host(false);
    ui_->question_answers = {false};
    EXPECT_FALSE(m.search());
    ASSERT_FALSE(ui_->events.empty());
    EXPECT_EQ(ui_->events.back().caption, "Resultado de la búsqueda");
    EXPECT_EQ(ui_->events.back().text,
              "'Generaci' no se encontró.\r\n\r\n¿Buscar de nuevo desde el principio?");
    // Yes restarts from the second row: a caption after the current one is found there.
    m.EXACT = false;
    m.FIND = "Informes Legales";
    m.current = 1;
    ui_->question_answers = {true};
    EXPECT_FALSE(m.search()) << "only the root has it";
    m.FIND = "Certificado";
    m.current = row_of(m, "Ayuda");
    ui_->question_answers = {true};
    EXPECT_TRUE(m.search());
    EXPECT_EQ(rt::clip(m.QPRC[m.current - 1].TEXTO), "Certificado de Ingresos y Retenciones");
}

TEST_F(LegalMenu, TheWindowChoosesFromTheTreeHidesAndComesBack) {
    set_web_host(false);
    WEP.OCULTAARBOL = "1";
    GLO.BOTON = "S";
    GLO.QVARIA = 1;
    auto driver = std::make_shared<rt::ScriptedDriver>();
    rt::set_driver(driver);
    // The search finds the row in the collapsed tree, brings it into view and selects it;
    // choosing it starts its option and hides the menu; the host's user event shows it.
    driver->script("Toskm:TreeApp",
                   {rt::Act::type("?LOC:FIND", "Consolidaciones"), rt::Act::press("?TREE"),
                    rt::Act::post_user(1024), rt::Act::close()});
    TOSKM::TREEAPP();
    rt::set_driver(nullptr);
    rt::wait_all_threads();
    GLO.BOTON = "";
    ASSERT_EQ(TOSKM::menu_starts().size(), 1u);
    EXPECT_EQ(TOSKM::menu_starts()[0].procedure, "TOSKC:MENUCONSOL");
    const int thread = TOSKM::menu_starts()[0].thread;
    std::vector<std::string> seen;
    for (const std::string& l : driver->log()) {
        EXPECT_EQ(l.rfind("sin respuesta", 0), std::string::npos) << l;
        if (l.rfind("aviso", 0) == 0 || l.rfind("ajuste", 0) == 0 || l.rfind("oculta", 0) == 0 ||
            l.rfind("reaparece", 0) == 0)
            seen.push_back(l);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ajuste Toskm:TreeApp 19 16", "aviso Toskm:TreeApp 1 0",
                                        "aviso Toskm:TreeApp 2 " + std::to_string(thread),
                                        "oculta Toskm:TreeApp", "ajuste Toskm:TreeApp 17 1",
                                        "reaparece Toskm:TreeApp", "ajuste Toskm:TreeApp 19 16"}));
}

}  // namespace
namespace {

// Each row that starts a window names it by itself, under its folder where the folder is
// not the root: rows of one caption in two folders ("Generación", "Configuración"), and the
// reversal whose window bears the payroll posting's caption, are told apart wherever the
// started window is listed.
TEST_F(LegalMenu, EachRowStartsItsWindowUnderItsOwnName) {
    static std::mutex names_mutex;
    static std::vector<std::string> names;
    names.clear();
    rt::set_start_wrapper([](rt::StartProcedure, const std::string& name) {
        std::lock_guard lock(names_mutex);
        names.push_back(name);
        // Only the name is wanted: the window is not run.
        return rt::StartProcedure([](const std::vector<std::string>&) {});
    });
    struct Reset {
        ~Reset() { rt::set_start_wrapper(nullptr); }
    } reset;
    TOSKM::Menu m;
    ASSERT_TRUE(m.open());
    const std::size_t by_concept = row_of(m, "Por Concepto");
    const std::size_t by_centre = row_of(m, "Por Centro de Costo");
    struct Case {
        std::size_t row;
        const char* name;
    };
    const std::vector<Case> cases = {
        {row_of(m, "Generación", by_centre), "Por Centro de Costo: Generación"},
        {row_of(m, "Configuración", by_concept), "Por Concepto: Configuración"},
        {row_of(m, "Configuración", row_of(m, "Parafiscales")), "Parafiscales: Configuración"},
        {row_of(m, "de Nómina Periódica"), "Contabilización de Liquidaciones: de Nómina Periódica"},
        {row_of(m, "Reversión y Distribución Nomina"),
         "Contabilización de Liquidaciones: Reversión y Distribución Nomina"},
        {row_of(m, "No Pagos"), "de Cheques y/o Transferencias: No Pagos"},
        {row_of(m, "Controles de Contabilización"), "Controles de Contabilización"},
        {row_of(m, "Registro"), "Ayuda: Registro"},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.row, 0u) << k.name;
        names.clear();
        m.choose(k.row);
        rt::wait_all_threads();
        EXPECT_EQ(names, std::vector<std::string>{k.name}) << k.name;
    }
    // No two rows that start something share a name.
    std::map<std::string, std::string> started;
    for (std::size_t row = 1; row <= m.QPRC.size(); ++row) {
        names.clear();
        m.choose(row);
        rt::wait_all_threads();
        for (const std::string& n : names) {
            const std::string caption = rt::clip(m.QPRC[row - 1].TEXTO);
            EXPECT_TRUE(n.size() >= caption.size() &&
                        n.compare(n.size() - caption.size(), caption.size(), caption) == 0)
                << n << " / " << caption;
            EXPECT_TRUE(started.emplace(n, caption).second) << "two rows named " << n;
        }
    }
    EXPECT_GT(started.size(), 20u);
}

}  // namespace
