// The module's option tree: the nodes admitted by the parameters, the control security and
// the rights; a chosen leaf starts its option on a thread of its own; the search over the
// captions; the window "Informes Legales" over it.
#include "legal/frame/menu.h"

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/weplo.h"
#include "legal/adjustments/contaje.h"
#include "legal/authorisation/authorisation.h"
#include "legal/export/tab_separated.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/frame/outside.h"
#include "legal/payments/contchq.h"
#include "legal/provision_adjustment/ajusprvcco.h"
#include "legal/provisions/prvcco.h"
#include "legal/reversal/contrev.h"
#include "legal/review/windows.h"
#include "legal/runner/winejecdll.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/cierreecse.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSKM {

namespace {

// Menu::open turns kNodes into the rows of QPRC, dropping those that settings, control security or
// rights refuse, and the window Tosk001 shows the rows and hands its events back to Menu. choose
// looks a row's key up in options(), sets the globals the option needs and starts a thread through
// start(). Row numbers count from 1, with 0 for none, and a closed folder is stored as a negative
// level. Menu does not touch the window: it queues notifications and keeps a hidden flag, which
// sync() passes on, so a handler that changes either must reach sync().
constexpr const char* kKey = "Toskm:TreeApp";
constexpr long kStack = 25000;

// Guards g_starts while a start is added or the list is emptied.
std::mutex g_starts_mutex;
std::vector<MenuStart> g_starts;

// The hierarchy is implied by order and level: a row belongs to the nearest row above it with a
// smaller level. A row moved in the table therefore changes folder without any other edit.
struct Node {
    int level;
    const char* caption;
    const char* key;
    char admission;          // 'T' the root, 'S' control security, 'R' the procedure right
    const char* shown_when;  // the parameter that adds it, or ""
};

// The tree in display order; rows from "Ayuda" on are the help nodes.
const Node kNodes[] = {
    {1, "Informes Legales", "Informes Legales", 'T', ""},
    {2, "Certificado de Ingresos y Retenciones", "?InformesLegalesCertificadodeIngresosy", 'S', ""},
    {3, "Definición de Certificados", "Frn2:BrwLGJ", 'S', ""},
    {3, "Emisión de Certificados", "LOKA020", 'S', ""},
    {3, "Definición de Informe Columnario", "Frn2:BrwLGJ", 'S', ""},
    {3, "Relación de Pagos Laborales", "LGJ017f", 'S', ""},
    {2, "Información Tributaria", "?InformesLegalesInformacinTributaria", 'S', ""},
    {3, "Definicion  de Registros", "Demla:WinPTIPTM", 'S', ""},
    {3, "Generación de Movimiento", "Demla:WinGenPTM", 'S', ""},
    {3, "Informe para Revisión", "ITR013F", 'S', ""},
    {3, "Creación Medio Magnético", "ITR014F", 'S', ""},
    {2, "Parafiscales", "?InformesLegalesParafiscales", 'S', ""},
    {3, "Configuración", "Demla:BrwPPRp", 'S', ""},
    {3, "Generación  Ajuste Por Centro de Costo", "Tosk:AjusPrvCCO", 'S', ""},
    {3, "Informe Columnario de Parafiscales", "Tosk2:PrvCCO", 'S', "GOSSA"},
    {2, "Proceso Integrado de Liquidacion de Aportes (PILA)", "Toskm:PILA", 'S', ""},
    {3, "Generacion", "Tosk5:WinSOI", 'S', ""},
    {3, "Configuración", "Tosk5:Configuración", 'S', ""},
    {4, "Tabla de Redondeos", "Hobra:BrwESSO", 'S', ""},
    {2, "Provisiones", "?InformesLegalesProvisiones", 'S', ""},
    {3, "Por Concepto", "?InformesLegalesParafiscalesPorConcepto", 'S', ""},
    {4, "Configuración", "Demla:BrwPPRvc", 'S', ""},
    {4, "Generación", "Demla:PrvCPT", 'S', ""},
    {3, "Por Centro de Costo", "?InformesLegalesProvisionesPorCentrodeCosto", 'S', ""},
    {4, "Configuración", "Demla:BrwPPRv", 'S', ""},
    {4, "Generación", "Demla:PrvCCOv", 'S', ""},
    {3, "Definición de Archivo Contable", "Kripo:BrwPLTexp", 'S', ""},
    {2, "Contabilización de Liquidaciones", "?InformesLegalesContabilizacin", 'S', ""},
    {3, "de Nómina Periódica", "Demla:WicContMLQ", 'R', ""},
    {3, "de Liquidaciones Definitivas", "Demla:WicContLQE", 'R', ""},
    {3, "del PILA", "Demla:WicContMUA", 'R', ""},
    {3, "Reversión y Distribución Nomina", "demla:WicContRev_Dis_MLQ", 'R', ""},
    {3, "de Ajustes", "Demla:WicContAJE", 'R', ""},
    {3, "de Cheques y/o Transferencias", "?Demla:WicContCHQ", 'R', ""},
    {4, "Autorizaciones", "Tosk:Autorizaciones", 'R', ""},
    {4, "Contabilización", "Demla:WicContCHQ", 'R', ""},
    {4, "No Pagos", "Tosk:AutorizacionesNP", 'R', ""},
    {4, "Informes", "Tosk:WinRptAutoriza", 'R', ""},
    {3, "Novedades", "demla:WicContNVN", 'R', "NVN"},
    {2, "Informes del Movimiento Contable", "Demla:WinMCN", 'R', ""},
    {2, "Controles de Contabilización", "Tosk:WinMCNctl", 'R', ""},
    {2, "Exportación de Distribución Contable", "Demla:WinPlanoMCN", 'R', ""},
    {2, "Exportación Contable Especial", "Demla:WinPlano", 'R', "EXP"},
    {2, "Cierre de Provisión", "Tosk:WicCierreECSE", 'S', "DISTR"},
    {2, "Por Usuario Contabilización", "Demla:BrwPCN", 'S', ""},
    {2, "Distribución por Centro de Costo", "?InformesLegalesDistribucinporCentrodeCosto", 'S', ""},
    {3, "Configurar", "?InformesLegalesDistribucinporCentrodeCostoConfi", 'S', ""},
    {4, "Entidades", "Demla:BrwEDG", 'S', ""},
    {4, "Conceptos de Distribucion", "Demla:BrwCDG", 'S', ""},
    {4, "Conceptos por Entidad", "Demla:BrwECG", 'S', ""},
    {3, "Distribuir", "?InformesLegalesDistribucinporCentrodeCostoDistr", 'S', ""},
    {4, "Generación", "Demla:WdWDGC", 'S', ""},
    {4, "Consultas de Distribución de Gastos", "Demla:SlcDG", 'S', ""},
    {4, "Exportación", "Demla:WdWExpDG", 'S', ""},
    {2, "Consolidaciones", "Toskc:MenuConsol", 'S', ""},
    {2, "Resumen Novedades de Nomina", "Tosk2:WinClaMCN", 'S', ""},
    {2, "Ejecución de Bibliotecas por Período", "Demla:WinEjecDLL", 'S', ""},
    {2, "Ayuda", "AyudasdelSistema", 'R', ""},
    {3, "Registro", "Kevu:BrwTHY", 'R', ""},
    {3, "Buscar Ayuda sobre...", "Kevu:TreeAyuda", 'R', ""},
    {3, "Generar Ayuda sobre...", "Kevu:GenAyuda", 'R', ""},
};

using Args = std::vector<std::string>;

// An option: the procedure started, its arguments, the globals set first and its body.
struct Option {
    // Compared with the row's key in upper case, so "demla:WicContNVN" and "Demla:WicContNVN"
    // would be the same option. A key without an entry here, such as a folder's, starts nothing.
    const char* key;
    const char* procedure;
    Args arguments;
    // Runs on the caller's thread before the new one is started, because several options share one
    // procedure and differ just in the globals it finds.
    std::function<void()> before;
    std::function<void(const Args&)> run;  // null: outside this system (only recorded)
};

// DEMLA:BRWPPR serves three rows of the tree; these globals tell it which. For example "V" with 1
// is provisions by concept, "V" with 0 by cost centre, and "P" with 0 the parafiscales.
void provisions(const char* description, const char* kind, std::uint8_t by_concept) {
    GLO.DSCPRV = description;
    GLO.TIPPRV = kind;
    GLO.INDCPTPRV = by_concept;
}

const std::vector<Option>& options() {
    // Built at the first call and kept, so the pointers and references that choose takes from it
    // stay valid.
    static const std::vector<Option> table = {
        {"Frn2:BrwLGJ", "FRN2:BRWLGJ", {}, {}, {}},
        {"LOKA020", "LOKA020", {}, {}, {}},
        {"LGJ017f", "LGJ017F", {}, {}, {}},
        {"Demla:WinPTIPTM", "DEMLA:WINPTIPTM", {}, {}, {}},
        {"Demla:WinGenPTM", "DEMLA:WINGENPTM", {}, {}, {}},
        {"ITR013F", "ITR013F", {}, {}, {}},
        {"ITR014F", "ITR014F", {}, {}, {}},
        {"Demla:BrwPPRp", "DEMLA:BRWPPR", {}, [] { provisions("Parafiscales ", "P", 0); }, {}},
        {"Demla:BrwPPRvc",
         "DEMLA:BRWPPR",
         {},
         [] { provisions("Provisiones por Concepto", "V", 1); },
         {}},
        {"Demla:PrvCPT", "DEMLA:PRVCPT", {}, {}, {}},
        {"Demla:BrwPPRv",
         "DEMLA:BRWPPR",
         {},
         [] { provisions("Provisiones por Centro de Costo", "V", 0); },
         {}},
        {"Demla:PrvCCOv",
         "DEMLA:PRVCCO_SM",
         {" ", " "},
         [] {
             GLO.DSCPRV = "Procesos de Provisiones por C.Costo";
             GLO.TIPPRV = "V";
         },
         [](const Args& a) { DEMLA::PRVCCO_SM(a.at(0), a.at(1)); }},
        {"Kripo:BrwPLTexp", "KRIPO:BRWPLT", {}, [] { GLO.TIPOPLT = "Exportacion"; }, {}},
        {"Demla:WicContMLQ",
         "DEMLA:WICCONTMLQ",
         {""},
         {},
         [](const Args& a) { DEMLA::WICCONTMLQ(a.at(0)); }},
        {"Demla:WicContLQE",
         "DEMLA:WICCONTLQE",
         {""},
         {},
         [](const Args& a) { DEMLA::WICCONTLQE(a.at(0)); }},
        {"Demla:WicContAJE",
         "DEMLA:WICCONTAJE",
         {""},
         {},
         [](const Args& a) { DEMLA::WICCONTAJE(a.at(0)); }},
        {"Demla:WicContCHQ", "DEMLA:WICCONTCHQ", {}, {}, [](const Args&) { DEMLA::WICCONTCHQ(); }},
        {"Demla:WinMCN", "DEMLA:WINMCN", {}, {}, {}},
        {"Demla:WinPlanoMCN",
         "DEMLA:WINPLANOMCN",
         {std::string(20, ' ')},
         {},
         [](const Args& a) { DEMLA::WINPLANOMCN(a.at(0)); }},
        {"Demla:BrwPCN", "DEMLA:BRWPCN", {}, {}, {}},
        {"Demla:BrwEDG", "DEMLA:BRWEDG", {}, {}, {}},
        {"Demla:BrwCDG", "DEMLA:BRWCDG", {}, {}, {}},
        {"Demla:BrwECG", "DEMLA:BRWECG", {}, {}, {}},
        {"Demla:WdWDGC", "DEMLA:WDWDGC", {}, {}, {}},
        {"Demla:SlcDG", "DEMLA:SLCDG", {}, {}, {}},
        {"Demla:WdWExpDG", "DEMLA:WDWEXPDG", {}, {}, {}},
        {"Toskc:MenuConsol", "TOSKC:MENUCONSOL", {}, {}, {}},
        {"Tosk2:WinClaMCN", "TOSK2:WINCLAMCN", {}, {}, {}},
        {"Demla:WinEjecDLL", "DEMLA:WINEJECDLL", {}, {}, [](const Args&) { DEMLA::WINEJECDLL(); }},
        {"Tosk:WinMCNctl", "TOSK:WINMCNCTL", {}, {}, [](const Args&) { TOSK::WINMCNCTL(); }},
        {"Tosk2:PrvCCO", "TOSK2:PRVCCO", {}, {}, {}},
        {"Demla:WinPlano", "DEMLA:WINPLANO", {}, {}, [](const Args&) { DEMLA::WINPLANO(); }},
        {"Tosk5:WinSOI", "TOSK5:WINSOI", {}, {}, {}},
        {"Tosk:Autorizaciones",
         "TOSK:AUTORIZACIONES",
         {""},
         {},
         [](const Args& a) { TOSK::AUTORIZACIONES(a.empty() ? "" : a.front()); }},
        {"Tosk:AutorizacionesNP",
         "TOSK:AUTORIZACIONES",
         {"NP"},
         {},
         [](const Args& a) { TOSK::AUTORIZACIONES(a.empty() ? "" : a.front()); }},
        {"Tosk:WinRptAutoriza",
         "TOSK:WINRPTAUTORIZA",
         {},
         {},
         [](const Args&) { TOSK::WINRPTAUTORIZA(); }},
        {"Tosk:AjusPrvCCO",
         "TOSK:AJUSPRVCCO",
         {},
         [] { GLO.TIPPRV = "P"; },
         [](const Args&) { TOSK::AJUSPRVCCO(); }},
        {"Hobra:BrwESSO", "HOBRA:BRWESSO", {}, {}, {}},
        {"Tosk:WicCierreECSE",
         "TOSK:WICCIERREECSE",
         {},
         {},
         [](const Args&) { TOSK::WICCIERREECSE(); }},
        {"demla:WicContNVN", "DEMLA:WICCONTNVN", {}, {}, [](const Args&) { DEMLA::WICCONTNVN(); }},
        {"Demla:WicContMUA",
         "DEMLA:WICCONTMUA",
         {""},
         {},
         [](const Args& a) { DEMLA::WICCONTMUA(a.at(0)); }},
        {"demla:WicContRev_Dis_MLQ",
         "DEMLA:WICCONTREV_DIS_MLQ",
         {""},
         {},
         [](const Args& a) { DEMLA::WICCONTREV_DIS_MLQ(a.at(0)); }},
    };
    return table;
}

// Captions in QPRC are padded to 100 characters, so the trailing blanks must go before two texts
// can be compared for equality.
std::string up(const std::string& s) {
    return rt::upper(rt::clip(s));
}

// Called after the start, when the thread number is known; a start that failed is listed too, with
// 0. The new thread may already be running by then.
void record_start(const std::string& procedure, const Args& arguments, int thread) {
    std::lock_guard<std::mutex> held(g_starts_mutex);
    g_starts.push_back({procedure, arguments, kStack, thread});
}

// Starts a procedure on a thread of its own, known by `name` (the row chosen); its number
// (0 when it did not start).
int start(const std::string& procedure, const Args& arguments,
          const std::function<void(const Args&)>& body, const std::string& name = {}) {
    // The lambda copies the procedure name and the body, since the thread can outlive the
    // references start() was given.
    const int thread = rt::START(
        [procedure, body](const Args& a) {
            if (body) {
                body(a);
            } else {
                tosk_frame::outside_start(procedure, a);
            }
        },
        kStack, arguments, name);
    record_start(procedure, arguments, thread);
    return thread;
}

}  // namespace

