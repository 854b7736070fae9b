// The adjustment posting's window on the window layer: the frame (rights, secured controls,
// Alt+F11 and Alt+F12), the payroll, the payroll period and the accounting period with their
// look-ups, the two check boxes, the readiness check, the progress, and "Aceptar" running the
// posting once.
#include "runtime/window.h"

#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/context/posting.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/weplo.h"
#include "legal/adjustments/contaje.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

constexpr const char* kKey = "demla:WicContAJE";

// These names must match the control names given to add() in the constructor. The two check boxes,
// the prompts, the name display and the progress bar are not in the list handed to the frame.
const std::vector<std::string> kSecured = {
    "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup", "?GLO:ANO",      "?GLO:MES",  "?GLO:PRD",
    "?CallLookup:2", "?glo:ano_a",     "?glo:mes_m",  "?CallLookup:3", "?OkButton", "?Cancel"};

// The entries are bound to GLO and TOSK::MOD, not to members, so what is typed or looked up is
// already where post_adjustments() expects the periods. Only the two check box values live in the
// window and travel as arguments.
struct AdjustmentPostingWindow : rt::Window {
    weplo::Frame frame;
    // Opened for as long as the window object lives, since ready() and the look-ups read through
    // the shared buffers of these tables.
    rt::OpenedHere cpr{CPR}, cpc{CPC}, nom{NOM};
    bool USANOM = false, DLL_EXT = false;

    AdjustmentPostingWindow() : rt::Window(kKey, "Proceso de Contabilización de Ajustes") {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:Nomina", "Nómina:");
        add(K::Entry, "?GLO:TIPO_NOM").var = rt::bind_var(GLO.TIPO_NOM);
        add(K::Entry, "?GLO:CLASE_NOM").var = rt::bind_var(GLO.CLASE_NOM);
        add(K::Button, "?CallLookup", "...");
        add(K::Prompt, "?Prompt:Periodo", "Periodo Nómina:");
        add(K::Entry, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(K::Entry, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(K::Entry, "?GLO:PRD").var = rt::bind_var(GLO.PRD);
        add(K::Button, "?CallLookup:2", "...");
        add(K::Prompt, "?Prompt:Contable", "Periodo Contable:");
        add(K::Entry, "?glo:ano_a").var = rt::bind_var(TOSK::MOD.ANO_A);
        add(K::Entry, "?glo:mes_m").var = rt::bind_var(TOSK::MOD.MES_M);
        add(K::Button, "?CallLookup:3", "...");
        add(K::Check, "?LOC:DLL_EXT", "¿Usa la biblioteca externa?").var =
            posting::bind_flag(DLL_EXT);
        add(K::Check, "?LOC:USANOM", "Usar Parametrización de Nómina Normal ?").var =
            posting::bind_flag(USANOM);
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Button, "?OkButton", "Aceptar");
        add(K::Button, "?Cancel", "Cancelar");
    }

    bool Init() override {
        // A refused frame ends Init before the setting is read or any control is shown or hidden.
        if (!frame.open(*this, "TOSK", kKey, kSecured)) return false;
        // The check box only when the payroll's rules may be used; then it starts ticked.
        const bool offered = rt::upper(adjustment_payroll_rules_setting()) == "S";
        // When the box is not offered it stays hidden with USANOM false, so the posting receives
        // false and the user cannot change it.
        USANOM = offered;
        hide("?LOC:USANOM", !offered);
        ready();
        return true;
    }

    // "Aceptar" only when the payroll, both periods are given and the payroll period is in
    // the calendar.
    void ready() {
        // The blank test comes first so that the calendar is read only with a complete key. The
        // accounting period is tested here only for being filled in; its look-up is in
        // accounting().
        bool ok = !GLO.CLASE_NOM.blank() && !GLO.TIPO_NOM.blank() && !GLO.ANO.blank() &&
                  !GLO.MES.blank() && !GLO.PRD.blank() && !TOSK::MOD.ANO_A.blank() &&
                  !TOSK::MOD.MES_M.blank();
        if (ok) {
            CPR.clear();
            CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
            CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
            CPR.ANO = GLO.ANO.clip();
            CPR.MES = GLO.MES.clip();
            CPR.PERIODO = GLO.PRD.clip();
            // A period missing from the calendar makes ok false and hides "Aceptar". The error of
            // that read is an expected answer, so it is cleared before anything else looks at the
            // error state.
            ok = CPR.get(CPR.CPRLLAVE);
            rt::clear_error();
        }
        hide("?OkButton", !ok);
        Display();
    }

    // Returns how the browse ended. On completion the callers take the chosen row from the table's
    // own buffer, so nothing may clear or reread that table in between.
    int browse(const char* key) {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                    [key] { run_outside_lookup(key); });
    }

