// The classification windows and their range forms: the fields offered, the queue's order,
// the condition and sort list each window leaves, the company preset, a cancel, a condition
// too long; the forms' check of a typed value per kind, the browses, From raising To and the
// blank To.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "testkit/testkit.h"

namespace {

using QIRNA::ClassificationWindow;
using rt::Act;

struct ClassificationWindows : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        for (const char* k : {"Beno2:WinCla", "Qirna:WinClaEmp", "Qirna:WinClaAMA", "Beno2:FrmQCL",
                              "Qirna:FrmQclEmp"})
            ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", k, true, true, true, false));
        for (
            const char* sql : {
                "INSERT INTO DTR (INDICE, IND_CIA, DFPROMPT) VALUES ('Area', 0, 'Area de Trabajo')",
                "INSERT INTO DTR (INDICE, IND_CIA) VALUES ('Ccosto', 1)",
                "INSERT INTO DTS (INDICE, CODIGO) VALUES ('Area', 'A1')",
                "INSERT INTO DTS (INDICE, CODIGO) VALUES ('Area', 'A5')",
                "INSERT INTO DTS (INDICE, CODIGO) VALUES ('Depto', '100')",
                "INSERT INTO DTX (COMPANIA, INDICE, CODIGO) VALUES ('01', 'Ccosto', 'C1')",
                "INSERT INTO DTX (COMPANIA, INDICE, CODIGO) VALUES ('02', 'Ccosto', 'C3')",
                "INSERT INTO NOM (TIPO_NOM, CLASE_NOM) VALUES ('01', '01')",
                "INSERT INTO NOM (TIPO_NOM, CLASE_NOM) VALUES ('01', '02')",
                "INSERT INTO OFI (OFICIO, DESCRIPCION) VALUES ('OF1', 'Oficio uno')",
                "INSERT INTO REL (REL_LABORAL, DESCRIPCION) VALUES ('IND', 'Indefinido')",
                "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO) VALUES ('EPS001', 'PRINCIPAL', 'SA')",
                "INSERT INTO EMP (EMPLEADO, DOCTO_IDENT, TIPO_NOM, CLASE_NOM) "
                "VALUES ('E1', '1001', '01', '02')",
                "INSERT INTO EMP (EMPLEADO, DOCTO_IDENT, TIPO_NOM, CLASE_NOM) "
                "VALUES ('E2', '1002', '02', '03')",
            }) {
            ASSERT_TRUE(db().exec(sql)) << sql << " " << rt::driver_message();
        }
        GLO.QCL.free();
        GLO.FILTRADO = "antes";
        GLO.ORDEN = "antes";
        GLO.TRCINDICECIA = "";
        GLO.ACTIVAEMPRESTRUC = 0;
        GLO.CIAUSR = "01";
    }
    void TearDown() override {
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        GLO.TRCINDICECIA = "";
        GLO.ACTIVAEMPRESTRUC = 0;
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // The window run with the choices (the first with the highest priority); its answer.
    int choose(ClassificationWindow w, const std::vector<QIRNA::ClassificationChoice>& choices) {
        const QIRNA::ClassificationScript s = QIRNA::classification_script(w, choices);
        EXPECT_TRUE(s.unknown.empty());
        d->script(s.window_key, s.window_acts);
        d->script(s.form_key, s.form_acts);
        if (w == ClassificationWindow::Report) return BENO2::WINCLA();
        return w == ClassificationWindow::Employees ? QIRNA::WINCLAEMP() : QIRNA::WINCLAAMA();
    }
    static long place(const std::string& name) {
        for (long i = 1; i <= GLO.QCL.records(); ++i)
            if (GLO.QCL.entry(i).CLASIFICA.clip() == name) return i;
        return 0;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const QclEntry& e : GLO.QCL.entries()) out.push_back(e.CLASIFICA.clip());
        return out;
    }
    // One entry of that classification in the queue's buffer, as a window hands it over.
    static void one_entry(const char* name, const char* column = "EMP.X") {
        GLO.QCL.free();
        GLO.QCL.buffer = QclEntry{};
        GLO.QCL.buffer.CLASIFICA = name;
        GLO.QCL.buffer.CLASIFICA_COPIA = name;
        GLO.QCL.buffer.CAMPO = column;
        GLO.QCL.add();
        GLO.QCL.get(1);
    }
    static long count(const std::string& where) {
        return rt::to_long(testkit::query_value("SELECT COUNT(*) FROM EMP WHERE " + where));
    }
};

