// The concept loop over the demo company: which concepts reach their policy for an
// employee and by which code, what an unknown policy code leaves (its trace line, no
// payroll line), and the rules that pass a concept over. Policy codes no policy answers
// serve as probes: the dispatcher's trace line shows that the concept reached it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/affiliations.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/salary.h"
#include "payroll/policies.h"
#include "payroll/run/run.h"
#include "payroll/tests/run_kit.h"

namespace {

using rt::make_date;

class ConceptLoopTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        // The substitute policy of reported values is a probe as well.
        exec("UPDATE VSY SET POL_03 = 'ZZ003', CPTO_BAS = '0001' WHERE ANO = '2026'");
        load_year_values();
    }
    void var(const char* concept_code, const char* variable, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable(
            {concept_code, "NO", "NO", variable, value, "Alfanumerica", variable}));
    }
    static std::string not_found(const char* policy, const char* concept_code) {
        return std::string("Politica de Liquidacion ") + policy +
               " No encontrada Liquidacion Concepto " + concept_code;
    }
    bool dispatched(const char* policy, const char* concept_code) const {
        return trace_line_is(not_found(policy, concept_code));
    }
    // Only the one employee, as a re-run of that employee.
    void run_for(const char* employee) {
        GLO.TIPPRC = "R";
        GLO.E_D = employee;
        O_LQD(argument());
        ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
        ASSERT_TRUE(computed(employee)) << reason_for(employee);
    }
    long concept_rows(const char* concept_code) {
        return count("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '" + std::string(concept_code) +
                     "'");
    }
};

TEST_F(ConceptLoopTest, TheDispatchTableAnswersItsCodesUpperCasedOnFiveCharacters) {
    struct Case {
        const char* code;
        PolicyProcedure expected;
    };
    const Case cases[] = {
        {"RCALL", &RCALL},
        {"rcall", &RCALL},
        {"RCall ", &RCALL},
        {"RCAL", nullptr},
        {"", nullptr},
        {"LQ999", nullptr},
        // Codes across the table, and codes before, between and after them.
        {"LQ001", &LQ001},
        {"lq094", &LQ094},
        {"LQ67C", &LQ67C},
        {"LQ67M", &LQ67M},
        {"LQ000", nullptr},
        {"ZZZZZ", nullptr},
        {"LQ67A", nullptr},
        // Five characters, whatever follows; blanks count inside and in front.
        {"lq26aXYZ", &LQ26A},
        {"LQ29N   ", &LQ29N},
        {"LQ0 26", nullptr},
        {" LQ026", nullptr},
        {"LQ02", nullptr},
        // A letter outside ASCII is folded as such, and answers no code.
        {"lq0\xc3\xa9", nullptr},
        {"\xc3\x91Q026", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.code + "'");
        EXPECT_EQ(find_policy(c.code), c.expected);
    }
}

// Every concept starts with the work line's first fifteen characters (the loan and its
// instalment) blank and its last fifteen as they were, counted in characters.
TEST_F(ConceptLoopTest, EachConceptStartsWithTheLoanOfTheWorkLineBlank) {
    struct Case {
        const char* situation;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"a loan and a tail", "LOAN00000012001ASOC ABCDEFGHIJ", "               ASOC ABCDEFGHIJ"},
        {"a blank start", "               ASOC ABCDEFGHIJ", "               ASOC ABCDEFGHIJ"},
        {"a blank line", "", "                              "},
        {"a letter outside ASCII in the loan", "PR\xc3\x89STAMO0001200ASOC ABCDEFGHIJ",
         "               ASOC ABCDEFGHIJ"},
        {"letters outside ASCII in the tail",
         "LOAN00000012001A\xc3\x91"
         "O \xc3\x91"
         "ANDU",
         "               A\xc3\x91"
         "O \xc3\x91"
         "ANDU      "},
    };
    set_parameter("Liq:Debug", "0");
    queue_concept("0099", "ZZ9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        GLO.TBW = c.before;
        run_for("E001");
        EXPECT_TRUE(dispatched("ZZ9", "0099"));
        EXPECT_EQ(GLO.TBW.str(), c.after);
    }
}

