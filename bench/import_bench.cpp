// Speed of bringing a company in: a file of 10,000 employees checked and written into a
// database that has none of them, and the same file imported again (every row found by
// its key, none rewritten).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/schema.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "runtime/sql.h"
#include "setup/import/import.h"

namespace {

constexpr int kEmployees = 10000;

// Builds the whole file in memory, a header and then one semicolon-separated row per employee. The
// keys run from E100001 to E110000, so no two rows share one.
std::string employees_file() {
    std::string text =
        "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;CCOSTO;CTA_BCO;"
        "N_HRS_P\n";
    for (int i = 1; i <= kEmployees; ++i) {
        const std::string n = std::to_string(100000 + i);
        // The day is i % 28 + 1, which stays within 1 to 28 and is valid in any month. The zero is
        // added while i % 28 is below 9: i = 8 gives 09, i = 9 gives 10, i = 28 gives 01.
        text += "E" + n + ";Nombre " + n + ";Apellido Pérez;" + n + ";01;01;2024-03-" +
                (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + ";100;0012" + n + ";0\n";
    }
    return text;
}

struct Db {
    // The process number keeps two runs at the same time off each other's database.
    std::string path = "/tmp/nomina-import-bench-" + std::to_string(::getpid()) + ".db";
    std::string file = employees_file();
    Db() {
        std::remove(path.c_str());
        rt::process_connection().open(path);
        data::ensure_schema(rt::process_connection());
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.add();
        // The class the employees name, of their payroll type.
        rt::OpenedHere nom(NOM);
        NOM.clear();
        NOM.TIPO_NOM = "01";
        NOM.CLASE_NOM = "01";
        NOM.add();
    }
    ~Db() {
        rt::process_connection().close();
        // SQLite may keep -wal and -shm files beside the database, so they go with it.
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    }
};

// Built at the first call, which each benchmark makes before its loop, so the set-up is not timed.
Db& db() {
    static Db d;
    return d;
}

const import::Layout& employees() {
    return *import::layout("EMP");
}

void ImportNewEmployees(benchmark::State& state) {
    Db& d = db();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs EMP empty; otherwise the rows of the one before would be found by
        // key and not counted as added.
        rt::process_connection().exec("DELETE FROM EMP");
        state.ResumeTiming();
        const import::Result r = import::import_text(employees(), d.file, true, "BENCH");
        if (r.added != kEmployees) state.SkipWithError("the employees were not all added");
    }
    state.counters["empleados"] = kEmployees;
}
BENCHMARK(ImportNewEmployees)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReimportUnchangedEmployees(benchmark::State& state) {
    Db& d = db();
    // Emptying and filling EMP here makes the result independent of which benchmarks ran earlier.
    rt::process_connection().exec("DELETE FROM EMP");
    import::import_text(employees(), d.file, true, "BENCH");
    for (auto _ : state) {
        const import::Result r = import::import_text(employees(), d.file, true, "BENCH");
        if (r.unchanged != kEmployees) state.SkipWithError("a row was rewritten");
    }
}
BENCHMARK(ReimportUnchangedEmployees)->Unit(benchmark::kMillisecond)->Iterations(3);

// EMP is not emptied first: after the benchmarks above it holds the employees, but when a filter
// runs this one alone it has none.
void CheckOnly(benchmark::State& state) {
    Db& d = db();
    for (auto _ : state) {
        const import::Result r = import::import_text(employees(), d.file, false, "BENCH");
        if (!r.faults.empty()) state.SkipWithError(r.faults.front().text().c_str());
    }
}
BENCHMARK(CheckOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
