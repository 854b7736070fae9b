// nomina: the host program. It declares the options every command shares and each
// registered command's own, opens the database, starts the libraries the command names,
// sets the session and context globals, runs the command and shuts the libraries down. In
// batch mode (the default) it behaves as the unattended web deployment: no question is
// asked and every message goes to the trace file. The commands are the files of
// host/commands/ (docs/adding-a-command.md).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/params.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/schema.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "host/terminal_ui.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/shared_folder.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/trace.h"
#include "runtime/trace_buffer.h"

namespace {

constexpr const char* kWebHostName = "Vorn.exe";
// The help's groups of the options every command shares, and of a command's output options.
constexpr const char* kDatabaseGroup = "Base de datos";
constexpr const char* kPeriodGroup = "Periodo";
constexpr const char* kSessionGroup = "Sesión";
constexpr const char* kOutputGroup = "Salida";

int fail(const std::string& message, int code = 2) {
    std::cerr << "nomina: " << rt::mask_passwords(message) << "\n";
    return code;
}

// The database's place, checked before anything is written (the trace goes beside it).
bool check_database_path(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    fs::path p(path);
    const bool server = rt::is_server_database(path);
    if (!server && path.empty()) {
        why = "--db no nombra ningún archivo: la base de datos no se guardaría en ninguna parte";
        return false;
    }
    if (!server && p.has_parent_path() && !fs::exists(p.parent_path())) {
        why = "la carpeta de la base de datos no existe: " + p.parent_path().string();
        return false;
    }
    if (!server && fs::exists(p) && fs::is_directory(p)) {
        why = "la ruta de la base de datos es una carpeta: " + path;
        return false;
    }
    return true;
}

// The message for a database that is not there: only init and demo make one.
std::string no_database(const std::string& path) {
    return "no existe la base de datos " + rt::mask_passwords(path) +
           ": créela con nomina init --db " + rt::mask_passwords(path) +
           " (o con nomina demo, la compañía de demostración)";
}

// A database file that is not there is refused before anything is opened (opening it would
// make an empty one), unless the command is the one that makes it.
bool check_database_exists(const std::string& path, bool creates, std::string& why) {
    if (creates || rt::is_server_database(path) || std::filesystem::exists(path)) return true;
    why = no_database(path);
    return false;
}

// Opens the database and brings its schema up to date. A command that makes databases may
// open one the server has but holds no tables yet; any other is refused there.
bool open_database(const std::string& path, bool creates, std::string& why) {
    const bool server = rt::is_server_database(path);
    const bool made_here = !server && !std::filesystem::exists(path);
    rt::Connection& c = rt::process_connection();
    if (!c.open(path)) {
        why = "no se pudo abrir la base de datos " + path + ": " + rt::driver_message();
        return false;
    }
    // An address SQLite keeps in memory or in a temporary file (":memory:", a "file:" with
    // mode=memory) would lose everything when the command ends.
    if (!server && rt::database_file(c).empty()) {
        c.close();
        why = "la base de datos " + path +
              " no es un archivo: lo que se escriba se perdería al terminar";
        return false;
    }
    // A new database in a folder the office's users share is theirs to write as well.
    if (made_here) rt::share_with_folder_group(rt::database_file(c));
    if (server && !creates && !c.table_exists(data::kSchemaTable) && !c.table_exists("EMP")) {
        c.close();
        why = no_database(path);
        return false;
    }
    // The database's maker administers its rights from the transaction that makes its
    // schema on: a kill after it never leaves a database nobody administers.
    const std::string maker = creates ? host::system_user() : std::string();
    const data::SchemaUpgrade up = data::upgrade_schema(
        c, [&maker] { return maker.empty() || host::made_rights_administrator(maker); });
    if (!up.ok) {
        why = "no se pudo crear o actualizar el esquema de " + path + ": " + rt::error_text() +
              "\n" + rt::driver_message();
        c.close();
        return false;
    }
    if (!up.created && !up.changes.empty()) {
        std::cout << "Esquema de " << rt::mask_passwords(path) << " actualizado a la versión "
                  << up.version_after << ":\n";
        for (const std::string& change : up.changes) std::cout << "  " << change << "\n";
    }
    return true;
}

// The session and context the libraries expect before an entry procedure runs.
void set_context(const host::GlobalOptions& o, const std::string& process) {
    WEP.USUARIO = o.user;
    WEP.APLICACION = "NOMINA";
    WEP.PROCESO = process;
    WEP.PROCESO_WEB = o.interactive ? "nomina" : kWebHostName;
    data::set_engine_of(rt::process_connection());
    // The folder outside libraries are loaded from: the configured one, else the
    // installation's own (never the current folder).
    const std::vector<std::string> folders = rt::library_folders();
    GLO.PATHDLL = folders.empty() ? std::string() : folders.front() + "/";
    GLO.CIAUSR = o.company;
    WEP.COMPANIA = o.company;  // the company of the sign-on
    GLO.TIPO_NOM = o.payroll_type;
    GLO.CLASE_NOM = o.payroll_class;
    GLO.ANO = o.year;
    GLO.MES = o.month;
    GLO.PRD = o.period;
    set_signed_in_user(o.user);
}

// The trace of a server's database in the current folder: "nomina.USER.trace.txt" (a
// character a file name should not hold as "_"), or "nomina.trace.txt" for an unknown user.
std::string server_trace_name(const std::string& user) {
    std::string name;
    for (const char c : user) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
    }
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) return "nomina.trace.txt";
    return "nomina." + name + ".trace.txt";
}

