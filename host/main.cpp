// nomina: the host program. It opens the database, starts the libraries, sets the
// session and context globals, runs the job asked for and shuts the libraries down. In
// batch mode (the default) it behaves as the unattended web deployment: no question is
// asked and every message goes to the trace file.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/params.h"
#include "common/xmlexport.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/emp.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "host/closing_command.h"
#include "host/integrated_command.h"
#include "host/payroll_command.h"
#include "host/settlement_command.h"
#include "host/sql_command.h"
#include "host/terminal_ui.h"
#include "payroll/ruvak.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "settlement/zelot.h"

namespace {

constexpr const char* kWebHostName = "Vorn.exe";

struct Options {
    std::string db;
    std::string trace;
    bool interactive = false;
    std::string user;
    std::string company = "PRINCIPAL";
    std::string payroll_type = "01";
    std::string payroll_class = "01";
    std::string year, month, period;
    std::string library_folder;
    // nomina param
    std::string key, relation, argument, def, description, type = "Alfanumerica";
    // nomina export-employees
    std::string out;
    int event = 1;
    // nomina demo
    long employees = 0;
};

// Characters of the folder the XML export keeps.
constexpr std::size_t kExportFolderWidth = 250;

int fail(const std::string& message, int code = 2) {
    std::cerr << "nomina: " << message << "\n";
    return code;
}

// The database's place, checked before anything is written (the trace goes beside it).
bool check_database_path(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    fs::path p(path);
    const bool server = rt::is_server_database(path);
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

// Opens (creating when missing) the database and brings its schema up to date.
bool open_database(const std::string& path, std::string& why) {
    const bool server = rt::is_server_database(path);
    if (!server && path.empty()) {
        why = "--db no nombra ningún archivo: la base de datos no se guardaría en ninguna parte";
        return false;
    }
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
    const data::SchemaUpgrade up = data::upgrade_schema(c);
    if (!up.ok) {
        why = "no se pudo crear o actualizar el esquema de " + path + ": " + rt::error_text() +
              "\n" + rt::driver_message();
        c.close();
        return false;
    }
    if (!up.created && !up.changes.empty()) {
        std::cout << "Esquema de " << path << " actualizado a la versión " << up.version_after
                  << ":\n";
        for (const std::string& change : up.changes) std::cout << "  " << change << "\n";
    }
    return true;
}

// The session and context the libraries expect before an entry procedure runs.
void set_context(const Options& o, const std::string& process) {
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
    GLO.TIPO_NOM = o.payroll_type;
    GLO.CLASE_NOM = o.payroll_class;
    GLO.ANO = o.year;
    GLO.MES = o.month;
    GLO.PRD = o.period;
    load_user_group(o.user);
}

// The period of today unless the command line names one: the fortnight of the day.
void default_period(Options& o) {
    rt::Date t = rt::today();
    if (o.year.empty()) o.year = rt::num_text(rt::year_of(t));
    if (o.month.empty()) o.month = rt::format_number(static_cast<double>(rt::month_of(t)), "@N02");
    if (o.period.empty()) o.period = rt::day_of(t) <= 15 ? "1" : "2";
}

// The period options as the office typed them, checked whole before anything is read: a
// value the context would cut (a year of five digits, a month of three) names another
// period, whose results the run would replace. A month of one digit is written with two.
bool check_period_options(Options& o, std::string& why) {
    auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(o.year) || o.year.size() != 4 || o.year == "0000") {
        why = "--ano debe ser un año de cuatro cifras: \"" + o.year + "\"";
        return false;
    }
    if (!digits(o.month) || o.month.size() > 2 || std::stoi(o.month) < 1 ||
        std::stoi(o.month) > 12) {
        why = "--mes debe ser un mes de 01 a 12: \"" + o.month + "\"";
        return false;
    }
    if (o.month.size() == 1) o.month = "0" + o.month;
    if (!digits(o.period) || o.period.size() > 2) {
        why = "--periodo debe ser el número de un periodo del mes (1 o 2 en las quincenas): \"" +
              o.period + "\"";
        return false;
    }
    for (const auto& [name, value] :
         {std::pair<const char*, std::string*>{"--tipo-nomina", &o.payroll_type},
          {"--clase-nomina", &o.payroll_class}}) {
        if (rt::trim(*value).empty() || rt::char_count(*value) > 4) {
            why = std::string(name) + " debe tener de 1 a 4 caracteres: \"" + *value + "\"";
            return false;
        }
    }
    return true;
}

// Exports every employee, in code order. No folder, a folder that cannot be made, or an
// employee whose file could not be written is a reported failure.
int export_employees(const Options& o) {
    namespace fs = std::filesystem;
    if (!o.out.empty()) {
        // The export keeps its folder in 250 characters: a longer one would be cut, and the
        // files would go to another folder.
        std::error_code ec;
        const std::string absolute = fs::absolute(o.out, ec).lexically_normal().string();
        if (ec || rt::char_count(absolute) > kExportFolderWidth) {
            std::cerr << "nomina: la carpeta de exportación tiene más de " << kExportFolderWidth
                      << " caracteres: " << absolute << "\n";
            rt::count_failure();
            return 0;
        }
        fs::create_directories(o.out, ec);
        if (!fs::is_directory(o.out)) {
            std::cerr << "nomina: la carpeta de exportación no existe ni se pudo crear: " << o.out
                      << "\n";
            rt::count_failure();
            return 0;
        }
        set_xml_export_folder(absolute);
    }
    if (xml_export_folder().empty()) {
        std::cerr << "nomina: no hay carpeta de exportación: use --out o la clave Ruta de la "
                     "sección XML de WEP.INI\n";
        rt::count_failure();
        return 0;
    }
    std::vector<std::string> codes;
    {
        rt::OpenedHere emp(EMP);
        if (!EMP.send_sql("SELECT * FROM EMP ORDER BY EMPLEADO")) {
            std::cerr << "nomina: no se pudieron leer los empleados: " << rt::driver_message()
                      << "\n";
            rt::count_failure();
            return 0;
        }
        while (EMP.next()) codes.push_back(rt::clip(EMP.EMPLEADO.str()));
    }
    long written = 0;
    for (const std::string& code : codes) {
        const long failures = rt::failure_count();
        FN_DAT_EMP_XML(code, static_cast<std::uint8_t>(o.event), 1);
        if (rt::failure_count() == failures) ++written;
    }
    std::cout << "Empleados exportados a " << xml_export_folder() << ": " << written << " de "
              << codes.size() << "\n";
    return 0;
}

// The help's own words in Spanish: its headings, the help flag, the option groups and the
// kinds of value. Set before any option or command is added, so that every command gets them.
void spanish_help(CLI::App& app) {
    auto f = app.get_formatter();
    for (const auto& [word, spanish] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Usage", "Uso"},
                                                                    {"OPTIONS", "OPCIONES"},
                                                                    {"SUBCOMMAND", "ORDEN"},
                                                                    {"SUBCOMMANDS", "ÓRDENES"},
                                                                    {"Positionals", "Posicionales"},
                                                                    {"REQUIRED", "OBLIGATORIA"},
                                                                    {"Env", "Entorno"},
                                                                    {"Needs", "Necesita"},
                                                                    {"Excludes", "Excluye"},
                                                                    {"TEXT", "TEXTO"},
                                                                    {"INT", "ENTERO"},
                                                                    {"UINT", "ENTERO"},
                                                                    {"FLOAT", "NÚMERO"}}) {
        f->label(word, spanish);
    }
    app.option_defaults()->group("Opciones");
    app.set_help_flag("-h,--help", "mostrar esta ayuda y salir");
}

