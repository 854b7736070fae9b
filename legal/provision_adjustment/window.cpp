// The contribution adjustment's window "Generación  Ajuste Por Centro de Costo": its frame
// (rights, secured controls, Alt+F11 and Alt+F12), the parameters read by kind, the
// distribution INI, the accounting period with its calendar look-up, the run options, the
// progress, and the run driver of "&Generación".
#include "runtime/window.h"

#include <string>
#include <vector>

#include "common/params.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/queues_params.h"
#include "data/tables/cpc.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/process_locks.h"
#include "legal/provision_adjustment/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/ini.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace TOSK {
namespace {

// Names the window, its rights and its hold on the process locks, so the three change together.
constexpr const char* kProvisionAdjustmentWindowKey = "Tosk:AjusPrvCCO";

// Outcome of the latest run. AJUSPRVCCO empties it and points the context's out at it, GENERACION
// fills it, and last_contribution_adjustment hands out a reference, so a caller reads the newest
// run.
ContributionAdjustmentRun g_last_contribution_adjustment;
const rt::KeptPerRun kept_last_contribution_adjustment(g_last_contribution_adjustment);

// Controls handed to frame.open with the window's key; a name here must match the one given to add
// in the constructor.
const std::vector<std::string> kSecured = {
    "?glo:ano_a", "?glo:mes_m",  "?CallLookup", "?LOC:IniDistribuir",
    "?LOC:DEBUG", "?BtnGenerar", "?Close"};

// One parameter as LEERVSV takes it: key, description, type and default. The key is also the index
// in opts, so opt() must be asked with the same spelling.
struct Parameter {
    const char* key;
    const char* description;
    const char* type;
    const char* def;
};

// Read in every run, then those of the kind, then the last ones.
const Parameter kAlways[] = {
    {"Mcn:DescripCta", "Tomar la Descripcion de Ctas de PUC/TGE", "Alfanumerica", "PUC"},
    {"Demla:TopePrdPrv", "TopePrd", "Alfanumerica", "N"},
    {"DEMLA:DIFEDEBUG", "Visualizar Gofi:GenPrvCco", "Numerica", ""},
    {"DEMLA:DIFEDEBUGEMP", "Visualizar Gofi:GenPrvCco Por Empleado", "Alfanumerica", ""},
    {"TOSK:PrvProcAJE", "Procese ajustes en provisiones", "Alfanumerica", "N"},
    {"Demla:CCOSTOEQV", "MANEJA CCOSTO EQUIVALENTE", "Alfanumerica", "N"},
    {"Demla:GenPrvMLQ", "Validar Mlq en Proceso de Provisiones", "Alfanumerica", "N"},
    {"Demla:GenPrvDatMLQ", "Generar datos del MLQ Proceso de Provisiones", "Alfanumerica", "N"},
    {"Demla:GenPrvPasNeg", "Genera negativos Proceso de Provisiones", "Alfanumerica", "N"},
    {"Demla:GenPrvDefLi", "Genera Definitivas con F Liquidacion", "Alfanumerica", "N"},
    {"Demla:TomarLqe", "Toma Liquidaciones Defintivas Para Provisiones/Parafiscales",
     "Alfanumerica", "S"},
    {"Demla:CntMLQNit", "Tomar Codigo del Servicio para SS", "Alfanumerica", ""},
    {"Demla:TomarAje", "Toma Ajustes Para Provisiones/Parafiscales S/N/M", "Alfanumerica", "S"},
    {"Demla:PrvFact_Pres", "Aplicar Factor Prestacional a Salario Intregral", "Alfanumerica", "N"},
    {"Demla:AplicFact",
     "Proceso a Aplicar Factor Prestacional a P-provisiones V-Parafiscales, A Ambos Blanco Ambos ",
     "Alfanumerica", "A"},
    {"Demla:PrvValPer", "Validar Periodo de Acumulacion de Liq. Defitivas A-ambos/S-Solo/N-No",
     "Alfanumerica", "A"},
    {"Demla:TipDocumPrv", "Tipo Docum Para Provisiones/Parafiscales", "Alfanumerica", "N"},
    {"Demla:PrvDefSPrdAcum", "Provisiones definitiva sin Periodos de Acum", "Alfanumerica", "N"},
    {"Demla:PrvFilNom", "Provisiones Filtre por nomina", "Alfanumerica", "S"},
    {"Demla:PrvAJEAJE", "Generar Ajustes del Periodo AJuste", "Alfanumerica", "N"},
    {"Demla:PrvMnjCCO_EQV", "Maneja CCosto_Eqv por CCU o por CCO", "Alfanumerica", "CCO"},
    {"DEMLA:limiteRetiro", "Dias Limites para Retiro para Provisiones/Parafiscales ", "Numerica",
     "90"},
};
// Read when provisions() is false. Demla:IniPRF is the location LEE_INI_DISTRIBUCION uses for this
// kind.
const Parameter kContributions[] = {
    {"Demla:ContaPRFEspecie", "Contabilizar en Parafiscales Conceptos en Especie /S/B",
     "Alfanumerica", ""},
    {"Demla:CbteCCUPRF", "Comprobante De Parafiscales del CCU ? /S/Blanco", "Alfanumerica", ""},
    {"Demla:IniPRF", "Ubicacion del Ini de Distribucion", "Alfanumerica", ".\\"},
    {"Tosk:PRFMCNRound", "Redondear Valor de Parafiscales MCN", "Alfanumerica",
     standard_parameter_value("Tosk:PRFMCNRound").c_str()},
    {"Tosk:PRFMCNRoundB", "Redondear Base  de Parafiscales MCN", "Alfanumerica",
     standard_parameter_value("Tosk:PRFMCNRoundB").c_str()},
    {"Tosk:PRFVerVaca", "Verificar Vacaciones por Parafiscales ", "Alfanumerica", "N"},
    {"Tosk:PRFIngBasico", "Paga los ingresos al Basico Parafiscales ", "Alfanumerica", "N"},
    {"Tosk:PRFRetBasico", "Paga los dias de retiro al Basico Par ", "Alfanumerica", "N"},
    {"Tosk:PRFAgrVaca", "Agrupacionn para sumar ajustes por vacaciones por Parafiscales  ",
     "Alfanumerica", ""},
    {"Tosk:PRFAgrRet", "Agrupacionn Para verificar conceptos la retiro por Parafiscales ",
     "Alfanumerica", ""},
    {"Tosk:PRFAjusVac", "Hacer el ajuste por vacaciones Parafiscales", "Alfanumerica", "N"},
    {"Tosk:PRFCtrolRet", "Control de Retirados", "Alfanumerica", "N"},
    {"Tosk:PRFSerAMA", "Servicio Autoliquidacion Parafiscales", "Alfanumerica", "RP"},
    {"Autol:CtrolRoundMin", "Control de Redondeo Minimo", "Alfanumerica", "N"},
    {"Tosk:PRFTipProc", "Tipo Proceso M-Mensual/P-Periodico", "Alfanumerica", "M"},
    {"Tosk4:Operador", "Tipo de operador", "Alfanumerica", "1"},
    {"Tosk4:ValorFijoIBC", "Valor Fijo CCF en la base para ingresos", "Numerica", "0"},
    {"Tosk:AjustMin ", "Ajustar al minimo  N-NORMAL, C-COOPERATIVA, S-SIN RED", "Alfanumerica",
     "N"},
    {"Autol:Redondeo", "DE 0.5, 5, 50, 500 POR DEBAJO", "Numerica",
     standard_parameter_value("Autol:Redondeo").c_str()},
};
// Read in place of kContributions when TIPPRV is V. Demla:IniPRV takes the part of Demla:IniPRF.
// Keys found only in the other table are not read.
const Parameter kProvisions[] = {
    {"Demla:CbteCCUPRV", "Comprobante De Provisiones del CCU ? /S/Blanco", "Alfanumerica", ""},
    {"Demla:ContaPRVEspecie", "Contabilizar en Provisiones  Conceptos en Especie /S/B",
     "Alfanumerica", ""},
    {"Demla:IniPRV", "Ubicacion del Ini de Distribucion", "Alfanumerica", ".\\"},
    {"Tosk:PRVMCNRound", "Redondear Valor de Provisiones MCN", "Alfanumerica", "N"},
    {"Tosk:PRVMCNRoundB", "Redondear Base de Provisiones MCN", "Alfanumerica", "N"},
    {"Tosk:PRVVerVaca", "Verificar Vacaciones por Provisiones ", "Alfanumerica", "N"},
    {"Tosk:PRVIngBasico", "Paga los ingresos al Basico Parafiscales ", "Alfanumerica", "N"},
    {"Tosk:PRVRetBasico", "Paga los dias de retiro al Basico Prov. ", "Alfanumerica", "N"},
    {"Tosk:PRVAgrVaca", "Agrupacionn para sumar ajustes por vacaciones por Provisiones ",
     "Alfanumerica", "CPPV"},
    {"Tosk:PRVAgrRet", "Agrupacionn Para verificar conceptos la retiro por Provisiones ",
     "Alfanumerica", ""},
    {"Tosk:PRVAjusVac", "Hacer el ajuste por vacaciones Provisiones", "Alfanumerica", "N"},
    {"Tosk:PRVCtrolRet", "Control de Retirados", "Alfanumerica", "N"},
    {"Tosk:PRVTipProc", "Tipo Proceso M-Mensual/P-Periodico", "Alfanumerica", "M"},
    {"Tosk:PRVCtrolSem", "Control semanal", "Alfanumerica", "N"},
};

// The structure text of the INI, cut to the 255 characters of its field.
std::string structure_text() {
    // The default list of fields, used when the INI gives none. The cut works on the text as a
    // whole, so a field added at the end would fall past the 255th character.
    const std::string all =
        "MLQ:AREA & MLQ:CCOSTO & MLQ:DPTO & MLQ:GRUPO & MLQ:SUBGRUPO & MLQ:SECCION & "
        "MLQ:SUC_CIA & MLQ:UBICACION & MLQ:PROYECTO & MLQ:NIVEL & MLQ:OFICIO & MLQ:Tipo & "
        "MLQ:Clase & MLQ:Rel_Sindical & MLQ:Rel_Laboral & MLQ:Clase_Emp & MLQ:TP_CONTR "
        "&MLQ:DIVISION & MLQ:SUBDIVISION";
    return all.substr(0, 255);
}

// A long of the window shown as digits (the employee counters).
rt::Binding bind_long(long& v) {
    // Keeps a reference to the counter, so the long must outlive the control; that holds because
    // AJUSPRVCCO declares the context before the window.
    return {[&v] { return std::to_string(v); },
            [&v](const std::string& s) { v = static_cast<long>(rt::to_number(s)); }};
}

// Shows and drives one AjusPrvCco, held by reference: the controls are bound straight to its
// members and to GLO and MOD, so GENERACION reads what was entered and its progress shows without
// copying.
struct AdjustmentWindow : rt::Window {
    AjusPrvCco& a;
    weplo::Frame frame;
    // Holds CPC open as long as the window exists, for the calendar look-up.
    rt::OpenedHere cpc{CPC};

