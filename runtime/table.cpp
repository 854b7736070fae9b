#include "runtime/table.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "runtime/database_writer.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/field_bytes.h"
#include "runtime/held_writes.h"
#include "runtime/kept_run.h"
#include "runtime/landing.h"
#include "runtime/numbers.h"
#include "runtime/postgres.h"
#include "runtime/row_writes.h"
#include "runtime/run_ahead.h"
#include "runtime/sql.h"
#include "runtime/statement_hook.h"
#include "runtime/trace.h"

namespace rt {

// Rows of a result kept in memory: one cell per column, texts in one arena.
struct Table::Rows {
    struct Cell {
        int type = SQLITE_NULL;
        std::int64_t i = 0;
        double d = 0;
        std::uint32_t off = 0, len = 0;  // text in the arena (NUL-terminated there)
    };
    std::size_t columns = 0;
    std::vector<Cell> cells;
    std::string arena;

    std::size_t count() const { return columns ? cells.size() / columns : 0; }
    // Storage small enough to be kept for the table's next statement.
    bool modest() const { return cells.capacity() <= 8192 && arena.capacity() <= 65536; }
    const Cell& at(std::size_t row, std::size_t col) const { return cells[row * columns + col]; }
    const char* text(const Cell& c) const { return arena.data() + c.off; }
    void clear() {
        cells.clear();
        arena.clear();
    }
    void capture(const Statement& st) {
        if (cells.capacity() < cells.size() + columns) {
            cells.reserve(std::max(2 * cells.capacity(), cells.size() + columns));
            arena.reserve(std::max(2 * arena.capacity(), arena.size() + 32 * columns));
        }
        const std::size_t first = cells.size();
        cells.resize(first + columns);
        if (sqlite3_stmt* raw = st.sqlite()) {
            capture_sqlite(raw, first);
            return;
        }
        for (std::size_t c = 0; c < columns; ++c) {
            int col = static_cast<int>(c);
            Cell& cell = cells[first + c];
            cell.type = st.column_type(col);
            switch (cell.type) {
                case SQLITE_INTEGER:
                    cell.i = st.column_int(col);
                    break;
                case SQLITE_FLOAT:
                    cell.d = st.column_double(col);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    put_text(cell, st.column_text(col));
                    break;
            }
        }
    }
    // Each cell's value asked once of SQLite and read from it, the connection's mutex held
    // for the row (none on a connection of one thread), so that the values stay the row's.
    void capture_sqlite(sqlite3_stmt* raw, std::size_t first) {
        sqlite3_mutex* mutex = sqlite3_db_mutex(sqlite3_db_handle(raw));
        sqlite3_mutex_enter(mutex);
        for (std::size_t c = 0; c < columns; ++c) {
            Cell& cell = cells[first + c];
            sqlite3_value* v = sqlite3_column_value(raw, static_cast<int>(c));
            cell.type = sqlite3_value_type(v);
            switch (cell.type) {
                case SQLITE_INTEGER:
                    cell.i = sqlite3_value_int64(v);
                    break;
                case SQLITE_FLOAT:
                    cell.d = sqlite3_value_double(v);
                    break;
                case SQLITE_NULL:
                    break;
                default: {
                    cell.type = SQLITE_TEXT;
                    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    const auto n = static_cast<std::size_t>(sqlite3_value_bytes(v));
                    // SQLite's text ends in a NUL: taken with it, as put_text ends it.
                    cell.off = static_cast<std::uint32_t>(arena.size());
                    cell.len = static_cast<std::uint32_t>(t ? n : 0);
                    if (t) {
                        arena.append(t, n + 1);
                    } else {
                        arena.push_back('\0');
                    }
                    break;
                }
            }
        }
        sqlite3_mutex_leave(mutex);
    }
    // Row `row` of `from` (of as many columns) after this one's rows.
    void append_row(const Rows& from, std::size_t row) {
        const std::size_t first = cells.size();
        cells.insert(cells.end(), from.cells.begin() + static_cast<std::ptrdiff_t>(row * columns),
                     from.cells.begin() + static_cast<std::ptrdiff_t>((row + 1) * columns));
        for (std::size_t c = first; c < cells.size(); ++c) {
            if (cells[c].type == SQLITE_TEXT)
                put_text(cells[c], std::string_view(from.text(cells[c]), cells[c].len));
        }
    }
    void put_text(Cell& cell, std::string_view t) {
        cell.type = SQLITE_TEXT;
        cell.off = static_cast<std::uint32_t>(arena.size());
        cell.len = static_cast<std::uint32_t>(t.size());
        arena.append(t);
        arena.push_back('\0');
    }
};

struct Table::Cursor {
    enum class Mode { Kept, Ordered, Streaming } mode = Mode::Kept;
    Rows rows;
    // The rows of a read the table keeps, read from where they are kept (no copy); null: the
    // cursor's own rows.
    std::shared_ptr<const Rows> kept;
    const Rows& source() const { return kept ? *kept : rows; }
    std::size_t next_row = 0;
    int first_column = 0;      // 1 when the rows carry their rowid first
    std::vector<int> landing;  // the field of each result column (empty: by position)
    bool whole = false;        // each row lands every field from its own column
    // A joined read: the tables in the order their columns land, and the table and field
    // each result column lands in (null: none).
    std::vector<Table*> join_order;
    std::vector<std::pair<Table*, const Field*>> joined;
    // A failure met after the first rows, given at the next() after them.
    bool failed = false;
    std::string failure;
    // Ordered reads: the key, where the last batch ended, and the rows already given.
    const Key* key = nullptr;
    bool exhausted = false;
    bool started = false;
    Rows last_key;  // one row: the key components and the rowid of the last row read
    std::unordered_set<long long> seen;
    // Streaming reads: the statement leased from the connection.
    PreparedStatement* stmt = nullptr;
    Connection* conn = nullptr;
    std::weak_ptr<int> alive;
    bool pending_row = false;

    void release() {
        if (stmt && !alive.expired()) conn->release(stmt);
        stmt = nullptr;
    }
    ~Cursor() { release(); }
};

namespace {

std::string field_key(std::string_view name) {
    // "EMP:EMPLEADO" and "EMP.EMPLEADO" name the field EMPLEADO of EMP.
    auto p = name.find_first_of(":.");
    if (p != std::string_view::npos) name = name.substr(p + 1);
    return upper(trim(name));
}

// A real landing in a whole-number field takes the runtime's one rule (to_whole: the
// decimal value cut toward zero), the rule of CONVERT(INT) and of C++ code; the field
// keeps the low bits of a value beyond its range, as a C++ assignment does.
template <class Int>
Int whole_field_value(double v) {
    return static_cast<Int>(to_whole(v));
}

// Kinds a value keeps when it lands in a field of another kind of the same class.
int kind_class(FieldKind k) {
    switch (k) {
        case FieldKind::Text:
        case FieldKind::CText:
            return 0;
        case FieldKind::Date:
            return 2;
        case FieldKind::Time:
            return 3;
        case FieldKind::DateTime:
            return 4;
        default:
            return 1;
    }
}

}  // namespace

void append_read_key(std::string& key, std::string_view sql) {
    // Copied whole, then its blanks closed up in place.
    const std::size_t start = key.size();
    key.append(sql);
    char* const text = key.data() + start;
    const std::size_t n = sql.size();
    std::size_t w = 0;
    bool blank = false;
    char quote = 0;  // the quote of the text or name being copied (a doubled one reopens it)
    for (std::size_t r = 0; r < n; ++r) {
        const char ch = text[r];
        if (quote) {
            text[w++] = ch;
            if (ch == quote) quote = 0;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            blank = true;
            continue;
        }
        // One space for the blanks before, unless a comma or parenthesis stands beside them.
        if (blank) {
            const char before = w == 0 ? '(' : text[w - 1];
            if (before != ',' && before != '(' && ch != ',' && ch != ')') text[w++] = ' ';
            blank = false;
        }
        if ((ch == '-' || ch == '/') && r + 1 < n && text[r + 1] == (ch == '-' ? '-' : '*')) {
            std::memmove(text + w, text + r, n - r);
            w += n - r;
            break;
        }
        if (ch == '\'' || ch == '"') quote = ch;
        text[w++] = ch;
    }
    key.resize(start + w);
}

std::string read_key(std::string_view sql) {
    std::string key;
    key.reserve(sql.size());
    append_read_key(key, sql);
    return key;
}

namespace {
std::atomic<ErrorManager*> g_table_errors{nullptr};
#ifdef NDEBUG
std::atomic<LandingCheck> g_landing_check{LandingCheck::Off};
#else
std::atomic<LandingCheck> g_landing_check{LandingCheck::Lossy};
#endif
}  // namespace

void set_table_errors(ErrorManager* e) {
    g_table_errors = e;
}
ErrorManager* table_errors() {
    return g_table_errors;
}
void set_landing_check(LandingCheck check) {
    g_landing_check = check;
}
LandingCheck landing_check() {
    return g_landing_check;
}

// What a table kept of its reads in the current run: the rows of each statement (by its
// text as the libraries wrote it, and the engine) with their landing and the text sent,
// and each keyed fetch's row (by key and values; no rows: not found).
struct Table::KeptReads {
    unsigned long long run = 0;
    // The connection's undo_serial() when the reads began to be kept: rows they hold may
    // have been undone since.
    unsigned long long undo = 0;
    struct Read {
        std::shared_ptr<const Rows> rows;
        std::vector<int> landing;
        std::string sent;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Read, KeyHash, std::equal_to<>> reads;
    // The key of the read looked for, its room kept from one lookup to the next.
    std::string probe;
};

// The row a buffer last read whole or wrote, field by field as the buffer held it, for
// put_changes_only; and the updates of each set of changed fields, built once.
struct Table::WrittenRow {
    bool known = false;
    long long id = 0;
    const Connection* conn = nullptr;
    unsigned long long serial = 0, undo = 0;
    std::vector<std::string> values;
    std::string changed;  // per field: '1' sent, '0' not; the last put's
    std::unordered_map<std::string, StatementText> texts;

    void forget() { known = false; }
    bool holds(const Connection& c, long long row) const {
        return known && id == row && conn == &c && serial == c.serial() && undo == c.undo_serial();
    }
};

namespace {
// A field's value as the bytes of the buffer: equal bytes, equal values sent.
void field_bytes(const Field& f, std::string& out) {
    if (is_text_field(f.kind)) {
        out = static_cast<const TextStorage*>(f.ptr)->str();
        return;
    }
    out.assign(static_cast<const char*>(f.ptr), raw_field_size(f.kind));
}

inline bool bind_written_field(Statement& st, int index, const Field& f, const char* what,
                               const std::string& table);

bool same_bytes(const Field& f, const std::string& bytes) {
    if (is_text_field(f.kind)) return static_cast<const TextStorage*>(f.ptr)->str() == bytes;
    return std::memcmp(f.ptr, bytes.data(), bytes.size()) == 0;
}
}  // namespace

void Table::put_changes_only(bool on) {
    if (!on) {
        written_.reset();
    } else if (!written_) {
        written_ = std::make_unique<WrittenRow>();
    }
}

void Table::remember_written() {
    WrittenRow& w = *written_;
    const Field* id = identity();
    Connection* c = own_connection();
    w.known = id && c && *static_cast<const std::int32_t*>(id->ptr) != 0;
    if (!w.known) return;
    w.id = *static_cast<const std::int32_t*>(id->ptr);
    w.conn = c;
    w.serial = c->serial();
    w.undo = c->undo_serial();
    w.values.resize(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) field_bytes(fields_[i], w.values[i]);
}

bool Table::put_changes(Connection* c, long long target) {
    WrittenRow& w = *written_;
    const Field* id = identity();
    w.changed.assign(fields_.size(), '0');
    std::size_t first_other = fields_.size();
    bool any = false;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (&f == id) continue;
        if (first_other == fields_.size()) first_other = i;
        if (same_bytes(f, w.values[i])) continue;
        w.changed[i] = '1';
        any = true;
    }
    if (first_other == fields_.size()) {
        set_error(kNoRecordAvailable);
        return false;
    }
    // Nothing changed: the row is still looked for, as a whole put would.
    const std::string text_key = (c->postgres() ? "P" : "S") + w.changed;
    auto it = w.texts.find(text_key);
    if (it == w.texts.end()) {
        StatementText t;
        std::string sets;
        int m = 0;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (w.changed[i] != '1') continue;
            if (m) sets += ",";
            sets += fields_[i].name + "=?" + std::to_string(++m);
        }
        if (!any) sets = fields_[first_other].name + "=" + fields_[first_other].name;
        t.sql = "UPDATE " + name_ + " SET " + sets + " WHERE " + id->name + "=?" +
                std::to_string(m + 1);
        it = w.texts.emplace(text_key, std::move(t)).first;
    }
    // The fields sent are read as they are bound; the others hold what the row holds.
    bool ok = run_change(c, it->second, "PUT", [&](Statement& st) {
        int n = 0;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (w.changed[i] == '1' && !bind_written_field(st, ++n, fields_[i], "PUT", name_))
                return false;
        }
        st.bind_int(n + 1, target);
        return true;
    });
    if (ok) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (w.changed[i] == '1') field_bytes(fields_[i], w.values[i]);
        }
    }
    return ok;
}