// False means the user has no right to the menu itself: the rows are then not rebuilt, although
// WEP.PROCESO already holds the menu's key.
bool Menu::open() {
    // Saved before the next line overwrites it; the end of open uses it to land on the row of the
    // process the user came from.
    incoming = WEP.PROCESO.clip();
    WEP.PROCESO = kKey;
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kKey)) return false;
    // One character is kept here and compared in upper case, so "si" admits the special export.
    // The next two settings keep five characters and are compared as they are, so "Si" or "s" does
    // not count as "S" for them.
    exp_esp = rt::sub(
        LEERVSV("TOSK:ExpMCNEsp", 0, "Proceso de Exportación Especial", "Alfanumerica", "N"), 1, 1);
    distr_cpt = rt::sub(
        LEERVSV("Tosk:MLQDistrbCPT", 0, "Distribuir mLQ Por conceptos", "Alfanumerica", "N"), 1, 5);
    nvn =
        rt::sub(LEERVSV("Tosk:NVNContab", 0, "Contabilizar novedades", "Alfanumerica", "N"), 1, 5);
    node_security = rt::clip(LEERSPR(WEP.APLICACION.str(), kKey));
    rt::clear_error();
    // Opening again rebuilds the list rather than adding a second copy of each row.
    QPRC.clear();
    bool help = false;
    // Each row is judged by itself: dropping a folder does not drop the rows below it, which then
    // fall under the nearest remaining row of a smaller level.
    for (const Node& n : kNodes) {
        const std::string when = n.shown_when;
        if (when == "EXP" && rt::upper(rt::clip(exp_esp)) != "S") continue;
        if (when == "DISTR" && rt::clip(distr_cpt) != "S") continue;
        if (when == "NVN" && rt::clip(nvn) != "S") continue;
        // This condition works the other way round from the three above: "S" leaves the row out,
        // and the default "N" keeps it.
        if (when == "GOSSA") {
            const std::string v = LEERVSV("GOSSA:GenMuaSuc", 0, "Generacion del MUA por sucursal",
                                          "Alfanumerica", "N");
            if (up(rt::sub(v, 1, 5)) == "S") continue;
        }
        // Raised before the right is checked, so the rows under the help folder are still marked
        // as help when the folder itself is refused. It stays raised for the rest of the table,
        // which is why help must come last.
        if (std::string(n.key) == "AyudasdelSistema") help = true;
        QprcEntry e;
        e.TEXTO = rt::fit_fixed(n.caption, 100);
        e.LEVEL = n.level;
        // Stored in upper case because choose compares it with the upper-cased option keys and
        // with literals such as "KEVU:BRWTHY".
        e.PROCEDIMIENTO = rt::upper(n.key);
        e.PROCESO = help ? "MO" : "QRD";
        e.MODULO = help ? "Ayuda" : "InformesLegales";
        if (node_security == "1" && n.admission == 'S') {
            const std::string answer =
                LEERSCC(WEP.APLICACION.str(), e.PROCESO, e.PROCEDIMIENTO, WEP.GRUPO.str());
            rt::clear_error();
            // A restriction is a two-character answer beginning with '1'. "1D" keeps the row
            // visible but inert, "1" followed by another letter removes it, and "0D" or an answer
            // of another length leaves it usable.
            if (answer.size() == 2 && answer[0] == '1') {
                if (answer[1] != 'D' && answer[1] != 'd') continue;
                e.inert = true;
            }
        }
        // With node security on, the right is checked for folders and help rows as well, because
        // their keys are passed like the others.
        if (node_security == "1" && n.admission == 'R' &&
            !O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), n.key)) {
            rt::clear_error();
            continue;
        }
        // Without the node security, a row that starts a procedure the user holds no right to
        // is still left out: its window would only refuse him (folders and help stay).
        if (node_security != "1" && n.admission == 'R' && !help && n.key[0] != '?' &&
            !right_given(WEP.USUARIO.str(), WEP.APLICACION.str(), n.key)) {
            rt::clear_error();
            continue;
        }
        QPRC.push_back(e);
    }
    // Numbered after the filtering, so the order has no gaps where rows were left out.
    for (std::size_t i = 0; i < QPRC.size(); ++i)
        QPRC[i].ORDEN = rt::format_number(static_cast<double>(i + 1), "@N03");
    // Needs the complete list, since whether a row is a folder is read from the level of the row
    // after it.
    collapse_all();
    hide_flag = rt::sub(WEP.OCULTAARBOL.str(), 1, 1);
    // Queued, not sent: the window's first sync() delivers it. Code 1 marks the opening, and
    // hide() queues code 2 with a thread number.
    notifications.push_back({1, 0});
    if (!rt::clip(incoming).empty()) {
        if (const std::size_t row = find_key(incoming); row != 0) {
            // expand_all puts current back to 1, so the row found must be assigned after it. An
            // unknown process leaves the tree closed on the first row.
            expand_all();
            current = row;
        }
    }
    return true;
}

