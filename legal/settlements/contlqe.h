// The final-settlement posting's own declarations inside the library: the form of its named
// parameters and the classification window of the outside data module it calls.
#pragma once

#include <vector>

#include "legal/posting/kernel.h"

namespace settlement_posting {
using Parameter = posting::Parameter;
}  // namespace settlement_posting

namespace DEMLA {
// The window "Proceso de Contabilización de Liquidaciones Definitivas " on the window layer:
// its frame, entries, lookups and run rule, over the window's model; "Aceptar" runs the
// posting and closes it.
void run_settlement_window();
}  // namespace DEMLA

namespace PEKA {
// The classification window of the outside data module: leaves the ranges chosen in
// GLO.QCL; true when the user completed it.
bool WINCLA();
// What the window answers next (tests): completed or cancelled; the ranges stay as set.
void set_classification_answer(bool completed);
}  // namespace PEKA
