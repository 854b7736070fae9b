// What the office recorded for the period that the last payroll run paid with no concept (an
// incapacity, a paid absence, a vacation, a reported novelty): each a counted failure naming
// the employee and the record, for the host's summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RUVAK {

struct UnpaidRecord {
    std::string employee;
    std::string record;  // the record as the office reads it ("la incapacidad INC-1 (EG, ...)")
    std::string why;     // why no concept paid it
};
// Those of the last run, in the order found.
const std::vector<UnpaidRecord>& unpaid_records();
// Notes of the current employee (EMP) that no concept paid `record`: a counted failure with
// a trace line, once per employee and record.
void report_unpaid_record(std::string_view record, std::string_view why);

}  // namespace RUVAK
