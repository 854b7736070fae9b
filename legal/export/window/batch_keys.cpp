// The batch keys a native export is stamped with (its lines, headers and payables carry
// them), the consultation filters of an earlier export, and the count of its rows.
#include <string>
#include <string_view>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/wdum.h"
#include "legal/export/window/batch_words.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

// Stamps the batch keys of a native export into the module's variables and counts the rows that
// already carry them. EXISTE_EXPORTACION resets the counters and then handles either one payroll
// period or, through EXISTE_EXPORTACION_NOMINA, each queued one. For each, set_keys writes the
// keys and count_batch reads them back from TOSK::MOD to build its filters and queries, so
// set_keys must run first. After a loop over several periods the module holds the keys of the last
// one. batch_detail_words turns a stored detail back into words.
WindowOutcome& window_outcome();

namespace {

// What a payroll batch's detail starts with (set_keys below): the export's program, the
// batch's table and its key's own "MCN", before the accounting year and month.
constexpr std::string_view kPayrollBatchDetail = "demla:ExpMCNMCNMCN";

std::string lit(std::string_view v) {
    return FNSQLFMT(std::string(v));
}

// The day of the day filter in two digits, blank without a day.
std::string day_suffix() {
    // Day 5 gives 05. Zero, a negative number or a blank adds nothing to the voucher key.
    const long day = static_cast<long>(rt::to_number(TOSK::MOD.DIAFILTRO.clip()));
    if (day <= 0) return {};
    std::string two = std::to_string(day);
    return two.size() < 2 ? "0" + two : two;
}

// A count of the work table's first row; false when the statement failed (the process
// stops with the error code and the driver's message).
bool count_of(const std::string& sql, double& into) {
    if (!WDUM.send_sql(sql)) {
        rt::stop(std::to_string(rt::error_code()) + " " + rt::driver_message());
        return false;
    }
    // The count is added to what the caller already has, which lets one variable gather several
    // queries or periods. Without a row it stays unchanged.
    if (WDUM.next()) into += rt::to_number(WDUM.C1.clip());
    rt::clear_error();
    return true;
}

}  // namespace

std::string batch_detail_words(const std::string& detail) {
    const std::string_view d = detail;
    const std::size_t at = kPayrollBatchDetail.size();
    // The fixed start takes 18 characters, so the year stands at offset 18 and the month at 22:
    // demla:ExpMCNMCNMCN202612 and whatever follows reads as month 12 of 2026. The length is
    // checked before the cuts, since substr throws when it starts past the end.
    if (d.substr(0, at) != kPayrollBatchDetail || d.size() < at + 6) return detail;
    const std::string_view year = d.substr(at, 4), month = d.substr(at + 4, 2);
    for (char c : std::string(year) + std::string(month))
        if (c < '0' || c > '9') return detail;
    return "Nómina exportada, mes contable " + rt::month_words(year, month);
}

void WinPlanoMcn::set_keys(const std::string& year, const std::string& month,
                           const std::string& period, const std::string& type,
                           const std::string& klass, bool per_period) {
    // The four keys are built from the same parts but cut to different widths. per_period changes
    // only two of them: the voucher key then leaves out the payroll type and class, and the
    // identity takes them in capitals.
    const std::string vouchers = TOSK::MOD.COMPROBANTE.clip() + TOSK::MOD.CBANTE.clip();
    const std::string up_type = rt::upper(rt::clip(type)), up_class = rt::upper(rt::clip(klass));
    TOSK::MOD.TABLA_LOTE = "MCN";
    // One rule for the batch key in the check, the export and the removal: no day.
    TOSK::MOD.CNSTABLA =
        rt::fit_at_most("MCN" + TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() + rt::clip(year) +
                            rt::clip(month) + rt::clip(period) + up_type + up_class + vouchers,
                        40);
    TOSK::MOD.LLAVE_CBTE =
        rt::fit_at_most(per_period ? vouchers + day_suffix()
                                   : vouchers + rt::upper(GLO.TIPO_NOM.clip()) +
                                         rt::upper(GLO.CLASE_NOM.clip()) + day_suffix(),
                        20);
    // At most 12 + 3 + 40 = 55 characters, so the batch key is never cut here. batch_detail_words
    // relies on this order of parts.
    TOSK::MOD.DETALLE_LOTE = rt::fit_at_most(
        "demla:ExpMCN" + TOSK::MOD.TABLA_LOTE.clip() + TOSK::MOD.CNSTABLA.clip(), 80);
    TOSK::MOD.IDENT_LOTE =
        rt::fit_at_most(GLO.CIAUSR.clip() + TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() +
                            rt::clip(year) + rt::clip(month) + rt::clip(period) +
                            (per_period ? up_type + up_class : rt::clip(type) + rt::clip(klass)),
                        255);
    WindowOutcome& o = window_outcome();
    o.table_code = TOSK::MOD.TABLA_LOTE.clip();
    o.batch_key = TOSK::MOD.CNSTABLA.clip();
    o.voucher_key = TOSK::MOD.LLAVE_CBTE.clip();
    o.batch_description = TOSK::MOD.DETALLE_LOTE.clip();
    o.batch_identity = TOSK::MOD.IDENT_LOTE.clip();
}

