// The payment records of the first fortnight of December 2026 as `nomina treasury payments
// --ano 2026 --mes 12 --periodo 1` makes them (O_GENCHQT "MLQ"), beside the payroll of the
// same fortnight, on the demo company made with 1,000 and 4,000 employees
// (bench/treasury_bench --benchmark_filter=PaymentRecords/1000/ for one size; the 100 runs
// with the tests). Each size is made once, outside the timing; the payroll runs first.
//
// Counters: milliseconds per employee of the generation (ms_per_employee) and of the payroll
// fortnight (payroll_ms_per_employee), their ratio, the records made and the SQL statements
// each sent per employee.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "common/treasury.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "demo/company.h"
#include "host/commands/payroll/payroll_command.h"
#include "payroll/ruvak.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

using bench::ms_since;
using bench::NullBuffer;
using bench::set_context;

void run_payment_records(benchmark::State& state, const std::string& path) {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    set_context("O_lqd");
    bench::start_libraries({RUVAK::INIT});
    if (!bench::generated_company(state, employees)) return;
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    const long failures = rt::failure_count();
    double payroll_ms = 0, run_ms = 0;
    long long payroll_sent = 0, sent = 0;
    for (auto _ : state) {
        set_context("O_lqd");
        long long before = c.statements_sent();
        const auto payroll_started = std::chrono::steady_clock::now();
        host::run_payroll(host::PayrollOptions{}, nowhere);
        payroll_ms = ms_since(payroll_started);
        payroll_sent = c.statements_sent() - before;
        set_context("O_GENCHQT");
        before = c.statements_sent();
        const auto run_started = std::chrono::steady_clock::now();
        rt::Queue<QbceEntry> none;
        O_GENCHQT("MLQ", "01", "01", "2026", "12", "1", "", 0, none, 0, "", 0);
        run_ms = ms_since(run_started);
        sent = c.statements_sent() - before;
    }
    const double n = static_cast<double>(employees);
    state.counters["ms_per_employee"] = run_ms / n;
    state.counters["payroll_ms_per_employee"] = payroll_ms / n;
    state.counters["share_of_payroll"] = payroll_ms > 0 ? run_ms / payroll_ms : 0;
    state.counters["sql_sent_per_employee"] = static_cast<double>(sent) / n;
    state.counters["payroll_sql_sent_per_employee"] = static_cast<double>(payroll_sent) / n;
    state.counters["records"] = static_cast<double>(last_payment_records().made);
    if (rt::failure_count() != failures || last_payment_records().made < employees / 2)
        state.SkipWithError("the runs reported failures or left employees without records");
    c.close();
}

void PaymentRecords(benchmark::State& state) {
    bench::on_file(bench::db_path("treasury", state.range(0)),
                   [&state](const std::string& path) { run_payment_records(state, path); });
}

BENCHMARK(PaymentRecords)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
