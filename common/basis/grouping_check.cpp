// The groupings whose rows name a concept the concept table does not have.
#include <string>
#include <vector>

#include "common/basis.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/table.h"

// Lists one entry per CAD row, repeats included. On false, `rows` may hold those read before the
// failure.
bool groupings_without_concepts(std::vector<GroupingWithoutConcept>& rows) {
    rows.clear();
    rt::OpenedHere w(WDUM);
    if (!WDUM.send_sql("SELECT CAD.AGRUPACION, CAD.CONCEPTO FROM CAD WHERE NOT EXISTS (SELECT 1 "
                       "FROM CPT WHERE CPT.CONCEPTO = CAD.CONCEPTO) ORDER BY CAD.AGRUPACION, "
                       "CAD.CONCEPTO")) {
        return false;
    }
    while (WDUM.next()) rows.push_back({WDUM.C1.clip(), WDUM.C2.clip()});
    // The loop ends on failure as well as at the end of the rows; only the latter is success, and
    // its code is then cleared.
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}
