// The salary agreed in another currency, its conversion policy, and the salaries summed
// from a teaching load or a set of fixed concepts.
#include "demo/currency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/empm.h"
#include "data/tables/hsl.h"
#include "data/tables/mndc.h"
#include "data/tables/nom.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Tests call this again for a key SetUp already wrote, so they depend on the later value replacing
// the earlier one. The ASSERT returns from this helper only: a failed write marks the test as
// failed, but the caller's next lines still run.
void parameter(const char* key, const char* value, const char* type = "Alfanumerica") {
    demo::ParameterRow p;
    p.key = key;
    p.value = value;
    p.type = type;
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
}

// An employee earning 1000 USD a period, paid in COP, in a period from the 1st to the 30th
// of November 2026; USD rates on the 5th, 15th and 25th, and just outside the period on
// either side.
class CurrencySalary : public testkit::DbTest {
  protected:
    // The records are globals that outlive a test, so the fields LQH01 depends on are set or
    // cleared here; a value left by an earlier test could otherwise decide a conversion. The base
    // SetUp runs first, before any row is written.
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.MES = "11";
        GLO.PRD = "1";
        GLO.F_INICIAL = make_date(11, 1, 2026);
        GLO.F_FINAL = make_date(11, 30, 2026);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        HSL.clear();
        HSL.EMPLEADO = "E001";
        HSL.SALARIO = 1000;
        HSL.OTRAMND = 1;
        HSL.MONEDA = "USD";
        HSL.POLITICA = "LQH01";
        NOM.clear();
        NOM.MND_PATRON = "COP";
        CPR.clear();
        GLO.NOMTIPOTASA = "U";
        // A rate of 1 and a salary equal to HSL.SALARIO are the state before conversion. Tests
        // recognise "no rate taken" by finding both unchanged.
        GLO.TASA = 1;
        GLO.SALARIO = HSL.SALARIO;
        // Parameters of an installation that has looked at them already.
        parameter("LQH01:Debug", "0", "Numerica");
        // Left blank so that the destination comes from NOM.MND_PATRON, COP here. Tests that need
        // another destination overwrite it.
        parameter("LQH01:MndDestino", "");
        // The rates of 31 October and 1 December are there to be rejected. Were the period's end
        // ignored, the last rate would be 9999 instead of 4100; were its start ignored, the mean
        // would drop from 4000 to 3000.25.
        rate("USD", make_date(10, 31, 2026), "COP", 1);
        rate("USD", make_date(11, 5, 2026), "COP", 3900);
        rate("USD", make_date(11, 15, 2026), "COP", 4000);
        rate("USD", make_date(11, 25, 2026), "COP", 4100);
        rate("USD", make_date(12, 1, 2026), "COP", 9999);
    }
    static void rate(const char* from, rt::Date d, const char* to, double r) {
        ASSERT_TRUE(demo::put_exchange_rate({from, d, to, r})) << rt::driver_message();
    }
    // Makes d the rate date of the period that GLO.MES and GLO.PRD select in SetUp. It may be
    // called again within a test to move the date.
    static void period_rate_date(rt::Date d) {
        demo::PeriodRow p;
        p.year = "2026";
        p.month = "11";
        p.period = "1";
        p.first_day = make_date(11, 1, 2026);
        p.last_day = make_date(11, 30, 2026);
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
        // The period row must already be there, since an UPDATE that matches no row succeeds
        // without changing anything. There is no WHERE, so all rows of CPR get the date.
        ASSERT_TRUE(rt::process_connection().exec("UPDATE CPR SET FECHATASA = '" +
                                                  rt::format_date(d, "@D12") + "'"))
            << rt::driver_message();
        // Empties the record in memory, so the new date can reach LQH01 only from the table and
        // not from values left in CPR.
        CPR.clear();
    }
    long revise_notices() const {
        long n = 0;
        for (const auto& e : ui_->events)
            n += e.kind == rt::UiEvent::Notice && e.caption == "Revise";
        return n;
    }
};