    explicit AdjustmentWindow(AjusPrvCco& context)
        : rt::Window(kProvisionAdjustmentWindowKey, "Generación  Ajuste Por Centro de Costo"),
          a(context) {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:DEBUG", "Visualizar con ===> DEMLA:DIFEDEBUG").parameter = true;
        add(K::Prompt, "?Prompt:TipProcPRV",
            "Tipo de Proceso Provisiones M-Mensual/P-Periodico ===> Tosk:PRVTipProc")
            .parameter = true;
        add(K::Prompt, "?Prompt:TipProcPRF",
            "Tipo de Proceso Parafiscales M-Mensual/P-Periodico ===> Tosk:PRFTipProc")
            .parameter = true;
        add(K::Prompt, "?Prompt:Contable", "Periodo Contable:");
        auto& year = add(K::Entry, "?glo:ano_a");
        year.var = rt::bind_var(TOSK::MOD.ANO_A);
        year.picture = "@S4";
        auto& month = add(K::Entry, "?glo:mes_m");
        month.var = rt::bind_var(TOSK::MOD.MES_M);
        month.picture = "@s2";
        add(K::Button, "?CallLookup", "...");
        add(K::Check, "?LOC:CLASIFICA", "Clasificado ?").var = rt::bind_var(a.CLASIFICA);
        // Off, rows with the %PINI% account end the run with a message; on, only those rows are
        // worked.
        add(K::Check, "?LOC:DISTINI", "¿Distribuye por el archivo de configuración?").var =
            rt::bind_var(a.DISTINI);
        // The distribution's settings file on the server and the fields it breaks by: the
        // administrator's to see.
        add(K::Prompt, "?Prompt:PathIni", "Archivo de configuración de la distribución:")
            .parameter = true;
        auto& ini = add(K::Display, "?LOC:PATHINI");
        ini.var = rt::bind_var(a.PATHINI);
        ini.parameter = true;
        add(K::Prompt, "?Prompt:Distribucion", "Distribución:").parameter = true;
        auto& by = add(K::Entry, "?LOC:IniDistribuir");
        by.var = rt::bind_var(a.INIDISTRIBUIR);
        by.parameter = true;
        // Starts from the value LEE_PARAMETROS takes from DEMLA:DIFEDEBUG; ticking it changes the
        // member and not the stored parameter.
        auto& debug = add(K::Check, "?LOC:DEBUG");
        debug.var = rt::bind_var(a.DEBUG);
        debug.parameter = true;
        add(K::Display, "?GLO:DESCRIP").var = rt::bind_var(GLO.DESCRIP);
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(TOSK::MOD.NMBTRB);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Prompt, "?Prompt:Empleado", "Empleado ");
        add(K::Display, "?LOC:NEMP").var = bind_long(a.NEMP);
        add(K::Prompt, "?Prompt:De", "De ");
        add(K::Display, "?LOC:TEMP").var = bind_long(a.TEMP);
        add(K::Button, "?BtnGenerar", "&Generación");
        add(K::Button, "?Close", "Salir");
    }

