#include "data/schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "data/dialect.h"
#include "runtime/errors.h"
#include "runtime/postgres.h"
#include "runtime/text.h"

namespace data {

namespace {

std::vector<TableAccessor>& registry_schema() {
    static std::vector<TableAccessor> r;
    return r;
}
std::mutex& registry_mutex_schema() {
    static std::mutex m;
    return m;
}

struct Migration {
    int version;
    std::string description;
    MigrationStep step;
};
std::vector<Migration>& migrations() {
    static std::vector<Migration> m;
    return m;
}

// Rows of a listing of duplicates shown for one key; the rest are counted.
constexpr std::size_t kDuplicatesShown = 100;

std::string up(std::string_view s) {
    return rt::upper(s);
}

// Runs a statement, handing each result row to `row`; false with the error state set.
bool query(rt::Connection& c, const std::string& sql,
           const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        rt::set_error(rt::kBadStatement, sql + ": " + sqlite3_errmsg(c.handle()));
        sqlite3_finalize(st);
        return false;
    }
    c.count_statement();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (row) row(st);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) rt::set_error(rt::kBadStatement, sql + ": " + sqlite3_errmsg(c.handle()));
    sqlite3_finalize(st);
    return ok;
}

std::string column_text(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string(t) : std::string();
}

bool exec(rt::Connection& c, const std::string& sql) {
    if (c.exec(sql)) return true;
    rt::set_error(rt::error_code(), sql + ": " + rt::driver_message());
    return false;
}

bool object_exists(rt::Connection& c, const char* type, std::string_view name) {
    bool found = false;
    query(c,
          std::string("SELECT 1 FROM sqlite_master WHERE type = '") + type +
              "' AND name = " + quoted_text(name) + " COLLATE NOCASE",
          [&](sqlite3_stmt*) { found = true; });
    return found;
}

// ---- Columns ----------------------------------------------------------------------------

struct Column {
    std::string name;  // as stored
    std::string type;
    std::string collation;
    std::optional<std::string> dflt;
    bool notnull = false;
    bool pk = false;
    bool autoinc = false;

    bool same_as(const Column& o) const {
        return up(name) == up(o.name) && up(type) == up(o.type) &&
               up(collation) == up(o.collation) && dflt == o.dflt && notnull == o.notnull &&
               pk == o.pk && autoinc == o.autoinc;
    }
    // The column as a CREATE TABLE would declare it.
    std::string definition() const {
        std::string s = name + (type.empty() ? "" : " " + type);
        if (pk) s += autoinc ? " PRIMARY KEY AUTOINCREMENT" : " PRIMARY KEY";
        if (!collation.empty() && up(collation) != "BINARY") s += " COLLATE " + collation;
        if (notnull) s += " NOT NULL";
        if (dflt) s += " DEFAULT " + *dflt;
        return s;
    }
};

std::vector<Column> columns_of(rt::Connection& c, const std::string& table) {
    std::vector<Column> out;
    query(c, "PRAGMA main.table_info(" + quoted_text(table) + ")", [&](sqlite3_stmt* st) {
        Column col;
        col.name = column_text(st, 1);
        col.type = column_text(st, 2);
        col.notnull = sqlite3_column_int(st, 3) != 0;
        if (sqlite3_column_type(st, 4) != SQLITE_NULL) col.dflt = column_text(st, 4);
        out.push_back(std::move(col));
    });
    for (Column& col : out) {
        const char* type = nullptr;
        const char* collation = nullptr;
        int notnull = 0, pk = 0, autoinc = 0;
        if (sqlite3_table_column_metadata(c.handle(), "main", table.c_str(), col.name.c_str(),
                                          &type, &collation, &notnull, &pk,
                                          &autoinc) == SQLITE_OK) {
            col.collation = collation ? collation : "";
            col.pk = pk != 0;
            col.autoinc = autoinc != 0;
        }
    }
    return out;
}

const Column* find_column(const std::vector<Column>& cols, std::string_view name) {
    const std::string k = up(name);
    for (const Column& col : cols) {
        if (up(col.name) == k) return &col;
    }
    return nullptr;
}

// Why the stored columns are not the declared ones, or empty when the declared columns come
// first, in their order and as declared (stored columns after them are kept as they are).
std::string columns_differ(const std::vector<Column>& stored, const std::vector<Column>& declared) {
    std::vector<std::string> why;
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const Column& d = declared[i];
        const Column* s = find_column(stored, d.name);
        if (!s) {
            why.push_back("column " + d.name + " missing");
        } else if (!s->same_as(d)) {
            why.push_back("column " + d.name + " stored as '" + s->definition() + "', declared '" +
                          d.definition() + "'");
        } else if (i >= stored.size() || up(stored[i].name) != up(d.name)) {
            why.push_back("column " + d.name + " not in its declared place");
        }
    }
    std::string out;
    for (std::size_t i = 0; i < why.size(); ++i) {
        if (i == 3) return out + " and " + std::to_string(why.size() - 3) + " more";
        out += (i ? ", " : "") + why[i];
    }
    return out;
}

// ---- Duplicates under a unique key --------------------------------------------------------