TEST_F(ClassificationWindows, EachWindowLeavesItsConditionAndSortList) {
    const std::string op = data::concat_operator();
    struct Case {
        ClassificationWindow window;
        std::vector<QIRNA::ClassificationChoice> choices;
        std::string condition, order;
    };
    const Case cases[] = {
        // Priority 2 on the department, 1 on the area: the queue sorted descending.
        {ClassificationWindow::Employees,
         {{"Depto", "100", "200"}, {"Area", "A", "C"}},
         "EMP.DPTO >= '100' AND EMP.DPTO <= '200' AND EMP.AREA >= 'A' AND EMP.AREA <= 'C'",
         "EMP.DPTO,EMP.AREA,EMP.APELLIDO"},
        // The records' window sorts ascending: the area first, no surname.
        {ClassificationWindow::Records,
         {{"Departamento", "100", "200"}, {"Area", "A", "C"}},
         "AMA.AREA >= 'A' AND AMA.AREA <= 'C' AND AMA.DPTO >= '100' AND AMA.DPTO <= '200'",
         "AMA.AREA,AMA.DPTO"},
        // Nothing chosen.
        {ClassificationWindow::Employees, {}, "", "EMP.APELLIDO"},
        {ClassificationWindow::Records, {}, "", ""},
        // The payroll's two columns compared joined, sorted as two; a comma stays in its
        // literal.
        {ClassificationWindow::Employees,
         {{"Nomina", "0101", "0202"}},
         "EMP.TIPO_NOM " + op + " EMP.CLASE_NOM >= '0101' AND EMP.TIPO_NOM " + op +
             " EMP.CLASE_NOM <= '0202'",
         "EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.APELLIDO"},
        {ClassificationWindow::Employees,
         {{"oficio", "A,B", "A,C"}},
         "EMP.OFICIO >= 'A,B' AND EMP.OFICIO <= 'A,C'",
         "EMP.OFICIO,EMP.APELLIDO"},
    };
    for (const Case& c : cases) {
        GLO.QCL.free();
        d->clear_log();
        EXPECT_EQ(choose(c.window, c.choices), rt::kRequestCompleted);
        EXPECT_EQ(rt::global_response(), rt::kRequestCompleted);
        EXPECT_EQ(GLO.FILTRADO.str(), c.condition);
        EXPECT_EQ(GLO.ORDEN.str(), c.order);
        EXPECT_EQ(d->count_of("mensaje"), 0);  // no notice from the QIRNA windows
    }
    // The joined payroll on the engine: 01/02 inside, 02/03 outside.
    GLO.QCL.free();
    choose(ClassificationWindow::Employees, {{"Nomina", "0101", "0202"}});
    EXPECT_EQ(count(GLO.FILTRADO.str()), 1);
    EXPECT_EQ(count(GLO.FILTRADO.str() + " AND EMP.EMPLEADO = 'E1'"), 1);
}

TEST_F(ClassificationWindows, TheOfferedFieldsTheirOrderAndTheReportWindowsOwnAnswer) {
    // Descending by name at first (priorities all 0); a dimension's prompt replaces the name.
    d->script("Qirna:WinClaEmp", {Act::press("?Continuar")});
    QIRNA::WINCLAEMP();
    ASSERT_EQ(GLO.QCL.records(), 16);
    EXPECT_EQ(names().front(), "Ubicacion");
    EXPECT_EQ(names().back(), "Area");
    EXPECT_EQ(GLO.QCL.entry(place("Area")).PROMPT.clip(), "Area de Trabajo");
    EXPECT_EQ(GLO.QCL.entry(place("Depto")).PROMPT.clip(), "Departamento");
    EXPECT_EQ(GLO.QCL.entry(place("Empleado")).PROMPT.clip(), "Empleado");
    EXPECT_EQ(GLO.QCL.entry(place("Ccosto")).IND_CIA, 1);
    EXPECT_EQ(GLO.QCL.entry(place("Area")).IND_CIA, 0);

    // Another window's queue is shown as it was: nothing offered.
    GLO.QCL.free();
    QclEntry mine;
    mine.CLASIFICA = "Propia";
    mine.CAMPO = "EMP.AREA";
    GLO.QCL.buffer = mine;
    GLO.QCL.add();
    d->script("Beno2:WinCla", {Act::press("?Continuar")});
    EXPECT_EQ(BENO2::WINCLA(), rt::kRequestCompleted);
    EXPECT_EQ(names(), std::vector<std::string>{"Propia"});
    // The report's window chooses nothing itself: the notice, both globals blank.
    EXPECT_EQ(d->count_of("mensaje No indicó la clasificación"), 1);
    EXPECT_TRUE(GLO.FILTRADO.blank());
    EXPECT_TRUE(GLO.ORDEN.blank());

    // Equal priorities by name, descending; the report window keeps its ranges in the queue.
    GLO.QCL.free();
    d->clear_log();
    const auto s = QIRNA::classification_script(ClassificationWindow::Report,
                                                {{"Area", "A1", "A5"}, {"Depto", "100", "100"}});
    std::vector<Act> form = s.form_acts;
    form[4] = Act::type("?QCL:CNS", "2");  // both at priority 2
    d->script(s.window_key, s.window_acts);
    d->script(s.form_key, form);
    BENO2::WINCLA();
    EXPECT_EQ(names()[0], "Depto");
    EXPECT_EQ(names()[1], "Area");
    EXPECT_EQ(GLO.QCL.entry(2).DESDE.clip(), "A1");
    EXPECT_EQ(d->count_of("mensaje No indicó la clasificación"), 0);
}

