// A statement that the engine is not to receive as text (a stored procedure's call): the
// layer above the runtime installs a hook that every table's statement goes through first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Table;

// The hook may give another text in `rewritten` and return nothing (that text is sent, or
// `sql` as it is when `rewritten` stays empty), or answer the statement itself: true done,
// false failed with the error state set (no rows either way).
using StatementHook = std::optional<bool> (*)(Table& t, std::string_view sql,
                                              std::optional<std::string>& rewritten);
void set_statement_hook(StatementHook hook);
StatementHook statement_hook();

}  // namespace rt
