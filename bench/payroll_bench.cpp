// The payroll run of the first fortnight of December 2026 as `nomina payroll` runs it, on
// the demo company made with 100, 1,000 and 10,000 employees (bench/payroll_bench
// --benchmark_filter=Payroll/1000/ for one size). Each size is made once, outside the
// timing, then run once: the first run replaces the rows the demo recorded for the period,
// as a run after a correction replaces the earlier one.
//
// Counters of each run: milliseconds per employee (ms_per_employee), SQL statements sent
// and compiled per employee, requests the server answered per employee (round trips; 0 on
// SQLite), the share of the employees' transactions spent holding the write lock
// (in_lock_share), and the process's peak resident memory so far (MB; the sizes run in
// increasing order, so each figure is that size's peak or a smaller one's). On SQLite, the
// statements' floor measured on the same database right after the run: the same number of
// statements per employee, of the kinds the run sends (reads of the employee's rows by key
// and the inserts of its movement lines), prepared and bound once, in one transaction per
// employee, with nothing above SQLite (floor_ms_per_employee, and its processor time
// floor_cpu_ms_per_employee; each the median of three passes), and the run's ratio to it
// (ratio_to_floor, cpu_ratio_to_floor).
//
// With NOMINA_BENCH_STATEMENTS naming a file, each statement the runs on SQLite step, one a
// line: the nanoseconds it took, a tab, its text.
//
// With NOMINA_BENCH_LARGE set, the run of 16,000 employees as well (Payroll/16000), to see
// that the cost per employee stays the same.
//
// PayrollProcesses/1000: `nomina payroll` as one process over everybody, then as four
// processes at once over disjoint ranges of employees (each its quarter, by a project code
// the benchmark gives the employees), and the speed-up.
//
// With NOMINA_BENCH_PG naming a PostgreSQL server (a libpq connection string, keywords
// form: "host=... dbname=..."), the run of 1,000 employees is also measured there
// (PayrollOnServer/1000), and one process against four and eight over disjoint ranges
// (PayrollProcessesOnServer/1000), each in a schema of its own dropped at the end.
//
// Settlement/100, /1000 and /10000: `nomina settlement --date 2026-12-17` over the pending
// final-settlement headers of a generated company with about that many of them (the demo
// has one pending header every eleven employees): milliseconds and statements per header
// (ms_per_header, sql_sent_per_header), the headers computed, and with NOMINA_BENCH_PG the
// same on the server (SettlementOnServer/1000). NOMINA_BENCH_STATEMENTS as for the payroll.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "host/commands/payroll/payroll_command.h"
#include "host/commands/settlement/settlement_command.h"
#include "payroll/ruvak.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "settlement/zelot.h"

namespace {

using bench::NullBuffer;
using bench::start_tally;
using bench::stop_tally;
using bench::thread_cpu_ms;

// The session `nomina payroll --ano 2026 --mes 12 --periodo 1` runs in (batch mode).
void set_context() {
    bench::set_context("O_lqd");
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One statement's columns read as the table layer reads them.
void read_row(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
        }
    }
}

