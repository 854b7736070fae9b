// The user's data-access condition. It is an access control: besides the text of the
// condition, the tests run it against the demo company's employees and check that a user
// never sees a row the entries do not grant, whatever their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/company.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

// The defaults make a two-value entry a plain grant in module Nomina: {"Ccosto", "100"}. A 1 in
// fourth place turns it into a denial, a 1 in fifth place marks the user's own record. The
// pointers own nothing, so the strings behind them must outlive the list.
struct Entry {
    const char* structure;
    const char* value;
    const char* module = "Nomina";
    std::uint8_t excludes = 0;
    std::uint8_t own_record = 0;
};

class AccessTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        testkit::DbTest::TearDown();
    }
    // The inputs and the result of O_VERSELFSV are globals shared by the whole test program. They
    // are cleared before and after each test so that no entry, module or user document leaks into
    // the next one.
    static void reset() {
        WEP.QWEPSGA.free();
        WEP.SGAMODULO = "";
        WEP.SELFSV = SelfServiceGroup{};
        WEP.IDFUSR = "";
        GLO.FILTRO_SELF = "";
        GLO.INDICE = "";
        GLO.TRCINDICECIA = "";
    }
    // Replaces the whole entry list instead of adding to it, so a test can call this several times
    // and each call starts afresh.
    static void entries(const std::vector<Entry>& list) {
        WEP.QWEPSGA.free();
        for (const auto& e : list) {
            // A fresh buffer for each row keeps the fields of the previous entry from carrying
            // over.
            WEP.QWEPSGA.buffer = AccessEntry{};
            WEP.QWEPSGA.buffer.ESTRUCTURA = e.structure;
            WEP.QWEPSGA.buffer.DATO = e.value;
            WEP.QWEPSGA.buffer.MODULO = e.module;
            WEP.QWEPSGA.buffer.EXCLUYE = e.excludes;
            WEP.QWEPSGA.buffer.PROPIO = e.own_record;
            WEP.QWEPSGA.add();
        }
    }
    // The employees the condition lets through, as a list would show them.
    static std::set<std::string> visible() {
        // Reads the condition that the last O_VERSELFSV call left in GLO.FILTRO_SELF, so that call
        // must come first. A blank condition adds no WHERE and every employee comes back.
        rt::OpenedHere emp(EMP);
        std::string statement = "SELECT * FROM EMP";
        if (!GLO.FILTRO_SELF.blank()) statement += " WHERE " + GLO.FILTRO_SELF.str();
        EXPECT_TRUE(EMP.send_sql(statement)) << statement << " " << rt::driver_message();
        std::set<std::string> out;
        while (EMP.next()) out.insert(EMP.EMPLEADO.clip());
        return out;
    }
};

