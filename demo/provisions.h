// The demo company's provisions and parafiscal contributions by cost centre: the vouchers PRV
// and PRF, the provision and contribution concepts, the base groupings, the parameters PPR,
// the employees of the SENA and ICBF group and the integral salary's factor.
#pragma once

namespace demo {

// The demo's own provisions and contributions (docs/demo-company/PPR.csv) into the thread's
// database, over the standard configuration's.
bool make_provisions_demo();

}  // namespace demo
