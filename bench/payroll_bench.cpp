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
// statements' floor: the run done again, untimed, on a copy of the database as the timed run
// found it, every statement it stepped recorded with its values and the rows it read; then
// three rounds of the run timed on a fresh copy and exactly those statements stepped again
// right after it with nothing above SQLite (each text prepared once, the same transactions)
// on another (floor_ms_per_employee, and its processor time floor_cpu_ms_per_employee;
// floor_statements_ and floor_rows_per_employee), and the run's ratio to it in each round
// (ratio_to_floor, cpu_ratio_to_floor): the rounds' medians.
//
// The trace's lines are held and written a block at a time, as `nomina` writes them.
//
// With NOMINA_BENCH_STATEMENTS naming a file, each statement the runs on SQLite step, one a
// line: the nanoseconds it took, a tab, its text.
//
// PayrollSecondFortnight/100, /1000 and /4000: the second fortnight of the same month, the same
// counters and floor, after the first computed and closed by `nomina` processes outside the
// timing (the month's contributions, withholding and reads of the first fortnight, and in
// December the service bonus).
//
// With NOMINA_BENCH_LARGE set, the run of 16,000 employees as well (Payroll/16000), to see
// that the cost per employee stays the same.
//
// PayrollProcesses/1000: `nomina payroll` as one process over everybody, then as four
// processes at once over disjoint ranges of employees (each its quarter, by a project code
// the benchmark gives the employees), and the speed-up. Then each of those ranges run alone:
// the one process's time over the slowest of them (speedup_4_bound) is the speed-up the runs
// at once would reach if running together cost each nothing, and their sum over the one
// process's (ranges_4_alone_sum_to_one) what splitting the payroll adds to its work. With
// eight processes on the server, the same of its eight ranges. Each set of runs is timed three
// times (NOMINA_BENCH_REPEATS another number) and its figure is the median of them (the
// widest minus the narrowest beside it, as _spread). Beside each figure, the processes' own
// processor time (cpu_ms_per_employee, the children's user and system time, a set's mean)
// and the load average when the runs began and when they ended.
//
// With NOMINA_BENCH_PG naming a PostgreSQL server (a libpq connection string, keywords
// form: "host=... dbname=..."), the run of 1,000 employees is also measured there
// (PayrollOnServer/1000), and one process against four and eight over disjoint ranges
// (PayrollProcessesOnServer/1000 and /4000: at 1,000 an eighth's run is short enough that
// what each run pays whatever its range weighs in the speed-up), each in a schema of its own
// dropped at the end. Each set of runs at once, and the ranges run alone, must leave the
// movement one process left (every column of every line but its number; movement_rows, its
// lines). Where the server keeps pg_stat_statements (and lets the benchmark reset it), each
// set of runs is also counted there: the statements and the server's time of them
// (execution and planning) per employee.
//
// Settlement/100, /1000 and /10000: `nomina settlement --date 2026-12-17` over the pending
// final-settlement headers of a generated company with about that many of them (the demo
// has one pending header every eleven employees): milliseconds and statements per header
// (ms_per_header, sql_sent_per_header), the headers computed, and with NOMINA_BENCH_PG the
// same on the server (SettlementOnServer/1000). NOMINA_BENCH_STATEMENTS as for the payroll.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "bench/month.h"
#include "bench/replay.h"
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
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_buffer.h"
#include "runtime/ui.h"
#include "settlement/zelot.h"

