// nomina pila: the PILA flat file of a period for one branch, from the integrated return's
// lines, written as the web host asks the export window.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "common/classification.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "guard/declaration_breaches.h"
#include "host/choice_words.h"
#include "host/command.h"
#include "host/help.h"
#include "host/left_out.h"
#include "host/month_records.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/process_locks.h"
#include "integrated/startup.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace {

// This one string serves as the right that O_VERIFI checks, the name under which both locks are
// taken, and the key handed to the command's registration. Changing it changes all three together.
// The help text in Pila's constructor spells the right out separately and has to follow by hand.
constexpr const char* kPilaKey = "tosk4:WinexpMUA_17";

// Values as typed on the command line; the initialisers are the defaults when an option is absent.
// Apart from the classification and range pairing, which Pila::check tests, validation happens in
// run_pila, so code reading these fields earlier must not assume they are valid.
struct PilaOptions {
    std::string branch, file, folder;
    std::string planilla = "E";
    bool pensioners = false;
    std::string operador;
    std::string contributor = "1";
    std::string presentation = "Unico";
    bool by_surname = false;
    std::string authorisation;
    double deductions = 0;
    std::string corrected_planilla, corrected_calendar, payment_date;
    std::string classification, from, to;
    bool json = false;
};

// Hands back exit code 2 so that a caller can print and leave in one return statement.
int bad_input_pila(std::ostream& err, const std::string& message) {
    err << "nomina: " << message << "\n";
    return 2;
}

// Both sides are upper-cased, so "unico" matches "Unico". Nothing is trimmed: " E" would fail,
// which is why run_pila trims the planilla type before asking.
bool one_of(const std::string& v, std::initializer_list<const char*> choices) {
    for (const char* c : choices) {
        if (rt::upper(v) == rt::upper(c)) return true;
    }
    return false;
}

// A date "AAAA-MM-DD" as the eight digits of the request; empty when it is not one.
std::string request_date(const std::string& d) {
    // The size test comes first: it makes the two index reads and the substr calls below stay
    // within the string.
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return {};
    const std::string digits = d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2);
    for (char c : digits) {
        if (c < '0' || c > '9') return {};
    }
    // Both pieces are known to be plain digits by now, so the conversion cannot meet a sign or a
    // letter. Month and day are bounded separately: "2026-12-05" gives "20261205", "2026-13-05"
    // gives an empty string.
    const long month = rt::to_long(d.substr(5, 2)), day = rt::to_long(d.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return {};
    return digits;
}

