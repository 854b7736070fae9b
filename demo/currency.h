// Row builders for exchange rates, teaching loads and sets of fixed concepts, used by the
// tests of the salary in another currency and of the salary sums. Every builder replaces
// the row with its key when it is already there.
#pragma once

#include <string>
#include <string_view>

#include "runtime/dates.h"

namespace demo {

struct ExchangeRateRow {
    std::string origin{};
    rt::Date date;
    std::string destination{};
    double rate = 0;  // units of the destination per unit of the origin
};

// One subject of an employee's teaching load.
struct TeachingSubjectRow {
    std::string employee{};
    std::string load{};
    std::string subject{};  // a concept code
    double value = 0;
    std::string kind{};
    std::string factor_flag{};
    double factor = 0;
};

// One concept of an employee's set of fixed concepts.
struct FixedConceptRow {
    std::string employee{};
    std::string set{};
    std::string concept_code{};
    double value = 0;
    double budget = 0;       // EMPC.VALORLIQ: the achievement bonus's budget
    std::string computed{};  // EMPC.CALCULADO: "1" a calculated benefit
};

// Each returns false with the thread's error state set when the row cannot be written.
bool put_exchange_rate(const ExchangeRateRow& r);
bool put_teaching_subject(const TeachingSubjectRow& s);
bool put_fixed_concept(const FixedConceptRow& c);

}  // namespace demo
