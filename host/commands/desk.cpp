// nomina desk: the office's windows served as web pages on this machine.
#include "desk/desk.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "data/globals.h"
#include "data/office_period.h"
#include "data/roles.h"
#include "desk/words.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "integrated/startup.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "selfassessment/qirna.h"
#include "setup/import/import.h"

namespace {

// Every command of the month's stages is a form of the desk, in the help's order, but these,
// each for its reason: a value another module's document takes (words, merge-field,
// barcode); the tree of a module's options, which the desk shows as its own menu; an outside
// library run by name, which the legal menu's window runs; the financial documents' own
// accounting and the articles' inventory, no step of the payroll's month.
const char* const kNoForm[] = {"words",       "merge-field", "barcode",  "menu",
                               "run-library", "accounting",  "inventory"};
// Of the administration's commands, those of the office's month and year: the company's
// files in and out, the year's opening.
const char* const kAdministrationForms[] = {"import", "export", "open-year"};

bool named_in(const std::string& name, const auto& names) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}
bool has_form(const host::CommandInfo& c) {
    if (c.stage == host::Stage::Administration) return named_in(c.name, kAdministrationForms);
    return !named_in(c.name, kNoForm);
}

// The file a command reads, sent from the browser: its command, its option, the kinds of
// file the browser offers (the company's CSV files; the employees' and novelties' flat text
// files and the PILA file, of any name), and whether the command writes into it (the PILA
// file's payments: the file comes back as a download).
struct ReadFile {
    const char *command, *option, *accept;
    bool returned;
};
const ReadFile kReadFiles[] = {{"import", "ARCHIVO", ".csv,text/csv", false},
                               {"import-employees", "--archivo", "", false},
                               {"import-novelties", "--archivo", "", false},
                               {"pila-review", "--archivo", "", false},
                               {"pila-payments", "--archivo", "", true}};

// A field's label and hint from its option's description.
void describe(desk::FormField& f, const std::string& description) {
    const desk::FieldWords w = desk::field_words(f.option, description);
    f.label = w.label;
    f.hint = w.hint;
}

// The form's texts in the office's words: each option it names by its field's label.
void in_office_words(desk::CommandForm& f) {
    std::map<std::string, std::string> labels;
    for (const desk::FormField& x : f.fields) labels[x.option] = desk::office_words(x.label);
    f.title = desk::office_words(f.title, labels);
    f.help = desk::office_words(f.help, labels);
    for (desk::FormField& x : f.fields) {
        x.label = desk::office_words(x.label, labels);
        x.hint = desk::office_words(x.hint, labels);
    }
}

// The known values an option takes, each with what the list shows.
std::vector<std::pair<std::string, std::string>> choices_of(const std::string& command,
                                                            const std::string& option) {
    std::vector<std::pair<std::string, std::string>> out;
    if (command == "import" && option == "TIPO") {
        for (const import::Layout& l : import::layouts())
            out.emplace_back(l.type, std::string(l.type) + " - " + l.description);
    } else if (option == "--periodo") {
        out = {{"1", "1 - primera quincena"}, {"2", "2 - segunda quincena"}};
    } else if (option == "--mes") {
        static const char* const months[] = {"enero",      "febrero", "marzo",     "abril",
                                             "mayo",       "junio",   "julio",     "agosto",
                                             "septiembre", "octubre", "noviembre", "diciembre"};
        for (int m = 1; m <= 12; ++m) {
            const std::string n = (m < 10 ? "0" : "") + std::to_string(m);
            out.emplace_back(n, n + " - " + months[m - 1]);
        }
    }
    return out;
}

