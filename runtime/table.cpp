#include "runtime/table.h"

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <unordered_map>

#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"

namespace rt {

struct Table::Cursor {
    sqlite3_stmt* st = nullptr;
    std::vector<int> by_name;  // field of each result column, when the row is a whole row
    bool pending_row = false;  // the first row, stepped when the statement was sent
    bool owned = true;         // false for a cached statement (reset, not finalized)
    ~Cursor() {
        if (st) {
            if (owned) {
                sqlite3_finalize(st);
            } else {
                sqlite3_reset(st);
            }
        }
    }
};

struct Table::StatementCache {
    unsigned long long serial = 0;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    void clear() {
        for (auto& [k, st] : statements) sqlite3_finalize(st);
        statements.clear();
    }
    ~StatementCache() { clear(); }
};

namespace {

std::string field_key(std::string_view name) {
    // "EMP:EMPLEADO" and "EMP.EMPLEADO" name the field EMPLEADO of EMP.
    auto p = name.find_first_of(":.");
    if (p != std::string_view::npos) name = name.substr(p + 1);
    return upper(trim(name));
}

bool is_text(FieldKind k) {
    return k == FieldKind::Text || k == FieldKind::CText;
}

// A real landing in a whole-number field takes the runtime's one rule (to_whole: the
// decimal value cut toward zero), the rule of CONVERT(INT) and of C++ code; the field
// keeps the low bits of a value beyond its range, as a C++ assignment does.
template <class Int>
Int whole_field_value(double v) {
    return static_cast<Int>(to_whole(v));
}

}  // namespace

Table::Table(std::string name)
    : name_(std::move(name)), cache_(std::make_unique<StatementCache>()) {}

Table::~Table() {
    cursor_.reset();
    cache_.reset();
}

// ---- Declaration ----------------------------------------------------------------------

void Table::bind_text(const char* name, void* slot, std::size_t width, bool fixed) {
    fields_.push_back({name, fixed ? FieldKind::Text : FieldKind::CText, width, slot});
}

void Table::bind(const char* name, std::int32_t& v) {
    fields_.push_back({name, FieldKind::Long, 0, &v});
}
void Table::bind(const char* name, Date& v) {
    fields_.push_back({name, FieldKind::Date, 0, &v});
}
void Table::bind(const char* name, Time& v) {
    fields_.push_back({name, FieldKind::Time, 0, &v});
}
void Table::bind(const char* name, std::int16_t& v) {
    fields_.push_back({name, FieldKind::Short, 0, &v});
}
void Table::bind(const char* name, std::uint8_t& v) {
    fields_.push_back({name, FieldKind::Byte, 0, &v});
}
void Table::bind(const char* name, double& v) {
    fields_.push_back({name, FieldKind::Real, 0, &v});
}
void Table::bind(const char* name, DateTime& v) {
    fields_.push_back({name, FieldKind::DateTime, 0, &v});
}
void Table::bind_identity(const char* name, std::int32_t& v) {
    fields_.push_back({name, FieldKind::Long, 0, &v, true});
}

const Key* Table::add_key(const char* name, std::initializer_list<const char*> components,
                          bool unique) {
    Key k{name, {}, unique};
    for (const char* c : components) k.components.push_back(field_index(c));
    keys_.push_back(std::move(k));
    return &keys_.back();
}

std::size_t Table::field_index(std::string_view name) const {
    std::string k = field_key(name);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (upper(fields_[i].name) == k) return i;
    }
    // A key naming a field the declaration lacks is a programming error of the
    // declaration itself; fail loudly where it is written.
    throw std::logic_error("table " + name_ + " has no field " + std::string(name));
}

const Field* Table::identity() const {
    for (const auto& f : fields_) {
        if (f.identity) return &f;
    }
    return nullptr;
}

const Key* Table::key(std::string_view name) const {
    std::string k = upper(name);
    for (const auto& key : keys_) {
        if (upper(key.name) == k) return &key;
    }
    return nullptr;
}

const Field* Table::field(std::string_view name) const {
    std::string k = field_key(name);
    for (const auto& f : fields_) {
        if (upper(f.name) == k) return &f;
    }
    return nullptr;
}