TEST_F(ClassificationWindows, TheCompanyPresetACancelARefusedRightAndATooLongCondition) {
    // The company's own classification starts chosen with its range, first in the list.
    for (const bool on : {true, false}) {
        GLO.QCL.free();
        GLO.TRCINDICECIA = "ccosto";
        GLO.ACTIVAEMPRESTRUC = on ? 1 : 0;
        GLO.CIA_TRC_D = "C1";
        GLO.CIA_TRC_H = "C2";
        d->script("Qirna:WinClaEmp", {Act::press("?Continuar")});
        QIRNA::WINCLAEMP();
        const QclEntry& first = GLO.QCL.entry(1);
        EXPECT_EQ(first.CLASIFICA.clip() == "Ccosto", on);
        EXPECT_EQ(GLO.FILTRADO.str(),
                  on ? "EMP.CCOSTO >= 'C1' AND EMP.CCOSTO <= 'C2'" : std::string());
        EXPECT_EQ(first.INDICE_CIA.clip(), on ? "ccosto" : "");
    }
    // Not in the records' window.
    GLO.QCL.free();
    GLO.ACTIVAEMPRESTRUC = 1;
    GLO.TRCINDICECIA = "Area";
    d->script("Qirna:WinClaAMA", {Act::press("?Continuar")});
    QIRNA::WINCLAAMA();
    EXPECT_TRUE(GLO.FILTRADO.blank());
    GLO.ACTIVAEMPRESTRUC = 0;
    GLO.TRCINDICECIA = "";

    // A cancel after an accepted range: the range stays, the globals as they were.
    GLO.QCL.free();
    GLO.FILTRADO = "antes";
    GLO.ORDEN = "antes";
    auto s = QIRNA::classification_script(ClassificationWindow::Employees, {{"Area", "A1", "A5"}});
    s.window_acts.back() = Act::press("?Cancelar");
    d->script(s.window_key, s.window_acts);
    d->script(s.form_key, s.form_acts);
    EXPECT_EQ(QIRNA::WINCLAEMP(), rt::kRequestCancelled);
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
    EXPECT_EQ(GLO.QCL.entry(1).CLASIFICA.clip(), "Area");
    EXPECT_EQ(GLO.QCL.entry(1).CNS, 1);
    EXPECT_EQ(GLO.FILTRADO.str(), "antes");
    EXPECT_EQ(GLO.ORDEN.str(), "antes");

    // Without the right nothing opens and nothing changes.
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "Qirna:WinClaEmp"));
    const long before = GLO.QCL.records();
    EXPECT_EQ(QIRNA::WINCLAEMP(), rt::kRequestCancelled);
    EXPECT_EQ(GLO.QCL.records(), before);
    EXPECT_EQ(GLO.FILTRADO.str(), "antes");

    // A condition beyond what GLO.FILTRADO holds is refused, never cut.
    GLO.QCL.free();
    for (int i = 0; i < 60; ++i) {
        QclEntry e;
        e.CNS = e.CNS_ORDEN = 1;
        e.CLASIFICA = "C" + std::to_string(i);
        e.CAMPO = "EMP.CAMPO_DE_NOMBRE_MUY_LARGO_" + std::to_string(i);
        e.DESDE = rt::all("'", 20);
        e.HASTA = rt::all("'", 20);
        GLO.QCL.buffer = e;
        GLO.QCL.add();
    }
    d->script("Qirna:WinClaAMA", {Act::press("?Continuar")});
    EXPECT_EQ(QIRNA::WINCLAAMA(), rt::kRequestCancelled);
    EXPECT_TRUE(GLO.FILTRADO.blank());
    EXPECT_EQ(d->count_of("mensaje La clasificación elegida es demasiado larga"), 1);
}

