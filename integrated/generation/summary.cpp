/*
 * Turns the counters and flags of the shared module state into two display lines, one for the rows
 * processed and one for the lines deleted and written. A cancelled run takes precedence over an
 * undone one in the closing note.
 */
#include "integrated/generation/summary.h"

#include "integrated/tosk4.h"

namespace TOSK4 {

std::vector<std::string> generation_summary() {
    const ModuleState& r = module_state();
    return {"Filas de autoliquidación procesadas: " + std::to_string(r.rows_done) + " de " +
                std::to_string(r.rows_total),
            "Líneas de la planilla borradas: " + std::to_string(r.deleted) +
                ", escritas: " + std::to_string(r.written) +
                (r.cancelled ? " (generación cancelada: se deshizo lo que escribió; las líneas "
                               "anteriores se conservan)"
                 : r.undone  ? " (generación deshecha: las líneas anteriores se conservan)"
                             : "")};
}

}  // namespace TOSK4