// ---- Buffer ---------------------------------------------------------------------------

namespace {

void set_text(const Field& f, std::string_view v) {
    static_cast<TextStorage*>(f.ptr)->assign_as(v, f.width, f.kind == FieldKind::Text);
}

std::string get_text(const Field& f) {
    return static_cast<const TextStorage*>(f.ptr)->str();
}

void set_number(const Field& f, double v) {
    switch (f.kind) {
        case FieldKind::Long:
            *static_cast<std::int32_t*>(f.ptr) = whole_field_value<std::int32_t>(v);
            break;
        case FieldKind::Date:
            *static_cast<Date*>(f.ptr) = Date::from_day_number(whole_field_value<std::int32_t>(v));
            break;
        case FieldKind::Time:
            *static_cast<Time*>(f.ptr) =
                Time::from_clock_number(whole_field_value<std::int32_t>(v));
            break;
        case FieldKind::Short:
            *static_cast<std::int16_t*>(f.ptr) = whole_field_value<std::int16_t>(v);
            break;
        case FieldKind::Byte:
            *static_cast<std::uint8_t*>(f.ptr) = whole_field_value<std::uint8_t>(v);
            break;
        case FieldKind::Real:
            *static_cast<double*>(f.ptr) = std::isfinite(v) ? v : 0.0;
            break;
        default:
            break;
    }
}

double get_number(const Field& f) {
    switch (f.kind) {
        case FieldKind::Long:
            return *static_cast<const std::int32_t*>(f.ptr);
        case FieldKind::Date:
            return static_cast<const Date*>(f.ptr)->day_number();
        case FieldKind::Time:
            return static_cast<const Time*>(f.ptr)->clock_number();
        case FieldKind::Short:
            return *static_cast<const std::int16_t*>(f.ptr);
        case FieldKind::Byte:
            return *static_cast<const std::uint8_t*>(f.ptr);
        case FieldKind::Real:
            return *static_cast<const double*>(f.ptr);
        default:
            return 0;
    }
}

}  // namespace

void Table::clear() {
    for (const auto& f : fields_) {
        if (is_text(f.kind)) {
            set_text(f, "");
        } else if (f.kind == FieldKind::DateTime) {
            *static_cast<DateTime*>(f.ptr) = DateTime{};
        } else {
            set_number(f, 0);
        }
    }
}

RecordSnapshot Table::snapshot() const {
    RecordSnapshot s;
    s.reserve(fields_.size());
    for (const auto& f : fields_) {
        if (is_text(f.kind)) {
            s.emplace_back(get_text(f));
        } else if (f.kind == FieldKind::DateTime) {
            s.emplace_back(*static_cast<const DateTime*>(f.ptr));
        } else if (f.kind == FieldKind::Real) {
            s.emplace_back(get_number(f));
        } else {
            s.emplace_back(static_cast<std::int64_t>(get_number(f)));
        }
    }
    return s;
}

void Table::restore(const RecordSnapshot& s) {
    for (std::size_t i = 0; i < fields_.size() && i < s.size(); ++i) {
        const Field& f = fields_[i];
        if (is_text(f.kind)) {
            set_text(f, std::get<std::string>(s[i]));
        } else if (f.kind == FieldKind::DateTime) {
            *static_cast<DateTime*>(f.ptr) = std::get<DateTime>(s[i]);
        } else if (f.kind == FieldKind::Real) {
            set_number(f, std::get<double>(s[i]));
        } else {
            set_number(f, static_cast<double>(std::get<std::int64_t>(s[i])));
        }
    }
}

std::string Table::field_text(std::string_view name) const {
    const Field* f = field(name);
    if (!f) return {};
    if (is_text(f->kind)) return get_text(*f);
    if (f->kind == FieldKind::DateTime) {
        const auto& dt = *static_cast<const DateTime*>(f->ptr);
        return sql_datetime_text(dt.date, dt.time);
    }
    // A date as it is stored, never its day number; a time as hh:mm:ss.
    if (f->kind == FieldKind::Date) return sql_date_text(*static_cast<const Date*>(f->ptr));
    if (f->kind == FieldKind::Time) return format_time(*static_cast<const Time*>(f->ptr), "@T4");
    if (f->kind == FieldKind::Real) return num_text(get_number(*f));
    return num_text(static_cast<long long>(get_number(*f)));
}