// The trace's first line of a run: when, the command as typed (no password in it) and the
// period it works on.
std::string run_heading(const std::vector<std::string>& words, const host::GlobalOptions& o) {
    const rt::Date today = rt::today();
    std::string line = "==== " + rt::format_date(today, "@D6") + " " +
                       rt::format_time(rt::clock_now(), "@T4") + " nomina";
    for (const std::string& w : words) line += " " + w;
    line += " | periodo " + o.year + "-" + o.month + "-" + o.period + " (nómina " + o.payroll_type +
            "/" + o.payroll_class + ")";
    return rt::mask_passwords(line);
}

// The period of today unless the command line names one: the fortnight of the day.
void default_period(host::GlobalOptions& o) {
    rt::Date t = rt::today();
    if (o.year.empty()) o.year = rt::num_text(rt::year_of(t));
    if (o.month.empty()) o.month = rt::format_number(static_cast<double>(rt::month_of(t)), "@N02");
    if (o.period.empty()) o.period = rt::day_of(t) <= 15 ? "1" : "2";
}

// The lines the run wrote to the trace file after its first `from` bytes, each marked.
void copy_trace_to_screen(const std::string& trace, long from, std::ostream& out) {
    std::ifstream in(trace, std::ios::binary);
    if (!in || !in.seekg(from)) return;
    for (std::string line; std::getline(in, line);) out << "Traza: " << line << "\n";
}

// The options every command shares.
void declare_global_options(CLI::App& app, host::GlobalOptions& o) {
    app.add_option("--db", o.db,
                   "base de datos: un archivo (SQLite) hecho con init o demo; o la de un "
                   "servidor PostgreSQL (postgresql://... o una cadena de conexión de libpq)")
        ->group(kDatabaseGroup);
    app.add_option(host::option_names("--archivo-traza"), o.trace,
                   "archivo de traza al que los procesos añaden sus líneas (por omisión: el "
                   "nombre del archivo de la base de datos seguido de .trace.txt; con una base "
                   "de datos en un servidor, nomina.USUARIO.trace.txt en la carpeta actual)")
        ->group(kDatabaseGroup);
    app.add_option("--tipo-nomina", o.payroll_type, "tipo de nómina del periodo (por omisión: 01)")
        ->group(kPeriodGroup);
    app.add_option("--clase-nomina", o.payroll_class,
                   "clase de nómina del periodo (por omisión: 01)")
        ->group(kPeriodGroup);
    host::add_year_option(app, o.year, "año del periodo (por omisión: el año en curso)")
        ->group(kPeriodGroup);
    host::add_month_option(app, o.month, "mes del periodo, 1 a 12 (por omisión: el mes en curso)")
        ->group(kPeriodGroup);
    host::add_period_option(
        app, o.period,
        "periodo del mes: 1 la primera quincena, 2 la segunda (por omisión: la de "
        "hoy)")
        ->group(kPeriodGroup);
    app.add_option(host::option_names("--usuario"), o.user,
                   "usuario de la sesión (por omisión: el usuario del sistema; otro, solo un "
                   "administrador de los derechos)")
        ->group(kSessionGroup);
    app.add_option(host::option_names("--compania"), o.company,
                   "compañía del usuario (por omisión: PRINCIPAL)")
        ->group(kSessionGroup);
    app.add_flag(host::option_names("--interactivo"), o.interactive,
                 "preguntar en la terminal si terminar o continuar tras una falla, y responder "
                 "las preguntas (por omisión: en lote)")
        ->group(kSessionGroup);
    app.add_option(host::option_names("--carpeta-bibliotecas"), o.library_folder,
                   "carpeta de las bibliotecas externas llamadas por nombre, buscada antes "
                   "de la carpeta de bibliotecas de la instalación (por omisión: "
                   "$NOMINA_LIBRARY_DIR)")
        ->envname("NOMINA_LIBRARY_DIR")
        ->group(kSessionGroup);
    app.add_flag(host::option_names("--mostrar-traza"), o.verbose,
                 "copiar a la pantalla las líneas que la ejecución escribe en el archivo de "
                 "traza")
        ->group(kSessionGroup);
    app.add_flag("--version", o.version,
                 "mostrar la versión del programa y la del esquema de la base de "
                 "datos, y salir")
        ->group(kSessionGroup);
}