// Works in a fixed order: check the options, check the right, find calendar and branch, build the
// request, take the locks, look for contract breaches, run the export window, then report. Exit
// codes set here are 0 for a file written without failures, 1 for no file or some failure, 2 for
// bad input, 4 for a lock held elsewhere and 5 for a lock or storage that failed. The refusals for
// rights and for the month's records bring their own codes.
int run_pila(const PilaOptions& o, host::Output& output) {
    std::ostream& err = output.err();
    // The period comes from the globals, not from PilaOptions, and is copied so the lookups, the
    // request and the messages all use the same two values.
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    const std::string planilla = rt::upper(rt::trim(o.planilla));
    if (!one_of(planilla, {"E", "K", "Y", "B", "N", "A", "J"})) {
        return bad_input_pila(
            err, "--tipo-planilla debe ser E, K, Y, B, N, A o J: \"" + o.planilla + "\"");
    }
    // An empty operator passes, because it means "use the stored setting", which is read further
    // down once the other checks are over.
    if (!o.operador.empty() && !one_of(o.operador, {"1", "2", "3", "4", "5", "6", "7", "8"})) {
        return bad_input_pila(err,
                              "--operador debe ser un número de 1 a 8: \"" + o.operador + "\"");
    }
    if (!one_of(o.contributor, {"1", "3", "5", "7"})) {
        return bad_input_pila(err,
                              "--tipo-aportante debe ser 1, 3, 5 o 7: \"" + o.contributor + "\"");
    }
    if (!one_of(o.presentation, {"Unico", "Consolidado", "Sucursal"})) {
        return bad_input_pila(err, "--presentacion debe ser Único, Consolidado o Sucursal: \"" +
                                       o.presentation + "\"");
    }
    // Stays empty for planilla types other than N, and for N without a date, so the request then
    // carries no payment date.
    std::string payment;
    if (planilla == "N") {
        if (rt::trim(o.corrected_planilla).empty()) {
            return bad_input_pila(err,
                                  "la planilla de corrección (N) necesita --planilla-corregida");
        }
        // Converts and tests in one expression: request_date answers an empty string for a
        // malformed date, so an empty result after a non-empty option means bad input. On success
        // the eight digits remain in payment.
        if (!o.payment_date.empty() && (payment = request_date(o.payment_date)).empty()) {
            return bad_input_pila(
                err, "--fecha-pago debe ser una fecha AAAA-MM-DD: \"" + o.payment_date + "\"");
        }
        if (!o.corrected_calendar.empty() && !rt::is_number(o.corrected_calendar)) {
            return bad_input_pila(
                err, "--calendario-corregido debe ser un número: \"" + o.corrected_calendar + "\"");
        }
    }
    const std::string name = o.file;
    // The name is later joined to the folder, and a separator or ".." could lead out of it; a name
    // starting with "/" would even replace the folder altogether. The search for ".." is plain
    // text, so "pila..txt" is refused too.
    if (rt::trim(name).empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos) {
        return bad_input_pila(
            err,
            "--archivo debe ser solo un nombre de archivo (sin \"/\" ni \"..\"): \"" + name + "\"");
    }
    // Early test on the name alone; the joined path has its own limit later, once the folder is
    // known.
    if (rt::char_count(name) > 200) {
        return bad_input_pila(err, "--archivo pasa de 200 caracteres");
    }
    if (!o.folder.empty()) {
        // With an error code passed, is_directory does not throw: a path that cannot be examined
        // answers false and ends as bad input like a missing one.
        std::error_code ec;
        if (!std::filesystem::is_directory(o.folder, ec)) {
            return bad_input_pila(err, "--carpeta " + o.folder + ": no es una carpeta que exista");
        }
    }
    // Comes after the option checks, so a mistyped option is reported as such even to a user
    // without the right, and before the calendar and branch tables are opened.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kPilaKey)) {
        return output.failure(host::missing_rights_text({kPilaKey}));
    }
    rt::OpenedHere cat(CAT), suc(SUC);
    // The calendar of the period (planilla "I") and the branch, as the window picks them.
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    // The calendar is looked up under type "I" whatever --tipo-planilla says; the type asked for
    // travels separately in the request.
    CAT.TIPO_PLANILLA = "I";
    if (!CAT.get(CAT.CATLLAVE)) {
        // A missing row is the user's to solve (code 2), while any other error means the read
        // itself failed (code 5) and must not be reported as a period without calendar.
        if (rt::error_code() != rt::kRecordNotFound) {
            err << "nomina: no se pudo leer el calendario de autoliquidación: "
                << rt::driver_message() << "\n";
            return 5;
        }
        return bad_input_pila(
            err, "no hay calendario de autoliquidación de planilla I para " + year + "/" + month);
    }
    const std::int32_t calendar = CAT.CNSCAT;
    SUC.clear();
    SUC.SUCURSAL = rt::trim(o.branch);
    // A blank branch is refused before the lookup, so get never runs with an empty key from this
    // option.
    if (rt::trim(o.branch).empty() || !SUC.get(SUC.SUCLLAVE)) {
        return bad_input_pila(err,
                              "--sucursal " + o.branch + ": no es una sucursal de la compañía");
    }
    // Taken from the record found instead of the option, so the request, the locks and the
    // messages name the branch as the table holds it. SUC must stay on this row until the request
    // below has copied its header fields.
    const std::string branch = SUC.SUCURSAL.clip();
    // The classification range: a row of the return's classifications, its range given.
    GLO.FILTRADO = "";
    // Both globals are emptied even without a classification, otherwise a filter or order set
    // earlier would still be there when the window runs.
    GLO.ORDEN = "";
    if (!rt::trim(o.classification).empty()) {
        O_CREARQCL("MUA");
        bool found = false;
        std::string known;
        // Runs to the last entry even after a match, for two reasons: each entry's CNS has to be
        // cleared so that one alone ends up marked, and known has to hold the full list for the
        // error message. The first entry whose CLASIFICA or CAMPO matches, ignoring case, wins.
        for (long i = 1; i <= GLO.QCL.records(); ++i) {
            QclEntry& e = GLO.QCL.entry(i);
            known += (known.empty() ? "" : ", ") + e.CLASIFICA.clip();
            e.CNS = 0;
            if (!found && (rt::same_upper(e.CLASIFICA.clip(), rt::trim(o.classification)) ||
                           rt::same_upper(e.CAMPO.clip(), rt::trim(o.classification)))) {
                e.CNS = 1;
                e.DESDE = o.from;
                e.HASTA = o.to;
                found = true;
            }
        }
        if (!found) {
            return bad_input_pila(err, "--clasificacion " + o.classification +
                                           ": clasificación desconocida; las conocidas son " +
                                           known);
        }
        std::string filter, order;
        // Receives just the two strings to fill, not the range, so the entry must be marked and
        // given its DESDE and HASTA before this call.
        TOSK4::pila_classification(filter, order);
        GLO.FILTRADO = filter;
        GLO.ORDEN = order;
    }
    const std::string folder = o.folder.empty() ? TOSK4::pila_export_folder() : o.folder;
    const std::string path = (std::filesystem::path(folder) / name).string();
    // Measured after conversion to Latin-1, where "ñ" takes one byte instead of the two of UTF-8:
    // "año.txt" counts 7, not 8. A folder of 150 characters, a separator and a name of 60 make 211
    // and are refused, although the name alone passed.
    if (rt::utf8_to_latin1(path).size() > 200) {
        return bad_input_pila(
            err, "la ruta del archivo (carpeta y nombre) pasa de 200 caracteres: " + path);
    }
    std::string operador = o.operador;
    if (operador.empty())
        operador = rt::clip(LEERVSV("Tosk4:Operador", 0, "Tipo de operador", "Alfanumerica", "1"));

    // Header data (ARP, NIT, DV and name) come from the branch row, the rest from the options. The
    // window takes the whole request as one string, so switches become codes: "2" for pensioners
    // and "1" for active staff, "1" or "0" for surname order.
    TOSK4::PilaRequest in;
    in.ANO = year;
    in.MES = month;
    in.OPERADOR = operador;
    in.PRESENTACION = o.presentation;
    in.SUCURSAL_ = branch;
    in.ARP_ENC = SUC.ARP.clip();
    in.NIT_ENC = SUC.NIT.clip();
    in.DV_ENC = SUC.DV.clip();
    in.EMPRESA_ENC = SUC.NOMBRE_SUC.clip();
    in.ARHC = path;
    in.TIP_EXP = o.pensioners ? "2" : "1";
    in.TIPAPORT = o.contributor;
    in.ORDAPE = o.by_surname ? "1" : "0";
    in.TIPO_PLANILLA = planilla;
    in.AUTORIZACION = o.authorisation;
    in.VALORAUTOR = o.deductions;
    in.CNSCAT = std::to_string(calendar);
    in.PLANILLA = o.corrected_planilla;
    in.CNSCATI = o.corrected_calendar;
    in.FECHAPAGO = payment;
    const std::string request = TOSK4::build_pila_request(in);

    WEP.PROCESO_WEB = "Vorn.exe";
    // Filled only when blank, so a user already set is kept.
    if (GLO.USUARIO.blank()) GLO.USUARIO = WEP.USUARIO.str();
    std::ostream& info = output.text();
    info << "Archivo PILA del periodo " << year << "/" << month << ", calendario " << calendar
         << ", sucursal " << branch << ", planilla " << planilla << ": " << path << "\n";

    // One export of a period, calendar and branch at a time.
    data::WriterLocks lock;
    const auto outcome = lock.take(kPilaKey, TOSK4::pila_file_locks(year, month, calendar, branch));
    if (outcome != data::WriterLocks::Outcome::Taken) {
        err << "nomina: " << (lock.refused_by_holder() ? "ARCHIVO PILA NO GENERADO: " : "")
            << TOSK4::pila_file_refusal(year, month, branch, lock) << "\n";
        rt::count_failure();
        // Held means another holder has the lock, and trying later may work; the remaining
        // outcomes are failures of the locking itself.
        return outcome == data::WriterLocks::Outcome::Held ? 4 : 5;
    }
    // Declared outside the condition so that it lives until run_pila returns, which covers the
    // later reading of the return's lines for those left out. The export lock, by contrast, is
    // released as soon as the window ends.
    data::MonthRecordsLock month_lock;
    // A non-zero answer is already the exit code; zero lets the export go on.
    if (const int refused =
            host::hold_month_records(month_lock, kPilaKey, "el archivo PILA", calendar, err))
        return refused;

    // No file declares a line past its employee's contract: while one stands nothing is
    // written, each breach named.
    if (!o.pensioners) {
        std::vector<contract_guard::Breach> found;
        // A false result says the check could not be made, which is different from finding
        // breaches: the first ends with 5, the second with 1. In both cases the window has not run
        // and no file has been written by this command.
        if (!contract_guard::declaration_breaches(year, month, calendar, {branch}, {}, err,
                                                  found)) {
            err << "nomina: " << contract_guard::declaration_unread() << "\n";
            rt::count_failure();
            return 5;
        }
        if (!found.empty()) {
            info << "Archivo PILA no escrito: " << contract_guard::declaration_breaches_text(found)
                 << "; corrija lo que lo causa y genere de nuevo la planilla integrada (nomina "
                    "integrated-return)\n";
            return 1;
        }
    }

    // Snapshot for the difference taken at the end, so failures counted earlier in the process do
    // not weigh on this export: 3 before and 5 after are reported as 2.
    const long failures_before = rt::failure_count();
    // The export lives in a window, so a scripted driver stands in for the user interface while it
    // runs; it is removed again straight afterwards.
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    rt::set_driver(driver);
    {
        // The inner block ends the holder's life right after the window returns, before the driver
        // is taken away.
        rt::UiLockHolder held;
        TOSK4::WINEXPMUA_17("", request);
    }
    rt::set_driver(nullptr);
    lock.release();

    // The window returns nothing here; its result is read from this shared outcome, so the read
    // has to follow the call.
    const TOSK4::PilaOutcome& r = TOSK4::pila_outcome();
    // What is at fault, each once in the office's words; the trace lines stay in the trace.
    for (const std::string& p : r.problems) info << p << "\n";
    if (r.written) {
        // An empty parts list means a single file, described by r.file and r.lines; otherwise each
        // part is reported with its own totals.
        if (!r.parts.empty()) {
            info << "La planilla pasa de " << host::count(TOSK4::pila_details_per_file())
                 << " líneas de detalle, las que caben en un archivo: va en " << r.parts.size()
                 << " archivos, cada uno con su encabezado y sus totales, sin partir los de un "
                    "empleado\n";
            for (const TOSK4::PilaFilePart& p : r.parts) {
                info << "Archivo escrito: " << p.file << " (" << host::count(p.lines) << " líneas, "
                     << host::count(p.details) << " de detalle; " << host::count(p.employees)
                     << " empleados, total nómina " << host::money(p.payroll) << ")\n";
            }
            if (!r.earlier_removed.empty())
                info << "Se quitó el archivo anterior " << r.earlier_removed
                     << ": la planilla de este periodo va ahora en las partes\n";
        } else {
            info << "Archivo escrito: " << r.file << " (" << r.lines.size() << " líneas)\n";
        }
        std::string kind;
        long count = 0;
        std::size_t length = 0;
        // Prints the group gathered so far. The count test keeps it silent on the first pass, when
        // kind is still empty and nothing has been counted.
        const auto flush = [&] {
            if (count > 0) {
                info << "  registros " << kind << ": " << count << " de " << length
                     << " caracteres\n";
            }
        };
        // Groups neighbouring lines of equal kind and length. Lines (1, 10), (2, 20), (2, 20)
        // print as one record of kind 1 with 10 characters and two of kind 2 with 20. A kind that
        // returns after another starts a new group, so the order of the file shows in the report.
        for (const auto& [k, len] : r.lines) {
            if (k != kind || len != length) {
                flush();
                kind = k;
                length = len;
                count = 0;
            }
            ++count;
        }
        // The loop prints a group only when the next one begins, so the last group needs this
        // call.
        flush();
        info << (r.parts.empty() ? "Encabezado: " : "Encabezados, juntos: ") << r.employees
             << " empleados, total nómina " << host::money(r.payroll) << "\n";
    } else {
        info << "Archivo PILA no escrito" << (r.ended.empty() ? "" : ": " + r.ended) << "\n";
    }
    info << "Líneas de la planilla seleccionadas: " << r.lines_selected
         << "; registros de corrección reemplazados: " << r.corrections_deleted
         << "; añadidos: " << r.corrections_added << "\n";
    // Whoever has lines of the branch's return that no planilla can carry: a failure each.
    std::vector<host::LeftOut> left;
    // Skipped when a classification is given: the helper is not told the range, so it would have
    // no way to tell employees outside it from those truly left out. A false result is a failed
    // read and ends with 5, even if the file is already written.
    if (rt::trim(o.classification).empty() &&
        !host::left_out_of_pila(year, month, calendar, branch, o.pensioners, left)) {
        err << "nomina: no se pudieron leer las líneas de la planilla integrada: "
            << rt::driver_message() << "\n";
        return 5;
    }
    if (!left.empty()) {
        info << "Empleados con líneas de la planilla integrada que el archivo no lleva (fallas): "
             << left.size() << "\n";
        for (const host::LeftOut& l : left) {
            output.error("empleado " + l.employee + (l.name.empty() ? "" : " (" + l.name + ")") +
                         ": " + l.reason);
            // Raises the count read just below, so one employee left out is enough to turn the
            // exit code into 1 although the file exists.
            rt::count_failure();
        }
    }
    const long all_failures = rt::failure_count() - failures_before;
    info << "Fallas de la exportación: " << all_failures << "\n";
    // Built from the same outcome and left-out list as the text, so both agree. Here "lineas" has
    // one entry per line of the file, not per group, and "sin_llevar" is empty when a
    // classification was given.
    if (o.json) {
        nlohmann::json lines = nlohmann::json::array();
        for (const auto& [k, len] : r.lines) lines.push_back({{"tipo", k}, {"longitud", len}});
        nlohmann::json outside = nlohmann::json::array();
        for (const host::LeftOut& l : left)
            outside.push_back({{"empleado", l.employee}, {"nombre", l.name}, {"razon", l.reason}});
        nlohmann::json parts = nlohmann::json::array();
        for (const TOSK4::PilaFilePart& p : r.parts)
            parts.push_back({{"archivo", p.file},
                             {"lineas", p.lines},
                             {"detalles", p.details},
                             {"empleados", p.employees},
                             {"total_nomina", p.payroll}});
        output.document(nlohmann::json{{"archivo", r.file},
                                       {"partes", parts},
                                       {"escrito", r.written},
                                       {"lineas", lines},
                                       {"empleados", r.employees},
                                       {"total_nomina", r.payroll},
                                       {"correcciones_reemplazadas", r.corrections_deleted},
                                       {"correcciones_agregadas", r.corrections_added},
                                       {"fallas", all_failures},
                                       {"sin_llevar", outside},
                                       {"problemas", r.problems},
                                       {"fin", r.ended}});
    }
    // Tested last and ahead of the ordinary result, so a storage failure gives 5 even when the
    // file was written; the report and the JSON have been issued by then.
    if (rt::storage_failed()) return 5;
    // Reads as (written and no failures) ? 0 : 1, since && and == bind tighter than the
    // conditional.
    return r.written && all_failures == 0 ? 0 : 1;
}

