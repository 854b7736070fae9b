// The check digit of a tax identification number.
#include <array>
#include <string>
#include <vector>

#include "common/classification.h"
#include "common/nit.h"
#include "runtime/text.h"

namespace {

// The digits of the number, leading zeros dropped; false when it holds anything else
// than digits and the usual separators.
bool digits_of(std::string_view number, std::vector<int>& out) {
    for (char c : number) {
        if (c >= '0' && c <= '9') {
            if (out.empty() && c == '0') continue;
            out.push_back(c - '0');
        } else if (c != '.' && c != ',' && c != '-' && c != ' ') {
            return false;
        }
    }
    return true;
}

// The tax authority's weights, from the rightmost digit leftwards.
constexpr std::array<int, 15> kNitWeights = {3,  7,  13, 17, 19, 23, 29, 37,
                                             41, 43, 47, 53, 59, 67, 71};

std::string nit_digit(const std::vector<int>& d) {
    if (d.size() > kNitWeights.size()) return "";
    int sum = 0;
    for (std::size_t i = 0; i < d.size(); ++i) sum += d[d.size() - 1 - i] * kNitWeights[i];
    int r = sum % 11;
    return std::to_string(r <= 1 ? r : 11 - r);
}

// Payment references: the digits right-aligned in 18 positions, weighted from the left
// 1, 3, 7, 1, 3, 7 ...; the digit is what brings the sum up to the next multiple of 10.
std::string reference_digit(const std::vector<int>& d) {
    constexpr std::size_t kPositions = 18;
    if (d.size() > kPositions) return "";
    constexpr int weights[] = {1, 3, 7};
    int sum = 0;
    const std::size_t first = kPositions - d.size();
    for (std::size_t i = 0; i < d.size(); ++i) sum += d[i] * weights[(first + i) % 3];
    return std::to_string((10 - sum % 10) % 10);
}

}  // namespace

std::string DIGITODV(std::string_view number, std::string_view kind) {
    const std::string n = rt::trim(number);
    if (n.empty()) return "";
    std::vector<int> d;
    if (!digits_of(n, d)) return "";
    if (rt::upper(rt::clip(kind)) == "SP") return reference_digit(d);
    return nit_digit(d);
}

namespace {

bool only_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string nit_fault(std::string_view nit) {
    const std::string n = rt::trim(nit);
    if (!only_digits(n)) {
        return "'" + n +
               "' no es un NIT: solo dígitos, sin puntos ni guion (el dígito de verificación va "
               "aparte)";
    }
    if (n.find_first_not_of('0') == std::string::npos)
        return "'" + n + "' no es un NIT: todo ceros";
    if (n.size() - n.find_first_not_of('0') > 15)
        return "'" + n + "' no es un NIT: tiene más de 15 dígitos";
    return {};
}

std::string check_digit_fault(std::string_view nit, std::string_view check_digit) {
    const std::string n = rt::trim(nit), dv = rt::trim(check_digit);
    if (dv.empty() || !nit_fault(n).empty()) return {};
    const std::string due = DIGITODV(n);
    if (dv == due) return {};
    if (dv.size() != 1 || !only_digits(dv))
        return "'" + dv + "' no es un dígito de verificación: un dígito (el del NIT " + n + " es " +
               due + ")";
    return "el dígito de verificación del NIT " + n + " es " + due + ", no " + dv;
}

std::string nit_with_check_digit(std::string_view nit) {
    const std::string n = rt::trim(nit);
    if (!nit_fault(n).empty()) return n;
    return n + "-" + DIGITODV(n);
}
