// The export window on the window layer: its controls bound to the module's variables, the
// opening (rights, settings, field rules, parameter list, secured controls), the handlers of
// its fields and buttons with their look-ups, and the closing, which removes nothing.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/structure.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/fpf.h"
#include "data/tables/nom.h"
#include "data/tables/plt.h"
#include "data/weplo.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/posting/window_parts.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace DEMLA {

namespace {

// Puts one WinPlanoMcn on screen and turns what is typed or pressed into changes of its members
// and of TOSK::MOD. run_export_screen builds the window and runs it; Init prepares the shared
// state, TakeAccepted picks the handler by control name, and Kill detaches the window again. A
// handler that accepts its value either finishes by itself or falls through to
// refresh_and_recompute(), while a rejected value puts the focus back on its field and stops
// there. Look-ups pass the chosen record through the global table buffers, so each buffer has to
// be read before another look-up reuses it.
constexpr const char* kWindowScreenKey = "Demla:WinPlanoMCN";

// Handed to frame.open() in Init. The names must match those given to add() in the constructor,
// letter for letter.
const std::vector<std::string> kWindowScreenSecured = {
    "?glo:ano_a",      "?glo:mes_m",       "?CallLookup",    "?Button12:3",    "?Button12:2",
    "?Button12",       "?glo:cbante",      "?glo:desde",     "?Button7",       "?glo:hasta",
    "?Button8",        "?glo:comprobante", "?CallLookup:5",  "?GLO:COMPROB_H", "?CallLookup:4",
    "?glo:diafiltro",  "?glo:diafiltroH",  "?GLO:Archivo",   "?CallLookup:3",  "?GLO:OUPUT",
    "?GLO:TASA_CIERR", "?GLO:TASA_PROM",   "?GLO:DESC_EXP",  "?LOC:FORMAPAGO", "?CallLookup:2",
    "?GLO:F_CIERRECT", "?Button14",        "?GLOA:Lote1",    "?GLOA:Lote2",    "?glo:filtro",
    "?GLO:ORDEN",      "?GLO:RPMTO",       "?GLO:CAMPO_P_1", "?OkButton",      "?Cancel",
    "?Button10",       "?Button11"};

// The structure behind a range kind; blank for the payroll classes and for no range.
std::string structure_of(const std::string& kind, int native) {
    // The drop list holds mixed-case captions, so the comparison is made in capitals: "Centro
    // Costo" becomes "CENTRO COSTO" and gives "Ccosto". "Nomina" and "Periodo Contable" match no
    // line and give an empty string, which bound() takes as no structure to check.
    const std::string k = rt::upper(rt::clip(kind));
    if (k == "AREA") return "Area";
    if (k == "UBICACION") return "Ubicacion";
    if (k == "GRUPO") return "Grupo";
    if (k == "SUBGRUPO") return "Subgrupo";
    if (k == "DEPARTAMENTO") return "Depto";
    if (k == "CENTRO COSTO") return "Ccosto";
    if (k == "NIVEL") return "Nivel";
    // The one kind whose structure depends on the native export kind: with 5 the bounds are looked
    // up as "Proyecto", with any other number as "Producto".
    if (k == "PRODUCTO") return native == 5 ? "Proyecto" : "Producto";
    if (k == "DIVISION") return "Division";
    return {};
}

// The window keeps a reference to the WinPlanoMcn that runs it, and that object points back
// through w.view from Init until Kill. The caller's object must therefore outlive the window, and
// code reached through w.view may count on it only between those two calls.
struct ExportWindow : rt::Window {
    WinPlanoMcn& w;
    weplo::Frame frame;
    // Taken from the global request at the start of Init, since that global is zeroed a few lines
    // later. lookup() and typed_lookup() pass it on with each call.
    bool view_request = false;
    // Names of the controls found hidden right after frame.open(). keep_secured() hides them again
    // after each step that may show controls.
    std::vector<std::string> secured_hidden;
    rt::OpenedHere cpc{CPC}, cbt{CBT}, plt{PLT}, fpf{FPF}, nom{NOM}, dts{DTS}, dtx{DTX}, dtr{DTR};

