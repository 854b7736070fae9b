// The rows of the employees a pass over them comes to next, read a block at a time instead of
// one fetch each.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table.h"

namespace employee_rows {

// The rows of the employees a pass comes to next, read a block at a time: at the first of
// each block of `size` employees of `codes` (the pass's, in its order), the block's rows of
// each table are read in one statement and kept as the answers of its fetches by its key
// (rt::Table::keep_fetches) until the next block begins. For tables the pass does not
// change; a fetch of a row the block did not read goes to the database as before, unless
// the key begins with the employee (`whole`): every row of the block's employees is read, so
// a fetch of one of them that none of the rows answers is not found without a statement.
class EmployeeRowsAhead {
  public:
    struct Fetched {
        rt::Table& table;
        const rt::Key& key;
        bool whole = false;
    };
    // A statement read of one employee's rows, answered from the block's read of them all
    // (rt::Table::keep_reads_of): `read` gives the statement its reader sends for an employee,
    // `SELECT * FROM <table> WHERE ... <table>.<column> = <his code> ... [ORDER BY ...]`, his
    // code in it once; the block's statement is the same read with the block's codes in an IN
    // list, ordered by the column first. A read of another shape is left to the database. For
    // tables the pass changes only through the table, which forgets what it kept.
    struct Read {
        rt::Table& table;
        const char* column;
        std::string (*read)(std::string_view employee);
    };
    EmployeeRowsAhead(std::vector<Fetched> tables, std::vector<std::string> codes,
                      std::size_t size = 64, std::vector<Read> reads = {});
    // Before employee `i` of the codes.
    void before(std::size_t i);
    // The same for a pass that comes back to employees it met before (a pass for each of
    // its concepts): a block from `i` unless `i` is in the block in hand.
    void at(std::size_t i);
    // The block in hand: its number (0 before the first) and its employees' codes, blanks
    // clipped.
    std::size_t block_number() const { return number_; }
    const std::set<std::string>& block() const { return block_; }
    // The same codes as the SQL literals of an IN list ("'E001','E002'"; empty for none).
    const std::string& block_literals() const { return block_literals_; }
    // The block's first and last employees in the pass's order (blanks clipped; empty
    // before the first block or for a block of blank codes only).
    const std::string& block_first() const { return first_; }
    const std::string& block_last() const { return last_; }
    // The block in hand told apart from every other block of every pass of the process (0
    // before the first): what is worked out for a block is known to be this one's.
    unsigned long long block_id() const { return id_; }

  private:
    std::size_t number_ = 0;
    unsigned long long id_ = 0;
    std::set<std::string> block_;
    std::string block_literals_;
    std::string first_, last_;
    std::vector<Fetched> tables_;
    std::vector<std::string> codes_;
    std::size_t size_;
    std::size_t start_ = 0;  // the first employee of the block in hand
    std::size_t next_ = 0;   // the first employee of the block to come
    std::vector<std::optional<rt::KeptReadsHere>> kept_;
    std::vector<Read> reads_;
    std::vector<std::optional<rt::KeptReadsHere>> kept_reads_;
};

// The read of `read` (one employee's, his code's literal `literal` in it once, as
// EmployeeRowsAhead::Read describes it) of the employees of `literals` instead, ordered by
// `qualified` (the table's column of the employee) before its own order; empty when the read is
// not of that shape.
std::string block_read(std::string_view read, std::string_view table, std::string_view qualified,
                       std::string_view literal, std::string_view literals);

// The pass whose block the computations on the calling thread are in while one lives (the
// payroll's employees), for the reads a concept makes of its employee that can be asked for
// the whole block at once. Scopes do not nest: an inner one is the outer one.
class PassInHand {
  public:
    explicit PassInHand(const EmployeeRowsAhead& pass);
    ~PassInHand();
    PassInHand(const PassInHand&) = delete;
    PassInHand& operator=(const PassInHand&) = delete;

  private:
    bool outer_ = false;
};

// The calling thread's pass in hand when its block holds `employee` (a code compared in
// capitals, blanks clipped); null otherwise.
const EmployeeRowsAhead* pass_in_hand(std::string_view employee);

}  // namespace employee_rows
