// Speed of the table layer on SQLite, each case beside the same work done with raw SQLite
// prepared statements in the same run: a statement sent as text and rebuilt with a new
// literal each time, a keyed fetch into the record buffer, an add inside a transaction, and
// a statement with a 1,000-row result read row by row.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/schema.h"
#include "data/tables/emp.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace {

// Size of the fixture, cycle length of the lookup codes and row count the 1,000-row cases expect.
// Those cases also spell the limit as a literal 1000 in their SQL, so a change here has to be made
// there too.
constexpr int kRows = 1000;

// The database shared by the cases: a file named by process id, so two runs at once don't meet.
// The constructor fills it, the destructor deletes it.
struct Db {
    std::string path = "/tmp/nomina-bench-" + std::to_string(::getpid()) + ".db";
    Db() {
        std::remove(path.c_str());
        rt::process_connection().open(path);
        data::ensure_schema(rt::process_connection());
        EMP.open();
        // One transaction around the whole fill spares a commit for each of the 1,000 rows.
        rt::process_connection().begin();
        for (int i = 1; i <= kRows; ++i) {
            EMP.clear();
            // Codes run from E100001 to E101000, the range code() cycles through.
            EMP.EMPLEADO = "E" + std::to_string(100000 + i);
            EMP.NOMBRE = "Nombre " + std::to_string(i);
            EMP.APELLIDO = "Apellido Pérez";
            EMP.TIPO_NOM = "01";
            EMP.CLASE_NOM = "01";
            EMP.F_INGRESO = rt::Date::from_day_number(80000 + i);
            EMP.add();
        }
        rt::process_connection().commit();
    }
    // The table and the connection close before the files go; -wal and -shm are the side files
    // SQLite keeps beside a database in WAL mode.
    ~Db() {
        EMP.close();
        rt::process_connection().close();
        std::remove(path.c_str());
        std::remove((path + "-wal").c_str());
        std::remove((path + "-shm").c_str());
    }
};

// The first call builds the database and later calls reuse it until the process exits. Each case
// calls it ahead of its timed loop, so the fill is not measured.
Db& db() {
    static Db d;
    return d;
}

// Wraps around so that every lookup finds a fixture row: 0 gives E100001, 999 gives E101000 and
// 1000 gives E100001 again.
std::string code(int i) {
    return "E" + std::to_string(100001 + (i % kRows));
}

// What a caller of raw SQLite does with a row: every column read out.
void read_columns(sqlite3_stmt* st) {
    int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT: {
                // SQLite's text pointer lasts only until the statement steps or resets, so a
                // caller that keeps the value has to copy it; the copy is part of the cost
                // compared.
                std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                              static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                benchmark::DoNotOptimize(s);
                break;
            }
            default:
                break;
        }
    }
}

// Returns null when the SQL does not compile. The caller owns the statement and finalizes it.
sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(rt::thread_connection().handle(), sql, -1, &st, nullptr);
    return st;
}

