// The export window driven without a screen on the demo company: the rights, the view
// request, the accounting period and the policy with their look-ups, the payroll periods of
// the month and their removal, the range bounds by kind, the secured controls, Alt+F11 and
// Alt+F12, a run from "Generar", and a closing that removes nothing.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/procedures.h"
#include "data/tables/mch.h"
#include "data/tables/mcn.h"
#include "data/tables/mcp.h"
#include "data/tables/sct.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/export/expmcn.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

constexpr const char* kExportWindowScreenTestKey = "Demla:WinPlanoMCN";

class ExportWindowScreen : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        for (const char* key : {kExportWindowScreenTestKey, "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        set_web_host(false);
        rt::set_driver(driver);
        rt::set_ui(driver);
        GLO.QCN.free();
        TOSK::MOD.QPLT.free();
        TOSK::MOD.COMPROBANTE = "";
        TOSK::MOD.DESDE = "";
        TOSK::MOD.HASTA = "";
        clear_weplo_requests();
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        set_web_host(true);
        rt::global_request() = 0;
        DbTest::TearDown();
    }
    void open(std::vector<Act> acts) {
        acts.push_back(Act::press("?Cancel"));
        driver->script(kExportWindowScreenTestKey, std::move(acts));
        DEMLA::WINPLANOMCN("");
    }
    long seen(const std::string& line) const { return driver->count_of(line); }
    long month_periods() const {
        return static_cast<long>(rt::to_number(testkit::query_value(
            "SELECT COUNT(*) FROM CPR WHERE ANO = '2026' AND MES = '12' AND EXISTS (SELECT 1 "
            "FROM NOM WHERE NOM.TIPO_NOM = CPR.TIPO_NOM AND NOM.CLASE_NOM = CPR.CLASE_NOM)")));
    }
    static std::vector<Act> the_month() {
        return {Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026")};
    }
};

TEST_F(ExportWindowScreen, WithoutTheRightNothingOpens) {
    ASSERT_TRUE(
        revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kExportWindowScreenTestKey));
    open({});
    EXPECT_EQ(seen("abre Demla:WinPlanoMCN"), 0);
    EXPECT_FALSE(DEMLA::last_window().opened);
}

TEST_F(ExportWindowScreen, TheMonthThePolicyAndARunFromGenerar) {
    // The voucher filter starts at NOM, whose own kind is the flat files.
    demo::ParameterRow voucher;
    voucher.key = "Demla:ExpCbanteFil";
    voucher.value = "NOM";
    ASSERT_TRUE(demo::put_parameter(voucher));
    std::vector<Act> acts = the_month();
    // Generar pressed by payroll before a payroll period is listed says what is missing and
    // runs nothing.
    acts.push_back(Act::type("?GLO:NOMINA", "1"));
    acts.push_back(Act::press("?OkButton"));
    acts.push_back(Act::type("?GLO:NOMINA", "0"));
    acts.push_back(Act::type("?GLO:Archivo", "CSV"));
    const std::string file = dir_.path() + "/ventana.csv";
    acts.push_back(Act::type("?GLO:OUPUT", file));
    acts.push_back(Act::press("?OkButton"));
    // Without movement the export writes nothing, and the trace holds its heading alone.
    open(acts);
    EXPECT_EQ(seen("mensaje Indique el periodo contable y la política de exportación (y, según "
                   "lo que exporte, los límites Desde y Hasta o los periodos de nómina) antes "
                   "de Generar"),
              1);
    EXPECT_EQ(seen("rechaza Demla:WinPlanoMCN ?OkButton"), 0);
    EXPECT_TRUE(DEMLA::last_window().exported);
    EXPECT_EQ(DEMLA::last_window().lines.size(), 2u);
    EXPECT_EQ(
        DEMLA::last_window().lines[0].rfind("Para la Exportacion CSV Interfaz contable CSV", 0),
        0u);
    {
        const std::vector<std::string> lines = trace();
        // The section's line and the two of the export's header.
        ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].rfind("==== Demla:WinPlanoMCN: usuario ", 0), 0u) << lines[0];
    }
    EXPECT_EQ(TOSK::MOD.FILTRO.str(),
              "MCN:ANO = '2026' AND MCN:MES = '12' AND MCN:COMPROBANTE = 'NOM'");
    // One posted line: the file holds it.
    {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = "NOM";
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.DIA = "15";
        MCN.COD_CONTABLE = "510506";
        MCN.TIPO = "DB";
        MCN.VALOR = 100;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    open(acts);
    EXPECT_EQ(testkit::read_lines(file).size(), 1u)
        << DEMLA::last_export().refusal << " " << DEMLA::last_export().lines << " "
        << DEMLA::last_window().refusal;
}

