// The account aligned in its field when the output field is named "CuentaDer" (to the
// right) or "CuentaIzq" (to the left).
#include <string>

#include "common/trace.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "runtime/text.h"

namespace DEMLA {

void ExportRun::EvaluarCuenta() {
    const long width = PLX.LONGITUD;
    if (NOM_UP == "CUENTADER") {
        // From its last character backwards, ending at the field's last column.
        const std::string account = policy::first(rt::clip(PALABRA), 30);
        const long n = static_cast<long>(rt::char_count(account));
        if (width <= 0) {
            PALABRA.clear();
        } else if (n >= width) {
            PALABRA = rt::sub(account, n - width + 1, width);
        } else {
            PALABRA = std::string(static_cast<std::size_t>(width - n), ' ') + account;
        }
    } else if (NOM_UP == "CUENTAIZQ") {
        PALABRA = rt::trim(policy::first(rt::trim(PALABRA), 30));
        PALABRA = rt::trim(policy::first(PALABRA, width));
    } else {
        return;
    }
    if (VISUALIZAR != 0) {
        trace_line("Palabra Despues de EvaluarCuenta " + PALABRA + " plx:nom_campo " +
                   PLX.NOM_CAMPO.str());
    }
}

}  // namespace DEMLA