// A form's fields from the options a command declares on its subcommand: every option but
// the help and the JSON output; a folder to write in is the run's own; the file an import
// reads is sent from the browser.
std::vector<desk::FormField> fields_of(const CLI::App& app, const std::string& command) {
    std::vector<desk::FormField> fields;
    for (const CLI::Option* o : app.get_options()) {
        const std::string name = o->get_name();
        if (o == app.get_help_ptr() || name == "--json") continue;
        // An option the help leaves out is none of the form's either.
        if (o->get_group().empty()) continue;
        // The file an import reads comes from the browser.
        const ReadFile* reads_file = nullptr;
        for (const ReadFile& r : kReadFiles)
            if (command == r.command && name == r.option) reads_file = &r;
        desk::FormField f;
        f.option = name;
        describe(f, o->get_description().empty() ? name : o->get_description());
        f.date = o->get_description().find("AAAA-MM-DD") != std::string::npos;
        // A flag is a check box: the option alone, or nothing.
        f.flag = o->get_type_size() == 0 || o->get_expected_max() == 0;
        f.required = o->get_required();
        f.positional = o->get_lnames().empty() && o->get_snames().empty();
        f.folder = name == "--carpeta";
        f.upload = reads_file != nullptr;
        if (reads_file) {
            f.accept = reads_file->accept;
            f.returned = reads_file->returned;
        }
        f.value = o->get_default_str();
        if (f.flag && f.value != "1") f.value.clear();
        f.choices = choices_of(command, name);
        fields.push_back(std::move(f));
    }
    return fields;
}

// The stage whose next period a command's form opens on: the payroll's fortnight, the
// self-assessment's month, the accounting's month; documents and the rest keep what is typed.
desk::FormPeriod form_period_of(host::Stage stage) {
    switch (stage) {
        case host::Stage::Payroll:
        case host::Stage::FinalSettlement:
            return desk::FormPeriod::Payroll;
        case host::Stage::SelfAssessment:
        case host::Stage::IntegratedReturn:
            return desk::FormPeriod::SelfAssessment;
        case host::Stage::Accounting:
        case host::Stage::Treasury:
            return desk::FormPeriod::Accounting;
        default:
            return desk::FormPeriod::None;
    }
}

// A form's period fields as its stage's next period stands now in the calendars.
void fill_form_period(desk::CommandForm& f, const std::string& type,
                      const std::string& payroll_class) {
    data::OfficePeriod p;
    bool found = false;
    switch (f.period) {
        case desk::FormPeriod::Payroll:
            found = data::payroll_next_period(type, payroll_class, p);
            break;
        case desk::FormPeriod::SelfAssessment:
            found = data::self_assessment_next_month(p);
            break;
        case desk::FormPeriod::Accounting:
            found = data::posting_next_month(type, payroll_class, p);
            break;
        case desk::FormPeriod::PaidPayroll:
            found = data::payroll_last_paid_period(type, payroll_class, p);
            break;
        case desk::FormPeriod::PostedMonth:
            found = data::last_posted_month(p);
            break;
        case desk::FormPeriod::None:
            break;
    }
    if (!found) {
        // Nothing left to pay in the calendar: the form says why rather than open on a closed
        // fortnight without a word.
        const char* why = nullptr;
        switch (f.period) {
            case desk::FormPeriod::Payroll:
                why =
                    "Todos los periodos de nómina del calendario están cerrados: abra el año "
                    "siguiente antes de liquidar";
                break;
            case desk::FormPeriod::SelfAssessment:
                why =
                    "Todos los meses del calendario de autoliquidación están cerrados: abra el "
                    "mes siguiente antes de autoliquidar";
                break;
            case desk::FormPeriod::PostedMonth:
                why = "Ningún mes tiene contabilización todavía: contabilice la nómina primero";
                break;
            case desk::FormPeriod::Accounting:
            case desk::FormPeriod::PaidPayroll:
                why =
                    "Ningún periodo de nómina tiene liquidación todavía: liquide la nómina primero";
                break;
            case desk::FormPeriod::None:
                break;
        }
        if (why) f.help += std::string(f.help.empty() ? "" : ". ") + why;
        return;
    }
    const bool books =
        f.period == desk::FormPeriod::Accounting || f.period == desk::FormPeriod::PostedMonth;
    for (desk::FormField& x : f.fields) {
        if (x.option == "--anio" || (books && x.option == "--anio-contable")) x.value = p.year;
        if (x.option == "--mes" || (books && x.option == "--mes-contable")) x.value = p.month;
        // A stage of a month works on the whole month: no fortnight of the desk's start.
        if (x.option == "--periodo")
            x.value =
                f.period == desk::FormPeriod::Payroll || f.period == desk::FormPeriod::PaidPayroll
                    ? p.period
                    : "";
    }
}

