// Codes bound to a prepared statement in place of their literals.
#pragma once

#include <string_view>

// True when `code` (clipped) is a code that, bound to a statement as a text, compares as its
// literal FNSQLFMT gives does: not blank, at most 64 characters, letters, digits, blanks,
// '_' and '.' only (nothing a statement's adapter could read as a date or a moment).
bool bindable_code(std::string_view code);
