// The PILA posting's window on the window layer: the frame (rights, secured controls,
// Alt+F11 and Alt+F12), the vouchers, the accounting period, the return and the
// administrator with their look-ups, the check boxes and the controls they show, the
// validation that shows "Aceptar", the parameter list and the progress.
#include "runtime/window.h"

#include <functional>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/queues_params.h"
#include "data/tables/cat.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/ess.h"
#include "data/weplo.h"
#include "legal/pila/context.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "runtime/browse.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// One key for the window itself, its rights in frame.open() and its parameter list. Init() fills
// and reads the parameters under it, so all of these uses have to keep the same text.
constexpr const char* kPilaWindowKey = "demla:WicContMUA";

// Works directly on the caller's run `p` and on the globals. Typed vouchers and periods land there
// at once through the bound controls, while the rule filter, administrator and classification
// check boxes stay in the window's own flags until accept() copies them to the run.
struct Tosk051 : rt::Window {
    weplo::Frame frame;
    WicContMua& p;
    std::vector<QvsvEntry> parameters;
    bool rule_filter = false, by_administrator = false, payroll_period = false, classified = false;
    // `administrator` keeps the full code of the row found or chosen in entity(); the entry on
    // screen holds a two-character part of it.
    std::string period_name, administrator;
    // Handed to frame.open() by name, so a control renamed in the constructor has to be renamed
    // here too. The check boxes are not in the list.
    const std::vector<std::string> secured = {
        "?LOC:COMPROBANTE", "?CallLookup",  "?LOC:COMPROBANTEPRF",
        "?CallLookup:2",    "?GLO:ANO_A",   "?GLO:MES_M",
        "?CallLookup:3",    "?GLO:ANO",     "?GLO:MES",
        "?CallLookup:4",    "?GLO:EMP_SSC", "?CallLookup:5",
        "?GLO:PRD",         "?Ok",          "?Cancel"};

