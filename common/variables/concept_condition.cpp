// The grouping condition of the current concept: whether the employee being computed
// belongs to the concept's worker grouping with the concept's value, or has the labour
// relation or shift the concept names.
#include <string>

#include "common/bram.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct OCondic {
    std::string TURNO;
    std::string REL_LABORAL;

    void LEER_VARIABLES() {
        TURNO = rt::sub(O_VARCPT(TBC.CONCEPTO.str(), "No", "No", "Turno"), 1, 3);
        REL_LABORAL =
            rt::sub(O_VARCPT(TBC.CONCEPTO.str(), "RL", EMP.REL_LABORAL.str(), "Rel_Laboral"), 1, 2);
    }

    bool relation_or_shift() const {
        return (!rt::clip(REL_LABORAL).empty() && rt::equal_text(REL_LABORAL, EMP.REL_LABORAL)) ||
               (!rt::clip(TURNO).empty() && rt::equal_text(TURNO, EMP.TURNO));
    }

    std::int32_t run() {
        rt::OpenedHere ogr(OGR);
        LEER_VARIABLES();
        if (TBC.AGRUP_TRAB.blank()) return 0;
        // An employee may carry several values of one grouping: the condition holds when
        // any of them is the concept's value. The matching row (or the last read) stays
        // in OGR's buffer.
        std::string statement = "SELECT * FROM OGR  WHERE  OGR.OFICIO = " + FNSQLFMT(EMP.EMPLEADO) +
                                " AND " + " OGR.AGRUPACION = " + FNSQLFMT(TBC.AGRUP_TRAB) +
                                " ORDER BY OGR.DATO";
        if (!OGR.send_sql(statement)) {
            full_sql_stop(statement, " OGR ");
            return 0;
        }
        bool member = false;
        while (OGR.next()) {
            member = true;
            if (rt::equal_text(OGR.DATO, TBC.DATO)) return 1;
        }
        if (!member) {
            OGR.clear();
            return 0;
        }
        return relation_or_shift() ? 1 : 0;
    }
};

}  // namespace

std::int32_t O_CONDIC() {
    return OCondic{}.run();
}