// The rows of `table` that repeat the values of the key's columns, listed after a line that
// names the key; nothing when no row repeats them. Rows with a NULL in the key are never
// repeats (a unique index lets them be).
bool find_duplicates(rt::Connection& c, const rt::Table& t, const rt::Key& k,
                     std::vector<std::string>& out) {
    std::vector<std::string> cols;
    for (std::size_t i : k.components) cols.push_back(t.fields()[i].name);
    std::string list, not_null;
    for (const auto& col : cols) {
        list += (list.empty() ? "" : ", ") + col;
        not_null += (not_null.empty() ? "" : " AND ") + col + " IS NOT NULL";
    }
    const rt::Field* id = t.identity();
    const bool id_is_key = k.components.size() == 1 && id && &t.fields()[k.components[0]] == id;
    const std::string label = id && !id_is_key ? id->name : "rowid";
    const std::string sql = "SELECT " + label + ", " + list + " FROM " + t.name() + " WHERE (" +
                            list + ") IN (SELECT " + list + " FROM " + t.name() + " WHERE " +
                            not_null + " GROUP BY " + list + " HAVING COUNT(*) > 1) ORDER BY " +
                            list + ", " + label;
    std::vector<std::string> rows;
    std::size_t count = 0;
    const bool ok = query(c, sql, [&](sqlite3_stmt* st) {
        if (++count > kDuplicatesShown) return;
        std::string line = "  " + label + " " + column_text(st, 0) + ":";
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            line += (i ? ", " : " ") + cols[i] + "=" +
                    (sqlite3_column_type(st, at) == SQLITE_NULL ? "NULL"
                                                                : quoted_text(column_text(st, at)));
        }
        rows.push_back(std::move(line));
    });
    if (!ok) return false;
    if (count == 0) return true;
    out.push_back(t.name() + ": the unique key " + k.name + " (" + list +
                  ") cannot be made: " + std::to_string(count) + " rows repeat its values");
    out.insert(out.end(), rows.begin(), rows.end());
    if (count > kDuplicatesShown) {
        out.push_back("  ... and " + std::to_string(count - kDuplicatesShown) + " more rows");
    }
    return true;
}

// ---- Indexes -----------------------------------------------------------------------------

struct DeclaredIndex {
    std::string name;
    std::string sql;  // as stored: without IF NOT EXISTS
    const rt::Key* key = nullptr;
};

// The same statement written with other blanks or case is the same definition.
std::string normalised(std::string_view sql) {
    std::string out;
    bool blank = false;
    for (char ch : sql) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && ch != ',' && ch != ')' && out.back() != '(' &&
            out.back() != ',') {
            out += ' ';
        }
        blank = false;
        out += ch;
    }
    return up(out);
}

std::vector<DeclaredIndex> declared_indexes(const rt::Table& t) {
    std::vector<DeclaredIndex> out;
    constexpr std::string_view kIfNotExists = "IF NOT EXISTS ";
    for (std::string sql : t.create_index_sql()) {
        if (auto at = sql.find(kIfNotExists); at != std::string::npos) {
            sql.erase(at, kIfNotExists.size());
        }
        DeclaredIndex d;
        const auto index = sql.find("INDEX ");
        if (index == std::string::npos) continue;
        const auto start = index + 6;
        d.name = sql.substr(start, sql.find(' ', start) - start);
        d.sql = sql;
        for (const rt::Key& k : t.keys()) {
            if (up(t.name() + "_" + k.name) == up(d.name)) d.key = &k;
        }
        out.push_back(std::move(d));
    }
    return out;
}

struct StoredObject {
    std::string type, name, sql;
};

// Indexes and triggers of the table that have a definition (not the ones SQLite makes for a
// constraint).
std::vector<StoredObject> stored_objects(rt::Connection& c, const std::string& table) {
    std::vector<StoredObject> out;
    query(c,
          "SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
          "tbl_name = " +
              quoted_text(table) + " COLLATE NOCASE AND sql IS NOT NULL ORDER BY type, name",
          [&](sqlite3_stmt* st) {
              out.push_back({column_text(st, 0), column_text(st, 1), column_text(st, 2)});
          });
    return out;
}

bool is_own_index(const rt::Table& t, const StoredObject& o) {
    const std::string prefix = up(t.name() + "_");
    return o.type == "index" && up(o.name).rfind(prefix, 0) == 0;
}