    explicit ExportWindow(WinPlanoMcn& window)
        : rt::Window(kWindowScreenKey, "Exportación Distribución Contable"), w(window) {
        using K = rt::ControlKind;
        // Adds a field and, when a caption is given, its prompt in front of it. The prompt's name
        // is the field's name without its first five characters, the length of "?glo:", so
        // "?glo:filtro" gets "?Prompt:filtro" with its case kept. Fields called without a caption
        // have their prompt added separately under a name of its own.
        auto entry = [&](const char* name, rt::Binding b, const char* picture,
                         const char* prompt = nullptr) -> rt::Control& {
            if (prompt != nullptr) add(K::Prompt, std::string("?Prompt:") + (name + 5), prompt);
            auto& c = add(K::Entry, name);
            c.var = std::move(b);
            c.picture = picture;
            return c;
        };
        entry("?glo:ano_a", rt::bind_var(TOSK::MOD.ANO_A), "@s4", "Periodo Contable :");
        entry("?glo:mes_m", rt::bind_var(TOSK::MOD.MES_M), "@s2");
        add(K::Button, "?CallLookup", "...");
        add(K::Check, "?GLO:NOMINA", "Exportación Por Nómina ?").var =
            rt::bind_var(TOSK::MOD.NOMINA);
        add(K::Prompt, "?Prompt:CBANTE", "Comprobante:");
        entry("?glo:cbante", rt::bind_var(TOSK::MOD.CBANTE), "@s20");
        add(K::Prompt, "?Prompt:EXPORTAR", "Exportar Por:");
        auto& kind = add(K::DropList, "?LOC:EXPORTAR");
        kind.var = rt::bind_var(w.EXPORTAR);
        // Caption and stored value are the same text, so w.EXPORTAR holds these very words. Init,
        // bound() and structure_of() compare or set them by spelling, which makes a changed
        // caption a change of behaviour.
        for (const char* k : {"Periodo Contable", "Area", "Departamento", "Centro Costo",
                              "Ubicacion", "Grupo", "Subgrupo", "Nomina", "Division"})
            kind.choices.emplace_back(k, k);
        add(K::Prompt, "?Prompt:DESDE", "Desde:");
        entry("?glo:desde", rt::bind_var(TOSK::MOD.DESDE), "@s20");
        add(K::Button, "?Button7", "...");
        add(K::Prompt, "?Prompt:HASTA", "Hasta:");
        entry("?glo:hasta", rt::bind_var(TOSK::MOD.HASTA), "@s20");
        add(K::Button, "?Button8", "...");
        add(K::Prompt, "?Prompt:COMPROBANTE", "Comprobante Filtro:");
        entry("?glo:comprobante", rt::bind_var(TOSK::MOD.COMPROBANTE), "@s20");
        add(K::Button, "?CallLookup:5", "...");
        add(K::Prompt, "?Prompt:COMPROB_H", "Comprobante Hasta:");
        entry("?GLO:COMPROB_H", rt::bind_var(TOSK::MOD.COMPROB_H), "@s20");
        add(K::Button, "?CallLookup:4", "...");
        add(K::Prompt, "?Prompt:DIAFILTRO", "Día Filtro:");
        entry("?glo:diafiltro", rt::bind_var(TOSK::MOD.DIAFILTRO), "@n02");
        entry("?glo:diafiltroH", rt::bind_var(TOSK::MOD.DIAFILTROH), "@N02");
        add(K::Prompt, "?Prompt:Archivo", "Política de Exportación:");
        entry("?GLO:Archivo", rt::bind_var(TOSK::MOD.ARCHIVO), "@s8");
        add(K::Button, "?CallLookup:3", "...");
        entry("?GLO:OUPUT", rt::bind_var(TOSK::MOD.OUPUT), "@s50", "Archivo Plano :");
        entry("?GLO:TASA_CIERR", rt::bind_var(TOSK::MOD.TASA_CIERR), "@n10.2", "Tasa Cierre :");
        entry("?GLO:TASA_PROM", rt::bind_var(TOSK::MOD.TASA_PROM), "@n10.2", "Tasa Promedio :");
        entry("?GLO:DESC_EXP", rt::bind_var(TOSK::MOD.DESC_EXP), "@s20", "Descripción :");
        add(K::Prompt, "?Prompt:FORMAPAGO", "Forma de Pago:");
        entry("?LOC:FORMAPAGO", rt::bind_var(w.FORMAPAGO), "@s16");
        add(K::Button, "?CallLookup:2", "...");
        add(K::Prompt, "?Prompt:F_CIERRECT", "Fecha Cierre:");
        entry("?GLO:F_CIERRECT", rt::bind_var(TOSK::MOD.F_CIERRECT), "@d6.");
        add(K::Button, "?Button14", "...");
        add(K::Prompt, "?Group:Lotes", "Lotes");
        entry("?GLOA:Lote1", rt::bind_var(TOSK::MOD.LOTE1), "@s15", "Financiero :");
        entry("?GLOA:Lote2", rt::bind_var(TOSK::MOD.LOTE2), "@s15", "Cuentas por pagar :");
        auto& separate = add(K::Check, "?GLO:VSVPORNOM", "Separar Por Nómina?");
        separate.var = rt::bind_var(TOSK::MOD.VSVPORNOM);
        // The bound variable holds a letter, so the check box is told to write "S" or "N". The
        // ?GLO:NOMINA box has no such setting, and its handler compares the variable with 1.
        separate.on_value = "S";
        separate.off_value = "N";
        add(K::Prompt, "?Prompt:BORRA", "Borrar Archivo Texto Anterior:");
        auto& erase = add(K::DropList, "?GLO:BORRA");
        erase.var = rt::bind_var(TOSK::MOD.BORRA);
        erase.choices = {{"N", "N"}, {"S", "S"}};
        // The statement's filter, order and breaks the window builds, and its trace switch's
        // key: the administrator's to see.
        entry("?glo:filtro", rt::bind_var(TOSK::MOD.FILTRO), "@s255", "Filtro :");
        entry("?GLO:ORDEN", rt::bind_var(TOSK::MOD.ORDEN), "@s255", "Orden :");
        entry("?GLO:RPMTO", rt::bind_var(TOSK::MOD.RPMTO), "@s255", "Rompimiento :");
        add(K::Prompt, "?Prompt:Visualizar", "Visualizar ==>  Demla:ExpMCN");
        // The prompts named here are the ones entry() derived from the field names. control() is
        // dereferenced without a test, so each name must belong to a control already added above;
        // a renamed field needs its prompt's name changed here too.
        for (const char* name : {"?glo:filtro", "?Prompt:filtro", "?GLO:ORDEN", "?Prompt:ORDEN",
                                 "?GLO:RPMTO", "?Prompt:RPMTO", "?Prompt:Visualizar"})
            control(name)->parameter = true;
        // native_text is declared further down but already constructed, because members are
        // initialised before the constructor body runs. It is a text copy of w.NATIVA and goes
        // stale until Init or refresh_and_recompute() writes it again.
        add(K::Display, "?LOC:NATIVA", "Exportación Nativa:").var = rt::bind_var(native_text);
        add(K::Display, "?LOC:MOTOR", "Motor:").var = rt::bind_var(w.MOTOR);
        add(K::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Display, "?GLO:FILE").var = rt::bind_var(TOSK::MOD.FILE);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Periodos", "Periodos").parent = "?Sheet1";
        posting::add_period_list(*this, "?Tab:Periodos");
        add(K::Button, "?Button12", "Registro Global").parent = "?Tab:Periodos";
        add(K::Button, "?Button12:2", "Registrar Nómina").parent = "?Tab:Periodos";
        add(K::Button, "?Button12:3", "Borrar Nómina").parent = "?Tab:Periodos";
        add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
        posting::add_parameter_list(*this, w.QVSV_rows, "?Tab:Variables");
        add(K::Tab, "?Tab:Campos", "Campos de Pantalla").parent = "?Sheet1";
        auto& field = entry("?GLO:CAMPO_P_1", rt::bind_var(TOSK::MOD.CAMPO_PANTALLA), "@s20");
        field.parent = "?Tab:Campos";
        add(K::Button, "?OkButton", "Generar");
        add(K::Button, "?Button10", "Consultar");
        add(K::Button, "?Button11", "Extraer");
        add(K::Button, "?Cancel", "Salir");
    }

