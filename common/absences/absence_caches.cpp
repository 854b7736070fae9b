// The caches of one employee's absences and incapacities (MEM.QLAPE, MEM.QLINE).
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/ine.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/failure_names.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string day_literal(rt::Date d) {
    return FNSQLFMT(rt::format_date(d, "@D12"));
}

// Loads the rows of `statement` into `cache`, or the marker entry when there are none; a read
// that fails is named as the `unread` rows that could not be read.
template <class Record, class TableT, class Traced>
void load(rt::Queue<Record>& cache, TableT& table, const std::string& statement, bool debug,
          std::string_view filter_label, Traced traced_row, const std::string& none_line,
          std::string_view unread) {
    const rt::FailureNamed named("no se pudieron leer " + std::string(unread));
    cache.free();
    long rows = 0;
    long pacing = 0;
    rt::OpenedHere here(table);
    if (debug) trace_line(std::string(filter_label) + statement);
    if (!table.send_sql(statement)) {
        web_aware_sql_failure(statement);
    } else {
        if (debug) trace_line(statement);
        while (table.next()) {
            if (!is_web_host() && ++pacing >= 500) {
                rt::yield_events();
                pacing = 0;
            }
            cache.buffer = Record{};
            cache.buffer = table.record();
            cache.add();
            ++rows;
            if (debug) traced_row(rows);
        }
    }
    if (rows == 0) {
        cache.buffer = Record{};
        cache.buffer.EMPLEADO = std::string(kNoRowsMarker);
        cache.add();
        if (debug) trace_line(none_line);
    }
}

}  // namespace

void O_CARGARAPE(rt::Date from, rt::Date to, std::string_view employee, std::uint8_t debug) {
    // The last day of an absence is its first day plus one day per hours-per-day of its
    // payroll type, less one: written as one DATEADD so that every engine compares dates.
    const std::string statement =
        " SELECT * FROM APE,EMP,TNM  WHERE  (APE.EMPLEADO = EMP.EMPLEADO  AND EMP.TIPO_NOM = "
        "TNM.TIPO_NOM) AND  APE.EMPLEADO = " +
        FNSQLFMT(employee) + " AND " + " APE.F_INI  <=  " + day_literal(to) + " AND " +
        " DATEADD(dd,CEILING(APE.HORAS/TNM.HRS_DIA) - 1,APE.F_INI) >= " + day_literal(from);
    const std::string emp = rt::clip(employee);
    load(
        MEM.QLAPE, APE, statement, debug != 0, " CARGAR_APE FILTRO SQL ",
        [&](long n) {
            trace_line(" ADD MEM:QLAPE IN:EMPLEADO " + emp + " APE:F_INI " + trace_date(APE.F_INI) +
                       " APE:HORAS " + rt::num_text(APE.HORAS) + " QLAPE:EMPLEADO " +
                       MEM.QLAPE.buffer.EMPLEADO + " NREG# " + rt::num_text(n));
        },
        " EMPLEADO  " + emp + " para este filtro " + statement + " no se cargaron AUSENCIAS",
        "las ausencias del periodo");
}

void O_CARGARINE(rt::Date from, rt::Date to, std::string_view employee, std::uint8_t debug) {
    const std::string statement =
        " SELECT *  FROM INE  WHERE  INE.EMPLEADO = " + FNSQLFMT(employee) + " AND " +
        " INE.F_INI  <= " + day_literal(to) + " AND " + " INE.F_FIN  >= " + day_literal(from);
    const std::string emp = rt::clip(employee);
    load(
        MEM.QLINE, INE, statement, debug != 0, " CARGAR_INE FILTRO SQL ",
        [&](long n) {
            trace_line(" ADD MEM:QLINE INE:EMPLEADO  " + emp + " INE:F_INI " +
                       trace_date(INE.F_INI) + " INE:F_FIN " + trace_date(INE.F_FIN) +
                       " QLINE:EMPLEADO " + MEM.QLINE.buffer.EMPLEADO + " NREG# " +
                       rt::num_text(n));
        },
        " EMPLEADO  " + emp + " para este filtro " + statement + "NO SE CARGARON INCAPACIDADES",
        "las incapacidades del periodo");
}
