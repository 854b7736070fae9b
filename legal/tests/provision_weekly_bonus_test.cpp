// The provision posting's special provisions under the weekly control: whether a parameter
// is computed specially, ordinarily or not at all; the base month and the movement rows it
// takes; the base over the month's days; the days worked; the seniority percentage; and the
// side a period crossing into the next month posts on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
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

using rt::make_date;

// Exercises the special provision both whole, through PROVISION_ESPECIAL, and step by step:
// loading the movement, computing the base, counting days, finding the percentage and posting the
// line. The steps pass data through fields of the process and through global records: movement
// gathers in QMLQE, becomes a base over the month's days, and PPR.PORC_SU per cent of that base is
// the value posted to MCN. Because fresh() replaces the process and reloads the employee, a test
// sets period fields, queue rows and employee dates after calling it. Concept variables live in
// the database and survive it.
class SpecialProvisions : public testkit::DbTest {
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
        GLO.TIPPRV = "V";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "2";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        CPC.clear();
        CPC.FECHAINI = make_date(12, 1, 2026);
        CPC.FECHAFIN = make_date(12, 31, 2026);
        CPR.clear();
        CPR.F_INI = make_date(12, 16, 2026);
        CPR.F_FIN = make_date(12, 31, 2026);
        PPR.clear();
        PPR.TIPO = "V";
        PPR.CODIGO = "0800";
        PPR.COMPROBANTE = "PRV";
        PPR.AGRUPA_SU = "BESP";
        PPR.PORC_SU = 10;
        testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0800'");
        testkit::query("DELETE FROM CAD WHERE AGRUPACION = 'BESP'");
        // The grouping named in PPR.AGRUPA_SU is left with concept 9903 alone, the one movement()
        // writes, so the base can be worked out by hand.
        testkit::query("INSERT INTO CAD (AGRUPACION, CONCEPTO) VALUES ('BESP', '9903')");
        // E001's demo movement would otherwise be added to the amounts the tests insert.
        testkit::query("DELETE FROM MLQ WHERE EMPLEADO = 'E001'");
        testkit::query("DELETE FROM MCN");
        // A single debit rule for the concept means a special provision shows up as exactly one
        // line on 510530.
        testkit::query(
            "INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV, COMPROBANTE, IND_CCO) "
            "VALUES ('0800', '510530', 'D', 'L', 'S', 'PRV', 'Empleado')");
        fresh();
    }
    void TearDown() override {
        PPR.clear();
        CPR.clear();
        CPC.clear();
        EMP.clear();
        DbTest::TearDown();
    }
    // Leaves E001 and its payroll type loaded in the global records, as the steps called directly
    // by the tests expect to find them.
    void fresh() {
        p = std::make_unique<DEMLA::PrvCcoSm>();
        run = DEMLA::ProvisionRun{};
        p->out = &run;
        p->TIPPROC = "M";
        p->ControlSem = "S";
        rt::OpenedHere e(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
        // Changes the loaded record only, not the stored row: with an early joining date and no
        // withdrawal, the whole period counts as worked unless a test sets other dates.
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        EMP.F_RETIRO = rt::Date{};
        rt::OpenedHere t(TNM);
        TNM.clear();
        // The key comes from the employee, so EMP has to be read before TNM.
        TNM.TIPO_NOM = EMP.TIPO_NOM.clip();
        ASSERT_TRUE(TNM.get(TNM.TNMLLAVE)) << rt::driver_message();
    }
    // Tests call this repeatedly for one name, the latest value being the one in force; an empty
    // value plays the part of a parameter not given.
    static void variable(const char* name, const char* value) {
        demo::ConceptVariableRow v;
        v.concept_code = "0800";
        v.relation = "No";
        v.argument = "No";
        v.variable = name;
        v.value = value;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    }
    // Rows go in under period "1" although GLO.PRD is "2": the base is drawn from a month's
    // movement, not from the run's own period.
    static void movement(const char* year, const char* month, double value,
                         const char* state = "") {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.EMPLEADO = "E001";
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = year;
        MLQ.MES = month;
        MLQ.PERIODO = "1";
        MLQ.CONCEPTO = "9903";
        MLQ.VALOR = value;
        MLQ.ESTADO = state;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& r : testkit::query("SELECT COD_CONTABLE, TIPO, BASE, VALOR FROM MCN "
                                            "ORDER BY CNSMCN")) {
            out.push_back(r[0].str() + " " + r[1].str() + " " +
                          rt::num_text(rt::to_number(r[2].str())) + " " +
                          rt::num_text(rt::to_number(r[3].str())));
        }
        return out;
    }
};

