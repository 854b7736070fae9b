// The configurable restriction policy's driver: the option of each vacation state as the
// concept sets it (any letter case), the vacation's payment type, a retired employee, an
// association's dates, the named parameters it creates, and several vacation ranges.
#include <gtest/gtest.h>

#include <string>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kGeneralRestrictionTestEmployee = "E201";
constexpr const char* kGeneralRestrictionTestConcept = "0040";
constexpr double kGeneralRestrictionTestValue = 1'500'000;

rt::Date dec_general_restriction_test(long day) {
    return make_date(12, day, 2026);
}

class GeneralRestrictionTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kGeneralRestrictionTestEmployee, "Restricción general", "201");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = kGeneralRestrictionTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        testkit::set_december_fortnight();
        GLO.BAS_PEN_V = "";
        GLO.GLOQVAC.free();
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        NOM.clear();
        VSY.clear();
        VAC.clear();
        ASE.clear();
        RUVAK::MOD.N_RCALL = 0;
        RUVAK::MOD.TIPOPERIODO = "";
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "1";
        TBC.CONCEPTO = kGeneralRestrictionTestConcept;
        TBC.POL_PERIOD = "LQ026";
        TBC.POL_RESTRIC = "RTGEN";
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.GLOQVAC.free();
        RUVAK::MOD.TIPOPERIODO = "";
        testkit::DbTest::TearDown();
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable(kGeneralRestrictionTestConcept, name, value);
    }
    // The step as a posting calls it: the value to record, -1 when nothing is.
    static double restricted(std::uint8_t state, rt::Date leave = dec_general_restriction_test(7),
                             rt::Date back = dec_general_restriction_test(10)) {
        GLO.W_VAC = state;
        GLO.F_SAL_R = leave;
        GLO.F_REG_R = back;
        GLO.W_VLR_LIQ = kGeneralRestrictionTestValue;
        GLO.W_VLR_PRO = 0;
        GLO.STRING = "1";
        RCALL();
        return GLO.STRING.str() == "1" ? GLO.W_VLR_LIQ : -1;
    }
};

// The options the driver settles itself, in any letter case; a blank option follows its
// state's rule.
TEST_F(GeneralRestrictionTest, EachStatePaysOrWithholdsByItsOption) {
    struct Case {
        std::uint8_t state;
        const char* variable;
        const char* option;
        bool paid;
    };
    const Case cases[] = {
        {1, "Rt:Pm2", "", false},      {1, "Rt:Pm2", "n", false},    {1, "Rt:Pm2", "s", true},
        {2, "Rt:Pm1", "", true},       {2, "Rt:Pm1", "c", true},     {2, "Rt:Pm1", "n", false},
        {2, "Rt:Pm1", "Q", true},      {3, "Rt:Pm3", "C", true},     {3, "Rt:Pm3", "n", false},
        {3, "Rt:Pm3", "", true},       {4, "Rt:SemCaja", "", false}, {4, "Rt:SemCaja", "s", true},
        {4, "Rt:SemCaja", "X", false}, {5, "Rt:Pm5", "", true},      {5, "Rt:Pm5", "pv", false},
        {7, "Rt:Pm1", "N", true},
    };
    for (const Case& c : cases) {
        set(c.variable, c.option);
        EXPECT_EQ(restricted(c.state), c.paid ? kGeneralRestrictionTestValue : -1)
            << int(c.state) << " " << c.variable << " '" << c.option << "'";
        set(c.variable, "");
    }
}

// "E" on return withholds a vacation wholly inside the period.
TEST_F(GeneralRestrictionTest, OptionEOnReturnWithholdsAWholeRangeInsideThePeriod) {
    set("Rt:Pm3", "e");
    EXPECT_EQ(restricted(3, dec_general_restriction_test(3), dec_general_restriction_test(10)), -1);
    EXPECT_EQ(restricted(3, make_date(11, 20, 2026), dec_general_restriction_test(10)),
              kGeneralRestrictionTestValue);
}

