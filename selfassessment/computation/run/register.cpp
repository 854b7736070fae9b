// The month's register of novelties kept from the office's records before the run computes
// its records: the employees of the run's selection, the form of the month, the setting that
// turns it off.
#include <set>
#include <string>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/ese.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "selfassessment/computation/run/run.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/month_novelties.h"

namespace selfassessment_run {

namespace {

std::string up_register(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

void Run::register_from_records() {
    // The normal form of the month: a correction form declares what the office types for it.
    if (up_register(CAT.TIPO_PLANILLA.str()) != "I") return;
    const std::string on =
        LEERVSV("Autol:NovDesdeRegistros", 0,
                "Novedades de seguridad social desde los registros de la nomina (S/N)",
                "Alfanumerica", "S");
    if (up_register(on) == "N") return;
    const std::string scope = up_register(QIRNA::MOD.TIPO_LIQ.str());
    std::set<std::string> employees;
    bool everyone = false;
    if (beneficiary()) {
        for (const QIRNA::QlaEntry& q : QIRNA::MOD.QLA.entries())
            employees.insert(up_register(q.EMPLEADO.str()));
    } else if (scope == "TODOS") {
        everyone = !filtered();
        employees = queued;
    } else {
        // A scope of entities or branches: the employees affiliated on its rows.
        rt::OpenedHere ese(ESE);
        for (const QIRNA::QlaEntry& q : QIRNA::MOD.QLA.entries()) {
            FILTRADO = "SELECT * FROM ESE WHERE ESE.EMP_SS = " + FNSQLFMT(q.EMP_SS.str()) +
                       " AND ESE.SUCURSAL = " + FNSQLFMT(q.SUCURSAL.str()) +
                       " AND ESE.SERVICIO = " + FNSQLFMT(q.SERVICIO.str());
            if (ERROR_SQL(ESE.send_sql(FILTRADO))) return;
            while (ESE.next()) {
                const std::string e = up_register(ESE.EMPLEADO.str());
                if (!filtered() || in_queue(e)) employees.insert(e);
            }
            if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
        }
    }
    QIRNA::KeptRegister kept;
    {
        rt::Transaction tx(rt::thread_connection(), rt::Transaction::Begin::AtFirstWrite);
        FILTRADO = "NOVEDADES DE LOS REGISTROS " + GLO.ANO.clip() + GLO.MES.clip();
        if (!QIRNA::keep_month_register(CAT.F_INI, CAT.F_FIN, QIRNA::MOD.CNSCAT, employees,
                                        everyone, kept)) {
            ERROR_SQL(false);
            return;
        }
        if (!tx.commit()) {
            ERROR_SQL(false);
            return;
        }
    }
    QIRNA::MOD.run.kept_register = true;
    QIRNA::MOD.run.register_rows = kept;
    trace(" Novedades de los registros: empleados " + rt::num_text(kept.employees) + " novedades " +
          rt::num_text(kept.novelties) + " escritas " + rt::num_text(kept.added) + " sin cambios " +
          rt::num_text(kept.unchanged) + " quitadas " + rt::num_text(kept.removed) +
          " ya declaradas por la oficina " + rt::num_text(kept.typed));
}

}  // namespace selfassessment_run
