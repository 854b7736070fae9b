#include "data/weplo.h"

#include <mutex>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/dpu.h"
#include "data/tables/gus.h"
#include "data/tables/sct.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace {

std::mutex g_requests_mutex;
std::vector<std::string> g_requests;

void record_request(std::string line) {
    std::lock_guard lock(g_requests_mutex);
    g_requests.push_back(std::move(line));
}

void set_flags(std::uint8_t add, std::uint8_t change, std::uint8_t remove, std::uint8_t view) {
    WEP.A_ADI = add;
    WEP.A_MOD = change;
    WEP.A_BOR = remove;
    WEP.A_VERONLY = view;
}

// A read that failed for another reason than a missing row, as a trace line.
void trace_failed_read(std::string_view what) {
    rt::append_trace_line(" " + std::string(what) + " no se pudo leer: " + rt::error_text() + " " +
                          rt::driver_message());
}

}  // namespace

bool O_VERIFI(std::string_view user, std::string_view application, std::string_view key) {
    set_flags(0, 0, 0, 0);
    rt::OpenedHere dpu(DPU);
    DPU.clear();
    DPU.USUARIO = rt::clip(user);
    DPU.APLICACION = rt::clip(application);
    DPU.PROCESO = rt::upper(rt::clip(key));
    if (!DPU.get(DPU.DPULLAVE)) {
        if (rt::error_code() != rt::kRecordNotFound) {
            trace_failed_read("Derechos de " + rt::clip(user) + " en " + rt::upper(key));
            rt::count_failure();
        }
        return false;
    }
    set_flags(DPU.A_ADI, DPU.A_MOD, DPU.A_BOR, DPU.A_VERONLY);
    return true;
}

std::string LEERSPR(std::string_view application, std::string_view key) {
    rt::OpenedHere sct(SCT);
    const std::string sql =
        "SELECT * FROM SCT WHERE SCT.APLICACION = " + data::quoted_text(rt::clip(application)) +
        " AND SCT.PROCESO = " + data::quoted_text(rt::upper(rt::clip(key)));
    if (!SCT.send_sql(sql)) return "";
    if (SCT.next()) {
        rt::clear_error();
        return "1";
    }
    if (rt::error_code() != rt::kNoRecordAvailable) return "";
    rt::clear_error();
    return "0";
}

std::string LEERSCC(std::string_view application, std::string_view key, std::string_view control,
                    std::string_view group) {
    rt::OpenedHere sct(SCT);
    SCT.clear();
    SCT.APLICACION = rt::clip(application);
    SCT.PROCESO = rt::upper(rt::clip(key));
    SCT.CONTROL = rt::clip(control);
    SCT.GRUPO = rt::clip(group);
    if (!SCT.get(SCT.SCTLLAVE)) {
        if (rt::error_code() == rt::kRecordNotFound) {
            rt::clear_error();
            return "  ";
        }
        return "";
    }
    return rt::fit_fixed(SCT.SEGURIDAD.str(), 2);
}

void O_TRAERTF(std::string_view document) {
    record_request("O_TRAERTF " + std::string(document));
}

void WEP045(std::string_view application, std::string_view key,
            const std::vector<std::string>& controls) {
    std::string line = "WEP045 " + std::string(application) + " " + std::string(key);
    for (const auto& c : controls) line += " " + c;
    record_request(line);
}

void O_ENVIARMAIL(std::string_view to, std::string_view subject, std::string_view file) {
    record_request("O_ENVIARMAIL " + std::string(to) + " " + std::string(subject) + " " +
                   std::string(file));
}

rt::Date O_CALENDAR(rt::Date initial) {
    const auto answer = rt::driver().dialog_answer("O_CALENDAR", "Calendario");
    if (!answer) return initial;
    const rt::Date d = rt::parse_date(*answer, "@D6");
    return d ? d : initial;
}

std::string O_GETDEV() {
    return rt::driver().dialog_answer("O_GETDEV", "Destino").value_or("");
}

std::vector<std::string> weplo_requests() {
    std::lock_guard lock(g_requests_mutex);
    return g_requests;
}

void clear_weplo_requests() {
    std::lock_guard lock(g_requests_mutex);
    g_requests.clear();
}

