// The provision posting's split of a queued line over the employee's structure template,
// written by the post phase: the shares of a multiple-structure template (rounded or to the
// cent, completed to 100 %, cut at 100 %), the branch templates valid in the run's dates,
// a template that gives no share, a blank substituted account, the line's own rule only,
// and a refused share undoing the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

struct Share {
    const char* code;
    double percent;
};

class ProvisionSplit : public testkit::DbTest {
  protected:
    std::unique_ptr<DEMLA::PrvCcoSm> p;
    DEMLA::ProvisionRun run;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        testkit::query("DELETE FROM DNOM");
        testkit::query("DELETE FROM DNOX");
        testkit::query("DELETE FROM CCU WHERE CONCEPTO = '9902'");
        testkit::query("DELETE FROM MCN WHERE CONCEPTO = '9902'");
        parameter("Liq:CnsDNOMPRV", "S");
    }
    void fresh(const std::string& mode, const std::string& round = "S") {
        p = std::make_unique<DEMLA::PrvCcoSm>();
        run = DEMLA::ProvisionRun{};
        p->out = &run;
        p->TIPPROC = "M";
        p->opts["Ferto:DistriZDV"] = mode;
        p->opts["Tosk:roundDNOM"] = round;
        p->CPRF_INIT = rt::make_date(12, 1, 2026);
        p->CPRF_FINT = rt::make_date(12, 31, 2026);
        testkit::query("DELETE FROM MCN WHERE CONCEPTO = '9902'");
    }
    static void parameter(const char* key, const char* value) {
        demo::ParameterRow r;
        r.key = key;
        r.value = value;
        ASSERT_TRUE(demo::put_parameter(r)) << rt::driver_message();
        GLO.QVSV.free();
    }
    // A provision rule of concept 9902: its id.
    static std::int32_t rule(const char* side, const char* account, const char* where) {
        rt::OpenedHere c(CCU);
        CCU.clear();
        CCU.CONCEPTO = "9902";
        CCU.CUENTA = account;
        CCU.TIPO = side;
        CCU.TP_FTE = "L";
        CCU.IDF_PRV = "S";
        CCU.COMPROBANTE = "PRV";
        CCU.IND_CCO = where;
        EXPECT_TRUE(CCU.add()) << rt::driver_message();
        return CCU.CNSCCU;
    }
    static void template_header(const char* id, const char* kind, const char* index, rt::Date from,
                                rt::Date to, const char* way = "DISTRIBUIR") {
        rt::OpenedHere d(DNOM);
        DNOM.clear();
        DNOM.CNSDNOM = id;
        DNOM.TIPO = kind;
        DNOM.INDICETRC = index;
        DNOM.CODIGO = "E001";
        DNOM.TPDISTRIBUYE = way;
        DNOM.FCH_VINI = {from, {}};
        DNOM.FCH_VFIN = {to, {}};
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
    }
    // Template lines under `id`: the code, its percentage, and the code as the cost centre.
    static void template_lines(const char* id, const std::vector<Share>& shares) {
        rt::OpenedHere x(DNOX);
        for (const Share& s : shares) {
            DNOX.clear();
            DNOX.CNSDNOM = id;
            DNOX.CODIGODIST = s.code;
            DNOX.PORCENTAJE = s.percent;
            DNOX.CCOSTO = s.code;
            DNOX.SUC_CIA = s.code;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    }
    // A queued line of 1,000.00 on base 1,000 of the rule, the employee's structure.
    void queue(std::int32_t cnsccu, const char* side, const char* where,
               const char* account = "261005") {
        {
            rt::OpenedHere e(EMP);
            EMP.clear();
            EMP.EMPLEADO = "E001";
            ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
        }
        MCN.clear();
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = "PRV";
        MCN.EMPLEADO = "E001";
        MCN.CONCEPTO = "9902";
        MCN.COD_CONTABLE = account;
        MCN.TIPO = side;
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.CCOSTO = "LINEA";
        MCN.SUCURSAL = "SUCL";
        MCN.IND_CCO = where;
        MCN.CNSCCU = cnsccu;
        DEMLA::PrvCcoSm::QueuedLine q({"E001", "", "", "9902", "", "", "", side});
        q.BASE = 1000;
        q.VALOR = 1000;
        p->keep_line(q, p->line_cells(MCN.snapshot()), "");
        p->QMCNN.push_back(q);
    }
    void post() {
        p->GRABA_MCN();
        p->end_writes();
    }
    // The rows written: "structure value base" each, in the order written.
    std::vector<std::string> rows(const char* structure = "CCOSTO") {
        std::vector<std::string> out;
        for (const auto& r : testkit::query(std::string("SELECT ") + structure +
                                            ", VALOR, BASE, TIPO FROM MCN WHERE CONCEPTO = "
                                            "'9902' ORDER BY CNSMCN")) {
            out.push_back(r[0].str() + " " + rt::num_text(rt::to_number(r[1].str())) + " " +
                          rt::num_text(rt::to_number(r[2].str())) + " " + r[3].str());
        }
        return out;
    }
};

