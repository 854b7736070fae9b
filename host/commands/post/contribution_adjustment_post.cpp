// The contribution adjustment of `nomina post`: the checks, the right, the lock of the
// month's posting of the kind, the window driven in batch mode, and the summary.
#include "host/commands/post/contribution_adjustment_post.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "host/commands/post/post_parts.h"
#include "host/output.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/provision_adjustment/ajusprvcco.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace host {

bool check_contribution_adjustment_options(const ContributionAdjustmentOptions& o,
                                           std::string& why) {
    if (o.year.empty() || o.month.empty()) {
        why = "nomina post contribution-adjustment necesita --anio-contable y --mes-contable";
        return false;
    }
    if (!check_accounting_period(o.year, post_month(o.month), why)) return false;
    if (o.kind != "P" && o.kind != "V") {
        why = "--tipo debe ser P (parafiscales) o V (provisiones): \"" + o.kind + "\"";
        return false;
    }
    return true;
}

int run_contribution_adjustment(const ContributionAdjustmentOptions& o, Output& output) {
    constexpr const char* kKey = "Tosk:AjusPrvCCO";
    PostRun post(output);
    if (const int s = post.check(o, check_contribution_adjustment_options); s != 0) return s;
    std::ostream& out = post.out;
    const std::string year = o.year, month = post_month(o.month);
    if (const int refused = post_refused_without_right(kKey, output); refused != 0) return refused;
    if (const int missing = post_accounting_month_missing(year, month, post.err); missing != 0)
        return missing;
    // The adjustment replaces lines the month's posting of its kind wrote: one of them at a
    // time.
    if (const int s = post.take(kKey, DEMLA::provision_locks(o.kind, year, month)); s != 0) {
        return s;
    }
    post.start();
    post_set_provision_kind(o.kind);
    TOSK::MOD.ANO_A = "";
    TOSK::MOD.MES_M = "";
    // The period typed, "&Generación" pressed and "Salir"; the question of an earlier
    // adjustment takes its continue branch.
    using rt::Act;
    post_drive_window(
        kKey,
        {Act::type("?glo:mes_m", month), Act::type("?glo:ano_a", year), Act::press("?BtnGenerar"),
         Act::press("?Close")},
        [] { TOSK::AJUSPRVCCO(); }, out, {}, true);
    if (const int s = post.storage_failed(); s != 0) return s;
    const TOSK::ContributionAdjustmentRun& run = TOSK::last_contribution_adjustment();
    nlohmann::ordered_json& doc = post.doc;
    doc["tipo"] = o.kind;
    post.accounting_period(year, month);
    out << "Ajuste de " << (o.kind == "P" ? "parafiscales" : "provisiones")
        << " por centro de costo de " << year << "/" << month << "\n";
    if (!run.ran) {
        post.not_run("proceso no realizado: " +
                         (run.refusal.empty() ? std::string("la ventana se cerró sin generar")
                                              : run.refusal),
                     run.refusal);
    }
    post_print_list("Parámetros cargados", "parametros", run.parameters, out, doc);
    post_print_list("Agrupaciones cargadas", "agrupaciones", run.groupings, out, doc);
    post_print_list("Empleados trabajados", "empleados", run.employees, out, doc);
    for (const std::string& r : run.recomputed) out << "  Recalculado " << r << "\n";
    doc["recalculados"] = run.recomputed;
    // A month without an employee who entered and left has nothing to adjust: that is what
    // was done. Otherwise the check that ended the run says why, in words; its trace line
    // stays in the trace file.
    if (run.no_double_lines) {
        out << "Ningún empleado ingresó y se retiró en el mes: no hay aportes de doble línea "
               "que ajustar\n";
    }
    for (const std::string& r : run.reasons) out << r << "\n";
    doc["sin_doble_linea"] = run.no_double_lines;
    doc["traza"] = run.checks;
    for (const std::string& line : DEMLA::contribution_adjustment_counts(run)) out << line << "\n";
    doc["borradas"] = run.deleted;
    doc["escritas"] = run.written;
    return post.finish("Fallas contadas en el ajuste", o.json);
}

}  // namespace host
