// Concept variables: rule matching against the employee, from the table and from the
// cache alike, the warnings about missing variables, the exact lookup that may create a
// row, the agreement variables and the cache loaders.
#include "demo/conceptvars.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/conceptvars/cache_index.h"
#include "common/employee_reads.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/cvr.h"
#include "data/tables/cvrv.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/ogr.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "demo/company_files.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "setup/import/csv.h"
#include "setup/reference/reference.h"
#include "testkit/testkit.h"

namespace {

using demo::ConceptVariableRow;

// The two ways a lookup reads the rows: statement by statement, or from the cache.
enum class Route { Table, Cache };
const char* route_name(Route r) {
    return r == Route::Table ? "table" : "cache";
}
// Indexed as well as iterated: one test counts a route number from 0 and reads positions 0 and 1
// as table and cache, adding its own third route after them, so the order here has to stay.
constexpr Route kRoutes[] = {Route::Table, Route::Cache};

// The tests work on process-wide objects: the employee in EMP and LQE, the rules in table CVR and
// the cache in GLO.QCVR. A usual test writes its rules, picks a route, sets the employee and then
// asks. A cache that holds entries is answered from in place of the table, so whichever state the
// last step left in GLO.QCVR decides what the next lookup reads.
class ConceptVarsTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // Without this, entries left in the cache would answer the lookups that a test means to
        // make against the table.
        GLO.QCVR.free();
        employee("E001");
    }
    void TearDown() override {
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }

    // The current employee of the run: only its buffer, as the run leaves it.
    static void employee(std::string_view code) {
        // Both buffers are blanked first, since attributes set by an earlier case would otherwise
        // still match its kind of rule. Callers therefore set further attributes after this call:
        // an EMP.AREA assigned before it is lost. LQE is included because relation MT reads the
        // retirement reason from there.
        EMP.clear();
        LQE.clear();
        EMP.EMPLEADO = code;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
    }

    // Returns void because the ASSERT macros leave the function with a plain return. A failed
    // assertion ends this helper and marks the test as failed, but the calling test goes on to its
    // next statement.
    void exec(std::string_view sql) {
        ASSERT_TRUE(WDUM.open());
        ASSERT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
        WDUM.close();
    }
    // Takes the first column of the first row, so the statement should be a single-value query
    // such as SELECT COUNT(*). It uses EXPECT where exec uses ASSERT, because a function that
    // returns a value cannot contain the ASSERT macros.
    long count(std::string_view sql) {
        EXPECT_TRUE(WDUM.open());
        EXPECT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
        EXPECT_TRUE(WDUM.next());
        long n = static_cast<long>(rt::to_long(WDUM.C1.str()));
        WDUM.close();
        return n;
    }

    // A named parameter with its value, as an installation would have edited it.
    void param(std::string_view key, std::string_view value) {
        // Adds a row without looking for one with the same key, so tests that go through several
        // values of one parameter empty VSV before each. The value goes into both DATO and
        // DATO_DF, and the row carries the process currently held in WEP.
        ASSERT_TRUE(VSV.open());
        VSV.clear();
        VSV.IDVARIABLE = key;
        VSV.RELACION = "No";
        VSV.ARGUMENTO = "No";
        VSV.TP_VARIABLE = "Alfanumerica";
        VSV.DATO = value;
        VSV.DATO_DF = value;
        VSV.PROCESO = WEP.PROCESO.str();
        ASSERT_TRUE(VSV.add()) << rt::driver_message();
        VSV.close();
    }

    // Only these rules (and one of another concept, so that the cache is never empty).
    void rules(const std::vector<ConceptVariableRow>& rows) {
        // Replaces the table's rows but leaves the cache as it was: a cache loaded earlier keeps
        // giving the old rows until use(Route::Cache) loads it again. With an empty list one row
        // remains, the one of concept 9999, which is why counts in the tests are restricted to
        // concept 0001 or compared with a count taken before.
        exec("DELETE FROM CVR");
        ASSERT_TRUE(demo::put_concept_variable({"9999", "NO", "NO", "Centinela", "X"}));
        for (const auto& r : rows) ASSERT_TRUE(demo::put_concept_variable(r));
    }

    // Selector "2" loads the rows of every concept, the 9999 row included, so the count must be
    // above zero. If the load left the cache empty, the lookups would quietly go to the table and
    // the cache route would test nothing; the assertion rules that out.
    static void use(Route r) {
        if (r == Route::Cache) {
            O_CARGARCVR("2");
            ASSERT_GT(GLO.QCVR.records(), 0);
        } else {
            GLO.QCVR.free();
        }
    }
    // Prepares the route on each call, so the cache is loaded afresh every time and nothing kept
    // from an earlier ask can take part. Tests about kept answers call use once and then VARCPTGEN
    // directly. The relation and argument passed are fixed at "No", as they have no influence on
    // the answer.
    static std::string lookup(Route r, std::string_view variable, std::uint8_t warn = 0,
                              std::string_view concept_code = "0001") {
        use(r);
        return VARCPTGEN(concept_code, "No", "No", variable, warn);
    }
};

// ---- Rule matching ------------------------------------------------------------------

struct RuleCase {
    const char* name;
    std::vector<ConceptVariableRow> rows;
    std::function<void()> setup;  // the employee's attributes beyond E001, "01", "01"
    // Blank stands for two outcomes that the answer alone does not tell apart: no row applied, or
    // the rows that applied had blank values.
    const char* expected;
};

// Rows are tried by relation and then argument, and the first that matches with a non-blank value
// answers. In the first case TN 01 is written before NO NO, yet "NO" sorts before "TN" and the
// answer is "general". In the case with E0010, that argument must not match employee E001 by its
// beginning, so EM gives nothing and TN 01 answers "tipo".
TEST_F(ConceptVarsTest, FirstMatchingRowWithAValueWinsFromTableAndCacheAlike) {
    const std::vector<RuleCase> cases = {
        {"NO sorts before TN",
         {{"0001", "TN", "01", "Valor", "tipo"}, {"0001", "NO", "NO", "Valor", "general"}},
         nullptr,
         "general"},
        {"TN takes the employee's payroll type",
         {{"0001", "TN", "02", "Valor", "dos"}, {"0001", "TN", "01", "Valor", "uno"}},
         nullptr,
         "uno"},
        {"NO with a blank argument never matches", {{"0001", "NO", "", "Valor", "x"}}, nullptr, ""},
        {"a blank relation always matches",
         {{"0001", "", "CUALQUIERA", "Valor", "siempre"}},
         nullptr,
         "siempre"},
        {"a matching row with a blank value is skipped",
         {{"0001", "EM", "E001", "Valor", ""}, {"0001", "NO", "NO", "Valor", "siguiente"}},
         nullptr,
         "siguiente"},
        {"only a blank value gives blank", {{"0001", "NO", "NO", "Valor", ""}}, nullptr, ""},
        {"relation and argument compare clipped and upper-cased",
         {{"0001", "em", "e001", "Valor", "minusculas"}},
         nullptr,
         "minusculas"},
        {"accented letters fold too",
         {{"0001", "SC", "sección", "Valor", "acento"}},
         [] { EMP.SECCION = "SECCIÓN"; },
         "acento"},
        {"rows are tried in relation order, not in the order they were written",
         {{"0001", "CC", "C1", "Valor", "centro"}, {"0001", "AR", "A1", "Valor", "area"}},
         [] {
             // Both rows match this employee, so only the order decides: AR sorts before CC and
             // "area" is expected although the CC row was written first.
             EMP.AREA = "A1";
             EMP.CCOSTO = "C1";
         },
         "area"},
        {"a row for another employee does not apply",
         {{"0001", "EM", "E002", "Valor", "otro"}},
         nullptr,
         ""},
        {"among rows for many employees only the employee's own applies",
         {{"0001", "EM", "E000", "Valor", "cero"},
          {"0001", "EM", "E001", "Valor", "uno"},
          {"0001", "EM", "E002", "Valor", "dos"},
          {"0001", "NO", "NO", "Valor", "general"}},
         nullptr,
         "uno"},
        {"without a row of his own among many the next relation decides",
         {{"0001", "EM", "E000", "Valor", "cero"},
          {"0001", "EM", "E002", "Valor", "dos"},
          {"0001", "EM", "E0010", "Valor", "largo"},
          {"0001", "TN", "01", "Valor", "tipo"}},
         nullptr,
         "tipo"},
        {"a relation sorting before the employees' rows still decides first",
         {{"0001", "EM", "E001", "Valor", "uno"},
          {"0001", "EM", "E002", "Valor", "dos"},
          {"0001", "AR", "A1", "Valor", "area"},
          {"0001", "AR", "A2", "Valor", "otra area"}},
         [] { EMP.AREA = "A1"; },
         "area"},
        {"the employee's own row counts in any case of its argument",
         {{"0001", "EM", "e002", "Valor", "dos"}, {"0001", "EM", "e001", "Valor", "uno"}},
         nullptr,
         "uno"},
        {"NM is payroll type and class run together",
         {{"0001", "NM", "0101", "Valor", "tipoclase"}},
         nullptr,
         "tipoclase"},
        {"BS is bank and branch run together",
         {{"0001", "BS", "07123", "Valor", "banco"}},
         [] {
             // Bank "07" followed by branch "123" gives "07123", the argument of the row.
             EMP.BANCO = "07";
             EMP.SUCURSAL = "123";
         },
         "banco"},
        {"BS compares the first 20 characters only",
         {{"0001", "BS", "12345678901234567890", "Valor", "largo"}},
         [] {
             // The bank has 18 characters and the branch 5, so together they make 23. Cut to 20
             // they are "12345678901234567890", which equals the argument; the trailing "XYZ" is
             // beyond the compared part.
             EMP.BANCO = "123456789012345678";
             EMP.SUCURSAL = "90XYZ";
         },
         "largo"},
        {"MA always matches", {{"0001", "MA", "LO QUE SEA", "Valor", "ma"}}, nullptr, "ma"},
        {"an unknown code always matches", {{"0001", "ZZ", "X", "Valor", "zz"}}, nullptr, "zz"},
        {"other concepts and variables are not read",
         {{"0002", "NO", "NO", "Valor", "otro concepto"},
          {"0001", "NO", "NO", "Otra", "otra variable"}},
         nullptr,
         ""},
        {"the variable name compares in any case",
         {{"0001", "NO", "NO", "VALOR", "mayusculas"}},
         nullptr,
         "mayusculas"},
    };
    // The rules are written once per case and both routes read them, so a difference between the
    // two answers comes from the route and not from the data.
    for (const auto& c : cases) {
        rules(c.rows);
        for (Route r : kRoutes) {
            SCOPED_TRACE(std::string(c.name) + " / " + route_name(r));
            // Set again for each route, so that the second one starts from the same attributes as
            // the first. The case's own setup has to follow, because this call blanks the buffers
            // it writes to.
            employee("E001");
            if (c.setup) c.setup();
            EXPECT_EQ(lookup(r, "Valor"), c.expected);
        }
    }
    EXPECT_EQ(ui_->events.size(), 0u);
}

