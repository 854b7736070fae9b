// The period each stage of an office's month works next, read from its calendars as they are
// now (never as they were when a program started): the payroll's first open fortnight, the
// self-assessment's first open month, the accounting month of the payroll last closed. The
// calendars' buffers are left as the caller had them.
#pragma once

#include <string>

namespace data {

struct OfficePeriod {
    std::string year, month, period;  // period: the payroll's fortnight, blank for a month
};

// The payroll's next period of a payroll type and class: the first period not closed after
// the last closed one (the calendar's first when none is closed). False, `out` untouched,
// when the calendar has no open period or cannot be read.
bool payroll_next_period(const std::string& type, const std::string& payroll_class,
                         OfficePeriod& out);
// The self-assessment's next month: the first month of the self-assessment calendar
// (planilla "I") not closed after the last closed one. False when there is none.
bool self_assessment_next_month(OfficePeriod& out);
// The month the accounting works next: that of the payroll's next period of the type and
// class once that period has payroll results, else that of its last closed period (whose
// posting follows the closing). False when the payroll calendar gives neither.
bool posting_next_month(const std::string& type, const std::string& payroll_class,
                        OfficePeriod& out);
// The payroll period last paid, whose documents (the pay slips) come next: the open period
// once its payroll has results, else the last closed one. False when there is neither.
bool payroll_last_paid_period(const std::string& type, const std::string& payroll_class,
                              OfficePeriod& out);
// The accounting month last posted, whose export comes next: the latest month of the
// accounting movement (MCN). False when nothing is posted.
bool last_posted_month(OfficePeriod& out);
// The accounting month a posting comes to next: the month after the last one posted in
// `voucher` (in any voucher when blank) while that month is before the one the accounting
// works next (posting_next_month), else that one. False when the payroll calendar gives none.
bool next_posting_month(const std::string& type, const std::string& payroll_class,
                        const std::string& voucher, OfficePeriod& out);

}  // namespace data
