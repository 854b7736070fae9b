// GoogleTest's filter patterns, as the test kit and the batch runner read a program's marks.
#pragma once

#include <cstddef>
#include <string_view>

namespace testkit {

// A test's name against a pattern of GoogleTest's filters: `*` any text, `?` one character.
inline bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*')
        return matches_pattern(name, pattern.substr(1)) ||
               (!name.empty() && matches_pattern(name.substr(1), pattern));
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           matches_pattern(name.substr(1), pattern.substr(1));
}

// Whether one of the patterns of `marks` (joined by ':') holds for the test `name`.
inline bool marked_by(std::string_view marks, std::string_view name) {
    while (!marks.empty()) {
        const std::size_t colon = marks.find(':');
        const std::string_view pattern = marks.substr(0, colon);
        if (!pattern.empty() && matches_pattern(name, pattern)) return true;
        marks = colon == std::string_view::npos ? std::string_view() : marks.substr(colon + 1);
    }
    return false;
}

}  // namespace testkit
