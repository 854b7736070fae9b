#include "host/registers_command.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <utility>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/help.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/global_changes.h"

namespace host {

std::string entry_date(const std::string& iso, std::string& why) {
    const rt::Date d = iso_date(iso, why);
    if (!d) return {};
    return rt::format_date(d, "@d6.");
}

std::shared_ptr<rt::ScriptedDriver> run_window_in_batch(const char* key, std::vector<rt::Act> acts,
                                                        const std::function<void()>& window) {
    return run_window_in_batch(WindowScripts{{key, std::move(acts)}}, window);
}

std::shared_ptr<rt::ScriptedDriver> run_window_in_batch(const WindowScripts& scripts,
                                                        const std::function<void()>& window) {
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    for (const auto& [key, acts] : scripts) driver->script(key, acts);
    rt::set_driver(driver);
    rt::set_ui(driver);
    {
        rt::UiLockHolder held;
        window();
    }
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    return driver;
}

void print_window_messages(const rt::ScriptedDriver& driver, std::ostream& out) {
    for (const std::string& line : driver.log()) {
        if (line.rfind("mensaje ", 0) == 0) out << "Mensaje: " << line.substr(8) << "\n";
        if (line.rfind("sin respuesta ", 0) == 0)
            out << "Ventana sin respuesta: " << line.substr(14) << "\n";
    }
}

int run_register_change(Output& output, const RegisterRun& run) {
    std::ostream& out = output.text();
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), run.key)) {
        return output.failure(missing_rights_text({run.key}));
    }
    rt::OpenedHere cat(CAT);
    if (run.needs_period) {
        CAT.clear();
        CAT.ANO = year;
        CAT.MES = month;
        CAT.TIPO_PLANILLA = "I";
        if (!CAT.get(CAT.CATLLAVE) || CAT.ESTADO.clip() == "1") {
            output.error("Seleccione Periodos de Autoliquidacion (" + year + "/" + month +
                         ": sin calendario abierto de tipo I)");
            return 2;
        }
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    }
    if (std::string why = run.check(); !why.empty()) {
        output.error(rt::clip(why));
        return 2;
    }

    out << run.title << "\n";
    const auto driver = run_window_in_batch(run.key, run.acts, run.window);

    const BENO2::GlobalChange& c = BENO2::last_global_change();
    for (const std::string& line : c.lines) out << "  " << line << "\n";
    out << "Filas cambiadas: " << c.rows << "\n";
    if (c.novelties > 0) out << "Novedades: " << c.novelties << "\n";
    print_window_messages(*driver, out);
    if (c.done) return 0;
    out << "No se hizo ningún cambio";
    if (!c.message.empty()) out << ": " << rt::clip(c.message);
    out << "\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return 1;
}

}  // namespace host