// Takes a row number from 1; a number outside the list throws from at(). The fourth-level
// "Generación" under "Por Concepto" becomes "Por Concepto: Generación", while a second-level row
// keeps its bare caption because its parent is the root.
std::string Menu::row_name(std::size_t row) const {
    const std::string caption = rt::clip(QPRC.at(row - 1).TEXTO);
    // Under its folder's caption when the folder is not the tree's root: "Generación" is
    // the provisions' by concept or by cost centre.
    const int level = std::abs(QPRC[row - 1].LEVEL);
    // The first i tested is row - 2, the row just above in zero-based terms; for row 1 the loop
    // does not run. Levels go through abs because closed folders are negative.
    for (std::size_t i = row - 1; i-- > 0;) {
        const int above = std::abs(QPRC[i].LEVEL);
        if (above >= level) continue;
        return above <= 1 ? caption : rt::clip(QPRC[i].TEXTO) + ": " + caption;
    }
    return caption;
}

// Returns the first match from 1, or 0 when there is none. Frn2:BrwLGJ stands on two rows of the
// tree, so a search for it ends on the upper one.
std::size_t Menu::find_key(const std::string& key) const {
    const std::string wanted = up(key);
    for (std::size_t i = 0; i < QPRC.size(); ++i)
        if (up(QPRC[i].PROCEDIMIENTO) == wanted) return i + 1;
    return 0;
}

