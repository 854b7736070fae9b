// Small text services: list items of a parenthesised list, one character replaced by
// another, whole words replaced, and a statement's tables qualified with their location.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The item numbered `item` of a list such as "(A,B,C)" (0: the head, the text before the
// first ")"); 99 appends every item (at most 200) to GLO.QTX and returns the last one.
std::string O_BUSCAGR(std::string_view list, long item);

// The text with every occurrence of the one character `character` replaced by the first
// character of `replacement` (a blank when it is blank); at most 254 characters, clipped.
std::string OCHGCAMPO(std::string_view text, std::string_view character,
                      std::string_view replacement);

// 1 when the user's data-access filter GLO.FILTRO_SELF is non-blank after the filter
// builder has run with both its switches off (which empties it), else 0. The user is not
// read.
std::uint8_t OEXISTUSR(std::string_view user);

namespace BRAM {
// The text with every whole-word occurrence of `word` from position `start` (1-based) on
// replaced: an occurrence counts when a comma, a blank, a line end or the end of the text
// follows it. At most 1999 characters.
std::string REEMPLAZAR(std::string_view text, std::string_view word, std::string_view replacement,
                       long start);
// The statement with each table it names (by its prefix, found in GLO.QARH for the
// session's company and application) written with its full location and an alias.
std::string CONSULTAARH(std::string_view statement);
}  // namespace BRAM
