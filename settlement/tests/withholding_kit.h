// The withholding policies' cases on Hugo Mejía's (E008) demo header: retired on 11
// December, the withholding concept's row, lines of the case's own, the lines and worksheet
// rows the policy leaves.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "settlement_kit.h"
#include "testkit/period.h"

namespace settlement_kit {

using Settings = std::vector<std::pair<std::string, std::string>>;

class WithholdingTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM MEFT"));
        // The cases tax the indemnity with the month's income (the demo withholds it apart).
        put_variable("1100", "ldf:Grv_Ext", "LQEX");
    }
    void TearDown() override {
        rt::set_library_folder("");
        ::unsetenv("NOMINA_PLORT_RAN");
        PolicyCallTest::TearDown();
    }
    // The case's buffers: retired on 11 December (last paid 30 November), the withholding
    // concept's row, the employee's procedure.
    void place(const std::string& procedure = "1", double percent = 0) {
        dates(rt::make_date(11, 30, 2026), rt::make_date(12, 11, 2026));
        position("1100");
        EMP.PROCEDIMTO = procedure;
        EMP.PORC_RFTE = percent;
        TBC.REDONDEO = "U";
    }
    // A retirement on 20 December after the month's first fortnight, which is closed: the
    // case's lines are dated on the 20th.
    void retire_after_first_fortnight() {
        ASSERT_TRUE(testkit::close_first_fortnight());
        GLO.QCPR.free();
        lines_retired = rt::make_date(12, 20, 2026);
    }
    // What the first fortnight withheld, in place of what an earlier case put.
    void first_fortnight_withheld(double value) {
        GLO.QACU.free();
        ASSERT_TRUE(db().exec("DELETE FROM ACU WHERE EMPLEADO = 'E008' AND CONCEPTO = '1100'"));
        ASSERT_TRUE(testkit::put_first_fortnight("E008", "1100", value));
    }
    // The case's buffers for that retirement (last paid on the 15th), as place() leaves them
    // but for the percentage and the rounding.
    void place_after_first_fortnight(const std::string& procedure = "1") {
        dates(rt::make_date(12, 15, 2026), rt::make_date(12, 20, 2026));
        position("1100");
        EMP.PROCEDIMTO = procedure;
    }
    void put_settings(const Settings& settings) {
        for (const auto& [name, value] : settings) put_variable("1100", name, value);
    }
    void add_line(const char* concept_code, double value, double hours = 0) {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = lines_retired;
        l.concept_code = concept_code;
        l.value = value;
        l.hours = hours;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // The demo's settlement lines: salary, vacations, indemnity, bonus and contributions.
    void add_demo_lines() {
        add_line("0001", 990000, 77);
        add_line("0410", 2321250);
        add_line("0420", 11195000);
        add_line("0430", 1318901);
        add_line("1001", 39600);
        add_line("1002", 39600);
    }
    rt::Date lines_retired = rt::make_date(12, 11, 2026);  // the lines' retirement date
    // The header's lines of a concept: "value" each, or "none".
    std::string line_of(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT CAST(VALOR AS BIGINT) FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{}");
        return v.empty() ? "none" : v;
    }
    std::string meft_rows() const { return testkit::query_value("SELECT COUNT(*) FROM MEFT"); }
    double meft_value(const std::string& column) const {
        return rt::to_number(
            testkit::query_value("SELECT " + column + " FROM MEFT ORDER BY CNSMEFT DESC"));
    }
};

}  // namespace settlement_kit
