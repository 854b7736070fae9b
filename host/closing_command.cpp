#include "host/closing_command.h"

#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/dpu.h"
#include "data/tables/pss.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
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

std::string system_user() {
    std::vector<char> buf(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    return {};
}

namespace {

long administrators() {
    rt::OpenedHere w(WDUM);
    if (!WDUM.send_sql(
            "SELECT COUNT(*) FROM DPU WHERE DPU.APLICACION = " + FNSQLFMT(kRightsApplication) +
            " AND DPU.PROCESO = " + FNSQLFMT(kRightsAdministration)) ||
        !WDUM.next())
        return -1;
    return static_cast<long>(rt::to_long(WDUM.C1.str()));
}

}  // namespace

bool check_user_name(const std::string& user, const std::string& what, std::string& why) {
    if (rt::char_count(user) <= kUserWidth) return true;
    why = what + " \"" + user + "\" tiene " + std::to_string(rt::char_count(user)) +
          " caracteres: los derechos guardan " + std::to_string(kUserWidth) +
          " y no se recorta (sería otro usuario)";
    return false;
}

int first_rights_administrator(const std::string& user, std::ostream& out, std::ostream& err) {
    if (user.empty()) {
        return refuse(err,
                      "no se sabe qué usuario del sistema ejecuta nomina: no hay "
                      "administrador de los derechos");
    }
    std::string why;
    if (!check_user_name(user, "el usuario del sistema", why)) return refuse(err, why);
    rt::Connection& c = rt::thread_connection();
    rt::Transaction t(c);
    if (!t.active())
        return refuse(err, "no se pudieron leer los derechos: " + rt::driver_message());
    // Two first calls at once take turns: the second finds the first's administrator.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/DPU'))"))
        return refuse(err, "no se pudieron leer los derechos: " + rt::driver_message());
    const long n = administrators();
    if (n < 0) return refuse(err, "no se pudieron leer los derechos: " + rt::driver_message());
    if (n > 0) return 0;
    if (!grant_right(user, kRightsApplication, kRightsAdministration, true, true, true, false) ||
        !t.commit()) {
        return refuse(err,
                      "no se pudo crear el administrador de los derechos: " + rt::driver_message());
    }
    out << "Administrador de los derechos de esta base de datos: " << user
        << " (el usuario del sistema que la preparó)\n";
    return 0;
}

int run_rights(const RightsOptions& o, const std::string& acting, std::ostream& out,
               std::ostream& err) {
    const std::string user = WEP.USUARIO.clip(), application = WEP.APLICACION.clip();
    // The first call on a database without an administrator makes one.
    if (const int status = first_rights_administrator(acting, out, err); status != 0) return status;
    if (!o.grant.empty() || !o.revoke.empty()) {
        // Rights are given and taken by an administrator of them: the user of the system who
        // runs nomina (--user names whom the right is for, and anyone may type it).
        if (!O_VERIFI(acting, kRightsApplication, kRightsAdministration)) {
            if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound)
                return refuse(err, "no se pudieron leer los derechos: " + rt::driver_message());
            return refuse(err, "el usuario del sistema " + acting +
                                   " no tiene derecho a administrar los derechos (" +
                                   std::string(kRightsAdministration) + " en " +
                                   kRightsApplication + "): pídaselo a un administrador");
        }
        // The last administrator stays: with none, the next caller would become one.
        if (!o.revoke.empty() && rt::upper(rt::clip(o.revoke)) == kRightsAdministration &&
            rt::upper(application) == kRightsApplication &&
            O_VERIFI(user, kRightsApplication, kRightsAdministration) && administrators() == 1) {
            return refuse(err, "el usuario " + user +
                                   " es el único administrador de los derechos: otorgue antes " +
                                   kRightsAdministration + " a otro usuario");
        }
    }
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
