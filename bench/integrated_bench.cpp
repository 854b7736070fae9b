// The generation of December 2026's integrated return as `nomina integrated-return` runs it,
// against the payroll run of one fortnight, on the demo company made with 100 and 2,000
// employees (bench/integrated_bench --benchmark_filter=IntegratedReturn/2000/ for one size).
// Each size is made once outside the timing, with both fortnights and the month's
// self-assessment computed; each iteration times the payroll run of the second fortnight and
// the generation of the month, each as its own process on the same database.
//
// Counters: milliseconds per employee of the generation (return_ms_per_employee) and of the
// payroll run (payroll_ms_per_employee), and their ratio (return_to_payroll).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_files.h"

namespace {

double seconds(const std::string& db, const std::string& args, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = bench::nomina(db, args) && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void IntegratedReturn(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("integrated", employees);
    bench::remove_db(db);
    for (const std::string& stage :
         {"demo --employees " + std::to_string(employees),
          std::string("payroll --ano 2026 --mes 12 --periodo 1"),
          std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 "
                      "--periodo 1"),
          std::string("payroll --ano 2026 --mes 12 --periodo 2"),
          std::string("self-assessment --ano 2026 --mes 12")}) {
        if (!bench::nomina(db, stage)) {
            state.SkipWithError(("no se pudo preparar el mes: " + stage).c_str());
            bench::remove_db(db);
            return;
        }
    }
    double payroll = 0, generation = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, "payroll --ano 2026 --mes 12 --periodo 2", ok);
        const double g = seconds(db, "integrated-return --ano 2026 --mes 12", ok);
        payroll += p;
        generation += g;
        state.SetIterationTime(g);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["return_ms_per_employee"] = generation * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll * 1000 / n;
    state.counters["return_to_payroll"] = payroll > 0 ? generation / payroll : 0;
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(IntegratedReturn)
    ->Arg(100)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
