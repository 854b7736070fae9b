// A database table as the libraries see it: a record buffer of typed fields, keys over
// those fields, and the file operations (open, close, keyed fetch, ordered read, add, update,
// delete, and a statement sent as the table's SQL, whose rows land in the buffer: a read of
// this table's own columns by name, anything else by position). Every operation leaves the
// thread's error state set or cleared; none throws.
//
// A table's declaration (data/tables/...) derives from Table, declares its fields as
// members and binds them once in its constructor; from that one declaration come the
// buffer, the schema and the row binding. Table objects are per thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/dates.h"
#include "runtime/text.h"

namespace rt {

class Connection;
class ErrorManager;
struct PreparedStatement;
class Statement;

// A date and a time held in one 8-byte database column.
struct DateTime {
    Date date;
    Time time;
    bool operator==(const DateTime&) const = default;
};

enum class FieldKind { Text, CText, Long, Short, Byte, Real, Date, Time, DateTime };

struct Field {
    std::string name;  // the column name, as declared (upper case)
    FieldKind kind;
    std::size_t width;  // characters of a text field; 0 otherwise
    void* ptr;          // the member in the record buffer
    bool identity = false;
};

struct Key {
    std::string name;                     // e.g. "VSVLLAVE0"
    std::vector<std::size_t> components;  // field indexes, in order
    bool unique = false;
};

// One value of a field, as a snapshot holds it.
using FieldValue = std::variant<std::string, std::int64_t, double, DateTime>;
using RecordSnapshot = std::vector<FieldValue>;

class Table;
class RowColumns;

// A table's buffer kept as it lies, to be put back into the same table later
// (Table::keep_buffer, Table::put_back_buffer): no value is converted either way, and a copy
// kept again in the same object reuses the room it took before. For a buffer saved and given
// back around every row, where a snapshot would cost more than the row's own work.
class BufferCopy {
  public:
    // True until a table's buffer has been kept in it.
    bool empty() const { return of_ == nullptr; }

  private:
    friend class Table;
    const Table* of_ = nullptr;
    std::vector<std::string> texts_;     // the text fields', in field order
    std::vector<std::uint64_t> values_;  // the other fields' bytes, in field order
};

class Table {
  public:
    explicit Table(std::string name);
    virtual ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Field>& fields() const { return fields_; }
    const std::deque<Key>& keys() const { return keys_; }
    const Field* identity() const;
    const Key* key(std::string_view name) const;
    // True for a table whose rows are only the answers of statements sent through it.
    bool work_table() const { return work_table_; }

    // Open state of this thread's table. open() fails (error kFileNotFound) when the
    // database has no such table, or when no database is open.
    bool open();
    void close();
    bool is_open() const { return open_; }

    // Record buffer: texts blank, numbers 0, dates none.
    void clear();
    RecordSnapshot snapshot() const;
    // Takes back a snapshot of this table's own buffer (its texts are kept as fitted).
    void restore(const RecordSnapshot& s);
    // The buffer into `copy` as it lies, and back from it as a restore of a snapshot taken at
    // the same moment would put it; a copy empty or kept from another table puts nothing.
    void keep_buffer(BufferCopy& copy) const;
    void put_back_buffer(const BufferCopy& copy);

