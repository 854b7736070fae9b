// The basic-salary policy on the demo company: each employee is prepared as the payroll
// run's route leaves him for the concept loop (salary in force and its hourly rate, the
// salary change, the vacation state, the basic-salary concept as the current entry), then
// the policy is called and the recorded line is checked against a hand computation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"

namespace {

using rt::make_date;

class BasicSalaryTest : public run_kit::PolicyTest {
  protected:
    void variable(const char* name, const char* value) {
        run_kit::put_variable("0001", name, value);
    }

    struct Line {
        long rows = 0;
        double value = 0;
        double hours = 0;
    };
    Line basic_line(const std::string& employee) {
        std::string where = " FROM MLQ WHERE EMPLEADO = '" + employee +
                            "' AND CONCEPTO = '0001' AND PERIODO = '" + GLO.PRD.clip() + "'";
        Line l;
        l.rows = count("SELECT COUNT(*)" + where);
        l.value = rt::to_number(value_of("SELECT SUM(VALOR)" + where));
        l.hours = rt::to_number(value_of("SELECT SUM(HORAS)" + where));
        return l;
    }
};

TEST_F(BasicSalaryTest, TheDispatchTableAnswersTheBasicSalaryCodeFirst) {
    EXPECT_EQ(find_policy("lq001"), &LQ001);
}

// Each case: the hours and value worked out by hand from the demo's figures (fortnightly
// salary rows of half the monthly salary, 15 days of 7 hours, commercial months).
TEST_F(BasicSalaryTest, TheFortnightsOfDecemberAgainstHandComputations) {
    struct Case {
        const char* employee;
        const char* prd;
        const char* situation;
        double hours;
        double value;
    };
    const Case cases[] = {
        // 1,750,905 / 2 for 105 hours: the whole fortnight, rounded to the peso.
        {"E001", "1", "minimum wage, full fortnight", 105, 875453},
        // Hired Monday 21: 21 to 30 December, the 31st not counted: 10 days at
        // 1,050,000 / 105 = 10,000 an hour.
        {"E005", "2", "hired on the 21st", 70, 700000},
        // Raise on the 10th: 1 to 9 at 1,000,000 / 105, 10 to 15 at 1,150,000 / 105:
        // 63 x 9,523.81 + 42 x 10,952.38 = 600,000 + 460,000.
        {"E006", "1", "raise on the 10th", 105, 1060000},
        // Leaves Monday 14: 1 to 13 December worked, 91 hours at 1,400,000 / 105.
        {"E007", "1", "leaves for vacation on the 14th", 91, 1213333},
        // Back Tuesday 22: 22 to 30 December, 63 hours at 13,333.33.
        {"E007", "2", "back from vacation on the 22nd", 63, 840000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + ": " + c.situation);
        period(c.prd);
        prepare(c.employee);
        LQ001();
        Line l = basic_line(c.employee);
        EXPECT_EQ(l.rows, 1);
        EXPECT_DOUBLE_EQ(l.hours, c.hours);
        EXPECT_DOUBLE_EQ(l.value, c.value);
        EXPECT_EQ(GLO.HORAS_BAS, c.hours);
        // The entry dates are there for the employee's next concept.
        EXPECT_EQ(GLO.F_INICIAL, CPR.F_INI);
        EXPECT_EQ(GLO.F_FINAL, CPR.F_FIN);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(BasicSalaryTest, ARetirementInsideThePeriodPaysUpToTheRetirementDate) {
    period("1");
    prepare("E008");
    // As the retirement control leaves a retirement on Friday 11 December.
    GLO.F_FINAL = make_date(12, 11, 2026);
    RUVAK::MOD.CTROLRET = 1;
    LQ001();
    // 1 to 11 December: 77 hours at 1,350,000 / 105.
    Line l = basic_line("E008");
    EXPECT_EQ(l.rows, 1);
    EXPECT_DOUBLE_EQ(l.hours, 77);
    EXPECT_DOUBLE_EQ(l.value, 990000);
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 11, 2026));
}

TEST_F(BasicSalaryTest, AnEarlyEndPutsTheShiftPeriodBackForTheNextConcept) {
    exec(
        "UPDATE CPR SET FCH_INI_TUR = '20261128', FCH_FIN_TUR = '20261212' "
        "WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = '12' "
        "AND PERIODO = '1'");
    variable("FecTiempo", "S");
    // Period condition 3 is blank in the demo's calendar: the concept is not paid.
    variable("ManejConPer", "S");
    variable("N_Con_Per", "3");
    period("1");
    prepare("E001");
    const rt::Date start = GLO.F_INICIAL, end = GLO.F_FINAL;
    LQ001();
    EXPECT_EQ(basic_line("E001").rows, 0);
    EXPECT_EQ(GLO.F_INICIAL, start);
    EXPECT_EQ(GLO.F_FINAL, end);
}

TEST_F(BasicSalaryTest, TheGroupingTableInhibitsItsMembersUnlessPm1Ps5IsO) {
    period("1");
    for (const char* pm1ps5 : {"", "O"}) {
        SCOPED_TRACE(std::string("Pm1Ps5 '") + pm1ps5 + "'");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0001'");
        variable("Pm1Ps5", pm1ps5);
        for (const char* employee : {"E002", "E003"}) {
            prepare(employee);
            GLO.TAB_C.buffer.AGRUP_TRAB = "SINDICATO";
            GLO.TAB_C.buffer.DATO = "SINTRADEMO";
            LQ001();
        }
        // E002 is a union member, E003 is not.
        EXPECT_EQ(basic_line("E002").rows, std::string(pm1ps5).empty() ? 0 : 1);
        EXPECT_EQ(basic_line("E003").rows, 1);
    }
}

TEST_F(BasicSalaryTest, TheVacationBatchHoursAreSummedWithTheirFractions) {
    exec("UPDATE VSY SET ENVIO_VACAC = 'VC' WHERE ANO = '2026'");
    for (int i = 0; i < 2; ++i) {
        exec(
            "INSERT INTO NVN (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
            "HORAS, OPERACION, ENVIO) VALUES ('01', '01', '2026', '12', '1', 'E007', '0001', "
            "7.5, '', 'VC')");
    }
    period("1");
    prepare("E007");
    ASSERT_EQ(GLO.W_VAC, 2);  // leaves inside the period
    LQ001();
    // 7.5 + 7.5 hours, not 7 + 7: 15 hours at 1,400,000 / 105.
    Line l = basic_line("E007");
    EXPECT_DOUBLE_EQ(l.hours, 15);
    EXPECT_DOUBLE_EQ(l.value, 200000);
}

TEST_F(BasicSalaryTest, HoursToSubtractWithoutHoursPerDayAreLeftUnroundedWithATraceLine) {
    variable("AjusHrsBas", "S");
    variable("HrsDia", "7");
    period("1");
    prepare("E001");
    GLO.N_NVN = 1;
    TNM.HRS_DIA = 0;
    LQ001();
    Line l = basic_line("E001");
    EXPECT_EQ(l.rows, 1);
    EXPECT_DOUBLE_EQ(l.hours, 105);
    EXPECT_TRUE(trace_has("LQ001 AJUSTE_HORAS TNM:HRS_DIA 0 EMP:EMPLEADO E001 Concepto 0001"));
}

TEST_F(BasicSalaryTest, MoreHoursToSubtractThanToPayLeaveARunMessageAndNoLine) {
    // "Agrup_Rsta" subtracts hours already recorded in the period: here a line of 200
    // hours under the overtime concept, more than the fortnight's 105.
    variable("Agrup_Rsta", "HEXT");
    period("1");
    exec(
        "INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES "
        "('HEXT', '0030', '+', 100)");
    exec(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, HORAS, "
        "VALOR, ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E001', '0030', 200, 1, '')");
    GLO.QCAD.free();
    prepare("E001");
    LQ001();
    EXPECT_EQ(basic_line("E001").rows, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND "
                    "MENSAJE LIKE 'Con Mayor Horas Descontadas del Basico%'"),
              1);
    EXPECT_TRUE(
        trace_has("Con Mayor Horas Descontadas del Basico GLO:w_hrs_bas 200 GLO:w_hrs 105"));
}

}  // namespace
