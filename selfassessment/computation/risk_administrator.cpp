/*
 * Looks for the administrator in three places, stopping at the first that is not blank: the
 * parameters, the given branch, then the branches in order of their code.
 */
#include "selfassessment/computation/risk_administrator.h"

#include <string>

#include "common/sql_literals.h"
#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace QIRNA {

std::string risk_administrator(const std::string& branch) {
    if (!PSS.ARP.blank()) return PSS.ARP.clip();
    rt::OpenedHere suc(SUC);
    const rt::RecordSnapshot kept = SUC.snapshot();
    std::string found;
    const std::string named = rt::clip(branch);
    if (!named.empty() &&
        SUC.send_sql("SELECT * FROM SUC WHERE SUC.SUCURSAL = " + FNSQLFMT(named)) && SUC.next())
        found = SUC.ARP.clip();
    if (found.empty() &&
        SUC.send_sql("SELECT * FROM SUC WHERE SUC.ARP <> '' ORDER BY SUC.SUCURSAL") && SUC.next())
        found = SUC.ARP.clip();
    // A search that found no row leaves its error code set; cleared here, it cannot reach the
    // caller's next check.
    rt::clear_error();
    SUC.restore(kept);
    return found;
}

}  // namespace QIRNA