namespace {
std::atomic<unsigned long long> g_kept_run{0};
std::atomic<int> g_kept_scopes{0};
// Employee scopes: a number never given twice, and the calling thread's current one.
std::atomic<unsigned long long> g_kept_employee{0};
thread_local unsigned long long t_kept_employee = 0;
}  // namespace

KeptTableReads::KeptTableReads() {
    if (g_kept_scopes.fetch_add(1) == 0) ++g_kept_run;
}

KeptTableReads::~KeptTableReads() {
    if (g_kept_scopes.fetch_sub(1) == 1) ++g_kept_run;
}

namespace {
// The numbers of the scopes of one table, apart from the runs' and the employees'.
std::atomic<unsigned long long> g_kept_here{1ull << 62};
}  // namespace

KeptReadsHere::KeptReadsHere(Table& t) {
    if (t.kept_here_ != 0 || (t.kept_during_run_ && g_kept_scopes.load() != 0)) return;
    t_ = &t;
    t.kept_.reset();
    t.kept_here_ = ++g_kept_here;
}

KeptReadsHere::~KeptReadsHere() {
    if (!t_) return;
    t_->kept_here_ = 0;
    t_->kept_.reset();
}

unsigned long long kept_run_number() {
    return g_kept_scopes.load() == 0 ? 0 : g_kept_run.load();
}

unsigned long long thread_connection_serial() {
    return thread_connection().serial();
}

unsigned long long kept_employee_number() {
    return t_kept_employee;
}

KeptEmployeeReads::KeptEmployeeReads() {
    if (t_kept_employee != 0) return;
    outer_ = true;
    t_kept_employee = ++g_kept_employee;
}

KeptEmployeeReads::~KeptEmployeeReads() {
    if (outer_) t_kept_employee = 0;
}

Table::KeptReads* Table::kept_reads() {
    unsigned long long run = 0;
    if (kept_during_run_ && g_kept_scopes.load() != 0) {
        run = g_kept_run.load();
    } else if (kept_here_ != 0) {
        run = kept_here_;
    } else if (kept_during_run_) {
        return nullptr;
    } else if (kept_during_employee_) {
        run = t_kept_employee;
        if (run == 0) return nullptr;
    } else {
        return nullptr;
    }
    if (!kept_) kept_ = std::make_unique<KeptReads>();
    const Connection* c = own_connection();
    const unsigned long long undo = c ? c->undo_serial() : 0;
    if (kept_->run != run || kept_->undo != undo) {
        kept_->reads.clear();
        kept_->run = run;
        kept_->undo = undo;
    }
    return kept_.get();
}

Table::Table(std::string name) : name_(std::move(name)), upper_name_(upper(name_)) {}

Table::~Table() {
    cursor_.reset();
}

ErrorManager* Table::errors() const {
    if (own_reports_) return nullptr;
    return errors_ ? errors_ : table_errors();
}

// ---- Declaration ----------------------------------------------------------------------

void Table::add_field(Field f) {
    std::string u = upper(f.name);
    by_name_.emplace(u, fields_.size());
    upper_names_.push_back(std::move(u));
    fields_.push_back(std::move(f));
    texts_.clear();
}

void Table::bind_text(const char* name, void* slot, std::size_t width, bool fixed) {
    add_field({name, fixed ? FieldKind::Text : FieldKind::CText, width, slot});
}

void Table::bind(const char* name, std::int32_t& v) {
    add_field({name, FieldKind::Long, 0, &v});
}
void Table::bind(const char* name, Date& v) {
    add_field({name, FieldKind::Date, 0, &v});
}
void Table::bind(const char* name, Time& v) {
    add_field({name, FieldKind::Time, 0, &v});
}
void Table::bind(const char* name, std::int16_t& v) {
    add_field({name, FieldKind::Short, 0, &v});
}
void Table::bind(const char* name, std::uint8_t& v) {
    add_field({name, FieldKind::Byte, 0, &v});
}
void Table::bind(const char* name, double& v) {
    add_field({name, FieldKind::Real, 0, &v});
}
void Table::bind(const char* name, DateTime& v) {
    add_field({name, FieldKind::DateTime, 0, &v});
}
void Table::bind_identity(const char* name, std::int32_t& v) {
    add_field({name, FieldKind::Long, 0, &v, true});
}

const Key* Table::add_key(const char* name, std::initializer_list<const char*> components,
                          bool unique) {
    Key k{name, {}, unique};
    for (const char* c : components) k.components.push_back(field_index(c));
    keys_.push_back(std::move(k));
    return &keys_.back();
}

const Field* Table::find_field(std::string_view upper_name) const {
    auto it = by_name_.find(std::string(upper_name));
    return it == by_name_.end() ? nullptr : &fields_[it->second];
}

