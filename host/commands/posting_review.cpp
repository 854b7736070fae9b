// nomina posting-review: the vouchers posted to the accounting movement of a month with
// their sums and observation, a voucher's concepts, detail lines and lines in error, the
// concepts without accounts, and the deletion of a voucher's posting.
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/basis.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "legal/review/controls.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/csv_text.h"
#include "runtime/errors.h"
#include "runtime/replacement_file.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace {

using TOSK::review::ControlRow;
using TOSK::review::DetailRow;

// True when `s` is exactly `n` decimal digits: "2026" with 4 passes, "26" and "20a6" do not. The
// cast matters because std::isdigit is undefined for a negative char, which a typed accented
// letter can give.
bool digits_posting_review(const std::string& s, std::size_t n) {
    if (s.size() != n) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Two decimals by the picture, with the padding of its fixed width trimmed. The exported lists use
// it; the JSON rows keep the plain doubles.
std::string number_posting_review(double v) {
    return rt::trim(rt::format_number(v, "@n_18.2"));
}

// The options fill the fields, check() refuses bad combinations, and run() turns the payroll
// options into `restriction_` and hands over to one view: controls, details, without_accounts or
// erase. The views count on what check() accepted and do not test it again. A status of 3 means
// the view worked and found something to correct, apart from the statuses of a failure.
class PostingReview final : public host::Command {
  public:
    PostingReview()
        : Command({"posting-review",
                   host::Stage::Accounting,
                   8,
                   "revisar la contabilización de un mes: cada comprobante con sus débitos, "
                   "créditos, diferencia y observación; con --comprobante sus conceptos, sus "
                   "líneas con error o el detalle de un concepto; los conceptos sin "
                   "contabilización; el borrado de la contabilización de un comprobante",
                   "Tosk:WinMCNctl",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& command) override {
        host::add_accounting_year_option(command, year_, "año contable AAAA")->required();
        host::add_accounting_month_option(command, month_, "mes contable MM")->required();
        command.add_flag("--solo-descuadrados", only_unbalanced_,
                         "solo los comprobantes (o conceptos) descuadrados");
        // Exactly two values are taken, so a non-empty `payroll_` has both the type and the class;
        // run() indexes it without looking at its size.
        command
            .add_option("--nomina", payroll_,
                        "solo la nómina de este tipo y esta clase (los dos códigos)")
            ->expected(2);
        // Likewise three values or none: year, month and period, in that order.
        host::add_period_option(
            command, period_, "solo el periodo de nómina AAAA MM PP de --nomina (del mes contable)")
            ->expected(3);
        command.add_option("--comprobante", voucher_, "el comprobante revisado");
        command.add_flag("--conceptos", concepts_, "los conceptos de --comprobante");
        command.add_flag("--errores", errors_,
                         "las líneas de --comprobante con error: cuenta que no está en el plan "
                         "de cuentas, cuenta que exige tercero y no lo tiene, centro de costo o "
                         "tercero que la compañía no tiene, o descripción con la palabra error");
        command.add_option("--detalle", detail_,
                           "las líneas de --concepto en --comprobante: Normal, Totales o "
                           "Diferencias");
        command.add_option("--concepto", concept_, "el concepto del detalle");
        command.add_flag("--conceptos-sin-cuenta", without_accounts_,
                         "los conceptos con valores de nómina en el mes y sin contabilización");
        command.add_flag("--borrar", delete_,
                         "borrar la contabilización de --comprobante en el mes (y la nómina o "
                         "el periodo dados); solo con --confirmar");
        command.add_flag("--confirmar", confirm_, "confirma el borrado");
        command.add_option("--exportar", export_,
                           "la lista como texto separado por comas en la carpeta actual (solo "
                           "el nombre del archivo)");
        command.add_flag("--json", json_, "el resultado en JSON por la salida estándar");
    }

    // Gives the first reason for refusing, or an empty string when the options hold together. It
    // reads nothing but the options.
    std::string check() const override {
        if (!digits_posting_review(year_, 4)) return "el año contable debe ser AAAA: " + year_;
        // Comparing as text is a range test here because both characters are already known to be
        // digits: "00" sorts before "01" and "13" after "12". A month typed "1" fails on its
        // length.
        if (!digits_posting_review(month_, 2) || month_ < "01" || month_ > "12") {
            return "el mes contable debe ser MM entre 01 y 12: " + month_;
        }
        if (!period_.empty() && payroll_.empty())
            return "--periodo necesita --nomina (tipo y clase)";
        // The payroll period must lie in the accounting month: with 2026 and 12, `--periodo 2026
        // 12 01` compares "202612" with "202612" and passes, while 2026 11 01 is refused.
        if (!period_.empty() && period_[0] + period_[1] != year_ + month_) {
            return "Periodos de Nomina " + period_[0] + " " + period_[1] +
                   " No Concuerdan con Periodo Contable " + year_ + " " + month_;
        }
        if (!detail_.empty()) {
            // The kind is parsed here just to refuse an unknown word; details() parses the same
            // text again for its own use.
            TOSK::review::DetailKind kind{};
            if (!TOSK::review::detail_kind(detail_, kind)) {
                return "el tipo de detalle debe ser Normal, Totales o Diferencias: " + detail_;
            }
            if (concept_.empty()) return "--detalle necesita --concepto";
        }
        // Counts the views asked for. None is valid and gives the list of the month's vouchers;
        // `--errores --borrar` counts 2 and is refused, so run() never has to choose between two.
        const int parts = (concepts_ ? 1 : 0) + (errors_ ? 1 : 0) + (!detail_.empty() ? 1 : 0) +
                          (without_accounts_ ? 1 : 0) + (delete_ ? 1 : 0);
        if (parts > 1) {
            return "solo una de --conceptos, --errores, --detalle, --conceptos-sin-cuenta y "
                   "--borrar";
        }
        // These views work on a single voucher. The concepts without accounts are left out of the
        // test because their search takes the month alone.
        if ((concepts_ || errors_ || !detail_.empty() || delete_) && voucher_.empty()) {
            return "falta --comprobante";
        }
        if (!export_.empty()) {
            // Both separators are refused whatever the platform, and so are "." and "..", which
            // hold no separator but name directories.
            if (export_.find('/') != std::string::npos || export_.find('\\') != std::string::npos ||
                export_ == "." || export_ == "..") {
                return "--exportar toma solo el nombre de un archivo de la carpeta actual: " +
                       export_;
            }
        }
        return {};
    }
    bool json() const override { return json_; }
    std::string example() const override {
        return "nomina posting-review --db empresa.db --anio-contable 2026 --mes-contable 12";
    }

    int run(host::Session& s) override {
        // The further right that the chosen view needs, besides that of the controls window. Null
        // means there is none, as for the plain list of vouchers.
        const char* key = concepts_                     ? "Tosk:WinMCNctlCPT"
                          : errors_ || !detail_.empty() ? "Tosk:WinSlcMCNctl"
                          : without_accounts_           ? "Tosk:SlcCPTsinCCU"
                                                        : nullptr;
        // Both rights are checked before any view runs, and the refusal names the one lacking. The
        // test of `right` skips the null key.
        for (const char* right : {"Tosk:WinMCNctl", key}) {
            if (right && !O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), right)) {
                return s.output.failure(host::missing_rights_text({right}));
            }
        }
        // The period is tested first because check() lets it come only with a payroll, so both are
        // set then: "P" is one period of a payroll, "S" a payroll, "N" no restriction.
        restriction_.mode = !period_.empty() ? "P" : !payroll_.empty() ? "S" : "N";
        if (!payroll_.empty()) {
            restriction_.type = payroll_[0];
            restriction_.klass = payroll_[1];
        }
        if (!period_.empty()) {
            restriction_.year = period_[0];
            restriction_.month = period_[1];
            restriction_.period = period_[2];
        }
        // At most one view is set by now, so the order of these tests decides nothing. controls()
        // takes what is left: the concepts of a voucher or, with no view asked for, the vouchers.
        if (delete_) return erase(s);
        if (without_accounts_) return without_accounts(s);
        if (errors_ || !detail_.empty()) return details(s);
        return controls(s);
    }

  private:
    std::ostream& out(host::Session& s) { return s.output.text(); }

    // The vouchers as the controls window lists them, the batch driver acting: the mode, the
    // payroll and period of the restriction, "Solo Descuadrados ?" and "Iniciar".
    TOSK::review::ControlList vouchers_by_window(host::Session& s) {
        // The list is got by running the window itself with scripted actions. The globals are set
        // before it opens, the failures are compared around it, and the rows are read from what it
        // leaves behind.
        TOSK::review::ControlList l;
        std::vector<rt::Act> acts;
        // Mode "N" adds no action, so the window keeps its own initial choice.
        if (restriction_.mode == "S") acts.push_back(rt::Act::type("?LOC:PORNOM", "Nomina"));
        if (restriction_.mode == "P") {
            acts.push_back(rt::Act::type("?LOC:PORNOM", "Nomina Periodo"));
        }
        if (only_unbalanced_) acts.push_back(rt::Act::type("?LOC:SOLODESC", "1"));
        // The order counts: the options above must be in place before the search starts, and the
        // window is left after it.
        acts.push_back(rt::Act::press("?Button7"));
        acts.push_back(rt::Act::press("?Cancel"));
        TOSK::MOD.ANO_A = year_;
        TOSK::MOD.MES_M = month_;
        // These are written in every mode. Without a restriction the values are empty, which
        // replaces whatever the globals held before.
        GLO.TIPO_NOM = restriction_.type;
        GLO.CLASE_NOM = restriction_.klass;
        GLO.ANO = restriction_.year;
        GLO.MES = restriction_.month;
        GLO.PRD = restriction_.period;
        // The failure count runs on through the process, so it is taken just before the window and
        // only a change in it is blamed on this search.
        const long failures = rt::failure_count();
        const auto driver = host::run_window_in_batch("Tosk:WinMCNctl", acts, TOSK::WINMCNCTL);
        // Two ways to fail: something was counted as a failure while the window ran, or the
        // driver's record does not show it opened exactly once. The second catches a window that
        // never opened, which would otherwise look like a month without vouchers.
        if (rt::failure_count() != failures || driver->count_of("abre Tosk:WinMCNctl") != 1) {
            host::print_window_messages(*driver, out(s));
            l.ok = false;
            l.error =
                "los controles de contabilización no pudieron buscar los comprobantes "
                "(vea la traza)";
            return l;
        }
        // The rows are taken before the queue is freed. On this path `ok` is not touched, so it
        // keeps the value a new ControlList starts with.
        l.rows = TOSK::listed_vouchers();
        TOSK::MOD.QCBT.free();
        return l;
    }

    // Vouchers and concepts come as the same ControlRow, so one routine prints, sums, exports and
    // documents both; `by_concept` changes the source, the titles and the keys.
    int controls(host::Session& s) {
        const bool by_concept = concepts_;
        const TOSK::review::ControlList l =
            by_concept ? TOSK::review::search_concepts(voucher_, year_, month_, restriction_,
                                                       only_unbalanced_)
                       : vouchers_by_window(s);
        if (!l.ok) return s.output.failure(l.error);
        std::ostream& o = out(s);
        for (const std::string& line : TOSK::review::control_lines(
                 (by_concept ? "Conceptos del comprobante " + voucher_ + " en "
                             : std::string("Comprobantes contabilizados en ")) +
                     year_ + "/" + month_ + ":",
                 l.rows))
            o << line << "\n";
        // `dif` adds up the rows' differences, so opposite ones cancel: 5 and -5 give 0. That is
        // why `sound` follows each row's observation and not the total.
        double db = 0, cr = 0, dif = 0;
        bool sound = true;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const ControlRow& r : l.rows) {
            db += r.debits;
            cr += r.credits;
            dif += r.difference;
            if (r.observation != "OK") sound = false;
            rows.push_back({{by_concept ? "concepto" : "comprobante", r.code},
                            {"descripcion", r.description},
                            {"debitos", r.debits},
                            {"creditos", r.credits},
                            {"diferencia", r.difference},
                            {"observacion", r.observation}});
        }
        // A grouping that names a concept the table lacks leaves it out of every base the
        // posting took from it.
        std::vector<GroupingWithoutConcept> stale;
        // Checked for the list of vouchers alone; for concepts `stale` stays empty. A failure here
        // ends the run after the list has already been printed, with no export and no JSON.
        if (!by_concept) {
            if (!groupings_without_concepts(stale)) {
                return s.output.failure("no se pudieron revisar las agrupaciones: " +
                                        rt::error_text() + " " + rt::driver_message());
            }
            for (const GroupingWithoutConcept& g : stale) {
                o << "  La agrupación " << g.grouping << " nombra el concepto " << g.concept_code
                  << ", que no existe\n";
            }
            // One such grouping is enough for status 3, even when every voucher's observation is
            // "OK".
            if (!stale.empty()) sound = false;
        }
        if (!export_.empty()) {
            std::vector<std::vector<std::string>> lines;
            lines.push_back({by_concept ? "Concepto" : "Comprobante", "Descripcion", "Debitos",
                             "Creditos", "Diferencia", "Observacion"});
            for (const ControlRow& r : l.rows) {
                lines.push_back({r.code, r.description, number_posting_review(r.debits),
                                 number_posting_review(r.credits),
                                 number_posting_review(r.difference), r.observation});
            }
            // The reason was already said by write_export. Returning here also means no JSON
            // document is given for a list that could not be exported.
            if (!write_export(s, lines)) return 1;
        }
        if (json_) {
            nlohmann::ordered_json doc{{"ano_contable", year_},
                                       {"mes_contable", month_},
                                       {by_concept ? "conceptos" : "comprobantes", rows},
                                       {"debitos", db},
                                       {"creditos", cr},
                                       {"diferencia", dif}};
            // For vouchers the key is present even with nothing to report, as an empty array; for
            // concepts it is absent.
            if (!by_concept) {
                nlohmann::ordered_json groupings = nlohmann::ordered_json::array();
                for (const GroupingWithoutConcept& g : stale) {
                    groupings.push_back({{"agrupacion", g.grouping}, {"concepto", g.concept_code}});
                }
                doc["agrupaciones_sin_concepto"] = groupings;
            }
            s.output.document(doc);
        }
        return sound ? 0 : 3;
    }

    int details(host::Session& s) {
        TOSK::review::DetailKind kind = TOSK::review::DetailKind::Normal;
        // The result can be ignored because check() refused any word that does not parse. With
        // `--errores` the kind stays Normal and is not used.
        if (!detail_.empty()) TOSK::review::detail_kind(detail_, kind);
        const std::string index = "Ccosto";
        const TOSK::review::DetailList l =
            errors_ ? TOSK::review::error_lines(voucher_, year_, month_, restriction_, index)
                    : TOSK::review::concept_details(voucher_, concept_, year_, month_, restriction_,
                                                    kind, index);
        if (!l.ok) return s.output.failure(l.error);
        std::ostream& o = out(s);
        o << (errors_ ? "Líneas con error del comprobante " + voucher_
                      : "Detalle " + detail_ + " del concepto " + concept_ + " en el comprobante " +
                            voucher_)
          << " en " << year_ << "/" << month_ << ":\n";
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const DetailRow& r : l.rows) {
            // The dash stands for a missing employee in the text only; the JSON and the exported
            // list keep the empty value.
            o << "  " << (r.employee.empty() ? std::string("-") : r.employee) << " " << r.name
              << ": débito " << host::money(r.debit) << ", crédito " << host::money(r.credit)
              << ", cuenta " << rt::trim(r.account) << ", " << r.description;
            // The third party, its name and the structure code are each added only when the line
            // has them, so a line without them ends at its description.
            if (!r.nit.empty()) o << ", tercero " << r.nit;
            if (!r.business_name.empty()) o << " " << r.business_name;
            if (!r.index_code.empty()) o << ", " << r.index << " " << r.index_code;
            o << "\n";
            rows.push_back({{"empleado", r.employee},
                            {"nombre", r.name},
                            {"debito", r.debit},
                            {"credito", r.credit},
                            {"cuenta", r.account},
                            {"descripcion", r.description},
                            {"idtercero", r.nit},
                            {"razon_social", r.business_name},
                            {"estructura", r.index},
                            {"codigo", r.index_code}});
        }
        if (l.rows.empty()) o << "  ninguna\n";
        if (!export_.empty()) {
            std::vector<std::vector<std::string>> lines;
            lines.push_back({"Empleado", "Apellidos Nombre", "Debitos", "Creditos", "Cuenta",
                             "Descripcion", "Idtercero", "Razon Social", "Estructura", "Codigo"});
            for (const DetailRow& r : l.rows) {
                lines.push_back({r.employee, r.name, number_posting_review(r.debit),
                                 number_posting_review(r.credit), r.account, r.description, r.nit,
                                 r.business_name, r.index, r.index_code});
            }
            if (!write_export(s, lines)) return 1;
        }
        if (json_) {
            s.output.document(nlohmann::ordered_json{
                {"comprobante", voucher_}, {"concepto", concept_}, {"lineas", rows}});
        }
        // Lines in error are findings and give 3. The detail of a concept is a plain reading and
        // gives 0, with lines or without.
        return errors_ && !l.rows.empty() ? 3 : 0;
    }

    int without_accounts(host::Session& s) {
        // The search takes the year and month only. Concepts found are listed without changing the
        // status, which is 0 unless the search or the export fails.
        const TOSK::review::ConceptsWithoutAccounts l =
            TOSK::review::concepts_without_accounts(year_, month_);
        if (!l.ok) return s.output.failure(l.error);
        std::ostream& o = out(s);
        o << "Conceptos sin contabilización en " << year_ << "/" << month_ << ":\n";
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const ControlRow& r : l.rows) {
            o << "  " << r.code << " " << r.description << "\n";
            rows.push_back({{"concepto", r.code}, {"descripcion", r.description}});
        }
        if (l.rows.empty()) o << "  ninguno\n";
        if (!export_.empty()) {
            std::vector<std::vector<std::string>> lines{{"Concepto", "Descripcion"}};
            for (const ControlRow& r : l.rows) lines.push_back({r.code, r.description});
            if (!write_export(s, lines)) return 1;
        }
        if (json_) s.output.document(nlohmann::ordered_json{{"conceptos", rows}});
        return 0;
    }

    int erase(host::Session& s) {
        std::ostream& o = out(s);
        // Without the confirmation it returns before delete_posting is reached: the question is
        // shown with the voucher and month it concerns, and the status is 2.
        if (!confirm_) {
            o << "Borrar Contabilizacion  ? " << voucher_ << " " << year_ << "/" << month_
              << ": sin --confirmar\n";
            s.output.error("Borrado No Realizado");
            return 2;
        }
        // The restriction narrows what is deleted to the payroll or period given; without one its
        // mode is "N". The voucher cannot be empty here, as check() requires it with `--borrar`.
        const TOSK::review::Deletion d =
            TOSK::review::delete_posting(voucher_, year_, month_, restriction_);
        if (!d.ok) return s.output.failure(d.error);
        o << "Borrada la contabilización del comprobante " << voucher_ << " en " << year_ << "/"
          << month_ << ": " << d.lines << " líneas\n";
        if (json_) {
            s.output.document(
                nlohmann::ordered_json{{"comprobante", voucher_}, {"lineas_borradas", d.lines}});
        }
        return 0;
    }

    // Writes a list whose first line is its headings. The text is built whole in memory first, so
    // the file is written in a single step. False means the reason has been said and the caller
    // must stop.
    bool write_export(host::Session& s, const std::vector<std::vector<std::string>>& lines) {
        std::ostringstream f;
        for (const auto& line : lines) {
            f << rt::csv_row(line, ',') << "\n";
        }
        // Put in its place whole, or the earlier file stays.
        if (std::string why; !rt::write_whole_file(export_, f.str(), why)) {
            // The status that failure() gives is dropped here; the callers return 1 themselves.
            s.output.failure(why);
            return false;
        }
        // The headings are not counted: 4 lines are announced as 3 rows. The subtraction is
        // unsigned, so `lines` must hold at least the headings; with an empty list it would wrap
        // to a huge number.
        out(s) << "Lista exportada a " << export_ << " (" << lines.size() - 1 << " filas)\n";
        return true;
    }

    // Filled by the option parser through the references given in declare(). An empty string is
    // how the code tells that an option was not given.
    std::string year_, month_, voucher_, detail_, concept_, export_;
    // Empty when not given, otherwise two and three values as declare() fixes.
    std::vector<std::string> payroll_, period_;
    bool only_unbalanced_ = false, concepts_ = false, errors_ = false, without_accounts_ = false;
    bool delete_ = false, confirm_ = false, json_ = false;
    // Set by run() from `payroll_` and `period_` before it calls a view, so a view must not be
    // entered any other way.
    TOSK::review::Restriction restriction_;
};

// Nothing else here refers to PostingReview: constructing this object at program start is what
// ties the class to the host, so it must stay even though it looks unused.
const host::Registration<PostingReview> registered_posting_review;

}  // namespace
