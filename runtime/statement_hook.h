// A statement that the engine is not to receive as text (a stored procedure's call): the
// layer above the runtime installs a hook that every table's statement goes through first.
#pragma once

#include <optional>
#include <string>

namespace rt {

class Table;

// The hook may rewrite `sql` and return nothing (the rewritten text is sent), or answer the
// statement itself: true done, false failed with the error state set (no rows either way).
using StatementHook = std::optional<bool> (*)(Table& t, std::string& sql);
void set_statement_hook(StatementHook hook);
StatementHook statement_hook();

}  // namespace rt
