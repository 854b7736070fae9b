// Net working days of one employee over a fortnight (the demo company's Inés Vargas, with
// her incapacity of 3-5 December 2026 and the holiday of the 8th): the calendar and the
// absences read from the tables, the run's absence caches loaded once, and the day table
// preloaded as the payroll run leaves it.
#include <benchmark/benchmark.h>

#include "bench/in_process.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"

namespace {

const rt::Date kFrom = rt::make_date(12, 1, 2026);
const rt::Date kTo = rt::make_date(12, 15, 2026);
// 15 days less Sundays 6 and 13, the holiday of the 8th and the three days of her incapacity.
constexpr double kExpected = 9;

struct Db : bench::DemoCompany {
    Db() : DemoCompany("/tmp/nomina-workdays-bench.db") {
        EMP.open();
        EMP.EMPLEADO = "E009";
        EMP.get(EMP.EMPLLAVE);
        VSY.open();
        VSY.ANO = "2026";
        VSY.get(VSY.VSYLLAVE);
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = "0001";
        TBC.POL_PERIOD = "LQ001";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "1";
        GLO.F_INICIAL = kFrom;
        GLO.F_FINAL = kTo;
    }
    ~Db() {
        EMP.close();
        VSY.close();
    }
};

Db& db() {
    static Db d;
    return d;
}

void run(benchmark::State& state) {
    bench::run_expecting(state, kExpected, "wrong count",
                         [] { return O_DIASLBNET(kFrom, kTo, "T", 0); });
}

// The run's absence caches, loaded as the payroll run loads them.
void load_absences() {
    O_CARGARAPE(kFrom, kTo, "E009", 0);
    O_CARGARINE(kFrom, kTo, "E009", 0);
}

void free_absences() {
    MEM.QLAPE.free();
    MEM.QLINE.free();
}

void BM_NetDaysFromTables(benchmark::State& state) {
    db();
    bench::put_parameter("liq:OpcNormal", "S");
    run(state);
}
BENCHMARK(BM_NetDaysFromTables)->Unit(benchmark::kMicrosecond);

void BM_NetDaysFromCaches(benchmark::State& state) {
    db();
    bench::put_parameter("liq:OpcNormal", "S");
    load_absences();
    run(state);
    free_absences();
}
BENCHMARK(BM_NetDaysFromCaches)->Unit(benchmark::kMicrosecond);

void BM_NetDaysThroughTheDayTable(benchmark::State& state) {
    db();
    bench::put_parameter("liq:OpcNormal", "N");
    load_absences();
    fill_day_table("01", rt::make_date(1, 1, 2026), kTo);
    run(state);
    GLO.TAB_D.free();
    free_absences();
}
BENCHMARK(BM_NetDaysThroughTheDayTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
