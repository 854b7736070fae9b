// The classification of the payments and of the movement: the condition and the order built
// from the chosen ranges (as exact texts), and the two windows with their range forms driven
// headless (the priorities, the raising of "Hasta", the blank "Hasta" of the movement, the
// order of equal priorities, cancelling).
#include "legal/classification/classification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "legal/tests/review_fixture.h"
#include "legal/tosk.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

struct Range {
    const char* label;
    const char* column;
    int priority;
    const char* from;
    const char* to;
};

rt::Queue<QclEntry> ranges(const std::vector<Range>& rs) {
    rt::Queue<QclEntry> q;
    for (const Range& r : rs) {
        q.buffer = QclEntry{};
        q.buffer.CLASIFICA = r.label;
        q.buffer.CAMPO = r.column;
        q.buffer.CNS = q.buffer.CNS_ORDEN = r.priority;
        q.buffer.DESDE = r.from;
        q.buffer.HASTA = r.to;
        q.add();
    }
    return q;
}

TEST(ClassificationSql, ThePaymentsConditionAndOrder) {
    const std::string cat = data::concat_operator();
    struct Case {
        const char* what;
        std::vector<Range> rs;
        std::string condition, order;
    } cases[] = {
        {"area and cost centre",
         {{"Area", "AREA", 1, "01", "05"}, {"Ccosto", "CCOSTO", 2, "100", "199"}},
         "AREA >= '01' AND AREA <= '05' And CCOSTO >= '100' AND CCOSTO <= '199'",
         "AREA,CCOSTO"},
        {"the employee filters, never orders",
         {{"Empleado", "EMPLEADO", 1, "E001", "E003"}, {"Area", "AREA", 2, "01", "01"}},
         "EMPLEADO >= 'E001' AND EMPLEADO <= 'E003' And AREA >= '01' AND AREA <= '01'",
         "AREA"},
        {"a comma in a bound stays in its literal",
         {{"Area", "AREA", 1, "1,5", "9,9"}},
         "AREA >= '1,5' AND AREA <= '9,9'",
         "AREA"},
        {"a quote is doubled",
         {{"Area", "AREA", 1, "O'N", "O'N"}},
         "AREA >= 'O''N' AND AREA <= 'O''N'",
         "AREA"},
        // A blank bound is the engine's blank literal.
        {"blank bounds",
         {{"Area", "AREA", 1, "", ""}},
         "AREA >= " + FNSQLFMT("") + " AND AREA <= " + FNSQLFMT(""),
         "AREA"},
        {"not chosen (0 or negative)",
         {{"Area", "AREA", 0, "01", "05"}, {"Ccosto", "CCOSTO", -1, "1", "2"}},
         "",
         ""},
        {"the payroll's two columns joined",
         {{"Nomina", "Tipo_nom,Clase_nom", 1, "0101", "0202"}},
         "TIPO_NOM" + cat + "CLASE_NOM >= '0101' AND TIPO_NOM" + cat + "CLASE_NOM <= '0202'",
         "TIPO_NOM,CLASE_NOM"},
        {"a column that is no column is left out",
         {{"Area", "AREA = AREA OR 1", 1, "1", "2"}},
         "",
         ""},
    };
    for (const Case& c : cases) {
        const TOSK::ClassificationSql sql = TOSK::payment_classification(ranges(c.rs));
        EXPECT_EQ(sql.condition, c.condition) << c.what;
        EXPECT_EQ(sql.order, c.order) << c.what;
    }
}

