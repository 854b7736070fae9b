// The windows of the global changes: "Traslado de Administradora", "Cambio Global de ARP"
// and "Cambio Global de Tarifas". Each checks its entries against the registers (a code
// not found opens its select list) and runs its change on "Aceptar".
#include "selfassessment/registers/global_changes.h"

#include <functional>
#include <string>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

namespace {

// Holds the result of the latest "Aceptar" in whichever of the three windows ran. Each entry
// procedure resets it before its window opens, so after a plain "Salir" last_global_change() gives
// an empty result and not that of an earlier run.
GlobalChange last_windows_global_changes;
const rt::KeptPerRun kept_last_windows_global_changes(last_windows_global_changes);

// The frame, the look-ups of the entries and the end of a change, shared by the three.
struct ChangeWindow : rt::Window {
    // Opened by each window's Init. Its rights_sum goes into the look-ups below, so these must not
    // run before frame.open has succeeded.
    weplo::Frame frame;
    rt::CString<7> ARP_ANT, ARP_NUEVA;
    rt::String<30> DESEPSD, DESEPSH;
    rt::CString<3> SERVICIO;
    rt::String<30> SERVICIODES;
    std::uint8_t PORSUCURSAL = 0;
    rt::CString<21> SUCURSALD, SUCURSALH;
    rt::CString<61> DSCPRC;

    using rt::Window::Window;

    // Adds the prompt before its entry and returns the entry, so that a caller can still set its
    // picture. The prompt is named after the entry: "?LOC:FECHA" gets "?LOC:FECHA:Prompt".
    rt::Control& entry(const char* name, const char* prompt, rt::Binding var) {
        add(rt::ControlKind::Prompt, std::string(name) + ":Prompt", prompt);
        auto& c = add(rt::ControlKind::Entry, name);
        c.var = std::move(var);
        return c;
    }
    // The control names given here and in the next two builders are the ones common_entry()
    // compares with. A name changed in one place only leaves its button or entry without an
    // action.
    void administrators(const char* from_prompt, const char* to_prompt) {
        entry("?LOC:ARP_ANT", from_prompt, rt::bind_var(ARP_ANT));
        add(rt::ControlKind::Button, "?CallLookup", "...");
        add(rt::ControlKind::Display, "?LOC:DESEPSD").var = rt::bind_var(DESEPSD);
        entry("?LOC:ARP_NUEVA", to_prompt, rt::bind_var(ARP_NUEVA));
        add(rt::ControlKind::Button, "?CallLookup:2", "...");
        add(rt::ControlKind::Display, "?LOC:DESEPSH").var = rt::bind_var(DESEPSH);
    }
    void service(const char* prompt) {
        entry("?LOC:SERVICIO", prompt, rt::bind_var(SERVICIO));
        add(rt::ControlKind::Button, "?CallLookup:3", "...");
        add(rt::ControlKind::Display, "?LOC:SERVICIODES").var = rt::bind_var(SERVICIODES);
    }
    void branches() {
        add(rt::ControlKind::Check, "?LOC:PORSUCURSAL", "Selecciona Sucursal ?").var =
            rt::bind_var(PORSUCURSAL);
        entry("?LOC:SUCURSALD", "Sucursal Desde :", rt::bind_var(SUCURSALD)).picture = "@s20";
        add(rt::ControlKind::Button, "?CallLookup:4", "...");
        entry("?LOC:SUCURSALH", "Sucursal Hasta :", rt::bind_var(SUCURSALH)).picture = "@s20";
        add(rt::ControlKind::Button, "?CallLookup:5", "...");
    }
    void footer() {
        add(rt::ControlKind::Display, "?LOC:DSCPRC").var = rt::bind_var(DSCPRC);
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(rt::ControlKind::Button, "?OkButton", "Aceptar");
        add(rt::ControlKind::Button, "?CancelButton", "Salir");
    }
    // Run once from Init and again whenever the check box is accepted. Hiding does not empty the
    // two codes: they still go into the request, next to the PORSUCURSAL flag that tells whether
    // branches were asked for.
    void show_branches() {
        for (const char* n : {"?LOC:SUCURSALD", "?LOC:SUCURSALH", "?CallLookup:4", "?CallLookup:5"})
            hide(n, PORSUCURSAL == 0);
    }

