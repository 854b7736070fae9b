// What the policies' own movement writers share: the fields of a row that come from the
// period, the employee and the current concept entry, and the adding of the row with its
// failure form, the employee's earnings and the result queue.
#pragma once

namespace policy {

// Clears MLQ's buffer and fills the fields every own row takes alike: the payroll, period
// and employee, the current concept entry (code, type, priority, accumulation flag,
// classification code), GLO.W_HRS_LIQ and GLO.W_VLR_LIQ, the payment and contract data of
// the employee, the accounting month, the currency, the user, a blank state and the base
// fields of the line (GLO.MLQBASE, GLO.MLQPRO_BASE, GLO.MLQSALPRO).
void start_own_row();

// Adds MLQ's buffer as a row. A refused row is written to the trace whatever the debug
// switch, counted as a failure and told in a run message, and its value is not counted;
// a written row adds its value to the employee's earnings (GLO.W_T_DEV). True when added.
bool add_own_row();

// Copies MLQ's buffer into the employee's result queue GLO.QMLQ when its state is blank or
// "2" (concept, hours, value, quantity).
void enter_own_row_in_results();

}  // namespace policy
