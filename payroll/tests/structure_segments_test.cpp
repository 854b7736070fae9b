// Structure-change segments: an employee whose cost centre changed inside the period is
// computed once per stretch with the cost centre in force in it (and what the hierarchy
// implies), and once more for the rest of the period with the current one.
#include <gtest/gtest.h>

#include <string>

#include "demo/structure.h"
#include "payroll/tests/run_kit.h"

namespace {

using rt::make_date;

class StructureSegmentsTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        set_parameter("Liq:RevDTRV", "S");
        set_parameter("Liq:EstrucDTRV", "Ccosto");
        // A stretch ends as a contract that expires: the period and the basic salary's days
        // are cut there.
        set_parameter("liq:CtlVcmtCtr", "S");
        run_kit::put_variable("0001", "VcmtoCtr", "S");
        queue_concept("0001", "LQ001");
    }
    // Carla Pérez (E003, cost centre 100, 6,000,000 a fortnight) had `before` from
    // `since` until the day before `until`.
    static void change(const char* before, rt::Date since, rt::Date until) {
        ASSERT_TRUE(demo::put_structure_change({"E003", "Ccosto", before, "100", since, until}))
            << rt::driver_message();
    }
    void run_for_e003() {
        GLO.TIPPRC = "R";
        GLO.E_D = "E003";
        O_LQD(argument());
        ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    }
    // The employee's basic-salary lines: cost centre, area, hours and value.
    std::string lines() {
        return testkit::query_joined(
            "SELECT CCOSTO, AREA, HORAS, VALOR FROM MLQ WHERE EMPLEADO = 'E003' AND CONCEPTO = "
            "'0001' AND ANO = '2026' AND MES = '12' AND PERIODO = '1' ORDER BY CNSMLQ",
            "{}/{}:{}:{}");
    }
};

// Cost centre 200 until 9 December, 100 from the 10th: nine days at 200 and six at 100
// (hourly 6,000,000 / 105 = 57,142.86).
TEST_F(StructureSegmentsTest, AChangeInsideThePeriodGivesAStretchAndTheRest) {
    change("200", make_date(1, 1, 2025), make_date(12, 10, 2026));
    run_for_e003();
    EXPECT_EQ(lines(), "200/:63.0:3600000.0 100/:42.0:2400000.0");
    EXPECT_EQ(RUVAK::MOD.INDDTRV, 1);
    // Running the period again replaces both lines.
    run_for_e003();
    EXPECT_EQ(lines(), "200/:63.0:3600000.0 100/:42.0:2400000.0");
}

// Two changes in the period give three computations, all recorded: 200 from 1 to 5
// December, 300 from 6 to 10 (the stretch starts on its change date), 100 from the 11th;
// a change after the period ends the collection.
TEST_F(StructureSegmentsTest, TwoChangesGiveThreeComputations) {
    change("200", make_date(1, 1, 2025), make_date(12, 6, 2026));
    change("300", make_date(12, 6, 2026), make_date(12, 11, 2026));
    change("400", make_date(12, 20, 2026), make_date(12, 25, 2026));
    run_for_e003();
    EXPECT_EQ(lines(), "200/:35.0:2000000.0 300/:35.0:2000000.0 100/:35.0:2000000.0");
}

// Cost centre 200 implies area COM and the employee class TMP through the company's
// hierarchy (a dimension the company does not define implies nothing); the rest of the
// period has E003's own structure again.
TEST_F(StructureSegmentsTest, TheHierarchyGivesTheValuesTheStretchImplies) {
    GLO.CIAUSR = demo::kDemoCompany;
    exec("UPDATE TRC SET INDJERARQUIA = '1' WHERE INDICE = 'Ccosto'");
    exec(
        "INSERT INTO DTUP (COMPANIA, INDICEPAPA, CODIGOPAPA, INDICEHIJO, CODIGOHIJO) VALUES "
        "('" +
        std::string(demo::kDemoCompany) + "', 'Ccosto', '200', 'Area', 'COM'), ('" +
        demo::kDemoCompany + "', 'Ccosto', '200', 'SinDimension', 'X'), ('" + demo::kDemoCompany +
        "', 'Ccosto', '200', 'ClaseEmpleado', 'TMP')");
    ASSERT_TRUE(demo::put_dimension({"ClaseEmpleado", "Clases de empleado", 0, "Clase :"}));
    change("200", make_date(1, 1, 2025), make_date(12, 10, 2026));
    run_for_e003();
    EXPECT_EQ(lines(), "200/COM:63.0:3600000.0 100/:42.0:2400000.0");
    EXPECT_EQ(testkit::query_joined("SELECT CLASE_EMP FROM MLQ WHERE EMPLEADO = 'E003' AND "
                                    "CONCEPTO = '0001' ORDER BY CNSMLQ",
                                    "{}"),
              "TMP ");
    GLO.CIAUSR = "";
}

// A change whose old value stopped applying on the period's first day has no day in the
// period: no stretch, the period once with the current cost centre.
TEST_F(StructureSegmentsTest, AChangeThatEndedBeforeThePeriodGivesNoStretch) {
    change("200", make_date(1, 1, 2025), make_date(12, 1, 2026));
    run_for_e003();
    EXPECT_EQ(lines(), "100/:105.0:6000000.0");
    EXPECT_EQ(RUVAK::MOD.INDDTRV, 0);
}

TEST_F(StructureSegmentsTest, WithoutTheSwitchTheChangesAreNotLookedAt) {
    set_parameter("Liq:RevDTRV", "N");
    change("200", make_date(1, 1, 2025), make_date(12, 10, 2026));
    run_for_e003();
    EXPECT_EQ(lines(), "100/:105.0:6000000.0");
    EXPECT_EQ(RUVAK::MOD.INDDTRV, 0);
}

}  // namespace
