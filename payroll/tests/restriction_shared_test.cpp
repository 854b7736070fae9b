// The configurable restriction policy's shared routines: hours as a part of the value, the
// February completions, the period condition and the monthly loan of option "D", and the
// unpaid concept recorded as pending.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/msp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/restriction/rtgen.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

using general_restriction::Rtgen;
using rt::make_date;

constexpr const char* kRestrictionSharedTestEmployee = "E202";
constexpr const char* kRestrictionSharedTestConcept = "0040";

class RestrictionSharedTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kRestrictionSharedTestEmployee, "Rutinas de restricción", "202");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = kRestrictionSharedTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        GLO.F_INICIAL = make_date(12, 1, 2026);
        GLO.F_FINAL = make_date(12, 15, 2026);
        GLO.QMLQ.free();
        TNM.clear();
        TNM.HRS_DIA = 7;
        TNM.DIAS_P = 15;
        TNM.HORS_POR_MES = 210;
        NOM.clear();
        GLO.TAB_C.buffer = TabCEntry{};
        GLO.TAB_C.buffer.TIPO = "1";
        GLO.TAB_C.buffer.CONCEPTO = kRestrictionSharedTestConcept;
        GLO.TAB_C.buffer.POL_PERIOD = "LQ026";
        GLO.TAB_C.buffer.POL_RESTRIC = "RTGEN";
    }
    void TearDown() override {
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable(kRestrictionSharedTestConcept, name, value);
    }
};

