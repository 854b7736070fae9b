// "Controles de Contabilización por Concepto" (the concepts of one voucher with their sums
// and totals, the structure the details show, the concept's rules) and "Detalles de
// Contabilizacion" (a concept's lines employee by employee, or the voucher's lines in
// error).
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cbt.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/trc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "legal/review/controls.h"
#include "legal/review/window_parts.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

constexpr const char* kConceptsKey = "Tosk:WinMCNctlCPT";
constexpr const char* kDetailsKey = "Tosk:WinSlcMCNctl";

// Heading, picture and width of each column. The order has to match both the list's row function
// and the cells exported, because values are paired with headings by position alone. Widths run at
// four units per picture character: "@s40" gives 160 and "@n-12.2" gives 48.
const std::vector<weplo::ExportHeading> kConceptColumns = {
    {"Concepto", "@s4", 16},     {"Descripcion", "@s40", 160},  {"Debitos", "@n-18.2", 72},
    {"Creditos", "@n-18.2", 72}, {"Diferencia", "@n-12.2", 48}, {"Observacion", "@s20", 80}};

const std::vector<weplo::ExportHeading> kDetailColumns = {
    {"Empleado", "@s20", 80},     {"Apellidos Nombre", "@s40", 160}, {"Debitos", "@n-16.2b", 64},
    {"Creditos", "@n-16.2b", 64}, {"Cuenta", "@s30", 120},           {"Descripcion", "@s40", 160},
    {"Idtercero", "@s20", 80},    {"Razón Social", "@s40", 160},     {"Estructura", "@s20", 80},
    {"Codigo", "@s20", 80}};

// The concept of the CPT buffer read by the highlighted code; the message when missing.
bool read_concept(const std::string& code) {
    // The buffer is cleared first so that the search goes by this code and nothing left from an
    // earlier record. On success CPT stays on the concept found, which is what rules() needs
    // before it opens the rules; on failure the user has already been told, so callers just stop.
    CPT.clear();
    CPT.CONCEPTO = rt::clip(code);
    if (CPT.get(CPT.CPTLLAVE)) return true;
    rt::notice("Concepto " + rt::clip(code) + " No encontrado ", "Revise", rt::Icon::Exclamation);
    return false;
}

struct WinMcnCtlCpt : rt::Window {
    weplo::Frame frame;
    // As members, these are constructed before the constructor's body runs and destroyed with the
    // window, so the tables' handles cover its whole life, including the detail window opened from
    // it.
    rt::OpenedHere ccu{CCU}, mcn{MCN}, wdum{WDUM}, cps{CPS}, cpt{CPT}, puc{PUC}, trc{TRC};
    std::string restriction;
    double TDEBITOS = 0, TCREDITOS = 0, TDIF = 0;
    // These work as buttons drawn as checks: TakeAccepted acts when one is set and then puts it
    // back to 0, so the next click sets it again.
    std::uint8_t GENCBT = 0, LOC_CPT = 0, LOC_MCN = 0;