    // One statement sent as this table's SQL; a text with a second statement after the
    // first is refused (kBadStatement) and nothing of it runs. The rows it returns are read
    // with next(). The statement is run to its end here and its rows kept, so that the
    // read holds nothing of the database: a transaction can begin inside the loop, the
    // next statement sees what other connections committed, and changes the loop makes
    // to the rows never bring a row back. A statement that fails after its first rows
    // gives those rows, then its failure at the next().
    bool send_sql(std::string_view sql);
    // Several statements separated by ";", run in order; the last one gives the rows.
    bool send_sql_script(std::string_view sql);
    // One statement whose rows are read from the database as next() asks for them, for a
    // result too large to keep (a whole export). The read holds the database's snapshot
    // until its last row, the table's next statement or close().
    bool send_sql_streaming(std::string_view sql);
    // A statement of this table joined to others (SELECT * FROM AMA INNER JOIN EMP ...),
    // kept as send_sql keeps its rows: next() lands each column, converted, in the field of
    // its name of the table it comes from, this table's buffer first and then the others'
    // in the order given, so that columns of one name in several (EMPLEADO) reach their own
    // buffers; a computed column, or one of a table not given, lands nowhere.
    bool send_sql_joined(std::string_view sql, const std::vector<Table*>& others);
    // The same joined read, its rows read from the database as next() asks for them (as
    // send_sql_streaming reads them), for a report of the whole month.
    bool send_sql_joined_streaming(std::string_view sql, const std::vector<Table*>& others);
    const std::string& last_sql() const { return last_sql_; }
    // The next row into the buffer, converted: a read of this table's own columns, each under
    // its own name (SELECT * among them), lands each in its field, those it does not name
    // kept; any other statement, column i in field i. Past the last row: false with
    // kNoRecordAvailable, the buffer keeping the last row. A failed step is no end of the rows:
    // false with the driver's error (kBadStatement), reported to the error manager, counted.
    bool next();
    // next() of a statement sent with send_sql without landing the row: its columns into
    // `row`, each to be read as a field of its kind would take it, valid until the table's next
    // read; the end of the rows and a failure come as next() gives them. The buffer keeps what
    // it held, no row of the answer (put() and remove() do not find one by it). For a caller
    // that takes a large answer straight to rows of its own.
    bool next_columns(RowColumns& row);

    // The row whose key components equal those of the buffer; kRecordNotFound if none
    // (the buffer keeps the key values it had). Like add, put and remove, it leaves a read
    // in progress (send_sql or set, then next) where it was.
    bool get(const Key& k);
    bool get(const Key* k) { return get(*k); }
    // The fetch by `k` of the buffer's key values answered by `row`, this table's buffer kept as
    // a fetch left it when it landed the row numbered `number` (current_row()), when that row
    // alone has those values in the database now: on SQLite one statement of the numbers of
    // the rows that have them, and the buffer, the row's number and the error state then stand
    // as get(k) leaves them. False with nothing changed when another row or none has them,
    // when the table keeps fetches of its own, or on a server: the caller fetches. The row is
    // the caller's to know unchanged since it was kept.
    bool get_known_row(const Key& k, const BufferCopy& row, long long number);
    // The number of the row last read or added (SQLite's rowid; 0: none).
    long long current_row() const { return current_rowid_; }
    // While this table keeps its reads (its run's, an employee's or a KeptReadsHere): the rows
    // of `condition` (a WHERE clause over this table's columns) read in one statement and kept
    // as the answers of fetches by `k`, each under its own key's values, so that the fetches
    // that follow for those rows go to no database; a key two rows share keeps the first in
    // their numbering. Nothing is read when no reads are kept. A fetch of a key none of the
    // rows has goes to the database as before. The buffer and a read in progress stay as they
    // were.
    // `whole`: values of the key's first field (a text) whose every row the condition reads:
    // a fetch by `k` with one of them that none of the rows answers is not found without
    // going to the database. Kept only when each row's value is one of them as written.
    bool keep_fetches(const Key& k, std::string_view condition,
                      const std::vector<std::string>* whole = nullptr);
    // While this table keeps its reads: the rows of `block` (one statement of this table's
    // columns, each row under the value of the text field `column` it holds, ordered so that
    // each value's rows come in the order its own read gives them) kept as the answers of
    // `reads`, each the text of one value's read (the value as the rows hold it, blanks
    // clipped, and the statement its reader sends), a value without rows as a read of none.
    // Nothing is kept when a row holds a value none of them is as written (the database
    // matched it in another case or with blanks). The buffer and a read in progress stay as
    // they were.
    bool keep_reads_of(std::string_view block, std::string_view column,
                       const std::vector<std::pair<std::string, std::string>>& reads);
    // Starts an ordered read of every row in the key's order; rows come with next(), a
    // few at a time, each time after the last key read: a row whose key the loop changes
    // with put() is never read twice, and no read is held between rows.
    bool set(const Key& k);
    bool set(const Key* k) { return set(*k); }
    // Adds the buffer as a new row; an identity field of 0 is given the next id, which
    // lands in the buffer.
    bool add();
    // Writes the buffer over the row it came from: by its identity; on a table without
    // one, the row last read or added, or the row a statement's result gave, found by the
    // first unique key as it was read.
    bool put();
    // Deletes the row the buffer came from.
    bool remove();
    // While on, put() of a row found by its identity sends only the fields whose values
    // differ from those the row had when this buffer last read it whole (a keyed fetch, an
    // ordered read, a statement answering every column) or wrote it: the same row, on the
    // same opening, with nothing undone since; otherwise it sends every field. With no field
    // changed it still sends an update, which fails as any put does when the row is gone.
    // For a table whose rows change only through this buffer while it is on.
    void put_changes_only(bool on);
    // Changes whenever this table sends a statement or writes rows (add, put, remove, rows
    // added or written together): a caller that knows what its rows are, from what it read
    // and wrote through it, knows it while this number stands.
    unsigned long long changes_serial() const { return changes_; }
    void count_change() { ++changes_; }
    // With put_changes_only on: takes back a snapshot of a whole read of its row (the rows a
    // pass read ahead in a batch) as that row stands, so that the next put sends only what
    // changed from it. Only for a row the caller knows nothing has written since the read.
    void restore_stored(const RecordSnapshot& s);
    // With put_changes_only on: the row of identity `id` into the buffer as this buffer last
    // read it whole or wrote it, as a keyed fetch would land it now (a text without its
    // trailing blanks), when it is known to stand so: the same opening, nothing undone and
    // nothing sent through the table since. False otherwise, the buffer untouched: read it.
    bool take_back_stored(std::int32_t id);

