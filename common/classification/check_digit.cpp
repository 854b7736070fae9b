// The check digit of a tax identification number.
#include <array>
#include <string>
#include <vector>

#include "common/classification.h"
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
