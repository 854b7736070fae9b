// Amounts, dates and weekdays in Spanish words, as certificates, cheques and letters print
// them.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

// Spells whole numbers in Spanish by cutting them into groups of three digits and puts currency,
// sign, month or year wording around the result. Control runs from group_words through
// below_billion_words to number_words, which O_LETRAS and MONTOESC use for amounts; FECHASTR takes
// its day and year words from MONTOESC with style "F", so no currency follows them. The number
// words are the short forms that stand before a noun ("UN", "VEINTIÚN"), and ending_in_uno turns
// them into the forms a date needs. O_DIASEMANA uses only the weekday table. Apart from the
// constant tables the functions share no state.
constexpr std::array<std::string_view, 10> UNITS = {"",      "UN",   "DOS",   "TRES", "CUATRO",
                                                    "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
constexpr std::array<std::string_view, 10> TEENS = {
    "DIEZ",   "ONCE",      "DOCE",       "TRECE",     "CATORCE",
    "QUINCE", "DIECISÉIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
constexpr std::array<std::string_view, 10> TWENTIES = {
    "VEINTE",      "VEINTIÚN",   "VEINTIDÓS",   "VEINTITRÉS", "VEINTICUATRO",
    "VEINTICINCO", "VEINTISÉIS", "VEINTISIETE", "VEINTIOCHO", "VEINTINUEVE"};
// The first three entries stay blank because group_words takes 10 to 19 and 20 to 29 from their
// own tables.
constexpr std::array<std::string_view, 10> TENS = {
    "", "", "", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
// "CIENTO" serves 101 to 199; an exact 100 is "CIEN" and never reaches this table.
constexpr std::array<std::string_view, 10> HUNDREDS = {
    "",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

constexpr std::array<std::string_view, 12> MONTHS = {
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// Sunday comes first because O_DIASEMANA indexes by the day number modulo 7, where a multiple of 7
// is a Sunday.
constexpr std::array<std::string_view, 7> WEEKDAYS = {"Domingo", "Lunes",   "Martes", "Miércoles",
                                                      "Jueves",  "Viernes", "Sábado"};

// Skipping an empty piece lets callers pass blank table entries, such as the hundreds of 45,
// without leaving a double or leading blank.
void join(std::string& text, std::string_view piece) {
    if (piece.empty()) return;
    if (!text.empty()) text += ' ';
    text += piece;
}

// The words of 1 to 999.
std::string group_words(unsigned n) {
    const unsigned h = n / 100, t = (n / 10) % 10, u = n % 10;
    std::string text;
    // Holds for a whole group, so 100,000 also reads "CIEN MIL", while 101 reads "CIENTO UN".
    if (n == 100) return "CIEN";
    join(text, HUNDREDS[h]);
    if (t == 1) {
        join(text, TEENS[u]);
    } else if (t == 2) {
        join(text, TWENTIES[u]);
    } else if (t >= 3) {
        join(text, TENS[t]);
        if (u != 0) {
            text += " Y ";
            text += UNITS[u];
        }
    } else {
        join(text, UNITS[u]);
    }
    return text;
}

// The words of 1 to 999,999,999,999: thousands of millions, millions, thousands, units.
std::string below_billion_words(std::uint64_t n, bool& de) {
    // Up to 999,999 for the permitted range, so the count of millions may itself need a "MIL":
    // 2,500,000,000 gives 2500 and reads "DOS MIL QUINIENTOS MILLONES".
    const auto millions = static_cast<unsigned>(n / 1000000);
    const auto thousands = static_cast<unsigned>((n / 1000) % 1000);
    const auto units = static_cast<unsigned>(n % 1000);
    std::string text;
    if (millions == 1) {
        text = "UN MILLÓN";
    } else if (millions > 0) {
        if (millions >= 1000) {
            join(text, group_words(millions / 1000));
            text += " MIL";
        }
        // Skipped for an even thousand of millions, since group_words has no words for zero:
        // 3,000,000,000 reads "TRES MIL MILLONES".
        if (millions % 1000 != 0) join(text, group_words(millions % 1000));
        text += " MILLONES";
    }
    // One thousand comes out as "UN MIL", the wording of an amount; FECHASTR takes the "UN" off
    // for years.
    if (thousands > 0) {
        join(text, group_words(thousands));
        text += " MIL";
    }
    if (units > 0) join(text, group_words(units));
    // Set when the words end in "MILLÓN" or "MILLONES", which need "DE" before a noun: 2,000,000
    // is "DOS MILLONES DE PESOS", but 2,000,500 is "DOS MILLONES QUINIENTOS PESOS".
    de = millions > 0 && thousands == 0 && units == 0;
    return text;
}

// A number in words as a date writes it: the unit one at the end of a number becomes
// "UNO", since no noun follows ("veintiuno", "treinta y uno", "dos mil uno").
std::string ending_in_uno(std::string words) {
    constexpr std::string_view twenty_one = "VEINTIÚN";
    // The accented form needs its own branch: it does not end in " UN", and its accent goes when
    // the O is added.
    if (words.ends_with(twenty_one)) {
        words.replace(words.size() - twenty_one.size(), twenty_one.size(), "VEINTIUNO");
    } else if (words == "UN" || words.ends_with(" UN")) {
        words += 'O';
    }
    return words;
}

}  // namespace

namespace documents {

std::string number_words(std::uint64_t n, bool* de) {
    // The Spanish billion is a million millions, 10 to the 12th.
    constexpr std::uint64_t billion = 1000000000000ULL;
    bool ends_in_millions = false;
    std::string text;
    if (n >= billion) {
        // At most 18,446,744 for a 64-bit number, well inside what below_billion_words accepts.
        const std::uint64_t billions = n / billion;
        if (billions == 1) {
            text = "UN BILLÓN";
        } else {
            // Whether the count of billions ends in millions does not matter, because "BILLONES"
            // follows it.
            bool unused = false;
            text = below_billion_words(billions, unused);
            text += " BILLONES";
        }
        const std::uint64_t rest = n % billion;
        // An exact number of billions takes "DE" just as exact millions do: "UN BILLÓN DE PESOS".
        if (rest == 0) {
            ends_in_millions = true;
        } else {
            join(text, below_billion_words(rest, ends_in_millions));
        }
    } else if (n > 0) {
        text = below_billion_words(n, ends_in_millions);
    }
    // Zero leaves the text empty and the flag false, so a caller that wants "CERO" supplies it
    // itself, as MONTOESC does.
    if (de != nullptr) *de = ends_in_millions;
    return text;
}

}  // namespace documents

std::string O_LETRAS(std::int32_t amount) {
    if (amount == 0) return {};
    // Widened before the sign is dropped, because the magnitude of -2,147,483,648 does not fit in
    // 32 bits.
    const auto magnitude = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(amount)));
    bool de = false;
    std::string text = amount < 0 ? "MENOS " : "";
    text += documents::number_words(magnitude, &de);
    if (de) text += " DE";
    text += magnitude == 1 ? " PESO" : " PESOS";
    // The amount is a whole number, so the cents are fixed text: 2,000,000 gives "DOS MILLONES DE
    // PESOS CON 00 CTVS."
    text += " CON 00 CTVS.";
    // The cheque text has room for 120 characters behind its first blank.
    return rt::clip(rt::first_chars(text, 119));
}

std::string MONTOESC(double amount, std::string_view style) {
    const std::string parameter = rt::clip(rt::first_chars(
        LEERVSV("BRAM:Moneda", 0, "Moneda funcion monto escrito", "Alfanumerica", "PESOS"), 20));
    const bool negative = amount < 0;
    const double magnitude = std::fabs(amount);
    double whole = rt::truncate(magnitude);
    // Rounded because the binary fraction may fall just short: 1234.56 leaves about 55.99999 here,
    // which the cast to centavos below would cut to 55.
    double cents = rt::round_to((magnitude - whole) * 100.0, 1);
    // A fraction that rounds to a whole peso counts in the pesos.
    if (cents >= 100) {
        whole += 1;
        cents -= 100;
    }
    const auto pesos = static_cast<std::uint64_t>(whole);
    const auto centavos = static_cast<unsigned>(cents);

    // "F" and "D" write no currency, blank and "P" take the parameter's words, and any other style
    // is itself the currency text.
    const std::string kind = rt::upper(rt::clip(style));
    std::string currency;
    if (kind == "F" || kind == "D") {
        currency.clear();
    } else if (kind.empty() || kind == "P") {
        currency = rt::upper(parameter);
    } else {
        currency = rt::upper(rt::clip(style));
    }
    // One peso in the singular ("UN PESO", "UN PESO M/CTE"); other currency words as given.
    if (pesos == 1 && (currency == "PESOS" || currency.starts_with("PESOS "))) {
        // Drops the S at index 4, so "PESOS M/CTE" becomes "PESO M/CTE". The test for a blank
        // after "PESOS" keeps longer words that merely begin that way unchanged.
        currency.erase(4, 1);
    }

    bool de = false;
    // The sign depends on the rounded parts, so -0.001 reads "CERO PESOS" without "MENOS", while
    // -0.50 reads "MENOS CERO PESOS CON CINCUENTA CENTAVOS".
    std::string text = negative && (pesos > 0 || centavos > 0) ? "MENOS" : "";
    join(text, pesos == 0 ? std::string("CERO") : documents::number_words(pesos, &de));
    if (!currency.empty()) {
        // Inside the currency test because "DE" only links to a noun: style "F" leaves 2,000,000
        // as "DOS MILLONES".
        if (de) text += " DE";
        join(text, currency);
    }
    if (centavos > 0) {
        join(text, "CON");
        join(text, centavos == 1 ? std::string("UN CENTAVO")
                                 : documents::number_words(centavos) + " CENTAVOS");
    }
    return rt::fit_fixed(rt::upper(text), 255);
}

std::string FECHASTR(rt::Date date, std::string_view style, std::uint8_t abbreviation) {
    if (date.day_number() <= 0) return rt::fit_fixed("", 120);
    const long day = rt::day_of(date), month = rt::month_of(date), year = rt::year_of(date);
    // The style letters are matched in upper case only and work independently, so "DA" writes both
    // day and year in words.
    const bool day_in_words = style.find('D') != std::string_view::npos;
    const bool year_in_words = style.find('A') != std::string_view::npos;

    std::string day_text;
    if (day_in_words) {
        const std::string words = rt::clip(MONTOESC(static_cast<double>(day), "F"));
        // The first of the month is an ordinal, "PRIMERO (1)"; other days are cardinals, such as
        // "VEINTIUNO (21)". The whole text is put in lower case at the end.
        day_text = (day == 1 ? std::string("PRIMERO") : ending_in_uno(words)) + " (" +
                   std::to_string(day) + ")";
    } else {
        day_text = rt::right(std::to_string(day), 2);
    }
    std::string year_text;
    if (year_in_words) {
        // The amount wording is adapted to a year in two steps: 2021 ends in "VEINTIUNO", and 1990
        // arrives as "UN MIL NOVECIENTOS NOVENTA" and loses its first three characters.
        std::string words = ending_in_uno(rt::clip(MONTOESC(static_cast<double>(year), "F")));
        // "mil novecientos noventa", not "un mil ...": a year names no amount.
        if (words.starts_with("UN MIL")) words.erase(0, 3);
        year_text = words + " (" + std::to_string(year) + ")";
    } else {
        year_text = std::to_string(year);
    }
    const std::string_view month_name = MONTHS[static_cast<std::size_t>(month - 1)];
    std::string text = day_text;
    // The value is the number of letters kept from the month: 3 gives "15.mar.2024", and 0 gives
    // "15 de marzo de 2024".
    if (abbreviation > 0) {
        text += '.';
        text += rt::first_chars(month_name, abbreviation);
        text += '.';
    } else {
        text += " de ";
        text += month_name;
        text += " de ";
    }
    text += year_text;
    return rt::fit_fixed(rt::lower(text), 120);
}

std::string O_DIASEMANA(rt::Date date, std::string_view style) {
    const long n = date.day_number();
    // The second modulo keeps the index in 0 to 6 for negative day numbers too: -1 gives 6,
    // "Sábado". Day number 0 gives "Domingo", so this function has no blank answer for an empty
    // date.
    const auto index = static_cast<std::size_t>(((n % 7) + 7) % 7);
    const std::string_view name = WEEKDAYS[index];
    // Only "C", in either case, asks for the full name; any other style gives three letters, such
    // as "Mié".
    const bool full = rt::upper(rt::clip(style)) == "C";
    return rt::fit_fixed(full ? name : rt::first_chars(name, 3), 9);
}
