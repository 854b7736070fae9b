#include "data/schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "runtime/errors.h"
#include "runtime/text.h"

namespace data {

namespace {
std::vector<TableAccessor>& registry() {
    static std::vector<TableAccessor> r;
    return r;
}
std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}
}  // namespace

bool register_table(TableAccessor accessor) {
    std::lock_guard lock(registry_mutex());
    registry().push_back(accessor);
    return true;
}

std::vector<rt::Table*> all_tables() {
    std::vector<TableAccessor> copy;
    {
        std::lock_guard lock(registry_mutex());
        copy = registry();
    }
    std::vector<rt::Table*> out;
    out.reserve(copy.size());
    for (auto a : copy) out.push_back(&a());
    return out;
}

rt::Table* table_by_name(std::string_view name) {
    std::string k = rt::upper(rt::trim(name));
    for (rt::Table* t : all_tables()) {
        if (rt::upper(t->name()) == k) return t;
    }
    return nullptr;
}

std::vector<std::string> existing_columns(rt::Connection& c, std::string_view table) {
    std::vector<std::string> cols;
    if (!c.is_open()) return cols;
    sqlite3_stmt* st = nullptr;
    std::string sql = "PRAGMA table_info(" + std::string(table) + ")";
    if (sqlite3_prepare_v2(c.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return cols;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (n) cols.push_back(rt::upper(n));
    }
    sqlite3_finalize(st);
    return cols;
}

bool ensure_schema(rt::Connection& c) {
    if (!c.is_open()) {
        rt::set_error(rt::kFileNotOpen, "no database is open");
        return false;
    }
    if (!c.begin()) return false;
    for (rt::Table* t : all_tables()) {
        if (t->work_table()) continue;  // it only carries the answers of statements
        if (!c.exec(t->create_table_sql())) {
            std::string why = rt::driver_message();
            c.rollback();
            rt::set_error(rt::kBadStatement, "CREATE " + t->name() + ": " + why);
            return false;
        }
        // Columns a newer declaration has and the stored table lacks.
        std::vector<std::string> have = existing_columns(c, t->name());
        for (const rt::Field& f : t->fields()) {
            if (std::find(have.begin(), have.end(), rt::upper(f.name)) != have.end()) continue;
            if (f.identity) continue;  // an identity can only be made with its table
            if (!c.exec("ALTER TABLE " + t->name() + " ADD COLUMN " + t->column_sql(f))) {
                std::string why = rt::driver_message();
                c.rollback();
                rt::set_error(rt::kBadStatement, "ALTER " + t->name() + ": " + why);
                return false;
            }
        }
        for (const std::string& s : t->create_index_sql()) {
            if (!c.exec(s)) {
                std::string why = rt::driver_message();
                c.rollback();
                rt::set_error(rt::kBadStatement, "INDEX " + t->name() + ": " + why);
                return false;
            }
        }
    }
    if (!c.commit()) return false;
    c.forget_tables();
    return true;
}

}  // namespace data
