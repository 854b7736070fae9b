#pragma once

namespace demo {

// The December adjustment (E009's food allowance of November) with its type and vouchers,
// and Carla Pérez's distribution template with the basic salary marked for the reversal.
bool make_adjustments_demo();

}  // namespace demo