TEST_F(ConceptLoopTest, AnUnknownCodeWritesItsTraceLineWhateverTheDebugAndRecordsNothing) {
    set_parameter("Liq:Debug", "0");
    queue_concept("0099", "ZZ9");
    queue_concept("0098", "zq001");
    run_for("E001");
    // The code clipped, the concept as it stands, nothing between them.
    EXPECT_TRUE(dispatched("ZZ9", "0099"));
    EXPECT_TRUE(dispatched("zq001", "0098"));
    EXPECT_EQ(concept_rows("0099"), 0);
    EXPECT_EQ(concept_rows("0098"), 0);
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_EQ(GLO.REGCPT, 1000);
    EXPECT_EQ(GLO.DSCCPT.clip(), " Fin del Proceso");
}

TEST_F(ConceptLoopTest, TheRunTypeVTakesThePolicyFromPoliticaWhenItNamesOne) {
    // E002 has reported overtime in the period, so a run of reported values selects him.
    GLO.TIPNMN = "V";
    queue_concept("0030", "ZZ001");
    var("0030", "Debug", "1");
    struct Case {
        const char* politica;
        const char* expected;  // the code the concept is dispatched on
    };
    const Case cases[] = {{"lq002", "LQ002"}, {"xlq12x", "XLQ12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Politica ") + c.politica);
        var("0030", "Politica", c.politica);
        const std::size_t before = trace().size();
        O_LQD(argument());
        ASSERT_TRUE(computed("E002")) << reason_for("E002");
        bool seen = false;
        const std::vector<std::string> lines = trace();
        for (std::size_t i = before; i < lines.size(); ++i) {
            if (lines[i].find(" ANTES DEL CASE_ ") != std::string::npos &&
                lines[i].find(std::string(" Politica ") + c.expected) != std::string::npos)
                seen = true;
        }
        EXPECT_TRUE(seen);
        EXPECT_FALSE(dispatched("ZZ001", "0030"));  // never the concept's own code
    }
    // A "Politica" without "LQ" leaves the substitute policy, which values the novelty.
    var("0030", "Politica", "LIQ");
    O_LQD(argument());
    EXPECT_TRUE(dispatched("ZZ003", "0030"));
}

