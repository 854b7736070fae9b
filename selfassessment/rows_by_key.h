// Rows of a table read back by their identity, a batch at a time, in the order of a list of
// identities taken earlier: a pass over the month's rows holds the list and one batch, not
// every row, and the rows it writes back are never the ones a read in progress returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/table.h"

namespace QIRNA {

class RowsByKey {
  public:
    // `identity`: the table's identity column; `keys`: the rows, in the order they are wanted;
    // `from`: where the rows are read (the table's name when empty; another database's
    // table of the same columns).
    RowsByKey(rt::Table& table, std::string identity, std::vector<std::int32_t> keys,
              std::string from = {}, std::size_t batch = 256);

    std::size_t size() const { return keys_.size(); }
    std::int32_t key(std::size_t i) const { return keys_[i]; }
    // Row `i` of the list into the table's buffer. False when its batch could not be read
    // (the table's error says why) or the row is no longer there (kRecordNotFound). A pass
    // writes each row it loads alone, so a row of the table itself comes as it stands: a
    // put of it then sends only what the pass changed (Table::restore_stored), unless
    // something was undone since its batch was read, or the row was given before from the
    // same batch (a key twice in the list).
    bool load(std::size_t i);

  private:
    bool fetch(std::size_t from);

    rt::Table& table_;
    std::string identity_;
    std::string from_table_;
    std::vector<std::int32_t> keys_;
    std::size_t batch_;
    std::size_t from_ = 0, to_ = 0;  // the keys of the batch in hand: [from_, to_)
    // The connection's opening and undoing when the batch was read.
    unsigned long long serial_ = 0, undo_ = 0;
    struct Kept {
        rt::RecordSnapshot row;
        bool given = false;
    };
    std::unordered_map<std::int32_t, Kept> rows_;
};

}  // namespace QIRNA
