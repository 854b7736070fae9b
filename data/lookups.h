// The selection browses of the outside module libraries (BENO1:BRWCAT, FRN2:SLCEMP ...),
// called as the windows call them: the request in the global request (select, or view when
// the caller passes it), the chosen row left in the browsed table's buffer of the calling
// thread, the answer in the global response. Each is the one generic select browse over
// its table, in its order, showing its columns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BrowseWindow;
}

// True when the key (any case) names an outside lookup the system knows.
bool has_outside_lookup(std::string_view key);
// Runs the lookup; its global response. An unknown key is cancelled, traced and counted.
int run_outside_lookup(std::string_view key);
// The same, `prepare` given the browse before it opens (a caller's query by example).
int run_outside_lookup(std::string_view key, const std::function<void(rt::BrowseWindow&)>& prepare);
// The keys known, in upper case.
std::vector<std::string> outside_lookups();