// Whether the file's schema already stands as this build makes it, read without the
// upgrade's write lock: the version recorded, and every declared table and its own indexes
// stored with exactly the text this build would make them with (SQLite keeps a CREATE's
// text from the name on, the name quoted after a rename). Any other text, an own index more
// or less, or a version apart sends the start through the whole upgrade, which then says
// what it changes; an index or trigger made by hand under another name is no difference
// there either. `existing` gets the names of the tables the file has.
bool sqlite_up_to_date(rt::Connection& c, const std::vector<rt::Table*>& tables,
                       std::vector<std::string>& existing) {
    struct Stored {
        std::string table;                         // the table's own CREATE
        std::map<std::string, std::string> owned;  // its own indexes by upper-cased name
    };
    std::map<std::string, Stored> stored;  // by upper-cased table name
    int version = -1;
    // One read transaction: the catalogue and the version seen at one moment.
    if (!c.exec("BEGIN")) return false;
    const bool read =
        query(c, "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL",
              [&](sqlite3_stmt* st) {
                  const std::string type = column_text(st, 0);
                  Stored& s = stored[up(column_text(st, 2))];
                  if (type == "table") {
                      s.table = column_text(st, 3);
                      existing.push_back(column_text(st, 1));
                  } else if (type == "index") {
                      s.owned[up(column_text(st, 1))] = column_text(st, 3);
                  }
              }) &&
        stored.count(kSchemaTable) &&
        query(c, std::string("SELECT IFNULL(MAX(VERSION), 0) FROM ") + kSchemaTable,
              [&](sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
    c.exec("COMMIT");
    if (!read || version != schema_version()) return false;
    constexpr std::string_view kIfNotExists = "IF NOT EXISTS ";
    auto as_stored = [&](std::string sql) {
        if (auto at = sql.find(kIfNotExists); at != std::string::npos) {
            sql.erase(at, kIfNotExists.size());
        }
        return sql;
    };
    for (const rt::Table* t : tables) {
        if (t->work_table()) continue;
        auto s = stored.find(up(t->name()));
        if (s == stored.end()) return false;
        // A table the upgrade made again was renamed into place: its name stored quoted.
        const std::string made = as_stored(t->create_table_sql());
        const std::string head = "CREATE TABLE " + t->name();
        if (s->second.table != made &&
            s->second.table != "CREATE TABLE \"" + t->name() + "\"" + made.substr(head.size())) {
            return false;
        }
        const std::string prefix = up(t->name() + "_");
        std::size_t own = 0;
        for (const auto& [name, sql] : s->second.owned) {
            if (name.rfind(prefix, 0) == 0) ++own;
        }
        const std::vector<DeclaredIndex> declared = declared_indexes(*t);
        if (own != declared.size()) return false;
        for (const DeclaredIndex& d : declared) {
            auto i = s->second.owned.find(up(d.name));
            if (i == s->second.owned.end() || i->second != d.sql) return false;
        }
    }
    return true;
}

// ---- One table ----------------------------------------------------------------------------

class Upgrade {
  public:
    Upgrade(rt::Connection& c, SchemaUpgrade& report) : c_(c), report_(report) {}

    bool table(rt::Table& t, bool fresh) {
        if (!object_exists(c_, "table", t.name())) {
            if (!exec(c_, t.create_table_sql())) return false;
            if (!fresh) report_.changes.push_back(t.name() + ": table made");
            return indexes(t, true);
        }
        if (!declared_columns_ready() || !declared_.count(up(t.name()))) return false;
        const std::vector<Column> stored = columns_of(c_, t.name());
        const std::string why = columns_differ(stored, declared_.at(up(t.name())));
        if (why.empty()) return indexes(t, false);
        const std::map<std::string, std::string> before = own_indexes(t);
        bool had_duplicates = false;
        if (!rebuild(t, stored, had_duplicates)) return false;
        if (had_duplicates) return true;
        report_.changes.push_back(t.name() + ": made again in declaration order (" + why + ")");
        return indexes(t, true, &before);
    }

  private:
    // The declared tables made in a database of their own, so that their columns read back
    // as SQLite sees them and compare with the stored ones field by field.
    bool declared_columns_ready() {
        if (scratch_.is_open()) return true;
        if (!scratch_.open(":memory:")) return false;
        for (rt::Table* t : all_tables()) {
            if (t->work_table()) continue;
            if (!exec(scratch_, t->create_table_sql())) return false;
            declared_[up(t->name())] = columns_of(scratch_, t->name());
        }
        return true;
    }

    bool rebuild(rt::Table& t, const std::vector<Column>& stored, bool& had_duplicates) {
        const std::string& name = t.name();
        const std::vector<Column>& declared = declared_.at(up(name));
        const std::string temp = "NOMINA_REBUILD_" + name;
        const rt::Field* id = t.identity();

        // An identity that was an ordinary column may hold repeated values.
        if (id) {
            const Column* s = find_column(stored, id->name);
            if (s && !s->pk) {
                rt::Key as_key{id->name, {}, true};
                for (std::size_t i = 0; i < t.fields().size(); ++i) {
                    if (&t.fields()[i] == id) as_key.components.push_back(i);
                }
                const std::size_t before = report_.duplicates.size();
                if (!find_duplicates(c_, t, as_key, report_.duplicates)) return false;
                if (report_.duplicates.size() != before) {
                    had_duplicates = true;
                    return true;
                }
            }
        }

        long long sequence = 0;
        if (id && object_exists(c_, "table", "sqlite_sequence")) {
            query(c_, "SELECT seq FROM sqlite_sequence WHERE name = " + quoted_text(name),
                  [&](sqlite3_stmt* st) { sequence = sqlite3_column_int64(st, 0); });
        }
        std::vector<StoredObject> kept;
        for (StoredObject& o : stored_objects(c_, name)) {
            if (!is_own_index(t, o)) kept.push_back(std::move(o));
        }

        // The new table: the declaration, then the stored columns it no longer has.
        std::string create = t.create_table_sql();
        create = "CREATE TABLE " + temp + " " + create.substr(create.find('('));
        create.pop_back();  // the closing parenthesis
        std::string into, from;
        if (!id) {
            into = "rowid";
            from = "rowid";
        }
        for (const Column& d : declared) {
            const Column* s = find_column(stored, d.name);
            std::string source;
            if (s) {
                source = s->name;
                if (d.notnull && d.dflt) source = "IFNULL(" + s->name + ", " + *d.dflt + ")";
            } else if (id && up(d.name) == up(id->name)) {
                source = "rowid";  // each row keeps its number as its identity
            } else {
                continue;  // takes its default
            }
            into += (into.empty() ? "" : ", ") + d.name;
            from += (from.empty() ? "" : ", ") + source;
        }
        for (const Column& s : stored) {
            if (find_column(declared, s.name)) continue;
            Column extra = s;
            extra.pk = extra.autoinc = false;
            if (!extra.dflt) extra.notnull = false;  // rows this build adds leave it empty
            create += ", " + extra.definition();
            into += ", " + s.name;
            from += ", " + s.name;
        }
        create += ")";

        if (!exec(c_, "DROP TABLE IF EXISTS " + temp) || !exec(c_, create) ||
            !exec(c_, "INSERT INTO " + temp + " (" + into + ") SELECT " + from + " FROM " + name +
                          " ORDER BY rowid") ||
            !exec(c_, "DROP TABLE " + name)) {
            return false;
        }
        // Views or triggers naming the table must not stop the rename while it is missing.
        if (!exec(c_, "PRAGMA legacy_alter_table = ON")) return false;
        const bool renamed = exec(c_, "ALTER TABLE " + temp + " RENAME TO " + name);
        c_.exec("PRAGMA legacy_alter_table = OFF");
        if (!renamed) return false;
        if (id && sequence > 0) {
            const std::string seq = std::to_string(sequence);
            if (!exec(c_, "UPDATE sqlite_sequence SET seq = MAX(seq, " + seq +
                              ") WHERE name = " + quoted_text(name)) ||
                !exec(c_, "INSERT INTO sqlite_sequence (name, seq) SELECT " + quoted_text(name) +
                              ", " + seq +
                              " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = " +
                              quoted_text(name) + ")")) {
                return false;
            }
        }
        for (const StoredObject& o : kept) {
            if (!c_.exec(o.sql)) {
                report_.changes.push_back(name + ": the " + o.type + " " + o.name +
                                          " made by hand could not be made again (" +
                                          rt::driver_message() + ")");
            }
        }
        c_.forget_tables();
        return true;
    }

    // The table's own indexes as stored, by upper-cased name.
    std::map<std::string, std::string> own_indexes(const rt::Table& t) {
        std::map<std::string, std::string> out;
        for (const StoredObject& o : stored_objects(c_, t.name())) {
            if (is_own_index(t, o)) out[up(o.name)] = o.sql;
        }
        return out;
    }

    // Makes the declared indexes that are missing or differ, and drops the table's own that
    // no key declares. `before`: the table's own indexes as they were before it was made
    // again (null: as they are now). `quiet`: the table is new, its indexes are no change.
    bool indexes(rt::Table& t, bool quiet,
                 const std::map<std::string, std::string>* before = nullptr) {
        const std::map<std::string, std::string> stored = own_indexes(t);
        if (!before) before = &stored;
        std::set<std::string> declared;
        for (const DeclaredIndex& d : declared_indexes(t)) {
            const std::string name = up(d.name);
            declared.insert(name);
            const auto live = stored.find(name);
            if (live != stored.end() && normalised(live->second) == normalised(d.sql)) continue;
            if (d.key && d.key->unique) {
                const std::size_t found = report_.duplicates.size();
                if (!find_duplicates(c_, t, *d.key, report_.duplicates)) return false;
                if (report_.duplicates.size() != found) continue;
            }
            if (live != stored.end() && !exec(c_, "DROP INDEX " + live->first)) return false;
            const auto was = before->find(name);
            if (was != before->end() && normalised(was->second) != normalised(d.sql)) {
                report_.changes.push_back(t.name() + ": index " + d.name +
                                          " made again as its key declares it (it was '" +
                                          was->second + "')");
            } else if (was == before->end() && !quiet) {
                report_.changes.push_back(t.name() + ": index " + d.name + " made");
            }
            if (!exec(c_, d.sql)) return false;
        }
        // An index of a key the declaration no longer has; a unique one would refuse rows the
        // declaration allows.
        for (const auto& [name, sql] : *before) {
            if (declared.count(name)) continue;
            if (stored.count(name) && !exec(c_, "DROP INDEX " + name)) return false;
            report_.changes.push_back(t.name() + ": index " + name +
                                      " dropped, no key declares it (it was '" + sql + "')");
        }
        return true;
    }

    rt::Connection& c_;
    SchemaUpgrade& report_;
    rt::Connection scratch_;
    std::map<std::string, std::vector<Column>> declared_;  // by upper-cased table name
};

std::string joined(const std::vector<std::string>& lines, const char* separator) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : separator) + l;
    return out;
}

