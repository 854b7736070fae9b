// What the benchmarks that run a stage inside their own process share: the session the stage
// runs in, the database on a file or on a server's schema of its own, the libraries started
// once, the generated company, the demo company in a database of its own or a month's opened
// as the host opens it, a count read from it, the output nobody reads, the thread's processor
// time, a routine timed call by call against its expected value, and the tally of each
// statement SQLite steps (NOMINA_BENCH_STATEMENTS naming the file: one statement a line, its
// nanoseconds, a tab and its text; summed by text, the times of two sizes tell which
// statements grow faster than the company).
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <set>
#include <streambuf>
#include <string>
#include <utility>

#include "bench/bench_files.h"
#include "bench/month.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/wdum.h"
#include "demo/company.h"
#include "demo/params.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace bench {

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// The batch session of the first fortnight of December 2026 in the process `process`.
inline void set_context(const char* process) {
    WEP.USUARIO = "BENCH";
    WEP.APLICACION = "NOMINA";
    WEP.PROCESO = process;
    WEP.PROCESO_WEB = "Vorn.exe";
    data::set_engine_of(rt::process_connection());
    GLO.CIAUSR = "PRINCIPAL";
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
}

// `run` on a new SQLite file at `path` (removed before and after it), the screen in batch
// mode, the trace beside the file.
template <class Run>
void on_file(const std::string& path, Run run) {
    remove_db(path);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    rt::set_trace_path(path + ".trace.txt");
    run(path);
    remove_db(path);
}

// `run` on the server `server` (NOMINA_BENCH_PG), in a new schema `schema` followed by the
// process's number (dropped at the end); the screen in batch mode, the trace at `trace`
// (removed at the end).
template <class Run>
void on_server(benchmark::State& state, const std::string& server, const std::string& schema,
               const std::string& trace, Run run) {
    const std::string own = schema + std::to_string(::getpid());
    rt::Connection admin;
    if (!admin.open(server) ||
        !admin.exec("DROP SCHEMA IF EXISTS " + own + " CASCADE; CREATE SCHEMA " + own)) {
        state.SkipWithError(("no server: " + rt::driver_message()).c_str());
        return;
    }
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    rt::set_trace_path(trace);
    run(server + " options='-csearch_path=" + own + ",public'");
    admin.exec("DROP SCHEMA " + own + " CASCADE");
    std::remove(trace.c_str());
}

// The process connection on `database` with its schema brought up to date; false, the
// benchmark skipped with the reason, when it cannot be.
inline bool open_database(benchmark::State& state, const std::string& database) {
    rt::Connection& c = rt::process_connection();
    if (c.open(database) && data::upgrade_schema(c).ok) return true;
    state.SkipWithError(("no database: " + rt::driver_message()).c_str());
    return false;
}

// A library's start-up (RUVAK::INIT, QIRNA::INIT, ZELOT::INIT).
using LibraryStart = void (*)(rt::ErrorManager*, rt::IniFile*);

// Each library started once in the process, all on one error manager and one INI file.
inline void start_libraries(std::initializer_list<LibraryStart> libraries) {
    static rt::ErrorManager errors;
    static rt::IniFile ini;
    static std::set<LibraryStart> started;
    static const bool read = [] {
        ini.init("WEP.INI");
        return true;
    }();
    (void)read;
    for (LibraryStart start : libraries) {
        if (started.insert(start).second) start(&errors, &ini);
    }
}

// The generated company of `employees` made on the process connection; false, the benchmark
// skipped with the reason, when it cannot be.
inline bool generated_company(benchmark::State& state, long employees) {
    demo::Summary made;
    if (demo::make_company(made, employees)) return true;
    state.SkipWithError(("no demo company: " + rt::driver_message()).c_str());
    return false;
}

// The demo company made afresh in a database file of its own, the process's connection on it
// (SQLite, no trace) while the object lives; the file removed at the end.
class DemoCompany {
  public:
    explicit DemoCompany(std::string path) : path_(std::move(path)) {
        std::remove(path_.c_str());
        rt::process_connection().open(path_);
        data::ensure_schema(rt::process_connection());
        rt::set_trace_path("");
        data::set_engine(data::Engine::Sqlite);
        demo::Summary s;
        demo::make_company(s);
    }
    ~DemoCompany() {
        rt::process_connection().close();
        std::remove(path_.c_str());
    }
    DemoCompany(const DemoCompany&) = delete;
    DemoCompany& operator=(const DemoCompany&) = delete;

  private:
    std::string path_;
};

// A named parameter of the company set to `value`.
inline void put_parameter(const char* key, const char* value) {
    demo::ParameterRow p;
    p.key = key;
    p.value = value;
    demo::put_parameter(p);
}

// The benchmark's month database opened in this process as the host opens it for a run: its
// engine, the trace beside it, the web host's process name and the company. False when it
// cannot be opened.
inline bool open_month(const std::string& db) {
    if (!rt::process_connection().open(db)) return false;
    data::set_engine_of(rt::process_connection());
    rt::set_trace_path(db + ".trace.txt");
    WEP.PROCESO_WEB = "Vorn.exe";
    GLO.CIAUSR = "PRINCIPAL";
    return true;
}

// The number a counting statement gives ("SELECT COUNT(*) FROM ..."); 0 when it gives none.
inline long count_of(const std::string& sql) {
    rt::OpenedHere wdum(WDUM);
    long n = 0;
    if (WDUM.send_sql(sql) && WDUM.next()) n = static_cast<long>(rt::to_number(WDUM.C1.clip()));
    rt::clear_error();
    return n;
}

#ifdef NOMINA_BIN
// The month posted as `nomina post` posts it, its own process timed into `posting` (`ok`
// false once a posting failed), then opened in this process as the host opens it; false
// when it cannot be opened.
inline bool post_and_open(const std::string& db, StageTotals& posting, bool& ok) {
    const Timed posted = timed_nomina(db, stage::kPost);
    ok = posted.ok && ok;
    posting.add(posted);
    return open_month(db);
}
#endif

// `call` timed iteration by iteration, the benchmark stopped with "`wrong` <value>" when it
// gives other than `expected`; the statements it sent per call as the counter "statements"
// (the switches' reads included).
template <class Call>
void run_expecting(benchmark::State& state, double expected, const char* wrong, Call call) {
    const long long sent = rt::process_connection().statements_sent();
    for (auto _ : state) {
        const double v = call();
        if (v != expected) {
            state.SkipWithError((std::string(wrong) + " " + std::to_string(v)).c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(rt::process_connection().statements_sent() - sent),
                           benchmark::Counter::kAvgIterations);
}

// The processor time of the calling thread, in milliseconds: on a loaded machine the wall
// clock also counts the time the run waited for a core.
inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

inline std::FILE* start_tally(rt::Connection& c) {
    const char* f = std::getenv("NOMINA_BENCH_STATEMENTS");
    if (!f || !*f || c.postgres()) return nullptr;
    std::FILE* tally = std::fopen(f, "w");
    if (tally) {
        sqlite3_trace_v2(
            c.handle(), SQLITE_TRACE_PROFILE,
            [](unsigned, void* out, void* st, void* ns) {
                const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(st));
                std::fprintf(static_cast<std::FILE*>(out), "%lld\t%s\n",
                             static_cast<long long>(*static_cast<sqlite3_int64*>(ns)),
                             sql ? sql : "?");
                return 0;
            },
            tally);
    }
    return tally;
}

inline void stop_tally(rt::Connection& c, std::FILE* tally) {
    if (!tally) return;
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
    std::fclose(tally);
}

}  // namespace bench
