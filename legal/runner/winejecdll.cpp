// "Ejecución de Bibliotecas por Período": an outside process library, named in the launcher, run
// for one payroll period and one accounting period, both looked up in their calendars; the trace
// file is shown afterwards only when the library wrote to it.
#include "legal/runner/winejecdll.h"

#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/weplo.h"
#include "legal/posting/kernel.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/window.h"

namespace DEMLA {

namespace {

constexpr const char* kWinejecdllKey = "Demla:WinEjecDLL";

// The entries are bound straight to GLO and TOSK::MOD, so a chosen period stays in those globals
// after the window closes and is there again at the next opening. The three tables belong to the
// window and stay open through its life, which the lookups and run() rely on.
struct Tosk053 : rt::Window {
    weplo::Frame frame;
    rt::OpenedHere cpr{CPR}, cpc{CPC}, nom{NOM};

    Tosk053() : rt::Window(kWinejecdllKey, "Ejecución de Bibliotecas por Período") {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:Nomina", "Nómina:");
        add(K::Entry, "?GLO:TIPO_NOM").var = rt::bind_var(GLO.TIPO_NOM);
        add(K::Entry, "?GLO:CLASE_NOM").var = rt::bind_var(GLO.CLASE_NOM);
        add(K::Button, "?CALLLOOKUP", "...");
        add(K::Prompt, "?Prompt:Periodo", "Periodo de Nómina:");
        add(K::Entry, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(K::Entry, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(K::Entry, "?GLO:PRD").var = rt::bind_var(GLO.PRD);
        add(K::Button, "?CALLLOOKUP:2", "...");
        add(K::Prompt, "?Prompt:Contable", "Periodo Contable:");
        add(K::Entry, "?GLO:ANO_A").var = rt::bind_var(TOSK::MOD.ANO_A);
        add(K::Entry, "?GLO:MES_M").var = rt::bind_var(TOSK::MOD.MES_M);
        add(K::Button, "?CALLLOOKUP:3", "...");
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Button, "?OKBUTTON", "Aceptar");
        add(K::Button, "?CANCEL", "Cancelar");
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    }

    bool Init() override {
        WEP.PROCESO = kWinejecdllKey;
        if (!frame.open(*this, "TOSK", kWinejecdllKey,
                        {"?GLO:TIPO_NOM", "?CALLLOOKUP", "?GLO:ANO", "?CALLLOOKUP:2", "?GLO:ANO_A",
                         "?CALLLOOKUP:3", "?OKBUTTON", "?CANCEL"}))
            return false;
        accept_rule();
        return true;
    }

    // "Aceptar" only with the seven values and the payroll period in its calendar.
    void accept_rule() {
        bool shown = !GLO.CLASE_NOM.blank() && !GLO.TIPO_NOM.blank() && !GLO.ANO.blank() &&
                     !GLO.MES.blank() && !GLO.PRD.blank() && !TOSK::MOD.ANO_A.blank() &&
                     !TOSK::MOD.MES_M.blank();
        if (shown) {
            // The check borrows the shared CPR buffer, so the row in memory is put back
            // afterwards. period() searches with the payroll type, class, month and period
            // standing in that buffer; leaving the cleared or probed row there would change what
            // the next typed year finds. The accounting period is only tested for being filled in
            // here; its calendar is searched in run().
            const rt::RecordSnapshot kept = CPR.snapshot();
            CPR.clear();
            CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
            CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
            CPR.ANO = GLO.ANO.clip();
            CPR.MES = GLO.MES.clip();
            CPR.PERIODO = GLO.PRD.clip();
            shown = CPR.get(CPR.CPRLLAVE);
            rt::clear_error();
            CPR.restore(kept);
        }
        hide("?OKBUTTON", !shown);
        Display();
    }

    // Runs a lookup as a selection and returns how it ended. The chosen row is passed through the
    // table buffer, which is why callers read NOM, CPR or CPC only after comparing the result with
    // rt::kRequestCompleted.
    int browse(const char* key) {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                    [key] { run_outside_lookup(key); });
    }

    // The lookup steps; false when a browse was cancelled (no check then).
    bool payroll(bool direct) {
        // The button goes straight to the browse, while a typed type is searched first and opens
        // the browse only when no row has it.
        if (direct) {
            NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
            if (browse("NOM:SLCNOM") == rt::kRequestCompleted) GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
        } else if (!GLO.TIPO_NOM.blank()) {
            // Ordered by class, so the first row decides the class: a type that has classes 1 and
            // 2 comes back with class 1. The button is the way to pick another one.
            const std::string sql =
                "SELECT * FROM NOM WHERE NOM.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
                " ORDER BY NOM.CLASE_NOM";
            const bool found = NOM.send_sql(sql) && NOM.next();
            rt::clear_error();
            if (!found) {
                NOM.clear();
                NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
                if (browse("NOM:SLCNOM") != rt::kRequestCompleted) {
                    focus("?GLO:TIPO_NOM");
                    return false;
                }
                GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
            }
        }
        GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
        return true;
    }