bool run_migrations(rt::Connection& c, int from, int to, SchemaUpgrade& report) {
    std::vector<Migration> steps;
    {
        std::lock_guard lock(registry_mutex_schema());
        steps = migrations();
    }
    std::sort(steps.begin(), steps.end(),
              [](const Migration& a, const Migration& b) { return a.version < b.version; });
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].version == steps[i - 1].version) {
            rt::set_error(rt::kBadStatement, "two migration steps bring the schema to version " +
                                                 std::to_string(steps[i].version));
            return false;
        }
    }
    for (const Migration& m : steps) {
        if (m.version <= from || m.version > to) continue;
        if (!m.step(c)) {
            if (rt::error_code() == 0) rt::set_error(rt::kBadStatement, "the step failed");
            rt::set_error(rt::error_code(), "migration to version " + std::to_string(m.version) +
                                                " (" + m.description +
                                                "): " + rt::driver_message());
            return false;
        }
        report.changes.push_back("version " + std::to_string(m.version) + ": " + m.description);
    }
    return true;
}

// ---- PostgreSQL ---------------------------------------------------------------------------
//
// On a server the declarations bring a database up to date by adding what it lacks: the
// tables, the columns (at the end, with their defaults), the indexes of the keys, and the
// collation and type of the text columns. Rows are never copied: a server database is
// shared, and a column in another place is no difference there (rows land by name).

// Runs a statement on the server, handing each row to `row`; false with the error state set.
bool pg_query(rt::Connection& c, const std::string& sql,
              const std::function<void(const rt::Statement&)>& row = {}) {
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) {
        rt::set_error(rt::kBadStatement, sql + ": " + rt::driver_message());
        return false;
    }
    int rc;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        if (row) row(ps->st);
    }
    const std::string why = c.error_message();
    c.release(ps);
    if (rc != rt::kStepDone) {
        rt::set_error(rt::kBadStatement, sql + ": " + why);
        return false;
    }
    return true;
}

bool pg_table_exists(rt::Connection& c, std::string_view name) {
    bool found = false;
    pg_query(c, "SELECT to_regclass(" + quoted_text(rt::lower(name)) + ") IS NOT NULL",
             [&](const rt::Statement& st) { found = st.column_int(0) != 0; });
    return found;
}

std::vector<std::string> pg_columns(rt::Connection& c, std::string_view table) {
    std::vector<std::string> out;
    pg_query(c,
             "SELECT upper(column_name) FROM information_schema.columns WHERE table_schema = "
             "current_schema() AND table_name = " +
                 quoted_text(rt::lower(table)) + " ORDER BY ordinal_position",
             [&](const rt::Statement& st) { out.emplace_back(st.column_text(0)); });
    return out;
}

// What the server's catalog holds of the declared tables, read in one statement instead of
// three per table: whether each exists (as pg_table_exists asks), and the columns and the
// indexes of every table of the current schema (a column's place is no difference on a
// server, so they come in no particular order).
struct PgCatalog {
    std::set<std::string> existing;  // lower-case names
    std::map<std::string, std::vector<std::string>> columns;
    std::map<std::string, std::set<std::string>> indexes;
    std::map<std::string, std::string> storage;  // the tables' own settings, "name=value,..."
};

