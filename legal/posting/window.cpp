// The payroll posting's window on the window layer: the frame (rights, secured controls,
// Alt+F11 and Alt+F12), the accounting period with its calendar look-up, the list of payroll
// periods and its buttons, the trace switches, the currency group, the voucher handling with
// the voucher look-up, the progress and the parameter list; and the same window of the
// reversal and redistribution posting, with its two vouchers instead of the voucher handling.
#include "runtime/window.h"

#include <map>
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/queues_params.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/weplo.h"
#include "legal/posting/contmlq.h"
#include "legal/posting/kernel.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/reversal/contrev.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Given both to the window's base and to frame.open() in Init(), so the two must stay the same
// text.
constexpr const char* kPostingWindowKey = "demla:WicContMLQ";

// These names must match the ones the constructor gives its controls. The look-up names are not
// interchangeable between the two forms: here "?CallLookup" opens the calendar and "?CallLookup:2"
// the voucher look-up, while in the reversal's list "?CallLookup" is the first voucher's and
// "?CallLookup:2" the final voucher's.
const std::vector<std::string> kPostingWindowSecured = {
    "?glo:ano_a",        "?glo:mes_m",        "?CallLookup",       "?Button6",
    "?Button5",          "?Button7",          "?LOC:DebugMLQxcta", "?LOC:DebugMLQxCPT",
    "?LOC:DebugMLQSInt", "?LOC:DebugStopMLQ", "?LOC:DebugMLQXemp", "?Loc:TasaCam",
    "?Loc:MndDes",       "?CallLookup:4",     "?OkButton",         "?Cancel",
    "?LOC:COMPROBANTE",  "?CallLookup:2"};

// The trace switches of the tab "Visualizacion": the parameter each presets from, its caption.
struct Switch {
    // Also the index into the window's `switches` map and the text switch_control() derives the
    // control's name from, so a changed key changes all three.
    const char* key;
    const char* caption;
    // True makes the switch a check box, false an entry for a typed value.
    bool check;
};
// The controls appear on the tab in this order. Init() fills a switch only when its key equals one
// that posting::payroll_parameters() lists; otherwise it starts empty.
constexpr Switch kSwitches[] = {
    {"Demla:DebugMLQMCN", "Visualizacion General con ==> Demla:DebugMLQMCN :", true},
    {"Demla:DebugMLQxcta", "Visualizacion por Cuenta Con ==> Demla:DebugMLQxcta :", false},
    {"Demla:DebugMLQxCPT", "Visualizacion por Concepto Con ==> Demla:DebugMLQxCPT :", false},
    {"Demla:DebugMLQSInt", "Visualizacion Salrio Integral Con ==> Demla:DebugMLQSInt :", false},
    {"Demla:DebugStopMLQ", "Visualizacion Stop de Sustituciones ==> Demla:DebugStopMLQ :", false},
    {"Demla:DebugMLQXemp", "Visualizacion por Empleado Con ==> Demla:DebugMLQXemp :", false},
};

// The reversal form's counterpart of kPostingWindowKey; the constructor and Init() choose between
// them by the same flag.
constexpr const char* kReversalKey = "demla:WicContRev_Dis_MLQ";

const std::vector<std::string> kReversalSecured = {
    "?glo:ano_a",        "?glo:mes_m",        "?CallLookup:3",       "?Button6",
    "?Button5",          "?Button7",          "?loc:DebugMLQxcta",   "?loc:DebugMLQxCPT",
    "?loc:DebugMLQSInt", "?loc:DebugMLQXemp", "?loc:DebugStopMLQ",   "?Loc:TasaCam",
    "?Loc:MndDes",       "?CallLookup:4",     "?OkButton",           "?Cancel",
    "?loc:comprobante",  "?CallLookup",       "?loc:comprobanteFin", "?CallLookup:2"};

// The reversal's switches: three name its own parameters.
constexpr Switch kReversalSwitches[] = {
    {"Demla:DebugMLQMCN", "Visualizacion General con ==> Demla:DebugMLQMCN :", true},
    {"Demla:DebugRev_DisMLQXcta",
     "Visualizacion por Cuenta Con ==> Demla:DebugRev_DisMLQXcta :", false},
    {"Demla:DebugRev_DisMLQXCPT",
     "Visualizacion por Concepto Con ==> Demla:DebugRev_DisMLQXCPT :", false},
    {"Demla:DebugMLQSInt", "Visualizacion Salrio Integral Con ==> Demla:DebugMLQSInt :", false},
    {"Demla:DebugStopMLQ", "Visualizacion Stop de Sustituciones ==> Demla:DebugStopMLQ :", false},
    {"Demla:DebugRev_DisMLQXemp",
     "Visualizacion por Empleado Con ==> Demla:DebugRev_DisMLQXemp :", false},
};