// One period's hours give the whole value; "Rt:NetoMes" "S" divides by the month's hours,
// "V" only with a period condition; a full fee is the value whatever the hours.
TEST_F(RestrictionSharedTest, HoursBecomeAPartOfTheValue) {
    struct Case {
        const char* neto;
        std::uint8_t condition;
        double full_fee, hours, value;
    } cases[] = {
        {"", 0, 0, 105, 300'000},  {"", 0, 0, 210, 600'000},  {"s", 0, 0, 105, 150'000},
        {"V", 1, 0, 105, 150'000}, {"v", 0, 0, 105, 300'000}, {"", 0, 1, 0, 300'000},
        {"", 0, 0, 0, -1},         {"", 0, 0, 35, 100'000},
    };
    for (const Case& c : cases) {
        set("Rt:NetoMes", c.neto);
        Rtgen r;
        r.CONDICIONADOR = c.condition;
        r.CUOTACOMPLETA = c.full_fee;
        GLO.W_HRS = c.hours;
        GLO.W_VLR_LIQ = 300'000;
        GLO.W_VLR_PRO = -1;  // what the caller left
        r.VALOR_NETO();
        EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, c.value) << c.neto << " " << c.hours;
    }
    // A payroll type without hours gives 0, not a division by zero.
    set("Rt:NetoMes", "");
    TNM.HRS_DIA = 0;
    Rtgen r;
    GLO.W_HRS = 35;
    r.VALOR_NETO();
    EXPECT_DOUBLE_EQ(GLO.W_VLR_PRO, 0);
}

TEST_F(RestrictionSharedTest, FebruaryIsCompletedToThirtyDays) {
    // On return: the period ends on February's last day under the policy's calendar "C".
    struct Case {
        rt::Date end, back;
        const char* calendar;
        std::int32_t on_return, on_leaving;
    } cases[] = {
        {make_date(2, 28, 2026), make_date(2, 28, 2026), "C", 2, 0},
        {make_date(2, 29, 2028), make_date(2, 29, 2028), "c", 1, 0},
        {make_date(2, 28, 2026), make_date(2, 28, 2026), "", 0, 2},
        {make_date(2, 29, 2028), make_date(2, 29, 2028), "J", 0, 1},
        {make_date(2, 15, 2026), make_date(2, 27, 2026), "C", 0, 0},
        {make_date(2, 15, 2026), make_date(2, 27, 2026), "", 0, 0},
    };
    for (const Case& c : cases) {
        Rtgen r;
        r.RT.TIPCLD = c.calendar;
        GLO.F_FINAL = c.end;
        GLO.F_REG_R = c.back;
        r.MANEJOFEBREROR();
        EXPECT_EQ(r.SUMDIAFEBRERO, c.on_return) << c.end << " " << c.calendar;
        r.MANEJOFEBRERO();
        EXPECT_EQ(r.SUMDIAFEBRERO, c.on_leaving) << c.back << " " << c.calendar;
    }
    // Option "D": February's last day between the proration's start and the return.
    struct DCase {
        const char* calendar;
        rt::Date from, back;
        std::int32_t days;
    } d_cases[] = {
        {"C", make_date(2, 16, 2026), make_date(3, 2, 2026), 2},
        {"C", make_date(2, 16, 2026), make_date(2, 28, 2026), 0},
        {"", make_date(2, 16, 2026), make_date(3, 2, 2026), 0},
        {"C", make_date(3, 1, 2026), make_date(3, 2, 2026), 0},
    };
    for (const DCase& c : d_cases) {
        Rtgen r;
        NOM.CALENDARIO = c.calendar;
        GLO.F_FINAL = make_date(2, 28, 2026);
        GLO.F_REG_R = c.back;
        r.FchIni = c.from;
        r.FEBRERO();
        EXPECT_EQ(r.DiasFeb, c.days) << c.from << " " << c.back << " " << c.calendar;
    }
}

// The December fortnights carry no condition: a concept conditioned on one has its
// proration replace the value; a loan of instalments every 30 days counts as monthly.
TEST_F(RestrictionSharedTest, OptionDsConditionAndMonthlyLoan) {
    for (int condition : {0, 1}) {
        Rtgen r;
        r.CONDICIONADOR = static_cast<std::uint8_t>(condition);
        r.CONDICIONADOR_();
        EXPECT_EQ(r.Enprd, condition) << condition;
    }
    MSP.clear();
    MSP.N_PRESTAMO = "P-30";
    MSP.EMPLEADO = kRestrictionSharedTestEmployee;
    MSP.AMORTIZACION = 30;
    ASSERT_TRUE(MSP.add()) << rt::driver_message();
    MSP.clear();
    MSP.N_PRESTAMO = "P-15";
    MSP.EMPLEADO = kRestrictionSharedTestEmployee;
    MSP.AMORTIZACION = 15;
    ASSERT_TRUE(MSP.add()) << rt::driver_message();
    struct Case {
        const char* loan_module;
        const char* rev;
        const char* loan;
        std::uint8_t condition;
    } cases[] = {
        {"S", "S", "P-30", 1}, {"S", "S", "P-15", 0}, {"S", "S", "P-99", 0},
        {"S", "", "P-30", 0},  {"", "S", "P-30", 0},  {"S", "S", "", 0},
    };
    for (const Case& c : cases) {
        set("Rt:RevMSP", c.rev);
        GLO.TAB_C.buffer.MOD_PREST = c.loan_module;
        GLO.TBW = c.loan;
        Rtgen r;
        r.PRESTAMO_();
        EXPECT_EQ(r.CONDICIONADOR, c.condition) << c.loan_module << c.rev << " " << c.loan;
    }
    GLO.TBW = "";
}

// State 1 with the concept not paid: "Rt:LiqPend" "S" and a concept whose deduction may
// stay pending record the line as a pending novelty; otherwise nothing is recorded.
TEST_F(RestrictionSharedTest, AnUnpaidConceptIsRecordedAsPending) {
    struct Case {
        const char* liqpend;
        const char* pending;
        long rows;
    } cases[] = {{"S", "s", 1}, {"S", "", 0}, {"N", "S", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ WHERE EMPLEADO = 'E202'"));
        set("Rt:LiqPend", c.liqpend);
        set("Rt:Pm2", "");
        GLO.TAB_C.buffer.DSCT_PEND = c.pending;
        GLO.W_VAC = 1;
        GLO.F_SAL_R = make_date(11, 20, 2026);
        GLO.F_REG_R = make_date(12, 20, 2026);
        GLO.W_VLR_LIQ = 90'000;
        GLO.W_NVP_EST = "";
        GLO.STRING = "1";
        RUVAK::MOD.N_RCALL = 0;
        RCALL();
        EXPECT_NE(GLO.STRING.str(), "1") << c.liqpend << c.pending;  // the line is not paid
        EXPECT_EQ(std::stol("0" + testkit::query_value(
                                      "SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E202' AND "
                                      "ESTADO = '1' AND CONCEPTO = '0040'")),
                  c.rows)
            << c.liqpend << c.pending;
    }
    GLO.W_NVP_EST = "";
    GLO.W_VAC = 0;
}

}  // namespace
