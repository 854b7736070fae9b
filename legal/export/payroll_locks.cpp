// The payroll an accounting export reads, held for reading beside the export's own lock.
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/writer_locks.h"
#include "legal/process_locks.h"
#include "runtime/text.h"

namespace DEMLA {

std::vector<data::LockAsk> export_payroll_locks(const std::string& year, const std::string& month,
                                                const std::vector<QcnEntry>& periods) {
    if (periods.empty()) {
        // The month as the calendar keeps it, of two digits however it was typed.
        const std::string m = rt::trim(month);
        return {data::month_payroll_units(rt::trim(year), m.size() == 1 ? "0" + m : m)};
    }
    std::vector<data::LockAsk> asks;
    for (const QcnEntry& e : periods) {
        asks.push_back(data::employee_units(
            data::reading_scope(data::payroll_scope(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(),
                                                    e.ANO.clip(), e.MES.clip(), e.PERIODO.clip())),
            " EMP.EMPLEADO <> ''"));
    }
    return asks;
}

QcnEntry chosen_payroll_period() {
    QcnEntry e;
    e.TIPO_NOM = GLO.TIPO_NOM.clip();
    e.CLASE_NOM = GLO.CLASE_NOM.clip();
    e.ANO = GLO.ANO.clip();
    e.MES = GLO.MES.clip();
    e.PERIODO = GLO.PRD.clip();
    return e;
}

}  // namespace DEMLA