// The control each variable of the switches is bound to: "?LOC:DebugMLQxcta" for both
// forms of the key.
std::string switch_control(const char* key, bool reversal) {
    // Positions count from 1, so 7 skips the six characters of "Demla:". "Demla:DebugMLQSInt"
    // becomes "DebugMLQSInt", and with the prefix "?LOC:DebugMLQSInt".
    std::string name = rt::sub(key, 7, 100);
    if (auto at = name.find("Rev_DisMLQ"); at != std::string::npos)
        name = "DebugMLQ" + name.substr(at + 10);
    // The rest of the key keeps its own letter case: "Demla:DebugRev_DisMLQXemp" loses its first
    // six characters, then "Rev_DisMLQ" gives way to "MLQ", and the reversal gets
    // "?loc:DebugMLQXemp".
    return std::string(reversal ? "?loc:" : "?LOC:") + name;
}

// One window type serves both forms. The constructor binds controls to the members below and to
// the shared TOSK::MOD and GLO, Init() gives them their starting values, TakeAccepted() acts on
// the control accepted, and refresh() then decides what shows from those values alone. The
// accounting month and the period list GLO.QCN are global, so they are not private to one window
// object.
struct PayrollPostingWindow : rt::Window {
    weplo::Frame frame;
    std::vector<QvsvEntry> parameters;
    // The switches' controls are bound to the values inside this map. A std::map keeps an
    // element's address when others are added, so the bindings hold as long as no entry is erased;
    // assign to an entry, never replace it by erasing and inserting.
    std::map<std::string, std::string> switches;
    // MNJCBTE holds the voucher handling: "1" and "2" need a voucher in COMPROBANTE, "3" uses none
    // and hides its controls. COMPROBANTEFIN is bound to a control only in the reversal's form.
    std::string MNJCBTE = "3", COMPROBANTE, COMPROBANTEFIN, MNDDES;
    // OTRMND is the person's choice for this run; other_currency_offered comes from the parameter
    // Demla:ContOtrmnd and decides whether the choice is shown at all.
    bool OTRMND = false, other_currency_offered = false;
    // Zero counts as no rate entered: with another currency chosen, refresh() keeps "Aceptar"
    // hidden until it changes.
    double TASACAM = 0;
    const bool reversal;  // the reversal's form: two vouchers, no voucher handling
    // The names of the calendar's and the voucher's look-ups in this form.
    const char* calendar_lookup;
    const char* voucher_entry;
    const char* voucher_lookup;

