// The adjustment posting and the reversal posting of `nomina post`: the checks, the right,
// the locks, the run in the web host's form, and the summary.
#include "host/commands/post/adjustment_posts.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/posting.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/mcn.h"
#include "data/tables/wdum.h"
#include "host/commands/post/post_parts.h"
#include "host/output.h"
#include "legal/adjustments/contaje.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/reversal/contrev.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace host {

bool check_adjustment_post_options(const AdjustmentPostOptions& o, std::string& why) {
    if (o.year.empty() || o.month.empty()) {
        why = "nomina post adjustments necesita --anio-contable y --mes-contable";
        return false;
    }
    if (!check_accounting_period(o.year, post_month(o.month), why)) return false;
    if (rt::trim(o.period).empty()) {
        why = "nomina post adjustments necesita --periodo";
        return false;
    }
    return true;
}

int run_post_adjustments(const AdjustmentPostOptions& o, Output& output) {
    constexpr const char* kKey = "demla:WicContAJE";
    PostRun post(output);
    if (const int s = post.check(o, check_adjustment_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year, month = post_month(o.month);
    GLO.PRD = rt::trim(o.period);
    GLO.MES = post_month(GLO.MES.clip());
    if (const int refused = post_refused_without_right(kKey, output); refused != 0) return refused;
    rt::OpenedHere cpr(CPR), mcn(MCN), wdum(WDUM);
    if (const int missing = post_payroll_period_missing(GLO.PRD.clip(), err); missing != 0)
        return missing;
    if (const int missing = post_accounting_month_missing(year, month, err); missing != 0)
        return missing;
    if (o.payroll_rules && rt::upper(DEMLA::adjustment_payroll_rules_setting()) != "S") {
        err << "nomina: --normal necesita el parámetro CntNormal:AJE en S\n";
        return 2;
    }
    // One adjustment posting of a payroll period into an accounting period at a time.
    const std::string period = post_period_text(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                                GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip());
    if (const int s = post.take(kKey, DEMLA::adjustment_posting_locks(
                                          GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), GLO.ANO.clip(),
                                          GLO.MES.clip(), GLO.PRD.clip(), year, month));
        s != 0) {
        return s;
    }
    post.start();
    if (is_web_host()) {
        DEMLA::WICCONTAJE(DEMLA::adjustment_request(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                                    GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip(),
                                                    o.payroll_rules, year, month));
    } else {
        // --interactive: the window, its periods those of the options, the check box set as
        // asked and "Aceptar" pressed; its question goes to the terminal.
        TOSK::MOD.ANO_A = year;
        TOSK::MOD.MES_M = month;
        const bool ticked = rt::upper(DEMLA::adjustment_payroll_rules_setting()) == "S";
        std::vector<rt::Act> acts;
        if (ticked != o.payroll_rules) acts.push_back(rt::Act::press("?LOC:USANOM"));
        acts.push_back(rt::Act::press("?OkButton"));
        post_drive_window(
            kKey, std::move(acts), [] { DEMLA::WICCONTAJE(""); }, out);
    }
    if (const int s = post.storage_failed(); s != 0) return s;
    const DEMLA::AdjustmentPosting& run = DEMLA::last_adjustment_posting();
    nlohmann::ordered_json& doc = post.doc;
    doc["periodo"] = period;
    post.accounting_period(year, month);
    out << DEMLA::adjustment_posting_heading(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                             GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip(), year,
                                             month)
        << "\n";
    for (const std::string& line : DEMLA::adjustment_posting_lines(run)) out << line << "\n";
    if (const std::string nothing = DEMLA::adjustment_posting_nothing(run); !nothing.empty())
        out << nothing << "\n";
    doc["referencia"] = run.docto_ref;
    doc["estado"] = run.status;
    doc["borradas"] = run.deleted;
    doc["escritas"] = run.written;
    doc["notas"] = run.notes;
    bool balanced = true;
    if (run.ran) {
        const std::string where =
            post_period_lines(year, month, GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                              GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip(), run.docto_ref);
        nlohmann::ordered_json vouchers;
        if (!post_print_vouchers(where, "", out, vouchers, balanced)) return post_storage(err);
        doc["comprobantes"] = vouchers;
        if (!post_print_accounts(where, out, doc)) return post_storage(err);
    }
    return post.finish("Fallas contadas en la contabilización", o.json, balanced);
}

bool check_reversal_post_options(const ReversalPostOptions& o, std::string& why) {
    if (o.year.empty() || o.month.empty()) {
        why = "la reversión necesita --anio-contable y --mes-contable";
        return false;
    }
    if (!check_accounting_period(o.year, post_month(o.month), why)) return false;
    if (rt::trim(o.voucher).empty()) {
        why = "la reversión necesita --comprobante (el de las líneas contabilizadas)";
        return false;
    }
    if (rt::trim(o.final_voucher).empty()) {
        why = "la reversión necesita --comprobante-final (el de las líneas nuevas)";
        return false;
    }
    for (const std::string* v : {&o.voucher, &o.final_voucher}) {
        if (rt::trim(*v).size() > 20) {
            why = "el comprobante " + rt::trim(*v) + " tiene más de 20 caracteres";
            return false;
        }
    }
    return true;
}

int run_post_reversal(const ReversalPostOptions& o, Output& output) {
    constexpr const char* kKey = "demla:WicContRev_Dis_MLQ";
    PostRun post(output);
    if (const int s = post.check(o, check_reversal_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year, month = post_month(o.month);
    const std::string voucher = rt::trim(o.voucher), final_voucher = rt::trim(o.final_voucher);
    if (const int refused = post_refused_without_right(kKey, output); refused != 0) return refused;
    rt::OpenedHere cpr(CPR), mcn(MCN), wdum(WDUM);
    if (const int missing = post_accounting_month_missing(year, month, err); missing != 0)
        return missing;
    for (const std::string& v : {voucher, final_voucher}) {
        if (const int missing = post_voucher_missing(v, err); missing != 0) return missing;
    }
    GLO.QCN.free();
    GLO.QCN.buffer = QcnEntry{};
    if (const int s = post_queue_periods(o.period, year, month, err); s != 0) return s;
    // The reversal reads the payroll posting's lines of the month: it takes the month's
    // posting lock, as the payroll posting does.
    if (const int s = post.take(kKey, DEMLA::reversal_locks(year, month)); s != 0) return s;
    post.start();
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    const std::string request = DEMLA::reversal_request(year, month, voucher, final_voucher);
    if (is_web_host()) {
        DEMLA::WICCONTREV_DIS_MLQ(request);
    } else if (!o.period.empty()) {
        // --interactive with one period: the period queued above, the question on the
        // terminal.
        DEMLA::post_reversal_request(request, {}, false);
    } else {
        // --interactive: the window with the month, both vouchers and "Registro Global",
        // "Aceptar" pressed and then "Salir"; its question goes to the terminal.
        using rt::Act;
        post_drive_window(
            kKey,
            {Act::type("?glo:mes_m", month), Act::type("?glo:ano_a", year),
             Act::type("?loc:comprobante", voucher),
             Act::type("?loc:comprobanteFin", final_voucher), Act::press("?Button6"),
             Act::press("?OkButton"), Act::press("?Cancel")},
            [] { DEMLA::WICCONTREV_DIS_MLQ(""); }, out);
    }
    if (const int s = post.storage_failed(); s != 0) return s;
    const DEMLA::ReversalPosting& run = DEMLA::last_reversal_posting();
    if (!run.ran) {
        err << "nomina: reversión no realizada:" << run.refusal << "\n";
        rt::count_failure();
        return 1;
    }
    nlohmann::ordered_json& doc = post.doc;
    post.accounting_period(year, month);
    doc["comprobante"] = voucher;
    doc["comprobante_final"] = final_voucher;
    out << "Reversión y distribución de la nómina del comprobante " << voucher
        << " en el comprobante " << final_voucher << ", periodo contable " << year << "/" << month
        << "\n";
    bool balanced = true;
    nlohmann::ordered_json periods = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < run.periods.size(); ++i) {
        const DEMLA::PostedPeriod& p = run.periods[i];
        const long reversed = i < run.reversed.size() ? run.reversed[i] : 0;
        const long shares = i < run.shares.size() ? run.shares[i] : 0;
        for (const std::string& line : DEMLA::reversed_period_lines(p, reversed, shares))
            out << line << "\n";
        const std::string where = DEMLA::reversed_period_movement(p, year, month, final_voucher);
        nlohmann::ordered_json vouchers;
        if (!post_print_vouchers(where, "  ", out, vouchers, balanced)) return post_storage(err);
        periods.push_back({{"tipo_nomina", p.type},
                           {"clase_nomina", p.klass},
                           {"ano", p.year},
                           {"mes", p.month},
                           {"periodo", p.period},
                           {"estado", p.status},
                           {"borradas", p.deleted},
                           {"reversion", reversed},
                           {"distribucion", shares},
                           {"notas", p.notes},
                           {"comprobantes", vouchers}});
    }
    doc["periodos"] = periods;
    doc["sin_reversar"] = run.unposted;
    return post.finish("Fallas contadas en la reversión", o.json, balanced);
}

}  // namespace host
