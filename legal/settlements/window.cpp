// The final-settlement posting's window on the window layer: the frame (rights, secured
// controls, Alt+F11 and Alt+F12), the voucher and calendar look-ups, the date mode, the
// check boxes, the progress and the parameter list, over the window's model.
#include "runtime/window.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/queues_params.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/weplo.h"
#include "legal/posting/window_parts.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

constexpr const char* kSettlementsWindowKey = "demla:WicContLQE";

struct Tosk049 : rt::Window {
    weplo::Frame frame;
    SettlementWindow model;
    std::vector<QvsvEntry> parameters;

    Tosk049()
        : rt::Window(kSettlementsWindowKey,
                     "Proceso de Contabilización de Liquidaciones Definitivas ") {
        using K = rt::ControlKind;
        add(K::Display, "?LOC:MSGPROCESO").var = rt::bind_var(model.message);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:General", "General").parent = "?Sheet1";
        auto under = [this](rt::Control& c) -> rt::Control& {
            c.parent = "?Tab:General";
            return c;
        };
        under(add(K::Prompt, "?Prompt:Comprobante", "Comprobante:"));
        auto& voucher = under(add(K::Entry, "?loc:comprobante"));
        voucher.var = rt::bind_var(model.voucher);
        voucher.picture = "@s12";
        under(add(K::Button, "?CallLookup:2", "..."));
        under(add(K::Prompt, "?Prompt:Periodo", "Periodo Contable:"));
        auto& year = under(add(K::Entry, "?glo:ano_a"));
        year.var = rt::bind_var(TOSK::MOD.ANO_A);
        year.picture = "@s4";
        auto& month = under(add(K::Entry, "?glo:mes_m"));
        month.var = rt::bind_var(TOSK::MOD.MES_M);
        month.picture = "@s2";
        under(add(K::Button, "?CallLookup", "..."));
        auto& mode = under(add(K::DropList, "?LOC:TPFECHA", "Fecha:"));
        mode.var = rt::bind_var(model.mode);
        for (const auto& [shown, value] : model.date_modes) mode.choices.emplace_back(shown, value);
        under(add(K::Prompt, "?Prompt:Desde", "Desde:"));
        auto& from = under(add(K::Entry, "?loc:f_d"));
        from.var = rt::bind_var(model.from);
        from.picture = "@d6.";
        under(add(K::Button, "?Button6", "..."));
        under(add(K::Prompt, "?Prompt:Hasta", "Hasta:"));
        auto& to = under(add(K::Entry, "?loc:f_h"));
        to.var = rt::bind_var(model.to);
        to.picture = "@d6.";
        under(add(K::Button, "?Button7", "..."));
        under(add(K::Check, "?LOC:CLASIFICA", "Clasificado ?")).var =
            posting::bind_flag(model.classified);
        under(add(K::Check, "?LOC:DLL_EXT", "¿Usa la biblioteca externa?")).var =
            posting::bind_flag(model.external_library);
        under(add(K::Check, "?LOC:USANOM", "Usar Parametrización de Nómina Normal ?")).var =
            posting::bind_flag(model.use_payroll_rules);
        under(add(K::Prompt, "?Prompt:Debug", "Visualizar con ===> Mcn:DebugDef")).parameter = true;
        auto& debug = under(add(K::Display, "?LOC:DEBUG"));
        debug.var = rt::bind_var(model.debug);
        debug.parameter = true;
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        posting::add_parameter_list(*this, parameters, "?Tab:Variables");
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        auto& bar = *control("?GLO:TREG");
        bar.high = 1000;
        add(K::Button, "?Button4", "Aceptar");
        add(K::Button, "?Close", "Cancelar");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kSettlementsWindowKey, model.secured)) return false;
        if (!model.open()) return false;
        // On the month its voucher posts next, read now, from its first day to its last.
        if (posting::open_on_office_month(model.voucher))
            posting::accounting_month_dates(model.from, model.to);
        parameters = posting::parameter_rows(kSettlementsWindowKey);
        disable("?LOC:USANOM", !model.use_payroll_rules_enabled);
        disable("?loc:comprobante", !model.voucher_enabled);
        run_rule();
        return true;
    }

    // "Aceptar" always shown: a field typed and left by Tab is taken only with the next
    // press, so a button that showed once the run rule holds would stay out of reach.
    // Pressed before the rule holds, it says what is missing (accepted()).
    void run_rule() {
        hide("?Button4", false);
        Display();
    }

    // The voucher typed, or chosen in the voucher browse; false when the browse was
    // cancelled (the focus goes back to the entry).
    bool voucher(bool direct) {
        if (!direct && model.accept_voucher(model.voucher)) return true;
        rt::OpenedHere cbt(CBT);
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = rt::clip(model.voucher);
        const bool chosen = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [] {
                                run_outside_lookup("XOBEC:BRWCBT");
                            }) == rt::kRequestCompleted;
        if (!chosen) {
            focus("?loc:comprobante");
            return false;
        }
        model.voucher = CBT.COMPROBANTE.clip();
        return true;
    }

    // The year typed, or a row chosen in the calendar browse.
    bool year(bool direct) {
        if (!direct && TOSK::MOD.ANO_A.blank()) return true;
        if (!direct && model.accept_year(TOSK::MOD.ANO_A.clip())) return true;
        rt::OpenedHere cpc(CPC);
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        const bool chosen = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [] {
                                run_outside_lookup("FRN2:BRWCPC");
                            }) == rt::kRequestCompleted;
        if (!chosen) {
            focus("?glo:ano_a");
            return false;
        }
        model.take_calendar_row();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?loc:comprobante" || n == "?CallLookup:2") {
            voucher(n == "?CallLookup:2");
        } else if (n == "?glo:ano_a" || n == "?CallLookup") {
            year(n == "?CallLookup");
        } else if (n == "?Button6" || n == "?Button7") {
            model.pick_date(n == "?Button7");
        } else if (n == "?Button4" && !model.accept_visible()) {
            rt::notice(
                "Indique el comprobante, el periodo contable y las fechas Desde y Hasta antes de "
                "Aceptar",
                "Contabilización de liquidaciones definitivas", rt::Icon::Exclamation);
        } else if (n == "?Button4") {
            focus("?Close");
            model.accept();
            close(rt::kRequestCompleted);
            return;
        } else if (n == "?Close") {
            close(rt::kRequestCancelled);
            return;
        }
        run_rule();
    }
};

}  // namespace

void run_settlement_window() {
    Tosk049 w;
    w.Run();
}

}  // namespace DEMLA