// Under the weekly control, the kind of the parameter decides: a special base from the
// month's movement, the ordinary computation, or nothing.
TEST_F(SpecialProvisions, WhetherTheParameterIsComputedSpecially) {
    struct Case {
        const char* what;
        const char* control;
        const char* kind;     // "Prf:TipProvSem"
        const char* npag;     // "Prf:Npag"
        const char* special;  // the period's flag
        // 1 leaves the ordinary computation to be done, 0 ends there. No case expects both 1 and a
        // special line, which would provision the concept twice.
        long seguir;
        std::size_t lines;
    };
    const std::vector<Case> cases = {
        {"the kind missing: nothing at all", "S", "", "", "1", 0, 0},
        {"S in a period without the flag: ordinary only", "S", "S", "", "0", 1, 0},
        {"S with Npag S: nothing", "S", "S", "S", "1", 0, 0},
        {"S in a flagged period: the special line", "S", "S", "", "1", 0, 1},
        {"N: ordinary only", "S", "N", "", "1", 1, 0},
        {"no weekly control: ordinary only", "N", "", "", "1", 1, 0},
    };
    // The cases run for December with TPMES "2", which takes the month before, so the movement has
    // to be in November.
    movement("2026", "11", 3000);
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        variable("Prf:TipProvSem", c.kind);
        variable("Prf:Npag", c.npag);
        fresh();
        p->ControlSem = c.control;
        p->ProvEsp = c.special;
        p->TPMES = "2";
        p->DIAS_MESA = 30;
        p->DIAS_PROV = 15;
        p->PROVISION_ESPECIAL();
        ASSERT_TRUE(p->end_writes()) << c.what;
        EXPECT_EQ(p->SEGUIR, c.seguir) << c.what;
        EXPECT_EQ(lines().size(), c.lines) << c.what;
    }
    // November's 3,000 over 30 days for 15 days: a base of 1,500 at 10 %.
    EXPECT_TRUE(lines().empty());
    // The last case left the kind empty, which would post nothing, so it is set again before the
    // amounts are checked: 3000 * 15 / 30 = 1500, and 10 % of that is 150.
    variable("Prf:TipProvSem", "S");
    variable("Prf:Npag", "");
    fresh();
    p->ProvEsp = "1";
    p->TPMES = "2";
    p->DIAS_MESA = 30;
    p->DIAS_PROV = 15;
    p->PROVISION_ESPECIAL();
    ASSERT_TRUE(p->end_writes());
    EXPECT_EQ(lines(), std::vector<std::string>{"510530 DB 1500 150"});
}

// The base month: the period's own, or the one before (December of the year before for
// January); rows of state "5" only when adjustments are taken by movement.
TEST_F(SpecialProvisions, TheMovementOfTheBaseMonth) {
    movement("2025", "12", 100);
    movement("2026", "01", 200);
    movement("2025", "12", 40, "5");
    struct Case {
        const char* what;
        const char* tpmes;
        const char* adjustments;  // "Demla:TomarAje"
        double total;
    };
    // January 2026 with "2" looks back to December 2025: 100 alone, or 100 + 40 = 140 once the
    // state "5" row is admitted. With "1" only January's 200 counts.
    const std::vector<Case> cases = {
        {"the month before January", "2", "S", 100},
        {"the period's own month", "1", "S", 200},
        {"rows of state 5 by movement", "2", "M", 140},
    };
    for (const Case& c : cases) {
        fresh();
        GLO.ANO = "2026";
        GLO.MES = "01";
        p->TPMES = c.tpmes;
        p->opts["Demla:TomarAje"] = c.adjustments;
        p->CARGAR_MVTO();
        double total = 0;
        // Summing makes the check independent of how many queue entries the movement is spread
        // over.
        for (const auto& b : p->QMLQE) total += b.VALOR;
        EXPECT_DOUBLE_EQ(total, c.total) << c.what;
    }
}

