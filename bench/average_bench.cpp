// The salary average of one employee over a twelve-month window (the demo company's
// Carla Pérez, 24 fortnights of accumulations): read from the tables on every call, from
// the run caches (and the concept-variable cache) loaded once, outside and inside an
// employee's computation, and through the one-statement route.
#include <benchmark/benchmark.h>

#include "bench/in_process.h"
#include "common/bram.h"
#include "common/employee_reads.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"

namespace {

const rt::Date kFrom = rt::make_date(12, 1, 2025);
const rt::Date kTo = rt::make_date(11, 30, 2026);
constexpr double kExpected = 24 * 6000000.0 + 3 * 375000.0;

struct Db : bench::DemoCompany {
    Db() : DemoCompany("/tmp/nomina-average-bench.db") {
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
    }
};

Db& db() {
    static Db d;
    return d;
}

void run(benchmark::State& state) {
    bench::run_expecting(state, kExpected, "wrong average",
                         [] { return O_SALPRO("PRIM", "E003", "01", "01", kFrom, kTo, 0); });
}

void BM_AverageFromTables(benchmark::State& state) {
    db();
    bench::put_parameter("SYS:O_SalFuncion", "N");
    bench::put_parameter("liq:CargaAcu", "N");
    run(state);
}
BENCHMARK(BM_AverageFromTables)->Unit(benchmark::kMicrosecond);

void BM_AverageFromCaches(benchmark::State& state) {
    db();
    bench::put_parameter("SYS:O_SalFuncion", "N");
    bench::put_parameter("liq:CargaAcu", "S");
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

// The same inside one employee's computation, as the payroll asks it: calls with the inputs
// of an earlier one, as each contribution asks its base's grouping.
void BM_AverageFromCachesInComputation(benchmark::State& state) {
    db();
    bench::put_parameter("SYS:O_SalFuncion", "N");
    bench::put_parameter("liq:CargaAcu", "S");
    O_CARGARCVR("2");
    O_CARGARCAD();
    O_CARGARCPR();
    O_CARGARACU(kFrom, kTo, "E003", "1");
    {
        employee_reads::Scope computation;
        run(state);
    }
    GLO.QCVR.free();
    GLO.QACU.free();
    GLO.QCAD.free();
    GLO.QCPR.free();
}
BENCHMARK(BM_AverageFromCachesInComputation)->Unit(benchmark::kMicrosecond);

void BM_AverageByOneStatement(benchmark::State& state) {
    db();
    bench::put_parameter("SYS:O_SalFuncion", "S");
    bench::put_parameter("liq:CargaAcu", "N");
    run(state);
}
BENCHMARK(BM_AverageByOneStatement)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
