// The demo company's bracket tables: the monthly withholding table on labour income,
// with the row builder the tests use too.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace demo {

// The class of the withholding table the demo employees are taxed by.
inline constexpr const char* kWithholdingTableClass = "01";

struct TaxBracketRow {
    std::string table_class;
    double lower = 0;  // inclusive
    double upper = 0;  // inclusive
    std::array<double, 4> values{};
    std::array<std::string, 4> names{};
};

// Replaces the bracket of the same class and limits. False with the thread's error state
// set when the row cannot be written.
bool put_tax_bracket(const TaxBracketRow& b);

// A row of withholding parameters (PRF): the income-tax table's class, the exempt share of
// labour income and the maximum share of mandatory contributions, in percent.
bool put_withholding_parameters(std::string_view table_class, double exempt_percent,
                                double mandatory_percent);

}  // namespace demo
