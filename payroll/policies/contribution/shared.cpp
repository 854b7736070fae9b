/*
 * Decides whether a contribution applies to the employee and what becomes of a negative one. The
 * state lives in global tables: the concept buffer TBC supplies the grouping and the datum, and
 * refund rewrites that buffer and GLO.W_VLR_LIQ in place, so it belongs after the value is
 * calculated and before it is posted.
 */
#include "payroll/policies/contribution/shared.h"

#include <algorithm>

#include "common/bram.h"
#include "common/caches.h"
#include "common/employee_reads.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "payroll/missing_contributions.h"
#include "payroll/policies/contract.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace contribution {

bool affiliated() {
    rt::OpenedHere ogr(OGR);
    const employee_reads::OccupationGroup found =
        employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str());
    if (found == employee_reads::OccupationGroup::Failed) {
        full_sql_stop("SELECT * FROM OGR  WHERE  OGR.OFICIO = " + FNSQLFMT(EMP.EMPLEADO));
        return false;
    }
    // The grouping's key is the employee and the grouping: the first row decides. No row
    // at all leaves the contribution out, which the office must hear of.
    if (found == employee_reads::OccupationGroup::None) {
        if (!TBC.AGRUP_TRAB.blank()) {
            RUVAK::report_missing_contribution(
                TBC.CONCEPTO.str(), "aporte no liquidado: ninguna fila de la agrupación " +
                                        TBC.AGRUP_TRAB.clip() + " (OGR) nombra al empleado");
        }
        return false;
    }
    // Reads the row that occupation_group left in OGR, so this comparison depends on the lookup
    // above having found one.
    return rt::equal_text(OGR.DATO, TBC.DATO);
}

bool pay_condition(std::uint8_t condition, std::string_view vacation_restriction) {
    return policy::condition_lets_compute(condition, vacation_restriction);
}

void refund(std::string_view refund_concept) {
    if (GLO.W_VLR_LIQ >= 0) return;
    if (rt::clip(refund_concept).empty()) {
        O_CREAMG("Devolucion Seguridad Social" + rt::num_text(GLO.W_VLR_LIQ));
        return;
    }
    GLO.W_VLR_LIQ = -GLO.W_VLR_LIQ;
    TBC.TIPO = "1";
    TBC.CONCEPTO = std::string(refund_concept);
}

std::int32_t whole(std::string_view key) {
    // The clamp comes before the cast so that a value beyond 32 bits ends at the limit instead of
    // wrapping.
    return static_cast<std::int32_t>(
        std::clamp<long long>(rt::to_whole(policy::number(key)), INT32_MIN, INT32_MAX));
}

std::uint8_t byte(std::string_view key) {
    // Held to 0 to 255 before the cast: 300 gives 255, and -5 gives 0.
    return static_cast<std::uint8_t>(
        std::clamp<long long>(rt::to_whole(policy::number(key)), 0, 255));
}

}  // namespace contribution
