// The month's self-assessment records held for a command that reads them (the integrated
// return, the PILA file, the reports, the closing): never while a self-assessment of the
// month rewrites them, never after one that did not end.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "data/run_lock.h"

namespace host {

// Holds the records of GLO.ANO and GLO.MES (of `calendar`, or of every calendar when 0) for
// the reader `process`; `what` names its work for the office ("la planilla integrada").
// 0 when held; otherwise the exit status, after the message on `err` and a failure counted:
// 4 while a self-assessment of the month runs (named), 1 when one did not end, 5 when the
// lock or the marks cannot be read.
int hold_month_records(data::MonthRecordsLock& lock, const std::string& process,
                       const std::string& what, std::int32_t calendar, std::ostream& err);

}  // namespace host
