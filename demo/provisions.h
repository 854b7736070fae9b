// The demo company's provisions and parafiscal contributions by cost centre: the vouchers PRV
// and PRF, the provision and contribution concepts, the base groupings, the parameters PPR,
// the employees of the SENA and ICBF group and the integral salary's factor.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_provisions_demo();
// Without `people` the standard configuration's part: all but the demo's employees of the
// SENA and ICBF group.
bool make_provisions_rows(bool people);

}  // namespace demo
