// The self-assessment report window: its opening state, the ranges shown per kind, the
// administrator and employee bounds, the inverted ranges, and the classified path's
// condition and order.
#include "selfassessment/reports/report_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/esv.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

constexpr const char* kReportWindowTestKey = "Beno2:Aut600";

struct ReportWindow : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    testkit::TempDir out;
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        for (const char* key : {kReportWindowTestKey, "beno2:Aut600r", "beno2:Aut601r",
                                "Beno2:WinCla", "Beno2:FrmQCL"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", key, false, false, false, false));
        ASSERT_TRUE(ESV.open());
        WEP.TMPFILE = out.file("informe");
        GLO.ANO = "2024";
        GLO.MES = "05";
        QIRNA::MOD.EMP_SS = QIRNA::MOD.EMP_SS_H = "";
        QIRNA::MOD.SUCURSAL = QIRNA::MOD.SUCURSAL_H = "";
        QIRNA::MOD.SERVICIO = QIRNA::MOD.SERVICIO_H = "";
        QIRNA::MOD.DESDE = QIRNA::MOD.HASTA = "";
        QIRNA::MOD.CVTLNV = "0";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // The window run with the acts, then closed with "Cancelar".
    std::unique_ptr<BENO2::Aut600> run(std::vector<rt::Act> acts) {
        acts.push_back(rt::Act::press("?Cancelar"));
        d->script(kReportWindowTestKey, acts);
        auto w = std::make_unique<BENO2::Aut600>();
        w->Run();
        return w;
    }
    // The classification window's acts for these choices, the first the highest priority.
    // The window opens with the queue emptied.
    void classify(const std::vector<QIRNA::ClassificationChoice>& choices) {
        GLO.QCL.free();
        const auto s = QIRNA::classification_script(QIRNA::ClassificationWindow::Report, choices);
        d->script(s.window_key, s.window_acts);
        d->script(s.form_key, s.form_acts);
    }
    long inverted_boxes() const {
        return d->count_of("mensaje  Rangos seleccionados Invertidos / Revise");
    }
};

std::vector<std::string> shown(BENO2::Aut600& w) {
    std::vector<std::string> names;
    for (const char* n : {"?PromptDesde", "?GLO:EMP_SS", "?LookupEmpSS", "?GLO:SUCURSAL_H",
                          "?GLO:SERVICIO", "?GLO:DESDE", "?LookupHasta"}) {
        if (!w.control(n)->hidden) names.push_back(n);
    }
    return names;
}

TEST_F(ReportWindow, OpensWithGlobalNoRangeAndLettersAndShowsTheRangesOfEachKind) {
    const auto w = run({});
    EXPECT_EQ(w->TPINF_AUTL.str(), "Global");
    EXPECT_EQ(QIRNA::MOD.CVTLNV.str(), "1");
    EXPECT_TRUE(shown(*w).empty());
    struct Case {
        std::string kind;
        std::vector<std::string> visible;
    } cases[] = {
        {"Empresa Sucursal Servicio",
         {"?PromptDesde", "?GLO:EMP_SS", "?LookupEmpSS", "?GLO:SUCURSAL_H", "?GLO:SERVICIO"}},
        {"Documento de Identidad", {"?PromptDesde", "?GLO:DESDE", "?LookupHasta"}},
        {"Global", {}},
        {"Clasificado", {}},
        // Compared exactly: any other text shows the employee's range.
        {"GLOBAL", {"?PromptDesde", "?GLO:DESDE", "?LookupHasta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BENO2::Aut600 v;
        v.TPINF_AUTL = c.kind;
        v.apply_visibility();
        EXPECT_EQ(shown(v), c.visible);
    }
}

TEST_F(ReportWindow, TheAdministratorBoundsTakeTheEntityBranchAndTheLowerOnes) {
    ESV.clear();
    ESV.EMP_SS = "AF";
    ESV.SUCURSAL = "PRINCIPAL-NORTE";
    ESV.SERVICIO = "PE";
    ASSERT_TRUE(ESV.add());
    // A blank lower administrator still copies the buffer's branch and service, and the
    // upper bounds take the lower ones.
    run({rt::Act::type("?LOC:TPINF_AUTL", "Empresa Sucursal Servicio"),
         rt::Act::type("?GLO:EMP_SS", "")});
    EXPECT_EQ(QIRNA::MOD.SUCURSAL.str(), "PRINCIPAL-NORTE");
    EXPECT_EQ(QIRNA::MOD.SERVICIO.str(), "PE");
    EXPECT_EQ(QIRNA::MOD.SUCURSAL_H.str(), "PRINCIPAL-NO");  // cut to twelve
    EXPECT_EQ(QIRNA::MOD.SERVICIO_H.str(), "PE");
    // A known administrator: found without a lookup, its row's branch and service.
    QIRNA::MOD.EMP_SS_H = "";
    run({rt::Act::type("?LOC:TPINF_AUTL", "Empresa Sucursal Servicio"),
         rt::Act::type("?GLO:EMP_SS", "AF")});
    EXPECT_EQ(QIRNA::MOD.EMP_SS.str(), "AF");
    EXPECT_EQ(QIRNA::MOD.EMP_SS_H.str(), "AF");
    EXPECT_EQ(d->count_of("abre BENO1:BRWESV"), 0);
    // An unknown one opens the browse; cancelled, the value stays and the focus returns.
    const auto w = run({rt::Act::type("?LOC:TPINF_AUTL", "Empresa Sucursal Servicio"),
                        rt::Act::type("?GLO:EMP_SS", "ZZ")});
    EXPECT_EQ(QIRNA::MOD.EMP_SS.str(), "ZZ");
    // An upper administrator longer than two characters keeps two.
    QIRNA::MOD.EMP_SS_H = "AFP001";
    EXPECT_EQ(QIRNA::MOD.EMP_SS_H.str(), "AF");
}

TEST_F(ReportWindow, AnInvertedRangePrintsNothingForEachKind) {
    struct Case {
        std::string kind;
        std::string lower, upper;  // of the kind's range
        bool inverted;
    } cases[] = {
        {"Empresa Sucursal Servicio", "EPS1B1SA", "AF", true},
        {"Documento de Identidad", "200", "100", true},
        {"Global", "200", "100", false},  // "A" before "Z" whatever the ranges hold
        // The hidden employee range blocks the classified report.
        {"Clasificado", "200", "100", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        d->clear_log();
        if (c.kind == "Empresa Sucursal Servicio") {
            QIRNA::MOD.EMP_SS = "EP";
            QIRNA::MOD.SUCURSAL = "B1";
            QIRNA::MOD.EMP_SS_H = "AF";
            QIRNA::MOD.SUCURSAL_H = "";
        } else {
            QIRNA::MOD.DESDE = c.lower;
            QIRNA::MOD.HASTA = c.upper;
        }
        // The device dialog is not answered: the report returns to the window, no box.
        const auto w = run({rt::Act::type("?LOC:TPINF_AUTL", c.kind), rt::Act::press("?Informe")});
        EXPECT_EQ(inverted_boxes(), c.inverted ? 1 : 0);
        EXPECT_EQ(d->count_of("dialogo O_GETDEV"), c.inverted ? 0 : 1);
        QIRNA::MOD.EMP_SS = QIRNA::MOD.EMP_SS_H = "";
        QIRNA::MOD.DESDE = QIRNA::MOD.HASTA = "";
    }
}

// The report reads the month's records as its command does: never while a self-assessment of
// the month rewrites them (told, naming the run, and nothing printed); that run ended, it prints.
TEST_F(ReportWindow, ASelfAssessmentRewritingTheMonthsRecordsKeepsTheReportOut) {
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::MonthRecordsLock writing;
    ASSERT_EQ(writing.take(other, data::MonthRecordsLock::Side::Writer, "Beno2:Liquidar", "2024",
                           "05", "luis"),
              data::RunLock::Outcome::Taken)
        << writing.why();
    const long failures = rt::failure_count();
    run({rt::Act::type("?LOC:TPINF_AUTL", "Global"), rt::Act::press("?Informe")});
    EXPECT_EQ(d->count_of("dialogo O_GETDEV"), 0);
    bool told = false;
    for (const std::string& l : d->log())
        told |= l.rfind(
                    "mensaje el informe de autoliquidación no se hace mientras la "
                    "autoliquidación de 2024/05 está en curso (",
                    0) == 0 &&
                l.find("luis") != std::string::npos;
    EXPECT_TRUE(told) << testing::PrintToString(d->log());
    EXPECT_EQ(rt::failure_count(), failures + 1);
    writing.release();
    other.close();
    d->clear_log();
    run({rt::Act::type("?LOC:TPINF_AUTL", "Global"), rt::Act::press("?Informe")});
    EXPECT_EQ(d->count_of("dialogo O_GETDEV"), 1);
}

TEST_F(ReportWindow, TheClassifiedPathBuildsTheConditionAndTheOrder) {
    classify({{"Depto", "01", "05"}});
    run({rt::Act::type("?LOC:TPINF_AUTL", "Clasificado"), rt::Act::press("?Informe")});
    EXPECT_EQ(GLO.FILTRADO.str(),
              "AMA.ANO = '2024' AND AMA.MES = '05' AND EMP.DPTO  >= '01' AND EMP.DPTO <= '05' "
              "AND AMA.DOCTO_IDENT = EMP.DOCTO_IDENT");
    EXPECT_EQ(GLO.ORDEN.str(),
              "AMA.ANO,AMA.MES,EMP.DPTO,AMA.DOCTO_IDENT,AMA.EMP_SS,AMA.SUCURSAL,AMA.SERVICIO");

    // A two-column entry is compared joined; a comma inside a bound stays in its literal
    // (typed values the entity-branch browse does not replace).
    classify({{"Empresa Sucursal", "A,1", "Z"}});
    run({rt::Act::type("?LOC:TPINF_AUTL", "Clasificado"), rt::Act::press("?Informe")});
    const std::string op = GLO.DRIVERPEGAR.clip();
    EXPECT_EQ(GLO.FILTRADO.str(), "AMA.ANO = '2024' AND AMA.MES = '05' AND AMA.EMP_SS " + op +
                                      " AMA.SUCURSAL  >= 'A,1' AND AMA.EMP_SS " + op +
                                      " AMA.SUCURSAL <= 'Z' AND AMA.DOCTO_IDENT = EMP.DOCTO_IDENT");
    EXPECT_EQ(GLO.ORDEN.str(),
              "AMA.ANO,AMA.MES,AMA.EMP_SS,AMA.SUCURSAL,AMA.DOCTO_IDENT,"
              "AMA.SERVICIO");

    // The classification cancelled: the queue emptied and no report.
    GLO.FILTRADO = "";
    d->clear_log();
    d->script("Beno2:WinCla", {rt::Act::select("?List", 1), rt::Act::press("?Cancelar")});
    run({rt::Act::type("?LOC:TPINF_AUTL", "Clasificado"), rt::Act::press("?Informe")});
    EXPECT_EQ(d->count_of("abre Beno2:WinCla"), 1);
    EXPECT_EQ(GLO.QCL.records(), 0u);
    EXPECT_EQ(GLO.FILTRADO.str(), "");
    EXPECT_EQ(d->count_of("dialogo O_GETDEV"), 0);
}

}  // namespace
