// The policy each final-settlement policy code names, in the order the codes are tested.
#include <array>
#include <string>
#include <utility>

#include "runtime/text.h"
#include "settlement/policies.h"

// Ignores case and trailing blanks, so "ldf07 " finds LDF07. A code outside the table, such as
// LDF13, gives null, which the caller must test before calling.
SettlementPolicy settlement::find_policy(std::string_view code) {
    // The size must match the number of pairs: a larger one would leave entries with a null name,
    // and comparing a string with null is undefined.
    static const std::array<std::pair<const char*, SettlementPolicy>, 26> table = {{
        {"LDF01", LDF01}, {"LDF02", LDF02}, {"LDF03", LDF03}, {"LDF04", LDF04}, {"LDF05", LDF05},
        {"LDF06", LDF06}, {"LDF07", LDF07}, {"LDF08", LDF08}, {"LDF09", LDF09}, {"LDF10", LDF10},
        {"LDF11", LDF11}, {"LDF12", LDF12}, {"LDF15", LDF15}, {"LDF16", LDF16}, {"LDF17", LDF17},
        {"LDF18", LDF18}, {"LDF29", LDF29}, {"LDF56", LDF56}, {"LDF74", LDF74}, {"LDF90", LDF90},
        {"LDF91", LDF91}, {"LDF92", LDF92}, {"LDF93", LDF93}, {"LDF94", LDF94}, {"LDF95", LDF95},
        {"LDF96", LDF96},
    }};
    const std::string wanted = rt::upper(rt::clip(code));
    for (const auto& [name, policy] : table) {
        if (wanted == name) return policy;
    }
    return nullptr;
}