    std::string native_text;

    bool Init() override {
        view_request = rt::global_request() == rt::kViewRecord;
        if (!frame.open(*this, "TOSK", kWindowScreenKey, kWindowScreenSecured)) {
            window_outcome_refused();
            return false;
        }
        // This snapshot has to come before field_rules() and REFRESCA_VENTANA(). Taken later, it
        // would also record controls hidden only for the current settings, and keep_secured()
        // would then hold them hidden for as long as the window is open.
        for (const rt::Control& c : controls()) {
            if (c.hidden) secured_hidden.push_back(c.name);
        }
        // Cleared once the request has been read, so that neither the caller's request nor an old
        // response is taken for that of a window opened from here.
        rt::global_request() = 0;
        rt::global_response() = 0;
        w.view = this;
        TOSK::MOD.RPMTO = "";
        TOSK::MOD.ORDEN = "";
        // On the month last posted, whose export comes next, read now.
        posting::open_on_last_posted_month();
        GLO.TIPO_NOM = "";
        GLO.CLASE_NOM = "";
        GLO.ANO = "";
        GLO.MES = "";
        GLO.PRD = "";
        // Set before PARAMETROS_INICIALES() and the steps after it, so they all start from an
        // export by accounting period, which needs no range bounds from structure_of().
        w.EXPORTAR = "Periodo Contable";
        w.PARAMETROS_INICIALES();
        TOSK::MOD.NOMINA = 0;
        // These copies follow PARAMETROS_INICIALES(), so the fields start with whatever w holds
        // after it. Moved above the call, they would show the values from before.
        TOSK::MOD.CBANTE = rt::clip(w.Comprobante);
        TOSK::MOD.COMPROBANTE = rt::clip(w.ExpCbanteFil);
        // Each opening starts again at "S", even if "N" was chosen the time before.
        TOSK::MOD.BORRA = "S";
        w.field_rules();
        O_LLENACOLAVSV(WEP.PROCESO.str());
        w.LLENAR_QVSV();
        // The policy rows are emptied before CARGA_POLITICA() runs, so none from an earlier
        // opening are left when it starts.
        TOSK::MOD.QPLT.free();
        w.ARMA_FILTRO();
        w.CARGA_POLITICA();
        w.REFRESCA_VENTANA();
        // Kill frees this queue too, so its rows do not pass from one opening to the next.
        GLO.QCN.free();
        keep_secured();
        native_text = std::to_string(w.NATIVA);
        Display();
        return true;
    }

