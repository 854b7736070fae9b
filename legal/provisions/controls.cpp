// The provision posting's month controls: the payroll periods of a month, the weekly
// control of the periods that cross the month's edges, and the month control per payroll
// type and class.
#include <algorithm>
#include <string>
#include <tuple>

#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "legal/provisions/context.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;
namespace {

// Gives a month the two-digit form the period query compares with, so 3 becomes "03".
std::string two_provisions_controls(long n) {
    return rt::format_number(static_cast<double>(n), "@N02");
}

}  // namespace

// Widens a start and an end over the month's CPR rows of the payroll type and class, keeping the
// period number found at each edge. The rows are read through CPR's own buffer, so a caller that
// still needs its current period must snapshot it first. With no rows, or a failed read,
// month_found stays false, both dates stay blank and both numbers stay 0.
void PrvCcoSm::month_periods(const std::string& year, const std::string& month) {
    FINIMESCPR = FFINMESCPR = rt::Date{};
    first_period = last_period = 0;
    month_found = false;
    const std::string sql =
        "SELECT * FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
        "CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " + "CPR.TIPOPERIODO IN (" +
        FNSQLFMT(" ") + "," + FNSQLFMT("N") + ") AND " + "CPR.ANO = " + FNSQLFMT(year) + " AND " +
        "CPR.MES = " + FNSQLFMT(two_provisions_controls(static_cast<long>(rt::to_number(month)))) +
        "ORDER BY CPR.F_INI";
    dbg(" FILTRADO CPR " + sql);
    rt::OpenedHere c(CPR);
    CPR.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (CPR.next()) {
        // The first row sets both edges whatever its dates: a blank start would otherwise compare
        // as earlier than any real one.
        if (!month_found || CPR.F_INI < FINIMESCPR) {
            FINIMESCPR = CPR.F_INI;
            first_period = static_cast<long>(rt::to_number(CPR.PERIODO.str()));
        }
        if (!month_found || FFINMESCPR < CPR.F_FIN) {
            FFINMESCPR = CPR.F_FIN;
            last_period = static_cast<long>(rt::to_number(CPR.PERIODO.str()));
        }
        month_found = true;
    }
    rt::clear_error();
}

void PrvCcoSm::REVISAR_MES() {
    month_periods(LOC_ANO, LOC_MES);
}

// Measures the month of the period in CPR, then the month before it. Both passes share the same
// result fields, so on return FINIMESCPR, FFINMESCPR, LOC_MES and LOC_ANO describe the earlier
// month, while first_period and last_period are put back to the current one.
void PrvCcoSm::PERIODOS_MES() {
    LOC_MES = two_provisions_controls(static_cast<long>(rt::to_number(CPR.MES.str())));
    LOC_ANO = rt::format_number(rt::to_number(CPR.ANO.str()), "@N04");
    REVISAR_MES();
    const long first = first_period, last = last_period;
    const long m = static_cast<long>(rt::to_number(GLO.MES.str()));
    const long y = static_cast<long>(rt::to_number(GLO.ANO.str()));
    // The calendar edges come from GLO's month and year; when these are out of range, FINIMES and
    // FFINMES keep their former values.
    if (m >= 1 && m <= 12 && y > 1800) {
        FINIMES = rt::make_date(m, 1, y);
        FFINMES = rt::make_date(m, rt::days_in_month(m, y), y);
    }
    // A month without periods is measured by its calendar edges. Both ends count, so the 1st to
    // the 30th gives 30 days.
    if (!month_found) FINIMESCPR = FINIMES;
    if (!FFINMESCPR) FFINMESCPR = FFINMES;
    DIAS_MES = FFINMESCPR - FINIMESCPR + 1;
    // The month before; January's is December of the year before.
    long pm = m - 1, py = y;
    if (pm < 1) {
        pm = 12;
        py = y - 1;
    }
    LOC_MES = two_provisions_controls(pm);
    LOC_ANO = rt::format_number(static_cast<double>(py), "@N04");
    REVISAR_MES();
    DIAS_MESA = month_found ? FFINMESCPR - FINIMESCPR + 1 : 0;
    first_period = first;
    last_period = last;
}

