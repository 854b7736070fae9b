// A month's movement named by the columns of the movement's period index: the same lines as
// its year and month name, and nothing to add where the movement holds that month alone or
// a value no literal gives back.
#include "common/movement/month_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "data/tables/mlq.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace month_lines_test {

class MonthLinesByPeriodIndex : public testkit::DbTest {
  protected:
    void add(const char* tipo, const char* clase, const char* mes, const char* periodo,
             const char* employee) {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.TIPO_NOM = tipo;
        MLQ.CLASE_NOM = clase;
        MLQ.ANO = "2026";
        MLQ.MES = mes;
        MLQ.PERIODO = periodo;
        MLQ.EMPLEADO = employee;
        MLQ.CONCEPTO = "0001";
        MLQ.VALOR = 100;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    // The lines a condition names, by their numbers; on SQLite through the period index, as
    // the statements that take the condition read them.
    static std::string lines(const std::string& condition) {
        const std::string from = rt::process_connection().postgres()
                                     ? " FROM MLQ"
                                     : " FROM MLQ INDEXED BY MLQ_MLQPERIODO";
        return testkit::query_joined(
            "SELECT MLQ.CNSMLQ" + from + " WHERE " + condition + " ORDER BY MLQ.CNSMLQ", "{}");
    }
};

TEST_F(MonthLinesByPeriodIndex, TheMonthsLinesOfEveryPayrollAndNothingWhereTheMonthIsAlone) {
    add("01", "01", "12", "1", "E1");
    add("01", "01", "12", "2", "E2");
    // December alone: an employee's lines are the month's already.
    EXPECT_EQ(month_lines_by_period_index("2026", "12"), "");

    add("01", "01", "11", "1", "E1");
    add("01", "01", "11", "2", "E1");
    add("02", "03", "12", "3", "E3");  // another payroll, a period of its own
    add("02", "01", "11", "1", "E3");
    const std::string december = month_lines_by_period_index("2026", "12");
    ASSERT_FALSE(december.empty());
    // Each employee's lines sought by his code beside it, the same lines as by the month.
    EXPECT_EQ(lines(december), lines("MLQ.ANO = '2026' AND MLQ.MES = '12'"));
    EXPECT_EQ(lines(december), "1 2 5");
    EXPECT_EQ(lines(december + " AND MLQ.EMPLEADO IN ('E1', 'E3')"), "1 5");
    EXPECT_EQ(lines(month_lines_by_period_index("2026", "11")), "3 4 6");
    // One period of the month.
    EXPECT_EQ(lines(month_lines_by_period_index("2026", "12", "2")), "2");
    EXPECT_EQ(lines(month_lines_by_period_index("2026", "11", "1")), "3 6");
    // A month or a period without lines: named as it was.
    EXPECT_EQ(month_lines_by_period_index("2026", "10"), "");
    EXPECT_EQ(month_lines_by_period_index("2026", "12", "4"), "");
    EXPECT_EQ(rt::error_code(), 0);
}

TEST_F(MonthLinesByPeriodIndex, AValueNoLiteralGivesBackLeavesTheMonthAsItWasNamed) {
    add("01", "01", "12", "1", "E1");
    add("01", "01", "11", "1", "E1");
    add("01", "0'1", "12", "1", "E2");
    EXPECT_EQ(month_lines_by_period_index("2026", "12"), "");
    EXPECT_EQ(month_lines_by_period_index("2026", "1'2"), "");
}

}  // namespace month_lines_test
