// "Conceptos Cuentas Contables" (the accounting rules of one concept with the substitution
// rules of the highlighted one, within the user's data access) and "Conceptos Sin
// Contabilizacion" (the concepts with payroll values and no rule, with their export).
#include <string>
#include <vector>

#include "common/access.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/tables/puc.h"
#include "data/tables/trc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "legal/review/controls.h"
#include "legal/review/window_parts.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/browse.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

// The key names the window to the frame and to the browse base, and ?Help derives its topic from
// it, so changing it affects all three.
constexpr const char* kRulesKey = "Tosk:SlcCCU";
constexpr const char* kWithoutKey = "Tosk:SlcCPTsinCCU";

// The rule list's columns: the rule's fields, the two decoded texts at their places.
const char* const kRuleFields[] = {
    "CONCEPTO", "CCOSTO", "CUENTA",  "COMPROBANTE", "IND_APLICA", "TIPO",       "IND_TERCERO",
    "NIT",      "TP_FTE", "IDF_PRV", "IDF_PRV",     "COD_FISCAL", "TIPOCTAAMA", "IND_APLICA"};
// Headings pair with kRuleFields by position, so both arrays must keep the same length and order.
// IDF_PRV and IND_APLICA each appear twice, once for the stored code and once for its decoded
// text.
const char* const kRuleHeadings[] = {"Concepto :",       "Centro de Costo",
                                     "Cuenta",           "Comprobante",
                                     "Aplica a",         "Cuenta",
                                     "Tercero",          "NIT",
                                     "Fuente",           "Tipo",
                                     "Descripción",      "Código Fiscal",
                                     "Tipo de Cuenta :", "Aplica a"};
// Positions counted from 1, so the code subtracts 1: 5 reaches cells[4], the first IND_APLICA, and
// 11 reaches cells[10], the second IDF_PRV. Inserting a column before either one means changing
// these numbers.
constexpr std::size_t kAppliesColumn = 5, kPostingColumn = 11;

// A browse over CCU limited to the concept held in the CPT buffer, which the caller must have
// loaded before the window opens. Moving the highlight reloads the account name and the
// substitution rules through follow().
struct SlcCcu : rt::BrowseWindow {
    weplo::Frame frame;
    rt::OpenedHere cbt{CBT}, ccu{CCU}, cpt{CPT}, puc{PUC}, cps{CPS};
    // The substitution rules of the highlighted rule.
    std::vector<std::vector<std::string>> substitutions;

