// The consolidated vacation balance a direct provision line leaves in ECSE: only a credit
// line of a concept that consolidates, with "Tosk:MLQDistrbCPT" on; its periods from the
// distributed hours, the factor and the month's hours (240 unless given); its concept;
// the line's value after the integral salary's factor; and a refused balance undoing the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/ppr.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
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

// Fixture for GRABA_ECSE and the builder that leads to it. The code under test takes most of its
// input from global record buffers (GLO, CPC, CPR, EMP, MCN), so a test first stores the concept's
// variables, then calls fresh(), then fills the buffers, and only then runs the routine.
class ProvisionBalances : public testkit::DbTest {
  protected:
    std::unique_ptr<DEMLA::PrvCcoSm> p;
    // Reached by the routine through p->out; its balances and failures are what the tests count.
    DEMLA::ProvisionRun run;
    DEMLA::PrvCcoSm::BaseEntry entry;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        GLO.TIPPRV = "V";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "2";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        CPC.clear();
        CPC.FECHAINI = rt::make_date(12, 1, 2026);
        CPC.FECHAFIN = rt::make_date(12, 31, 2026);
        CPR.clear();
        CPR.F_FIN = rt::make_date(12, 31, 2026);
        // balances() reads the table without a filter, so rows of the demo company would show up
        // among the expected ones.
        testkit::query("DELETE FROM ECSE");
        rt::OpenedHere e(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        // The record stays in EMP's buffer after the table is closed; the builder test reads the
        // employee's labour relation from it.
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
    }
    void TearDown() override {
        // The buffers the factor reads are the thread's: nothing is left for the next test.
        VSY.clear();
        EMP.clear();
        DbTest::TearDown();
    }
    // A new object and a zeroed run for each case, so neither an option, write_failed nor a count
    // carries over. Options set by a test must come after this call, which discards the earlier
    // object.
    void fresh(const char* distribute_by_concept) {
        p = std::make_unique<DEMLA::PrvCcoSm>();
        run = DEMLA::ProvisionRun{};
        p->out = &run;
        p->TIPPROC = "M";
        p->opts["Tosk:MLQDistrbCPT"] = distribute_by_concept;
        // The distributed hours, the numerator of the periods: 120 hours at factor 125 are 150,
        // over 240 give 0.625.
        entry.HORAS = 120;
        p->current_base = &entry;
    }
    // Stores one variable of concept 0510. A failed assertion here leaves only this helper, and
    // the calling test goes on.
    static void variable(const char* name, const char* value) {
        demo::ConceptVariableRow v;
        v.concept_code = "0510";
        v.relation = "No";
        v.argument = "No";
        v.variable = name;
        v.value = value;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    }
    // The direct line just written: the vacation concept's, of 300 on the employee's centre.
    static void line(const char* side) {
        // Only the buffer is filled and no MCN row is added: GRABA_ECSE works from the line as it
        // stands in memory.
        MCN.clear();
        MCN.EMPLEADO = "E001";
        MCN.CONCEPTO = "0510";
        MCN.TIPO = side;
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.PERIODO_N = "2";
        MCN.CCOSTO = "C100";
        MCN.SUCURSAL = "S1";
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.VALOR = 300;
    }
    // Each balance as "concept periods value centre index code branch F_CONS PRD".
    static std::vector<std::string> balances() {
        std::vector<std::string> out;
        for (const auto& r : testkit::query(
                 "SELECT CONCEPTO, PRDAPRACT, VLRAPRACT, CCOSTO, INDICE, DATOINDICE, SUCURSAL, "
                 "F_CONS, PRD, ESTADO, VLRPAGACU FROM ECSE ORDER BY CNSECSE")) {
            std::string s;
            for (std::size_t i = 0; i < r.size(); ++i) {
                const std::string v = r[i].str();
                // PRDAPRACT, VLRAPRACT and VLRPAGACU go through a number and back, so the decimals
                // the database prints do not matter; the other columns are compared as text.
                const bool number = i == 1 || i == 2 || i == 10;
                // The separator is written even before an empty value, hence the two blanks around
                // the empty ESTADO in the expected rows.
                s += (i ? " " : "") + (number ? rt::num_text(rt::to_number(v)) : v);
            }
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(ProvisionBalances, TheBalanceOfADirectLine) {
    struct Case {
        const char* what;
        const char* by_concept;  // "Tosk:MLQDistrbCPT"
        const char* distribute;  // "ECSE:Distribuir"
        const char* factor;      // "ECSE:Factor"
        const char* month;       // "ECSE:BaseMes"
        // Blank leaves the balance under the line's own concept, 0510; a code here replaces it, as
        // 0599 does in the last case.
        const char* concept_code;
        const char* side;
        std::vector<std::string> rows;
    };
    // 120 hours x 125 / 100 / 240 = 0.625 periods, with the line's 300 as value and its centre
    // C100 given twice, as the centre and as the index's datum.
    const std::string row = "0510 0.625 300 C100 CCOSTO C100 S1 20261231 2  0";
    const std::vector<Case> cases = {
        {"the credit line", "S", "S", "125", "240", "", "CR", {row}},
        {"the debit line writes none", "S", "S", "125", "240", "", "DB", {}},
        {"distribution by concepts off", "N", "S", "125", "240", "", "CR", {}},
        {"the concept does not consolidate", "S", "", "125", "240", "", "CR", {}},
        {"\"s\" is not \"S\"", "S", "s", "125", "240", "", "CR", {}},
        {"no factor", "S", "S", "0", "240", "", "CR", {}},
        {"the month's hours blank: 240", "S", "S", "125", "", "", "CR", {row}},
        {"the month's hours 0: 240", "S", "S", "125", "0", "", "CR", {row}},
        {"the month in 120 hours",
         "S",
         "S",
         "125",
         "120",
         "",
         "CR",
         {"0510 1.25 300 C100 CCOSTO C100 S1 20261231 2  0"}},
        {"a concept of its own",
         "S",
         "S",
         "125",
         "240",
         "0599",
         "CR",
         {"0599 0.625 300 C100 CCOSTO C100 S1 20261231 2  0"}},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM ECSE");
        // All four variables are written in every case, blanks included, so that no case inherits
        // a value from the one before.
        variable("ECSE:Distribuir", c.distribute);
        variable("ECSE:Factor", c.factor);
        variable("ECSE:BaseMes", c.month);
        variable("ECSE:Concepto", c.concept_code);
        fresh(c.by_concept);
        line(c.side);
        p->GRABA_ECSE();
        EXPECT_EQ(balances(), c.rows) << c.what;
        EXPECT_EQ(run.balances, static_cast<long>(c.rows.size())) << c.what;
        // A line that leaves no balance is not a failure: the flag stays down in the cases without
        // rows too.
        EXPECT_FALSE(p->write_failed) << c.what;
    }
}

// The direct builder writes the line and then its balance, at the line's value after the
// integral salary's factor.
TEST_F(ProvisionBalances, TheDirectBuilderWritesTheLineAndItsBalance) {
    variable("ECSE:Distribuir", "S");
    variable("ECSE:Factor", "100");
    variable("ECSE:BaseMes", "");
    variable("ECSE:Concepto", "");
    fresh("S");
    p->opts["Demla:PrvFact_Pres"] = "S";
    p->opts["Demla:AplicFact"] = "A";
    EMP.FACT_PREST = 30;
    // The employee's own relation is made the integral salary's, so that the factor applies to
    // him.
    VSY.REL_SALIN = EMP.REL_LABORAL.clip();
    PPR.clear();
    PPR.TIPO = "V";
    PPR.CODIGO = "0800";
    PPR.COMPROBANTE = "PRV";
    // 10% of the base of 10000 is 1000; less the 30% of FACT_PREST it is 700, the value expected
    // in both the line and the balance.
    PPR.PORC_SU = 10;
    CCU.clear();
    CCU.CONCEPTO = "0510";
    p->Cuenta = "261005";
    p->Tipo = "C";
    p->vlrbase = 10000;
    p->CREA_CPBTE();
    ASSERT_TRUE(p->end_writes());
    EXPECT_EQ(testkit::query_value("SELECT VALOR FROM MCN WHERE CONCEPTO = '0510' AND "
                                   "COD_CONTABLE = '261005'"),
              "700.0");
    const std::vector<std::string> b = balances();
    ASSERT_EQ(b.size(), 1u);
    // Factor 100 and a blank month give 120 / 240 = 0.5 periods. Only the first 12 characters are
    // compared: concept, periods and value.
    EXPECT_EQ(b[0].substr(0, 12), "0510 0.5 700");
}

// A balance the database refuses: traced, counted, and the run is to be undone.
TEST_F(ProvisionBalances, ARefusedBalanceUndoesTheRun) {
    variable("ECSE:Distribuir", "S");
    variable("ECSE:Factor", "125");
    fresh("S");
    line("CR");
    // Set after the variables and the line are ready, so that the balance's insert is what meets
    // the refusal.
    ASSERT_TRUE(testkit::refuse_writes("ECSE", "INSERT", "saldo rechazado"));
    p->GRABA_ECSE();
    // Lifted before the checks, so that a failed expectation cannot leave the table refusing.
    ASSERT_TRUE(testkit::allow_writes("ECSE"));
    EXPECT_TRUE(p->write_failed);
    EXPECT_EQ(run.failures, 1);
    // A balance is counted only once it is written, so the refused one appears in failures alone.
    EXPECT_EQ(run.balances, 0);
    EXPECT_TRUE(trace_has("saldo rechazado"));
    EXPECT_TRUE(balances().empty());
}

}  // namespace