    // Adds every control once, whatever the rights or values; hiding is left to refresh(). A tab's
    // controls name that tab as parent, so the sheet and the tab are added before them.
    explicit PayrollPostingWindow(bool reversal_form = false)
        : rt::Window(reversal_form ? kReversalKey : kPostingWindowKey,
                     "Proceso de Contabilización de Nómina"),
          reversal(reversal_form),
          calendar_lookup(reversal_form ? "?CallLookup:3" : "?CallLookup"),
          voucher_entry(reversal_form ? "?loc:comprobante" : "?LOC:COMPROBANTE"),
          voucher_lookup(reversal_form ? "?CallLookup" : "?CallLookup:2") {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:Contable", "Periodo Contable:");
        auto& year = add(K::Entry, "?glo:ano_a");
        year.var = rt::bind_var(TOSK::MOD.ANO_A);
        year.picture = "@s4";
        auto& month = add(K::Entry, "?glo:mes_m");
        month.var = rt::bind_var(TOSK::MOD.MES_M);
        month.picture = "@s2";
        add(K::Button, calendar_lookup, "...");
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Periodos", "Periodos").parent = "?Sheet1";
        posting::add_period_list(*this, "?Tab:Periodos");
        add(K::Button, "?Button6", "Registro Global").parent = "?Tab:Periodos";
        add(K::Button, "?Button5", "Registrar Nómina").parent = "?Tab:Periodos";
        add(K::Button, "?Button7", "Borrar Nómina").parent = "?Tab:Periodos";
        // The trace switches, each beside its parameter's key: the administrator's to see.
        add(K::Tab, "?Tab:Visualizacion", "Visualizacion").parent = "?Sheet1";
        // Both tables must have the same number of rows: the conditional yields an array only when
        // its two sides have the same array type, and with different lengths they would decay to
        // pointers, which this loop cannot walk.
        for (const Switch& s : reversal ? kReversalSwitches : kSwitches) {
            auto& p = add(K::Prompt, std::string("?Prompt:") + s.key, s.caption);
            p.parent = "?Tab:Visualizacion";
            p.parameter = true;
            auto& c = add(s.check ? K::Check : K::Entry, switch_control(s.key, reversal));
            c.parent = "?Tab:Visualizacion";
            // Indexing creates the entry with an empty value, so the binding has something to
            // refer to before Init() reads the parameters.
            c.var = rt::bind_var(switches[s.key]);
            c.parameter = true;
        }
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        // The list keeps a reference to `parameters`, which is still empty here; the rows Init()
        // assigns later show without adding the list again.
        posting::add_parameter_list(*this, parameters, "?Tab:Variables");
        add(K::Prompt, "?Group:Moneda", "De Otra Moneda");
        add(K::Check, "?LOC:OTRMND", "Maneja Otra Moneda ?").var = posting::bind_flag(OTRMND);
        add(K::Prompt, "?Prompt:TasaCam", "Tasa:");
        auto& rate = add(K::Entry, "?Loc:TasaCam");
        rate.var = rt::bind_var(TASACAM);
        rate.picture = "@n12.2";
        add(K::Prompt, "?Prompt:MndDes", "Moneda Destino:");
        auto& currency = add(K::Entry, "?Loc:MndDes");
        currency.var = rt::bind_var(MNDDES);
        currency.picture = "@s3";
        add(K::Button, "?CallLookup:4", "...");
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        // The reversal has no handling to choose; Init() fixes MNJCBTE at "1" there, which makes
        // refresh() show the voucher and require it.
        if (!reversal) {
            auto& handling = add(K::DropList, "?LOC:MNJCBTE", "Manejo Comprobante:");
            handling.var = rt::bind_var(MNJCBTE);
            handling.choices = {{"1-.Filtrar", "1"}, {"2-.Matricular", "2"}, {"3-.No Aplica", "3"}};
        }
        add(K::Prompt, "?Prompt:Comprobante", "Comprobante:");
        auto& voucher = add(K::Entry, voucher_entry);
        voucher.var = rt::bind_var(COMPROBANTE);
        voucher.picture = "@s20";
        add(K::Button, voucher_lookup, "...");
        if (reversal) {
            add(K::Prompt, "?Prompt:ComprobanteFin", "Comprobante Final:");
            auto& final_voucher = add(K::Entry, "?loc:comprobanteFin");
            final_voucher.var = rt::bind_var(COMPROBANTEFIN);
            final_voucher.picture = "@s20";
            add(K::Button, "?CallLookup:2", "...");
        }
        add(K::Button, "?OkButton", "Aceptar");
        add(K::Button, "?Cancel", "Salir");
        // The bar is full when GLO.TREG reaches 1000, so progress written to it has to be scaled
        // to that range.
        control("?GLO:TREG")->high = 1000;
    }

    // Opens the frame first and gives up with false, before touching any shared value, when it
    // does not open. The parameters are read before refresh(), which needs to know whether another
    // currency is offered.
    bool Init() override {
        if (!frame.open(*this, "TOSK", reversal ? kReversalKey : kPostingWindowKey,
                        reversal ? kReversalSecured : kPostingWindowSecured))
            return false;
        // These globals outlive a window, so what an earlier run left in them is cleared. With the
        // period list empty, "Aceptar" stays hidden until a period is registered.
        GLO.TREG = 0;
        GLO.REGCPT = 0;
        GLO.QCN.free();
        if (reversal) {
            // The reversal's parameters as its run reads them; the switches start at them.
            const std::map<std::string, std::string> read = reversal_parameters();
            other_currency_offered = rt::upper(read.at("Demla:ContOtrmnd")) == "S";
            // at() throws when a key is absent, so reversal_parameters() has to return every key
            // in kReversalSwitches as well as Demla:ContOtrmnd.
            for (const Switch& s : kReversalSwitches) switches[s.key] = read.at(s.key);
        }
        // The parameters as the run reads them; the switches start at their values.
        for (const posting::Parameter& p : posting::payroll_parameters()) {
            // The reversal has taken its values above; leaving here keeps the payroll posting's
            // parameters from being read and from overwriting them.
            if (reversal) break;
            std::string key = p.key;
            // This parameter is kept per payroll type and class: type "01" and class "02" read
            // "TOSK:FTRANS0102". Only the key read changes, not the table's.
            if (key == "TOSK:FTRANS") key += GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
            const std::string value = rt::clip(LEERVSV(key, 0, p.description, p.type, p.def));
            if (key == "Demla:ContOtrmnd") other_currency_offered = rt::upper(value) == "S";
            for (const Switch& s : kSwitches) {
                // A key that is not a switch's matches no row and its value is not kept here.
                if (key == s.key) switches[s.key] = value;
            }
        }
        OTRMND = false;
        MNJCBTE = reversal ? "1" : "3";
        // On the month the office posts next, read now; its periods listed with "Registro
        // Global", as the person chooses them.
        posting::open_on_office_month();
        O_LLENACOLAVSV(key().c_str());
        // A copy of the matching rows in GLO.QVSV as they are now; later changes to that queue do
        // not reach the window's list.
        parameters = posting::parameter_rows(key());
        refresh();
        return true;
    }

