// nomina export-self-assessment: the month's self-assessment records exported as the query
// of the month exports them, of every branch or of one.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/access.h"
#include "data/globals.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/month_records.h"
#include "host/option_names.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/queries_menu.h"

namespace {

constexpr const char* kFormats[] = {"EXCEL", "ASCII", "HTML", "WORD", "XML"};

class ExportSelfAssessment final : public host::Command {
  public:
    ExportSelfAssessment()
        : Command({"export-self-assessment",
                   host::Stage::SelfAssessment,
                   85,
                   "exportar la autoliquidación de --anio y --mes (todas las sucursales o "
                   "--sucursal) como la exporta su consulta del mes, en --formato (hoja de "
                   "cálculo por omisión) a --carpeta; requiere los derechos Beno2:WinSlc y "
                   "Beno2:Aut053c",
                   "Beno2:WinSlc",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& c) override {
        host::add_branch_option(c, branch_, "solo esta sucursal");
        c.add_option("--formato", format_,
                     "hoja de cálculo (por omisión), ASCII, HTML, documento o XML")
            ->transform([](std::string value) { return WEPLO::export_format(value); });
        host::add_folder_option(c, folder_, "carpeta del archivo (por omisión, la actual)");
    }

    std::string check() const override {
        for (const char* f : kFormats)
            if (format_ == f) return {};
        return "--formato " + format_ + ": debe ser hoja de cálculo, ASCII, HTML, documento o XML";
    }

    std::string example() const override {
        return "nomina export-self-assessment --db empresa.db --anio 2026 --mes 12";
    }

    int run(host::Session& s) override {
        host::Output& output = s.output;
        std::ostream& out = output.text();
        if (const int refused =
                host::refused_without_rights({"Beno2:WinSlc", "Beno2:Aut053c"}, output))
            return refused;
        std::error_code ec;
        // Without its "." and "..": the file's line names it as the office finds it.
        const std::filesystem::path folder =
            std::filesystem::absolute(folder_.empty() ? "." : folder_, ec).lexically_normal();
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            output.error("--carpeta " + folder_ + ": no existe o no es una carpeta");
            return 2;
        }
        const std::string branch = rt::trim(branch_);
        if (!branch_.empty()) {
            rt::OpenedHere suc(SUC);
            SUC.clear();
            SUC.SUCURSAL = branch;
            if (branch.empty() || !SUC.get(SUC.SUCLLAVE)) {
                output.error(host::not_a_branch(branch_));
                return 2;
            }
        }

        data::MonthRecordsLock month_lock;
        if (const int refused =
                host::hold_month_records(month_lock, "Beno2:Aut053c",
                                         "la exportación de la autoliquidación", 0, output.err()))
            return refused;

        const std::string& format = format_;
        const std::string base = (folder / "Beno2_Aut053c").string();
        auto driver = std::make_shared<rt::ScriptedDriver>(true);
        std::vector<rt::Act> acts{
            rt::Act::type("?LOC:TPCONSULTA", branch.empty() ? "General" : "Sucursal")};
        if (!branch.empty()) acts.push_back(rt::Act::type("?GLO:SUCURSAL", branch));
        acts.push_back(rt::Act::press("?Button2"));
        acts.push_back(rt::Act::press("?Close"));
        driver->script("Beno2:WinSlc", acts);
        driver->script("Beno2:Aut053c", {rt::Act::press("?EvoExportar"), rt::Act::press("?Close")});
        driver->answer("WINEXPEXCEL", format + ";" + base);
        rt::set_driver(driver);
        rt::set_ui(driver);
        clear_weplo_requests();
        const long failures_before = rt::failure_count();
        {
            rt::UiLockHolder held;
            BENO2::WINSLC();
        }
        rt::set_driver(nullptr);
        rt::set_ui(std::make_shared<rt::BatchUi>(false));

        out << "Autoliquidación de " << GLO.ANO.clip() << "/" << GLO.MES.clip() << ", "
            << (branch.empty() ? "todas las sucursales" : "sucursal " + branch) << "\n";
        bool written = false;
        const std::string head = "WINEXPEXCEL " + format + " ";
        for (const std::string& r : weplo_requests()) {
            if (r.rfind(head, 0) != 0) continue;
            // "WINEXPEXCEL FORMAT PATH N filas"
            const std::string rest = r.substr(head.size());
            const std::size_t rows_at = rest.rfind(' ', rest.rfind(" filas") - 1);
            out << "Archivo: " << rest.substr(0, rows_at) << "\n";
            out << "Filas: " << rest.substr(rows_at + 1, rest.rfind(" filas") - rows_at - 1)
                << "\n";
            written = true;
        }
        host::print_window_messages(*driver, out);
        if (!written) {
            out << "No se exportó la autoliquidación\n";
            if (rt::failure_count() == failures_before) rt::count_failure();
            return 1;
        }
        return rt::failure_count() == failures_before ? 0 : 1;
    }

  private:
    std::string branch_, format_ = "EXCEL", folder_;
};

const host::Registration<ExportSelfAssessment> registered_export_self_assessment;

}  // namespace
