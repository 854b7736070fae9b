// Vacation days paid in money on the demo company's people: the hourly and the average
// paths, the end dates of the average, the integral salary, and the records of the period.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "testkit/movement.h"

namespace {

using rt::make_date;

class VacationMoneyTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        demo::ConceptRow c;
        c.code = "9930";
        c.description = "Vacaciones en dinero";
        c.pay_policy = "LQ058";
        ASSERT_TRUE(demo::put_concept(c));
        // Each test gives Bernardo Ruiz its own records in money.
        exec("DELETE FROM VAC WHERE EMPLEADO = 'E002'");
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("9930", name, value);
    }
    // Days of E002 in money from `from`, paid in the period named (blank: not yet paid).
    static void money(std::int32_t id, double days, rt::Date from, const char* paid_month = "",
                      const char* paid_period = "") {
        demo::VacationRow v;
        v.id = id;
        v.employee = "E002";
        v.year = static_cast<std::int32_t>(rt::year_of(from));
        v.sequence = static_cast<std::int16_t>(id);
        v.state = "";
        v.money_days = days;
        v.money_from = from;
        v.money_to = from + static_cast<std::int32_t>(days) - 1;
        if (*paid_month) {
            v.paid_year = "2026";
            v.paid_month = paid_month;
            v.paid_period = paid_period;
        }
        ASSERT_TRUE(demo::put_vacation(v));
    }
    // E002 in the December fortnight, 1,600,000 a fortnight: 15,238.10 an hour.
    void ready(const char* prd) {
        period(prd);
        prepare("E002", "9930");
        TBC.REDONDEO = "T";
    }
    double recorded() const { return testkit::recorded_value("9930"); }
    static constexpr double kHourly = 1'600'000.0 / 105;
};

// Five days in money from Wednesday 16 December: paid in the second fortnight only, 35 hours
// at the hourly salary; a record paid in November is not paid again, nor one of another
// period's days.
TEST_F(VacationMoneyTest, TheRecordsOfThePeriodAtTheHourlySalary) {
    EXPECT_EQ(find_policy("LQ058"), &LQ058);
    money(9001, 5, make_date(12, 16, 2026));
    money(9002, 3, make_date(11, 20, 2026), "11", "2");  // paid in November
    money(9003, 2, make_date(12, 17, 2026), "11", "2");  // marked paid in another period
    ready("1");
    LQ058();
    EXPECT_EQ(recorded(), -1);
    ready("2");
    LQ058();
    EXPECT_NEAR(recorded(), 35 * kHourly, 0.005);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 35);
    EXPECT_NEAR(GLO.MLQBASE, kHourly, 1e-9);
    EXPECT_EQ(GLO.IND_DINERO.str(), "1");  // put back as the vacation loader left it
    EXPECT_DOUBLE_EQ(GLO.DIAS_DIN, 5);
    // "Promedio" is "S" exactly: a lower-case "s" takes the hourly path too.
    variable("Promedio", "s");
    ready("2");
    LQ058();
    EXPECT_NEAR(recorded(), 35 * kHourly, 0.005);
}

// An integral salary with "Fact_Pres" "S": the hourly salary raised by the year's benefit
// factor, or the employee's own.
TEST_F(VacationMoneyTest, AnIntegralSalaryRaisesTheHourlySalary) {
    money(9001, 5, make_date(12, 16, 2026));
    variable("Fact_Pres", "S");
    struct Case {
        const char* relation;
        double own_factor;
        double raised;
    };
    const Case cases[] = {{"INT", 0, 1.30}, {"INT", 25, 1.25}, {"ORD", 25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + " " + std::to_string(c.own_factor));
        ready("2");
        VSY.REL_SALIN = "INT";
        VSY.PORC_SAL_INT = 30;
        EMP.REL_LABORAL = c.relation;
        EMP.FACT_PREST = c.own_factor;
        LQ058();
        EXPECT_NEAR(recorded(), 35 * kHourly * c.raised, 0.005);
    }
}