    // The year with the other key fields of the calendar row in memory, as they stand.
    bool period(bool direct) {
        // Same pattern as payroll(), but the search goes by the full calendar key. Only the year
        // is put in the buffer here; the month and period shown afterwards are those of the row
        // found or chosen.
        if (direct) {
            CPR.ANO = GLO.ANO.clip();
            if (browse("NOM:SLCCPRN") == rt::kRequestCompleted) GLO.ANO = CPR.ANO.clip();
        } else if (!GLO.ANO.blank()) {
            CPR.ANO = GLO.ANO.clip();
            if (!CPR.get(CPR.CPRLLAVE)) {
                rt::clear_error();
                if (browse("NOM:SLCCPRN") != rt::kRequestCompleted) {
                    focus("?GLO:ANO");
                    return false;
                }
                GLO.ANO = CPR.ANO.clip();
            }
        }
        GLO.MES = CPR.MES.clip();
        GLO.PRD = CPR.PERIODO.clip();
        return true;
    }

    bool accounting(bool direct) {
        // The company is set before either path, because it takes part in the search and must
        // already be in the buffer when the browse opens. The month is not set: the typed year is
        // looked up with the month already in the CPC buffer, and that row's month is then shown.
        CPC.COMPANIA = GLO.CIAUSR.clip();
        if (direct) {
            CPC.ANO = TOSK::MOD.ANO_A.clip();
            if (browse("FRN2:BRWCPC") == rt::kRequestCompleted) TOSK::MOD.ANO_A = CPC.ANO.clip();
        } else if (!TOSK::MOD.ANO_A.blank()) {
            CPC.ANO = TOSK::MOD.ANO_A.clip();
            if (!CPC.get(CPC.CPCLLAVE)) {
                rt::clear_error();
                if (browse("FRN2:BRWCPC") != rt::kRequestCompleted) {
                    focus("?GLO:ANO_A");
                    return false;
                }
                TOSK::MOD.ANO_A = CPC.ANO.clip();
            }
        }
        TOSK::MOD.MES_M = CPC.MES.clip();
        return true;
    }

    void run() {
        focus("?CANCEL");
        rt::begin_trace_section("Demla:WinEjecDLL", WEP.USUARIO.clip());
        trace_line("Para el Proceso WinEjecDLL - Ejecucion de Dlls por Periodos " +
                   trace_date(rt::today()));
        trace_line("        El Usuario " + WEP.USUARIO.clip() + " De la Empresa " +
                   GLO.EMPRESA.clip());
        // Measured after the heading lines are written, so that the heading alone does not count
        // as output of the library.
        const long size = rt::trace_file_size();
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        // Both calendar rows are read again before the launch, since the globals may have been
        // typed over after the last check. A missing row ends the run with its message in the
        // trace and in last_runner().outcome, and `ran` stays false.
        if (!CPR.get(CPR.CPRLLAVE)) {
            rt::clear_error();
            trace_line("CALENDARIO de proceso NO UBICADO");
            last_runner().outcome = "CALENDARIO de proceso NO UBICADO";
            return;
        }
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        if (!CPC.get(CPC.CPCLLAVE)) {
            rt::clear_error();
            const std::string text = "CALENDARIO CONTABLE NO UBICADO " + TOSK::MOD.ANO_A.clip() +
                                     TOSK::MOD.MES_M.clip() + " COMPANIA " + GLO.CIAUSR.clip();
            trace_line(text);
            last_runner().outcome = text;
            return;
        }
        // The launcher takes no arguments. When it is called, the two calendar rows found above
        // are in CPR and CPC, and the periods are in GLO and TOSK::MOD.
        BAFU::WINSLCDLL();
        last_runner().ran = true;
        last_runner().trace_grew = rt::trace_file_size() != size;
        posting::open_trace_if_grown(size);
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        bool check = true;
        if (n == "?GLO:TIPO_NOM" || n == "?CALLLOOKUP") {
            check = payroll(n == "?CALLLOOKUP");
        } else if (n == "?GLO:ANO" || n == "?CALLLOOKUP:2") {
            check = period(n == "?CALLLOOKUP:2");
        } else if (n == "?GLO:ANO_A" || n == "?CALLLOOKUP:3") {
            check = accounting(n == "?CALLLOOKUP:3");
        } else if (n == "?OKBUTTON") {
            // The window closes as completed even when run() stopped at a missing calendar;
            // last_runner() is what tells the two endings apart.
            run();
            close(rt::kRequestCompleted);
            return;
        } else if (n == "?CANCEL") {
            close(rt::kRequestCancelled);
            return;
        } else {
            check = false;  // the class, month, period or accounting month typed
        }
        // A cancelled browse has already moved the focus back to its entry, and a class, month or
        // period typed by hand has no lookup. Both only redraw, so the state of "Aceptar" is left
        // as the last check set it.
        if (check) {
            accept_rule();
        } else {
            Display();
        }
    }
};

}  // namespace

// Returns the one shared record by reference; run() fills it in and WINEJECDLL() resets it through
// this same function.
RunnerOutcome& last_runner() {
    static RunnerOutcome outcome;
    static const rt::KeptPerRun kept(outcome);
    return outcome;
}

void WINEJECDLL() {
    // Reset before the window opens, so a cancelled window leaves an empty outcome and not that of
    // the run before.
    last_runner() = RunnerOutcome{};
    Tosk053 w;
    w.Run();
}

}  // namespace DEMLA
