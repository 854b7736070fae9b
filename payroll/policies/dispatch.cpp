// The dispatch table: policy codes in the order in which they are compared, each with the
// procedure of the same name. A policy joins the table when it is built; a code no entry
// answers is reported by the concept loop and the concept is passed over.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "payroll/policies.h"
#include "runtime/text.h"

namespace {

struct PolicyEntry {
    const char* code;
    PolicyProcedure procedure;
};

// In the order LQ001, LQ002, LQ003, ... RCALL; insert each new policy at its place.
// clang-format off
const PolicyEntry policy_table[] = {
    {"LQ001", &LQ001},
    {"LQ002", &LQ002},
    {"LQ003", &LQ003},
    {"LQ004", &LQ004},
    {"LQ005", &LQ005},
    {"LQ006", &LQ006},
    {"LQ007", &LQ007},
    {"LQ008", &LQ008},
    {"LQ010", &LQ010},
    {"LQ011", &LQ011},
    {"LQ012", &LQ012},
    {"LQ014", &LQ014},
    {"LQ016", &LQ016},
    {"LQ018", &LQ018},
    {"LQ021", &LQ021},
    {"LQ022", &LQ022},
    {"LQ026", &LQ026},
    {"LQ027", &LQ027},
    {"LQ029", &LQ029},
    {"LQ030", &LQ030},
    {"LQ031", &LQ031},
    {"LQ034", &LQ034},
    {"LQ035", &LQ035},
    {"LQ037", &LQ037},
    {"LQ051", &LQ051},
    {"LQ055", &LQ055},
    {"LQ056", &LQ056},
    {"LQ058", &LQ058},
    {"LQ067", &LQ067},
    {"LQ67S", &LQ67S},
    {"LQ67C", &LQ67C},
    {"LQ67T", &LQ67T},
    {"LQ67M", &LQ67M},
    {"LQ072", &LQ072},
    {"LQ074", &LQ074},
    {"LQ74A", &LQ74A},
    {"LQ74P", &LQ74P},
    {"LQ079", &LQ079},
    {"LQ081", &LQ081},
    {"LQ085", &LQ085},
    {"LQ090", &LQ090},
    {"LQ092", &LQ092},
    {"LQ093", &LQ093},
    {"LQ094", &LQ094},
    {"LQ26A", &LQ26A},
    {"LQ29N", &LQ29N},
    {"RCALL", &RCALL},
};
// clang-format on

}  // namespace

namespace {

// Five bytes as one number, the first in the lowest byte.
std::uint64_t packed(const char* five) {
    std::uint64_t n = 0;
    for (int i = 4; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(five[i]);
    return n;
}

constexpr std::size_t policy_count = sizeof policy_table / sizeof policy_table[0];

struct PackedEntry {
    std::uint64_t code;
    PolicyProcedure procedure;
};

// The codes packed and sorted, built once (the table is constant). Of equal codes the one
// earlier in the table comes first, as the table's own order would answer.
const std::array<PackedEntry, policy_count>& packed_codes() {
    static const std::array<PackedEntry, policy_count> codes = [] {
        std::array<PackedEntry, policy_count> out{};
        for (std::size_t i = 0; i < policy_count; ++i)
            out[i] = {packed(policy_table[i].code), policy_table[i].procedure};
        std::stable_sort(out.begin(), out.end(), [](const PackedEntry& a, const PackedEntry& b) {
            return a.code < b.code;
        });
        return out;
    }();
    return codes;
}

}  // namespace

PolicyProcedure find_policy(std::string_view code) {
    // The code is compared on five characters, upper-cased.
    const std::string_view key = rt::clip_view(code.substr(0, 5));
    // Plain ASCII upper-cases byte for byte: a text of another length than the codes' five
    // answers none, and five bytes are folded and looked up as one number. A text with any
    // other byte is upper-cased by code point, as the runtime does, and compared in full.
    char folded[5];
    bool ascii = true;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        if (i < sizeof folded)
            folded[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (ascii) {
        if (key.size() != sizeof folded) return nullptr;
        const std::uint64_t wanted = packed(folded);
        const auto& codes = packed_codes();
        const auto it = std::lower_bound(
            codes.begin(), codes.end(), wanted,
            [](const PackedEntry& e, std::uint64_t code) { return e.code < code; });
        return it != codes.end() && it->code == wanted ? it->procedure : nullptr;
    }
    const std::string wanted = rt::upper(key);
    for (const PolicyEntry& entry : policy_table)
        if (wanted == entry.code) return entry.procedure;
    return nullptr;
}