// Also moves current to the first row, so a caller that wants another row must set it afterwards.
void Menu::expand_all() {
    for (QprcEntry& e : QPRC) e.LEVEL = e.LEVEL < 0 ? -e.LEVEL : e.LEVEL;
    current = 1;
}

void Menu::collapse_all() {
    for (std::size_t i = 0; i < QPRC.size(); ++i) {
        const int level = QPRC[i].LEVEL < 0 ? -QPRC[i].LEVEL : QPRC[i].LEVEL;
        const int next = i + 1 < QPRC.size() ? std::abs(QPRC[i + 1].LEVEL) : 0;
        // A row is a folder when the next one is deeper: levels 1, 2, 3, 2 become -1, -2, 3, 2. A
        // folder whose children were all filtered out stays positive, like a leaf, and the last
        // row compares with 0.
        QPRC[i].LEVEL = next > level ? -level : level;
    }
    current = 1;
}

void Menu::hide() {
    hidden = true;
    notifications.push_back({2, last_thread});
}

// Brings the menu back just when QVARIA is not zero, whereas show_event does so unconditionally.
void Menu::user_event() {
    if (GLO.QVARIA != 0) hidden = false;
}

void Menu::show_event() {
    hidden = false;
}

void Menu::choose(std::size_t row) {
    // Row 0, which a list without a selection gives, and rows past the end are ignored, and
    // current is left alone.
    if (row < 1 || row > QPRC.size()) return;
    const QprcEntry& e = QPRC[row - 1];
    const std::string group = rt::upper(e.MODULO);
    if (group == "INFORMESLEGALES") {
        GLO.MODULO = "DEMLA";
        // Cleared first so that a folder, an inert row or a key without an option leaves 0, and
        // the test below does not hide the menu when nothing was started.
        last_thread = 0;
        if (!e.inert) {
            for (const Option& o : options()) {
                if (rt::upper(o.key) != e.PROCEDIMIENTO) continue;
                // Must come before the start, as the new thread may read these globals at once.
                if (o.before) o.before();
                last_thread = start(o.procedure, o.arguments, o.run, row_name(row));
                break;
            }
        }
        if (last_thread != 0 && hide_flag == "1") hide();
    } else if (group == "AYUDA") {
        if (e.PROCEDIMIENTO == "KEVU:BRWTHY" || e.PROCEDIMIENTO == "KEVU:TREEAYUDA") {
            // The empty body sends the start to outside_start, with the menu's key as its
            // argument. Help rows do not hide the menu, whatever hide_flag says.
            last_thread = start(e.PROCEDIMIENTO, {kKey}, {}, row_name(row));
        } else if (e.PROCEDIMIENTO == "KEVU:GENAYUDA") {
            // Called directly on this thread, not through start(), with the menu's current rows;
            // last_thread keeps its earlier value.
            KEVU_GENAYUDA(kKey, "Módulo de Informes Legales", QPRC);
        }
    }
    current = row;
}

