// Upward rounding of amounts by type, and currency conversion by rate rule and rounding
// code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mndc.h"
#include "demo/currency.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// The base for both procedures of these tests. The employee in EMP's buffer matters because the
// trace of O_REDONDEO can be limited to one employee.
class Rounding : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        EMP.clear();
        EMP.EMPLEADO = "E001";
    }
    // ASSERT_TRUE returns from this helper only; the test that called it goes on after a failed
    // write, with the failure recorded.
    static void parameter(const char* key, const char* value, const char* type) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.type = type;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
};

// Upward means toward positive infinity, which for a negative amount is toward zero: -2.5 gives -2
// and -1250.5 to the hundred gives -1200.
TEST_F(Rounding, RoundsUpToTheUnitOrTheHundredAndCutsNegativesTowardZero) {
    // The small tolerances are tested from both sides. To the unit, 1234.00005 is 0.00005 over and
    // stays 1234, while 1234.0002 is 0.0002 over and goes to 1235. To the hundred, 1200.005 stays
    // 1200 and 1200.01 goes to 1300.
    struct Case {
        double value;
        const char* type;
        double expected;
    } cases[] = {
        // To the unit: a fraction under 0.0001 is dropped.
        {1234.5, "1", 1235},
        {1234.00005, "1", 1234},
        {1234.0002, "1", 1235},
        {1234, "1", 1234},
        {0.99, "1", 1},
        {-2.5, "1", -2},
        {-0.5, "1", 0},
        // To the hundred: at most 0.0099 above the lower hundred is dropped.
        {1201, "2", 1300},
        {1200.005, "2", 1200},
        {1200.01, "2", 1300},
        {1200, "2", 1200},
        {1250, "2", 1300},
        {99.5, "2", 100},
        {-150, "2", -100},
        {-1250.5, "2", -1200},
        // The type is text: trailing blanks do not count, anything else keeps the value.
        {1234.5, "1   ", 1235},
        {1201, "2 ", 1300},
        {1234.5, " 1", 1234.5},
        {1234.5, "3", 1234.5},
        {1234.5, "", 1234.5},
        {-2.5, "U", -2.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(O_REDONDEO(c.value, c.type, 0), c.expected)
            << c.value << " type '" << c.type << "'";
        // The flag is never read.
        EXPECT_DOUBLE_EQ(O_REDONDEO(c.value, c.type, 255), c.expected)
            << c.value << " type '" << c.type << "' flag 255";
    }
    // Neither debug parameter was stored, so the procedure must run without a single trace line.
    EXPECT_TRUE(trace().empty());
}

TEST_F(Rounding, TraceFollowsTheSwitchesAndANamedEmployeeDecidesAlone) {
    // With a blank name the debug switch decides. With a name the switch is ignored: "0" still
    // traces E001, and "1" does not trace E002. Blanks after the name do not count.
    struct Case {
        const char* debug;
        const char* only_for;
        const char* employee;
        bool traced;
    } cases[] = {
        {"0", "", "E001", false},     {"1", "", "E001", true},      {"0", "E001", "E001", true},
        {"0", "E001", "E002", false}, {"1", "E001", "E002", false}, {"1", "E001 ", "E001", true},
    };
    for (const auto& c : cases) {
        parameter("Bram:O_RedondeoDebug", c.debug, "Numerica");
        parameter("Bram:O_RedondeoDebugE", c.only_for, "Alfanumerica");
        EMP.EMPLEADO = c.employee;
        // The trace keeps growing over the cases, so each case compares it with its own starting
        // size.
        const auto before = trace().size();
        EXPECT_DOUBLE_EQ(O_REDONDEO(1201, "2", 0), 1300);
        EXPECT_EQ(trace().size() > before, c.traced)
            << "debug " << c.debug << " for '" << c.only_for << "' employee " << c.employee;
    }
}

TEST_F(Rounding, TraceShowsTheStepsBetweenTheEntryAndExitLines) {
    parameter("Bram:O_RedondeoDebug", "1", "Numerica");
    EXPECT_DOUBLE_EQ(O_REDONDEO(1201, "2", 0), 1300);
    const auto lines = trace();
    // Guards the fixed indexes below, from the front and from the end, against a short trace.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "********* Entrando funcion O_REDONDEO *****************");
    EXPECT_EQ(lines[2], " VALOR        = 1201");
    EXPECT_EQ(lines[3], " TIPO         = 2");
    // The closing lines are addressed from the end, so the number of steps in between does not
    // matter to them.
    EXPECT_EQ(lines[lines.size() - 3],
              " FINAL REDONDEO VALOR FINAL 1300 VALOR ORIGINAL 1201 TIPO 2");
    EXPECT_EQ(lines[lines.size() - 2], "********* Saliendo Funcion O_REDONDEO *****************");
    EXPECT_EQ(lines.back(), "");
    // Every step of the hundreds is told, in order.
    const char* heads[] = {" POR CIEN SUPERIOR VALOR ORIGINAL ", " DECIMAL * 1000000 ",
                           " AL FINAL DECIMAL ", " 1. VALOR FINAL ", " 2. VALOR FINAL "};
    // The steps start right after the four opening lines and must follow one another without a
    // gap.
    std::size_t at = 4;
    for (const char* head : heads) {
        ASSERT_LT(at, lines.size()) << head;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(lines[at].rfind(head, 0), 0u) << lines[at];
        ++at;
    }
}

// Rates of USD to COP on the 1st and the 31st of December 2026, and of another pair on the
// 16th, which no conversion of USD to COP may take.
class RoundingConversion : public Rounding {
  protected:
    void SetUp() override {
        Rounding::SetUp();
        // The two USD to COP rates lie 30 days apart, which puts the 16th exactly halfway. The
        // other two rows are dated on that day, one sharing the destination and one the origin, so
        // a lookup that ignored either currency would pick them up.
        put({"USD", make_date(12, 1, 2026), "COP", 4000});
        put({"USD", make_date(12, 31, 2026), "COP", 4200});
        put({"EUR", make_date(12, 16, 2026), "COP", 5000});
        put({"USD", make_date(12, 16, 2026), "EUR", 0.9});
        CPR.clear();
    }
    static void put(const demo::ExchangeRateRow& r) {
        ASSERT_TRUE(demo::put_exchange_rate(r)) << rt::driver_message();
    }
    // Stores the first period of December, then sets its rate date with a direct UPDATE. The
    // statement has no WHERE and so dates every CPR row.
    static void period_rate_date(rt::Date d) {
        demo::PeriodRow p;
        p.year = "2026";
        p.month = "12";
        p.period = "1";
        p.first_day = make_date(12, 1, 2026);
        p.last_day = make_date(12, 15, 2026);
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
        ASSERT_TRUE(rt::process_connection().exec("UPDATE CPR SET FECHATASA = '" +
                                                  rt::format_date(d, "@D12") + "'"))
            << rt::driver_message();
        // A blank buffer means that the conversion can only get the rate date by reading the
        // period.
        CPR.clear();
    }
};

// The product is 3456.78 for every code. Steps of one, ten, a hundred and a thousand give 3457,
// 3460, 3500 and 3000, "T" keeps two decimals, and a blank code works as "U". An unknown code such
// as "X" leaves the product unrounded, which other tests use to see the bare rate.
TEST_F(RoundingConversion, RoundingCodeChoosesTheStepOfTheDecimalRounding) {
    put({"USD", make_date(12, 10, 2026), "COP", 3.45678});
    struct Case {
        const char* code;
        double expected;
    } cases[] = {
        {"", 3457},  {"U", 3457},    {"u ", 3457},   {"D", 3460},           {"C", 3500},
        {"M", 3000}, {"T", 3456.78}, {"t", 3456.78}, {"X", 1000 * 3.45678},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(O_MULTIPLEMND("J", 1000, "USD", "COP", make_date(12, 10, 2026),
                                       rt::no_date, rt::no_date, c.code),
                         c.expected)
            << "code '" << c.code << "'";
    }
    // A conversion that finds its rate is silent unless the debug argument is given.
    EXPECT_TRUE(trace().empty());
}

TEST_F(RoundingConversion, HalvesRoundAwayFromZeroInDecimal) {
    // A rate of 1 makes the product equal to the value, so the rounding alone is tested.
    put({"USD", make_date(12, 10, 2026), "COP", 1});
    // Rounding halves to the even neighbour would give 2, 1200 and 2000 for 2.5, 1250 and 2500.
    // The amount 10.005 has no exact binary form, so its half exists only when the rounding works
    // on the decimal digits.
    struct Case {
        double value;
        const char* code;
        double expected;
    } cases[] = {
        {2.5, "U", 3},      {-2.5, "U", -3},        {10.005, "T", 10.01},
        {0.875, "T", 0.88}, {-10.005, "T", -10.01}, {15, "D", 20},
        {-15, "D", -20},    {1250, "C", 1300},      {2500, "M", 3000},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(O_MULTIPLEMND("J", c.value, "USD", "COP", make_date(12, 10, 2026),
                                       rt::no_date, rt::no_date, c.code),
                         c.expected)
            << c.value << " code " << c.code;
    }
}

TEST_F(RoundingConversion, RateRulesChooseTheRateOrLeaveTheValue) {
    // The period's rate date is the 1st, so the period rule takes the rate of 4000.
    period_rate_date(make_date(12, 1, 2026));
    // A rule uses only its own dates: the period rule none of the arguments, the exact and nearest
    // rules the date, the average rule the two ends of the range. An average over both rates is
    // (4000 + 4200) / 2 = 4100, and the 2nd to the 30th leaves out both ends and so finds nothing.
    struct Case {
        const char* rule;
        rt::Date date, from, to;
        double expected;  // 100 USD, unrounded
    } cases[] = {
        // The rate of the period's rate date, blank rule included.
        {"F", rt::no_date, rt::no_date, rt::no_date, 400000},
        {"", rt::no_date, rt::no_date, rt::no_date, 400000},
        {"f", rt::no_date, rt::no_date, rt::no_date, 400000},
        // Exact date.
        {"J", make_date(12, 31, 2026), rt::no_date, rt::no_date, 420000},
        {"J", make_date(12, 16, 2026), rt::no_date, rt::no_date, 100},
        // Nearest date: 15 days from each, the earlier wins; one day nearer the 31st.
        {"D", make_date(12, 16, 2026), rt::no_date, rt::no_date, 400000},
        {"D", make_date(12, 17, 2026), rt::no_date, rt::no_date, 420000},
        {"d", make_date(1, 5, 2027), rt::no_date, rt::no_date, 420000},
        // Average over an inclusive range; a range without rates.
        {"P", rt::no_date, make_date(12, 1, 2026), make_date(12, 31, 2026), 410000},
        {"P", rt::no_date, make_date(12, 31, 2026), make_date(12, 31, 2026), 420000},
        {"P", rt::no_date, make_date(12, 2, 2026), make_date(12, 30, 2026), 100},
        // A rule that is none of them.
        {"Z", make_date(12, 31, 2026), rt::no_date, rt::no_date, 100},
    };
    for (const auto& c : cases) {
        // Code "X" keeps the rounding out of the comparison.
        EXPECT_DOUBLE_EQ(O_MULTIPLEMND(c.rule, 100, "USD", "COP", c.date, c.from, c.to, "X"),
                         c.expected)
            << "rule '" << c.rule << "'";
    }
    // Each value left unchanged said so, with the rate date of the CPR buffer.
    std::vector<std::string> expected = {
        " Tasa NO encontrada 0 Tipo J Fecha 01.12.2026 Conversion No Realizada",
        " Tasa NO encontrada 0 Tipo P Fecha 01.12.2026 Conversion No Realizada",
        " Tasa NO encontrada 0 Tipo Z Fecha 01.12.2026 Conversion No Realizada",
    };
    // Comparing the whole trace also proves that the nine cases with a rate wrote nothing. The
    // date shown is the one the period rule read earlier, although the three failing rules never
    // use it.
    EXPECT_EQ(trace(), expected);
}

TEST_F(RoundingConversion, PeriodRuleWithoutItsRateOrWithoutThePeriodLeavesTheValue) {
    // No rate is dated on the 2nd. The period rule wants that exact day and does not fall back on
    // the 1st, one day away.
    period_rate_date(make_date(12, 2, 2026));
    EXPECT_DOUBLE_EQ(O_MULTIPLEMND("F", 100, "USD", "COP"), 100);
    GLO.PRD = "2";  // no such period: the CPR record is cleared
    EXPECT_DOUBLE_EQ(O_MULTIPLEMND("F", 100, "USD", "COP"), 100);
    // The failed lookup must not leave the previous period's rate date behind; the second trace
    // line therefore shows a blank date.
    EXPECT_EQ(CPR.FECHATASA, rt::no_date);
    std::vector<std::string> expected = {
        " Tasa NO encontrada 0 Tipo F Fecha 02.12.2026 Conversion No Realizada",
        " Tasa NO encontrada 0 Tipo F Fecha  Conversion No Realizada",
    };
    EXPECT_EQ(trace(), expected);
}

// A currency that is empty or all blanks is not treated as a missing rate: the value comes back
// with no trace line.
TEST_F(RoundingConversion, BlankCurrencyReturnsTheValueSilentlyAndClosesOnlyWhatItOpened) {
    struct Case {
        const char* origin;
        const char* destination;
    } cases[] = {{"", "COP"}, {"USD", ""}, {"   ", "COP"}, {"USD", "  "}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(
            O_MULTIPLEMND("J", 123.45, c.origin, c.destination, make_date(12, 1, 2026)), 123.45);
    }
    EXPECT_TRUE(trace().empty());
    // Both tables must be closed again, since nothing had them open before the calls.
    EXPECT_FALSE(MNDC.is_open());
    EXPECT_FALSE(CPR.is_open());
    // A caller's open table stays open, with the row the conversion read.
    ASSERT_TRUE(MNDC.open());
    EXPECT_DOUBLE_EQ(O_MULTIPLEMND("J", 1, "USD", "COP", make_date(12, 31, 2026)), 4200);
    EXPECT_TRUE(MNDC.is_open());
    // The conversion reads through the shared MNDC buffer, so a caller that has the table open
    // loses the row it was on.
    EXPECT_DOUBLE_EQ(MNDC.TASA, 4200);
    EXPECT_FALSE(CPR.is_open());
}

TEST_F(RoundingConversion, DebugLinesOfTheAverageAndThePeriodRule) {
    // The rate date is the 31st, so the period rule below gives 4200 and cannot be mistaken for
    // the average of 4100.
    period_rate_date(make_date(12, 31, 2026));
    EXPECT_DOUBLE_EQ(O_MULTIPLEMND("P", 1, "USD", "COP", rt::no_date, make_date(12, 1, 2026),
                                   make_date(12, 31, 2026), "X", 1),
                     4100);
    EXPECT_DOUBLE_EQ(
        O_MULTIPLEMND("F", 1, "USD", "COP", rt::no_date, rt::no_date, rt::no_date, "X", 1), 4200);
    // The average traces one line per rate with the running sum, 4000 and then 8200, and a closing
    // line with 8200 / 2 = 4100 and the count of 2. The period rule traces one line.
    std::vector<std::string> expected = {
        "in:F_Inicial 01.12.2026 in:F_Final 31.12.2026 Mndc:Tasa 4000 Fecha de la tabla tasa "
        "01.12.2026 Tasa 4000",
        "in:F_Inicial 01.12.2026 in:F_Final 31.12.2026 Mndc:Tasa 4200 Fecha de la tabla tasa "
        "31.12.2026 Tasa 8200",
        "Ultima fecha tasa 31.12.2026 ultima tasa 4200  Tasa 4100 ntasa# 2",
        " Fecha 31.12.2026 Tasa 4200 ORIGEN USD DESTINO COP",
    };
    EXPECT_EQ(trace(), expected);
}

TEST_F(RoundingConversion, FailedReadIsTracedUnderTheWebHostAndStopsElsewhere) {
    // A rates table that has lost its date column: the ordered read is refused.
    ASSERT_TRUE(db().exec("DROP TABLE MNDC")) << rt::driver_message();
    // The table exists again under its name but without FECHA, so the statement fails on its ORDER
    // BY and not on a missing table.
    ASSERT_TRUE(db().exec("CREATE TABLE MNDC (ORIGEN TEXT, DESTINO TEXT, TASA REAL)"))
        << rt::driver_message();
    // The nearest and the average rules both send this text, without any date in it: the choice by
    // date happens while the rows are read.
    const std::string statement =
        "SELECT * FROM MNDC  WHERE MNDC.ORIGEN = 'USD' AND  MNDC.DESTINO = 'COP' ORDER BY "
        "MNDC.FECHA";

    // Under the web host a failed read becomes a trace line; otherwise it raises a Stop event. In
    // both cases the call returns and the value stays unconverted.
    set_web_host(true);
    EXPECT_DOUBLE_EQ(O_MULTIPLEMND("D", 100, "USD", "COP", make_date(12, 1, 2026)), 100);
    auto lines = trace();
    // The failure leaves two lines: the error with its statement, then the usual line that no rate
    // was found.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(" error " + rt::error_text_for(rt::kBadStatement), 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(statement), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind(" Tasa NO encontrada 0 Tipo D", 0), 0u) << lines[1];
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);
    EXPECT_EQ(rt::failure_count(), 1);

    set_web_host(false);
    // The range is wide enough to take in any realistic date, so only the failed read can explain
    // the unchanged value.
    EXPECT_DOUBLE_EQ(O_MULTIPLEMND("P", 100, "USD", "COP", rt::no_date,
                                   rt::Date::from_day_number(1), rt::Date::from_day_number(99999)),
                     100);
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& stop = ui_->events.back().text;
    EXPECT_EQ(stop.rfind(rt::error_text_for(rt::kBadStatement) + " ", 0), 0u) << stop;
    // The driver's wording depends on the database engine under test.
    EXPECT_NE(stop.find(testkit::by_engine("no such column", "does not exist")), std::string::npos)
        << stop;
    // The statement must close the message. Were the message shorter than the statement, the
    // position would wrap and substr would throw.
    EXPECT_EQ(stop.substr(stop.size() - statement.size()), statement);
    EXPECT_EQ(rt::clipboard(), "");  // this form leaves the clipboard alone
    EXPECT_EQ(trace().size(), 3u);   // only the line that no rate was found
    // The failure counter rises in both forms, once for each failed read.
    EXPECT_EQ(rt::failure_count(), 2);
}

}  // namespace
