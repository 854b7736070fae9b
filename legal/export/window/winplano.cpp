// "Exportación Distribución Contable": the window of the special export. It gathers the
// accounting month (and optionally one payroll period), the voucher, the file, the master
// third party, the concept text and the accounts into the module's variables, each looked
// up where it is typed, and runs the export from "Generar" with the trace headed before and
// shown afterwards.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/plt.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/export/expmcn.h"
#include "legal/export/tab_separated.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace DEMLA {

namespace {

// Runs the special accounting export from a form whose controls are bound straight to the
// process-wide GLO and TOSK::MOD variables. WINPLANO() takes the UI lock, resets the outcome and
// runs the window; Init() checks rights and loads the defaults, and TakeAccepted() answers each
// control with a lookup, a refresh or the export. MOSTRAR_CAMPOS() and VERIFICAR_CAMPOS() decide
// what is visible, always within the rights recorded at opening. GENERAR() heads the trace, runs
// the export under locks and reports the result. Everything a caller can learn afterwards is
// gathered in g_special_window.
constexpr const char* kWinPlanoKey = "Demla:WinPlano";

SpecialWindowOutcome g_special_window;
// Registers the outcome as state of the run, as window.cpp does with its own outcome.
const rt::KeptPerRun kept_special_window(g_special_window);

// The controls handed to frame.open() for the rights check. Prompts, the payroll check box and the
// erase option are not among them.
const std::vector<std::string> kWinPlanoSecured = {
    "?GLO:TIPO_NOM", "?GLO:CLASE_NOM",  "?CallLookup:2", "?GLO:ANO",        "?GLO:MES",
    "?GLO:PRD",      "?CallLookup:4",   "?glo:ano_a",    "?glo:mes_m",      "?CallLookup",
    "?GLO:CBTE",     "?CallLookup:5",   "?GLO:OUPUT",    "?GLO:IDTERCERO",  "?CallLookup:6",
    "?GLO:CPTO_FCT", "?GLO:CTA_PUENTE", "?CallLookup:7", "?GLO:CTA_CONTRA", "?CallLookup:9",
    "?GLO:CTA_DESC", "?CallLookup:8",   "?OkButton",     "?Cancel"};

// The payroll controls, shown only for an export by payroll.
const char* const kPayrollControls[] = {"?Prompt:NOMINA", "?GLO:TIPO_NOM",   "?GLO:CLASE_NOM",
                                        "?CallLookup:2",  "?Prompt:PERIODO", "?GLO:ANO",
                                        "?GLO:MES",       "?GLO:PRD",        "?CallLookup:4"};
// Shown together or not at all, depending on whether the voucher parameter has a value.
const char* const kVoucherControls[] = {"?Prompt:CBTE", "?GLO:CBTE", "?CallLookup:5"};

// A parameter the window reads at opening: as the run is given it, else as stored.
std::string winplano_setting(const char* key, const char* description) {
    // A setting given to the run wins even when it is empty, and then the stored parameter is
    // neither read nor created.
    const auto given = run_settings().find(key);
    if (given != run_settings().end()) return given->second;
    return LEERVSV(key, 0, description, "Alfanumerica", "");
}

// The form and its handlers. It keeps few values itself: what the user types lives in GLO and
// TOSK::MOD, which is why Init() has to blank or reload those variables at each opening.
struct WinPlano : rt::Window {
    weplo::Frame frame;
    // Remembers that the window was opened only to view. The lookups need it later, after Init()
    // has cleared the global request.
    bool view_request = false;
    // Names of the controls already hidden when rights were applied; show_control() never reveals
    // them.
    std::vector<std::string> secured_hidden;
    std::string ExpCbanteFilEsp;  // the voucher parameter (a text of 6)
    // Held as members, so these tables are tied to the lifetime of the window whose lookups use
    // their buffers.
    rt::OpenedHere cbt{CBT}, cpc{CPC}, cpr{CPR}, mcn{MCN}, nom{NOM}, plt{PLT}, pro{PRO}, puc{PUC},
        vsv{VSV}, wdum{WDUM}, wqbs{WQBS};

