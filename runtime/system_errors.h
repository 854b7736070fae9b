// The operating system's errors in Spanish: the one table of the platform's errors the office
// reads (the runtime's own error texts, error_text_for, are in Spanish too).
#pragma once

#include <string>

namespace rt {

// What a failed call of the operating system (its errno) means, in Spanish, never
// strerror's English.
std::string system_error_text(int err);

}  // namespace rt
