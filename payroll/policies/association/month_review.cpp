// The association when its period condition fails: the month review (something paid
// earlier in the month and days lost since mean a refund to work out) and the policy's
// vacation rule on the employee's vacation state, range by range.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "payroll/policies/association/helpers.h"
#include "payroll/policies/association/lq012.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace association {

void Lq012::RESTRICCIOVAC() {
    EXIT = 0;
    REVISAMES();
    const std::string rule = rt::upper(rt::clip(RESTVAC));
    if ((rule.empty() || rule == "N") && DEVOL == 0) EXIT = 1;
    if (EXIT != 1) walk_vacation_ranges();
    if (EXIT == 1) {
        if (debugging())
            debug("No Liquidado por Condicionador " + num(N_CON_PER) + " ASE:COND_PER " +
                  num(ASE.COND_PER));
    }
}

void Lq012::REVISAMES() {
    DEVOL = 0;
    policy::read_param(TBC_.REVISAMES, "Revisames");
    if (rt::upper(rt::clip(TBC_.REVISAMES.str())) != "M") return;
    // What the month paid is summed once in a call, however many reviews run.
    if (!month_paid_read) {
        Wvlrpagado += O_SALPRO(TBC_.AGRUPPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
        month_paid_read = true;
    }
    if (Wvlrpagado <= 0) EXIT = 1;
    // Days lost in the month.
    FINICIAL = GLO.F_I;
    FFINAL = GLO.F_F;
    wDiaAus = wDiaInc = wDiaVac = 0;
    wDiaing = 0;
    BUSCARAUSVACINC();
    RstDia = wDiaAus + wDiaInc + wDiaVac + wDiaing;
    if (RstDia <= 0) {
        EXIT = 1;
    } else {
        DEVOL = 1;
    }
    if (debugging())
        debug(" REVISAMES Wvlrpagado$ " + num(Wvlrpagado) + " RstDia$ " + num(RstDia) + " DEVOL# " +
              num(DEVOL) + " EXIT# " + num(EXIT));
}

void Lq012::VERVACACIONES() {
    const std::string rule = rt::upper(rt::clip(RESTVAC));
    const bool leave_period = rt::upper(rt::clip(RUVAK::MOD.TIPOPERIODO.str())) == "V";
    if (rule.empty() || rule == "N") {
        if (DEVOL == 0) RANGE_FLAG = 1;
    } else if (rule == "I") {
        if (GLO.W_VAC != 2) RANGE_FLAG = 1;
    } else if (rule == "E") {
        if (GLO.W_VAC != 1) RANGE_FLAG = 1;
    } else if (rule == "IR") {
        if (GLO.W_VAC != 2 || GLO.F_F >= GLO.F_REG_R || leave_period) RANGE_FLAG = 1;
    } else if (rule == "IV") {
        if (GLO.W_VAC != 2 || GLO.F_F >= GLO.F_REG_R) RANGE_FLAG = 1;
    } else if (rule == "IP") {
        if (GLO.W_VAC != 2 || (GLO.F_F >= GLO.F_REG_R && GLO.F_FINAL >= GLO.F_REG_R))
            RANGE_FLAG = 1;
    }
}

}  // namespace association