bool Table::set_field_text(std::string_view name, std::string_view value) {
    const Field* f = field(name);
    if (!f) return false;
    if (is_text(f->kind)) {
        set_text(*f, value);
    } else if (f->kind == FieldKind::DateTime) {
        auto& dt = *static_cast<DateTime*>(f->ptr);
        dt.date = date_from_sql_text(value);
        dt.time = time_from_sql_text(value);
    } else if (f->kind == FieldKind::Date) {
        *static_cast<Date*>(f->ptr) = date_from_sql_text(value);
    } else if (f->kind == FieldKind::Time) {
        *static_cast<Time*>(f->ptr) = time_from_sql_text(value);
    } else {
        set_number(*f, to_number(value));
    }
    return true;
}

// ---- Row binding ----------------------------------------------------------------------

std::vector<int> Table::whole_row_columns(sqlite3_stmt* st) const {
    // A statement that returns exactly this table's columns (SELECT * among them) lands
    // them by name: a database made by an older build has its newer columns at the end,
    // in another order than the declaration's.
    int n = sqlite3_column_count(st);
    if (n != static_cast<int>(fields_.size())) return {};
    std::vector<int> map(static_cast<std::size_t>(n), -1);
    std::vector<bool> used(fields_.size(), false);
    bool in_order = true;
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(st, i);
        if (!name) return {};
        std::string k = field_key(name);
        std::size_t j = 0;
        while (j < fields_.size() && (used[j] || upper(fields_[j].name) != k)) ++j;
        if (j == fields_.size()) return {};
        used[j] = true;
        map[static_cast<std::size_t>(i)] = static_cast<int>(j);
        in_order = in_order && j == static_cast<std::size_t>(i);
    }
    return in_order ? std::vector<int>{} : map;
}

void Table::land_row(sqlite3_stmt* st, int first_column, const std::vector<int>* by_name) {
    int n = sqlite3_column_count(st) - first_column;
    for (int i = 0; i < n && static_cast<std::size_t>(i) < fields_.size(); ++i) {
        std::size_t fi = by_name && !by_name->empty()
                             ? static_cast<std::size_t>((*by_name)[static_cast<std::size_t>(i)])
                             : static_cast<std::size_t>(i);
        const Field& f = fields_[fi];
        int col = i + first_column;
        int type = sqlite3_column_type(st, col);
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::CText: {
                if (type == SQLITE_NULL) {
                    set_text(f, "");
                } else if (type == SQLITE_FLOAT) {
                    set_text(f, num_text(sqlite3_column_double(st, col)));
                } else {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    set_text(f, std::string_view(t ? t : "", static_cast<std::size_t>(
                                                                 sqlite3_column_bytes(st, col))));
                }
                break;
            }
            case FieldKind::Date: {
                Date d;
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                    long long v = sqlite3_column_int64(st, col);
                    d = v >= 18010101 && v <= 99991231
                            ? make_date(static_cast<long>(v / 100 % 100),
                                        static_cast<long>(v % 100), static_cast<long>(v / 10000))
                            : Date::from_day_number(static_cast<std::int32_t>(v));
                } else if (type == SQLITE_TEXT) {
                    d = date_from_sql_text(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
                }
                *static_cast<Date*>(f.ptr) = d;
                break;
            }
            case FieldKind::Time: {
                Time t;
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                    t = Time::from_clock_number(
                        static_cast<std::int32_t>(sqlite3_column_int64(st, col)));
                } else if (type == SQLITE_TEXT) {
                    t = time_from_sql_text(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
                }
                *static_cast<Time*>(f.ptr) = t;
                break;
            }
            case FieldKind::DateTime: {
                DateTime dt;
                if (type == SQLITE_TEXT) {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    dt.date = date_from_sql_text(t);
                    dt.time = time_from_sql_text(t);
                }
                *static_cast<DateTime*>(f.ptr) = dt;
                break;
            }
            default: {
                double v = 0;
                if (type == SQLITE_INTEGER) {
                    v = static_cast<double>(sqlite3_column_int64(st, col));
                } else if (type == SQLITE_FLOAT) {
                    v = sqlite3_column_double(st, col);
                } else if (type == SQLITE_TEXT) {
                    v = to_number(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
                }
                set_number(f, v);
                break;
            }
        }
    }
}