// The row test as each route makes it: statement by statement, from the cache, and from the
// cache inside an employee's computation (asked twice: searched, then given as kept). The
// same answer and the same warnings by every route, whatever the case of the rows, their
// blanks, their accents and how many of the employee's attributes they read.
TEST_F(ConceptVarsTest, EveryRouteGivesTheSameAnswersAndWarnings) {
    struct Case {
        const char* name;
        std::vector<ConceptVariableRow> rows;
        std::function<void()> setup;  // the employee's attributes beyond E001, "01", "01"
        std::uint8_t warn;
        const char* expected;
        // Kept apart from the expected answer because a blank answer does not imply a warning:
        // rows that exist but do not apply give blank silently, while a variable with no row at
        // all gives blank and warns.
        bool warned;
    };
    // The less obvious case is the relation "e ": a single letter once its blank is clipped. Its
    // row is compared with itself, so it applies to E001 although its argument says E999. The
    // accent cases form a pair: "sección" matches "SECCIÓN", but against "SECCION" it fails and
    // the TN row answers.
    const std::vector<Case> cases = {
        {"relation and argument in lower case",
         {{"0001", "em", "e001", "Valor", "minusculas"}},
         nullptr,
         0,
         "minusculas",
         false},
        {"an argument with trailing blanks",
         {{"0001", "TN", "01   ", "Valor", "tipo"}},
         nullptr,
         0,
         "tipo",
         false},
        {"a one-letter relation with a blank compares the row with itself",
         {{"0001", "e ", "E999", "Valor", "propia"}},
         nullptr,
         0,
         "propia",
         false},
        {"an accented argument matches its capital",
         {{"0001", "SC", "sección", "Valor", "acento"}, {"0001", "TN", "01", "Valor", "tipo"}},
         [] { EMP.SECCION = "SECCIÓN"; },
         0,
         "acento",
         false},
        {"an accented argument does not match the letter without its accent",
         {{"0001", "SC", "sección", "Valor", "acento"}, {"0001", "TN", "01", "Valor", "tipo"}},
         [] { EMP.SECCION = "SECCION"; },
         0,
         "tipo",
         false},
        {"a row whose argument does not match lets the next decide",
         {{"0001", "AR", "A2", "Valor", "otra"}, {"0001", "CC", "C1", "Valor", "centro"}},
         [] {
             EMP.AREA = "A1";
             EMP.CCOSTO = "C1";
         },
         0,
         "centro",
         false},
        {"two rows read one attribute",
         {{"0001", "CC", "C2", "Valor", "dos"}, {"0001", "CC", "c1", "Valor", "uno"}},
         [] { EMP.CCOSTO = "c1"; },
         0,
         "uno",
         false},
        {"rows reading many attributes, the last one matching",
         {{"0001", "AR", "A9", "Valor", "area"},
          {"0001", "BS", "B9", "Valor", "banco"},
          {"0001", "CC", "C9", "Valor", "centro"},
          {"0001", "CT", "T9", "Valor", "contrato"},
          {"0001", "DE", "D9", "Valor", "departamento"},
          {"0001", "DV", "V9", "Valor", "division"},
          {"0001", "EM", "E002", "Valor", "otro"},
          {"0001", "GR", "g1", "Valor", "grupo"}},
         [] {
             // The rows are tried as AR, BS, CC, CT, DE, DV, EM, GR. Area A1 is not A9, centre C1
             // is not C9, department D1 is not D9, the employee is not E002, and bank, contract
             // and division are blank. Only the last row matches, "g1" against "G1", so the answer
             // depends on seven misses being read correctly first.
             EMP.AREA = "A1";
             EMP.CCOSTO = "C1";
             EMP.DPTO = "D1";
             EMP.GRUPO = "G1";
         },
         0,
         "grupo",
         false},
        {"a missing obligatory variable warns", {}, nullptr, 1, "", true},
        {"rows that do not apply do not warn",
         {{"0001", "EM", "E777", "Valor", "x"}},
         nullptr,
         1,
         "",
         false},
    };
    // Set once for all the cases, since rules empties CVR and does not touch the parameters in
    // VSV. Without it the case that expects a warning would stay silent.
    param("ActivarCVROBL", "S");
    const std::string warning =
        " Para el Concepto 0001 La Variable Valor No esta Definida  !! DEBE DEFINIRLA !!";
    for (const auto& c : cases) {
        rules(c.rows);
        // Route 0 asks the table and route 1 the cache, through lookup; route 2 asks a loaded
        // cache twice inside one employee's computation.
        for (int route = 0; route < 3; ++route) {
            SCOPED_TRACE(std::string(c.name) + " / " +
                         (route == 2 ? "kept" : route_name(kRoutes[route])));
            employee("E001");
            if (c.setup) c.setup();
            // The trace grows through the whole test, so its length is noted here and just the
            // lines added after it are compared. Otherwise warnings from earlier cases and routes
            // would be counted again.
            const std::size_t before = trace().size();
            std::size_t asked = 1;
            if (route < 2) {
                EXPECT_EQ(lookup(kRoutes[route], "Valor", c.warn), c.expected);
            } else {
                // The cache is loaded once, before the scope opens, and VARCPTGEN is called
                // directly. Going through lookup would load it again between the two asks, and the
                // second would then no longer be given from what the first one kept.
                use(Route::Cache);
                employee_reads::Scope computation;
                asked = 2;
                EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor", c.warn), c.expected);
                EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor", c.warn), c.expected);
            }
            const auto lines = trace();
            const std::vector<std::string> added(lines.begin() + static_cast<long>(before),
                                                 lines.end());
            // A warned case expects one line per ask: one for the first two routes and two for the
            // third. A kept "not found" answer must thus repeat its warning and not swallow it.
            EXPECT_EQ(added, c.warned ? std::vector<std::string>(asked, warning)
                                      : std::vector<std::string>{});
        }
    }
    EXPECT_EQ(ui_->events.size(), 0u);
}