// P gives the mean of the three rates inside the period, (3900 + 4000 + 4100) / 3 = 4000, in
// either case of the letter. U gives the last one, 4100, and so do an unknown type and a blank
// one.
TEST_F(CurrencySalary, RateTypeChoosesAmongTheRatesInsideThePeriod) {
    struct Case {
        const char* rate_type;
        double rate;
    } cases[] = {{"P", 4000}, {"p", 4000}, {"U", 4100}, {"X", 4100}, {"", 4100}};
    for (const auto& c : cases) {
        GLO.NOMTIPOTASA = c.rate_type;
        // LQH01 leaves its results in these globals. Without the reset, a case that took no rate
        // could pass on the figures of the case before it.
        GLO.TASA = 1;
        GLO.SALARIO = HSL.SALARIO;
        LQH01();
        EXPECT_DOUBLE_EQ(GLO.TASA, c.rate) << "rate type '" << c.rate_type << "'";
        EXPECT_DOUBLE_EQ(GLO.SALARIO, 1000 * c.rate) << "rate type '" << c.rate_type << "'";
    }
    // With the debug parameter at 0, a conversion that changes the salary writes nothing to the
    // trace.
    EXPECT_TRUE(trace().empty());
    EXPECT_FALSE(MNDC.is_open());
}

TEST_F(CurrencySalary, PeriodRateTypeTakesOnlyTheRateOfThePeriodsRateDate) {
    GLO.NOMTIPOTASA = "F";
    // The 15th is not the last rate of the period, so 4000 here cannot come from the fallback to
    // the last rate, which would give 4100.
    period_rate_date(make_date(11, 15, 2026));
    LQH01();
    EXPECT_DOUBLE_EQ(GLO.TASA, 4000);
    EXPECT_DOUBLE_EQ(GLO.SALARIO, 4000000);
    EXPECT_TRUE(trace().empty());

    // No rate on the 16th: the rate stays what it was, and the salary equal to the one
    // before is told.
    period_rate_date(make_date(11, 16, 2026));
    // Back to the unconverted state; otherwise the 4000 of the first call would still be in
    // GLO.TASA and hide whether a rate was taken.
    GLO.TASA = 1;
    GLO.SALARIO = HSL.SALARIO;
    LQH01();
    EXPECT_DOUBLE_EQ(GLO.TASA, 1);
    EXPECT_DOUBLE_EQ(GLO.SALARIO, 1000);
    EXPECT_EQ(trace(), std::vector<std::string>{"Salario IGUAL 1000 AL INICIAL 1000 tasa 1 E001"});

    // A rate date after the period's last day is never taken either.
    period_rate_date(make_date(12, 1, 2026));
    // Unlike the 16th, 1 December does have a rate, 9999. The rate staying at 1 therefore shows
    // the period's end at work, not a missing row.
    LQH01();
    EXPECT_DOUBLE_EQ(GLO.TASA, 1);
}

TEST_F(CurrencySalary, SameCurrencyInAnyCaseChangesNothing) {
    HSL.MONEDA = "cop";
    // 7 and 123 match no rate and no salary of the fixture, so any write by LQH01 would show, even
    // one that merely copied HSL.SALARIO back.
    GLO.TASA = 7;
    GLO.SALARIO = 123;
    LQH01();
    EXPECT_DOUBLE_EQ(GLO.TASA, 7);
    EXPECT_DOUBLE_EQ(GLO.SALARIO, 123);
    // The parameter names the destination before the payroll does.
    parameter("LQH01:MndDestino", "USD");
    // The payroll still says COP. Had its currency been used, the USD salary would have been
    // converted, so an untouched 123 proves that the parameter decided.
    HSL.MONEDA = "Usd";
    LQH01();
    EXPECT_DOUBLE_EQ(GLO.SALARIO, 123);
    EXPECT_TRUE(trace().empty());
}

// The COP rates stay in the table. Had the payroll's currency won, the result would be 4100000
// instead of 1000 * 0.9 = 900.
TEST_F(CurrencySalary, DestinationParameterComesBeforeThePayrollsCurrency) {
    parameter("LQH01:MndDestino", "EUR");
    rate("USD", make_date(11, 20, 2026), "EUR", 0.9);
    LQH01();
    EXPECT_DOUBLE_EQ(GLO.TASA, 0.9);
    EXPECT_DOUBLE_EQ(GLO.SALARIO, 900);
}

