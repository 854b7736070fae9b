// The provision posting's vacation work: the consolidated vacation balance each direct
// credit line of a consolidated concept leaves in ECSE for the closing to pay from.
#include <string>

#include "common/conceptvars.h"
#include "common/trace.h"
#include "data/tables/cpr.h"
#include "data/tables/ecse.h"
#include "data/tables/mcn.h"
#include "legal/provisions/context.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;

void PrvCcoSm::GRABA_ECSE() {
    if (up(opt("Tosk:MLQDistrbCPT")) != "S") return;
    const std::string concept_code = MCN.CONCEPTO.clip();
    if (rt::clip(VARCPTGEN(concept_code, "No", "No", "ECSE:Distribuir")) != "S") return;
    // Only the credit side is consolidated.
    if (MCN.TIPO.str() == "DB") return;
    const double factor =
        rt::to_number(VARCPTGEN(concept_code, "No", "No", "ECSE:Factor")) / 100;
    double month_hours = rt::to_number(VARCPTGEN(concept_code, "No", "No", "ECSE:BaseMes"));
    std::string balance_concept =
        rt::clip(VARCPTGEN(concept_code, "No", "No", "ECSE:Concepto"));
    if (!(month_hours > 0)) month_hours = 240;
    if (balance_concept.empty()) balance_concept = concept_code;
    if (!(factor > 0)) return;
    const double hours = current_base ? current_base->HORAS : 0;
    const double periods = hours * factor / month_hours * Fact;
    rt::OpenedHere e(ECSE);
    ECSE.clear();
    ECSE.EMPLEADO = MCN.EMPLEADO.clip();
    ECSE.ANO = MCN.ANO.clip();
    ECSE.MES = MCN.MES.clip();
    ECSE.CONCEPTO = balance_concept;
    ECSE.F_CONS = CPR.F_FIN;
    ECSE.INDICE = "CCOSTO";
    ECSE.DATOINDICE = MCN.CCOSTO.clip();
    ECSE.PRDAPRACT = periods;
    ECSE.VLRAPRACT = MCN.VALOR;
    ECSE.DPTO = MCN.DPTO.clip();
    ECSE.CCOSTO = MCN.CCOSTO.clip();
    ECSE.SECCION = MCN.SECCION.clip();
    ECSE.AREA = MCN.AREA.clip();
    ECSE.NIVEL = MCN.NIVEL.clip();
    ECSE.UBICACION = MCN.UBICACION.clip();
    ECSE.GRUPO = MCN.GRUPO.clip();
    ECSE.SUBGRUPO = MCN.SUBGRUPO.clip();
    ECSE.PROYECTO = MCN.PROYECTO.clip();
    ECSE.CDG_CCF = MCN.CDG_CCF.clip();
    ECSE.DIVISION = MCN.DIVISION.clip();
    ECSE.SUBDIVISION = MCN.SUBDIVISION.clip();
    ECSE.REL_LABORAL = MCN.REL_LABORAL.clip();
    ECSE.REL_SINDICAL = MCN.REL_SINDICAL.clip();
    ECSE.TIPO_NOM = MCN.TIPO_NOM.clip();
    ECSE.CLASE_NOM = MCN.CLASE_NOM.clip();
    ECSE.PRODUCTO = MCN.PRODUCTO.clip();
    ECSE.OFICIO = MCN.OFICIO.clip();
    ECSE.CLASE_EMP = MCN.CLASE_EMP.clip();
    ECSE.SUCURSAL = MCN.SUCURSAL.clip();
    ECSE.PRD = MCN.PERIODO_N.clip();
    dbg(" GRABA_ECSE " + ECSE.EMPLEADO.clip() + " " + balance_concept + " " +
        rt::num_text(periods) + " " + rt::num_text(ECSE.VLRAPRACT));
    if (ECSE.add()) {
        out->balances++;
        return;
    }
    // A balance refused undoes the run, as its line would be.
    trace_line(" Error al grabar ECSE " + ECSE.EMPLEADO.clip() + " " + balance_concept + " " +
               rt::error_text() + " " + rt::driver_message());
    out->failures++;
    rt::count_failure();
    write_failed = true;
}

}  // namespace DEMLA