    // Builds the controls and binds each to its variable; the values come later, in Init(). The
    // control names are what TakeAccepted() and shown() compare, so they have to agree letter for
    // letter.
    explicit Tosk051(WicContMua& run)
        : rt::Window(kPilaWindowKey, "Proceso de Contabilización del PILA"), p(run) {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:General", "General").parent = "?Sheet1";
        // Puts a control on the General tab and hands the same control back, so that its variable
        // and picture can be set in the same statement.
        auto under = [this](rt::Control& c) -> rt::Control& {
            c.parent = "?Tab:General";
            return c;
        };
        under(add(K::Prompt, "?Prompt:Cbte", "Comprobante Autoliquidación:"));
        auto& voucher = under(add(K::Entry, "?LOC:COMPROBANTE"));
        voucher.var = rt::bind_var(p.COMPROBANTE);
        voucher.picture = "@s12";
        under(add(K::Button, "?CallLookup", "..."));
        under(add(K::Check, "?LOC:FILTACBT_CCU", "¿Filtra las cuentas por comprobante?")).var =
            posting::bind_flag(rule_filter);
        under(add(K::Prompt, "?Prompt:CbtePrf", "Comprobante Parafiscales:"));
        auto& prf = under(add(K::Entry, "?LOC:COMPROBANTEPRF"));
        prf.var = rt::bind_var(p.COMPROBANTEPRF);
        prf.picture = "@s12";
        under(add(K::Button, "?CallLookup:2", "..."));
        under(add(K::Prompt, "?Prompt:Periodo", "Periodo Contable:"));
        auto& year = under(add(K::Entry, "?GLO:ANO_A"));
        year.var = rt::bind_var(TOSK::MOD.ANO_A);
        year.picture = "@s4";
        auto& month = under(add(K::Entry, "?GLO:MES_M"));
        month.var = rt::bind_var(TOSK::MOD.MES_M);
        month.picture = "@s2";
        under(add(K::Button, "?CallLookup:3", "..."));
        under(add(K::Display, "?CPC:NOMPERIODO")).var = rt::bind_var(period_name);
        under(add(K::Prompt, "?Prompt:Pila", "Periodo PILA:"));
        auto& pila_year = under(add(K::Entry, "?GLO:ANO"));
        pila_year.var = rt::bind_var(GLO.ANO);
        pila_year.picture = "@s4";
        auto& pila_month = under(add(K::Entry, "?GLO:MES"));
        pila_month.var = rt::bind_var(GLO.MES);
        pila_month.picture = "@s2";
        under(add(K::Button, "?CallLookup:4", "..."));
        // Bound to the table's own field and not to a copy, so the description shown belongs to
        // the CAT row read last.
        under(add(K::Display, "?CAT:DESCRIPCION")).var = rt::bind_var(CAT.DESCRIPCION);
        under(add(K::Check, "?GLO:SLCEMPSS", "Por Entidad Administradora ?")).var =
            posting::bind_flag(by_administrator);
        under(add(K::Prompt, "?Prompt:Entidad", "Entidad Administradora:"));
        auto& entity = under(add(K::Entry, "?GLO:EMP_SSC"));
        entity.var = rt::bind_var(TOSK::MOD.EMP_SSC);
        entity.picture = "@s2";
        under(add(K::Button, "?CallLookup:5", "..."));
        under(add(K::Check, "?LOC:PRDNOMINA", "Colocar Periodo de Nómina ?")).var =
            posting::bind_flag(payroll_period);
        under(add(K::Prompt, "?Prompt:PrdNom", "Periodo de Nómina:"));
        auto& prd = under(add(K::Entry, "?GLO:PRD"));
        prd.var = rt::bind_var(GLO.PRD);
        prd.picture = "@s2";
        under(add(K::Check, "?LOC:CLASIFICA", "Clasificado ?")).var =
            posting::bind_flag(classified);
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        // The trace switches' keys: the administrator's to see.
        for (const auto& [name, text] :
             {std::pair{"?Prompt:VerGeneral", "Visualizar GENERAL con === >  Tosk:wicConTMUA"},
              std::pair{"?Prompt:VerEmpleado",
                        "Visualizar EMPLEADO con === >  Tosk:wicConTMUAEmp"}}) {
            // Inside this loop `p` is the new control and hides the member `p`, the run.
            auto& p = add(K::Prompt, name, text);
            p.parent = "?Tab:Variables";
            p.parameter = true;
        }
        posting::add_parameter_list(*this, parameters, "?Tab:Variables");
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        // SUMARIZA() gives GLO.TREG in thousandths: 500 lines read of a table of 2000 rows give
        // 500 * 1000 / 2000 = 250, a quarter of the bar. The rows counted are those of the whole
        // table, so a return that is a part of it ends below 1000.
        control("?GLO:TREG")->high = 1000;
        add(K::Button, "?Ok", "Aceptar");
        add(K::Button, "?Cancel", "Cancelar");
    }