void WinPlanoMcn::EXISTE_EXPORTACION() {
    // count_batch only adds to these totals, so they must start from zero at each check.
    FCTPAGADAS = 0;
    EXISTEEXP = 0;
    CONTEOEXP = 0;
    if (TOSK::MOD.NOMINA == 1) {
        EXISTE_EXPORTACION_NOMINA();
    } else {
        if (rt::upper(rt::clip(EXPORTAR)) == "NOMINA") {
            // With this classification HASTA holds type and class joined, two characters each:
            // NOEM gives NO and EM. They must be set before set_keys reads them.
            GLO.TIPO_NOM = rt::sub(TOSK::MOD.HASTA.str(), 1, 2);
            GLO.CLASE_NOM = rt::sub(TOSK::MOD.HASTA.str(), 3, 2);
        }
        set_keys(GLO.ANO.str(), GLO.MES.str(), GLO.PRD.str(), GLO.TIPO_NOM.str(),
                 GLO.CLASE_NOM.str(), false);
        // The keys are already stamped at this point; only the queries are skipped.
        if (NATIVA == 0) return;
        count_batch();
    }
    if (CONTEOEXP > 0) EXISTEEXP = 1;
    WindowOutcome& o = window_outcome();
    o.earlier_count = CONTEOEXP;
    o.paid_payables = FCTPAGADAS;
}

void WinPlanoMcn::EXISTE_EXPORTACION_NOMINA() {
    long n = 0;
    for (const QcnEntry& e : GLO.QCN.entries()) {
        if (++n % 100 == 0) rt::yield_events();
        set_keys(e.ANO.str(), e.MES.str(), e.PERIODO.str(), e.TIPO_NOM.str(), e.CLASE_NOM.str(),
                 true);
        // Outside a native export the loop ends after stamping the first entry's keys.
        if (NATIVA == 0) return;
        count_batch();
    }
}

// The lines and payables of the current keys, added to the count.
void WinPlanoMcn::count_batch() {
    rt::OpenedHere wdum(WDUM);
    const std::string company = lit(GLO.CIAUSR.clip());
    const bool by_date = rt::upper(rt::clip(CHQPorFecha)) == "S";
    // By date, the year and month conditions are dropped from both the filter and the query; the
    // batch detail or key still identifies the rows.
    if (by_date) {
        TOSK::MOD.FILTRO_MCP =
            "COMPANIA = " + company + " AND " + "DETALLE = " + lit(TOSK::MOD.DETALLE_LOTE.clip());
    } else {
        TOSK::MOD.FILTRO_MCP = "COMPANIA = " + company + " AND " +
                               "ANO = " + lit(TOSK::MOD.ANO_A.clip()) + " AND " +
                               "MES = " + lit(TOSK::MOD.MES_M.clip()) + " AND " +
                               "DETALLE = " + lit(TOSK::MOD.DETALLE_LOTE.clip());
    }
    std::string sql = "Select count(*) from MCH WHERE MCH.COMPANIA = " + company;
    if (!by_date) {
        sql += std::string(" AND ") + "MCH.ANO = " + lit(TOSK::MOD.ANO_A.clip()) + " AND " +
               "MCH.MES = " + lit(TOSK::MOD.MES_M.clip());
    }
    sql += std::string(" AND ") + "MCH.PROGRAMA = " + lit("demla:ExpMCN") + " AND " +
           "MCH.TABLA = " + lit(TOSK::MOD.TABLA_LOTE.clip()) + " AND " +
           "MCH.CNSTABLA = " + lit(TOSK::MOD.CNSTABLA.clip());
    // One variable takes both counts: 3 rows of MCH and 2 of FCT add 5 to CONTEOEXP. If either
    // query fails, the method returns before adding anything for this period.
    double count = 0;
    if (!count_of(sql, count)) return;
    TOSK::MOD.FILTRO_FCT = "COMPANIA = " + company + " AND " + "CLASE = " + lit("P") + " AND " +
                           "IDAFILIADO = " + lit(TOSK::MOD.IDENT_LOTE.clip()) + " AND " +
                           "EMPLEADO = " + lit(TOSK::MOD.LLAVE_CBTE.clip());
    const std::string fct =
        "Select count(*) from FCT WHERE  FCT.IDAFILIADO = " + lit(TOSK::MOD.IDENT_LOTE.clip()) +
        " AND " + " FCT.EMPLEADO = " + lit(TOSK::MOD.LLAVE_CBTE.clip());
    if (!count_of(fct, count)) return;
    CONTEOEXP += static_cast<std::int32_t>(count);
    CUENTA_FCT_PAGADAS();
}

void WinPlanoMcn::CUENTA_FCT_PAGADAS() {
    if (NATIVA != 1) return;
    rt::OpenedHere wdum(WDUM);
    const std::string sql =
        "Select count(*) from FCT WHERE  FCT.IDAFILIADO = " + lit(TOSK::MOD.IDENT_LOTE.clip()) +
        " AND " + " FCT.EMPLEADO = " + lit(TOSK::MOD.LLAVE_CBTE.clip()) + " AND " +
        " FCT.ACUM_PAG > 0";
    // The total is passed straight in, so paid payables add up over all the periods of the loop.
    count_of(sql, FCTPAGADAS);
}

}  // namespace DEMLA