    // Builds the controls in code and ties each one to its variable. The names must match the
    // strings used in TakeAccepted(), show_control() and focus(), since a control is recognised by
    // name alone.
    WinPlano() : rt::Window(kWinPlanoKey, "Exportación Distribución Contable") {
        using K = rt::ControlKind;
        // Shortens the entry fields below. The picture states the text width, for example @s16 for
        // an account, the same 16 characters that account() cuts to.
        auto entry = [&](const char* name, rt::Binding b, const char* picture,
                         const char* tip = "") -> rt::Control& {
            auto& c = add(K::Entry, name);
            c.var = std::move(b);
            c.picture = picture;
            c.tip = tip;
            return c;
        };
        // The value 1 means an export by payroll. Both visibility and the fields required for
        // Generar depend on it.
        add(K::Check, "?GLO:NOMINA", "Exportación Por Nómina ?").var =
            rt::bind_var(TOSK::MOD.NOMINA);
        add(K::Prompt, "?Prompt:NOMINA", "Nómina:");
        entry("?GLO:TIPO_NOM", rt::bind_var(GLO.TIPO_NOM), "@s4");
        entry("?GLO:CLASE_NOM", rt::bind_var(GLO.CLASE_NOM), "@s4");
        add(K::Button, "?CallLookup:2", "...");
        add(K::Prompt, "?Prompt:PERIODO", "Periodo de Nómina:");
        entry("?GLO:ANO", rt::bind_var(GLO.ANO), "@s4");
        entry("?GLO:MES", rt::bind_var(GLO.MES), "@s2");
        entry("?GLO:PRD", rt::bind_var(GLO.PRD), "@s2");
        add(K::Button, "?CallLookup:4", "...");
        add(K::Prompt, "?Prompt:ANO_A", "Periodo Contable:");
        entry("?glo:ano_a", rt::bind_var(TOSK::MOD.ANO_A), "@s4");
        entry("?glo:mes_m", rt::bind_var(TOSK::MOD.MES_M), "@s2");
        add(K::Button, "?CallLookup", "...");
        add(K::Prompt, "?Prompt:CBTE", "Comprobante:");
        entry("?GLO:CBTE", rt::bind_var(TOSK::MOD.CBTE), "@s20");
        add(K::Button, "?CallLookup:5", "...");
        add(K::Prompt, "?Prompt:OUPUT", "Archivo Plano:");
        entry("?GLO:OUPUT", rt::bind_var(TOSK::MOD.OUPUT), "@s50",
              "Nombre del Archivo Plano de Salida");
        add(K::Prompt, "?Prompt:IDTERCERO", "NIT Maestro:");
        entry("?GLO:IDTERCERO", rt::bind_var(TOSK::MOD.IDTERCERO), "@s20", "Código del Proveedor");
        add(K::Button, "?CallLookup:6", "...");
        add(K::Prompt, "?Prompt:CPTO_FCT", "Concepto:");
        entry("?GLO:CPTO_FCT", rt::bind_var(TOSK::MOD.CPTO_FCT), "@s30");
        add(K::Prompt, "?Group:Cuentas", "Cuentas Contables");
        add(K::Prompt, "?Prompt:CTA_PUENTE", "Puente:");
        entry("?GLO:CTA_PUENTE", rt::bind_var(TOSK::MOD.CTA_PUENTE), "@s16", "CUENTA PUENTE");
        add(K::Button, "?CallLookup:7", "...");
        add(K::Prompt, "?Prompt:CTA_CONTRA", "Contrapartida:");
        entry("?GLO:CTA_CONTRA", rt::bind_var(TOSK::MOD.CTA_CONTRA), "@s16",
              "CONTRAPARTIDA FACTURA");
        add(K::Button, "?CallLookup:9", "...");
        add(K::Prompt, "?Prompt:CTA_DESC", "Descuadre:");
        entry("?GLO:CTA_DESC", rt::bind_var(TOSK::MOD.CTA_DESC), "@s16", "CUENTA DESCUADRE");
        add(K::Button, "?CallLookup:8", "...");
        auto& erase = add(K::Option, "?GLO:BORRA", "Borrar Archivo Texto Anterior");
        erase.var = rt::bind_var(TOSK::MOD.BORRA);
        erase.choices = {{"S", "S"}, {"N", "N"}};
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Button, "?OkButton", "Generar");
        add(K::Button, "?Cancel", "Cancelar");
    }

