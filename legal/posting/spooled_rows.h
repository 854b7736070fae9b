// Rows of one table a run reads whole before it writes, kept in a temporary file of the run
// instead of in memory: each row packed (the cells where it differs from the cleared row)
// and written once, then brought back into the table's buffer by its place. A month's rows
// take a few bytes each in memory, whatever the company's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "legal/provisions/line_file.h"
#include "runtime/packed_rows.h"
#include "runtime/table.h"

namespace posting {

class SpooledRows {
  public:
    // Rows of `t`'s declaration; the buffer is left as it was.
    explicit SpooledRows(rt::Table& t) : table_(t), packed_(t) {}

    // Keeps the row in the buffer of `t` (the same declaration); false when the file
    // refused it (error() says why).
    bool keep(const rt::Table& t);
    std::size_t size() const { return at_.size(); }
    bool empty() const { return at_.empty(); }
    // The row kept `i`-th (from 0) into the buffer of `t`; false when it could not be read
    // back (error()).
    bool restore(std::size_t i, rt::Table& t);
    // The row kept `i`-th as a snapshot of the table's buffer, and every row so (for a
    // check of a few rows); the buffer is left as it was. Empty when it could not be read.
    rt::RecordSnapshot snapshot(std::size_t i);
    std::vector<rt::RecordSnapshot> snapshots();
    // Forgets every row kept (the file goes with them).
    void clear();
    const std::string& error() const { return file_.error(); }

  private:
    rt::Table& table_;
    rt::PackedRows packed_;
    DEMLA::LineFile file_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> at_;  // each row's place and size
    std::string bytes_;
};

}  // namespace posting
