#include "selfassessment/media/pair_list.h"

#include "data/tables/esu.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/ui.h"

namespace QIRNA {

long table_rows(std::string_view table) {
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql("SELECT COUNT(*) FROM " + std::string(table)) || !WQBS.next()) return 0;
    return static_cast<long>(rt::to_long(WQBS.C1.str()));
}

bool stop_unless(bool ok, std::string_view table) {
    if (!ok) rt::stop(rt::error_text() + " " + std::string(table) + " " + rt::driver_message());
    return ok;
}

PairList::PairList(const PairListLook& look)
    : MarkedList(look.key, look.caption, ESU, look.view, "EMP_SS", {"EMP_SS", "SUCURSAL"}) {
    hide("?GLO:FILTRADO");
    if (look.before_tabs) look.before_tabs(*this);
    add(rt::ControlKind::Sheet, "?CurrentTab");
    add(rt::ControlKind::Tab, "?Tab1", look.entity_tab).parent = "?CurrentTab";
    add(rt::ControlKind::Prompt, "?ESU:EMP_SS:Prompt", "Entidad Administradora:").parent = "?Tab1";
    auto& e = add(rt::ControlKind::Entry, "?ESU:EMP_SS");
    e.var = rt::bind_var(by_entity);
    e.parent = "?Tab1";
    add(rt::ControlKind::Tab, "?Tab2", "Por Sucursal").parent = "?CurrentTab";
    add(rt::ControlKind::Prompt, "?ESU:SUCURSAL:Prompt", look.branch_prompt).parent = "?Tab2";
    auto& b = add(rt::ControlKind::Entry, "?ESU:SUCURSAL");
    b.var = rt::bind_var(by_branch);
    if (!look.branch_picture.empty()) b.picture = look.branch_picture;
    b.parent = "?Tab2";
    add(rt::ControlKind::Button, "?Todos", "Todos");
    order_by(*ESU.ESULLAVE, "EMP_SS", false);
}

bool PairList::fetch(std::size_t i) {
    ESU.restore(row(i));
    const std::string entity = ESU.EMP_SS.clip(), branch = ESU.SUCURSAL.clip();
    ESU.clear();
    ESU.EMP_SS = entity;
    ESU.SUCURSAL = branch;
    return ESU.get(ESU.ESULLAVE);
}

void PairList::TakeAccepted(rt::Control& c) {
    if (c.name == "?Procesar") {
        Update();
        process_marked_pairs();
    } else if (c.name == "?Todos") {
        Update();
        process_all();
    } else if (c.name == "?Tab1") {
        order_by(*ESU.ESULLAVE, "EMP_SS");
    } else if (c.name == "?Tab2") {
        order_by(*ESU.ESULLAVE1, "SUCURSAL");
    } else if (c.name == "?ESU:EMP_SS" || c.name == "?ESU:SUCURSAL") {
        Update();
        locate(c.name == "?ESU:EMP_SS" ? by_entity.clip() : by_branch.clip());
        Display();
    } else {
        MarkedList::TakeAccepted(c);
    }
}

}  // namespace QIRNA
