// The one row builder of the demo company and the tests: a row written by its key.
#pragma once

#include <functional>

#include "runtime/table.h"

namespace demo {

// Clears the buffer and lets `fill` set the key fields and the rest; then adds the row, or
// writes it over the row found with the same key (keeping that row's id), so a builder can
// run again over its own rows. Opens the table for the call when it is not open. False
// with the thread's error state set when the row cannot be written.
bool upsert(rt::Table& table, const rt::Key* key, const std::function<void()>& fill);

}  // namespace demo
