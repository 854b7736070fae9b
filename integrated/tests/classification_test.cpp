// The classification windows: the condition and order the field window builds, a comma
// inside a range kept as one literal, the forms' bound rules and checks against the field's
// master table, and a generation restricted by the built condition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dialect.h"
#include "fixture.h"
#include "integrated/flatfile.h"
#include "integrated/registers.h"
#include "runtime/form.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;
using tosk4_test::Company;

constexpr const char* kWindow = "Tosk4:WinClaAMA";
constexpr const char* kAmaForm = "Tosk4:FrmQCLAMA";
constexpr const char* kMuaForm = "Tosk4:FrmMUAQCL";

struct Classification : Company {
    void SetUp() override {
        Company::SetUp();
        rt::set_ui(driver);
        for (const char* k : {kWindow, kAmaForm, kMuaForm})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, true, true, true, false));
        for (const char* sql : {
                 "INSERT INTO DTR (INDICE, IND_CIA) VALUES ('Area', 0)",
                 "INSERT INTO DTR (INDICE, IND_CIA) VALUES ('Ccosto', 1)",
                 "INSERT INTO DTS (INDICE, CODIGO) VALUES ('Area', '01')",
                 "INSERT INTO DTS (INDICE, CODIGO) VALUES ('Area', '05')",
                 "INSERT INTO DTS (INDICE, CODIGO) VALUES ('Ccosto', 'C2')",
                 "INSERT INTO DTX (COMPANIA, INDICE, CODIGO) VALUES ('01', 'Ccosto', 'C1')",
                 "INSERT INTO DTX (COMPANIA, INDICE, CODIGO) VALUES ('02', 'Ccosto', 'C3')",
                 "INSERT INTO NOM (TIPO_NOM, CLASE_NOM) VALUES ('01', '01')",
                 "INSERT INTO NOM (TIPO_NOM, CLASE_NOM) VALUES ('01', '02')",
             }) {
            ASSERT_TRUE(db().exec(sql)) << sql << " " << rt::driver_message();
        }
    }
    void TearDown() override {
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        rt::set_ui(nullptr);
        Company::TearDown();
    }
    // The row of that name at its place in GLO.QCL (1 the first).
    static long place(const std::string& name) {
        for (long i = 1; i <= GLO.QCL.records(); ++i) {
            if (GLO.QCL.entry(i).CLASIFICA.clip() == name) return i;
        }
        return 0;
    }
    // One row in GLO.QCL's buffer, as a caller fetches it for the form.
    static void one_row(const char* name, const char* column = "X") {
        GLO.QCL.free();
        GLO.QCL.buffer = QclEntry{};
        GLO.QCL.buffer.CLASIFICA = name;
        GLO.QCL.buffer.CAMPO = column;
        GLO.QCL.add();
        GLO.QCL.get(1);
    }
};

TEST_F(Classification, AreaAndPayrollGiveTheConditionAndTheOrder) {
    // Area takes priority 1 (its rows move to the end as the list is sorted), then Nomina 2.
    driver->script(kWindow,
                   {Act::select("?List", 2), Act::press("?Indicar"), Act::select("?List", 8),
                    Act::press("?Indicar"), Act::press("?Continuar")});
    driver->script(kAmaForm, {Act::type("?QCL:CNS", "1"), Act::type("?QCL:DESDE", "01"),
                              Act::type("?QCL:HASTA", "05"), Act::press("?Aceptar"),
                              Act::type("?QCL:CNS", "2"), Act::type("?QCL:DESDE", "0101"),
                              Act::type("?QCL:HASTA", "0102"), Act::press("?Aceptar")});
    EXPECT_EQ(TOSK4::WINCLAAMA(), rt::kRequestCompleted);
    const std::string cat = data::concat_operator();
    EXPECT_EQ(GLO.FILTRADO.clip(), "AMA.AREA >=  '01' AND AMA.AREA <= '05' AND AMA.TIPO_NOM" + cat +
                                       "AMA.CLASE_NOM >=  '0101' AND AMA.TIPO_NOM" + cat +
                                       "AMA.CLASE_NOM <= '0102'");
    EXPECT_EQ(GLO.ORDEN.clip(), "AMA.AREA,AMA.TIPO_NOM,AMA.CLASE_NOM,AMA.EMPLEADO,AMA.SERVICIO");
    // Both bounds were found in their tables: no browse opened.
    EXPECT_EQ(driver->count_of("abre XOBE0"), 0);
    EXPECT_EQ(driver->count_of("abre NOM"), 0);
    EXPECT_EQ(place("Area"), 16);
    EXPECT_EQ(place("Nomina"), 17);
}

