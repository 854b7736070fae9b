// The month's self-assessment novelties an office reports for its employees (entries,
// retirements, salary changes, incapacities, leaves, vacations), each on one administrator's
// service: checked against the month's calendar and the employee's affiliation, and written
// with what the self-assessment reads of them from elsewhere.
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

}  // namespace import
