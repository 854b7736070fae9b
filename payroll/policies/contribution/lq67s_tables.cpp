// The contribution table of the concept beyond its own: the pension law's table from its
// first month for the enrolments under it, and an additional table for the employees hired
// on or after a limit date.
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

void Lq67s::TABLA_LEY2381() {
    TabCEntry& concept_entry = GLO.TAB_C.buffer;
    if (debugging())
        debug(" TABLA_LEY2381 AplicaLey2381 " + TBC.APLICALEY2381.clip() + " TablaLey2381 " +
              TBC.TABLALEY2381.clip() + " QESE:MNJACAI " + enrolment.MNJACAI.clip() + " GLO:ANO " +
              GLO.ANO.clip() + " GLO:MES " + GLO.MES.clip() + " LOC:TABLA " + LOC.TABLA.clip() +
              " PeriodoLey2381 " + TBC.PERIODOLEY2381.clip());
    if (TBC.APLICALEY2381.clip() != "S") return;
    if (TBC.TABLALEY2381.blank()) return;
    // Only the enrolment the check found: without one the concept keeps its table.
    if (enrolment.MNJACAI.clip() != "1") return;
    if (TBC.PERIODOLEY2381.blank()) return;
    if (GLO.ANO.clip() + GLO.MES.clip() < TBC.PERIODOLEY2381.clip()) return;
    concept_entry.TABLA = TBC.TABLALEY2381.clip();
    if (debugging()) debug(" NUEVA TBC:TABLA " + concept_entry.TABLA.clip());
}

void Lq67s::VERANTIG_() {
    read_param(TBC.TBL_ADIC, "Tbl_Adic");
    if (TBC.TBL_ADIC.blank()) return;
    read_param(TBC.FLIMITE, "Flimite");
    if (TBC.FLIMITE < 1) return;
    if (EMP.F_ANTIGUEDAD.day_number() < TBC.FLIMITE) return;
    TBC.TABLASS = TBC.TBL_ADIC.clip();
    GLO.TAB_C.buffer.TABLA = TBC.TBL_ADIC.clip();
    // Written whatever the trace setting.
    trace_line("Fecha de Antiguedad posterior a: " +
               rt::format_date(rt::Date::from_day_number(TBC.FLIMITE), "@D6") + " Tbl_Adic = " +
               TBC.TBL_ADIC.clip() + " Tbc:Concepto = " + GLO.TAB_C.buffer.CONCEPTO.clip());
}

}  // namespace contribution