// What a command's help adds below its own options: the options every command shares (the
// parser shows only the command's) and one example.
std::string shared_options_footer(const CLI::App& app, const host::Command& command) {
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(app.get_formatter());
    std::string out = "\nOpciones de todas las órdenes (antes o después de la orden):\n";
    for (const char* group : {kDatabaseGroup, kPeriodGroup, kSessionGroup}) {
        out += std::string("\n") + group + ":\n";
        for (const CLI::Option* opt : app.get_options()) {
            if (opt->get_group() == group && formatter) out += formatter->make_option(opt, false);
        }
    }
    out += "\nEjemplo:\n  " + command.example() + "\n";
    return out;
}

// Runs the command with the database open and its libraries started; its exit status.
// INIT and KILL of each library run once, KILL in the reverse order of INIT, and the
// common library's KILL last (a library above it has already shut it down in turn).
int run_command(host::Command& command, host::GlobalOptions& o, host::Output& output) {
    rt::ErrorManager host_errors;  // the host's own managers, handed to the libraries
    rt::IniFile host_ini;
    host_ini.init("WEP.INI");

    std::vector<host::Library> started;
    int status = 0;
    try {
        set_context(o, command.info().process);
        for (const host::Library& library : command.info().libraries) {
            bool again = false;
            for (const host::Library& s : started) again = again || s.init == library.init;
            if (again) continue;
            started.push_back(library);
            library.init(&host_errors, &host_ini);
        }
        host::Session session{o, output, std::cin};
        // Another user than the system's only for an administrator of the rights.
        status = o.user_given ? host::refused_acting_as(o.user, output) : 0;
        if (status == 0) status = command.run(session);
        // A command that makes a database names the administrator of its rights.
        if (status == 0 && command.creates_database())
            status = host::first_rights_administrator(host::system_user(), output);
    } catch (const rt::Halt& h) {
        std::cerr << "nomina: proceso terminado por el usuario: " << h.what() << "\n";
        status = 3;
    }
    for (auto it = started.rbegin(); it != started.rend(); ++it) it->kill();
    if (!started.empty()) host::common_library().kill();
    rt::process_connection().close();
    return status;
}

