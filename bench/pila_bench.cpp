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

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_files.h"

namespace {

// The wall-clock seconds of one command; its processor seconds added to `cpu`.
double seconds(const std::string& db, const std::string& args, std::string& why, double& cpu) {
    const double cpu_start = bench::cpu_seconds(true);
    const auto start = std::chrono::steady_clock::now();
    std::string w;
    if (!bench::nomina(db, args, &w) && why.empty()) why = w;
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += bench::cpu_seconds(true) - cpu_start;
    return s;
}

void Pila(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("pila", employees);
    const std::string file = db + ".pila.txt";
    bench::remove_db(db);
    for (const std::string& stage :
         {"demo --employees " + std::to_string(employees),
          std::string("payroll --ano 2026 --mes 12 --periodo 1"),
          std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 "
                      "--periodo 1"),
          std::string("payroll --ano 2026 --mes 12 --periodo 2"),
          std::string("self-assessment --ano 2026 --mes 12")}) {
        std::string why;
        if (!bench::nomina(db, stage, &why)) {
            state.SkipWithError(("no se pudo preparar el mes: " + why).c_str());
            bench::remove_db(db);
            return;
        }
    }
    const std::string folder = "/tmp";
    const std::string name = file.substr(folder.size() + 1);
    double generation = 0, pila = 0, generation_cpu = 0, pila_cpu = 0;
    std::string why;
    for (auto _ : state) {
        generation += seconds(db, "integrated-return --ano 2026 --mes 12", why, generation_cpu);
        const double p = seconds(db,
                                 "pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo " + name +
                                     " --carpeta " + folder,
                                 why, pila_cpu);
        pila += p;
        state.SetIterationTime(p);
    }
    if (!why.empty()) state.SkipWithError(("una corrida falló: " + why).c_str());
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["pila_ms_per_line"] = pila * 1000 / n;
    state.counters["return_ms_per_employee"] = generation * 1000 / n;
    state.counters["pila_to_return"] = generation > 0 ? pila / generation : 0;
    state.counters["pila_cpu_to_return_cpu"] = generation_cpu > 0 ? pila_cpu / generation_cpu : 0;
    std::remove(file.c_str());
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(Pila)->Arg(100)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
