// The PILA file of December 2026 as `nomina pila` writes it, against the generation of the
// integrated return it is written from, side by side in one run on the demo company made
// with 100 and 2,000 employees (bench/pila_bench --benchmark_filter=Pila/2000/ for one size).
// Each size is made once outside the timing, with both fortnights and the month's
// self-assessment computed; each iteration times the generation and then the export, each
// as its own process on the same database.
//
// Counters: milliseconds per line of the export (pila_ms_per_line), per employee of the
// generation (return_ms_per_employee), and their ratio (pila_to_return), which should stay
// at most a fifth; the same ratio of the two processes' processor times
// (pila_cpu_to_return_cpu), steadier than the wall-clock one on a loaded machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_files.h"
#include "bench/month.h"

namespace {

void Pila(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("pila", employees);
    const std::string file = db + ".pila.txt";
    if (!bench::make_company(state, db, employees,
                             {bench::stage::kFirstFortnight, bench::stage::kCloseFirst,
                              bench::stage::kSecondFortnight, bench::stage::kSelfAssessment})) {
        return;
    }
    const std::string folder = "/tmp";
    const std::string name = file.substr(folder.size() + 1);
    bench::StageTotals generation, pila;
    std::string why;
    for (auto _ : state) {
        const bench::Timed g = bench::timed_nomina(db, bench::stage::kIntegratedReturn);
        const bench::Timed p =
            bench::timed_nomina(db, "pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo " +
                                        name + " --carpeta " + folder);
        for (const bench::Timed* t : {&g, &p}) {
            if (!t->ok && why.empty()) why = t->why;
        }
        generation.add(g);
        pila.add(p);
        state.SetIterationTime(p.seconds);
    }
    if (!why.empty()) state.SkipWithError(("una corrida falló: " + why).c_str());
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["pila_ms_per_line"] = pila.seconds * 1000 / n;
    state.counters["return_ms_per_employee"] = generation.seconds * 1000 / n;
    state.counters["pila_to_return"] =
        generation.seconds > 0 ? pila.seconds / generation.seconds : 0;
    state.counters["pila_cpu_to_return_cpu"] =
        generation.cpu_seconds > 0 ? pila.cpu_seconds / generation.cpu_seconds : 0;
    std::remove(file.c_str());
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(Pila)->Arg(20)->Arg(100)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