TEST_F(ExportWindowScreen, ThePeriodsOfTheMonthTwiceAndOneRemoved) {
    std::vector<Act> acts = the_month();
    acts.push_back(Act::type("?GLO:NOMINA", "1"));
    acts.push_back(Act::press("?Button12"));
    acts.push_back(Act::press("?Button12"));
    acts.push_back(Act::select("?List:QCN", 1));
    acts.push_back(Act::press("?Button12:3"));
    open(acts);
    std::vector<std::string> shown;
    for (const std::string& l : driver->log()) {
        if (l.rfind("fila Demla:WinPlanoMCN ?List:QCN", 0) == 0) shown.push_back(l);
    }
    // Pressed twice, the month's two fortnights show once each; the first removed, the
    // second is left alone.
    ASSERT_FALSE(shown.empty());
    long first = 0;
    for (const std::string& l : shown) {
        if (l.find("| 12 | 1 |") != std::string::npos) ++first;
        EXPECT_TRUE(l.find("| 12 | 1 |") != std::string::npos ||
                    l.find("| 12 | 2 |") != std::string::npos)
            << l;
    }
    EXPECT_GT(first, 0);
    EXPECT_NE(shown.back().find("| 12 | 2 |"), std::string::npos);
    EXPECT_EQ(month_periods(), 2);
    // The window empties the queue when it closes.
    EXPECT_EQ(GLO.QCN.records(), 0);
}

// The range bounds by kind: a payroll class typed as type and class run together, or chosen
// in its browse; a structure's value looked up per company (DTX) or not (DTS) by the
// structure's mark.
TEST_F(ExportWindowScreen, RangeBoundsByKind) {
    testkit::query("UPDATE DTR SET IND_CIA = 1 WHERE INDICE = 'Ccosto'");
    testkit::query("UPDATE DTR SET IND_CIA = 0 WHERE INDICE = 'Area'");
    const std::string first_class =
        testkit::query_value("SELECT TIPO_NOM || CLASE_NOM FROM NOM ORDER BY TIPO_NOM, CLASE_NOM");
    ASSERT_FALSE(first_class.empty());
    // Found directly: no browse; "Hasta :" takes the value typed in "Desde :".
    std::vector<Act> acts = the_month();
    acts.push_back(Act::type("?LOC:EXPORTAR", "Nomina"));
    acts.push_back(Act::type("?glo:desde", first_class));
    open(acts);
    EXPECT_EQ(seen("abre NOM:SLCNOM"), 0);
    EXPECT_EQ(TOSK::MOD.DESDE.clip(), first_class);
    EXPECT_EQ(TOSK::MOD.HASTA.clip(), first_class);
    // Not found: the browse, its first row chosen.
    TOSK::MOD.DESDE = "";
    TOSK::MOD.HASTA = "";
    driver->script("NOM:SLCNOM", {Act::select("?Browse:1", 1), Act::press("?Select")});
    acts = the_month();
    acts.push_back(Act::type("?LOC:EXPORTAR", "Nomina"));
    acts.push_back(Act::type("?glo:desde", "9999"));
    open(acts);
    EXPECT_EQ(seen("abre NOM:SLCNOM"), 1);
    // The browse lists by type: its first row is a class of the first type, written back as
    // type and class run together.
    EXPECT_EQ(TOSK::MOD.DESDE.clip().substr(0, 2), first_class.substr(0, 2));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM NOM WHERE TIPO_NOM || CLASE_NOM = '" +
                                   TOSK::MOD.DESDE.clip() + "'"),
              "1");
    // The structures: a missing value opens the browse of its table; cancelled, it stays.
    struct Case {
        const char* kind;
        const char* browse;
    };
    for (const Case& c :
         {Case{"Centro Costo", "abre XOBE0:BRWDTX"}, Case{"Area", "abre XOBE0:BRWDTS"}}) {
        SCOPED_TRACE(c.kind);
        driver->clear_log();
        TOSK::MOD.DESDE = "";
        TOSK::MOD.HASTA = "";
        driver->script("XOBE0:BRWDTX", {Act::press("?Close")});
        driver->script("XOBE0:BRWDTS", {Act::press("?Close")});
        acts = the_month();
        acts.push_back(Act::type("?LOC:EXPORTAR", c.kind));
        acts.push_back(Act::type("?glo:desde", "NOEXISTE"));
        open(acts);
        EXPECT_EQ(seen(c.browse), 1);
        EXPECT_EQ(TOSK::MOD.DESDE.clip(), "NOEXISTE");
        EXPECT_TRUE(TOSK::MOD.HASTA.blank());
    }
}

