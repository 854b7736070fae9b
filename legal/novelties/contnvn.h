// The novelty posting's own declarations inside the library.
#pragma once

namespace DEMLA {
// The window "Proceso de Contabilización de Novedades" on the window layer: its frame, its
// two periods with their calendar look-ups, the period list and its buttons, the currency
// group and the parameter list, over the window's model. "Aceptar" posts the listed periods
// and the window stays open until "Salir".
void run_novelty_window();
}  // namespace DEMLA
