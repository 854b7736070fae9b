// The ordinary catalogue of Colombian payroll that the standard configuration carries: the
// hours worked at night, overtime and on Sundays and holidays at the law's dated surcharges,
// commissions and piece work with the rest days they earn, vacations taken and in money,
// incapacities with their types, absences with their types, loans, garnishments, advances,
// voluntary pension and AFC contributions, the contract types and retirement reasons. The
// demo company is made on it and adds its own rows.
#pragma once

namespace demo {

// Into the thread's database (open, with the schema); the caller decides the transaction.
bool make_catalogue_rows();

}  // namespace demo
