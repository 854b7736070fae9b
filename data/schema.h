// The tables of the database: every declared table registers itself here, so that the
// schema is made from the declarations and every table can be reached by its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/sql.h"
#include "runtime/table.h"

namespace data {

using TableAccessor = rt::Table& (*)();

// Called once per table declaration (at load); returns true so it can initialise a static.
bool register_table(TableAccessor accessor);
// This thread's instance of every declared table, in declaration order.
std::vector<rt::Table*> all_tables();
// This thread's table of that name (any case), or null.
rt::Table* table_by_name(std::string_view name);

// Creates every declared table and its key indexes when missing, and adds the columns a
// declaration has that an existing table lacks; rows already stored are kept. False on
// failure, with the thread's error state set.
bool ensure_schema(rt::Connection& c);
// The columns an existing table of the database has (upper case).
std::vector<std::string> existing_columns(rt::Connection& c, std::string_view table);

}  // namespace data
