// The worksheet row (MEFT) the withholding and contribution policies leave per run: the
// record cleared over a snapshot of the employee, and its insert.
#pragma once

namespace policy {

// Clears MEFT's buffer and copies into it every field of the employee record of the same
// name, but the row's own header, user, company, agreement and currency fields.
void start_meft_row();
// Adds the row; a refused row writes the trace line "ERROR CREANDO MEFT EMPLEADO ..." and
// is a counted failure (the run goes on: the movement is recorded apart from it).
void add_meft_row();

}  // namespace policy