    bool Init() override {
        // Must come before the global request is reset to 0 further down, or a view request would
        // be lost.
        view_request = rt::global_request() == rt::kViewRecord;
        // On refusal the method leaves before any module variable is touched, and the reason stays
        // in the outcome for the caller.
        if (!frame.open(*this, "TOSK", kWinPlanoKey, kWinPlanoSecured)) {
            g_special_window.refusal = std::string("Sin derecho a ") + kWinPlanoKey;
            return false;
        }
        g_special_window.opened = true;
        // Has to run after frame.open() and before MOSTRAR_CAMPOS(). Taken later, the list would
        // also include controls hidden only because payroll or voucher is off, and they could
        // never be shown again.
        for (const rt::Control& c : controls()) {
            if (c.hidden) secured_hidden.push_back(c.name);
        }
        rt::global_request() = 0;
        rt::global_response() = 0;
        // The accounting month and payroll period start blank, so values left by earlier work in
        // the process do not carry over into this window.
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        GLO.TIPO_NOM = "";
        GLO.CLASE_NOM = "";
        GLO.ANO = "";
        GLO.MES = "";
        GLO.PRD = "";
        // Cut to 5 characters. The text does two jobs: when not blank it makes the voucher
        // controls appear, and it is also the voucher first proposed in CBTE.
        ExpCbanteFilEsp = rt::fit_at_most(
            winplano_setting("Tosk:ExpCbanteFilEsp", "Si filtra la exportacion por comprobante"),
            5);
        // The three accounts, file, third party and concept are proposals which the user can
        // overwrite; nothing here writes them back to the parameters.
        TOSK::MOD.CTA_PUENTE = winplano_setting("Tosk:CtaPuente", "Cuenta Puente");
        TOSK::MOD.CTA_CONTRA = winplano_setting("Tosk:CtaContra", "Cuenta Contrapartida");
        TOSK::MOD.CTA_DESC = winplano_setting("Tosk:CtaDescuandre", "Cuenta Descuadre");
        TOSK::MOD.OUPUT = winplano_setting("Tosk:ArchivoExpEsp", "Archio Exportación Especial");
        TOSK::MOD.IDTERCERO = winplano_setting("Tosk:NitMaestro", "Nit Maestro");
        TOSK::MOD.CPTO_FCT = winplano_setting("Tosk:Concepto", "Concepto Exportacion Especial");
        TOSK::MOD.NOMINA = 0;
        TOSK::MOD.CBTE = rt::clip(ExpCbanteFilEsp);
        TOSK::MOD.BORRA = "S";
        // Comes last because it reads ExpCbanteFilEsp and NOMINA, and through VERIFICAR_CAMPOS()
        // also the file name loaded above.
        MOSTRAR_CAMPOS();
        return true;
    }

    // A control the person's group may not see stays hidden whatever the window shows.
    void show_control(const char* name, bool yes) {
        bool secured = false;
        for (const std::string& n : secured_hidden) secured = secured || n == name;
        // Security is applied on top of the request: yes shows a control only if it is absent from
        // secured_hidden, while no always hides it.
        hide(name, secured || !yes);
    }

    // Brings the form in line with the payroll check and the voucher parameter. It ends in
    // VERIFICAR_CAMPOS(), which also redraws, so callers need no Display() of their own.
    void MOSTRAR_CAMPOS() {
        // The test is on the parameter read at opening, not on CBTE, so clearing the voucher field
        // does not make its controls vanish.
        const bool voucher = !rt::clip(ExpCbanteFilEsp).empty();
        for (const char* n : kVoucherControls) show_control(n, voucher);
        const bool payroll = TOSK::MOD.NOMINA == 1;
        for (const char* n : kPayrollControls) show_control(n, payroll);
        // Values typed before payroll was switched off would otherwise remain in the shared
        // variables behind hidden controls.
        if (!payroll) {
            GLO.TIPO_NOM = "";
            GLO.CLASE_NOM = "";
            GLO.ANO = "";
            GLO.MES = "";
            GLO.PRD = "";
        }
        VERIFICAR_CAMPOS();
    }