// The shares of a multiple-structure template: the last one takes what is left.
TEST_F(ProvisionSplit, TheSharesOfAMultipleStructureTemplate) {
    struct Case {
        const char* what;
        std::vector<Share> shares;
        const char* round;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"thirds in units",
         {{"C1", 33.33}, {"C2", 33.33}, {"C3", 33.34}},
         "S",
         {"C1 333 333 CR", "C2 333 333 CR", "C3 334 334 CR"}},
        {"thirds to the cent",
         {{"C1", 33.33}, {"C2", 33.33}, {"C3", 33.34}},
         "N",
         {"C1 333.3 333 CR", "C2 333.3 333 CR", "C3 333.4 334 CR"}},
        {"a template short of 100 % completed like its last line",
         {{"C1", 60}, {"C2", 30}},
         "S",
         {"C1 600 600 CR", "C2 300 300 CR", "C2 100 100 CR"}},
        {"the line that passes 100 % is cut",
         {{"C1", 70}, {"C2", 50}},
         "S",
         {"C1 700 700 CR", "C2 300 300 CR"}},
        {"no share above 0 %: the line is written whole",
         {{"C1", 0}, {"C2", -5}},
         "S",
         {"LINEA 1000 1000 CR"}},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM DNOM");
        testkit::query("DELETE FROM DNOX");
        template_header("T1", "MultipleEstEmp", "", rt::make_date(1, 1, 2026), {});
        // The lines of a multiple-structure template are kept under the employee's code.
        template_lines("E001", c.shares);
        fresh("MultipleEstEmp", c.round);
        queue(rule("C", "261005", "Empleado"), "CR", "Empleado");
        post();
        EXPECT_EQ(rows(), c.rows) << c.what;
        EXPECT_EQ(run.failures, 0) << c.what;
    }
    EXPECT_TRUE(trace_has(" PLANTILLA DE DISTRIBUCION SIN PORCENTAJES T1 empleado E001"));
}

// A template of kind "IGUAL" gives no shares: the line stays whole, traced.
TEST_F(ProvisionSplit, ATemplateThatSharesEquallyLeavesTheLineWhole) {
    template_header("T1", "MultipleEstEmp", "", rt::make_date(1, 1, 2026), {}, "IGUAL");
    template_lines("E001", {{"C1", 50}, {"C2", 50}});
    fresh("MultipleEstEmp");
    queue(rule("C", "261005", "Empleado"), "CR", "Empleado");
    post();
    EXPECT_EQ(rows(), (std::vector<std::string>{"LINEA 1000 1000 CR"}));
    EXPECT_TRUE(trace_has(" PLANTILLA DE DISTRIBUCION IGUAL T1 empleado E001"));
}

// Branch templates: those valid on some day of the run, their equal branches merged; the
// one that ended before, the one with no end, the one with no start are passed over, and
// one that starts after the run ends the scan.
TEST_F(ProvisionSplit, BranchTemplatesValidInTheRun) {
    template_header("T0", "Empleado", "Sucursal", rt::make_date(1, 1, 2025),
                    rt::make_date(11, 30, 2026));
    template_header("T1", "Empleado", "Sucursal", rt::make_date(1, 1, 2026),
                    rt::make_date(12, 31, 2027));
    template_header("T2", "Empleado", "Sucursal", rt::make_date(6, 1, 2026),
                    rt::make_date(12, 31, 2027));
    template_header("T3", "Empleado", "Sucursal", rt::make_date(7, 1, 2026), {});
    template_header("T4", "Empleado", "Sucursal", {}, rt::make_date(12, 31, 2027));
    template_header("T5", "Empleado", "Sucursal", rt::make_date(1, 1, 2027),
                    rt::make_date(12, 31, 2027));
    template_lines("T0", {{"B9", 100}});
    template_lines("T1", {{"B1", 60}, {"B2", 40}});
    template_lines("T2", {{"B1", 60}, {"B3", 40}});
    template_lines("T3", {{"B8", 100}});
    template_lines("T4", {{"B7", 100}});
    template_lines("T5", {{"B6", 100}});
    fresh("Sucursal");
    queue(rule("C", "261005", "Movimiento"), "CR", "Movimiento");
    post();
    EXPECT_EQ(rows("SUCURSAL"),
              (std::vector<std::string>{"B1 600 600 CR", "B2 400 400 CR", "B3 0 0 CR"}));
}