// Each code is tested with a matching and a non-matching value of the one attribute it should
// read, on both routes. The codes NM and BS, which join two attributes, are covered by the rule
// cases above.
TEST_F(ConceptVarsTest, EveryRelationCodeReadsItsOwnAttribute) {
    struct Attr {
        const char* code;
        std::function<void(std::string_view)> set;
    };
    const std::vector<Attr> attrs = {
        {"TN", [](std::string_view v) { EMP.TIPO_NOM = v; }},
        {"CN", [](std::string_view v) { EMP.CLASE_NOM = v; }},
        {"RL", [](std::string_view v) { EMP.REL_LABORAL = v; }},
        {"RS", [](std::string_view v) { EMP.REL_SINDICAL = v; }},
        {"CT", [](std::string_view v) { EMP.TP_CONTR = v; }},
        {"MT", [](std::string_view v) { LQE.MOT_RETIRO = v; }},
        {"HO", [](std::string_view v) { EMP.HORARIO = v; }},
        {"AR", [](std::string_view v) { EMP.AREA = v; }},
        {"DE", [](std::string_view v) { EMP.DPTO = v; }},
        {"OF", [](std::string_view v) { EMP.OFICIO = v; }},
        {"CC", [](std::string_view v) { EMP.CCOSTO = v; }},
        {"UB", [](std::string_view v) { EMP.UBICACION = v; }},
        {"GR", [](std::string_view v) { EMP.GRUPO = v; }},
        {"SG", [](std::string_view v) { EMP.SUBGRUPO = v; }},
        {"SC", [](std::string_view v) { EMP.SECCION = v; }},
        {"NV", [](std::string_view v) { EMP.NIVEL = v; }},
        {"SU", [](std::string_view v) { EMP.SUC_CIA = v; }},
        {"CL", [](std::string_view v) { EMP.CLASE_VAC = v; }},
        {"CE", [](std::string_view v) { EMP.CLASE_EMP = v; }},
        {"EM", [](std::string_view v) { EMP.EMPLEADO = v; }},
        {"DV", [](std::string_view v) { EMP.DIVISION = v; }},
        {"SD", [](std::string_view v) { EMP.SUBDIVISION = v; }},
        {"PR", [](std::string_view v) { EMP.PROYECTO = v; }},
        {"PD", [](std::string_view v) { EMP.PRODUCTO = v; }},
        {"TC", [](std::string_view v) { EMP.TIPO_COTIZANTE = v; }},
        {"TU", [](std::string_view v) { EMP.TURNO = v; }},
    };
    for (const auto& a : attrs) {
        rules({{"0001", a.code, "Q9", "Valor", "si"}});
        for (Route r : kRoutes) {
            SCOPED_TRACE(std::string(a.code) + " / " + route_name(r));
            // Only the attribute the code names is set: reading any other one finds blank.
            EMP.clear();
            LQE.clear();
            // The attribute is in lower case and the row's argument is "Q9", so this also checks
            // that case is ignored for every attribute.
            a.set("q9");
            EXPECT_EQ(lookup(r, "Valor"), "si");
            EMP.clear();
            LQE.clear();
            // The counterpart that gives the first check its meaning. A code the lookup does not
            // know matches any employee, so a missing code would still answer "si" for "q9"; only
            // the blank for "Q8" shows that the attribute was really compared.
            a.set("Q8");
            EXPECT_EQ(lookup(r, "Valor"), "");
        }
    }
}

TEST_F(ConceptVarsTest, RelationAndArgumentPassedChangeNothing) {
    rules({{"0001", "TN", "01", "Valor", "tipo"}, {"0001", "EM", "E009", "Valor", "otro"}});
    for (Route r : kRoutes) {
        SCOPED_TRACE(route_name(r));
        use(r);
        // The pair EM and E009 names an existing row exactly, and still the answer is the TN row
        // that fits the employee. The first element spells out the pair type, which the braced
        // ones after it take over.
        for (auto [rel, arg] : {std::pair{"No", "No"}, {"EM", "E009"}, {"TN", "02"}, {"", ""}}) {
            EXPECT_EQ(VARCPTGEN("0001", rel, arg, "Valor"), "tipo") << rel << "/" << arg;
        }
    }
}

// ---- The group test -------------------------------------------------------------------

class ConceptVarsGroups : public ConceptVarsTest {
  protected:
    // Makes E001 a member of SINDICATO with the datum SINTRA. E002 gets no membership, so the
    // tests use it as the employee outside the group.
    void SetUp() override {
        ConceptVarsTest::SetUp();
        ASSERT_TRUE(demo::put_grouping_member("E001", "SINDICATO", "SINTRA"));
    }
};

// The ending of the variable's name chooses the test: plain names want a member, %E% wants a
// non-member, and %D% also compares the membership's datum with the row's value. In the last case
// the exclusion looks for datum OTRO; E001 has SINTRA, so nothing excludes it and the value "OTRO"
// counts. The endings are part of the stored name and are asked for with it.
TEST_F(ConceptVarsGroups, MembershipDecidesWhetherTheValueCounts) {
    struct Case {
        const char* variable;
        const char* value;
        const char* employee;
        const char* expected;
    } cases[] = {
        {"Cuota", "S", "E001", "S"},               // includes: a member
        {"Cuota", "S", "E002", ""},                // includes: not a member
        {"Cuota%E%", "S", "E001", ""},             // excludes: a member
        {"Cuota%E%", "S", "E002", "S"},            // excludes: not a member
        {"Cuota%D%", "SINTRA", "E001", "SINTRA"},  // the membership's datum must match
        {"Cuota%D%", "OTRO", "E001", ""},
        {"Cuota%E%%D%", "OTRO", "E001", "OTRO"},  // excluded only with that datum
    };
    for (const auto& c : cases) {
        rules({{"0001", "OG", "SINDICATO", c.variable, c.value}});
        for (Route r : kRoutes) {
            SCOPED_TRACE(std::string(c.variable) + " " + c.value + " " + c.employee + " / " +
                         route_name(r));
            employee(c.employee);
            EXPECT_EQ(lookup(r, c.variable), c.expected);
        }
    }
    EXPECT_TRUE(trace().empty());  // without warn the test writes nothing
    // The membership query runs on OGR in the middle of a lookup, and the lookup has to close it
    // again whether the row counted or not.
    EXPECT_FALSE(OGR.is_open());
}

TEST_F(ConceptVarsGroups, AValueThatDoesNotCountLetsTheNextRowDecide) {
    rules({{"0001", "OG", "SINDICATO", "Cuota%E%", "no afiliado"},
           {"0001", "ZZ", "", "Cuota%E%", "todos"}});
    for (Route r : kRoutes) {
        SCOPED_TRACE(route_name(r));
        employee("E001");
        EXPECT_EQ(lookup(r, "Cuota%E%"), "todos");
        employee("E002");
        EXPECT_EQ(lookup(r, "Cuota%E%"), "no afiliado");
    }
}

TEST_F(ConceptVarsGroups, WarnTracesTheTestAndItsOutcome) {
    rules({{"0001", "OG", "SINDICATO", "Cuota", "S"},
           {"0001", "OG", "SINDICATO", "Cuota%D%", "SINTRA"}});
    employee("E001");
    EXPECT_EQ(lookup(Route::Table, "Cuota", 1), "S");
    employee("E002");
    EXPECT_EQ(lookup(Route::Table, "Cuota", 1), "");
    employee("E001");
    EXPECT_EQ(lookup(Route::Table, "Cuota%D%", 1), "SINTRA");
    // A membership that is found gives two lines, with Error# 0 and then the outcome; one that is
    // not found gives a single line with Error# 1. The three lookups thus make 2 + 1 + 2 = 5
    // lines. The outcome line says S even for the %D% row, whose returned value is SINTRA: it
    // traces that the value counts and not the value itself.
    const std::vector<std::string> expected = {
        " loc:CvrArgumento SINDICATO loc:tpdato  Error# 0 CvrVariable Cuota",
        " Loc:DatCVR S",
        " loc:CvrArgumento SINDICATO loc:tpdato  Error# 1 CvrVariable Cuota",
        " loc:CvrArgumento SINDICATO loc:tpdato D Error# 0 CvrVariable Cuota%D%",
        " Loc:DatCVR S",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(ConceptVarsGroups, AFailingGroupStatementStopsWithTheStatementEvenUnderTheWebHost) {
    rules({{"0001", "OG", "SINDICATO", "Cuota", "S"}});
    // Renaming the column makes the membership query fail while the search in CVR still works, so
    // the failure arises inside the group test.
    exec("ALTER TABLE OGR RENAME COLUMN AGRUPACION TO AGRUPACION_X");
    const std::string stmt =
        "SELECT * FROM OGR  WHERE  OGR.OFICIO      = 'E001' AND  OGR.AGRUPACION  = 'SINDICATO'";
    // Both hosts must give the same stop. This differs from a failing search of CVR, which under
    // the web host becomes a trace line.
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "web host" : "interactive");
        set_web_host(web);
        ui_->events.clear();
        // Emptied for each host together with the events, so that the second round cannot pass on
        // the statement the first one left behind.
        rt::set_clipboard("");
        EXPECT_EQ(lookup(Route::Table, "Cuota"), "");
        ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
        const std::string& text = ui_->events[0].text;
        EXPECT_NE(text.find(" OGR "), std::string::npos) << text;
        // The stop's text has to end with the complete statement, and the clipboard must hold that
        // statement alone, without the words before it.
        EXPECT_EQ(text.substr(text.size() - stmt.size()), stmt);
        EXPECT_EQ(rt::clipboard(), stmt);
    }
    EXPECT_TRUE(trace().empty());
}