// A whole number from low to high, described in the help and refused in Spanish.
CLI::Validator in_range(long low, long high, std::string description) {
    return CLI::Validator(
        [low, high](std::string& input) -> std::string {
            long value = 0;
            const char* end = input.data() + input.size();
            const auto [stop, ec] = std::from_chars(input.data(), end, value);
            if (ec != std::errc() || stop != end) return "'" + input + "' no es un número entero";
            if (value < low && high == std::numeric_limits<long>::max())
                return input + " es menor que " + std::to_string(low);
            if (value < low || value > high) {
                return input + " está fuera del rango de " + std::to_string(low) + " a " +
                       std::to_string(high);
            }
            return {};
        },
        std::move(description));
}
CLI::Validator in_range(long low, long high) {
    return in_range(low, high, "de " + std::to_string(low) + " a " + std::to_string(high));
}

// A command-line error in Spanish for the errors an office meets; CLI11's own words,
// after a Spanish lead, for the rest.
std::string spanish_parse_error(const CLI::ParseError& e) {
    const std::string what = e.what();
    auto after = [&](const std::string& lead) {
        return what.rfind(lead, 0) == 0 ? what.substr(lead.size()) : std::string();
    };
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (what.find("subcommand") != std::string::npos)
            return "falta una orden conocida (init, demo, param, sql, export-employees, "
                   "payroll...)";
        const std::size_t end = what.find(" is required");
        return "falta la opción obligatoria " + what.substr(0, end);
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::string rest = after("The following arguments were not expected: ");
        if (rest.empty()) rest = after("The following argument was not expected: ");
        return "argumentos no esperados: " + (rest.empty() ? what : rest);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return "falta el valor de una opción: " + what;
    if (dynamic_cast<const CLI::ValidationError*>(&e) ||
        dynamic_cast<const CLI::ConversionError*>(&e))
        return "valor no válido: " + what;
    return "error en la línea de órdenes: " + what;
}