    SlcCcu()
        : rt::BrowseWindow(kRulesKey, "Conceptos Cuentas Contables", CCU, "SELECT * FROM CCU",
                           "CUENTA") {
        using K = rt::ControlKind;
        add(K::Display, "?CPT:CONCEPTO").var = rt::bind_var(CPT.CONCEPTO);
        add(K::Display, "?CPT:DESCRIPCION").var = rt::bind_var(CPT.DESCRIPCION);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Cuentas", "Cuentas Contables").parent = "?Sheet1";
        add(K::Tab, "?Tab:Sustituciones", "Sustituciones").parent = "?Sheet1";
        columns.assign(std::begin(kRuleFields), std::end(kRuleFields));
        rt::Control& list = *control("?Browse:1");
        list.parent = "?Tab:Cuentas";
        list.list.columns.assign(std::begin(kRuleHeadings), std::end(kRuleHeadings));
        // Field texts can be read only through the shared CCU buffer, so the listed row is loaded
        // into it, read, and the earlier record put back. Without that last step, painting the
        // list would change the current CCU record for other code.
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot now = CCU.snapshot();
            CCU.restore(row(i));
            std::vector<std::string> cells;
            for (const char* f : kRuleFields) cells.push_back(CCU.field_text(f));
            cells[kAppliesColumn - 1] = review::rule_applies_text(CCU.IND_APLICA.str());
            cells[kPostingColumn - 1] = review::rule_posting_text(CCU.IDF_PRV.str());
            CCU.restore(now);
            return cells;
        };
        add(K::Display, "?PUC:NOMCUENTA").var = rt::bind_var(PUC.NOMCUENTA);
        // This list reads the substitutions vector rather than a table, so it shows whatever
        // follow() loaded last. Rows are numbered from 1, hence the i - 1, and the headings must
        // stay in the order in which follow() pushes its cells.
        auto& subs = add(K::List, "?List:CPS");
        subs.parent = "?Tab:Sustituciones";
        subs.list.columns = {
            "Consecutivo",       "Prioridad",   "Posición Inicial", "Longitud", "Variable",
            "Agrupación",        "Dato",        "Restricción",      "Índice",   "Dato del Índice",
            "Carácter de unión", "Aplique por", "NIT Alterno"};
        subs.list.count = [this] { return substitutions.size(); };
        subs.list.row = [this](std::size_t i) { return substitutions.at(i - 1); };
        add(K::Button, "?Help", "Ayuda");
        control("?Select")->text = "&Seleccionar";
        control("?Close")->text = "Salir";
        order_by(*CCU.CCULLAVE, "CUENTA", false);
    }

    bool Init() override {
        // The frame comes first because it can refuse the window and because it supplies the
        // rights_sum copied below.
        if (!frame.open(*this, "TOSK", kRulesKey, {"?Select", "?Close", "?Help"})) return false;
        rights_sum = frame.rights_sum;
        std::string filter = "CONCEPTO = " + FNSQLFMT(CPT.CONCEPTO.clip());
        // A blank voucher type adds no condition, so the rules of every type are listed for the
        // concept.
        if (!MOD.COMPROBANTE.blank())
            filter += " AND COMPROBANTE = " + FNSQLFMT(MOD.COMPROBANTE.clip());
        const std::string access = data_access();
        // The parentheses keep an OR inside the access text from escaping the concept condition:
        // with access "A OR B" the filter reads CONCEPTO = x AND (A OR B).
        if (!access.empty()) filter += " AND (" + access + ")";
        // The filter has to be in place before the base Init, which opens the browse with it. The
        // follow() call comes after, since it needs the rows to be loaded.
        sql_filter = filter;
        hide("?Insert");
        hide("?Change");
        hide("?Delete");
        if (!rt::BrowseWindow::Init()) return false;
        // Shows the details of the first row at once, without waiting for a selection event; 0
        // clears them when the list is empty.
        follow(row_count() > 0 ? 1 : 0);
        return true;
    }

    // The user's data access evaluated for a rule's concept and cost centre, the only
    // structures a rule carries: a rule it denies is not listed. Blank: no restriction.
    static std::string data_access() {
        // O_VERSELFSV works from the shared access queue, so the full queue is copied, cut down to
        // the two structures a rule has, and put back after the call. Leaving it reduced would
        // drop the user's other access entries for later windows.
        const rt::Queue<AccessEntry> all = WEP.QWEPSGA;
        WEP.QWEPSGA.free();
        for (const AccessEntry& e : all.entries()) {
            const std::string s = rt::upper(e.ESTRUCTURA.clip());
            // Structure names are compared in upper case without trailing blanks, so "ccosto "
            // counts as CCOSTO.
            if (s != "CCOSTO" && s != "CONCEPTO") continue;
            WEP.QWEPSGA.buffer = e;
            WEP.QWEPSGA.add();
        }
        // The result comes back through the globals: the filter text is emptied and the group
        // reset first, so nothing from an earlier evaluation for another table is mixed in.
        GLO.FILTRO_SELF = "";
        WEP.SELFSV = SelfServiceGroup{};
        WEP.SELFSV.TABLA = "CCU";
        // A return of 0 means a restriction applies and its condition is in GLO.FILTRO_SELF. With
        // another value that text is ignored and a blank is returned.
        const bool restricted = O_VERSELFSV(0, 9) == 0;
        WEP.QWEPSGA = all;
        return restricted ? GLO.FILTRO_SELF.clip() : std::string();
    }

    // The highlighted rule's account name and substitution rules.
    void follow(std::size_t i) {
        // Both details are emptied before anything is looked up, so row 0 or a failed query leaves
        // them blank instead of showing those of the previous rule.
        substitutions.clear();
        PUC.clear();
        if (i == 0) return;
        const rt::RecordSnapshot now = CCU.snapshot();
        CCU.restore(row(i));
        PUC.CUENTA = CCU.CUENTA.clip();
        // The key was written into the buffer for the lookup, so a miss clears the record again
        // and the name field shows blank for an account not in PUC.
        if (!PUC.get(PUC.PUCLLAVE)) PUC.clear();
        // The statement takes CNSCCU from the highlighted rule, so it must be built before the CCU
        // buffer is restored just below.
        const std::string sql =
            "SELECT * FROM CPS  WHERE  CPS.CNSCCU = " + FNSQLFMT(std::to_string(CCU.CNSCCU)) +
            " ORDER BY CPS.CNSCCU,CPS.PRIORIDAD";
        CCU.restore(now);
        if (!CPS.send_sql(sql)) {
            rt::stop(rt::error_text() + " CPS " + rt::driver_message());
            return;
        }
        // One list row per substitution rule, by ascending priority. The thirteen cells follow the
        // headings of ?List:CPS, so a new column has to be added in both places.
        while (CPS.next()) {
            substitutions.push_back({std::to_string(CPS.CNSCPS), std::to_string(CPS.PRIORIDAD),
                                     std::to_string(CPS.P_INI), std::to_string(CPS.LONGITUD),
                                     CPS.VARIABLE_.clip(), CPS.AGRUPACION.clip(), CPS.DATO.clip(),
                                     CPS.INDRESTRICCION.clip(), CPS.INDICE.clip(),
                                     CPS.DATOINDICE.clip(), CPS.CONCATENACON.clip(),
                                     CPS.TIPOCOMP.clip(), CPS.NITALTERNO.clip()});
        }
    }

    void TakeNewSelection(rt::Control& c) override {
        // Row 0 means nothing is highlighted, and the current details are then kept. The base
        // handler runs in either case.
        if (c.name == "?Browse:1" && event().kind == rt::Event::NewSelection && c.selected > 0) {
            follow(c.selected);
        }
        rt::BrowseWindow::TakeNewSelection(c);
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            // The help topic is the window key with its colon replaced: "Tosk:SlcCCU" becomes
            // "Tosk_SlcCCU".
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            rt::BrowseWindow::TakeAccepted(c);
        }
    }
};