    // Shows Generar only once the required fields are filled. With year, month and file given the
    // button appears; if payroll is checked and only the period is still blank, it stays hidden.
    // Third party, concept, accounts and voucher are not required.
    void VERIFICAR_CAMPOS() {
        bool ready =
            !TOSK::MOD.ANO_A.blank() && !TOSK::MOD.MES_M.blank() && !TOSK::MOD.OUPUT.blank();
        if (TOSK::MOD.NOMINA == 1) {
            ready = ready && !GLO.TIPO_NOM.blank() && !GLO.CLASE_NOM.blank() && !GLO.ANO.blank() &&
                    !GLO.MES.blank() && !GLO.PRD.blank();
        }
        show_control("?OkButton", ready);
        Display();
    }

    // Opens a new trace section for this window and user; the heading lines written next belong to
    // it.
    void LIMPIAR_TRAZA() { rt::begin_trace_section("Demla:WinPlano", WEP.USUARIO.clip()); }

    // Writes a line to the trace and keeps a copy in the outcome, so a caller can read the heading
    // without the trace file.
    void header_line(const std::string& text) {
        trace_line(text);
        g_special_window.lines.push_back(text);
    }

    // The steps are ordered around the trace: new section, heading, measurements, export, report,
    // display. Moving the measurements would change what counts as output of the run.
    void GENERAR() {
        // Brings the screen's current contents into the bound variables before anything is checked
        // or exported.
        Update();
        VERIFICAR_CAMPOS();
        LIMPIAR_TRAZA();
        // The policy record as its buffer holds it: this window reads no policy.
        header_line("Para la Exportacion " + PLT.POLITICA.clip() + " " + PLT.DESCRIPCION.clip() +
                    " " + trace_date(rt::today()));
        header_line("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " +
                    GLO.EMPRESA.clip());
        // Measured after the heading is written, so a later difference means that the export
        // itself traced something.
        const long size = rt::trace_file_size();
        // The failure counter is cumulative, so the report uses the difference: 3 before and 5
        // after gives 2 for this run.
        const long failures = rt::failure_count();
        EXPORTAR_ESPECIAL();
        // What it wrote, as the command says it.
        const SpecialOutcome& run = last_special_export();
        // Reported as a success only when the export was started and the run itself left no
        // refusal text.
        rt::report_outcome(special_export_summary(g_special_window, run, TOSK::MOD.ANO_A.clip(),
                                                  TOSK::MOD.MES_M.clip(), TOSK::MOD.CBTE.clip(),
                                                  rt::failure_count() - failures),
                           g_special_window.exported && run.refusal.empty());
        // A run that traced nothing past its heading has nothing to show.
        if (rt::trace_file_size() != size && !rt::trace_path().empty()) {
            // Reached only if the trace size changed and a trace file exists.
            TOSK::O_ABRIRARCHIVO(handle(), rt::trace_path());
        }
        Display();
    }

    // Guards and runs the export proper. A blank file name or a lock that is not obtained ends it
    // early with the reason left in the outcome.
    void EXPORTAR_ESPECIAL() {
        // Focus goes to the file name first, so the user is already in the right field if the
        // notice below appears.
        focus("?GLO:OUPUT");
        if (TOSK::MOD.OUPUT.blank()) {
            g_special_window.refusal = "Debe Indicar Nombre de Archivo ";
            rt::notice("Debe Indicar Nombre de Archivo ", "Atención", rt::Icon::Asterisk);
            return;
        }
        // The company's special export held as the command holds it: one file at a time; the
        // payroll whose posted lines it reads, for reading.
        data::WriterLocks locks;
        // The locks are collected in one list and asked for in a single call, those of the
        // company's export first and those of the payroll after them.
        std::vector<data::LockAsk> asks = special_export_locks(GLO.CIAUSR.clip());
        // For an export by payroll the list passed holds the one chosen period; otherwise it is
        // empty and just the accounting month narrows the request.
        for (data::LockAsk& ask : export_payroll_locks(
                 TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                 TOSK::MOD.NOMINA != 0 ? std::vector<QcnEntry>{chosen_payroll_period()}
                                       : std::vector<QcnEntry>{}))
            asks.push_back(std::move(ask));
        // Anything but Taken stops here, before a line is exported. The locks object is local to
        // this method, so it outlives the EXPMCNESP() call below.
        if (take_process_locks(locks, kWinPlanoKey, asks, "EXPORTACION NO REALIZADA",
                               g_special_window.refusal) != data::WriterLocks::Outcome::Taken)
            return;
        // Set before the call, so it says that the export was started, not that it succeeded. That
        // is why GENERAR() also looks at the run's refusal.
        g_special_window.exported = true;
        EXPMCNESP();
        VERIFICAR_CAMPOS();
    }