int run(int argc, char** argv) {
    CLI::App app{
        "nomina: back office de nómina (liquidación periódica, liquidación final, "
        "contabilización, autoliquidación de seguridad social y planilla integrada de "
        "aportes).\n"
        "Trabaja en lote por omisión: no hace preguntas, cada mensaje va al archivo de traza y "
        "la última línea dice cuántas fallas se reportaron (el estado de salida no es 0 si hubo "
        "alguna)."};
    spanish_help(app);
    app.require_subcommand(1);
    app.fallthrough();

    Options o;
    const char* env_user = std::getenv("USER");
    o.user = env_user ? env_user : "NOMINA";
    app.add_option("--db", o.db,
                   "base de datos: un archivo (SQLite), creado con su esquema si no existe; o "
                   "la de un servidor PostgreSQL (postgresql://... o una cadena de conexión de "
                   "libpq)")
        ->required();
    app.add_option("--trace", o.trace,
                   "archivo de traza al que los procesos añaden sus líneas (por omisión: el "
                   "nombre del archivo de la base de datos seguido de .trace.txt)");
    app.add_flag("--interactive", o.interactive,
                 "preguntar en la terminal si terminar o continuar tras una falla, y responder "
                 "las preguntas (por omisión: en lote)");
    app.add_option("--user", o.user, "usuario de la sesión (por omisión: $USER)");
    app.add_option("--company", o.company, "compañía del usuario (por omisión: PRINCIPAL)");
    app.add_option("--tipo-nomina", o.payroll_type, "tipo de nómina del periodo (por omisión: 01)");
    app.add_option("--clase-nomina", o.payroll_class,
                   "clase de nómina del periodo (por omisión: 01)");
    app.add_option("--ano", o.year, "año del periodo (por omisión: el año en curso)");
    app.add_option("--mes", o.month, "mes del periodo, dos dígitos (por omisión: el mes en curso)");
    app.add_option("--library-folder", o.library_folder,
                   "carpeta de las bibliotecas externas llamadas por nombre, buscada antes "
                   "de la carpeta de bibliotecas de la instalación (por omisión: "
                   "$NOMINA_LIBRARY_DIR)")
        ->envname("NOMINA_LIBRARY_DIR");
    app.add_option("--periodo", o.period,
                   "periodo del mes: 1 la primera quincena, 2 la segunda (por omisión: la de "
                   "hoy)");

    auto* init = app.add_subcommand("init",
                                    "crear la base de datos con su esquema, o poner al día "
                                    "una base de datos anterior conservando sus filas");
    auto* demo_cmd =
        app.add_subcommand("demo", "crear la compañía de demostración en la base de datos");
    demo_cmd
        ->add_option("--employees", o.employees,
                     "empleados de la compañía: los once de la demostración y luego otros "
                     "generados (cada uno copia de uno de los once por turno, con código, "
                     "nombre, documento y salario propios) hasta este número; el mismo número "
                     "da la misma compañía")
        ->type_name("ENTERO")
        ->check(in_range(11L, 999999L));
    auto* param = app.add_subcommand(
        "param",
        "leer un parámetro con nombre (creado con su valor por omisión en la primera "
        "lectura) y escribir su valor en la última línea");
    param->add_option("KEY", o.key, "la clave del parámetro, por ejemplo Liq:Debug")->required();
    param->add_option("--relation", o.relation, "código de relación que califica el parámetro");
    param->add_option("--argument", o.argument, "argumento de la relación");
    param->add_option("--default", o.def, "valor que toma el parámetro al crearse");
    param->add_option("--description", o.description, "descripción de un parámetro nuevo");
    param->add_option("--type", o.type, "tipo de un parámetro nuevo: Alfanumerica o Numerica");

    auto* sql = app.add_subcommand(
        "sql",
        "ejecutar una sentencia (o, sin ella, cada sentencia leída de la entrada estándar) "
        "sobre una base de datos existente, con la intercalación de textos y las funciones de "
        "SQL Server registradas; escribe una línea de encabezado y las filas, separadas por "
        "tabuladores. Solo lectura salvo con --write");
    host::SqlOptions sql_options;
    sql->add_option("STATEMENT", sql_options.statement, "la sentencia a ejecutar");
    sql->add_flag("--csv", sql_options.csv, "separar los valores con comas en vez de tabuladores");
    sql->add_flag("--write", sql_options.write,
                  "permitir sentencias que cambian la base de datos (rechazadas sin ella)");

    auto* export_cmd = app.add_subcommand(
        "export-employees",
        "escribir el archivo XML de los datos básicos de cada empleado (uno por empleado y "
        "evento, con su esquema) en la carpeta de WEP.INI [XML] Ruta, o en la que indique "
        "--out");
    export_cmd->add_option("--out", o.out, "carpeta donde se escriben los archivos");
    export_cmd
        ->add_option("--event", o.event, "número de evento de la exportación (por omisión: 1)")
        ->type_name("ENTERO")
        ->check(in_range(0L, 255L));

    auto* payroll = app.add_subcommand(
        "payroll",
        "liquidar la nómina del periodo (--tipo-nomina, --clase-nomina, --ano, --mes, "
        "--periodo) para sus empleados, reemplazando los resultados anteriores del periodo, y "
        "escribir un resumen");
    host::PayrollOptions payroll_options;
    payroll->add_option("--clasificacion", payroll_options.classification,
                        "clasificación del rango: Area, Dpto, Oficio, Ccosto, Grupo, "
                        "Subgrupo, Ubicacion, Proyecto, \"Relacion Laboral\", \"Relacion "
                        "Sindical\" (por omisión: ninguna, toda la nómina)");
    payroll->add_option("--from", payroll_options.from, "primer código del rango");
    payroll->add_option("--to", payroll_options.to, "último código del rango");
    payroll->add_flag("--json", payroll_options.json,
                      "escribir el resultado de los empleados en JSON por la salida estándar "
                      "(el avance y el resumen por la salida de errores)");

    auto* settlement = app.add_subcommand(
        "settlement",
        "calcular las liquidaciones definitivas: todos los encabezados pendientes (estado en "
        "blanco, 0 o 1), o los aplazados, o el de un empleado o número; muestra cada "
        "encabezado calculado con sus líneas y los que se pasaron por alto con el motivo");
    host::SettlementOptions settlement_options;
    settlement->add_flag("--postponed", settlement_options.postponed,
                         "los encabezados aplazados (estado X) en vez de los pendientes");
    settlement->add_option("--employee", settlement_options.employee,
                           "solo el encabezado pendiente de este empleado");
    settlement
        ->add_option("--header", settlement_options.header,
                     "solo el encabezado de este número (LQE.CNS)")
        ->type_name("ENTERO")
        ->check(in_range(1L, std::numeric_limits<long>::max(), "POSITIVO"));
    settlement->add_option("--concept", settlement_options.concept_code,
                           "solo este concepto (las demás líneas quedan como están)");
    settlement->add_option("--date", settlement_options.date,
                           "la fecha del proceso, AAAA-MM-DD (por omisión: hoy)");
    settlement->add_flag("--json", settlement_options.json,
                         "los resultados en JSON por la salida estándar (el avance y el resumen "
                         "por la salida de errores)");

    auto* close_period = app.add_subcommand(
        "close-period",
        "cerrar el período de autoliquidación de --ano y --mes: los cambios permanentes de "
        "salario del mes (novedad PSS NOVED_VSP) pasan a las afiliaciones y se cierra el "
        "calendario; requiere el derecho Beno2:Aut506 (ver rights)");
    auto* integrated = app.add_subcommand(
        "integrated-return",
        "generar las líneas de la planilla integrada (MUA) de --ano y --mes desde la "
        "autoliquidación del periodo, reemplazando las anteriores de la selección; requiere el "
        "derecho tosk4:wingenMUA_17 (ver rights)");
    host::IntegratedOptions integrated_options;
    integrated->add_option("--tipo-planilla", integrated_options.planilla,
                           "tipo de planilla del calendario: I, N, A o J (por omisión: I)");
    integrated->add_option("--sucursal", integrated_options.branches,
                           "sucursal a generar (puede repetirse; por omisión: todas las del "
                           "periodo)");
    integrated->add_option("--empleado", integrated_options.employee,
                           "reliquidar solo este empleado");
    integrated->add_option("--clasificacion", integrated_options.classification,
                           "clasificación del rango de empleados (como en payroll)");
    integrated->add_option("--from", integrated_options.from, "primer código del rango");
    integrated->add_option("--to", integrated_options.to, "último código del rango");
    integrated->add_flag("--json", integrated_options.json,
                         "las líneas en JSON por la salida estándar (el avance y el resumen por "
                         "la salida de errores)");
    auto* rights = app.add_subcommand(
        "rights",
        "listar los derechos de los usuarios sobre los procedimientos, u otorgar o retirar "
        "uno al usuario que nombra --user");
    host::RightsOptions rights_options;
    rights->add_option("--grant", rights_options.grant,
                       "procedimiento que se otorga, p. ej. Beno2:Aut506");
    rights->add_option("--revoke", rights_options.revoke, "procedimiento que se retira");
    rights->add_flag("--add", rights_options.add, "con --grant: puede adicionar");
    rights->add_flag("--change", rights_options.change, "con --grant: puede modificar");
    rights->add_flag("--delete", rights_options.remove, "con --grant: puede borrar");
    rights->add_flag("--view-only", rights_options.view_only, "con --grant: solo consulta");

    // Every command under one Spanish heading of the help, and each command's own help flag
    // with its options (a command's help flag is made before the option defaults reach it).
    for (CLI::App* command : app.get_subcommands({})) {
        command->group("Órdenes");
        command->get_help_ptr()->group("Opciones");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "nomina: " << spanish_parse_error(e) << "\n"
                  << "Ejecute 'nomina --help' para ver las opciones.\n";
        return 2;
    }

    if (*sql) {
        if (rt::is_server_database(o.db)) {
            return fail("sql: solo sobre un archivo de base de datos; en el servidor, psql");
        }
        // Runs no process of the libraries: only the statements, and their rows on stdout.
        sql_options.db = o.db;
        return host::run_sql(sql_options, std::cin, std::cout, std::cerr);
    }

    if (*payroll && (!payroll_options.from.empty() || !payroll_options.to.empty()) &&
        rt::trim(payroll_options.classification).empty()) {
        return fail("--from y --to necesitan --clasificacion (la clasificación del rango)");
    }

    if (*integrated && (!integrated_options.from.empty() || !integrated_options.to.empty()) &&
        rt::trim(integrated_options.classification).empty()) {
        return fail("--from y --to necesitan --clasificacion (la clasificación del rango)");
    }

    if (*settlement && !settlement_options.employee.empty() && settlement_options.header > 0) {
        return fail("--employee y --header no van juntos: indique uno de los dos");
    }

    // A server's database has no file to put the trace beside: it goes to the current folder.
    if (o.trace.empty())
        o.trace = rt::is_server_database(o.db) ? "nomina.trace.txt" : o.db + ".trace.txt";
    if (!o.library_folder.empty()) {
        std::error_code ec;
        const auto folder = std::filesystem::absolute(o.library_folder, ec);
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            return fail("la carpeta de bibliotecas no existe: " + o.library_folder);
        }
        rt::set_library_folder(folder.lexically_normal().string());
    }
    default_period(o);
    {
        std::string why;
        if (!check_period_options(o, why)) return fail(why);
        if (!check_database_path(o.db, why)) return fail(why, 1);
    }
    // A trace that cannot be written would lose every message of the run: refused first.
    if (FILE* f = std::fopen(o.trace.c_str(), "a")) {
        std::fclose(f);
    } else {
        return fail("no se puede escribir el archivo de traza " + o.trace + ": " +
                    std::strerror(errno));
    }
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
    std::optional<std::string> status_line;  // what a reading command prints last
    try {
        if (*init) {
            set_context(o, "Nomina:Init");
            BRAM::INIT(&host_errors, &host_ini);
            std::cout << "Base de datos lista: " << o.db << " (" << data::all_tables().size()
                      << " tablas declaradas)\n";
        } else if (*demo_cmd) {
            set_context(o, "Nomina:Demo");
            BRAM::INIT(&host_errors, &host_ini);
            demo::Summary s;
            if (!demo::make_company(s, o.employees)) {
                std::cerr << "nomina: no se pudo crear la compañía de demostración: "
                          << rt::error_text() << " " << rt::driver_message() << "\n";
                rt::count_failure();
            } else if (s.existing > 0 && o.employees > 0) {
                std::cerr << "nomina: demo --employees: la base de datos " << o.db
                          << " ya tiene una compañía (" << s.existing
                          << " empleados); use una base de datos nueva\n";
                status = 2;
            } else if (s.existing > 0) {
                std::cout << "La base de datos " << o.db << " ya tiene su compañía (" << s.existing
                          << " empleados): no se cambió nada\n";
            } else {
                std::cout << "Compañía de demostración creada en " << o.db << ":\n"
                          << "  empleados: " << s.employees << "\n"
                          << "  valores legales anuales (ESSO): " << s.yearly_values << "\n"
                          << "  registros anuales del sistema (VSY): " << s.system_years << "\n"
                          << "  periodos de nómina (CPR): " << s.periods << "\n";
            }
        } else if (*param) {
            set_context(o, "Nomina:Param");
            BRAM::INIT(&host_errors, &host_ini);
            std::string value =
                LEERVSV(o.key, 0, o.description, o.type, o.def, o.relation, o.argument);
            std::cout << "Parámetro " << o.key;
            if (!o.relation.empty()) std::cout << " (" << o.relation << "/" << o.argument << ")";
            std::cout << " = \"" << value << "\"\n";
            status_line = value;
        } else if (*export_cmd) {
            set_context(o, "Nomina:ExportarEmpleados");
            BRAM::INIT(&host_errors, &host_ini);
            status = export_employees(o);
        } else if (*close_period) {
            set_context(o, "Beno2:Aut506");
            BRAM::INIT(&host_errors, &host_ini);
            status = host::run_close_period(std::cout, std::cerr);
        } else if (*integrated) {
            set_context(o, "tosk4:wingenMUA_17");
            BRAM::INIT(&host_errors, &host_ini);
            status = host::run_integrated_return(integrated_options, std::cout, std::cerr);
        } else if (*rights) {
            set_context(o, "Nomina:Derechos");
            BRAM::INIT(&host_errors, &host_ini);
            if (!rights_options.grant.empty() && !rights_options.revoke.empty()) {
                status = fail("rights: --grant o --revoke, no ambos");
            } else {
                status = host::run_rights(rights_options, std::cout, std::cerr);
            }
        } else if (*payroll) {
            set_context(o, "O_lqd");
            RUVAK::INIT(&host_errors, &host_ini);
            status = host::run_payroll(payroll_options, std::cout);
        } else if (*settlement) {
            set_context(o, "Ldfnw");
            ZELOT::INIT(&host_errors, &host_ini);
            status = host::run_settlement(settlement_options, std::cout);
        }
    } catch (const rt::Halt& h) {
        std::cerr << "nomina: proceso terminado por el usuario: " << h.what() << "\n";
        status = 3;
    }
    if (*payroll) RUVAK::KILL();
    if (*settlement) ZELOT::KILL();
    BRAM::KILL();
    rt::process_connection().close();

    long failures = rt::failure_count();
    const bool json = (*payroll && payroll_options.json) ||
                      (*settlement && settlement_options.json) ||
                      (*integrated && integrated_options.json);
    std::ostream& status_out = json ? std::cerr : std::cout;
    status_out << "Fallas reportadas: " << failures << " (traza: " << o.trace << ")\n";
    // The value read is the last line, so that a script can take it.
    if (status_line) std::cout << *status_line << "\n";
    if (status == 0 && failures > 0) status = 1;
    return status;
}

}  // namespace

// What is thrown outside the run's own handling (a file-system error while the database is
// looked for, memory running out) ends the program with its reason and a failing status,
// never with an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "nomina: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "nomina: el programa falló con una excepción desconocida\n";
    }
    return 1;
}