    void window_outcome_refused();

    // A control the person's group may not see stays hidden whatever the window shows.
    void keep_secured() {
        for (const std::string& n : secured_hidden) hide(n);
    }

    // A numbered look-up: nothing from a window opened to view.
    bool lookup(const char* key) {
        GLO.TIPOPLT = "Exportacion";
        // True only when the browse ended with a choice; the chosen record is then in the table's
        // buffer, where the caller reads it. The caller loads the buffer's key fields beforehand.
        return rt::run_with_request(frame.rights_sum, view_request, rt::kSelectRecord,
                                    [key] { run_outside_lookup(key); }) == rt::kRequestCompleted;
    }
    bool typed_lookup(rt::Table& t, const rt::Key& k, const char* key) {
        GLO.TIPOPLT = "Exportacion";
        // The caller fills the fields of key k in t first and, on true, reads the accepted code
        // back from t, since it may come from a choice in the browse and differ from what was
        // typed.
        const bool found = rt::entry_lookup(t, k, frame.rights_sum, view_request,
                                            [key] { run_outside_lookup(key); });
        // A read that finds nothing leaves an error set. It is cleared here, as the answer is
        // already in found and later steps should not meet it.
        rt::clear_error();
        return found;
    }

    void refresh_and_recompute() {
        Display();
        // REFRESCA_VENTANA() may show controls and change w.NATIVA, so keep_secured() and the new
        // native_text follow it. The last Display() is what brings both to the screen.
        w.REFRESCA_VENTANA();
        keep_secured();
        native_text = std::to_string(w.NATIVA);
        Display();
    }

