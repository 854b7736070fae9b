// The export of `nomina export`: the options checked, the accounting period, the policy and
// the voucher read, the export window's globals set as it leaves them for an unattended
// run, the run lock of the company's export held, the export driver called and its summary.
#include "host/commands/export/export_command.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/run_lock.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/plt.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "host/checks.h"
#include "host/choice_words.h"
#include "host/help.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "legal/export/expmcn.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/ledgers/ax/exporter.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/psl/exporter.h"
#include "legal/posting/kernel.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

namespace {

// --libro psl: the PSL ledger's movement table, native mode 6.
bool psl_ledger(const ExportOptions& o) {
    // Trimmed and lower-cased before comparing, so " PSL " is taken too. The option check and the
    // run both ask this function, which keeps them agreed on which value means this ledger.
    return rt::lower(rt::trim(o.ledger)) == "psl";
}

// One key serves three uses in run_export: the right asked of O_VERIFI, the process name left in
// WEP.PROCESO, and the name under which the run lock is taken.
const char* const kExportCommandKey = data::command_right("export");

bool all_digits_export_command(const std::string& s) {
    // An empty text is not a number here. Callers with an optional value therefore test for empty
    // first, or a left-out option would be refused.
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The day of an AAAA-MM-DD date; 0 when it is none (2026-02-30 is none).
rt::Date closing_date_of(const std::string& text) {
    // Length and both dashes are checked first, so the substr calls below stay within the text and
    // the pieces are exactly 4, 2 and 2 characters long.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return rt::Date();
    const std::string y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!all_digits_export_command(y) || !all_digits_export_command(m) ||
        !all_digits_export_command(d))
        return rt::Date();
    // std::stoi throws on text that is no number or is too large; neither can happen with pieces
    // of two or four digits already checked.
    const int year = std::stoi(y), month = std::stoi(m), day = std::stoi(d);
    // The day has no upper bound here, because the month's length is checked by the round trip
    // below. A year before 1801 counts as no date.
    if (month < 1 || month > 12 || day < 1 || year < 1801) return rt::Date();
    const rt::Date date = rt::make_date(month, day, year);
    // Reading month and day back finds days the month lacks: for 2026-04-31 the date made cannot
    // give back both 4 and 31, so the empty date is returned. Callers compare with rt::Date() to
    // see the refusal.
    if (rt::month_of(date) != month || rt::day_of(date) != day) return rt::Date();
    return date;
}

std::string two_export_command(const std::string& m) {
    // Only a single character is padded: "7" becomes "07", while "12" and an empty text come back
    // unchanged. The calendar tables are then read with the padded month.
    return m.size() == 1 ? "0" + m : m;
}

int storage_export_command(std::ostream& err) {
    // The text comes from the runtime's current error state, not from an argument, so call this
    // straight after the operation that failed. It returns the exit status 5, which lets callers
    // write it as their return.
    err << "nomina: error de almacenamiento: " << rt::error_text() << " " << rt::driver_message()
        << "\n";
    return 5;
}

// The file name of a policy's document path (either kind of slash).
std::string file_name_of(const std::string& path) {
    // "docs\\out/pol.txt" gives "pol.txt", and a path without slashes is returned whole. A path
    // ending in a slash gives an empty name, which bare_file_name refuses later.
    const auto at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The range kinds the window knows, as it writes them; each taken also as the office writes
// it ("Área", "Centro de costo", "Ubicación").
std::string range_kind(const std::string& kind) {
    const std::string plain = host::without_accents(rt::trim(kind));
    // This spelling needs its own test because the list below holds the kind without "de". "Centro
    // de costo" and "Centro Costo" both end as "Centro Costo".
    if (host::same_word(plain, "Centro de costo")) return "Centro Costo";
    for (const char* k : {"Area", "Departamento", "Centro Costo", "Ubicacion", "Grupo", "Subgrupo",
                          "Nomina", "Nivel", "Producto", "Division"}) {
        // The window's own spelling is returned, not the user's, so "área" comes back as "Area".
        // An empty result means an unknown kind: the option check refuses it, and run_export sees
        // it only when no range was given.
        if (rt::upper_equals(plain, rt::upper(k))) return k;
    }
    return {};
}

// The policy codes of --politica, in their order.
std::vector<std::string> policy_codes(const std::string& list) {
    std::vector<std::string> codes;
    std::string code;
    for (char c : list) {
        // Empty pieces are kept, not skipped: "A, B,,C" gives "A", "B", "" and "C". That is how
        // the option check can refuse a doubled comma.
        if (c == ',') {
            codes.push_back(rt::trim(code));
            code.clear();
        } else {
            code += c;
        }
    }
    // The last piece has no comma after it, so it is added here. Even an empty list thus gives one
    // empty code, and run_export can take codes.front() without testing the size.
    codes.push_back(rt::trim(code));
    return codes;
}

// What a native export wrote and sent.
void report_native(const DEMLA::ExportOutcome& run, std::ostream& out, nlohmann::ordered_json& doc,
                   bool json) {
    // The same figures go to two places: text for the screen and keys of the JSON document. In the
    // JSON the amounts are numbers rounded to cents, on the screen they are text from money().
    nlohmann::ordered_json vouchers = nlohmann::ordered_json::array();
    for (const auto& v : run.vouchers) {
        out << "Comprobante " << v.type << " " << v.number << ": " << v.lines << " líneas, débitos "
            << money(v.debits) << ", créditos " << money(v.credits) << "\n";
        vouchers.push_back({{"comprobante", v.type},
                            {"documento", v.number},
                            {"lote", v.batch},
                            {"lineas", v.lines},
                            {"debitos", rt::round_to(v.debits, 0.01)},
                            {"creditos", rt::round_to(v.credits, 0.01)}});
    }
    doc["comprobantes"] = vouchers;
    out << "Cuentas por pagar: " << run.payables << ", cuotas: " << run.instalments << "\n";
    doc["cuentas_por_pagar"] = run.payables;
    doc["cuotas"] = run.instalments;
    // Each call listed (the JSON's list, the screen with --mostrar-traza) only when the run
    // kept them all; the count and the failures follow in any case.
    nlohmann::ordered_json calls = nlohmann::ordered_json::array();
    // The two outputs are chosen separately inside the loop, so a run with both the trace and the
    // JSON fills both. With neither, the list stays empty but the key "llamadas" is still written.
    if (host::verbose_run() || json) {
        for (const auto& c : run.calls) {
            if (host::verbose_run())
                out << "  " << rt::trim(c.statement) << ": "
                    << (c.error.empty() ? "correcto" : c.error) << "\n";
            if (json)
                calls.push_back({{"procedimiento", c.procedure},
                                 {"llamada", rt::trim(c.statement)},
                                 {"error", c.error}});
        }
    }
    doc["llamadas"] = std::move(calls);
    out << "Procedimientos llamados: " << run.calls_made << ", fallidos: " << run.calls_failed
        << "\n";
    // This loop does not depend on the trace or the JSON, so a failed call is named on a plain run
    // as well. With the trace on, such a call appears twice on the screen.
    for (const auto& c : run.calls) {
        if (!c.error.empty()) out << "  Falló " << c.procedure << ": " << c.error << "\n";
    }
    if (!run.exporter_message.empty()) {
        out << "Exportador: " << run.exporter_message << " (" << run.exporter_state << ")\n";
    }
    // Written even when the exporter left no message, so a reader of the JSON finds the key with
    // empty texts; only the screen line is left out.
    doc["exportador"] = {{"mensaje", run.exporter_message}, {"estado", run.exporter_state}};
    if (!run.end_text.empty()) out << run.end_text << "\n";
    doc["fin"] = run.end_text;
}

// A ledger table's rows before and after the run, on the screen and among the JSON's rows.
void report_table_rows(std::ostream& out, nlohmann::ordered_json& rows, const std::string& table,
                       long before, long after) {
    // A negative count on either side makes the difference 0 instead of a false figure: 120 before
    // and 150 after give 30, but -1 before and 150 after give 0. The counts themselves are still
    // shown as they came.
    const long written = before >= 0 && after >= 0 ? after - before : 0;
    out << "  Filas de " << table << ": " << before << " antes, " << after << " después ("
        << written << " de la corrida)\n";
    rows.push_back(
        {{"tabla", table}, {"antes", before}, {"despues", after}, {"de_la_corrida", written}});
}

// What the outside ledger's exporter did, after the native batch.
void report_ledger(std::ostream& out, nlohmann::ordered_json& doc) {
    // The outcome is read from the exporter's own last result, not passed in, so this must run
    // after the export and before another one replaces it. The PSL and AX reports work the same
    // way.
    const gp::GpOutcome& g = gp::last_gp_outcome();
    out << "Contabilidad externa por versiones, versión " << g.version << "\n";
    out << "  Conexión de la compañía: " << g.company_text << "\n";
    out << "  Conexión del sistema: " << g.system_text << "\n";
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [table, counts] : g.rows)
        report_table_rows(out, rows, table, counts.first, counts.second);
    out << "  Cuentas del PUC creadas: " << g.puc_created << ", actualizadas: " << g.puc_updated
        << "\n";
    // The export's trace lines stay in the trace file (--mostrar-traza shows them).
    out << "  Resultado: " << g.message << " (" << g.state << ")\n";
    if (!g.received.empty()) out << "  Lo que recibió la contabilidad externa:\n";
    for (const std::string& line : g.received) out << "    " << line << "\n";
    doc["libro"] = {{"libro", "gp"},
                    {"version", g.version},
                    {"conexion_compania", g.company_text},
                    {"conexion_sistema", g.system_text},
                    {"filas", rows},
                    {"puc_creadas", g.puc_created},
                    {"puc_actualizadas", g.puc_updated},
                    {"trazas", g.always_lines},
                    {"recibido", g.received},
                    {"mensaje", g.message},
                    {"estado", g.state}};
}

// The PSL ledger's export: its table's rows and the run's outcome.
void report_psl(std::ostream& out, nlohmann::ordered_json& doc) {
    const psl::PslOutcome& p = psl::last_psl_outcome();
    out << "Contabilidad externa por movimientos\n";
    out << "  Conexión: " << p.connection << "\n";
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // A negative count before the run leaves the table out altogether, so "filas" is then an empty
    // array, not a row with odd counts.
    if (p.rows_before >= 0)
        report_table_rows(out, rows, "CO_MOVIMENTRA", p.rows_before, p.rows_after);
    out << "  Resultado: " << p.message << " (" << p.state << ")\n";
    doc["libro"] = {{"libro", "psl"},
                    {"conexion", p.connection},
                    {"filas", rows},
                    {"mensaje", p.message},
                    {"estado", p.state}};
}

// The AX ledger's export: the procedure used, the rows of its tables, the numbers drawn from the
// sequences and the outcome. The numbers share one screen line, which is dropped when none were
// drawn, while the JSON keeps "numeros" in either case.
void report_ax_ledger(std::ostream& out, nlohmann::ordered_json& doc) {
    const ax::AxOutcome& a = ax::last_ax_outcome();
    out << "Contabilidad externa por diarios (" << a.procedure << ")\n";
    out << "  Conexión: " << a.connection << "\n";
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [table, counts] : a.rows)
        report_table_rows(out, rows, table, counts.first, counts.second);
    if (!a.drawn.empty()) {
        out << "  Números tomados de las secuencias:";
        for (const std::string& n : a.drawn) out << " " << n;
        out << "\n";
    }
    out << "  Resultado: " << a.message << " (" << a.state << ")\n";
    doc["libro"] = {{"libro", "ax"},    {"procedimiento", a.procedure}, {"conexion", a.connection},
                    {"filas", rows},    {"numeros", a.drawn},           {"mensaje", a.message},
                    {"estado", a.state}};
}

}  // namespace

