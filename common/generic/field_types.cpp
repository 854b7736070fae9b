// A field's value between its text form and the binary form of the legacy flat files.
//
// Packed decimals: n digits with d decimals take n div 2 + 1 bytes. The high nibble of the
// first byte is the sign (0 positive, F negative; D also reads as negative), the other
// nibbles hold the digits of the value times 10^d, most significant first, with leading
// zeros.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/generic.h"
#include "common/generic/little_endian.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

// The limit in bytes for both the value taken in and the result given back.
constexpr std::size_t kMaxResult = 251;

// Trailing blanks removed; every other byte, zero included, is part of a binary form.
std::string drop_trailing_blanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct DecimalCode {
    int digits = 0;
    int decimals = 0;
    // One nibble is the sign, so 5 digits need 6 nibbles, or 3 bytes. 4 digits also take 3 bytes
    // and leave one digit nibble spare.
    std::size_t bytes() const { return static_cast<std::size_t>(digits / 2 + 1); }
};

// The accepted codes: the number of digits followed by the number of decimals.
bool decimal_code(std::string_view code, DecimalCode& out) {
    static const struct {
        const char* code;
        int digits, decimals;
    } kCodes[] = {{"40", 4, 0},   {"41", 4, 1},   {"42", 4, 2},   {"50", 5, 0},   {"52", 5, 2},
                  {"60", 6, 0},   {"62", 6, 2},   {"63", 6, 3},   {"70", 7, 0},   {"72", 7, 2},
                  {"80", 8, 0},   {"82", 8, 2},   {"90", 9, 0},   {"92", 9, 2},   {"100", 10, 0},
                  {"102", 10, 2}, {"110", 11, 0}, {"112", 11, 2}, {"120", 12, 0}, {"122", 12, 2},
                  {"130", 13, 0}, {"132", 13, 2}, {"140", 14, 0}, {"142", 14, 2}, {"150", 15, 0},
                  {"152", 15, 2}};
    // Blanks around the code are ignored, but the rest must match an entry exactly. When none
    // does, `out` is left as it was.
    const std::string c = rt::trim(code);
    for (const auto& k : kCodes) {
        if (c == k.code) {
            out = {k.digits, k.decimals};
            return true;
        }
    }
    return false;
}

// The packed form of v; false when the value has more whole digits than the code holds.
bool pack(double v, const DecimalCode& code, std::string& out) {
    // Rounded before the cast to an integer, which would otherwise cut a digit: 1.15 * 100 is
    // slightly under 115 in a double and would become 114.
    const double scaled = rt::round_to(v * std::pow(10.0, code.decimals), 1);
    const std::size_t nibbles = code.bytes() * 2 - 1;
    std::string digits = rt::num_text(static_cast<long long>(std::fabs(scaled)));
    // The limit is the nibbles available, not the digits of the code. Code 42 has five digit
    // nibbles, so 999.99 (99999) fits and 1000.00 (100000) does not.
    if (digits.size() > nibbles) return false;
    digits.insert(0, nibbles - digits.size(), '0');
    std::string hex;  // sign nibble then digit nibbles
    hex += scaled < 0 ? char(0xF) : char(0);
    for (char c : digits) hex += static_cast<char>(c - '0');
    out.clear();
    // The sign and an odd number of digit nibbles make an even total, so i + 1 stays inside. For
    // -12.34 with code 42 the nibbles F 0 1 2 3 4 give the bytes F0 12 34.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        out += static_cast<char>((hex[i] << 4) | hex[i + 1]);
    }
    return true;
}

// The reverse of pack: F0 12 34 with code 42 gives the digits 01234, then 12.34, and the sign
// nibble F makes it -12.34.
double unpack(std::string_view bytes, const DecimalCode& code) {
    double v = 0;
    bool negative = false;
    for (std::size_t i = 0; i < code.bytes() * 2; ++i) {
        // A missing byte is read as a blank, hex 20, because trailing blanks are removed from
        // packed values.
        const auto b = static_cast<unsigned char>(i / 2 < bytes.size() ? bytes[i / 2] : ' ');
        const unsigned nibble = (i % 2 == 0) ? (b >> 4) : (b & 0xF);
        if (i == 0) {
            negative = nibble == 0xF || nibble == 0xD;
            continue;
        }
        // A nibble above 9 is no digit; it counts as 0 but still holds its place.
        v = v * 10 + (nibble <= 9 ? nibble : 0);
    }
    v /= std::pow(10.0, code.decimals);
    return negative ? -v : v;
}

