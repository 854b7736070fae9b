// "Menú de Novedades de Autoliquidación": the period the registers work on and the buttons
// of the imports, the registers and the global changes.
#include <string>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/pss.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/period_window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/global_changes.h"
#include "selfassessment/registers/novelty_import.h"
#include "selfassessment/registers/windows/registers.h"

namespace BENO2 {

namespace {

constexpr const char* kWindowsMenuKey = "Beno2:NovedadesAUT";
// Init settles the settings and the period, and TakeAccepted then runs the procedure of the button
// pressed. The period is kept in GLO, CAT and QIRNA::MOD rather than in the window, so the lists
// and forms of the registers can work on the one chosen here.
struct NoveltiesMenu : PeriodWindow {
    // Turned off by Init when PSS has no row. Init still looks the period up and refuses the
    // window afterwards.
    bool opens = true;

    // The four register buttons only for a period with its dates.
    NoveltiesMenu()
        : PeriodWindow(kWindowsMenuKey, "Menú de Novedades de Autoliquidación",
                       {"?ImpEmp", "?ImpNvs", "?Benef", "?RegNvs"}) {
        add_period_controls(
            {"?Prompt1", "Período de Autoliquidación :", "@s4", "@s2", "del :", "Al :", "@d6."});
        add(rt::ControlKind::Button, "?ImpEmp", "Importar Empleados");
        add(rt::ControlKind::Button, "?ImpNvs", "Importar Novedades Permanentes");
        add(rt::ControlKind::Button, "?Benef", "Matricular Beneficiarios");
        add(rt::ControlKind::Button, "?RegNvs", "Registro de Novedades");
        add(rt::ControlKind::Button, "?WinArp", "Cambio Global de ARP");
        add(rt::ControlKind::Button, "?WinTarifas", "Cambio Global de Tarifas");
        add(rt::ControlKind::Button, "?WinEss", "Cambio de Administradora");
        add(rt::ControlKind::Button, "?Salir", "Salir");
        // Bound to a global, not to a member, so code outside the window can move the bar.
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    }

    bool Init() override {
        if (!frame.open(*this, "QIRNA", kWindowsMenuKey,
                        {"?ImpEmp", "?ImpNvs", "?Benef", "?RegNvs", "?WinArp", "?WinTarifas",
                         "?WinEss", "?Salir"}))
            return false;
        // A failed query stops with the driver's message and returns at once. An empty table gives
        // a notice and lets the period checks below run as well.
        if (!PSS.send_sql("SELECT * FROM PSS ")) {
            rt::stop(rt::error_text() + " " + rt::driver_message());
            return false;
        }
        if (!PSS.next()) {
            // With the buffer cleared, OCULTA_BENEF cannot carry over a value from an earlier
            // read.
            PSS.clear();
            rt::notice("Diligencie parámetros de Autoliquidación", "Revise PSS");
            opens = false;
        }
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
        QIRNA::MOD.GIN.ESTADO = "2";
        QIRNA::MOD.GIN.ACCION = "1";
        // Copied before the search, so the key built below uses "I" whatever the search leaves in
        // QIRNA::MOD.
        const std::string type = QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
        // The result just picks the notice. What decides whether the menu opens is the keyed read
        // of CAT further down.
        switch (
            find_open_period(" SELECT * FROM CAT  ORDER BY CAT.ANO,CAT.MES,CAT.TIPO_PLANILLA ")) {
            case OpenPeriod::ReadFailed:
            case OpenPeriod::NoneOpen:
                rt::notice("revise Periodos de Autoliquidacion");
                break;
            case OpenPeriod::Closed:
                rt::notice("Seleccione Periodos de Autoliquidacion");
                break;
            case OpenPeriod::Found:
                break;
        }
        // The search may have left CAT on another row, so the key is built again: year and month
        // from GLO plus the type, for example 2020, 05, "I".
        CAT.clear();
        CAT.ANO = GLO.ANO.clip();
        CAT.MES = GLO.MES.clip();
        CAT.TIPO_PLANILLA = type;
        if (!CAT.get(CAT.CATLLAVE)) {
            rt::notice("Periodo de Autoliquidacion no ubicado", "Revise");
            return false;
        }
        if (!opens) return false;
        // The forms fall back on this number when CAT.CNSCAT is 0 as they prime a new novelty.
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        hide("?Benef", PSS.OCULTA_BENEF.clip() == "S");
        enable_buttons();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?GLO:ANO") {
            CAT.TIPO_PLANILLA = QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
            if (!GLO.ANO.blank()) {
                CAT.ANO = GLO.ANO.clip();
                // A year that gives no period opens the list. Cancelling it returns the focus to
                // the year and skips after_period; a choice puts the year of the chosen row in
                // GLO.
                if (!CAT.get(CAT.CATLLAVE)) {
                    if (!period_list()) {
                        focus("?GLO:ANO");
                        return;
                    }
                    GLO.ANO = CAT.ANO.clip();
                }
            }
            after_period();
        } else if (n == "?CallLookup") {
            choose_period();
        } else if (n == "?ImpEmp") {
            IMPEMP();
        } else if (n == "?ImpNvs") {
            IMPNVS();
        } else if (n == "?Benef") {
            BRWEMP();
        } else if (n == "?RegNvs") {
            BRWNVS();
        } else if (n == "?WinArp") {
            WINARP();
        } else if (n == "?WinTarifas") {
            QIRNA::WINCHGGLTA();
        } else if (n == "?WinEss") {
            WINESS();
        } else if (n == "?Salir") {
            close(rt::kRequestCancelled);
            // Leaves before the final Display, since the window is already closing.
            return;
        }
        // The procedures above can change what the window shows, so it is drawn again on return.
        Display();
    }
};

// The menu is an entry point of the module: the host calls it by name.
[[maybe_unused]] const bool exported =
    (rt::register_procedure("BENO2:NOVEDADESAUT", [] { BENO2::NOVEDADESAUT(); }), true);

}  // namespace

void NOVEDADESAUT() {
    // Declared before the window, so the tables' holders outlive it: locals are destroyed in
    // reverse order.
    rt::OpenedHere cat(CAT), pss(PSS);
    NoveltiesMenu w;
    w.Run();
}

}  // namespace BENO2