// ---- Missing variables and failures ------------------------------------------------------

TEST_F(ConceptVarsTest, MissingVariableIsWarnedOnlyWhenAskedAndActivated) {
    const std::string line =
        " Para el Concepto 0001 La Variable NoExiste No esta Definida  !! DEBE DEFINIRLA !!";
    // A warning takes three things at once: the caller asks with warn, the parameter holds S in
    // either case, and the variable has no row for the concept. Each of the silent cases takes
    // away one of them.
    struct Case {
        const char* name;
        const char* activar;  // null: the parameter does not exist yet
        std::uint8_t warn;
        std::vector<ConceptVariableRow> rows;
        bool warned;
    } cases[] = {
        {"lower-case s", "s", 1, {}, true},
        {"S", "S", 1, {}, true},
        {"N", "N", 1, {}, false},
        {"parameter missing: created with N", nullptr, 1, {}, false},
        {"no warn", "S", 0, {}, false},
        {"rows exist but none applies", "S", 1, {{"0001", "EM", "E777", "NoExiste", "x"}}, false},
    };
    for (const auto& c : cases) {
        for (Route r : kRoutes) {
            SCOPED_TRACE(std::string(c.name) + " / " + route_name(r));
            // Done for each route and not once per case, because a lookup that finds the parameter
            // missing creates it. The second route of that case would otherwise find a row with N
            // and no longer test the missing parameter.
            exec("DELETE FROM VSV");
            if (c.activar) param("ActivarCVROBL", c.activar);
            rules(c.rows);
            std::size_t before = trace().size();
            EXPECT_EQ(lookup(r, "NoExiste", c.warn), "");
            auto lines = trace();
            std::vector<std::string> added(lines.begin() + static_cast<long>(before), lines.end());
            EXPECT_EQ(added,
                      c.warned ? std::vector<std::string>{line} : std::vector<std::string>{});
        }
    }
    // The parameter that was missing was created with its default.
    exec("DELETE FROM VSV");
    // With no rows for concept 0001 and warn set, the lookup has to consult the parameter, which
    // was just deleted. Exactly one row with the value N must then exist.
    rules({});
    lookup(Route::Table, "NoExiste", 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'ActivarCVROBL' AND DATO = 'N'"),
              1);
}

TEST_F(ConceptVarsTest, AFailingSearchIsOneTraceLineUnderTheWebHostAndAStopElsewhere) {
    rules({{"0001", "NO", "NO", "Valor", "uno"}});
    // The lookup names VARIABLE_ in its condition, so after the rename its own search statement
    // fails.
    exec("ALTER TABLE CVR RENAME COLUMN VARIABLE_ TO VARIABLE_X");

    set_web_host(true);
    EXPECT_EQ(lookup(Route::Table, "Valor"), "");
    auto lines = trace();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(" error ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("CVR.VARIABLE_ = 'Valor'"), std::string::npos) << lines[0];
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);
    EXPECT_EQ(rt::failure_count(), 1);  // traced, and still counted as a failure

    // The same failure outside the web host becomes a stop. The trace stays at the one line from
    // before, showing that a failure is reported in one place or the other, while the failure
    // count rises from 1 to 2 in both.
    set_web_host(false);
    EXPECT_EQ(lookup(Route::Table, "Valor"), "");
    EXPECT_EQ(trace().size(), 1u);
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_NE(ui_->events[0].text.find(
                  " Select * from CVR  WHERE  CVR.CONCEPTO = '0001' AND  CVR.VARIABLE_ = 'Valor'"
                  " ORDER BY CVR.RELACION,CVR.ARGUMENTO"),
              std::string::npos)
        << ui_->events[0].text;
    EXPECT_EQ(rt::failure_count(), 2);
    // A failing statement must not leave the table open behind it.
    EXPECT_FALSE(CVR.is_open());
}

TEST_F(ConceptVarsTest, AQuoteInTheVariableIsAValueNotSql) {
    rules({{"0001", "NO", "NO", "Valor", "uno"}, {"0001", "NO", "NO", "O'Brien", "comilla"}});
    EXPECT_EQ(lookup(Route::Table, "O'Brien"), "comilla");
    // Joined into the statement as it stands, this text would end the quoted name and add a
    // condition that holds for every row, and "uno" could come back. A blank answer shows that the
    // whole text was compared as a variable name.
    EXPECT_EQ(lookup(Route::Table, "x' OR '1'='1"), "");
    EXPECT_EQ(ui_->events.size(), 0u);
}

TEST_F(ConceptVarsTest, TablesOpenedByTheLookupAreClosedAndOthersLeftOpen) {
    rules({{"0001", "NO", "NO", "Valor", "uno"}});
    EXPECT_EQ(lookup(Route::Table, "Valor"), "uno");
    EXPECT_FALSE(CVR.is_open());
    // A table its caller already had open must still be open after the lookup, while one the
    // lookup opened itself is closed again, as the check before this one shows.
    ASSERT_TRUE(CVR.open());
    EXPECT_EQ(lookup(Route::Table, "Valor"), "uno");
    EXPECT_TRUE(CVR.is_open());
    CVR.close();
}

// ---- The exact lookup -----------------------------------------------------------------

TEST_F(ConceptVarsTest, ExactLookupFindsOnlyThatRowInAnyCase) {
    // Two rows of one variable that differ in relation and argument, with different values, so the
    // answer tells which of them was found.
    rules({{"0001", "TN", "01", "Debug", "1"}, {"0001", "NO", "NO", "Debug", "0"}});
    for (Route r : kRoutes) {
        SCOPED_TRACE(route_name(r));
        use(r);
        EXPECT_EQ(O_VARCPT("0001", "tn", "01 ", "debug"), "1");
        EXPECT_EQ(O_VARCPT("0001", "No", "No", "Debug"), "0");
        // There is no TN 02 row, and the exact lookup does not fall back on the NO row as the rule
        // search would.
        EXPECT_EQ(O_VARCPT("0001", "TN", "02", "Debug"), "");
        // The relation decides nothing here: no employee is looked at.
        employee("E002");
        // With payroll type 02 the rule search would pass over the TN 01 row. The exact lookup
        // still returns it, since it compares the key passed and not the employee.
        EMP.TIPO_NOM = "02";
        EXPECT_EQ(O_VARCPT("0001", "TN", "01", "Debug"), "1");
    }
}

TEST_F(ConceptVarsTest, ExactLookupCreatesTheMissingRowOnlyWhenAskedToCreate) {
    // The parameter has to say "crear", in any case and with trailing blanks allowed. A plain S,
    // which is enough to activate the warnings, does not permit creation.
    struct Case {
        const char* crear;  // null: the parameter does not exist yet
        bool created;
    } cases[] = {{"Crear", true}, {"crear ", true}, {"CREAR", true},
                 {"S", false},    {"N", false},     {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crear ? c.crear : "(missing)");
        exec("DELETE FROM VSV");
        rules({});
        if (c.crear) param("CrearCVR", c.crear);
        // The answer is blank whether or not a row is created, so creation can be seen only by
        // counting in the table.
        EXPECT_EQ(O_VARCPT("0001 ", "tn", "x01 ", "nueva "), "");
        EXPECT_EQ(count("SELECT COUNT(*) FROM CVR WHERE CONCEPTO = '0001'"), c.created ? 1 : 0);
        if (c.created) {
            // The key as upper-cased, clipped text; everything else empty.
            ASSERT_TRUE(CVR.open());
            ASSERT_TRUE(CVR.send_sql("SELECT * FROM CVR WHERE CONCEPTO = '0001'"));
            ASSERT_TRUE(CVR.next());
            EXPECT_EQ(CVR.RELACION.str(), "TN");
            EXPECT_EQ(CVR.ARGUMENTO.clip(), "X01");
            EXPECT_EQ(CVR.VARIABLE_.clip(), "NUEVA");
            EXPECT_TRUE(CVR.DATO.blank());
            EXPECT_TRUE(CVR.TP_VARIABLE.blank());
            CVR.close();
            // The row now exists: a second call finds it and adds nothing.
            EXPECT_EQ(O_VARCPT("0001", "TN", "X01", "NUEVA"), "");
            EXPECT_EQ(count("SELECT COUNT(*) FROM CVR WHERE CONCEPTO = '0001'"), 1);
        }
    }
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(ui_->events.size(), 0u);
}

TEST_F(ConceptVarsTest, ExactLookupWarnsOfAMissingRowWhenActivated) {
    rules({});
    // The creation parameter is not set here, so the row stays missing and both calls reach the
    // same situation; one asks for a warning and the other does not. The line shows the key as the
    // caller typed it, "nueva" and "tn", not in upper case.
    param("ActivarCVROBL", "s");
    EXPECT_EQ(O_VARCPT("0001", "tn", "x01", "nueva", 1), "");
    EXPECT_EQ(O_VARCPT("0001", "tn", "x01", "nueva", 0), "");
    EXPECT_EQ(trace(), std::vector<std::string>{
                           "Variable nueva No definida|Relación: tn Argumento: x01 Concepto 0001"});
}

