// nomina magnetic-media: the magnetic media of a self-assessment period, one file per
// administrator and branch pair, written by each administrator's format library.
#include "selfassessment/media/magnetic_media.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/access.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ess.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/month_records.h"
#include "host/option_names.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"

namespace {

struct MediaOptions {
    std::vector<std::string> entidad, sucursal;
    std::string clasificacion, from, to, carpeta;
};

// The window's driver, its files put in the folder the command names.
struct FolderDriver : rt::ScriptedDriver {
    std::filesystem::path folder;
    explicit FolderDriver(std::filesystem::path f) : ScriptedDriver(true), folder(std::move(f)) {}
    std::string window_path(const std::string& name) override {
        if (folder.empty()) return name;
        return (folder / std::filesystem::path(name).filename()).string();
    }
};

// The pairs the window will list, in its order: those of ESV whose administrator and branch
// are known, with "Beno2:CtlEsu" on only those with records of the period.
bool listed_pairs(std::vector<std::pair<std::string, std::string>>& pairs, std::string& why) {
    const bool only_with_records =
        rt::to_number(
            LEERVSV("Beno2:CtlEsu", 0, "verificar ama para grabar esu", "Numerica", "0")) != 0;
    std::string sql =
        "SELECT DISTINCT ESV.EMP_SS, ESV.SUCURSAL FROM ESV INNER JOIN ESS ON ESV.EMP_SS = "
        "ESS.EMP_SS INNER JOIN SUC ON SUC.SUCURSAL = ESV.SUCURSAL";
    if (only_with_records) {
        sql += " WHERE EXISTS (SELECT 1 FROM AMA WHERE AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) +
               " AND AMA.MES = " + FNSQLFMT(GLO.MES.str()) +
               " AND AMA.EMP_SS = ESV.EMP_SS AND AMA.SUCURSAL = ESV.SUCURSAL)";
    }
    sql += " ORDER BY 1, 2";
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) {
        why = rt::error_text() + " ESV " + rt::driver_message();
        return false;
    }
    while (WDUM.next()) pairs.emplace_back(WDUM.C1.clip(), WDUM.C2.clip());
    return true;
}

class MagneticMedia final : public host::Command {
  public:
    MagneticMedia()
        : Command({"magnetic-media",
                   host::Stage::SelfAssessment,
                   95,
                   "generar los medios magnéticos de --anio y --mes: un archivo por entidad "
                   "administradora y sucursal, escrito por la biblioteca de formato de la "
                   "entidad (ESS FMT_ARCH), en la carpeta de la base de datos o en la que "
                   "indique --carpeta; requiere el derecho Beno2:Aut505",
                   "Beno2:Aut505",
                   {{"QIRNA", &QIRNA::INIT, &QIRNA::KILL}}}) {}

    void declare(CLI::App& c) override {
        c.add_option("--entidad", o_.entidad,
                     "entidad administradora de un par a generar, con su --sucursal (se repite; "
                     "sin ninguna, todos los pares)");
        host::add_branch_option(c, o_.sucursal, "sucursal del par de la --entidad anterior");
        host::add_classification_option(
            c, o_.clasificacion,
            "generar clasificado por este campo, con su --codigo-desde y su --codigo-hasta");
        host::add_code_range_options(c, o_.from, o_.to, "valor inicial de la clasificación",
                                     "valor final de la clasificación");
        host::add_folder_option(c, o_.carpeta, "carpeta donde se escriben los archivos");
    }

    std::string check() const override {
        std::error_code ec;
        if (!o_.carpeta.empty() && !std::filesystem::is_directory(o_.carpeta, ec))
            return "--carpeta " + o_.carpeta + ": no es una carpeta";
        if (o_.entidad.size() != o_.sucursal.size())
            return "cada --entidad lleva su --sucursal, y cada --sucursal su --entidad";
        if (o_.clasificacion.empty()) {
            if (!(o_.from + o_.to).empty())
                return "--codigo-desde y --codigo-hasta van con --clasificacion";
            return {};
        }
        if (!QIRNA::offered_classification(QIRNA::ClassificationWindow::Records,
                                           o_.clasificacion)) {
            std::string offered;
            for (const auto& f :
                 QIRNA::offered_classifications(QIRNA::ClassificationWindow::Records))
                offered += std::string(offered.empty() ? "" : ", ") + f.classification;
            return "--clasificacion " + o_.clasificacion +
                   ": no es un campo de la clasificación de los registros (" + offered + ")";
        }
        return {};
    }

    std::string example() const override {
        return "nomina magnetic-media --db empresa.db --anio 2026 --mes 12";
    }

