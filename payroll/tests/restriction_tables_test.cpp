// Restriction by tables and loans through the restriction step as a posting calls it: the
// loan-instalment policy's interest over the vacation days after the period, and the table
// option of the configurable policy on leaving and on return, for a value of 1,500,000 a
// fortnight (1-15 December 2026).
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/cpr.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/vac.h"
#include "demo/incometax.h"
#include "demo/params.h"
#include "restriction_kit.h"

namespace {

using namespace restriction_kit;
using rt::make_date;

class RestrictionTablesTest : public RestrictionTest {
  protected:
    // A table class of three rows: up to 5 days 0 %, 6 to 15 days 50 %, 16 to 40 days 100 %.
    static void put_table(const char* table_class, double lower, double upper, double percent) {
        demo::TaxBracketRow row;
        row.table_class = table_class;
        row.lower = lower;
        row.upper = upper;
        row.values[0] = percent;
        ASSERT_TRUE(demo::put_tax_bracket(row)) << rt::driver_message();
    }
    static void put_tables() {
        put_table("T1", 0, 5, 0);
        put_table("T1", 6, 15, 50);
        put_table("T1", 16, 40, 100);
    }
    // Loan P1 of class C1: 10,000,000 to pay back, 2,000,000 paid, 1,000,000 of the class
    // earns no interest, 24 % a year on a calendar of 365 days, interest periods of 30 days.
    static void put_loan() {
        CMP.clear();
        CMP.CLASE_PRE = "C1";
        CMP.VLR_I_EXC = 1'000'000;
        CMP.FACTOR_I = 12;
        ASSERT_TRUE(CMP.add()) << rt::driver_message();
        MSP.clear();
        MSP.N_PRESTAMO = "P1";
        MSP.EMPLEADO = kEmployee;
        MSP.CLASE_PRE = "C1";
        MSP.MONTO_T = 10'000'000;
        MSP.ACUM_PAG = 2'000'000;
        MSP.I = 24;
        MSP.PER_I = 30;
        MSP.CUOTA = 1'000'000;
        MSP.CALENDAR = "J";
        ASSERT_TRUE(MSP.add()) << rt::driver_message();
    }
    // A line of this period for the loan.
    static void put_loan_line(const char* concept_code, double value) {
        MLQ.clear();
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = "2026";
        MLQ.MES = "12";
        MLQ.PERIODO = "1";
        MLQ.EMPLEADO = kEmployee;
        MLQ.CONCEPTO = concept_code;
        MLQ.N_PRESTAMO = "P1";
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
};

// The loan-instalment policy on leaving adds the interest of the balance (less the class's
// excluded amount and this period's lines of the loan) over the days from the period end to
// the return; without the loan the instalment stays; on return the half-period rule.
TEST_F(RestrictionTablesTest, LoanInstalmentEarnsInterestOverTheVacationDays) {
    TBC.POL_RESTRIC = "RTPNI";
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), dec(30)), kValue);  // no loan P1 yet
    put_loan();
    put_loan_line(kRestrictedConcept, 500'000);
    put_loan_line("0041", 300'000);  // another concept's line does not count
    GLO.TBW = "P1";
    CPR.clear();
    CPR.F_FIN = dec(15);
    // 6,500,000 x 24 % / 365 x 15 days = 64,109.59.
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), dec(30)), kValue + 64'110);
    EXPECT_DOUBLE_EQ(restricted(3, make_date(11, 20, 2026), dec(5)), kValue);
    EXPECT_DOUBLE_EQ(restricted(3, make_date(11, 20, 2026), dec(10)), -1);
    EXPECT_DOUBLE_EQ(restricted(1, make_date(11, 20, 2026), jan(10)), kValue);
}

// The table on leaving by "Rt:TpFecha": "F" counts from the day after the period to the day
// before the return, blank to the return, less the 31sts under the day-31 rule "1"; a count
// the table does not hold pays nothing.
TEST_F(RestrictionTablesTest, LeaveTableRaisesTheValueByTheRowsPercentage) {
    put_tables();
    set("Rt:Pm1", "Tabla");
    set("Rt:TablaIAvac", "T1");
    struct Case {
        const char* what;
        const char* kind;
        const char* day31;
        rt::Date back;
        double value;
    } cases[] = {
        {"F, regreso al dia siguiente", "F", "", dec(16), kValue},
        {"F, 11 dias", "F", "", dec(27), 1.5 * kValue},
        {"sin tipo, 12 dias", "", "", dec(27), 1.5 * kValue},
        {"sin tipo, 16 dias", "", "", dec(31), 2 * kValue},
        {"sin tipo, 16 dias menos el 31", "", "1", dec(31), 1.5 * kValue},
        {"sin fila", "", "", make_date(2, 20, 2027), -1},
    };
    for (const Case& c : cases) {
        set("Rt:TpFecha", c.kind);
        GLO.VAC31 = c.day31;
        EXPECT_DOUBLE_EQ(restricted(2, dec(10), c.back), c.value) << c.what;
    }
}

