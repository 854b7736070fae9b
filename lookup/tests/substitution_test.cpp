// The account of a line after its rule's substitution rules: the restriction rows and
// their concatenators, the substitution rows of each source code with their positions,
// and the account sources of the bank, the payment form and the account table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/ccc.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "demo/params.h"
#include "lookup/tests/fixture.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// One substitution row: the text of the source goes over length characters of the account from
// start, counted from 1. {"C1", 7, 3} on 510506 writes 100 at 7 to 9 and gives 510506100. Rows
// apply in rising priority. Only the Ag rows of these tests fill grouping and datum.
struct Row {
    const char* source;  // CPS.VARIABLE_
    std::int16_t start = 1, length = 0, priority = 1;
    const char* grouping = "";
    const char* datum = "";
};
// One condition on the line. A blank comparison means equal and Diferente means not equal. The
// concatenator joins a row to the one after it, so a well-formed list leaves it blank on the last
// row.
struct Restriction {
    const char* kind;   // "EMPLEADO", "ESTRUCTURA"
    const char* index;  // the structure field of an "ESTRUCTURA" row
    const char* value;
    const char* comparison;
    const char* concatenator;
};

// A named parameter's value, as the installation set it.
bool set_parameter(const char* key, const char* value) {
    demo::ParameterRow p;
    p.key = key;
    p.value = value;
    return demo::put_parameter(p);
}

// Adds one movement line of E001 to the posting buffers. A test fills CCU, calls rule() to write
// the rule's rows and then account() to ask for the account. The order matters: rule() copies
// concept and account out of CCU, so a later change of the concept would leave the rows under the
// old one.
struct Substitution : lookup_test::PostingLookups {
    std::int32_t line_id = 0;

    void SetUp() override {
        PostingLookups::SetUp();
        MLQ.open();
        MLQ.clear();
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "0001";
        MLQ.CCOSTO = "100";
        MLQ.AREA = "ADM";
        MLQ.VALOR = 1000;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
        line_id = MLQ.CNSMLQ;
        CPS.open();
    }
    // The rule in CCU's buffer with its substitution rows (and restriction rows first).
    void rule(std::int32_t id, const std::vector<Row>& rows,
              const std::vector<Restriction>& restrictions = {}) {
        // The lookup gets no rule id among its arguments and takes it from this buffer, so setting
        // CNSCCU is also how a test switches between rules already written.
        CCU.CNSCCU = id;
        std::int16_t priority = 0;
        for (const auto& r : restrictions) {
            CPS.clear();
            CPS.CNSCCU = id;
            CPS.CONCEPTO = CCU.CONCEPTO.str();
            CPS.CUENTA = CCU.CUENTA.str();
            CPS.PRIORIDAD = ++priority;
            CPS.INDRESTRICCION = r.kind;
            CPS.INDICE = r.index;
            CPS.DATOINDICE = r.value;
            CPS.TIPOCOMP = r.comparison;
            CPS.CONCATENACON = r.concatenator;
            ASSERT_TRUE(CPS.add()) << rt::driver_message();
        }
        for (const auto& r : rows) {
            CPS.clear();
            CPS.CNSCCU = id;
            CPS.CONCEPTO = CCU.CONCEPTO.str();
            CPS.CUENTA = CCU.CUENTA.str();
            CPS.PRIORIDAD = r.priority;
            CPS.P_INI = r.start;
            CPS.LONGITUD = r.length;
            CPS.VARIABLE_ = r.source;
            CPS.AGRUPACION = r.grouping;
            CPS.DATO = r.datum;
            CPS.INDRESTRICCION = "No";
            ASSERT_TRUE(CPS.add()) << rt::driver_message();
        }
    }
    // Reads the line back from the table, which undoes what a lookup did to the buffer: a share of
    // 40 leaves VALOR at 400, and this brings back the stored 1000.
    void reload_movement() {
        MLQ.clear();
        MLQ.CNSMLQ = line_id;
        ASSERT_TRUE(MLQ.get(MLQ.MLQLLAVE0));
    }
    std::string account(const std::string& argument = "510506", const char* source = "MLQ",
                        std::uint8_t debug = 0, const char* cost_centre = "100") {
        return O_VERCPSRT(CCU.CONCEPTO.str(), argument, cost_centre, 0, "D", "Empresa", 0, 1,
                          source, debug);
    }
};

