// What an office's file cannot say of an employee, whatever its columns hold: days off of one
// employee taken twice (an absence, a vacation or an incapacity over another), days and
// novelties outside his contract, leaves longer than the law gives or that it gives another,
// an earning concept paid negative, and work on a rest day that is no rest day.
#pragma once

#include "setup/import/import.h"

namespace import {

// The contradictions of a row of absences, incapacities, vacations or novelties about to be
// written (the table's buffer holds it), against the employee's contract and the rows the
// tables hold (the file's earlier rows among them); each a fault of the row. False when the
// database could not be read. Rows of other tables have none.
bool check_contradictions(const Layout& layout, const RowCheck& row);

}  // namespace import
