// The net pay by grouping over the demo company's first fortnight of December: for every
// employee computed, the ordinary and the separate net add up to the period's movement
// by sign, and the grouping's concepts are the separate part.
#include <gtest/gtest.h>

#include <string>

#include "common/movement.h"
#include "demo/periods.h"
#include "payroll/tests/run_kit.h"

namespace {

class NetPayTest : public run_kit::RunTest {
  protected:
    double net(const std::string& employee, int kind) {
        return O_CARGARNETO(employee, "01", "01", "2026", "12", "1",
                            static_cast<std::uint8_t>(kind));
    }
    // The employee's movement of the fortnight that counts in the pay: earnings less
    // deductions, rows of blank state.
    double movement_by_sign(const std::string& employee, const std::string& only = {}) {
        std::string sql =
            "SELECT SUM(CASE WHEN TIPO_C = '1' THEN VALOR ELSE -VALOR END) FROM MLQ WHERE "
            "TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = '12' AND "
            "PERIODO = '1' AND ESTADO = '' AND EMPLEADO = '" +
            employee + "'";
        if (!only.empty()) sql += " AND CONCEPTO = '" + only + "'";
        const std::string v = value_of(sql);
        return v.empty() ? 0 : std::stod(v);
    }
};

TEST_F(NetPayTest, TheDemoFortnightsNetByGroupingIsItsMovementBySign) {
    queue_run_concepts();
    O_LQD(argument());
    const RUVAK::RunReport& r = RUVAK::last_run();
    ASSERT_TRUE(r.completed) << r.end_reason;
    ASSERT_EQ(r.computed_employees.size(), 9u);
    ASSERT_EQ(rt::failure_count(), 0);

    // No grouping: everything is ordinary net.
    for (const std::string& e : r.computed_employees) {
        SCOPED_TRACE(e);
        const double total = movement_by_sign(e);
        EXPECT_GT(total, 0);
        EXPECT_NEAR(net(e, 0), total, 0.005);
        EXPECT_NEAR(net(e, 1), 0, 0.005);
    }

    // The loan instalments as the separate grouping: Jorge Niño's instalment of 100,000
    // goes apart, and the two nets still add up to the movement.
    ASSERT_TRUE(demo::put_grouping({"SEPA", "1200", "Aparte", "+", 100}));
    set_parameter("CH:AGRUP", "SEPA");
    for (const std::string& e : r.computed_employees) {
        SCOPED_TRACE(e);
        const double loan = movement_by_sign(e, "1200");
        EXPECT_NEAR(net(e, 1), loan, 0.005);
        EXPECT_NEAR(net(e, 0) + net(e, 1), movement_by_sign(e), 0.005);
    }
    EXPECT_NEAR(net("E010", 1), -100000, 0.005);
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
