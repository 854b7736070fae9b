// The cheque and transfer posting's window on the window layer: the frame, the single and
// several-payroll modes, the look-ups, the check boxes, the enabling rules and the parameter
// list, over the window's model.
#include "runtime/window.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/queues_params.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/weplo.h"
#include "legal/payments/contchq.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Every control writes straight into the model, GLO or TOSK::MOD through its bound variable, so
// the window holds almost no state of its own. Init opens the frame and then the model, and fills
// in the periods. After that each accepted control goes through TakeAccepted, which checks the
// value or opens a look-up and, unless the window is closing, ends in rules() to show or hide
// controls for the new state.
struct Tosk047 : rt::Window {
    weplo::Frame frame;
    PaymentWindow model;
    std::vector<QvsvEntry> parameters;
    // Window's copy of TOSK::MOD.SLCMULTNOM: Init reads it and rules() writes it back as 1 or 0.
    bool multiple = false;

    explicit Tosk047(bool transfers_only)
        : rt::Window(transfers_only ? "demla:WicContCHQ_ANT" : "demla:WicContCHQ",
                     "Proceso de Contabilización de Cheques y/o Transferencias"),
          model(transfers_only) {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:General", "General").parent = "?Sheet1";
        // Returns the control it was given, so that a variable can be bound in the same statement
        // as the add.
        auto under = [this](rt::Control& c) -> rt::Control& {
            c.parent = "?Tab:General";
            return c;
        };
        under(add(K::Check, "?GLO:SLCMULTNOM", "Selecciona Múltiples Nóminas ?")).var =
            posting::bind_flag(multiple);
        under(add(K::Button, "?Seleccionar", "Seleccionar"));
        under(add(K::Prompt, "?Prompt:Nomina", "Nómina:"));
        under(add(K::Entry, "?GLO:TIPO_NOM")).var = rt::bind_var(GLO.TIPO_NOM);
        under(add(K::Entry, "?GLO:CLASE_NOM")).var = rt::bind_var(GLO.CLASE_NOM);
        under(add(K::Button, "?CallLookup", "..."));
        under(add(K::Prompt, "?Prompt:Periodo", "Periodo Nómina:"));
        under(add(K::Entry, "?GLO:ANO")).var = rt::bind_var(GLO.ANO);
        under(add(K::Entry, "?GLO:MES")).var = rt::bind_var(GLO.MES);
        under(add(K::Entry, "?GLO:PRD")).var = rt::bind_var(GLO.PRD);
        under(add(K::Button, "?CallLookup:2", "..."));
        under(add(K::Prompt, "?Prompt:Comprobante", "Comprobante:"));
        auto& voucher = under(add(K::Entry, "?LOC:COMPROBANTE"));
        voucher.var = rt::bind_var(model.voucher);
        voucher.picture = "@s12";
        under(add(K::Button, "?CallLookup:3", "..."));
        under(add(K::Prompt, "?Prompt:CbteT", "Comprobante de transferencias:"));
        auto& transfers = under(add(K::Entry, "?LOC:CBATE_CHQT"));
        transfers.var = rt::bind_var(model.transfer_voucher);
        transfers.picture = "@s20";
        under(add(K::Button, "?CallLookup:4", "..."));
        under(add(K::Prompt, "?Prompt:Contable", "Periodo Contable:"));
        // The accounting period lives in TOSK::MOD, apart from the payroll period above, which
        // lives in GLO; the two may name different months.
        under(add(K::Entry, "?glo:ano_a")).var = rt::bind_var(TOSK::MOD.ANO_A);
        under(add(K::Entry, "?glo:mes_m")).var = rt::bind_var(TOSK::MOD.MES_M);
        under(add(K::Button, "?CallLookup:5", "..."));
        auto& debit = under(add(K::Entry, "?LOC:CUENTADB", "Cuenta de débito"));
        debit.var = rt::bind_var(model.debit_account);
        debit.picture = "@s30";
        under(add(K::Button, "?CallLookup:6", "..."));
        under(add(K::Prompt, "?Prompt:Tercero", "Tercero Cuenta debitar:"));
        under(add(K::Entry, "?LOC:TERCEROCTA")).var = rt::bind_var(model.debit_third_party);
        under(add(K::Check, "?LOC:SOLOAPROBADOS", "Solo los Aprobados ?")).var =
            posting::bind_flag(model.only_approved);
        // The option check boxes have no branch in TakeAccepted: accepting one only runs Update()
        // and then rules().
        under(add(K::Check, "?LOC:CLASIFICA", "Clasificado ?")).var =
            posting::bind_flag(model.classified);
        under(add(K::Check, "?LOC:INDTERCERO", "Generar Tercero para Conciliación cheques?")).var =
            posting::bind_flag(model.reconcile_cheques);
        under(
            add(K::Check, "?LOC:INDTERCEROCHT", "Generar Tercero para Conciliación Transferencia?"))
            .var = posting::bind_flag(model.reconcile_transfers);
        under(add(K::Check, "?LOC:DLL_EXT", "¿Usa la biblioteca externa?")).var =
            posting::bind_flag(model.external_library);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        control("?GLO:TREG")->high = 1000;
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        posting::add_parameter_list(*this, parameters, "?Tab:Variables");
        // Added without a parent, like the progress bar, so neither button belongs to one of the
        // tabs.
        add(K::Button, "?OkButton", "Aceptar");
        add(K::Button, "?Cancel", "Cancelar");
    }

