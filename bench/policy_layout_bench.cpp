// The layout of the posted December 2026 of the demo company made with 1,000 and 4,000
// employees through export policies laid out field by field: "NOMPLANO" (nine fields) and
// a policy of 30 fields with keywords in every branch it names, against the posting of the
// same month in the same run (bench/policy_layout_bench --benchmark_filter=Layout/1000/).
// Each size is made and its payroll run once outside the timing; the posting is timed as
// `nomina post` runs it, each export in this process.
//
// Counters: microseconds per movement line of the posting (post_us_per_line) and of each
// policy's export (nomplano_us_per_line, keywords_us_per_line), and each export's ratio to
// the posting (nomplano_to_post, keywords_to_post); the same of processor times
// (..._cpu_us_per_line, nomplano_cpu_to_post_cpu, keywords_cpu_to_post_cpu), steadier on a
// loaded machine; per line written, the statements each export sent (..._sent_per_line),
// and the statements it compiled in all (..._prepared: one sent again is not compiled again).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "bench/month.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

struct BenchField {
    const char* name;
    const char* column;
    std::int16_t width;
    const char* type;
    const char* description;
};

// Thirty fields, keywords in the branches of every column they name; each fits what the
// demo's lines hold (a ten-digit document in "Nit%0%" would be "#" and a trace line on
// every line: the cost of a policy's mistake, not of its layout).
constexpr BenchField kKeywords[] = {
    {"Comprobante", "COMPROBANTE", 4, "A", ""},
    {"Fecha.", "F_TRANS", 10, "A", "%F_ULT_MES%"},
    {"FechaJuliana", "F_TRANS", 6, "A", "FechaJuliana"},
    {"CuentaDer", "COD_CONTABLE", 12, "A", "CtaDebito"},
    {"CuentaIzq", "COD_CONTABLE", 12, "A", "CtaCredito %CUENTASAP%"},
    {"NitPunto", "NIT", 14, "A", "U_Devide01 %PREF_NIT%"},
    {"Nit-DV", "NIT", 14, "A", "%CondNit3% %ID_NIT%"},
    {"Nit%9%", "NIT", 9, "A", "%ID_ALTERNA%"},
    {"Idter-DV", "IDTERCERO", 14, "A", "%ID_ALTERNA%"},
    {"Centro", "CCOSTO", 6, "N", "RevCCO_EQV InterUno SINZEROS"},
    {"Naturaleza", "TIPO", 6, "A", ""},
    {"Valor", "VALOR", 17, "A", "VALORABS%"},
    {"Neto", "VALOR", 15, "N", "neto SIGNO+DEC"},
    {"Debito", "VALOR", 15, "N", "Tipo_db NOPTO"},
    {"Credito", "VALOR", 15, "N", "Tipo_cr CONSIGNO"},
    {"Empleado", "EMPLEADO", 6, "A", ""},
    {"Concepto", "CONCEPTO", 4, "N", ""},
    {"Seccion", "SECCION", 6, "A", "%SECCIONSAP% %SecMarvoc%"},
    {"Proyecto", "PROYECTO", 6, "A", "%ElementoPEP% %ProyecDorin%"},
    {"Producto", "PRODUCTO", 6, "A", "%ProductoSAP% TipoAX"},
    {"Sucursal", "SUCURSAL", 6, "A", "%Movto_CO% %SucursalSAP%"},
    {"Ubicacion", "UBICACION", 6, "A", "%UbicacionSAP%"},
    {"Nivel", "NIVEL", 6, "A", "%NivMarvoc%"},
    {"Subdivision", "SUBDIVISION", 10, "A", "SubDivEsp %SUBDIVISIONPSL%"},
    {"Subgrupo", "SUBGRUPO", 6, "A", "PorCtaCble"},
    {"Ano", "ANO", 4, "A", ""},
    {"Mes", "MES", 2, "A", ""},
    {"Indicador", "IND_APLICA", 1, "A", "NETO"},
    {"Documento", "DOCTO_REF", 20, "A", "%QUITAB%"},
    {"Descripcion", "DESCRIPCION", 30, "A", "%PONEBLANCOS% %SINESPACIO%"},
};

bool put_keywords_policy() {
    rt::OpenedHere plt(PLT), plx(PLX);
    PLT.clear();
    PLT.POLITICA = "NOMPLANO";
    if (!PLT.get(PLT.PLTLLAVE)) return false;
    PLT.POLITICA = "CLAVES";
    PLT.PTHDOC = "claves.txt";
    if (!PLT.add()) return false;
    std::int32_t cns = 0;
    for (const BenchField& f : kKeywords) {
        PLX.clear();
        PLX.POLITICA = "CLAVES";
        PLX.CNS = ++cns;
        PLX.NOM_CAMPO = f.name;
        PLX.CAMPO_REL = f.column;
        PLX.LONGITUD = f.width;
        PLX.TIPO = f.type;
        PLX.DESCRIPCION = f.description;
        if (!PLX.add()) return false;
    }
    return true;
}