// Tells whether a name can be joined to the export folder without leaving it. It serves --archivo
// and also the name taken from the policy's document path; in that second case run_export ignores
// the text in why, which speaks of the option, and writes its own.
bool bare_file_name(const std::string& name, std::string& why) {
    // Two dots are refused anywhere in the name, so "a..b.txt" fails as well as "..". The clip
    // test catches a name made only of blanks.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos ||
        rt::clip(name).empty()) {
        why = "--archivo debe ser solo un nombre de archivo, sin carpetas ni \"..\": \"" + name +
              "\"";
        return false;
    }
    // fit_at_most gives back the text cut to the limit, so a result that differs from the input
    // means the input was too long. The other width checks in this file use the same comparison.
    if (rt::fit_at_most(name, 200) != name) {
        why = "--archivo tiene más de 200 caracteres";
        return false;
    }
    return true;
}

// Checks the options alone, before run_export reads the policy, the period or the vouchers. It
// stops at the first broken rule and leaves that rule's text in why, so the order of the checks
// decides which message the user sees when several are broken.
bool check_export_options(const ExportOptions& o, std::string& why) {
    if (!o.year.empty() && (o.year.size() != 4 || !all_digits_export_command(o.year))) {
        why = "--anio-contable debe ser un año de cuatro cifras: \"" + o.year + "\"";
        return false;
    }
    if (!o.month.empty()) {
        // A month that is not all digits becomes 0 and falls into the same range refusal as "13",
        // so one message covers both cases. "7" and "07" both pass.
        const long m =
            all_digits_export_command(o.month) ? static_cast<long>(rt::to_number(o.month)) : 0;
        if (m < 1 || m > 12) {
            why = "--mes-contable debe ser un mes de 1 a 12: \"" + o.month + "\"";
            return false;
        }
    }
    if (!o.consult.empty() && o.consult != "movimiento" && o.consult != "comprobantes" &&
        o.consult != "compromisos") {
        why = "--consultar debe ser movimiento, comprobantes o compromisos: \"" + o.consult + "\"";
        return false;
    }
    // One message covers two mistakes: a reference day without a consultation, and a text that is
    // no real date.
    if (!o.reference_day.empty() &&
        (o.consult.empty() || closing_date_of(o.reference_day) == rt::Date())) {
        why = "--fecha va con --consultar y es una fecha AAAA-MM-DD: \"" + o.reference_day + "\"";
        return false;
    }
    if (!o.consult.empty() && (o.remove || !o.ledger.empty())) {
        why = "--consultar solo muestra una consulta: no va con --extraer ni con --libro";
        return false;
    }
    // A consultation may go without a policy; an export and a removal may not.
    if (rt::trim(o.policy).empty() && o.consult.empty()) {
        why = "--politica es obligatoria: el código de la política de exportación";
        return false;
    }
    if (!o.file.empty() && !bare_file_name(o.file, why)) return false;
    if (rt::fit_at_most(o.batch1, 15) != o.batch1 || rt::fit_at_most(o.batch2, 15) != o.batch2) {
        why = "--lote-contable y --lote-cxp tienen a lo sumo 15 caracteres";
        return false;
    }
    if (!o.range.empty() && range_kind(o.range).empty()) {
        why =
            "--rango debe ser Área, Departamento, \"Centro de costo\", Ubicación, Grupo, "
            "Subgrupo, Nómina, Nivel, Producto o División: \"" +
            o.range + "\"";
        return false;
    }
    if (!o.range.empty() && rt::trim(o.from).empty()) {
        why = "--rango " + o.range + " necesita --desde (y --hasta, por omisión el mismo)";
        return false;
    }
    if (o.range.empty() && (!o.from.empty() || !o.to.empty())) {
        why = "--desde y --hasta van con --rango";
        return false;
    }
    if (!o.day.empty()) {
        // The length is tested before the number is read, so "031" counts as 0 and is refused
        // although its value would be in range.
        const long d = all_digits_export_command(o.day) && o.day.size() <= 2
                           ? static_cast<long>(rt::to_number(o.day))
                           : 0;
        if (d < 1 || d > 31) {
            why = "--dia debe ser un día de 1 a 31: \"" + o.day + "\"";
            return false;
        }
    }
    // Nine digits at most keep the value at 999999999 or below, which still fits a 32-bit integer.
    if (!o.category.empty() && (!all_digits_export_command(o.category) || o.category.size() > 9)) {
        why = "--categoria debe ser un número: \"" + o.category + "\"";
        return false;
    }
    if (o.confirm && !o.remove) {
        why = "--confirmar va con --extraer";
        return false;
    }
    // One row for each option whose only rule is its width. The rows hold pointers to the strings
    // of o, so nothing is copied and the table is valid only while o lives. A new option of this
    // sort needs just one more row.
    struct Width {
        const std::string* value;
        std::size_t width;
        const char* option;
    };
    for (const Width& w :
         {Width{&o.voucher, 20, "--comprobante"}, Width{&o.voucher_to, 20, "--comprobante-hasta"},
          Width{&o.from, 20, "--desde"}, Width{&o.to, 20, "--hasta"},
          Width{&o.payment_form, 16, "--forma-pago"},
          Width{&o.assigned_voucher, 12, "--comprobante-asignado"},
          Width{&o.description, 100, "--descripcion"},
          Width{&o.screen_field, 20, "--campo-pantalla"}}) {
        if (rt::fit_at_most(*w.value, w.width) != *w.value) {
            why = std::string(w.option) + " tiene a lo sumo " + std::to_string(w.width) +
                  " caracteres";
            return false;
        }
    }
    // An empty policy must skip policy_codes, which would return one empty code and so refuse a
    // consultation that needs none. For a list, "A,,B" is refused here because of its empty middle
    // code.
    for (const std::string& code :
         o.policy.empty() ? std::vector<std::string>{} : policy_codes(o.policy)) {
        if (code.empty() || rt::fit_at_most(code, 8) != code) {
            why =
                "--politica lleva códigos de política de hasta 8 caracteres separados por "
                "comas: \"" +
                o.policy + "\"";
            return false;
        }
    }
    const std::string book = rt::lower(rt::trim(o.ledger));
    const bool to_psl = psl_ledger(o);
    // This comes before the general rule on the version below, so that a version given with one of
    // these two ledgers gets a message naming that ledger.
    if ((to_psl || book == "ax") && !o.ledger_version.empty()) {
        why = "--version-gp va con --libro \"Por versiones\", no con --libro \"" +
              written_value(book) + "\"";
        return false;
    }
    if (!o.ledger.empty() && !to_psl && book != "gp" && book != "ax") {
        why =
            "--libro solo admite \"Por versiones\" (la contabilidad externa por versiones de "
            "sus tablas), \"Por diarios\" (sus tablas de diarios) o \"Por movimientos\" (su "
            "tabla de movimientos): \"" +
            o.ledger + "\"";
        return false;
    }
    gp::Version v{};
    if (book == "gp" && o.ledger_version.empty()) {
        why =
            "--libro \"Por versiones\" requiere --version-gp (8, 9, 10, 10A, 10B, 10R2, 13 "
            "o 18)";
        return false;
    }
    if (!o.ledger_version.empty() && book != "gp") {
        why = "--version-gp va con --libro \"Por versiones\"";
        return false;
    }
    // Only the versioned ledger reaches this test with a version, since the checks above refused
    // the other combinations. The value found is dropped here; run_export looks the name up again.
    if (!o.ledger_version.empty() && !gp::version_named(o.ledger_version, v)) {
        why =
            "--version-gp debe ser 8, 9, 10, 10A, 10B, 10R2, 13 o 18: \"" + o.ledger_version + "\"";
        return false;
    }
    if (!o.closing_date.empty() && closing_date_of(o.closing_date) == rt::Date()) {
        why = "--fecha-cierre debe ser una fecha AAAA-MM-DD: \"" + o.closing_date + "\"";
        return false;
    }
    return true;
}