// Connects the command line to run_pila: declare binds each option to a field of o_, check tests
// what depends on several options, and run passes o_ on.
class Pila final : public host::Command {
  public:
    Pila()
        : Command({"pila",
                   host::Stage::IntegratedReturn,
                   20,
                   "escribir el archivo plano PILA del periodo (--anio, --mes) para una sucursal "
                   "desde las líneas de la planilla integrada; requiere el derecho "
                   "tosk4:WinexpMUA_17 (ver rights)",
                   kPilaKey,
                   {{"TOSK4", &TOSK4::INIT, &TOSK4::KILL}}}) {}

    // Options are bound by reference, so parsing writes straight into o_. The defaults quoted in
    // the help texts repeat the initialisers of PilaOptions and have to be changed along with
    // them.
    void declare(CLI::App& command) override {
        host::add_branch_option(command, o_.branch, "sucursal a exportar")->required();
        host::add_file_option(command, o_.file, "nombre del archivo (sin carpeta)")->required();
        host::add_folder_option(command, o_.folder,
                                "carpeta del archivo (por omisión la de Tosk4:ExpMUAArc, o la "
                                "actual)");
        command.add_option("--tipo-planilla", o_.planilla,
                           "tipo de planilla: E, K, Y, B, N, A o J (por omisión: E)");
        command.add_flag("--pensionados", o_.pensioners,
                         "el archivo de pensionados en lugar del de activos");
        command.add_option("--operador", o_.operador,
                           "operador PILA de 1 a 8 (por omisión: Tosk4:Operador)");
        command.add_option("--tipo-aportante", o_.contributor,
                           "tipo de aportante: 1, 3, 5 o 7 (por omisión: 1)");
        // The help offers "Único" while run_pila compares with "Unico", so this option goes
        // through accents_taken.
        host::accents_taken(
            command.add_option("--presentacion", o_.presentation,
                               "presentación: Único, Consolidado o Sucursal (por omisión: Único)"));
        command.add_flag("--orden-apellido", o_.by_surname, "ordenar las líneas por apellido");
        command.add_option("--autorizacion", o_.authorisation,
                           "número de autorización de incapacidades de la ARL");
        // Pesos and centavos, as the window's field takes them.
        host::amount_option(command, "--deducciones-arl", o_.deductions, {2, true, 1e15},
                            "deducciones de incapacidades de la ARL");
        command.add_option("--planilla-corregida", o_.corrected_planilla,
                           "número de la planilla que se corrige (tipo N)");
        command.add_option("--calendario-corregido", o_.corrected_calendar,
                           "número del calendario de la planilla que se corrige (tipo N)");
        command.add_option("--fecha-pago", o_.payment_date,
                           "fecha de pago de la planilla que se corrige, AAAA-MM-DD (tipo N)");
        host::add_classification_option(command, o_.classification,
                                        "clasificación del rango de empleados");
        host::add_code_range_options(command, o_.from, o_.to, "primer código del rango",
                                     "último código del rango");
        command.add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
    }
    std::string check() const override {
        // run_pila copies the two codes only into a matched classification entry, so without
        // --clasificacion they would be ignored without a word. One end of the range may be given
        // alone; an empty answer means no objection.
        if ((!o_.from.empty() || !o_.to.empty()) && rt::trim(o_.classification).empty()) {
            return "--codigo-desde y --codigo-hasta necesitan --clasificacion (la clasificación "
                   "del rango)";
        }
        return {};
    }
    bool json() const override { return o_.json; }
    std::string example() const override {
        return "nomina pila --db empresa.db --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo "
               "pila-202612.txt";
    }
    int run(host::Session& s) override { return run_pila(o_, s.output); }

  private:
    // Filled by declare's bindings during parsing and read by check, json and run, so it has to
    // live as long as the command.
    PilaOptions o_;
};

// Nothing else refers to this object; constructing it at program start is what registers the
// command.
const host::Registration<Pila> registered_pila;

}  // namespace
