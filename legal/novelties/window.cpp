// The novelty posting's window on the window layer: the frame (rights, secured controls,
// Alt+F11 and Alt+F12), the accounting period and the period to post with their calendar
// look-ups, the list of payroll periods, the currency group, the progress and the parameter
// list, over the window's model.
#include "runtime/window.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/queues_params.h"
#include "data/tables/cpc.h"
#include "data/weplo.h"
#include "legal/novelties/contnvn.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Shows the novelty posting on screen and passes what the person does to a NoveltyWindow model.
// The constructor lays out the controls and binds them to the model and to the TOSK and GLO
// globals; Init opens the frame, then the model, then reads the parameter rows. From there
// TakeAccepted matches an accepted control by its name, calls the model or a look-up, and ends in
// refresh, which asks the model what to show. The period look-ups hand their choice over through
// the CPC buffer.
constexpr const char* kNoveltiesWindowKey = "demla:WicContNVN";

// Each entry repeats, letter for letter, the name of a control added in the constructor. A control
// renamed there has to be renamed here, in refresh and in TakeAccepted as well.
const std::vector<std::string> kNoveltiesWindowSecured = {
    "?glo:ano_a",  "?glo:mes_m",    "?CallLookup:3", "?LOC:ANO", "?LOC:MES",
    "?CallLookup", "?Button6",      "?Button5",      "?Button7", "?Loc:TasaCam",
    "?Loc:MndDes", "?CallLookup:4", "?OkButton",     "?Cancel"};

struct NoveltyPostingWindow : rt::Window {
    weplo::Frame frame;
    NoveltyWindow model;
    std::vector<QvsvEntry> parameters;

