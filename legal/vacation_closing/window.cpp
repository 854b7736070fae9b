// The vacation-consolidation closing's window "Cierre de Consolidado Vacaciones": its frame
// (rights, secured controls, Alt+F11 and Alt+F12), the accounting period with its calendar
// look-up, the period list and its buttons, the debug and external-library check boxes,
// the progress, and "Aceptar" and "Salir".
#include "runtime/window.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/weplo.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/context.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK {
namespace {

constexpr const char* kClosingKey = "Tosk:WicCierreECSE";

VacationClosingRun g_last_closing;
const rt::KeptPerRun kept_last_closing(g_last_closing);

const std::vector<std::string> kClosingSecured = {
    "?glo:ano_a", "?glo:mes_m",       "?CallLookup",  "?Button6", "?Button5",
    "?Button8",   "?LOC:DEBUGMLQMCN", "?LOC:DLL_EXT", "?Aceptar", "?Close"};

struct ClosingWindow : rt::Window {
    WicCierreEcse& c;
    weplo::Frame frame;
    rt::OpenedHere cpc{CPC};

    explicit ClosingWindow(WicCierreEcse& context)
        : rt::Window(kClosingKey, "Cierre de Consolidado Vacaciones"), c(context) {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:DEBUG", "Visualizacion General con ==> Tosk:DebugCierraECSE :")
            .parameter = true;
        add(K::Prompt, "?Prompt:Contable", "Periodo Contable:");
        auto& year = add(K::Entry, "?glo:ano_a");
        year.var = rt::bind_var(MOD.ANO_A);
        year.picture = "@S4";
        auto& month = add(K::Entry, "?glo:mes_m");
        month.var = rt::bind_var(MOD.MES_M);
        month.picture = "@s2";
        add(K::Button, "?CallLookup", "...");
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Periodos", "Periodos").parent = "?Sheet1";
        posting::add_period_list(*this, "?Tab:Periodos");
        add(K::Button, "?Button6", "Registro Global").parent = "?Tab:Periodos";
        add(K::Button, "?Button5", "Registrar Nómina").parent = "?Tab:Periodos";
        add(K::Button, "?Button8", "Borrar Nómina").parent = "?Tab:Periodos";
        add(K::Tab, "?Tab:Visualizacion", "Visualización").parent = "?Sheet1";
        auto& debug = add(K::Check, "?LOC:DEBUGMLQMCN", "Traza detallada");
        debug.var = rt::bind_var(c.DEBUGMLQMCN);
        debug.parent = "?Tab:Visualizacion";
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(MOD.NMBTRB);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Check, "?LOC:DLL_EXT", "¿Usa la biblioteca externa?").var = rt::bind_var(c.DLL_EXT);
        add(K::Button, "?Aceptar", "Aceptar");
        add(K::Button, "?Close", "Salir");
    }

    bool Init() override {
        GLO.QCN.free();
        if (!frame.open(*this, "TOSK", kClosingKey, kClosingSecured)) {
            c.out->refusal = "Sin derecho a Tosk:WicCierreECSE";
            rt::count_failure();
            return false;
        }
        c.LEE_PARAMETROS();
        Display();
        return true;
    }

    void TakeAccepted(rt::Control& ctl) override {
        Update();
        const std::string& n = ctl.name;
        if (n == "?glo:ano_a" || n == "?CallLookup") {
            if (!posting::accounting_period_entry(*this, frame.rights_sum, n == "?CallLookup"))
                return;
        } else if (n == "?Button6") {
            c.REGISTRO_GLOBAL();
        } else if (n == "?Button5") {
            FRMQCN();
        } else if (n == "?Button8") {
            posting::remove_selected_period(*this);
        } else if (n == "?Aceptar") {
            focus("?Close");
            const long failures = rt::failure_count();
            c.ACEPTAR();
            // What it closed, as the command says it.
            const VacationClosingRun& run = last_vacation_closing();
            rt::report_outcome(vacation_closing_summary(run, MOD.ANO_A.clip(), MOD.MES_M.clip(),
                                                        rt::failure_count() - failures),
                               run.ran && run.refusal.empty());
        } else if (n == "?Close") {
            close(rt::kRequestCompleted);
            return;
        } else {
            return;
        }
        Display();
    }
};

}  // namespace

const VacationClosingRun& last_vacation_closing() {
    return g_last_closing;
}

void WICCIERREECSE() {
    g_last_closing = VacationClosingRun{};
    WicCierreEcse c;
    c.out = &g_last_closing;
    ClosingWindow w(c);
    w.Run();
}

}  // namespace TOSK
