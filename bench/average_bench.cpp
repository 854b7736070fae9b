// The salary average of one employee over a twelve-month window (the demo company's
// Carla Pérez, 24 fortnights of accumulations): read from the tables on every call, from
// the run caches (and the concept-variable cache) loaded once, and through the
// one-statement route.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "demo/company.h"
#include "demo/params.h"
#include "runtime/dates.h"
#include "runtime/sql.h"
#include "runtime/trace.h"

namespace {

const rt::Date kFrom = rt::make_date(12, 1, 2025);
const rt::Date kTo = rt::make_date(11, 30, 2026);
constexpr double kExpected = 24 * 6000000.0 + 3 * 375000.0;

struct Db {
    std::string path = "/tmp/nomina-average-bench.db";
    Db() {
        std::remove(path.c_str());
        rt::process_connection().open(path);
        data::ensure_schema(rt::process_connection());
        rt::set_trace_path("");
        data::set_engine(data::Engine::Sqlite);
        demo::Summary s;
        demo::make_company(s);
        EMP.open();
        EMP.EMPLEADO = "E003";
        EMP.get(EMP.EMPLLAVE);
        TNM.open();
        TNM.TIPO_NOM = "01";
        TNM.get(TNM.TNMLLAVE);
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = "0100";
    }
    ~Db() {
        EMP.close();
        TNM.close();
        rt::process_connection().close();
        std::remove(path.c_str());
    }
};

Db& db() {
    static Db d;
    return d;
}

void parameter(const char* key, const char* value) {
    demo::ParameterRow p;
    p.key = key;
    p.value = value;
    demo::put_parameter(p);
}

void run(benchmark::State& state) {
    const long long sent = rt::process_connection().statements_sent();
    for (auto _ : state) {
        const double v = O_SALPRO("PRIM", "E003", "01", "01", kFrom, kTo, 0);
        if (v != kExpected) {
            state.SkipWithError(("wrong average " + std::to_string(v)).c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    // Statements sent per call (the switches' reads included).
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(rt::process_connection().statements_sent() - sent),
                           benchmark::Counter::kAvgIterations);
}

void BM_AverageFromTables(benchmark::State& state) {
    db();
    parameter("SYS:O_SalFuncion", "N");
    parameter("liq:CargaAcu", "N");
    run(state);
}
BENCHMARK(BM_AverageFromTables)->Unit(benchmark::kMicrosecond);

void BM_AverageFromCaches(benchmark::State& state) {
    db();
    parameter("SYS:O_SalFuncion", "N");
    parameter("liq:CargaAcu", "S");
    // What a payroll run loads before it computes: the concept variables too.
    O_CARGARCVR("2");
    O_CARGARCAD();
    O_CARGARCPR();
    O_CARGARACU(kFrom, kTo, "E003", "1");
    run(state);
    GLO.QCVR.free();
    GLO.QACU.free();
    GLO.QCAD.free();
    GLO.QCPR.free();
}
BENCHMARK(BM_AverageFromCaches)->Unit(benchmark::kMicrosecond);

void BM_AverageByOneStatement(benchmark::State& state) {
    db();
    parameter("SYS:O_SalFuncion", "S");
    parameter("liq:CargaAcu", "N");
    run(state);
}
BENCHMARK(BM_AverageByOneStatement)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