    // Field access by name ("EMPLEADO" or "EMP:EMPLEADO", any case).
    const Field* field(std::string_view name) const;
    std::string field_text(std::string_view name) const;
    bool set_field_text(std::string_view name, std::string_view value);
    // The same for a field of this table's fields(), without looking its name up.
    std::string field_text(const Field& f) const;
    void set_field_text(const Field& f, std::string_view value);

    // The error manager this table's failures are reported through: this one's own when
    // set, else the one of every table (set_table_errors); null: none.
    void set_errors(ErrorManager* e) { errors_ = e; }
    ErrorManager* errors() const;

    // Schema of the declaration: CREATE TABLE and the indexes of its keys.
    // `postgres`: the forms of a PostgreSQL server.
    std::string create_table_sql(bool postgres = false) const;
    std::vector<std::string> create_index_sql(bool postgres = false) const;
    std::string column_sql(const Field& f, bool postgres = false) const;

  protected:
    // Declaration helpers, used by each table's constructor in field order.
    template <std::size_t N>
    void bind(const char* name, String<N>& s) {
        bind_text(name, &s, N, true);
    }
    template <std::size_t N>
    void bind(const char* name, CString<N>& s) {
        bind_text(name, &s, N - 1, false);
    }
    void bind(const char* name, std::int32_t& v);
    // A date or time field is one by its type: no kind to forget.
    void bind(const char* name, Date& v);
    void bind(const char* name, Time& v);
    void bind(const char* name, std::int16_t& v);
    void bind(const char* name, std::uint8_t& v);
    void bind(const char* name, double& v);
    void bind(const char* name, DateTime& v);
    void bind_identity(const char* name, std::int32_t& v);
    const Key* add_key(const char* name, std::initializer_list<const char*> components,
                       bool unique);
    void mark_work_table() { work_table_ = true; }
    // A table whose callers report its failures themselves: no error manager is told.
    void report_failures_to_caller() { own_reports_ = true; }
    // The connection this table's rows live on: the thread's database, unless a declaration
    // binds the table to another (an outside database); null when it cannot be had (the
    // thread's error state says why).
    virtual Connection* own_connection();
    // True when the table is in the database of `c`.
    virtual bool exists_on(Connection& c);
    // Rows no run changes (a payroll type, the year's values and tables): while a
    // KeptTableReads lives, a statement or a keyed fetch this table answered already is
    // answered again from the rows it gave, without going to the database.
    void keep_reads_during_run() { kept_during_run_ = true; }
    // Rows one employee's computation does not change (its salary history, vacations,
    // incapacities): kept the same way, but only while a KeptEmployeeReads lives on the
    // calling thread, and forgotten when the next one begins.
    void keep_reads_during_employee() { kept_during_employee_ = true; }