TEST_F(CurrencySalary, BlankCurrenciesAreToldAndTheConversionStillRuns) {
    parameter("LQH01:Debug", "1", "Numerica");
    NOM.MND_PATRON = "";
    LQH01();
    const auto lines = trace();
    // Guards the indexing below. The exact number of debug lines is left open, and the statement
    // is searched for at any position.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Moneda origen USD Moneda destino");
    EXPECT_EQ(lines[1], "Moneda Patron/Pago  revise Nomina (Nomo) para Empleado  E001");
    // The statement asks for a blank destination.
    const std::string statement =
        "SELECT * FROM MNDC  WHERE MNDC.ORIGEN = 'USD' AND  MNDC.DESTINO = " + FNSQLFMT(" ") +
        " ORDER BY MNDC.FECHA";
    EXPECT_NE(std::find(lines.begin(), lines.end(), statement), lines.end());
    EXPECT_EQ(lines.back(), "Salario IGUAL 1000 AL INICIAL 1000 tasa 1 E001");

    parameter("LQH01:Debug", "0", "Numerica");
    NOM.MND_PATRON = "COP";
    HSL.MONEDA = "";
    // The trace accumulates over the whole test, so the second call is judged only by the lines
    // after this count. With debug off these are exactly two: the blank origin and the unchanged
    // salary.
    const auto before = trace().size();
    LQH01();
    const auto after = trace();
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after[before], "Moneda origen  Esta en blanco , Revise Hsl para Empleado E001");
    EXPECT_EQ(after[before + 1], "Salario IGUAL 1000 AL INICIAL 1000 tasa 1 E001");
}

TEST_F(CurrencySalary, DebugLinesFollowTheRatesTaken) {
    parameter("LQH01:Debug", "1", "Numerica");
    GLO.NOMTIPOTASA = "P";
    LQH01();
    const auto lines = trace();
    // The lines from index 3 to 5 belong to the rates inside the period. The two rates outside it
    // leave no line, or the count would be higher.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Moneda origen USD Moneda destino COP");
    // Only the beginning is compared; what follows CPR:FECHATASA is left open.
    EXPECT_EQ(lines[1].rfind("Moneda origen USD Moneda destino COP Fecha inicial periodo "
                             "01.11.2026 Fecha final periodo 30.11.2026 CPR:FECHATASA ",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(lines[3],
              "Fecha inicial periodo 01.11.2026 Fecha final periodo 30.11.2026 Fecha "
              "de la tabla tasa 05.11.2026 Tasa 3900");
    // The last rate is reported even under type P, while the next line shows the salary converted
    // with the mean, 4000.
    EXPECT_EQ(lines[6], "Ultima fecha tasa 25.11.2026 ultima tasa 4100");
    EXPECT_EQ(lines[7],
              "Salario en moneda origen (HSL) 1000 Salario en moneda destino 4000000 "
              "tasa 4000");
}

// POLSALARIOMND returns 0 when the policy converted the salary and 1 when it did not. The policy
// name matches in any case and with trailing blanks. A blank policy is told twice, first as
// undefined and then as not found.
TEST_F(CurrencySalary, PolicyDispatchTellsWhatItCouldNotConvert) {
    struct Case {
        const char* policy;
        bool web;
        std::uint8_t result;
        std::vector<std::string> told;  // notices outside the web host, trace lines under it
    } cases[] = {
        {"",
         false,
         1,
         {"El salario no tiene definida una politca : 0 ",
          "Politca no ENCONTRADA  hsl:politica : 0 "}},
        {"XYZ", false, 1, {"Politca no ENCONTRADA  hsl:politica : 0 XYZ"}},
        {"",
         true,
         1,
         {"El salario no tiene definida una politca   Revise",
          "Politca no ENCONTRADA hsl:politica  Revise"}},
        {"XYZ", true, 1, {"Politca no ENCONTRADA hsl:politica XYZ Revise"}},
        {"lqh01", false, 0, {}},
        {"LQH01 ", true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("policy '") + c.policy + (c.web ? "' web" : "'"));
        // Set for each case because the setting carries over to the next. The notices can be
        // cleared between cases, whereas the trace is cut at its earlier length.
        set_web_host(c.web);
        ui_->events.clear();
        const auto before = trace().size();
        HSL.POLITICA = c.policy;
        GLO.TASA = 1;
        GLO.SALARIO = HSL.SALARIO;
        EXPECT_EQ(BRAM::POLSALARIOMND(), c.result);
        const auto all = trace();
        std::vector<std::string> lines(all.begin() + static_cast<long>(before), all.end());
        std::vector<std::string> told;
        for (const auto& e : ui_->events) {
            if (e.kind == rt::UiEvent::Notice && e.caption == "Revise") told.push_back(e.text);
        }
        if (c.web) {
            EXPECT_TRUE(told.empty());
            // Under the web host the messages go to the trace, followed on failure by the closing
            // "NO CONVERTIDO" line. That line is checked separately below, so it is dropped here:
            // three lines for a blank policy leave two told.
            told.assign(lines.begin(), lines.end() - (c.result ? 1 : 0));
        }
        EXPECT_EQ(told, c.told);
        if (c.result) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(),
                      "Para empleado E001 Salario por otra moneda NO CONVERTIDO, Revise el debug");
            EXPECT_DOUBLE_EQ(GLO.SALARIO, 1000);  // not converted
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_DOUBLE_EQ(GLO.SALARIO, 4100000);  // converted by LQH01
        }
    }
}

