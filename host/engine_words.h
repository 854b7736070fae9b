// The database engine's and the runtime's English words, as they reach a message the office
// reads, put in Spanish.
#pragma once

#include <string>
#include <string_view>

namespace host {

struct OfficeWords {
    std::string text;  // the message with the engine's words in Spanish
    // The engine's own words that the Spanish leaves out and support may need (a disk that
    // is full, a damaged file, a lock): kept for the trace; "" when the Spanish says it all.
    std::string engine;
};

// The message with every phrase of the engine and of the runtime it knows in Spanish; what
// it does not know stays as it is.
OfficeWords office_words(std::string_view message);

}  // namespace host