bool Menu::search() {
    const std::string wanted = up(FIND);
    // One restart from the beginning at most: a second pass that finds nothing ends the
    // search, so a caption that no row has never keeps the menu asking.
    for (int pass = 0; pass < 2; ++pass) {
        // Looks below the current row, so with current at 5 the first row compared is 6. After a
        // restart current is 1 and the scan begins at row 2.
        for (std::size_t row = current + 1; row <= QPRC.size(); ++row) {
            const std::string caption = up(QPRC[row - 1].TEXTO);
            // An empty text is found in any caption, so without EXACT it matches the very next
            // row.
            const bool match =
                EXACT ? caption == wanted : caption.find(wanted) != std::string::npos;
            if (match) {
                current = row;
                // The typed fragment gives way to the whole caption: after "gener" finds
                // "Generación de Movimiento", a further search looks for that full text.
                FIND = rt::clip(QPRC[row - 1].TEXTO);
                return true;
            }
        }
        const bool again =
            rt::message("'" + rt::clip(FIND) +
                            "' no se encontró.\r\n\r\n¿Buscar de nuevo desde el principio?",
                        "Resultado de la búsqueda", rt::Icon::Exclamation, rt::Buttons::YesNo,
                        rt::Button::Yes) == rt::Button::Yes;
        if (!again) return false;
        current = 1;
    }
    return false;
}

