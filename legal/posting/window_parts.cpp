/*
 * Builds and serves the parts that posting windows share: the period and parameter lists, the
 * look-ups for month and currency, the month a window opens on and the progress shown. State
 * passes through globals: the accounting month in TOSK::MOD, the payroll periods in GLO.QCN and
 * the parameters in GLO.QVSV. The look-ups leave the chosen row in its table's record, and the
 * caller copies it from there. The lists and bindings read their data through callbacks each time
 * they are asked, so what they refer to must outlive the window.
 */
#include "legal/posting/window_parts.h"

#include <algorithm>
#include <cstdint>

#include "data/context/posting.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/office_period.h"
#include "data/tables/cpc.h"
#include "data/tables/mnd.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace posting {

// Takes the rows whose process contains `process`, ignoring case, so one row can belong to several
// processes and an empty `process` takes all of them. Rows with "DEBUG" in the variable or
// "VISUALIZAR" in the description come first.
std::vector<QvsvEntry> parameter_rows(std::string_view process) {
    std::vector<QvsvEntry> first, rest;
    const std::string key = rt::upper(rt::clip(process));
    for (const QvsvEntry& e : GLO.QVSV.entries()) {
        if (rt::upper(e.PROCESO.clip()).find(key) == std::string::npos) continue;
        const std::string id = rt::upper(e.IDVARIABLE.clip());
        const std::string what = rt::upper(e.DESCRIPCION.clip());
        const bool shown_first =
            id.find("DEBUG") != std::string::npos || what.find("VISUALIZAR") != std::string::npos;
        (shown_first ? first : rest).push_back(e);
    }
    // Each part by key.
    const auto by_key = [](const QvsvEntry& a, const QvsvEntry& b) {
        return a.IDVARIABLE.clip() < b.IDVARIABLE.clip();
    };
    // Sorted apart and joined afterwards, so the trace rows stay ahead whatever their keys; rows
    // with equal keys keep the queue's order.
    std::stable_sort(first.begin(), first.end(), by_key);
    std::stable_sort(rest.begin(), rest.end(), by_key);
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// The callbacks read GLO.QCN when called, so periods added or removed later show without
// rebuilding the list.
void add_period_list(rt::Window& w, std::string parent) {
    auto& periods = w.add(rt::ControlKind::List, "?List:QCN");
    periods.parent = std::move(parent);
    periods.list.columns = {"Tipo",   "Clase",       "Año",     "Mes",  "Periodo",
                            "Estado", "Descripción", "Inicial", "Final"};
    periods.list.count = [] { return static_cast<std::size_t>(GLO.QCN.records()); };
    periods.list.row = [](std::size_t i) {
        const QcnEntry& e = GLO.QCN.entry(static_cast<long>(i));
        return std::vector<std::string>{e.TIPO_NOM.clip(),
                                        e.CLASE_NOM.clip(),
                                        e.ANO.clip(),
                                        e.MES.clip(),
                                        e.PERIODO.clip(),
                                        e.ESTADO.clip(),
                                        e.DESCRIPCION.clip(),
                                        rt::format_date(e.F_INICIAL, "@d6."),
                                        rt::format_date(e.F_FINAL, "@d6.")};
    };
    periods.list.fetch = [](std::size_t i) { GLO.QCN.get(static_cast<long>(i)); };
}

void remove_selected_period(rt::Window& w) {
    rt::Control* list = w.control("?List:QCN");
    // Rows count from 1 and 0 means none selected; a selection beyond the end can remain after the
    // queue was emptied elsewhere.
    if (!list || list->selected == 0 ||
        list->selected > static_cast<std::size_t>(GLO.QCN.records())) {
        rt::notice("Elija primero el periodo de nómina que quiere quitar de la lista", "Revise",
                   rt::Icon::Exclamation);
        return;
    }
    // remove() acts on the queue's current entry, so the selected one has to be fetched first.
    GLO.QCN.get(static_cast<long>(list->selected));
    GLO.QCN.remove();
    // Otherwise the same number would now point at the following period, and a second press would
    // remove it.
    list->selected = 0;
    if (GLO.QCN.records() == 0) GLO.QCN.free();
}

// True only when a row was chosen; the caller then reads it from CPC, whose earlier record is lost
// either way.
bool calendar_browse(int rights_sum) {
    rt::OpenedHere cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    return rt::run_with_request(rights_sum, false, rt::kSelectRecord,
                                [] { run_outside_lookup("FRN2:BRWCPC"); }) == rt::kRequestCompleted;
}

bool accounting_period_entry(rt::Window& w, int rights_sum, bool direct) {
    rt::OpenedHere cpc(CPC);
    if (!direct) {
        // A blank year is accepted as it is, leaving the month and the period list untouched.
        if (TOSK::MOD.ANO_A.blank()) return true;
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        // A month missing from the calendar is not a failure here: it leads to the browse, and the
        // error the read left is cleared.
        direct = !CPC.get(CPC.CPCLLAVE);
        rt::clear_error();
    }
    if (direct) {
        if (!calendar_browse(rights_sum)) {
            w.focus("?glo:ano_a");
            return false;
        }
        TOSK::MOD.ANO_A = CPC.ANO.clip();
    }
    // Taken from the calendar row on both paths, while the year is replaced only after a browse.
    TOSK::MOD.MES_M = CPC.MES.clip();
    GLO.QCN.free();
    return true;
}

// `currency` changes only when a row is found. A blank typed value returns true without a look-up;
// false tells the caller to put the focus back on the entry.
bool currency_entry(int rights_sum, std::string& currency, bool direct) {
    rt::OpenedHere mnd(MND);
    MND.clear();
    MND.MONEDA = rt::clip(currency);
    if (!direct && MND.MONEDA.blank()) return true;
    const auto browse = [] { run_outside_lookup("FRN2:BRWMND"); };
    const bool found = direct ? rt::run_with_request(rights_sum, false, rt::kSelectRecord,
                                                     browse) == rt::kRequestCompleted
                              : rt::entry_lookup(MND, *MND.MNDLLAVE, rights_sum, false, browse);
    if (found) currency = MND.MONEDA.clip();
    return found;
}

// Holds `rows` by reference: the vector may be refilled at any time, but it has to live as long as
// the window.
void add_parameter_list(rt::Window& w, const std::vector<QvsvEntry>& rows, std::string parent) {
    auto& list = w.add(rt::ControlKind::List, "?List:LQVSV");
    list.parent = std::move(parent);
    list.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                         "Tipo",   "Dato",     "Default",  "Proceso"};
    list.list.count = [&rows] { return rows.size(); };
    list.list.row = [&rows](std::size_t i) {
        // The list numbers its rows from 1 and the vector from 0.
        const QvsvEntry& e = rows.at(i - 1);
        return std::vector<std::string>{
            std::to_string(e.CHG), e.IDVARIABLE.clip(),  e.RELACION.clip(),
            e.ARGUMENTO.clip(),    e.DESCRIPCION.clip(), e.TP_VARIABLE.clip(),
            e.DATO.clip(),         e.DATO_DF.clip(),     e.PROCESO.clip()};
    };
}