// Used for both the list and the export file. Each width is four times the characters of its
// picture: @s4 gives 16 and @s40 gives 160.
const std::vector<weplo::ExportHeading> kWithoutColumns = {{"Concepto", "@s4", 16},
                                                           {"Descripcion", "@s40", 160}};

// Shows and exports the queue MOD.QCPT as it stands. The window does not fill it, so the caller
// must do so before opening.
struct SlcCptSinCcu : rt::Window {
    weplo::Frame frame;
    rt::OpenedHere ccu{CCU}, mcn{MCN}, wdum{WDUM}, cps{CPS}, cpt{CPT}, puc{PUC}, trc{TRC};

    SlcCptSinCcu() : rt::Window(kWithoutKey, "Conceptos Sin Contabilización") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:PorConcepto", "Por Concepto").parent = "?Sheet1";
        auto& list = review::add_list(*this, "?List:QCPT", "?Tab:PorConcepto", kWithoutColumns);
        // The export's file keeps its heading; the screen reads it in Spanish.
        list.list.columns = {"Concepto", "Descripción"};
        list.list.count = [] { return static_cast<std::size_t>(MOD.QCPT.records()); };
        list.list.row = [](std::size_t i) {
            const QcptEntry& e = MOD.QCPT.entry(static_cast<long>(i));
            return std::vector<std::string>{e.CONCEPTO.clip(), e.DESCRIPCION.clip()};
        };
        // Loads the given row into the queue's own buffer, unlike the row callback, which reads
        // the entry without going through get().
        list.list.fetch = [](std::size_t i) { MOD.QCPT.get(static_cast<long>(i)); };
        add(K::Button, "?EvoExportar", "E&xportar");
        add(K::Button, "?Cancel", "Salir");
    }

    bool Init() override {
        return frame.open(*this, "TOSK", kWithoutKey, {"?EvoExportar", "?Cancel"});
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?EvoExportar") {
            // The export takes the whole queue, whichever row is highlighted, with cells in the
            // order of kWithoutColumns.
            std::vector<std::vector<std::string>> rows;
            for (const QcptEntry& e : MOD.QCPT.entries()) {
                rows.push_back({e.CONCEPTO.clip(), e.DESCRIPCION.clip()});
            }
            weplo::export_list(kWithoutKey, "Conceptos sin Contabilización", kWithoutColumns, rows,
                               0);
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCompleted);
        }
    }
};

}  // namespace

// The caller's request is set aside while the window runs with a request of 0, then put back, so
// opening this list does not disturb the caller's own operation.
void SLCCCU() {
    const int request = rt::global_request();
    rt::global_request() = 0;
    SlcCcu w;
    w.Run();
    rt::global_request() = request;
}

void SLCCPTSINCCU() {
    SlcCptSinCcu w;
    // Here the outcome of Run() is handed to the caller as the global response, whereas SLCCCU
    // discards it.
    rt::global_response() = w.Run();
}

}  // namespace TOSK
