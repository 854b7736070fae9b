// The balances of one article with 10,000 movements in a month: the control that rebuilds
// its month and the next from every movement, beside the balance update after one movement.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/bench_files.h"
#include "common/inventory.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/art.h"
#include "data/tables/mvm.h"
#include "data/tables/tra.h"
#include "runtime/dates.h"
#include "runtime/sql.h"
#include "runtime/trace.h"

namespace {

constexpr int kMovements = 10000;

struct Db {
    std::string path = bench::db_path("inventory", kMovements);
    std::int32_t last = 0;
    Db() {
        bench::remove_db(path);
        rt::process_connection().open(path);
        data::ensure_schema(rt::process_connection());
        rt::set_trace_path("");
        data::set_engine(data::Engine::Sqlite);
        GLO.CIAUSR = "PRINCIPAL";
        GLO.BODEGA = "01";
        GLO.TIPO_COSTO = "H";
        GLO.ANO = "2026";
        GLO.MES = "12";
        rt::Transaction tx;
        TRA.open();
        for (auto [code, side, reprices] : {std::tuple{"EC", "DB", "0"}, {"SD", "CR", "1"}}) {
            TRA.clear();
            TRA.COMPANIA = "PRINCIPAL";
            TRA.TRANS = code;
            TRA.AFEC_COSTO = "Am";
            TRA.DB_CR = side;
            TRA.IND_R_COSTO = reprices;
            TRA.add();
        }
        TRA.close();
        ART.open();
        ART.clear();
        ART.COMPANIA = "PRINCIPAL";
        ART.BODEGA = "01";
        ART.ARTICULO = "DOT-OVEROL";
        ART.INDCONTROL = "U";
        ART.add();
        ART.close();
        MVM.open();
        // Entries of 3 units and exits of 1, through the month.
        for (int n = 0; n < kMovements; ++n) {
            const bool entry = n % 2 == 0;
            MVM.clear();
            MVM.COMPANIA = "PRINCIPAL";
            MVM.BODEGA = "01";
            MVM.ANO = "2026";
            MVM.MES = "12";
            MVM.ARTICULO = "DOT-OVEROL";
            MVM.TRANS = entry ? "EC" : "SD";
            MVM.DB_CR = entry ? "DB" : "CR";
            MVM.F_TRANS = rt::make_date(12, 1 + n % 28, 2026);
            MVM.Q_MVMES = entry ? 3 : 1;
            MVM.COSTO = entry ? 40000 + n % 7 * 1000 : 0;
            MVM.COSTO_TOTAL = MVM.COSTO * MVM.Q_MVMES;
            MVM.add();
            last = MVM.CNSMVM;
        }
        tx.commit();
    }
    ~Db() {
        MVM.close();
        rt::process_connection().close();
        bench::remove_db(path);
    }
    void load_last() {
        MVM.clear();
        MVM.CNSMVM = last;
        MVM.get(MVM.MVMLLAVE0);
    }
};

// Made at the first benchmark and taken down before the program exits, while the tables of
// the main thread (thread-local) still exist: a static's destructor would run after them.
std::optional<Db>& the_db() {
    static std::optional<Db> d;
    return d;
}

Db& db() {
    if (!the_db()) the_db().emplace();
    return *the_db();
}

void Control(benchmark::State& state) {
    Db& d = db();
    for (auto _ : state) {
        d.load_last();
        const long failures = rt::failure_count();
        XOCONTROLARTICULOS(1);
        if (rt::failure_count() != failures) state.SkipWithError("the control failed");
    }
    // Per movement read: the month's movements are read once by the article pass.
    state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(Control)->Unit(benchmark::kMillisecond);

void BalanceAfterOneMovement(benchmark::State& state) {
    Db& d = db();
    for (auto _ : state) {
        d.load_last();
        SALDOART(1);
    }
    state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BalanceAfterOneMovement)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    the_db().reset();
    return 0;
}