  private:
    friend class KeptReadsHere;
    friend class RowColumns;
    friend bool put_rows_together(Table& table, const std::vector<RecordSnapshot>& rows);
    struct Cursor;
    struct Rows;
    struct KeptReads;
    struct WrittenRow;
    // The buffer as the row it holds now stands in the database (put_changes_only).
    void remember_written();
    bool put_changes(Connection* c, long long target);
    KeptReads* kept_reads();
    // The key under which the reads kept hold a fetch by `k` of the buffer's values.
    void kept_fetch_key(const Connection& c, int purpose, const Key& k, std::string& key) const;
    // The key under which the reads kept tell that every row of the buffer's value of the
    // key's first field is kept for fetches by `k` (see keep_fetches).
    void kept_whole_key(const Connection& c, int purpose, const Key& k, std::string& key) const;
    enum class Send { Kept, Script, Streaming };
    bool send(std::string_view sql, Send how);
    void bind_text(const char* name, void* slot, std::size_t width, bool fixed);
    void add_field(Field f);
    std::size_t field_index(std::string_view name) const;
    const Field* find_field(std::string_view upper_name) const;
    // Row `row` of `rows` into the buffer, its column first_column + i into the field
    // landing[i] (field i when `landing` is empty).
    void land_row(const Rows& rows, std::size_t row, int first_column,
                  const std::vector<int>& landing);
    void land_joined(const Cursor& cur, std::size_t row);
    void analyse_landing(PreparedStatement& p) const;
    void bind_value(Statement& st, int index, const Field& f) const;
    bool fail_sql(Connection& c, int rc_code, std::string_view what);
    // The connection's statement of a text that must hold one statement: null with `empty`
    // when it holds none (the error state clear), null with the error set when it cannot be
    // prepared or holds a second statement, which then never runs.
    PreparedStatement* one_statement(Connection& c, const std::string& text, bool& empty);
    // Every row of the statement, its literals bound, into `all` (its column count set), the
    // statement released; false with the error set when a step failed.
    bool read_every_row(Connection& c, PreparedStatement* ps,
                        const std::vector<std::string>& literals, Rows& all);
    void report_read_failure();
    bool fetch_batch();
    void remember_read_key(const std::vector<int>& landing, std::size_t columns);
    Connection* ready_connection();
    const Key* first_unique_key() const;
    // A statement this table builds, and the statement the connection last leased for it.
    struct StatementText {
        std::string sql;
        const Connection* conn = nullptr;
        unsigned long long serial = 0, generation = 0;
        PreparedStatement* ps = nullptr;
    };
    StatementText& statement_text(int purpose, const std::function<std::string()>& build);
    // The connection's statement of the text, as acquire() leases it.
    PreparedStatement* lease(Connection& c, StatementText& t);
    template <class Bind>
    bool run_change(Connection* c, StatementText& t, const char* what, const Bind& bind,
                    long long* returned = nullptr);

    std::string name_;
    std::string upper_name_;
    std::vector<Field> fields_;
    std::vector<std::string> upper_names_;  // of fields_, for lookups by name
    std::unordered_map<std::string, std::size_t> by_name_;
    std::deque<Key> keys_;  // deque: the declaration keeps pointers to its keys
    bool work_table_ = false;
    bool own_reports_ = false;
    bool open_ = false;
    ErrorManager* errors_ = nullptr;
    std::string last_sql_;
    std::unique_ptr<Cursor> cursor_;
    long long current_rowid_ = 0;  // the row last read or added (0: none)
    // The first unique key of the row a statement's result gave, as it was read (tables
    // without identity only; empty: none).
    RecordSnapshot read_key_;
    std::unordered_map<int, StatementText> texts_;  // by purpose
    bool kept_during_run_ = false;
    bool kept_during_employee_ = false;
    unsigned long long kept_here_ = 0;  // the KeptReadsHere scope alive on it (0: none)
    unsigned long long changes_ = 0;    // see changes_serial
    std::unique_ptr<KeptReads> kept_;
    std::unique_ptr<WrittenRow> written_;
    // The row of the last keyed fetch, its storage kept for the next one.
    std::unique_ptr<Rows> fetched_;
    // The opening of a connection (its serial) on which this table was last found to exist,
    // and that connection's count of forgotten tables then: while both stand, it still does.
    unsigned long long exists_serial_ = 0, exists_forgets_ = 0;
};

// The columns of one row of a statement's answer as they came (Table::next_columns).
class RowColumns {
  public:
    std::size_t size() const;
    // The column as a text field takes it before its width cuts it: NULL empty, a number its
    // text (made in `room`), a text as it came.
    std::string_view text(std::size_t column, std::string& room) const;
    // The column as a real field takes it.
    double real(std::size_t column) const;