    bool accounting_period(bool button) {
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        // A blank year typed in the field is accepted as it stands, without a look-up and without
        // touching the month.
        if (!button && TOSK::MOD.ANO_A.blank()) return true;
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        if (button) {
            if (lookup("FRN2:BRWCPC")) TOSK::MOD.ANO_A = CPC.ANO.clip();
        } else {
            CPC.MES = TOSK::MOD.MES_M.clip();
            // A typed period must exist for the user's company as year and month together. With
            // 2024 and month 13 and no such row, the browse opens; choosing 2024 and 12 writes
            // both fields, while leaving it without a choice returns the focus to the year and the
            // caller skips its recompute step.
            if (!CPC.get(CPC.CPCLLAVE)) {
                rt::clear_error();
                if (!lookup("FRN2:BRWCPC")) {
                    focus("?glo:ano_a");
                    return false;
                }
                TOSK::MOD.ANO_A = CPC.ANO.clip();
            }
        }
        TOSK::MOD.MES_M = CPC.MES.clip();
        return true;
    }

    bool voucher(bool button, bool upper) {
        const char* field = upper ? "?GLO:COMPROB_H" : "?glo:comprobante";
        // One routine serves both voucher fields, and this picks the variable to write. It is
        // called only after a successful look-up, so leaving the browse without a choice keeps the
        // old voucher.
        auto set = [upper](const std::string& v) {
            if (upper) {
                TOSK::MOD.COMPROB_H = v;
            } else {
                TOSK::MOD.COMPROBANTE = v;
            }
        };
        const std::string current =
            upper ? TOSK::MOD.COMPROB_H.clip() : TOSK::MOD.COMPROBANTE.clip();
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = current;
        if (button) {
            if (lookup("XOBEC:BRWCBT")) set(CBT.COMPROBANTE.clip());
            return true;
        }
        const rt::Control* c = control(field);
        // Blank means no voucher filter and passes, unless the control is marked required at this
        // moment; then the blank goes through the look-up like any other code.
        if (current.empty() && (c == nullptr || !c->required)) return true;
        if (!typed_lookup(CBT, *CBT.CBTLLAVE, "XOBEC:BRWCBT")) {
            focus(field);
            return false;
        }
        set(CBT.COMPROBANTE.clip());
        return true;
    }