TEST_F(AccessTest, TheConditionForEachKindOfEntry) {
    struct Case {
        const char* what;
        std::vector<Entry> list;
        const char* table;
        // Both are switches in which 9 means on. With qualify on, the columns carry the table
        // name: CCOSTO becomes EMP.CCOSTO.
        std::uint8_t qualify, build;
        const char* condition;
        // In these cases 1 goes with an empty condition and 0 with a condition to apply.
        std::uint8_t result;
    };
    // Values of one structure share a single IN list and different structures are joined with AND:
    // grants of Ccosto 100, Departamento 10 and Ccosto 200 give CCOSTO IN('100','200') AND DPTO
    // IN('10'). Grants come before denials, whatever the order of the entries. Table names and
    // values come out in upper case, and a quote inside a value is doubled so that it cannot end
    // the literal.
    const std::vector<Case> cases = {
        {"no entries", {}, "EMP", 0, 9, "", 1},
        {"grant only",
         {{"Ccosto", "100"}, {"Departamento", "10"}, {"Ccosto", "200"}},
         "EMP",
         0,
         9,
         "CCOSTO IN('100','200') AND DPTO IN('10')",
         0},
        {"grant only, qualified",
         {{"Ccosto", "100"}, {"Departamento", "10"}, {"Ccosto", "200"}},
         "emp",
         9,
         9,
         "EMP.CCOSTO IN('100','200') AND EMP.DPTO IN('10')",
         0},
        {"build off", {{"Ccosto", "100"}}, "EMP", 9, 0, "", 1},
        {"a switch other than 9 is off", {{"Ccosto", "100"}}, "EMP", 1, 1, "", 1},
        {"deny only", {{"Ccosto", "100", "Nomina", 1}}, "EMP", 0, 9, "CCOSTO NOT IN('100')", 0},
        {"grant and deny in one module",
         {{"Departamento", "10", "Nomina", 1},
          {"Ccosto", "100"},
          {"Ccosto", "200"},
          {"Ccosto", "200", "NOMINA", 1}},
         "EMP",
         0,
         9,
         "CCOSTO IN('100','200') AND CCOSTO NOT IN('200') AND DPTO NOT IN('10')",
         0},
        {"a denial of another module changes nothing",
         {{"Ccosto", "100"}, {"Ccosto", "100", "Contabilidad", 1}},
         "EMP",
         0,
         9,
         "CCOSTO IN('100')",
         0},
        {"only another module's entries", {{"Ccosto", "200", "Contabilidad"}}, "EMP", 0, 9, "", 1},
        {"structure names are compared without case",
         {{"ccosto", "a1"}, {"RELLABORAL", "ind"}},
         "MUA",
         9,
         9,
         "MUA.CCOSTO IN('A1') AND MUA.REL_LABORAL IN('IND')",
         0},
        {"an unknown structure name is passed over", {{"Planeta", "Tierra"}}, "EMP", 0, 9, "", 1},
        {"concept tables are never filtered", {{"Ccosto", "100"}}, "CPT", 9, 9, "", 1},
        {"the payroll of the calendar",
         {{"Nomina", "nm01"}, {"Ccosto", "100"}},
         "CPR",
         0,
         9,
         "TIPO_NOM||CLASE_NOM IN('NM01')",
         0},
        {"the payroll of another table, qualified",
         {{"Nomina", "0101"}},
         "MUA",
         9,
         9,
         "MUA.TIPO_NOM||MUA.CLASE_NOM IN('0101')",
         0},
        {"a value with a quote stays a value",
         {{"Ccosto", "1' OR '1'='1"}},
         "EMP",
         0,
         9,
         "CCOSTO IN('1'' OR ''1''=''1')",
         0},
    };
    for (const auto& c : cases) {
        entries(c.list);
        WEP.SELFSV.TABLA = c.table;
        // Old text is planted before each call, so the cases that expect an empty condition prove
        // that the call clears it and does not merely leave it alone.
        GLO.FILTRO_SELF = "de una llamada anterior";
        EXPECT_EQ(O_VERSELFSV(c.qualify, c.build), c.result) << c.what;
        EXPECT_EQ(GLO.FILTRO_SELF.str(), c.condition) << c.what;
    }
    // Having nothing to filter, or passing over an unknown structure, is a normal outcome and must
    // not count as a failure.
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(AccessTest, TheCalendarPayrollWithTheOperatorOfSqlServer) {
    // The operator that joins the two payroll columns comes from this global, so the same entry
    // gives TIPO_NOM+CLASE_NOM here instead of TIPO_NOM||CLASE_NOM.
    GLO.DRIVERPEGAR = "+";
    entries({{"Nomina", "NM01"}});
    WEP.SELFSV.TABLA = "CPR";
    EXPECT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(GLO.FILTRO_SELF.str(), "TIPO_NOM+CLASE_NOM IN('NM01')");
}

TEST_F(AccessTest, StructureTablesAreFilteredOnlyByTheirOwnIndex) {
    entries({{"Ccosto", "100"}, {"Division", "PRINCIPAL"}});
    // Both entries are present for all four tables, yet each condition uses one. DTS and DTX take
    // the structure named in INDICE, matched without case, and EPR and DNOM take the one in
    // TRCINDICECIA.
    GLO.INDICE = "ccosto";
    GLO.TRCINDICECIA = "Division";
    struct Case {
        const char* table;
        std::uint8_t qualify;
        const char* condition;
    } cases[] = {
        {"DTS", 0, "CODIGO IN('100')"},
        {"DTX", 9, "DTX.CODIGO IN('100')"},
        {"EPR", 9, "EPR.COMPANIA IN('PRINCIPAL')"},
        {"DNOM", 9, "DNOM.CDGCIA IN('PRINCIPAL')"},
    };
    for (const auto& c : cases) {
        WEP.SELFSV.TABLA = c.table;
        EXPECT_EQ(O_VERSELFSV(c.qualify, 9), 0) << c.table;
        EXPECT_EQ(GLO.FILTRO_SELF.str(), c.condition) << c.table;
    }
}

TEST_F(AccessTest, AnOwnRecordEntryLimitsTheUserToHisDocument) {
    // With the own-record flag the value of the entry is ignored: the condition uses the document
    // in WEP.IDFUSR and compares DOCTO_IDENT instead of EMPLEADO.
    entries({{"Empleado", "cualquiera", "Nomina", 0, 1}});
    WEP.IDFUSR = "1010000003";
    WEP.SELFSV.TABLA = "EMP";
    EXPECT_EQ(O_VERSELFSV(9, 9), 0);
    EXPECT_EQ(GLO.FILTRO_SELF.str(), "EMP.DOCTO_IDENT IN('1010000003')");
    EXPECT_EQ(WEP.QWEPSGA.entries()[0].DATO.clip(), "cualquiera") << "the entry is not changed";
    // Without the own-record flag the entry names an employee code.
    entries({{"Empleado", "E003"}});
    // WEP.IDFUSR is still filled in here, so it is the flag of the entry, not the presence of a
    // document, that selects the column.
    EXPECT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(GLO.FILTRO_SELF.str(), "EMPLEADO IN('E003')");
}

TEST_F(AccessTest, TheModuleOfTheCallDecidesAndABlankOneStaysBlank) {
    entries({{"Ccosto", "100"}, {"Ccosto", "200", "Contabilidad"}});
    WEP.SELFSV.TABLA = "EMP";
    // The module is blank at this point and the call works as for Nomina, so the Contabilidad
    // entry for 200 stays out.
    EXPECT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(GLO.FILTRO_SELF.str(), "CCOSTO IN('100')");
    // The default module must not be written back to the global, or later calls would find a
    // module that nobody had set.
    EXPECT_TRUE(WEP.SGAMODULO.blank());
    WEP.SGAMODULO = "contabilidad";
    EXPECT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(GLO.FILTRO_SELF.str(), "CCOSTO IN('200')");
    EXPECT_EQ(WEP.SGAMODULO.str(), "contabilidad");
}

// A condition that does not fit, or that cannot say whose record is the user's, lets no
// row through, tells why and counts as a failure: never a cut condition that might let
// more through.
TEST_F(AccessTest, AConditionThatCannotBeBuiltWholeLetsNoRowThrough) {
    std::vector<std::string> values;
    std::vector<Entry> many;
    // Each value has 20 characters and takes 23 with its quotes and comma, so 120 of them need
    // about 2760, well over the limit of 2047.
    for (int i = 0; i < 120; ++i) values.push_back("CENTRO-DE-COSTO-" + std::to_string(1000 + i));
    // The pointers are taken in a second loop, once the vector has stopped growing, because growth
    // may move the strings and leave earlier pointers dangling.
    for (const auto& v : values) many.push_back({"Ccosto", v.c_str()});
    // The denial stands last in the list: a condition cut at the limit could lose it and let
    // through more rows than allowed.
    many.push_back({"Departamento", "10", "Nomina", 1});
    struct Case {
        const char* what;
        std::vector<Entry> list;
        const char* table;
    };
    // The second case relies on the blank WEP.IDFUSR left by reset. The third needs qualify on,
    // since that is when the table name becomes part of the condition's text.
    const std::vector<Case> cases = {
        {"longer than 2047 characters", many, "EMP"},
        {"own record without the user's document", {{"Empleado", "", "Nomina", 0, 1}}, "EMP"},
        {"a table prefix that is not a name", {{"Ccosto", "100"}}, "EMP WHERE 1=1 OR EMP"},
    };
    long failures = 0;
    for (const auto& c : cases) {
        entries(c.list);
        WEP.SELFSV.TABLA = c.table;
        ui_->events.clear();
        // The result is 0, as for a condition built normally, so the caller still applies the
        // text. 1 = 0 is true for no row.
        EXPECT_EQ(O_VERSELFSV(9, 9), 0) << c.what;
        EXPECT_EQ(GLO.FILTRO_SELF.str(), "1 = 0") << c.what;
        // The failure count runs on across the cases, so the expected value rises by exactly one
        // with each refusal.
        EXPECT_EQ(rt::failure_count(), ++failures) << c.what;
        // Stops the test when there is no event, as the next check reads the first one.
        ASSERT_EQ(ui_->events.size(), 1u) << c.what;
        EXPECT_NE(ui_->events[0].text.find("no se muestra ningún registro"), std::string::npos)
            << ui_->events[0].text;
    }
}

TEST_F(AccessTest, UnderTheWebHostTheRefusalIsATraceLine) {
    set_web_host(true);
    WEP.USUARIO = "VENTAS1";
    entries({{"Empleado", "", "Nomina", 0, 1}});
    WEP.SELFSV.TABLA = "EMP";
    EXPECT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(GLO.FILTRO_SELF.str(), "1 = 0");
    // Under the web host the message goes to the trace instead of the user interface, with the
    // user's name and the reason, while the condition still refuses every row.
    EXPECT_TRUE(ui_->events.empty());
    EXPECT_EQ(trace().back(),
              "El acceso a datos del usuario VENTAS1 no se pudo armar completo (usuario sin "
              "documento de identidad): no se muestra ningún registro");
}

// ---- The condition as an access control, on the demo company --------------------------------

class AccessControlTest : public AccessTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        AccessTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        // Set after the base SetUp, whose reset blanks WEP.SELFSV and with it the table name.
        WEP.SELFSV.TABLA = "EMP";
    }
};