// The forms of the month's commands, built from their own declarations; `period` holds the
// period options every command shares (the parser's own), filled with the desk's period.
std::vector<desk::CommandForm> command_forms(const std::vector<desk::FormField>& period) {
    std::vector<desk::CommandForm> forms;
    auto commands = host::make_commands();
    for (auto& c : commands) {
        if (!has_form(c->info())) continue;
        CLI::App app;
        CLI::App* sub = app.add_subcommand(c->info().name, c->info().description);
        c->declare(*sub);
        auto form = [&](const CLI::App& from, std::vector<std::string> words,
                        const std::string& description) {
            desk::CommandForm f;
            f.command = words;
            for (const std::string& w : words) f.id += (f.id.empty() ? "" : "-") + w;
            f.id = "orden-" + f.id;
            // The heading, and under it the whole description when it says more.
            f.title = desk::heading_of(description).first;
            if (f.title.size() < description.size())
                f.help = f.title + description.substr(f.title.size());
            f.menu = std::string(host::stage_heading(c->info().stage));
            f.period = form_period_of(c->info().stage);
            // The pay slips are of the fortnight paid, not of the one the payroll does next;
            // the electronic payroll's documents, of the month paid.
            if (words == std::vector<std::string>{"payslip"} || words[0] == "electronic-payroll")
                f.period = desk::FormPeriod::PaidPayroll;
            // The export is of the month posted, not of the one the posting does next.
            if (words == std::vector<std::string>{"export"})
                f.period = desk::FormPeriod::PostedMonth;
            // The right the command itself checks, so that a role gives both.
            std::string said;
            for (const std::string& w : f.command) said += (said.empty() ? "" : " ") + w;
            const std::vector<const char*>* rights = &data::command_rights(said);
            if (rights->empty() && f.command.size() > 1)
                rights = &data::command_rights(f.command[0]);
            f.keys.assign(rights->begin(), rights->end());
            if (f.keys.empty()) f.keys.push_back(c->info().process);
            // An import asks the right of its file's stage: any of them opens the form.
            if (said == "import") {
                f.keys = {data::kImportKey, data::kImportSocialSecurityKey,
                          data::kImportAccountingKey};
                f.any_key = true;
            }
            const auto own = fields_of(from, c->info().name);
            // A shared option the command declares again is the command's.
            for (const desk::FormField& p : period) {
                bool again = false;
                for (const desk::FormField& x : own) again |= x.option == p.option;
                if (!again) f.fields.push_back(p);
            }
            f.fields.insert(f.fields.end(), own.begin(), own.end());
            // The documents' state from the desk brings their printable representation as a
            // download of the run.
            if (words == std::vector<std::string>{"electronic-payroll", "state"})
                for (desk::FormField& x : f.fields)
                    if (x.option == "--pdf") x.value = "documentos-soporte.pdf";
            in_office_words(f);
            forms.push_back(std::move(f));
        };
        const auto kinds = sub->get_subcommands(nullptr);
        // The command itself, then each of its kinds (post settlements, post pila ...),
        // each headed by its own description.
        form(*sub, {c->info().name}, c->info().description);
        // A command that runs only as one of its kinds asks which first: alone it would
        // only be refused.
        if (sub->get_require_subcommand_min() > 0 && !kinds.empty()) {
            desk::FormField kind;
            kind.option = "ORDEN";
            kind.label = "Qué hacer";
            kind.required = true;
            kind.kind = true;
            for (const CLI::App* k : kinds)
                kind.choices.emplace_back(
                    k->get_name(),
                    desk::heading_of(k->get_description().empty() ? k->get_name()
                                                                  : k->get_description())
                        .first);
            forms.back().fields.insert(forms.back().fields.begin(), std::move(kind));
        }
        for (const CLI::App* k : kinds) {
            form(*k, {c->info().name, k->get_name()},
                 k->get_description().empty() ? c->info().description + " (" + k->get_name() + ")"
                                              : k->get_description());
        }
    }
    return forms;
}

