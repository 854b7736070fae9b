// A garnishment within the share the law lets it take: the demo's order of Bernardo Ruiz
// (E002) named by its number or by its code, and an order above a fifth of the pay over the
// minimum wage (art. 155 CST) deducting that fifth, with a counted failure that says so.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "payroll/ruvak.h"
#include "payroll/tests/run_kit.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

class GarnishmentLimit : public run_kit::RunTest {};

// His garnishable pay of the first fortnight is 2,490,095 and the minimum wage of its 105
// hours 875,452.50: a fifth of the rest is 322,928.50.
TEST_F(GarnishmentLimit, AnOrderTakesNoMoreThanTheLawsShareOfThePayAboveTheMinimumWage) {
    struct Case {
        const char* name;
        const char* order;  // the novelty's loan number: the order's number or its code
        const char* percent;
        const char* value;
        long failures;
    } cases[] = {
        {"by its number", "1", "20", "322929", 0},
        {"by its code", "EJ01", "20", "322929", 0},
        {"above a fifth", "1", "30", "322929", 1},
        {"below it", "EJ01", "10", "161464", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(std::string("UPDATE NVN SET N_PRESTAMO = '") + c.order + "', VALOR = " + c.percent +
             " WHERE EMPLEADO = 'E002' AND CONCEPTO = '1400'");
        rt::reset_failure_count();
        queue_run_concepts();
        load_year_values();
        GLO.TIPPRC = "R";
        GLO.E_D = "E002";
        O_LQD(argument());
        ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
        EXPECT_EQ(value_of("SELECT CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE EMPLEADO = "
                           "'E002' AND CONCEPTO = '1400' AND PERIODO = '1'"),
                  c.value);
        EXPECT_EQ(rt::failure_count(), c.failures);
        if (c.failures) {
            EXPECT_TRUE(
                trace_has("Empleado E002 concepto 1400: el embargo de 30 % pasa del 20 % "
                          "que permite la ley; se descuenta el 20 %"));
        }
    }
}

}  // namespace