    // The order matters: rights first, so a refused user reads no parameters; then the parameters,
    // because the INI path comes from one of them; then the month; and refresh last, since may_run
    // needs the month and INIDISTRIBUIR.
    bool Init() override {
        if (!frame.open(*this, "TOSK", kProvisionAdjustmentWindowKey, kSecured)) {
            // The refusal is left in out, and counted, because no run follows to report it.
            a.out->refusal = "Sin derecho a Tosk:AjusPrvCCO";
            rt::count_failure();
            return false;
        }
        caption = GLO.DSCPRV.clip();
        a.LEE_PARAMETROS();
        a.LEE_INI_DISTRIBUCION();
        // On the month the office posts next, read now.
        posting::open_on_office_month();
        refresh();
        return true;
    }

    // Called at opening and after an accepted year or look-up. The run button is hidden while
    // may_run is false, and the distribution text is for reading only.
    void refresh() {
        disable("?LOC:IniDistribuir");
        hide("?BtnGenerar", !a.may_run());
        Display();
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?glo:ano_a" || n == "?CallLookup") {
            if (!posting::accounting_period_entry(*this, frame.rights_sum, n == "?CallLookup"))
                return;
            refresh();
        } else if (n == "?BtnGenerar") {
            focus("?Close");
            // The count before the run is subtracted after it, so the summary speaks of this run's
            // failures alone.
            const long failures = rt::failure_count();
            // ran stays false when the locks are refused, and undone is set on a rollback or a
            // failed commit; the outcome counts as good only when neither happened.
            a.GENERACION();
            // What it wrote, as the command says it.
            rt::report_outcome(DEMLA::contribution_adjustment_summary(
                                   *a.out, GLO.TIPPRV.clip(), MOD.ANO_A.clip(), MOD.MES_M.clip(),
                                   rt::failure_count() - failures),
                               a.out->ran && !a.out->undone);
            Display();
        } else if (n == "?Close") {
            close(rt::kRequestCompleted);
        }
    }
};

}  // namespace