std::size_t Table::field_index(std::string_view name) const {
    if (const Field* f = find_field(field_key(name))) {
        return static_cast<std::size_t>(f - fields_.data());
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
    // A name as declared (upper case, without its table or blanks) needs no folding.
    const bool declared = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    return find_field(declared ? name : std::string_view(field_key(name)));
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

// set_number(f, i) of a whole number, written directly where the double of it is exact and
// whole below 10^15 (to_whole gives it back as it is); other numbers take set_number's way.
void set_whole(const Field& f, std::int64_t i) {
    constexpr std::int64_t kExactWhole = 1000000000000000;  // 10^15
    if (i <= -kExactWhole || i >= kExactWhole) {
        set_number(f, static_cast<double>(i));
        return;
    }
    switch (f.kind) {
        case FieldKind::Long:
            *static_cast<std::int32_t*>(f.ptr) = static_cast<std::int32_t>(i);
            break;
        case FieldKind::Date:
            *static_cast<Date*>(f.ptr) = Date::from_day_number(static_cast<std::int32_t>(i));
            break;
        case FieldKind::Time:
            *static_cast<Time*>(f.ptr) = Time::from_clock_number(static_cast<std::int32_t>(i));
            break;
        case FieldKind::Short:
            *static_cast<std::int16_t*>(f.ptr) = static_cast<std::int16_t>(i);
            break;
        case FieldKind::Byte:
            *static_cast<std::uint8_t*>(f.ptr) = static_cast<std::uint8_t>(i);
            break;
        case FieldKind::Real:
            *static_cast<double*>(f.ptr) = static_cast<double>(i);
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
    // What set_text(f, "") and set_whole(f, 0) leave, the texts written directly.
    for (const auto& f : fields_) {
        switch (f.kind) {
            case FieldKind::Text:
                static_cast<TextStorage*>(f.ptr)->assign_empty(f.width, true);
                break;
            case FieldKind::CText:
                static_cast<TextStorage*>(f.ptr)->assign_empty(f.width, false);
                break;
            case FieldKind::DateTime:
                *static_cast<DateTime*>(f.ptr) = DateTime{};
                break;
            default:
                set_whole(f, 0);
                break;
        }
    }
}

namespace {
// One field's value as a snapshot holds it (snapshot() builds the same in place).
FieldValue snapshot_value(const Field& f) {
    if (is_text_field(f.kind)) return get_text(f);
    if (f.kind == FieldKind::DateTime) return *static_cast<const DateTime*>(f.ptr);
    if (f.kind == FieldKind::Real) return get_number(f);
    return static_cast<std::int64_t>(get_number(f));
}
}  // namespace

RecordSnapshot Table::snapshot() const {
    RecordSnapshot s;
    s.reserve(fields_.size());
    // Each value built where it lies (snapshot_value's rules, without a variant to move).
    for (const auto& f : fields_) {
        if (is_text_field(f.kind)) {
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
    // The fields and the values are counted once: writing a field changes neither list.
    const std::size_t n = std::min(fields_.size(), s.size());
    const Field* fields = fields_.data();
    const FieldValue* values = s.data();
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = fields[i];
        const FieldValue& value = values[i];
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::CText: {
                // The snapshot took the text from this field: it fits as it is. A field that
                // holds it still is left alone.
                auto* text = static_cast<TextStorage*>(f.ptr);
                const std::string& v = std::get<std::string>(value);
                if (text->str() != v) text->assign_fitted(v);
                break;
            }
            case FieldKind::DateTime:
                *static_cast<DateTime*>(f.ptr) = std::get<DateTime>(value);
                break;
            case FieldKind::Real:
                set_number(f, std::get<double>(value));
                break;
            case FieldKind::Long:
            case FieldKind::Short:
            case FieldKind::Byte: {
                // set_whole's own writes, for the whole numbers a snapshot of these holds.
                const std::int64_t v = std::get<std::int64_t>(value);
                if (v < -2147483648LL || v > 2147483647LL) {
                    set_whole(f, v);
                } else if (f.kind == FieldKind::Long) {
                    *static_cast<std::int32_t*>(f.ptr) = static_cast<std::int32_t>(v);
                } else if (f.kind == FieldKind::Short) {
                    *static_cast<std::int16_t*>(f.ptr) = static_cast<std::int16_t>(v);
                } else {
                    *static_cast<std::uint8_t*>(f.ptr) = static_cast<std::uint8_t>(v);
                }
                break;
            }
            default:
                set_whole(f, std::get<std::int64_t>(value));
                break;
        }
    }
}

namespace {
static_assert(sizeof(double) <= sizeof(std::uint64_t) && sizeof(DateTime) <= sizeof(std::uint64_t),
              "a value of the buffer fits one word of a BufferCopy");
}  // namespace

void Table::keep_buffer(BufferCopy& copy) const {
    if (copy.of_ != this) {
        copy.of_ = this;
        std::size_t texts = 0;
        for (const auto& f : fields_) texts += is_text_field(f.kind) ? 1 : 0;
        copy.texts_.assign(texts, std::string());
        copy.values_.assign(fields_.size() - texts, 0);
    }
    std::string* text = copy.texts_.data();
    std::uint64_t* value = copy.values_.data();
    for (const auto& f : fields_) {
        if (is_text_field(f.kind)) {
            // Kept again around the rows of one employee, most texts are those kept last.
            const std::string& now = static_cast<const TextStorage*>(f.ptr)->str();
            if (*text != now) *text = now;
            ++text;
        } else {
            std::memcpy(value++, f.ptr, raw_field_size(f.kind));
        }
    }
}

void Table::put_back_buffer(const BufferCopy& copy) {
    if (copy.of_ != this) return;
    const std::string* text = copy.texts_.data();
    const std::uint64_t* value = copy.values_.data();
    for (const auto& f : fields_) {
        if (is_text_field(f.kind)) {
            // A field that holds the text still is left alone.
            auto* storage = static_cast<TextStorage*>(f.ptr);
            if (storage->str() != *text) storage->assign_fitted(*text);
            ++text;
        } else {
            std::memcpy(f.ptr, value++, raw_field_size(f.kind));
        }
    }
}

void Table::restore_stored(const RecordSnapshot& s) {
    restore(s);
    if (written_) remember_written();
}

namespace {
// A field's value, given as the bytes it was bound from, as a keyed fetch lands it back.
void land_fetched(const Field& f, const std::string& bytes, bool postgres) {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CText:
            set_text(f, clip_view(bytes));
            break;
        case FieldKind::Date: {
            Date d;
            std::memcpy(static_cast<void*>(&d), bytes.data(), sizeof d);
            *static_cast<Date*>(f.ptr) = d ? date_from_sql_text(sql_date_text(d)) : Date{};
            break;
        }
        case FieldKind::DateTime: {
            DateTime dt;
            std::memcpy(static_cast<void*>(&dt), bytes.data(), sizeof dt);
            DateTime landed;
            if (dt.date) {
                const std::string text = sql_datetime_text(dt.date, dt.time);
                landed.date = date_from_sql_text(text);
                landed.time = time_from_sql_text(text);
            }
            *static_cast<DateTime*>(f.ptr) = landed;
            break;
        }
        case FieldKind::Real: {
            double v = 0;
            std::memcpy(&v, bytes.data(), sizeof v);
            // SQLite keeps a whole real as a whole number: a -0 comes back as 0.
            if (v == 0 && !postgres) v = 0;
            set_number(f, v);
            break;
        }
        default:
            std::memcpy(f.ptr, bytes.data(), bytes.size());
            break;
    }
}
}  // namespace

bool Table::take_back_stored(std::int32_t id) {
    if (!written_) return false;
    Connection* c = own_connection();
    if (!c || !written_->holds(*c, id)) return false;
    WrittenRow& w = *written_;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        land_fetched(fields_[i], w.values[i], c->postgres());
    current_rowid_ = id;
    read_key_.clear();
    remember_written();
    clear_error();
    return true;
}

void land_as_fetched(Table& table) {
    const bool postgres = thread_connection().postgres();
    std::string bytes;
    for (const Field& f : table.fields()) {
        field_bytes(f, bytes);
        land_fetched(f, bytes, postgres);
    }
}

std::string Table::field_text(std::string_view name) const {
    const Field* f = field(name);
    return f ? field_text(*f) : std::string();
}

std::string Table::field_text(const Field& f) const {
    if (is_text_field(f.kind)) return get_text(f);
    if (f.kind == FieldKind::DateTime) {
        const auto& dt = *static_cast<const DateTime*>(f.ptr);
        return sql_datetime_text(dt.date, dt.time);
    }
    // A date as it is stored, never its day number; a time as hh:mm:ss.
    if (f.kind == FieldKind::Date) return sql_date_text(*static_cast<const Date*>(f.ptr));
    if (f.kind == FieldKind::Time) return format_time(*static_cast<const Time*>(f.ptr), "@T4");
    if (f.kind == FieldKind::Real) return num_text(get_number(f));
    return num_text(static_cast<long long>(get_number(f)));
}

bool Table::set_field_text(std::string_view name, std::string_view value) {
    const Field* f = field(name);
    if (!f) return false;
    set_field_text(*f, value);
    return true;
}

void Table::set_field_text(const Field& f, std::string_view value) {
    if (is_text_field(f.kind)) {
        set_text(f, value);
    } else if (f.kind == FieldKind::DateTime) {
        auto& dt = *static_cast<DateTime*>(f.ptr);
        dt.date = date_from_sql_text(value);
        dt.time = time_from_sql_text(value);
    } else if (f.kind == FieldKind::Date) {
        *static_cast<Date*>(f.ptr) = date_from_sql_text(value);
    } else if (f.kind == FieldKind::Time) {
        *static_cast<Time*>(f.ptr) = time_from_sql_text(value);
    } else {
        set_number(f, to_number(value));
    }
}

// ---- Row binding ----------------------------------------------------------------------

namespace {
// How many times SQLite has compiled the statement again since it was prepared.
int compilations(const Statement& st) {
    return sqlite3_stmt_status(st.sqlite(), SQLITE_STMTSTATUS_REPREPARE, 0);
}
}  // namespace

void Table::analyse_landing(PreparedStatement& p) const {
    p.landing_for = this;
    p.landing.clear();
    p.landing_error.clear();
    p.landing_whole = false;
    p.landing_lossy = false;
    const Statement& st = p.st;
    p.landing_compiled = st.sqlite() ? compilations(st) : 0;
    int n = st.column_count();
    // A statement that returns exactly this table's columns (SELECT * among them) lands
    // them by name: a database made by an older build has its newer columns at the end,
    // in another order than the declaration's.
    if (n == static_cast<int>(fields_.size())) {
        std::vector<int> map(static_cast<std::size_t>(n), -1);
        std::vector<bool> used(fields_.size(), false);
        bool all = true, in_order = true;
        for (int i = 0; i < n; ++i) {
            const char* name = st.column_name(i);
            auto it = name ? by_name_.find(field_key(name)) : by_name_.end();
            if (it == by_name_.end() || used[it->second]) {
                all = false;
                break;
            }
            used[it->second] = true;
            map[static_cast<std::size_t>(i)] = static_cast<int>(it->second);
            in_order = in_order && it->second == static_cast<std::size_t>(i);
        }
        if (all) {
            if (!in_order) p.landing = std::move(map);
            p.landing_whole = true;
            return;
        }
    }
    // A part of this very table's columns, each under its own name: each lands in its own
    // field by name, whatever its place, and the fields not named keep their values. Any
    // other statement lands by position.
    if (n > 0 && static_cast<std::size_t>(n) < fields_.size()) {
        std::vector<int> map(static_cast<std::size_t>(n), -1);
        std::vector<bool> used(fields_.size(), false);
        bool own = true, in_order = true;
        for (int i = 0; i < n && own; ++i) {
            const char* table = st.column_table(i);
            const char* origin = st.column_origin(i);
            const char* name = st.column_name(i);
            own = table && origin && name && upper(table) == upper_name_ &&
                  field_key(name) == field_key(origin);
            if (!own) break;
            auto it = by_name_.find(field_key(origin));
            own = it != by_name_.end() && !used[it->second];
            if (!own) break;
            used[it->second] = true;
            map[static_cast<std::size_t>(i)] = static_cast<int>(it->second);
            in_order = in_order && it->second == static_cast<std::size_t>(i);
        }
        if (own) {
            if (!in_order) p.landing = std::move(map);
            return;
        }
    }
    // By position: a column taken from this very table that lands in a field of another
    // name is a mistake of the statement (its value would land, converted, in the wrong
    // field), which the column's origin shows.
    for (int i = 0; i < n && static_cast<std::size_t>(i) < fields_.size(); ++i) {
        const char* table = st.column_table(i);
        const char* origin = st.column_origin(i);
        if (!table || !origin || upper(table) != upper_name_) continue;
        std::string o = upper(origin);
        if (o == upper_names_[static_cast<std::size_t>(i)]) continue;
        const Field& target = fields_[static_cast<std::size_t>(i)];
        const Field* source = find_field(o);
        // The field's own name: a server gives the column's in small letters.
        p.landing_error = "the column " + (source ? source->name : std::string(origin)) + " of " +
                          name_ + " would land in the field " + target.name;
        p.landing_lossy = source && kind_class(source->kind) != kind_class(target.kind);
        return;
    }
}

namespace {
// One cell's value into its field, converted to the field's kind: `text` (NUL-terminated,
// `len` bytes) for a text cell, `i` or `d` for a number.
void land_value(const Field& f, int type, std::int64_t i, double d, const char* text,
                std::size_t len) {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CText: {
            if (type == SQLITE_NULL) {
                set_text(f, "");
            } else if (type == SQLITE_FLOAT) {
                set_text(f, num_text(d));
            } else if (type == SQLITE_INTEGER) {
                set_text(f, std::to_string(i));
            } else {
                set_text(f, std::string_view(text, len));
            }
            break;
        }
        case FieldKind::Date: {
            Date day;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                long long v = type == SQLITE_INTEGER ? i : static_cast<long long>(d);
                day = v >= 18010101 && v <= 99991231
                          ? make_date(static_cast<long>(v / 100 % 100), static_cast<long>(v % 100),
                                      static_cast<long>(v / 10000))
                          : Date::from_day_number(static_cast<std::int32_t>(v));
            } else if (type == SQLITE_TEXT) {
                day = date_from_sql_text(text);
            }
            *static_cast<Date*>(f.ptr) = day;
            break;
        }
        case FieldKind::Time: {
            Time t;
            if (type == SQLITE_INTEGER) {
                t = Time::from_clock_number(static_cast<std::int32_t>(i));
            } else if (type == SQLITE_FLOAT) {
                t = Time::from_clock_number(static_cast<std::int32_t>(d));
            } else if (type == SQLITE_TEXT) {
                t = time_from_sql_text(text);
            }
            *static_cast<Time*>(f.ptr) = t;
            break;
        }
        case FieldKind::DateTime: {
            DateTime dt;
            if (type == SQLITE_TEXT) {
                dt.date = date_from_sql_text(text);
                dt.time = time_from_sql_text(text);
            }
            *static_cast<DateTime*>(f.ptr) = dt;
            break;
        }
        default: {
            if (type == SQLITE_INTEGER) {
                set_whole(f, i);
                break;
            }
            double v = 0;
            if (type == SQLITE_FLOAT) {
                v = d;
            } else if (type == SQLITE_TEXT) {
                v = to_number(text);
            }
            set_number(f, v);
            break;
        }
    }
}
}  // namespace

std::size_t RowColumns::size() const {
    return rows_ ? rows_->columns - first_ : 0;
}

// Each cell as land_value lands it in a text field (before the field's width cuts it) and in
// a real field.
std::string_view RowColumns::text(std::size_t column, std::string& room) const {
    const Table::Rows::Cell& c = rows_->at(row_, column + first_);
    if (c.type == SQLITE_NULL) return std::string_view("");
    if (c.type == SQLITE_FLOAT) return room = num_text(c.d);
    if (c.type == SQLITE_INTEGER) return room = std::to_string(c.i);
    return {rows_->text(c), c.len};
}

double RowColumns::real(std::size_t column) const {
    const Table::Rows::Cell& c = rows_->at(row_, column + first_);
    // As set_whole and set_number leave a real field.
    if (c.type == SQLITE_INTEGER) return static_cast<double>(c.i);
    double v = 0;
    if (c.type == SQLITE_FLOAT) {
        v = c.d;
    } else if (c.type == SQLITE_TEXT) {
        v = to_number(rows_->text(c));
    }
    return std::isfinite(v) ? v : 0.0;
}

void Table::land_row(const Rows& rows, std::size_t row, int first_column,
                     const std::vector<int>& landing) {
    int n = static_cast<int>(rows.columns) - first_column;
    for (int i = 0; i < n && static_cast<std::size_t>(i) < fields_.size(); ++i) {
        std::size_t fi = landing.empty()
                             ? static_cast<std::size_t>(i)
                             : static_cast<std::size_t>(landing[static_cast<std::size_t>(i)]);
        const Rows::Cell& c = rows.at(row, static_cast<std::size_t>(i + first_column));
        land_value(fields_[fi], c.type, c.i, c.d, rows.text(c), c.len);
    }
}

void Table::land_joined(const Cursor& cur, std::size_t row) {
    // This table's columns first, then each other table's in the order given.
    for (Table* t : cur.join_order) {
        for (std::size_t i = 0; i < cur.joined.size() && i < cur.rows.columns; ++i) {
            if (cur.joined[i].first != t) continue;
            const Rows::Cell& c = cur.rows.at(row, i);
            land_value(*cur.joined[i].second, c.type, c.i, c.d, cur.rows.text(c), c.len);
        }
    }
}

namespace {
// The text of a date, and of a date and a time, as bound last on this thread: the text
// depends on nothing but the value, and a row's dates repeat from row to row.
const std::string& bound_date_text(Date d, Time t, bool with_time) {
    struct Memo {
        bool used = false, with_time = false;
        Date d;
        Time t;
        std::string text;
    };
    thread_local std::array<Memo, 8> memo;
    Memo& m = memo[static_cast<std::size_t>(d.day_number() * 2 + with_time) & 7];
    if (!m.used || m.with_time != with_time || m.d != d || m.t != t) {
        m.text = with_time ? sql_datetime_text(d, t) : sql_date_text(d);
        m.used = true;
        m.with_time = with_time;
        m.d = d;
        m.t = t;
    }
    return m.text;
}
}  // namespace

namespace {

// The field's value in the buffer bound as a write binds it.
void bind_field(Statement& st, int index, const Field& f) {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CText: {
            const std::string& text = static_cast<const TextStorage*>(f.ptr)->str();
            // The buffer outlives the step: every statement is reset and its bindings
            // cleared before the buffer can change.
            std::string_view v = clip_view(text);
            st.bind_text(index, v, true);
            break;
        }
        case FieldKind::Date: {
            const Date d = *static_cast<const Date*>(f.ptr);
            if (!d) {
                st.bind_null(index);
            } else {
                st.bind_text(index, bound_date_text(d, Time{}, false));
            }
            break;
        }
        case FieldKind::DateTime: {
            const auto& dt = *static_cast<const DateTime*>(f.ptr);
            if (!dt.date) {
                st.bind_null(index);
            } else {
                st.bind_text(index, bound_date_text(dt.date, dt.time, true));
            }
            break;
        }
        case FieldKind::Real:
            st.bind_double(index, get_number(f));
            break;
        default:
            st.bind_int(index, static_cast<long long>(get_number(f)));
            break;
    }
}