// The statements' floor on the run's database, in milliseconds per employee: for every
// employee, `per_employee` statements in one immediate transaction, prepared once and
// bound each time: as many inserts of a whole movement line as the run wrote lines per
// employee, the rest reads by key of the employee's rows (employee, salaries, movement,
// novelties) and of a named parameter. The movement is read as the run reads it, by the
// payroll type, class and period and the employee, so that it takes the period index to
// the employee's rows. The lines it adds are taken away at the end.
double statement_floor_ms(rt::Connection& c, long per_employee, double& cpu_ms) {
    cpu_ms = 0;
    sqlite3* db = c.handle();
    auto prepare = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        return st;
    };
    std::vector<std::string> codes;
    long lines = 0;
    if (sqlite3_stmt* st = prepare("SELECT EMPLEADO FROM EMP ORDER BY EMPLEADO")) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            codes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    if (sqlite3_stmt* st = prepare(
            "SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'")) {
        if (sqlite3_step(st) == SQLITE_ROW) lines = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    if (codes.empty() || per_employee <= 0) return 0;
    const long writes = std::min(per_employee, lines / static_cast<long>(codes.size()));
    // A whole movement line of the run, its columns bound one by one.
    std::vector<std::string> columns;
    if (sqlite3_stmt* st = prepare("SELECT * FROM MLQ LIMIT 0")) {
        for (int i = 1; i < sqlite3_column_count(st); ++i)
            columns.emplace_back(sqlite3_column_name(st, i));
        sqlite3_finalize(st);
    }
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? "," : "") + columns[i];
        marks += (i ? ",?" : "?") + std::to_string(i + 1);
    }
    sqlite3_stmt* sample = prepare("SELECT " + names +
                                   " FROM MLQ WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1' "
                                   "LIMIT 1");
    sqlite3_stmt* insert = prepare("INSERT INTO MLQ (" + names + ") VALUES (" + marks + ")");
    const char* reads_sql[] = {
        "SELECT * FROM EMP WHERE EMPLEADO = ?1",
        "SELECT * FROM HSL WHERE EMPLEADO = ?1",
        "SELECT * FROM MLQ WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = "
        "'12' AND PERIODO = '1' AND EMPLEADO = ?1",
        "SELECT * FROM NVN WHERE EMPLEADO = ?1",
        "SELECT * FROM VSV WHERE IDVARIABLE = 'Liq:Debug'",
    };
    std::vector<sqlite3_stmt*> reads;
    for (const char* sql : reads_sql) reads.push_back(prepare(sql));
    bool ok = sample && insert && sqlite3_step(sample) == SQLITE_ROW;
    for (sqlite3_stmt* st : reads) ok = ok && st;
    double ms = 0;
    if (ok) {
        const auto started = std::chrono::steady_clock::now();
        const double cpu_started = thread_cpu_ms();
        for (const std::string& code : codes) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (long k = 0; k < per_employee; ++k) {
                if (k < writes) {
                    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                        sqlite3_bind_value(insert, i + 1, sqlite3_column_value(sample, i));
                    }
                    sqlite3_bind_text(insert, 1, "ZZ", 2, SQLITE_STATIC);  // the floor's own
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                    continue;
                }
                sqlite3_stmt* st = reads[static_cast<std::size_t>(k) % reads.size()];
                sqlite3_bind_text(st, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW) read_row(st);
                sqlite3_reset(st);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                 .count() /
             static_cast<double>(codes.size());
        cpu_ms = (thread_cpu_ms() - cpu_started) / static_cast<double>(codes.size());
    }
    for (sqlite3_stmt* st : reads) sqlite3_finalize(st);
    sqlite3_finalize(sample);
    sqlite3_finalize(insert);
    sqlite3_exec(db, "DELETE FROM MLQ WHERE TIPO_NOM = 'ZZ'", nullptr, nullptr, nullptr);
    return ms;
}

void run_payroll_bench(benchmark::State& state, const std::string& path) {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    set_context();
    bench::start_libraries({RUVAK::INIT});
    if (!bench::generated_company(state, employees)) return;
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    host::PayrollOptions options;
    const long failures = rt::failure_count();
    const long long sent = c.statements_sent();
    const long long prepared = c.statements_prepared();
    const long long trips = c.round_trips();
    const double transaction_before = c.transaction_seconds();
    const double lock_before = c.write_lock_seconds();
    using clock = std::chrono::steady_clock;
    std::FILE* tally = start_tally(c);
    const auto run_started = clock::now();
    const double cpu_started = thread_cpu_ms();
    for (auto _ : state) {
        set_context();
        host::run_payroll(options, nowhere);
    }
    stop_tally(c, tally);
    const double runs = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    const double ms_per_employee =
        std::chrono::duration<double, std::milli>(clock::now() - run_started).count() /
        static_cast<double>(employees);
    state.counters["ms_per_employee"] = ms_per_employee;
    // On a shared machine the wall time counts the waits for the processor: the processor
    // time of the run's thread is the figure to compare.
    const double cpu_ms_per_employee =
        (thread_cpu_ms() - cpu_started) / static_cast<double>(employees);
    state.counters["cpu_ms_per_employee"] = cpu_ms_per_employee;
    const double in_transactions = c.transaction_seconds() - transaction_before;
    state.counters["in_lock_share"] =
        in_transactions > 0 ? (c.write_lock_seconds() - lock_before) / in_transactions : 0;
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
    if (!c.postgres()) {
        const double sent_per_employee = static_cast<double>(c.statements_sent() - sent) / runs;
        // The floor's median of three: on a shared machine one pass of it moves by a third
        // from one minute to the next.
        std::vector<double> floors, floor_cpus;
        for (int pass = 0; pass < 3; ++pass) {
            double cpu = 0;
            floors.push_back(
                statement_floor_ms(c, static_cast<long>(sent_per_employee + 0.5), cpu));
            floor_cpus.push_back(cpu);
        }
        std::sort(floors.begin(), floors.end());
        std::sort(floor_cpus.begin(), floor_cpus.end());
        const double floor = floors[1];
        const double floor_cpu = floor_cpus[1];
        state.counters["floor_ms_per_employee"] = floor;
        state.counters["ratio_to_floor"] = floor > 0 ? ms_per_employee / floor : 0;
        state.counters["floor_cpu_ms_per_employee"] = floor_cpu;
        state.counters["cpu_ratio_to_floor"] = floor_cpu > 0 ? cpu_ms_per_employee / floor_cpu : 0;
    }
    c.close();
}