TEST_F(Substitution, RestrictionRowsDecideThroughOneCountOverTheLine) {
    struct Case {
        const char* what;
        std::vector<Restriction> restrictions;
        const char* source;
        const char* expected;
        bool concatenators_traced;
        const char* statement;  // the count sent (debug on); empty: not checked
    };
    // The restrictions become one count over the line's own id. A count of 1 lets the account pass
    // as it came, and 0 leaves the line without one. With OR, AND and blank, the first two rows
    // share a bracket and the third gets its own: (E009 or E001) and (cost centre 100), which E001
    // meets. Rows that form no usable condition, by a blank first concatenator or an unknown
    // field, also give no account rather than an unrestricted one.
    const Case cases[] = {
        {"no substitution rows", {}, "MLQ", "510506", false, ""},
        {"AND, AND and blank on a line that meets all three",
         {{"EMPLEADO", "", "E001", "", "AND"},
          {"ESTRUCTURA", "Ccosto", "100", "", "AND"},
          {"ESTRUCTURA", "AREA", "ADM", "", ""}},
         "MLQ",
         "510506",
         false,
         " SELECT COUNT(*) FROM MLQ  WHERE (  MLQ.EMPLEADO = 'E001' AND MLQ.CCOSTO = '100' AND "
         "MLQ.AREA = 'ADM' ) AND (MLQ.CNSMLQ = '1')"},
        {"AND, AND and blank on a line that fails the third",
         {{"EMPLEADO", "", "E001", "", "AND"},
          {"ESTRUCTURA", "CCOSTO", "100", "", "AND"},
          {"ESTRUCTURA", "AREA", "COM", "", ""}},
         "MLQ",
         "",
         false,
         ""},
        {"OR, AND and blank",
         {{"EMPLEADO", "", "E009", "", "OR"},
          {"EMPLEADO", "", "E001", "", "AND"},
          {"ESTRUCTURA", "CCOSTO", "100", "", ""}},
         "MLQ",
         "510506",
         false,
         " SELECT COUNT(*) FROM MLQ  WHERE (  MLQ.EMPLEADO = 'E009' OR MLQ.EMPLEADO = 'E001' ) "
         "AND (  MLQ.CCOSTO = '100' ) AND (MLQ.CNSMLQ = '1')"},
        {"a single restriction, different from",
         {{"EMPLEADO", "", "E002", "Diferente", ""}},
         "MLQ",
         "510506",
         false,
         " SELECT COUNT(*) FROM MLQ  WHERE  ( MLQ.EMPLEADO <> 'E002' ) AND (MLQ.CNSMLQ = '1')"},
        {"a count of 0", {{"EMPLEADO", "", "E002", "", ""}}, "MLQ", "", false, ""},
        {"two rows whose first concatenator is blank",
         {{"EMPLEADO", "", "E001", "", ""}, {"EMPLEADO", "", "E001", "", "AND"}},
         "MLQ",
         "",
         true,
         ""},
        {"treasury lines are never restricted",
         {{"EMPLEADO", "", "E002", "", ""}},
         "TESORERIA",
         "510506",
         false,
         ""},
        {"a structure field the rows do not know is passed over",
         {{"ESTRUCTURA", "Galaxia", "X", "", ""}},
         "MLQ",
         "",
         true,
         ""},
    };
    // Each case takes a new id in each debug pass, so the nine cases write rules 101 to 118 and no
    // rule sees the rows of another.
    std::int32_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The debug flag may change only the trace: both passes must give the same account, and
        // the count's text is looked for in the second alone.
        for (const std::uint8_t debug : {std::uint8_t{0}, std::uint8_t{1}}) {
            rule(++id, {}, c.restrictions);
            const std::size_t before = trace().size();
            // Restriction rows not at the first id would name another line: the id is 1.
            ASSERT_EQ(line_id, 1);
            EXPECT_EQ(account("510506", c.source, debug), c.expected);
            EXPECT_EQ(trace_count(" Revise CONCATENADORES  nrocps# ", before),
                      c.concatenators_traced ? 1 : 0);
            if (debug && *c.statement) {
                EXPECT_EQ(trace_count(std::string("FILTRADO BUSCAR CONDICIONES CPS ") + c.statement,
                                      before),
                          1)
                    << testing::PrintToString(trace());
            }
        }
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// During a run (the CPS rows kept) a rule whose rows were read once and found empty is not
// read again, and another rule of the same concept and account keeps its own rows; the next
// run reads each rule afresh, so rows written between two runs take effect.
TEST_F(Substitution, ARuleFoundWithoutRowsInARunIsReadAfreshInTheNext) {
    rule(300, {});
    // An RT row drops what follows its own positions: 510506 cut at 4 gives 5105, so the answer
    // shows at once whether rule 301 kept its row or was taken for one of its empty neighbours.
    rule(301, {{"RT", 1, 4}});
    rule(302, {});
    const auto run = [&](std::int32_t id) {
        CCU.CNSCCU = id;
        return account("510506");
    };
    {
        rt::KeptTableReads kept;
        // The first pass reads each rule and the second is answered from what was kept, an empty
        // result included.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(run(300), "510506");
            EXPECT_EQ(run(301), "5105");
            EXPECT_EQ(run(302), "510506");
        }
    }
    // Between the runs: rule 300 gets a substitution row, rule 302 a restriction no line meets.
    rule(300, {{"RT", 1, 4}});
    rule(302, {}, {{"EMPLEADO", "", "E009", "", ""}});
    for (const bool in_run : {true, false}) {
        SCOPED_TRACE(in_run ? "in the next run" : "outside a run");
        std::optional<rt::KeptTableReads> kept;
        if (in_run) kept.emplace();
        EXPECT_EQ(run(300), "5105");
        EXPECT_EQ(run(301), "5105");
        EXPECT_EQ(run(302), "");
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(Substitution, ARulesRowsKeptInARunRebuildEachLinesAccountFromItsOwnData) {
    // The employee's code at positions 5 to 8: each line of the run takes its own.
    rule(310, {{"RT", 1, 4}, {"EM", 5, 4, 2}});
    // Only the buffers change between calls: the rule stays 310 and the employee alternates. If
    // the finished account were kept instead of the rows, E002 would get 5105E001.
    const auto run = [&](const char* employee) {
        CCU.CNSCCU = 310;
        EMP.EMPLEADO = employee;
        return account("510506");
    };
    {
        rt::KeptTableReads kept;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(run("E001"), "5105E001");
            EXPECT_EQ(run("E002"), "5105E002");
        }
        // The buffer and the error state as the rows' read leaves them: its last row.
        EXPECT_EQ(CPS.VARIABLE_.clip(), "EM");
    }
    // Between the runs the rule's second row moves to positions 7 to 10: the next run and a
    // line outside a run take it.
    ASSERT_TRUE(db().exec("UPDATE CPS SET P_INI = 7 WHERE CNSCCU = 310 AND VARIABLE_ = 'EM'"));
    for (const bool in_run : {true, false}) {
        SCOPED_TRACE(in_run ? "in the next run" : "outside a run");
        std::optional<rt::KeptTableReads> kept;
        if (in_run) kept.emplace();
        // With EM at 7 for 4, positions 5 and 6 belong to no row and come out blank: 5105, two
        // blanks, E002. Rows kept from the run before would still give 5105E002.
        EXPECT_EQ(run("E002"), "5105  E002");
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(Substitution, ADistributionKeyJoinsItsTextsWithTheEnginesOperator) {
    DNOX.open();
    DNOX.clear();
    DNOX.CNSDNOM = "T1";
    DNOX.CODIGODIST = "200";
    DNOX.CCOSTO = "100";
    ASSERT_TRUE(DNOX.add()) << rt::driver_message();
    for (auto [value, expected] : {std::pair{"100", "510506"}, {"200", ""}}) {
        SCOPED_TRACE(value);
        rule(value == std::string("100") ? 250 : 251, {},
             {{"ESTRUCTURA", "CCOSTO", value, "", ""}});
        // The third argument is the line's key here and not a cost centre: CNSDNOM T1 and
        // CODIGODIST 200 joined give T1200. The row found has cost centre 100, so rule 250 leaves
        // the account and rule 251, which asks for 200, takes it away.
        EXPECT_EQ(O_VERCPSRT("0001", "510506", "T1200", 0, "D", "", 0, 1, "DNOXM", 0), expected);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(Substitution, AFailedCountLeavesTheLineWithoutAccountAndIsCounted) {
    ASSERT_TRUE(db().exec("DROP TABLE MUA"));
    MUA.close();
    MUA.clear();
    MUA.CNSMUA = 5;
    rule(200, {}, {{"EMPLEADO", "", "E001", "", ""}});
    // Without its table the count cannot run. The line gets no account, just as with a count of 0,
    // and only the failure count tells the two apart. The trace carries the statement although
    // debug is off.
    EXPECT_EQ(account("510506", "MUA"), "");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(
        trace_has(" LOC:FILTRADO  SELECT COUNT(*) FROM MUA  WHERE  ( MUA.EMPLEADO = "
                  "'E001' ) AND (MUA.CNSMUA = '5')"));
}

TEST_F(Substitution, SubstitutionRowsRebuildTheAccountPositionByPosition) {
    OFI.open();
    for (auto [job, cost, expense] : {std::tuple{"OF40", 40.0, 40.0}, {"OF00", 0.0, 0.0}}) {
        OFI.clear();
        OFI.OFICIO = job;
        OFI.PORC1 = cost;
        OFI.PORC2 = expense;
        ASSERT_TRUE(OFI.add());
    }
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* argument;
        const char* expected;
        std::function<void(Substitution&)> prepare;
    };
    // In the overlap ABCD is written first at 1 to 4 and gives ABCD06; XY then covers 3 and 4 and
    // gives ABXY06. An unknown code blanks its positions, whereas an empty suffix leaves them as
    // they were. A job with no cost share loses the account under O1, but under O2 with no expense
    // share the passed 520506 stays. Rst:CCostoBlank stays set for the cases after its own, none
    // of which writes a cost centre; a new one that does belongs before it.
    const Case cases[] = {
        {"the rule's account at 1 for 4, whatever account was passed",
         {{"RT", 1, 4}},
         "999999",
         "5105",
         nullptr},
        {"overlapping priorities: the later row's characters remain",
         {{"Ag", 1, 4, 1, "AB", "CD"}, {"Ag", 3, 2, 2, "XY", ""}},
         "510506",
         "ABXY06",
         nullptr},
        {"an unknown code blanks its positions", {{"ZZ", 5, 2}}, "51050601", "5105  01", nullptr},
        {"the employee's cost centre after the account",
         {{"C1", 7, 3}},
         "510506",
         "510506100",
         nullptr},
        {"the cost centre passed", {{"C2", 7, 3}}, "510506", "510506100", nullptr},
        {"a cost centre listed as blank blanks its positions",
         {{"C1", 5, 3}},
         "510506",
         "5105",
         [](Substitution&) { ASSERT_TRUE(set_parameter("Rst:CCostoBlank", "200,100")); }},
        {"the employee's code and payroll",
         {{"Em", 1, 4}, {"No", 5, 4}},
         "99999999",
         "E0010101",
         nullptr},
        {"the concept's suffix",
         {{"Cv", 7, 2}},
         "510506",
         "51050677",
         [](Substitution& t) { t.variable(CCU.CONCEPTO.clip(), "Sufijo", "77"); }},
        {"an empty suffix leaves the positions", {{"Cv", 5, 2}}, "510506", "510506", nullptr},
        {"the job's cost share",
         {{"O1", 1, 6}},
         "999999",
         "510506",
         [](Substitution&) { EMP.OFICIO = "OF40"; }},
        {"a job without cost share: the line loses its account",
         {{"O1", 1, 6}},
         "999999",
         "",
         [](Substitution&) { EMP.OFICIO = "OF00"; }},
        {"a job without expense share: the account passed",
         {{"O2", 1, 6}},
         "520506",
         "520506",
         [](Substitution&) { EMP.OFICIO = "OF00"; }},
    };
    std::int32_t id = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load_line();
        // Each case has a concept of its own, 0300 for the first, so the suffix set for one case
        // is not found by the next, which needs it empty.
        CCU.CONCEPTO = "0" + std::to_string(id % 1000);
        reload_movement();
        if (c.prepare) c.prepare(*this);
        rule(++id, c.rows);
        EXPECT_EQ(account(c.argument), c.expected);
    }
}

TEST_F(Substitution, TheJobsSharesProrateTheLinesAmounts) {
    OFI.open();
    OFI.clear();
    OFI.OFICIO = "OF40";
    OFI.PORC1 = 40;
    OFI.PORC2 = 40;
    ASSERT_TRUE(OFI.add());
    EMP.OFICIO = "OF40";
    reload_movement();
    MLQ.HORAS = 10;
    rule(400, {{"O1", 1, 6}});
    EXPECT_EQ(account("999999"), "510506");
    // The share is applied to the buffer while the account is looked up: 40 % of 1000 is 400 and
    // of 10 hours 4. A second call on the same buffer would start from the 400.
    EXPECT_DOUBLE_EQ(MLQ.VALOR, 400);
    EXPECT_DOUBLE_EQ(MLQ.HORAS, 4);

    // A settlement line: its amount, not the movement's.
    CCU.IDF_PRV = "L";
    LQD.clear();
    LQD.VALOR = 1000;
    // Set back to its full amount so that the last check can tell an untouched movement from one
    // prorated along with the settlement.
    MLQ.VALOR = 1000;
    CCU.CONCEPTO = "0002";
    rule(401, {{"O2", 1, 6}});
    EXPECT_EQ(account("999999", "LQD"), "510506");
    EXPECT_DOUBLE_EQ(LQD.VALOR, 400);
    EXPECT_DOUBLE_EQ(MLQ.VALOR, 1000);
}

// The account table's columns, named after themselves, and the rows of a cost centre and
// of an accounting group.
struct Accounts : Substitution {
    // Concept 0001 gets one row keyed by cost centre 100 and one by accounting group 51. The two
    // keys are alternatives: each row leaves the other one blank.
    void SetUp() override {
        Substitution::SetUp();
        CCC.open();
        accounts("0001", "100", "", {});
        accounts("0001", "", "51", {});
    }
    // Blank columns are named in `blank` ("cr6" ...).
    void accounts(const char* concept_code, const char* cost_centre, const char* group,
                  const std::vector<std::string>& blank) {
        CCC.clear();
        CCC.CONCEPTO = concept_code;
        CCC.CCOSTO = cost_centre;
        CCC.GRUPO = group;
        // Each column holds its own name in capitals, with a G in front on the rows of a group, so
        // the account found says which row and which column it came from: GDB1 is db1 of the
        // group's row. A column named in blank keeps the empty value that clear() left.
        const std::string tag = *group ? "G" : "";
        const std::pair<const char*, rt::CString<31>*> columns[] = {
            {"db1", &CCC.Cuenta_db1},     {"db2", &CCC.Cuenta_db2}, {"dbsi", &CCC.Cuenta_db_si},
            {"dbsif", &CCC.Cuenta_dbsif}, {"db5", &CCC.Cuenta_db5}, {"db6", &CCC.Cuenta_db6},
            {"dbat", &CCC.Cta_DbAtEmp},   {"db8", &CCC.Cuenta_db8}, {"db9", &CCC.Cuenta_db9},
            {"cr1", &CCC.Cuenta_cr1},     {"cr2", &CCC.Cuenta_cr2}, {"crsi", &CCC.Cuenta_cr_si},
            {"crsif", &CCC.Cuenta_crsif}, {"cr5", &CCC.Cuenta_cr5}, {"cr6", &CCC.Cuenta_cr6},
            {"crat", &CCC.Cta_CrAtEmp},   {"cr8", &CCC.Cuenta_cr8}, {"cr9", &CCC.Cuenta_cr9},
        };
        for (auto& [name, column] : columns) {
            if (std::find(blank.begin(), blank.end(), name) == blank.end())
                *column = tag + rt::upper(name);
        }
        ASSERT_TRUE(CCC.add()) << rt::driver_message();
    }
};

TEST_F(Accounts, TheAccountTableGivesTheColumnOfTheLinesKind) {
    struct Case {
        const char* what;
        const char* kind;
        const char* line_side;  // CCU.TIPO
        std::uint8_t integral, use_payroll;
        const char* side_argument;
        const char* account_type;
        const char* source;  // "C3" or "Gr"
        std::vector<std::string> blank;
        const char* expected;  // what the row writes at 1 for 8 over "9999999999"; "NF": nothing
    };
    // The side comes from CCU.TIPO, except for kind A, where the passed argument decides. A
    // missing column may lead to another: payroll credit without cr1 falls to DB1, integral salary
    // without db5 to DB2, but debit without db1 is not found. For the company's credit in kind A
    // the debit column is asked first: with dbat filled the row takes crat even when blank, and
    // without dbat it takes CR1. use_payroll turns kind L from DBSIF to DB1.
    const Case cases[] = {
        {"payroll, debit", "N", "D", 0, 0, "D", "", "C3", {}, "DB1"},
        {"payroll, credit", "N", "C", 0, 0, "D", "", "C3", {}, "CR1"},
        {"payroll, credit without its column", "N", "C", 0, 0, "D", "", "C3", {"cr1"}, "DB1"},
        {"payroll, integral salary", "N", "D", 1, 0, "D", "", "C3", {}, "DB5"},
        {"payroll, integral salary without its column",
         "N",
         "D",
         1,
         0,
         "D",
         "",
         "C3",
         {"db5"},
         "DB2"},
        {"payroll, debit without its column: not found",
         "N",
         "D",
         0,
         0,
         "D",
         "",
         "C3",
         {"db1"},
         "NF"},
        {"settlement by the payroll's rules", "L", "D", 0, 1, "D", "", "C3", {}, "DB1"},
        {"settlement by its own columns", "L", "D", 0, 0, "D", "", "C3", {}, "DBSIF"},
        {"treasury, credit", "T", "C", 0, 0, "D", "", "C3", {}, "CRSIF"},
        {"cheques with integral salary, credit", "J", "C", 1, 0, "D", "", "C3", {}, "CR2"},
        {"kind C, credit without integral salary and without its column",
         "C",
         "C",
         0,
         0,
         "D",
         "",
         "C3",
         {"cr6"},
         "DB1"},
        {"kind C with integral salary, debit", "C", "D", 1, 0, "D", "", "C3", {}, "DBSI"},
        {"provisions of benefits, credit", "P", "C", 0, 0, "D", "", "C3", {}, "CRSI"},
        {"self-assessment, company, credit: the debit column decides",
         "A",
         "D",
         0,
         0,
         "C",
         "Empresa",
         "C3",
         {"crat"},
         ""},
        {"self-assessment, company, credit without the debit column",
         "A",
         "D",
         0,
         0,
         "C",
         "Empresa",
         "C3",
         {"dbat"},
         "CR1"},
        {"self-assessment, worker, debit", "A", "C", 0, 0, "D", "trabaja", "C3", {}, "DB8"},
        {"self-assessment, fund, debit without its column",
         "A",
         "C",
         0,
         0,
         "D",
         "Fondo",
         "C3",
         {"db9"},
         "DB1"},
        {"any other kind writes nothing", "X", "D", 0, 0, "D", "", "C3", {}, ""},
        {"the cost centre's accounting group", "N", "D", 0, 0, "D", "", "Gr", {}, "GDB1"},
    };
    GLO.TIPPRV = "V";
    std::int32_t id = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load_line();
        // A concept for each case keeps its blank columns out of the others, and under Gr only the
        // group's row exists, so a cost-centre row cannot answer in its place.
        CCU.CONCEPTO = "C" + std::to_string(id % 1000);
        if (std::string(c.source) == "C3") {
            accounts(CCU.CONCEPTO.str().c_str(), "100", "", c.blank);
        } else {
            accounts(CCU.CONCEPTO.str().c_str(), "", "51", c.blank);
        }
        CCU.IDF_PRV = c.kind;
        CCU.TIPO = c.line_side;
        rule(++id, {{c.source, 1, 8}});
        // An empty choice blanks the row's eight positions; not found leaves them.
        const std::string want = std::string(c.expected) == "NF"
                                     ? std::string("9999999999")
                                     : rt::fit_fixed(c.expected, 8) + "99";
        // The eight positions of the row come padded and the last two digits stay as passed: DB1
        // is awaited as DB1, five blanks and 99.
        EXPECT_EQ(O_VERCPSRT(CCU.CONCEPTO.str(), "9999999999", "100", c.use_payroll,
                             c.side_argument, c.account_type, c.integral, 1, "MLQ", 0),
                  want)
            << testing::PrintToString(trace());
    }
    // A cost centre whose accounting group is unknown: not found, the account stays.
    CCU.CONCEPTO = "0001";
    rule(++id, {{"Gr", 1, 8}});
    EXPECT_EQ(O_VERCPSRT("0001", "99999999", "999", 0, "D", "", 0, 1, "MLQ", 0), "99999999");
}

TEST_F(Accounts, ThePayingBankAccountByPaymentForm) {
    NOM.open();
    NOM.clear();
    NOM.TIPO_NOM = "01";
    NOM.CLASE_NOM = "01";
    // The payroll class 01/01 may already be in the table, so the row is updated or added; either
    // way its account is NOMINA-1 at bank B01.
    if (NOM.get(NOM.NOMLLAVE)) {
        NOM.BANCO = "B01";
        NOM.SUCURSAL = "CENTRO";
        NOM.CUENTA = "NOMINA-1";
        ASSERT_TRUE(NOM.put());
    } else {
        NOM.BANCO = "B01";
        NOM.SUCURSAL = "CENTRO";
        NOM.CUENTA = "NOMINA-1";
        ASSERT_TRUE(NOM.add());
    }
    BCT.open();
    // Each bank account leads to a ledger account of its own, so the answer names where the bank
    // was taken from: 111005 the payroll class, 111010 the employee, 111015 the settlement's
    // header.
    for (auto [bank, account, ledger, third] :
         {std::tuple{"B01", "NOMINA-1", "111005", "860002964"},
          {"B02", "EMPLEADO-1", "111010", "860034313"},
          {"B03", "LIQ-1", "111015", "890903938"}}) {
        BCT.clear();
        BCT.BANCO = bank;
        BCT.SUCURSAL = "CENTRO";
        BCT.CTA_BCO = account;
        BCT.COD_CONTABLE = ledger;
        BCT.TERCERO = third;
        ASSERT_TRUE(BCT.add()) << rt::driver_message();
    }
    FPF.open();
    for (auto [form, required] : {std::pair{"TRANSF", "S"}, {"CHEQUE", "N"}, {"EFECTIVO", "N"}}) {
        FPF.clear();
        FPF.FORMAPAGO = form;
        FPF.REQ_BANCO = required;
        ASSERT_TRUE(FPF.add());
    }
    struct Case {
        const char* what;
        const char* kind;
        const char* form;
        const char* employee_bank;  // EMP.BANCO_G (branch CENTRO, account EMPLEADO-1)
        std::uint8_t bank_flag;
        bool cheques_by_employee;  // "Emp:Bco_Cheques" "S" with "Emp:FPG_Cheques" "CHEQUE"
        const char* expected;
        const char* third_party;  // CCU.NIT after the call
    };
    // TRANSF requires a bank, so the employee's is used; other forms fall back to the payroll
    // class's unless the parameters name the form for cheques. Kind L takes the settlement
    // header's bank if the employee has one at all, and writes the third party of the bank it ends
    // up with into CCU.NIT, which the other kinds here leave alone. Kind J without the bank flag
    // and a bank account not in BCT both give back 99999999, the account passed.
    const Case cases[] = {
        {"a form that requires the employee's bank", "N", "TRANSF", "B02", 1, false, "111010",
         "CCU-NIT"},
        {"another form: the payroll class's account", "N", "EFECTIVO", "B02", 1, false, "111005",
         "CCU-NIT"},
        {"a cheque form the parameters name", "N", "CHEQUE", "B02", 1, true, "111010", "CCU-NIT"},
        {"the same form once the parameters no longer name it", "N", "CHEQUE", "B02", 1, false,
         "111005", "CCU-NIT"},
        {"kind J without the bank flag: the account as passed", "J", "TRANSF", "B02", 0, false,
         "99999999", "CCU-NIT"},
        {"kind J with the bank flag", "J", "TRANSF", "B02", 1, false, "111010", "CCU-NIT"},
        {"a settlement: its header's bank and that bank's third party", "L", "TRANSF", "B02", 1,
         false, "111015", "890903938"},
        {"a settlement of an employee without bank: the payroll class's", "L", "TRANSF", "", 1,
         false, "111005", "860002964"},
        {"a bank account that does not exist: not found", "N", "TRANSF", "B09", 1, false,
         "99999999", "CCU-NIT"},
    };
    std::int32_t id = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both parameters are written in each case, off as well as on, so that no case inherits
        // them. The form is given as cheque in small letters and must still match CHEQUE.
        ASSERT_TRUE(set_parameter("Emp:Bco_Cheques", c.cheques_by_employee ? "S" : "N"));
        ASSERT_TRUE(set_parameter("Emp:FPG_Cheques", c.cheques_by_employee ? "cheque" : ""));
        load_line();
        CCU.CONCEPTO = "F" + std::to_string(id % 1000);
        CCU.IDF_PRV = c.kind;
        CCU.NIT = "CCU-NIT";
        EMP.FORMAPAGO = c.form;
        EMP.BANCO_G = c.employee_bank;
        EMP.SUCURSAL_G = "CENTRO";
        EMP.CTA_BCO_G = "EMPLEADO-1";
        LQE.clear();
        LQE.BANCO = "B03";
        LQE.SUCURSAL = "CENTRO";
        LQE.CTA_BCO_G = "LIQ-1";
        rule(++id, {{"Fo", 1, 8}});
        // Outside a run, and in a run that keeps its parameter reads: each case's run reads
        // the switches as set before it, and every line of it answers alike.
        for (const bool in_run : {false, true}) {
            SCOPED_TRACE(in_run ? "in a run" : "outside a run");
            std::optional<params::KeptParameters> kept;
            // Built after the parameters are written and gone at the end of the pass, so kept
            // values cannot reach the next case.
            if (in_run) kept.emplace();
            for (int line = 0; line < 2; ++line) {
                // A settlement overwrites the third party, so it is set again; otherwise the
                // second line could pass on what the first one left.
                CCU.NIT = "CCU-NIT";
                EXPECT_EQ(O_VERCPSRT(CCU.CONCEPTO.str(), "99999999", "100", 0, "D", "", 0,
                                     c.bank_flag, "MLQ", 0),
                          c.expected);
                EXPECT_EQ(CCU.NIT.clip(), c.third_party);
            }
        }
    }
}

}  // namespace