// A vacation of payment type "S" leaves the concept unrecorded unless "RT:MnjTipo_Pag" is
// "S", which sends it through its option.
TEST_F(GeneralRestrictionTest, ThePaymentTypeOfTheVacationWithholdsTheConcept) {
    VAC.TIPO_PAG = "S";
    EXPECT_EQ(restricted(2), -1);
    set("RT:MnjTipo_Pag", "s");
    EXPECT_EQ(restricted(2), kGeneralRestrictionTestValue);
    set("Rt:Pm1", "N");
    EXPECT_EQ(restricted(2), -1);
}

// A retired employee is paid as computed only in a period of type "D".
TEST_F(GeneralRestrictionTest, ARetiredEmployeeIsPaidOnlyInAPeriodOfTypeD) {
    EMP.ESTADO = "R";
    set("Rt:Pm2", "N");
    RUVAK::MOD.TIPOPERIODO = "D";
    EXPECT_EQ(restricted(1), kGeneralRestrictionTestValue);
    RUVAK::MOD.TIPOPERIODO = "";
    EXPECT_EQ(restricted(1), -1);
    RUVAK::MOD.TIPOPERIODO = "V";
    EXPECT_EQ(restricted(2), -1);
}

// The association policy's dates: a membership ended before the period is not paid; one
// that ends on the period's last day is paid whatever the option.
TEST_F(GeneralRestrictionTest, AnAssociationsDatesSettleTheCall) {
    TBC.POL_PERIOD = "LQ012";
    set("LiqFechas", "S");
    set("Rt:Pm2", "N");
    ASE.CONCEPTO = kGeneralRestrictionTestConcept;
    ASE.FECHA_INI_DATE = make_date(1, 1, 2026);
    ASE.FECHA_FIN_DATE = make_date(11, 30, 2026);
    EXPECT_EQ(restricted(1), -1);
    ASE.FECHA_FIN_DATE = dec_general_restriction_test(15);
    EXPECT_EQ(restricted(1), kGeneralRestrictionTestValue);
    // Ending later, the option decides.
    ASE.FECHA_FIN_DATE = dec_general_restriction_test(20);
    EXPECT_EQ(restricted(1), -1);
}

// The named parameters are created with their defaults; the concept's "Rt:LiqPend" wins
// over the parameter: with two return ranges and "S", the first waits and the second
// adds no entry, so nothing is recorded.
TEST_F(GeneralRestrictionTest, NamedParametersAreCreatedAndTheConceptsLiqPendWins) {
    EXPECT_EQ(restricted(2), kGeneralRestrictionTestValue);
    EXPECT_EQ(restricted(3), kGeneralRestrictionTestValue);
    EXPECT_TRUE(find_named_parameter("LiqVacPar"));
    EXPECT_TRUE(find_named_parameter("Rt:QuitaDia31"));
    EXPECT_TRUE(find_named_parameter("Rt:QuitaDia31R"));
    EXPECT_EQ(LEERVSV("Rt:LiqPend"), "N");

    auto two_returns = [] {
        GLO.GLOQVAC.free();
        for (long d : {3L, 9L}) {
            GLO.GLOQVAC.buffer = GloqvacEntry{};
            GLO.GLOQVAC.buffer.W_VAC = 3;
            GLO.GLOQVAC.buffer.F_SAL_R = make_date(11, 20, 2026);
            GLO.GLOQVAC.buffer.F_REG_R = dec_general_restriction_test(d);
            GLO.GLOQVAC.add();
        }
        return restricted(9);
    };
    EXPECT_EQ(two_returns(), kGeneralRestrictionTestValue);  // counted once, by the first range
    set("Rt:LiqPend", "S");
    EXPECT_EQ(two_returns(), -1);
}

// Several ranges leaving: only the first range's entry counts the value.
TEST_F(GeneralRestrictionTest, SeveralRangesCountTheValueOnce) {
    GLO.GLOQVAC.free();
    for (long d : {3L, 9L}) {
        GLO.GLOQVAC.buffer = GloqvacEntry{};
        GLO.GLOQVAC.buffer.W_VAC = 2;
        GLO.GLOQVAC.buffer.F_SAL_R = dec_general_restriction_test(d);
        GLO.GLOQVAC.buffer.F_REG_R = dec_general_restriction_test(d + 2);
        GLO.GLOQVAC.add();
    }
    EXPECT_EQ(restricted(9), kGeneralRestrictionTestValue);
}

}  // namespace
