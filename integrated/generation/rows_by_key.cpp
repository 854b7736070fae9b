#include "integrated/generation/rows_by_key.h"

#include <utility>

#include "runtime/errors.h"

namespace TOSK4 {

bool KeptRows::get(rt::Table& table, const rt::Key& key) {
    if (!active_) return table.get(key);
    std::string words = table.name() + '\x1f' + key.name;
    for (std::size_t component : key.components) {
        words += '\x1f';
        words += table.field_text(table.fields()[component]);
    }
    const auto kept = rows_.find(words);
    if (kept != rows_.end()) {
        if (!kept->second) {
            rt::set_error(rt::kRecordNotFound);
            return false;
        }
        table.restore(*kept->second);
        rt::clear_error();
        return true;
    }
    if (table.get(key)) {
        rows_.emplace(std::move(words), table.snapshot());
        return true;
    }
    if (rt::error_code() == rt::kRecordNotFound) rows_.emplace(std::move(words), std::nullopt);
    return false;
}

}  // namespace TOSK4
