#include "legal/posting/window_parts.h"

#include <cstdint>

#include "data/globals.h"
#include "runtime/desktop.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace posting {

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
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void add_parameter_list(rt::Window& w, const std::vector<QvsvEntry>& rows, std::string parent) {
    auto& list = w.add(rt::ControlKind::List, "?List:LQVSV");
    list.parent = std::move(parent);
    list.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                         "Tipo",   "Dato",     "Default",  "Proceso"};
    list.list.count = [&rows] { return rows.size(); };
    list.list.row = [&rows](std::size_t i) {
        const QvsvEntry& e = rows.at(i - 1);
        return std::vector<std::string>{
            std::to_string(e.CHG), e.IDVARIABLE.clip(),  e.RELACION.clip(),
            e.ARGUMENTO.clip(),    e.DESCRIPCION.clip(), e.TP_VARIABLE.clip(),
            e.DATO.clip(),         e.DATO_DF.clip(),     e.PROCESO.clip()};
    };
}

rt::Binding bind_flag(bool& flag) {
    return {[&flag] { return std::string(flag ? "1" : "0"); },
            [&flag](const std::string& v) { flag = rt::clip(v) == "1"; }};
}

void show_progress(long done, long total, long scale) {
    GLO.TREG = total > 0 ? static_cast<std::int32_t>(done * scale / total) : 0;
    rt::Window* w = rt::current_window();
    if (!w) return;
    w->Display();
    rt::yield_events();
}

}  // namespace posting