// A text of `table`'s field that is not UTF-8, refused: the error set, false.
[[gnu::noinline]] bool refuse_text(const Field& f, const char* what, const std::string& table) {
    set_error(kBadStatement,
              std::string(what) + " " + table + ": the text of " + f.name + " is not UTF-8");
    return false;
}

// The field's value in the buffer bound as a write of it binds it (bind_field's values, a
// number straight from its member): a text clipped, and read for UTF-8 unless the parameter
// holds that text already from a write (the blanks and NULs a clip leaves out are ASCII, so
// the clipped text is UTF-8 when the whole is). False, with the error set, for a text that
// is not: text that is not UTF-8 never reaches the database (the collation would read its
// bytes as one stand-in character, and two different names would become one on a unique
// key). Outside text is transcoded where it enters; what still is not UTF-8 here is refused.
// Inlined into each write's loop over its fields.
[[gnu::always_inline]] inline bool bind_written_field(Statement& st, int index, const Field& f,
                                                      const char* what, const std::string& table) {
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CText:
            if (st.bind_utf8_text(index, clip_view(static_cast<const TextStorage*>(f.ptr)->str())))
                [[likely]]
                return true;
            return refuse_text(f, what, table);
        case FieldKind::Real:
            st.bind_double(index, *static_cast<const double*>(f.ptr));
            return true;
        case FieldKind::Long:
            st.bind_int(index, *static_cast<const std::int32_t*>(f.ptr));
            return true;
        case FieldKind::Short:
            st.bind_int(index, *static_cast<const std::int16_t*>(f.ptr));
            return true;
        case FieldKind::Byte:
            st.bind_int(index, *static_cast<const std::uint8_t*>(f.ptr));
            return true;
        default:
            bind_field(st, index, f);
            return true;
    }
}

}  // namespace

void Table::bind_value(Statement& st, int index, const Field& f) const {
    bind_field(st, index, f);
}

// ---- Open state -----------------------------------------------------------------------

Connection* Table::own_connection() {
    return &thread_connection();
}

bool Table::exists_on(Connection& c) {
    // Found on this opening, and nothing forgotten since: it still is there.
    if (exists_serial_ != 0 && exists_serial_ == c.serial() &&
        exists_forgets_ == c.tables_forgotten())
        return true;
    if (!c.table_exists(name_)) return false;
    exists_serial_ = c.serial();
    exists_forgets_ = c.tables_forgotten();
    return true;
}

bool Table::open() {
    ErrorManager* em = errors();
    Connection* own = own_connection();
    if (!own) {
        if (em) em->report("No se pudo abrir " + name_ + ": " + driver_message());
        return false;
    }
    Connection& c = *own;
    if (!c.is_open()) {
        set_error(kFileNotOpen, "no database is open");
        if (em) em->report("No se pudo abrir " + name_ + ": no hay base de datos abierta");
        return false;
    }
    if (!work_table_ && !exists_on(c)) {
        set_error(kFileNotFound, "no such table: " + name_);
        if (em) em->report("No se pudo abrir " + name_ + ": no existe en la base de datos");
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

PreparedStatement* Table::one_statement(Connection& c, const std::string& text, bool& empty) {
    empty = false;
    c.count_statement();
    PreparedStatement* ps = c.acquire(text, &empty);
    if (!ps) {
        if (empty) clear_error();
        return nullptr;
    }
    if (ps->several) {
        // Nothing of it runs: a second statement could be anything spliced in.
        c.release(ps);
        set_error(kBadStatement,
                  "one statement at a time: the text holds a second statement after the first");
        return nullptr;
    }
    return ps;
}

bool Table::read_every_row(Connection& c, PreparedStatement* ps,
                           const std::vector<std::string>& literals, Rows& all) {
    Statement& st = ps->st;
    for (std::size_t i = 0; i < literals.size(); ++i)
        st.bind_text(static_cast<int>(i + 1), literals[i]);
    int rc = st.step();
    while (rc == SQLITE_ROW) {
        all.capture(st);
        rc = st.step();
    }
    if (rc != SQLITE_DONE) {
        fail_sql(c, rc, {});
        c.release(ps);
        return false;
    }
    c.release(ps);
    return true;
}

bool Table::fail_sql(Connection& c, int rc, std::string_view what) {
    std::string msg = c.is_open() ? c.error_message() : "no database is open";
    int code = (rc & 0xff) == kStepConstraint ? kDuplicateKey : kBadStatement;
    // A database another run holds is told in the words that name that run; the statement's
    // own name ("PUT VSV") goes to the trace only (a server's rows held past the lock's wait
    // alike).
    if ((rc & 0xff) == SQLITE_BUSY || (c.postgres() && msg == kBusyDatabaseWords)) {
        if (!what.empty()) append_trace_line(" " + std::string(what) + ": " + msg);
        what = {};
    }
    set_error(code, std::string(msg) + (what.empty() ? "" : " (" + std::string(what) + ")"));
    return false;
}

void Table::report_read_failure() {
    // The error state is set first: the report may end the run.
    std::string words = "No se pudo leer " + name_ + ": " + driver_message();
    // Named for the run that names its failures, unless its caller names it.
    std::optional<FailureNamed> named;
    if (!failure_name())
        named.emplace("una lectura de la base de datos no terminó: " + driver_message());
    if (ErrorManager* em = errors()) {
        em->report(words);
    } else {
        // Counted, and said: a failure with no words anywhere cannot be looked into.
        append_trace_line(words);
        count_failure();
    }
}

Connection* Table::ready_connection() {
    // A keyed fetch, an add, an update or a delete leave a read in progress alone: the
    // libraries read a statement's rows and fetch or change each one by its key inside the
    // same loop.
    Connection* c = own_connection();
    if (!c) return nullptr;
    if (c->is_open()) return c;
    set_error(kFileNotOpen, "no database is open");
    return nullptr;
}

const Key* Table::first_unique_key() const {
    for (const auto& k : keys_) {
        if (k.unique) return &k;
    }
    return nullptr;
}

void Table::remember_read_key(const std::vector<int>& landing, std::size_t columns) {
    const Key* k = identity() ? nullptr : first_unique_key();
    if (!k) {
        read_key_.clear();
        return;
    }
    for (std::size_t comp : k->components) {
        bool landed = landing.empty() ? comp < columns
                                      : std::find(landing.begin(), landing.end(),
                                                  static_cast<int>(comp)) != landing.end();
        if (!landed) {
            read_key_.clear();
            return;
        }
    }
    // The values taken over the last row's, a text into the text there: a read loop
    // builds no new strings for its key.
    read_key_.resize(k->components.size());
    for (std::size_t i = 0; i < k->components.size(); ++i) {
        const Field& f = fields_[k->components[i]];
        auto* text = std::get_if<std::string>(&read_key_[i]);
        if (text && is_text_field(f.kind)) {
            *text = static_cast<const TextStorage*>(f.ptr)->str();
        } else {
            read_key_[i] = snapshot_value(f);
        }
    }
}

bool Table::send_sql(std::string_view sql) {
    return send(sql, Send::Kept);
}
bool Table::send_sql_script(std::string_view sql) {
    return send(sql, Send::Script);
}
bool Table::send_sql_streaming(std::string_view sql) {
    return send(sql, Send::Streaming);
}

namespace {
// The other tables of the joined read being sent on this thread (null: a plain read).
thread_local const std::vector<Table*>* joining = nullptr;
}  // namespace

bool Table::send_sql_joined(std::string_view sql, const std::vector<Table*>& others) {
    joining = &others;
    const bool sent = send(sql, Send::Kept);
    joining = nullptr;
    return sent;
}

bool Table::send_sql_joined_streaming(std::string_view sql, const std::vector<Table*>& others) {
    joining = &others;
    const bool sent = send(sql, Send::Streaming);
    joining = nullptr;
    return sent;
}

namespace {
std::atomic<StatementHook> g_statement_hook{nullptr};
}

void set_statement_hook(StatementHook hook) {
    g_statement_hook.store(hook);
}

StatementHook statement_hook() {
    return g_statement_hook.load();
}

bool Table::send(std::string_view given, Send how) {
    ++changes_;
    // A statement sent through the table may change any of its rows.
    if (written_) written_->forget();
    // The last read's row storage, kept for this one when it is of a modest size: a
    // statement sent again for every line then grows nothing.
    Rows spare;
    if (cursor_ && cursor_->rows.modest()) {
        spare = std::move(cursor_->rows);
        spare.clear();
    }
    cursor_.reset();
    current_rowid_ = 0;
    read_key_.clear();
    std::optional<std::string> hooked;
    std::string_view sql = given;
    if (StatementHook hook = statement_hook()) {
        if (std::optional<bool> answered = hook(*this, given, hooked)) {
            last_sql_ = std::string(given);
            if (*answered) clear_error();
            return *answered;
        }
        if (hooked) sql = *hooked;
    }
    Connection* c = ready_connection();
    KeptReads* kept = how == Send::Kept && c && !joining ? kept_reads() : nullptr;
    std::string kept_key, normal_key;
    if (kept) {
        // The engine's letter and the text, made in one piece.
        std::string& key = kept->probe;
        key.clear();
        key += c->postgres() ? 'P' : 'S';
        key += sql;
        auto it = kept->reads.find(std::string_view(key));
        if (it == kept->reads.end()) {
            // The same read written with other spacing answers it, and this text with it
            // from now on.
            normal_key += key.front();
            append_read_key(normal_key, sql);
            if (normal_key == key) {
                normal_key.clear();
            } else if (auto same = kept->reads.find(std::string_view(normal_key));
                       same != kept->reads.end()) {
                it = kept->reads.emplace(key, same->second).first;
            }
        }
        if (it != kept->reads.end()) {
            auto cur = std::make_unique<Cursor>();
            cur->kept = it->second.rows;
            cur->rows.columns = cur->kept->columns;
            cur->landing = it->second.landing;
            last_sql_ = it->second.sent;
            cursor_ = std::move(cur);
            clear_error();
            return true;
        }
        // Not kept yet: the key is the read's, once read.
        kept_key = std::move(key);
    }
    last_sql_ = adapt_statement(sql, c && c->postgres());
    if (!c) return false;
    const char* text = last_sql_.c_str();
    if (how == Send::Script) {
        // Every statement but the last runs to its end; the last one gives the rows.
        while (c->postgres()) {
            const std::size_t end = first_statement_end(text);
            if (only_blanks(text + end)) break;
            int rc = c->run_once(std::string_view(text, end));
            if (rc != kStepDone) return fail_sql(*c, rc, {});
            text += end;
        }
        while (!c->postgres()) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            c->count_prepared();
            int rc = sqlite3_prepare_v2(c->handle(), text, -1, &st, &tail);
            if (rc != SQLITE_OK) return fail_sql(*c, rc, {});
            if (!st || only_blanks(tail)) {
                sqlite3_finalize(st);
                break;
            }
            c->count_statement();
            if (!sqlite3_stmt_readonly(st) && !c->begin_if_pending()) {
                sqlite3_finalize(st);
                return fail_sql(*c, SQLITE_BUSY, {});
            }
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) return fail_sql(*c, rc, {});
            text = tail;
        }
    }
    // The text without its values, in this thread's room for it unless a statement sent
    // meanwhile (from the connection's hook) holds it.
    struct Normalized {
        NormalizedStatement text;
        bool busy = false;
    };
    thread_local Normalized room;
    NormalizedStatement own;
    const bool in_room = !room.busy;
    NormalizedStatement& ns = in_room ? room.text : own;
    struct Held {
        Normalized& room;
        bool held;
        ~Held() {
            if (held) room.busy = false;
        }
    } held{room, in_room};
    room.busy = true;
    normalize_statement(text, ns);
    bool empty = false;
    PreparedStatement* ps = one_statement(*c, ns.text, empty);
    if (!ps) return empty;
    Statement& st = ps->st;
    auto cur = std::make_unique<Cursor>();
    cur->rows = std::move(spare);
    // Where each result column lands, worked out once for the statement and this table.
    // False when the landing is refused (the error state says why).
    const auto plan = [&] {
        if (ps->landing_for != this) analyse_landing(*ps);
        // A joined read lands by each column's origin, never by position.
        if (!joining && !ps->landing_error.empty() && landing_check() != LandingCheck::Off) {
            if (landing_check() == LandingCheck::All || ps->landing_lossy) {
                set_error(kBadStatement, ps->landing_error);
                return false;
            }
            if (!ps->landing_noted) {
                // Once per statement: the value keeps its kind, but lands in another field.
                ps->landing_noted = true;
                std::fprintf(stderr, "nomina: %s: %s\n", ps->landing_error.c_str(),
                             last_sql_.c_str());
            }
        }
        cur->rows.columns = static_cast<std::size_t>(st.column_count());
        cur->landing = ps->landing;
        cur->whole = !joining && ps->landing_whole;
        if (joining) {
            cur->join_order.assign(1, this);
            for (Table* t : *joining)
                if (std::find(cur->join_order.begin(), cur->join_order.end(), t) ==
                    cur->join_order.end())
                    cur->join_order.push_back(t);
            cur->joined.assign(cur->rows.columns, {nullptr, nullptr});
            for (std::size_t i = 0; i < cur->rows.columns; ++i) {
                const char* table = st.column_table(static_cast<int>(i));
                const char* origin = st.column_origin(static_cast<int>(i));
                if (!table || !origin) continue;
                const std::string from = upper(table);
                for (Table* t : cur->join_order) {
                    if (t->upper_name_ != from) continue;
                    if (const Field* f = t->find_field(upper(origin))) cur->joined[i] = {t, f};
                    break;
                }
            }
        }
        return true;
    };
    if (!plan()) {
        c->release(ps);
        return false;
    }
    for (std::size_t i = 0; i < ns.literals.size(); ++i) {
        const std::string& v = ns.literals[i];
        st.bind_text(static_cast<int>(i + 1), v);
    }
    st.stream_rows(how == Send::Streaming);
    int rc = st.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail_sql(*c, rc, {});
        c->release(ps);
        return false;
    }
    if (st.sqlite() && compilations(st) != ps->landing_compiled) {
        // The engine compiled the statement again at its step (the columns of a table it
        // reads changed): its columns are not those the landing was worked out for.
        ps->landing_for = nullptr;
        ps->landing_noted = false;
        if (!plan()) {
            c->release(ps);
            return false;
        }
    }
    if (how == Send::Streaming && rc == SQLITE_ROW) {
        cur->mode = Cursor::Mode::Streaming;
        cur->stmt = ps;
        cur->conn = c;
        cur->alive = c->alive();
        cur->pending_row = true;
        cursor_ = std::move(cur);
        clear_error();
        return true;
    }
    while (rc == SQLITE_ROW) {
        cur->rows.capture(st);
        rc = st.step();
    }
    if (rc != SQLITE_DONE) {
        // The rows before the failure are given; the failure comes after them.
        fail_sql(*c, rc, {});
        cur->failed = true;
        cur->failure = driver_message();
    } else if (kept) {
        // Only a read is kept; a change sent through the table forgets what it kept.
        const bool reads = st.sqlite() ? sqlite3_stmt_readonly(st.sqlite()) != 0
                                       : upper(trim(ns.text).substr(0, 6)) == "SELECT";
        if (reads) {
            // The cursor reads the rows where they are kept.
            auto rows = std::make_shared<Rows>(std::move(cur->rows));
            cur->rows = Rows{};
            cur->rows.columns = rows->columns;
            cur->kept = rows;
            KeptReads::Read read{std::move(rows), cur->landing, last_sql_};
            if (!normal_key.empty()) kept->reads[std::move(normal_key)] = read;
            kept->reads[std::move(kept_key)] = std::move(read);
        } else {
            kept->reads.clear();
        }
    }
    c->release(ps);
    cursor_ = std::move(cur);
    clear_error();
    return true;
}

