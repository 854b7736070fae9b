// The payroll withholding reads the law's figures of its period once, and says when one is missing.
#include <cmath>
#include <string>

#include "common/caches.h"
#include "common/surcharges.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/run_findings.h"
#include "runtime/dates.h"
#include "runtime/errors.h"

namespace withholding {

void Lq074::read_law() {
    if (law_read) return;
    std::string missing;
    law_read = true;
    if (withholding_law(GLO.F_INICIAL, law_, missing)) return;
    // A database made before these figures were dated data: the run says so and counts it.
    trace_line(
        "Empleado " + EMP.EMPLEADO.clip() + " concepto " + concept_code() +
        ": la retención no encuentra el valor de ley " + missing +
        " (tabla RLG) y lo toma como 0; `nomina init` agrega a la base de datos los valores de ley "
        "fechados que le faltan, o impórtelo con `nomina import recargos-ley` (sus filas: "
        "reference/standard/RLG.csv)");
    O_CREAMG("Valor de ley " + missing + " sin fila en RLG, cpto " + concept_code());
    RUVAK::report_run_failure("la retención no encuentra el valor de ley " + missing +
                              " y lo toma como 0; `nomina init` agrega los valores de ley "
                              "fechados que le faltan a la base de datos");
}

}  // namespace withholding
