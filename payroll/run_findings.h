// What a payroll run counts as a failure beyond the records it left unpaid and the other
// failures named apart (contributions, the contract guard): each named for the host's summary
// with the employee, the concept, the date and why, so that no counted failure is told only
// in the trace file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace RUVAK {

struct RunFinding {
    std::string employee;      // blank: the run's own, of no one employee
    std::string concept_code;  // blank: of no one concept
    rt::Date date{};           // the day it is of (the period's first day when no other)
    std::string why;           // in the office's words
};
// Those of the last run, in the order found.
const std::vector<RunFinding>& run_findings();
// A failure of the current employee (EMP) and concept (the buffer of GLO:TAB_C) in the period
// being computed: counted, with a trace line, and named in the run's summary.
void report_run_failure(std::string_view why);
// The same of a given employee, concept and day (blank or no date: none).
void report_run_failure(std::string_view employee, std::string_view concept_code, rt::Date date,
                        std::string_view why);
// A stop of the run (rt::stop with `stop_text`, which counts it and asks on a terminal) also
// named in the summary by `why`, where a batch run would keep it in the trace file only: of
// the current employee and concept, or of those given (blank: the run's own).
void stop_named(std::string_view why, std::string_view stop_text);
void stop_named(std::string_view employee, std::string_view concept_code, std::string_view why,
                std::string_view stop_text);

}  // namespace RUVAK
