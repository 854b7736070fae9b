// What the tests of the average salary's steps share: a monthly payroll type (240 hours a
// month, 8 a day, 30 days a period), the employee E100 in the buffers, the vacation concept
// being paid on the average, the months of 2026, the concept's variables, accumulations of
// the averaged grouping, and a call of the procedure whose entry has run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/average.h"
#include "common/average/promsal.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/mgl.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace average_kit {

inline constexpr const char* kEmployee = "E100";
inline constexpr const char* kConcept = "0300";  // a vacation concept paid on the average
inline constexpr const char* kGrouping = "VARI";

class AverageTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        reset();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kConcept;
        TBC.POL_PERIOD = "LQ058";
        ASSERT_TRUE(demo::put_payroll_type({"01", "Mensual", 240, 8, 30})) << rt::driver_message();
        LQE.clear();
        VSY.clear();
        EMP.clear();
        EMP.EMPLEADO = kEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = rt::make_date(3, 15, 2020);
        for (long m = 1; m <= 12; ++m) month(2026, m);
    }
    void TearDown() override {
        reset();
        testkit::DbTest::TearDown();
    }
    static void reset() {
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.QCAD.free();
        GLO.QCPR.free();
        GLO.QMLQ.free();
    }
    static void month(long year, long m) {
        demo::PeriodRow p;
        p.year = rt::num_text(year);
        p.month = rt::format_number(static_cast<double>(m), "@N02");
        p.period = "1";
        p.first_day = rt::make_date(m, 1, year);
        p.last_day = rt::make_date(m + 1, 0, year);
        p.state = "1";
        p.accounting_month = p.month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({kConcept, "No", "No", name, value}))
            << rt::driver_message();
    }
    // The month's accumulation of a concept of the grouping.
    static void earned(const char* concept_code, long m, double value, double hours = 0,
                       const char* grouping = kGrouping, const char* sign = "+",
                       double percent = 100) {
        ASSERT_TRUE(demo::put_grouping({grouping, concept_code, "Promedio", sign, percent}))
            << rt::driver_message();
        demo::AccumulationRow r;
        r.employee = kEmployee;
        r.concept_code = concept_code;
        r.year = "2026";
        r.month = rt::format_number(static_cast<double>(m), "@N02");
        r.period = "1";
        r.value = value;
        r.hours = hours;
        ASSERT_TRUE(demo::put_dated_accumulation(r, rt::make_date(m + 1, 0, 2026)))
            << rt::driver_message();
    }
    // A call whose entry has run: the payroll type's hours, the switches and the factors.
    static salary_average::Promsal entered(const PrsGroup& prs) {
        salary_average::Promsal p;
        p.PRS = prs;
        p.INICIAR_VARIABLES();
        EXPECT_TRUE(p.ENTRADA());
        return p;
    }
    bool traced(const std::string& text) const { return trace_has(text); }
    // The run messages of the employee.
    static long messages() {
        MGL.open();
        long n = 0;
        if (MGL.send_sql(std::string("SELECT * FROM MGL WHERE MGL.EMPLEADO = '") + kEmployee +
                         "'")) {
            while (MGL.next()) ++n;
        }
        MGL.close();
        return n;
    }
};

}  // namespace average_kit
