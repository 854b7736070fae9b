// The registers of the novelties menu on the demo company, driven headless: the period's
// novelties of every employee with their form and the affiliations list, the beneficiaries
// with their form, and the file dialog of the imports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/novelty_import.h"
#include "selfassessment/registers/windows/registers.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;

const char* const kRegistersWindowsTestKeys[] = {
    "Beno2:BrwNVS", "beno2:FrmNVS", "Slc:SeleccionarESE", "Beno2:SlcNPS",
    "Beno2:BrwEMP", "Beno2:FrmEMP", "Beno2:ImpNVS"};

// The scripted driver that also keeps, per window, its controls' state and focus at the
// last Display, and what the code list showed while an insert was under way.
struct RegistersWindowsTestWatching : rt::ScriptedDriver {
    std::map<std::string, std::string> state;  // "KEY ?CONTROL" -> "oculto", "inactivo" or ""
    std::map<std::string, std::string> focus;  // "KEY" -> the control focused
    std::vector<std::string> insert_flags;     // GLO:MODO_NVS at each window opened
    std::vector<std::size_t> selected;         // the list's row at each Display
    void displayed(rt::Window& w) override {
        if (const rt::Control* l = w.control("?Browse:1")) selected.push_back(l->selected);
        for (const rt::Control& c : w.controls())
            state[w.key() + " " + c.name] = c.hidden ? "oculto" : c.disabled ? "inactivo" : "";
        focus[w.key()] = w.focused();
        rt::ScriptedDriver::displayed(w);
    }
    void opened(rt::Window& w) override {
        insert_flags.push_back(w.key() + "=" + QIRNA::MOD.MODO_NVS.clip());
        rt::ScriptedDriver::opened(w);
    }
};

struct Registers : testkit::DbTest {
    std::shared_ptr<RegistersWindowsTestWatching> d =
        std::make_shared<RegistersWindowsTestWatching>();

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        rt::set_driver(d);
        rt::set_ui(d);
        for (const char* k : kRegistersWindowsTestKeys)
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, true, true, true, false));
        GLO.USUARIO = "PRUEBAS";
        GLO.ANO = "2026";
        GLO.MES = "12";
        QIRNA::MOD.MODO_NVS = "";
        CAT.open();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE));
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
    std::string value(const std::string& sql) { return testkit::query_value(sql); }
    // The rows a list showed at its window's last Display, each "a | b | c".
    std::vector<std::string> rows_shown(const std::string& key) {
        std::vector<std::string> last, current;
        const std::string head = "fila " + key + " ?Browse:1 | ";
        for (const std::string& l : d->log()) {
            if (l.rfind(head, 0) == 0) current.push_back(l.substr(head.size()));
            if (l == "muestra " + key) {
                last = current;
                current.clear();
            }
        }
        return last;
    }
    static std::string cell(const std::string& row, std::size_t n) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < n; ++i) start = row.find(" | ", start) + 3;
        return row.substr(start, row.find(" | ", start) - start);
    }
    bool logged(const std::string& line) const {
        for (const std::string& l : d->log())
            if (l == line) return true;
        return false;
    }
};

// ---- The period's novelties ------------------------------------------------------------

