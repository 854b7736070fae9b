// Month ends and the end of the employee's last closed normal period.
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "runtime/dates.h"
#include "runtime/table.h"

std::int32_t O_LASTDAY(rt::Date date) {
    long month = rt::month_of(date) + 1;
    long year = rt::year_of(date);
    if (month > 12) {
        month = 1;
        year += 1;
    }
    return static_cast<std::int32_t>(rt::day_of(rt::make_date(month, 1, year) - 1));
}

rt::Date O_PRDULT(rt::Date date) {
    rt::OpenedHere cpr(CPR);
    rt::Date result = date;
    const std::string statement =
        "SELECT * FROM CPR  WHERE CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) + " AND " +
        "CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " + "CPR.TIPOPERIODO IN (" +
        FNSQLFMT(" ") + "," + FNSQLFMT("N") + ") AND " + "CPR.ESTADO <> " + FNSQLFMT(" ") +
        " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (!CPR.send_sql(statement)) short_stop();
    while (CPR.next()) {
        // The last one in period order wins, not the latest end date.
        if (CPR.F_FIN <= date) result = CPR.F_FIN;
    }
    return result;
}
