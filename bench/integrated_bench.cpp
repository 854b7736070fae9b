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

#include <string>

#include "bench/bench_files.h"
#include "bench/month.h"

namespace {

void IntegratedReturn(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("integrated", employees);
    if (!bench::make_company(state, db, employees,
                             {bench::stage::kFirstFortnight, bench::stage::kCloseFirst,
                              bench::stage::kSecondFortnight, bench::stage::kSelfAssessment})) {
        return;
    }
    bench::StageTotals payroll, generation;
    bool ok = true;
    for (auto _ : state) {
        const bench::Timed p = bench::timed_nomina(db, bench::stage::kSecondFortnight);
        const bench::Timed g = bench::timed_nomina(db, bench::stage::kIntegratedReturn);
        ok = ok && p.ok && g.ok;
        payroll.add(p);
        generation.add(g);
        state.SetIterationTime(g.seconds);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["return_ms_per_employee"] = generation.seconds * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll.seconds * 1000 / n;
    state.counters["return_to_payroll"] =
        payroll.seconds > 0 ? generation.seconds / payroll.seconds : 0;
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(IntegratedReturn)
    ->Arg(20)
    ->Arg(100)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
