// A stand-in for the outside withholding calculator the settlement's withholding may call
// by name: it leaves what it saw (the employee filter, the switch text and the concept) in
// an environment variable, so the test sees that it ran and with what.
#include <cstdlib>
#include <string>

#include "data/globals.h"
#include "data/tables/cpt.h"

extern "C" void PLORT() {
    const std::string seen =
        GLO.FILTRADO.str() + "|" + GLO.VARIABLEALFA.str() + "|" + CPT.CONCEPTO.clip();
    ::setenv("NOMINA_PLORT_RAN", seen.c_str(), 1);
}
