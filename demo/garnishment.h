// The demo's court garnishment: an order against Bernardo Ruiz's pay, deducted in the first
// fortnight of December as one fifth of his garnishable pay above the legal minimum wage.
#pragma once

namespace demo {

// The concept 1400, its variables and the grouping of garnishable pay, E002's order (EBE)
// and its novelty of the first fortnight (replaced when the demo is made again).
bool make_garnishment_demo();

}  // namespace demo
