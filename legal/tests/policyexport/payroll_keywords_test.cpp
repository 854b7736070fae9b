// The alphanumeric defaults of the payroll, its period and dates.
#include <string>

#include "data/globals.h"
#include "data/tables/chqt.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "legal/tests/policyexport/fixture.h"
#include "runtime/dates.h"
#include "runtime/ui.h"

namespace {

// Each test starts from one line of payroll 01/01, period 01 of March 2024, with a NOM row and a
// CPR row that match it. A test then changes single fields of the line to reach or miss those rows
// and reads the outcome of a keyword through value().
class PayrollKeywords : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        line.TIPO_NOM = "01";
        line.CLASE_NOM = "01";
        line.ANO_N = "2024";
        line.MES_N = "03";
        line.PERIODO_N = "01";
        {
            rt::OpenedHere nom(NOM);
            NOM.clear();
            NOM.TIPO_NOM = "01";
            NOM.CLASE_NOM = "01";
            NOM.DESCRIPCION = "Quincenal";
            // A fatal failure in SetUp keeps GoogleTest from running the test body, so no keyword
            // is tried without its payroll row.
            ASSERT_TRUE(NOM.add()) << rt::driver_message();
        }
        rt::OpenedHere cpr(CPR);
        CPR.clear();
        CPR.TIPO_NOM = "01";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2024";
        CPR.MES = "03";
        CPR.PERIODO = "01";
        CPR.DESCRIPCION = "Primera de marzo";
        CPR.MENSAJE = "Pago puntual";
        ASSERT_TRUE(CPR.add()) << rt::driver_message();
    }
    void TearDown() override {
        // One test fixes today's date with set_today. Putting a default Date back here keeps that
        // date from reaching the tests that follow, even when an assertion ended the test early.
        rt::set_today(rt::Date{});
        Engine::TearDown();
    }
    // Type, class, year and month are fixed to the fixture's payroll, so the period alone decides
    // whether the line finds the cheque. A failed add leaves this helper but not the calling test.
    void cheque(const char* period, const char* number) {
        rt::OpenedHere chqt(CHQT);
        CHQT.clear();
        CHQT.TIPO_NOM = "01";
        CHQT.CLASE_NOM = "01";
        CHQT.ANO = "2024";
        CHQT.MES = "03";
        CHQT.PERIODO = period;
        CHQT.N_CHEQUE = number;
        ASSERT_TRUE(CHQT.add()) << rt::driver_message();
    }
    // The keyword goes in as the field's default value. The field's name matters too: "FECHA"
    // turns a date from year-first to day-first.
    std::string value(const char* keyword, int width = 20, const char* name = "") {
        return one({.name = name, .width = width, .defecto = "S", .val_a = keyword});
    }
};

TEST_F(PayrollKeywords, ClassPeriodAndCheque) {
    // The higher number is added first, so the expected 00000123 cannot come from the order of
    // insertion.
    cheque("01", "00000457");
    cheque("01", "00000123");
    struct Case {
        const char* keyword;
        const char* clase;
        const char* period;
        const char* expected;
    } cases[] = {
        {"tipo_n", "01", "01", "01"},
        {"clase_n", "01", "01", "01"},
        {"Nomina", "01", "01", "0101"},
        {"Nom:desc", "01", "01", "Quincenal"},
        {"cpr:desc", "01", "01", "Primera de marzo"},
        {"cpr:MSG", "01", "01", "Pago puntual"},
        {"cpr:prd", "01", "01", "01"},
        // The period's first payment in cheque order; none: empty.
        {"chq:cheq", "01", "01", "00000123"},
        {"chq:cheq", "01", "02", ""},
        // A missing period or class says so, its key kept (the value is trimmed whole).
        {"cpr:desc", "01", "02", "No encontrado"},
        {"cpr:prd", "01", "02", "02"},
        {"Nom:desc", "09", "01", "No encontrado"},
        {"Nomina", "09", "01", "0109"},
    };
    for (const Case& c : cases) {
        // Type stays 01 throughout. Class 09 has no NOM row, yet "Nomina" still gives 0109,
        // because it joins the line's own type and class.
        line.CLASE_NOM = c.clase;
        line.PERIODO_N = c.period;
        EXPECT_EQ(value(c.keyword), c.expected) << c.keyword << " / " << c.clase << c.period;
    }
    // The description keeps its leading blank in the value itself.
    line.PERIODO_N = "02";
    r->RGT = line.snapshot();
    policy({{.width = 20, .defecto = "S", .val_a = "cpr:desc"}});
    lay();
    // value() hands back trimmed text, so the leading blank is looked for in the CPR buffer that
    // lay() leaves behind.
    EXPECT_EQ(CPR.DESCRIPCION.clip(), " No encontrado");
}