// The trace of a run on the server.
std::string server_trace(benchmark::State& state) {
    return bench::db_path("payroll", state.range(0)) + ".trace.txt";
}

void Payroll(benchmark::State& state) {
    bench::on_file(bench::db_path("payroll", state.range(0)),
                   [&state](const std::string& path) { run_payroll_bench(state, path); });
}

// The same run on the server of NOMINA_BENCH_PG, in a new schema.
void PayrollOnServer(benchmark::State& state, const std::string& server) {
    bench::on_server(state, server, "bench_", server_trace(state),
                     [&state](const std::string& db) { run_payroll_bench(state, db); });
}

// `processes` runs of `nomina payroll` at once over disjoint ranges of the employees' project
// codes R0 to R7 (one process: all of them): the wall seconds, or -1 when one failed.
double run_processes(const std::string& db, int processes) {
    std::vector<int> status(static_cast<std::size_t>(processes), 0);
    std::vector<std::thread> runs;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < processes; ++i) {
        const int from = i * 8 / processes, to = (i + 1) * 8 / processes - 1;
        const std::string command =
            std::string(NOMINA_BIN) + " --usuario " + WEP.USUARIO.clip() + " --trace " +
            bench::db_path("payroll", 9000 + i) + ".trace.txt payroll --db " +
            bench::shell_word(db) +
            " --ano 2026 --mes 12 --periodo 1 --clasificacion Proyecto --from R" +
            std::to_string(from) + " --to R" + std::to_string(to) + " >/dev/null 2>&1";
        runs.emplace_back([&status, i, command] {
            status[static_cast<std::size_t>(i)] = std::system(command.c_str());
        });
    }
    for (std::thread& t : runs) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (int i = 0; i < processes; ++i)
        std::remove((bench::db_path("payroll", 9000 + i) + ".trace.txt").c_str());
    for (int st : status) {
        if (st != 0) return -1;
    }
    return seconds;
}

// The company of `employees` made on `db`, each employee given one of eight project codes
// by its row number, so that ranges of codes split the payroll into disjoint parts; then
// one process against `counts` processes at once (one process again at the end: the two
// single runs' mean is the figure the others are compared with).
void run_processes_bench(benchmark::State& state, const std::string& db,
                         const std::vector<int>& counts) {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, db)) return;
    rt::Connection& c = rt::process_connection();
    set_context();
    if (!bench::generated_company(state, employees)) return;
    // The processes run as the session that made the company, with the payroll's right.
    if (!grant_right(WEP.USUARIO.str(), WEP.APLICACION.str(), "Nomina:LiquidarNomina", true, true,
                     true, false) ||
        !c.exec("UPDATE EMP SET PROYECTO = 'R' || CAST(CNSEMP % 8 AS VARCHAR(2))")) {
        state.SkipWithError(("no demo company: " + rt::driver_message()).c_str());
        return;
    }
    c.close();
    for (auto _ : state) {
        const double first = run_processes(db, 1);
        std::vector<double> at_once;
        for (int n : counts) at_once.push_back(run_processes(db, n));
        const double last = run_processes(db, 1);
        if (first < 0 || last < 0) {
            state.SkipWithError("a payroll process failed");
            return;
        }
        const double one = (first + last) / 2;
        state.counters["one_process_ms_per_employee"] = 1000 * one / static_cast<double>(employees);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const std::string n = std::to_string(counts[i]);
            if (at_once[i] < 0) {
                state.SkipWithError(("one of " + n + " payroll processes failed").c_str());
                return;
            }
            state.counters["processes_" + n + "_ms_per_employee"] =
                1000 * at_once[i] / static_cast<double>(employees);
            state.counters["speedup_" + n] = one / at_once[i];
        }
    }
}