namespace {

// The window "Informes Legales" over the menu.
struct Tosk001 : rt::Window {
    weplo::Frame frame;
    // A reference, also used by the list callbacks, so the Menu must outlive this window.
    Menu& m;

    explicit Tosk001(Menu& menu) : rt::Window(kKey, "Informes Legales"), m(menu) {
        using K = rt::ControlKind;
        auto& find = add(K::Entry, "?LOC:FIND", "Buscar");
        find.var = rt::bind_var(m.FIND);
        // The box is bound to the text "0" or "1", not to Menu's flag; TakeAccepted converts it.
        add(K::Check, "?LOC:EXACT", "Exactamente").var = rt::bind_var(exact);
        auto& tree = add(K::Tree, "?TREE");
        tree.list.columns = {"Opción"};
        tree.list.count = [this] { return m.QPRC.size(); };
        tree.list.row = [this](std::size_t i) {
            return std::vector<std::string>{rt::clip(m.QPRC.at(i - 1).TEXTO)};
        };
        tree.list.level = [this](std::size_t i) {
            return static_cast<int>(m.QPRC.at(i - 1).LEVEL);
        };
        // Opening or closing a branch writes the level back into QPRC, so the sign stored there
        // stays in step with what the tree shows.
        tree.list.set_level = [this](std::size_t i, int l) { m.QPRC.at(i - 1).LEVEL = l; };
        // The flat list of the same rows: the tree shows each row with its level, and the two
        // side by side would show every row twice.
        auto& flat = add(K::List, "?LIST2");
        flat.list.columns = {"Opción"};
        flat.list.count = tree.list.count;
        flat.list.row = tree.list.row;
        flat.hidden = true;
        add(K::Button, "?BUTTON7", "&Expandir Todo");
        add(K::Button, "?BUTTON8", "Contraer Todo");
        add(K::Button, "?BUTTON4").tip = "Ocultar el menú";
        add(K::Button, "?BUTTON3", "&Definidos Por Usuario");
    }
    std::string exact = "0";