    // The payroll typed or chosen: its class follows. False when the browse was cancelled.
    bool payroll(bool direct) {
        // direct is true for the look-up button, which skips the read and goes straight to the
        // browse. A typed type opens the browse only when no row is found.
        NOM.clear();
        NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
        bool found = false;
        if (!direct) {
            // An emptied type counts as checked, so ready() still runs and hides "Aceptar"; the
            // class is left as it was.
            if (GLO.TIPO_NOM.blank()) return true;
            // The search is by type alone, so the class of the first row returned replaces any
            // class already entered.
            found = NOM.send_sql("SELECT * FROM NOM WHERE NOM.TIPO_NOM = " +
                                 FNSQLFMT(GLO.TIPO_NOM.clip())) &&
                    NOM.next();
            rt::clear_error();
        }
        if (!found) {
            if (browse("NOM:SLCNOM") != rt::kRequestCompleted) {
                if (!direct) focus("?GLO:TIPO_NOM");
                return false;
            }
            GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
        }
        GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
        return true;
    }

    // The payroll period typed or chosen: its month and period follow.
    bool period(bool direct) {
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        // The read needs the whole key: a typed year is tried with the month and period already on
        // the screen. With 2026 typed over month 12 and period 1, the browse opens unless the
        // calendar has exactly 2026-12-1 for this payroll.
        bool found = !direct && CPR.get(CPR.CPRLLAVE);
        rt::clear_error();
        if (!found) {
            if (browse("NOM:SLCCPRN") != rt::kRequestCompleted) {
                if (!direct) focus("?GLO:ANO");
                return false;
            }
            // Only the browse can change the year; after a successful read it already equals the
            // one typed.
            GLO.ANO = CPR.ANO.clip();
        }
        GLO.MES = CPR.MES.clip();
        GLO.PRD = CPR.PERIODO.clip();
        return true;
    }

    // The accounting period typed or chosen: its month follows.
    bool accounting(bool direct) {
        CPC.clear();
        // The accounting calendar is kept by company, so the user's company completes the key; the
        // payroll plays no part in it.
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        bool found = !direct && CPC.get(CPC.CPCLLAVE);
        rt::clear_error();
        if (!found) {
            // Unlike browse(), this answers true or false instead of a request code.
            if (!posting::calendar_browse(frame.rights_sum)) {
                if (!direct) focus("?glo:ano_a");
                return false;
            }
            TOSK::MOD.ANO_A = CPC.ANO.clip();
        }
        TOSK::MOD.MES_M = CPC.MES.clip();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        // Comes before any branch because they all read the bound variables, not the controls.
        Update();
        const std::string& n = c.name;
        bool checked = true;
        if (n == "?GLO:TIPO_NOM" || n == "?CallLookup") {
            checked = payroll(n == "?CallLookup");
        } else if (n == "?GLO:ANO" || n == "?CallLookup:2") {
            checked = period(n == "?CallLookup:2");
        } else if (n == "?glo:ano_a" || n == "?CallLookup:3") {
            checked = accounting(n == "?CallLookup:3");
        } else if (n == "?OkButton") {
            focus("?Cancel");
            // The posting runs to its end inside this call, and its record is read straight
            // afterwards. The record is a reference to the last run, so another posting before the
            // summary would change what is reported.
            post_adjustments(USANOM, DLL_EXT);
            // What it posted, as the command says it.
            const AdjustmentPosting& run = last_adjustment_posting();
            // Success needs both a run that was not refused by the calendars and a status
            // beginning with "OK": "OK Procesado" passes, "No Procesado" does not.
            rt::report_outcome(
                adjustment_posting_summary(run, GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                           GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip(),
                                           TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip()),
                run.ran && run.status.rfind("OK", 0) == 0);
            // Closes whatever the outcome, so another attempt means opening the window again.
            close(rt::kRequestCompleted);
            return;
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        } else {
            return;
        }
        // After a cancelled browse the readiness check is skipped and "Aceptar" keeps the state it
        // had.
        if (checked) ready();
    }
};

}  // namespace

// Returns no result: the caller learns the outcome from last_adjustment_posting(). The payroll and
// periods entered remain in the globals, as nothing here restores their earlier values.
void run_adjustment_window() {
    AdjustmentPostingWindow w;
    w.Run();
}

}  // namespace DEMLA