bool Table::next() {
    Cursor* cur = cursor_.get();
    if (!cur) {
        set_error(kNoRecordAvailable);
        return false;
    }
    if (cur->mode == Cursor::Mode::Streaming) {
        if (!cur->stmt) {
            set_error(kNoRecordAvailable);
            return false;
        }
        if (cur->alive.expired()) {
            cur->stmt = nullptr;
            set_error(kBadStatement, "the database was closed during the read");
            report_read_failure();
            return false;
        }
        int rc = SQLITE_ROW;
        if (cur->pending_row) {
            cur->pending_row = false;
        } else {
            rc = cur->stmt->st.step();
        }
        if (rc == SQLITE_ROW) {
            cur->rows.clear();
            cur->rows.capture(cur->stmt->st);
            if (cur->joined.empty()) {
                land_row(cur->rows, 0, 0, cur->landing);
            } else {
                land_joined(*cur, 0);
            }
            remember_read_key(cur->landing, cur->rows.columns);
            if (written_) cur->whole ? remember_written() : written_->forget();
            clear_error();
            return true;
        }
        if (rc != SQLITE_DONE) fail_sql(*cur->conn, rc, {});
        cur->release();
        if (rc == SQLITE_DONE) {
            set_error(kNoRecordAvailable);
        } else {
            report_read_failure();
        }
        return false;
    }
    while (true) {
        const Rows& rows = cur->source();
        if (cur->next_row < rows.count()) {
            std::size_t r = cur->next_row++;
            if (cur->mode == Cursor::Mode::Ordered) {
                long long rowid = rows.at(r, 0).i;
                // A row whose key the loop moved ahead comes again: it was read already.
                if (!cur->seen.insert(rowid).second) continue;
                current_rowid_ = rowid;
            }
            if (cur->joined.empty()) {
                land_row(rows, r, cur->first_column, cur->landing);
            } else {
                land_joined(*cur, r);
            }
            if (cur->mode == Cursor::Mode::Kept) {
                remember_read_key(cur->landing, rows.columns);
            }
            if (written_) cur->whole ? remember_written() : written_->forget();
            clear_error();
            return true;
        }
        if (cur->failed) {
            cur->failed = false;
            cur->exhausted = true;
            set_error(kBadStatement, cur->failure);
            report_read_failure();
            return false;
        }
        if (cur->mode != Cursor::Mode::Ordered || cur->exhausted) {
            // Rows read through are given no more: a large read's storage goes now, not at
            // the table's next statement (the buffer keeps the last row).
            if (cur->mode == Cursor::Mode::Kept && !cur->rows.modest()) {
                const std::size_t columns = cur->rows.columns;
                cur->rows = Rows{};
                cur->rows.columns = columns;
                cur->next_row = 0;
            }
            set_error(kNoRecordAvailable);
            return false;
        }
        if (!fetch_batch()) {
            cur->exhausted = true;
            report_read_failure();
            return false;
        }
    }
}

bool Table::next_columns(RowColumns& row) {
    Cursor* cur = cursor_.get();
    if (cur && (cur->mode != Cursor::Mode::Kept || !cur->joined.empty())) {
        set_error(kBadStatement, "the columns of a row are given only from a read of send_sql");
        return false;
    }
    if (!cur) {
        set_error(kNoRecordAvailable);
        return false;
    }
    const Rows& rows = cur->source();
    if (cur->next_row < rows.count()) {
        row.rows_ = &rows;
        row.row_ = cur->next_row++;
        row.first_ = static_cast<std::size_t>(cur->first_column);
        // The buffer holds no row of the answer.
        read_key_.clear();
        if (written_) written_->forget();
        clear_error();
        return true;
    }
    // Past the last row, or the failure after the rows: as next() gives them.
    return next();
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

// The column that numbers the rows: SQLite's rowid; on PostgreSQL the identity of a table
// that has one, else the column the schema gives it for that (named rowid too).
std::string row_column(const Connection& c, const Field* identity) {
    return c.postgres() && identity ? identity->name : std::string("rowid");
}

// A key component equal to parameter n, a missing date (NULL) equal to a missing one. On
// PostgreSQL, IS does not compare values: "=" where a value is never NULL, so that the
// key's index finds the row.
std::string key_equals(const Connection& c, const Field& f, int n) {
    const bool nullable = f.kind == FieldKind::Date || f.kind == FieldKind::DateTime;
    if (!c.postgres()) return f.name + " IS ?" + std::to_string(n);
    return f.name + (nullable ? " IS NOT DISTINCT FROM ?" : " = ?") + std::to_string(n);
}

enum Purpose {
    kGet = 1,
    kAddAuto,
    kAddAll,
    kPutById,
    kPutByRow,
    kPutByKey,
    kRemoveById,
    kRemoveByRow,
    kRemoveByKey,
    kSoleRow
};

// The rows of an ordered read fetched at a time: a loop that reads one row and leaves
// costs little, a long one goes in large steps.
constexpr int kFirstBatch = 16;
constexpr int kBatch = 256;

// A value of a snapshot bound as its field would be.
void bind_read_value(Statement& st, int index, const Field& f, const FieldValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        std::string_view t = clip_view(*s);
        st.bind_text(index, t);
    } else if (const auto* dt = std::get_if<DateTime>(&v)) {
        if (!dt->date) {
            st.bind_null(index);
        } else {
            std::string t = sql_datetime_text(dt->date, dt->time);
            st.bind_text(index, t);
        }
    } else if (const auto* d = std::get_if<double>(&v)) {
        st.bind_double(index, *d);
    } else {
        std::int64_t i = std::get<std::int64_t>(v);
        if (f.kind == FieldKind::Date) {
            if (i == 0) {
                st.bind_null(index);
            } else {
                std::string t = sql_date_text(Date::from_day_number(static_cast<std::int32_t>(i)));
                st.bind_text(index, t);
            }
        } else {
            st.bind_int(index, i);
        }
    }
}
}  // namespace

Table::StatementText& Table::statement_text(int purpose,
                                            const std::function<std::string()>& build) {
    // The texts differ by engine, and one process may open both.
    Connection* own = own_connection();
    if (own && own->postgres()) purpose += 1000000;
    auto it = texts_.find(purpose);
    if (it != texts_.end()) return it->second;
    StatementText t;
    t.sql = build();
    return texts_.emplace(purpose, std::move(t)).first->second;
}

PreparedStatement* Table::lease(Connection& c, StatementText& t) {
    // The statement leased last time is the one acquire() finds by the text while it is the
    // connection's kept statement of it: the same opening (a new one has a new serial), and
    // no kept statement finalized since (the generation); leased again only when free.
    if (t.ps && t.conn == &c && t.serial == c.serial() &&
        t.generation == c.statements_generation() && !t.ps->in_use) {
        t.ps->in_use = true;
        return t.ps;
    }
    PreparedStatement* ps = c.acquire(t.sql);
    if (ps && ps->cached) {
        t.conn = &c;
        t.serial = c.serial();
        t.generation = c.statements_generation();
        t.ps = ps;
    }
    return ps;
}

void Table::kept_fetch_key(const Connection& c, int purpose, const Key& k, std::string& key) const {
    // The key and its values as the buffer holds them.
    key.assign(c.postgres() ? "GP" : "GS");
    char number[16];
    key.append(number, std::to_chars(number, number + sizeof number, purpose).ptr);
    for (std::size_t comp : k.components) {
        const Field& f = fields_[comp];
        key += '\x1f';
        if (is_text_field(f.kind)) {
            // Clipped, as a fetch binds it.
            key += clip_view(static_cast<const TextStorage*>(f.ptr)->str());
        } else if (f.kind == FieldKind::DateTime) {
            const auto& dt = *static_cast<const DateTime*>(f.ptr);
            key +=
                std::to_string(dt.date.day_number()) + ' ' + std::to_string(dt.time.clock_number());
        } else {
            char buf[64];
            key.append(buf, exact_number_text(get_number(f), buf, sizeof buf));
        }
    }
}

void Table::kept_whole_key(const Connection& c, int purpose, const Key& k, std::string& key) const {
    // A fetch's key cut after its first value, closed by a byte no fetch's key ends with.
    key.assign(c.postgres() ? "GP" : "GS");
    char number[16];
    key.append(number, std::to_chars(number, number + sizeof number, purpose).ptr);
    key += '\x1f';
    key += clip_view(static_cast<const TextStorage*>(fields_[k.components.front()].ptr)->str());
    key += '\x1e';
}