TEST_F(CurrencySalary, FailedRatesStatementStopsWithTheStatementOnTheClipboard) {
    ASSERT_TRUE(db().exec("DROP TABLE MNDC")) << rt::driver_message();
    // The new table lacks FECHA, which the statement orders by, so the statement itself fails
    // although the table exists.
    ASSERT_TRUE(db().exec("CREATE TABLE MNDC (ORIGEN TEXT, DESTINO TEXT, TASA REAL)"))
        << rt::driver_message();
    const std::string statement =
        "SELECT * FROM MNDC  WHERE MNDC.ORIGEN = 'USD' AND  MNDC.DESTINO = 'COP' ORDER BY "
        "MNDC.FECHA";
    LQH01();
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& stop = ui_->events.back().text;
    // The stop text must begin with the error's text and end with the whole statement; whatever
    // stands between them is not checked.
    EXPECT_EQ(stop.rfind(rt::error_text_for(rt::kBadStatement) + " ", 0), 0u) << stop;
    EXPECT_EQ(stop.substr(stop.size() - statement.size() - 1), " " + statement);
    EXPECT_EQ(rt::clipboard(), statement);
    // Continued, the salary is converted with the rate it had.
    EXPECT_DOUBLE_EQ(GLO.SALARIO, 1000);
}

// A teacher's load of three subjects, two of them in the grouping of the teaching salary;
// another load and another employee with subjects of the grouping too.
class CurrencySums : public testkit::DbTest {
  protected:
    // Amounts are chosen so that a wrong filter shows in the total. The two subjects of 1200 would
    // give 1200 if equal values were counted once, 2900 if 0199 were let in, and far more if load
    // L2 or employee E002 were.
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(demo::put_grouping({"HC01", "0101", "Cátedra pregrado"}));
        ASSERT_TRUE(demo::put_grouping({"HC01", "0102", "Cátedra posgrado", "-", 50}));
        ASSERT_TRUE(demo::put_grouping({"FIJ1", "A", "Bono fijo", "-", 50}));
        ASSERT_TRUE(demo::put_grouping({"VACI", "", "Sin concepto"}));
        subject({"E001", "L1", "0101", 1200, "D"});
        subject({"E001", "L1", "0102", 1200, "D"});
        subject({"E001", "L1", "0199", 500, "D"});
        subject({"E001", "L2", "0101", 7000, "D"});
        subject({"E002", "L1", "0101", 9000, "D"});
        fixed({"E001", "S1", "A", 300});
        fixed({"E001", "S1", "B", 200});
        fixed({"E001", "S2", "A", 1000});
        fixed({"E002", "S1", "A", 5000});
    }
    static void subject(const demo::TeachingSubjectRow& s) {
        ASSERT_TRUE(demo::put_teaching_subject(s)) << rt::driver_message();
    }
    static void fixed(const demo::FixedConceptRow& c) {
        ASSERT_TRUE(demo::put_fixed_concept(c)) << rt::driver_message();
    }
};

