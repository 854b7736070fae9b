// The yearly legal values by year and service (minimum wage, transport subsidy, tax value
// unit).
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/esso.h"
#include "data/tables/vsy.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

std::string LEERESSO_P(std::string_view year, std::string_view service, std::uint8_t warn,
                       std::uint8_t) {
    rt::OpenedHere esso(ESSO);
    const std::string ano = rt::clip(year);
    const std::string servicio = rt::clip(service);
    std::string statement = "SELECT ESSO.CNS FROM ESSO  WHERE  ESSO.ANO = " + FNSQLFMT(ano) +
                            " AND " + " ESSO.SERVICIO = " + FNSQLFMT(servicio);
    if (!ESSO.send_sql(statement)) short_stop();
    std::int32_t id = ESSO.next() ? ESSO.CNS : 0;
    ESSO.CNS = id;
    if (ESSO.get(ESSO.ESSOLLAVE0)) {
        if (rt::upper(servicio) == "SALARIOS") {
            VSY.SAL_MIN_LEGA = ESSO.VALOR1;
            VSY.SAL_MIN_EMPR = ESSO.VALOR2;
            VSY.SAL_MIN_CONV = ESSO.VALOR3;
        }
        return rt::fit_at_most(rt::num_text(ESSO.VALOR1), 20);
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
