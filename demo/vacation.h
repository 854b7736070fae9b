// The demo company's vacations (docs/demo-company/VAC.csv).
#pragma once

namespace demo {

// Gloria Rojas (E007): seven working days of vacation from Monday 14 December 2026, back on
// Tuesday 22 December, to be paid in the fortnight the leave falls in (1-15 December);
// Bernardo Ruiz's (E002) five days in money and Hugo Mejía's (E008) enjoyed ones; through the
// vacations' import into the thread's database, the caller decides the transaction.
bool make_vacation_demo();

}  // namespace demo
