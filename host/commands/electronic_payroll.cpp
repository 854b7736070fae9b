// nomina electronic-payroll: the month's electronic payroll support documents: made from
// the closed month's payroll (make), checked before sending (check), their states (state)
// and their adjustment notes (adjust).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/money.h"
#include "data/roles.h"
#include "data/writer_locks.h"
#include "electronic/annex.h"
#include "electronic/cune.h"
#include "electronic/month.h"
#include "electronic/printable.h"
#include "electronic/sending.h"
#include "electronic/settings.h"
#include "electronic/signature.h"
#include "electronic/store.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

enum class DocumentAction { Make, Check, Send, State, Adjust };

struct ElectronicPayrollOptions {
    DocumentAction action = DocumentAction::Make;
    std::string employee;
    bool remove = false;  // adjust: a deleting note instead of a replacing one
    std::string pdf;      // state: the documents' printable representation
    bool json = false;
};

std::string month_words(int year, int month) {
    static const char* names[] = {"enero",      "febrero", "marzo",     "abril",
                                  "mayo",       "junio",   "julio",     "agosto",
                                  "septiembre", "octubre", "noviembre", "diciembre"};
    return std::string(names[(month - 1) % 12]) + " de " + std::to_string(year);
}

nlohmann::ordered_json stored_json(const electronic::Stored& d) {
    return {{"empleado", d.employee},
            {"secuencia", d.sequence},
            {"tipo", d.type_xml},
            {"nota", d.note_type},
            {"numero", d.number},
            {"cune", d.cune},
            {"numero_predecesor", d.predecessor_number},
            {"estado", electronic::state_name(d.state)},
            {"devengado", d.earned},
            {"deducido", d.deducted},
            {"total", d.total},
            {"mensajes", d.messages},
            {"historial", d.history}};
}

