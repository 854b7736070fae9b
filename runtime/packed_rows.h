// Rows of one table kept in little memory while a run needs them again: each row as the
// cells where it differs from the table's cleared row (most fields of a row stay blank),
// packed into one string, and brought back into a buffer exactly as it was.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/table.h"

namespace rt {

class PackedRows {
  public:
    // The cleared row of `t`'s declaration taken as the ground; the buffer is left as it was.
    explicit PackedRows(Table& t);

    // The row in the buffer of `t`, a table of the same declaration.
    std::string pack(const Table& t) const;
    // The packed row into the buffer of `t` (same declaration), every field as it was.
    void unpack(const std::string& row, Table& t) const;

  private:
    std::size_t fields_ = 0;
    std::vector<std::string> texts_;  // the cleared texts, by field (others empty)
    std::vector<unsigned char> raw_;  // the cleared non-text fields' bytes, in field order
    std::vector<std::size_t> at_;     // each field's offset in raw_
    std::vector<std::size_t> sizes_;  // each non-text field's bytes (texts: 0)
};

}  // namespace rt