// Mode "Sucursal" with a debit and a credit rule of the concept: each line is split once,
// by its own rule.
TEST_F(ProvisionSplit, EachLineIsSplitOnceByItsOwnRule) {
    template_header("T1", "Empleado", "Sucursal", rt::make_date(1, 1, 2026),
                    rt::make_date(12, 31, 2027));
    template_lines("T1", {{"B1", 60}, {"B2", 40}});
    fresh("Sucursal");
    const std::int32_t debit = rule("D", "510506", "Movimiento");
    const std::int32_t credit = rule("C", "261005", "Movimiento");
    queue(debit, "DB", "Movimiento", "510506");
    queue(credit, "CR", "Movimiento");
    post();
    EXPECT_EQ(rows("SUCURSAL"), (std::vector<std::string>{"B1 600 600 DB", "B2 400 400 DB",
                                                          "B1 600 600 CR", "B2 400 400 CR"}));
}

// Whether the concept is split: the parameter for every concept, or the concept's variable.
TEST_F(ProvisionSplit, TheConceptsThatAreSplit) {
    struct Case {
        const char* parameter;
        const char* variable;  // the concept's "Liq:CnsDNOMPRV"
        std::size_t rows;
    };
    const std::vector<Case> cases = {{"S", "", 2}, {"N", "S", 2}, {"N", "", 1}, {"X", "S", 1}};
    template_header("T1", "MultipleEstEmp", "", rt::make_date(1, 1, 2026), {});
    template_lines("E001", {{"C1", 50}, {"C2", 50}});
    for (const Case& c : cases) {
        parameter("Liq:CnsDNOMPRV", c.parameter);
        demo::ConceptVariableRow v;
        v.concept_code = "9902";
        v.relation = "No";
        v.argument = "No";
        v.variable = "Liq:CnsDNOMPRV";
        v.value = c.variable;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
        fresh("MultipleEstEmp");
        queue(rule("C", "261005", "Empleado"), "CR", "Empleado");
        post();
        EXPECT_EQ(rows().size(), c.rows) << c.parameter << " " << c.variable;
    }
}

// A share whose substituted account comes back blank: the rest of the line stays on the
// line's own account, with the trace line.
TEST_F(ProvisionSplit, ABlankSubstitutedAccountKeepsTheRestOnTheLine) {
    template_header("T1", "MultipleEstEmp", "", rt::make_date(1, 1, 2026), {});
    template_lines("E001", {{"C1", 50}, {"C2", 50}});
    fresh("MultipleEstCta");
    queue(rule("C", "", "Empleado"), "CR", "Empleado", "");
    post();
    EXPECT_EQ(rows(), (std::vector<std::string>{"LINEA 1000 1000 CR"}));
    EXPECT_TRUE(trace_has("---Cuenta NO UBICADA despues de Par_Sust  Fuente EMP"));
}

// A rule that posts no department ("No" on "Depto"): every share row has it blank.
TEST_F(ProvisionSplit, ARuleWithoutTheDepartmentBlanksItOnEveryShare) {
    template_header("T1", "MultipleEstEmp", "", rt::make_date(1, 1, 2026), {});
    template_lines("E001", {{"C1", 50}, {"C2", 50}});
    testkit::query("UPDATE DNOX SET DPTO = 'D9'");
    fresh("MultipleEstEmp");
    const std::int32_t id = rule("C", "261005", "No");
    testkit::query("UPDATE CCU SET ESTRUCTURA = 'Depto' WHERE CNSCCU = " + std::to_string(id));
    queue(id, "CR", "No");
    post();
    EXPECT_EQ(rows("CCOSTO || '/' || DPTO"),
              (std::vector<std::string>{"C1/ 500 500 CR", "C2/ 500 500 CR"}));
}

// A share the database refuses: traced, counted, and the run's rows undone.
TEST_F(ProvisionSplit, ARefusedShareUndoesTheRun) {
    template_header("T1", "MultipleEstEmp", "", rt::make_date(1, 1, 2026), {});
    template_lines("E001", {{"C1", 50}, {"C2", 50}});
    fresh("MultipleEstEmp");
    queue(rule("C", "261005", "Empleado"), "CR", "Empleado");
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "fila rechazada", "NEW.CCOSTO = 'C2'"));
    post();
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(run.failures, 1);
    EXPECT_TRUE(p->write_failed);
    EXPECT_TRUE(trace_has("fila rechazada"));
}

}  // namespace
