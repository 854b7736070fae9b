// The employee condition of a classified run, from the classification's ranges, and the
// hook that shows the host the selection of an unattended start.
#include <string>

#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "runtime/text.h"
#include "selfassessment/computation/windows/windows.h"

namespace QIRNA {

namespace {
void (*selection_listener)(const std::vector<QlaEntry>&) = nullptr;

// EMP's field a column text names ("EMP.CCOSTO", "EMP:CCOSTO" or "CCOSTO"), qualified;
// blank when EMP has no such field.
std::string employee_field(std::string column) {
    column = rt::upper(rt::trim(column));
    if (column.rfind("EMP.", 0) == 0 || column.rfind("EMP:", 0) == 0) column = column.substr(4);
    bool identifier = !column.empty();
    for (char c : column)
        identifier = identifier && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    const rt::Field* f = identifier ? EMP.field(column) : nullptr;
    return f ? "EMP." + f->name : std::string();
}

// The column an entry compares: one field of EMP, or two (the payroll's type and class)
// written one after the other with the engine's operator; blank when not EMP's.
std::string employee_column(const std::string& columns) {
    const auto comma = columns.find(',');
    if (comma == std::string::npos) return employee_field(columns);
    const std::string first = employee_field(columns.substr(0, comma));
    const std::string second = employee_field(columns.substr(comma + 1));
    if (first.empty() || second.empty()) return {};
    return first + " " + data::concat_operator() + " " + second;
}
}  // namespace

std::string classification_filter(const rt::Queue<QclEntry>& ranges) {
    std::string out;
    for (const QclEntry& q : ranges.entries()) {
        // An entry without priority was not chosen: its range restricts nothing.
        if (q.CNS <= 0) continue;
        // Only a column of EMP reaches the statement, and every bound as a literal.
        const std::string name = employee_column(q.CAMPO.str());
        if (name.empty()) continue;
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