    bool policy(bool button) {
        PLT.clear();
        PLT.POLITICA = TOSK::MOD.ARCHIVO.clip();
        if (button) {
            // Leaving the browse without a choice keeps the current policy, which is still loaded
            // and checked again below.
            if (lookup("KRIPO:BRWPLT")) TOSK::MOD.ARCHIVO = PLT.POLITICA.clip();
        } else if (!TOSK::MOD.ARCHIVO.blank()) {
            if (!typed_lookup(PLT, *PLT.PLTLLAVE, "KRIPO:BRWPLT")) {
                focus("?GLO:Archivo");
                return false;
            }
            TOSK::MOD.ARCHIVO = PLT.POLITICA.clip();
        } else {
            return true;
        }
        Display();
        // The policy is loaded first and checked next; a non-zero errorplt after
        // VER_MULTIMPLES_PLT() rejects it. The false result makes TakeAccepted stop before the
        // shared recompute step. A blank typed policy has returned true above and never gets here.
        w.CARGA_POLITICA();
        w.VER_MULTIMPLES_PLT();
        if (w.errorplt != 0) {
            focus("?GLO:Archivo");
            return false;
        }
        return true;
    }

    bool payment_form(bool button) {
        FPF.clear();
        FPF.FORMAPAGO = rt::clip(w.FORMAPAGO);
        if (button) {
            if (lookup("XOBE2:BRWFPF_G")) w.FORMAPAGO = FPF.FORMAPAGO.clip();
        }
        if (!rt::clip(w.FORMAPAGO).empty()) TOSK::MOD.FORMAPAGO = rt::clip(w.FORMAPAGO);
        // Done here on each acceptance, because the handler of this field ends with a plain
        // Display() and does not go through refresh_and_recompute().
        w.ARMA_FILTRO();
        if (button || rt::clip(w.FORMAPAGO).empty()) return true;
        if (!typed_lookup(FPF, *FPF.FPFLLAVE, "XOBE2:BRWFPF_G")) {
            focus("?LOC:FORMAPAGO");
            return false;
        }
        w.FORMAPAGO = FPF.FORMAPAGO.clip();
        return true;
    }

    // A range bound typed or chosen: a payroll class, or a structure's value.
    bool bound(bool from, bool button) {
        auto& value = from ? TOSK::MOD.DESDE : TOSK::MOD.HASTA;
        const char* field = from ? "?glo:desde" : "?glo:hasta";
        const bool payroll = rt::upper(rt::clip(w.EXPORTAR)) == "NOMINA";
        const std::string structure = structure_of(w.EXPORTAR, w.NATIVA);
        // A blank bound is accepted, and so is any text when the kind is neither payroll nor a
        // structure, as with "Periodo Contable". The button goes on even with a blank field, since
        // it is there to choose a value.
        if (!button && value.blank()) {
            // nothing to check
        } else if (payroll) {
            bool chosen = false;
            if (!button) {
                NOM.clear();
                // A payroll bound is the type in positions 1 and 2 followed by the class in 3 and
                // 4: "0102" is looked up as type "01" and class "02". A choice in the browse is
                // joined back in the same order.
                NOM.TIPO_NOM = rt::sub(value.str(), 1, 2);
                NOM.CLASE_NOM = rt::sub(value.str(), 3, 2);
                chosen = NOM.get(NOM.NOMLLAVE);
                rt::clear_error();
            }
            // Reached with chosen false both for the button and for a typed value that was not
            // found. Only the typed case is rejected when the browse ends without a choice; after
            // the button the old bound stays and the method goes on.
            if (!chosen) {
                rt::global_request() = rt::kSelectRecord;
                if (run_outside_lookup("NOM:SLCNOM") == rt::kRequestCompleted) {
                    value = NOM.TIPO_NOM.clip() + NOM.CLASE_NOM.clip();
                } else if (!button) {
                    focus(field);
                    return false;
                }
            }
        } else if (!structure.empty()) {
            std::string v = value.clip();
            if (button) GLO.INDICE = structure;
            if (!structure_value(structure, v, button)) {
                if (!button) {
                    focus(field);
                    return false;
                }
            } else {
                value = v;
            }
        }
        // An empty upper bound takes the lower one, which makes a range of one value: Desde "100"
        // alone becomes 100 to 100. An upper bound already present is left alone.
        if (from && TOSK::MOD.HASTA.blank()) TOSK::MOD.HASTA = TOSK::MOD.DESDE.clip();
        return true;
    }