    // The order matters: rights first, then the parameters, then the flags and periods taken from
    // them, and last the validation and the controls to show. A false from frame.open() leaves
    // before anything of the run is touched.
    bool Init() override {
        if (!frame.open(*this, "TOSK", kPilaWindowKey, secured)) return false;
        p.LEE_PARAMETROS();
        // A parameter left blank is named as the office reads it, with where to set it.
        struct Blank {
            const std::string* voucher;
            const char *field, *parameter;
        };
        // Each blank voucher gives its own notice, so two blanks give two. Neither stops the
        // window from opening, as the voucher can still be typed in it.
        for (const Blank& b : {Blank{&p.COMPROBANTE, "Comprobante Autoliquidación",
                                     "Comprobante de la autoliquidación"},
                               Blank{&p.COMPROBANTEPRF, "Comprobante Parafiscales",
                                     "Comprobante de los parafiscales de la autoliquidación"}}) {
            if (!rt::clip(*b.voucher).empty()) continue;
            rt::notice(std::string("Falta el dato del parámetro «") + b.parameter +
                           "»: escriba el comprobante en «" + b.field +
                           "», o pida al administrador que le dé su valor en Administración, en "
                           "el formulario del parámetro con nombre",
                       "Contabilización de la PILA", rt::Icon::Exclamation);
        }
        // Set before the CAT look-up below, which has the type in its key, and used again by
        // pila_year(). With "I", selection() takes the lines of the one return in CNSCAT; its
        // branch for corrections needs "N".
        p.TIPO_PLANILLA = "I";
        TOSK::MOD.TIPO_PLANILLA = "I";
        rule_filter = p.FILTACBT_CCU == 1;
        by_administrator = TOSK::MOD.SLCEMPSS != 0;
        classified = !GLO.TRCINDICECIA.clip().empty();
        // On the month the office posts next, read now: its return's month too.
        posting::open_on_office_month(p.COMPROBANTE);
        {
            rt::OpenedHere cat(CAT);
            CAT.clear();
            CAT.TIPO_PLANILLA = p.TIPO_PLANILLA;
            CAT.ANO = TOSK::MOD.ANO_A.clip();
            CAT.MES = TOSK::MOD.MES_M.clip();
            // A blank year skips the read. If no return of type "I" exists for the accounting
            // month, the PILA year and month are left blank for the user to fill; if it exists,
            // its number goes to CNSCAT with them.
            const bool found = !CAT.ANO.blank() && CAT.get(CAT.CATLLAVE);
            rt::clear_error();
            GLO.ANO = found ? CAT.ANO.clip() : std::string();
            GLO.MES = found ? CAT.MES.clip() : std::string();
            if (found) TOSK::MOD.CNSCAT = CAT.CNSCAT;
        }
        // Fills the parameter queue for this window, so it comes before parameter_rows(). The rows
        // are assigned into the same vector that the constructor gave to the list control.
        O_LLENACOLAVSV(kPilaWindowKey);
        parameters = posting::parameter_rows(kPilaWindowKey);
        validate();
        shown();
        return true;
    }

    // "Aceptar" always shown: a field typed and left by Tab is taken only with the next
    // press, so a button that showed once the fields are complete would stay out of reach.
    // Pressed before they are, it says what is missing.
    void validate() {
        // Called for what it does, not for its answer: it passes the payroll check box to the run
        // and has VALIDA() read the calendars again. The answer counts when "?Ok" is pressed.
        complete();
        hide("?Ok", false);
        Display();
    }

    // Whether the vouchers and periods the run needs are given (the calendars read again).
    bool complete() {
        // Goes before VALIDA(), so that the validation meets the check box as it stands now.
        p.PRDNOMINA = payroll_period ? "1" : "0";
        return p.VALIDA();
    }

    // Shows what the options and check boxes call for. The administrator's entry needs both the
    // option at "S" and its box ticked: with the option at "S" and the box empty, the box shows
    // and the entry does not. Hiding a control leaves its variable unchanged.
    void shown() {
        hide("?LOC:FILTACBT_CCU", pila::up(p.opt("Demla:WicContAMA_Cbte")) != "S");
        const bool offered = pila::up(p.opt("Demla:GenEmpss")) == "S";
        hide("?GLO:SLCEMPSS", !offered);
        for (const char* c : {"?Prompt:Entidad", "?GLO:EMP_SSC", "?CallLookup:5"})
            hide(c, !(offered && by_administrator));
        for (const char* c : {"?Prompt:PrdNom", "?GLO:PRD"}) hide(c, !payroll_period);
        Display();
    }

