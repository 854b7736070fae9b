// A month and a payroll period as the office says them, for what a window or a run's
// summary shows; the codes the system keeps them by ("202701", "2027-01-1") go to the trace.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// "enero de 2027" and "enero de 2027, 1.ª quincena" (a period other than 1 or 2: "periodo
// 3"). Year and month as the system keeps them ("2027", "01" or "1"); a month outside
// 1..12 is written as given ("13/2027"), never as another month.
std::string month_words(std::string_view year, std::string_view month);
std::string period_words(std::string_view year, std::string_view month, std::string_view period);
// A month kept as "AAAAMM" ("202612"), in words ("diciembre de 2026"); anything else (blank,
// another length) as it is.
std::string kept_month_words(std::string_view kept);

}  // namespace rt