void Table::bind_value(sqlite3_stmt* st, int index, const Field& f) const {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CText: {
            const std::string& text = static_cast<const TextStorage*>(f.ptr)->str();
            std::string_view v = clip_view(text);
            sqlite3_bind_text(st, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            break;
        }
        case FieldKind::Date: {
            const Date d = *static_cast<const Date*>(f.ptr);
            if (!d) {
                sqlite3_bind_null(st, index);
            } else {
                std::string s = sql_date_text(d);
                sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
            break;
        }
        case FieldKind::DateTime: {
            const auto& dt = *static_cast<const DateTime*>(f.ptr);
            if (!dt.date) {
                sqlite3_bind_null(st, index);
            } else {
                std::string s = sql_datetime_text(dt.date, dt.time);
                sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
            break;
        }
        case FieldKind::Real:
            sqlite3_bind_double(st, index, get_number(f));
            break;
        default:
            sqlite3_bind_int64(st, index, static_cast<long long>(get_number(f)));
            break;
    }
}

// ---- Open state -----------------------------------------------------------------------

bool Table::open() {
    Connection& c = thread_connection();
    if (!c.is_open()) {
        set_error(kFileNotOpen, "no database is open");
        if (errors_)
            errors_->report("No se pudo abrir " + name_ + ": no hay base de datos abierta");
        return false;
    }
    if (!work_table_ && !c.table_exists(name_)) {
        set_error(kFileNotFound, "no such table: " + name_);
        if (errors_)
            errors_->report("No se pudo abrir " + name_ + ": no existe en la base de datos");
        return false;
    }
    open_ = true;
    clear_error();
    return true;
}

void Table::close() {
    cursor_.reset();
    open_ = false;
}

// ---- Statements -----------------------------------------------------------------------

Connection* Table::connection_for_cache() {
    Connection* c = &thread_connection();
    if (cache_->serial != c->serial()) {
        cursor_.reset();
        cache_->clear();
        cache_->serial = c->serial();
    }
    return c;
}

sqlite3_stmt* Table::cached(const std::string& key, const std::function<std::string()>& build) {
    Connection* c = connection_for_cache();
    auto it = cache_->statements.find(key);
    if (it != cache_->statements.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    const std::string sql = build();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(c->handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
        SQLITE_OK) {
        set_error(kBadStatement, sqlite3_errmsg(c->handle()));
        return nullptr;
    }
    cache_->statements.emplace(key, st);
    return st;
}

bool Table::fail_sql(int rc, std::string_view what) {
    Connection& c = thread_connection();
    std::string msg = c.handle() ? sqlite3_errmsg(c.handle()) : "no database is open";
    int code = (rc & 0xff) == SQLITE_CONSTRAINT ? kDuplicateKey : kBadStatement;
    set_error(code, std::string(msg) + (what.empty() ? "" : " (" + std::string(what) + ")"));
    return false;
}

void Table::reset_cursor() {
    cursor_.reset();
}

bool Table::send_sql(std::string_view sql) {
    reset_cursor();
    current_rowid_ = 0;
    Connection* c = connection_for_cache();
    last_sql_ = adapt_statement(sql);
    if (!c->is_open()) {
        set_error(kFileNotOpen, "no database is open");
        return false;
    }
    const char* p = last_sql_.c_str();
    while (true) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        c->count_statement();
        int rc = sqlite3_prepare_v2(c->handle(), p, -1, &st, &tail);
        if (rc != SQLITE_OK) return fail_sql(rc, {});
        if (!st) {  // only blanks or a comment
            clear_error();
            return true;
        }
        bool more = tail && !clip_view(trim(tail)).empty();
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            return fail_sql(rc, {});
        }
        if (more) {
            // Earlier statements of a batch run to their end; the last one gives the rows.
            while (rc == SQLITE_ROW) rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) return fail_sql(rc, {});
            p = tail;
            continue;
        }
        cursor_ = std::make_unique<Cursor>();
        cursor_->st = st;
        cursor_->pending_row = rc == SQLITE_ROW;
        cursor_->by_name = whole_row_columns(st);
        clear_error();
        return true;
    }
}

