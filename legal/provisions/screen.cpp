// The provision posting's window on the window layer: the frame (rights, secured controls,
// Alt+F11 and Alt+F12), the accounting period with its calendar look-up, the check boxes,
// the voucher filter with its look-up, the INI filter, the period list and its buttons, the
// CREE tab, the parameter list, the progress, and the two buttons that start a run.
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/queues_params.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/weplo.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace DEMLA {

namespace {

// One key names the window, is checked for the rights and selects the parameter list loaded in
// Init.
constexpr const char* kProvisionsScreenKey = "Demla:PrvCCO_SM";

// These names must match the controls added in the constructor, letter for letter, since controls
// are found by name.
const std::vector<std::string> kProvisionsScreenSecured = {
    "?glo:ano_a",    "?glo:mes_m",         "?CallLookup",     "?LOC:COMPROBANTE_FILTRO",
    "?CallLookup:2", "?Loc:IniDistribuir", "?Button5",        "?Button6",
    "?Button8",      "?LOC:MNJ_CREE",      "?loc:AgrupaCREE", "?LOC:DEBUG",
    "?BtnGenerar",   "?Button7",           "?Close"};

// A long of the window shown as digits (the employee counters).
rt::Binding bind_long(long& v) {
    // The binding holds a reference, so the counter must outlive the window; those bound here
    // belong to the run's context. Text written back loses any fraction.
    return {[&v] { return std::to_string(v); },
            [&v](const std::string& s) { v = static_cast<long>(rt::to_number(s)); }};
}

// The window keeps no run state of its own: its controls are bound to fields of the context and to
// the globals, so what is typed is what the run reads. Init fills those fields, TakeAccepted acts
// on each control, and buttons() then settles again what shows.
struct ProvisionWindow : rt::Window {
    PrvCcoSm& p;
    weplo::Frame frame;
    // Held as members so that both tables stay open while the window lives; voucher_filter() uses
    // CBT without opening it.
    rt::OpenedHere cpc{CPC}, cbt{CBT};

    explicit ProvisionWindow(PrvCcoSm& context)
        : rt::Window(kProvisionsScreenKey, "Provisiones por Centro de Costo - Versión SM"),
          p(context) {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:Contable", "Periodo Contable:");
        auto& year = add(K::Entry, "?glo:ano_a");
        // Year and month are bound to the shared globals themselves, the same ones the run uses to
        // look up declared days and minimum bases.
        year.var = rt::bind_var(TOSK::MOD.ANO_A);
        year.picture = "@S4";
        auto& month = add(K::Entry, "?glo:mes_m");
        month.var = rt::bind_var(TOSK::MOD.MES_M);
        month.picture = "@s2";
        add(K::Button, "?CallLookup", "...");
        add(K::Check, "?LOC:EXTDLL", "Usar la biblioteca externa").var = rt::bind_var(p.EXTDLL);
        add(K::Check, "?LOC:CLASIFICA", "Clasificado ?").var = rt::bind_var(p.CLASIFICA);
        // This box works as a button: TakeAccepted acts on the tick and clears it again.
        add(K::Check, "?LOC:BORRAR", "Borrar todos los Comprobantes ?").var =
            rt::bind_var(p.BORRAR);
        add(K::Check, "?LOC:DISTINI", "¿Distribuye por el archivo de configuración?").var =
            rt::bind_var(p.DISTINI);
        add(K::Prompt, "?Prompt:Comprobante", "Comprobante Filtro:");
        auto& filter = add(K::Entry, "?LOC:COMPROBANTE_FILTRO");
        filter.var = rt::bind_var(p.COMPROBANTE_FILTRO);
        filter.picture = "@s20";
        add(K::Button, "?CallLookup:2", "...");
        // The distribution's settings file on the server and the fields it breaks by: the
        // administrator's to see.
        auto& ini = add(K::Display, "?LOC:PATHINI");
        ini.var = rt::bind_var(p.PATHINI);
        ini.parameter = true;
        add(K::Check, "?LOC:APLIC_CREE", "Aplica CREE ?").var = rt::bind_var(p.APLIC_CREE);
        add(K::Prompt, "?Prompt:Distribucion", "Distribución:").parameter = true;
        auto& by = add(K::Entry, "?Loc:IniDistribuir");
        by.var = rt::bind_var(p.INIDISTRIBUIR);
        by.parameter = true;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Periodos", "Periodos").parent = "?Sheet1";
        add(K::Display, "?LOC:DESNOM").var = rt::bind_var(p.DESNOM);
        control("?LOC:DESNOM")->parent = "?Tab:Periodos";
        posting::add_period_list(*this, "?Tab:Periodos");
        add(K::Button, "?Button6", "Registro Global").parent = "?Tab:Periodos";
        add(K::Button, "?Button5", "Registrar Nómina").parent = "?Tab:Periodos";
        add(K::Button, "?Button8", "Borrar Nómina").parent = "?Tab:Periodos";
        add(K::Tab, "?Tab:CREE", "Variables de CREE").parent = "?Sheet1";
        // The parameters the run reads, each beside its key: the administrator's to see.
        const auto parameter = [this](rt::ControlKind kind, const char* name, const char* text,
                                      const char* tab) -> rt::Control& {
            // Hands back the control so that the caller can bind its variable in the same
            // statement.
            auto& c = add(kind, name, text);
            c.parent = tab;
            c.parameter = true;
            return c;
        };
        parameter(K::Prompt, "?Prompt:MNJ_CREE", "Aplica CREE S/N ====> Tosk:Aplica_CREE",
                  "?Tab:CREE");
        parameter(K::Entry, "?LOC:MNJ_CREE", "", "?Tab:CREE").var = rt::bind_var(p.MNJ_CREE);
        parameter(K::Prompt, "?Prompt:AgrupaCREE", "Agrupacion Verifica CREE ====> Tosk:AGRUP_CREE",
                  "?Tab:CREE");
        parameter(K::Entry, "?loc:AgrupaCREE", "", "?Tab:CREE").var = rt::bind_var(p.AGRUPACREE);
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        posting::add_parameter_list(*this, p.QVSV_rows, "?Tab:Variables");
        parameter(K::Prompt, "?Prompt:DEBUG", "Visualizar con ===> DEMLA:DIFEDEBUG",
                  "?Tab:Variables");
        parameter(K::Entry, "?LOC:DEBUG", "", "?Tab:Variables").var = rt::bind_var(p.DEBUG);
        // These two prompts name their parameter and have no entry; the blank tab leaves them
        // outside the sheet.
        parameter(K::Prompt, "?Prompt:TipProcPRV",
                  "Tipo de Proceso Provisiones M-Mensual/P-Periodico ===> Tosk:PRVTipProc", "");
        parameter(K::Prompt, "?Prompt:TipProcPRF",
                  "Tipo de Proceso Parafiscales M-Mensual/P-Periodico ===> Tosk:PRFTipProc", "");
        add(K::Display, "?GLO:DESCRIP").var = rt::bind_var(GLO.DESCRIP);
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Prompt, "?Prompt:Empleado", "Empleado ");
        // The two counters read "Empleado n De m" from the context's NEMP and TEMP.
        add(K::Display, "?LOC:NEMP").var = bind_long(p.NEMP);
        add(K::Prompt, "?Prompt:De", "De ");
        add(K::Display, "?LOC:TEMP").var = bind_long(p.TEMP);
        add(K::Button, "?BtnGenerar", "&Generación");
        add(K::Button, "?Button7", "Informe");
        add(K::Button, "?Close", "Salir");
    }

    bool Init() override {
        // Without the right nothing is loaded: the reason goes into the run's record, the failure
        // is counted, and false ends the start of the window.
        if (!frame.open(*this, "TOSK", kProvisionsScreenKey, kProvisionsScreenSecured)) {
            p.out->refusal = "Sin derecho a Demla:PrvCCO_SM";
            rt::count_failure();
            return false;
        }
        caption = GLO.DSCPRV.clip();
        // The parameters are read before they are recorded, so that the record holds the values
        // this run works with.
        p.LEE_PARAMETROS();
        p.record_options();
        // The CREE box and tab only in a contributions run.
        const bool cree = p.MUESTRA_CREE();
        hide("?LOC:APLIC_CREE", !cree);
        hide("?Tab:CREE", !cree);
        p.LEE_INI_DISTRIBUCION();
        // Starts ticked when GLO.TRCINDICECIA is not blank.
        p.CLASIFICA = GLO.TRCINDICECIA.clip().empty() ? 0 : 1;
        // On the month the office posts next, read now.
        posting::open_on_office_month();
        O_LLENACOLAVSV(kProvisionsScreenKey);
        p.LLENA_QVSV();
        // Comes last, because what shows depends on the month and the period list settled above.
        buttons();
        return true;
    }

    // What shows for the state of the year, month, voucher filter and period list.
    void buttons() {
        // The context decides and the window only applies the answer, so a new condition belongs
        // in ESTADO_BOTONES. Call this after any change to year, month, filter or periods.
        const PrvCcoSm::Buttons b = p.ESTADO_BOTONES();
        // Disabled whatever the state: the field shows the distribution but cannot be typed in.
        disable("?Loc:IniDistribuir");
        for (const char* n : {"?Prompt:Comprobante", "?LOC:COMPROBANTE_FILTRO", "?CallLookup:2"})
            hide(n, !b.voucher_filter);
        hide("?Button7", !b.report);
        hide("?BtnGenerar", !b.generate);
        hide("?Button6", !b.register_global);
        hide("?Button5", !b.register_payroll);
        hide("?Button8", !b.remove_payroll);
        Display();
    }

    // The voucher filter typed (looked up in CBT, its browse when not found) or chosen.
    bool voucher_filter(bool direct) {
        CBT.clear();
        // The voucher is looked up within the user's company, so both parts are set on the cleared
        // record before the search.
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = rt::clip(p.COMPROBANTE_FILTRO);
        // A blank filter is a valid entry meaning no filter. The look-up button goes on
        // regardless, since its purpose is to choose one.
        if (!direct && CBT.COMPROBANTE.blank()) return true;
        const auto browse = [] { run_outside_lookup("XOBEC:BRWCBT"); };
        // The button opens the browse at once and counts as found only when a row was selected; a
        // typed code is searched first and reaches the browse on a miss.
        const bool found =
            direct ? rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                         rt::kRequestCompleted
                   : rt::entry_lookup(CBT, *CBT.CBTLLAVE, frame.rights_sum, false, browse);
        // A code not found is an ordinary answer here, so its error must not linger for a later
        // check.
        rt::clear_error();
        if (!found) {
            focus("?LOC:COMPROBANTE_FILTRO");
            // Tells TakeAccepted to stop, with the cursor back in the field to be corrected.
            return false;
        }
        // Takes the code from the record, which after the browse is the chosen one and not what
        // was typed.
        p.COMPROBANTE_FILTRO = CBT.COMPROBANTE.clip();
        return true;
    }

    // Both run buttons come here: 1 from the generation button, 0 from the report button. The mode
    // is set in the context before the run starts.
    void run(std::uint8_t genera) {
        focus("?Close");
        p.genera = genera;
        p.start_run();
        p.window_handle = handle();
        // The count is a running total, so the summary gets only the difference: 3 before and 5
        // after means 2 for this run. The outcome is reported as good only if the run took place
        // and was not undone.
        const long failures = rt::failure_count();
        p.EJECUTA_PROCESO();
        // What it wrote, as the command says it.
        rt::report_outcome(
            provision_summary(*p.out, GLO.TIPPRV.clip(), TOSK::MOD.ANO_A.clip(),
                              TOSK::MOD.MES_M.clip(), rt::failure_count() - failures),
            p.out->ran && !p.out->undone);
    }

    void TakeAccepted(rt::Control& c) override {
        // Brings the screen's values into the bound fields first, as the branches below read the
        // fields and not the controls.
        Update();
        const std::string& n = c.name;
        if (n == "?glo:ano_a" || n == "?CallLookup") {
            // An entry that was not accepted leaves the buttons as they were.
            if (!posting::accounting_period_entry(*this, frame.rights_sum, n == "?CallLookup"))
                return;
        } else if (n == "?glo:mes_m") {
            // The listed periods belong to the month just left, so the list is emptied and must be
            // filled again for the new one.
            GLO.QCN.free();
        } else if (n == "?LOC:BORRAR") {
            if (p.BORRAR) p.BUSCA_CBTES_BORRAR();
            // Cleared whether or not the search ran, so that the next tick starts it afresh.
            p.BORRAR = 0;
            Display();
            return;
        } else if (n == "?LOC:COMPROBANTE_FILTRO" || n == "?CallLookup:2") {
            if (!voucher_filter(n == "?CallLookup:2")) return;
        } else if (n == "?Button6") {
            p.REGISTRO_GLOBAL();
        } else if (n == "?Button5") {
            TOSK::FRMQCN();
        } else if (n == "?Button8") {
            posting::remove_selected_period(*this);
        } else if (n == "?BtnGenerar") {
            run(1);
        } else if (n == "?Button7") {
            run(0);
        } else if (n == "?Close") {
            close(rt::kRequestCompleted);
            // The window is closing, so its buttons are not worked out again.
            return;
        } else {
            // Other controls, such as the remaining check boxes, need nothing more than the Update
            // above.
            return;
        }
        buttons();
    }
};

}  // namespace

void PrvCcoSm::run_window() {
    // The window is local to this call while the context is the caller's, so the options and the
    // run's record remain after it closes.
    ProvisionWindow w(*this);
    w.Run();
}

}  // namespace DEMLA