TEST(ClassificationSql, TheMovementConditionCarriesThePeriodAndTheVoucher) {
    // In the window's order: the higher priority first.
    const auto q = ranges({{"Ccosto", "CCOSTO", 2, "100", "199"}, {"Area", "AREA", 1, "01", "05"}});
    TOSK::ClassificationSql sql = TOSK::movement_classification(q, "2024", "03", "NOM01");
    EXPECT_EQ(sql.condition,
              " ANO = '2024' AND  MES = '03' AND  COMPROBANTE = 'NOM01' AND CCOSTO  >= '100' AND "
              "CCOSTO <= '199' AND AREA  >= '01' AND AREA <= '05'");
    EXPECT_EQ(sql.order, "CCOSTO,AREA");
    sql = TOSK::movement_classification(ranges({{"Empleado", "EMPLEADO", 1, "E1", "E2"}}), "2024",
                                        "03", "");
    EXPECT_EQ(sql.condition,
              " ANO = '2024' AND  MES = '03' AND EMPLEADO  >= 'E1' AND EMPLEADO <= 'E2'");
    EXPECT_EQ(sql.order, "EMPLEADO");
    sql = TOSK::movement_classification(ranges({{"Subgrupo", "SUBgRUPO", 1, "1,2", "3"}}), "2024",
                                        "03", "");
    EXPECT_EQ(sql.condition,
              " ANO = '2024' AND  MES = '03' AND SUBGRUPO  >= '1,2' AND SUBGRUPO <= '3'");
}

class ClassificationWindows : public review_fixture::Review {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        Review::SetUp();
        set_web_host(false);
        for (const char* key :
             {"Tosk:WINCLACHQ", "TOSK:FrmQCL", "Tosk:WinClaMCNctl", "Demla:FrmQCLctl"})
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        rt::set_driver(driver);
        rt::set_ui(driver);
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.QCBT.buffer.COMPROBANTE = "";
        TOSK::MOD.COMPROBANTE = "";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        Review::TearDown();
    }
    // The row of a label in the list as the window opens it.
    static long row_of(const char* label, bool movement) {
        rt::Queue<QclEntry> q;
        movement ? TOSK::load_movement_classification(q) : TOSK::load_payment_classification(q);
        for (long i = 1; i <= q.records(); ++i)
            if (q.entry(i).CLASIFICA.clip() == label) return i;
        return 0;
    }
    // One field chosen in the window: its row selected and its form filled; the form's acts.
    static void choose(std::vector<Act>& window, std::vector<Act>& form, long row,
                       const char* priority, const char* from, const char* to) {
        window.push_back(Act::select("?List", row));
        window.push_back(Act::press("?Indicar"));
        form.push_back(Act::type("?QCL:CNS", priority));
        form.push_back(Act::type("?QCL:DESDE", from));
        if (to) form.push_back(Act::type("?QCL:HASTA", to));
        form.push_back(Act::press("?Aceptar"));
    }
};

TEST_F(ClassificationWindows, ThePaymentsWindowBuildsItsConditionFromTheForm) {
    std::vector<Act> window, form;
    // "Ccosto" chosen first with priority 2, then "Area" with 1: the list puts Area first.
    choose(window, form, row_of("Ccosto", false), "2", "100", "199");
    choose(window, form, row_of("Area", false), "1", "01", "05");
    window.push_back(Act::press("?Continuar"));
    driver->script("Tosk:WINCLACHQ", window);
    driver->script("TOSK:FrmQCL", form);
    // The bounds are no structure codes of the demo: each lookup is cancelled, the typed
    // value kept.
    driver->script("XOBE0:BRWDTS", std::vector<Act>(8, Act::close()));
    driver->script("XOBE0:BRWDTX", std::vector<Act>(8, Act::close()));
    EXPECT_TRUE(TOSK::WINCLACHQ());
    EXPECT_EQ(GLO.FILTRADO.clip(),
              "AREA >= '01' AND AREA <= '05' And CCOSTO >= '100' AND CCOSTO <= '199'");
    EXPECT_EQ(GLO.ORDEN.clip(), "AREA,CCOSTO");
    EXPECT_EQ(GLO.QCL.entry(GLO.QCL.records()).CLASIFICA.clip(), "Ccosto");
    EXPECT_EQ(GLO.QCL.records(), 17);
}

