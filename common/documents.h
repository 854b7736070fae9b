// Documents about an employee: amounts, dates and weekdays written in Spanish words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

// A whole amount of pesos in capitals for cheque-style texts: "UN MILLÓN DE PESOS CON 00
// CTVS."; 0 gives an empty text. At most 120 characters, clipped.
std::string O_LETRAS(std::int32_t amount);
// Any amount with its currency and cents, upper-cased: "UN MIL DOSCIENTOS CINCUENTA PESOS
// CON CINCUENTA CENTAVOS". The style "F" or "D" writes no currency word, "P" or none the
// currency of the parameter "BRAM:Moneda", any other text is itself the currency word.
// Blank-padded to 255 characters.
std::string MONTOESC(double amount, std::string_view style = {});
// A date with its month's name, lower-cased: " 5 de marzo de 2024"; the style's capital "D"
// writes the day in words, its capital "A" the year; an abbreviation length above 0 writes
// " 5.mar.2024". No date gives an empty text. Blank-padded to 120 characters.
std::string FECHASTR(rt::Date date = {}, std::string_view style = {},
                     std::uint8_t abbreviation = 0);
// The name of the date's weekday: in full with the style "C", else its first three letters.
// Blank-padded to 9 characters.
std::string O_DIASEMANA(rt::Date date, std::string_view style);

namespace documents {
// The words of a whole number in capitals with their accents ("VEINTIÚN MIL"), the unit one
// as "UN"; empty for 0. `de` tells whether a noun after the number takes "DE" (a number
// that ends in "MILLÓN", "MILLONES", "BILLÓN" or "BILLONES").
std::string number_words(std::uint64_t n, bool* de = nullptr);
}  // namespace documents

// One merge field of a document: the text of the field `field` of the table code `code`
// (compared upper-cased, trailing blanks ignored) for the records the caller positioned
// (the employee in EMP and so on), written by the format option; the not-found text of the
// engine when the field is unknown. A trace flag not 0 writes the providers' trace lines.
std::string O_RELACIONBSC(std::string_view code, std::string_view field,
                          std::string_view option = {}, std::uint8_t trace = 0);