TEST_F(Registers, ThePeriodsNoveltiesInBothOrdersWithTheirNames) {
    // A novelty whose document nobody has: listed, with a blank name.
    ASSERT_TRUE(
        db().exec("INSERT INTO NVS (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, DOCTO_IDENT, "
                  "COD_NOVEDAD, DIAS) VALUES ('2026', '12', '000001', 'PRINCIPAL', 'SA', 'X999', "
                  "'9999999', 'IGE', 2)"));
    const long stored =
        std::stol(value("SELECT COUNT(*) FROM NVS WHERE ANO = '2026' AND MES = '12'"));
    d->script("Beno2:BrwNVS",
              {Act::press("?Tab2"), Act::type("?NVS:EMPLEADO", "E008"), Act::press("?Tab1"),
               Act::type("?NVS:EMP_SS", "EPS"), Act::press("?Close")});
    BENO2::BRWNVS();
    // Its displays: the opening (by administrator), "Por Empleado ", its locator, back on the
    // first tab, its locator.
    std::vector<std::vector<std::string>> shown;
    {
        std::vector<std::string> current;
        for (const std::string& l : d->log()) {
            if (l.rfind("fila Beno2:BrwNVS ?Browse:1 | ", 0) == 0) current.push_back(l.substr(30));
            if (l == "muestra Beno2:BrwNVS") {
                shown.push_back(current);
                current.clear();
            }
        }
    }
    ASSERT_GE(shown.size(), 2U);
    const std::vector<std::string>& by_entity = shown.front();
    ASSERT_EQ(static_cast<long>(by_entity.size()), stored);
    // By administrator: the unknown one first, then 14-28, ..., each with its name.
    EXPECT_EQ(cell(by_entity.front(), 0), "000001");
    EXPECT_EQ(cell(by_entity.front(), 1), "");  // no such administrator
    EXPECT_EQ(cell(by_entity.front(), 5), "");  // nobody has the document
    EXPECT_EQ(cell(by_entity[1], 0), "14-28");
    bool named = false;
    for (const std::string& r : by_entity) {
        if (cell(r, 4) == "E008" && cell(r, 6) == "RET") {
            named = cell(r, 5) == "Mejía Hugo";
            EXPECT_EQ(cell(r, 9), "11");
        }
    }
    EXPECT_TRUE(named);
    // By employee (a novelty recorded without one first), whatever the administrator.
    ASSERT_GE(shown.size(), 3U);
    const std::vector<std::string>& by_employee = shown[1];
    EXPECT_NE(cell(by_employee.front(), 0), cell(by_entity.front(), 0));
    for (std::size_t i = 1; i < by_employee.size(); ++i)
        EXPECT_LE(cell(by_employee[i - 1], 4), cell(by_employee[i], 4));
    // The locators: "E008" by employee, then "EPS" by administrator once back on the first
    // tab (its own display after the tab's, which keeps the row it had); each puts the list
    // on the first row at or after the text.
    ASSERT_EQ(d->selected.size(), shown.size());
    ASSERT_GE(shown.size(), 6U);
    const std::size_t at_employee = d->selected[2];
    ASSERT_GT(at_employee, 0U);
    EXPECT_EQ(cell(shown[2][at_employee - 1], 4), "E008");
    EXPECT_LT(cell(shown[2][at_employee - 2], 4), "E008");
    const std::size_t at_entity = d->selected[5];
    ASSERT_GT(at_entity, 1U);
    EXPECT_EQ(cell(shown[5][at_entity - 1], 0).substr(0, 3), "EPS");
    EXPECT_LT(cell(shown[5][at_entity - 2], 0), "EPS");
    EXPECT_EQ(shown[5], by_entity);
    EXPECT_EQ(d->state["Beno2:BrwNVS ?Insert"], "");
}

TEST_F(Registers, AnEmptyPeriodKeepsItsUpdateButtons) {
    GLO.MES = "11";
    d->script("Beno2:BrwNVS", {Act::press("?Close")});
    BENO2::BRWNVS();
    EXPECT_TRUE(rows_shown("Beno2:BrwNVS").empty());
    for (const char* b : {"?Insert", "?Change", "?Delete"})
        EXPECT_EQ(d->state[std::string("Beno2:BrwNVS ") + b], "") << b;
}