bool Table::keep_reads_of(std::string_view block, std::string_view column,
                          const std::vector<std::pair<std::string, std::string>>& reads) {
    Connection* c = ready_connection();
    if (!c) return false;
    KeptReads* kept = kept_reads();
    const Field* by = field(column);
    if (!kept || !by || !is_text_field(by->kind) || reads.empty()) {
        clear_error();
        return true;
    }
    NormalizedStatement ns = normalize_statement(adapt_statement(block, c->postgres()));
    bool empty = false;
    PreparedStatement* ps = one_statement(*c, ns.text, empty);
    if (!ps) return empty;
    // Each column lands where the reads' own statements would land it.
    if (ps->landing_for != this) analyse_landing(*ps);
    if (!ps->landing_error.empty()) {
        c->release(ps);
        clear_error();
        return true;
    }
    const std::vector<int> landing = ps->landing;
    Rows all;
    all.columns = static_cast<std::size_t>(ps->st.column_count());
    if (!read_every_row(*c, ps, ns.literals, all)) return false;
    // Each row under its value as the buffer holds it once landed.
    std::unordered_map<std::string, std::shared_ptr<Rows>> rows_of;
    for (const auto& read : reads) rows_of.emplace(read.first, nullptr);
    BufferCopy buffer;
    keep_buffer(buffer);
    const long long row_before = current_rowid_;
    const RecordSnapshot read_key = read_key_;
    bool known = true;
    for (std::size_t r = 0; known && r < all.count(); ++r) {
        land_row(all, r, 0, landing);
        const auto it =
            rows_of.find(std::string(clip_view(static_cast<const TextStorage*>(by->ptr)->str())));
        if (it == rows_of.end()) {
            known = false;
            break;
        }
        if (!it->second) {
            it->second = std::make_shared<Rows>();
            it->second->columns = all.columns;
        }
        it->second->append_row(all, r);
    }
    put_back_buffer(buffer);
    current_rowid_ = row_before;
    read_key_ = read_key;
    if (known) {
        auto none = std::make_shared<Rows>();
        none->columns = all.columns;
        const char engine = c->postgres() ? 'P' : 'S';
        for (const auto& [value, text] : reads) {
            // Under its text and, for a reader that writes it with other spacing, its key.
            std::string key(1, engine), normal(1, engine);
            key += text;
            append_read_key(normal, text);
            if (kept->reads.count(key) || kept->reads.count(normal)) continue;
            const std::shared_ptr<Rows>& rows = rows_of[value];
            KeptReads::Read read{rows ? rows : none, landing, adapt_statement(text, c->postgres())};
            if (normal != key) kept->reads[std::move(normal)] = read;
            kept->reads[std::move(key)] = std::move(read);
        }
    }
    clear_error();
    return true;
}

bool Table::keep_fetches(const Key& k, std::string_view condition,
                         const std::vector<std::string>* whole) {
    Connection* c = ready_connection();
    if (!c) return false;
    KeptReads* kept = kept_reads();
    if (!kept) {
        clear_error();
        return true;
    }
    const std::string rowid = row_column(*c, identity());
    const std::string sql =
        adapt_statement("SELECT " + rowid + "," + column_list(fields_) + " FROM " + name_ +
                            " WHERE " + std::string(condition) + " ORDER BY " + rowid,
                        c->postgres());
    NormalizedStatement ns = normalize_statement(sql);
    bool empty = false;
    PreparedStatement* ps = one_statement(*c, ns.text, empty);
    if (!ps) return empty;
    Rows all;
    all.columns = fields_.size() + 1;
    if (!read_every_row(*c, ps, ns.literals, all)) return false;
    const int purpose = kGet * 1000 + static_cast<int>(&k - &keys_.front());
    // Each row's key as a fetch would make it from the buffer holding the row.
    BufferCopy buffer;
    keep_buffer(buffer);
    const long long row_before = current_rowid_;
    const RecordSnapshot read_key = read_key_;
    const Field* first = k.components.empty() ? nullptr : &fields_[k.components.front()];
    if (whole && (whole->empty() || !first || !is_text_field(first->kind))) whole = nullptr;
    std::unordered_set<std::string> values;
    if (whole) {
        // Each value as the buffer holds it, as a fetch's key would carry it.
        for (const std::string& v : *whole) {
            set_field_text(*first, v);
            values.insert(
                std::string(clip_view(static_cast<const TextStorage*>(first->ptr)->str())));
        }
    }
    for (std::size_t r = 0; r < all.count(); ++r) {
        land_row(all, r, 1, {});
        // A row whose value the database matched otherwise (its case, its blanks): its
        // fetches may look for a value of the list, which is then not known absent.
        if (whole && !values.count(std::string(
                         clip_view(static_cast<const TextStorage*>(first->ptr)->str()))))
            whole = nullptr;
        std::string key;
        kept_fetch_key(*c, purpose, k, key);
        if (kept->reads.count(key)) continue;
        auto one = std::make_shared<Rows>();
        one->columns = all.columns;
        one->append_row(all, r);
        kept->reads[std::move(key)] = KeptReads::Read{std::move(one), {}, {}};
    }
    if (whole) {
        auto none = std::make_shared<Rows>();
        none->columns = all.columns;
        for (const std::string& v : values) {
            static_cast<TextStorage*>(first->ptr)->assign_fitted(v);
            std::string key;
            kept_whole_key(*c, purpose, k, key);
            kept->reads[std::move(key)] = KeptReads::Read{none, {}, {}};
        }
    }
    put_back_buffer(buffer);
    current_rowid_ = row_before;
    read_key_ = read_key;
    clear_error();
    return true;
}

bool Table::get(const Key& k) {
    Connection* c = ready_connection();
    if (!c) return false;
    const int purpose = kGet * 1000 + static_cast<int>(&k - &keys_.front());
    KeptReads* kept = kept_reads();
    std::string kept_key;
    if (kept) {
        kept_fetch_key(*c, purpose, k, kept->probe);
        auto it = kept->reads.find(std::string_view(kept->probe));
        if (it != kept->reads.end()) {
            const Rows& one = *it->second.rows;
            if (one.count() == 0) {
                set_error(kRecordNotFound);
                return false;
            }
            current_rowid_ = one.at(0, 0).i;
            read_key_.clear();
            land_row(one, 0, 1, {});
            if (written_) remember_written();
            clear_error();
            return true;
        }
        if (!kept->reads.empty() && !k.components.empty() &&
            is_text_field(fields_[k.components.front()].kind)) {
            // Every row of the key's first value kept, and none of them this one.
            std::string whole;
            kept_whole_key(*c, purpose, k, whole);
            if (kept->reads.count(whole)) {
                set_error(kRecordNotFound);
                return false;
            }
        }
        kept_key = std::move(kept->probe);
    }
    StatementText& text = statement_text(purpose, [&] {
        std::string where;
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) where += " AND ";
            where += key_equals(*c, fields_[k.components[i]], static_cast<int>(i + 1));
        }
        return "SELECT " + row_column(*c, identity()) + "," + column_list(fields_) + " FROM " +
               name_ + " WHERE " + where + " LIMIT 1";
    });
    PreparedStatement* ps = lease(*c, text);
    if (!ps) return false;
    Statement& st = ps->st;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        bind_value(st, static_cast<int>(i + 1), fields_[k.components[i]]);
    }
    c->count_statement();
    int rc = st.step();
    if (rc == SQLITE_ROW) {
        // The row in the room of the last fetch's, unless it is to be kept.
        std::shared_ptr<Rows> keeping;
        if (kept) {
            keeping = std::make_shared<Rows>();
        } else if (!fetched_) {
            fetched_ = std::make_unique<Rows>();
        }
        Rows& one = keeping ? *keeping : *fetched_;
        one.clear();
        one.columns = fields_.size() + 1;
        one.capture(st);
        c->release(ps);
        current_rowid_ = one.at(0, 0).i;
        read_key_.clear();
        land_row(one, 0, 1, {});
        if (kept) kept->reads[std::move(kept_key)] = KeptReads::Read{std::move(keeping), {}, {}};
        if (written_) remember_written();
        clear_error();
        return true;
    }
    if (rc == SQLITE_DONE) {
        c->release(ps);
        if (kept) {
            auto none = std::make_shared<Rows>();
            none->columns = fields_.size() + 1;
            kept->reads[std::move(kept_key)] = KeptReads::Read{std::move(none), {}, {}};
        }
        set_error(kRecordNotFound);
        return false;
    }
    fail_sql(*c, rc, {});
    c->release(ps);
    return false;
}

bool Table::get_known_row(const Key& k, const BufferCopy& row, long long number) {
    if (row.of_ != this || number == 0) return false;
    Connection* c = ready_connection();
    if (!c || c->postgres()) return false;
    const ErrorState before = error_state();
    const auto unanswered = [&] {
        set_error(before.code, before.text, before.driver_message);
        return false;
    };
    const int index = static_cast<int>(&k - &keys_.front());
    // A fetch the table keeps an answer for (or knows absent) is the kept answer's.
    if (KeptReads* kept = kept_reads()) {
        kept_fetch_key(*c, kGet * 1000 + index, k, kept->probe);
        if (kept->reads.find(std::string_view(kept->probe)) != kept->reads.end())
            return unanswered();
        if (!kept->reads.empty() && !k.components.empty() &&
            is_text_field(fields_[k.components.front()].kind)) {
            std::string whole;
            kept_whole_key(*c, kGet * 1000 + index, k, whole);
            if (kept->reads.count(whole)) return unanswered();
        }
    }
    const int purpose = kSoleRow * 1000 + index;
    StatementText& text = statement_text(purpose, [&] {
        std::string where;
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) where += " AND ";
            where += key_equals(*c, fields_[k.components[i]], static_cast<int>(i + 1));
        }
        return "SELECT rowid FROM " + name_ + " WHERE " + where + " LIMIT 2";
    });
    PreparedStatement* ps = lease(*c, text);
    if (!ps) return unanswered();
    Statement& st = ps->st;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        bind_value(st, static_cast<int>(i + 1), fields_[k.components[i]]);
    }
    // The row of the key's values, and whether another has them too.
    int rc = st.step();
    const long long found = rc == SQLITE_ROW ? st.column_int(0) : 0;
    if (rc == SQLITE_ROW) rc = st.step();
    c->release(ps);
    if (rc != SQLITE_DONE || found != number) return unanswered();
    // As the fetch lands the row: counted as its statement.
    c->count_statement();
    put_back_buffer(row);
    current_rowid_ = number;
    read_key_.clear();
    if (written_) remember_written();
    clear_error();
    return true;
}

bool Table::set(const Key& k) {
    cursor_.reset();
    if (!ready_connection()) return false;
    cursor_ = std::make_unique<Cursor>();
    cursor_->mode = Cursor::Mode::Ordered;
    cursor_->key = &k;
    cursor_->first_column = 1;
    cursor_->whole = true;
    clear_error();
    return true;
}

