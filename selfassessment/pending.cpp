// Routines of QIRNA whose work comes with a later issue: neutral stand-ins.
#include <string>
#include <string_view>
#include <vector>

#include "data/globals.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

// Will list the self-assessment's consultations and reports of the period.
void SLCLIQ() {
    rt::append_trace_line(" Beno2:SlcLiq (consultas e informes) aun no disponible; periodo " +
                          GLO.ANO.clip() + "/" + GLO.MES.clip());
}

}  // namespace BENO2
