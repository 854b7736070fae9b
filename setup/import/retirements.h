// A retirement the office records (the file of retirements, or `nomina retire`): the
// employee's last day, the reason and whether with a just cause, checked against what the
// payroll's closed periods paid him and the settlements he has; written, it marks him
// retired and writes his pending settlement with the period and the day his last payroll
// pays him up to, so that no day is paid twice.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "setup/import/import.h"

namespace import {

// Why a last day before the hire cannot be: a contract ends after it began.
std::string retirement_before_hire(const std::string& employee, rt::Date day, rt::Date hired);

// The retirement row in LQE's buffer (EMPLEADO, F_RETIRO, MOT_RETIRO, JUSTA_CAUSA).
bool check_retirement(const RowCheck& row);
// Each new header of the employees (ESTADO blank) made a pending settlement, and its
// employee marked retired on its day.
bool complete_retirements(const std::vector<std::string>& employees);

// A row of the office's severance history in CES's buffer: its state ("2" consolidated, its
// interest not yet paid; "3" its interest paid, or a payment), a consolidation dated a 31
// December, none before the hire.
bool check_severance_record(const RowCheck& row);
// The row in CES's buffer, about to be written: each settlement of the employee computed
// and not yet approved is marked to be computed again (kSeveranceAfterComputing), and is not
// approved until it is.
bool mark_settlements_computed_before();

// The employee's settlement still pending or postponed (not approved): its number, its
// retirement and state, or 0. False when the database could not be read.
struct PendingSettlement {
    long header = 0;
    rt::Date retired;
    std::string state;
};
bool pending_settlement(const std::string& employee, long except_header, PendingSettlement& found);

// The open normal periods of the payroll whose results name the employee and whose days run
// past `from`, as "|2027012|" (blank when none): a change recorded after they computed him
// leaves them to be computed again before they close. False when the database could not be
// read. `skip`, when given, leaves out a period by its last day (false: the database could not
// be read); `until`, when given, leaves out the periods that begin after it.
bool computed_periods_past(const std::string& code, std::string_view type, std::string_view cls,
                           rt::Date from, std::string& periods,
                           const std::function<bool(rt::Date, bool&)>& skip = {},
                           rt::Date until = rt::no_date);

}  // namespace import
