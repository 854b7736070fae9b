// The employee's lines recorded so far in the run (GLO.QMLQ), written and read the way a
// fixture sets up the period before a policy runs and checks what the policy posted.
#pragma once

namespace testkit {

// Appends a line of the concept with its value and hours; it stays in the queue's buffer
// as the current entry, as a posting leaves it.
void record_line(const char* concept_code, double value, double hours = 0);
// The value of the last line recorded under the concept; -1 when none was.
double recorded_value(const char* concept_code);

}  // namespace testkit