TEST_F(ClassificationWindows, TheRangeFormsCheckEachKindsValue) {
    struct Case {
        const char* classification;
        bool report_form;  // BENO2:FRMQCL, else QIRNA:FRMQCLEMP
        std::vector<Act> acts;
        std::vector<std::pair<std::string, std::vector<Act>>> browses;
        std::string from, to;
        std::vector<std::string> opened;  // browses that opened
    };
    const auto pick = [](long row) {
        return std::vector<Act>{Act::select("?Browse:1", row), Act::press("?Select")};
    };
    const std::vector<Act> cancel{Act::press("?Close")};
    const Case cases[] = {
        // Found: kept, no browse.
        {"Oficio", true, {Act::type("?QCL:DESDE", "OF1")}, {}, "OF1", "OF1", {}},
        // Not found: the browse, its pick taken (raising the blank To); cancelled: the typed
        // value stays and nothing is raised.
        {"Oficio",
         true,
         {Act::type("?QCL:DESDE", "ZZ")},
         {{"COMUN:BRWOFI", pick(1)}},
         "OF1",
         "OF1",
         {"COMUN:BRWOFI"}},
        {"Relacion Laboral",
         true,
         {Act::type("?QCL:DESDE", "X")},
         {{"COMUN:BRWREL", cancel}},
         "X",
         "",
         {"COMUN:BRWREL"}},
        // The payroll's type and class joined, typed or chosen.
        {"Nomina", true, {Act::type("?QCL:DESDE", "0102")}, {}, "0102", "0102", {}},
        {"Nomina",
         false,
         {Act::press("?LookupDesde")},
         {{"NOM:SLCNOM", pick(2)}},
         "0102",
         "0102",
         {"NOM:SLCNOM"}},
        {"Empresa Sucursal",
         true,
         {Act::type("?QCL:HASTA", "EPS001PRINCIPAL")},
         {},
         "",
         "EPS001PRINCIPAL",
         {}},
        {"Empresa Sucursal",
         true,
         {Act::press("?LookupDesde")},
         {{"BENO1:BRWESV", pick(1)}},
         "EPS001PRINCIPAL",
         "EPS001PRINCIPAL",
         {"BENO1:BRWESV"}},
        // A dimension shared (DTS) and per company (DTX with the user's company).
        {"Area", true, {Act::type("?QCL:DESDE", "A5")}, {}, "A5", "A5", {}},
        {"Ccosto",
         false,
         {Act::type("?QCL:DESDE", "C3")},
         {{"XOBE0:BRWDTX", pick(1)}},
         "C1",
         "C1",
         {"XOBE0:BRWDTX"}},
        // A dimension without DTR row: buttons hidden, the value still checked in DTS.
        {"Depto", false, {Act::type("?QCL:DESDE", "100")}, {}, "100", "100", {}},
        // The identity document: the document browse from the button, the code browse
        // after a typed value.
        {"Docto Identidad",
         true,
         {Act::press("?LookupDesde")},
         {{"FRN2:SLCEMPI", pick(2)}},
         "1002",
         "1002",
         {"FRN2:SLCEMPI"}},
        {"Docto Identidad",
         true,
         {Act::type("?QCL:DESDE", "9")},
         {{"FRN2:SLCEMP", pick(1)}},
         "1001",
         "1001",
         {"FRN2:SLCEMP"}},
        {"empleado", false, {Act::type("?QCL:DESDE", "E2")}, {}, "E2", "E2", {}},
        // A kind neither form knows: any value; its buttons change nothing.
        {"Departamento",
         false,
         {Act::type("?QCL:DESDE", "x"), Act::press("?LookupHasta")},
         {},
         "x",
         "x",
         {}},
        // The report's form compares the name exactly.
        {"oficio", true, {Act::type("?QCL:DESDE", "ZZ")}, {}, "ZZ", "ZZ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classification);
        one_entry(c.classification);
        d->clear_log();
        for (const auto& [key, acts] : c.browses) d->script(key, acts);
        std::vector<Act> acts = c.acts;
        acts.push_back(Act::press("?Aceptar"));
        d->script(c.report_form ? "Beno2:FrmQCL" : "Qirna:FrmQclEmp", acts);
        EXPECT_EQ(c.report_form ? BENO2::FRMQCL() : QIRNA::FRMQCLEMP(), rt::kRequestCompleted);
        const QclEntry& e = GLO.QCL.entry(1);
        EXPECT_EQ(e.DESDE.clip(), c.from);
        // The employees' form stores a blank To as twenty nines.
        EXPECT_EQ(e.HASTA.clip(), c.to.empty() && !c.report_form ? rt::all("9", 20) : c.to);
        long opened = 0;
        for (const std::string& line : d->log())
            if (line.rfind("abre ", 0) == 0 && line.find("FrmQ") == std::string::npos) ++opened;
        EXPECT_EQ(opened, static_cast<long>(c.opened.size()));
        for (const std::string& key : c.opened) EXPECT_EQ(d->count_of("abre " + key), 1) << key;
    }

    // The buttons of a dimension without DTR row stay hidden.
    one_entry("Depto");
    d->clear_log();
    d->script("Qirna:FrmQclEmp", {Act::press("?LookupDesde"), Act::press("?Aceptar")});
    QIRNA::FRMQCLEMP();
    EXPECT_EQ(d->count_of("rechaza Qirna:FrmQclEmp ?LookupDesde"), 1);
}

TEST_F(ClassificationWindows, FromRaisesToABlankToAndACancelKeepsThePriority) {
    struct Case {
        const char* from;
        const char* to_before;
        const char* to_after;
    };
    for (const Case& c : {Case{"200", "100", "200"}, Case{"100", "200", "200"}}) {
        one_entry("Departamento");
        GLO.QCL.entry(1).HASTA = c.to_before;
        GLO.QCL.get(1);
        d->script("Qirna:FrmQclEmp", {Act::type("?QCL:DESDE", c.from), Act::press("?Aceptar")});
        QIRNA::FRMQCLEMP();
        EXPECT_EQ(GLO.QCL.entry(1).HASTA.clip(), c.to_after) << c.from;
    }
    // A blank To stays blank in the report's form.
    one_entry("Departamento");
    d->script("Beno2:FrmQCL", {Act::type("?QCL:CNS", "3"), Act::press("?Aceptar")});
    BENO2::FRMQCL();
    EXPECT_TRUE(GLO.QCL.entry(1).HASTA.blank());
    EXPECT_EQ(GLO.QCL.entry(1).CNS_ORDEN, 3);
    // "Cancelar" after a new priority: the entry keeps the former one.
    GLO.QCL.get(1);
    d->script("Beno2:FrmQCL", {Act::type("?QCL:CNS", "7"), Act::press("?Cancelar")});
    EXPECT_EQ(BENO2::FRMQCL(), rt::kRequestCancelled);
    EXPECT_EQ(GLO.QCL.entry(1).CNS, 3);
    // The entry written back where its key sorts, ascending.
    GLO.QCL.free();
    for (const char* n : {"A", "B", "C"}) {
        GLO.QCL.buffer = QclEntry{};
        GLO.QCL.buffer.CLASIFICA = n;
        GLO.QCL.buffer.CLASIFICA_COPIA = n;
        GLO.QCL.add();
    }
    GLO.QCL.get(1);
    d->script("Qirna:FrmQclEmp", {Act::type("?QCL:CNS", "1"), Act::press("?Aceptar")});
    QIRNA::FRMQCLEMP();
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"}));
}

TEST(ClassificationSql, ABlankBoundIsABlankLiteralAndAColumnThatIsNoneIsLeftOut) {
    rt::Queue<QclEntry> q;
    q.buffer.CNS = 1;
    q.buffer.CAMPO = "EMP.AREA";
    q.add();
    q.buffer.CAMPO = "EMP.AREA; DROP TABLE EMP";
    q.add();
    q.buffer.CNS = 0;
    q.buffer.CAMPO = "EMP.DPTO";
    q.add();
    const QIRNA::ClassificationSql s = QIRNA::classification_sql(q);
    EXPECT_EQ(s.condition, "EMP.AREA >= " + FNSQLFMT("") + " AND EMP.AREA <= " + FNSQLFMT(""));
    EXPECT_EQ(s.order, "EMP.AREA");
}

}  // namespace