TEST_F(Classification, NoPriorityCancelAndAReopeningStartsAfresh) {
    driver->script(kWindow, {Act::press("?Continuar")});
    EXPECT_EQ(TOSK4::WINCLAAMA(), rt::kRequestCompleted);
    EXPECT_EQ(driver->count_of("mensaje No indicó la clasificación / Atención"), 1);
    EXPECT_EQ(GLO.FILTRADO.clip(), "");
    EXPECT_EQ(GLO.ORDEN.clip(), ",AMA.EMPLEADO,AMA.SERVICIO");
    // A cancel leaves both texts as they were; the rows start again at each opening.
    GLO.QCL.entry(3).CNS = 4;
    GLO.FILTRADO = "antes";
    driver->script(kWindow, {Act::press("?Cancelar")});
    EXPECT_EQ(TOSK4::WINCLAAMA(), rt::kRequestCancelled);
    EXPECT_EQ(GLO.FILTRADO.clip(), "antes");
    ASSERT_EQ(GLO.QCL.records(), 17);
    for (const QclEntry& e : GLO.QCL.entries()) EXPECT_EQ(e.CNS, 0) << e.CLASIFICA.clip();
    EXPECT_EQ(GLO.QCL.entry(9).CAMPO.clip(), "AMA.TIPO_NOM,AMA.CLASE_NOM");
}

TEST_F(Classification, ACommaInsideARangeStaysOneLiteralAndANegativePriorityIsNotUsed) {
    one_row("Caja", "AMA.CDG_CCF");
    GLO.QCL.entry(1).CNS = 1;
    GLO.QCL.entry(1).DESDE = "A,B";
    GLO.QCL.entry(1).HASTA = "C,D'E";
    GLO.QCL.buffer.CLASIFICA = "Area";
    GLO.QCL.add();
    GLO.QCL.entry(2).CNS = -1;
    std::string filter, order;
    TOSK4::ama_classification(filter, order);
    EXPECT_EQ(filter, "AMA.CDG_CCF >=  'A,B' AND AMA.CDG_CCF <= 'C,D''E'");
    EXPECT_EQ(order, "AMA.CDG_CCF,AMA.EMPLEADO,AMA.SERVICIO");
}