const ContributionAdjustmentRun& last_contribution_adjustment() {
    return g_last_contribution_adjustment;
}

// Uses find and not [], so asking for a key that was not read gives an empty text and adds nothing
// to opts.
std::string AjusPrvCco::opt(const char* key) const {
    auto it = opts.find(key);
    return it == opts.end() ? std::string() : it->second;
}

// Separates V from the other kinds: whatever is not V is treated as a contribution.
bool AjusPrvCco::provisions() const {
    return rt::upper(rt::clip(GLO.TIPPRV.str())) == "V";
}

void AjusPrvCco::dbg(const std::string& text) const {
    if (DEBUG) trace_line(text);
}

// Fills opts afresh for the kind in TIPPRV, then takes DEBUG and DEBUGEMP out of it for the run's
// trace.
void AjusPrvCco::LEE_PARAMETROS() {
    opts.clear();
    auto read = [this](const Parameter& p) {
        const std::uint8_t warn = std::string(p.key) == "Demla:TopePrdPrv" ? 1 : 0;
        opts[p.key] = rt::clip(LEERVSV(p.key, warn, p.description, p.type, p.def));
    };
    for (const Parameter& p : kAlways) read(p);
    if (!provisions()) {
        for (const Parameter& p : kContributions) {
            // This one is read through LEERSSV and not LEERVSV; continue keeps it from being read
            // a second time and overwritten.
            if (std::string(p.key) == "Autol:CtrolRoundMin") {
                opts[p.key] = rt::clip(LEERSSV(p.key, p.description, p.type, p.def));
                continue;
            }
            read(p);
        }
    } else {
        for (const Parameter& p : kProvisions) read(p);
    }
    // An emptied parameter falls back to RP. For provisions the key was not read, so it is set to
    // RP here too.
    if (rt::clip(opt("Tosk:PRFSerAMA")).empty()) opts["Tosk:PRFSerAMA"] = "RP";
    read({"liq:CtrolRet", "Control de Retirados sin LQE", "Alfanumerica",
          standard_parameter_value("liq:CtrolRet").c_str()});
    // Read only when liq:CtrolRet is X; otherwise opt() gives an empty text for it.
    if (rt::upper(opt("liq:CtrolRet")) == "X")
        read({"Lqe:AgrSalenAplz", "Agrupacion de conceptos para pasar cuando esten aplazados",
              "Alfanumerica", ""});
    DEBUG = static_cast<std::uint8_t>(rt::to_number(opt("DEMLA:DIFEDEBUG")) != 0);
    DEBUGEMP = opt("DEMLA:DIFEDEBUGEMP");
}