TEST_F(ConceptVarsTest, ExactLookupInTheCacheNeitherWarnsNorCreates) {
    rules({{"0001", "NO", "NO", "Debug", "1"}});
    param("ActivarCVROBL", "S");
    param("CrearCVR", "Crear");
    // Both parameters are set, and with the table read this call would warn and create the row.
    // With the cache loaded it must do neither, which the unchanged row count and the empty trace
    // confirm.
    use(Route::Cache);
    long cvr_rows = count("SELECT COUNT(*) FROM CVR");
    EXPECT_EQ(O_VARCPT("0001", "TN", "01", "Nueva", 1), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CVR"), cvr_rows);
    EXPECT_TRUE(trace().empty());
}

TEST_F(ConceptVarsTest, AFailedCreationStopsWithItsOwnWords) {
    rules({});
    param("CrearCVR", "Crear");
    // Has to come after rules, whose own insert of the 9999 row would be refused too.
    ASSERT_TRUE(testkit::refuse_writes("CVR", "INSERT", "cerrado"));
    EXPECT_EQ(O_VARCPT("0001", "NO", "NO", "Nueva"), "");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(ui_->events[0].text.rfind(" INSERT CVR ", 0), 0u) << ui_->events[0].text;
    // The driver's reason has to follow the fixed words, so the text must be longer than the
    // prefix.
    EXPECT_GT(ui_->events[0].text.size(), std::string(" INSERT CVR ").size());
}

TEST_F(ConceptVarsTest, ExactLookupLeavesTheCacheGivingTheSameAnswers) {
    // The exact lookup re-sorts the cache; the rule walk must still see each concept's
    // rows in relation-then-argument order afterwards.
    rules({{"0001", "TN", "01", "Valor", "tipo"},
           {"0001", "EM", "E001", "Valor", ""},
           {"0001", "NO", "NO", "Valor", "general"},
           {"0002", "NO", "NO", "Valor", "dos"},
           {"0001", "AR", "A1", "Otra", "area"}});
    // Loaded once, with no reload between the calls, so the rule searches below run on the cache
    // exactly as the exact lookup left it.
    use(Route::Cache);
    EXPECT_EQ(O_VARCPT("0002", "NO", "NO", "Valor"), "dos");
    // In the right order the blank EM row is skipped and NO gives "general" before TN is reached.
    // If the rows stayed in another order, the TN row could answer "tipo", as it matches this
    // employee too.
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "general");
    EXPECT_EQ(VARCPTGEN("0002", "No", "No", "Valor"), "dos");
    EMP.AREA = "A1";
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Otra"), "area");
}

TEST_F(ConceptVarsTest, OneEmployeesComputationKeepsWhatFollowsFromItsAttributes) {
    rules({{"0001", "AR", "A1", "Valor", "area"},
           {"0001", "EM", "E002", "Valor", "segundo"},
           {"0001", "NO", "NO", "Valor", "general"},
           {"0001", "NO", "NO", "Otra", "otra"}});
    param("ActivarCVROBL", "S");
    use(Route::Cache);
    {
        // Answers are kept while this object lives. The first ask searches the cache, and the
        // second is given from what was kept.
        employee_reads::Scope computation;
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "general");
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "general");
        // An attribute a row reads, changed inside the computation, is read again.
        EMP.AREA = "A1";
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "area");
        EMP.AREA = "A2";
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "general");
        // Another code of the employee finds its own rows of relation EM.
        employee("E002");
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "segundo");
        employee("E001");
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "general");
        // A variable the concept lacks warns each time it is asked for.
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Falta", 1), "");
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Falta", 1), "");
        // The two asks for the missing variable must leave two lines: keeping the answer does not
        // silence the warning.
        EXPECT_EQ(trace_count("La Variable Falta No esta Definida"), 2);
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Otra"), "otra");
    }
    // A cache loaded again is searched again, in a scope or not.
    rules({{"0001", "NO", "NO", "Otra", "nueva"}});
    use(Route::Cache);
    employee_reads::Scope next;
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Otra"), "nueva");
}

// An answer that read nothing of the employee holds for every employee and every later ask,
// warning each time when it found no row; an answer that read an attribute is read again
// whenever the attribute changes, however often it was given before; a cache loaded again is
// searched again.
TEST_F(ConceptVarsTest, AnAnswerThatReadNothingOfTheEmployeeHoldsUntilTheCacheIsLoadedAgain) {
    rules({{"0001", "NO", "NO", "Valor", "general"},
           {"0001", "AR", "A1", "Otra", "area"},
           {"0001", "NO", "NO", "Otra", "otra"}});
    param("ActivarCVROBL", "S");
    use(Route::Cache);
    {
        employee_reads::Scope computation;
        for (int round = 0; round < 4; ++round) {
            // Must come before the area is assigned, because employee blanks EMP. Rounds 0 and 1
            // repeat the same state, round 2 changes the area to A1 and round 3 changes the
            // employee with the area back at A2.
            if (round == 3) employee("E002");
            EMP.AREA = round == 2 ? "A1" : "A2";
            EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "general") << round;
            EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Otra"), round == 2 ? "area" : "otra") << round;
            EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Falta", 1), "") << round;
        }
        EXPECT_EQ(trace_count("La Variable Falta No esta Definida"), 4);
    }
    rules({{"0001", "NO", "NO", "Valor", "nuevo"}});
    use(Route::Cache);
    employee_reads::Scope next;
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "nuevo");
    // The new rows no longer include this variable, so an answer kept from the earlier cache would
    // show here as "area" or "otra".
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Otra"), "");
}

// A procedure's switches kept per concept give what VARCPTGEN gives at that moment, whatever
// the concept, the route, the scope and the employee's attributes: a switch that reads an
// attribute is read again when it changes, two concepts keep their own answers, and a cache
// loaded again with other values is searched again.
TEST_F(ConceptVarsTest, SwitchesKeptPerConceptAnswerAsTheSearchDoes) {
    const std::vector<ConceptVariableRow> first = {{"0001", "NO", "NO", "Fijo", "uno"},
                                                   {"0001", "AR", "A1", "PorArea", "area"},
                                                   {"0001", "NO", "NO", "PorArea", "general"},
                                                   {"0002", "NO", "NO", "Fijo", "dos"},
                                                   {"0002", "EM", "E002", "PorArea", "segundo"}};
    const std::vector<ConceptVariableRow> second = {{"0001", "NO", "NO", "Fijo", "nuevo"},
                                                    {"0002", "NO", "NO", "PorArea", "otro"}};
    const char* variables[] = {"Fijo", "PorArea", "Falta"};
    // The switches are asked for by position, so this list and the array above must hold the same
    // names in the same order. One object serves the whole test, across routes, loads and
    // employees, so anything it keeps too long shows up as a wrong answer.
    ConceptSwitches switches({"Fijo", "PorArea", "Falta"});
    auto check_all = [&](const std::string& when) {
        // Concept 0003 has no rows in either set, which checks that a blank answer is kept and
        // given correctly as well.
        for (const char* concept_code : {"0001", "0002", "0003"}) {
            for (std::size_t i = 0; i < std::size(variables); ++i) {
                // The expected value is asked for at this moment from VARCPTGEN, not written down,
                // so the switch is compared with what the search gives in the present state.
                const std::string want = VARCPTGEN(concept_code, "No", "No", variables[i]);
                EXPECT_EQ(switches.value(concept_code, i), want)
                    << when << " " << concept_code << " " << variables[i];
                // Asked again at once, from what was kept.
                EXPECT_EQ(switches.value(concept_code, i), want)
                    << when << " " << concept_code << " " << variables[i];
            }
        }
    };
    for (Route r : kRoutes) {
        rules(first);
        use(r);
        employee("E001");
        check_all(std::string(route_name(r)) + " fuera del empleado");
        {
            employee_reads::Scope computation;
            for (int round = 0; round < 4; ++round) {
                if (round == 3) employee("E002");
                EMP.AREA = round == 1 ? "A1" : "A2";
                check_all(std::string(route_name(r)) + " vuelta " + std::to_string(round));
            }
        }
        // The rows are changed after the computation's scope has closed. Fijo changes its value
        // and PorArea moves from concept 0001 to 0002, so both an outdated value and an outdated
        // blank would be noticed.
        rules(second);
        use(r);
        employee_reads::Scope next;
        check_all(std::string(route_name(r)) + " cargada de nuevo");
        EXPECT_EQ(switches.value("0001", 0), "nuevo") << route_name(r);
    }
}

