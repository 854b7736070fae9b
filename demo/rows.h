// The one row builder of the demo company and the tests: a row written by its key.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/table.h"

namespace demo {

// Clears the buffer and lets `fill` set the key fields and the rest; then adds the row, or
// writes it over the row found with the same key (keeping that row's id), so a builder can
// run again over its own rows. Opens the table for the call when it is not open. False
// with the thread's error state set when the row cannot be written.
bool upsert(rt::Table& table, const rt::Key* key, const std::function<void()>& fill);
// The row `fill` makes, added when its key is not there; a row there is kept as it is.
bool add_missing(rt::Table& table, const rt::Key* key, const std::function<void()>& fill);

// Removes the table's rows for which `match` holds: their ids are read in key order first
// and the rows removed afterwards, since a removal ends the read.
template <class Match>
bool remove_rows(rt::Table& table, const rt::Key* key, std::int32_t& id, Match match) {
    rt::OpenedHere open(table);
    if (!table.is_open() || !table.set(key)) return false;
    std::vector<std::int32_t> ids;
    while (table.next()) {
        if (match()) ids.push_back(id);
    }
    for (std::int32_t one : ids) {
        table.clear();
        id = one;
        if (!table.get(key) || !table.remove()) return false;
    }
    return true;
}

}  // namespace demo
