// nomina report: the self-assessment reports of a period, as the report window prints them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/lnv.h"
#include "data/weplo.h"
#include "host/command.h"
#include "host/help.h"
#include "host/registers_command.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/report_frame.h"
#include "selfassessment/reports/report_window.h"

namespace {

// The kinds of the window's drop list, as the command names them.
struct ReportKindName {
    const char* option;
    const char* shown;
};
constexpr ReportKindName kKinds[] = {{"global", "Global"},
                                     {"entidad", "Empresa Sucursal Servicio"},
                                     {"documento", "Documento de Identidad"},
                                     {"clasificado", "Clasificado"}};
constexpr const char* kDestinations[] = {"Pantalla", "Archivo", "MetaFile", "Disco", "Email"};

// Whether the window showed a message holding `text`.
bool has_notice(const rt::ScriptedDriver& driver, const std::string& text) {
    for (const std::string& line : driver.log())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct ReportOptions {
    std::string informe, tipo = "global", destino = "Pantalla", archivo;
    std::string entidad_desde, sucursal_desde, servicio_desde;
    std::string entidad_hasta, sucursal_hasta, servicio_hasta;
    std::string documento_desde, documento_hasta;
    std::vector<std::string> clasificacion, from, to;
    bool sin_letras = false, texto = false;
};

class Report final : public host::Command {
  public:
    Report()
        : Command(
              {"report",
               host::Stage::SelfAssessment,
               80,
               "imprimir el informe de autoliquidación de --anio y --mes (global, por "
               "entidad, sucursal y servicio, por documento de identidad o clasificado) con sus "
               "páginas "
               "de texto y su PDF; requiere el derecho Beno2:Aut600 y el del informe",
               "Beno2:Aut600",
               {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& c) override {
        c.add_option("--informe", o_.informe, "el informe: autoliquidacion")->required();
        c.add_option("--tipo", o_.tipo, "global (por omisión), entidad, documento o clasificado");
        c.add_option("--entidad-desde", o_.entidad_desde, "entidad administradora inicial");
        c.add_option("--sucursal-desde", o_.sucursal_desde, "sucursal inicial");
        c.add_option("--servicio-desde", o_.servicio_desde, "servicio inicial");
        c.add_option("--entidad-hasta", o_.entidad_hasta, "entidad administradora final");
        c.add_option("--sucursal-hasta", o_.sucursal_hasta, "sucursal final");
        c.add_option("--servicio-hasta", o_.servicio_hasta, "servicio final");
        c.add_option("--documento-desde", o_.documento_desde, "documento de identidad inicial");
        c.add_option("--documento-hasta", o_.documento_hasta, "documento de identidad final");
        c.add_option("--clasificacion", o_.clasificacion,
                     "campo de clasificación del tipo clasificado, con su --from y su --to (se "
                     "repite; el primero con la mayor prioridad)");
        c.add_option("--from", o_.from, "valor inicial de la clasificación");
        c.add_option("--to", o_.to, "valor final de la clasificación");
        c.add_flag("--sin-letras", o_.sin_letras, "las novedades con su texto, no como letras");
        c.add_option("--destino", o_.destino,
                     "Pantalla (por omisión), Archivo, MetaFile, Disco o Email");
        c.add_option("--archivo", o_.archivo,
                     "nombre base de los archivos del informe (por omisión, junto a la base de "
                     "datos, la clave del informe)");
        c.add_flag("--texto", o_.texto, "el texto de cada página");
    }

    std::string check() const override {
        if (o_.informe != "autoliquidacion")
            return "--informe " + o_.informe + ": el único informe es autoliquidacion";
        bool known = false;
        for (const auto& k : kKinds) known = known || o_.tipo == k.option;
        if (!known)
            return "--tipo " + o_.tipo + ": debe ser global, entidad, documento o clasificado";
        bool destination = false;
        for (const char* d : kDestinations) destination = destination || o_.destino == d;
        if (!destination)
            return "--destino " + o_.destino +
                   ": debe ser Pantalla, Archivo, MetaFile, Disco o Email";
        const bool ranges = !(o_.entidad_desde + o_.sucursal_desde + o_.servicio_desde +
                              o_.entidad_hasta + o_.sucursal_hasta + o_.servicio_hasta)
                                 .empty();
        if (ranges && o_.tipo != "entidad")
            return "los rangos de entidad, sucursal y servicio son del tipo entidad";
        if (!(o_.documento_desde + o_.documento_hasta).empty() && o_.tipo != "documento")
            return "el rango de documentos es del tipo documento";
        if (!o_.clasificacion.empty() && o_.tipo != "clasificado")
            return "--clasificacion es del tipo clasificado";
        if (o_.from.size() != o_.clasificacion.size() || o_.to.size() != o_.clasificacion.size())
            return "cada --clasificacion lleva su --from y su --to";
        for (const std::string& name : o_.clasificacion) {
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

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        const bool by_document = o_.tipo == "documento";
        const bool classified = o_.tipo == "clasificado";
        const std::string report_key = by_document  ? "beno2:Aut601r"
                                       : classified ? "beno2:Aut600Cla"
                                                    : "beno2:Aut600r";
        std::string missing;
        for (const std::string& key :
             std::vector<std::string>{"Beno2:Aut600", "Beno2:WinCla", "Beno2:FrmQCL", report_key}) {
            if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), key))
                missing += (missing.empty() ? "" : ", ") + key;
        }
        if (!missing.empty()) {
            return s.output.failure("el usuario " + WEP.USUARIO.clip() + " no tiene derecho a " +
                                    missing + " en " + WEP.APLICACION.clip() +
                                    " (un administrador de los derechos lo otorga con " +
                                    host::whole_command("rights --grant CLAVE") + ")");
        }
        // The ranges as the window shows them from an earlier use; the window then takes
        // the kind, the letters and "Informe".
        QIRNA::QirnaModule& m = QIRNA::MOD;
        std::string shown = "Global";
        for (const auto& k : kKinds)
            if (o_.tipo == k.option) shown = k.shown;
        if (o_.tipo == "entidad") {
            m.EMP_SS = o_.entidad_desde;
            m.SUCURSAL = o_.sucursal_desde;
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
            m.HASTA = o_.documento_hasta.empty() ? m.DESDE.str() : o_.documento_hasta;
        }
        std::string base = o_.archivo;
        if (base.empty()) {
            std::error_code ec;
            const std::filesystem::path db(s.options.db);
            const bool file =
                db.has_parent_path() && std::filesystem::is_directory(db.parent_path(), ec);
            base = ((file ? db.parent_path() : std::filesystem::current_path(ec)) /
                    rt::replace_all(report_key, ":", "_"))
                       .string();
        }
        WEP.TMPFILE = base;

        auto driver = std::make_shared<rt::ScriptedDriver>(true);
        driver->answer("O_GETDEV", o_.destino);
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
            const QIRNA::ClassificationScript cs =
                QIRNA::classification_script(QIRNA::ClassificationWindow::Report, choices);
            driver->script(cs.window_key, cs.window_acts);
            driver->script(cs.form_key, cs.form_acts);
            for (const std::string& browse : QIRNA::classification_browses())
                driver->script(
                    browse, std::vector<rt::Act>(2 * choices.size() + 2, rt::Act::press("?Close")));
        }
        rt::set_driver(driver);
        rt::set_ui(driver);
        const long failures_before = rt::failure_count();
        m.report = QIRNA::ReportRecord{};
        {
            rt::UiLockHolder held;
            BENO2::AUT600();
        }
        rt::set_driver(nullptr);
        rt::set_ui(std::make_shared<rt::BatchUi>(false));
        if (has_notice(*driver, "mensaje  Rangos seleccionados Invertidos / Revise")) {
            s.output.error(" Rangos seleccionados Invertidos");
            return 2;
        }

        const QIRNA::ReportRecord& r = m.report;
        out << "Informe " << r.title << " (" << r.key << "), período " << GLO.ANO.clip() << "/"
            << GLO.MES.clip() << ", destino " << o_.destino << "\n";
        out << "Páginas: " << r.pages.size() << "\n";
        if (r.pdf) out << "PDF: " << QIRNA::report_pdf_file() << "\n";
        std::error_code ec;
        if (std::filesystem::exists(QIRNA::page_list_file(), ec) &&
            (o_.destino == "MetaFile" || o_.destino == "Email"))
            out << "Lista de páginas: " << QIRNA::page_list_file() << "\n";
        if (o_.destino == "Archivo") out << "Exportación: " << QIRNA::report_export_file() << "\n";
        if (o_.destino == "Disco") out << "Impreso en: " << WEP.TMPFILE.clip() << "\n";
        if (o_.texto) {
            for (std::size_t i = 0; i < r.pages.size(); ++i)
                out << "---- Pagina " << (i + 1) << " ----\n" << r.pages[i];
        }
        host::print_window_messages(*driver, out);
        if (!r.completed) {
            out << "El informe no se completó\n";
            if (rt::failure_count() == failures_before) rt::count_failure();
            return 1;
        }
        return 0;
    }

  private:
    ReportOptions o_;
};

const host::Registration<Report> registered_commands_report;

}  // namespace