TEST_F(ConceptVarsTest, KeptAnswersTellApartPairsThatDifferInOneByteOrWhereTheyDivide) {
    // Variables of each length up to the field's 20, in pairs that differ in one byte only
    // (the middle one, or the first or last); a concept and variable that divide the same
    // bytes elsewhere; and enough pairs for the kept matches to grow their table.
    struct Asked {
        std::string concept_code, variable, value;
    };
    std::vector<Asked> asked;
    std::vector<ConceptVariableRow> rows;
    // Writes the row and the expected answer together, so the two lists cannot drift apart. Each
    // pair gets a value of its own, which lets a mix-up of two pairs show in the answer.
    auto add = [&](std::string concept_code, std::string variable, std::string value) {
        rows.push_back({concept_code, "NO", "NO", variable, value});
        asked.push_back({concept_code, variable, value});
    };
    for (std::size_t n = 1; n <= 20; ++n) {
        const std::string base(n, 'A');
        // The set drops positions that coincide in short names: length 1 gives only 0, length 2
        // gives 0 and 1, and length 20 gives 0, 10 and 19.
        for (std::size_t at : std::set<std::size_t>{0, n / 2, n - 1}) {
            std::string v = base;
            v[at] = 'B';
            add("0001", v, "v" + std::to_string(n) + "-" + std::to_string(at));
        }
        add("0001", base, "v" + std::to_string(n));
    }
    // Run together, "000" and "1A" give the same bytes as "0001" and "A", a pair added above with
    // the value "v1". Only where the bytes divide tells the two apart.
    add("000", "1A", "corto");
    add("0001", "A1", "largo");
    for (int i = 0; i < 300; ++i) add("0002", "VAR" + std::to_string(i), "n" + std::to_string(i));
    rules(rows);
    use(Route::Cache);
    {
        employee_reads::Scope computation;
        // The first round searches each pair and the second asks them all again, after every other
        // pair has been kept as well.
        for (int round = 0; round < 2; ++round) {
            for (const Asked& a : asked) {
                EXPECT_EQ(VARCPTGEN(a.concept_code, "No", "No", a.variable), a.value)
                    << a.concept_code << "/" << a.variable << " round " << round;
            }
        }
        // The same pair asked in another case or with trailing blanks finds the same row.
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "aaaaaaaaaaaaaaaaaaaa"), "v20");
        EXPECT_EQ(VARCPTGEN("0001 ", "No", "No", "A1   "), "largo");
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", ""), "");
    }
}

// Kept answers of every length a value can have (a few bytes, the 16 kept beside the pair,
// one more, the field's 20 characters, 20 characters of two bytes each), asked in orders
// that change from one round to the next: each ask gives its own pair's value.
TEST_F(ConceptVarsTest, KeptAnswersHoldForAnyLengthOfValueAndAnyOrderOfAsking) {
    // Each variable has a value of a different length. "Acentos" has 20 characters but 40 bytes in
    // UTF-8, so a length counted in characters would cut it short, and "Vacio" has a row whose
    // value is blank.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Corto", "S"},
        {"Dieciseis", "1234567890123456"},
        {"Diecisiete", "12345678901234567"},
        {"Veinte", "12345678901234567890"},
        {"Acentos", "ññññññññññññññññññññ"},
        {"Vacio", ""}};
    std::vector<ConceptVariableRow> rows;
    for (const auto& [variable, value] : values)
        rows.push_back({"0003", "NO", "NO", variable, value});
    rules(rows);
    use(Route::Cache);
    // Positions in the list of values. The first order comes back after a different one, some
    // orders skip or repeat entries and one runs backwards, so an answer guessed from what was
    // asked last time would often be the wrong one.
    const std::vector<std::vector<std::size_t>> orders = {
        {0, 1, 2, 3, 4, 5}, {0, 2, 1, 3, 5, 4}, {0, 1, 2, 3, 4, 5}, {0, 3},
        {5, 4, 3, 2, 1, 0}, {0, 2, 1, 3, 5, 4}, {0, 1, 0, 1, 2}};
    // Each round opens a new scope over the same loaded cache, as a run does when it goes from one
    // employee to the next.
    for (int employee_round = 0; employee_round < 3; ++employee_round) {
        employee_reads::Scope computation;
        for (std::size_t o = 0; o < orders.size(); ++o) {
            for (std::size_t i : orders[o]) {
                EXPECT_EQ(VARCPTGEN("0003", "No", "No", values[i].first), values[i].second)
                    << values[i].first << " order " << o << " round " << employee_round;
            }
        }
    }
}

// Two concepts with a variable of the same name keep their own answers, asked in turns,
// one settled and the other read from the employee, by VARCPTGEN and by a procedure's
// switches alike; the concept without the variable warns at each ask that warns.
TEST_F(ConceptVarsTest, TwoConceptsSharingANameKeepTheirOwnAnswers) {
    rules({{"0001", "NO", "NO", "Tope", "uno"},
           {"0002", "AR", "A1", "Tope", "area"},
           {"0002", "NO", "NO", "Tope", "dos"},
           {"0003", "NO", "NO", "Otra", "tres"}});
    param("ActivarCVROBL", "S");
    use(Route::Cache);
    // Asked side by side with VARCPTGEN for the same single name, so both ways of keeping answers
    // have to hold the concepts apart.
    ConceptSwitches switches({"Tope"});
    struct Ask {
        const char* concept_code;
        const char* area;
        const char* expected;
    };
    // The area changes between the asks although only concept 0002 reads it. Concept 0001 has to
    // stay at "uno" for A1 and A2 alike, and 0002 has to move between "dos" and "area".
    const Ask asks[] = {{"0001", "A2", "uno"},  {"0002", "A2", "dos"}, {"0001", "A1", "uno"},
                        {"0002", "A1", "area"}, {"0003", "A1", ""},    {"0002", "A2", "dos"},
                        {"0002", "A1", "area"}, {"0001", "A2", "uno"}, {"0003", "A2", ""}};
    employee_reads::Scope computation;
    for (int round = 0; round < 2; ++round) {
        for (const Ask& a : asks) {
            EMP.AREA = a.area;
            EXPECT_EQ(VARCPTGEN(a.concept_code, "No", "No", "Tope", 1), a.expected)
                << a.concept_code << " " << a.area << " round " << round;
            EXPECT_EQ(switches.value(a.concept_code, 0), a.expected)
                << a.concept_code << " " << a.area << " round " << round;
        }
    }
    // Concept 0003 is asked twice per round for two rounds, which makes four lines. They all come
    // from VARCPTGEN with warn set; the switches ask for the same value and add none.
    EXPECT_EQ(trace_count("Para el Concepto 0003 La Variable Tope No esta Definida"), 4);
    EXPECT_EQ(trace_count("Para el Concepto 0001 La Variable Tope"), 0);
    EXPECT_EQ(trace_count("Para el Concepto 0002 La Variable Tope"), 0);
}

// A variable changed in the table between two runs of one process (each run loading the
// cache and emptying it at its end) is read again by the second run, whatever the first
// kept: a new value, a rule that now reads the employee, a row removed.
TEST_F(ConceptVarsTest, AVariableChangedBetweenTwoRunsIsReadAgainByTheNextRun) {
    struct Change {
        const char* name;
        std::vector<ConceptVariableRow> first, second;
        const char* second_answer;
    };
    const std::vector<Change> changes = {
        {"value",
         {{"0001", "NO", "NO", "Tope", "uno"}},
         {{"0001", "NO", "NO", "Tope", "dos"}},
         "dos"},
        {"rule",
         {{"0001", "NO", "NO", "Tope", "uno"}},
         {{"0001", "AR", "A1", "Tope", "area"}, {"0001", "NO", "NO", "Tope", "uno"}},
         "area"},
        {"removed", {{"0001", "NO", "NO", "Tope", "uno"}}, {{"0001", "NO", "NO", "Otra", "x"}}, ""},
    };
    for (const Change& c : changes) {
        employee("E001");
        EMP.AREA = "A1";
        rules(c.first);
        {
            // Declared before the computation, so it is destroyed after it: the employee's scope
            // ends first and the cache is emptied last.
            ConceptVariablesForRun run;
            employee_reads::Scope computation;
            EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Tope"), "uno") << c.name;
            EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Tope"), "uno") << c.name;
        }
        // Checks that the end of the first run emptied the cache, so what the second run gives
        // comes from its own load.
        EXPECT_EQ(GLO.QCVR.records(), 0) << c.name;
        rules(c.second);
        ConceptVariablesForRun run;
        employee_reads::Scope computation;
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Tope"), c.second_answer) << c.name;
    }
}

