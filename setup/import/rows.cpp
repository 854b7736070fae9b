#include "setup/import/rows.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "setup/reference/files.h"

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

const std::vector<std::vector<std::string>>& standard_keys(const char* type,
                                                           const std::vector<std::string>& fields) {
    static std::mutex guard;
    static std::map<std::string, std::vector<std::vector<std::string>>> read;
    std::string name = type;
    for (const std::string& f : fields) name += ";" + f;
    const std::lock_guard<std::mutex> lock(guard);
    const auto there = read.find(name);
    if (there != read.end()) return there->second;
    std::vector<std::vector<std::string>>& rows = read[name];
    for (const auto* list : {&reference::standard_files(), &reference::files()}) {
        for (const reference::File& f : *list) {
            if (std::string_view(f.type) != type) continue;
            for (std::vector<std::string>& r : columns_of(f.text, fields)) rows.push_back(r);
        }
    }
    return rows;
}

}  // namespace import