    // A typed code looked up in its table; not found (or `direct`): its select list. False
    // when the list was cancelled (the focus goes back to the entry).
    bool look_up(rt::Table& t, const rt::Key* key, const char* list, const char* entry_name,
                 bool direct) {
        // Opens the select list by its procedure name. Both ways below use it: at once for a
        // look-up button, or through entry_lookup for a typed code.
        const auto browse = [list] { run_outside_lookup(list); };
        bool found = false;
        if (direct) {
            found = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                    rt::kRequestCompleted;
        } else {
            // The key is dereferenced here, so a caller must pass a real one unless it asks for
            // the list directly. The caller has already put the typed code into the table's
            // buffer.
            found = rt::entry_lookup(t, *key, frame.rights_sum, false, browse);
        }
        if (!found) focus(entry_name);
        return found;
    }
    bool administrator(rt::CString<7>& code, rt::String<30>& name, const char* entry_name,
                       bool direct) {
        // A blank entry is accepted without a look-up, so the user can leave the field empty. The
        // button goes on to the list even with a blank code.
        if (code.blank() && !direct) return true;
        // Clearing first leaves the typed code as the one value in the buffer when the key is
        // read.
        ESS.clear();
        ESS.EMP_SS = code.clip();
        if (!look_up(ESS, ESS.ESSLLAVE, "QIRNO:SLCESS", entry_name, direct)) return false;
        // Taken back from the table's buffer because the list may have ended on another row than
        // the code typed. After a cancelled list neither the code nor the name is touched.
        code = ESS.EMP_SS.clip();
        name = ESS.DESCRIPCION.str().substr(0, 30);
        Display();
        return true;
    }
    // Works as administrator() does, and also leaves SER on the row found. The rates window
    // depends on that: its "?SER:APORTE" display is bound straight to the SER buffer and shows the
    // current rate of the chosen service.
    bool service_entry(bool direct) {
        if (SERVICIO.blank() && !direct) return true;
        SER.clear();
        SER.SERVICIO = SERVICIO.clip();
        if (!look_up(SER, SER.SERLLAVE, "BENO1:BRWSER", "?LOC:SERVICIO", direct)) return false;
        SERVICIO = SER.SERVICIO.clip();
        SERVICIODES = SER.DESCRIPCION.str();
        Display();
        return true;
    }
    // Serves both ends of the range and tells them apart by the address of `code`, so callers must
    // pass SUCURSALD or SUCURSALH itself, not a copy. With "020" accepted as the first branch and
    // "010" as the last, the last becomes "020"; a blank last branch is filled the same way.
    // Accepting the last branch never changes the first.
    bool branch(rt::CString<21>& code, const char* entry_name, bool direct) {
        if (code.blank() && !direct) return true;
        SUC.clear();
        SUC.SUCURSAL = code.clip();
        if (!look_up(SUC, SUC.SUCLLAVE, "BENO1:BRWSUC", entry_name, direct)) return false;
        code = SUC.SUCURSAL.clip();
        // A "to" branch sorting before the "from" branch takes its value.
        if (&code == &SUCURSALD && SUCURSALH.clip() < SUCURSALD.clip())
            SUCURSALH = SUCURSALD.clip();
        Display();
        return true;
    }
    // The entries and look-up buttons every change window has; true when `n` was one.
    bool common_entry(const std::string& n) {
        // An entry passes direct as false and its button passes true, both through the same call.
        // The result of the look-up is dropped here, since a failed one has already moved the
        // focus.
        if (n == "?LOC:ARP_ANT" || n == "?CallLookup")
            administrator(ARP_ANT, DESEPSD, "?LOC:ARP_ANT", n == "?CallLookup");
        else if (n == "?LOC:ARP_NUEVA" || n == "?CallLookup:2")
            administrator(ARP_NUEVA, DESEPSH, "?LOC:ARP_NUEVA", n == "?CallLookup:2");
        else if (n == "?LOC:SERVICIO" || n == "?CallLookup:3")
            service_entry(n == "?CallLookup:3");
        else if (n == "?LOC:SUCURSALD" || n == "?CallLookup:4")
            branch(SUCURSALD, "?LOC:SUCURSALD", n == "?CallLookup:4");
        else if (n == "?LOC:SUCURSALH" || n == "?CallLookup:5")
            branch(SUCURSALH, "?LOC:SUCURSALH", n == "?CallLookup:5");
        else if (n == "?LOC:PORSUCURSAL")
            show_branches();
        else if (n == "?CancelButton")
            close(rt::kRequestCancelled);
        else
            return false;
        // Means that the control was dealt with, not that its code was found. The windows call
        // this first and stop on true, so their own tests see just the controls that are theirs.
        return true;
    }
    // The end of "Aceptar": a refused check keeps the window open; a change ran closes it.
    void finish(const GlobalChange& c, const char* first_entry) {
        // Stored before the outcome is examined, so a refused or failed change can be read
        // afterwards too.
        last_windows_global_changes = c;
        if (c.refused_check) {
            rt::notice(c.message, "Atención", rt::Icon::Question);
            focus(first_entry);
            return;
        }
        // A change that passed its checks but was not done shows its message and still closes the
        // window, answering as cancelled. Only a change that was done answers completed.
        if (!c.done) rt::notice(c.message, "ATENCION", rt::Icon::Question);
        close(c.done ? rt::kRequestCompleted : rt::kRequestCancelled);
    }
};

// Adds the period to the shared entries. The period's controls stay hidden until "Actualiza
// Novedades ?" is ticked.
struct TransferWindow : ChangeWindow {
    std::uint8_t ACT_NVS = 0;
    rt::String<4> ANO;
    rt::String<2> MES;
    TransferWindow() : ChangeWindow("Beno2:WinESS", "Traslado de Administradora") {
        administrators("Administradora anterior :", "Administradora nueva :");
        service("Servicio :");
        branches();
        add(rt::ControlKind::Check, "?LOC:ACT_NVS", "Actualiza Novedades ?").var =
            rt::bind_var(ACT_NVS);
        entry("?LOC:ANO", "Periodo :", rt::bind_var(ANO));
        add(rt::ControlKind::Entry, "?LOC:MES").var = rt::bind_var(MES);
        add(rt::ControlKind::Button, "?CallLookup:6", "...");
        footer();
    }
    void show_period() {
        for (const char* n : {"?LOC:ANO", "?LOC:MES", "?CallLookup:6"}) hide(n, ACT_NVS == 0);
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), {"?OkButton", "?CancelButton"})) return false;
        // The row is fetched only if the query was sent. Missing parameters bring a notice, but
        // the window still opens.
        if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next())
            rt::notice("Diligencie parámetros de Autoliquidación", "", rt::Icon::Question);
        // period() reads TIPO_PLANILLA back from here to build its calendar key, so it has to be
        // set before the user can reach the year.
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
        QIRNA::MOD.GIN.ESTADO = "2";
        QIRNA::MOD.GIN.ACCION = "1";
        ANO = GLO.ANO.str();
        MES = GLO.MES.str();
        show_branches();
        show_period();
        return true;
    }
    // Finds the calendar row of the year, or lets the user choose one, and takes the month and
    // CNSCAT from it. A cancelled list returns before either is changed and puts the focus back on
    // the year.
    void period(bool direct) {
        CAT.TIPO_PLANILLA = QIRNA::MOD.GIN.TIPO_PLANILLA.clip();
        // A blank year does not overwrite the buffer, so the key is then read with the year CAT
        // already holds.
        if (!ANO.blank()) CAT.ANO = ANO.clip();
        if (direct || !CAT.get(CAT.CATLLAVE)) {
            if (rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [] {
                    run_outside_lookup("BENO1:BRWCAT");
                }) != rt::kRequestCompleted) {
                focus("?LOC:ANO");
                return;
            }
            // Needed only after the list, where the user may have picked a row of another year; a
            // row found by its key leaves the typed year as it is.
            ANO = CAT.ANO.clip();
        }
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        MES = CAT.MES.clip();
        Display();
    }
    void TakeAccepted(rt::Control& c) override {
        // What follows reads the bound variables and not the controls, so the screen is brought
        // into them first.
        Update();
        const std::string& n = c.name;
        if (common_entry(n)) return;
        if (n == "?LOC:ACT_NVS") {
            show_period();
        } else if (n == "?LOC:ANO" || n == "?CallLookup:6") {
            period(n == "?CallLookup:6");
        } else if (n == "?OkButton") {
            // Filled by position, so the order must match the members of TransferRequest. Several
            // neighbours have the same type, and a swap would compile without a complaint.
            TransferRequest r{ARP_ANT.clip(),   ARP_NUEVA.clip(), SERVICIO.clip(),
                              PORSUCURSAL != 0, SUCURSALD.clip(), SUCURSALH.clip(),
                              ACT_NVS != 0,     ANO.clip(),       MES.clip()};
            finish(transfer_administrator(r), "?LOC:ARP_ANT");
        }
    }
};

