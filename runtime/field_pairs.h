// The fields two tables declare under the same name, paired by position, for code that copies
// one table's record into another's field by field: found once for a pair of tables (their
// declarations never change), then copied without looking a name up.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "runtime/table.h"

namespace rt {

// (position in `to`, position in `from`) of each field of `to` that `from` declares too, but
// those `skip` names.
template <typename Skip>
std::vector<std::pair<std::size_t, std::size_t>> same_named_fields(const Table& to,
                                                                   const Table& from, Skip skip) {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    const std::vector<Field>& mine = to.fields();
    const std::vector<Field>& theirs = from.fields();
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (skip(mine[i].name)) continue;
        if (const Field* f = from.field(mine[i].name))
            pairs.emplace_back(i, static_cast<std::size_t>(f - theirs.data()));
    }
    return pairs;
}

// Each paired field of `to` set to the text of its field of `from`.
inline void copy_paired_fields(Table& to, const Table& from,
                               const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
    const std::vector<Field>& mine = to.fields();
    const std::vector<Field>& theirs = from.fields();
    for (const auto& [i, j] : pairs) to.set_field_text(mine[i], from.field_text(theirs[j]));
}

}  // namespace rt