TEST_F(Registers, ANewNoveltyTakesThePeriodTheAffiliationAndTheEmployeesData) {
    // The service typed, then the employee: his affiliation gives the administrator,
    // branch and salary; the cost centre typed is replaced by his own at saving.
    d->script("Beno2:BrwNVS", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVS",
              {Act::type("?NVS:CCOSTO", "999"), Act::type("?NVS:SERVICIO", "SA"),
               Act::type("?NVS:EMPLEADO", "E003"), Act::type("?NVS:COD_NOVEDAD", "IGE"),
               Act::type("?NVS:DIAS", "4"), Act::press("?OK")});
    BENO2::BRWNVS();
    const std::string where =
        " FROM NVS WHERE EMPLEADO = 'E003' AND COD_NOVEDAD = 'IGE' AND ANO = '2026' AND MES = "
        "'12'";
    ASSERT_EQ(value("SELECT COUNT(*)" + where), "1") << testing::PrintToString(d->log());
    EXPECT_EQ(value("SELECT EMP_SS" + where), "EPS005");
    EXPECT_EQ(value("SELECT SUCURSAL" + where), "PRINCIPAL");
    EXPECT_EQ(value("SELECT DOCTO_IDENT" + where), "1010000003");
    EXPECT_EQ(value("SELECT CNSCAT" + where), std::to_string(QIRNA::MOD.CNSCAT));
    EXPECT_EQ(value("SELECT TIPO_PLANILLA" + where), "I");
    EXPECT_EQ(value("SELECT CCOSTO" + where),
              value("SELECT CCOSTO FROM EMP WHERE EMPLEADO = 'E003'"));
    EXPECT_EQ(value("SELECT USUARIO" + where), "PRUEBAS");
    EXPECT_EQ(std::stod(value("SELECT SALARIO" + where)),
              std::stod(value("SELECT SAL_REP FROM ESE WHERE EMPLEADO = 'E003' AND SERVICIO = "
                              "'SA'")));
    EXPECT_EQ(value("SELECT F_INI" + where).substr(0, 10),
              value("SELECT F_INI FROM CAT WHERE CNSCAT = " + std::to_string(QIRNA::MOD.CNSCAT))
                  .substr(0, 10));
    EXPECT_TRUE(QIRNA::MOD.MODO_NVS.blank());
}

TEST_F(Registers, TheInsertFlagTheCodeCheckAndTheEmployeeFixedOnAChange) {
    // A code SNV has but the service does not allow (VSP is not a risk code? use one of
    // another service): the code list opens; cancelled, nothing is saved.
    ASSERT_TRUE(db().exec("DELETE FROM NPS WHERE SERVICIO = 'SA' AND COD_NOVEDAD = 'IGE'"));
    d->script("Beno2:BrwNVS", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVS",
              {Act::type("?NVS:SERVICIO", "SA"), Act::type("?NVS:EMPLEADO", "E003"),
               Act::type("?NVS:COD_NOVEDAD", "IGE"), Act::press("?OK"), Act::press("?Cancel")});
    d->script("Beno2:SlcNPS", {Act::press("?Close"), Act::press("?Close")});
    BENO2::BRWNVS();
    EXPECT_EQ(d->count_of("abre Beno2:SlcNPS"), 2);
    EXPECT_EQ(d->focus["beno2:FrmNVS"], "?NVS:COD_NOVEDAD");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E003'"), "0");
    // The code list opened during an insert sees the flag; the browse itself never does.
    EXPECT_EQ(d->insert_flags.front(), "Beno2:BrwNVS=");
    for (const std::string& f : d->insert_flags) {
        if (f.rfind("Beno2:SlcNPS", 0) == 0) {
            EXPECT_EQ(f, "Beno2:SlcNPS=I");
        }
    }
    EXPECT_TRUE(QIRNA::MOD.MODO_NVS.blank());

    // A change: the employee can be neither typed nor chosen; the flag stays blank.
    d->clear_log();
    d->insert_flags.clear();
    d->script("Beno2:BrwNVS", {Act::press("?Tab2"), Act::select("?Browse:1", 1),
                               Act::press("?Change"), Act::press("?Close")});
    d->script("beno2:FrmNVS", {Act::type("?NVS:EMPLEADO", "E001"), Act::press("?CallLookup"),
                               Act::press("?CallLookup:2"), Act::press("?OK")});
    d->script("Beno2:SlcNPS", {Act::press("?Close")});
    BENO2::BRWNVS();
    EXPECT_TRUE(logged("rechaza beno2:FrmNVS ?NVS:EMPLEADO")) << testing::PrintToString(d->log());
    EXPECT_TRUE(logged("rechaza beno2:FrmNVS ?CallLookup"));
    for (const std::string& f : d->insert_flags) EXPECT_EQ(f.back(), '=') << f;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E001'"), "0");
}