namespace {

using bench::NullBuffer;
using bench::start_tally;
using bench::stop_tally;
using bench::thread_cpu_ms;

// The session `nomina payroll --ano 2026 --mes 12 --periodo N` runs in (batch mode), N the
// fortnight `period`.
void set_context(const char* period = "1") {
    bench::set_context("O_lqd");
    GLO.PRD = period;
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A copy of the SQLite database `from` (closed, or checkpointed) at `to`, nothing beside it.
bool copy_database(const std::string& from, const std::string& to) {
    bench::remove_db(to);
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

// The run on the process connection opened on `copy`: its wall and processor milliseconds;
// false when the copy could not be opened.
bool run_on_copy(const std::string& copy, const char* period, bench::StatementRecording* recording,
                 double& ms, double& cpu_ms) {
    rt::Connection& c = rt::process_connection();
    if (!c.open(copy)) return false;
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    set_context(period);
    if (recording) recording->start(c.handle());
    const auto started = std::chrono::steady_clock::now();
    const double cpu_started = thread_cpu_ms();
    host::run_payroll(host::PayrollOptions{}, nowhere);
    ms = bench::ms_since(started);
    cpu_ms = thread_cpu_ms() - cpu_started;
    if (recording) recording->stop(c.handle());
    c.close();
    return true;
}

// The floor of the run's statements: the run done again, untimed, on a copy of the
// database as it was before the timed run, every statement it stepped recorded (its text,
// values and the rows it read; bench/replay.h); then three rounds, each the run timed on a
// fresh copy and right after it those statements stepped again with nothing above SQLite on
// another, so that both of a round meet the machine as it is then. Its counters: the
// rounds' medians of the floor in milliseconds per employee (wall and processor), of the
// run's ratio to it, and the statements and rows per employee.
void statement_floor(benchmark::State& state, const std::string& before, const std::string& path,
                     const char* period, long employees) {
    const std::string copy = path + ".floor";
    bench::StatementRecording recording;
    double ms = 0, cpu_ms = 0;
    if (!copy_database(before, copy) || !run_on_copy(copy, period, &recording, ms, cpu_ms)) {
        state.SkipWithError("no copy of the database for the floor");
        bench::remove_db(copy);
        return;
    }
    const double n = static_cast<double>(employees);
    std::vector<double> floors, floor_cpus, ratios, cpu_ratios;
    for (int round = 0; round < 3; ++round) {
        double run_ms = 0, run_cpu_ms = 0;
        rt::Connection floor;
        if (!copy_database(before, copy) ||
            !run_on_copy(copy, period, nullptr, run_ms, run_cpu_ms) ||
            !copy_database(before, copy) || !floor.open(copy) ||
            !recording.replay(floor.handle(), ms, cpu_ms) || ms <= 0 || cpu_ms <= 0) {
            state.SkipWithError("the floor's statements could not be stepped again");
            bench::remove_db(copy);
            return;
        }
        floor.close();
        floors.push_back(ms / n);
        floor_cpus.push_back(cpu_ms / n);
        ratios.push_back(run_ms / ms);
        cpu_ratios.push_back(run_cpu_ms / cpu_ms);
    }
    bench::remove_db(copy);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["floor_ms_per_employee"] = median(floors);
    state.counters["floor_cpu_ms_per_employee"] = median(floor_cpus);
    state.counters["floor_statements_per_employee"] =
        static_cast<double>(recording.statements()) / n;
    state.counters["floor_rows_per_employee"] = static_cast<double>(recording.rows()) / n;
    state.counters["floor_unparsed"] = static_cast<double>(recording.unparsed());
    state.counters["ratio_to_floor"] = median(ratios);
    state.counters["cpu_ratio_to_floor"] = median(cpu_ratios);
}

// The fortnight `period` of December 2026 timed on the generated company of
// `employees`; for the second, the first computed and closed before it by `nomina`
// processes, as the office does, outside the timing.
void run_payroll_bench(benchmark::State& state, const std::string& path, const char* period = "1") {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    set_context(period);
    bench::start_libraries({RUVAK::INIT});
    if (!bench::generated_company(state, employees)) return;
    if (std::string(period) != "1") {
        // The stages before it run as `nomina` processes on the file.
        if (c.postgres()) {
            state.SkipWithError("the second fortnight runs on a SQLite file only");
            return;
        }
        std::vector<std::string> before_it = bench::stage::to_second_fortnight();
        before_it.pop_back();  // the second fortnight itself is the timed run
        c.close();
        if (!bench::run_stages(state, path, before_it) || !bench::open_database(state, path))
            return;
        set_context(period);
    }
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    host::PayrollOptions options;
    const long failures = rt::failure_count();
    const long long sent = c.statements_sent();
    const long long prepared = c.statements_prepared();
    const long long trips = c.round_trips();
    const long long commits = c.commits_sent();
    const double transaction_before = c.transaction_seconds();
    const double lock_before = c.write_lock_seconds();
    using clock = std::chrono::steady_clock;
    // The database as the run finds it, for the floor's copies.
    const std::string before = path + ".before";
    const bool floor =
        !c.postgres() && c.exec("PRAGMA wal_checkpoint(TRUNCATE)") && copy_database(path, before);
    std::FILE* tally = start_tally(c);
    const auto run_started = clock::now();
    const double cpu_started = thread_cpu_ms();
    for (auto _ : state) {
        set_context(period);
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
    state.counters["commits_per_employee"] = static_cast<double>(c.commits_sent() - commits) / runs;
    state.counters["computed"] = static_cast<double>(RUVAK::last_run().computed);
    state.counters["peak_rss_MB"] = peak_rss_mb();
    if (rt::failure_count() != failures || !RUVAK::last_run().completed) {
        state.SkipWithError("the run reported failures or did not reach its end");
    }
    if (floor) {
        c.close();
        statement_floor(state, before, path, period, employees);
        bench::remove_db(before);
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

// The second fortnight of the same month, the first computed and closed before it.
void PayrollSecondFortnight(benchmark::State& state) {
    bench::on_file(bench::db_path("payroll", state.range(0)) + ".second.db",
                   [&state](const std::string& path) { run_payroll_bench(state, path, "2"); });
}

// The same run on the server of NOMINA_BENCH_PG, in a new schema.
void PayrollOnServer(benchmark::State& state, const std::string& server) {
    bench::on_server(state, server, "bench_", server_trace(state),
                     [&state](const std::string& db) { run_payroll_bench(state, db); });
}

// The load average of the last minute (-1 when unknown).
double load_average() {
    double load[1] = {-1};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// What the server counted of the benchmark's database in its pg_stat_statements since the
// last reset: statements run and milliseconds spent on them (execution and planning).
struct ServerCount {
    bool known = false;
    double statements = 0;
    double ms = 0;
};

// Empties the server's statement statistics; false where there are none to read.
bool reset_server_count(rt::Connection& c) {
    if (!c.is_open() || !c.postgres()) return false;
    rt::PreparedStatement* ps = c.acquire("SELECT pg_stat_statements_reset()");
    if (!ps) return false;
    const bool ok = ps->st.step() == rt::kStepRow;
    c.release(ps);
    return ok;
}

ServerCount server_count(rt::Connection& c) {
    ServerCount n;
    if (!c.is_open() || !c.postgres()) return n;
    // Planning time is there when the server tracks it; zero otherwise.
    rt::PreparedStatement* ps = c.acquire(
        "SELECT COALESCE(SUM(calls), 0), COALESCE(SUM(total_exec_time + total_plan_time), 0) "
        "FROM pg_stat_statements WHERE dbid = (SELECT oid FROM pg_database WHERE datname = "
        "current_database()) AND query NOT LIKE '%pg_stat_statements%'");
    if (!ps) return n;
    if (ps->st.step() == rt::kStepRow) {
        n.known = true;
        n.statements = ps->st.column_double(0);
        n.ms = ps->st.column_double(1);
    }
    c.release(ps);
    return n;
}

// The period's movement as the runs leave it: every row with each of its columns but its
// own number, the rows sorted, so that two runs that wrote the same lines in another order
// give the same text. Empty when it cannot be read.
std::string period_movement(rt::Connection& c) {
    if (!c.is_open()) return {};
    rt::PreparedStatement* ps = c.acquire(rt::adapt_statement(
        "SELECT * FROM MLQ WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND "
        "MES = '12' AND PERIODO = '1'",
        c.postgres()));
    if (!ps) return {};
    std::vector<std::string> rows;
    while (ps->st.step() == rt::kStepRow) {
        std::string row;
        for (int i = 0; i < ps->st.column_count(); ++i) {
            const std::string name = rt::upper(ps->st.column_name(i));
            if (name == "CNSMLQ" || name == "ROWID") continue;
            row.append(ps->st.column_text(i)).push_back('\t');
        }
        rows.push_back(std::move(row));
    }
    c.release(ps);
    std::sort(rows.begin(), rows.end());
    std::string all;
    for (const std::string& r : rows) all.append(r).push_back('\n');
    return all;
}

// `processes` runs of `nomina payroll` at once over disjoint ranges of the employees' project
// codes R0 to R7 (one process: all of them): the wall seconds, or -1 when one failed. Each is
// started straight from this process (no shell between) and all are reaped here, one thread.
// With `only` one of the ranges, that range's run alone.
double run_processes(const std::string& db, int processes, int only = -1) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    std::vector<pid_t> children;
    bool failed = false;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < processes; ++i) {
        if (only >= 0 && i != only) continue;
        const int from = i * 8 / processes, to = (i + 1) * 8 / processes - 1;
        std::vector<std::string> args{NOMINA_BIN,
                                      "--usuario",
                                      WEP.USUARIO.clip(),
                                      "--trace",
                                      bench::db_path("payroll", 9000 + i) + ".trace.txt",
                                      "payroll",
                                      "--db",
                                      db,
                                      "--ano",
                                      "2026",
                                      "--mes",
                                      "12",
                                      "--periodo",
                                      "1",
                                      "--clasificacion",
                                      "Proyecto",
                                      "--from",
                                      "R" + std::to_string(from),
                                      "--to",
                                      "R" + std::to_string(to)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, NOMINA_BIN, &quiet, nullptr, argv.data(), environ) != 0) {
            failed = true;
            break;
        }
        children.push_back(child);
    }
    posix_spawn_file_actions_destroy(&quiet);
    for (pid_t child : children) {
        int status = 0;
        pid_t reaped;
        while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        if (reaped != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (int i = 0; i < processes; ++i)
        std::remove((bench::db_path("payroll", 9000 + i) + ".trace.txt").c_str());
    return failed ? -1 : seconds;
}

// The company of `employees` made on `db`, each employee given one of eight project codes
// by its row number, so that ranges of codes split the payroll into disjoint parts; then
// one process against `counts` processes at once. Each set of runs is timed three times
// (NOMINA_BENCH_REPEATS another number): the wall of a set moves by a third from one time
// to the next on this machine, so each figure is the median of its times, the one process's
// with them (its first time before the sets at once, the others after them).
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
    int repeats = 3;
    if (const char* r = std::getenv("NOMINA_BENCH_REPEATS"); r && std::atoi(r) > 0)
        repeats = std::atoi(r);
    // The movement read and the server's own count on a connection of their own (no count on
    // a file).
    rt::Connection counting;
    counting.open(db);
    const double per = static_cast<double>(employees);
    // One set of runs: its wall seconds (-1 when a process failed); its processes' processor
    // time and the server's count added to the counters named after `name`, divided by the
    // times at the end.
    auto timed_set = [&](int processes, const std::string& name) {
        const bool counted = reset_server_count(counting);
        const double cpu_before = bench::cpu_seconds(true);
        const double seconds = run_processes(db, processes);
        state.counters[name + "_cpu_ms_per_employee"] +=
            1000 * (bench::cpu_seconds(true) - cpu_before) / per;
        if (const ServerCount n = counted ? server_count(counting) : ServerCount{}; n.known) {
            state.counters[name + "_server_statements_per_employee"] += n.statements / per;
            state.counters[name + "_server_ms_per_employee"] += n.ms / per;
        }
        return seconds;
    };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    auto averaged = [&](const std::string& name, int times) {
        for (const char* what : {"_cpu_ms_per_employee", "_server_statements_per_employee",
                                 "_server_ms_per_employee"}) {
            auto it = state.counters.find(name + what);
            if (it != state.counters.end()) it->second = it->second / times;
        }
    };
    for (auto _ : state) {
        state.counters["load_average_start"] = load_average();
        std::vector<double> one{timed_set(1, "one_process")};
        // Each set of runs at once leaves the movement one process left.
        const std::string one_movement = period_movement(counting);
        std::vector<double> at_once;
        for (int n : counts) {
            std::vector<double> times;
            for (int k = 0; k < repeats; ++k) {
                times.push_back(timed_set(n, "processes_" + std::to_string(n)));
                if (times.back() < 0) break;
                if (one_movement.empty() || period_movement(counting) != one_movement) {
                    state.SkipWithError(("the movement of " + std::to_string(n) +
                                         " processes is not the one process's")
                                            .c_str());
                    return;
                }
            }
            averaged("processes_" + std::to_string(n), static_cast<int>(times.size()));
            at_once.push_back(*std::min_element(times.begin(), times.end()) < 0 ? -1
                                                                                : median(times));
            state.counters["processes_" + std::to_string(n) + "_ms_per_employee_spread"] =
                1000 *
                (*std::max_element(times.begin(), times.end()) -
                 *std::min_element(times.begin(), times.end())) /
                per;
        }
        // Each range of the most runs at once, run alone: the slowest of them bounds the
        // speed-up the runs at once could reach if running together cost them nothing, and
        // their sum against the one run is what splitting the payroll adds to its work.
        const int most = counts.back();
        const std::string ranges = "ranges_" + std::to_string(most) + "_alone";
        double slowest = 0, sum = 0;
        const double alone_cpu_before = bench::cpu_seconds(true);
        for (int i = 0; i < most; ++i) {
            std::vector<double> times;
            for (int k = 0; k < repeats; ++k) {
                times.push_back(run_processes(db, most, i));
                if (times.back() < 0) {
                    state.SkipWithError(("the run of range " + std::to_string(i) + " of " +
                                         std::to_string(most) + " alone failed")
                                            .c_str());
                    return;
                }
            }
            const double t = median(times);
            slowest = std::max(slowest, t);
            sum += t;
        }
        state.counters[ranges + "_cpu_ms_per_employee"] =
            1000 * (bench::cpu_seconds(true) - alone_cpu_before) / per / repeats;
        if (period_movement(counting) != one_movement) {
            state.SkipWithError(("the movement of the " + std::to_string(most) +
                                 " ranges run alone is not the one process's")
                                    .c_str());
            return;
        }
        state.counters["movement_rows"] =
            static_cast<double>(std::count(one_movement.begin(), one_movement.end(), '\n'));
        for (int k = 1; k < repeats; ++k) one.push_back(timed_set(1, "one_process"));
        averaged("one_process", static_cast<int>(one.size()));
        state.counters["load_average_end"] = load_average();
        if (*std::min_element(one.begin(), one.end()) < 0) {
            state.SkipWithError("a payroll process failed");
            return;
        }
        const double single = median(one);
        state.counters["one_process_ms_per_employee"] = 1000 * single / per;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const std::string n = std::to_string(counts[i]);
            if (at_once[i] < 0) {
                state.SkipWithError(("one of " + n + " payroll processes failed").c_str());
                return;
            }
            state.counters["processes_" + n + "_ms_per_employee"] = 1000 * at_once[i] / per;
            state.counters["speedup_" + n] = single / at_once[i];
        }
        state.counters[ranges + "_slowest_ms_per_employee"] = 1000 * slowest / per;
        state.counters[ranges + "_sum_to_one"] = sum / single;
        state.counters["speedup_" + std::to_string(most) + "_bound"] = single / slowest;
    }
    counting.close();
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

BENCHMARK(PayrollSecondFortnight)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The trace's lines held and written a block at a time, as `nomina` writes them.
    rt::set_trace_buffered(true);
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
            ->Arg(4000)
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