    // VALIDA_RANGO (typed) and BUSCA_RANGO (button): the value of the structure, per
    // company in DTX or in DTS, found directly or chosen in its browse.
    bool structure_value(const std::string& structure, std::string& value, bool browse) {
        // VERDTR() must run before DTR.IND_CIA is read, as the flag belongs to the structure just
        // looked up. Without a name the flag is ignored and DTS is used.
        const std::string name = rt::clip(VERDTR(structure, 0));
        const bool per_company = !name.empty() && DTR.IND_CIA != 0;
        if (per_company) {
            DTX.clear();
            DTX.COMPANIA = GLO.CIAUSR.clip();
            DTX.INDICE = name;
            DTX.CODIGO = value;
        } else {
            DTS.clear();
            DTS.INDICE = name;
            DTS.CODIGO = value;
        }
        // A typed code found by its key is accepted unchanged. A miss falls through to the browse,
        // so a browse can open even when the argument browse is false; value changes only if a
        // record is chosen there.
        if (!browse) {
            const bool found = per_company ? DTX.get(DTX.DTXLLAVE) : DTS.get(DTS.DTSLLAVE);
            rt::clear_error();
            if (found) return true;
        }
        rt::global_request() = rt::kSelectRecord;
        const int answer = run_outside_lookup(per_company ? "XOBE0:BRWDTX" : "XOBE0:BRWDTS");
        if (answer != rt::kRequestCompleted) return false;
        value = per_company ? DTX.CODIGO.clip() : DTS.CODIGO.clip();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        // Brings the screen's contents into the bound variables first, since the handlers below
        // read those variables and not the controls.
        Update();
        const std::string& n = c.name;
        if (n == "?glo:ano_a" || n == "?CallLookup") {
            if (!accounting_period(n == "?CallLookup")) return;
        } else if (n == "?GLO:NOMINA") {
            // The periods tab is usable only while the box holds 1. Init sets the variable to 0,
            // so an export by payroll has to be switched on at each opening.
            disable("?Tab:Periodos", TOSK::MOD.NOMINA != 1);
        } else if (n == "?Button12:3") {
            // With the period gone, the window state, readiness and filter are worked out again in
            // that order. keep_secured() comes after them and before the final Display(), so that
            // nothing they showed stays visible.
            posting::remove_selected_period(*this);
            w.REFRESCA_VENTANA();
            w.VERIFICA_LISTO();
            w.ARMA_FILTRO();
            keep_secured();
            Display();
            return;
        } else if (n == "?Button12:2" || n == "?Button12") {
            if (n == "?Button12:2") {
                TOSK::FRMQCN();
            } else {
                w.CARGA_PERIODOS();
            }
            Display();
            w.VERIFICA_LISTO();
            w.ARMA_FILTRO();
            keep_secured();
            Display();
            return;
        } else if (n == "?LOC:EXPORTAR" || n == "?glo:diafiltro") {
            // the recompute step below
        } else if (n == "?glo:desde" || n == "?Button7" || n == "?glo:hasta" || n == "?Button8") {
            if (!bound(n == "?glo:desde" || n == "?Button7", n == "?Button7" || n == "?Button8"))
                return;
        } else if (n == "?glo:comprobante" || n == "?CallLookup:5") {
            if (!voucher(n == "?CallLookup:5", false)) return;
            Display();
            // Read again once the voucher is accepted and before the shared step below, which
            // copies w.NATIVA into native_text.
            w.read_native_kind();
        } else if (n == "?GLO:COMPROB_H" || n == "?CallLookup:4") {
            // The result is not needed: accepted or not, this field only redraws the window and
            // skips the recompute step.
            voucher(n == "?CallLookup:4", true);
            Display();
            return;
        } else if (n == "?GLO:Archivo" || n == "?CallLookup:3") {
            if (!policy(n == "?CallLookup:3")) return;
        } else if (n == "?LOC:FORMAPAGO" || n == "?CallLookup:2") {
            payment_form(n == "?CallLookup:2");
            Display();
            return;
        } else if (n == "?Button14") {
            TOSK::MOD.F_CIERRECT = O_CALENDAR(TOSK::MOD.F_CIERRECT);
            Display();
            return;
        } else if (n == "?GLO:VSVPORNOM") {
            // The module's own copy follows the check box here.
            w.VsvPorNom = TOSK::MOD.VSVPORNOM.str();
            return;
        } else if (n == "?OkButton" && !w.ready()) {
            rt::notice(
                "Indique el periodo contable y la política de exportación (y, según lo que "
                "exporte, los límites Desde y Hasta o los periodos de nómina) antes de Generar",
                "Exportación Distribución Contable", rt::Icon::Exclamation);
            Display();
            return;
        } else if (n == "?OkButton") {
            // The Timer event posted here is handled by TakeWindowEvent, which stops the timer and
            // redraws.
            set_timer(0);
            rt::Event timer;
            timer.kind = rt::Event::Timer;
            post(timer);
            // In the kinds whose tables the other system reads, what is left of this
            // batch goes first; a batch already exported is never touched here.
            if (w.NATIVA == 2 || w.NATIVA == 3) {
                // The answer comes back in w.EXISTEEXP, so it has to be asked afresh just before
                // the test: an old 0 would let BORRAR_MCPMCH() run on a batch exported since. Both
                // steps come before EJECUTAR(), or the removal would fall on the rows it had just
                // written.
                w.EXISTE_EXPORTACION();
                if (w.EXISTEEXP == 0) w.BORRAR_MCPMCH();
            }
            w.EJECUTAR();
            keep_secured();
            Display();
            return;
        } else if (n == "?Button10") {
            TOSK::SLCCONTABILIZA();
            Display();
            return;
        } else if (n == "?Button11") {
            // The button with the caption "Extraer" runs the module's removal of an export.
            // keep_secured() follows in case that shows controls again.
            w.BORRAR_EXPORTACION();
            keep_secured();
            Display();
            return;
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        } else {
            // Controls without a branch, such as ?glo:mes_m, ?glo:diafiltroH and ?GLO:BORRA, have
            // had their value stored by Update() and cause no recomputation.
            return;
        }
        // Reached by the year, payroll box, range kind and bounds, first day filter, lower voucher
        // and policy, once their value has been accepted.
        refresh_and_recompute();
    }