// The average path: the average monthly salary over the month's 210 hours, with the
// average's end date by "UltPerCer"; "TipoPromedio" "F" raises it by 14/12.
TEST_F(VacationMoneyTest, TheAveragePathAndItsEndDate) {
    money(9001, 5, make_date(12, 16, 2026));
    variable("Promedio", "S");
    ready("2");
    LQ058();
    const double average = GLO.MLQBASE;
    ASSERT_GT(average, 0);
    EXPECT_NEAR(GLO.W_VLR_LIQ, average / 210 * 35, 0.005);
    EXPECT_EQ(RUVAK::MOD.LOCGRPPRS.F_FIN, make_date(12, 16, 2026));  // the reference date
    EXPECT_EQ(RUVAK::MOD.LOCGRPPRS.CPTPAG.str(), "9930");
    EXPECT_EQ(RUVAK::MOD.LOCGRPPRS.TIPDMENOS.str(), "I");
    EXPECT_EQ(RUVAK::MOD.LOCGRPPRS.DIASLRPRM, 360);
    for (const char* num_den : {"", "1400"}) {
        variable("TipoPromedio", "F");
        variable("FACTSALNum", num_den);
        variable("FACTSALDem", *num_den ? "1200" : "");
        ready("2");
        LQ058();
        EXPECT_NEAR(GLO.W_VLR_LIQ, average * 14 / 12 / 210 * 35, 0.005) << num_den;
        EXPECT_NEAR(GLO.MLQBASE, average, 0.005);
    }
}

// "UltPerCer" in the first fortnight of January 2026 (money days from 2 January), with the
// leave of a vacation on 20 December 2025 for "MA".
TEST_F(VacationMoneyTest, TheEndDateOfTheAverageInJanuary) {
    money(9004, 5, make_date(1, 2, 2026));
    variable("Promedio", "S");
    struct Case {
        const char* mode;
        const char* calendar;
        rt::Date leave;
        rt::Date end;
    };
    const rt::Date none{};
    const Case cases[] = {
        {"", "", none, make_date(1, 1, 2026)},        // the reference date
        {"PA", "", none, make_date(1, 15, 2026)},     // the end of the period
        {"P", "", none, make_date(12, 31, 2025)},     // the last period ended by the 1st
        {"S", "", none, make_date(12, 31, 2025)},     // ended before the 1st
        {"MAP", "", none, make_date(12, 30, 2025)},   // December, the 31st as the 30th
        {"MAP", "J", none, make_date(12, 31, 2025)},  // calendar days
        {"MA", "", make_date(12, 20, 2025), make_date(11, 30, 2025)},  // the leave's month
        {"MA", "", none, make_date(12, 30, 2025)},  // no leave: the reference date's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " '" + c.calendar + "'");
        variable("UltPerCer", c.mode);
        variable("Calendario", c.calendar);
        GLO.ANO = "2026";
        GLO.MES = "01";
        GLO.PRD = "1";
        ASSERT_TRUE(fetch_current_period());
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        prepare("E002", "9930");
        GLO.F_SAL_R = c.leave;
        LQ058();
        EXPECT_EQ(RUVAK::MOD.LOCGRPPRS.F_FIN, c.end);
    }
}

// A reported novelty is paid as reported, with no vacation computed.
TEST_F(VacationMoneyTest, AReportedNoveltyIsPaidAsReported) {
    money(9001, 5, make_date(12, 16, 2026));
    ready("2");
    TabNEntry n;
    n.CONCEPTO = "9930";
    n.VALOR = 300'000;
    n.HORAS = 14;
    GLO.TAB_N.buffer = n;
    GLO.TAB_N.add();
    GLO.N_NVN = 1;
    LQ058();
    EXPECT_DOUBLE_EQ(recorded(), 300'000);
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 14);
}

}  // namespace
