// SQL literals and the engine's text concatenation.
#include <string>

#include "common/bram.h"
#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace {
// The values a literal may carry, as the shared SQL buffer holds them.
constexpr std::size_t kLiteralWork = 10039;
}  // namespace

std::string FNSQLFMT(std::string_view value) {
    std::string_view v = rt::clip_view(value);
    if (v.empty()) return data::blank_text_literal();
    // The value is cut to the work area first and every quote is doubled afterwards, with
    // no further cut: cutting after doubling could leave a lone quote at the end, which
    // would turn the closing quote into an escaped one and open the literal.
    std::string_view cut = rt::first_chars(v, kLiteralWork);
    std::string out;
    out.reserve(cut.size() + 8);
    out += '\'';
    for (char c : rt::clip_view(cut)) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

bool bindable_code(std::string_view code) {
    const std::string_view v = rt::clip_view(code);
    if (v.empty() || v.size() > 64) return false;
    for (const char c : v) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
              c == ' ' || c == '_' || c == '.'))
            return false;
    }
    return true;
}

std::string FNSQLFMT(double value) {
    return FNSQLFMT(rt::num_text(value));
}
std::string FNSQLFMT(long long value) {
    return FNSQLFMT(rt::num_text(value));
}

std::string FNSQLFMT(rt::Date value) {
    if (!value) return "NULL";
    return "'" + rt::sql_date_text(value) + "'";
}
std::string FNSQLFMT(const rt::DateTime& value) {
    if (!value.date) return "NULL";
    return "'" + rt::sql_datetime_text(value.date, value.time) + "'";
}

std::string ODRIVERPEGAR(std::string_view) {
    std::string text = rt::clip(GLO.FILTRADO.str());
    if (text.empty()) return {};
    std::string op_all = rt::clip(GLO.DRIVERPEGAR.str());
    std::string op = op_all.empty() ? std::string(" ") : rt::sub(op_all, 1, 1);
    if (!data::concat_needs_both_characters()) {
        GLO.FILTRADO = rt::replace_all(text, ",", op);
        return {};
    }
    std::string doubled = rt::replace_all(text, ",", op + op);
    if (rt::char_count(doubled) > GLO.FILTRADO.capacity) {
        // A cut statement would select other rows than the one built; leave the list as
        // it was and say so.
        rt::stop("ODRIVERPEGAR: la expresion excede " + std::to_string(GLO.FILTRADO.capacity) +
                 " caracteres y no se convirtio");
        return {};
    }
    GLO.FILTRADO = doubled;
    return {};
}