// Leaves in INIDISTRIBUIR the text of the kind's entry, PROVISIONES or PARAFISCALES, in section
// DISTRIBUCION, or the built-in structure when there is no folder or no entry.
void AjusPrvCco::LEE_INI_DISTRIBUCION() {
    bool folder_exists = false;
    PATHINI = DEMLA::provision_ini_path(opt(provisions() ? "Demla:IniPRV" : "Demla:IniPRF"),
                                        folder_exists);
    const std::string structure = rt::clip(structure_text());
    const char* entry = provisions() ? "PROVISIONES" : "PARAFISCALES";
    // Without the folder no INI is opened or written; the window still goes on with the built-in
    // structure, and the trace says so.
    if (!folder_exists) {
        INIDISTRIBUIR = structure;
        trace_line(" Carpeta del Ini de Distribucion no existe " + PATHINI +
                   " se usa la expresion por defecto");
        return;
    }
    rt::IniFile ini;
    ini.init(PATHINI);
    // The update below writes back what fetch returned, so a file without the entry gains it with
    // the default, and a value already set is kept.
    INIDISTRIBUIR = rt::clip(ini.fetch("DISTRIBUCION", entry, structure));
    // Both entries are written back at every opening.
    ini.update("DISTRIBUCION", entry, INIDISTRIBUIR);
    ini.update("DISTRIBUCION", "EstructuraPRVPRF", structure);
}

// A year and a month are needed; the distribution text only when DISTINI is on. With the month
// given and DISTINI off, the answer is true whatever INIDISTRIBUIR holds.
bool AjusPrvCco::may_run() const {
    if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank()) return false;
    return !DISTINI || !rt::clip(INIDISTRIBUIR).empty();
}