bool Table::fetch_batch() {
    // The next rows after the last key read, in the key's order and then the rowid's:
    // nothing is held of the database between batches, and a row the loop moved behind
    // the last key read is not met again.
    Cursor& cur = *cursor_;
    Connection* c = ready_connection();
    if (!c) return false;
    const Key& k = *cur.key;
    std::vector<std::string> exprs;
    for (std::size_t comp : k.components) {
        const Field& f = fields_[comp];
        exprs.push_back(f.name);
    }
    exprs.push_back(row_column(*c, identity()));
    std::string order, sort;
    for (std::size_t i = 0; i < exprs.size(); ++i) {
        order += (i ? "," : "") + exprs[i];
        // No date sorts first, as on SQLite (PostgreSQL puts NULL last unless told).
        const bool nullable =
            i + 1 < exprs.size() && (fields_[k.components[i]].kind == FieldKind::Date ||
                                     fields_[k.components[i]].kind == FieldKind::DateTime);
        sort += (i ? "," : "") + exprs[i] + (c->postgres() && nullable ? " NULLS FIRST" : "");
    }
    std::string where;
    bool any_null = false;
    if (cur.started) {
        for (std::size_t i = 0; i + 1 < exprs.size(); ++i) {
            any_null = any_null || cur.last_key.at(0, i).type == SQLITE_NULL;
        }
        if (!any_null) {
            // One row-value comparison: the index of the key finds the place at once.
            std::string marks;
            for (std::size_t i = 0; i < exprs.size(); ++i) {
                marks += (i ? ",?" : "?") + std::to_string(i + 1);
            }
            where = " WHERE (" + order + ") > (" + marks + ")";
        } else {
            // A NULL (no date) sorts first but compares as unknown: spelled out.
            std::string any;
            for (std::size_t i = 0; i < exprs.size(); ++i) {
                std::string term;
                for (std::size_t j = 0; j < i; ++j) {
                    term +=
                        key_equals(*c, fields_[k.components[j]], static_cast<int>(j + 1)) + " AND ";
                }
                bool last_null = cur.last_key.at(0, i).type == SQLITE_NULL;
                term += last_null ? exprs[i] + " IS NOT NULL"
                                  : exprs[i] + " > ?" + std::to_string(i + 1);
                any += (i ? " OR (" : "(") + term + ")";
            }
            where = " WHERE " + any;
        }
    }
    int limit = cur.started ? kBatch : kFirstBatch;
    std::string sql = "SELECT " + exprs.back() + "," + column_list(fields_) + " FROM " + name_ +
                      where + " ORDER BY " + sort + " LIMIT " + std::to_string(limit);
    PreparedStatement* ps = c->acquire(sql);
    if (!ps) return false;
    Statement& st = ps->st;
    if (cur.started) {
        for (std::size_t i = 0; i < exprs.size(); ++i) {
            const Rows::Cell& cell = cur.last_key.at(0, i);
            int idx = static_cast<int>(i + 1);
            switch (cell.type) {
                case SQLITE_INTEGER:
                    st.bind_int(idx, cell.i);
                    break;
                case SQLITE_FLOAT:
                    st.bind_double(idx, cell.d);
                    break;
                case SQLITE_TEXT:
                    st.bind_text(idx, std::string_view(cur.last_key.text(cell), cell.len));
                    break;
                default:
                    st.bind_null(idx);
                    break;
            }
        }
    }
    c->count_statement();
    cur.rows.clear();
    cur.rows.columns = fields_.size() + 1;
    cur.next_row = 0;
    int rc;
    int n = 0;
    while ((rc = st.step()) == SQLITE_ROW) {
        cur.rows.capture(st);
        ++n;
    }
    if (rc != SQLITE_DONE) {
        fail_sql(*c, rc, {});
        std::string why = driver_message();
        c->release(ps);
        if (n > 0) {  // the rows read are given first
            cur.failed = true;
            cur.failure = why;
            cur.exhausted = true;
            return true;
        }
        set_error(kBadStatement, why);
        return false;
    }
    c->release(ps);
    cur.started = true;
    if (n < limit) cur.exhausted = true;
    if (n > 0) {
        // Where this batch ends: the key components and the rowid of its last row.
        std::size_t last = static_cast<std::size_t>(n - 1);
        cur.last_key.clear();
        cur.last_key.columns = exprs.size();
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            Rows::Cell cell = cur.rows.at(last, k.components[i] + 1);
            if (cell.type == SQLITE_TEXT) {
                std::uint32_t off = static_cast<std::uint32_t>(cur.last_key.arena.size());
                cur.last_key.arena.append(cur.rows.text(cell), cell.len);
                cur.last_key.arena.push_back('\0');
                cell.off = off;
            }
            cur.last_key.cells.push_back(cell);
        }
        cur.last_key.cells.push_back(cur.rows.at(last, 0));
    }
    return true;
}

namespace {
// The rows each connection of this thread had changed through the tables' row writes, under
// the opening they were counted in.
struct RowWrites {
    const Connection* conn = nullptr;
    unsigned long long serial = 0;
    long long rows = 0;
};
thread_local std::vector<RowWrites> t_row_writes;

RowWrites& row_writes_of(const Connection& c) {
    for (RowWrites& w : t_row_writes) {
        if (w.conn != &c) continue;
        if (w.serial != c.serial()) w = RowWrites{&c, c.serial(), 0};
        return w;
    }
    t_row_writes.push_back(RowWrites{&c, c.serial(), 0});
    return t_row_writes.back();
}
}  // namespace

long long rows_written_by_row_writes(const Connection& c) {
    return row_writes_of(c).rows;
}

template <class Bind>
bool Table::run_change(Connection* c, StatementText& t, const char* what, const Bind& bind,
                       long long* returned) {
    PreparedStatement* ps = lease(*c, t);
    if (!ps) return false;
    if (!bind(ps->st)) {
        // Refused before it ran (the binder says why): the statement goes back unrun.
        c->release(ps);
        return false;
    }
    c->count_statement();
    const long long written = c->rows_written();
    const bool hold_was_taken = hold_taken();
    int rc = ps->st.step();
    // Held ahead (hold_next_run): its rows are told when it goes.
    const bool held = !hold_was_taken && hold_taken();
    if (rc == kStepRow) {
        if (returned) *returned = ps->st.column_int(0);
        rc = ps->st.step();
    }
    row_writes_of(*c).rows += c->rows_written() - written;
    c->release(ps);
    if (rc != SQLITE_DONE) return fail_sql(*c, rc, what + std::string(" ") + name_);
    if (std::string_view(what) != "ADD" && c->changes() == 0 && !held) {
        set_error(kRecordNotFound);
        return false;
    }
    clear_error();
    return true;
}

namespace {

// The numbers of a table's identity number_ahead() took for the thread's connection: those
// left to give, in their order, and those given that no add has used yet.
struct NumbersTaken {
    const Connection* connection = nullptr;
    unsigned long long serial = 0;
    std::string table;
    std::vector<std::int32_t> left;  // the next one last
    std::unordered_set<std::int32_t> given;
};
thread_local std::vector<NumbersTaken> t_numbers_taken;

NumbersTaken* numbers_taken(const Connection& c, const std::string& table) {
    for (NumbersTaken& n : t_numbers_taken) {
        if (n.connection == &c && n.table == table) {
            // Another opening of the database: what was taken is not known to be unused.
            if (n.serial != c.serial()) n = NumbersTaken{&c, c.serial(), table, {}, {}};
            return &n;
        }
    }
    return &t_numbers_taken.emplace_back(NumbersTaken{&c, c.serial(), table, {}, {}});
}

// Whether the number was given by number_ahead() and not used yet; it is used from now on.
bool use_number_ahead(const Connection& c, const std::string& table, std::int32_t number) {
    if (t_numbers_taken.empty()) return false;
    for (NumbersTaken& n : t_numbers_taken) {
        if (n.connection == &c && n.table == table && n.serial == c.serial())
            return n.given.erase(number) != 0;
    }
    return false;
}

}  // namespace

std::int32_t number_ahead(Table& table) {
    Connection& c = thread_connection();
    const Field* id = table.identity();
    if (!c.is_open() || !c.postgres() || !id) return 0;
    NumbersTaken& n = *numbers_taken(c, table.name());
    if (n.left.empty()) {
        const std::string sql = "SELECT nextval(pg_get_serial_sequence('" + table.name() + "', '" +
                                lower(id->name) + "')) FROM generate_series(1, " +
                                std::to_string(kNumbersAhead) + ")";
        PreparedStatement* ps = c.acquire(sql);
        if (!ps) return 0;
        c.count_statement();
        std::vector<std::int32_t> numbers;
        int rc = ps->st.step();
        while (rc == kStepRow) {
            numbers.push_back(static_cast<std::int32_t>(ps->st.column_int(0)));
            rc = ps->st.step();
        }
        c.release(ps);
        if (rc != kStepDone || numbers.empty()) return 0;
        n.left.assign(numbers.rbegin(), numbers.rend());
    }
    const std::int32_t number = n.left.back();
    n.left.pop_back();
    n.given.insert(number);
    return number;
}

bool Table::add() {
    ++changes_;
    if (kept_) kept_->reads.clear();  // what it kept may be what changes
    Connection* c = ready_connection();
    if (!c) return false;
    const Field* id = identity();
    bool auto_id = id && *static_cast<std::int32_t*>(id->ptr) == 0;
    // A number the server's sequence gave ahead (number_ahead): added as one it gives.
    const std::int32_t given = auto_id || !id ? 0 : *static_cast<std::int32_t*>(id->ptr);
    const bool ahead = c->postgres() && given != 0 && use_number_ahead(*c, name_, given);
    const auto insert_text = [&](bool skip_id) {
        std::string cols, marks;
        int m = 0;
        for (const auto& f : fields_) {
            if (skip_id && &f == id) continue;
            if (m) {
                cols += ",";
                marks += ",";
            }
            cols += f.name;
            marks += "?" + std::to_string(++m);
        }
        // PostgreSQL answers the new row's number with the row itself.
        return "INSERT INTO " + name_ + " (" + cols + ") VALUES (" + marks + ")" +
               (c->postgres() ? " RETURNING " + row_column(*c, id) : std::string());
    };
    StatementText& sql =
        statement_text(auto_id ? kAddAuto : kAddAll, [&] { return insert_text(auto_id); });
    // On a server a row with its number can be added again as it was (see
    // Statement::replayable_add): the text of every column, the number among them.
    // A row with a number taken ahead may go held, in a savepoint of its own: not again.
    const std::string* replay =
        c->postgres() && id && !ahead
            ? &statement_text(kAddAll, [&] { return insert_text(false); }).sql
            : nullptr;
    long long returned = 0;
    bool ok = run_change(
        c, sql, "ADD",
        [&](Statement& st) {
            // One pass: each field bound as it is read, a text unchanged since the last row
            // neither read nor bound again.
            int n = 0;
            for (const Field& f : fields_) {
                if (auto_id && &f == id) continue;
                if (!bind_written_field(st, ++n, f, "ADD", name_)) return false;
            }
            if (replay) st.replayable_add(replay, static_cast<int>(id - fields_.data()), !auto_id);
            return true;
        },
        &returned);
    if (!ok) return false;
    // A held add answers no number: its own is the one taken ahead.
    if (ahead) returned = given;
    current_rowid_ = c->postgres() ? returned : c->last_insert_id();
    if (c->postgres() && id && !auto_id && !ahead) {
        // A number given by hand: the next one the server gives comes after it, as SQLite's
        // does.
        c->run_once("SELECT setval(pg_get_serial_sequence('" + name_ + "', '" + lower(id->name) +
                    "'), GREATEST(MAX(" + id->name + "), 1)) FROM " + name_);
    }
    // The server's answer is the row's own number, whatever rows a trigger added meanwhile.
    if (c->postgres() && id) c->set_added_id(returned);
    read_key_.clear();
    if (id) *static_cast<std::int32_t*>(id->ptr) = static_cast<std::int32_t>(current_rowid_);
    if (written_) remember_written();
    clear_error();
    return true;
}

namespace {
// How the row to change is found: its identity, its rowid, or the unique key as read.
enum class Target { None, Identity, Row, ReadKey };
}  // namespace

bool Table::put() {
    ++changes_;
    if (kept_) kept_->reads.clear();  // what it kept may be what changes
    Connection* c = ready_connection();
    if (!c) return false;
    const Field* id = identity();
    const Key* uk = first_unique_key();
    Target how = id                   ? Target::Identity
                 : current_rowid_     ? Target::Row
                 : !read_key_.empty() ? Target::ReadKey
                                      : Target::None;
    long long target = id ? *static_cast<const std::int32_t*>(id->ptr) : current_rowid_;
    if (how == Target::None || ((how == Target::Identity || how == Target::Row) && !target)) {
        set_error(kNoRecordAvailable);
        return false;
    }
    if (written_ && how == Target::Identity && written_->holds(*c, target))
        return put_changes(c, target);
    int purpose = how == Target::Identity ? kPutById : how == Target::Row ? kPutByRow : kPutByKey;
    StatementText& sql = statement_text(purpose, [&] {
        std::string sets;
        int m = 0;
        for (const auto& f : fields_) {
            if (&f == id) continue;
            if (m) sets += ",";
            sets += f.name + "=?" + std::to_string(++m);
        }
        std::string where;
        if (how == Target::ReadKey) {
            for (std::size_t i = 0; i < uk->components.size(); ++i) {
                where += (i ? " AND " : "") +
                         key_equals(*c, fields_[uk->components[i]], m + 1 + static_cast<int>(i));
            }
        } else {
            where = (id ? id->name : std::string("rowid")) + "=?" + std::to_string(m + 1);
        }
        return "UPDATE " + name_ + " SET " + sets + " WHERE " + where;
    });
    // The row is found by its key as read: the buffer may have changed it.
    bool ok = run_change(c, sql, "PUT", [&](Statement& st) {
        int n = 0;
        for (const auto& f : fields_) {
            if (&f == id) continue;
            if (!bind_written_field(st, ++n, f, "PUT", name_)) return false;
        }
        if (how != Target::ReadKey) {
            st.bind_int(n + 1, target);
            return true;
        }
        for (std::size_t i = 0; i < uk->components.size(); ++i) {
            bind_read_value(st, n + 1 + static_cast<int>(i), fields_[uk->components[i]],
                            read_key_[i]);
        }
        return true;
    });
    if (ok && how == Target::ReadKey) {
        // The row is now known by the key just written.
        for (std::size_t i = 0; i < uk->components.size(); ++i)
            read_key_[i] = snapshot_value(fields_[uk->components[i]]);
    }
    if (written_) ok ? remember_written() : written_->forget();
    return ok;
}