// The storage settings a table takes on a server ("name=value", as its catalog gives them;
// SQLite has no such setting). The integrated return writes each line of MUA two or three
// times more in the run that adds it: room left on each page lets those writes stay on the
// line's page, without a new entry in each of its indexes.
std::string pg_storage_settings(const rt::Table& t) {
    if (up(t.name()) == "MUA") return "fillfactor=40";
    return std::string();
}

// Whether the settings stored in the catalog ("a=1,b=2") hold each one declared (a setting
// of the table's own made by hand stays as it is).
bool pg_storage_holds(const PgCatalog& catalog, const rt::Table& t, const std::string& declared) {
    const auto stored = catalog.storage.find(rt::lower(t.name()));
    const std::string list = "," + (stored == catalog.storage.end() ? "" : stored->second) + ",";
    std::size_t from = 0;
    while (from < declared.size()) {
        std::size_t to = declared.find(',', from);
        if (to == std::string::npos) to = declared.size();
        if (list.find("," + declared.substr(from, to - from) + ",") == std::string::npos)
            return false;
        from = to + 1;
    }
    return true;
}

// Brings the table's storage settings to those declared (a setting of the pages the table
// fills from now on: nothing is rewritten).
bool pg_set_storage(rt::Connection& c, const rt::Table& t, const PgCatalog& catalog,
                    SchemaUpgrade& report) {
    const std::string declared = pg_storage_settings(t);
    if (declared.empty()) return true;
    if (pg_storage_holds(catalog, t, declared)) return true;
    if (!exec(c, "ALTER TABLE " + t.name() + " SET (" + declared + ")")) return false;
    report.changes.push_back("table " + t.name() + " set (" + declared + ")");
    return true;
}

// `name_columns`: the connection is also told each column's table number, place and name as
// stored (Connection::know_server_column), for a catalogue that nothing changes meanwhile.
bool pg_read_catalog(rt::Connection& c, const std::vector<rt::Table*>& tables, PgCatalog& out,
                     bool name_columns = false) {
    out = PgCatalog{};
    std::string names;
    for (const rt::Table* t : tables) {
        if (t->work_table()) continue;
        names += (names.empty() ? "" : ",") + quoted_text(rt::lower(t->name()));
    }
    if (names.empty()) return true;
    // The catalog itself rather than its information view, which costs the server many times
    // as much; each row says what it is: 0 a declared table found, 1 a table's columns, 2 an
    // index. A table's columns come in one row with its number: each column's place and name
    // as stored, the place and the name apart by a unit separator, the columns by a record
    // separator (neither is in a column's name).
    return pg_query(
        c,
        "SELECT 0, n, '', 0::bigint FROM unnest(ARRAY[" + names +
            "]::text[]) AS n WHERE to_regclass(n) IS NOT NULL UNION ALL SELECT 1, "
            "c.relname::text, string_agg(a.attnum::text || chr(31) || a.attname::text, chr(30)), "
            "c.oid::bigint FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE "
            "c.relnamespace = to_regnamespace(current_schema()) AND c.relkind IN ('r', 'v', 'f', "
            "'p') AND a.attnum > 0 AND NOT a.attisdropped GROUP BY c.oid, c.relname UNION ALL "
            "SELECT 2, tablename::text, upper(indexname), 0 FROM pg_indexes WHERE schemaname = "
            "current_schema() UNION ALL SELECT 3, c.relname::text, array_to_string(c.reloptions, "
            "','), 0 FROM pg_class c WHERE c.relnamespace = to_regnamespace(current_schema()) AND "
            "c.relkind = 'r' AND c.reloptions IS NOT NULL",
        [&](const rt::Statement& st) {
            std::string name(st.column_text(1));
            switch (st.column_int(0)) {
                case 0:
                    out.existing.emplace(std::move(name));
                    break;
                case 1: {
                    const auto table = static_cast<unsigned>(st.column_int(3));
                    std::vector<std::string>& columns = out.columns[name];
                    std::string_view all = st.column_text(2);
                    while (!all.empty()) {
                        const std::size_t end = std::min(all.find('\x1e'), all.size());
                        const std::string_view one = all.substr(0, end);
                        all.remove_prefix(std::min(end + 1, all.size()));
                        const std::size_t apart = one.find('\x1f');
                        if (apart == std::string_view::npos) continue;
                        const std::string_view column = one.substr(apart + 1);
                        columns.push_back(up(column));
                        int place = 0;
                        if (name_columns &&
                            std::from_chars(one.data(), one.data() + apart, place).ec ==
                                std::errc())
                            c.know_server_column(table, name, place, column);
                    }
                    break;
                }
                case 3:
                    out.storage[std::move(name)] = st.column_text(2);
                    break;
                default:
                    out.indexes[std::move(name)].emplace(st.column_text(2));
            }
        });
}

// The table whose one row marks the build that made the server's SQL Server functions.
constexpr const char* kFunctionsTable = "NOMINA_FUNCTIONS";

// The mark of a text of definitions: its length and a 64-bit FNV-1a hash of it, in hex (the
// same on every build and machine for the same text).
std::string definitions_mark(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::to_string(text.size()) + "-" + hex;
}

// The SQL Server functions' definitions, in one text.
std::string function_definitions() {
    std::string definitions;
    for (const std::string& sql : rt::postgres_function_definitions()) definitions += sql + ";\n";
    return definitions;
}

int pg_schema_version(rt::Connection& c) {
    if (!pg_table_exists(c, kSchemaTable)) return 0;
    int v = -1;
    if (!pg_query(c, std::string("SELECT COALESCE(MAX(VERSION), 0) FROM ") + kSchemaTable,
                  [&](const rt::Statement& st) { v = static_cast<int>(st.column_int(0)); })) {
        return -1;
    }
    return v;
}

}  // namespace

std::string pg_collation_statement() {
    return std::string("CREATE COLLATION IF NOT EXISTS ") + rt::lower(rt::kTextCollation) +
           " (provider = icu, locale = 'es')";
}