  private:
    friend class Table;
    const Table::Rows* rows_ = nullptr;
    std::size_t row_ = 0;
    std::size_t first_ = 0;  // the rowid's column before the statement's own
};

// The length of a run for the tables that keep their reads during one (see
// keep_reads_during_run): what they read before one begins, or after it ends, is read
// again. Process-wide; each thread's tables keep their own rows.
class KeptTableReads {
  public:
    KeptTableReads();
    ~KeptTableReads();
    KeptTableReads(const KeptTableReads&) = delete;
    KeptTableReads& operator=(const KeptTableReads&) = delete;
};

// One employee's computation on the calling thread, for the tables that keep their reads
// during one (see keep_reads_during_employee). Scopes do not nest: an inner one is the
// outer one.
class KeptEmployeeReads {
  public:
    KeptEmployeeReads();
    ~KeptEmployeeReads();
    KeptEmployeeReads(const KeptEmployeeReads&) = delete;
    KeptEmployeeReads& operator=(const KeptEmployeeReads&) = delete;

  private:
    bool outer_ = false;
};

// One table's reads kept as keep_reads_during_run keeps them, for the length of this
// object only, on a table other procedures change: for a procedure that does not change
// it (a change through the table still forgets what it kept). Nothing is kept past the
// end, and a table that keeps its reads already (its run's or an outer scope of its own)
// goes on as it was.
class KeptReadsHere {
  public:
    explicit KeptReadsHere(Table& t);
    ~KeptReadsHere();
    KeptReadsHere(const KeptReadsHere&) = delete;
    KeptReadsHere& operator=(const KeptReadsHere&) = delete;

  private:
    Table* t_ = nullptr;  // null: the table kept its reads already
};

// The text of a read as the key of what is kept of it: the blanks between its words one
// space, none at its ends, after a comma or an opening parenthesis or before a comma or a
// closing one; quoted texts and names as written, and from a comment on the rest as it is.
// Two callers that write the same read with other spacing share its rows.
void append_read_key(std::string& key, std::string_view sql);
std::string read_key(std::string_view sql);

// The error manager of every table of every thread that has none of its own (the host's,
// bound by the start-up of the libraries; null: none).
void set_table_errors(ErrorManager* e);
ErrorManager* table_errors();

// What is done with a statement whose column lands by position in a field of another name
// of the same table (SELECT NOMBRE, EMPLEADO FROM EMP through EMP lands the name in the
// numeric id): refused (kBadStatement) always (All), only when the value changes kind on
// the way, text into a number or a date and the like (Lossy: the default of debug builds,
// where the other cases are written to standard error), or never (Off: release builds).
enum class LandingCheck { Off, Lossy, All };
void set_landing_check(LandingCheck check);
LandingCheck landing_check();

// A table opened for the length of one procedure only when the calling thread had not
// opened it, and closed again at the end (also when a stop ends the program) only then, so
// a caller's open table, and the row in its buffer, is never taken away from it.
class OpenedHere {
  public:
    // `wanted` false leaves the table as it is (for a procedure that opens it only on
    // one of its routes).
    explicit OpenedHere(Table& t, bool wanted = true) : t_(t) {
        if (wanted && !t_.is_open()) opened_ = t_.open();
    }
    ~OpenedHere() {
        if (opened_) t_.close();
    }
    OpenedHere(const OpenedHere&) = delete;
    OpenedHere& operator=(const OpenedHere&) = delete;
    bool opened() const { return opened_; }

  private:
    Table& t_;
    bool opened_ = false;
};

}  // namespace rt
