// The export of the posted December 2026 of the demo company made with 1,000 and 4,000
// employees, through the order and break of policy "CSV" and a line builder of the
// benchmark's own, against the posting of the same month in the same run
// (bench/export_bench --benchmark_filter=Export/1000/ for one size). Each size is made, its
// payroll run and posted once outside the timing of the export; the posting is timed as
// `nomina post` runs it, the export in this process.
//
// Counters: microseconds per movement line of the export (export_us_per_line) and of the
// posting (post_us_per_line), and their ratio (export_to_post) and that of their processor
// times (export_cpu_us_per_line, post_cpu_us_per_line, export_cpu_to_post_cpu: steadier on
// a loaded machine). NativeExport: the month to the employer's own ledger against its CSV
// export, per line (native_to_csv). LedgerExport: the voucher NOM of December into the
// stand-in outside ledger of version 18 (a batch of journal entries), against the posting,
// per voucher line (ledger_to_post).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "bench/month.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/procedures.h"
#include "data/tables/cpc.h"
#include "data/tables/plt.h"
#include "legal/export/expmcn.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tosk.h"
#include "runtime/outside.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

void Export(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("export", employees);
    // The month as an office runs it: the first fortnight closed before the second.
    if (!bench::make_company(state, db, employees, bench::stage::to_second_fortnight())) return;
    bench::StageTotals posting;
    double exported = 0, export_cpu = 0;
    long lines = 0;
    bool ok = true;
    for (auto _ : state) {
        if (!bench::post_and_open(db, posting, ok)) {
            ok = false;
            break;
        }
        DEMLA::set_line_builder([](DEMLA::ExportRun& r) {
            r.ARC_R = rt::clip(r.rgt("COD_CONTABLE")) + ";" + rt::clip(r.rgt("TIPO")) + ";" +
                      rt::num_text(r.W_VALOR);
        });
        {
            lines = bench::count_of("SELECT COUNT(*) FROM MCN");
            rt::OpenedHere plt(PLT);
            PLT.clear();
            PLT.POLITICA = "CSV";
            PLT.get(PLT.PLTLLAVE);
            TOSK::MOD.ARCHIVO = "CSV";
            TOSK::MOD.COMPROBANTE = "NOM";
            TOSK::MOD.ORDEN = PLT.ORDEN.clip();
            TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
            TOSK::MOD.OUPUT = db + ".csv";
            TOSK::MOD.BORRA = "S";
            TOSK::MOD.FILTRO = "MCN:ANO = '2026' AND MCN:MES = '12' AND MCN:COMPROBANTE = 'NOM'";
            GLO.FILTRADO = TOSK::MOD.FILTRO.clip();
            const double cpu_start = bench::cpu_seconds();
            const auto start = std::chrono::steady_clock::now();
            DEMLA::EXPMCN();
            const double q =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            export_cpu += bench::cpu_seconds() - cpu_start;
            exported += q;
            state.SetIterationTime(q);
            ok = ok && DEMLA::last_export().failures == 0;
        }
        DEMLA::set_line_builder({});
        rt::process_connection().close();
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double post = posting.seconds, post_cpu = posting.cpu_seconds;
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(lines);
    state.counters["movement_lines"] = static_cast<double>(lines);
    state.counters["export_us_per_line"] = n > 0 ? exported * 1e6 / n : 0;
    state.counters["post_us_per_line"] = n > 0 ? post * 1e6 / n : 0;
    state.counters["export_to_post"] = post > 0 ? exported / post : 0;
    state.counters["export_cpu_us_per_line"] = n > 0 ? export_cpu * 1e6 / n : 0;
    state.counters["post_cpu_us_per_line"] = n > 0 ? post_cpu * 1e6 / n : 0;
    state.counters["export_cpu_to_post_cpu"] = post_cpu > 0 ? export_cpu / post_cpu : 0;
    bench::keep_copy(db + ".csv", "export-" + std::to_string(employees) + ".csv");
    bench::keep_copy(db + ".trace.txt", "export-" + std::to_string(employees) + ".trace.txt");
    bench::remove_db(db);
}

// One export of December through a policy of the demo as the host runs it (the field
// engine lays each line out): its seconds; false when it failed.
bool timed_export(const std::string& policy, const std::string& voucher, const std::string& out,
                  double& seconds) {
    rt::OpenedHere plt(PLT), cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = "PRINCIPAL";
    CPC.ANO = "2026";
    CPC.MES = "12";
    CPC.get(CPC.CPCLLAVE);
    PLT.clear();
    PLT.POLITICA = policy;
    PLT.get(PLT.PLTLLAVE);
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.ARCHIVO = policy;
    TOSK::MOD.COMPROBANTE = voucher;
    TOSK::MOD.ORDEN = PLT.ORDEN.clip();
    TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
    TOSK::MOD.OUPUT = out;
    TOSK::MOD.BORRA = "S";
    TOSK::MOD.TABLA_LOTE = "MCN";
    TOSK::MOD.CNSTABLA = "MCN202612" + voucher;
    TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202612" + voucher;
    TOSK::MOD.IDENT_LOTE = "PRINCIPAL202612";
    TOSK::MOD.LLAVE_CBTE = voucher;
    std::string filter = "MCN:ANO = '2026' AND MCN:MES = '12'";
    if (!voucher.empty()) filter += " AND MCN:COMPROBANTE = '" + voucher + "'";
    TOSK::MOD.FILTRO = filter;
    GLO.FILTRADO = filter;
    const auto start = std::chrono::steady_clock::now();
    DEMLA::EXPMCN();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return DEMLA::last_export().failures == 0;
}

// The month to the employer's own ledger (policy "NATIV", its procedures recorded by the
// benchmark, which only count the calls) against its CSV export (policy "CSV", voucher NOM)
// in the same run: per movement line each, and their ratio.
void NativeExport(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("native-export", employees);
    std::vector<std::string> month = bench::stage::to_second_fortnight();
    month.push_back(bench::stage::kPost);
    if (!bench::make_company(state, db, employees, month)) return;
    long calls = 0;
    for (const char* name : {"SINC_MCP", "SINC_MCH", "SINC_FCT", "SINC_FCTI", "ACT_PUC"}) {
        data::register_procedure(name, [&calls](const data::ProcedureCall&) {
            ++calls;
            return std::string();
        });
    }
    double csv = 0, native = 0;
    long lines = 0;
    bool ok = true;
    for (auto _ : state) {
        if (!bench::open_month(db)) {
            ok = false;
            break;
        }
        lines = bench::count_of("SELECT COUNT(*) FROM MCN");
        double q = 0;
        ok = timed_export("CSV", "NOM", db + ".csv", q) && ok;
        csv += q;
        ok = timed_export("NATIV", "", db + ".txt", q) && ok;
        native += q;
        state.SetIterationTime(q);
        rt::process_connection().close();
    }
    data::unregister_procedures();
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(lines);
    state.counters["movement_lines"] = static_cast<double>(lines);
    state.counters["procedure_calls"] = static_cast<double>(calls);
    state.counters["native_us_per_line"] = n > 0 ? native * 1e6 / n : 0;
    state.counters["csv_us_per_line"] = n > 0 ? csv * 1e6 / n : 0;
    state.counters["native_to_csv"] = csv > 0 ? native / csv : 0;
    bench::remove_db(db);
}

// The month posted (timed), its native batch and a first export into the stand-in ledger
// made by the program; then the exporter alone, in this process, under new batch numbers
// each time: seconds per voucher line against the posting's per movement line.
void LedgerExport(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("ledger-export", employees);
    bench::remove_db(db);
    const std::filesystem::path folder = db + "-libro";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    auto done = [&] {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        bench::remove_db(db);
    };
    if (std::string why;
        !bench::make_company(db, employees, bench::stage::to_second_fortnight(), why)) {
        state.SkipWithError(("no se pudo preparar el mes: " + why).c_str());
        done();
        return;
    }
    const bench::Timed posted = bench::timed_nomina(db, bench::stage::kPost);
    bool ok = posted.ok;
    const double post = posted.seconds;
    std::string why;
    ok = ok &&
         bench::nomina(db,
                       "demo-ledger --libro gp --version-gp 18 --base-libro gp-cia.db "
                       "--base-sistema gp-dyn.db",
                       &why) &&
         bench::nomina(db,
                       "export --ano-contable 2026 --mes-contable 12 --comprobante NOM "
                       "--politica NATIV --libro gp --version-gp 18 --lote-contable NOM0 "
                       "--lote-cxp CXP0",
                       &why);
    if (!ok || !bench::open_month(db)) {
        state.SkipWithError(("no se pudo exportar el mes: " + why).c_str());
        done();
        return;
    }
    const long lines = bench::count_of("SELECT COUNT(*) FROM MCH");
    const long movement = bench::count_of("SELECT COUNT(*) FROM MCN");
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.TABLA_LOTE = "MCN";
    TOSK::MOD.CNSTABLA = "MCN202612NOM";
    TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202612NOM";
    TOSK::MOD.IDENT_LOTE = "PRINCIPAL202612";
    TOSK::MOD.LLAVE_CBTE = "NOM";
    double exported = 0;
    long run = 0;
    for (auto _ : state) {
        ++run;
        TOSK::MOD.LOTE1 = "NOM" + std::to_string(run);
        TOSK::MOD.LOTE2 = "CXP" + std::to_string(run);
        const auto start = std::chrono::steady_clock::now();
        gp::run_exporter(gp::Version::V18);
        const double q =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        exported += q;
        state.SetIterationTime(q);
        ok = ok && gp::last_gp_outcome().message == "Proceso Terminado Satisfactoriamente";
    }
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    rt::close_outside_connections();
    rt::process_connection().close();
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(lines);
    state.counters["voucher_lines"] = static_cast<double>(lines);
    state.counters["ledger_us_per_line"] = n > 0 ? exported * 1e6 / n : 0;
    state.counters["post_us_per_line"] =
        movement > 0 ? post * 1e6 / static_cast<double>(movement) : 0;
    state.counters["ledger_to_post"] = post > 0 && movement > 0 && n > 0
                                           ? (exported / n) / (post / static_cast<double>(movement))
                                           : 0;
    done();
}

}  // namespace

BENCHMARK(LedgerExport)
    ->Arg(20)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(NativeExport)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Export)->Arg(20)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