struct RiskWindow : ChangeWindow {
    rt::Date FECHA, FCH_CHG;
    std::uint8_t GEN_NVS = 0;
    rt::CString<11> QUIENES;
    RiskWindow() : ChangeWindow("Beno2:WinARP", "Cambio Global de ARP") {
        administrators("ARP anterior :", "ARP Nueva :");
        entry("?LOC:FECHA", "Fecha Novedad :", rt::bind_var(FECHA)).picture = "@d6.";
        add(rt::ControlKind::Button, "?Calendar", "...");
        entry("?LOC:FCH_CHG", "Fecha de Vigencia :", rt::bind_var(FCH_CHG)).picture = "@d6.";
        add(rt::ControlKind::Button, "?Calendar:2", "...");
        service("Servicio de Riesgos :");
        branches();
        auto& who = add(rt::ControlKind::DropList, "?LOC:QUIENES", "Empleados:");
        who.choices = {{"Activos", "Activos"}, {"Todos", "Todos"}};
        who.var = rt::bind_var(QUIENES);
        add(rt::ControlKind::Check, "?LOC:GEN_NVS", "Genera Novedades ").var =
            rt::bind_var(GEN_NVS);
        footer();
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), {"?OkButton", "?CancelButton"})) return false;
        // The previous ARP is proposed from the parameters row. Without that row the entry stays
        // as it was and the user gets a notice.
        if (PSS.send_sql(" SELECT * FROM PSS ") && PSS.next())
            ARP_ANT = PSS.ARP.clip();
        else
            rt::notice("Diligencie parámetros de Autoliquidación", "", rt::Icon::Question);
        // Comes from the row CAT's buffer already holds; nothing in this window reads one.
        FECHA = CAT.F_INI;
        std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
        next_month(year, month);
        // The proposed start is the first day of the month after the working period: with GLO at
        // 2023 and 06 it is 1 July 2023. make_date takes month, day, year in that order.
        FCH_CHG = rt::make_date(rt::to_long(month), 1, rt::to_long(year));
        QUIENES = "Activos";
        show_branches();
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (common_entry(n)) return;
        if (n == "?Calendar") {
            FECHA = O_CALENDAR(FECHA);
            Display();
        } else if (n == "?Calendar:2") {
            FCH_CHG = O_CALENDAR(FCH_CHG);
            Display();
        } else if (n == "?OkButton") {
            // The choice becomes a flag that is false for "Activos" in upper or lower case and
            // true for anything else, a blank included. The members are filled by position, as in
            // the transfer.
            RiskChangeRequest r{ARP_ANT.clip(),   ARP_NUEVA.clip(),
                                SERVICIO.clip(),  FECHA,
                                FCH_CHG,          rt::upper(QUIENES.clip()) != "ACTIVOS",
                                GEN_NVS != 0,     PORSUCURSAL != 0,
                                SUCURSALD.clip(), SUCURSALH.clip()};
            finish(change_risk_administrator(r), "?LOC:ARP_ANT");
        }
    }
};