    explicit WinMcnCtlCpt(std::string_view r)
        : rt::Window(kConceptsKey, "Controles de Contabilización por Concepto"), restriction(r) {
        using K = rt::ControlKind;
        // A reference to the queue's buffer, not a copy: the displays bound below follow whatever
        // voucher entry the buffer holds.
        QcbtEntry& v = MOD.QCBT.buffer;
        add(K::Display, "?QCBT:COMPROBANTE").var = rt::bind_var(v.COMPROBANTE);
        add(K::Display, "?QCBT:DESCRIPCION").var = rt::bind_var(v.DESCRIPCION);
        add(K::Display, "?QCBT:OBS").var = rt::bind_var(v.OBS);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Comprobantes", "Comprobantes").parent = "?Sheet1";
        for (auto [name, var, pic] :
             {std::tuple{"?QCBT:DB", &v.DB, "@n-18.2"}, std::tuple{"?QCBT:CR", &v.CR, "@n-18.2"},
              std::tuple{"?QCBT:DIF", &v.DIF, "@n-12.2"}}) {
            auto& c = add(K::Display, name);
            c.var = rt::bind_var(*var);
            c.picture = pic;
            c.parent = "?Tab:Comprobantes";
        }
        // add_list receives the export's headings, and the assignment below then replaces only the
        // texts on the screen. Both sets need the same number and order of columns.
        auto& list = review::add_list(*this, "?List:QCPT", "?Tab:Comprobantes", kConceptColumns);
        // The list's headings as written; its export keeps its file's own.
        list.list.columns = {"Concepto", "Descripción", "Débitos",
                             "Créditos", "Diferencia",  "Observación"};
        // The list keeps no copy of the rows: count, row and fetch go to MOD.QCPT each time. The
        // index reaches the queue unchanged, so list and queue must number their rows alike.
        list.list.count = [] { return static_cast<std::size_t>(MOD.QCPT.records()); };
        list.list.row = [](std::size_t i) {
            const QcptEntry& e = MOD.QCPT.entry(static_cast<long>(i));
            return std::vector<std::string>{e.CONCEPTO.clip(),
                                            e.DESCRIPCION.clip(),
                                            rt::trim(rt::format_number(e.DB, "@N$-18.2")),
                                            rt::trim(rt::format_number(e.CR, "@N$-18.2")),
                                            rt::trim(rt::format_number(e.DIF, "@N$-12.2")),
                                            e.OBS.clip()};
        };
        list.list.fetch = [](std::size_t i) { MOD.QCPT.get(static_cast<long>(i)); };
        for (auto [name, var] :
             {std::pair{"?LOC:TDEBITOS", &TDEBITOS}, std::pair{"?LOC:TCREDITOS", &TCREDITOS},
              std::pair{"?LOC:TDIF", &TDIF}}) {
            auto& c = add(K::Display, name);
            c.var = rt::bind_var(*var);
            c.picture = "@n-18.2";
        }
        review::add_button_check(*this, "?LOC:GENCBT", "¿Ver la contabilización general?", GENCBT);
        add(K::Prompt, "?Prompt:Estructura", "Estructura:");
        add(K::Entry, "?GLO:INDICE").var = rt::bind_var(MOD.INDICE);
        add(K::Button, "?CallLookup", "...");
        add(K::Button, "?Cancel", "Salir");
        review::add_button_check(*this, "?LOC:MCN", "¿Ver los detalles de la contabilización?",
                                 LOC_MCN);
        add(K::Button, "?EvoExportar", "E&xportar");
        review::add_button_check(*this, "?LOC:CPT", "¿Ver la contabilización del concepto?",
                                 LOC_CPT);
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kConceptsKey,
                        {"?GLO:INDICE", "?CallLookup", "?Cancel", "?EvoExportar"}))
            return false;
        // The structure starts as the company's own and falls back to "Ccosto" when that is blank.
        // The user can change it before opening the details, which read MOD.INDICE when they are
        // built.
        MOD.INDICE = GLO.TRCINDICECIA.blank() ? std::string("Ccosto") : GLO.TRCINDICECIA.clip();
        // Sums once over the whole queue into members that start at 0. TDIF adds the differences
        // stored in the entries and is not worked out from the other two totals: entries with DIF
        // 10 and -10 give 0 even though both are out of balance.
        for (const QcptEntry& e : MOD.QCPT.entries()) {
            TDEBITOS += e.DB;
            TCREDITOS += e.CR;
            TDIF += e.DIF;
        }
        // Without concepts there is nothing to highlight, so the list, its tab and the two checks
        // that act on a concept disappear together.
        const bool empty = MOD.QCPT.records() == 0;
        for (const char* name : {"?Tab:Comprobantes", "?List:QCPT", "?LOC:CPT", "?LOC:MCN"}) {
            hide(name, empty);
        }
        return true;
    }

    // Makes the highlighted row the current concept. Row 0 means that none is highlighted;
    // otherwise get() brings the entry into MOD.QCPT's buffer, where rules() and the detail window
    // look for it. Callers must not use that buffer when this returns false.
    bool select_concept() {
        const std::size_t row = review::selected_row(*this, "?List:QCPT", MOD.QCPT.records());
        if (row == 0) {
            rt::notice("Seleccione un Concepto", "Atención", rt::Icon::Exclamation);
            focus("?List:QCPT");
            return false;
        }
        MOD.QCPT.get(static_cast<long>(row));
        return true;
    }

    // Opens the detail window on the highlighted concept. MOD.QMCN is emptied before, so no
    // earlier lines are met, and again afterwards, since its lines matter only while that window
    // is open.
    void details() {
        MOD.QMCN.free();
        if (select_concept()) WINSLCMCNCTL("Concepto", restriction);
        MOD.QMCN.free();
    }

    // The order of the tests matters: the concept's code is read from the buffer only after
    // select_concept has filled it, and CPT is positioned before SLCCCU opens. MOD.COMPROBANTE
    // must already be set by the caller, to the voucher or to blank for the general view.
    void rules() {
        if (!select_concept() || !read_concept(MOD.QCPT.buffer.CONCEPTO.clip())) return;
        SLCCCU();
    }

    // Sets the structure from the lookup button (direct) or from the typed entry. The button goes
    // straight to the browse; typed text is first looked up by TRC's key. A blank entry is
    // accepted without a lookup.
    void structure(bool direct) {
        if (!direct && MOD.INDICE.blank()) return;
        TRC.clear();
        // Company and structure are placed in the cleared buffer as the values the typed entry is
        // looked up by.
        TRC.COMPANIA = GLO.CIAUSR.clip();
        TRC.INDICE = MOD.INDICE.clip();
        const auto browse = [] { run_outside_lookup("XOBE0:SLCTRC"); };
        const bool found =
            direct ? rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                         rt::kRequestCompleted
                   : rt::entry_lookup(TRC, *TRC.TRCLLAVE, frame.rights_sum, false, browse);
        // The value is taken from the record, so MOD.INDICE ends up written as TRC holds it. A
        // failed typed entry gets the focus back; leaving the browse opened by the button changes
        // nothing.
        if (found) {
            MOD.INDICE = TRC.INDICE.clip();
        } else if (!direct) {
            focus("?GLO:INDICE");
        }
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?LOC:MCN") {
            if (LOC_MCN != 0) details();
            LOC_MCN = 0;
        } else if (n == "?LOC:CPT") {
            if (LOC_CPT != 0) {
                // The voucher travels to the rules window in this global. The general check below
                // blanks it instead, and that is the only difference between the two views.
                MOD.COMPROBANTE = MOD.QCBT.buffer.COMPROBANTE.clip();
                GENCBT = 0;
                rules();
            }
            LOC_CPT = 0;
        } else if (n == "?LOC:GENCBT") {
            if (GENCBT != 0) {
                MOD.COMPROBANTE = "";
                rules();
            }
            GENCBT = 0;
        } else if (n == "?GLO:INDICE" || n == "?CallLookup") {
            structure(n == "?CallLookup");
        } else if (n == "?EvoExportar") {
            std::vector<std::vector<std::string>> rows;
            for (const QcptEntry& e : MOD.QCPT.entries()) rows.push_back(review::cells(e));
            weplo::export_list(kConceptsKey, "Controles de Contabilización por Concepto",
                               kConceptColumns, rows, 1);
        } else if (n == "?Cancel") {
            // Returns at once so that the closing window is not displayed again.
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }

    // Leaves the shared variables blank for the next window. A voucher left in MOD.COMPROBANTE
    // would, for one, narrow the movement consultation, which adds it to its filter whenever it is
    // not blank.
    void Kill() override {
        MOD.QMCN.free();
        MOD.COMPROBANTE = "";
        MOD.INDICE = "";
    }
};