void PayrollProcesses(benchmark::State& state) {
    bench::on_file(bench::db_path("payroll", state.range(0)) + ".processes.db",
                   [&state](const std::string& path) { run_processes_bench(state, path, {4}); });
}

void PayrollProcessesOnServer(benchmark::State& state, const std::string& server) {
    bench::on_server(state, server, "bench_processes_", server_trace(state),
                     [&state](const std::string& db) {
                         run_processes_bench(state, db, {4, 8});
                     });
}

// The final settlement of every pending header of a company made with eleven employees a
// header, after the libraries' start-up, run once.
void run_settlement_bench(benchmark::State& state, const std::string& path) {
    const long headers = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    set_context();
    WEP.PROCESO = "Ldfnw";
    bench::start_libraries({ZELOT::INIT});
    if (!bench::generated_company(state, headers * 11)) return;
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    host::SettlementOptions options;
    options.date = "2026-12-17";
    const long failures = rt::failure_count();
    const long long sent = c.statements_sent();
    const long long trips = c.round_trips();
    std::FILE* tally = start_tally(c);
    const auto run_started = std::chrono::steady_clock::now();
    const double cpu_started = thread_cpu_ms();
    for (auto _ : state) {
        set_context();
        WEP.PROCESO = "Ldfnw";
        host::run_settlement(options, nowhere);
    }
    stop_tally(c, tally);
    const double computed = static_cast<double>(ZELOT::last_run().computed.size());
    const double n = computed > 0 ? computed : 1;
    state.counters["headers"] = computed;
    state.counters["ms_per_header"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - run_started)
            .count() /
        n;
    state.counters["cpu_ms_per_header"] = (thread_cpu_ms() - cpu_started) / n;
    state.counters["sql_sent_per_header"] = static_cast<double>(c.statements_sent() - sent) / n;
    state.counters["round_trips_per_header"] = static_cast<double>(c.round_trips() - trips) / n;
    state.counters["peak_rss_MB"] = peak_rss_mb();
    if (rt::failure_count() != failures || computed < 0.9 * static_cast<double>(headers)) {
        state.SkipWithError("the run reported failures or left headers not computed");
    }
    c.close();
}

void Settlement(benchmark::State& state) {
    bench::on_file(bench::db_path("payroll", state.range(0)) + ".settlement.db",
                   [&state](const std::string& path) { run_settlement_bench(state, path); });
}

void SettlementOnServer(benchmark::State& state, const std::string& server) {
    bench::on_server(state, server, "bench_settlement_", server_trace(state),
                     [&state](const std::string& db) { run_settlement_bench(state, db); });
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
    if (const char* large = std::getenv("NOMINA_BENCH_LARGE"); large && *large) {
        benchmark::RegisterBenchmark("Payroll", Payroll)
            ->Arg(16000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    if (const char* server = std::getenv("NOMINA_BENCH_PG"); server && *server) {
        benchmark::RegisterBenchmark("PayrollOnServer", PayrollOnServer, std::string(server))
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Settlement", Settlement)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (const char* server = std::getenv("NOMINA_BENCH_PG"); server && *server) {
        benchmark::RegisterBenchmark("SettlementOnServer", SettlementOnServer, std::string(server))
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("PayrollProcesses", PayrollProcesses)
        ->Arg(1000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (const char* server = std::getenv("NOMINA_BENCH_PG"); server && *server) {
        benchmark::RegisterBenchmark("PayrollProcessesOnServer", PayrollProcessesOnServer,
                                     std::string(server))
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
