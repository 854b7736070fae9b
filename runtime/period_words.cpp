#include "runtime/period_words.h"

#include <array>
#include <cctype>
#include <string>

#include "runtime/text.h"

namespace rt {

std::string kept_month_words(std::string_view kept) {
    const std::string k = trim(kept);
    for (char ch : k)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::string(kept);
    return k.size() == 6 ? month_words(k.substr(0, 4), k.substr(4)) : std::string(kept);
}

std::string month_words(std::string_view year, std::string_view month) {
    static constexpr std::array<const char*, 12> months = {
        "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    const std::string y = trim(year), m = trim(month);
    long n = m.empty() ? -1 : 0;
    for (char ch : m) {
        if (!std::isdigit(static_cast<unsigned char>(ch)) || n > 12) {
            n = -1;
            break;
        }
        n = n * 10 + (ch - '0');
    }
    if (n < 1 || n > 12) return m + "/" + y;
    return std::string(months[static_cast<std::size_t>(n - 1)]) + " de " + y;
}

std::string period_words(std::string_view year, std::string_view month, std::string_view period) {
    const std::string p = trim(period);
    const std::string of_month = month_words(year, month);
    if (p == "1" || p == "2") return of_month + ", " + p + ".ª quincena";
    return of_month + ", periodo " + p;
}

}  // namespace rt