class ElectronicPayroll final : public host::Command {
  public:
    ElectronicPayroll()
        : Command({"electronic-payroll",
                   host::Stage::Payroll,
                   60,
                   "los documentos soporte de nómina electrónica del mes (--anio, --mes): "
                   "hacerlos de la nómina cerrada (make), revisarlos antes de enviarlos "
                   "(check), enviarlos (send), su estado (state) y sus notas de ajuste "
                   "(adjust); requiere el "
                   "derecho " +
                       std::string(data::kElectronicPayrollKey),
                   data::kElectronicPayrollKey,
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.require_subcommand(1);
        const auto common = [this](CLI::App* c) {
            host::add_employee_option(*c, o_.employee, "solo el documento de este empleado");
            c->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        };
        auto* make = command.add_subcommand(
            "make", "hace el documento de cada empleado pagado en el mes, numerado, con su CUNE");
        common(make);
        make->callback([this] { o_.action = DocumentAction::Make; });
        auto* check = command.add_subcommand(
            "check", "revisa los documentos del mes contra la nómina, sin enviar nada");
        common(check);
        check->callback([this] { o_.action = DocumentAction::Check; });
        auto* send = command.add_subcommand(
            "send",
            "envía al servicio de la DIAN los documentos firmados y guarda su respuesta; "
            "retoma un envío que no tuvo respuesta y hace de nuevo y envía otra vez los "
            "rechazados, con su número");
        common(send);
        send->callback([this] { o_.action = DocumentAction::Send; });
        auto* state = command.add_subcommand("state", "el estado de cada documento del mes");
        common(state);
        state->add_option(
            "--pdf", o_.pdf,
            "escribir además cada documento en este PDF, una página con su código QR");
        state->callback([this] { o_.action = DocumentAction::State; });
        auto* adjust = command.add_subcommand(
            "adjust",
            "nota de ajuste de un documento aceptado: lo reemplaza con la nómina "
            "de hoy, o lo elimina (--eliminar)");
        common(adjust);
        adjust->add_flag("--eliminar", o_.remove, "una nota que elimina el documento");
        adjust->callback([this] { o_.action = DocumentAction::Adjust; });
    }

    std::string check() const override {
        if (o_.action == DocumentAction::Adjust && o_.employee.empty())
            return "adjust pide --empleado: la nota es del documento de un empleado";
        return {};
    }

    std::string example() const override {
        return "nomina electronic-payroll make --db empresa.db --anio 2027 --mes 1";
    }

    bool json() const override { return o_.json; }

    int run(host::Session& s) override {
        if (const int refused =
                host::refused_without_command_rights("electronic-payroll", s.output))
            return refused;
        const int year = static_cast<int>(rt::to_number(s.options.year));
        const int month = static_cast<int>(rt::to_number(s.options.month));
        if (year < 1900 || month < 1 || month > 12)
            return s.output.failure("indique el mes con --anio y --mes");
        switch (o_.action) {
            case DocumentAction::Make:
                return make(s, year, month);
            case DocumentAction::Check:
                return check_month(s, year, month);
            case DocumentAction::Send:
                return send(s, year, month);
            case DocumentAction::State:
                return states(s, year, month);
            case DocumentAction::Adjust:
                return adjust(s, year, month);
        }
        return 0;
    }

  private:
    int make(host::Session& s, int year, int month) {
        std::ostream& out = s.output.text();
        out << "Nómina electrónica de " << month_words(year, month) << "\n";
        electronic::MonthMade made;
        std::string why;
        long done = 0;
        host::Progress progress(out);
        const bool ok = electronic::make_month(
            year, month, rt::clip(o_.employee), made, why,
            [&](const std::string& employee, long, long) {
                ++done;
                progress.show(done, "Empleado " + employee + " (" + std::to_string(done) + ")");
            });
        progress.finish();
        if (!ok && made.held) {
            s.output.failure(why);
            return 4;
        }
        if (!ok) return s.output.failure(why);
        for (const electronic::MadeOutcome& o : made.outcomes)
            if (o.made) rt::append_trace_line("nómina electrónica: " + o.employee + " " + o.number);
        out << "Documentos hechos: " << made.made << "; ya hechos antes: " << made.already
            << "; con fallas: " << made.failures.size() << "\n";
        if (made.remade > 0)
            out << "De ellos, hechos de nuevo con la nómina de hoy (sin enviar, con su número): "
                << made.remade << "\n";
        out << "Devengado " << host::money(made.earned) << ", deducido "
            << host::money(made.deducted) << ", total " << host::money(made.total) << "\n";
        for (const std::string& f : made.failures) s.output.error(f);
        if (s.output.json()) {
            nlohmann::ordered_json docs = nlohmann::ordered_json::array();
            for (const electronic::MadeOutcome& o : made.outcomes)
                docs.push_back({{"empleado", o.employee},
                                {"hecho", o.made},
                                {"ya_hecho", o.already},
                                {"numero", o.number},
                                {"falla", o.failure}});
            s.output.document(nlohmann::ordered_json{{"hechos", made.made},
                                                     {"ya_hechos", made.already},
                                                     {"documentos", docs},
                                                     {"fallas", made.failures}});
        }
        for (std::size_t i = 0; i < made.failures.size(); ++i) rt::count_failure();
        return made.failures.empty() ? 0 : 1;
    }

    int check_month(host::Session& s, int year, int month) {
        std::ostream& out = s.output.text();
        std::vector<electronic::CheckedDocument> checked;
        std::string why;
        if (!electronic::check_month(year, month, rt::clip(o_.employee), checked, why))
            return s.output.failure(why);
        if (checked.empty())
            return s.output.failure(
                "el mes no tiene documentos: hágalos antes, con la orden que hace los documentos "
                "del mes");
        long failures = 0, sound = 0;
        nlohmann::ordered_json docs = nlohmann::ordered_json::array();
        for (const electronic::CheckedDocument& c : checked) {
            if (c.failures.empty()) ++sound;
            nlohmann::ordered_json f = nlohmann::ordered_json::array();
            for (const electronic::Failure& x : c.failures) {
                s.output.error(x.text());
                f.push_back({{"campo", x.field}, {"regla", x.rule}});
                ++failures;
                rt::count_failure();
            }
            nlohmann::ordered_json d = stored_json(c.kept);
            d["fallas"] = f;
            docs.push_back(d);
        }
        out << "Documentos revisados: " << checked.size() << "; sin fallas: " << sound
            << "; fallas: " << failures << "\n";
        if (s.output.json()) s.output.document(nlohmann::ordered_json{{"documentos", docs}});
        return failures == 0 ? 0 : 1;
    }

    int send(host::Session& s, int year, int month) {
        std::ostream& out = s.output.text();
        out << "Envío de la nómina electrónica de " << month_words(year, month) << "\n";
        data::WriterLocks locks;
        std::string refusal;
        bool held = false;
        if (!electronic::take_sending_lock(locks, year, month, refusal, held)) {
            s.output.failure(refusal);
            return held ? 4 : 5;
        }
        std::vector<electronic::SendOutcome> sent;
        std::string why;
        long done = 0;
        host::Progress progress(out);
        const bool ok = electronic::send_month(
            year, month, rt::clip(o_.employee), sent, why,
            [&](const std::string& employee, long, long) {
                ++done;
                progress.show(done, "Empleado " + employee + " (" + std::to_string(done) + ")");
            });
        progress.finish();
        if (!ok) return s.output.failure(why);
        long failures = 0;
        nlohmann::ordered_json docs = nlohmann::ordered_json::array();
        for (const electronic::SendOutcome& o : sent) {
            if (o.failed) {
                s.output.error("empleado " + o.employee + ", documento " + o.number + " " +
                               electronic::state_name(o.state) + ": " + o.messages);
                ++failures;
                rt::count_failure();
            }
            docs.push_back({{"empleado", o.employee},
                            {"numero", o.number},
                            {"estado", electronic::state_name(o.state)},
                            {"mensajes", o.messages},
                            {"hecho_de_nuevo", o.remade}});
        }
        out << electronic::send_summary(sent) << "\n";
        if (s.output.json()) s.output.document(nlohmann::ordered_json{{"documentos", docs}});
        return failures == 0 ? 0 : 1;
    }

    int states(host::Session& s, int year, int month) {
        std::ostream& out = s.output.text();
        std::vector<electronic::Stored> kept;
        std::string why;
        char mm[8];
        std::snprintf(mm, sizeof mm, "%02d", month);
        if (!electronic::stored_month(std::to_string(year), mm, rt::clip(o_.employee), kept, why))
            return s.output.failure(why);
        nlohmann::ordered_json docs = nlohmann::ordered_json::array();
        for (const electronic::Stored& d : kept) {
            out << d.employee << "  " << d.number << "  "
                << (d.type_xml == electronic::kAdjustment
                        ? std::string(d.note_type == "2" ? "elimina " : "reemplaza ") +
                              d.predecessor_number
                        : std::string("documento"))
                << "  " << electronic::state_name(d.state) << "  " << host::money(d.total)
                << (electronic::shown_messages(d).empty() ? std::string()
                                                          : "  " + electronic::shown_messages(d))
                << "\n";
            docs.push_back(stored_json(d));
        }
        // The month's total is that of the documents in force: each employee's last one.
        const electronic::MonthCounts counts = electronic::month_counts(kept);
        out << "Documentos: " << counts.documents;
        for (const auto& [state, n] : counts.by_state) out << "; " << state << " " << n;
        out << "; total " << host::money(counts.total) << "\n";
        if (!o_.pdf.empty() && kept.empty()) {
            out << "Representación impresa: el mes no tiene documentos que imprimir\n";
        } else if (!o_.pdf.empty()) {
            int pages = 0;
            if (!electronic::write_printable(kept, o_.pdf, pages, why))
                return s.output.failure(why);
            out << "Representación impresa: " << kept.size()
                << (kept.size() == 1 ? " documento en " : " documentos en ") << o_.pdf << " ("
                << pages << (pages == 1 ? " página" : " páginas") << ")\n";
        }
        if (s.output.json()) s.output.document(nlohmann::ordered_json{{"documentos", docs}});
        return 0;
    }

    int adjust(host::Session& s, int year, int month) {
        std::ostream& out = s.output.text();
        const std::string employee = rt::clip(o_.employee);
        electronic::Adjusted a;
        std::string why;
        switch (electronic::adjust_document(year, month, employee, o_.remove, a, why)) {
            case electronic::AdjustStatus::Held:
                s.output.failure(why);
                return 4;
            case electronic::AdjustStatus::Refused:
                return s.output.failure(why);
            case electronic::AdjustStatus::Failures:
                for (const std::string& f : a.failures) {
                    s.output.error(f);
                    rt::count_failure();
                }
                return 1;
            case electronic::AdjustStatus::Made:
                break;
        }
        out << "Nota de ajuste " << a.number << " (" << (o_.remove ? "elimina" : "reemplaza") << " "
            << a.predecessor << ") del empleado " << employee << "\n";
        if (s.output.json())
            s.output.document(nlohmann::ordered_json{{"numero", a.number},
                                                     {"predecesor", a.predecessor},
                                                     {"cune_predecesor", a.predecessor_cune}});
        return 0;
    }

    ElectronicPayrollOptions o_;
};

const host::Registration<ElectronicPayroll> registered_electronic_payroll;

}  // namespace
