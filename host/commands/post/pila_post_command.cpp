// The posting of the integrated return of `nomina post pila`: the options checked, the
// return found, the lock held on it, the run as the web host asks it, and its summary.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "host/checks.h"
#include "host/commands/post/post_command.h"
#include "host/commands/post/post_parts.h"
#include "host/output.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

namespace {

constexpr const char* kPilaPostCommandKey = "demla:WicContMUA";

bool digits(const std::string& s, std::size_t n) {
    return s.size() == n && all_digits(s);
}

}  // namespace

bool check_pila_post_options(const PilaPostOptions& o, std::string& why) {
    auto month_ok = [](const std::string& m) {
        const std::string t = post_month(m);
        return digits(t, 2) && t >= "01" && t <= "12";
    };
    if (!digits(o.year, 4) || !month_ok(o.month)) {
        why = "--anio-contable AAAA y --mes-contable MM (01 a 12) son obligatorios";
        return false;
    }
    if (!digits(o.pila_year, 4) || !month_ok(o.pila_month)) {
        why = "--anio AAAA y --mes MM (01 a 12) del PILA son obligatorios";
        return false;
    }
    if (rt::trim(o.voucher).empty() || rt::trim(o.voucher).size() > 12 ||
        rt::trim(o.parafiscal_voucher).empty() || rt::trim(o.parafiscal_voucher).size() > 12) {
        why = "--comprobante y --comprobante-parafiscales son obligatorios (hasta 12 caracteres)";
        return false;
    }
    if (!o.payroll_period.empty() &&
        (!digits(o.payroll_period, 2) || !(o.payroll_period > std::string("00")))) {
        why = "--periodo-nomina NN (01 a 99)";
        return false;
    }
    if (o.administrator.size() > 6) {
        why = "--administradora tiene más de 6 caracteres";
        return false;
    }
    if (o.classification.size() != o.range_from.size() ||
        o.classification.size() != o.range_to.size()) {
        why = "cada --clasificacion va con su --codigo-desde y su --codigo-hasta";
        return false;
    }
    return true;
}

int run_post_pila(const PilaPostOptions& o, Output& output) {
    PostRun post(output);
    if (const int s = post.check(o, check_pila_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year, month = post_month(o.month), pila_year = o.pila_year,
                      pila_month = post_month(o.pila_month);
    const std::string voucher = rt::trim(o.voucher), prf = rt::trim(o.parafiscal_voucher);
    if (const int s = post_voucher_missing(voucher, err); s != 0) return s;
    if (const int s = post_voucher_missing(prf, err); s != 0) return s;
    if (const int s = post_accounting_month_missing(year, month, err); s != 0) return s;
    // The return: the one named, or the month's initial return still open.
    long cnscat = o.cnscat;
    {
        rt::OpenedHere cat(CAT);
        const std::string sql =
            cnscat > 0 ? "SELECT * FROM CAT WHERE CAT.CNSCAT = " + std::to_string(cnscat)
                       : "SELECT * FROM CAT WHERE CAT.ESTADO = " + FNSQLFMT(" ") +
                             " AND CAT.ANO = " + FNSQLFMT(pila_year) +
                             " AND CAT.MES = " + FNSQLFMT(pila_month) +
                             " AND CAT.TIPO_PLANILLA = " + FNSQLFMT("I");
        if (!CAT.send_sql(sql)) return post_storage(err);
        if (!CAT.next() || CAT.ANO.clip() != pila_year || CAT.MES.clip() != pila_month) {
            if (rt::storage_failed()) return post_storage(err);
            err << "nomina: no hay planilla " << (cnscat > 0 ? std::to_string(cnscat) + " " : "")
                << "del PILA de " << pila_year << "/" << pila_month
                << (cnscat > 0 ? "" : " (inicial y abierta)") << "\n";
            return 2;
        }
        cnscat = CAT.CNSCAT;
    }
    DEMLA::clear_pila_classification();
    for (std::size_t i = 0; i < o.classification.size(); ++i) {
        if (!DEMLA::add_pila_classification(o.classification[i], o.range_from[i], o.range_to[i])) {
            DEMLA::clear_pila_classification();
            err << "nomina: clasificación desconocida en las líneas del PILA: "
                << o.classification[i] << "\n";
            return 2;
        }
    }
    if (const int refused = post_refused_without_right(kPilaPostCommandKey, output); refused != 0) {
        DEMLA::clear_pila_classification();
        return refused;
    }
    // One posting of a return and accounting period at a time.
    if (const int s =
            post.take(kPilaPostCommandKey, DEMLA::pila_posting_locks(year, month, cnscat));
        s != 0) {
        DEMLA::clear_pila_classification();
        return s;
    }
    post.start();
    DEMLA::set_pila_administrator(o.administrator);
    DEMLA::WICCONTMUA(DEMLA::pila_argument(
        year, month, pila_year, pila_month, voucher, prf, o.payroll_period, o.rule_filter,
        rt::sub(o.administrator, 1, 2), !o.classification.empty(), cnscat));
    if (const int s = post.storage_failed(); s != 0) return s;
    const DEMLA::PilaPosting& run = DEMLA::last_pila_posting();
    nlohmann::ordered_json& doc = post.doc;
    post.accounting_period(year, month);
    doc["planilla"] = cnscat;
    out << "Contabilización del PILA " << pila_year << "/" << pila_month << " (planilla " << cnscat
        << ") en " << year << "/" << month << "\n";
    if (!run.refusal.empty()) {
        err << "nomina: proceso no realizado:" << run.refusal << "\n";
        doc["rechazo"] = run.refusal;
    }
    for (const std::string& line : DEMLA::pila_posting_lines(run, true)) out << line << "\n";
    doc["deshecho"] = run.rolled_back;
    doc["lineas_borradas"] = run.deleted;
    doc["lineas"] = run.written;
    nlohmann::ordered_json vouchers = nlohmann::ordered_json::array();
    for (const auto& v : run.vouchers) {
        vouchers.push_back({{"comprobante", v.voucher},
                            {"lineas", v.lines},
                            {"debitos", v.debits},
                            {"creditos", v.credits},
                            {"diferencia", rt::round_to(v.debits - v.credits, 0.01)}});
    }
    doc["comprobantes"] = vouchers;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& e : run.entries) {
        // The document only for --json: a large company's month would be held twice.
        if (!o.json) continue;
        entries.push_back({{"empleado", e.employee},
                           {"servicio", e.service},
                           {"administradora", e.administrator},
                           {"lineas", e.lines},
                           {"debitos", e.debits},
                           {"creditos", e.credits}});
    }
    doc["empleados"] = entries;
    doc["lineas_parafiscales"] = run.parafiscal;
    doc["lineas_cuenta_corriente"] = run.current_account;
    doc["avisos"] = run.notices;
    return post.finish("Fallas contadas", o.json);
}

}  // namespace host