TEST_F(Registers, ANoveltyOfNoEmployeeOrOfAClosedPeriodIsRefusedWithNothingWritten) {
    struct Case {
        const char* what;
        const char* typed;
        bool period_closed;
        const char* told;
    } cases[] = {
        {"a code no employee has", "E999", false,
         "No hay empleado con el código o el documento de identidad E999"},
        {"a document that names no employee", "1036654321", false,
         "No hay empleado con el código o el documento de identidad 1036654321"},
        {"an employee of a closed period", "E003", true,
         "El período 2026/12 está cerrado: no se registran novedades en él"},
    };
    const std::string before = value("SELECT COUNT(*) FROM NVS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec(std::string("UPDATE CAT SET ESTADO = '") +
                              (c.period_closed ? "1" : "") +
                              "' WHERE CNSCAT = " + std::to_string(QIRNA::MOD.CNSCAT)));
        d->events.clear();
        d->script("Beno2:BrwNVS", {Act::press("?Insert"), Act::press("?Close")});
        d->script("beno2:FrmNVS",
                  {Act::type("?NVS:SERVICIO", "SA"), Act::type("?NVS:EMPLEADO", c.typed),
                   Act::type("?NVS:COD_NOVEDAD", "IGE"), Act::press("?OK"), Act::press("?Cancel")});
        d->script("Slc:SeleccionarESE", {Act::press("?Close")});
        BENO2::BRWNVS();
        bool told = false;
        for (const rt::UiEvent& e : d->events) told = told || e.text == c.told;
        EXPECT_TRUE(told) << testing::PrintToString(d->log());
        EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), before);
    }
}

TEST_F(Registers, AnEmployeesDocumentTypedIsSavedAsHisCode) {
    d->script("Beno2:BrwNVS", {Act::press("?Insert"), Act::press("?Close")});
    d->script(
        "beno2:FrmNVS",
        {Act::type("?NVS:SERVICIO", "SA"), Act::type("?NVS:EMPLEADO", "1010000003"),
         Act::type("?NVS:COD_NOVEDAD", "IGE"), Act::type("?NVS:DIAS", "2"), Act::press("?OK")});
    BENO2::BRWNVS();
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E003' AND DOCTO_IDENT = "
                    "'1010000003' AND COD_NOVEDAD = 'IGE'"),
              "1")
        << testing::PrintToString(d->log());
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = '1010000003'"), "0");
}

TEST_F(Registers, TheAffiliationsListNamesItsPeopleAndGivesTheChosenOne) {
    // An affiliation whose document nobody has: blank names; chosen, it is no employee's.
    ASSERT_TRUE(db().exec(
        "INSERT INTO ESE (EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO, SAL_REP) VALUES "
        "('A000', '9999999', 'EPS005', 'PRINCIPAL', 'SA', 1500000)"));
    d->script("Beno2:BrwNVS", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVS",
              {Act::press("?CallLookup"), Act::type("?NVS:COD_NOVEDAD", "IGE"),
               Act::type("?NVS:DIAS", "2"), Act::press("?OK"), Act::press("?Cancel")});
    d->script("Slc:SeleccionarESE", {Act::select("?Browse:1", 1), Act::press("?Select")});
    BENO2::BRWNVS();
    const std::vector<std::string> rows = rows_shown("Slc:SeleccionarESE");
    ASSERT_FALSE(rows.empty());
    // By employee code: A000 first, nobody's name.
    EXPECT_EQ(cell(rows.front(), 3), "A000");
    EXPECT_EQ(cell(rows.front(), 4), "");
    EXPECT_EQ(cell(rows.front(), 5), "");
    bool named = false;
    for (const std::string& r : rows)
        if (cell(r, 3) == "E003") named = cell(r, 4) == "Pérez" && cell(r, 5) == "Carla";
    EXPECT_TRUE(named);
    // Saving it is refused: a novelty is an employee's, never a person unknown to the payroll.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'A000'"), "0")
        << testing::PrintToString(d->log());
    bool told = false;
    for (const rt::UiEvent& e : d->events)
        told = told || e.text == "No hay empleado con el código o el documento de identidad A000";
    EXPECT_TRUE(told);

    // An employee typed without an affiliation in the service: the list; cancelled, the
    // focus back on the employee and nothing saved.
    d->clear_log();
    d->script("Beno2:BrwNVS", {Act::press("?Insert"), Act::press("?Close")});
    d->script("beno2:FrmNVS", {Act::type("?NVS:SERVICIO", "SA"),
                               Act::type("?NVS:EMPLEADO", "NADIE"), Act::press("?Cancel")});
    d->script("Slc:SeleccionarESE", {Act::press("?Close")});
    BENO2::BRWNVS();
    EXPECT_EQ(d->count_of("abre Slc:SeleccionarESE"), 1);
    EXPECT_EQ(d->focus["beno2:FrmNVS"], "?NVS:EMPLEADO");
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'NADIE'"), "0");
}