// A loan concept takes from the table's row a share of an interest period (50 % of 30 days)
// and pays its interest on the balance less this period's lines of "Rt:Cptok" ("I"), or the
// share of the instalment ("K"), added to the value or, with "Rt:Nosuma" "S", instead of it.
TEST_F(RestrictionTablesTest, LeaveTableOfALoanPaysInterestOrCapital) {
    put_tables();
    put_loan();
    put_loan_line("0041", 300'000);
    GLO.TBW = "P1";
    set("Rt:Pm1", "Tabla");
    set("Rt:TablaIAvac", "T1");
    set("Rt:TpFecha", "F");
    set("Rt:Cptok", "0041");
    set("Rt:CalcInt", "I");
    // 7,700,000 x 24 % / 365.25 x 15 days = 75,893.22.
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), dec(27)), kValue + 75'893);
    set("Rt:Amortiza", "D");  // the class's 12 %
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), dec(27)), kValue + 37'947);
    set("Rt:CalcInt", "K");
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), dec(27)), kValue + 500'000);
    set("Rt:Nosuma", "S");
    EXPECT_DOUBLE_EQ(restricted(2, dec(10), dec(27)), 500'000);
}

// With two ranges and no date type the last range counts the vacation days of both after
// the period (20 to 30 December: 11 days) and its call pays the table once.
TEST_F(RestrictionTablesTest, SeveralRangesPayTheLeaveTableOnTheLastRange) {
    put_tables();
    set("Rt:Pm1", "Tabla");
    set("Rt:TablaIAvac", "T1");
    GloqvacEntry first;
    first.F_SAL_R = dec(2);
    first.F_REG_R = dec(16);
    first.W_VAC = 2;
    for (long i = 0; i < 30; ++i) {
        const rt::Date d = dec(1) + i;
        first.FECHAS[static_cast<std::size_t>(i)].FECHA = d;
        const bool away = (d >= dec(2) && d <= dec(15)) || d >= dec(20);
        first.FECHAS[static_cast<std::size_t>(i)].VACACIONES = away ? "V" : "";
    }
    GloqvacEntry second;
    second.F_SAL_R = dec(20);
    second.F_REG_R = jan(4);
    second.W_VAC = 2;
    GLO.GLOQVAC.buffer = first;
    GLO.GLOQVAC.add();
    GLO.GLOQVAC.buffer = second;
    GLO.GLOQVAC.add();
    EXPECT_DOUBLE_EQ(restricted(9, dec(2), jan(4)), 1.5 * kValue);
}

// The table on return counts the days from the return to the period end; with
// "Liq:VerificaVac" "I" a vacation paid in an earlier period whose leave table covered the
// whole period pays nothing on return, one covered by half pays.
TEST_F(RestrictionTablesTest, ReturnTableAndTheAdvancePaidOnLeaving) {
    put_tables();
    put_table("T2", 0, 40, 100);
    set("Rt:Pm3", "Tabla");
    set("Rt:TablaIRvac", "T1");
    const rt::Date leave = make_date(11, 20, 2026);
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(5)), 1.5 * kValue);  // 11 days
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(14)), kValue);       // 2 days: 0 %

    VAC.clear();
    VAC.EMPLEADO = kEmployee;
    VAC.ANO = 2025;
    VAC.CNS = 1;
    VAC.F_SAL_R = leave;
    VAC.F_REG_R = dec(5);
    VAC.ESTADO = "2";
    VAC.INDPER = "1";
    VAC.ANOP = "2026";
    VAC.MESP = "11";
    VAC.PRDP = "2";
    ASSERT_TRUE(VAC.add()) << rt::driver_message();
    demo::ParameterRow verify;
    verify.key = "Liq:VerificaVac";
    verify.value = "I";
    ASSERT_TRUE(demo::put_parameter(verify)) << rt::driver_message();
    // Paid in the second fortnight of November: 6 days after its end, 50 % in T1.
    set("Rt:TablaIAvac", "T1");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(5)), 1.5 * kValue);
    set("Rt:TablaIAvac", "T2");
    EXPECT_DOUBLE_EQ(restricted(3, leave, dec(5)), -1);
    EXPECT_EQ(CPR.MES.str(), "12");  // the calendar buffer is the current period's again
}

}  // namespace