void load_user_group(std::string_view user) {
    WEP.GRUPO = "";
    rt::OpenedHere gus(GUS);
    GUS.clear();
    GUS.USUARIO = rt::clip(user);
    if (GUS.get(GUS.GUSLLAVE)) WEP.GRUPO = GUS.GRUPO.clip();
}

bool grant_right(std::string_view user, std::string_view application, std::string_view key,
                 bool add, bool change, bool remove, bool view_only) {
    rt::OpenedHere dpu(DPU);
    DPU.clear();
    DPU.USUARIO = rt::clip(user);
    DPU.APLICACION = rt::clip(application);
    DPU.PROCESO = rt::upper(rt::clip(key));
    const bool found = DPU.get(DPU.DPULLAVE);
    if (!found && rt::error_code() != rt::kRecordNotFound) return false;
    DPU.A_ADI = add;
    DPU.A_MOD = change;
    DPU.A_BOR = remove;
    DPU.A_VERONLY = view_only;
    return found ? DPU.put() : DPU.add();
}

bool revoke_right(std::string_view user, std::string_view application, std::string_view key) {
    rt::OpenedHere dpu(DPU);
    DPU.clear();
    DPU.USUARIO = rt::clip(user);
    DPU.APLICACION = rt::clip(application);
    DPU.PROCESO = rt::upper(rt::clip(key));
    if (!DPU.get(DPU.DPULLAVE)) return rt::error_code() == rt::kRecordNotFound;
    return DPU.remove();
}

namespace weplo {

bool Frame::open(rt::Window& w, std::string_view module_name, std::string_view procedure_key,
                 const std::vector<std::string>& secured_controls, bool change_request) {
    module = std::string(module_name);
    key = std::string(procedure_key);
    change = change_request;
    WEP.PROCESO = key;
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), rt::upper(key))) {
        rt::append_trace_line(" El usuario " + WEP.USUARIO.clip() + " no tiene derecho a " + key +
                              " en " + WEP.APLICACION.clip());
        return false;
    }
    rights_sum = WEP.A_ADI + WEP.A_MOD + WEP.A_BOR + WEP.A_VERONLY;

    // Security of controls: asked control by control only when the procedure has some; a
    // read that fails hides every secured control.
    const auto hide = [&w](const std::string& name) {
        if (rt::Control* c = w.control(name)) {
            c->hidden = true;
            c->action = false;
        }
    };
    const std::string secured = LEERSPR(WEP.APLICACION.str(), key);
    if (secured.empty()) {
        trace_failed_read("Seguridad de " + key);
        rt::count_failure();
        for (const auto& name : secured_controls) hide(name);
    } else if (secured == "1") {
        for (const auto& name : secured_controls) {
            const std::string v = LEERSCC(WEP.APLICACION.str(), key, name, WEP.GRUPO.str());
            if (v.empty()) {
                trace_failed_read("Seguridad de " + name + " en " + key);
                rt::count_failure();
                for (const auto& n : secured_controls) hide(n);
                break;
            }
            rt::Control* c = w.control(name);
            if (!c) continue;
            if (v[0] == '1') {
                if (v[1] == 'D') {
                    c->disabled = true;
                } else {
                    hide(name);
                }
            } else if (v[0] == '2' && v[1] != ' ' && change) {
                c->disabled = true;
            }
        }
    }

    w.keys[rt::kAltF11] = [this] { O_TRAERTF(rt::replace_all(key, ":", "_")); };
    w.keys[rt::kAltF12] = [this, secured_controls] {
        const std::string title = module + " VERSION " + WEP.CNFOPCION.str();
        if (!rt::question("Define Seguridad en " + module + "| para el Procedimiento :| ? " + key,
                          title, rt::Icon::Question, false)) {
            return;
        }
        WEP.PROCESO = key;
        // Asking for the editor's right must not change the window's own flags.
        const std::uint8_t a = WEP.A_ADI, m = WEP.A_MOD, b = WEP.A_BOR, v = WEP.A_VERONLY;
        const bool may = O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), "WEP045");
        set_flags(a, m, b, v);
        if (may) WEP045(WEP.APLICACION.str(), key, secured_controls);
    };
    return true;
}

}  // namespace weplo