// ---- Beneficiaries ------------------------------------------------------------------------

TEST_F(Registers, ABeneficiaryTypedWithItsCodeAndItsContractNumber) {
    const struct {
        const char* code;
        const char* date;      // the seniority date typed
        const char* contract;  // the number it gets
    } cases[] = {
        {"B001", "05/03/2026", "20260305"},  // March and a day below 10
        {"B002", "25/11/2019", "20191125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        d->clear_log();
        d->script("Beno2:BrwEMP", {Act::press("?Insert"), Act::press("?Close")});
        d->script("Beno2:FrmEMP",
                  {Act::type("?EMP:EMPLEADO", c.code), Act::type("?EMP:APELLIDO", "Suárez"),
                   Act::type("?EMP:SEXO", "Femenino"), Act::type("?EMP:F_ANTIGUEDAD", c.date),
                   Act::press("?OK")});
        BENO2::BRWEMP();
        const std::string where = std::string(" FROM EMP WHERE EMPLEADO = '") + c.code + "'";
        ASSERT_EQ(value("SELECT COUNT(*)" + where), "1") << testing::PrintToString(d->log());
        EXPECT_EQ(value("SELECT DOCTO_IDENT" + where), c.code);
        EXPECT_EQ(value("SELECT CLASE_DOCTO" + where), "C");
        EXPECT_EQ(value("SELECT SEXO" + where), "F");
        EXPECT_EQ(value("SELECT NROCONTRATO" + where), c.contract);
    }

    // A change of the code and of the seniority date: the document and the contract
    // number stay what they were.
    d->clear_log();
    d->script("Beno2:BrwEMP", {Act::press("?Tab2"), Act::type("?EMP:DOCTO_IDENT", "B001"),
                               Act::press("?Change"), Act::press("?Close")});
    d->script("Beno2:FrmEMP", {Act::type("?EMP:EMPLEADO", "B001X"),
                               Act::type("?EMP:F_ANTIGUEDAD", "01/01/2027"), Act::press("?OK")});
    BENO2::BRWEMP();
    const std::string where = " FROM EMP WHERE EMPLEADO = 'B001X'";
    ASSERT_EQ(value("SELECT COUNT(*)" + where), "1") << testing::PrintToString(d->log());
    EXPECT_EQ(value("SELECT DOCTO_IDENT" + where), "B001");
    EXPECT_EQ(value("SELECT NROCONTRATO" + where), "20260305");
}

// A new employee typed with a code that exists: the form says so as a warning and stays
// open with what was typed; the employee there is left as he was.
TEST_F(Registers, ANewEmployeeOnACodeTakenIsToldInWordsAndChangesNothing) {
    const std::string code = value("SELECT MIN(EMPLEADO) FROM EMP");
    const std::string where = " FROM EMP WHERE EMPLEADO = '" + code + "'";
    const std::string surname = value("SELECT APELLIDO" + where);
    d->script("Beno2:BrwEMP", {Act::press("?Insert"), Act::press("?Close")});
    d->script("Beno2:FrmEMP",
              {Act::type("?EMP:EMPLEADO", code), Act::type("?EMP:APELLIDO", "Otro Apellido"),
               Act::press("?OK"), Act::press("?Cancel")});
    BENO2::BRWEMP();
    std::vector<rt::UiEvent> notices;
    for (const rt::UiEvent& e : d->events)
        if (e.kind == rt::UiEvent::Notice) notices.push_back(e);
    ASSERT_EQ(notices.size(), 1U) << testing::PrintToString(d->log());
    EXPECT_EQ(notices[0].icon, rt::Icon::Exclamation);
    EXPECT_NE(notices[0].text.find("Ya hay un registro con ese código"), std::string::npos);
    EXPECT_EQ(notices[0].text.find("llave"), std::string::npos);
    EXPECT_EQ(value("SELECT COUNT(*)" + where), "1");
    EXPECT_EQ(value("SELECT APELLIDO" + where), surname);
}

TEST_F(Registers, EnrolmentNeedsADocumentAndACancelledCityListKeepsTheField) {
    ASSERT_TRUE(
        db().exec("INSERT INTO EMP (EMPLEADO, APELLIDO, NOMBRE) VALUES ('B009', 'AAA', "
                  "'Sin documento')"));
    d->script("Beno2:BrwEMP", {Act::select("?Browse:1", 1), Act::press("?Matricula"),
                               Act::press("?Tab2"), Act::type("?EMP:DOCTO_IDENT", "1010000003"),
                               Act::press("?Matricula"), Act::press("?Close")});
    d->script("PANDE:BRWESE", {Act::press("?Close")});
    BENO2::BRWEMP();
    // "AAA" sorts first by surname and has no document: "Matricula" refused there.
    EXPECT_TRUE(logged("rechaza Beno2:BrwEMP ?Matricula")) << testing::PrintToString(d->log());
    // Carla Pérez's three affiliations, and only hers.
    const std::vector<std::string> rows = rows_shown("PANDE:BRWESE");
    ASSERT_EQ(rows.size(), 3U) << testing::PrintToString(d->log());
    for (const std::string& r : rows) EXPECT_EQ(cell(r, 0), "1010000003");

    // A city code CIU lacks: the city list; cancelled, the value typed and the focus stay.
    d->clear_log();
    d->script("Beno2:BrwEMP", {Act::press("?Insert"), Act::press("?Close")});
    d->script("Beno2:FrmEMP", {Act::type("?EMP:EMPLEADO", "B010"),
                               Act::type("?EMP:EXPEDIDO_EN", "00000"), Act::press("?Cancel")});
    d->script("COMUN:BRWCIU", {Act::press("?Close")});
    BENO2::BRWEMP();
    EXPECT_EQ(d->count_of("abre COMUN:BRWCIU"), 1);
    EXPECT_EQ(d->focus["Beno2:FrmEMP"], "?EMP:EXPEDIDO_EN");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'B010'"), "0");
}

// ---- The imports' file dialog ----------------------------------------------------------

TEST_F(Registers, TheImportsFileDialogGivesTheWholePath) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "nomina-importacion-con-un-nombre-largo";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "novedades-permanentes.txt";
    {
        std::ofstream out(file);
        // Administrator, branch, service, document, code, start, end, salary, value.
        out << "S1"
            << "PRINCIPAL   "
            << "SA"
            << "9999999     "
            << "IGE"
            << "01122026"
            << "03122026"
            << "   1000000"
            << "         0"
            << "\n";
    }
    d->answer("archivo", file.string());
    d->script("Beno2:ImpNVS",
              {Act::press("?LookupFile"), Act::press("?Importar"), Act::press("?Salir")});
    BENO2::IMPNVS();
    EXPECT_TRUE(
        logged("dialogo archivo Buscar Archivo abrir All Files (*.*)|Archivo Texto (*.txt)"))
        << testing::PrintToString(d->log());
    // The file chosen was read whole: its one line, refused (nobody has the document).
    EXPECT_TRUE(BENO2::last_novelty_import().ran);
    EXPECT_EQ(BENO2::last_novelty_import().lines, 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
