// The posting of the first fortnight of December 2026 as `nomina post` runs it, against
// the payroll run of the same fortnight, on the demo company made with 1,000 and 4,000
// employees (bench/posting_bench --benchmark_filter=Posting/1000/ for one size). Each size
// is made and its payroll run once outside the timing; each iteration times the payroll run
// and the posting of the period, each as its own process on the same database.
//
// The provisions of the month are timed the same way (Provisions, below), and the posting of
// the month's integrated return (Pila, below).
//
// Counters: milliseconds per employee of the posting (post_ms_per_employee) and of the
// payroll run (payroll_ms_per_employee), and their ratio (post_to_payroll).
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

void Posting(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("posting", employees);
    bench::remove_db(db);
    const std::string period = "--ano 2026 --mes 12 --periodo 1";
    if (!bench::nomina(db, "demo --employees " + std::to_string(employees)) ||
        !bench::nomina(db, "rights --grant demla:WicContMLQ")) {
        state.SkipWithError("no se pudo crear la compañía de demostración");
        bench::remove_db(db);
        return;
    }
    double payroll = 0, post = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, "payroll " + period, ok);
        const double q = seconds(db, "post --ano-contable 2026 --mes-contable 12 " + period, ok);
        payroll += p;
        post += q;
        state.SetIterationTime(q);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["post_ms_per_employee"] = post * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll * 1000 / n;
    state.counters["post_to_payroll"] = payroll > 0 ? post / payroll : 0;
    bench::remove_db(db);
}

// The provisions of December by cost centre (both fortnights computed, the month's lines
// queued and written once) against the payroll run of one fortnight, on the same database:
// bench/posting_bench --benchmark_filter=Provisions/1000/. Counters as above
// (provisions_ms_per_employee, payroll_ms_per_employee, provisions_to_payroll).
void Provisions(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("provisions", employees);
    bench::remove_db(db);
    const std::string first = "--ano 2026 --mes 12 --periodo 1";
    const std::string second = "--ano 2026 --mes 12 --periodo 2";
    if (!bench::nomina(db, "demo --employees " + std::to_string(employees)) ||
        !bench::nomina(db, "rights --grant Demla:PrvCCO_SM") ||
        !bench::nomina(db, "payroll " + first) || !bench::nomina(db, "close-payroll " + first)) {
        state.SkipWithError("no se pudo preparar la compañía de demostración");
        bench::remove_db(db);
        return;
    }
    double payroll = 0, provisions = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, "payroll " + second, ok);
        const double q = seconds(db, "post provisions --ano-contable 2026 --mes-contable 12", ok);
        payroll += p;
        provisions += q;
        state.SetIterationTime(q);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["provisions_ms_per_employee"] = provisions * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll * 1000 / n;
    state.counters["provisions_to_payroll"] = payroll > 0 ? provisions / payroll : 0;
    bench::remove_db(db);
}

// The posting of December's integrated return (both fortnights, the self-assessment and the
// return computed first) against the posting of the first fortnight's payroll, on the same
// database: bench/posting_bench --benchmark_filter=Pila/1000/0. Counters: milliseconds per
// employee of each (pila_ms_per_employee, post_ms_per_employee) and their ratio
// (pila_to_post).
// The second argument 1: the entries split by the employees' payroll values of the month
// ("TOSK:ContAMADNOM" "M" over the grouping of the parafiscal base), set before the first
// posting (bench/posting_bench --benchmark_filter=Pila/1000/1 against Pila/1000/0).
void Pila(benchmark::State& state) {
    const long employees = state.range(0);
    const bool split = state.range(1) == 1;
    const std::string db = bench::db_path(split ? "pila-posting-m" : "pila-posting", employees);
    bench::remove_db(db);
    const std::string first = "--ano 2026 --mes 12 --periodo 1";
    bool ready = bench::nomina(db, "demo --employees " + std::to_string(employees));
    if (split) {
        ready = ready &&
                bench::nomina(db, "param TOSK:ContAMADNOM --default M --type Alfanumerica") &&
                bench::nomina(db, "param Tosk:Agrupa --default PARA --type Alfanumerica");
    }
    for (const std::string& step :
         {std::string("rights --grant demla:WicContMLQ"),
          std::string("rights --grant demla:WicContMUA"), "payroll " + first,
          "close-payroll --tipo-nomina 01 --clase-nomina 01 " + first,
          std::string("payroll --ano 2026 --mes 12 --periodo 2"),
          std::string("self-assessment --ano 2026 --mes 12"),
          std::string("integrated-return --ano 2026 --mes 12")}) {
        ready = ready && bench::nomina(db, step);
    }
    if (!ready) {
        state.SkipWithError("no se pudo preparar la compañía de demostración");
        bench::remove_db(db);
        return;
    }
    double post = 0, pila = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, "post --ano-contable 2026 --mes-contable 12 " + first, ok);
        const double q = seconds(db,
                                 "post pila --ano-contable 2026 --mes-contable 12 --ano 2026 "
                                 "--mes 12 --comprobante AUT --comprobante-parafiscales PAR",
                                 ok);
        post += p;
        pila += q;
        state.SetIterationTime(q);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["pila_ms_per_employee"] = pila * 1000 / n;
    state.counters["post_ms_per_employee"] = post * 1000 / n;
    state.counters["pila_to_post"] = post > 0 ? pila / post : 0;
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(Provisions)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Posting)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

BENCHMARK(Pila)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
