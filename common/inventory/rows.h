// Values of a row kept whole in a queue, as its table's snapshot() lays it out.
#pragma once

#include <string>
#include <string_view>

#include "runtime/table.h"

namespace inventory {

// The clipped text of field `name` of the row of `table` (blank when not a text).
std::string row_text(const rt::Table& table, const rt::RecordSnapshot& row, std::string_view name);
// The number of field `name` (0 when not a number).
double row_number(const rt::Table& table, const rt::RecordSnapshot& row, std::string_view name);

}  // namespace inventory
