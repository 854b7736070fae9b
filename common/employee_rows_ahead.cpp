/*
 * Reads the rows of many employees with one statement per table and registers them with the
 * runtime tables, which then answer the single-employee fetches and reads. A pass calls before()
 * or at() with its position; when that falls outside the block in hand, the next block of codes is
 * gathered, the old answers are dropped and the new ones read. Statement reads are first rewritten
 * by block_read, and whatever cannot be rewritten or read in advance is left to the database. A
 * thread-local pointer lets computations on the same thread find the pass that holds their
 * employee.
 */
#include "common/employee_rows_ahead.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "common/sql_literals.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace employee_rows {

namespace {
// Incremented before use, so the first block gets 1 and 0 stays free to mean no block.
std::atomic<unsigned long long> g_blocks{0};
thread_local const EmployeeRowsAhead* t_in_hand = nullptr;
}  // namespace

// Only the outermost object sets the pointer and later clears it. The pass is held by address, so
// it must outlive this object.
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

// With table T, column T.C and literals 'E1','E2', the read "SELECT * FROM T WHERE T.C = 'E1'
// ORDER BY T.D" becomes "SELECT * FROM T WHERE T.C IN ('E1','E2') ORDER BY T.C,T.D".
std::string block_read(std::string_view read, std::string_view table, std::string_view qualified,
                       std::string_view literal, std::string_view literals) {
    // Gives npos both when the text is absent and when it occurs more than once, so either case
    // rejects the read.
    const auto once = [&](std::string_view what) {
        const std::size_t at = read.find(what);
        return at != std::string_view::npos && read.find(what, at + 1) == std::string_view::npos
                   ? at
                   : std::string_view::npos;
    };
    const std::string from = "SELECT * FROM " + std::string(table) + " ";
    // A second SELECT would mean a nested query, and a second literal another condition tied to
    // this one employee; neither holds for a whole block.
    if (read.substr(0, from.size()) != from || once("SELECT") != 0 || once(literal) == read.npos)
        return {};
    // These clauses could mean something else over several employees: a LIMIT, for instance, would
    // count the rows of the whole block.
    for (const char* word : {" JOIN ", " UNION ", " LIMIT ", " GROUP BY ", " OFFSET "})
        if (read.find(word) != read.npos) return {};
    const std::string equal = std::string(qualified) + " = " + std::string(literal);
    const std::size_t at = once(equal);
    if (at == read.npos) return {};
    std::string sql(read.substr(0, at));
    sql += std::string(qualified) + " IN (" + std::string(literals) + ")";
    const std::string_view rest = read.substr(at + equal.size());
    constexpr std::string_view order_by = " ORDER BY ";
    const std::size_t order = rest.find(order_by);
    if (order == rest.npos) {
        sql += std::string(rest) + std::string(order_by) + std::string(qualified);
    } else if (rest.find(order_by, order + 1) != rest.npos) {
        return {};
    } else {
        const std::size_t items = order + order_by.size();
        sql += std::string(rest.substr(0, items)) + std::string(qualified) + "," +
               std::string(rest.substr(items));
    }
    return sql;
}

// A size of 0 becomes 1, or no block would ever advance. The kept lists are sized from the
// members, since the parameters have already been moved from.
EmployeeRowsAhead::EmployeeRowsAhead(std::vector<Fetched> tables, std::vector<std::string> codes,
                                     std::size_t size, std::vector<Read> reads)
    : tables_(std::move(tables)),
      codes_(std::move(codes)),
      size_(std::max<std::size_t>(size, 1)),
      kept_(tables_.size()),
      reads_(std::move(reads)),
      kept_reads_(reads_.size()) {}

// With 150 codes and size 64, the blocks start at 0, 64 and 128, the last holding 22. Any position
// before next_ returns at once, so calling this for each employee is cheap.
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
    // The set drops repeated codes and sorts them, while first_ and last_ follow the order of the
    // pass.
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
    for (std::size_t r = 0; r < reads_.size(); ++r) {
        // Reset comes before the test for an empty block, so a block of blank codes does not keep
        // the previous block's answers.
        kept_reads_[r].reset();
        if (block.empty()) continue;
        kept_reads_[r].emplace(reads_[r].table);
        const Read& read = reads_[r];
        std::vector<std::pair<std::string, std::string>> each;
        each.reserve(block.size());
        for (const std::string& code : block) each.emplace_back(code, read.read(code));
        const std::string& table = read.table.name();
        // The first employee's statement serves as the pattern for the block, so the reader must
        // build the same statement for each code apart from the code itself.
        const std::string sql = block_read(each.front().second, table, table + "." + read.column,
                                           FNSQLFMT(each.front().first), block_literals_);
        if (sql.empty()) continue;
        // Unread, each employee's read goes to the database, as it would without the block.
        if (!read.table.keep_reads_of(sql, read.column, each)) rt::clear_error();
    }
}

void EmployeeRowsAhead::at(std::size_t i) {
    if (number_ != 0 && i >= start_ && i < next_) return;
    // Clearing next_ lets before() accept a position it has already passed: with 64 to 127 in
    // hand, at(10) reads 10 to 73.
    next_ = 0;
    before(i);
}

}  // namespace employee_rows
