// Routines of QIRNA whose work comes with a later issue: neutral stand-ins.
#include <string>

#include "data/globals.h"
#include "runtime/trace.h"
#include "selfassessment/reports/queries_menu.h"

namespace {
void not_yet(const std::string& what) {
    rt::append_trace_line(" " + what + " aun no disponible; periodo " + GLO.ANO.clip() + "/" +
                          GLO.MES.clip());
}
}  // namespace

namespace BENO2 {

// Will print the period's novelties by administrator, branch and service.
void AUT610() {
    not_yet("Beno2:Aut610 (informe de novedades)");
}
}  // namespace BENO2

// Will print the period's incapacities of the pairs chosen.
void AUT670() {
    not_yet("aut670 (relacion de incapacidades)");
}