void AjusPrvCco::GENERACION() {
    *out = ContributionAdjustmentRun{};
    // The kind's accounting month held as the command holds it: never beside its posting nor
    // another adjustment of it.
    data::WriterLocks locks;
    // locks is local, so it lasts until this function returns, past the commit and the clean-up.
    // When it is not taken, the run stops before the trace heading and PROCESO, with ran false and
    // failures 1.
    if (DEMLA::take_process_locks(
            locks, kProvisionAdjustmentWindowKey,
            DEMLA::provision_locks(GLO.TIPPRV.clip(), MOD.ANO_A.clip(), MOD.MES_M.clip()),
            "PROCESO NO REALIZADO", out->refusal) != data::WriterLocks::Outcome::Taken) {
        out->failures = 1;
        return;
    }
    out->ran = true;
    // Under the web host the trace file is the whole batch's: no section of its own here.
    const bool own_trace = !is_web_host();
    if (own_trace) rt::begin_trace_section("Tosk:AjusPrvCCO", WEP.USUARIO.clip());
    trace_line(
        "Para el Proceso Tosk:AjusPrvCCO - Ajuste Contabilización de Parafiscales por "
        "Centro de Costo " +
        rt::format_date(rt::today(), "@D6.") + " " + rt::format_time(rt::clock_now(), "@T3."));
    trace_line("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " + GLO.EMPRESA.clip());
    // The classification window starts from the ranges last chosen: they are emptied only
    // when the run is not classified.
    if (!CLASIFICA) GLO.QCL.free();
    // An empty filter makes CARGA_MUA take each line of the period with an entry and a retirement,
    // and lets the delete cover a row's whole adjustment without joining EMP.
    GLO.ORDEN = "";
    GLO.FILTRADO = "";
    if (CLASIFICA) {
        if (!PEKA::WINCLA()) {
            rt::notice("Proceso Cancelado en Clasificacion", "Proceso No realizado",
                       rt::Icon::Hand);
            out->checks.push_back("Proceso Cancelado en Clasificacion");
            out->reasons.push_back("Se canceló la clasificación: no se ajustó nada");
            return;
        }
        // The ranges chosen become the filter, each bound a literal.
        std::string filter;
        // Ranges are joined with AND, so an employee must meet each one: two ranges R1 and R2 give
        // R1 AND R2. An empty range text is skipped so that no stray AND remains. The same filter
        // later limits the loading, the question and the delete.
        for (const QclEntry& q : GLO.QCL.entries()) {
            const std::string r =
                DEMLA::provision_range_filter(q.CLASIFICA.clip(), q.DESDE.clip(), q.HASTA.clip());
            if (!r.empty()) filter += (filter.empty() ? "" : " AND ") + r;
        }
        GLO.FILTRADO = filter;
    }
    // Measured after the heading lines, so these alone do not count as growth.
    const long size = rt::trace_file_size();
    const long failures_before = rt::failure_count();
    PROCESO();
    // Replaces what PROCESO added to failures with the rise in the runtime's count, which
    // PROCESO's transaction errors raise as well.
    out->failures = rt::failure_count() - failures_before;
    GLO.TREG = 0;
    TOSK::MOD.NMBTRB = "Fin proceso";
    // The queues and the shared filter, order and ranges are emptied, so the next use of GLO does
    // not inherit this selection.
    QPPR.clear();
    QCADL.clear();
    QOGR.clear();
    QMUA.clear();
    QEMP.clear();
    GLO.QCL.free();
    GLO.ORDEN = "";
    GLO.FILTRADO = "";
    if (own_trace) posting::open_trace_if_grown(DEBUG ? -1 : size);
}

void AJUSPRVCCO() {
    g_last_contribution_adjustment = ContributionAdjustmentRun{};
    AjusPrvCco a;
    // out must be set before the window runs, because Init writes the refusal through it.
    a.out = &g_last_contribution_adjustment;
    AdjustmentWindow w(a);
    w.Run();
}

}  // namespace TOSK
