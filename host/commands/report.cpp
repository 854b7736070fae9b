// nomina report: the self-assessment reports of a period, as the report window prints them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ess.h"
#include "data/tables/lnv.h"
#include "data/tables/snv.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/choice_words.h"
#include "host/command.h"
#include "host/help.h"
#include "host/month_records.h"
#include "host/option_names.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/incapacity_report.h"
#include "selfassessment/reports/novelty_report.h"
#include "selfassessment/reports/report_frame.h"
#include "selfassessment/reports/report_window.h"

namespace {

// The kinds of the window's drop list, as the command names them.
struct ReportKindName {
    // Compared with what --tipo holds; check() refuses a kind that matches no entry, so a new kind
    // needs its row in kKinds before it can run.
    const char* option;
    // Typed as it stands into ?LOC:TPINF_AUTL by run_self_assessment(), so it must keep the
    // spelling the window's drop list uses.
    const char* shown;
};
constexpr ReportKindName kKinds[] = {{"global", "Global"},
                                     {"entidad", "Empresa Sucursal Servicio"},
                                     {"documento", "Documento de Identidad"},
                                     {"clasificado", "Clasificado"}};
// check() accepts only these spellings and the driver answers O_GETDEV with them. The help offers
// Imagen and Correo instead, so those must have become MetaFile and Email by the time check()
// compares them.
constexpr const char* kDestinations[] = {"Pantalla", "Archivo", "MetaFile", "Disco", "Email"};

// Whether the window showed a message holding `text`.
bool has_notice(const rt::ScriptedDriver& driver, const std::string& text) {
    // The text may stand anywhere in a logged line, but it must match exactly, capitals and spaces
    // included.
    for (const std::string& line : driver.log())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// One set of options serves the three reports. The checks recognise an option as not given by
// comparing it with its default here ("global", "Todas", false or empty), so a changed default
// must be changed in those comparisons too. An explicit --tipo global looks the same as none.
struct ReportOptions {
    std::string informe, tipo = "global", destino = "Pantalla", archivo;
    std::string entidad_desde, sucursal_desde, servicio_desde;
    std::string entidad_hasta, sucursal_hasta, servicio_hasta;
    std::string documento_desde, documento_hasta;
    // Three parallel lists: entry i of from and to is the range of field i of clasificacion.
    // check() and check_novelties() require equal sizes, because the runs index the three with one
    // counter.
    std::vector<std::string> clasificacion, from, to;
    bool sin_letras = false, texto = false;
    // The novelty report's codes and export; the incapacity report's kind and pairs.
    std::string novedad_desde, novedad_hasta, exportar, origen = "Todas";
    // Parallel lists again: entidad[i] and sucursal[i] form one pair, and check_incapacities()
    // refuses lists of different length.
    std::vector<std::string> entidad, sucursal;
};

// The values --exportar must hold after its transform, not the words the help shows. The chosen
// one becomes the answer to WINEXPEXCEL in run_novelties().
constexpr const char* kExportFormats[] = {"EXCEL", "ASCII", "HTML", "WORD", "XML"};
constexpr const char* kIncapacityKinds[] = {"Todas", "Salud", "Maternidad", "Riesgos"};

// The rights a run needs that the user lacks, each with its hint; empty when none.
std::string missing_rights(const std::vector<std::string>& keys) {
    // The loop goes on after the first right that is lacking, so the user learns of the whole set
    // in one refusal instead of one right per attempt.
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), key)) missing.push_back(key);
    }
    if (missing.empty()) return {};
    return host::missing_rights_text(missing);
}

// The report's files: the base given, or the report key beside the database.
std::string report_files_base(const host::Session& s, const std::string& given,
                              const std::string& key) {
    // A base given with --archivo is used unchanged, with no folder added and no character
    // replaced.
    if (!given.empty()) return given;
    std::error_code ec;
    const std::filesystem::path db(s.options.db);
    // A bare name such as empresa.db has no parent path, so the files go to the current directory.
    // With /datos/empresa.db and the key beno2:Aut600r the base is /datos/beno2_Aut600r, the colon
    // replaced because Windows does not take it in a file name. The error_code forms keep a folder
    // that cannot be read from throwing.
    const bool file = db.has_parent_path() && std::filesystem::is_directory(db.parent_path(), ec);
    return ((file ? db.parent_path() : std::filesystem::current_path(ec)) /
            rt::replace_all(key, ":", "_"))
        .string();
}

