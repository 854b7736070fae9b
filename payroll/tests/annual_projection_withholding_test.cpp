// The withholding by annual projection: the days paid in the tax year (earlier employments
// included), the year's income projected over the days to come, the excess table's tax
// less what was withheld, spread over the payments to come, and the other calculation
// types. The employee's code carries a quote, as the statements must bear.
#include <gtest/gtest.h>

#include <string>

#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/average.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kAnnualProjectionWithholdingTestEmployee = "E'30";
constexpr const char* kAnnualProjectionWithholdingTestConcept = "0076";

std::string day_number(rt::Date d) {
    return std::to_string(d.day_number());
}

class AnnualProjectionTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kAnnualProjectionWithholdingTestEmployee, "Anual", "300");
        set_employee("PROCEDIMTO", "3");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        run_kit::put_grouping_entry("DEVP", "0001");
        run_kit::put_grouping_entry("OTRP", "0002");
        run_kit::put_grouping_entry("RETP", kAnnualProjectionWithholdingTestConcept);
        // 15 % over 11,000 (rate in hundredths of a percent); a plain 10 % for "E" and "E1"
        // (a fraction), and 10 % plus 100 for "C" (a percentage).
        ASSERT_TRUE(demo::put_tax_bracket({"PA", 0, 1e12, {1500, 11'000, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"PE", 0, 1e12, {0, 0.1, 0, 0}, {}}));
        ASSERT_TRUE(demo::put_tax_bracket({"PC", 0, 1e12, {0, 10, 100, 0}, {}}));
        variable("Agrup_Cpt_AC", "DEVP");
        variable("Agrup_Cpt_BA", "OTRP");
        variable("Agrup_Cpt_RT", "RETP");
        variable("TipoImp", "PA");
        variable("FIniAno", day_number(make_date(1, 1, 2026)));
        variable("FFinAno", day_number(make_date(12, 31, 2026)));
        variable("DiasPRd", "30");
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        RUVAK::MOD.QALIAS.free();
        testkit::DbTest::TearDown();
    }
    void set_employee(const std::string& column, const std::string& value) {
        ASSERT_TRUE(
            db().exec("UPDATE EMP SET " + column + " = '" + value + "' WHERE EMPLEADO = 'E''30'"));
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kAnnualProjectionWithholdingTestConcept, name, value);
    }

    // A monthly period of 2026 ending on `end`, as the concept loop leaves it.
    void reset(rt::Date end = make_date(3, 31, 2026)) {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        RUVAK::MOD.QALIAS.free();
        EMP.clear();
        EMP.EMPLEADO = kAnnualProjectionWithholdingTestEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = rt::format_number(static_cast<double>(rt::month_of(end)), "@N02");
        GLO.PRD = "2";
        GLO.F_I = make_date(rt::month_of(end), 1, 2026);
        GLO.F_F = end;
        GLO.F_INICIAL = make_date(rt::month_of(end), 16, 2026);
        GLO.F_FINAL = end;
        GLO.W_VAC = 0;
        GLO.W_T_DEV = 100'000'000;  // earnings enough for any deduction
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kAnnualProjectionWithholdingTestConcept;
        TBC.POL_PERIOD = "LQ74P";
        TBC.REDONDEO = "";
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 8;
        TNM.DIAS_P = 15;
        NOM.clear();
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    static void line(const char* concept_code, double value) {
        testkit::record_line(concept_code, value);
    }
    static double recorded() {
        return testkit::recorded_value(kAnnualProjectionWithholdingTestConcept);
    }
    long count(const std::string& sql) { return std::stol("0" + testkit::query_value(sql)); }
};

TEST_F(AnnualProjectionTest, TheDaysPaidInTheTaxYearProjectTheIncome) {
    // 90,000 earned so far; the taxable base is it projected over the year's days to come.
    struct Case {
        const char* what;
        rt::Date end;
        const char* calendar;
        rt::Date hired;
        bool earlier_employment;
        const char* added_days;
        double base;
    };
    const rt::Date start = make_date(2, 1, 2020);
    const Case cases[] = {
        // 90 days paid, 275 to come.
        {"calendar days to 31 March", make_date(3, 31, 2026), "", start, false, "", 365'000},
        // 58 days and 2 to complete February; 300 to come.
        {"commercial to 28 February", make_date(2, 28, 2026), "C", start, false, "", 540'000},
        // 10 days added to the 90.
        {"days added", make_date(3, 31, 2026), "", start, false, "10", 337'500},
        // Hired on 1 May: 31 days paid, 214 to come; the added days are not counted.
        {"hired in May", make_date(5, 31, 2026), "", make_date(5, 1, 2026), false, "10",
         90'000.0 * 245 / 31},
        // And employed from 1 January to 31 March before: 90 + 31 days paid.
        {"with an earlier employment", make_date(5, 31, 2026), "", make_date(5, 1, 2026), true, "",
         90'000.0 * 335 / 121},
    };
    for (const Case& c : cases) {
        variable("TipCld", c.calendar);
        variable("SumDiasPaga", c.added_days);
        set_employee("F_ANTIGUEDAD", rt::format_date(c.hired, "@D12"));
        ASSERT_TRUE(db().exec("DELETE FROM EMR"));
        if (c.earlier_employment) {
            ASSERT_TRUE(
                demo::put_earlier_employment({kAnnualProjectionWithholdingTestEmployee,
                                              make_date(1, 1, 2026), make_date(3, 31, 2026)}))
                << rt::driver_message();
        }
        reset(c.end);
        line("0001", 90'000);
        LQ74P();
        EXPECT_NEAR(GLO.MLQBASE, c.base, 0.01) << c.what;
    }
}

TEST_F(AnnualProjectionTest, TheYearsTaxLessWhatWasWithheldIsSpreadOverThePaymentsToCome) {
    // To 31 March: 30,000 earned (5,000 a fortnight, five of them in the year's earlier
    // periods) and 1,000 withheld; projected over 275 more days, 121,666.67 a year and 5,000
    // from another employer: 126,666.67, taxed 15 % over 11,000: 17,350 less 1,000.
    for (const char* month_period : {"011", "012", "021", "022", "031"}) {
        const std::string mp = month_period;
        run_kit::put_accumulation(kAnnualProjectionWithholdingTestEmployee, "0001",
                                  mp.substr(0, 2).c_str(), mp.substr(2).c_str(), 5'000);
        run_kit::put_accumulation(kAnnualProjectionWithholdingTestEmployee,
                                  kAnnualProjectionWithholdingTestConcept, mp.substr(0, 2).c_str(),
                                  mp.substr(2).c_str(), 200);
    }
    ASSERT_TRUE(
        db().exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND (MES IN ('01', "
                  "'02') OR (MES = '03' AND PERIODO = '1'))"));
    struct Case {
        const char* how;
        const char* thirteenth;
        double divisor;
    };
    const Case cases[] = {
        {"", "", 13},               // "S" by default: the payments of the year
        {"N", "", 275.0 / 30},      // the periods to come
        {"X", "", 275.0 / 30 + 1},  // and this one
        {"", "S", 13 * 3},          // the thirteenth month's share, by 3
    };
    for (const Case& c : cases) {
        variable("DivMeses", c.how);
        variable("MnjRftexiii", c.thirteenth);
        reset();
        line("0001", 5'000);
        line("0002", 5'000);
        LQ74P();
        EXPECT_NEAR(GLO.MLQBASE, 30'000.0 / 90 * 365 + 5'000, 0.01) << c.how;
        // The recorder rounds to whole pesos.
        EXPECT_DOUBLE_EQ(recorded(), rt::round_to((17'350 - 1'000) / c.divisor, 1))
            << c.how << c.thirteenth;
    }
}

TEST_F(AnnualProjectionTest, TheOtherCalculationTypes) {
    variable("TipoImp", "PE");
    // "E": the period's income and the other employer's less the deduction grouping (here
    // the other employer's), 10 % of 50,000; even for an employee of another procedure.
    set_employee("PROCEDIMTO", "2");
    variable("TipCalc", "E");
    variable("Deducbasica", "OTRP");
    reset();
    line("0001", 50'000);
    line("0002", 10'000);
    LQ74P();
    EXPECT_NEAR(recorded(), 5'000, 0.005);
    // "E1" is for the annual-projection procedure only.
    variable("TipCalc", "e1");
    reset();
    line("0001", 50'000);
    LQ74P();
    EXPECT_EQ(recorded(), -1);

    // "E1": the year's tax over the year's periods (12.1666), the withholding of the year
    // not subtracted; the deduction is the worker variable named.
    set_employee("PROCEDIMTO", "3");
    set_employee("VAR_TRA_04", "20000");
    variable("PRF:Vrb_GastPer", "4");
    reset();
    line("0001", 90'000);  // 365,000 a year less 20,000: 34,500 of tax
    LQ74P();
    EXPECT_DOUBLE_EQ(recorded(), rt::round_to(34'500 / (365.0 / 30), 1));

    // "C": the period's tax less the deductions; below 0 nothing is recorded.
    variable("TipCalc", "C");
    variable("TipoImp", "PC");
    variable("Deducbasica", "0");
    reset();
    line("0001", 4'000);  // 500 of tax
    LQ74P();
    EXPECT_NEAR(recorded(), 500, 0.005);
    variable("Deducbasica", "600");
    reset();
    line("0001", 4'000);
    LQ74P();
    EXPECT_EQ(recorded(), -1);

    // "M": the income so far times 12 months, taxed on the excess table, over the 12.
    variable("TipCalc", "M");
    variable("TipoImp", "PA");
    variable("Deducbasica", "0");
    variable("NroMeses", "12");
    reset();
    line("0001", 90'000);  // 1,080,000: 15 % over 11,000 is 160,350
    LQ74P();
    EXPECT_DOUBLE_EQ(GLO.MLQBASE, 1'080'000);
    EXPECT_DOUBLE_EQ(recorded(), rt::round_to(160'350 / 12.0, 1));
}

TEST_F(AnnualProjectionTest, DependantsAndSpouseDeductions) {
    // 365,000 a year; 1,000 a dependant, 10 % of the spouse's variable.
    variable("TarifaDEE", "1000");
    variable("TarifaCONY", "0.1");
    set_employee("P_CARGO", "3");
    set_employee("VAR_TRA_02", "50000");
    struct Case {
        const char* spouse_var;
        const char* dependants_var;
        double dependants_value;
        double deductions;
    };
    const Case cases[] = {
        {"", "", 0, 3'000},           // the persons in charge
        {"2", "", 0, 3'000 + 5'000},  // and the spouse
        {"", "3", 0, 0},              // a dependants variable at 0 replaces them with nothing
        {"", "3", 2, 2'000},          // or with what it holds
    };
    for (const Case& c : cases) {
        variable("PRF:Vrb_Cony", c.spouse_var);
        variable("PRF:Vrb_Depen", c.dependants_var);
        set_employee("VAR_TRA_03", std::to_string(c.dependants_value));
        reset();
        line("0001", 90'000);
        LQ74P();
        EXPECT_NEAR(GLO.MLQBASE, 365'000 - c.deductions, 0.01)
            << c.spouse_var << "/" << c.dependants_var;
    }
}

TEST_F(AnnualProjectionTest, AdmissionByProcedureAliasAndPeriodCondition) {
    set_employee("PROCEDIMTO", "2");
    reset();
    line("0001", 90'000);
    LQ74P();
    EXPECT_EQ(recorded(), -1);

    // An alias employee whose entry is not in state "R": only with "PagAlias" "S".
    set_employee("PROCEDIMTO", "3");
    set_employee("IDEMPLEADOOR", "E900");
    reset();
    RUVAK::MOD.QALIAS.buffer.ESTADOO = "A";
    line("0001", 90'000);
    LQ74P();
    EXPECT_EQ(recorded(), -1);
    variable("PagAlias", "S");
    reset();
    RUVAK::MOD.QALIAS.buffer.ESTADOO = "A";
    line("0001", 90'000);
    LQ74P();
    EXPECT_GT(recorded(), 0);

    // A period condition that fails, on vacation or not (condition 3 is blank).
    variable("N_Con_Per", "3");
    for (const std::uint8_t state : {std::uint8_t{0}, std::uint8_t{1}}) {
        reset();
        GLO.W_VAC = state;
        line("0001", 90'000);
        LQ74P();
        EXPECT_EQ(recorded(), -1) << int(state);
    }
}

TEST_F(AnnualProjectionTest, WithoutTheTaxYearsDatesNothingIsComputed) {
    for (const char* missing : {"FIniAno", "FFinAno"}) {
        variable("FIniAno", day_number(make_date(1, 1, 2026)));
        variable("FFinAno", day_number(make_date(12, 31, 2026)));
        variable(missing, "");
        reset();
        const long failures = rt::failure_count();
        line("0001", 90'000);
        LQ74P();
        EXPECT_EQ(recorded(), -1) << missing;
        EXPECT_TRUE(trace_has("Concepto 0076 sin FIniAno o FFinAno: no liquidado")) << missing;
        EXPECT_EQ(rt::failure_count(), failures + 1) << missing;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE MENSAJE = 'Cpto 0076 sin FIniAno o FFinAno'"),
              2);
}

}  // namespace
