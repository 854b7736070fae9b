// Amounts, dates and weekdays in words: the texts certificates and cheques print.
#include <gtest/gtest.h>

#include <string>

#include "common/documents.h"
#include "common/params.h"
#include "data/tables/vsv.h"
#include "demo/params.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Fixture for texts that need the database: the currency's name is a stored parameter, which
// MONTOESC reads while it writes the amount.
class Words : public testkit::DbTest {
  protected:
    // Sets the currency parameter for the calls that follow. It returns void because ASSERT_TRUE
    // leaves the function on failure; the calling test itself is not stopped by that.
    void currency(const char* value) {
        demo::ParameterRow p;
        p.key = "BRAM:Moneda";
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
};

// An empty style takes the currency from the parameter, while D and F leave it out. Another word,
// such as dólares, is used as the currency in capitals.
struct AmountCase {
    double amount;
    const char* style;
    const char* text;
};

// The cheque form takes whole amounts, so it ends in 00 CTVS., and zero gives an empty text. DE
// comes before PESOS when nothing follows the millions: 2000000 has it and 2000005 does not.
TEST_F(Words, ChequeTextsOfWholeAmounts) {
    const struct {
        std::int32_t amount;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "UN PESO CON 00 CTVS."},
        {21, "VEINTIÚN PESOS CON 00 CTVS."},
        {100, "CIEN PESOS CON 00 CTVS."},
        {101, "CIENTO UN PESOS CON 00 CTVS."},
        {120, "CIENTO VEINTE PESOS CON 00 CTVS."},
        {1000, "UN MIL PESOS CON 00 CTVS."},
        {1250, "UN MIL DOSCIENTOS CINCUENTA PESOS CON 00 CTVS."},
        {21000, "VEINTIÚN MIL PESOS CON 00 CTVS."},
        {1000000, "UN MILLÓN DE PESOS CON 00 CTVS."},
        {2000000, "DOS MILLONES DE PESOS CON 00 CTVS."},
        {2000005, "DOS MILLONES CINCO PESOS CON 00 CTVS."},
        {1750905, "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS CON 00 CTVS."},
        {999999999,
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS "
         "NOVENTA Y NUEVE PESOS CON 00 CTVS."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(O_LETRAS(c.amount), c.text) << c.amount;
    }
    // The longest text of the table still fits whole, which sets it apart from the cut one below.
    EXPECT_EQ(rt::char_count(O_LETRAS(999999999)), 115u);
    // A text longer than the cheque's room is cut at its end.
    const std::string cut = O_LETRAS(444444444);
    // In full this amount needs 127 characters. Cutting at 119 removes 00 CTVS. and leaves a text
    // of 118 characters ending in CON.
    EXPECT_TRUE(cut.ends_with("CUATRO PESOS CON")) << cut;
    EXPECT_LE(rt::char_count(cut), 119u);
}

// Unlike the cheque form, cents are named only when there are some, and zero is written out.
// Rounding to cents comes first, so 0.999 becomes 1.00 and takes the singular UN PESO; a negative
// amount gets MENOS in front.
TEST_F(Words, AmountsWithCurrencyAndCents) {
    const AmountCase cases[] = {
        {0, "", "CERO PESOS"},
        {1, "", "UN PESO"},
        {21, "", "VEINTIÚN PESOS"},
        {100, "", "CIEN PESOS"},
        {101, "", "CIENTO UN PESOS"},
        {16, "", "DIECISÉIS PESOS"},
        {1000, "", "UN MIL PESOS"},
        {1250.50, "", "UN MIL DOSCIENTOS CINCUENTA PESOS CON CINCUENTA CENTAVOS"},
        {21000, "", "VEINTIÚN MIL PESOS"},
        {1000000, "", "UN MILLÓN DE PESOS"},
        {2000000, "", "DOS MILLONES DE PESOS"},
        {11000000, "", "ONCE MILLONES DE PESOS"},
        {21000000, "", "VEINTIÚN MILLONES DE PESOS"},
        {31000000, "", "TREINTA Y UN MILLONES DE PESOS"},
        {1001000, "", "UN MILLÓN UN MIL PESOS"},
        {1000001, "", "UN MILLÓN UN PESOS"},
        {1000000000, "", "UN MIL MILLONES DE PESOS"},
        {1500000000, "", "UN MIL QUINIENTOS MILLONES DE PESOS"},
        {0.05, "F", "CERO CON CINCO CENTAVOS"},
        {0.01, "", "CERO PESOS CON UN CENTAVO"},
        {1250, "D", "UN MIL DOSCIENTOS CINCUENTA"},
        {100, "dólares", "CIEN DÓLARES"},
        {35.35, "P", "TREINTA Y CINCO PESOS CON TREINTA Y CINCO CENTAVOS"},
        {0.999, "", "UN PESO"},
        {-1250, "", "MENOS UN MIL DOSCIENTOS CINCUENTA PESOS"},
    };
    for (const auto& c : cases) {
        const std::string text = MONTOESC(c.amount, c.style);
        // The result has a fixed width of 255 characters, padded with blanks, so callers clip it
        // before comparing or joining.
        EXPECT_EQ(rt::char_count(text), 255u);
        EXPECT_EQ(rt::clip(text), c.text) << c.amount << " " << c.style;
    }
}

TEST_F(Words, TheCurrencyParameterIsCreatedAndReadAtEveryCall) {
    // Called for its side effect, with the text dropped: the first use creates the missing
    // parameter with its default value.
    MONTOESC(5);
    // The search leaves the row it found in VSV, which the two checks below read.
    ASSERT_TRUE(find_named_parameter("BRAM:Moneda"));
    EXPECT_EQ(rt::clip(VSV.DATO.str()), "PESOS");
    EXPECT_EQ(rt::clip(VSV.DESCRIPCION.str()), "Moneda funcion monto escrito");
    // Replaces the value between calls; the next text must already show it, so the currency cannot
    // be kept from an earlier call.
    currency("PESOS M/CTE");
    EXPECT_EQ(rt::clip(MONTOESC(1750905)),
              "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE");
    EXPECT_EQ(rt::clip(MONTOESC(1750905.50)),
              "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO PESOS M/CTE CON "
              "CINCUENTA CENTAVOS");
    EXPECT_EQ(rt::clip(MONTOESC(1750905.50, "D")),
              "UN MILLÓN SETECIENTOS CINCUENTA MIL NOVECIENTOS CINCO CON CINCUENTA CENTAVOS");
    // The singular changes the first word alone: PESOS M/CTE becomes PESO M/CTE.
    EXPECT_EQ(rt::clip(MONTOESC(1)), "UN PESO M/CTE");
}

// D writes the day in words and A the year, each with its figures in brackets; the month is in
// words in every style. The letters must be capitals, as d changes nothing. A day in figures is
// padded to two places, while the first of the month in words is primero.
TEST_F(Words, DatesWithTheirMonthAndDayAndYearInWords) {
    const struct {
        rt::Date date;
        const char* style;
        // Number of letters kept of the month's name, with dots as separators: 3 gives 5.mar.2024.
        // Zero keeps the full name.
        std::uint8_t abbreviation;
        const char* text;
    } cases[] = {
        {make_date(3, 5, 2024), "", 0, " 5 de marzo de 2024"},
        {make_date(3, 5, 2024), "DM", 0, "cinco (5) de marzo de 2024"},
        {make_date(3, 5, 2024), "DA", 0, "cinco (5) de marzo de dos mil veinticuatro (2024)"},
        {make_date(3, 5, 2024), "", 3, " 5.mar.2024"},
        {make_date(3, 5, 2024), "d", 0, " 5 de marzo de 2024"},
        {make_date(2, 1, 2022), "DM", 0, "primero (1) de febrero de 2022"},
        {make_date(12, 21, 2026), "DA", 0,
         "veintiuno (21) de diciembre de dos mil veintiséis (2026)"},
        {make_date(1, 31, 2021), "DA", 0,
         "treinta y uno (31) de enero de dos mil veintiuno (2021)"},
        {make_date(6, 16, 1990), "DA", 0,
         "dieciséis (16) de junio de mil novecientos noventa (1990)"},
        {make_date(12, 17, 2026), "D", 0, "diecisiete (17) de diciembre de 2026"},
        {make_date(9, 1, 2001), "A", 0, " 1 de septiembre de dos mil uno (2001)"},
        {rt::Date{}, "DA", 0, ""},
    };
    for (const auto& c : cases) {
        const std::string text = FECHASTR(c.date, c.style, c.abbreviation);
        // The width is 120 even for an empty date, whose text is all blanks.
        EXPECT_EQ(rt::char_count(text), 120u);
        EXPECT_EQ(rt::clip(text), c.text) << c.date.day_number() << " " << c.style;
    }
    // Ties the calendar date to its day number; the weekday test below uses the same number and
    // expects Martes.
    EXPECT_EQ(make_date(3, 5, 2024).day_number(), 81517);
}

// Needs no database, so it is a plain test. The weekday is the day number's remainder by 7 with 0
// as Sunday: 81517 leaves 2, Tuesday. For -1 the C++ remainder is -1, which has to come out as
// Saturday. The full name is given for C in either case, otherwise three letters.
TEST(WordsWeekday, ByTheDayNumberAlsoBeforeTheCalendarStarts) {
    const struct {
        std::int32_t day;
        const char* style;
        const char* text;
    } cases[] = {
        {4, "", "Jue"},     {4, "c", "Jueves"},  {81517, "C", "Martes"},
        {81517, "", "Mar"}, {81518, "", "Mié"},  {81518, "C", "Miércoles"},
        {-1, "", "Sáb"},    {-1, "C", "Sábado"}, {0, "C", "Domingo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::clip(O_DIASEMANA(rt::Date::from_day_number(c.day), c.style)), c.text)
            << c.day << " " << c.style;
    }
}

}  // namespace