TEST_F(ConceptLoopTest, ASettledEmployeeTakesTheSubstitutePolicyAsLqeNormalSays) {
    // Retired before the period with a settlement: computed for its novelties (Ret 1).
    const rt::Date nov20 = make_date(11, 20, 2026);
    demo::EmployeeRow e{"T01", "Prueba", "T01", "T01", make_date(1, 1, 2020), nov20};
    ASSERT_TRUE(demo::put_employee(e, "01"));
    demo::SalaryRow salary;
    salary.employee = "T01";
    salary.from = make_date(1, 1, 2025);
    salary.salary = 1000000;
    ASSERT_TRUE(demo::put_salary(salary));
    ASSERT_TRUE(demo::point_at_salary_in_force("T01"));
    exec("INSERT INTO LQE (EMPLEADO, F_RETIRO, ESTADO) VALUES ('T01', '" +
         rt::sql_date_text(nov20) + "', '1')");
    demo::NoveltyRow n;
    n.employee = "T01";
    n.concept_code = "0099";
    n.value = 50000;
    n.paid_on = make_date(12, 4, 2026);
    ASSERT_TRUE(demo::put_novelty(n));
    set_parameter("liq:CtrolRet", "X");
    set_parameter("lqd:SoloLqd", "N");
    queue_concept("0001", "ZZ001");  // the basic-salary concept of the year
    queue_concept("0099", "ZZ002");
    struct Case {
        const char* lqe_normal;
        const char* basic;  // the code each concept is dispatched on
        const char* other;
    };
    const Case cases[] = {{"S", "ZZ003", "ZZ002"}, {"N", "ZZ003", "ZZ003"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Lqe:Normal ") + c.lqe_normal);
        set_parameter("Lqe:Normal", c.lqe_normal);
        const std::size_t before = trace().size();
        run_for("T01");
        std::vector<std::string> lines = trace();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
        auto has = [&](const std::string& l) {
            return std::find(lines.begin(), lines.end(), l) != lines.end();
        };
        EXPECT_TRUE(has(not_found(c.basic, "0001")));
        EXPECT_TRUE(has(not_found(c.other, "0099")));
    }
}

TEST_F(ConceptLoopTest, ARetiredEmployeeUnderSettlementComputesOnlyWithNovelties) {
    set_parameter("Liq:CicloxEstado", "N");
    const rt::Date dec10 = make_date(12, 10, 2026);
    for (const char* code : {"T01", "T02"}) {
        demo::EmployeeRow e{code, "Prueba", code, code, make_date(1, 1, 2020), dec10};
        ASSERT_TRUE(demo::put_employee(e, "01"));
        demo::SalaryRow s;
        s.employee = code;
        s.from = make_date(1, 1, 2025);
        s.salary = 1000000;
        ASSERT_TRUE(demo::put_salary(s));
        ASSERT_TRUE(demo::point_at_salary_in_force(code));
    }
    // T01 has its settlement (Ret 1); T02 has none and is computed under "S" (Ret 2).
    exec("INSERT INTO LQE (EMPLEADO, F_RETIRO, ESTADO) VALUES ('T01', '" +
         rt::sql_date_text(dec10) + "', '1')");
    set_parameter("liq:CtrolRet", "S");
    queue_concept("0099", "ZZ001");
    O_LQD(argument());
    ASSERT_TRUE(computed("T01")) << reason_for("T01");
    ASSERT_TRUE(computed("T02")) << reason_for("T02");
    // Only E001..E009 and T02 reach the dispatcher; T01 has no novelty.
    long lines = 0;
    for (const std::string& l : trace()) lines += l == not_found("ZZ001", "0099") ? 1 : 0;
    EXPECT_EQ(lines, RUVAK::last_run().computed - 1);
}

TEST_F(ConceptLoopTest, TheSubstitutePolicyIsPassedOverForAnEmployeeWithoutNovelties) {
    queue_concept("0099", "zz003");
    queue_concept("0098", "ZZ001");
    run_for("E001");
    EXPECT_FALSE(dispatched("zz003", "0099"));
    EXPECT_TRUE(dispatched("ZZ001", "0098"));
}

TEST_F(ConceptLoopTest, PayConditionsAndTheOriginRulePassConceptsOver) {
    struct Case {
        const char* situation;
        std::vector<std::pair<const char*, const char*>> variables;
        bool computed;
    };
    const Case cases[] = {
        {"no conditions", {}, true},
        {"only-paid rule without SoloPag", {{"MnjSoloPag", "S"}}, false},
        {"only-paid rule with SoloPag", {{"MnjSoloPag", "s"}, {"SoloPag", "S"}}, true},
        {"origin N without LIQ:NOVREPORIG", {{"Origen", "N"}}, false},
        {"origin N, no novelty of the concept", {{"Origen", "n"}, {"LIQ:NOVREPORIG", "S"}}, false},
        {"SoloNVN without novelties", {{"SoloNVN", "S"}}, false},
        {"a normal run's NPagCptoN under liq:CPagPerNorm", {{"NPagCptoN", "S"}}, false},
    };
    set_parameter("liq:CPagPerNorm", "S");
    int n = 0;
    for (const Case& c : cases) {
        std::string code = "09" + std::to_string(10 + n++);
        for (const auto& [variable, value] : c.variables) var(code.c_str(), variable, value);
        queue_concept(code.c_str(), "ZZ001");
    }
    run_for("E001");
    n = 0;
    for (const Case& c : cases) {
        std::string code = "09" + std::to_string(10 + n++);
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(dispatched("ZZ001", code.c_str()), c.computed);
    }
}

// The controls' answers are kept for the run by concept: an answer that holds for every
// employee is found once, one that a row of an employee decides is asked for each employee,
// and two concepts of the queue keep their own.
TEST_F(ConceptLoopTest, AControlOfOneEmployeeDecidesForHimAloneInTheRun) {
    struct Case {
        const char* code;
        const char* own_solo_pag;     // E002's own row of "SoloPag" (nullptr: none)
        const char* others_solo_pag;  // the row for everyone
        bool e002, others;            // whether E002 and the other employees are paid it
    };
    const Case cases[] = {
        {"0940", "S", "", true, false},
        {"0941", "N", "S", false, true},
        {"0942", nullptr, "S", true, true},
    };
    for (const Case& c : cases) {
        var(c.code, "MnjSoloPag", "S");
        var(c.code, "SoloPag", c.others_solo_pag);
        if (c.own_solo_pag) {
            ASSERT_TRUE(demo::put_concept_variable(
                {c.code, "EM", "E002", "SoloPag", c.own_solo_pag, "Alfanumerica", "SoloPag"}));
        }
        queue_concept(c.code, "ZZ001");
    }
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    ASSERT_TRUE(computed("E001") && computed("E002") && computed("E003"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        long lines = 0;
        for (const std::string& l : trace()) lines += l == not_found("ZZ001", c.code) ? 1 : 0;
        EXPECT_EQ(lines, (c.e002 ? 1 : 0) + (c.others ? RUVAK::last_run().computed - 1 : 0));
    }
}

TEST_F(ConceptLoopTest, AGroupingAlreadyPaidEarlierInTheMonthPassesTheConceptOver) {
    // The second fortnight; the first one paid 500 in the grouping's concept 0910.
    GLO.PRD = "2";
    GLO.F_INICIAL = make_date(12, 16, 2026);
    GLO.F_FINAL = make_date(12, 31, 2026);
    exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
    ASSERT_TRUE(demo::put_concept({"0910", "Ya pagado"}));
    ASSERT_TRUE(demo::put_grouping({"YAPG", "0910", "Ya pagado"}));
    demo::AccumulationRow a;
    a.employee = "E001";
    a.concept_code = "0910";
    a.year = "2026";
    a.month = "12";
    a.period = "1";
    a.value = 500;
    ASSERT_TRUE(demo::put_accumulation(a));
    struct Case {
        const char* code;
        const char* valida_acum;
        bool computed;
    };
    const Case cases[] = {{"0920", "S", false}, {"0921", "", true}};
    for (const Case& c : cases) {
        var(c.code, "ValidaCptos", "YAPG");
        var(c.code, "ValidaAcum", c.valida_acum);
        queue_concept(c.code, "ZZ001");
    }
    run_for("E001");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ValidaAcum '") + c.valida_acum + "'");
        EXPECT_EQ(dispatched("ZZ001", c.code), c.computed);
    }
}

TEST_F(ConceptLoopTest, TheRegistrationCheckLooksForTheServiceInTheAffiliations) {
    RUVAK::MOD.QESE.free();
    QeseEntry e;
    e.EMP_SS = "EPS01";
    e.SERVICIO = "PE";
    RUVAK::MOD.QESE.buffer = e;
    RUVAK::MOD.QESE.add();
    struct Case {
        const char* tp_plt;
        const char* entity;
        const char* rev_var_ser;
        const char* services;
        bool found;
    };
    const Case cases[] = {
        {"U", "", "S", "SA,PE", true},  // a list that holds the service
        {"U", "", "", "SA,PE", false},  // the whole text must be the service
        {"U", "", "", "pe", true},      // compared upper-cased
        {"", "eps01", "", "PE", true},  // the entity must match unless TpPlt is "U"
        {"", "EPS02", "", "PE", false}, {"U", "", "S", "SA,CF", false},
    };
    RUVAK::RunReport report;
    payroll_run::Run run(report);
    GLO.TAB_C.buffer = TabCEntry{};
    GLO.TAB_C.buffer.CONCEPTO = "0930";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TpPlt '") + c.tp_plt + "', EssEpr '" + c.entity +
                     "', RevVarSer '" + c.rev_var_ser + "', EssSrv " + c.services);
        var("0930", "TpPlt", c.tp_plt);
        var("0930", "EssEpr", c.entity);
        var("0930", "RevVarSer", c.rev_var_ser);
        var("0930", "EssSrv", c.services);
        EXPECT_EQ(run.registration_found(), c.found);
    }
    RUVAK::MOD.QESE.free();
    EXPECT_FALSE(run.registration_found());
}

