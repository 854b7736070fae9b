// The export's movement put in the policy's order in the program: read without an order and
// kept packed, then handed out row by row as an ordered read would give it. The database's
// sort compares the texts of every pair of rows under the collation (on a server lower-casing
// both sides each time) and moves whole rows of a hundred columns; here each distinct text
// of a column is ranked once and the rows' places are sorted by their ranks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"
#include "runtime/packed_rows.h"
#include "runtime/table.h"

namespace DEMLA {

class SortedMovement {
  public:
    // The columns of `t` an order names, when it is a plain list of them ("MCN.COMPROBANTE,
    // MCN.DIA" or without the table's name), each a text, a whole or real number or a date:
    // false for any other order (a direction, an expression, another table's column).
    static bool columns_of(std::string_view order, const rt::Table& t,
                           std::vector<const rt::Field*>& out);

    // Every row of `select` (a read of t's own columns, without an order) read through `t`
    // and kept, then sorted by `columns` and, where they are equal, by the row's `number`
    // (its identity): the order of "ORDER BY columns, number". False when the statement
    // could not be sent, as send_sql_streaming() fails. A read that fails after its first
    // rows hands out none of them: its failure comes at the first next().
    bool read(rt::Table& t, const std::string& select, std::vector<const rt::Field*> columns,
              const rt::Field* number);
    // The next row into t's buffer, as t.next() lands it: false past the last one
    // (kNoRecordAvailable, the buffer keeping the last row) or with the read's failure.
    bool next(rt::Table& t);

  private:
    std::unique_ptr<rt::PackedRows> packed_;
    std::vector<std::string> rows_;  // in the order they came
    std::vector<std::uint32_t> order_;
    std::size_t at_ = 0;
    bool failed_ = false;
    rt::ErrorState failure_;  // the read's, for the first next()
};

}  // namespace DEMLA
