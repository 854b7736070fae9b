// The demo's allowances paid by period or by full month and the holiday pay on variable
// earnings: a monthly telephone allowance paid in the second fortnight, and E002's
// commissions with the pay of the fortnight's holidays at their hourly average.
#pragma once

namespace demo {

// The concepts 0100 to 0102, their variables and groupings, and E002's commission
// novelties of both December fortnights (replaced when the demo is made again).
bool make_allowances_demo();

}  // namespace demo
