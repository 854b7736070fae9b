#include "selfassessment/rows_by_key.h"

#include <algorithm>
#include <utility>

#include "common/sql_literals.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace QIRNA {

EmployeeRowsAhead::EmployeeRowsAhead(std::vector<Fetched> tables, std::vector<std::string> codes,
                                     std::size_t size)
    : tables_(std::move(tables)),
      codes_(std::move(codes)),
      size_(std::max<std::size_t>(size, 1)),
      kept_(tables_.size()) {}

void EmployeeRowsAhead::before(std::size_t i) {
    if (i < next_ || i >= codes_.size()) return;
    next_ = std::min(codes_.size(), i + size_);
    ++number_;
    block_.clear();
    std::set<std::string>& block = block_;
    for (std::size_t k = i; k < next_; ++k) {
        const std::string code = rt::clip(codes_[k]);
        if (!code.empty()) block.insert(code);
    }
    std::string condition = "EMPLEADO IN (";
    bool first = true;
    for (const std::string& code : block) {
        condition += (first ? "" : ",") + FNSQLFMT(code);
        first = false;
    }
    condition += ")";
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        kept_[t].reset();
        kept_[t].emplace(tables_[t].table);
        if (block.empty()) continue;
        // Unread, each fetch goes to the database, as it would without the block.
        if (!tables_[t].table.keep_fetches(tables_[t].key, condition)) rt::clear_error();
    }
}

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
