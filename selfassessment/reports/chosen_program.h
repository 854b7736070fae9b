// "Selección del Programa": a special process delivered as a library of its own (a
// "ut*.so" of the trusted library folders), its procedure called by name on this thread.
#pragma once

#include <string>
#include <string_view>

namespace QIRNA {
// The library a typed or chosen location stands for: a bare "ut*.so" name, or a path naming
// one directly inside a trusted library folder, as its bare name; empty for anything else.
std::string program_library(std::string_view location);
}  // namespace QIRNA

// The window (key "aut650").
void AUT650();