// What the database did for one export: statements sent and statements compiled.
struct StatementCounts {
    double sent = 0, prepared = 0;
};

// One export of the month through the policy; its seconds, or a negative number when it
// failed; its processor seconds added to `cpu`, its statements to `counts`.
double export_through(const std::string& db, const std::string& policy, double& cpu,
                      StatementCounts& counts) {
    rt::OpenedHere plt(PLT);
    PLT.clear();
    PLT.POLITICA = policy;
    if (!PLT.get(PLT.PLTLLAVE)) return -1;
    TOSK::MOD.ARCHIVO = policy;
    TOSK::MOD.COMPROBANTE = "NOM";
    TOSK::MOD.ORDEN = PLT.ORDEN.clip();
    TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
    TOSK::MOD.OUPUT = db + "." + policy + ".txt";
    TOSK::MOD.BORRA = "S";
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.FILTRO = "MCN:ANO = '2026' AND MCN:MES = '12' AND MCN:COMPROBANTE = 'NOM'";
    GLO.FILTRADO = TOSK::MOD.FILTRO.clip();
    rt::Connection& c = rt::process_connection();
    const long long sent = c.statements_sent(), prepared = c.statements_prepared();
    const double cpu_start = bench::cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    DEMLA::EXPMCN();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += bench::cpu_seconds() - cpu_start;
    counts.sent += static_cast<double>(c.statements_sent() - sent);
    counts.prepared += static_cast<double>(c.statements_prepared() - prepared);
    return DEMLA::last_export().failures == 0 ? s : -1;
}

void Layout(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("layout", employees);
    if (!bench::make_company(state, db, employees, bench::stage::to_second_fortnight())) return;
    bench::StageTotals posting;
    double nomplano = 0, keywords = 0, nomplano_cpu = 0, keywords_cpu = 0;
    StatementCounts nomplano_sql, keywords_sql;
    double exported_lines = 0;
    long lines = 0;
    bool ok = true;
    for (auto _ : state) {
        if (!bench::post_and_open(db, posting, ok)) {
            ok = false;
            break;
        }
        lines = bench::count_of("SELECT COUNT(*) FROM MCN");
        ok = put_keywords_policy() && ok;
        const double a = export_through(db, "NOMPLANO", nomplano_cpu, nomplano_sql);
        exported_lines += static_cast<double>(DEMLA::last_export().lines);
        const double b = export_through(db, "CLAVES", keywords_cpu, keywords_sql);
        ok = ok && a >= 0 && b >= 0;
        nomplano += a;
        keywords += b;
        state.SetIterationTime(a + b);
        rt::process_connection().close();
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double post = posting.seconds, post_cpu = posting.cpu_seconds;
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(lines);
    state.counters["movement_lines"] = static_cast<double>(lines);
    state.counters["post_us_per_line"] = n > 0 ? post * 1e6 / n : 0;
    state.counters["nomplano_us_per_line"] = n > 0 ? nomplano * 1e6 / n : 0;
    state.counters["keywords_us_per_line"] = n > 0 ? keywords * 1e6 / n : 0;
    state.counters["nomplano_to_post"] = post > 0 ? nomplano / post : 0;
    state.counters["keywords_to_post"] = post > 0 ? keywords / post : 0;
    state.counters["post_cpu_us_per_line"] = n > 0 ? post_cpu * 1e6 / n : 0;
    state.counters["nomplano_cpu_us_per_line"] = n > 0 ? nomplano_cpu * 1e6 / n : 0;
    state.counters["keywords_cpu_us_per_line"] = n > 0 ? keywords_cpu * 1e6 / n : 0;
    state.counters["nomplano_cpu_to_post_cpu"] = post_cpu > 0 ? nomplano_cpu / post_cpu : 0;
    state.counters["keywords_cpu_to_post_cpu"] = post_cpu > 0 ? keywords_cpu / post_cpu : 0;
    // Per line written: the field rows' statement is sent once a line and compiled once a run.
    state.counters["exported_lines"] = exported_lines;
    const double per = exported_lines > 0 ? exported_lines : 1;
    state.counters["nomplano_sent_per_line"] = nomplano_sql.sent / per;
    state.counters["keywords_sent_per_line"] = keywords_sql.sent / per;
    state.counters["nomplano_prepared"] = nomplano_sql.prepared;
    state.counters["keywords_prepared"] = keywords_sql.prepared;
    const std::string size = std::to_string(employees);
    for (const char* policy : {"NOMPLANO", "CLAVES"}) {
        bench::keep_copy(db + "." + policy + ".txt", "layout-" + size + "." + policy + ".txt");
        std::remove((db + "." + policy + ".txt").c_str());
    }
    bench::keep_copy(db + ".trace.txt", "layout-" + size + ".trace.txt");
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(Layout)->Arg(20)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
