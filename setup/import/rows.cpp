#include "setup/import/rows.h"

#include <cstdio>
#include <utility>

#include "runtime/sql.h"
#include "runtime/text.h"

namespace import {

bool query(const std::string& sql, Rows& rows) {
    rows.clear();
    rt::Connection& c = rt::thread_connection();
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) return false;
    int rc = 0;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        std::vector<std::string> row;
        for (int i = 0; i < ps->st.column_count(); ++i) {
            row.emplace_back(rt::clip(ps->st.column_text(i)));
        }
        rows.push_back(std::move(row));
    }
    c.release(ps);
    return rc == rt::kStepDone;
}

std::string lit(std::string_view text) {
    return rt::sql_text_literal(rt::clip(text));
}

std::string shown(rt::Date d) {
    if (!d) return "(sin fecha)";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", rt::year_of(d), rt::month_of(d),
                  rt::day_of(d));
    return buf;
}

}  // namespace import