    // The selection of a lookup, as the window's rights allow it.
    bool select(const char* key) {
        GLO.TIPOPLT = "Exportacion";
        return rt::run_with_request(frame.rights_sum, view_request, rt::kSelectRecord,
                                    [key] { run_outside_lookup(key); }) == rt::kRequestCompleted;
    }
    // The row of the typed value, or the one chosen in the selection; false when cancelled.
    bool found_or_chosen(rt::Table& t, const rt::Key& k, const char* key) {
        GLO.TIPOPLT = "Exportacion";
        const bool found = rt::entry_lookup(t, k, frame.rights_sum, view_request,
                                            [key] { run_outside_lookup(key); });
        // A value not found may leave an error set; it is cleared so that later code does not take
        // it for its own.
        rt::clear_error();
        return found;
    }

    // The pattern shared by the lookups below: clear the buffer, fill it from the form, look up,
    // copy the row back. It returns false only when a typed value was neither found nor replaced
    // by a choice.
    bool payroll_type(bool button) {
        NOM.clear();
        NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
        NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
        // Two cases end here without changing the form: the button was used and the selection
        // cancelled, or the typed field is blank. A blank is accepted, not refused.
        if (button ? !select("NOM:SLCNOM") : GLO.TIPO_NOM.blank()) return true;
        if (!button && !found_or_chosen(NOM, *NOM.NOMLLAVE, "NOM:SLCNOM")) {
            focus("?GLO:TIPO_NOM");
            return false;
        }
        // Both parts of the key are copied back, since a row picked in the selection may differ
        // from what was typed.
        GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
        GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
        return true;
    }

    bool payroll_period(bool button) {
        CPR.clear();
        // The payroll type and class are part of the key, so the period is looked up within the
        // payroll chosen above.
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        if (button ? !select("NOM:SLCCPRN") : GLO.ANO.blank()) return true;
        if (!button && !found_or_chosen(CPR, *CPR.CPRLLAVE, "NOM:SLCCPRN")) {
            focus("?GLO:ANO");
            return false;
        }
        // Year, month and period are replaced together, which keeps the three consistent with one
        // existing row.
        GLO.ANO = CPR.ANO.clip();
        GLO.MES = CPR.MES.clip();
        GLO.PRD = CPR.PERIODO.clip();
        return true;
    }

    // Accounting months belong to a company, so the user's company completes the key. Only the
    // year is tested for blank; the month goes into the key as it stands.
    bool accounting_period(bool button) {
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        if (button ? !select("FRN2:BRWCPC") : TOSK::MOD.ANO_A.blank()) return true;
        if (!button && !found_or_chosen(CPC, *CPC.CPCLLAVE, "FRN2:BRWCPC")) {
            focus("?glo:ano_a");
            return false;
        }
        TOSK::MOD.ANO_A = CPC.ANO.clip();
        TOSK::MOD.MES_M = CPC.MES.clip();
        return true;
    }

    // Looks the voucher up within the user's company. A blank voucher passes without a lookup.
    bool voucher(bool button) {
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = TOSK::MOD.CBTE.clip();
        if (button ? !select("XOBEC:BRWCBT") : TOSK::MOD.CBTE.blank()) return true;
        if (!button && !found_or_chosen(CBT, *CBT.CBTLLAVE, "XOBEC:BRWCBT")) {
            focus("?GLO:CBTE");
            return false;
        }
        TOSK::MOD.CBTE = CBT.COMPROBANTE.clip();
        return true;
    }