    void TakeWindowEvent(const rt::Event& e) override {
        if (e.kind == rt::Event::Timer) {
            set_timer(0);
            Display();
        }
    }

    void Kill() override {
        // Closing removes nothing: the native tables also hold other documents' vouchers.
        GLO.QCN.free();
        // The window is a local object of run_export_screen, so a pointer kept after this would
        // refer to a destroyed window.
        w.view = nullptr;
    }
};

}  // namespace

// Declared outside the unnamed namespace so that it names the function shared with other sources;
// inside, it would be a separate function local to this one.
WindowOutcome& window_outcome();

// Called from Init when frame.open() refuses. The text becomes "Sin derecho a Demla:WinPlanoMCN",
// and its presence is what run_export_screen tests to tell a refusal from a normal run.
void ExportWindow::window_outcome_refused() {
    window_outcome().refusal = std::string("Sin derecho a ") + kWindowScreenKey;
}

void run_export_screen(WinPlanoMcn& w) {
    ExportWindow window(w);
    window_outcome().opened = false;
    const int answer = window.Run();
    // refusal is not emptied here, so it must be empty when the run starts for opened to become
    // true.
    if (window_outcome().refusal.empty()) window_outcome().opened = true;
    // Written after Run(), because Init zeroes the global response and windows opened from this
    // one may leave their own answer in it.
    rt::global_response() = answer;
}

}  // namespace DEMLA