    // What shows, and "Aceptar" only when the run can start.
    void refresh() {
        // Everything conditional is hidden first and shown again as its condition holds, so no
        // control stays visible from an earlier state.
        for (const char* n :
             {"?OkButton", "?Button5", "?Button6", "?Button7", "?LOC:OTRMND", "?Prompt:TasaCam",
              "?Loc:TasaCam", "?Prompt:MndDes", "?Loc:MndDes", "?CallLookup:4"})
            hide(n);
        // The mark is taken off along with the display, so that a hidden rate is not still
        // demanded once the other currency is unticked.
        if (rt::Control* r = control("?Loc:TasaCam")) r->required = false;
        bool ready = !TOSK::MOD.ANO_A.blank() && !TOSK::MOD.MES_M.blank();
        const bool voucher = rt::clip(MNJCBTE) != "3";
        for (const char* n : {"?Prompt:Comprobante", voucher_entry, voucher_lookup})
            hide(n, !voucher);
        if (voucher && rt::clip(COMPROBANTE).empty()) ready = false;
        if (reversal && rt::clip(COMPROBANTEFIN).empty()) ready = false;
        // At this point `ready` covers only the month and the vouchers. The registering buttons
        // depend on it but not on the list, since they are what fills it; "Borrar Nómina" also
        // needs a row to remove.
        if (ready) {
            hide("?Button6", false);
            hide("?Button5", false);
            hide("?Button7", GLO.QCN.records() == 0);
        }
        // From here on the checks hold back only "Aceptar". With month 2027-01, handling "3" and
        // no periods, "Registro Global" and "Registrar Nómina" show while "Aceptar" does not; one
        // registered period brings it up if no other currency is chosen.
        if (GLO.QCN.records() == 0) ready = false;
        if (other_currency_offered) {
            hide("?LOC:OTRMND", false);
            if (OTRMND) {
                for (const char* n : {"?Prompt:TasaCam", "?Loc:TasaCam", "?Prompt:MndDes",
                                      "?Loc:MndDes", "?CallLookup:4"})
                    hide(n, false);
                if (rt::Control* r = control("?Loc:TasaCam")) r->required = true;
                if (TASACAM == 0 || rt::clip(MNDDES).empty()) ready = false;
            }
        }
        hide("?OkButton", !ready);
        Display();
    }

    // The accounting period typed (its calendar row, else the browse) or chosen; a new
    // period empties the list.
    void accounting_period(bool direct) {
        // A typed year is read with the month under the user's company. When the row exists the
        // typed values stand; when it does not, the search goes on as if the look-up button had
        // been pressed. A blank year skips both steps and just empties the list.
        if (!direct && !TOSK::MOD.ANO_A.blank()) {
            rt::OpenedHere cpc(CPC);
            CPC.clear();
            CPC.COMPANIA = GLO.CIAUSR.clip();
            CPC.ANO = TOSK::MOD.ANO_A.clip();
            CPC.MES = TOSK::MOD.MES_M.clip();
            if (CPC.get(CPC.CPCLLAVE)) {
                GLO.QCN.free();
                return;
            }
            direct = true;
        }
        if (direct) {
            if (!posting::calendar_browse(frame.rights_sum)) {
                // Leaving the browse without choosing keeps the typed month and the list as they
                // were.
                focus("?glo:ano_a");
                return;
            }
            // The browse hands over its choice in the CPC record, so both values are taken from
            // there before anything else reads that table.
            TOSK::MOD.ANO_A = CPC.ANO.clip();
            TOSK::MOD.MES_M = CPC.MES.clip();
        }
        GLO.QCN.free();
    }

