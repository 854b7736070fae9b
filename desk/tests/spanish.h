// The words the office reads as its own: Spanish as Colombia writes it (the Spanish
// dictionary of Colombia, with its plurals, genders and verb forms) and the terms of the
// system's glossary (docs/glossary.md: the law's and the social security's abbreviations,
// the words of the trade no dictionary has).
#pragma once

#include <set>
#include <string>

namespace spanish {

// True when `word` (UTF-8, one word of letters) is Spanish or a term of the glossary. A
// glossary's term in small letters is known capitalised and in capitals too; one in capitals
// (an abbreviation: "EPS") only so.
bool known(const std::string& word);

// The glossary's terms, as docs/glossary.md lists them.
const std::set<std::string>& glossary();

}  // namespace spanish