desk::Server* g_serving = nullptr;
volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int) {
    g_interrupted = 1;
}

class Desk final : public host::Command {
  public:
    Desk()
        : Command({"desk",
                   host::Stage::Administration,
                   80,
                   "abrir el escritorio: las ventanas del sistema como páginas web en este "
                   "equipo, cada usuario con su clave (ver desk-user) y sus derechos",
                   "Nomina:Escritorio",
                   // The libraries whose windows the menus open.
                   {host::common_library(),
                    {"QIRNA", &QIRNA::INIT, &QIRNA::KILL},
                    {"TOSK", &TOSK::INIT, &TOSK::KILL},
                    {"TOSK4", &TOSK4::INIT, &TOSK4::KILL}}}) {}

    void declare(CLI::App& command) override {
        parent_ = command.get_parent();
        command
            .add_option(host::option_names("--puerto"), settings_.port,
                        "puerto (por omisión 8642; 0: uno libre)")
            ->check(host::in_range(0, 65535));
        command.add_option(host::option_names("--direccion"), settings_.address,
                           "dirección en que escucha (por omisión 127.0.0.1)");
        command.add_option("--nombre", settings_.names,
                           "nombre de este equipo con que la oficina llega al escritorio, además "
                           "de su dirección y del nombre del equipo (puede repetirse)");
        command
            .add_option(host::option_names("--inactividad"), settings_.idle_seconds,
                        "segundos sin uso tras los que termina una sesión")
            ->check(host::in_range(60, 86400));
        command
            .add_option(host::option_names("--ventana-abandonada"), settings_.abandoned_seconds,
                        "segundos tras los que una ventana sin navegador se cierra cancelada")
            ->check(host::in_range(1, 86400));
        // The desk starts each window of its menu in a process of its own with it.
        command.add_flag("--proceso-de-ventana", window_process_)->group("");
    }