bool Table::next() {
    if (!cursor_ || !cursor_->st) {
        set_error(kNoRecordAvailable);
        return false;
    }
    int rc = SQLITE_ROW;
    if (cursor_->pending_row) {
        cursor_->pending_row = false;
    } else {
        rc = sqlite3_step(cursor_->st);
    }
    if (rc == SQLITE_ROW) {
        int first = 0;
        if (!cursor_->owned) {  // ordered reads carry the row id first
            current_rowid_ = sqlite3_column_int64(cursor_->st, 0);
            first = 1;
        }
        land_row(cursor_->st, first, &cursor_->by_name);
        clear_error();
        return true;
    }
    if (rc == SQLITE_DONE) {
        set_error(kNoRecordAvailable);
        return false;
    }
    return fail_sql(rc, {});
}

namespace {
std::string column_list(const std::vector<Field>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) s += ",";
        s += fields[i].name;
    }
    return s;
}
}  // namespace

bool Table::get(const Key& k) {
    if (!ready_connection()) return false;
    sqlite3_stmt* st = cached("get:" + k.name, [&] {
        std::string where;
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) where += " AND ";
            where += fields_[k.components[i]].name + " IS ?" + std::to_string(i + 1);
        }
        return "SELECT rowid," + column_list(fields_) + " FROM " + name_ + " WHERE " + where +
               " LIMIT 1";
    });
    if (!st) return false;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        bind_value(st, static_cast<int>(i + 1), fields_[k.components[i]]);
    }
    thread_connection().count_statement();
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        current_rowid_ = sqlite3_column_int64(st, 0);
        land_row(st, 1);
        sqlite3_reset(st);
        clear_error();
        return true;
    }
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) {
        set_error(kRecordNotFound);
        return false;
    }
    return fail_sql(rc, {});
}

bool Table::set(const Key& k) {
    reset_cursor();
    Connection* c = ready_connection();
    if (!c) return false;
    sqlite3_stmt* st = cached("set:" + k.name, [&] {
        std::string order;
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) order += ",";
            order += fields_[k.components[i]].name;
        }
        return "SELECT rowid," + column_list(fields_) + " FROM " + name_ + " ORDER BY " + order +
               ",rowid";
    });
    if (!st) return false;
    c->count_statement();
    cursor_ = std::make_unique<Cursor>();
    cursor_->st = st;
    cursor_->owned = false;
    clear_error();
    return true;
}

bool Table::add() {
    Connection* c = ready_connection();
    if (!c) return false;
    const Field* id = identity();
    bool auto_id = id && *static_cast<std::int32_t*>(id->ptr) == 0;
    sqlite3_stmt* st = cached(auto_id ? "add:auto" : "add:all", [&] {
        std::string cols, marks;
        int m = 0;
        for (const auto& f : fields_) {
            if (auto_id && &f == id) continue;
            if (m) {
                cols += ",";
                marks += ",";
            }
            cols += f.name;
            marks += "?" + std::to_string(++m);
        }
        return "INSERT INTO " + name_ + " (" + cols + ") VALUES (" + marks + ")";
    });
    if (!st) return false;
    int n = 0;
    for (const auto& f : fields_) {
        if (auto_id && &f == id) continue;
        bind_value(st, ++n, f);
    }
    c->count_statement();
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) return fail_sql(rc, "ADD " + name_);
    current_rowid_ = c->last_insert_id();
    if (id) *static_cast<std::int32_t*>(id->ptr) = static_cast<std::int32_t>(current_rowid_);
    clear_error();
    return true;
}