// Has no administrator entries, so the inherited ARP fields stay unused and a refused check
// returns the focus to the service.
struct RatesWindow : ChangeWindow {
    double APORTE = 0;
    RatesWindow() : ChangeWindow("Qirna:WinChgGlTa", "Cambio Global de Tarifas") {
        service("Servicio a Cambiar :");
        entry("?LOC:APORTE", "Nuevo Aporte :", rt::bind_var(APORTE)).picture = "@n10.2";
        add(rt::ControlKind::Display, "?SER:APORTE").var = rt::bind_var(SER.APORTE);
        branches();
        footer();
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), {"?OkButton", "?CancelButton"})) return false;
        show_branches();
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (common_entry(n)) return;
        if (n == "?OkButton") {
            QIRNA::RateChangeRequest r{SERVICIO.clip(), APORTE, PORSUCURSAL != 0, SUCURSALD.clip(),
                                       SUCURSALH.clip()};
            finish(QIRNA::change_rates(r), "?LOC:SERVICIO");
        }
    }
};

}  // namespace

const GlobalChange& last_global_change() {
    return last_windows_global_changes;
}

void WINESS() {
    last_windows_global_changes = {};
    // Declared before the window, so the tables are open while it runs and are released after it
    // is destroyed.
    rt::OpenedHere cat(CAT), emp(EMP), pss(PSS), ese(ESE), nvs(NVS), ess(ESS), esv(ESV), ser(SER),
        suc(SUC), nps(NPS);
    TransferWindow w;
    w.Run();
}

void WINARP() {
    last_windows_global_changes = {};
    rt::OpenedHere emp(EMP), pss(PSS), ese(ESE), nvs(NVS), ess(ESS), ser(SER), suc(SUC), nps(NPS);
    RiskWindow w;
    w.Run();
}

}  // namespace BENO2

namespace QIRNA {

// Lives in QIRNA but shares the result variable and the base window of the two procedures above.
void WINCHGGLTA() {
    BENO2::last_windows_global_changes = {};
    rt::OpenedHere esv(ESV), ser(SER), suc(SUC);
    BENO2::RatesWindow w;
    w.Run();
}

}  // namespace QIRNA