    // An index into m.notifications, not a counter to reset: sync() resumes from it, and so sends
    // each entry once. Entries must therefore be appended and not removed.
    std::size_t forwarded = 0;  // notifications of the menu already sent on

    bool Init() override {
        // The rows and the queued opening notification must exist before the frame is opened and
        // sync() runs.
        if (!m.open()) return false;
        // The root open, so that the window shows the module's folders at once.
        if (!m.QPRC.empty() && m.QPRC.front().LEVEL < 0) m.QPRC.front().LEVEL = 1;
        if (!frame.open(*this, "TOSK", kKey,
                        {"?LOC:FIND", "?BUTTON7", "?BUTTON8", "?BUTTON4", "?BUTTON3"}))
            return false;
        if (buttons()) display_setting(19, 16);
        sync();
        return true;
    }

    static bool buttons() { return rt::upper(rt::sub(GLO.BOTON.str(), 1, 1)) == "S"; }

    // The menu's hiding and its notifications, on to the window and the host.
    void sync() {
        for (; forwarded < m.notifications.size(); ++forwarded)
            notify_host(m.notifications[forwarded].first, m.notifications[forwarded].second);
        set_hidden(m.hidden);
    }

    void select_current() {
        control("?TREE")->selected = m.current;
        sync();
        Display();
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        m.EXACT = exact == "1";
        const std::string& n = c.name;
        if (n == "?TREE") {
            m.choose(control("?TREE")->selected);
        } else if (n == "?LOC:FIND") {
            // The search starts from the row selected in the tree, not from the last current;
            // without a selection it starts from 1, and the scan from row 2.
            m.current = control("?TREE")->selected ? control("?TREE")->selected : 1;
            if (m.search()) {
                // The row found selected in view; its new selection copies its caption.
                select_and_post("?TREE", m.current);
                // Returns before the common ending, because the selection has already been posted
                // and TakeNewSelection will take it up.
                return;
            }
        } else if (n == "?LIST2") {
            // Both lists share the same rows, so a flat row number is valid in the tree. Expanding
            // comes first because it resets current to 1.
            m.expand_all();
            m.current = control("?LIST2")->selected;
            // With "Exactamente" ticked the row is also started; otherwise it is just selected in
            // the tree.
            if (m.EXACT) m.choose(m.current);
        } else if (n == "?BUTTON7") {
            m.expand_all();
        } else if (n == "?BUTTON8") {
            m.collapse_all();
        } else if (n == "?BUTTON4") {
            m.hide();
        } else if (n == "?BUTTON3") {
            // Started directly, without an option entry: last_thread is not changed, so the menu
            // does not hide after it.
            start("HOBRA:BRWBAT", {}, {});
        }
        // The common ending shows in the tree whatever row the branches left in current, and its
        // sync() carries out a hide asked for by choose or by the button.
        select_current();
    }

