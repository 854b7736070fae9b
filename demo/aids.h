// Aids granted to employees (educational, housing ...) and their kinds, with the row
// builders the tests use.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates.h"

namespace demo {

struct AidKindRow {
    std::string code;
    std::string description;
    std::string concept_code;
    std::int32_t period_condition = 0;
};

struct AidRow {
    std::string employee;
    std::string number;
    std::string kind;
    rt::Date start{};
    double amount = 0;
    double given = 0;  // accumulated so far
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_aid_kind(const AidKindRow& k);
bool put_aid(const AidRow& a);

}  // namespace demo