    // A look-up: the row found directly, or chosen in the outside browse (false when the
    // browse was cancelled: the focus goes back to `field`).
    bool browse(const char* lookup, const char* field,
                const std::function<void(rt::BrowseWindow&)>& prepare = {}) {
        // The request tells the browse to select a record, and only a completed one counts as a
        // choice. The callers then read the chosen row from the table's own fields. An empty
        // `prepare` tests false and takes the plain form of the call.
        const bool chosen = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, [&] {
                                if (prepare) {
                                    run_outside_lookup(lookup, prepare);
                                } else {
                                    run_outside_lookup(lookup);
                                }
                            }) == rt::kRequestCompleted;
        if (!chosen) focus(field);
        return chosen;
    }

    // `direct` is true for the look-up button, which goes straight to the browse. A typed code
    // opens it only when CBT does not have that code for the user's company; a blank or existing
    // one is left as it is. `code` refers to the run's field and changes only after a choice.
    void voucher(std::string& code, const char* field, bool direct) {
        rt::OpenedHere cbt(CBT);
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = rt::clip(code);
        if (!direct && (rt::clip(code).empty() || CBT.get(CBT.CBTLLAVE))) return;
        // The read that found nothing leaves an error behind, cleared before the browse starts.
        rt::clear_error();
        if (browse("XOBEC:BRWCBT", field)) code = CBT.COMPROBANTE.clip();
    }

    // A typed year takes its first period by month: with months 03 and 04 on file for that year,
    // MES_M becomes 03 whatever it held. A year not found opens the browse, a blank one does
    // nothing, and the button skips the search.
    void accounting_year(bool direct) {
        rt::OpenedHere cpc(CPC);
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        bool found = false;
        if (!direct && !TOSK::MOD.ANO_A.blank()) {
            const std::string sql =
                "SELECT * FROM CPC WHERE CPC.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                " AND CPC.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " ORDER BY CPC.MES";
            found = CPC.send_sql(sql) && CPC.next();
            rt::clear_error();
        }
        if (!found && !direct && TOSK::MOD.ANO_A.blank()) return;
        if (!found && !browse("FRN2:BRWCPC", "?GLO:ANO_A")) return;
        TOSK::MOD.ANO_A = CPC.ANO.clip();
        TOSK::MOD.MES_M = CPC.MES.clip();
        period_name = CPC.ANO.clip() + "/" + CPC.MES.clip();
    }

    // Tries the year and month together, then the year's first return by month, then the browse.
    // With returns for 02 and 05, a month of 05 stays, while a blank month or 04 gives 02.
    void pila_year(bool direct) {
        rt::OpenedHere cat(CAT);
        bool found = false;
        if (!direct && !GLO.ANO.blank()) {
            CAT.clear();
            CAT.TIPO_PLANILLA = p.TIPO_PLANILLA;
            CAT.ANO = GLO.ANO.clip();
            CAT.MES = GLO.MES.clip();
            found = !GLO.MES.blank() && CAT.get(CAT.CATLLAVE);
            if (!found) {
                const std::string sql =
                    "SELECT * FROM CAT WHERE CAT.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                    " AND CAT.TIPO_PLANILLA = " + FNSQLFMT(p.TIPO_PLANILLA) + " ORDER BY CAT.MES";
                found = CAT.send_sql(sql) && CAT.next();
            }
            rt::clear_error();
        }
        if (!found && !direct && GLO.ANO.blank()) return;
        // The catalogue is given the window's planilla type, state and action ("I", "2",
        // "1"): it lists the returns of that type.
        const std::string type = p.TIPO_PLANILLA;
        // `type` is captured by value and limits the browse to returns of the window's type. A
        // cancelled browse leaves the period and CNSCAT as they were.
        if (!found && !browse("BENO1:BRWCAT", "?GLO:ANO", [type](rt::BrowseWindow& b) {
                b.sql_filter = "TIPO_PLANILLA = " + FNSQLFMT(type);
            }))
            return;
        // The three come from the same row and have to change together: selection() asks for lines
        // with this year and month as their period and with this CNSCAT, and a mix of two returns
        // would match neither.
        GLO.ANO = CAT.ANO.clip();
        GLO.MES = CAT.MES.clip();
        TOSK::MOD.CNSCAT = CAT.CNSCAT;
    }

    // Unlike the voucher, a blank code is not let through early: it is looked up like any other,
    // and the browse opens if no row is found.
    void entity(bool direct) {
        rt::OpenedHere ess(ESS);
        ESS.clear();
        ESS.EMP_SS = TOSK::MOD.EMP_SSC.clip();
        const bool found = !direct && ESS.get(ESS.ESSLLAVE);
        rt::clear_error();
        if (!found && !browse("BENO1:BRWESS", "?GLO:EMP_SSC")) return;
        administrator = ESS.EMP_SS.clip();
        TOSK::MOD.EMP_SSC = rt::sub(administrator, 1, 2);
    }

    // Copies the window's flags to the run, loads, posts and reports. The copies come before
    // MAIN() because the run reads its own fields, not the window. It writes through p.out, which
    // the caller has to set beforehand.
    void accept() {
        p.FILTACBT_CCU = rule_filter ? 1 : 0;
        p.by_administrator = by_administrator;
        TOSK::MOD.SLCEMPSS = by_administrator ? 1 : 0;
        // The full code is known if entity() found or chose a row in this window; otherwise the
        // short code already in EMP_SSC is used.
        p.administrator = administrator.empty() ? TOSK::MOD.EMP_SSC.clip() : administrator;
        p.CLASIFICA = classified ? 1 : 0;
        p.PRDNOMINA = payroll_period ? "1" : "0";
        p.out->ran = true;
        p.out->cnscat = TOSK::MOD.CNSCAT;
        p.CARGAR_ESE();
        // The counter runs on, so its value is kept just before MAIN() and subtracted afterwards:
        // 3 before and 5 after report 2 failures.
        const long failures = rt::failure_count();
        p.MAIN();
        // What it posted, as the command says it.
        rt::report_outcome(
            pila_posting_summary(*p.out, TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                                 GLO.ANO.clip(), GLO.MES.clip(), rt::failure_count() - failures),
            p.out->ran && !p.out->rolled_back);
    }

    // Update() comes first, so the branches work with what was just typed. An entry and its
    // look-up button share a branch, and the comparison passed as `direct` tells them apart.
    // Branches that neither close nor return end in Display().
    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?LOC:COMPROBANTE" || n == "?CallLookup") {
            voucher(p.COMPROBANTE, "?LOC:COMPROBANTE", n == "?CallLookup");
            validate();
        } else if (n == "?LOC:COMPROBANTEPRF" || n == "?CallLookup:2") {
            voucher(p.COMPROBANTEPRF, "?LOC:COMPROBANTEPRF", n == "?CallLookup:2");
            // The validation reads this voucher too: typed last, it may show "Aceptar".
            validate();
        } else if (n == "?GLO:ANO_A" || n == "?CallLookup:3") {
            accounting_year(n == "?CallLookup:3");
            validate();
        } else if (n == "?GLO:ANO" || n == "?CallLookup:4") {
            pila_year(n == "?CallLookup:4");
            validate();
        } else if (n == "?GLO:EMP_SSC" || n == "?CallLookup:5") {
            entity(n == "?CallLookup:5");
        } else if (n == "?GLO:SLCEMPSS") {
            shown();
        } else if (n == "?LOC:PRDNOMINA") {
            shown();
            validate();
        } else if (n == "?GLO:PRD") {
            // Has to stand before the plain "?Ok" branch: complete() is asked again at the press,
            // and a false answer keeps the window open with a notice instead of posting.
            validate();
        } else if (n == "?Ok" && !complete()) {
            rt::notice(
                "Indique los comprobantes de la PILA y de los parafiscales, el periodo contable "
                "y el periodo de la PILA antes de Aceptar",
                "Contabilización de la PILA", rt::Icon::Exclamation);
            Display();
        } else if (n == "?Ok") {
            focus("?Cancel");
            accept();
            // The window closes as completed whether the posting was kept or rolled back; the
            // result is told by the report and p.out.
            close(rt::kRequestCompleted);
            return;
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
};

}  // namespace

// The window lives for this call alone, while `p` belongs to the caller and carries the result
// when it returns.
void run_pila_window(WicContMua& p) {
    Tosk051 w(p);
    w.Run();
}

}  // namespace DEMLA