struct WinSlcMcnCtl : rt::Window {
    weplo::Frame frame;
    rt::OpenedHere cbt{CBT}, ccu{CCU}, mcn{MCN}, wdum{WDUM}, cps{CPS}, cpt{CPT}, puc{PUC}, pro{PRO};
    bool by_account = false;
    std::string restriction;
    rt::CString<21> TIPODET;
    std::uint8_t SOLODESC = 0;

    // Only the word "Cuenta", in upper or lower case, selects the voucher's lines in error;
    // another mode, such as the "Concepto" passed by details(), shows the lines of the concept in
    // MOD.QCPT's buffer.
    WinSlcMcnCtl(std::string_view mode, std::string_view r)
        : rt::Window(kDetailsKey, "Detalles de Contabilización"),
          by_account(rt::upper(rt::clip(mode)) == "CUENTA"),
          restriction(r) {
        using K = rt::ControlKind;
        add(K::Display, "?QCBT:COMPROBANTE").var = rt::bind_var(MOD.QCBT.buffer.COMPROBANTE);
        add(K::Display, "?QCBT:DESCRIPCION").var = rt::bind_var(MOD.QCBT.buffer.DESCRIPCION);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Detalles", "Detalles").parent = "?Sheet1";
        QcptEntry& k = MOD.QCPT.buffer;
        for (auto [name, var] : {std::pair{"?QCPT:DB", &k.DB}, std::pair{"?QCPT:CR", &k.CR},
                                 std::pair{"?QCPT:DIF", &k.DIF}}) {
            auto& c = add(K::Display, name);
            c.var = rt::bind_var(*var);
            c.picture = "@n-16.2b";
            c.parent = "?Tab:Detalles";
        }
        auto& list = review::add_list(*this, "?List:QMCN", "?Tab:Detalles", kDetailColumns);
        // The list's headings as written; its export keeps its file's own.
        list.list.columns = {
            "Empleado", "Apellidos y Nombre", "Débitos",    "Créditos", "Cuenta", "Descripción",
            "Tercero",  "Razón Social",       "Estructura", "Código"};
        list.list.count = [] { return static_cast<std::size_t>(MOD.QMCN.records()); };
        list.list.row = [](std::size_t i) {
            const QmcnEntry& e = MOD.QMCN.entry(static_cast<long>(i));
            return std::vector<std::string>{e.EMPLEADO.clip(),
                                            e.NOMBRE.clip(),
                                            rt::trim(rt::format_number(e.DB, "@N$-16.2b")),
                                            rt::trim(rt::format_number(e.CR, "@N$-16.2b")),
                                            e.CUENTA.clip(),
                                            e.DESCRIPCION.clip(),
                                            e.IDTERCERO.clip(),
                                            e.RAZONSOCIAL.clip(),
                                            e.INDICE.clip(),
                                            e.CODINDICE.clip()};
        };
        list.list.fetch = [](std::size_t i) { MOD.QMCN.get(static_cast<long>(i)); };
        add(K::Prompt, "?Prompt:Tipo", "Tipo:");
        auto& kind = add(K::DropList, "?LOC:TIPODET");
        kind.var = rt::bind_var(TIPODET);
        kind.choices = {
            {"Normal", "Normal"}, {"Totales", "Totales"}, {"Diferencias", "Diferencias"}};
        review::add_button_check(*this, "?LOC:SOLODESC", "Ve Contabilizacion del Concepto ?",
                                 SOLODESC);
        add(K::Button, "?EvoExportar", "E&xportar");
        add(K::Display, "?QCPT:CONCEPTO").var = rt::bind_var(k.CONCEPTO);
        add(K::Display, "?QCPT:DESCRIPCION").var = rt::bind_var(k.DESCRIPCION);
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(MOD.NMBTRB);
        add(K::Button, "?Cancel", "Salir");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kDetailsKey, {"?EvoExportar", "?Cancel"})) return false;
        // The type and the rules check make sense only for a concept, so they start hidden and
        // come back in the branch for it.
        hide("?Prompt:Tipo");
        hide("?LOC:TIPODET");
        hide("?LOC:SOLODESC");
        if (by_account) {
            TIPODET = "Normal";
            // Blanks the buffer the sums and the concept's name are bound to, so that the figures
            // of a concept chosen earlier do not stand over the voucher's lines. The queue's
            // entries are not touched.
            MOD.QCPT.buffer = QcptEntry{};
        } else {
            hide("?Prompt:Tipo", false);
            hide("?LOC:TIPODET", false);
            hide("?LOC:SOLODESC", false);
            // Opens on what needs attention: a concept with DIF 10 starts in "Diferencias", one
            // with DIF 0 in "Normal". This has to be set before build(), which picks the lines by
            // it.
            TIPODET = MOD.QCPT.buffer.DIF != 0 ? "Diferencias" : "Normal";
        }
        build();
        MOD.NMBTRB = "";
        return true;
    }

    // Refills MOD.QMCN from the voucher, period, restriction and structure in force. It runs at
    // opening and again at each change of type, so it begins by emptying the queues; otherwise the
    // lines of both types would pile up.
    void build() {
        MOD.QMCN.free();
        MOD.LQMCN.free();
        MOD.LQMCN2.free();
        review::status("Subiendo Detalles  ");
        const std::string voucher = MOD.QCBT.buffer.COMPROBANTE.clip();
        const review::Restriction r = review::restriction_in_force(restriction);
        review::DetailList found;
        if (by_account) {
            found = review::error_lines(voucher, MOD.ANO_A.clip(), MOD.MES_M.clip(), r,
                                        MOD.INDICE.clip());
        } else {
            // Normal is the starting value, so it stands if detail_kind leaves the variable alone.
            review::DetailKind kind = review::DetailKind::Normal;
            review::detail_kind(TIPODET.clip(), kind);
            found =
                review::concept_details(voucher, MOD.QCPT.buffer.CONCEPTO.clip(), MOD.ANO_A.clip(),
                                        MOD.MES_M.clip(), r, kind, MOD.INDICE.clip());
        }
        if (!found.ok) rt::stop(found.error);
        for (const review::DetailRow& d : found.rows) {
            QmcnEntry& e = MOD.QMCN.buffer;
            // A fresh entry for each line, so that a field not assigned below cannot keep the
            // value of the line before.
            e = QmcnEntry{};
            e.EMPLEADO = d.employee;
            e.NOMBRE = d.name;
            e.DB = d.debit;
            e.CR = d.credit;
            e.CUENTA = d.account;
            e.DESCRIPCION = d.description;
            e.IDTERCERO = d.nit;
            e.RAZONSOCIAL = d.business_name;
            e.INDICE = d.index;
            e.CODINDICE = d.index_code;
            MOD.QMCN.add();
        }
        MOD.LQMCN2.free();
        MOD.LQMCN.free();
        MOD.NMBTRB = "";
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        // Only the lines are reloaded; the concept is still the one in MOD.QCPT's buffer.
        if (n == "?LOC:TIPODET") {
            build();
        } else if (n == "?LOC:SOLODESC") {
            // The concept is read only when the check is set, and the rules open only if it is
            // found. MOD.COMPROBANTE holds the voucher just for that call.
            if (SOLODESC != 0 && read_concept(MOD.QCPT.buffer.CONCEPTO.clip())) {
                MOD.COMPROBANTE = MOD.QCBT.buffer.COMPROBANTE.clip();
                SLCCCU();
                MOD.COMPROBANTE = "";
            }
            SOLODESC = 0;
        } else if (n == "?EvoExportar") {
            std::vector<std::vector<std::string>> rows;
            for (const QmcnEntry& e : MOD.QMCN.entries()) rows.push_back(review::cells(e));
            weplo::export_list(kDetailsKey, "Detalles de Contabilización", kDetailColumns, rows, 0);
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
};

}  // namespace

// Run() works on a local window, whose tables and controls go when the function returns.
void WINMCNCTLCPT(std::string_view restriction) {
    WinMcnCtlCpt w(restriction);
    w.Run();
}

void WINSLCMCNCTL(std::string_view mode, std::string_view restriction) {
    WinSlcMcnCtl w(mode, restriction);
    w.Run();
}

}  // namespace TOSK
