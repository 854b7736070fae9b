// Values as SQL literals of the engine in use.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/table.h"

// ---- SQL literals and concatenation -----------------------------------------------------
// A text as an SQL literal: clipped, quotes doubled, between quotes; blank gives the
// engine's blank literal ("' '", or "''" where trailing blanks count in comparisons).
std::string FNSQLFMT(std::string_view value);
std::string FNSQLFMT(double value);
std::string FNSQLFMT(long long value);
inline std::string FNSQLFMT(int value) {
    return FNSQLFMT(static_cast<long long>(value));
}
inline std::string FNSQLFMT(long value) {
    return FNSQLFMT(static_cast<long long>(value));
}
inline std::string FNSQLFMT(const char* value) {
    return FNSQLFMT(std::string_view(value));
}
// A date as the literal of its stored form, 'yyyymmdd' (a date-time 'yyyymmdd hh:mm:ss'),
// whatever picture formats dates for people; no date is NULL, as it is stored.
std::string FNSQLFMT(rt::Date value);
std::string FNSQLFMT(const rt::DateTime& value);
inline std::string FNSQLFMT(const std::string& value) {
    return FNSQLFMT(std::string_view(value));
}
// True when `code` (clipped) is a code that, bound to a statement as a text, compares as its
// literal FNSQLFMT gives does: not blank, at most 64 characters, letters, digits, blanks,
// '_' and '.' only (nothing a statement's adapter could read as a date or a moment).
bool bindable_code(std::string_view code);
template <class T>
requires requires(const T& t) {
    t.str();
}
std::string FNSQLFMT(const T& value) {
    return FNSQLFMT(std::string_view(value.str()));
}
// Turns the comma-separated expression list in GLO.FILTRADO into a concatenation with the
// engine's operator. The argument is not used; the result is always empty.
std::string ODRIVERPEGAR(std::string_view process = {});