    // A voucher typed (looked up in CBT, its browse when not found) or chosen.
    void voucher(bool direct, std::string& COMPROBANTE, const char* entry) {
        rt::OpenedHere cbt(CBT);
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = rt::clip(COMPROBANTE);
        // An emptied entry is accepted without a look-up; refresh() then withholds "Aceptar" while
        // a voucher is needed.
        if (!direct && CBT.COMPROBANTE.blank()) return;
        const auto browse = [] { run_outside_lookup("XOBEC:BRWCBT"); };
        // The button goes straight to the browse, while a typed voucher is tried by key first. In
        // both cases the accepted row is left in CBT.
        const bool found =
            direct ? rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                         rt::kRequestCompleted
                   : rt::entry_lookup(CBT, *CBT.CBTLLAVE, frame.rights_sum, false, browse);
        if (!found) {
            // The typed text stays in the variable, and the focus returns to the entry it came
            // from.
            focus(entry);
            return;
        }
        COMPROBANTE = CBT.COMPROBANTE.clip();
    }

    // Update() comes first because every branch reads the bound variables, not the controls. A
    // control with no branch, such as the voucher handling or the other currency's check, still
    // reaches refresh() at the end, which is how its change takes effect.
    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?glo:ano_a" || n == calendar_lookup) {
            accounting_period(n == calendar_lookup);
        } else if (n == "?Button6") {
            if (!posting::register_month_periods(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip()))
                rt::stop(rt::error_text() + " " + rt::driver_message());
        } else if (n == "?Button5") {
            TOSK::FRMQCN();
        } else if (n == "?Button7") {
            posting::remove_selected_period(*this);
        } else if (n == "?Loc:MndDes" || n == "?CallLookup:4") {
            if (!posting::currency_entry(frame.rights_sum, MNDDES, n == "?CallLookup:4"))
                focus("?Loc:MndDes");
        } else if (n == voucher_entry || n == voucher_lookup) {
            voucher(n == voucher_lookup, COMPROBANTE, voucher_entry);
        } else if (reversal && (n == "?loc:comprobanteFin" || n == "?CallLookup:2")) {
            voucher(n == "?CallLookup:2", COMPROBANTEFIN, "?loc:comprobanteFin");
        } else if (n == "?OkButton" && reversal) {
            focus("?Cancel");
            // The counter is not reset for a run, so the failures of this one are the difference:
            // 5 before and 7 after report 2.
            const long failures = rt::failure_count();
            post_reversal_request(
                reversal_request(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(), COMPROBANTE,
                                 COMPROBANTEFIN, OTRMND ? "S" : "N", TASACAM, MNDDES),
                switches, OTRMND);
            // What it reversed, as the command says it.
            const ReversalPosting& run = last_reversal_posting();
            // The outcome counts as done only when the reversal ran and was not cancelled; the
            // failures go into the summary's lines, not into this flag.
            rt::report_outcome(reversal_summary(run, TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                                                rt::clip(COMPROBANTE), rt::clip(COMPROBANTEFIN),
                                                rt::failure_count() - failures),
                               run.ran && !run.cancelled);
        } else if (n == "?OkButton") {
            focus("?Cancel");
            // Taken before the posting starts, for the same difference as in the reversal's
            // branch.
            const long failures = rt::failure_count();
            post_payroll_request(
                posting_request(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(), MNJCBTE,
                                COMPROBANTE, OTRMND ? "S" : "N", TASACAM, MNDDES),
                switches, OTRMND);
            // What it posted, as the command says it.
            const PostingRun& run = last_posting();
            rt::report_outcome(
                payroll_posting_summary(run, TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                                        rt::failure_count() - failures),
                run.ran && !run.cancelled);
        } else if (n == "?Cancel") {
            // Returns without refresh(), as the window is closing and has nothing left to show.
            close(rt::kRequestCompleted);
            return;
        }
        refresh();
    }
};

}  // namespace

void run_payroll_window() {
    PayrollPostingWindow w;
    w.Run();
}

// The same window in its second form; the flag is constant for the object's life, so each call
// builds its own.
void run_reversal_window() {
    PayrollPostingWindow w(true);
    w.Run();
}

}  // namespace DEMLA