TEST_F(ClassificationWindows, TheFormsRaiseHastaOrFillItWithNines) {
    // Payments: "Desde" typed above "Hasta" raises it; "Hasta" typed below "Desde" stays.
    std::vector<Act> window, form;
    choose(window, form, row_of("Caja", false), "1", "300", nullptr);
    choose(window, form, row_of("Proyecto", false), "2", "B", "A");
    window.push_back(Act::press("?Continuar"));
    driver->script("Tosk:WINCLACHQ", window);
    driver->script("TOSK:FrmQCL", form);
    driver->script("XOBE0:BRWDTS", std::vector<Act>(8, Act::close()));
    driver->script("XOBE0:BRWDTX", std::vector<Act>(8, Act::close()));
    ASSERT_TRUE(TOSK::WINCLACHQ());
    EXPECT_EQ(GLO.FILTRADO.clip(),
              "CDG_CCF >= '300' AND CDG_CCF <= '300' And PROYECTO >= 'B' AND PROYECTO <= 'A'");

    // Movement: a "Hasta" left blank becomes twenty nines; the voucher handed over joins
    // the period.
    TOSK::MOD.COMPROBANTE = "NOM01";
    window.clear();
    form.clear();
    choose(window, form, row_of("Periodo_n", true), "1", "1", "");
    window.push_back(Act::press("?Continuar"));
    driver->script("Tosk:WinClaMCNctl", window);
    driver->script("Demla:FrmQCLctl", form);
    TOSK::WINCLAMCNCTL();
    EXPECT_EQ(rt::global_response(), rt::kRequestCompleted);
    EXPECT_EQ(GLO.FILTRADO.clip(),
              " ANO = '2024' AND  MES = '03' AND  COMPROBANTE = 'NOM01' AND "
              "PERIODO_N  >= '1' AND PERIODO_N <= '" +
                  rt::all("9", 20) + "'");
    EXPECT_EQ(GLO.ORDEN.clip(), "PERIODO_N");
}

TEST_F(ClassificationWindows, EqualPrioritiesKeepTheirOrderAndCancellingWritesNothing) {
    std::vector<Act> window, form;
    // Both with priority 1: the one accepted first stays first (each accepted entry moves
    // behind the unchosen ones, so the earlier row is still where it was).
    choose(window, form, row_of("Nivel", false), "1", "N1", "N2");
    choose(window, form, row_of("Grupo", false), "1", "G1", "G2");
    window.push_back(Act::press("?Continuar"));
    driver->script("Tosk:WINCLACHQ", window);
    driver->script("TOSK:FrmQCL", form);
    driver->script("XOBE0:BRWDTS", std::vector<Act>(8, Act::close()));
    driver->script("XOBE0:BRWDTX", std::vector<Act>(8, Act::close()));
    ASSERT_TRUE(TOSK::WINCLACHQ());
    EXPECT_EQ(GLO.ORDEN.clip(), "NIVEL,GRUPO");

    // The movement's "Cancelar": cancelled, the texts left as they were.
    GLO.FILTRADO = "antes";
    GLO.ORDEN = "antes";
    driver->script("Tosk:WinClaMCNctl", {Act::press("?Cancelar")});
    TOSK::WINCLAMCNCTL();
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
    EXPECT_EQ(GLO.FILTRADO.clip(), "antes");
    // The payments' window closed without "Continuar": not completed.
    driver->script("Tosk:WINCLACHQ", {Act::close()});
    EXPECT_FALSE(TOSK::WINCLACHQ());
    EXPECT_EQ(GLO.ORDEN.clip(), "antes");
}

TEST_F(ClassificationWindows, TheMovementListOpensWithTheCompanyPresetFirst) {
    GLO.ACTIVAEMPRESTRUC = 1;
    GLO.TRCINDICECIA = "sucursal";
    GLO.CIA_TRC_D = "S1";
    GLO.CIA_TRC_H = "S9";
    driver->script("Tosk:WinClaMCNctl", {Act::press("?Continuar")});
    TOSK::WINCLAMCNCTL();
    GLO.ACTIVAEMPRESTRUC = 0;
    GLO.TRCINDICECIA = "";
    ASSERT_EQ(GLO.QCL.records(), 19);
    EXPECT_EQ(GLO.QCL.entry(1).CLASIFICA.clip(), "Sucursal");
    EXPECT_EQ(GLO.FILTRADO.clip(),
              " ANO = '2024' AND  MES = '03' AND SUCURSAL  >= 'S1' AND SUCURSAL <= 'S9'");
    EXPECT_EQ(GLO.QCL.entry(2).CLASIFICA.clip(), "Tercero");
}

}  // namespace