    int run(host::Session& s) override {
        host::Output& output = s.output;
        std::ostream& out = output.text();
        // The rights of the window and, classified, of the classification window and its
        // range form: all checked before anything runs.
        std::vector<std::string> keys{"Beno2:Aut505"};
        if (!o_.clasificacion.empty()) {
            keys.push_back("Qirna:WinClaAMA");
            keys.push_back("Qirna:FrmQclEmp");
        }
        if (const int refused = host::refused_without_rights(keys, output)) return refused;
        // Every pair named must be one the window lists, before anything is written.
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string why;
        if (!listed_pairs(pairs, why)) return output.failure(why);
        std::vector<long> rows;
        {
            rt::OpenedHere ess(ESS), suc(SUC);
            for (std::size_t i = 0; i < o_.entidad.size(); ++i) {
                const std::string e = rt::trim(o_.entidad[i]), b = rt::trim(o_.sucursal[i]);
                SUC.clear();
                SUC.SUCURSAL = b;
                if (b.empty() || !SUC.get(SUC.SUCLLAVE)) {
                    output.error(host::not_a_branch(o_.sucursal[i]));
                    return 2;
                }
                ESS.clear();
                ESS.EMP_SS = e;
                if (e.empty() || !ESS.get(ESS.ESSLLAVE)) {
                    output.error("--entidad " + o_.entidad[i] +
                                 ": no es una entidad administradora (ESS)");
                    return 2;
                }
                long at = 0;
                for (std::size_t k = 0; k < pairs.size() && at == 0; ++k)
                    if (pairs[k].first == e && pairs[k].second == b) at = static_cast<long>(k) + 1;
                if (at == 0) {
                    output.error("--entidad " + e + " --sucursal " + b +
                                 ": la entidad no tiene servicios en esa sucursal (ESV)");
                    return 2;
                }
                rows.push_back(at);
            }
        }
        data::MonthRecordsLock month_lock;
        if (const int refused =
                host::hold_month_records(month_lock, "Beno2:Aut505",
                                         "la generación de los medios magnéticos", 0, output.err()))
            return refused;
        out << "Medios magnéticos del período " << GLO.ANO.clip() << "/" << GLO.MES.clip() << "\n";

        std::error_code ec;
        auto driver = std::make_shared<FolderDriver>(
            o_.carpeta.empty() ? std::filesystem::path()
                               : std::filesystem::absolute(o_.carpeta, ec));
        std::vector<rt::Act> acts;
        const bool classified = !o_.clasificacion.empty();
        acts.push_back(rt::Act::type("?GLO:CLASIFICAMG", classified ? "1" : "0"));
        for (long r : rows) acts.push_back(rt::Act::double_click("?Browse:1", r));
        acts.push_back(rt::Act::press(rows.empty() ? "?Todos" : "?Procesar"));
        acts.push_back(rt::Act::press("?Salir"));
        driver->script("Beno2:Aut505", acts);
        if (classified) {
            // The classification window opens once per pair, each time with the queue
            // emptied: the same choice for every pair.
            const std::size_t times = rows.empty() ? pairs.size() : rows.size();
            const QIRNA::ClassificationScript cs = QIRNA::classification_script(
                QIRNA::ClassificationWindow::Records, {{o_.clasificacion, o_.from, o_.to}});
            std::vector<rt::Act> window_acts, form_acts;
            for (std::size_t i = 0; i < times; ++i) {
                window_acts.insert(window_acts.end(), cs.window_acts.begin(), cs.window_acts.end());
                form_acts.insert(form_acts.end(), cs.form_acts.begin(), cs.form_acts.end());
            }
            driver->script(cs.window_key, window_acts);
            driver->script(cs.form_key, form_acts);
            for (const std::string& browse : QIRNA::classification_browses())
                driver->script(browse,
                               std::vector<rt::Act>(2 * times + 2, rt::Act::press("?Close")));
        }
        rt::set_driver(driver);
        rt::set_ui(driver);
        const long failures_before = rt::failure_count();
        QIRNA::generated_pairs().clear();
        GLO.QCL.free();
        {
            rt::UiLockHolder held;
            BENO2::AUT505({});
        }
        rt::set_driver(nullptr);
        rt::set_ui(std::make_shared<rt::BatchUi>(false));
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";

        long files = 0;
        const auto records = [](long n) {
            return std::to_string(n) + (n == 1 ? " registro" : " registros");
        };
        for (const QIRNA::GeneratedPair& p : QIRNA::generated_pairs()) {
            out << "Entidad " << p.entity << " sucursal " << p.branch << ": ";
            if (p.skipped) {
                // Why, in the office's words; the trace lines stay in the trace file.
                out << "no generado" << (p.why.empty() ? "" : ": " + p.why) << "\n";
            } else if (p.file.empty()) {
                out << "sin registros\n";
            } else if (p.called) {
                out << "archivo " << std::filesystem::path(p.file).filename().string() << ", "
                    << records(p.records) << "\n";
                ++files;
            } else {
                // Records to write and no format to write them in: nothing was written.
                out << records(p.records) << " sin archivo: la administradora no tiene formato "
                    << "de medio magnético, o su biblioteca no está instalada (el administrador "
                    << "le da su formato en la importación de entidades)\n";
                rt::count_failure();
            }
        }
        out << "Archivos generados: " << files << "\n";
        // The window's messages, but for a pair's not generated, which its line said.
        for (const std::string& line : driver->log()) {
            const bool said =
                std::any_of(QIRNA::generated_pairs().begin(), QIRNA::generated_pairs().end(),
                            [&line](const QIRNA::GeneratedPair& p) {
                                return p.skipped && !p.why.empty() &&
                                       line.find(" no generado: " + p.why) != std::string::npos;
                            });
            if (said) continue;
            if (line.rfind("mensaje ", 0) == 0) out << "Mensaje: " << line.substr(8) << "\n";
            if (line.rfind("sin respuesta ", 0) == 0)
                out << "Ventana sin respuesta: " << line.substr(14) << "\n";
        }
        if (QIRNA::generated_pairs().empty()) {
            out << "No se generó ningún par\n";
            if (rt::failure_count() == failures_before) rt::count_failure();
            return 1;
        }
        return rt::failure_count() == failures_before ? 0 : 1;
    }

  private:
    MediaOptions o_;
};

const host::Registration<MagneticMedia> registered_commands_magnetic_media;

}  // namespace