namespace {

// What a server database needs before any table: the text type and the collation.
bool pg_prerequisites(rt::Connection& c) {
    // One upgrade at a time on a schema: several processes may start at once. The schemas of
    // one database upgrade side by side; only the text type is the whole database's, made
    // under the database's own lock (held to the commit, so that a second process finds it
    // made).
    bool has_citext = false;
    if (!exec(c, "SELECT pg_advisory_xact_lock(72610531, hashtext(current_schema()))") ||
        !pg_query(c, "SELECT 1 FROM pg_extension WHERE extname = 'citext'",
                  [&](const rt::Statement&) { has_citext = true; })) {
        return false;
    }
    if (!has_citext && (!exec(c, "SELECT pg_advisory_xact_lock(7261053101)") ||
                        !exec(c, "CREATE EXTENSION IF NOT EXISTS citext"))) {
        return false;
    }
    if (!exec(c, pg_collation_statement())) return false;
    // The SQL Server functions the statements use, sent in one text (the server runs them in
    // order and stops at the first that fails), unless the marker says the database has them
    // as this build makes them: then they are not made again (a start under the lock costs a
    // read instead of every definition).
    const std::string definitions = function_definitions();
    const std::string mark = definitions_mark(definitions);
    std::string stored;
    if (!exec(c, std::string("CREATE TABLE IF NOT EXISTS ") + kFunctionsTable +
                     " (MARK TEXT NOT NULL)") ||
        !pg_query(c,
                  std::string("SELECT MARK FROM ") + kFunctionsTable +
                      " WHERE to_regprocedure('nomina_number(text)') IS NOT NULL",
                  [&](const rt::Statement& st) { stored = st.column_text(0); })) {
        return false;
    }
    if (stored == mark) return true;
    if (!c.exec(definitions)) {
        rt::set_error(rt::error_code(), "the SQL Server functions: " + rt::driver_message());
        return false;
    }
    return exec(c, std::string("DELETE FROM ") + kFunctionsTable) &&
           exec(c, std::string("INSERT INTO ") + kFunctionsTable + " (MARK) VALUES (" +
                       quoted_text(mark) + ")");
}

bool pg_upgrade_table(rt::Connection& c, const rt::Table& t, const PgCatalog& catalog,
                      SchemaUpgrade& report) {
    const std::string lower_name = rt::lower(t.name());
    if (!catalog.existing.count(lower_name)) {
        if (!exec(c, t.create_table_sql(true))) return false;
        for (const std::string& sql : t.create_index_sql(true)) {
            if (!exec(c, sql)) return false;
        }
        const std::string storage = pg_storage_settings(t);
        if (!storage.empty() && !exec(c, "ALTER TABLE " + t.name() + " SET (" + storage + ")"))
            return false;
        report.changes.push_back("table " + t.name() + " made");
        return true;
    }
    if (!pg_set_storage(c, t, catalog, report)) return false;
    static const std::vector<std::string> no_columns;
    auto columns = catalog.columns.find(lower_name);
    const std::vector<std::string>& stored =
        columns == catalog.columns.end() ? no_columns : columns->second;
    auto has = [&](const std::string& name) {
        return std::find(stored.begin(), stored.end(), up(name)) != stored.end();
    };
    for (const rt::Field& f : t.fields()) {
        if (has(f.name)) continue;
        if (!exec(c, "ALTER TABLE " + t.name() + " ADD COLUMN " + t.column_sql(f, true)))
            return false;
        report.changes.push_back("column " + t.name() + "." + f.name + " added");
    }
    if (!t.identity() && !has("ROWID")) {
        if (!exec(c, "ALTER TABLE " + t.name() +
                         " ADD COLUMN rowid BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE"))
            return false;
        report.changes.push_back("column " + t.name() + ".ROWID added");
    }
    static const std::set<std::string> no_indexes;
    auto found = catalog.indexes.find(lower_name);
    const std::set<std::string>& indexes =
        found == catalog.indexes.end() ? no_indexes : found->second;
    for (const rt::Key& k : t.keys()) {
        if (k.components.size() == 1 && t.fields()[k.components[0]].identity) continue;
        if (indexes.count(up(t.name() + "_" + k.name))) continue;
        // The index of one key, as the declaration writes it.
        for (const std::string& sql : t.create_index_sql(true)) {
            if (up(sql).find(" " + up(t.name() + "_" + k.name) + " ON ") == std::string::npos)
                continue;
            if (!c.exec(sql)) {
                const std::string why = rt::driver_message();
                if (rt::error_code() == rt::kDuplicateKey) {
                    report.duplicates.push_back(t.name() + "." + k.name + ": " + why);
                    continue;
                }
                rt::set_error(rt::kBadStatement, sql + ": " + why);
                return false;
            }
            report.changes.push_back("index " + t.name() + "_" + k.name + " made");
        }
    }
    return true;
}

// Whether the schema already stands as this build makes it, read without the upgrade's lock:
// the text type, the collation and the SQL Server functions made, the version recorded, and
// every table with each declared column and index. Then the upgrade would change nothing,
// and the processes that start at once need not wait for each other to find that out.
// `existing` gets the declared tables found.
bool pg_up_to_date(rt::Connection& c, const std::vector<rt::Table*>& tables,
                   std::vector<std::string>& existing) {
    // What comes before the tables, read in two statements: the text type, the collation and
    // the two tables of marks; then the functions' mark and the version recorded.
    bool ready = false;
    if (!pg_query(c,
                  "SELECT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'citext') AND "
                  "EXISTS (SELECT 1 FROM pg_collation WHERE collname = " +
                      quoted_text(rt::lower(rt::kTextCollation)) +
                      " AND collnamespace = to_regnamespace(current_schema())) AND to_regclass(" +
                      quoted_text(rt::lower(kFunctionsTable)) + ") IS NOT NULL AND to_regclass(" +
                      quoted_text(rt::lower(kSchemaTable)) + ") IS NOT NULL",
                  [&](const rt::Statement& st) { ready = st.column_int(0) != 0; }) ||
        !ready) {
        return false;
    }
    // A row for each mark stored (the last one counts, as the upgrade reads them), or one
    // without a mark.
    std::string stored;
    int version = -1;
    if (!pg_query(c,
                  std::string("SELECT f.MARK, v.VERSION FROM (SELECT COALESCE(MAX(VERSION), 0) "
                              "AS VERSION FROM ") +
                      kSchemaTable + ") v LEFT JOIN (SELECT MARK FROM " + kFunctionsTable +
                      " WHERE to_regprocedure('nomina_number(text)') IS NOT NULL) f ON true",
                  [&](const rt::Statement& st) {
                      stored = st.column_text(0);
                      version = static_cast<int>(st.column_int(1));
                  }) ||
        stored != definitions_mark(function_definitions()) || version != schema_version()) {
        return false;
    }
    PgCatalog catalog;
    // The connection names a result's columns from what is read here, without a question to
    // the server for each table at its first sight (a column added later is asked for).
    if (!pg_read_catalog(c, tables, catalog, true)) return false;
    existing.assign(catalog.existing.begin(), catalog.existing.end());
    static const std::vector<std::string> no_columns;
    static const std::set<std::string> no_indexes;
    for (const rt::Table* t : tables) {
        if (t->work_table()) continue;
        const std::string lower_name = rt::lower(t->name());
        if (!catalog.existing.count(lower_name)) return false;
        auto columns = catalog.columns.find(lower_name);
        const std::vector<std::string>& stored_columns =
            columns == catalog.columns.end() ? no_columns : columns->second;
        auto has = [&](const std::string& name) {
            return std::find(stored_columns.begin(), stored_columns.end(), up(name)) !=
                   stored_columns.end();
        };
        for (const rt::Field& f : t->fields()) {
            if (!has(f.name)) return false;
        }
        if (!t->identity() && !has("ROWID")) return false;
        if (!pg_storage_holds(catalog, *t, pg_storage_settings(*t))) return false;
        auto found = catalog.indexes.find(lower_name);
        const std::set<std::string>& indexes =
            found == catalog.indexes.end() ? no_indexes : found->second;
        const std::vector<std::string> made = t->create_index_sql(true);
        for (const rt::Key& k : t->keys()) {
            if (k.components.size() == 1 && t->fields()[k.components[0]].identity) continue;
            const std::string index = up(t->name() + "_" + k.name);
            if (indexes.count(index)) continue;
            for (const std::string& sql : made) {
                if (up(sql).find(" " + index + " ON ") != std::string::npos) return false;
            }
        }
    }
    return true;
}

}  // namespace