// What a report left for the office: its pages, PDF and files.
void print_report_record(std::ostream& out, const QIRNA::ReportRecord& r,
                         const std::string& destination, bool text) {
    out << "Informe " << r.title << " (" << r.key << "), período " << GLO.ANO.clip() << "/"
        << GLO.MES.clip() << ", destino " << host::written_value(destination) << "\n";
    out << "Páginas: " << r.pages.size() << "\n";
    if (r.pdf) out << "PDF: " << QIRNA::report_pdf_file() << "\n";
    std::error_code ec;
    // The file's existence is not enough: a list that happens to be there is not announced for
    // Pantalla, Archivo or Disco. An error while looking counts as no file.
    if (std::filesystem::exists(QIRNA::page_list_file(), ec) &&
        (destination == "MetaFile" || destination == "Email"))
        out << "Lista de páginas: " << QIRNA::page_list_file() << "\n";
    if (destination == "Archivo") out << "Exportación: " << QIRNA::report_export_file() << "\n";
    // This is the base the run method stored before opening the window, so WEP.TMPFILE must be set
    // before the report runs.
    if (destination == "Disco") out << "Impreso en: " << WEP.TMPFILE.clip() << "\n";
    if (text) {
        for (std::size_t i = 0; i < r.pages.size(); ++i)
            out << "---- Pagina " << (i + 1) << " ----\n" << r.pages[i];
    }
}

