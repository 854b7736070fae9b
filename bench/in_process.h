// What the benchmarks that run a stage inside their own process share: the session the stage
// runs in, the demo company in a database of the process's own or a month's database opened
// as the host opens it, a count read from it, the output nobody reads, the thread's processor
// time, a routine timed call by call against its expected value, and the tally of each
// statement SQLite steps (NOMINA_BENCH_STATEMENTS naming the file: one statement a line, its
// nanoseconds, a tab and its text; summed by text, the times of two sizes tell which
// statements grow faster than the company).
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <streambuf>
#include <string>
#include <utility>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/wdum.h"
#include "demo/company.h"
#include "demo/params.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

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