// A blank type or class counts as "01" for this search only; the globals are not changed. When no
// month is found the accounting month is blanked and false returned.
bool open_on_office_month(const std::string& voucher) {
    data::OfficePeriod p;
    const std::string type = GLO.TIPO_NOM.blank() ? std::string("01") : GLO.TIPO_NOM.clip();
    const std::string klass = GLO.CLASE_NOM.blank() ? std::string("01") : GLO.CLASE_NOM.clip();
    const bool found = data::next_posting_month(type, klass, voucher, p);
    if (!found) p = data::OfficePeriod{};
    TOSK::MOD.ANO_A = p.year;
    TOSK::MOD.MES_M = p.month;
    return found;
}

// Unlike open_on_office_month(), this writes the "01" defaults into the globals. A complete period
// is kept; if year, month or period is blank, all three are replaced together, so parts of two
// periods never mix.
void open_on_paid_period() {
    if (GLO.TIPO_NOM.blank()) GLO.TIPO_NOM = "01";
    if (GLO.CLASE_NOM.blank()) GLO.CLASE_NOM = "01";
    if (!GLO.ANO.blank() && !GLO.MES.blank() && !GLO.PRD.blank()) return;
    data::OfficePeriod p;
    if (!data::payroll_last_paid_period(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), p)) return;
    GLO.ANO = p.year;
    GLO.MES = p.month;
    GLO.PRD = p.period;
}

// Leaves `from` and `to` untouched when it returns false. The CPC record is saved and put back, so
// a caller in the middle of using it keeps its row.
bool accounting_month_dates(rt::Date& from, rt::Date& to) {
    if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank()) return false;
    rt::OpenedHere cpc(CPC);
    const rt::RecordSnapshot kept = CPC.snapshot();
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = TOSK::MOD.ANO_A.clip();
    CPC.MES = TOSK::MOD.MES_M.clip();
    const bool found = CPC.get(CPC.CPCLLAVE);
    if (found) {
        from = CPC.FECHAINI;
        to = CPC.FECHAFIN;
    }
    rt::clear_error();
    CPC.restore(kept);
    return found;
}

// With no posted month it falls back to the next one to post.
void open_on_last_posted_month() {
    data::OfficePeriod p;
    if (!data::last_posted_month(p)) {
        open_on_office_month();
        return;
    }
    TOSK::MOD.ANO_A = p.year;
    TOSK::MOD.MES_M = p.month;
}

// Keeps a reference to `flag`, which must outlive the control. Any text but "1" reads as false.
rt::Binding bind_flag(bool& flag) {
    return {[&flag] { return std::string(flag ? "1" : "0"); },
            [&flag](const std::string& v) { flag = rt::clip(v) == "1"; }};
}

// Multiplies before dividing, since whole-number division would otherwise give 0 until the end: 30
// of 120 at scale 1000 is 250. A total of zero or less shows 0, and with no window open only
// GLO.TREG is set.
void show_progress(long done, long total, long scale) {
    GLO.TREG = total > 0 ? static_cast<std::int32_t>(done * scale / total) : 0;
    rt::Window* w = rt::current_window();
    if (!w) return;
    w->Display();
    rt::yield_events();
}

}  // namespace posting
