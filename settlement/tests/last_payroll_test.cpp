// The final settlement of Hugo Mejía (E008, retired on 11 December 2026) against the days
// the payroll's own periods paid him: a closed period that paid him after the header's last
// payroll moves it on, never past his retirement, so that no day is paid twice; a payroll not
// yet closed that pays or paid him the days the settlement would pay leaves the header to
// wait, named and counted.
#include <gtest/gtest.h>

#include <string>

#include "demo/movement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/zelot.h"
#include "settlement_kit.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class LastPayrollTest : public settlement_kit::SettlementTest {
  protected:
    // E008's basic salary paid by a fortnight of December (its movement row).
    void paid_in(const char* period) {
        demo::MovementRow m;
        m.employee = "E008";
        m.concept_code = "0001";
        m.value = 1350000;
        m.hours = 105;
        m.month = "12";
        m.period = period;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    void close(const char* period) {
        ASSERT_TRUE(
            db().exec(std::string("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = "
                                  "'12' AND PERIODO = '") +
                      period + "'"))
            << rt::driver_message();
    }
    std::string salary_line(std::int32_t id) {
        return testkit::query_value("SELECT CAST(HORAS AS INTEGER) FROM LQD WHERE CNS_LQE = " +
                                    std::to_string(id) + " AND CONCEPTO = '0001'");
    }
    std::string reason(std::int32_t id) const {
        for (const SettlementPassedOver& p : ZELOT::last_run().passed_over)
            if (p.header == id) return p.reason;
        return {};
    }
};

TEST_F(LastPayrollTest, TheClosedPeriodsPaidDaysAreNeverPaidAgain) {
    const std::int32_t id = demo_header();
    struct Case {
        const char* situation;
        const char* paid;     // the December fortnight whose payroll paid him, or none
        bool closed;          // that fortnight closed
        const char* hours;    // the settlement's basic salary hours; empty: no line
        const char* last;     // the header's last paid day after the run
        const char* refusal;  // the reason it waits, or none
    } cases[] = {
        // The demo's header: his last payroll November's; the settlement pays 1 to 11.
        {"paid by no December payroll", nullptr, false, "77", "20261130", nullptr},
        // The first fortnight closed paid him up to its 15th: past his 11th, the settlement
        // pays no day of it again.
        {"the first fortnight closed paid him", "1", true, "", "20261211", nullptr},
        // The first fortnight computed him and is still open: the header waits.
        {"the first fortnight open computed him", "1", false, "", "20261130",
         "la nómina 2026-12-1 lo liquidó y no está cerrada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        ASSERT_TRUE(db().exec("DELETE FROM MLQ WHERE EMPLEADO = 'E008'"));
        ASSERT_TRUE(db().exec("UPDATE CPR SET ESTADO = '' WHERE ANO = '2026' AND MES = '12'"));
        ASSERT_TRUE(
            db().exec("UPDATE LQE SET F_ULP = '20261130', PER_PRO_ULP = '2026112' WHERE "
                      "CNS = " +
                      std::to_string(id)));
        if (c.paid) {
            paid_in(c.paid);
            if (c.closed) close(c.paid);
        }
        rt::reset_failure_count();
        run_header(id);
        EXPECT_EQ(computed(id), c.refusal == nullptr) << reason(id);
        if (c.refusal) {
            EXPECT_NE(reason(id).find(c.refusal), std::string::npos) << reason(id);
            EXPECT_GE(rt::failure_count(), 1);
        } else {
            EXPECT_EQ(salary_line(id), c.hours);
        }
        EXPECT_EQ(header_field(id, "F_ULP"), c.last);
    }
}

}  // namespace
