#include "host/closing_command.h"

#include <memory>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/dpu.h"
#include "data/tables/pss.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"

namespace host {

namespace {

std::string peso(double v) {
    return "$" + rt::trim(rt::format_number(v, "@N-18.2"));
}

int refuse(std::ostream& err, const std::string& message) {
    err << "nomina: " << message << "\n";
    rt::count_failure();
    return 1;
}

}  // namespace

int run_close_period(std::ostream& out, std::ostream& err) {
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    rt::OpenedHere cat(CAT), pss(PSS);
    // The calendar row of the period, of the planilla type the main window works with.
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = "I";
    if (!CAT.get(CAT.CATLLAVE) || !CAT.ESTADO.blank()) {
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound) {
            err << "nomina: no se pudo leer el calendario de autoliquidación: "
                << rt::driver_message() << "\n";
        }
        return refuse(err, "Seleccione Periodos de Autoliquidacion (" + year + "/" + month +
                               ": sin calendario abierto)");
    }
    QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    if (!PSS.send_sql(" SELECT * FROM PSS ")) {
        return refuse(err, rt::error_text() + " PSS " + rt::driver_message());
    }
    if (!PSS.next()) {
        if (rt::error_code() != rt::kNoRecordAvailable) {
            return refuse(err, rt::error_text() + " PSS " + rt::driver_message());
        }
        return refuse(err, "Diligencie parámetros de Autoliquidación");
    }

    // The window refuses to open for a user without the right and says so only in the trace;
    // the office is told here, before anything runs.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), "BENO2:AUT506")) {
        return refuse(err, "el usuario " + WEP.USUARIO.clip() +
                               " no tiene derecho a Beno2:Aut506 en " + WEP.APLICACION.clip() +
                               " (otórguelo con nomina rights --grant Beno2:Aut506)");
    }

    out << "Cierre del período de autoliquidación " << year << "/" << month << " (calendario "
        << CAT.CNSCAT << ")\n";
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    driver->script("Beno2:Aut506", {rt::Act::press("?Button2")});
    rt::set_driver(driver);
    rt::set_ui(driver);
    {
        rt::UiLockHolder held;
        BENO2::AUT506();
    }
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));

    const std::vector<long> progress = driver->progress_values("Beno2:Aut506");
    if (!progress.empty()) {
        out << "Progreso:";
        long last = -1;
        for (long p : progress) {
            if (p / 10 != last / 10 || p == 100) out << " " << p << "%";
            last = p;
        }
        out << "\n";
    }
    const QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
    out << "Empleados revisados: " << r.employees << "\n";
    out << "Afiliaciones actualizadas: " << r.changed.size() << "\n";
    for (const auto& c : r.changed) {
        out << "  " << c.employee << " " << c.entity << " " << c.branch << " servicio " << c.service
            << ": " << peso(c.before) << " -> " << peso(c.after) << " desde "
            << rt::format_date(rt::Date::from_day_number(c.from), "@D6") << "\n";
    }
    for (const std::string& line : driver->log()) {
        if (line.rfind("mensaje ", 0) == 0) out << "Mensaje: " << line.substr(8) << "\n";
        if (line.rfind("sin respuesta ", 0) == 0)
            out << "Ventana sin respuesta: " << line.substr(14) << "\n";
    }
    CAT.clear();
    CAT.CNSCAT = QIRNA::MOD.CNSCAT;
    const bool found = CAT.get(CAT.CATLLAVE0);
    out << "Calendario " << year << "/" << month << ": "
        << (!found               ? "no encontrado"
            : CAT.ESTADO.blank() ? "abierto"
                                 : "cerrado (estado \"" + CAT.ESTADO.clip() + "\")")
        << "\n";
    if (r.closed) return 0;
    // A closing that did not happen is a failure, even when no step counted one.
    out << "El período " << year << "/" << month << " no se cerró\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return 1;
}

int run_rights(const RightsOptions& o, std::ostream& out, std::ostream& err) {
    const std::string user = WEP.USUARIO.clip(), application = WEP.APLICACION.clip();
    if (!o.grant.empty()) {
        if (!grant_right(user, application, o.grant, o.add, o.change, o.remove, o.view_only)) {
            return refuse(err, "no se pudo otorgar el derecho: " + rt::driver_message());
        }
        out << "Derecho otorgado a " << user << " en " << application << ": " << rt::upper(o.grant)
            << "\n";
        return 0;
    }
    if (!o.revoke.empty()) {
        if (!revoke_right(user, application, o.revoke)) {
            return refuse(err, "no se pudo retirar el derecho: " + rt::driver_message());
        }
        out << "Derecho retirado a " << user << " en " << application << ": " << rt::upper(o.revoke)
            << "\n";
        return 0;
    }
    rt::OpenedHere dpu(DPU);
    if (!DPU.send_sql("SELECT * FROM DPU ORDER BY USUARIO, APLICACION, PROCESO")) {
        return refuse(err, "no se pudieron leer los derechos: " + rt::driver_message());
    }
    out << "Usuario\tAplicación\tProcedimiento\tAdicionar\tModificar\tBorrar\tSolo consulta\n";
    long n = 0;
    while (DPU.next()) {
        ++n;
        out << DPU.USUARIO.clip() << "\t" << DPU.APLICACION.clip() << "\t" << DPU.PROCESO.clip()
            << "\t" << (DPU.A_ADI ? "S" : "N") << "\t" << (DPU.A_MOD ? "S" : "N") << "\t"
            << (DPU.A_BOR ? "S" : "N") << "\t" << (DPU.A_VERONLY ? "S" : "N") << "\n";
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        return refuse(err, "no se pudieron leer los derechos: " + rt::driver_message());
    }
    out << "Derechos: " << n << "\n";
    return 0;
}

}  // namespace host