// A run of the desk starts from a copy of the process's index of the cache: a cache it
// loads whose entries stand where another run's stood, as many of them, is still a cache
// of its own, and what was kept for the other is not given for it.
TEST_F(ConceptVarsTest, ARunStartingFromTheProcesssIndexDoesNotTakeAnotherRunsAnswers) {
    rules({{"0001", "NO", "NO", "Tope", "uno"}});
    // A copy taken before the first run, put back further down, stands for a second run that
    // starts from the process's index and not from what the first run left.
    const conceptvars::IndexedCache process = conceptvars::indexed_cache;
    {
        ConceptVariablesForRun run;
        employee_reads::Scope computation;
        EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Tope"), "uno");
    }
    // Again one row for concept 0001 beside the 9999 row, so both runs load two entries. The count
    // cannot tell the two caches apart, and "uno" here would mean the first run's answer was given
    // for the second.
    rules({{"0001", "NO", "NO", "Tope", "dos"}});
    conceptvars::indexed_cache = process;
    ConceptVariablesForRun run;
    employee_reads::Scope computation;
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Tope"), "dos");
}

// ---- Agreement variables -------------------------------------------------------------

class ConceptVarsAgreement : public ConceptVarsTest {
  protected:
    // Empties the agreement table and writes the rows under agreement CONV1. The concept-variable
    // table and the cache are left as they were, so a test that needs both has to call rules as
    // well.
    void agreement_rules(const std::vector<ConceptVariableRow>& rows) {
        exec("DELETE FROM CVRV");
        for (const auto& r : rows) ASSERT_TRUE(demo::put_agreement_variable("CONV1", r));
    }
};

TEST_F(ConceptVarsAgreement, FirstApplyingRowEndsTheSearchEvenWithABlankValue) {
    // Here the blank row of E001 ends the search, and the answer is blank although the NO row
    // would apply. VARCPTGEN skips such a row and goes on, so the two searches must not be given
    // one common rule for blank values.
    agreement_rules({{"0001", "EM", "E001", "Valor", ""},
                     {"0001", "EM", "E002", "Valor", "segundo"},
                     {"0001", "NO", "NO", "Valor", "general"}});
    // The row belongs to another agreement. E003 must get "general" from CONV1 and not this value.
    ASSERT_TRUE(demo::put_agreement_variable("CONV2", {"0001", "EM", "E003", "Valor", "ajeno"}));
    struct Case {
        const char* employee;
        const char* expected;
    } cases[] = {{"E001", ""}, {"E002", "segundo"}, {"E003", "general"}};
    for (const auto& c : cases) {
        employee(c.employee);
        EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "Valor", 0), c.expected) << c.employee;
    }
    EXPECT_EQ(VARCPTVGEN("CONV9", "0001", "Valor", 0), "");
    EXPECT_FALSE(CVRV.is_open());
}

TEST_F(ConceptVarsAgreement, RelationCodesDifferFromTheConceptVariables) {
    struct Case {
        const char* name;
        ConceptVariableRow row;
        std::function<void()> setup;
        bool applies;
    };
    // The table covers the codes on which the two searches part. NM is "01" here and "0101" for
    // the concept variables, CL reads CLASE and not CLASE_VAC, OG makes no membership test, and
    // codes such as TN and CN apply with any argument, "99" included. The cases marked as alike
    // guard the codes that both read in the same way.
    const std::vector<Case> cases = {
        {"NM is the payroll type alone", {"0001", "NM", "01", "Valor", "si"}, nullptr, true},
        {"NM is not type and class", {"0001", "NM", "0101", "Valor", "si"}, nullptr, false},
        {"CL is the employee's class",
         {"0001", "CL", "K1", "Valor", "si"},
         [] { EMP.CLASE = "K1"; },
         true},
        {"CL is not the vacation class",
         {"0001", "CL", "K1", "Valor", "si"},
         [] { EMP.CLASE_VAC = "K1"; },
         false},
        {"OG has no group test", {"0001", "OG", "NADIE", "Valor", "si"}, nullptr, true},
        {"TN always applies", {"0001", "TN", "99", "Valor", "si"}, nullptr, true},
        {"CN always applies", {"0001", "CN", "99", "Valor", "si"}, nullptr, true},
        {"CE always applies", {"0001", "CE", "99", "Valor", "si"}, nullptr, true},
        {"PD always applies", {"0001", "PD", "99", "Valor", "si"}, nullptr, true},
        {"TU always applies", {"0001", "TU", "99", "Valor", "si"}, nullptr, true},
        {"EM as for the concept variables", {"0001", "EM", "E002", "Valor", "si"}, nullptr, false},
        {"AR as for the concept variables",
         {"0001", "AR", "A1", "Valor", "si"},
         [] { EMP.AREA = "a1"; },
         true},
        {"TC as for the concept variables",
         {"0001", "TC", "01", "Valor", "si"},
         [] { EMP.TIPO_COTIZANTE = "01"; },
         true},
        {"NO with a blank argument never applies",
         {"0001", "NO", "", "Valor", "si"},
         nullptr,
         false},
    };
    // From the agreement's table, and from the concept-variable cache when it is loaded (the
    // cache's rows read by the agreement's codes).
    for (const auto& c : cases) {
        // The same row goes into both tables, so the answer has to be the same from either source,
        // and a difference would come from how the codes are read.
        agreement_rules({c.row});
        rules({c.row});
        for (Route r : kRoutes) {
            SCOPED_TRACE(std::string(c.name) + " / " + route_name(r));
            use(r);
            employee("E001");
            if (c.setup) c.setup();
            EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "Valor", 0), c.applies ? "si" : "");
        }
    }
}

TEST_F(ConceptVarsAgreement, WithTheCacheLoadedTheCacheAnswersAndTheAgreementPlaysNoPart) {
    // The two tables hold different values, so "del convenio" in an answer would show that the
    // agreement's table was read in spite of the loaded cache.
    agreement_rules({{"0001", "NO", "NO", "Valor", "del convenio"}});
    rules({{"0001", "EM", "E001", "Valor", ""}, {"0001", "NO", "NO", "Valor", "del cache"}});
    use(Route::Cache);
    // The first applying row decides even when blank, in the cache as in the table.
    EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "Valor", 0), "");
    employee("E002");
    EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "Valor", 0), "del cache");
    // This agreement has no rows at all and the answer is unchanged, so its code takes no part
    // while the cache is loaded.
    EXPECT_EQ(VARCPTVGEN("OTRO", "0001", "Valor", 0), "del cache");
}

TEST_F(ConceptVarsAgreement, MissingVariableIsWarnedWithoutAskingTheParameter) {
    agreement_rules({});
    // The value N would silence the same warning from VARCPTGEN. The agreement's lookup warns
    // whenever its caller asks it to.
    param("ActivarCVROBL", "N");
    EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "NoExiste", 1), "");
    EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "NoExiste", 0), "");
    EXPECT_EQ(
        trace(),
        std::vector<std::string>{
            " Para el Concepto 0001 La Variable NoExiste No esta Definida  !! DEBE DEFINIRLA !!"});
}

TEST_F(ConceptVarsAgreement, AFailingStatementIsACodedStop) {
    exec("ALTER TABLE CVRV RENAME COLUMN CONVENIO TO CONVENIO_X");
    // Under the web host a failing search of the concept variables would become a trace line. The
    // agreement's search must still stop, with the error code at the start of the text and nothing
    // in the trace.
    set_web_host(true);
    EXPECT_EQ(VARCPTVGEN("CONV1", "0001", "Valor", 0), "");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(ui_->events[0].text.rfind(std::to_string(rt::kBadStatement) + " ", 0), 0u)
        << ui_->events[0].text;
    EXPECT_TRUE(trace().empty());
}

// ---- The cache loaders ---------------------------------------------------------------

class ConceptVarsCache : public ConceptVarsTest {
  protected:
    void SetUp() override {
        ConceptVarsTest::SetUp();
        // The three concepts differ in their last two fields: 0001 fills the first of them, 0002
        // the second and 0003 neither. The selectors are told apart by this. Concept 9999 has rule
        // rows but is not put here as a concept.
        ASSERT_TRUE(demo::put_concept({"0001", "Salario básico", "1", "LQ001", ""}));
        ASSERT_TRUE(demo::put_concept({"0002", "Indemnización", "1", "", "LQ005"}));
        ASSERT_TRUE(demo::put_concept({"0003", "Sin política", "1", "", ""}));
        rules({{"0001", "NO", "NO", "Valor", "uno"},
               {"0002", "NO", "NO", "Valor", "dos"},
               {"0003", "NO", "NO", "Valor", "tres"}});
    }
    static std::set<std::string> concepts_in_cache() {
        std::set<std::string> out;
        for (const auto& e : GLO.QCVR.entries()) out.insert(e.CONCEPTO.clip());
        return out;
    }
};

