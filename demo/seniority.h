// The demo company's seniority tables (TAG), with the row builder the tests use too. Every
// builder replaces the row with its key when it is already there.
#pragma once

#include <string>

namespace demo {

struct SeniorityBracketRow {
    std::string table_class;
    double lower = 0;  // inclusive, in years (or days, as the table's users measure)
    double upper = 0;  // inclusive
    double value = 0;  // days or percentage of the bracket
    std::string bonus_type{};
};

// Returns false with the thread's error state set when the row cannot be written.
bool put_seniority_bracket(const SeniorityBracketRow& b);

}  // namespace demo