// Only one end is counted: from January 31 to February 3 gives 3. A blank date gives 0, and a span
// that is not positive returns false.
bool PrvCcoSm::CALCULA_DIAS_PROV() {
    DIAS_PROV = FF && FI ? FF - FI : 0;
    return DIAS_PROV > 0;
}

void PrvCcoSm::CONTROL_SEMANAL() {
    ProvEsp = "0";
    DIAS_PROV = 0;
    if (up(opt("Tosk:PRVCtrolSem")) != "S") return;
    // PERIODOS_MES reads other rows into CPR, and the tests below need the period being processed.
    const rt::RecordSnapshot period = CPR.snapshot();
    TPPROV.clear();
    TPMES.clear();
    PERIODOS_MES();
    CPR.restore(period);
    const long number = static_cast<long>(rt::to_number(CPR.PERIODO.str()));
    // Only the month's first and last periods can touch its edges; for the others ProvEsp stays
    // "0". A month with a single period is treated as its last.
    if (number != first_period && number != last_period) return;
    const bool last = number == last_period;
    std::string kind, side;
    // A period running over the edge yields the days outside the month: January 28 to February 3,
    // as January's last, gives 3; January 29 to February 4, as February's first, also gives 3.
    if (rt::month_of(CPR.F_INI) != rt::month_of(CPR.F_FIN)) {
        if (last) {
            FI = FFINMES;
            FF = CPR.F_FIN;
            kind = "2";
            side = "1";
        } else {
            FI = CPR.F_INI;
            FF = FINIMES;
            kind = "2";
            side = "2";
        }
    } else {
        // A period inside one month yields the days left uncovered at the edge: a first period
        // starting on the 3rd gives 2, a last one ending on January 28 gives 3. Meeting the edge
        // exactly leaves nothing to provide.
        if (!last) {
            if (CPR.F_INI == FINIMES) return;
            FI = FINIMES;
            FF = CPR.F_INI;
        } else {
            if (CPR.F_FIN == FFINMES) return;
            FI = CPR.F_FIN;
            FF = FFINMES;
        }
        kind = "1";
        side = "1";
    }
    // The kind and side are published only with a positive number of days, so ProvEsp "1" implies
    // that TPPROV, TPMES and DIAS_PROV are all set.
    if (!CALCULA_DIAS_PROV()) return;
    TPPROV = kind;
    TPMES = side;
    ProvEsp = "1";
    dbg(std::string(kind == "2" ? " FECHA FINAL E INICIAL SON DIFERENTES DIAS_PROV "
                    : !last     ? " FECHA FINAL E INICIAL SON = Y ES EL PRIMER PERIODO DIAS_PROV "
                            : " FECHA FINAL E INICIAL SON = Y ES EL ULTIMO PERIODO DIAS_PROV ") +
        std::to_string(DIAS_PROV) + " LOC:TPPROV " + TPPROV + " LOC:TPMES " + TPMES);
}

// Adds one entry for each payroll type and class; a pair already queued returns before the periods
// are read again.
void PrvCcoSm::CARGA_QNOM() {
    ProvEsp = "0";
    const std::string type = GLO.TIPO_NOM.clip(), klass = GLO.CLASE_NOM.clip();
    for (const MonthNom& n : QNOM) {
        if (n.TIPO_NOM == type && n.CLASE_NOM == klass) return;
    }
    month_periods(GLO.ANO.clip(), GLO.MES.clip());
    MonthNom n{type, klass, FINIMESCPR, FFINMESCPR, 0};
    // Without periods the dates come from CPC and the days are a fixed 30, whatever those dates
    // span; otherwise both ends count, so January 1 to 31 gives 31.
    if (!month_found) {
        n.FECHAINI = CPC.FECHAINI;
        n.FECHAFIN = CPC.FECHAFIN;
        n.DIASLAB = 30;
    } else {
        n.DIASLAB = n.FECHAFIN - n.FECHAINI + 1;
    }
    // Inserting at the upper bound keeps QNOM in type and class order without sorting it again.
    auto at = std::upper_bound(QNOM.begin(), QNOM.end(), n, [](const auto& a, const auto& b) {
        return std::tie(a.TIPO_NOM, a.CLASE_NOM) < std::tie(b.TIPO_NOM, b.CLASE_NOM);
    });
    QNOM.insert(at, n);
}

}  // namespace DEMLA
