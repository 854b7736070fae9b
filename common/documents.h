// Documents about an employee: amounts, dates and weekdays written in Spanish words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "runtime/text.h"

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

// A payment coupon for its GS1-128 barcode: the company's location number, the reference,
// the amount and the due date, each as digits.
struct CouponGroup {
    rt::String<30> EMPRESA;
    rt::String<30> REFERENCIA;
    rt::String<30> VALOR;
    rt::String<30> FECHA;
};
// The same coupon with its four application identifiers.
struct CouponGroupIds : CouponGroup {
    rt::String<11> IDAPLICACION1;
    rt::String<11> IDAPLICACION2;
    rt::String<11> IDAPLICACION3;
    rt::String<11> IDAPLICACION4;
};

// The text that a Code 128 barcode font prints as the coupon's GS1-128 barcode (kind 1;
// any other kind gives an empty text): start C, FNC1, the digits in pairs, the check and
// the stop, each symbol one character from U+0021 to U+00AE. The company code and the
// identifiers are the parameters "CodBar:CodigoIAC" and "CodBar:Aplicacion1" to 4, read at
// every call; the group's EMPRESA is not used. A reference, amount or date of an odd number
// of digits gets a leading zero; a field with other characters gives an empty text, a trace
// line naming it and a counted failure. The caller's group is not changed.
std::string CODBARRAS(std::uint8_t kind, const CouponGroup& coupon);
// The same from the group's own company code and identifiers; a blank fourth identifier
// leaves out the FNC1 after the amount.
std::string CODBARRASO(std::uint8_t kind, const CouponGroupIds& coupon);

namespace documents {
// A coupon's barcode worked out: the data ("-1" marks an FNC1), the symbol values after the
// start and the leading FNC1 (102 for an FNC1), the weighted sum and its check value.
struct CouponBarcode {
    bool ok = false;
    std::string data;
    std::vector<int> values;
    long sum = 0;
    int check = 0;
    std::string text;  // as CODBARRAS answers it
};
// The coupon of the group with its identifiers as they stand (the fourth marked only when
// it is not blank, or always with `mark_fourth`).
CouponBarcode coupon_barcode(const CouponGroupIds& coupon, bool mark_fourth);
// The group with the company code and identifiers of the "CodBar:" parameters, created
// with their defaults when missing.
void coupon_parameters(CouponGroupIds& coupon);
// The line people read under the barcode: "(415)7709990000016(8020)...(96)20240131", the
// fields' digits as the barcode carries them (an odd count with its leading zero).
std::string coupon_readable(const CouponGroupIds& coupon);
// The GS1 element string of the coupon as drawing programs take it: "[415]...[96]...".
std::string coupon_gs1_data(const CouponGroupIds& coupon);
// The byte of the barcode font for a symbol value (0 to 102), for start C (105) and stop
// (106).
unsigned char barcode_font_byte(int value);
// The barcode text as the single bytes of the font, for a printer or a file in that
// encoding: each character one byte.
std::string barcode_font_bytes(std::string_view text);
}  // namespace documents
