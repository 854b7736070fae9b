// Baseline speed of the table layer on SQLite: a keyed fetch into a record buffer, and a
// statement with a 1,000-row result read row by row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "data/schema.h"
#include "data/tables/emp.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace {

struct Db {
    std::string path = "/tmp/nomina-bench.db";
    Db() {
        std::remove(path.c_str());
        rt::process_connection().open(path);
        data::ensure_schema(rt::process_connection());
        EMP.open();
        rt::process_connection().begin();
        for (int i = 1; i <= 1000; ++i) {
            EMP.clear();
            EMP.EMPLEADO = "E" + std::to_string(100000 + i);
            EMP.NOMBRE = "Nombre " + std::to_string(i);
            EMP.APELLIDO = "Apellido Pérez";
            EMP.TIPO_NOM = "01";
            EMP.CLASE_NOM = "01";
            EMP.F_INGRESO = rt::Date::from_day_number(80000 + i);
            EMP.add();
        }
        rt::process_connection().commit();
    }
    ~Db() {
        EMP.close();
        rt::process_connection().close();
        std::remove(path.c_str());
    }
};

Db& db() {
    static Db d;
    return d;
}

void BM_KeyedFetch(benchmark::State& state) {
    db();
    int i = 0;
    for (auto _ : state) {
        EMP.EMPLEADO = "E" + std::to_string(100001 + (i++ % 1000));
        bool ok = EMP.get(EMP.EMPLLAVE);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_KeyedFetch);

void BM_StatementThousandRows(benchmark::State& state) {
    db();
    for (auto _ : state) {
        EMP.send_sql("SELECT * FROM EMP ORDER BY EMPLEADO");
        long n = 0;
        while (EMP.next()) ++n;
        if (n != 1000) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StatementThousandRows);

}  // namespace

BENCHMARK_MAIN();