TEST_F(Classification, TheFormsBoundRules) {
    struct Case {
        const char* what;
        bool ama;
        const char* name;
        std::vector<Act> acts;
        const char* desde;
        const char* hasta;
        std::int32_t cns;
        long browses;  // lookup windows opened
    };
    const std::string nines(20, '9');
    const Case cases[] = {
        {"a blank Desde",
         true,
         "Area",
         {Act::type("?QCL:DESDE", ""), Act::press("?Aceptar")},
         "",
         nines.c_str(),
         0,
         0},
        {"Desde above Hasta, then a lower Hasta kept",
         true,
         "Caja",
         {Act::type("?QCL:HASTA", "A"), Act::type("?QCL:DESDE", "B"), Act::type("?QCL:HASTA", "A"),
          Act::press("?Aceptar")},
         "B",
         "A",
         0,
         0},
        {"Desde raising Hasta",
         true,
         "Caja",
         {Act::type("?QCL:HASTA", "A"), Act::type("?QCL:DESDE", "B"), Act::press("?Aceptar")},
         "B",
         "B",
         0,
         0},
        {"payroll 0102 found",
         true,
         "Nomina",
         {Act::type("?QCL:DESDE", "0102"), Act::press("?Aceptar")},
         "0102",
         "0102",
         0,
         0},
        {"payroll 0199 not found, the browse cancelled",
         true,
         "Nomina",
         {Act::type("?QCL:DESDE", "0199"), Act::press("?Aceptar")},
         "0199",
         nines.c_str(),
         0,
         1},
        {"a per-company code in DTX",
         true,
         "Ccosto",
         {Act::type("?QCL:DESDE", "C1"), Act::press("?Aceptar")},
         "C1",
         "C1",
         0,
         0},
        {"a code only in DTS for a per-company dimension",
         true,
         "Ccosto",
         {Act::type("?QCL:DESDE", "C2"), Act::press("?Aceptar")},
         "C2",
         nines.c_str(),
         0,
         1},
        {"another company's code",
         true,
         "Ccosto",
         {Act::type("?QCL:DESDE", "C3"), Act::press("?Aceptar")},
         "C3",
         nines.c_str(),
         0,
         1},
        {"return-line form, both bounds",
         false,
         "Caja",
         {Act::type("?QCL:DESDE", "A"), Act::type("?QCL:HASTA", "B"), Act::press("?Aceptar")},
         "A",
         "B",
         1,
         0},
        {"return-line form, a blank Desde",
         false,
         "Caja",
         {Act::type("?QCL:HASTA", "B"), Act::press("?Aceptar")},
         "",
         "B",
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver = std::make_shared<rt::ScriptedDriver>();
        rt::set_driver(driver);
        rt::set_ui(driver);
        for (const char* browse : {"NOM:SLCNOM", "XOBE0:BRWDTX", "XOBE0:BRWDTS"})
            driver->script(browse, {Act::press("?Close")});
        driver->script(c.ama ? kAmaForm : kMuaForm, c.acts);
        one_row(c.name);
        c.ama ? TOSK4::FRMQCLAMA() : TOSK4::FRMMUAQCL();
        const QclEntry& e = GLO.QCL.entry(1);
        EXPECT_EQ(e.DESDE.clip(), c.desde);
        EXPECT_EQ(e.HASTA.clip(), c.hasta);
        EXPECT_EQ(e.CNS, c.cns);
        EXPECT_EQ(e.CNS_ORDEN, 0);
        EXPECT_EQ(driver->count_of("abre NOM:") + driver->count_of("abre XOBE0:"), c.browses);
    }
}

TEST_F(Classification, StructureButtonsFollowTheDefinitionAndCancelKeepsTheRow) {
    // "Cancelar" after typing a priority: the stored row is unchanged.
    for (const char* name : {"Depto", "Area"}) {
        SCOPED_TRACE(name);
        driver->script(kAmaForm, {Act::type("?QCL:CNS", "3"), Act::press("?Cancelar")});
        one_row(name);
        TOSK4::FRMQCLAMA();
        EXPECT_EQ(driver->count_of("rechaza Tosk4:FrmQCLAMA"), 0);
        EXPECT_EQ(GLO.QCL.entry(1).CNS, 0);
    }
    // A picked code from the button replaces the bound.
    driver->script("XOBE0:BRWDTS", {Act::select("?Browse:1", 2), Act::press("?Select")});
    driver->script(kAmaForm, {Act::press("?CallLookup"), Act::press("?Aceptar")});
    one_row("Area");
    TOSK4::FRMQCLAMA();
    EXPECT_EQ(GLO.QCL.entry(1).DESDE.clip(), "05");
    EXPECT_EQ(GLO.QCL.entry(1).HASTA.clip(), "05");
    // Undefined dimension: pressing its hidden button is refused.
    driver->script(kAmaForm, {Act::press("?CallLookup"), Act::press("?Cancelar")});
    one_row("Depto");
    TOSK4::FRMQCLAMA();
    EXPECT_EQ(driver->count_of("rechaza Tosk4:FrmQCLAMA ?CallLookup"), 1);
}

TEST_F(Classification, AGenerationRestrictedByTheBuiltCondition) {
    for (const char* e : {"E1", "E2"}) {
        employee(e);
        row(e, "S1", "SA");
    }
    ASSERT_TRUE(
        db().exec("UPDATE AMA SET AREA = '02', TIPO_NOM = '01', CLASE_NOM = '01' "
                  "WHERE EMPLEADO = 'E1'"));
    ASSERT_TRUE(
        db().exec("UPDATE AMA SET AREA = '07', TIPO_NOM = '01', CLASE_NOM = '01' "
                  "WHERE EMPLEADO = 'E2'"));
    driver->script(kWindow,
                   {Act::select("?List", 2), Act::press("?Indicar"), Act::select("?List", 8),
                    Act::press("?Indicar"), Act::press("?Continuar")});
    driver->script(kAmaForm, {Act::type("?QCL:CNS", "1"), Act::type("?QCL:DESDE", "01"),
                              Act::type("?QCL:HASTA", "05"), Act::press("?Aceptar"),
                              Act::type("?QCL:CNS", "2"), Act::type("?QCL:DESDE", "0101"),
                              Act::type("?QCL:HASTA", "0102"), Act::press("?Aceptar")});
    ASSERT_EQ(TOSK4::WINCLAAMA(), rt::kRequestCompleted);
    // E2's earlier line lies outside the classification: the run leaves it.
    ASSERT_TRUE(
        db().exec("INSERT INTO MUA (PER_APO, CNSCAT, SUCURSAL, EMPLEADO, CAMPO1) VALUES "
                  "('202612', " +
                  std::to_string(december) + ", 'S1', 'E2', 'ANTES')"));
    // The condition over the outer AMA row inside the driver's sub-query on EMP; on the
    // lines through the period's AMA rows that meet it.
    run_web("'S1'", request("2026", "12", december, "", "1"));
    std::string seen;
    for (const std::string& l : trace()) seen += l + "\n";
    EXPECT_EQ(lines(), "E2 S1 ANTES ; E1 S1 ADDAMA SA") << seen;
    EXPECT_EQ(seen.find("error"), std::string::npos) << seen;
}

}  // namespace