int run(int argc, char** argv) {
    host::route_standard_error();
    CLI::App app{
        "nomina: back office de nómina. Liquida la nómina periódica, cierra sus periodos e "
        "imprime los desprendibles; hace la liquidación definitiva de un contrato, la aprueba "
        "y la imprime; calcula la autoliquidación de seguridad social del mes (bases y "
        "aportes), la cierra e imprime sus informes y medios magnéticos; genera la planilla "
        "integrada, escribe el archivo plano de la PILA y lo revisa; lleva la contabilidad de "
        "la nómina, las liquidaciones, las provisiones, los aportes y los pagos, revisa sus "
        "comprobantes y los exporta; hace la tesorería de los pagos por banco y con las "
        "administradoras; escribe los documentos de los empleados; y su administración crea "
        "la base de datos, la compañía de demostración, los parámetros y los derechos por "
        "rol.\n"
        "Trabaja en lote por omisión: no hace preguntas, cada mensaje va al archivo de traza y "
        "la última línea dice cuántas fallas se reportaron (el estado de salida no es 0 si hubo "
        "alguna)."};
    app.name("nomina");
    host::spanish_help(app, host::help_width());
    app.require_subcommand(1);
    app.fallthrough();

    host::GlobalOptions o;
    // The session's user is the system's, by the number the process runs as ($USER can be
    // unset, as in a scheduled job, or say anything).
    o.user = host::system_user();
    declare_global_options(app, o);

    // Every registered command on its own subcommand, under the heading of its stage of the
    // month, with its own help flag among its options (a command's help flag is made before
    // the option defaults reach it), its output options apart, and below them the options
    // every command shares and an example. Only a command whose name is a word of the command
    // line can be the one parsed or whose help is asked for: the others keep their name and
    // description alone (what the program's help lists), for every command's options cost a
    // short run a good part of its start.
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::unordered_set<std::string> named(words.begin(), words.end());
    std::vector<std::unique_ptr<host::Command>> commands = host::make_commands();
    std::vector<std::pair<CLI::App*, host::Command*>> declared;
    for (const auto& command : commands) {
        CLI::App* sub = app.add_subcommand(command->info().name, command->info().description);
        sub->group(host::stage_heading(command->info().stage));
        sub->get_help_ptr()->group("Opciones");
        declared.emplace_back(sub, command.get());
        if (!named.count(command->info().name)) continue;
        command->declare(*sub);
        for (CLI::Option* opt : sub->get_options()) {
            for (const char* output : {"--json", "--csv", "--pdf"})
                if (opt->check_lname(output + 2)) opt->group(kOutputGroup);
        }
        // Written only when the command's help is shown, not on every run.
        sub->footer([&app, c = command.get()] {
            std::string text = shared_options_footer(app, *c);
            text.pop_back();  // the parser adds the footer's last line break back
            return text;
        });
    }

    // The program alone, or "help" with or without a command, prints the help; --version the
    // versions. Neither needs a database.
    if (words.empty() || words.front() == "help") {
        if (words.size() > 1) {
            for (const auto& [sub, c] : declared) {
                if (sub->get_name() == words[1]) {
                    std::cout << sub->help("nomina");
                    return 0;
                }
            }
            const std::string hint = host::nearest_word(words[1], [&] {
                std::vector<std::string> names;
                for (const auto& [sub, c] : declared) names.push_back(sub->get_name());
                return names;
            }());
            return fail("orden desconocida: " + words[1] +
                        (hint.empty() ? std::string() : " (¿quiso decir " + hint + "?)"));
        }
        std::cout << app.help();
        return 0;
    }
    if (std::find(words.begin(), words.end(), "--version") != words.end()) {
        std::cout << "nomina " << NOMINA_VERSION << "\n"
                  << "esquema de la base de datos: versión " << data::schema_version() << "\n";
        return 0;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "nomina: " << host::spanish_parse_error(e, app) << "\n"
                  << "Ejecute 'nomina --ayuda' para ver las órdenes y sus opciones.\n";
        return 2;
    }
    host::Command* command = nullptr;
    for (const auto& [sub, c] : declared) {
        if (*sub) command = c;
    }
    if (command == nullptr) return fail("falta una orden conocida");
    if (o.db.empty()) {
        return fail("falta la opción obligatoria --db: la base de datos (p. ej. nomina " +
                    command->info().name + " --db empresa.db)");
    }

    // A value given empty is malformed: taken for none it would stand for the default.
    if (const std::string empty = host::empty_option_given(app); !empty.empty()) {
        return fail("el valor de " + empty + " está vacío: indique uno o no dé la opción");
    }
    {
        std::string why;
        if (!host::check_user_name(o.user, "--usuario", why)) return fail(why);
    }
    // A process whose user the system cannot name (a bare number in a container, a directory
    // that does not answer) has no rights to look up: it is never taken for another user.
    if (host::system_user().empty()) {
        return fail("el sistema no da el nombre del usuario número " + std::to_string(geteuid()) +
                        " que ejecuta nomina: sin su nombre no se saben sus derechos; ejecútelo "
                        "como un usuario del sistema con nombre",
                    1);
    }

    host::Output output(std::cout, std::cerr);
    if (command->standalone()) {
        host::Session session{o, output, std::cin};
        return command->run(session);
    }
    {
        const std::string why = command->check();
        if (!why.empty()) return fail(why);
    }

    // A server's database has no file to put the trace beside: it goes to the current folder,
    // one file per system user, so that the users of one database never share a trace that
    // only its maker may write.
    if (o.trace.empty())
        o.trace = rt::is_server_database(o.db) ? server_trace_name(host::system_user())
                                               : o.db + ".trace.txt";
    if (!o.library_folder.empty()) {
        std::error_code ec;
        const auto folder = std::filesystem::absolute(o.library_folder, ec);
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            return fail("la carpeta de bibliotecas no existe: " + o.library_folder);
        }
        rt::set_library_folder(folder.lexically_normal().string());
    }
    o.period_given = !o.period.empty();
    o.user_given = app.count("--usuario") > 0;
    o.year_given = !o.year.empty();
    o.payroll_type_given = app.get_option("--tipo-nomina")->count() > 0;
    default_period(o);
    {
        std::string why;
        if (!host::check_period_options(o, why)) return fail(why);
        if (!check_database_path(o.db, why)) return fail(why, 1);
        if (!check_database_exists(o.db, command->creates_database(), why)) return fail(why);
    }
    host::set_command_options(o);
    // A trace that cannot be written would lose every message of the run: refused first.
    if (std::string why; !rt::check_trace_file(o.trace, why)) {
        return fail("no se puede escribir el archivo de traza " + o.trace + ": " + why);
    }
    rt::set_trace_path(o.trace);
    rt::set_trace_repeats_collapsed(true);
    // A run writes hundreds of lines a second: held and written together, each within a
    // twentieth of a second.
    rt::set_trace_buffered(true);
    rt::set_notice_mark("aviso: ");
    rt::append_trace_line(run_heading(words, o));
    if (o.interactive) {
        rt::set_ui(std::make_shared<host::TerminalUi>());
    } else {
        rt::set_ui(std::make_shared<rt::BatchUi>(false));
    }

    std::string why;
    if (!open_database(o.db, command->creates_database(), why)) {
        return fail(why, why.rfind("no existe la base de datos", 0) == 0 ? 2 : 1);
    }

    // A killed run's lock rows go at the next start of any command.
    if (std::string stale; !data::RunLock::clean_dead(rt::process_connection(), stale))
        rt::append_trace_line("no se pudieron borrar los bloqueos de ejecuciones terminadas: " +
                              stale);
    output.set_json(command->json());
    // NOMINA_STATEMENT_LOG names a file that gets each distinct statement the command sent,
    // for a look at the engine's plans (each statement followed by a line holding only the
    // record separator, since a statement may span lines).
    std::unordered_set<std::string> sent;
    const char* statement_log = std::getenv("NOMINA_STATEMENT_LOG");
    if (statement_log && *statement_log) rt::process_connection().set_statement_log(&sent);
    const long trace_from = rt::trace_file_size();
    int status = run_command(*command, o, output);
    rt::process_connection().set_statement_log(nullptr);
    if (statement_log && *statement_log) {
        if (std::FILE* f = std::fopen(statement_log, "a")) {
            for (const std::string& sql : sent) std::fprintf(f, "%s\n\x1e\n", sql.c_str());
            std::fclose(f);
        }
    }
    long failures = rt::failure_count();
    // A storage error ends any command as a storage error, whatever else it counted.
    if (rt::storage_failed() && status != 4 && status != 5) {
        const std::string reason = rt::mask_passwords(rt::storage_failure());
        output.error("error de almacenamiento: " +
                     (reason.empty() ? std::string("la base de datos no dio la causa") : reason));
        status = 5;
    }
    // Trace lines that could not be written (a full disk) are messages the office lost.
    rt::flush_trace_repeats();
    if (o.verbose) copy_trace_to_screen(o.trace, trace_from, output.err());
    const long lost = rt::lost_trace_lines();
    // A command that ends without doing its work reported a failure, whatever it counted:
    // the last line never says none beside a failing exit status.
    if (status != 0 && failures == 0) failures = 1;
    output.last_line(failures, o.trace, lost, status == 4);
    if (status == 0 && (failures > 0 || lost > 0)) status = 1;
    return status;
}

}  // namespace

// What is thrown outside the run's own handling (a file-system error while the database is
// looked for, memory running out) ends the program with its reason and a failing status,
// never with an abort.
int main(int argc, char** argv) {
    // A file-size limit makes the write fail, as a full disk does, instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "nomina: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "nomina: el programa falló con una excepción desconocida\n";
    }
    return 1;
}
