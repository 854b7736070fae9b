// The payroll run of the first fortnight of December 2026 as `nomina payroll` runs it, on
// the demo company made with 100, 1,000 and 10,000 employees (bench/payroll_bench
// --benchmark_filter=Payroll/1000 for one size). Each size is made once, outside the
// timing, then run once: the first run replaces the rows the demo recorded for the period,
// as a run after a correction replaces the earlier one.
//
// With NOMINA_BENCH_PG naming a PostgreSQL server (a libpq connection string, keywords
// form: "host=... dbname=..."), the run of 1,000 employees is also measured there
// (PayrollOnServer/1000), in a schema of its own dropped at the end.
//
// Counters: seconds per employee (s_per_employee), SQL statements sent and compiled per
// employee, requests the server answered per employee (round trips; 0 on SQLite), and the
// process's peak resident memory so far (MB; the sizes run in increasing order, so each
// figure is that size's peak or a smaller one's).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "demo/company.h"
#include "host/payroll_command.h"
#include "payroll/ruvak.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

// Output nobody reads.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

std::string db_path(long employees) {
    return "/tmp/nomina-payroll-bench-" + std::to_string(::getpid()) + "-" +
           std::to_string(employees) + ".db";
}

void remove_db(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", ".trace.txt"}) {
        std::remove((path + suffix).c_str());
    }
}

// The session `nomina payroll --ano 2026 --mes 12 --periodo 1` runs in (batch mode).
void set_context() {
    WEP.USUARIO = "BENCH";
    WEP.APLICACION = "NOMINA";
    WEP.PROCESO = "O_lqd";
    WEP.PROCESO_WEB = "Vorn.exe";
    data::set_engine_of(rt::process_connection());
    GLO.CIAUSR = "PRINCIPAL";
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void run_payroll_bench(benchmark::State& state, const std::string& path) {
    const long employees = static_cast<long>(state.range(0));
    rt::Connection& c = rt::process_connection();
    if (!c.open(path) || !data::upgrade_schema(c).ok) {
        state.SkipWithError(("no database: " + rt::driver_message()).c_str());
        return;
    }
    static rt::ErrorManager errors;
    static rt::IniFile ini;
    static bool started = false;
    set_context();
    if (!started) {
        ini.init("WEP.INI");
        RUVAK::INIT(&errors, &ini);
        started = true;
    }
    demo::Summary made;
    if (!demo::make_company(made, employees)) {
        state.SkipWithError(("no demo company: " + rt::driver_message()).c_str());
        return;
    }
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    host::PayrollOptions options;
    const long failures = rt::failure_count();
    const long long sent = c.statements_sent();
    const long long prepared = c.statements_prepared();
    const long long trips = c.round_trips();
    for (auto _ : state) {
        set_context();
        host::run_payroll(options, nowhere);
    }
    const double runs = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["s_per_employee"] = benchmark::Counter(
        static_cast<double>(employees),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sql_sent_per_employee"] =
        static_cast<double>(c.statements_sent() - sent) / runs;
    state.counters["sql_prepared_per_employee"] =
        static_cast<double>(c.statements_prepared() - prepared) / runs;
    state.counters["round_trips_per_employee"] =
        static_cast<double>(c.round_trips() - trips) / runs;
    state.counters["computed"] = static_cast<double>(RUVAK::last_run().computed);
    state.counters["peak_rss_MB"] = peak_rss_mb();
    if (rt::failure_count() != failures || !RUVAK::last_run().completed) {
        state.SkipWithError("the run reported failures or did not reach its end");
    }
    c.close();
}

void Payroll(benchmark::State& state) {
    const std::string path = db_path(static_cast<long>(state.range(0)));
    remove_db(path);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    rt::set_trace_path(path + ".trace.txt");
    run_payroll_bench(state, path);
    remove_db(path);
}

// The same run on the server of NOMINA_BENCH_PG, in a new schema.
void PayrollOnServer(benchmark::State& state, const std::string& server) {
    const std::string schema = "bench_" + std::to_string(::getpid());
    rt::Connection admin;
    if (!admin.open(server) ||
        !admin.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema)) {
        state.SkipWithError(("no server: " + rt::driver_message()).c_str());
        return;
    }
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    rt::set_trace_path(db_path(state.range(0)) + ".trace.txt");
    run_payroll_bench(state, server + " options='-csearch_path=" + schema + ",public'");
    admin.exec("DROP SCHEMA " + schema + " CASCADE");
    std::remove((db_path(state.range(0)) + ".trace.txt").c_str());
}

BENCHMARK(Payroll)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (const char* server = std::getenv("NOMINA_BENCH_PG"); server && *server) {
        benchmark::RegisterBenchmark("PayrollOnServer", PayrollOnServer, std::string(server))
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