TEST_F(SpecialProvisions, TheBaseOverTheDaysOfTheMonth) {
    struct Case {
        const char* what;
        const char* days;    // "Prf:DiasPrv"
        const char* factor;  // "Prf:Factor"
        long month_days;
        double base;
    };
    // The factor is in ten-thousandths, so 5000 is 0.5 and gives 3000 * 0.5 * 7 / 30 = 350.
    // "Prf:DiasPrv" replaces the month's days as divisor: 3000 * 7 / 20 = 1050. With 0 days the
    // divisor becomes 1, which avoids a division by zero and gives 21000.
    const std::vector<Case> cases = {
        {"30 days, 7 to provision, factor 10000", "", "10000", 30, 3000.0 * 7 / 30},
        {"no factor is 1", "", "", 30, 3000.0 * 7 / 30},
        {"factor 5000 halves it", "", "5000", 30, 3000.0 * 0.5 * 7 / 30},
        {"days given by the parameter", "20", "", 30, 3000.0 * 7 / 20},
        {"a month of 0 days counts 1", "0", "", 0, 3000.0 * 7},
    };
    for (const Case& c : cases) {
        variable("Prf:DiasPrv", c.days);
        variable("Prf:Factor", c.factor);
        fresh();
        // The queue is filled by hand, so this test does not depend on CARGAR_MVTO.
        p->QMLQE.push_back({"E001", "9903", 0, 3000, "MLQ"});
        p->TPMES = "1";
        // DIAS_MES goes with TPMES "1"; the tests that take the month before set DIAS_MESA
        // instead.
        p->DIAS_MES = c.month_days;
        p->DIAS_PROV = 7;
        p->CALCULA_BASE_ESP();
        EXPECT_DOUBLE_EQ(p->BASE_ESP, c.base) << c.what;
    }
}

TEST_F(SpecialProvisions, TheDaysWorkedInThePeriod) {
    struct Case {
        const char* what;
        rt::Date from, to, joined, left;
        double days;
    };
    // Both ends count: the 20th to the 31st is 12 days, the 16th to the 25th is 10. A full month
    // of 31 days comes out as 30.
    const std::vector<Case> cases = {
        {"joined on the 20th",
         make_date(12, 16, 2026),
         make_date(12, 31, 2026),
         make_date(12, 20, 2026),
         {},
         12},
        {"withdrawn on the 25th", make_date(12, 16, 2026), make_date(12, 31, 2026),
         make_date(1, 1, 2020), make_date(12, 25, 2026), 10},
        {"a period of 31 days",
         make_date(12, 1, 2026),
         make_date(12, 31, 2026),
         make_date(1, 1, 2020),
         {},
         30},
    };
    for (const Case& c : cases) {
        fresh();
        CPR.F_INI = c.from;
        CPR.F_FIN = c.to;
        // fresh() has just put its own dates in EMP, so the case's dates must follow it.
        EMP.F_ANTIGUEDAD = c.joined;
        EMP.F_RETIRO = c.left;
        p->DIAS_TRAB();
        EXPECT_DOUBLE_EQ(p->DIAS_LAB_ESP, c.days) << c.what;
    }
}

// The seniority table's band of 360 gives 1 %; no table, 0 %.
TEST_F(SpecialProvisions, TheSeniorityPercentage) {
    testkit::query("DELETE FROM TAG WHERE CLASE_ANTG = 'PE'");
    // The band from 0 to 99 is wide enough to hold E001's seniority, so the row is found.
    testkit::query(
        "INSERT INTO TAG (CLASE_ANTG, LIMITE_INF, LIMITE_SUP, VAR_ANTG_01) VALUES "
        "('PE', 0, 99, 360)");
    variable("Tbl_antg", "PE");
    variable("Dias_antg", "");
    // The result goes into PPR.PORC_SU itself, replacing the 10 from SetUp, and later steps would
    // post with it.
    p->TABLA_ANT();
    EXPECT_DOUBLE_EQ(PPR.PORC_SU, 1);
    variable("Tbl_antg", "");
    // A value other than 0 beforehand shows that the call writes the 0 and does not merely leave
    // the field alone.
    PPR.PORC_SU = 10;
    p->TABLA_ANT();
    EXPECT_DOUBLE_EQ(PPR.PORC_SU, 0);
}

// A period crossing into the next month posts the special line on the other side.
TEST_F(SpecialProvisions, TheSideSwappedWhenThePeriodCrossesTheMonth) {
    // The account rule is a debit in both rounds, so the credit seen with "2" can come only from
    // TPPROV.
    for (const char* kind : {"1", "2"}) {
        testkit::query("DELETE FROM MCN");
        fresh();
        p->TPPROV = kind;
        p->QMLQE.push_back({"E001", "9903", 0, 3000, "MLQ"});
        p->TPMES = "1";
        p->DIAS_MES = 30;
        p->DIAS_PROV = 30;
        // BASE_ESP is not set here: the base is reached from the queue and the days, 3000 * 30 /
        // 30 = 3000, and 10 % of it is 300.
        p->CUENTAS_ESP();
        ASSERT_TRUE(p->end_writes());
        EXPECT_EQ(lines(),
                  std::vector<std::string>{std::string("510530 ") +
                                           (std::string(kind) == "2" ? "CR" : "DB") + " 3000 300"})
            << kind;
    }
}

}  // namespace