bool prepare_server_database(rt::Connection& c) {
    if (!c.begin()) return false;
    if (!pg_prerequisites(c)) {
        const rt::ErrorState why = rt::error_state();
        c.rollback();
        rt::set_error(why.code, why.text, why.driver_message);
        return false;
    }
    return c.commit();
}

namespace {

SchemaUpgrade pg_upgrade_schema(rt::Connection& c, const std::function<bool()>& made) {
    SchemaUpgrade report;
    const int current = schema_version();
    report.version_after = current;
    if (!c.begin()) return report;
    auto fail = [&]() -> SchemaUpgrade& {
        const rt::ErrorState why = rt::error_state();
        c.rollback();
        c.forget_tables();
        rt::set_error(why.code, why.text, why.driver_message);
        report.ok = false;
        return report;
    };
    if (!pg_prerequisites(c)) return fail();
    const std::vector<rt::Table*> tables = all_tables();
    PgCatalog catalog;
    if (!pg_read_catalog(c, tables, catalog)) return fail();
    bool fresh = !pg_table_exists(c, kSchemaTable) && catalog.existing.empty();
    report.created = fresh;
    if (!exec(c, std::string("CREATE TABLE IF NOT EXISTS ") + kSchemaTable +
                     " (VERSION INTEGER NOT NULL, APPLIED TEXT NOT NULL, CHANGES TEXT NOT NULL)")) {
        return fail();
    }
    report.version_before = pg_schema_version(c);
    if (report.version_before < 0) return fail();
    if (report.version_before > current) {
        rt::set_error(rt::kBadStatement,
                      "the database has schema version " + std::to_string(report.version_before) +
                          ", made by a newer build; this one knows up to version " +
                          std::to_string(current));
        return fail();
    }
    if (!fresh && !run_migrations(c, report.version_before, current, report)) return fail();
    // The catalog as the migrations left it.
    if (!fresh && !pg_read_catalog(c, tables, catalog)) return fail();
    for (rt::Table* t : tables) {
        if (t->work_table()) continue;
        if (!pg_upgrade_table(c, *t, catalog, report)) {
            rt::set_error(rt::error_code(), t->name() + ": " + rt::driver_message());
            return fail();
        }
    }
    if (!report.duplicates.empty()) {
        c.rollback();
        c.forget_tables();
        rt::set_error(rt::kDuplicateKey, "the schema cannot be brought up to date",
                      joined(report.duplicates, "\n"));
        return report;
    }
    if (fresh) report.changes = {"schema made"};
    if (fresh && made && !made()) return fail();
    if (!report.changes.empty() || report.version_before != current) {
        if (!exec(c, std::string("INSERT INTO ") + kSchemaTable +
                         " (VERSION, APPLIED, CHANGES) VALUES (" + std::to_string(current) +
                         ", to_char(now(), 'YYYYMMDD HH24:MI:SS'), " +
                         quoted_text(joined(report.changes, "\n")) + ")")) {
            return fail();
        }
    }
    if (!c.commit()) return fail();
    c.forget_tables();
    rt::clear_error();
    report.ok = true;
    return report;
}

}  // namespace