TEST_F(PayrollKeywords, AFailedChequeStatementStops) {
    testkit::query("DROP TABLE CHQT");
    // Taken after the DROP, so the difference counts just the stop raised while the keyword is
    // read.
    const long before = stops();
    EXPECT_EQ(value("chq:cheq"), "");
    EXPECT_EQ(stops(), before + 1);
}

TEST_F(PayrollKeywords, ProcessNamesDatesAndLineMarks) {
    struct Process {
        const char* year;
        const char* month;
        const char* expected;
    } processes[] = {{"2024", "02", "NOMFEBRE29"},
                     {"2023", "02", "NOMFEBRE28"},
                     {"2024", "05", "NOMMAYO30"},
                     {"2024", "10", "NOMOCTUB30"},
                     {"2024", "13", "NOM1330"}};
    // The month's name gives at most five letters and the day is 30 at most: May ends as MAYO30.
    // Month 13 has no name, so its digits stand, followed by 30.
    for (const Process& p : processes) {
        line.ANO = p.year;
        line.MES = p.month;
        EXPECT_EQ(value("NomProceso", 10), p.expected) << p.year << p.month;
    }
    line.ANO = "2024";
    line.MES = "3";
    line.DIA = "15";
    EXPECT_EQ(value("NominaFecha"), "Nomina2024-3-15");
    // The month's end, 30 at most, laid out by the field's name.
    struct MonthEnd {
        const char* year;
        const char* month;
        const char* expected;
    } ends[] = {{"2024", "01", "30012024"},
                {"2024", "02", "29022024"},
                {"2023", "02", "28022023"},
                {"2024", "04", "30042024"}};
    for (const MonthEnd& e : ends) {
        // The line still says March 2024 here; the expected dates follow the year and month held
        // in TOSK::MOD.
        TOSK::MOD.ANO_A = e.year;
        TOSK::MOD.MES_M = e.month;
        EXPECT_EQ(value("F_ULT_MES", 8, "FECHA"), e.expected) << e.month;
    }
    // Today with a two-digit year on a field of six.
    rt::set_today(rt::make_date(12, 28, 2026));
    EXPECT_EQ(value("F_HOY", 6), "261228");
    EXPECT_EQ(value("F_HOY", 8), "20261228");
    EXPECT_EQ(value("F_HOY", 8, "FECHA"), "28122026");
    // First line and last line marks.
    r->INICIO = 0;
    EXPECT_EQ(value("%L%", 1), "H");
    r->INICIO = 1;
    EXPECT_EQ(value("%L%", 1), "L");
    r->DONE = false;
    EXPECT_EQ(value("Fin1=", 1), "");
    EXPECT_EQ(value("CteFin", 1), "N");
    r->DONE = true;
    EXPECT_EQ(value("Fin1=", 1), "=");
    // The X shows that CteFin still fills its one column with a blank once DONE is true.
    policy({{.name = "A", .width = 1, .defecto = "S", .val_a = "CteFin"},
            {.name = "B", .width = 1, .defecto = "S", .val_a = "X"}});
    EXPECT_EQ(lay(), " X");
}

TEST_F(PayrollKeywords, BirthDateIsTheLinesOwnEmployees) {
    {
        rt::OpenedHere emp(EMP);
        for (auto [code, born] : {std::pair{"E001", rt::make_date(7, 9, 1990)},
                                  std::pair{"E002", rt::make_date(1, 2, 1985)}}) {
            EMP.clear();
            EMP.EMPLEADO = code;
            EMP.F_NACE = born;
            ASSERT_TRUE(EMP.add()) << rt::driver_message();
        }
        // The buffer left holding another employee, as an earlier line would.
        EMP.clear();
        EMP.EMPLEADO = "E002";
        // Loads E002 whole, birth date included, so a keyword that merely read the buffer would
        // print 19850102 for E001.
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    }
    // Another employee's date used to be printed here; the line's own is.
    line.EMPLEADO = "E001";
    EXPECT_EQ(value("EMP:F_NACE", 8), "19900709");
    EXPECT_EQ(value("EMP:F_NACE", 6), "900709");
    line.EMPLEADO = "E002";
    EXPECT_EQ(value("EMP:F_NACE", 8), "19850102");
}

}  // namespace
