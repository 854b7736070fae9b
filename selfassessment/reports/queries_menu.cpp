/*
 * Lets the user go from the period held in CAT to its reports and queries. The hub shows that
 * period and starts one procedure per button; "?Button4" leads to the chooser, which picks a query
 * from the text in TPCONSULTA. The branch travels to the query through the shared
 * QIRNA::MOD.SUCURSAL, so it has to be settled before the query starts. Both windows stay up after
 * a started procedure returns and close through their cancel button. Both entry points are also
 * registered by name, so they can be started without a direct call.
 */
#include "selfassessment/reports/queries_menu.h"

#include <string>

#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/dtr.h"
#include "data/tables/suc.h"
#include "data/tables/vsv.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/chosen_program.h"
#include "selfassessment/reports/incapacity_report.h"
#include "selfassessment/reports/novelty_report.h"
#include "selfassessment/reports/queries_menu.h"
#include "selfassessment/reports/report_window.h"

namespace {

// "Consulta e Informes de Autoliquidación": CAT's buffer as the main window left it and a
// button for each report, the queries and the special programs.
struct QueriesHub : rt::Window {
    weplo::Frame frame;
    QueriesHub() : rt::Window("Beno2:Slcliq", "Consulta e Informes de Autoliquidación") {
        add(rt::ControlKind::Prompt, "?Prompt1", "Período a Liquidar:");
        shown("?CAT:ANO", rt::bind_var(CAT.ANO), "@s4");
        shown("?CAT:MES", rt::bind_var(CAT.MES), "@s2");
        shown("?CAT:DESCRIPCION", rt::bind_var(CAT.DESCRIPCION), "@s15");
        shown("?CAT:CNSCAT", rt::bind_var(CAT.CNSCAT), "@n-14");
        shown("?CAT:TIPO_PLANILLA", rt::bind_var(CAT.TIPO_PLANILLA), "@s3");
        add(rt::ControlKind::Prompt, "?Prompt2", "del ");
        shown("?CAT:F_INI", rt::bind_var(CAT.F_INI), "@d6.");
        add(rt::ControlKind::Prompt, "?Prompt3", "al ");
        shown("?CAT:F_FIN", rt::bind_var(CAT.F_FIN), "@d6.");
        add(rt::ControlKind::Button, "?Button2", "Informes de Autoliquidación");
        add(rt::ControlKind::Button, "?Button3", "Informes de Novedades");
        add(rt::ControlKind::Button, "?Button7", "Relación de Incapacidades");
        add(rt::ControlKind::Button, "?Button4", "Consultas de Autoliquidación");
        add(rt::ControlKind::Button, "?Button6", "Especiales");
        add(rt::ControlKind::Button, "?Cancel", "Salir");
    }
    // Adds a display-only control tied to a variable; the picture sets how the value is laid out,
    // for instance "@s4" for the four characters of the year.
    void shown(const char* name, rt::Binding var, const char* picture) {
        auto& c = add(rt::ControlKind::Display, name);
        c.var = std::move(var);
        c.picture = picture;
    }
    bool Init() override {
        return frame.open(*this, "QIRNA", key(),
                          {"?Button2", "?Button3", "?Button7", "?Button4", "?Button6", "?Cancel"});
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        if (c.name == "?Button2") {
            BENO2::AUT600();
        } else if (c.name == "?Button3") {
            BENO2::AUT610();
        } else if (c.name == "?Button7") {
            AUT670();
        } else if (c.name == "?Button4") {
            BENO2::WINSLC();
        } else if (c.name == "?Button6") {
            AUT650();
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
            // Leaves before the Display below, which is only for a window that stays open.
            return;
        }
        Display();
    }
};

// "Selección Tipo de Consulta".
struct QueryChooser : rt::Window {
    weplo::Frame frame;
    rt::CString<21> TPCONSULTA;
    QueryChooser() : rt::Window("Beno2:WinSlc", "Selección Tipo de Consulta") {
        add(rt::ControlKind::Prompt, "?LOC:TPCONSULTA:Prompt", "Tipo de Consulta:");
        auto& kind = add(rt::ControlKind::DropList, "?LOC:TPCONSULTA");
        kind.var = rt::bind_var(TPCONSULTA);
        // Each text is both the label and the stored value. branch_controls and accept compare it
        // in upper case, so a text changed here must be changed there too.
        for (const char* k : {"Empleado", "Administradora", "General", "Sucursal"})
            kind.choices.push_back({k, k});
        add(rt::ControlKind::Prompt, "?GLO:SUCURSAL:Prompt", "Sucursal:");
        auto& branch = add(rt::ControlKind::Entry, "?GLO:SUCURSAL");
        branch.var = rt::bind_var(QIRNA::MOD.SUCURSAL);
        branch.picture = "@s20";
        add(rt::ControlKind::Button, "?CallLookup", "...");
        add(rt::ControlKind::Button, "?Button2", "Aceptar");
        add(rt::ControlKind::Button, "?Close", "Cancelar");
        // Set before branch_controls, which reads it: with "General" the three branch controls
        // start disabled.
        TPCONSULTA = "General";
        branch_controls();
    }
    bool Init() override {
        return frame.open(*this, "QIRNA", key(),
                          {"?glo:sucursal", "?CallLookup", "?Button2", "?Close"});
    }
    // The branch's controls only for the query by branch; what was typed is kept.
    void branch_controls() {
        const bool by_branch = rt::upper(TPCONSULTA.clip()) == "SUCURSAL";
        for (const char* n : {"?GLO:SUCURSAL:Prompt", "?GLO:SUCURSAL", "?CallLookup"})
            disable(n, !by_branch);
    }
    // The branch lookup in select mode; true when a branch was chosen.
    bool lookup() {
        rt::OpenedHere suc(SUC);
        SUC.clear();
        // The branch typed so far goes into the cleared buffer as the starting point of the
        // lookup.
        SUC.SUCURSAL = QIRNA::MOD.SUCURSAL.clip();
        rt::global_request() = rt::kSelectRecord;
        const int answer = run_outside_lookup("BENO1:BRWSUC");
        rt::global_response() = answer;
        // On any other answer MOD.SUCURSAL keeps what was typed.
        if (answer != rt::kRequestCompleted) return false;
        QIRNA::MOD.SUCURSAL = SUC.SUCURSAL.clip();
        return true;
    }
    // A blank branch passes, since the field may be left empty until "Aceptar". One found by its
    // key passes as well; otherwise the lookup opens, and the result is false only when nothing is
    // chosen there.
    bool known_branch() {
        if (QIRNA::MOD.SUCURSAL.blank()) return true;
        rt::OpenedHere suc(SUC);
        SUC.clear();
        SUC.SUCURSAL = QIRNA::MOD.SUCURSAL.clip();
        return SUC.get(SUC.SUCLLAVE) || lookup();
    }
    void accept() {
        const std::string kind = rt::upper(TPCONSULTA.clip());
        if (kind == "GENERAL") {
            // AUT053C serves both kinds and tells them apart by this field. Without the clearing,
            // a branch kept from an earlier "Sucursal" query would narrow the general one.
            QIRNA::MOD.SUCURSAL = "";
            BENO2::AUT053C();
        } else if (kind == "ADMINISTRADORA") {
            BENO2::AUT052C();
        } else if (kind == "SUCURSAL") {
            if (QIRNA::MOD.SUCURSAL.blank()) {
                rt::notice("Debe indicar la sucursal", "Atención");
                // Returns with the chooser still open, so the branch can be filled in and accepted
                // again.
                return;
            }
            BENO2::AUT053C();
        } else {
            // "Empleado" has no test of its own and arrives here, as would any text not matched
            // above.
            BENO2::AUT051C();
        }
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        if (c.name == "?LOC:TPCONSULTA") {
            branch_controls();
        } else if (c.name == "?GLO:SUCURSAL") {
            // Puts the user back on the field when the branch is unknown and the lookup gave none.
            if (!known_branch()) focus("?GLO:SUCURSAL");
        } else if (c.name == "?CallLookup") {
            lookup();
        } else if (c.name == "?Button2") {
            accept();
        } else if (c.name == "?Close") {
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
};

}  // namespace

namespace BENO2 {

// Reads no CAT record itself: the caller must have left the wanted period in the buffer.
void SLCLIQ() {
    rt::OpenedHere cat(CAT), dtr(DTR), vsv(VSV);
    QueriesHub w;
    w.Run();
}

void WINSLC() {
    rt::OpenedHere suc(SUC);
    QueryChooser w;
    w.Run();
}

}  // namespace BENO2

namespace {
// The comma expression runs both registrations while the program's statics are initialised and
// yields true; the constant exists only for that effect.
const bool registered_queries_menu =
    (rt::register_procedure("BENO2:SLCLIQ", [] { BENO2::SLCLIQ(); }),
     rt::register_procedure("BENO2:WINSLC", [] { BENO2::WINSLC(); }), true);
}  // namespace
