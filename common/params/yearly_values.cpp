// The yearly legal values by year and service (minimum wage, transport subsidy, tax value
// unit).
#include <cstdint>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/esso.h"
#include "data/tables/vsy.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// The values found during the run alive now on this thread's database, with the buffer and
// the error state their reading left: ESSO keeps its reads during a run and no run writes
// it, so a year and service asked again (each day-count allowance and withholding of every
// employee asks) give the same row. A value not found is read again, its warning with it.
struct KeptYearlyValue {
    std::string year, service;  // clipped, as the statement names them
    std::string text;
    rt::BufferCopy buffer;
    rt::ErrorState error;
};
thread_local rt::KeptForRun<std::vector<KeptYearlyValue>> t_kept_yearly;

void put_wages_in_system_record() {
    VSY.SAL_MIN_LEGA = ESSO.VALOR1;
    VSY.SAL_MIN_EMPR = ESSO.VALOR2;
    VSY.SAL_MIN_CONV = ESSO.VALOR3;
}

// The first row of the year and service into ESSO's buffer, its value as plain number text.
bool read_value(const std::string& ano, const std::string& servicio, bool wages,
                std::string& text) {
    rt::OpenedHere esso(ESSO);
    std::string statement = "SELECT ESSO.CNS FROM ESSO  WHERE  ESSO.ANO = " + FNSQLFMT(ano) +
                            " AND " + " ESSO.SERVICIO = " + FNSQLFMT(servicio);
    if (!ESSO.send_sql(statement)) short_stop();
    std::int32_t id = ESSO.next() ? ESSO.CNS : 0;
    ESSO.CNS = id;
    if (!ESSO.get(ESSO.ESSOLLAVE0)) return false;
    if (wages) put_wages_in_system_record();
    text = rt::fit_at_most(rt::num_text(ESSO.VALOR1), 20);
    return true;
}

}  // namespace

std::string LEERESSO_P(std::string_view year, std::string_view service, std::uint8_t warn,
                       std::uint8_t) {
    const std::string ano = rt::clip(year);
    const std::string servicio = rt::clip(service);
    const bool wages = rt::upper(servicio) == "SALARIOS";
    std::vector<KeptYearlyValue>* kept = t_kept_yearly.of_run();
    if (kept) {
        for (const KeptYearlyValue& v : *kept) {
            if (v.year != ano || v.service != servicio) continue;
            ESSO.put_back_buffer(v.buffer);
            if (wages) put_wages_in_system_record();
            rt::set_error(v.error.code, v.error.text, v.error.driver_message);
            return v.text;
        }
    }
    std::string text;
    if (read_value(ano, servicio, wages, text)) {
        // Kept as the table's closing left the buffer and the error state.
        if (kept) {
            KeptYearlyValue& v = kept->emplace_back();
            v.year = ano;
            v.service = servicio;
            v.text = text;
            ESSO.keep_buffer(v.buffer);
            v.error = rt::error_state();
        }
        return text;
    }
    // "-1" rather than empty, so that a caller tells a missing value from a zero one.
    if (warn) {
        const std::string concepto = TBC.CONCEPTO.str();
        if (is_web_host()) {
            trace_line("El parametro " + servicio + " no se encuentra definido para el Año " + ano +
                       " debe Revisar la tabla ESSO " + " En el concepto " + concepto +
                       " Atención Revise ");
        } else {
            rt::set_clipboard(servicio);
            rt::notice("El parametro " + servicio + " | " +
                           " no se encuentra definido para el Año " + ano + " | " +
                           " debe Revisar la tabla ESSO - | " + " En el concepto " + concepto,
                       "Atención Revise ", rt::Icon::Exclamation);
        }
    }
    return "-1";
}
