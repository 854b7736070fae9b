// nomina: the host program. It opens the database, starts the libraries, sets the
// session and context globals, runs the job asked for and shuts the libraries down. In
// batch mode (the default) it behaves as the unattended web deployment: no question is
// asked and every message goes to the trace file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "demo/company.h"
#include "host/terminal_ui.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/trace.h"

namespace {

constexpr const char* kWebHostName = "Vorn.exe";

struct Options {
    std::string db;
    std::string trace;
    bool interactive = false;
    std::string user;
};

int fail(const std::string& message, int code = 2) {
    std::cerr << "nomina: " << message << "\n";
    return code;
}

// Opens (creating when missing) the database and brings its schema up to date.
bool open_database(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.has_parent_path() && !fs::exists(p.parent_path())) {
        why = "la carpeta de la base de datos no existe: " + p.parent_path().string();
        return false;
    }
    if (fs::exists(p) && fs::is_directory(p)) {
        why = "la ruta de la base de datos es una carpeta: " + path;
        return false;
    }
    rt::Connection& c = rt::process_connection();
    if (!c.open(path)) {
        why = "no se pudo abrir la base de datos " + path + ": " + rt::driver_message();
        return false;
    }
    if (!data::ensure_schema(c)) {
        why = "no se pudo crear o actualizar el esquema de " + path + ": " + rt::driver_message();
        c.close();
        return false;
    }
    return true;
}

// The session and context the libraries expect before an entry procedure runs.
void set_context(const Options& o, const std::string& process) {
    WEP.USUARIO = o.user;
    WEP.APLICACION = "NOMINA";
    WEP.PROCESO = process;
    WEP.PROCESO_WEB = o.interactive ? "nomina" : kWebHostName;
    data::set_engine(data::Engine::Sqlite);
    GLO.PATHDLL = (std::filesystem::current_path() / "").string();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "nomina: payroll back office (periodic payroll, final settlement, accounting posting, "
        "social-security self-assessment and integrated contribution return).\n"
        "Runs in batch mode by default: no questions are asked, every message goes to the "
        "trace file, and the last line says how many failures were reported (the exit status "
        "is not 0 when there were any)."};
    app.require_subcommand(1);
    app.fallthrough();

    Options o;
    const char* env_user = std::getenv("USER");
    o.user = env_user ? env_user : "NOMINA";
    app.add_option("--db", o.db, "database file (SQLite); created with its schema when missing")
        ->required();
    app.add_option("--trace", o.trace,
                   "trace file the processes append their lines to (default: the database "
                   "file name followed by .trace.txt)");
    app.add_flag("--interactive", o.interactive,
                 "ask on the terminal whether to end or continue after a failure, and answer "
                 "questions (default: batch mode)");
    app.add_option("--user", o.user, "user the session runs as (default: $USER)");

    auto* init = app.add_subcommand("init", "create the database with its schema, or bring an "
                                            "older database up to date keeping its rows");
    auto* demo_cmd = app.add_subcommand("demo", "make the demo company in the database");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "nomina: " << e.what() << "\n" << "Run 'nomina --help' for the options.\n";
        return 2;
    }

    if (o.trace.empty()) o.trace = o.db + ".trace.txt";
    rt::set_trace_path(o.trace);
    if (o.interactive) {
        rt::set_ui(std::make_shared<host::TerminalUi>());
    } else {
        rt::set_ui(std::make_shared<rt::BatchUi>(false));
    }

    std::string why;
    if (!open_database(o.db, why)) return fail(why, 1);

    // The host's own error and INI managers, handed to the libraries at start-up.
    rt::ErrorManager host_errors;
    rt::IniFile host_ini;
    host_ini.init("WEP.INI");

    int status = 0;
    try {
        if (*init) {
            set_context(o, "Nomina:Init");
            BRAM::INIT(&host_errors, &host_ini);
            std::cout << "Base de datos lista: " << o.db << " ("
                      << data::all_tables().size() << " tablas declaradas)\n";
        } else if (*demo_cmd) {
            set_context(o, "Nomina:Demo");
            BRAM::INIT(&host_errors, &host_ini);
            demo::Summary s;
            if (!demo::make_company(s)) {
                std::cerr << "nomina: no se pudo crear la compañía de demostración: "
                          << rt::error_text() << " " << rt::driver_message() << "\n";
                rt::count_failure();
            } else {
                std::cout << "Compañía de demostración creada en " << o.db << ":\n"
                          << "  empleados: " << s.employees << "\n"
                          << "  valores legales anuales (ESSO): " << s.yearly_values << "\n"
                          << "  registros anuales del sistema (VSY): " << s.system_years << "\n"
                          << "  periodos de nómina (CPR): " << s.periods << "\n";
            }
        }
    } catch (const rt::Halt& h) {
        std::cerr << "nomina: proceso terminado por el usuario: " << h.what() << "\n";
        status = 3;
    }
    BRAM::KILL();
    rt::process_connection().close();

    long failures = rt::failure_count();
    std::cout << "Fallas reportadas: " << failures << " (traza: " << o.trace << ")\n";
    if (status == 0 && failures > 0) status = 1;
    return status;
}
