// `nomina init` on a new SQLite file, as an office starts: the schema, the reference lists
// and the standard configuration, its files loaded through the import. Each iteration makes
// a new file and times the one process; NOMINA_BENCH_PROGRAM naming another build's program
// times that one instead, the figure to compare with (--benchmark_repetitions=5 on a quiet
// machine).
//
// Counters: the process's processor time (init_cpu_ms), steadier than the wall-clock time on
// a loaded machine, and its peak memory (init_peak_mib).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// The program timed: another build's when NOMINA_BENCH_PROGRAM names it, else this build's.
inline const char* init_bench_program() {
    const char* other = std::getenv("NOMINA_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : NOMINA_BUILD_BIN;
}
#define NOMINA_BIN init_bench_program()

#include "bench/bench_files.h"
#include "bench/month.h"

namespace {

void Init(benchmark::State& state) {
    const std::string db = bench::db_path("init", 0);
    double cpu = 0, peak = 0;
    std::string why;
    for (auto _ : state) {
        bench::remove_db(db);
        const bench::Timed t = bench::timed_nomina(db, "init");
        if (!t.ok && why.empty()) why = t.why;
        cpu += t.cpu_seconds;
        if (t.peak_mib > peak) peak = t.peak_mib;
        state.SetIterationTime(t.seconds);
    }
    if (!why.empty()) state.SkipWithError(("init falló: " + why).c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["init_cpu_ms"] = n > 0 ? cpu * 1000 / n : 0;
    state.counters["init_peak_mib"] = peak;
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(Init)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
