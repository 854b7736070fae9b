// Routines of QIRNA whose work comes with a later issue: neutral stand-ins.
#include <string>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

// Will list the period's branches with their closing state and close the chosen ones.
void AUT506_SM(std::string_view request) {
    rt::append_trace_line(" Beno2:Aut506_SM (cierre por sucursal) aun no disponible; solicitud " +
                          std::string(request));
    rt::count_failure();
}

// Will show the last run's messages as text, with search and print.
void SLCMAU() {
    rt::append_trace_line(" Beno2:SlcMau (visor de mensajes) aun no disponible; corrida " +
                          rt::num_text(QIRNA::MOD.run.CNSRUN));
}

}  // namespace BENO2