    // The third party's key holds no company, unlike the voucher and the accounting month. A blank
    // one is accepted.
    bool master_third_party(bool button) {
        PRO.clear();
        PRO.IDTERCERO = TOSK::MOD.IDTERCERO.clip();
        if (button ? !select("XOBE0:BRWPRO") : TOSK::MOD.IDTERCERO.blank()) return true;
        if (!button && !found_or_chosen(PRO, *PRO.PROLLAVE, "XOBE0:BRWPRO")) {
            focus("?GLO:IDTERCERO");
            return false;
        }
        TOSK::MOD.IDTERCERO = PRO.IDTERCERO.clip();
        return true;
    }

    // One of the three accounts: the ledger's account cut to the field's 16 characters.
    bool account(rt::CString<17>& value, const char* field, bool button) {
        PUC.clear();
        PUC.CUENTA = value.clip();
        if (button ? !select("XOBE0:BRWPUC") : value.blank()) return true;
        if (!button && !found_or_chosen(PUC, *PUC.PUCLLAVE, "XOBE0:BRWPUC")) {
            focus(field);
            return false;
        }
        // CString<17> leaves room for 16 characters and a terminator, so a 20-character ledger
        // account keeps its first 16.
        value = rt::fit_at_most(PUC.CUENTA.clip(), 16);
        return true;
    }

    // Each pair of names joins a typed field with its button, and the comparison passed as
    // argument tells the lookup which of the two was used.
    void TakeAccepted(rt::Control& c) override {
        // The handlers read the bound variables, not the controls, so the accepted value has to be
        // moved there first.
        Update();
        const std::string& n = c.name;
        if (n == "?GLO:NOMINA") {
            MOSTRAR_CAMPOS();
        } else if (n == "?GLO:TIPO_NOM" || n == "?CallLookup:2") {
            // The result is not needed: on failure the lookup has already put the focus back. The
            // refresh follows in either case, because a lookup may have filled or changed required
            // fields.
            payroll_type(n == "?CallLookup:2");
            MOSTRAR_CAMPOS();
        } else if (n == "?GLO:ANO" || n == "?CallLookup:4") {
            payroll_period(n == "?CallLookup:4");
            MOSTRAR_CAMPOS();
        } else if (n == "?glo:ano_a" || n == "?CallLookup") {
            accounting_period(n == "?CallLookup");
            MOSTRAR_CAMPOS();
        } else if (n == "?GLO:CBTE" || n == "?CallLookup:5") {
            voucher(n == "?CallLookup:5");
            MOSTRAR_CAMPOS();
        } else if (n == "?GLO:IDTERCERO" || n == "?CallLookup:6") {
            master_third_party(n == "?CallLookup:6");
            // A redraw is enough here and for the accounts, as none of these fields affects
            // whether Generar is shown.
            Display();
        } else if (n == "?GLO:CTA_PUENTE" || n == "?CallLookup:7") {
            account(TOSK::MOD.CTA_PUENTE, "?GLO:CTA_PUENTE", n == "?CallLookup:7");
            Display();
        } else if (n == "?GLO:CTA_CONTRA" || n == "?CallLookup:9") {
            account(TOSK::MOD.CTA_CONTRA, "?GLO:CTA_CONTRA", n == "?CallLookup:9");
            Display();
        } else if (n == "?GLO:CTA_DESC" || n == "?CallLookup:8") {
            account(TOSK::MOD.CTA_DESC, "?GLO:CTA_DESC", n == "?CallLookup:8");
            Display();
        } else if (n == "?OkButton") {
            GENERAR();
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
        } else {
            // The class, month, period, file or concept typed: only "Generar" may change.
            VERIFICAR_CAMPOS();
        }
    }
};

}  // namespace

// Refers to the live outcome, not a copy: the next WINPLANO() overwrites it, so a caller that
// needs it longer must copy it.
const SpecialWindowOutcome& last_special_window() {
    return g_special_window;
}

void WINPLANO() {
    // The module's variables are the process's: read and written under the UI lock.
    rt::UiLockHolder lock;
    // Reset before the window is built, so that a refusal in Init() lands in a fresh outcome.
    g_special_window = SpecialWindowOutcome{};
    WinPlano w;
    // Init() sets the response to 0; the final value is the one Run() returns when the window
    // ends.
    rt::global_response() = w.Run();
}

}  // namespace DEMLA