// Returns 0 when all went well, 1 when the run was refused or counted failures, 2 when options,
// rights or data are refused before it, 4 when the lock is not had and 5 when storage fails. A
// consultation returns its own status. Most choices reach the export through global buffers, so
// the steps below depend on their order.
int run_export(const ExportOptions& o, Output& output) {
    std::ostream& out = output.text();
    std::ostream& err = output.err();
    std::string why;
    if (!check_export_options(o, why)) {
        err << "nomina: " << why << "\n";
        return 2;
    }
    const std::string folder = o.folder.empty() ? std::string(".") : o.folder;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        err << "nomina: la carpeta " << folder << " no existe\n";
        return 2;
    }
    const std::string year = o.year.empty() ? GLO.ANO.clip() : o.year;
    const std::string month = two_export_command(o.month.empty() ? GLO.MES.clip() : o.month);
    // The right is asked for before the tables are opened, so a user without it learns nothing
    // about which periods, vouchers or policies exist.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kExportCommandKey)) {
        err << "nomina: " << host::missing_rights_text({kExportCommandKey}) << "\n";
        return 2;
    }
    WEP.PROCESO = kExportCommandKey;
    const std::string company = GLO.CIAUSR.clip();
    const std::vector<std::string> codes = policy_codes(o.policy);
    const std::string code = codes.front();
    rt::OpenedHere cbt(CBT), cpc(CPC), plt(PLT), cpr(CPR);
    // The accounting period, left in its buffer for the export.
    CPC.clear();
    CPC.COMPANIA = company;
    CPC.ANO = year;
    CPC.MES = month;
    // A failed read means either a missing row or a storage error. storage_failed() tells them
    // apart, giving status 2 for the first and 5 for the second; the other table reads here follow
    // the same pattern.
    if (!CPC.get(CPC.CPCLLAVE)) {
        if (rt::storage_failed()) return storage_export_command(err);
        err << "nomina: el periodo contable " << year << "/" << month
            << " no está en el calendario contable de " << company << "\n";
        return 2;
    }
    for (const std::string* v : {&o.voucher, &o.voucher_to}) {
        if (v->empty()) continue;
        CBT.clear();
        CBT.COMPANIA = company;
        CBT.COMPROBANTE = rt::trim(*v);
        if (!CBT.get(CBT.CBTLLAVE)) {
            if (rt::storage_failed()) return storage_export_command(err);
            err << "nomina: el comprobante " << rt::trim(*v) << " no existe en los comprobantes de "
                << company << "\n";
            return 2;
        }
    }
    // Every policy named must be an export of the movement; the first is the run's.
    const bool consulting = !o.consult.empty();  // a consultation needs no policy
    // The codes are read backwards so that the first one is read last and its row stays in the PLT
    // buffer. With "A,B,C" the reads go C, B, A, and the order, break, document path and
    // description used below are those of A. A forward loop would take them from C.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        if (consulting && it->empty()) continue;
        PLT.clear();
        PLT.POLITICA = *it;
        const bool found = PLT.get(PLT.PLTLLAVE);
        if (!found && rt::storage_failed()) return storage_export_command(err);
        if (!found || !rt::upper_equals(PLT.PRIMARIO.clip(), "MCN") ||
            !rt::upper_equals(PLT.TIPO.clip(), "EXPORTACION")) {
            err << "nomina: Política no definida " << *it
                << ": la base de datos no tiene esa política de exportación del movimiento "
                   "contable\n";
            return 2;
        }
    }
    // The order and break are demanded only when a single policy is named. With a list, or in a
    // consultation, this step does not look at them.
    if (codes.size() == 1 && !consulting) {
        if (PLT.ORDEN.clip().empty()) {
            err << "nomina: Orden no Definido en Politica " << code << "\n";
            return 2;
        }
        if (PLT.ROMPIMIENTO.clip().empty()) {
            err << "nomina: Rompimiento no Definido en Politica " << code << "\n";
            return 2;
        }
    }
    TOSK::MOD.COMPROBANTE = rt::trim(o.voucher);
    // The outside ledger's run: native mode 2 into the base tables, the version given; the
    // stored parameters of these are neither read nor changed.
    DEMLA::run_settings().clear();
    const bool ledger = !o.ledger.empty();
    const bool ax_book = ledger && rt::lower(rt::trim(o.ledger)) == "ax";
    if (ax_book) {
        // The AX ledger's exporter is native mode 5, the PSL ledger's mode 6.
        DEMLA::run_settings() = {{"Tosk:NativaMCH", "5"}};
    } else if (ledger && psl_ledger(o)) {
        DEMLA::run_settings() = {{"Tosk:NativaMCH", "6"}};
    } else if (ledger) {
        gp::Version v{};
        // The result is not tested again because the option check has already accepted this name.
        // The profile's own name is passed on, not the text the user typed.
        gp::version_named(o.ledger_version, v);
        DEMLA::run_settings() = {
            {"Tosk:NativaMCH", "2"}, {"Tosk:Sologenera", "4"}, {"Tosk:VerGP", gp::profile(v).name}};
    }
    // Its destructor clears the settings on each return from here on, early refusals included, so
    // a later run in the process does not inherit this ledger's mode.
    struct ClearGiven {
        ~ClearGiven() { DEMLA::run_settings().clear(); }
    } clear_given;
    // The run keeps every procedure call only for the JSON's list or the screen's.
    DEMLA::keep_every_call() = o.json || host::verbose_run();
    // Puts the flag back to true on leaving, whatever this run chose, so the narrowed list of
    // calls does not outlast it.
    struct KeepCalls {
        ~KeepCalls() { DEMLA::keep_every_call() = true; }
    } keep_calls;
    const int mode = DEMLA::native_mode();
    const std::string name = o.file.empty() ? file_name_of(PLT.PTHDOC.clip()) : o.file;
    // A usable name from the policy matters only to an export in mode 0 without --archivo. A
    // native run, a removal and a consultation go on even if the policy gives none, and a name
    // from --archivo was checked with the options.
    if (mode == 0 && o.file.empty() && !o.remove && !consulting && !bare_file_name(name, why)) {
        err << "nomina: la política " << code << " no da un nombre de archivo (PTHDOC \""
            << PLT.PTHDOC.clip() << "\"); indíquelo con --archivo\n";
        return 2;
    }
    const std::string path = folder + "/" + name;
    const std::string description = PLT.DESCRIPCION.clip();

    // The payroll periods: the one of the period options, or every period of the month.
    GLO.QCN.free();
    if (o.by_payroll) {
        if (o.period_given) {
            CPR.clear();
            CPR.TIPO_NOM = o.payroll_type;
            CPR.CLASE_NOM = o.payroll_class;
            CPR.ANO = o.payroll_year;
            CPR.MES = two_export_command(o.payroll_month);
            CPR.PERIODO = o.payroll_period;
            if (!CPR.get(CPR.CPRLLAVE)) {
                if (rt::storage_failed()) return storage_export_command(err);
                err << "nomina: "
                    << payroll_period_missing(o.payroll_type, o.payroll_class, o.payroll_year,
                                              o.payroll_month, o.payroll_period)
                    << "\n";
                return 2;
            }
            // The call takes no argument: it works from the calendar row just read into the CPR
            // buffer, so no other read of that table may come between.
            posting::add_period_from_calendar();
        } else if (!posting::register_month_periods(year, month)) {
            return storage_export_command(err);
        }
        // The month may have no payroll periods at all. Stopping here keeps an export by payroll
        // from starting with an empty list.
        if (GLO.QCN.records() == 0) {
            err << "nomina: el mes contable " << year << "/" << month
                << " no tiene periodos de nómina\n";
            return 2;
        }
    }

    // One export of the company at a time; a removal of its batch holds the same lock. The
    // payroll whose posted lines it reads is held for reading, as its window holds it.
    data::WriterLocks lock;
    std::string refusal;
    std::vector<data::LockAsk> asks = DEMLA::export_locks(company);
    // A removal asks only for the company's export locks. An export adds the payroll ones, limited
    // to the listed periods when it goes by payroll; otherwise the empty vector is passed along
    // with the year and month.
    if (!o.remove) {
        for (data::LockAsk& ask : DEMLA::export_payroll_locks(
                 year, month, o.by_payroll ? GLO.QCN.entries() : std::vector<QcnEntry>{}))
            asks.push_back(std::move(ask));
    }
    // A consultation takes no lock and is treated as if it had it, so it can run beside an export.
    const auto outcome =
        consulting ? data::WriterLocks::Outcome::Taken
                   : DEMLA::take_process_locks(lock, kExportCommandKey, asks,
                                               "EXPORTACION NO REALIZADA", refusal, false);
    if (outcome != data::WriterLocks::Outcome::Taken) {
        err << "nomina: EXPORTACION NO REALIZADA: " << refusal << "\n";
        // Status 5 needs both a failed attempt and a storage error. Any other case, such as a lock
        // held by someone else, gives 4.
        return outcome == data::WriterLocks::Outcome::Failed && rt::storage_failed() ? 5 : 4;
    }

    // The window's choices, as the web host leaves them for its unattended run.
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    TOSK::MOD.COMPROB_H = rt::trim(o.voucher_to);
    TOSK::MOD.DIAFILTRO = o.day;
    TOSK::MOD.DESDE = rt::trim(o.from);
    // Without --hasta the range ends where it starts: --desde 0100 alone gives 0100 to 0100.
    TOSK::MOD.HASTA = rt::trim(o.to.empty() ? o.from : o.to);
    TOSK::MOD.FORMAPAGO = rt::trim(o.payment_form);
    TOSK::MOD.CBANTE = rt::trim(o.assigned_voucher);
    TOSK::MOD.OUPUT = path;
    TOSK::MOD.BORRA = "S";
    TOSK::MOD.NOMINA = o.by_payroll ? 1 : 0;
    TOSK::MOD.LOTE1 = o.batch1;
    TOSK::MOD.LOTE2 = o.batch2;
    TOSK::MOD.F_CIERRECT = o.closing_date.empty() ? rt::Date() : closing_date_of(o.closing_date);
    if (GLO.USUARIO.clip().empty()) GLO.USUARIO = WEP.USUARIO.clip();
    // The company the run's heading names, as the other runs of the month name it.
    if (GLO.EMPRESA.blank()) GLO.EMPRESA = GLO.CIAUSR.str();
    const std::string kind = range_kind(o.range);
    bool too_long = false;
    const std::string base = DEMLA::export_base_filter(kind, rt::trim(o.payment_form), too_long);
    if (too_long) {
        err << "nomina: el filtro de la exportación tiene más de " << DEMLA::kFilterWidth
            << " caracteres\n";
        return 2;
    }
    if (!o.description.empty()) TOSK::MOD.DESC_EXP = o.description;
    GLO.FILTRADO = base;
    std::string listed;
    // The list is rebuilt from the trimmed codes, so "A , B" is handed on as "A,B".
    for (const std::string& c : codes) listed += (listed.empty() ? "" : ",") + c;
    WEP.FILTRADO = listed;
    // Several choices travel twice: in the module's fields set above and in this argument, whose
    // text goes to the consultation, the removal or the export. A change to the year, range or
    // voucher has to be made in both places.
    DEMLA::WindowArgument a;
    a.ano = year;
    a.mes = month;
    a.nomina = o.by_payroll ? "1" : "0";
    a.cbante = rt::trim(o.assigned_voucher);
    a.exportar = kind.empty() ? std::string("Periodo Contable") : kind;
    a.desde = TOSK::MOD.DESDE.clip();
    a.hasta = TOSK::MOD.HASTA.clip();
    a.comprobante = rt::trim(o.voucher);
    a.comprobante_h = rt::trim(o.voucher_to);
    a.campo_p_1 = o.screen_field;
    // The category goes as a pair, a flag and a value: without the option the flag is "0" and the
    // value empty.
    a.mnjcat = o.category.empty() ? "0" : "1";
    a.cnscat = o.category;
    a.web = std::to_string(WEP.ID_WEB);

    if (consulting) return print_export_consultation(o, a.text(), output);
    // The counter runs on over the whole process, so it is noted just before the run and only the
    // difference is reported: 3 before and 5 after mean 2 failures.
    const long failures_before = rt::failure_count();
    if (o.remove) {
        DEMLA::remove_earlier_export(a.text(), o.confirm);
    } else {
        DEMLA::WINPLANOMCN(a.text());
    }
    if (rt::storage_failed()) return storage_export_command(err);
    const DEMLA::WindowOutcome& w = DEMLA::last_window();

    nlohmann::ordered_json doc;
    out << "Política " << code << ": " << description << "\n";
    out << "Periodo contable " << year << "/" << month;
    if (!o.voucher.empty()) out << ", comprobante " << rt::trim(o.voucher);
    out << "\n";
    doc["politica"] = code;
    doc["politicas"] = codes;
    doc["descripcion"] = description;
    doc["ano_contable"] = year;
    doc["mes_contable"] = month;
    doc["comprobante"] = rt::trim(o.voucher);
    doc["filtro"] = base;
    // The window's heading as the office reads it: the day of the run, its user and company
    // (the period is the line above); its other lines as the window shows them.
    bool headed = false;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test. One
    // matching line is enough to print the heading.
    for (const std::string& line : w.lines)
        headed |= rt::trim(line).rfind("Para la Exportacion ", 0) == 0;
    if (headed)
        out << "Exportación hecha el " << rt::format_date(rt::today(), "@D6") << " por el usuario "
            << GLO.USUARIO.clip() << ", compañía " << GLO.EMPRESA.clip() << "\n";
    // The window's other lines are its trace lines: they stay in the trace file (what went
    // wrong is its refusal, said once below).
    doc["ventana"] = w.lines;
    // An export in mode 0 skips this block, so its JSON has no "lote" key at all; readers must
    // allow for that.
    if (mode != 0 || o.remove) {
        out << "Lote " << w.batch_key << " (" << w.batch_description << "), identidad "
            << w.batch_identity << ", llave del comprobante " << w.voucher_key << "\n";
        out << "Exportación anterior: " << w.earlier_count << " filas (líneas y cuentas por "
            << "pagar), " << rt::num_text(w.paid_payables) << " cuentas por pagar con abonos\n";
        doc["lote"] = {{"tabla", w.table_code},
                       {"llave", w.batch_key},
                       {"descripcion", w.batch_description},
                       {"identidad", w.batch_identity},
                       {"llave_comprobante", w.voucher_key},
                       {"anterior", w.earlier_count},
                       {"con_abonos", w.paid_payables}};
    }
    int status = 0;
    if (o.remove) {
        if (!w.removal_asked || w.earlier_count == 0) {
            out << "No hay exportación anterior de esas llaves: nada que borrar\n";
        }
        // Each call listed with --mostrar-traza (and in the JSON), as the export's own.
        nlohmann::ordered_json calls = nlohmann::ordered_json::array();
        long failed_calls = 0;
        for (const auto& c : w.calls) {
            if (host::verbose_run())
                out << "  " << c.statement << ": " << (c.error.empty() ? "correcto" : c.error)
                    << "\n";
            // Failures are counted over the full list of calls, whether or not the trace prints
            // them, so the total below is the same in both cases.
            if (!c.error.empty()) ++failed_calls;
            calls.push_back(
                {{"procedimiento", c.procedure}, {"llamada", c.statement}, {"error", c.error}});
        }
        if (!w.calls.empty())
            out << "Procedimientos de borrado llamados: " << w.calls.size()
                << ", fallidos: " << failed_calls << "\n";
        doc["llamadas"] = calls;
        // The screen gives the counts only when the removal took place. The JSON carries them
        // either way, and "hecho" tells the two cases apart.
        if (w.removed) {
            out << "Borrado: " << w.removed_lines << " líneas de comprobante, " << w.removed_headers
                << " comprobantes, " << w.removed_payables << " cuentas por pagar, "
                << w.removed_instalments << " cuotas\n";
        }
        doc["borrado"] = {{"hecho", w.removed},
                          {"lineas", w.removed_lines},
                          {"comprobantes", w.removed_headers},
                          {"cuentas_por_pagar", w.removed_payables},
                          {"cuotas", w.removed_instalments}};
        if (!w.refusal.empty()) err << "nomina: " << w.refusal << "\n";
    } else if (!w.exported) {
        err << "nomina: exportación no realizada: " << w.refusal << "\n";
        doc["generada"] = false;
    } else {
        const DEMLA::ExportOutcome& run = DEMLA::last_export();
        // Its trace lines stay in the trace file (--mostrar-traza shows them).
        doc["trazas"] = run.always_lines;
        doc["problemas"] = run.problems;  // the failures in words, as the screen says them
        if (!run.refusal.empty()) {
            err << "nomina: exportación no realizada: " << run.refusal << "\n";
            // The refusal does not end the function: the files, totals and ledger result are still
            // reported and the JSON is still written, and this status makes the exit 1 at the end.
            status = 1;
        }
        nlohmann::ordered_json files = nlohmann::ordered_json::array();
        for (const DEMLA::ExportedFile& f : run.files)
            files.push_back({{"archivo", f.name}, {"lineas", f.lines}});
        doc["archivos"] = files;
        for (const std::string& line : DEMLA::export_summary(run)) out << line << "\n";
        doc["debitos"] = rt::round_to(run.debits, 0.01);
        doc["creditos"] = rt::round_to(run.credits, 0.01);
        const bool native = run.mode != 0;
        if (native) report_native(run, out, doc, o.json);
        if (ax_book) {
            report_ax_ledger(out, doc);
        } else if (ledger) {
            psl_ledger(o) ? report_psl(out, doc) : report_ledger(out, doc);
        }
        // The proof of a result differs by mode: a native run must have made at least one voucher,
        // a file run must have written at least one line. The mode is taken from the run's own
        // outcome.
        const bool generated = native ? !run.vouchers.empty() : run.lines > 0;
        if (!generated) out << "Exportación no generada\n";
        doc["generada"] = generated;
    }
    const long failures = rt::failure_count() - failures_before;
    // A failure is named in the summary's words above; its trace lines stay in the trace file
    // (--mostrar-traza shows them).
    out << "Fallas contadas en la exportación: " << failures << "\n";
    doc["fallas"] = failures;
    // Written once, here, because the branches above are still adding keys until this point.
    if (o.json) output.document(doc);
    // Released only after the report, so the lock covers the run and the telling of its results.
    // The early returns above rely on the object going out of scope.
    lock.release();
    // Without an outside ledger this falls through to the versioned one's state, which does no
    // harm because the next line asks first whether a ledger was given.
    const std::string& ledger_state = ax_book         ? ax::last_ax_outcome().state
                                      : psl_ledger(o) ? psl::last_psl_outcome().state
                                                      : gp::last_gp_outcome().state;
    // Case does not matter, but any state other than OK counts as failed, an empty one included.
    const bool ledger_failed = ledger && rt::upper(ledger_state) != "OK";
    // Each of the four causes alone gives 1: counted failures, a refusal by the window, a refusal
    // by the run, or a ledger that did not end well. An export that generated nothing is not a
    // failure by itself.
    return failures > 0 || !w.refusal.empty() || status != 0 || ledger_failed ? 1 : 0;
}

}  // namespace host
