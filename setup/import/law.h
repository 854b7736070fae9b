// The law's dated figures a configuration table's values are weighed against: the yearly
// minimum wage, transport subsidy and UVT of the standard yearly values, the surcharges and
// month's hours of the standard surcharges, and the law's other figures (reference/law/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "setup/import/import.h"

namespace import {

// A figure of the law for a key, in force from a date until the key's next date; a figure of
// a range (banded) holds from its limit up to the next limit of the key on that date.
struct LawValue {
    std::string key;
    rt::Date from;
    bool banded = false;
    double limit = 0;
    double value = 0;
    std::string source;
};

// Every figure, in the order of key, date and limit.
const std::vector<LawValue>& law_values();

// Which side of the law's figure a table may take beside the figure itself: more (paying
// more is lawful), less (the law's figure is a most: the month's hours) or neither.
enum class Lawful { More, Less, Neither };

// How the figure reads in a refusal.
enum class LawUnit { Pesos, Percent, Days, MinimumWages, Hours, Uvt };

// What a value of a table is weighed against: the law's key, the side it may take, the unit,
// the table's value for one of the law's (10 for thousandths of a percentage), the days the
// row is in force (no `from`: from the first; no `until`: on) and, for a key of ranges, the
// range the row covers (its limits both included).
struct LawWeighing {
    std::string key;
    Lawful lawful = Lawful::More;
    LawUnit unit = LawUnit::Percent;
    double scale = 1;
    rt::Date from = rt::no_date;
    rt::Date until = rt::no_date;
    double low = 0, high = 0;
    // The key's ranges are days of one incapacity (its first day is day 1), or minimum wages.
    bool by_day = false;
    bool by_smlv = false;
};

// The highest limit of a key of ranges among its figures (0 for a key without ranges).
double last_limit(std::string_view key);

// A weighing over the days from today on: a row without dates holds for the payroll still to
// come.
LawWeighing from_today(std::string_view key, Lawful lawful, LawUnit unit, double scale = 1);

// A fault on `field` of the row when on a day it is in force `value` pays less than the law's
// figure of that day (or is other than it, where the law allows neither side), naming the
// figure, the day it holds from and its source. True when the value meets the law.
bool meets_law(const RowCheck& row, const char* field, double value, const LawWeighing& w);

// A fault on `field` unless the value is a percentage from 0 to 100 (`scale` for a share of
// the table's own unit: 10 for thousandths). True when it is.
bool percentage(const RowCheck& row, const char* field, double value, double scale = 1);

}  // namespace import