    bool Init() override {
        // A refusal here ends Init before the model is opened, and a failure of either leaves the
        // periods and lists untouched.
        if (!frame.open(
                *this, "TOSK", model.key,
                {"?GLO:SLCMULTNOM", "?Seleccionar", "?GLO:TIPO_NOM", "?GLO:ANO", "?LOC:COMPROBANTE",
                 "?LOC:CBATE_CHQT", "?glo:ano_a", "?LOC:CUENTADB", "?OkButton", "?Cancel"}))
            return false;
        if (!model.open()) return false;
        multiple = TOSK::MOD.SLCMULTNOM != 0;
        // On the month its voucher posts next and the payroll period last paid in it, unless
        // the person's session already holds them.
        if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank())
            posting::open_on_office_month(model.voucher);
        // Comes after the accounting month is settled, because the payroll period offered depends
        // on that month.
        posting::open_on_paid_period();
        // Several payrolls: the window offers the periods of the month it posts.
        if (multiple) list_month_periods();
        // Both variants show the rows of this one key, although the transfers-only window opens
        // under a name of its own.
        parameters = posting::parameter_rows("demla:WicContCHQ");
        // Must follow the reading of `multiple`: rules() stores that flag back, so an earlier call
        // would overwrite the session's choice with 0.
        rules();
        return true;
    }

    void list_month_periods() {
        if (!model.list_month_periods()) rt::stop(rt::error_text() + " " + rt::driver_message());
    }

    // Works everything out afresh from the current state and sets each control both ways, so it
    // can be called after any change. With `multiple` true, "?Seleccionar" shows and the single
    // payroll and period controls are hidden; with false it is the reverse.
    void rules() {
        TOSK::MOD.SLCMULTNOM = multiple ? 1 : 0;
        hide("?Seleccionar", !multiple);
        for (const char* n :
             {"?Prompt:Nomina", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup", "?Prompt:Periodo",
              "?GLO:ANO", "?GLO:MES", "?GLO:PRD", "?CallLookup:2"})
            hide(n, multiple);
        hide("?Prompt:Tercero", !model.third_party_visible());
        hide("?LOC:TERCEROCTA", !model.third_party_visible());
        hide("?OkButton", !model.accept_visible());
        Display();
    }

    // A look-up: true when a row was chosen (it is in its table's buffer); the focus goes
    // back to `entry` when cancelled.
    bool browse(const char* key, const char* entry) {
        // Any result other than a completed request counts as a cancelled look-up.
        const bool chosen = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [key] {
                                run_outside_lookup(key);
                            }) == rt::kRequestCompleted;
        if (!chosen) focus(entry);
        return chosen;
    }

    void TakeAccepted(rt::Control& c) override {
        // Kept before Update() brings in what was typed, so the end of the method can tell that
        // the accounting month moved: "2031/04" against "2031/05" rebuilds the period list. The
        // month entry has no branch of its own and relies on this comparison.
        const std::string month = TOSK::MOD.ANO_A.clip() + "/" + TOSK::MOD.MES_M.clip();
        Update();
        const std::string& n = c.name;
        if (n == "?Seleccionar") {
            TOSK::WINSLCNOM();
        } else if (n == "?GLO:TIPO_NOM" || n == "?CallLookup") {
            // The button goes straight to the look-up, while a typed value opens it only when the
            // model does not accept it. The other look-up pairs below follow the same pattern.
            if (n == "?CallLookup" || !model.accept_payroll(GLO.TIPO_NOM.clip())) {
                // `nom` lives to the end of this block, so the chosen row is copied out of the
                // buffer before its destructor runs.
                rt::OpenedHere nom(NOM);
                NOM.clear();
                if (browse("NOM:SLCNOM", "?GLO:TIPO_NOM")) {
                    GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
                    GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
                }
            }
        } else if (n == "?GLO:ANO" || n == "?CallLookup:2") {
            if (n == "?CallLookup:2" || !model.accept_payroll_year()) {
                rt::OpenedHere cpr(CPR);
                CPR.clear();
                if (browse("NOM:SLCCPRN", "?GLO:ANO")) {
                    // A chosen row replaces year, month and period together, so the three always
                    // come from the same payroll period.
                    GLO.ANO = CPR.ANO.clip();
                    GLO.MES = CPR.MES.clip();
                    GLO.PRD = CPR.PERIODO.clip();
                }
            }
        } else if (n == "?LOC:COMPROBANTE" || n == "?CallLookup:3") {
            if (n == "?CallLookup:3" || !model.accept_voucher(model.voucher)) {
                rt::OpenedHere cbt(CBT);
                CBT.clear();
                if (browse("XOBEC:BRWCBT", "?LOC:COMPROBANTE"))
                    model.voucher = CBT.COMPROBANTE.clip();
            }
            // Runs whether the voucher was typed, chosen or left as it was by a cancelled look-up;
            // the transfer voucher has no such step.
            model.cheque_voucher_taken();
        } else if (n == "?LOC:CBATE_CHQT" || n == "?CallLookup:4") {
            if (n == "?CallLookup:4" || !model.accept_voucher(model.transfer_voucher)) {
                rt::OpenedHere cbt(CBT);
                CBT.clear();
                if (browse("XOBEC:BRWCBT", "?LOC:CBATE_CHQT"))
                    model.transfer_voucher = CBT.COMPROBANTE.clip();
            }
        } else if (n == "?glo:ano_a" || n == "?CallLookup:5") {
            if (n == "?CallLookup:5" || !model.accept_accounting_year()) {
                // This look-up does not go through browse(), so the focus has to be put back here
                // when nothing is chosen.
                if (posting::calendar_browse(frame.rights_sum)) {
                    TOSK::MOD.ANO_A = CPC.ANO.clip();
                    TOSK::MOD.MES_M = CPC.MES.clip();
                } else {
                    focus("?glo:ano_a");
                }
            }
        } else if (n == "?LOC:CUENTADB" || n == "?CallLookup:6") {
            if (n == "?CallLookup:6" || !model.accept_account(model.debit_account)) {
                rt::OpenedHere puc(PUC);
                PUC.clear();
                if (browse("XOBE0:BRWPUC", "?LOC:CUENTADB"))
                    model.debit_account = PUC.CUENTA.clip();
            }
        } else if (n == "?OkButton") {
            // Tests again the condition that shows the button, since Update() may have changed the
            // model after rules() last ran. When it fails, the window stays open and nothing is
            // posted.
            if (!model.accept_visible()) return;
            model.accept();
            // What it posted, as the command says it.
            const PaymentPosting& run = last_payment_posting();
            // Counts as a success only if the posting ran and was kept: one that ran and was
            // rolled back is reported with false.
            rt::report_outcome(
                payment_posting_summary(run, TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                                        model.voucher, model.transfer_voucher, model.debit_account,
                                        model.transfers_only),
                run.ran && !run.rolled_back);
            // The request closes as completed whatever the posting's result, which is told only by
            // the report above.
            close(rt::kRequestCompleted);
            return;
        } else if (n == "?Cancel") {
            // Returns at once, so neither the period list nor rules() runs on a closing window.
            close(rt::kRequestCancelled);
            return;
        }
        // Several payrolls chosen with no period listed, or another accounting month: the
        // list offers that month's periods.
        if (multiple && ((n == "?GLO:SLCMULTNOM" && GLO.QCN.records() == 0) ||
                         month != TOSK::MOD.ANO_A.clip() + "/" + TOSK::MOD.MES_M.clip()))
            list_month_periods();
        rules();
    }
};

}  // namespace

// The window and its model last for this one run; what was entered in GLO and TOSK::MOD outlives
// them.
void WICCONTCHQ() {
    Tosk047 w(false);
    w.Run();
}

void WICCONTCHQ_ANT() {
    // The flag selects the window's name, is handed to the model and reaches the posting summary
    // through model.transfers_only.
    Tosk047 w(true);
    w.Run();
}

}  // namespace DEMLA
