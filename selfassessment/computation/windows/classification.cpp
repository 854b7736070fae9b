// The employee condition of a classified run, from the classification's ranges, and the
// hook that shows the host the selection of an unattended start.
#include <string>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "runtime/text.h"
#include "selfassessment/computation/windows/windows.h"

namespace QIRNA {

namespace {
void (*selection_listener)(const std::vector<QlaEntry>&) = nullptr;
}

std::string classification_filter(const rt::Queue<QclEntry>& ranges) {
    std::string out;
    for (const QclEntry& q : ranges.entries()) {
        // An entry without priority was not chosen: its range restricts nothing.
        if (q.CNS <= 0) continue;
        // Only a column of EMP reaches the statement, and every bound as a literal.
        std::string column = rt::upper(rt::trim(q.CAMPO.str()));
        if (column.rfind("EMP.", 0) == 0 || column.rfind("EMP:", 0) == 0) column = column.substr(4);
        bool identifier = !column.empty();
        for (char c : column)
            identifier =
                identifier && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
        const rt::Field* f = identifier ? EMP.field(column) : nullptr;
        if (!f) continue;
        const std::string name = "EMP." + f->name;
        const std::string from = rt::clip(q.DESDE.str()), to = rt::clip(q.HASTA.str());
        if (!from.empty()) out += (out.empty() ? " " : " AND ") + name + " >= " + FNSQLFMT(from);
        if (!to.empty()) out += (out.empty() ? " " : " AND ") + name + " <= " + FNSQLFMT(to);
    }
    return out;
}

void set_selection_listener(void (*listener)(const std::vector<QlaEntry>& rows)) {
    selection_listener = listener;
}

void notify_selection(const std::vector<QlaEntry>& rows) {
    if (selection_listener) selection_listener(rows);
}

}  // namespace QIRNA
