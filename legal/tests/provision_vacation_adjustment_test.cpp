// The provision posting's vacation adjustment: once per run, for each employee flagged with
// vacation days, one direct line per adjustment rule ("A", "S") of the year's basic-salary
// concept, at the vacation value, its cost centre by the rule's mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/ppr.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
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

// Runs AJUSTE_VAC on a database that starts from the demo company and compares the rows it leaves
// in MCN with exact text. SetUp places the run's month, concept and parameter in the shared global
// records and removes the accounting rules that could interfere. A test then inserts its own
// rules, builds the process and its two employees with fresh(), calls AJUSTE_VAC and end_writes in
// that order, and reads the result through lines(). Options that differ from the usual ones must
// be set after fresh(), which replaces the process object.
class VacationAdjustment : public testkit::DbTest {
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
        CPC.FECHAINI = rt::make_date(12, 1, 2026);
        CPC.FECHAFIN = rt::make_date(12, 31, 2026);
        VSY.clear();
        VSY.CPTO_BAS = "0001";
        PPR.clear();
        PPR.TIPO = "V";
        PPR.CODIGO = "0800";
        // The comparisons are exact, so a rule of the demo company left under these sources would
        // add lines that no test expects.
        testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0001' AND TP_FTE IN ('A', 'L')");
        testkit::query("DELETE FROM MCN");
    }
    // The table records are globals that outlive the fixture; clearing them keeps this concept,
    // parameter and employee out of the next test.
    void TearDown() override {
        VSY.clear();
        PPR.clear();
        EMP.clear();
        DbTest::TearDown();
    }
    // CCOSTO is 'PART' whatever the mark, so that centre can appear in a line only when the mark
    // makes the posting take the rule's own centre.
    static void rule(const char* account, const char* side, const char* source,
                     const char* where = "Empleado", const char* voucher = "AJV") {
        testkit::query(std::string("INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV, "
                                   "COMPROBANTE, IND_CCO, CCOSTO) VALUES ('0001', '") +
                       account + "', '" + side + "', '" + source + "', 'S', '" + voucher + "', '" +
                       where + "', 'PART')");
    }
    // Both employees get the same value but only E001 carries the flag, so a line for E002 would
    // show that the flag was ignored.
    void fresh(const char* adjust, double value) {
        p = std::make_unique<DEMLA::PrvCcoSm>();
        run = DEMLA::ProvisionRun{};
        p->out = &run;
        p->TIPPROC = "M";
        p->opts["Tosk:PRVAjusVac"] = adjust;
        for (const char* code : {"E001", "E002"}) {
            rt::OpenedHere e(EMP);
            EMP.clear();
            EMP.EMPLEADO = code;
            ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
            DEMLA::PrvCcoSm::EmpEntry entry;
            ASSERT_TRUE(p->keep_employee(entry));
            // Flag and value go in after keep_employee has handled the entry and before it joins
            // QEMP, the list the adjustment walks.
            entry.VERVACA = std::string(code) == "E001" ? 1 : 0;
            entry.VALVACA = value;
            p->QEMP.push_back(entry);
        }
    }
    // The lines written: "account side centre value base" each, in the order written.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& r : testkit::query("SELECT COD_CONTABLE, TIPO, CCOSTO, VALOR, BASE, "
                                            "EMPLEADO FROM MCN ORDER BY CNSMCN")) {
            // Amounts pass through to_number and num_text so that the column's own formatting,
            // such as trailing decimals, does not affect the comparison.
            out.push_back(r[5].str() + " " + r[0].str() + " " + r[1].str() + " " + r[2].str() +
                          " " + rt::num_text(rt::to_number(r[3].str())) + " " +
                          rt::num_text(rt::to_number(r[4].str())));
        }
        return out;
    }
    // Looks the centre up instead of fixing it in the test. It overwrites the shared EMP record,
    // so a caller must not count on the employee loaded before.
    std::string centre() const {
        rt::OpenedHere e(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.get(EMP.EMPLLAVE);
        return EMP.CCOSTO.clip();
    }
};

// Two adjustment rules: two lines of the vacation value on opposite sides, in account order;
// the payroll rule of the concept is not an adjustment rule.
TEST_F(VacationAdjustment, OneLinePerAdjustmentRuleOfTheBasicSalary) {
    // Inserted with 510506 ahead of 250505 while the expected lines have 250505 first: the order
    // comes from the posting, not from insertion.
    rule("510506", "D", "A");
    rule("250505", "C", "A");
    rule("510599", "D", "L");
    fresh("S", 50000);
    p->AJUSTE_VAC();
    ASSERT_TRUE(p->end_writes());
    const std::string c = centre();
    EXPECT_EQ(lines(), (std::vector<std::string>{"E001 250505 CR " + c + " 50000 50000",
                                                 "E001 510506 DB " + c + " 50000 50000"}));
    // Counts employees, not lines: two lines were written for E001 and the count is still 1.
    EXPECT_EQ(p->vacation_adjusted, 1);
}

TEST_F(VacationAdjustment, NothingIsAdjustedWithoutTheSwitchOrTheValue) {
    rule("510506", "D", "A");
    struct Case {
        const char* adjust;
        double value;
    };
    for (const Case& c : {Case{"N", 50000}, Case{"S", 0}}) {
        fresh(c.adjust, c.value);
        p->AJUSTE_VAC();
        ASSERT_TRUE(p->end_writes());
        EXPECT_TRUE(lines().empty()) << c.adjust << " " << c.value;
        // The flagged employee is still walked.
        EXPECT_EQ(p->vacation_adjusted, 1) << c.adjust << " " << c.value;
    }
}

TEST_F(VacationAdjustment, TheCostCentreByTheRulesMark) {
    struct Case {
        const char* where;
        std::string centre;
    };
    // With "No" the centre is empty, so the expected text has two spaces in a row after DB.
    const std::vector<Case> cases = {
        {"No", ""}, {"Particular", "PART"}, {"Movimiento", centre()}, {"Empleado", centre()}};
    for (const Case& c : cases) {
        // Without this the rules would pile up, and the second case would post two lines instead
        // of one.
        testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0001' AND TP_FTE = 'A'");
        testkit::query("DELETE FROM MCN");
        rule("510506", "D", "A", c.where);
        fresh("S", 1000);
        p->AJUSTE_VAC();
        ASSERT_TRUE(p->end_writes());
        EXPECT_EQ(lines(), std::vector<std::string>{"E001 510506 DB " + c.centre + " 1000 1000"})
            << c.where;
    }
}

// The window's voucher filter keeps the rules of that voucher only.
TEST_F(VacationAdjustment, TheVoucherFilter) {
    rule("510506", "D", "A", "Empleado", "AJV");
    rule("250505", "C", "A", "Empleado", "OTRO");
    fresh("S", 1000);
    // Set after fresh(), since the options belong to the process object it has just created.
    p->opts["Demla:CbteCCUPRV"] = "F";
    p->COMPROBANTE_FILTRO = "AJV";
    p->AJUSTE_VAC();
    ASSERT_TRUE(p->end_writes());
    EXPECT_EQ(lines(), std::vector<std::string>{"E001 510506 DB " + centre() + " 1000 1000"});
}

}  // namespace