TEST_F(ConceptVarsCache, SelectorChoosesTheConceptsLoaded) {
    using S = std::set<std::string>;
    // After "%" the next four characters name the concept, so "%0002XX" loads 0002. "1" takes the
    // concept with the first policy field filled, "2" takes every row, even of 9999, and an empty
    // or unknown selector takes the concept with the second field filled. "0" loads nothing and
    // leaves the cache empty.
    struct Case {
        const char* selector;
        S loaded;
    } cases[] = {
        {"0", {}},
        {"%0001", {"0001"}},
        {"%0002XX", {"0002"}},
        {"1", {"0001"}},
        {"2", {"0001", "0002", "0003", "9999"}},
        {"", {"0002"}},
        {"7", {"0002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.selector + "'");
        O_CARGARCVR("2");  // whatever was there before is emptied first
        O_CARGARCVR(c.selector);
        EXPECT_EQ(concepts_in_cache(), c.loaded);
    }
    EXPECT_EQ(ui_->events.size(), 0u);
    EXPECT_FALSE(CVR.is_open());
}

TEST_F(ConceptVarsCache, TheParameterCanTurnOffOnlyThePolicySelections) {
    param("BRAM:CargarCVR", "n");
    for (const char* s : {"1", "2", ""}) {
        O_CARGARCVR(s);
        EXPECT_EQ(GLO.QCVR.records(), 0) << s;
    }
    // A concept named with "%" is still loaded while the parameter says no.
    O_CARGARCVR("%0003");
    EXPECT_EQ(concepts_in_cache(), std::set<std::string>{"0003"});
}

TEST_F(ConceptVarsCache, HashLoadsTheRunsConceptsAndLeavesTheCurrentOneAlone) {
    for (const char* code : {"0003", "0002"}) {
        TBC.CONCEPTO = code;
        GLO.TAB_C.add();
    }
    // A concept outside the list just built. It must not appear in the cache, and since the loader
    // goes through that list with the same record, the check below makes sure the record is put
    // back.
    TBC.CONCEPTO = "0001";
    O_CARGARCVR("#");
    EXPECT_EQ(concepts_in_cache(), (std::set<std::string>{"0002", "0003"}));
    EXPECT_EQ(TBC.CONCEPTO.str(), "0001");
    EXPECT_TRUE(trace().empty());

    // With the list empty, the loader writes one trace line, and the entries of the previous load
    // must be gone too.
    GLO.TAB_C.free();
    O_CARGARCVR("#");
    EXPECT_EQ(GLO.QCVR.records(), 0);
    EXPECT_EQ(trace(), std::vector<std::string>{" TABLA TBC SIN REGISTOR , NO SE PUDO CARGAR"});
}

TEST_F(ConceptVarsCache, EntriesAreUpperCasedKeysInConceptVariableOrder) {
    // Written out of order and in mixed case. The keys come back in upper case while the value
    // keeps its own, "MiXto", and the EM row of concept 0002 stands before its TN row although it
    // was written later.
    rules({{"0002", "tn", "x01", "valor", "MiXto"},
           {"0001", "NO", "NO", "Zeta", "z"},
           {"0002", "em", "e001", "valor", "Otro"},
           {"0001", "AR", "a1", "Alfa", "a"}});
    O_CARGARCVR("2");
    struct Want {
        const char *concept_code, *relation, *argument, *variable, *value;
    } want[] = {
        {"0001", "AR", "A1", "ALFA", "a"},       {"0001", "NO", "NO", "ZETA", "z"},
        {"0002", "EM", "E001", "VALOR", "Otro"}, {"0002", "TN", "X01", "VALOR", "MiXto"},
        {"9999", "NO", "NO", "CENTINELA", "X"},
    };
    const auto& got = GLO.QCVR.entries();
    // The loop below reads the expected list by the same index, so the test ends here if the sizes
    // differ.
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].CONCEPTO.clip(), want[i].concept_code);
        EXPECT_EQ(got[i].RELACION.clip(), want[i].relation);
        EXPECT_EQ(got[i].ARGUMENTO.clip(), want[i].argument);
        EXPECT_EQ(got[i].VARIABLE_.clip(), want[i].variable);
        EXPECT_EQ(got[i].DATO.clip(), want[i].value);
    }
}

TEST_F(ConceptVarsCache, AConceptMissingFromTheCacheHasNoVariables) {
    // Loads one concept on purpose: a partly filled cache still counts as loaded, and every other
    // concept then looks as if it had no variables.
    O_CARGARCVR("%0001");
    EXPECT_EQ(VARCPTGEN("0001", "No", "No", "Valor"), "uno");
    // The table has a row for 0002, but while the cache has entries it is not read.
    EXPECT_EQ(VARCPTGEN("0002", "No", "No", "Valor"), "");
    EXPECT_EQ(O_VARCPT("0002", "NO", "NO", "Valor"), "");
}

TEST_F(ConceptVarsCache, AFailingLoadIsACodedStop) {
    exec("ALTER TABLE CVR RENAME COLUMN RELACION TO RELACION_X");
    O_CARGARCVR("%0001");
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(ui_->events[0].text.rfind(std::to_string(rt::kBadStatement) + " ", 0), 0u)
        << ui_->events[0].text;
    // A load that fails must leave the cache empty and not partly filled.
    EXPECT_EQ(GLO.QCVR.records(), 0);
}

TEST_F(ConceptVarsCache, TheAgreementLoaderDoesNothing) {
    O_CARGARCVR("2");
    // Taken after a full load, so an agreement loader that emptied the cache would be noticed as
    // well as one that added to it.
    long n = GLO.QCVR.records();
    O_CARGARCVRV();
    EXPECT_EQ(GLO.QCVR.records(), n);
}

// ---- The demo --------------------------------------------------------------------------

TEST_F(ConceptVarsTest, DemoConceptsAndVariablesAnswerPerEmployee) {
    ASSERT_TRUE(demo::make_conceptvars_demo());
    ASSERT_TRUE(demo::make_conceptvars_demo());  // made again over itself
    // The standard configuration's concepts, whole, from its file, each marked as the
    // standard's; the demo's own from its file beside them, not marked (the company's own).
    const auto standard = reference::standard_rows("CPT", {"CONCEPTO"});
    // A lower bound that ends the test if the standard file is read as empty or nearly so, because
    // the counts below would then compare very little.
    ASSERT_GT(standard.size(), 60u);
    // A set, so a code found in both the standard and the demo files counts once, as it should be
    // one row in the table. The demo was made twice, and the equal count also shows that the
    // second time added no duplicates.
    std::set<std::string> codes;
    for (const auto& r : standard) codes.insert(r[0]);
    for (const reference::File& f : demo::company_files()) {
        if (std::string_view(f.type) != "CPT") continue;
        for (const auto& r : import::columns_of(f.text, {"CONCEPTO"})) codes.insert(r[0]);
    }
    // Holds only if the demo's files bring at least one concept that the standard does not have.
    EXPECT_GT(codes.size(), standard.size());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CPT"), static_cast<long>(codes.size()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CPTE"), static_cast<long>(standard.size()));
    // Its employees' groupings name employees, which this database has none of: the union's
    // members put here as its file has them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OGR WHERE AGRUPACION = 'SINDICATO'"), 0);
    for (const char* member : {"E002", "E007"})
        ASSERT_TRUE(demo::put_grouping_member(member, "SINDICATO", "SINTRADEMO"));
    struct Case {
        const char *employee, *concept_code, *variable, *expected;
    } cases[] = {
        {"E001", "1100", "Procedimiento", "1"},
        {"E004", "1100", "Procedimiento", "2"},
        {"E002", "0001", "CuotaSindical", "S"},
        {"E001", "0001", "CuotaSindical", ""},
        {"E001", "0020", "NSalTope", "2"},
        {"E001", "0040", "Porcentaje", "500"},
        // The food allowance's employees.
        {"E001", "0040", "AgrupEmp", "ALIM"},
        {"E002", "0040", "AgrupEmp", ""},
        // The Sunday rest's days and the connectivity allowance, E011's only.
        {"E011", "0060", "TiposdeDias", "DF"},
        {"E001", "0060", "TiposdeDias", ""},
        {"E011", "0061", "ValorFijo", "15000000"},
        {"E002", "0061", "ValorFijo", ""},
        // The service bonus is not paid to the integral salary.
        {"E004", "0104", "Npag", "S"},
        {"E001", "0104", "Npag", ""},
    };
    // The cache is loaded with selector "1", not with the "2" that use would take, so the demo's
    // concepts must also be reached by that policy selection to give the same answers as the
    // table.
    for (Route r : {Route::Table, Route::Cache}) {
        if (r == Route::Cache)
            O_CARGARCVR("1");
        else
            GLO.QCVR.free();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.employee) + " " + c.variable + " / " + route_name(r));
            // Sets the code, payroll type 01 and class 01 and leaves everything else blank, so the
            // differences between employees in these cases come from their codes and their
            // groupings.
            employee(c.employee);
            EXPECT_EQ(VARCPTGEN(c.concept_code, "No", "No", c.variable), c.expected);
        }
    }
}

}  // namespace