namespace {

// The declared columns a server table keeps never NULL: all but the dates, which are NULL
// when they have no day. Read from the declarations the first time it is asked.
bool declared_never_null(std::string_view table, std::string_view column) {
    static const auto* const never_null = [] {
        auto* by_table = new std::unordered_map<std::string, std::unordered_set<std::string>>;
        for (const rt::Table* t : all_tables()) {
            if (t->work_table()) continue;
            auto& columns = (*by_table)[rt::upper(t->name())];
            for (const rt::Field& f : t->fields()) {
                if (f.kind != rt::FieldKind::Date && f.kind != rt::FieldKind::DateTime)
                    columns.insert(rt::upper(f.name));
            }
        }
        return by_table;
    }();
    auto it = never_null->find(std::string(table));
    return it != never_null->end() && it->second.count(std::string(column)) > 0;
}

}  // namespace

bool register_table(TableAccessor accessor) {
    std::lock_guard lock(registry_mutex_schema());
    registry_schema().push_back(accessor);
    rt::set_never_null_column(&declared_never_null);
    return true;
}

std::vector<rt::Table*> all_tables() {
    std::vector<TableAccessor> copy;
    {
        std::lock_guard lock(registry_mutex_schema());
        copy = registry_schema();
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

bool register_migration(int version, std::string description, MigrationStep step) {
    std::lock_guard lock(registry_mutex_schema());
    migrations().push_back({version, std::move(description), step});
    return true;
}

void unregister_migration(int version) {
    std::lock_guard lock(registry_mutex_schema());
    auto& m = migrations();
    m.erase(std::remove_if(m.begin(), m.end(),
                           [version](const Migration& s) { return s.version == version; }),
            m.end());
}

int schema_version() {
    std::lock_guard lock(registry_mutex_schema());
    int v = 1;
    for (const Migration& m : migrations()) v = std::max(v, m.version);
    return v;
}

int stored_schema_version(rt::Connection& c) {
    if (!c.is_open()) return -1;
    if (c.postgres()) return pg_schema_version(c);
    if (!object_exists(c, "table", kSchemaTable)) return 0;
    int v = -1;
    if (!query(c, std::string("SELECT IFNULL(MAX(VERSION), 0) FROM ") + kSchemaTable,
               [&](sqlite3_stmt* st) { v = sqlite3_column_int(st, 0); })) {
        return -1;
    }
    return v;
}

std::vector<std::string> existing_columns(rt::Connection& c, std::string_view table) {
    std::vector<std::string> cols;
    if (!c.is_open()) return cols;
    if (c.postgres()) return pg_columns(c, table);
    for (const Column& col : columns_of(c, std::string(table))) cols.push_back(rt::upper(col.name));
    return cols;
}

SchemaUpgrade upgrade_schema(rt::Connection& c, const std::function<bool()>& made) {
    SchemaUpgrade report;
    if (!c.is_open()) {
        rt::set_error(rt::kFileNotOpen, "no database is open");
        return report;
    }
    const int current = schema_version();
    report.version_after = current;
    const std::vector<rt::Table*> tables = all_tables();
    // Most starts find the schema as it was left: then nothing waits for the upgrade's lock.
    std::vector<std::string> existing;
    if (!c.in_transaction() && (c.postgres() ? pg_up_to_date(c, tables, existing)
                                             : sqlite_up_to_date(c, tables, existing))) {
        report.version_before = current;
        c.forget_tables();
        c.remember_tables(existing);
        rt::clear_error();
        report.ok = true;
        return report;
    }
    rt::clear_error();
    if (c.postgres()) return pg_upgrade_schema(c, made);
    if (!c.begin()) return report;
    auto fail = [&]() -> SchemaUpgrade& {
        const rt::ErrorState why = rt::error_state();  // a copy: the rollback changes it
        c.rollback();
        c.forget_tables();
        rt::set_error(why.code, why.text, why.driver_message);
        report.ok = false;
        return report;
    };

    bool fresh = !object_exists(c, "table", kSchemaTable);
    for (rt::Table* t : tables) {
        if (!t->work_table() && object_exists(c, "table", t->name())) fresh = false;
    }
    report.created = fresh;
    if (!exec(c, std::string("CREATE TABLE IF NOT EXISTS ") + kSchemaTable +
                     " (VERSION INTEGER NOT NULL, APPLIED TEXT NOT NULL, CHANGES TEXT NOT NULL)")) {
        return fail();
    }
    report.version_before = stored_schema_version(c);
    if (report.version_before < 0) return fail();
    if (report.version_before > current) {
        rt::set_error(rt::kBadStatement,
                      "the database has schema version " + std::to_string(report.version_before) +
                          ", made by a newer build; this one knows up to version " +
                          std::to_string(current));
        return fail();
    }
    if (!fresh && !run_migrations(c, report.version_before, current, report)) return fail();

    Upgrade upgrade(c, report);
    for (rt::Table* t : tables) {
        if (t->work_table()) continue;  // it only carries the answers of statements
        if (!upgrade.table(*t, fresh)) {
            rt::set_error(rt::error_code(), t->name() + ": " + rt::driver_message());
            return fail();
        }
    }
    if (!report.duplicates.empty()) {
        c.rollback();
        c.forget_tables();
        rt::set_error(rt::kDuplicateKey, "the schema cannot be brought up to date",
                      joined(report.duplicates, "\n"));
        return report;
    }
    if (fresh) report.changes = {"schema made"};
    if (fresh && made && !made()) return fail();
    if (!report.changes.empty() || report.version_before != current) {
        if (!exec(c, std::string("INSERT INTO ") + kSchemaTable +
                         " (VERSION, APPLIED, CHANGES) VALUES (" + std::to_string(current) +
                         ", strftime('%Y%m%d %H:%M:%S', 'now', 'localtime'), " +
                         quoted_text(joined(report.changes, "\n")) + ")")) {
            return fail();
        }
    }
    if (!c.commit()) return fail();
    c.forget_tables();
    rt::clear_error();
    report.ok = true;
    return report;
}

bool ensure_schema(rt::Connection& c) {
    return upgrade_schema(c).ok;
}

}  // namespace data