// The union section rule for one concept: the employee's section becomes the first of the
// employee's unions (the employee variable the concept names) that the concept lists, or
// "NA" when it lists none of them.
TEST_F(ConceptLoopTest, TheUnionSectionIsTheFirstOfTheEmployeesUnionsTheConceptLists) {
    struct Case {
        const char* situation;
        const char* unions;  // the employee variable; nullptr: no row
        const char* listed;  // what the concept lists
        const char* section;
    };
    const Case cases[] = {
        {"the concept lists no union: the rule does not apply", "SINTRA", "", "PROPIA"},
        {"only the second union is listed", "SINTRA,SINDEMO", "OTRO,SINDEMO", "SINDEMO"},
        {"an empty item is left out", "SINTRA,,SINDEMO", "SINDEMO", "SINDEMO"},
        {"blanks around an item are not part of it", "SINTRA , SINDEMO", "SINDEMO", "SINDEMO"},
        {"capitals in the list match small letters", "SinDemo", "sindemo", "SinDemo"},
        {"the first listed union wins", "SINDEMO,SINTRA", "SINTRA,SINDEMO", "SINDEMO"},
        {"a code is found inside a longer code listed", "SIN", "SINDEMO", "SIN"},
        {"none of the unions is listed", "SINTRA", "SINDEMO", "NA"},
        {"a blank list", "", "SINDEMO", "NA"},
        {"no employee variable", nullptr, "SINDEMO", "NA"},
    };
    RUVAK::RunReport report;
    payroll_run::Run run(report);
    rt::OpenedHere emp(EMP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        exec("DELETE FROM EMV WHERE EMPLEADO = 'E002'");
        if (c.unions) {
            ASSERT_TRUE(demo::put_employee_variable("E002", "1010000002", "SINDICATOS", c.unions));
        }
        EMP.clear();
        EMP.EMPLEADO = "E002";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMP.SECCION = "PROPIA";
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.EMVSINDICATO = "SINDICATOS";
        TBC.EMVSECCION = c.listed;
        run.EMVSINDICATO();
        EXPECT_EQ(EMP.SECCION.str(), c.section);
    }
    // Without the name of the employee variable the rule does not apply either.
    GLO.TAB_C.buffer = TabCEntry{};
    TBC.EMVSECCION = "SINDEMO";
    EMP.SECCION = "PROPIA";
    run.EMVSINDICATO();
    EXPECT_EQ(EMP.SECCION.str(), "PROPIA");
}