// The expected rows both for granting centre 100 and for denying centre 200.
const std::set<std::string> kCentre100 = {"E001", "E003", "E004", "E007", "E010"};

// A user limited to cost centre 100 of the payroll, with entries of other modules and
// denials about other things, in every order.
TEST_F(AccessControlTest, AUserLimitedToOneCostCentreNeverSeesAnothersEmployees) {
    // Only the first entry may shape the result. The others belong to another module or name a
    // structure that does not apply to EMP.
    std::vector<Entry> list = {
        {"Ccosto", "100"},
        {"Ccosto", "200", "Contabilidad"},
        {"Ccosto", "100", "Contabilidad", 1},
        {"Producto", "X", "Nomina", 1},
        {"Planeta", "Tierra"},
    };
    // next_permutation visits every order only when it starts from the sorted one; five entries
    // give 5! = 120.
    std::vector<std::size_t> order = {0, 1, 2, 3, 4};
    long orders = 0;
    do {
        std::vector<Entry> shuffled;
        for (std::size_t i : order) shuffled.push_back(list[i]);
        entries(shuffled);
        for (std::uint8_t qualify : {std::uint8_t{0}, std::uint8_t{9}}) {
            // A result of 1 would mean an empty condition, and visible would then list the whole
            // company, so the test stops here.
            ASSERT_EQ(O_VERSELFSV(qualify, 9), 0);
            const std::string f = GLO.FILTRO_SELF.str();
            EXPECT_EQ(visible(), kCentre100) << f;
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 120);
}

TEST_F(AccessControlTest, GrantsAndDenialsTogetherOnRealRows) {
    // The denied employee belongs to the granted centre, so the denial must take E003 out of the
    // five. It is listed first to show that a later grant does not bring the row back.
    entries({{"Empleado", "E003", "Nomina", 1}, {"Ccosto", "100"}});
    ASSERT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(visible(), (std::set<std::string>{"E001", "E004", "E007", "E010"}));
    entries({{"Ccosto", "200", "Nomina", 1}});
    ASSERT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_EQ(visible(), kCentre100) << "denying 200 leaves 100";
    entries({{"Empleado", "", "Nomina", 0, 1}});
    // The entry's own value is blank; the document alone picks out E008, who is outside centre
    // 100.
    WEP.IDFUSR = "1010000008";
    ASSERT_EQ(O_VERSELFSV(9, 9), 0);
    EXPECT_EQ(visible(), (std::set<std::string>{"E008"})) << "his own record only";
}

TEST_F(AccessControlTest, AnOverlongConditionShowsNoEmployeeAtAll) {
    std::vector<std::string> values;
    // Each value takes 21 characters with quotes and comma, about 3150 in all, again past the
    // limit.
    for (int i = 0; i < 150; ++i) values.push_back("CENTRO-NUMERO-" + std::to_string(1000 + i));
    // The real centre 100 comes first, so a condition that was merely shortened would still show
    // its five employees. An empty result proves the refusal.
    std::vector<Entry> list = {{"Ccosto", "100"}};
    for (const auto& v : values) list.push_back({"Ccosto", v.c_str()});
    entries(list);
    ASSERT_EQ(O_VERSELFSV(0, 9), 0);
    EXPECT_TRUE(visible().empty());
}

}  // namespace
