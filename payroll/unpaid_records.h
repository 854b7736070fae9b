// What the office recorded for the period that the last payroll run paid with no concept (an
// incapacity, a paid absence, a vacation, a reported novelty), for the host's summary: a
// record the law owes pay for and nothing paid is a counted failure naming the employee and
// the record; a novelty its concept's own rule pays nothing for (overtime past the concept's
// cap, a contract already ended, a garnishment on a minimum wage) is a notice, told and not
// counted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RUVAK {

struct UnpaidRecord {
    std::string employee;
    std::string record;   // the record as the office reads it ("la incapacidad INC-1 (EG, ...)")
    std::string why;      // why no concept paid it
    bool notice = false;  // its concept's own rule paid nothing: told, not a failure
};
// Those of the last run, in the order found.
const std::vector<UnpaidRecord>& unpaid_records();
// Notes of the current employee (EMP) that no concept paid `record`: a counted failure with
// a trace line, once per employee and record.
void report_unpaid_record(std::string_view record, std::string_view why);
// Notes of the current employee (EMP) that `record`'s concept, by its own rule, paid nothing
// for it: a notice with a trace line, once per employee and record, not counted as a failure.
void report_unpaid_notice(std::string_view record, std::string_view why);

}  // namespace RUVAK