    int run(host::Session& s) override {
        if (window_process_) return desk::serve_window_process(s.in, std::cout);
        std::ostream& out = s.output.text();
        // The forms start at the payroll's open period unless the command line names one.
        std::string year = s.options.year, month_shown = s.options.month, fortnight;
        data::OfficePeriod open;
        if (!s.options.year_given &&
            data::payroll_next_period(s.options.payroll_type, s.options.payroll_class, open)) {
            year = open.year;
            month_shown = open.month;
            fortnight = open.period;
            // The menu's windows start at that period too.
            GLO.ANO = year;
            GLO.MES = month_shown;
            GLO.PRD = fortnight;
        }
        // The period options every command shares, as the parser declares them.
        std::vector<desk::FormField> period;
        if (parent_) {
            const CLI::Option* month = parent_->get_option_no_throw("--mes");
            for (const CLI::Option* o : parent_->get_options()) {
                if (!month || o->get_group() != month->get_group()) continue;
                desk::FormField f;
                f.option = o->get_name();
                describe(f, o->get_description());
                if (f.option == "--mes") f.value = month_shown;
                if (f.option == "--anio") f.value = year;
                if (f.option == "--periodo") f.value = fortnight;
                if (f.option == "--tipo-nomina") f.value = s.options.payroll_type;
                if (f.option == "--clase-nomina") f.value = s.options.payroll_class;
                f.choices = choices_of({}, f.option);
                period.push_back(std::move(f));
            }
        }
        settings_.commands = command_forms(period);
        // Each form opens on its stage's next period as the calendars hold it then.
        settings_.form_period = [type = s.options.payroll_type, klass = s.options.payroll_class](
                                    desk::CommandForm& f) { fill_form_period(f, type, klass); };
        // A database made by an older build gains the rights its roles give today.
        if (!data::install_standard_roles(host::kRightsApplication))
            return s.output.failure("no se pudieron escribir los roles: " + rt::driver_message());
        std::error_code ec;
        settings_.program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        settings_.database = s.options.db;
        // A database file is named from the folder the desk started in; the runs start in
        // folders of their own.
        if (s.options.db.find("://") == std::string::npos &&
            s.options.db.find('=') == std::string::npos) {
            settings_.database = std::filesystem::absolute(s.options.db, ec).string();
        }
        // Each window of the menu runs in a process of its own, on the same database, trace
        // and period.
        settings_.window_process_arguments = {"--db",           settings_.database,
                                              "--tipo-nomina",  s.options.payroll_type,
                                              "--clase-nomina", s.options.payroll_class,
                                              "--compania",     s.options.company,
                                              "--anio",         year,
                                              "--mes",          month_shown};
        if (!fortnight.empty() || s.options.period_given) {
            settings_.window_process_arguments.push_back("--periodo");
            settings_.window_process_arguments.push_back(fortnight.empty() ? s.options.period
                                                                           : fortnight);
        }
        if (const std::string trace = rt::trace_path(); !trace.empty()) {
            std::error_code whole;
            const auto path = std::filesystem::absolute(trace, whole);
            settings_.window_process_arguments.push_back("--archivo-traza");
            settings_.window_process_arguments.push_back(whole ? trace
                                                               : path.lexically_normal().string());
        }
        if (const std::string folder = rt::library_folder(); !folder.empty()) {
            settings_.window_process_arguments.push_back("--carpeta-bibliotecas");
            settings_.window_process_arguments.push_back(folder);
        }
        desk::Server server(settings_);
        std::string why;
        if (!server.bind(why)) {
            s.output.error(why);
            return 2;
        }
        if (settings_.address != "127.0.0.1" && settings_.address != "localhost") {
            out << "Atención: el escritorio escucha en " << settings_.address
                << "; la oficina debe ponerlo detrás de TLS\n";
        }
        const std::string host = settings_.address.find(':') != std::string::npos
                                     ? "[" + settings_.address + "]"
                                     : settings_.address;
        out << "Escritorio en http://" << host << ":" << server.port() << "/ (Ctrl+C para cerrarlo)"
            << std::endl;
        if (!server.names().empty()) {
            out << "También se llega a él como:";
            for (const std::string& n : server.names())
                out << " http://" << n << ":" << server.port() << "/";
            out << std::endl;
        }
        g_serving = &server;
        g_interrupted = 0;
        auto previous_int = std::signal(SIGINT, on_interrupt);
        auto previous_term = std::signal(SIGTERM, on_interrupt);
        // Each window's failures were told on its page and counted there: the desk's own
        // count (and its exit status) is of what the desk itself failed to do.
        const long failures_before = rt::failure_count();
        bool done = false;
        std::thread watcher([&server, &done] {
            while (!g_interrupted && !done)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            server.stop();
        });
        server.serve();
        done = true;
        watcher.join();
        std::signal(SIGINT, previous_int);
        std::signal(SIGTERM, previous_term);
        g_serving = nullptr;
        const long of_windows = rt::failure_count() - failures_before;
        rt::restore_failure_count(failures_before);
        out << "Escritorio cerrado";
        if (of_windows > 0)
            out << " (fallas de las ventanas, cada una dicha en su página: " << of_windows << ")";
        out << "\n";
        return 0;
    }

  private:
    desk::Settings settings_;
    CLI::App* parent_ = nullptr;
    bool window_process_ = false;
};

const host::Registration<Desk> registered_commands_desk;

}  // namespace
