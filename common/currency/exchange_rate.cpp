// The exchange rate between two currencies on a date.
#include <cstdlib>

#include "common/bram.h"
#include "common/currency.h"
#include "data/tables/mndc.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

double O_CHGMND(std::string_view origin, rt::Date date, std::string_view destination) {
    rt::OpenedHere mndc(MNDC);
    MNDC.clear();
    MNDC.ORIGEN = rt::clip(origin);
    MNDC.FECHA = date;
    MNDC.DESTINO = rt::clip(destination);
    if (MNDC.get(MNDC.MNDCLLAVE)) return MNDC.TASA;

    const std::string sql = "SELECT * FROM MNDC  WHERE MNDC.ORIGEN = " + FNSQLFMT(origin) +
                            " AND " + " MNDC.DESTINO = " + FNSQLFMT(destination) +
                            " ORDER BY MNDC.FECHA ";
    if (!MNDC.send_sql(sql)) {
        full_sql_stop(sql);
        return 0;
    }
    // Rows come in date order, so of two rows equally near the earlier one is kept.
    long best = 999999;
    double rate = 0;
    while (MNDC.next()) {
        const long distance = std::labs(static_cast<long>(MNDC.FECHA - date));
        if (distance < best) {
            best = distance;
            rate = MNDC.TASA;
        }
    }
    return rate;
}
