#include "common/employee_rows_ahead.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/sql_literals.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace employee_rows {

namespace {
std::atomic<unsigned long long> g_blocks{0};
thread_local const EmployeeRowsAhead* t_in_hand = nullptr;
}  // namespace

PassInHand::PassInHand(const EmployeeRowsAhead& pass) {
    if (t_in_hand) return;
    outer_ = true;
    t_in_hand = &pass;
}

PassInHand::~PassInHand() {
    if (outer_) t_in_hand = nullptr;
}

const EmployeeRowsAhead* pass_in_hand(std::string_view employee) {
    if (!t_in_hand || t_in_hand->block().empty()) return nullptr;
    return t_in_hand->block().count(rt::upper(rt::clip(employee))) ? t_in_hand : nullptr;
}

EmployeeRowsAhead::EmployeeRowsAhead(std::vector<Fetched> tables, std::vector<std::string> codes,
                                     std::size_t size)
    : tables_(std::move(tables)),
      codes_(std::move(codes)),
      size_(std::max<std::size_t>(size, 1)),
      kept_(tables_.size()) {}

void EmployeeRowsAhead::before(std::size_t i) {
    if (i < next_ || i >= codes_.size()) return;
    start_ = i;
    next_ = std::min(codes_.size(), i + size_);
    ++number_;
    id_ = ++g_blocks;
    block_.clear();
    block_literals_.clear();
    first_.clear();
    last_.clear();
    std::set<std::string>& block = block_;
    for (std::size_t k = i; k < next_; ++k) {
        std::string code = rt::clip(codes_[k]);
        if (code.empty()) continue;
        block.insert(code);
        if (first_.empty()) first_ = code;
        last_ = std::move(code);
    }
    block_literals_.clear();
    for (const std::string& code : block)
        block_literals_ += (block_literals_.empty() ? "" : ",") + FNSQLFMT(code);
    const std::string condition = "EMPLEADO IN (" + block_literals_ + ")";
    const std::vector<std::string> codes(block.begin(), block.end());
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        kept_[t].reset();
        kept_[t].emplace(tables_[t].table);
        if (block.empty()) continue;
        // Unread, each fetch goes to the database, as it would without the block.
        if (!tables_[t].table.keep_fetches(tables_[t].key, condition,
                                           tables_[t].whole ? &codes : nullptr))
            rt::clear_error();
    }
}

void EmployeeRowsAhead::at(std::size_t i) {
    if (number_ != 0 && i >= start_ && i < next_) return;
    next_ = 0;
    before(i);
}

}  // namespace employee_rows
