// Net working days of one employee over a fortnight (the demo company's Inés Vargas, with
// her incapacity of 3-5 December 2026 and the holiday of the 8th): the calendar and the
// absences read from the tables, the run's absence caches loaded once, and the day table
// preloaded as the payroll run leaves it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/params.h"
#include "runtime/dates.h"
#include "runtime/sql.h"
#include "runtime/trace.h"

namespace {

const rt::Date kFrom = rt::make_date(12, 1, 2026);
const rt::Date kTo = rt::make_date(12, 15, 2026);
constexpr double kExpected = 11;

struct Db {
    std::string path = "/tmp/nomina-workdays-bench.db";
    Db() {
        std::remove(path.c_str());
        rt::process_connection().open(path);
        data::ensure_schema(rt::process_connection());
        rt::set_trace_path("");
        data::set_engine(data::Engine::Sqlite);
        demo::Summary s;
        demo::make_company(s);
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
        const double v = O_DIASLBNET(kFrom, kTo, "T", 0);
        if (v != kExpected) {
            state.SkipWithError(("wrong count " + std::to_string(v)).c_str());
            break;
        }
        benchmark::DoNotOptimize(v);
    }
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(rt::process_connection().statements_sent() - sent),
                           benchmark::Counter::kAvgIterations);
}

void BM_NetDaysFromTables(benchmark::State& state) {
    db();
    parameter("liq:OpcNormal", "S");
    run(state);
}
BENCHMARK(BM_NetDaysFromTables)->Unit(benchmark::kMicrosecond);

void BM_NetDaysFromCaches(benchmark::State& state) {
    db();
    parameter("liq:OpcNormal", "S");
    O_CARGARAPE(kFrom, kTo, "E009", 0);
    O_CARGARINE(kFrom, kTo, "E009", 0);
    run(state);
    MEM.QLAPE.free();
    MEM.QLINE.free();
}
BENCHMARK(BM_NetDaysFromCaches)->Unit(benchmark::kMicrosecond);

void BM_NetDaysThroughTheDayTable(benchmark::State& state) {
    db();
    parameter("liq:OpcNormal", "N");
    O_CARGARAPE(kFrom, kTo, "E009", 0);
    O_CARGARINE(kFrom, kTo, "E009", 0);
    fill_day_table("01", rt::make_date(1, 1, 2026), kTo);
    run(state);
    GLO.TAB_D.free();
    MEM.QLAPE.free();
    MEM.QLINE.free();
}
BENCHMARK(BM_NetDaysThroughTheDayTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
