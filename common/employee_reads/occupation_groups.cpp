// The employee's rows of the occupation groupings (OGR), read once for his computation.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/employee_reads.h"
#include "common/sql_literals.h"
#include "data/tables/ogr.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace employee_reads {

namespace {
struct GroupRow {
    std::string grouping;  // clipped, upper-cased: the server compares it so
    rt::RecordSnapshot row;
};
// Scope 0 marks the kept rows as unusable: groups_of handles a current scope of 0 before it
// compares, so the two never match.
struct KeptGroups {
    unsigned long long scope = 0;
    std::string employee;
    std::vector<GroupRow> rows;  // in the order of their groupings and data
};
// Each thread keeps its own rows, so no lock is needed. A new scope or another employee replaces
// them.
thread_local KeptGroups t_groups;

std::string grouping_key(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// A false result can leave part of the rows in `into`, so the caller must not use them.
bool read_groups(std::string_view employee, KeptGroups& into) {
    into.rows.clear();
    if (!OGR.send_sql(occupation_groups_statement(employee))) return false;
    while (OGR.next()) into.rows.push_back({grouping_key(OGR.AGRUPACION.str()), OGR.snapshot()});
    return !rt::storage_failed();
}

// The employee's rows, kept for the scope (or read for this question alone outside one).
const KeptGroups* groups_of(std::string_view employee, KeptGroups& read_now) {
    const unsigned long long scope = current();
    if (scope == 0) return read_groups(employee, read_now) ? &read_now : nullptr;
    const std::string code = grouping_key(employee);
    if (t_groups.scope != scope || t_groups.employee != code) {
        // The scope is zeroed before the read and set again only after it succeeds. Otherwise a
        // failed read could leave partial rows that a later call in the scope would take for
        // complete.
        t_groups.scope = 0;
        if (!read_groups(employee, t_groups)) return nullptr;
        t_groups.scope = scope;
        t_groups.employee = code;
    }
    return &t_groups;
}

OccupationGroup find_group(std::string_view employee, std::string_view grouping,
                           const std::string* datum) {
    // Declared here because groups_of may return a pointer to it, which must stay valid through
    // the loop.
    KeptGroups read_now;
    const KeptGroups* groups = groups_of(employee, read_now);
    if (!groups) return OccupationGroup::Failed;
    const std::string wanted = grouping_key(grouping);
    for (const GroupRow& g : groups->rows) {
        if (g.grouping != wanted) continue;
        // The row goes back into OGR before its datum is compared, because DATO is read through
        // the table.
        OGR.restore(g.row);
        if (datum && grouping_key(OGR.DATO.str()) != *datum) continue;
        return OccupationGroup::Found;
    }
    // A row restored above but rejected by its datum must not stay behind as if it were the
    // answer.
    OGR.clear();
    return OccupationGroup::None;
}
}  // namespace

std::string occupation_groups_statement(std::string_view employee) {
    return "SELECT * FROM OGR  WHERE  OGR.OFICIO = " + FNSQLFMT(employee) +
           " ORDER BY OGR.AGRUPACION, OGR.DATO";
}

// When several rows share the grouping, the first by DATO is found, since the rows keep the order
// of the statement.
OccupationGroup occupation_group(std::string_view employee, std::string_view grouping) {
    return find_group(employee, grouping, nullptr);
}

// A blank datum is still a condition here: it matches only a row whose DATO is blank.
OccupationGroup occupation_group(std::string_view employee, std::string_view grouping,
                                 std::string_view datum) {
    const std::string wanted = grouping_key(datum);
    return find_group(employee, grouping, &wanted);
}

}  // namespace employee_reads
