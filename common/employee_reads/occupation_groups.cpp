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
struct KeptGroups {
    unsigned long long scope = 0;
    std::string employee;
    std::vector<GroupRow> rows;  // in the order of their groupings and data
};
thread_local KeptGroups t_groups;

std::string key_text(std::string_view s) {
    return rt::upper(rt::clip(s));
}

bool read_groups(std::string_view employee, KeptGroups& into) {
    into.rows.clear();
    const std::string statement = "SELECT * FROM OGR  WHERE  OGR.OFICIO = " +
                                  FNSQLFMT(employee) + " ORDER BY OGR.AGRUPACION, OGR.DATO";
    if (!OGR.send_sql(statement)) return false;
    while (OGR.next()) into.rows.push_back({key_text(OGR.AGRUPACION.str()), OGR.snapshot()});
    return !rt::storage_failed();
}
}  // namespace

OccupationGroup occupation_group(std::string_view employee, std::string_view grouping) {
    const unsigned long long scope = current();
    const std::string code = key_text(employee);
    KeptGroups read_now;
    KeptGroups* groups = &t_groups;
    if (scope == 0) {
        groups = &read_now;  // nothing is kept outside a computation
        if (!read_groups(employee, read_now)) return OccupationGroup::Failed;
    } else if (t_groups.scope != scope || t_groups.employee != code) {
        t_groups.scope = 0;
        if (!read_groups(employee, t_groups)) return OccupationGroup::Failed;
        t_groups.scope = scope;
        t_groups.employee = code;
    }
    const std::string wanted = key_text(grouping);
    for (const GroupRow& g : groups->rows) {
        if (g.grouping != wanted) continue;
        OGR.restore(g.row);
        return OccupationGroup::Found;
    }
    OGR.clear();
    return OccupationGroup::None;
}

}  // namespace employee_reads