class Report final : public host::Command {
  public:
    // Only Beno2:Aut600 is named as the command's right. The others depend on --informe, so each
    // run method tests its own keys through missing_rights(). The run methods work on QIRNA::MOD,
    // which is why QIRNA is listed with its INIT and KILL.
    Report()
        : Command({"report",
                   host::Stage::SelfAssessment,
                   80,
                   "imprimir un informe de --anio y --mes con sus páginas de texto y su PDF: "
                   "la autoliquidación (global, por entidad, sucursal y servicio, por documento "
                   "de identidad o clasificado; derechos Beno2:Aut600 y el del informe), las "
                   "novedades por entidad, sucursal y servicio (Beno2:Aut610) o la relación de "
                   "incapacidades por entidad y sucursal (aut670)",
                   "Beno2:Aut600",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& c) override {
        // The help writes autoliquidación with its accent, while check() and run() compare with
        // the plain "autoliquidacion"; accents_taken stands between the two.
        host::accents_taken(c.add_option("--informe", o_.informe,
                                         "el informe: autoliquidación, novedades o incapacidades"))
            ->required();
        c.add_option("--tipo", o_.tipo, "global (por omisión), entidad, documento o clasificado");
        c.add_option("--entidad-desde", o_.entidad_desde, "entidad administradora inicial");
        c.add_option("--sucursal-desde", o_.sucursal_desde, "sucursal inicial");
        c.add_option("--servicio-desde", o_.servicio_desde, "servicio inicial");
        c.add_option("--entidad-hasta", o_.entidad_hasta, "entidad administradora final");
        c.add_option("--sucursal-hasta", o_.sucursal_hasta, "sucursal final");
        c.add_option("--servicio-hasta", o_.servicio_hasta, "servicio final");
        c.add_option("--documento-desde", o_.documento_desde, "documento de identidad inicial");
        c.add_option("--documento-hasta", o_.documento_hasta, "documento de identidad final");
        host::add_classification_option(c, o_.clasificacion,
                                        "campo de clasificación del tipo clasificado, con su "
                                        "--codigo-desde y su --codigo-hasta (se "
                                        "repite; el primero con la mayor prioridad)");
        host::add_code_range_options(c, o_.from, o_.to, "valor inicial de la clasificación",
                                     "valor final de la clasificación");
        c.add_flag("--sin-letras", o_.sin_letras, "las novedades con su texto, no como letras");
        host::written_values_taken(
            c.add_option("--destino", o_.destino,
                         "Pantalla (por omisión), Archivo, Imagen (cada página como imagen, con "
                         "su lista), Disco o Correo"));
        host::add_file_option(
            c, o_.archivo,
            "nombre base de los archivos del informe (por omisión, junto a la base de "
            "datos, la clave del informe)");
        c.add_flag("--texto", o_.texto, "el texto de cada página");
        c.add_option("--novedad-desde", o_.novedad_desde,
                     "novedades: código de novedad inicial (SNV)");
        c.add_option("--novedad-hasta", o_.novedad_hasta,
                     "novedades: código de novedad final (por omisión, el inicial)");
        // The transform rewrites the value before it is stored, so check_novelties() sees the
        // result of export_format and compares that with kExportFormats.
        c.add_option("--exportar", o_.exportar,
                     "novedades: exportar las líneas desde la vista previa en hoja de cálculo, "
                     "ASCII, HTML, documento o XML (en la carpeta actual)")
            ->transform([](std::string value) { return WEPLO::export_format(value); });
        c.add_option("--origen", o_.origen,
                     "incapacidades: Todas (por omisión), Salud, Maternidad o Riesgos");
        c.add_option("--entidad", o_.entidad,
                     "incapacidades: entidad administradora de un par, con su --sucursal (se "
                     "repite; sin ninguna, todos los pares)");
        host::add_branch_option(c, o_.sucursal, "incapacidades: sucursal del par");
    }

    // An empty string means the options are accepted; otherwise the text is the refusal. The
    // destination is tested first because the three reports share it, then the novelties and
    // incapacities go to their own checks and the rest of this method concerns autoliquidacion
    // alone.
    std::string check() const override {
        bool destination = false;
        for (const char* d : kDestinations) destination = destination || o_.destino == d;
        if (!destination)
            return "--destino " + o_.destino +
                   ": debe ser Pantalla, Archivo, Imagen, Disco o Correo";
        if (o_.informe == "novedades") return check_novelties();
        if (o_.informe == "incapacidades") return check_incapacities();
        if (o_.informe != "autoliquidacion")
            return "--informe " + o_.informe +
                   ": debe ser autoliquidacion, novedades o incapacidades";
        // Joining the strings lets one empty() answer for the three. --origen has a default, so it
        // is compared with "Todas" instead.
        if (!(o_.novedad_desde + o_.novedad_hasta + o_.exportar).empty() || o_.origen != "Todas" ||
            !o_.entidad.empty() || !o_.sucursal.empty())
            return "--novedad-desde, --novedad-hasta y --exportar son del informe novedades; "
                   "--origen, --entidad y --sucursal del informe incapacidades";
        bool known = false;
        for (const auto& k : kKinds) known = known || o_.tipo == k.option;
        if (!known)
            return "--tipo " + o_.tipo + ": debe ser global, entidad, documento o clasificado";
        // One bound is enough to count as a range, so --servicio-hasta alone is already refused
        // for a --tipo other than entidad.
        const bool ranges = !(o_.entidad_desde + o_.sucursal_desde + o_.servicio_desde +
                              o_.entidad_hasta + o_.sucursal_hasta + o_.servicio_hasta)
                                 .empty();
        if (ranges && o_.tipo != "entidad")
            return "los rangos de entidad, sucursal y servicio son del tipo entidad";
        if (!(o_.documento_desde + o_.documento_hasta).empty() && o_.tipo != "documento")
            return "el rango de documentos es del tipo documento";
        if (!o_.clasificacion.empty() && o_.tipo != "clasificado")
            return "--clasificacion es del tipo clasificado";
        // Two fields with two lower codes and one upper code are refused here, as is a
        // --codigo-desde with no --clasificacion at all. Without this the loop that builds the
        // choices could read past the end of from or to.
        if (o_.from.size() != o_.clasificacion.size() || o_.to.size() != o_.clasificacion.size())
            return "cada --clasificacion lleva su --codigo-desde y su --codigo-hasta";
        for (const std::string& name : o_.clasificacion) {
            // The names are those the report's own classification window offers; the novelties use
            // the Employees window, whose list is asked for separately. The refusal names the
            // fields that would have been accepted.
            if (!QIRNA::offered_classification(QIRNA::ClassificationWindow::Report, name)) {
                std::string offered;
                for (const auto& f :
                     QIRNA::offered_classifications(QIRNA::ClassificationWindow::Report))
                    offered += std::string(offered.empty() ? "" : ", ") + f.classification;
                return "--clasificacion " + name +
                       ": no es un campo de la clasificación del informe (" + offered + ")";
            }
        }
        return {};
    }

    std::string example() const override {
        return "nomina report --db empresa.db --anio 2026 --mes 12 --informe autoliquidacion";
    }

    // The entity, branch and service ranges are not refused here, since this report takes them
    // with no --tipo entidad. Whether the novelty codes exist needs the database, so
    // run_novelties() tests that.
    std::string check_novelties() const {
        if (o_.tipo != "global" || !(o_.documento_desde + o_.documento_hasta).empty() ||
            o_.sin_letras)
            return "--tipo, los documentos y --sin-letras son del informe autoliquidacion";
        if (o_.origen != "Todas" || !o_.entidad.empty() || !o_.sucursal.empty())
            return "--origen, --entidad y --sucursal son del informe incapacidades";
        if (!o_.exportar.empty()) {
            bool known = false;
            for (const char* f : kExportFormats) known = known || o_.exportar == f;
            if (!known)
                return "--exportar " + o_.exportar +
                       ": debe ser hoja de cálculo, ASCII, HTML, documento o XML";
        }
        if (o_.from.size() != o_.clasificacion.size() || o_.to.size() != o_.clasificacion.size())
            return "cada --clasificacion lleva su --codigo-desde y su --codigo-hasta";
        for (const std::string& name : o_.clasificacion) {
            if (!QIRNA::offered_classification(QIRNA::ClassificationWindow::Employees, name)) {
                std::string offered;
                for (const auto& f :
                     QIRNA::offered_classifications(QIRNA::ClassificationWindow::Employees))
                    offered += std::string(offered.empty() ? "" : ", ") + f.classification;
                return "--clasificacion " + name +
                       ": no es un campo de la clasificación de empleados (" + offered + ")";
            }
        }
        return {};
    }

    // This report filters by origin and by whole pairs, not by ranges. Whether a pair exists is
    // left to run_incapacities(), which has the tables at hand.
    std::string check_incapacities() const {
        bool known = false;
        for (const char* k : kIncapacityKinds) known = known || o_.origen == k;
        if (!known)
            return "--origen " + o_.origen + ": debe ser Todas, Salud, Maternidad o Riesgos";
        if (o_.entidad.size() != o_.sucursal.size())
            return "cada --entidad lleva su --sucursal, y cada --sucursal su --entidad";
        const bool others =
            o_.tipo != "global" || o_.sin_letras || !o_.clasificacion.empty() ||
            !(o_.entidad_desde + o_.sucursal_desde + o_.servicio_desde + o_.entidad_hasta +
              o_.sucursal_hasta + o_.servicio_hasta + o_.documento_desde + o_.documento_hasta +
              o_.novedad_desde + o_.novedad_hasta + o_.exportar)
                 .empty();
        if (others)
            return "el informe incapacidades toma solo --origen, --entidad, --sucursal, "
                   "--destino, --archivo y --texto";
        return {};
    }

    // The last return needs no test of its own: check() has already refused a report name other
    // than the three.
    int run(host::Session& s) override {
        if (o_.informe == "novedades") return run_novelties(s);
        if (o_.informe == "incapacidades") return run_incapacities(s);
        return run_self_assessment(s);
    }

    int run_novelties(host::Session& s);
    int run_incapacities(host::Session& s);

    // Prints by driving the real window: the ranges are put into QIRNA::MOD, the keystrokes are
    // scripted on a driver, BENO2::AUT600() plays them, and the result is read back from
    // MOD.report. Returns 0 when the report completed, 1 when it did not and 2 for inverted
    // ranges; missing rights and a refused lock return before the window opens.
    int run_self_assessment(host::Session& s) {
        std::ostream& out = s.output.text();
        const bool by_document = o_.tipo == "documento";
        const bool classified = o_.tipo == "clasificado";
        // The kinds global and entidad share beno2:Aut600r. The same key serves as the right to
        // test, the default file name and the name under which the preview's acts are scripted, so
        // the three must agree.
        const std::string report_key = by_document  ? "beno2:Aut601r"
                                       : classified ? "beno2:Aut600Cla"
                                                    : "beno2:Aut600r";
        if (const std::string missing =
                missing_rights({"Beno2:Aut600", "Beno2:WinCla", "Beno2:FrmQCL", report_key});
            !missing.empty())
            return s.output.failure(missing);
        // The ranges as the window shows them from an earlier use; the window then takes
        // the kind, the letters and "Informe".
        QIRNA::QirnaModule& m = QIRNA::MOD;
        // The default only covers the search; check() has made sure that one entry of kKinds
        // matches.
        std::string shown = "Global";
        for (const auto& k : kKinds)
            if (o_.tipo == k.option) shown = k.shown;
        if (o_.tipo == "entidad") {
            m.EMP_SS = o_.entidad_desde;
            m.SUCURSAL = o_.sucursal_desde;
            // With --entidad-desde 01 and --sucursal-desde 05 alone, the upper bounds become 01
            // and 05. Once --entidad-hasta is given, a missing upper branch or service stays blank
            // and is not copied from the lower one.
            m.SERVICIO = o_.servicio_desde;
            // Blank upper bounds take the lower ones, as the administrator's entry does.
            const bool upper_blank = o_.entidad_hasta.empty();
            m.EMP_SS_H = upper_blank ? m.EMP_SS.str() : o_.entidad_hasta;
            m.SUCURSAL_H =
                upper_blank && o_.sucursal_hasta.empty() ? m.SUCURSAL.str() : o_.sucursal_hasta;
            m.SERVICIO_H =
                upper_blank && o_.servicio_hasta.empty() ? m.SERVICIO.str() : o_.servicio_hasta;
        } else if (by_document) {
            m.DESDE = o_.documento_desde;
            // A single --documento-desde gives a range of that one document.
            m.HASTA = o_.documento_hasta.empty() ? m.DESDE.str() : o_.documento_hasta;
        }
        // Never from the records of a self-assessment that runs or did not end.
        data::MonthRecordsLock month_lock;
        // A result other than zero is the exit code and ends the command before a script is built.
        // The lock object belongs to the whole method, so it outlives the window's run and the
        // printing of the record.
        if (const int refused = host::hold_month_records(
                month_lock, "Beno2:Aut600", "el informe de autoliquidación", 0, s.output.err()))
            return refused;
        WEP.TMPFILE = report_files_base(s, o_.archivo, report_key);

        auto driver = std::make_shared<rt::ScriptedDriver>(true);
        driver->answer("O_GETDEV", o_.destino);
        // The acts are played in order, so the kind and the letters have to be typed before
        // ?Informe prints. ?Cancelar comes last to leave the window, which is still open after the
        // report.
        std::vector<rt::Act> acts{rt::Act::type("?LOC:TPINF_AUTL", shown)};
        if (o_.sin_letras) acts.push_back(rt::Act::type("?GLO:CVTLNV", "0"));
        acts.push_back(rt::Act::press("?Informe"));
        acts.push_back(rt::Act::press("?Cancelar"));
        driver->script("Beno2:Aut600", acts);
        driver->script(report_key, {rt::Act::press("?Close")});
        if (classified) {
            // The classification window opens with the queue emptied; each field chosen
            // with its range, a typed value its table lacks kept as typed.
            GLO.QCL.free();
            std::vector<QIRNA::ClassificationChoice> choices;
            for (std::size_t i = 0; i < o_.clasificacion.size(); ++i)
                choices.push_back({o_.clasificacion[i], o_.from[i], o_.to[i]});
            // The classification takes two windows, the list of fields and the form for one field,
            // so the script comes in two parts, each registered under its own key. The choices
            // keep the order of the command line, which the help gives as their priority.
            const QIRNA::ClassificationScript cs =
                QIRNA::classification_script(QIRNA::ClassificationWindow::Report, choices);
            driver->script(cs.window_key, cs.window_acts);
            driver->script(cs.form_key, cs.form_acts);
            // Each lookup gets 2 * n + 2 closes: with two fields that is six, two openings for
            // each field and two to spare.
            for (const std::string& browse : QIRNA::classification_browses())
                driver->script(
                    browse, std::vector<rt::Act>(2 * choices.size() + 2, rt::Act::press("?Close")));
        }
        // The same object serves as driver and as user interface, so has_notice() and
        // print_window_messages() can later read from it what the window showed.
        rt::set_driver(driver);
        rt::set_ui(driver);
        // Taken before the window runs, so that afterwards it can be told whether this run counted
        // a failure.
        const long failures_before = rt::failure_count();
        // Emptied so that the pages and the completed mark read below belong to this run and not
        // to an earlier report.
        m.report = QIRNA::ReportRecord{};
        {
            // The inner block limits the lock to the window's run; it is released before the
            // driver and the interface are replaced.
            rt::UiLockHolder held;
            BENO2::AUT600();
        }
        rt::set_driver(nullptr);
        rt::set_ui(std::make_shared<rt::BatchUi>(false));
        // The match depends on the exact text logged, the two spaces after "mensaje" included.
        // This is tested before the record is printed, so inverted ranges give an error and exit
        // code 2 with no page count.
        if (has_notice(*driver, "mensaje  Rangos seleccionados Invertidos / Revise")) {
            s.output.error(" Rangos seleccionados Invertidos");
            return 2;
        }

        const QIRNA::ReportRecord& r = m.report;
        print_report_record(out, r, o_.destino, o_.texto);
        host::print_window_messages(*driver, out);
        if (!r.completed) {
            out << "El informe no se completó\n";
            // Counted only when the window raised no failure itself, so that one incomplete report
            // is not counted twice.
            if (rt::failure_count() == failures_before) rt::count_failure();
            return 1;
        }
        return 0;
    }

  private:
    ReportOptions o_;
};

// Follows the same path as run_self_assessment(), with AUT610 as the window. It adds a test of the
// codes against SNV, open bounds when no range is given, and an optional export pressed in the
// preview.
int Report::run_novelties(host::Session& s) {
    std::ostream& out = s.output.text();
    const bool classified = !o_.clasificacion.empty();
    std::vector<std::string> keys{"Beno2:Aut610", "beno2:Aut610r"};
    // The two classification windows need rights only when they will open, so a user without them
    // can still print the plain report.
    if (classified) {
        keys.push_back("Qirna:WinClaEmp");
        keys.push_back("Qirna:FrmQclEmp");
    }
    if (const std::string m = missing_rights(keys); !m.empty()) return s.output.failure(m);
    // Each code given must be one of SNV's: the window's lookup would open for any other.
    {
        // SNV is held open just for this block, which ends before the window runs.
        rt::OpenedHere snv(SNV);
        for (const auto& [option, code] : {std::pair{"--novedad-desde", o_.novedad_desde},
                                           std::pair{"--novedad-hasta", o_.novedad_hasta}}) {
            // A code left out is no error: it takes its value further down, from the other code or
            // from the open range.
            if (code.empty()) continue;
            // The record is cleared before the key is set so that nothing from the previous lookup
            // remains in it.
            SNV.clear();
            SNV.COD_NOVEDAD = code;
            if (!SNV.get(SNV.SNVLLAVE)) {
                s.output.error(std::string(option) + " " + code +
                               ": no es un código de novedad (SNV)");
                return 2;
            }
        }
    }
    // The ranges as the window shows them from an earlier use: none given, every
    // administrator, branch and service and every code; a blank upper bound takes the lower
    // one, as the window's entries do.
    QIRNA::QirnaModule& m = QIRNA::MOD;
    const bool ranges = !(o_.entidad_desde + o_.sucursal_desde + o_.servicio_desde +
                          o_.entidad_hasta + o_.sucursal_hasta + o_.servicio_hasta)
                             .empty();
    m.EMP_SS = o_.entidad_desde;
    m.SUCURSAL = o_.sucursal_desde;
    m.SERVICIO = o_.servicio_desde;
    if (!ranges) {
        // The lower bounds are blank at this point, so the Z's open the range upwards: in ASCII
        // order a capital Z comes after digits and the other capital letters.
        m.EMP_SS_H = "ZZ";
        m.SUCURSAL_H = "ZZZZZZZZZZZZ";
        m.SERVICIO_H = "ZZ";
    } else {
        const bool upper_blank = o_.entidad_hasta.empty();
        m.EMP_SS_H = upper_blank ? m.EMP_SS.str() : o_.entidad_hasta;
        m.SUCURSAL_H =
            upper_blank && o_.sucursal_hasta.empty() ? m.SUCURSAL.str() : o_.sucursal_hasta;
        m.SERVICIO_H =
            upper_blank && o_.servicio_hasta.empty() ? m.SERVICIO.str() : o_.servicio_hasta;
    }
    m.COD_NOVEDAD_D = o_.novedad_desde;
    // Only --novedad-desde 005 gives 005 to 005, only --novedad-hasta 010 gives blank to 010, and
    // neither gives blank to ZZZ.
    m.COD_NOVEDAD_H = !o_.novedad_hasta.empty()   ? o_.novedad_hasta
                      : !o_.novedad_desde.empty() ? o_.novedad_desde
                                                  : std::string("ZZZ");
    WEP.TMPFILE = report_files_base(s, o_.archivo, "beno2:Aut610r");

    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    driver->answer("O_GETDEV", o_.destino);
    // The classification mark is typed in both cases, so a value left by an earlier use of the
    // window cannot decide whether the report is classified.
    driver->script("Beno2:Aut610", {rt::Act::type("?GLO:CLASIFICAMG", classified ? "1" : "0"),
                                    rt::Act::press("?Informe"), rt::Act::press("?Cancelar")});
    std::vector<rt::Act> preview;
    // ?Export must come before ?Close, since the preview has to be open for it, and the answer to
    // WINEXPEXCEL has to be ready by then.
    if (!o_.exportar.empty()) {
        driver->answer("WINEXPEXCEL", o_.exportar);
        preview.push_back(rt::Act::press("?Export"));
    }
    preview.push_back(rt::Act::press("?Close"));
    driver->script("beno2:Aut610r", preview);
    // Emptied even without classification, so that fields chosen earlier do not remain in the
    // queue.
    GLO.QCL.free();
    if (classified) {
        std::vector<QIRNA::ClassificationChoice> choices;
        for (std::size_t i = 0; i < o_.clasificacion.size(); ++i)
            choices.push_back({o_.clasificacion[i], o_.from[i], o_.to[i]});
        const QIRNA::ClassificationScript cs =
            QIRNA::classification_script(QIRNA::ClassificationWindow::Employees, choices);
        driver->script(cs.window_key, cs.window_acts);
        driver->script(cs.form_key, cs.form_acts);
        for (const std::string& browse : QIRNA::classification_browses())
            driver->script(browse,
                           std::vector<rt::Act>(2 * choices.size() + 2, rt::Act::press("?Close")));
    }
    rt::set_driver(driver);
    rt::set_ui(driver);
    const long failures_before = rt::failure_count();
    m.report = QIRNA::ReportRecord{};
    // Cleared before the run because the requests are read afterwards to report the export; an
    // older one would be shown as if made now.
    clear_weplo_requests();
    {
        rt::UiLockHolder held;
        BENO2::AUT610();
    }
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    print_report_record(out, m.report, o_.destino, o_.texto);
    for (const std::string& r : weplo_requests())
        if (r.rfind("WINEXPEXCEL", 0) == 0) out << "Exportación de la vista previa: " << r << "\n";
    host::print_window_messages(*driver, out);
    if (!m.report.completed) {
        out << "El informe no se completó\n";
        if (rt::failure_count() == failures_before) rt::count_failure();
        return 1;
    }
    return 0;
}

// Works on pairs of administrator and branch, each printed as a report of its own. The pairs named
// are turned into row numbers of the window's list, AUT670() is driven over those rows, and the
// results come back through incapacity_report_runs(), not MOD.report.
int Report::run_incapacities(host::Session& s) {
    std::ostream& out = s.output.text();
    if (const std::string m = missing_rights({"aut670", "Beno2:Aut6701", "oincapac"}); !m.empty())
        return s.output.failure(m);
    // The pairs the list will show after its rebuild, in its order; each pair named must be
    // one of them.
    std::vector<std::pair<std::string, std::string>> pairs;
    {
        rt::OpenedHere wdum(WDUM);
        // The order matters as much as the content: the position of a pair in this result is the
        // row that will be double-clicked. If the window sorted its list differently, other pairs
        // would be chosen.
        if (!WDUM.send_sql("SELECT DISTINCT ESV.EMP_SS, ESV.SUCURSAL FROM ESV ORDER BY 1, 2"))
            return s.output.failure(rt::error_text() + " ESV " + rt::driver_message());
        while (WDUM.next()) pairs.emplace_back(WDUM.C1.clip(), WDUM.C2.clip());
    }
    std::vector<long> rows;
    {
        rt::OpenedHere ess(ESS), suc(SUC);
        for (std::size_t i = 0; i < o_.entidad.size(); ++i) {
            // Trimmed because the pairs read above were clipped; a stray blank would make the
            // comparison below fail.
            const std::string e = rt::trim(o_.entidad[i]), b = rt::trim(o_.sucursal[i]);
            SUC.clear();
            SUC.SUCURSAL = b;
            // An empty branch is refused without a lookup. The branch is tested before the
            // administrator, so when both are wrong the message speaks of the branch.
            if (b.empty() || !SUC.get(SUC.SUCLLAVE)) {
                s.output.error(host::not_a_branch(o_.sucursal[i]));
                return 2;
            }
            ESS.clear();
            ESS.EMP_SS = e;
            if (e.empty() || !ESS.get(ESS.ESSLLAVE)) {
                s.output.error("--entidad " + o_.entidad[i] +
                               ": no es una entidad administradora (ESS)");
                return 2;
            }
            // Rows count from 1, which leaves 0 free to mean not found: a pair at index 2 of the
            // list gives row 3. The search stops at the first match.
            long at = 0;
            for (std::size_t k = 0; k < pairs.size() && at == 0; ++k)
                if (pairs[k].first == e && pairs[k].second == b) at = static_cast<long>(k) + 1;
            // Both codes may exist in their tables and still not go together; only a pair present
            // in ESV has a row to choose.
            if (at == 0) {
                s.output.error("--entidad " + e + " --sucursal " + b +
                               ": la entidad no tiene servicios en esa sucursal (ESV)");
                return 2;
            }
            rows.push_back(at);
        }
    }
    WEP.TMPFILE = report_files_base(s, o_.archivo, "oincapac");

    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    driver->answer("O_GETDEV", o_.destino);
    driver->script("aut670", {rt::Act::type("?GLO:ORI_INC", o_.origen), rt::Act::press("?Aceptar"),
                              rt::Act::press("?Cancelar")});
    std::vector<rt::Act> acts;
    for (long r : rows) acts.push_back(rt::Act::double_click("?Browse:1", r));
    acts.push_back(rt::Act::press(rows.empty() ? "?Todos" : "?Procesar"));
    acts.push_back(rt::Act::press("?Salir"));
    driver->script("Beno2:Aut6701", acts);
    // One preview opens for each report and each needs its own ?Close: two pairs named give two,
    // and none named gives as many as the query found.
    const std::size_t reports = rows.empty() ? pairs.size() : rows.size();
    driver->script("oincapac", std::vector<rt::Act>(reports, rt::Act::press("?Close")));
    rt::set_driver(driver);
    rt::set_ui(driver);
    const long failures_before = rt::failure_count();
    // The runs gather in a shared list, so it is emptied first; otherwise the loop below would
    // print those of an earlier use too.
    QIRNA::incapacity_report_runs().clear();
    {
        rt::UiLockHolder held;
        AUT670();
    }
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));

    out << "Relación de incapacidades del período " << GLO.ANO.clip() << "/" << GLO.MES.clip()
        << ", origen " << o_.origen << ", destino " << o_.destino << "\n";
    for (const QIRNA::IncapacityReportRun& run : QIRNA::incapacity_report_runs()) {
        out << "Entidad " << run.entity << " sucursal " << run.branch << ": ";
        // A pair whose report did not open has no lines or pages to show, but the remaining pairs
        // are still printed.
        if (!run.report.opened) {
            out << "informe no abierto\n";
            continue;
        }
        out << run.lines.size() << " líneas, " << run.report.pages.size() << " páginas\n";
        for (const std::string& line : run.lines) out << "  " << line << "\n";
        for (const std::string& line : run.export_lines) out << "  Archivo: " << line << "\n";
        if (o_.texto) {
            for (std::size_t i = 0; i < run.report.pages.size(); ++i)
                out << "---- Pagina " << (i + 1) << " ----\n" << run.report.pages[i];
        }
    }
    // The reports use one PDF name in turn, so after several pairs the file named here is that of
    // the last.
    if (QIRNA::report_pdf_file().size() && !QIRNA::incapacity_report_runs().empty())
        out << "PDF del último par: " << QIRNA::report_pdf_file() << "\n";
    host::print_window_messages(*driver, out);
    if (QIRNA::incapacity_report_runs().empty()) {
        out << "No se imprimió ningún par\n";
        if (rt::failure_count() == failures_before) rt::count_failure();
        return 1;
    }
    // Having printed some pairs is not enough for success: if the failure count rose during the
    // run, say from 3 to 4, the exit code is 1.
    return rt::failure_count() == failures_before ? 0 : 1;
}

// Constructing this object at program start is what makes the command known to the host; nothing
// else here refers to it.
const host::Registration<Report> registered_commands_report;

}  // namespace