Connection* Table::ready_connection() {
    // A keyed fetch, an add, an update or a delete leave a read in progress alone: the
    // libraries read a statement's rows and fetch or change each one by its key inside the
    // same loop.
    Connection* c = connection_for_cache();
    if (c->is_open()) return c;
    set_error(kFileNotOpen, "no database is open");
    return nullptr;
}

long long Table::row_to_change() const {
    // The row the buffer came from: its identity, or the row last read or added.
    const Field* id = identity();
    long long target = id ? *static_cast<const std::int32_t*>(id->ptr) : current_rowid_;
    if (target == 0) set_error(kNoRecordAvailable);
    return target;
}

bool Table::finish_change(Connection* c, sqlite3_stmt* st, const char* what) {
    c->count_statement();
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) return fail_sql(rc, what + std::string(" ") + name_);
    if (c->changes() == 0) {
        set_error(kRecordNotFound);
        return false;
    }
    clear_error();
    return true;
}

bool Table::put() {
    Connection* c = ready_connection();
    if (!c) return false;
    long long target = row_to_change();
    if (target == 0) return false;
    const Field* id = identity();
    sqlite3_stmt* st = cached("put", [&] {
        std::string sets;
        int m = 0;
        for (const auto& f : fields_) {
            if (&f == id) continue;
            if (m) sets += ",";
            sets += f.name + "=?" + std::to_string(++m);
        }
        return "UPDATE " + name_ + " SET " + sets + " WHERE " +
               (id ? id->name : std::string("rowid")) + "=?" + std::to_string(m + 1);
    });
    if (!st) return false;
    int n = 0;
    for (const auto& f : fields_) {
        if (&f == id) continue;
        bind_value(st, ++n, f);
    }
    sqlite3_bind_int64(st, n + 1, target);
    return finish_change(c, st, "PUT");
}

bool Table::remove() {
    Connection* c = ready_connection();
    if (!c) return false;
    long long target = row_to_change();
    if (target == 0) return false;
    const Field* id = identity();
    sqlite3_stmt* st = cached("remove", [&] {
        return "DELETE FROM " + name_ + " WHERE " + (id ? id->name : std::string("rowid")) + "=?1";
    });
    if (!st) return false;
    sqlite3_bind_int64(st, 1, target);
    if (!finish_change(c, st, "DELETE")) return false;
    current_rowid_ = 0;
    return true;
}

// ---- Schema ---------------------------------------------------------------------------

std::string Table::column_sql(const Field& f) const {
    std::string s = f.name + " ";
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CText:
            s += std::string("TEXT COLLATE ") + kTextCollation + " NOT NULL DEFAULT ''";
            break;
        case FieldKind::Real:
            s += "REAL NOT NULL DEFAULT 0";
            break;
        case FieldKind::Date:
        case FieldKind::DateTime:
            s += "TEXT";
            break;  // no date is NULL
        default:
            if (f.identity) {
                s += "INTEGER PRIMARY KEY AUTOINCREMENT";
            } else {
                s += "INTEGER NOT NULL DEFAULT 0";
            }
            break;
    }
    return s;
}

std::string Table::create_table_sql() const {
    std::string s = "CREATE TABLE IF NOT EXISTS " + name_ + " (";
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i) s += ", ";
        s += column_sql(fields_[i]);
    }
    return s + ")";
}

std::vector<std::string> Table::create_index_sql() const {
    std::vector<std::string> out;
    for (const auto& k : keys_) {
        // A key on the identity alone is the table's own primary key.
        if (k.components.size() == 1 && fields_[k.components[0]].identity) continue;
        std::string cols;
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) cols += ",";
            cols += fields_[k.components[i]].name;
        }
        out.push_back(std::string("CREATE ") + (k.unique ? "UNIQUE " : "") +
                      "INDEX IF NOT EXISTS " + name_ + "_" + k.name + " ON " + name_ + " (" + cols +
                      ")");
    }
    return out;
}

}  // namespace rt
