#include "selfassessment/rows_by_key.h"

#include <algorithm>
#include <utility>

#include "runtime/errors.h"
#include "runtime/sql.h"

namespace QIRNA {

RowsByKey::RowsByKey(rt::Table& table, std::string identity, std::vector<std::int32_t> keys,
                     std::string from, std::size_t batch)
    : table_(table),
      identity_(std::move(identity)),
      from_table_(from.empty() ? table.name() : std::move(from)),
      keys_(std::move(keys)),
      batch_(std::max<std::size_t>(batch, 1)) {}

bool RowsByKey::fetch(std::size_t from) {
    rows_.clear();
    from_ = from;
    to_ = std::min(keys_.size(), from + batch_);
    std::string sql = "SELECT * FROM " + from_table_ + " WHERE " + identity_ + " IN (";
    for (std::size_t i = from_; i < to_; ++i) {
        if (i > from_) sql += ",";
        sql += std::to_string(keys_[i]);
    }
    sql += ")";
    const rt::Connection& c = rt::thread_connection();
    serial_ = c.serial();
    undo_ = c.undo_serial();
    if (!table_.send_sql(sql)) {
        to_ = from_;
        return false;
    }
    const rt::Field* id = table_.field(identity_);
    while (table_.next()) {
        const auto key = static_cast<std::int32_t>(*static_cast<const std::int32_t*>(id->ptr));
        rows_.emplace(key, Kept{table_.snapshot()});
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        to_ = from_;
        return false;
    }
    return true;
}

bool RowsByKey::load(std::size_t i) {
    if (i >= keys_.size()) {
        rt::set_error(rt::kNoRecordAvailable);
        return false;
    }
    if (i < from_ || i >= to_) {
        if (!fetch(i)) return false;
    }
    const auto found = rows_.find(keys_[i]);
    if (found == rows_.end()) {
        rt::set_error(rt::kRecordNotFound);
        return false;
    }
    table_.clear();
    Kept& kept = found->second;
    const rt::Connection& c = rt::thread_connection();
    if (!kept.given && from_table_ == table_.name() && c.serial() == serial_ &&
        c.undo_serial() == undo_) {
        table_.restore_stored(kept.row);
    } else {
        table_.restore(kept.row);
    }
    kept.given = true;
    rt::clear_error();
    return true;
}

}  // namespace QIRNA