std::string to_binary(std::uint8_t type, const DecimalCode& code, const std::string& value) {
    const double number = rt::to_number(value);
    const auto whole = static_cast<long long>(rt::truncate(number));
    std::string out;
    switch (type) {
        case 1:
            // The cast keeps the low 32 bits, so a negative number is stored in two's complement
            // and to_text gets its sign back through int32_t.
            little_endian::append_unsigned(out, static_cast<std::uint32_t>(whole), 4);
            break;
        case 2:
            little_endian::append_double(out, number);
            break;
        case 5:
            // Only the low 8 bits are kept: 300 is stored as 44.
            little_endian::append_unsigned(out, static_cast<std::uint8_t>(whole), 1);
            break;
        case 6:
            // Only the low 16 bits are kept, and to_text reads them as signed: 40000 comes back as
            // -25536.
            little_endian::append_unsigned(out, static_cast<std::uint16_t>(whole), 2);
            break;
        case 7: {
            const rt::Date d = rt::Date::from_day_number(static_cast<std::int32_t>(whole));
            little_endian::append_unsigned(out, static_cast<std::uint64_t>(rt::day_of(d)), 1);
            little_endian::append_unsigned(out, static_cast<std::uint64_t>(rt::month_of(d)), 1);
            little_endian::append_unsigned(out, static_cast<std::uint64_t>(rt::year_of(d)), 2);
            // These blanks end the result, so O_TIPCAMPO removes them and its caller gets only the
            // four bytes of day, month and year.
            out += "    ";
            break;
        }
        case 8:
            if (!pack(number, code, out)) {
                trace_line(" O_TIPCAMPO EL VALOR " + value + " NO CABE EN EL DECIMAL " +
                           rt::num_text(code.digits) + "," + rt::num_text(code.decimals));
                // A number that does not fit is traced and its text returned unconverted, so the
                // result is then not in packed form.
                return value;
            }
            break;
        default:
            return value;
    }
    return out;
}

std::string to_text(std::uint8_t type, const DecimalCode& code, std::string value) {
    // Indexed by type, so the type must be at most 8; O_TIPCAMPO lets only known types reach this
    // line.
    const std::size_t sizes[] = {0, 4, 8, 0, 0, 1, 2, 4, code.bytes()};
    // Puts back bytes lost as trailing blanks. With code 42, 1.20 packs to 00 01 20, whose last
    // byte is a blank and is removed; without it here the value would be too short.
    if (value.size() < sizes[type]) value.append(sizes[type] - value.size(), ' ');
    switch (type) {
        case 1:
            return rt::num_text(static_cast<long long>(
                static_cast<std::int32_t>(little_endian::read_unsigned(value, 0, 4))));
        case 2:
            return rt::num_text(little_endian::read_double(value, 0));
        case 5:
            return rt::num_text(static_cast<long long>(little_endian::read_unsigned(value, 0, 1)));
        case 6:
            return rt::num_text(static_cast<long long>(
                static_cast<std::int16_t>(little_endian::read_unsigned(value, 0, 2))));
        case 7: {
            const auto day = static_cast<long>(little_endian::read_unsigned(value, 0, 1));
            const auto month = static_cast<long>(little_endian::read_unsigned(value, 1, 1));
            const auto year = static_cast<long>(little_endian::read_unsigned(value, 2, 2));
            // A date of all zeros stands for day number 0 and is not passed to make_date.
            if (day == 0 && month == 0 && year == 0) return "0";
            return rt::num_text(
                static_cast<long long>(rt::make_date(month, day, year).day_number()));
        }
        case 8:
            return rt::num_text(unpack(value, code));
        default:
            return value;
    }
}

}  // namespace

// Trailing blanks go from both the input and the result, even in binary form. The BYTE value 32 is
// itself a blank and becomes empty text, which to_text pads back to 32.
std::string O_TIPCAMPO(std::uint8_t direction, std::uint8_t type,
                       std::string_view decimal_code_text, std::string_view value) {
    std::string v = drop_trailing_blanks(std::string(value.substr(0, kMaxResult)));
    // Checked before the type, so another direction gives empty text even for a type that would
    // pass unchanged.
    if (direction != 0 && direction != 1) return {};
    DecimalCode code;
    // The decimal code is looked up only for type 8; for the others it stays at zero digits and is
    // not used in the conversion.
    const bool known = (type >= 1 && type <= 2) || (type >= 5 && type <= 7) ||
                       (type == 8 && decimal_code(decimal_code_text, code));
    if (!known) return v;
    std::string out = direction == 1 ? to_binary(type, code, v) : to_text(type, code, v);
    if (out.size() > kMaxResult) out.resize(kMaxResult);
    return drop_trailing_blanks(out);
}