void bind_text(sqlite3_stmt* st, int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy: callers pass temporaries such as code(i++),
    // which are gone before the step.
    sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// ---- A statement sent as text, rebuilt with a new literal each time -------------------

void BM_StatementAsText_Table(benchmark::State& state) {
    db();
    int i = 0;
    for (auto _ : state) {
        EMP.send_sql("SELECT * FROM EMP WHERE EMPLEADO = '" + code(i++) + "'");
        bool ok = EMP.next();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_StatementAsText_Table);

void BM_StatementAsText_RawSqlite(benchmark::State& state) {
    db();
    // Compiled once outside the loop, so the raw side times bind, step, read and reset, without
    // parsing.
    sqlite3_stmt* st = prepare("SELECT * FROM EMP WHERE EMPLEADO = ?1");
    int i = 0;
    for (auto _ : state) {
        bind_text(st, 1, code(i++));
        if (sqlite3_step(st) == SQLITE_ROW) read_columns(st);
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_StatementAsText_RawSqlite);

// ---- A keyed fetch --------------------------------------------------------------------

void BM_KeyedFetch_Table(benchmark::State& state) {
    db();
    int i = 0;
    for (auto _ : state) {
        EMP.EMPLEADO = code(i++);
        bool ok = EMP.get(EMP.EMPLLAVE);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_KeyedFetch_Table);

void BM_KeyedFetch_RawSqlite(benchmark::State& state) {
    db();
    sqlite3_stmt* st = prepare("SELECT rowid,* FROM EMP WHERE EMPLEADO IS ?1 LIMIT 1");
    int i = 0;
    for (auto _ : state) {
        bind_text(st, 1, code(i++));
        if (sqlite3_step(st) == SQLITE_ROW) read_columns(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_KeyedFetch_RawSqlite);

// ---- An add inside a transaction (committed every 1,000 rows) -------------------------

void BM_AddInTransaction_Table(benchmark::State& state) {
    db();
    rt::Connection& c = rt::thread_connection();
    c.begin();
    long n = 0;
    EMP.clear();
    EMP.NOMBRE = "Nombre";
    EMP.APELLIDO = "Apellido Pérez";
    EMP.TIPO_NOM = "01";
    EMP.F_INGRESO = rt::Date::from_day_number(80000);
    for (auto _ : state) {
        EMP.CNSEMP = 0;  // a new id each time
        // The T prefix keeps these codes apart from the fixture's E codes.
        EMP.EMPLEADO = "T" + std::to_string(n);
        bool ok = EMP.add();
        benchmark::DoNotOptimize(ok);
        if (++n % 1000 == 0) {
            c.commit();
            c.begin();
        }
    }
    // Drops the last unfilled batch: after 2,500 adds, 2,000 are committed and 500 undone.
    c.rollback();
}
BENCHMARK(BM_AddInTransaction_Table);

void BM_AddInTransaction_RawSqlite(benchmark::State& state) {
    db();
    rt::Connection& c = rt::thread_connection();
    // The same row the table adds: every declared column but the identity.
    std::string cols, marks;
    int m = 0;
    for (const auto& f : EMP.fields()) {
        // Leaving the identity out lets SQLite assign it. The binding loop below skips it as well,
        // which keeps its count k in step with the question marks.
        if (f.identity) continue;
        cols += (m ? "," : "") + f.name;
        marks += (m ? ",?" : "?");
        ++m;
    }
    std::string sql = "INSERT INTO EMP (" + cols + ") VALUES (" + marks + ")";
    sqlite3_stmt* st = prepare(sql.c_str());
    c.begin();
    long n = 0;
    for (auto _ : state) {
        int k = 0;
        // Gives every column an empty value by its kind first; the five binds after the loop then
        // replace some of them.
        for (const auto& f : EMP.fields()) {
            if (f.identity) continue;
            ++k;
            if (f.kind == rt::FieldKind::Text || f.kind == rt::FieldKind::CText) {
                sqlite3_bind_text(st, k, "", 0, SQLITE_STATIC);
            } else if (f.kind == rt::FieldKind::Real) {
                sqlite3_bind_double(st, k, 0);
            } else if (f.kind == rt::FieldKind::Date || f.kind == rt::FieldKind::DateTime) {
                sqlite3_bind_null(st, k);
            } else {
                sqlite3_bind_int64(st, k, 0);
            }
        }
        // These positions count the non-identity columns in the order of EMP.fields(), so a column
        // inserted ahead of them shifts the numbers.
        bind_text(st, 1, "R" + std::to_string(n));
        bind_text(st, 2, "Nombre");
        bind_text(st, 3, "Apellido Pérez");
        bind_text(st, 5, "01");
        bind_text(st, 7, "20260101");
        sqlite3_step(st);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sqlite3_last_insert_rowid(c.handle()));
        // Same batch size as the table case, so both carry the same share of commits.
        if (++n % 1000 == 0) {
            c.commit();
            c.begin();
        }
    }
    c.rollback();
    sqlite3_finalize(st);
}
BENCHMARK(BM_AddInTransaction_RawSqlite);

// ---- A statement with 1,000 rows ------------------------------------------------------

void BM_ThousandRows_Table(benchmark::State& state) {
    db();
    for (auto _ : state) {
        // The id limit keeps the result at the fixture's rows even after the add cases have
        // committed more.
        EMP.send_sql("SELECT * FROM EMP WHERE CNSEMP <= 1000 ORDER BY EMPLEADO");
        long n = 0;
        while (EMP.next()) ++n;
        if (n != kRows) state.SkipWithError("wrong row count");
    }
    // Reports rows per second rather than passes: each pass counts as 1,000 items.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ThousandRows_Table);

void BM_ThousandRows_RawSqlite(benchmark::State& state) {
    db();
    sqlite3_stmt* st = prepare("SELECT * FROM EMP WHERE CNSEMP <= 1000 ORDER BY EMPLEADO");
    for (auto _ : state) {
        long n = 0;
        // The loop also ends on an SQLite error, which the row count check then shows as a short
        // result.
        while (sqlite3_step(st) == SQLITE_ROW) {
            read_columns(st);
            ++n;
        }
        sqlite3_reset(st);
        if (n != kRows) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ThousandRows_RawSqlite);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which has to be global.
BENCHMARK_MAIN();