bool Table::remove() {
    ++changes_;
    if (kept_) kept_->reads.clear();  // what it kept may be what changes
    Connection* c = ready_connection();
    if (!c) return false;
    const Field* id = identity();
    const Key* uk = first_unique_key();
    Target how = id                   ? Target::Identity
                 : current_rowid_     ? Target::Row
                 : !read_key_.empty() ? Target::ReadKey
                                      : Target::None;
    long long target = id ? *static_cast<const std::int32_t*>(id->ptr) : current_rowid_;
    if (how == Target::None || ((how == Target::Identity || how == Target::Row) && !target)) {
        set_error(kNoRecordAvailable);
        return false;
    }
    int purpose = how == Target::Identity ? kRemoveById
                  : how == Target::Row    ? kRemoveByRow
                                          : kRemoveByKey;
    StatementText& sql = statement_text(purpose, [&] {
        std::string where;
        if (how == Target::ReadKey) {
            for (std::size_t i = 0; i < uk->components.size(); ++i) {
                where += (i ? " AND " : "") +
                         key_equals(*c, fields_[uk->components[i]], static_cast<int>(i + 1));
            }
        } else {
            where = (id ? id->name : std::string("rowid")) + "=?1";
        }
        return "DELETE FROM " + name_ + " WHERE " + where;
    });
    bool ok = run_change(c, sql, "DELETE", [&](Statement& st) {
        if (how != Target::ReadKey) {
            st.bind_int(1, target);
            return true;
        }
        for (std::size_t i = 0; i < uk->components.size(); ++i) {
            bind_read_value(st, static_cast<int>(i + 1), fields_[uk->components[i]], read_key_[i]);
        }
        return true;
    });
    if (written_) written_->forget();
    if (!ok) return false;
    current_rowid_ = 0;
    read_key_.clear();
    return true;
}

// ---- Schema ---------------------------------------------------------------------------

std::string Table::column_sql(const Field& f, bool postgres) const {
    std::string s = f.name + " ";
    if (postgres) {
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::CText:
                // Case-insensitive, accent-sensitive text in the Spanish order of the
                // collation the schema makes.
                return s + "CITEXT COLLATE " + lower(kTextCollation) + " NOT NULL DEFAULT ''";
            case FieldKind::Real:
                return s + "DOUBLE PRECISION NOT NULL DEFAULT 0";
            case FieldKind::Date:
            case FieldKind::DateTime:
                return s + "TEXT COLLATE \"C\"";  // no date is NULL
            default:
                if (f.identity) return s + "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
                return s + "INTEGER NOT NULL DEFAULT 0";
        }
    }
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

std::string Table::create_table_sql(bool postgres) const {
    std::string s = "CREATE TABLE IF NOT EXISTS " + name_ + " (";
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i) s += ", ";
        s += column_sql(fields_[i], postgres);
    }
    // PostgreSQL has no row numbers of its own: a table without an identity gets one.
    if (postgres && !identity()) s += ", rowid BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE";
    return s + ")";
}

std::vector<std::string> Table::create_index_sql(bool postgres) const {
    std::vector<std::string> out;
    for (const auto& k : keys_) {
        // A key on the identity alone is the table's own primary key.
        if (k.components.size() == 1 && fields_[k.components[0]].identity) continue;
        std::string cols;
        for (std::size_t i = 0; i < k.components.size(); ++i) {
            if (i) cols += ",";
            const Field& f = fields_[k.components[i]];
            cols += f.name;
            // No date first, as ordered reads ask for it.
            if (postgres && (f.kind == FieldKind::Date || f.kind == FieldKind::DateTime))
                cols += " NULLS FIRST";
        }
        // A name with its schema ("dbo.GL10000"): SQLite names the index in the schema and
        // the table bare, PostgreSQL the table in the schema and the index bare.
        const auto dot = name_.find('.');
        std::string index = name_ + "_" + k.name, on = name_;
        if (dot != std::string::npos) {
            if (postgres) {
                index = name_.substr(dot + 1) + "_" + k.name;
            } else {
                on = name_.substr(dot + 1);
            }
        }
        out.push_back(std::string("CREATE ") + (k.unique ? "UNIQUE " : "") +
                      "INDEX IF NOT EXISTS " + index + " ON " + on + " (" + cols + ")");
    }
    return out;
}

}  // namespace rt

// ---- Rows added together -----------------------------------------------------------------

namespace rt {

namespace {

// Rows of the table (snapshots of its buffer) added by one INSERT of several value groups in
// one round trip, every column but the identity (`id`, null for none) bound from its row;
// with an identity, `numbers` gets the number the server gave each, in order. The buffer is
// left as it was. The caller has checked the server and the rows.
// The client library takes the server's description of a statement's parameters (four
// bytes each) only below 30,000 bytes: past it the connection is lost.
constexpr std::size_t kMostParameters = 7000;

// A row's values (a snapshot of the table's buffer) bound from `n` + 1 on as
// bind_written_field binds them from the buffer, the row not put back in it first: a text as
// it lies, clipped; a number as its field holds it; a date or a time through its field. A
// text that is not UTF-8 is refused as the buffer's would be.
bool bind_row_values(Table& table, Statement& st, int& n, const RecordSnapshot& row,
                     const Field* id) {
    const std::vector<Field>& fields = table.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (&f == id) continue;
        const FieldValue& v = row[i];
        ++n;
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::CText:
                if (!st.bind_utf8_text(n, clip_view(std::get<std::string>(v))))
                    return refuse_text(f, "ADD", table.name());
                break;
            case FieldKind::Real:
                st.bind_double(n, std::get<double>(v));
                break;
            case FieldKind::Long:
            case FieldKind::Short:
            case FieldKind::Byte:
                st.bind_int(n, std::get<std::int64_t>(v));
                break;
            case FieldKind::DateTime:
                *static_cast<DateTime*>(f.ptr) = std::get<DateTime>(v);
                bind_field(st, n, f);
                break;
            default:
                set_whole(f, std::get<std::int64_t>(v));
                bind_field(st, n, f);
                break;
        }
    }
    return true;
}

bool insert_rows_together(Table& table, const std::vector<RecordSnapshot>& rows, const Field* id,
                          std::vector<long long>& numbers) {
    table.count_change();
    Connection& c = thread_connection();
    const std::vector<Field>& fields = table.fields();
    const std::size_t bound = id ? fields.size() - 1 : fields.size();
    if (bound * rows.size() > kMostParameters) return false;
    // The statement's text for so many rows, made once for each count.
    thread_local std::unordered_map<std::string, std::string> texts;
    std::string& sql = texts[table.name() + (id ? "/" : "/plain/") + std::to_string(rows.size())];
    if (sql.empty()) {
        std::string cols, values;
        int m = 0;
        for (const auto& f : fields) {
            if (&f == id) continue;
            cols += cols.empty() ? "" : ",";
            cols += f.name;
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            values += r ? ",(" : "(";
            for (std::size_t k = 0; k < bound; ++k)
                values += (k ? ",?" : "?") + std::to_string(++m);
            values += ")";
        }
        sql = "INSERT INTO " + table.name() + " (" + cols + ") VALUES " + values;
        if (id) sql += " RETURNING " + row_column(c, id);
    }
    const RecordSnapshot buffer = table.snapshot();
    PreparedStatement* ps = c.acquire(sql);
    bool ok = ps != nullptr;
    int n = 0;
    for (std::size_t r = 0; ok && r < rows.size(); ++r)
        ok = bind_row_values(table, ps->st, n, rows[r], id);
    if (ok) {
        c.count_statement();
        int rc = ps->st.step();
        while (rc == kStepRow) {
            if (id) numbers.push_back(ps->st.column_int(0));
            rc = ps->st.step();
        }
        ok = rc == kStepDone && (!id || numbers.size() == rows.size());
    }
    if (ps) c.release(ps);
    table.restore(buffer);
    return ok;
}

}  // namespace

bool add_rows_together(Table& table, const std::vector<RecordSnapshot>& rows,
                       std::vector<long long>& numbers) {
    numbers.clear();
    Connection& c = thread_connection();
    const Field* id = table.identity();
    if (!c.is_open() || !c.postgres() || !id || rows.empty()) return false;
    const std::vector<Field>& fields = table.fields();
    const std::size_t id_at = static_cast<std::size_t>(id - fields.data());
    for (const RecordSnapshot& row : rows) {
        const auto* number = std::get_if<std::int64_t>(&row[id_at]);
        if (row.size() != fields.size() || !number || *number != 0) return false;
    }
    if (!insert_rows_together(table, rows, id, numbers)) {
        numbers.clear();
        return false;
    }
    c.set_added_id(numbers.back());
    clear_error();
    return true;
}

bool put_rows_together(Table& table, const std::vector<RecordSnapshot>& rows) {
    table.count_change();
    Connection& c = thread_connection();
    const Field* id = table.identity();
    if (!c.is_open() || !c.postgres() || !id || rows.empty()) return false;
    const std::vector<Field>& fields = table.fields();
    if (fields.size() * rows.size() > kMostParameters) return false;
    const std::size_t id_at = static_cast<std::size_t>(id - fields.data());
    for (const RecordSnapshot& row : rows) {
        const auto* number = std::get_if<std::int64_t>(&row[id_at]);
        if (row.size() != fields.size() || !number || *number == 0) return false;
    }
    // The rows' values as a table of the statement, each column typed in its first row (the
    // server gives the others that type), joined to the rows by their number.
    thread_local std::unordered_map<std::string, std::string> texts;
    std::string& sql = texts[table.name() + "/put/" + std::to_string(rows.size())];
    if (sql.empty()) {
        const auto type = [](const Field& f) {
            switch (f.kind) {
                case FieldKind::Real:
                    return "DOUBLE PRECISION";
                case FieldKind::Text:
                case FieldKind::CText:
                case FieldKind::Date:
                case FieldKind::DateTime:
                    return "TEXT";
                default:
                    return "INTEGER";
            }
        };
        std::string sets, names = id->name, values;
        for (const auto& f : fields) {
            if (&f == id) continue;
            sets += (sets.empty() ? "" : ",") + f.name + "=v." + f.name;
            names += "," + f.name;
        }
        int m = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            values += r ? ",(" : "(";
            values += "?" + std::to_string(++m) + (r ? "" : std::string("::INTEGER"));
            for (const auto& f : fields) {
                if (&f == id) continue;
                values += ",?" + std::to_string(++m) + (r ? "" : std::string("::") + type(f));
            }
            values += ")";
        }
        sql = "UPDATE " + table.name() + " SET " + sets + " FROM (VALUES " + values + ") AS v(" +
              names + ") WHERE " + table.name() + "." + id->name + "=v." + id->name;
    }
    if (table.kept_) table.kept_->reads.clear();  // what it kept may be what changes
    if (table.written_) table.written_->forget();
    const RecordSnapshot buffer = table.snapshot();
    PreparedStatement* ps = c.acquire(sql);
    bool ok = ps != nullptr;
    int n = 0;
    for (std::size_t r = 0; ok && r < rows.size(); ++r) {
        table.restore(rows[r]);
        ps->st.bind_int(++n, std::get<std::int64_t>(rows[r][id_at]));
        for (const auto& f : fields) {
            if (ok && &f != id) ok = bind_written_field(ps->st, ++n, f, "PUT", table.name());
        }
    }
    if (ok) {
        c.count_statement();
        int rc = ps->st.step();
        while (rc == kStepRow) rc = ps->st.step();
        // A row not found is written by itself after, to be told as gone: the others it
        // wrote again with the same values.
        ok = rc == kStepDone && c.changes() == static_cast<long long>(rows.size());
    }
    if (ps) c.release(ps);
    table.restore(buffer);
    if (ok) clear_error();
    return ok;
}

std::size_t most_rows_together(const Table& table) {
    const std::size_t bound = std::max<std::size_t>(
        1, table.fields().size() - (table.identity() ? std::size_t{1} : std::size_t{0}));
    return std::max<std::size_t>(1, kMostParameters / bound);
}

std::size_t most_rows_put_together(const Table& table) {
    return std::max<std::size_t>(1,
                                 kMostParameters / std::max<std::size_t>(1, table.fields().size()));
}

bool add_unnumbered_rows_together(Table& table, const std::vector<RecordSnapshot>& rows) {
    Connection& c = thread_connection();
    if (!c.is_open() || !c.postgres() || table.identity() || rows.empty()) return false;
    for (const RecordSnapshot& row : rows) {
        if (row.size() != table.fields().size()) return false;
    }
    std::vector<long long> none;
    if (!insert_rows_together(table, rows, nullptr, none)) return false;
    clear_error();
    return true;
}

}  // namespace rt
