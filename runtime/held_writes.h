// Writes a caller holds back to send them together: a hook that sends them before the
// thread's next statement, one that holds the thread's trace lines behind them, so that the
// database and the trace see them in the order they were made, and rows of a table added by
// one statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table.h"

namespace rt {

// On a server: called before the next statement this thread's connection is asked for (a
// preparation, a run, a text sent, a begin, commit or rollback; never for what the call
// itself sends). An empty function ends it; nothing is called on SQLite.
void set_before_statement(std::function<void()> hook);
// Runs the hook (the driver calls it on a server), with the statement's text when the
// driver has it (see statement_ahead).
void run_before_statement(std::string_view statement = {});
// While the hook runs: the text of the statement about to go, empty when the driver has
// none to give (a begin, commit, savepoint or fetch of a cursor among them).
std::string_view statement_ahead();

// Given each trace line of the thread before it is written (never the lines the call itself
// writes): true when it takes the line, to write it later behind what it holds. An empty
// function ends it.
void set_before_trace_line(std::function<bool(std::string_view)> hook);

// On a server, rows of the table (snapshots of its buffer, each with an identity of 0)
// added by one statement in one round trip, numbered in their order: `numbers` gets the
// number each was given. False when any of them could not be added: then none was (the
// caller adds them one by one to learn which and why). The buffer is left as it was.
// False at once on SQLite, for a table without an identity, a row with its own number, or
// more than 7,000 values in all (the client library's limit).
// For a table whose reads are not kept during the run (they are not forgotten here).
bool add_rows_together(Table& table, const std::vector<RecordSnapshot>& rows,
                       std::vector<long long>& numbers);

// How many of the table's rows one such statement takes at most.
std::size_t most_rows_together(const Table& table);

// On a server, a number of the table's identity taken from its own sequence before the row is
// added, so that the add needs no answer (it can be held, see hold_next_run) and its number is
// known meanwhile: a row added with its identity set to it is added as one the server
// numbered (no setval after it). The numbers are taken kNumbersAhead at a time, one round
// trip, and kept for the thread's connection in their order; those never used are a gap in
// the numbers, as a row undone leaves. 0 on SQLite, for a table without an identity, or when
// the sequence could not be read (the caller adds the row as usual).
constexpr std::size_t kNumbersAhead = 64;
std::int32_t number_ahead(Table& table);

// On a server, rows of the table (snapshots of its buffer, each with its identity) written
// back by one statement in one round trip, every column as its row holds it. False when they
// could not all be written: the caller writes each again by itself (put), to learn which
// failed and why (a row not found is told so; the others, written again with the values they
// hold, stand as they would alone). False at once on SQLite, for a table without an identity,
// a row without its number, or more than 7,000 values in all. The buffer is left as it was.
bool put_rows_together(Table& table, const std::vector<RecordSnapshot>& rows);
std::size_t most_rows_put_together(const Table& table);

// The same for a table without an identity: its rows, as they are, added by one statement in
// one round trip. False when any of them could not be added (then none was), at once on
// SQLite or for a table with an identity. The buffer is left as it was.
bool add_unnumbered_rows_together(Table& table, const std::vector<RecordSnapshot>& rows);

// On a server, rows of one table (or of two, held at once) held back to be added together,
// up to kTogether of a table in one statement and one round trip (fewer for a table too wide
// for so many, see most_rows_together), with the thread's trace lines written meanwhile held
// behind them, so that the database and the trace see them in the order they were made. The
// thread's next statement (a begin, commit or rollback among them), the kTogether-th row of a
// table, send() or the end of the object sends them, the rows of both tables. Each row's
// `added` is then called in its place among the lines and the other table's rows, the table's
// buffer holding the row (with its number when it was added), with whether it was. When a
// table's statement fails, none of its rows was added: they are added again one by one, each
// failing or not as it would alone, the thread's error state saying why. An `added` that
// answers false stops there: the rows and lines held after it are dropped, as what would not
// have been done; of two tables, the other's rows held after it that went together are added
// all the same (a caller that stops undoes its unit of work). Each table's buffer is left as
// the send found it; when it still holds the last row sent of it, and no row is being made in
// it, with that row's number.
//
// Held as changes (Changes), the rows are the table's rows written back rather than added:
// each with its number, sent by put_rows_together and, should that fail, each by put() in
// its place; `added` says whether its write went. A row held again while its earlier change
// waits sends what waits first.
class HeldRows {
  public:
    static constexpr std::size_t kTogether = 64;
    using Added = std::function<bool(bool added)>;
    struct Changes {};
    explicit HeldRows(Table& table) : tables_{Held(table)} {}
    HeldRows(Table& table, Changes) : tables_{Held(table)} { tables_.front().changes = true; }
    // Rows of two tables held at once: a statement that names either sends both.
    HeldRows(Table& first, Table& second) : tables_{Held(first), Held(second)} {}
    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;
    ~HeldRows() { send(); }

    // True where rows wait (on a server, outside a send); on SQLite each is added at once.
    bool holds() const;
    // Keeps the row (a snapshot of the table's buffer, numbered 0) to be added later: of the
    // first table, or of the one named (one of those given at the start).
    void hold(RecordSnapshot&& row, Added added) {
        hold(*tables_.front().table, std::move(row), std::move(added));
    }
    void hold(Table& table, RecordSnapshot&& row, Added added);
    // While a row is being made in the table's buffer (on), a send leaves the buffer as it is.
    void making(bool on) { making(*tables_.front().table, on); }
    void making(Table& table, bool on) { of(table).making = on; }
    // While on, the thread's statements leave the rows waiting: for reads that cannot see
    // them (of another table, no trigger of it reading this one).
    void let_statements_pass(bool on) { passing_ = on; }
    // While on, a statement whose text is known and names neither table (no trigger or view
    // of the schema reads one table from another) leaves the rows waiting; any other sends
    // them first.
    void let_other_tables_pass(bool on) { others_pass_ = on; }
    void send();

  private:
    // One table's rows held, and what to tell of each.
    struct Held {
        explicit Held(Table& t) : table(&t) {}
        Table* table;
        std::vector<RecordSnapshot> rows;
        std::vector<Added> added;
        bool making = false;
        bool changes = false;  // rows written back, not added
    };
    // A held row (its table's place in tables_ and its place among its rows, from 1) or a
    // trace line written after it (row 0).
    struct Waiting {
        std::string line;
        std::size_t table;
        std::size_t row;
    };
    Held& of(Table& table);
    bool empty() const;
    std::vector<Held> tables_;
    std::vector<Waiting> waiting_;
    bool sending_ = false;
    bool passing_ = false;
    bool others_pass_ = false;
};

// Whether the statement's text names the table (any case; a longer word holding the name
// counts, so that the answer errs towards yes).
bool names_table(std::string_view statement, std::string_view table);

}  // namespace rt
