// The GS1-128 barcode of a payment coupon as the text a Code 128 barcode font prints: start
// C, FNC1, the data in digit pairs, the check and the stop.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/params.h"
#include "common/trace.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace documents {

namespace {

constexpr int FNC1 = 102;
constexpr int START_C = 105;
constexpr int STOP = 106;
// The marker of an FNC1 in the data.
constexpr std::string_view MARKER = "-1";

bool digits_only(std::string_view s) {
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A field's digits as the barcode carries them: an odd count gets a leading zero, so that
// the pairs and the markers after it stay in place.
std::string even_digits(std::string_view field) {
    std::string d = rt::clip(field);
    if (d.size() % 2 != 0) d.insert(d.begin(), '0');
    return d;
}

// A coupon field that is not all digits: one trace line naming it and a counted failure.
bool check_field(std::string_view name, std::string_view value) {
    const std::string v = rt::clip(value);
    if (digits_only(v)) return true;
    trace_line("CODBARRAS: el campo " + std::string(name) + " del cupón de pago (\"" + v +
               "\") tiene caracteres que no son dígitos; no se genera el código de barras");
    rt::count_failure();
    return false;
}

// One symbol as its character of the font: a code point from U+0021 to U+00AE in UTF-8.
void append_symbol(std::string& text, int value) {
    const unsigned char b = barcode_font_byte(value);
    if (b < 0x80) {
        text += static_cast<char>(b);
    } else {
        text += static_cast<char>(0xC0 | (b >> 6));
        text += static_cast<char>(0x80 | (b & 0x3F));
    }
}

}  // namespace

unsigned char barcode_font_byte(int value) {
    if (value == START_C) return 0xA3;
    if (value == STOP) return 0xA4;
    if (value == 0) return 0xAE;
    if (value <= 93) return static_cast<unsigned char>(value + 32);
    return static_cast<unsigned char>(value + 71);
}

std::string barcode_font_bytes(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC2 && i + 1 < text.size()) {
            bytes += text[++i];
        } else {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

CouponBarcode coupon_barcode(const CouponGroupIds& coupon, bool mark_fourth) {
    CouponBarcode b;
    if (!check_field("EMPRESA", coupon.EMPRESA) || !check_field("REFERENCIA", coupon.REFERENCIA) ||
        !check_field("VALOR", coupon.VALOR) || !check_field("FECHA", coupon.FECHA) ||
        !check_field("IDAPLICACION1", coupon.IDAPLICACION1) ||
        !check_field("IDAPLICACION2", coupon.IDAPLICACION2) ||
        !check_field("IDAPLICACION3", coupon.IDAPLICACION3) ||
        !check_field("IDAPLICACION4", coupon.IDAPLICACION4)) {
        return b;
    }
    const std::string fourth = rt::clip(coupon.IDAPLICACION4);
    b.data = rt::clip(coupon.IDAPLICACION1) + rt::clip(coupon.EMPRESA) +
             rt::clip(coupon.IDAPLICACION2) + even_digits(coupon.REFERENCIA) + std::string(MARKER) +
             rt::clip(coupon.IDAPLICACION3) + even_digits(coupon.VALOR) +
             (mark_fourth || !fourth.empty() ? std::string(MARKER) : std::string()) + fourth +
             even_digits(coupon.FECHA);
    // The text holds at most 255 symbols: start, FNC1, the pairs, the check and the stop.
    if (b.data.size() / 2 + 4 > 255) {
        trace_line("CODBARRAS: los datos del cupón de pago (" + std::to_string(b.data.size()) +
                   " caracteres) no caben en un código de barras");
        rt::count_failure();
        return b;
    }
    if (b.data.size() % 2 != 0) {
        trace_line("CODBARRAS: los datos del cupón de pago tienen un número impar de dígitos: " +
                   b.data);
        rt::count_failure();
        return b;
    }
    b.sum = START_C + FNC1;
    for (std::size_t i = 0; i + 1 < b.data.size(); i += 2) {
        const std::string_view pair(b.data.data() + i, 2);
        int value = 0;
        if (pair == MARKER) {
            value = FNC1;
        } else if (digits_only(pair)) {
            value = (pair[0] - '0') * 10 + (pair[1] - '0');
        } else {
            // Identifiers of an odd number of digits put a marker across a pair.
            trace_line(
                "CODBARRAS: los identificadores de aplicación del cupón de pago no forman "
                "pares de dígitos: " +
                b.data);
            rt::count_failure();
            return CouponBarcode{};
        }
        b.values.push_back(value);
        b.sum += static_cast<long>(value) * static_cast<long>(b.values.size() + 1);
    }
    b.check = static_cast<int>(b.sum % 103);
    append_symbol(b.text, START_C);
    append_symbol(b.text, FNC1);
    for (const int v : b.values) append_symbol(b.text, v);
    append_symbol(b.text, b.check);
    append_symbol(b.text, STOP);
    b.ok = true;
    return b;
}

void coupon_parameters(CouponGroupIds& coupon) {
    coupon.EMPRESA = rt::fit_at_most(
        LEERVSV("CodBar:CodigoIAC", 0, "Codigo IAC de la Empresa", "Alfanumerica", "7709990000016"),
        30);
    coupon.IDAPLICACION1 = rt::fit_at_most(
        LEERVSV("CodBar:Aplicacion1", 0, "Primer Ident de Aplicación", "Alfanumerica", "415"), 10);
    coupon.IDAPLICACION2 = rt::fit_at_most(
        LEERVSV("CodBar:Aplicacion2", 0, "Segundo Ident de Aplicación", "Alfanumerica", "8020"),
        10);
    coupon.IDAPLICACION3 = rt::fit_at_most(
        LEERVSV("CodBar:Aplicacion3", 0, "Tercer Ident de Aplicación", "Alfanumerica", "3900"), 10);
    coupon.IDAPLICACION4 = rt::fit_at_most(
        LEERVSV("CodBar:Aplicacion4", 0, "Cuarto Ident de Aplicación", "Alfanumerica", "96"), 10);
}

std::string coupon_readable(const CouponGroupIds& coupon) {
    const std::string fourth = rt::clip(coupon.IDAPLICACION4);
    std::string line = "(" + rt::clip(coupon.IDAPLICACION1) + ")" + rt::clip(coupon.EMPRESA) + "(" +
                       rt::clip(coupon.IDAPLICACION2) + ")" + even_digits(coupon.REFERENCIA) + "(" +
                       rt::clip(coupon.IDAPLICACION3) + ")" + even_digits(coupon.VALOR);
    if (!fourth.empty()) line += "(" + fourth + ")" + even_digits(coupon.FECHA);
    return line;
}

std::string coupon_gs1_data(const CouponGroupIds& coupon) {
    const std::string fourth = rt::clip(coupon.IDAPLICACION4);
    std::string data = "[" + rt::clip(coupon.IDAPLICACION1) + "]" + rt::clip(coupon.EMPRESA) + "[" +
                       rt::clip(coupon.IDAPLICACION2) + "]" + even_digits(coupon.REFERENCIA) + "[" +
                       rt::clip(coupon.IDAPLICACION3) + "]" + even_digits(coupon.VALOR);
    if (!fourth.empty()) data += "[" + fourth + "]" + even_digits(coupon.FECHA);
    return data;
}

}  // namespace documents

std::string CODBARRAS(std::uint8_t kind, const CouponGroup& coupon) {
    if (kind != 1) return {};
    // A copy of the caller's coupon, field by field, with the parameters' company code and
    // identifiers; the fourth identifier is always marked.
    CouponGroupIds copy;
    copy.REFERENCIA = coupon.REFERENCIA;
    copy.VALOR = coupon.VALOR;
    copy.FECHA = coupon.FECHA;
    documents::coupon_parameters(copy);
    return documents::coupon_barcode(copy, true).text;
}

std::string CODBARRASO(std::uint8_t kind, const CouponGroupIds& coupon) {
    if (kind != 1) return {};
    return documents::coupon_barcode(coupon, false).text;
}