// The numbered look-ups chosen in their browses: the accounting period (its month follows),
// the policy (its file, order and break follow), the payment form (shown by its setting).
TEST_F(ExportWindowScreen, TheNumberedLookUpsThroughTheirBrowses) {
    demo::ParameterRow fpg;
    fpg.key = "Tosk:Filtro_FPG";
    fpg.value = "s";
    ASSERT_TRUE(demo::put_parameter(fpg));
    const std::string period =
        testkit::query_value("SELECT ANO || MES FROM CPC WHERE COMPANIA = '" + GLO.CIAUSR.clip() +
                             "' ORDER BY ANO, MES");
    const std::string policy = testkit::query_value("SELECT POLITICA FROM PLT ORDER BY POLITICA");
    const std::string form = testkit::query_value("SELECT FORMAPAGO FROM FPF ORDER BY FORMAPAGO");
    ASSERT_EQ(period.size(), 6u);
    ASSERT_FALSE(policy.empty());
    ASSERT_FALSE(form.empty());
    driver->script("FRN2:BRWCPC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script("KRIPO:BRWPLT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script("XOBE2:BRWFPF_G", {Act::select("?Browse:1", 1), Act::press("?Select")});
    open({Act::press("?CallLookup"), Act::press("?CallLookup:3"), Act::press("?CallLookup:2")});
    EXPECT_EQ(seen("abre FRN2:BRWCPC"), 1);
    EXPECT_EQ(seen("abre KRIPO:BRWPLT"), 1);
    // The browse lists by year: its first row is of the first year, whichever month of it.
    EXPECT_EQ(TOSK::MOD.ANO_A.clip(), period.substr(0, 4));
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM CPC WHERE ANO = '" + TOSK::MOD.ANO_A.clip() +
                             "' AND MES = '" + TOSK::MOD.MES_M.clip() + "'"),
        "1");
    EXPECT_EQ(TOSK::MOD.ARCHIVO.clip(), policy);
    EXPECT_EQ(TOSK::MOD.ORDEN.clip(),
              testkit::query_value("SELECT ORDEN FROM PLT WHERE POLITICA = '" + policy + "'"));
    EXPECT_EQ(seen("abre XOBE2:BRWFPF_G"), 1);
    EXPECT_EQ(TOSK::MOD.FORMAPAGO.clip(), form);
    EXPECT_NE(TOSK::MOD.FILTRO.str().find("MCN:FORMAPAGO = '" + form + "'"), std::string::npos)
        << TOSK::MOD.FILTRO.str();
}

TEST_F(ExportWindowScreen, TheViewRequestAnswersItsLookUpsCancelled) {
    rt::global_request() = rt::kViewRecord;
    // A year the calendar lacks: its look-up opens nothing and the focus goes back.
    open({Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "1999")});
    EXPECT_EQ(seen("abre FRN2:BRWCPC"), 0);
    EXPECT_EQ(TOSK::MOD.MES_M.clip(), "12");
}

