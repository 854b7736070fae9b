// The export window's frame of work: its argument, the controls it shows or hides (kept also
// without a screen), its refusals and always-written trace lines, one window at a time per
// process, and the entry of the window and of the unattended removal.
#include "runtime/window.h"

#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/run_objects.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/uilock.h"

namespace DEMLA {

void run_export_screen(WinPlanoMcn& w);  // screen.cpp

namespace {

constexpr const char* kWindowWindowKey = "Demla:WinPlanoMCN";

WindowOutcome g_outcome;
bool g_export_window_open = false;
const rt::KeptPerRun kept_outcome(g_outcome), kept_open(g_export_window_open);

// One export window in a run: the module's variables, QPLT and the batch keys are the run's
// (another user's run has its own).
struct OneWindow {
    bool taken = false;
    OneWindow() {
        taken = !g_export_window_open;
        g_export_window_open = true;
    }
    ~OneWindow() {
        if (taken) g_export_window_open = false;
    }
};

std::string field(const std::string& value, std::size_t width) {
    return rt::fit_fixed(value, width);
}

}  // namespace

const WindowOutcome& last_window() {
    return g_outcome;
}

WindowOutcome& window_outcome() {
    return g_outcome;
}

WinPlanoMcn::WinPlanoMcn() = default;
WinPlanoMcn::~WinPlanoMcn() = default;

std::string WinPlanoMcn::in_field(std::size_t offset, std::size_t width) const {
    return rt::sub(IN, static_cast<long>(offset) + 1, static_cast<long>(width));
}

bool WinPlanoMcn::visible(std::string_view control) const {
    return hidden_controls.count(std::string(control)) == 0;
}

void WinPlanoMcn::show(std::string_view control, bool yes) {
    if (yes) {
        hidden_controls.erase(std::string(control));
    } else {
        hidden_controls.insert(std::string(control));
    }
    if (view != nullptr) view->hide(control, !yes);
}

void WinPlanoMcn::require(std::string_view control, bool yes) {
    if (yes) {
        required_controls.insert(std::string(control));
    } else {
        required_controls.erase(std::string(control));
    }
    if (view != nullptr) {
        if (rt::Control* c = view->control(control)) c->required = yes;
    }
}

void WinPlanoMcn::trace_always(const std::string& text) {
    trace_line(text);
    g_outcome.lines.push_back(text);
}

void WinPlanoMcn::refuse(const std::string& text, const std::string& caption,
                         const std::string& web_text, bool question_icon) {
    if (g_outcome.refusal.empty()) g_outcome.refusal = web_text.empty() ? text : web_text;
    if (unattended) {
        trace_always(web_text.empty() ? text : web_text);
        rt::count_failure();
        return;
    }
    rt::notice(text, caption, question_icon ? rt::Icon::Question : rt::Icon::Asterisk);
}

void WinPlanoMcn::progress(const char* text) {
    TOSK::MOD.FILE = text;
    if (view != nullptr) view->Display();
}

std::string WindowArgument::text() const {
    std::string s = field(ano, 4) + field(mes, 2) + field(nomina, 1) + field(cbante, 12) +
                    field(exportar, 20) + field(desde, 20) + field(hasta, 20) +
                    field(comprobante, 20) + field(comprobante_h, 20);
    // The fields from the day filter to the description are not read: blank, the two
    // rates' bytes included.
    s += std::string(244 - 119, ' ');
    s += field(campo_p_1, 20) + field(mnjcat, 1) + field(cnscat, 20) + field(web, 20);
    return s;
}

// The window's opening common to both paths: the rights, the process key; false when the
// window must not open.
static bool open_frame() {
    WEP.PROCESO = kWindowWindowKey;
    return O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kWindowWindowKey);
}

// A second window of the process: told, counted; the first one's outcome stays.
static void refuse_second_window() {
    show_notice("La exportación contable ya está abierta", "Exportación Distribución Contable",
                rt::Icon::Asterisk);
    rt::count_failure();
}

void WINPLANOMCN(std::string_view argument) {
    OneWindow one;
    if (!one.taken) {
        refuse_second_window();
        return;
    }
    g_outcome = WindowOutcome{};
    rt::UiLockHolder lock;
    WinPlanoMcn w;
    w.IN = field(std::string(argument), 305);
    if (is_web_host()) {
        if (!open_frame()) {
            g_outcome.refusal = std::string("Sin derecho a ") + kWindowWindowKey;
            rt::count_failure();
            return;
        }
        g_outcome.opened = true;
        w.unattended = true;
        w.PARAMETROS_INICIALES();
        w.CONTINUAR_por_web();
        GLO.QCN.free();
        return;
    }
    run_export_screen(w);
    GLO.QCN.free();
}

void remove_earlier_export(std::string_view argument, bool confirmed) {
    OneWindow one;
    if (!one.taken) {
        refuse_second_window();
        return;
    }
    g_outcome = WindowOutcome{};
    rt::UiLockHolder lock;
    if (!open_frame()) {
        g_outcome.refusal = std::string("Sin derecho a ") + kWindowWindowKey;
        rt::count_failure();
        return;
    }
    g_outcome.opened = true;
    WinPlanoMcn w;
    w.unattended = true;
    w.removal_confirmed = confirmed;
    w.IN = field(std::string(argument), 305);
    w.PARAMETROS_INICIALES();
    w.take_argument();
    w.read_native_kind();
    w.BORRAR_EXPORTACION();
    GLO.QCN.free();
}

int prepare_consultations(std::string_view argument, std::string_view policy,
                          std::string_view payment_form) {
    OneWindow one;
    if (!one.taken) {
        refuse_second_window();
        return -1;
    }
    g_outcome = WindowOutcome{};
    rt::UiLockHolder lock;
    WinPlanoMcn w;
    w.unattended = true;
    w.IN = field(std::string(argument), 305);
    w.PARAMETROS_INICIALES();
    w.take_argument();
    w.read_native_kind();
    w.FORMAPAGO = std::string(payment_form);
    // The policy chosen brings its own filter, and the window its filter expression and,
    // in a native mode, the filters of the batch an export of these choices writes.
    TOSK::MOD.ARCHIVO = rt::fit_at_most(std::string(policy), 8);
    w.CARGA_POLITICA();
    if (w.NATIVA != 0) w.EXISTE_EXPORTACION();
    return w.NATIVA;
}

}  // namespace DEMLA
