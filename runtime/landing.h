// A table's buffer as a write of it and a keyed fetch back would leave it, without either.
#pragma once

namespace rt {

class Table;

// The buffer's own values as a keyed fetch would land them were the buffer written now (a
// text without its trailing blanks, a date through its text, a real as the engine keeps
// it), for a table of the thread's database. What the table knows of the row as it stands
// in the database (Table::put_changes_only) is left as it was.
void land_as_fetched(Table& table);

}  // namespace rt