TEST_F(ExportWindowScreen, SecuredControlsAndTheKeys) {
    rt::OpenedHere sct(SCT);
    for (const auto& [control, security] : std::vector<std::pair<const char*, const char*>>{
             {"?OkButton", "1"}, {"?GLO:OUPUT", "1D"}}) {
        SCT.clear();
        SCT.APLICACION = WEP.APLICACION.clip();
        SCT.PROCESO = rt::upper(kExportWindowScreenTestKey);
        SCT.CONTROL = control;
        SCT.GRUPO = WEP.GRUPO.clip();
        SCT.SEGURIDAD = security;
        ASSERT_TRUE(SCT.add()) << rt::driver_message();
    }
    std::vector<Act> acts = the_month();
    acts.push_back(Act::type("?GLO:Archivo", "CSV"));
    acts.push_back(Act::type("?GLO:OUPUT", dir_.path() + "/x.csv"));
    acts.push_back(Act::press("?OkButton"));
    acts.push_back(Act::key_press(rt::kAltF11));
    acts.push_back(Act::key_press(rt::kAltF12));
    open(acts);
    // "1" hides "Generar" whatever the readiness says; "1D" disables the file.
    EXPECT_EQ(seen("rechaza Demla:WinPlanoMCN ?OkButton"), 1);
    EXPECT_EQ(seen("rechaza Demla:WinPlanoMCN ?GLO:OUPUT"), 1);
    EXPECT_FALSE(DEMLA::last_window().exported);
    bool help = false, editor = false;
    for (const std::string& r : weplo_requests()) {
        if (r.find("O_TRAERTF Demla_WinPlanoMCN") != std::string::npos) help = true;
        if (r.find("WEP045") != std::string::npos) editor = true;
    }
    EXPECT_TRUE(help);
    EXPECT_TRUE(editor);
}

TEST_F(ExportWindowScreen, AnEarlierExportShowsExtraerAndClosingRemovesNothing) {
    demo::ParameterRow kind;
    kind.key = "Tosk:NativaMCH";
    kind.value = "2";
    ASSERT_TRUE(demo::put_parameter(kind));
    {
        rt::OpenedHere mch(MCH), mcp(MCP);
        MCP.clear();
        MCP.COMPANIA = GLO.CIAUSR.clip();
        MCP.MCPCNS = "FV-2002";
        ASSERT_TRUE(MCP.add());
        MCH.clear();
        MCH.COMPANIA = GLO.CIAUSR.clip();
        MCH.ANO = "2026";
        MCH.MES = "12";
        MCH.MCPCNS = "B1";
        MCH.NROASIENTO = "B1-1";
        MCH.PROGRAMA = "demla:ExpMCN";
        MCH.TABLA = "MCN";
        MCH.CNSTABLA = "MCN202612";
        ASSERT_TRUE(MCH.add());
    }
    std::vector<Act> acts = the_month();
    acts.push_back(Act::type("?GLO:Archivo", "NATIV"));
    acts.push_back(Act::press("?OkButton"));
    open(acts);
    // The batch of these keys exists: "Generar" hidden, "Extraer" and "Consultar" shown.
    EXPECT_EQ(seen("rechaza Demla:WinPlanoMCN ?OkButton"), 1);
    EXPECT_EQ(DEMLA::last_window().earlier_count, 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
    // "Consultar" opens nothing yet, and the window closes without touching the tables.
    open({Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026"),
          Act::type("?GLO:Archivo", "NATIV"), Act::press("?Button10")});
    EXPECT_EQ(seen("rechaza Demla:WinPlanoMCN ?Button10"), 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "1");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
    // "Extraer", the question accepted: the ledger's procedures, then the batch's line; the
    // financial document's voucher stays.
    std::vector<std::string> calls;
    for (const char* name : {"BORRA_GL10000", "BORRA_GL10001"}) {
        data::register_procedure(name, [&calls](const data::ProcedureCall& c) {
            calls.push_back(c.statement);
            return std::string();
        });
    }
    TOSK::MOD.LOTE1 = "L9";
    driver->question_answers = {true};
    open({Act::type("?glo:mes_m", "12"), Act::type("?glo:ano_a", "2026"),
          Act::type("?GLO:Archivo", "NATIV"), Act::press("?Button11")});
    data::unregister_procedures();
    EXPECT_EQ(seen("rechaza Demla:WinPlanoMCN ?Button11"), 0);
    EXPECT_EQ(seen("pregunta Borra Contabilización - Continua?"), 1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"CALL BORRA_GL10000('L9')", "CALL BORRA_GL10001('L9')"}));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
    EXPECT_EQ(testkit::query_value("SELECT MCPCNS FROM MCP"), "FV-2002");
}

}  // namespace
