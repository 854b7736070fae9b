// "Autoliquidación": the return type and the period of the self-assessment, and the buttons
// that start the run, the reports, the payments, the magnetic media and the closing.
#include <string>
#include <vector>

#include "common/trace.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esu.h"
#include "data/tables/esv.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/vsy.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/period_window.h"
#include "selfassessment/computation/windows/windows.h"

namespace BENO2 {

namespace {

constexpr const char* kMainWindowKey = "Beno2:autoliquidacion";
constexpr long kMagneticMediaStack = 25000;

// Gives `ok` back unchanged, so a caller can report and leave in one statement. The message is
// built from the current storage error, so the call must come before another operation replaces
// that error.
bool halt_on(bool ok, std::string_view table) {
    if (!ok) rt::stop(rt::error_text() + " " + std::string(table) + " " + rt::driver_message());
    return ok;
}

struct MainWindow : PeriodWindow {
    // The five buttons only with a period that has its dates.
    MainWindow()
        : PeriodWindow(kMainWindowKey, "Autoliquidación",
                       {"?OkButton", "?Button4", "?Button5", "?Button6", "?Button7"}) {
        auto& type = add(rt::ControlKind::DropList, "?GIN:TIPO_PLANILLA", "Tipo de Planilla : ");
        type.choices = {{"I Normales", "I"},
                        {"N Correciones", "N"},
                        {"A Cotizantes con Novedades Ingreso", "A"},
                        {"J Cumplimiento de Sentencia Judicial", "J"}};
        // Bound straight to the shared value the period searches filter by, so the type chosen
        // here decides which calendar rows the window can find.
        type.var = rt::bind_var(QIRNA::MOD.GIN.TIPO_PLANILLA);
        add_period_controls(
            {"?Prompt2", "Período de Autoliquidación : ", "", "", "Del : ", "Al : ", "@d6"});
        add(rt::ControlKind::Button, "?OkButton", "Autoliquidar");
        add(rt::ControlKind::Button, "?Button4", "Consultas/Informes de Autoliquidación");
        add(rt::ControlKind::Button, "?Button5", "Pagos/Deducciones");
        add(rt::ControlKind::Button, "?Button6", "Generación de Medios Magnéticos");
        add(rt::ControlKind::Button, "?Button7", "Cierre del Período");
        add(rt::ControlKind::Button, "?Close", "Salir");
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    }

    // False only when the calendar cannot be read, which keeps the window from opening. With no
    // open period it tells the person and returns true, so that one can still be chosen; CAT's
    // buffer is then empty and the dated buttons stay off.
    bool current_period() {
        rt::OpenedHere cat(CAT);
        // The search takes the first match, so this order makes it the earliest open period: with
        // 2023/11 closed and 2023/12 and 2024/01 open, it gives 2023/12.
        switch (find_open_period(" SELECT * FROM CAT  ORDER BY CAT.ANO,CAT.MES ")) {
            case OpenPeriod::ReadFailed:
                return halt_on(false, "CAT");
            case OpenPeriod::NoneOpen:
                rt::notice("revise Periodos de Autoliquidacion", "REVISE", rt::Icon::Exclamation);
                return true;
            case OpenPeriod::Closed:
                rt::notice("Seleccione Periodos de Autoliquidacion", "REVISE",
                           rt::Icon::Exclamation);
                return true;
            case OpenPeriod::Found:
                break;
        }
        // What is started from the window works on this calendar.
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        return true;
    }

    bool Init() override {
        if (!frame.open(*this, "QIRNA", kMainWindowKey,
                        {"?GLO:ANO", "?GLO:MES", "?CallLookup", "?OkButton", "?Button4", "?Button5",
                         "?Button6", "?Button7", "?Close"})) {
            return false;
        }
        {
            rt::OpenedHere vsy(VSY), pss(PSS);
            if (!halt_on(VSY.send_sql(" SELECT * FROM VSY "), "VSY")) return false;
            if (!halt_on(PSS.send_sql(" SELECT * FROM PSS "), "PSS")) return false;
            if (!PSS.next()) {
                rt::notice("Diligencie parámetros de Autoliquidación", "REVISE",
                           rt::Icon::Exclamation);
                return false;
            }
        }
        // Set before current_period, whose search compares the calendar's rows with this type; "I"
        // is the first choice of the list.
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
        QIRNA::MOD.GIN.ESTADO = "2";
        QIRNA::MOD.GIN.ACCION = "1";
        if (!current_period()) return false;
        enable_buttons();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?GLO:ANO") {
            if (GLO.ANO.blank()) return;
            CAT.TIPO_PLANILLA = QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
            CAT.ANO = GLO.ANO.clip();
            // Only the type and the year are set here, so the month of the key is the one already
            // in CAT's buffer: with 2024/03 there, typing 2023 looks for 2023/03. Without that row
            // the calendar's list opens.
            if (!CAT.get(CAT.CATLLAVE)) {
                if (!period_list()) {
                    // Leaving the list without a choice goes back to the year and skips
                    // after_period, so MOD.CNSCAT and GLO.MES keep their values.
                    focus("?GLO:ANO");
                    Display();
                    return;
                }
                GLO.ANO = CAT.ANO.clip();
            }
            after_period();
        } else if (n == "?CallLookup") {
            choose_period();
        } else if (n == "?OkButton") {
            WINLQ("");
            Display();
        } else if (n == "?Button4") {
            SLCLIQ();
            Display();
        } else if (n == "?Button5") {
            SLCPAGOS();
            Display();
        } else if (n == "?Button6") {
            // Started through rt::START with a stack size of its own, where the other buttons call
            // their procedure directly.
            rt::START([](const std::vector<std::string>& a) { AUT505(a); }, kMagneticMediaStack);
            Display();
        } else if (n == "?Button7") {
            AUT506();
            close(rt::kRequestCompleted);
        } else if (n == "?Close") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

void AUTOLIQUIDACION() {
    // Opened before the window is built and, as locals are destroyed in reverse order, released
    // after it, so the window does not outlive the tables its controls are bound to.
    rt::OpenedHere ama(AMA), cat(CAT), pss(PSS), vsy(VSY), ese(ESE), esv(ESV), esu(ESU), ess(ESS),
        nvs(NVS), suc(SUC), ser(SER), emp(EMP), mua(MUA);
    MainWindow w;
    w.Run();
}

}  // namespace BENO2