// Type D gives the plain sum, 1200 + 1200 = 2400, and M gives a 240th of it, 10. Other types give
// 0, as do an unknown load, an unknown grouping and one whose only concept is blank. The "-" and
// 50 on concept 0102 do not alter the sum.
TEST_F(CurrencySums, TeachingSalarySumsTheLoadsSubjectsOfTheGrouping) {
    struct Case {
        const char* employee;
        const char* load;
        const char* type;
        const char* grouping;
        double expected;
    } cases[] = {
        {"E001", "L1", "M", "HC01", 10},    {"E001", "L1", "D", "HC01", 2400},
        {"E001", "L1", "d ", "HC01", 2400}, {"E001", "L1", "m", "HC01", 10},
        {"E001", "L1", "H", "HC01", 0},     {"E001", "L1", "", "HC01", 0},
        {"E001", "L2", "D", "HC01", 7000},  {"E001", "L3", "D", "HC01", 0},
        {"E001", "L1", "D", "NADA", 0},     {"E001", "L1", "D", "VACI", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(O_SALEMPM(c.employee, c.load, c.type, c.grouping), c.expected)
            << c.employee << " " << c.load << " '" << c.type << "' " << c.grouping;
    }
    EXPECT_TRUE(trace().empty());
    EXPECT_FALSE(EMPM.is_open());
    EXPECT_FALSE(CAD.is_open());
}

// Concept A counts with its full 300 although its grouping row carries "-" and 50, which applied
// would give -150. B lies outside the grouping; counting it would give 500. A type other than F
// gives 0.
TEST_F(CurrencySums, FixedConceptSalaryCountsMembershipNotSignOrPercentage) {
    struct Case {
        const char* employee;
        const char* set;
        const char* type;
        const char* grouping;
        double expected;
    } cases[] = {
        {"E001", "S1", "F", "FIJ1", 300},  {"E001", "S1", "f", "FIJ1", 300},
        {"E001", "S2", "F", "FIJ1", 1000}, {"E002", "S1", "F", "FIJ1", 5000},
        {"E001", "S1", "D", "FIJ1", 0},    {"E001", "S1", "F", "NADA", 0},
        {"E001", "S9", "F", "FIJ1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(O_SALEMPC(c.employee, c.set, c.type, c.grouping), c.expected)
            << c.employee << " " << c.set << " '" << c.type << "' " << c.grouping;
    }
    EXPECT_TRUE(trace().empty());
}

TEST_F(CurrencySums, DebugSwitchesWriteTheStatements) {
    // The two sums have separate switches: O_SALEMPM takes a Debug variable of the current
    // concept, so TBC.CONCEPTO must match the row put next, while O_SALEMPC takes a parameter.
    TBC.CONCEPTO = "0001";
    ASSERT_TRUE(demo::put_concept_variable({"0001", "NO", "NO", "Debug", "1"}));
    EXPECT_DOUBLE_EQ(O_SALEMPM("E001", "L1", "D", "HC01"), 2400);
    parameter("O_SalEMPCDebug", "1", "Numerica");
    EXPECT_DOUBLE_EQ(O_SALEMPC("E001", "S1", "F", "FIJ1"), 300);
    const auto lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              " Inicia o_salempm EMPLEADO E001 TIPO SALARIO D concepton 0001 "
              "LOC:VALOR 0");
    // Matches the start of a line only, so the rest of each statement can change without breaking
    // this test.
    auto has = [&](const std::string& head) {
        for (const auto& l : lines) {
            if (l.rfind(head, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(" HORACATEDRA FILRADO EMPM SELECT * FROM EMPM  WHERE  EMPM.EMPLEADO = 'E001'"));
    EXPECT_TRUE(has(" TIPO SALARIO D LOC:VALOR 2400"));
    EXPECT_TRUE(has(" FILTRADO CAD SELECT * FROM CAD WHERE CAD.AGRUPACION = 'FIJ1'"));
    EXPECT_TRUE(has(" FILTRADO EMPC Select * FROM EMPC  WHERE  EMPC.EMPLEADO = 'E001'"));
}

TEST_F(CurrencySums, FailedStatementStopsWithTheErrorNumber) {
    ASSERT_TRUE(db().exec("DROP TABLE EMPM")) << rt::driver_message();
    ASSERT_TRUE(db().exec("CREATE TABLE EMPM (EMPLEADO TEXT, CNSEMPH TEXT, VALOR REAL)"))
        << rt::driver_message();
    // The replacement table has too few columns for the statement. The sum comes back as 0 after
    // the stop, and the stop text starts with the error number, where LQH01 starts with the
    // error's text.
    EXPECT_DOUBLE_EQ(O_SALEMPM("E001", "L1", "D", "HC01"), 0);
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    EXPECT_EQ(ui_->events.back().text.rfind(std::to_string(rt::kBadStatement) + " ", 0), 0u)
        << ui_->events.back().text;
    EXPECT_TRUE(testkit::names(ui_->events.back().text, "ASIGNATRURA")) << ui_->events.back().text;
}

}  // namespace
