// The demo company's vacations of December 2026.
#pragma once

namespace demo {

// Gloria Rojas (E007): six working days of vacation from Monday 14 December 2026, back on
// Tuesday 22 December, to be paid in the fortnight the leave falls in (1-15 December);
// into the thread's database, the caller decides the transaction.
bool make_vacation_demo();

}  // namespace demo