    // Entries are bound to variables rather than copied: the accounting period goes straight to
    // the TOSK globals, the period to post and the currency group to the model's fields.
    NoveltyPostingWindow()
        : rt::Window(kNoveltiesWindowKey, "Proceso de Contabilización de Novedades") {
        using K = rt::ControlKind;
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Periodos", "Periodos").parent = "?Sheet1";
        // Puts a control on the periods tab and gives it back, so that its variable and picture
        // can be set in the same statement.
        auto under = [this](rt::Control& c) -> rt::Control& {
            c.parent = "?Tab:Periodos";
            return c;
        };
        under(add(K::Prompt, "?Prompt:Contable", "Periodo Contable:"));
        auto& year = under(add(K::Entry, "?glo:ano_a"));
        year.var = rt::bind_var(TOSK::MOD.ANO_A);
        year.picture = "@s4";
        auto& month = under(add(K::Entry, "?glo:mes_m"));
        month.var = rt::bind_var(TOSK::MOD.MES_M);
        month.picture = "@s2";
        under(add(K::Button, "?CallLookup:3", "..."));
        under(add(K::Prompt, "?Prompt:Contabilizar", "Periodo a contabilizar:"));
        auto& post_year = under(add(K::Entry, "?LOC:ANO"));
        post_year.var = rt::bind_var(model.post_year);
        post_year.picture = "@s4";
        auto& post_month = under(add(K::Entry, "?LOC:MES"));
        post_month.var = rt::bind_var(model.post_month);
        post_month.picture = "@s2";
        under(add(K::Button, "?CallLookup", "..."));
        posting::add_period_list(*this, "?Tab:Periodos");
        under(add(K::Button, "?Button6", "Registro Global"));
        under(add(K::Button, "?Button5", "Registrar Nómina"));
        under(add(K::Button, "?Button7", "Borrar Nómina"));
        under(add(K::Prompt, "?Group:Moneda", "De Otra Moneda"));
        under(add(K::Check, "?LOC:OTRMND", "Maneja Otra Moneda ?")).var =
            posting::bind_flag(model.other_currency);
        under(add(K::Prompt, "?Prompt:TasaCam", "Tasa:"));
        auto& rate = under(add(K::Entry, "?Loc:TasaCam"));
        rate.var = rt::bind_var(model.rate);
        rate.picture = "@n12.2";
        under(add(K::Prompt, "?Prompt:MndDes", "Moneda Destino:"));
        auto& currency = under(add(K::Entry, "?Loc:MndDes"));
        currency.var = rt::bind_var(model.currency);
        currency.picture = "@s3";
        under(add(K::Button, "?CallLookup:4", "..."));
        under(add(K::Check, "?LOC:DLL_EXT", "¿Usa la biblioteca externa?")).var =
            posting::bind_flag(model.external_library);
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        posting::add_parameter_list(*this, parameters, "?Tab:Variables");
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Button, "?OkButton", "Aceptar");
        add(K::Button, "?Cancel", "Salir");
    }

    // Stops at the first step that refuses. The parameter rows are read once the model is open,
    // and refresh comes last because it asks that model what to show.
    bool Init() override {
        if (!frame.open(*this, "TOSK", kNoveltiesWindowKey, kNoveltiesWindowSecured)) return false;
        if (!model.open()) return false;
        parameters = posting::parameter_rows(kNoveltiesWindowKey);
        refresh();
        return true;
    }

    // Which buttons and controls are shown, and whether the rate is wanted.
    void refresh() {
        const NoveltyWindow::Controls c = model.refresh();
        hide("?Button6", !c.register_global);
        hide("?Button5", !c.register_payroll);
        hide("?Button7", !c.remove_payroll);
        hide("?LOC:OTRMND", !c.other_currency);
        for (const char* n :
             {"?Prompt:TasaCam", "?Loc:TasaCam", "?Prompt:MndDes", "?Loc:MndDes", "?CallLookup:4"})
            hide(n, !c.rate_controls);
        // The rate is required just while its group is shown, so a hidden entry is not demanded of
        // the person.
        if (rt::Control* r = control("?Loc:TasaCam")) r->required = c.rate_controls;
        hide("?OkButton", !c.accept);
        Display();
    }

    bool calendar_browse() { return posting::calendar_browse(frame.rights_sum); }

    // Direct means the look-up button: a choice replaces the period, and leaving the calendar
    // keeps it. A typed period is checked first: a blank year passes, and one the model refuses
    // opens the calendar, with the focus back on the year when nothing is chosen there.
    void accounting_period(bool direct) {
        if (direct) {
            if (calendar_browse()) {
                TOSK::MOD.ANO_A = CPC.ANO.clip();
                TOSK::MOD.MES_M = CPC.MES.clip();
            }
            GLO.QCN.free();
            return;
        }
        if (!TOSK::MOD.ANO_A.blank() &&
            !model.accept_accounting_period(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip())) {
            if (!calendar_browse()) {
                focus("?glo:ano_a");
                return;
            }
            TOSK::MOD.ANO_A = CPC.ANO.clip();
            TOSK::MOD.MES_M = CPC.MES.clip();
        }
        // The list of payroll periods starts empty under the accepted accounting period.
        GLO.QCN.free();
    }

    // Follows the same two ways in as accounting_period, on the model's own year and month, and
    // leaves the list of periods alone. A typed period the model accepts stays as typed; a refused
    // one gives way to the calendar's choice.
    void posting_period(bool direct) {
        if (!direct && (rt::clip(model.post_year).empty() ||
                        model.accept_posting_period(model.post_year, model.post_month)))
            return;
        if (!calendar_browse()) {
            if (!direct) focus("?LOC:ANO");
            return;
        }
        model.post_year = CPC.ANO.clip();
        model.post_month = CPC.MES.clip();
    }

    void currency(bool direct) {
        if (!posting::currency_entry(frame.rights_sum, model.currency, direct))
            focus("?Loc:MndDes");
    }

    // Update runs before a branch reads the bound variables. An entry and its look-up button share
    // a branch, and the comparison passed on tells the handler which of the two was used.
    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?glo:ano_a" || n == "?CallLookup:3") {
            accounting_period(n == "?CallLookup:3");
        } else if (n == "?LOC:ANO" || n == "?CallLookup") {
            posting_period(n == "?CallLookup");
        } else if (n == "?Button6") {
            if (!model.register_global()) {
                rt::stop(rt::error_text() + " " + rt::driver_message());
            }
        } else if (n == "?Button5") {
            TOSK::FRMQCN();
        } else if (n == "?Button7") {
            posting::remove_selected_period(*this);
        } else if (n == "?Loc:MndDes" || n == "?CallLookup:4") {
            currency(n == "?CallLookup:4");
        } else if (n == "?OkButton") {
            focus("?Cancel");
            // The failure counter is not reset here, so the run's own failures are a difference: 3
            // before and 5 after make 2.
            const long failures = rt::failure_count();
            model.accept();
            // What it posted, as the command says it.
            const PostingRun& run = last_novelty_posting();
            // The second argument is true for a run that ran and was not cancelled; failures
            // inside such a run reach the person through the summary text.
            rt::report_outcome(
                novelty_posting_summary(run, TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                                        model.post_year, model.post_month,
                                        rt::failure_count() - failures),
                run.ran && !run.cancelled);
        } else if (n == "?Cancel") {
            close(rt::kRequestCompleted);
            // Leaves before the refresh below, which has nothing to update in a closing window.
            return;
        }
        refresh();
    }
};

}  // namespace

void run_novelty_window() {
    NoveltyPostingWindow w;
    w.Run();
}

}  // namespace DEMLA