// In a run the union replaces the section for its concept only: the concept's line carries
// the union (listed across "EMVSeccion" and "EMVSeccion2"), and the next concept's line the
// employee's own section again.
TEST_F(ConceptLoopTest, TheUnionSectionLastsOneConcept) {
    exec("UPDATE EMP SET SECCION = 'VENTAS' WHERE EMPLEADO = 'E002'");
    ASSERT_TRUE(demo::put_employee_variable("E002", "1010000002", "SINDICATOS", "SINTRA,SINDEMO"));
    var("0001", "EMVSindicato", "SINDICATOS");
    var("0001", "EMVSeccion", "OTRO");
    var("0001", "EMVSeccion2", "SINDEMO");
    queue_concept("0001", "LQ001");
    queue_concept("0002", "LQ001");
    run_for("E002");
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, SECCION FROM MLQ WHERE EMPLEADO = 'E002' AND "
                                    "ANO = '2026' AND MES = '12' AND PERIODO = '1' AND CONCEPTO "
                                    "IN ('0001', '0002') ORDER BY CONCEPTO",
                                    "{}:{}"),
              "0001:SINDEMO 0002:VENTAS");
    EXPECT_EQ(EMP.SECCION.str(), "VENTAS");
}

}  // namespace

// The codes an employee's loop noted: each found once noted, whatever its turn among
// hundreds (the room grows past its first slots), none of the previous employee's after
// clear(), and codes that differ in one character or in length kept apart.
TEST(ConceptLoopCodes, FoundOnceNotedAcrossGrowthAndForgottenAtTheNextEmployee) {
    payroll_run::Run::ConceptCodes codes;
    EXPECT_FALSE(codes.count("0001"));  // nothing noted yet
    std::vector<std::string> first;
    for (int i = 0; i < 300; ++i) first.push_back(std::to_string(1000 + i));
    for (const std::string& c : first) {
        codes.insert(c);
        codes.insert(c);  // a concept noted twice is one code
    }
    EXPECT_EQ(codes.used, first.size());
    for (const std::string& c : first) EXPECT_TRUE(codes.count(c)) << c;
    for (const char* other : {"999", "10000", "1300", "", "1000 "})
        EXPECT_FALSE(codes.count(other)) << "'" << other << "'";

    // The next employee reuses the room: only his own codes are found.
    codes.clear();
    EXPECT_EQ(codes.used, 0u);
    for (const char* c : {"1005", "ABCD", "abcd"}) codes.insert(c);
    EXPECT_EQ(codes.used, 3u);
    for (const char* c : {"1005", "ABCD", "abcd"}) EXPECT_TRUE(codes.count(c)) << c;
    for (const char* c : {"1000", "1299", "Abcd"}) EXPECT_FALSE(codes.count(c)) << c;
}