    void TakeNewSelection(rt::Control& c) override {
        if (c.name != "?TREE") return;
        m.current = c.selected;
        // Guards against a selection of 0 in an empty list; FIND then keeps its text.
        if (m.current >= 1 && m.current <= m.QPRC.size())
            m.FIND = rt::clip(m.QPRC[m.current - 1].TEXTO);
        Display();
    }

    void TakeWindowEvent(const rt::Event& e) override {
        if (e.kind != rt::Event::User) return;
        if (e.value == 1024) {
            // Read before user_event, which may clear the flag; the first setting below is meant
            // for the change from hidden to shown and not for repeated events.
            const bool was_hidden = m.hidden;
            m.user_event();
            if (buttons() && was_hidden && !m.hidden) display_setting(17, 1);
            sync();
            if (buttons()) display_setting(19, 16);
        }
        if (e.value == 99999) {
            m.show_event();
            sync();
        }
        Display();
    }
};

}  // namespace

void TREEAPP() {
    // Declared before the window so that it is destroyed after it, since the window and its
    // callbacks refer to it.
    Menu m;
    Tosk001 w(m);
    w.Run();
}

// Gives the live list, not a copy: later starts extend it and clear_menu_starts empties it under
// the caller's reference.
const std::vector<MenuStart>& menu_starts() {
    return g_starts;
}

void clear_menu_starts() {
    std::lock_guard<std::mutex> held(g_starts_mutex);
    g_starts.clear();
}

}  // namespace TOSKM
