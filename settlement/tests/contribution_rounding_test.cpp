// The health and pension a final settlement deducts on the standard configuration: the
// percentage of the base to the peso, as the payroll deducts it; the return, not the
// deduction, takes each contribution up to the next hundred.
#include <string>

#include "demo/salary.h"
#include "settlement/tests/settlement_kit.h"

namespace {

class SettlementContributionRounding : public settlement_kit::SettlementTest {};

TEST_F(SettlementContributionRounding, HealthAndPensionAreDeductedToThePeso) {
    struct Case {
        double salary;      // a month's
        const char* lines;  // the salary line and the two contributions: value and base
    };
    // Hugo Mejía (E008) settled from 1 to 11 December: 77 hours of a 210-hour month.
    const Case cases[] = {
        // 990,000 × 4 % is a whole hundred already.
        {2700000, "0001 990000.0 2700000.0 | 1001 39600.0 990000.0 | 1002 39600.0 990000.0"},
        // 994,527 × 4 % = 39,781.08: 39,781, not 39,800.
        {2712346, "0001 994527.0 2712346.0 | 1001 39781.0 994527.0 | 1002 39781.0 994527.0"},
        // 1,100,367 × 4 % = 44,014.68: 44,015, not 44,100.
        {3001000, "0001 1100367.0 3001000.0 | 1001 44015.0 1100367.0 | 1002 44015.0 1100367.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salary);
        demo::SalaryRow r;
        r.employee = "E008";
        r.from = rt::make_date(12, 1, 2026);
        r.salary = c.salary / 2;  // a fortnight's
        ASSERT_TRUE(demo::put_salary(r)) << rt::driver_message();
        const std::int32_t hugo = demo_header();
        run_header(hugo);
        EXPECT_EQ(
            testkit::query_joined(
                "SELECT CONCEPTO, VALOR, SAL_PRO FROM LQD WHERE CNS_LQE = " + std::to_string(hugo) +
                    " AND CONCEPTO IN ('0001', '1001', '1002') ORDER BY CONCEPTO",
                "{} {} {}", " | "),
            c.lines);
    }
}

}  // namespace
