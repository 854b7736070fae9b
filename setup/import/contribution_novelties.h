// The month's self-assessment novelties an office reports for its employees (entries,
// retirements, salary changes, incapacities, leaves, vacations), each on one administrator's
// service: checked against the month's calendar and the employee's affiliation, and written
// with what the self-assessment reads of them from elsewhere. And the months an office
// declared before it started with the system, which the bases of later months read, and the
// entries, transfers and retirements it reported before it, which the validity days read.
#pragma once

#include "setup/import/import.h"

namespace import {

// The novelty in NVS's buffer (year, month and form type, employee, administrator, branch,
// service, code, start): its month has an open calendar of the form type, its start falls in
// the month, and the employee is affiliated on the service to that administrator.
bool check_contribution_novelty(const RowCheck& row);
// The row about to be written given its calendar (CNSCAT), the employee's document and
// structure, and the reported salary of his affiliation on the service.
bool complete_contribution_novelty();
// Whether the novelty in NVS's buffer is one of an employee on a month's form, as the office
// reports them (the table also keeps novelties named by the document alone).
bool reported_novelty();

// A month an employee was declared on an administrator's service before the system (AMA's
// buffer: year, month, administrator, branch, service, employee, days and base): a month of
// the year, at most 30 days, not a month the system liquidated itself or whose calendar it
// closed.
bool check_declared_month(const RowCheck& row);
// The declared month given the employee's document.
bool complete_declared_month();

// An entry, transfer or retirement reported before the system (NVS's buffer: year and month,
// document, administrator, branch, service, code, start), as the validity days read it: a
// month before the system's first self-assessment calendar, its start inside the month, the
// code one the self-assessment's settings (PSS) name for an entry, a retirement or a transfer
// from another administrator, the document an employee's. Written as the file has it: no
// calendar, employee, salary or value of the system's.
bool check_previous_novelty(const RowCheck& row);
// Whether the novelty in NVS's buffer is one reported before the system: named by the
// document alone, on no calendar.
bool previous_novelty();

}  // namespace import
