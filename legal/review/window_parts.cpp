/*
 * Builds controls, cell texts and progress updates for the review windows, working on the window
 * or queue entry it is handed and on the GLO and MOD globals. It keeps no state of its own.
 */
#include "legal/review/window_parts.h"

#include "data/globals.h"
#include "runtime/desktop.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace TOSK::review {

Restriction restriction_in_force(std::string_view mode) {
    Restriction r;
    r.mode = rt::upper(rt::clip(mode));
    r.type = GLO.TIPO_NOM.clip();
    r.klass = GLO.CLASE_NOM.clip();
    r.year = GLO.ANO.clip();
    r.month = GLO.MES.clip();
    r.period = GLO.PRD.clip();
    r.filter = GLO.FILTRADO.clip();
    return r;
}

rt::Control& add_button_check(rt::Window& w, std::string name, std::string text,
                              std::uint8_t& flag) {
    // The box is bound to the caller's flag itself, so that variable must live as long as the
    // control.
    rt::Control& c = w.add(rt::ControlKind::Check, std::move(name), std::move(text));
    c.var = rt::bind_var(flag);
    return c;
}

std::size_t selected_row(rt::Window& w, std::string_view list, long records) {
    const rt::Control* c = w.control(list);
    // A highlight can outlast the rows it pointed to: with row 5 selected and 3 records left, the
    // result is 0, which spares callers a read past the end.
    if (!c || c->selected == 0 || c->selected > static_cast<std::size_t>(records)) return 0;
    return c->selected;
}

// The cell order must match the headings given to the export; this holds for the overloads below
// too.
std::vector<std::string> cells(const QcbtEntry& e) {
    return {e.COMPROBANTE.clip(), e.DESCRIPCION.clip(), rt::num_text(e.DB),
            rt::num_text(e.CR),   rt::num_text(e.DIF),  e.OBS.clip()};
}

std::vector<std::string> cells(const QcptEntry& e) {
    return {e.CONCEPTO.clip(),  e.DESCRIPCION.clip(), rt::num_text(e.DB),
            rt::num_text(e.CR), rt::num_text(e.DIF),  e.OBS.clip()};
}

std::vector<std::string> cells(const QmcnEntry& e) {
    return {e.EMPLEADO.clip(), e.NOMBRE.clip(),      rt::num_text(e.DB), rt::num_text(e.CR),
            e.CUENTA.clip(),   e.DESCRIPCION.clip(), e.IDTERCERO.clip(), e.RAZONSOCIAL.clip(),
            e.INDICE.clip(),   e.CODINDICE.clip()};
}

rt::Control& add_list(rt::Window& w, const char* name, const char* parent,
                      const std::vector<weplo::ExportHeading>& columns) {
    rt::Control& list = w.add(rt::ControlKind::List, name);
    list.parent = parent;
    for (const auto& c : columns) {
        list.list.columns.push_back(c.heading);
        list.list.widths.push_back(c.width);
    }
    return list;
}

void status(std::string_view text, long done, long total) {
    MOD.NMBTRB = std::string(text);
    // Multiplying before dividing keeps the fraction in integer arithmetic: 250 of 400 gives 625,
    // while 250 / 400 would give 0. An unknown total gives 0.
    GLO.TREG = total > 0 ? static_cast<std::int32_t>(done * 1000 / total) : 0;
    // With 250 rows the window is refreshed at 100, 200 and 250. A call with done at 0 sets the
    // text without drawing it.
    if (done > 0 && (done % 100 == 0 || done == total)) {
        if (rt::Window* w = rt::current_window()) w->Display();
        rt::yield_events();
    }
}

}  // namespace TOSK::review
