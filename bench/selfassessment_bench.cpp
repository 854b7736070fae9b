// The self-assessment run of December 2026 as `nomina self-assessment --ano 2026 --mes 12`
// runs it (and, case Report, the report by administrator, branch and service of its records
// with its PDF),
// runs it, beside the payroll of the first fortnight of the same company, on the demo
// company made with 1,000 and 4,000 employees (bench/selfassessment_bench
// --benchmark_filter=SelfAssessment/1000/ for one size; the 100 runs with the tests). Each
// size is made once, outside the timing; the payroll runs first, then the self-assessment.
//
// Counters: milliseconds per employee of the self-assessment (ms_per_employee) and of the
// payroll fortnight (payroll_ms_per_employee), the same in CPU time of the running thread
// (cpu_ms_per_employee, payroll_cpu_ms_per_employee: the figures to compare across sizes on
// a machine others load), the records the run wrote, the SQL statements it sent per
// employee, the commits and the server's round trips per employee and the pages SQLite read from
// the file per employee (page_misses_per_employee: the share of the database its page cache no
// longer holds).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/cat.h"
#include "data/tables/pss.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "host/commands/payroll/payroll_command.h"
#include "host/commands/self_assessment/selfassessment_command.h"
#include "payroll/ruvak.h"
#include "runtime/error_manager.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/by_administrator.h"
#include "selfassessment/reports/report_frame.h"

namespace {

using bench::ms_since;
using bench::NullBuffer;
using bench::set_context;
using bench::start_tally;
using bench::stop_tally;
using bench::thread_cpu_ms;

// The pages SQLite had to read from the file since the connection opened (0 on the server).
int cache_misses(rt::Connection& c) {
    if (c.postgres()) return 0;
    int now = 0, high = 0;
    sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_MISS, &now, &high, 0);
    return now;
}

void run_self_assessment_bench(benchmark::State& state, const std::string& path) {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    // NOMINA_BENCH_CACHE_KIB sets SQLite's page cache of the connection (KiB), to see how much
    // of the time grows with the pages the cache no longer holds.
    if (const char* kib = std::getenv("NOMINA_BENCH_CACHE_KIB"); kib && *kib && !c.postgres())
        c.exec("PRAGMA cache_size = -" + std::to_string(std::atol(kib)));
    set_context("O_lqd");
    bench::start_libraries({RUVAK::INIT, QIRNA::INIT});
    if (!bench::generated_company(state, employees)) return;
    // The run goes through the process window, which asks for its right.
    if (!grant_right(WEP.USUARIO.str(), WEP.APLICACION.str(), "Beno2:WinLQ", true, true, true,
                     false)) {
        state.SkipWithError(("no right: " + rt::driver_message()).c_str());
        return;
    }
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    const long failures = rt::failure_count();
    double payroll_ms = 0, run_ms = 0, payroll_cpu_ms = 0, run_cpu_ms = 0;
    long long sent = 0, commits = 0, trips = 0;
    int misses = 0;
    for (auto _ : state) {
        set_context("O_lqd");
        const auto payroll_started = std::chrono::steady_clock::now();
        const double payroll_cpu_started = thread_cpu_ms();
        host::run_payroll(host::PayrollOptions{}, nowhere);
        payroll_ms = ms_since(payroll_started);
        payroll_cpu_ms = thread_cpu_ms() - payroll_cpu_started;
        set_context("Beno2:Liquidar");
        const long long before = c.statements_sent();
        const long long commits_before = c.commits_sent();
        const long long trips_before = c.round_trips();
        std::FILE* tally = start_tally(c);
        const int misses_before = cache_misses(c);
        const auto run_started = std::chrono::steady_clock::now();
        const double cpu_started = thread_cpu_ms();
        host::run_self_assessment(host::SelfAssessmentOptions{}, nowhere, nowhere);
        run_ms = ms_since(run_started);
        run_cpu_ms = thread_cpu_ms() - cpu_started;
        stop_tally(c, tally);
        misses = cache_misses(c) - misses_before;
        sent = c.statements_sent() - before;
        commits = c.commits_sent() - commits_before;
        trips = c.round_trips() - trips_before;
    }
    const double n = static_cast<double>(employees);
    state.counters["ms_per_employee"] = run_ms / n;
    state.counters["payroll_ms_per_employee"] = payroll_ms / n;
    state.counters["cpu_ms_per_employee"] = run_cpu_ms / n;
    state.counters["payroll_cpu_ms_per_employee"] = payroll_cpu_ms / n;
    state.counters["sql_sent_per_employee"] = static_cast<double>(sent) / n;
    state.counters["commits_per_employee"] = static_cast<double>(commits) / n;
    state.counters["round_trips_per_employee"] = static_cast<double>(trips) / n;
    state.counters["page_misses_per_employee"] = static_cast<double>(misses) / n;
    state.counters["records"] = static_cast<double>(QIRNA::MOD.run.created);
    if (rt::failure_count() != failures || QIRNA::MOD.run.created < 3 * employees)
        state.SkipWithError("the runs reported failures or left employees without records");
    c.close();
}

void SelfAssessment(benchmark::State& state) {
    bench::on_file(bench::db_path("selfassessment", state.range(0)),
                   [&state](const std::string& path) { run_self_assessment_bench(state, path); });
}

// The same on a schema of its own of the server NOMINA_BENCH_PG names: its round trips and
// commits per employee.
void SelfAssessmentOnServer(benchmark::State& state, const std::string& server) {
    bench::on_server(state, server, "bench_selfassessment_",
                     bench::db_path("selfassessment", state.range(0)) + ".trace.txt",
                     [&state](const std::string& db) { run_self_assessment_bench(state, db); });
}

// The closing of December by branch beside the whole-employer closing of the same company:
// every employee self-assessed on each affiliation with a ready line in PRINCIPAL, one
// employee in ten with a permanent salary change. Each closing starts from the same state
// (lines ready, calendar open, salaries as before). Counters: milliseconds per employee of
// each (by_branch_ms_per_employee, whole_ms_per_employee), the same in CPU time of the
// thread, their ratio, the novelties read and the affiliations changed by branch.
void run_closing_bench(benchmark::State& state, const std::string& path) {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    set_context("Beno2:Aut506_SM");
    if (!bench::generated_company(state, employees)) return;
    for (const char* key : {"Beno2:Aut506", "Beno2:Aut506_SM"}) {
        if (!grant_right(WEP.USUARIO.str(), WEP.APLICACION.str(), key, true, true, true, false)) {
            state.SkipWithError(("no right: " + rt::driver_message()).c_str());
            return;
        }
    }
    rt::OpenedHere cat(CAT), pss(PSS);
    CAT.clear();
    CAT.ANO = "2026";
    CAT.MES = "12";
    CAT.TIPO_PLANILLA = "I";
    if (!CAT.get(CAT.CATLLAVE) || !PSS.send_sql("SELECT * FROM PSS") || !PSS.next()) {
        state.SkipWithError("no calendar or parameters");
        return;
    }
    const std::int32_t cnscat = CAT.CNSCAT;
    const std::string cns = std::to_string(cnscat);
    std::vector<std::string> made_rows{// Every affiliation takes the salary change (salary type 0).
                                       "UPDATE ESE SET SAL_FIJO = 0"};
    for (const std::string& sql : std::vector<std::string>{
             "DELETE FROM AMA WHERE ANO = '2026' AND MES = '12'",
             "DELETE FROM MUA WHERE PER_APO = '202612'",
             "DELETE FROM NVS WHERE ANO = '2026' AND MES = '12' AND COD_NOVEDAD = 'VSP'",
             "INSERT INTO AMA (ANO, MES, EMPLEADO, EMP_SS, SUCURSAL, SERVICIO, CNSCAT) SELECT "
             "'2026', "
             "'12', EMPLEADO, EMP_SS, SUCURSAL, SERVICIO, " +
                 cns + " FROM ESE",
             "INSERT INTO MUA (PER_APO, CNSCAT, EMPLEADO, SUCURSAL, CAMPO3) SELECT '202612', " +
                 cns + ", EMPLEADO, 'PRINCIPAL', '1' FROM ESE",
             "INSERT INTO NVS (ANO, MES, EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO, "
             "COD_NOVEDAD, VALOR, SALARIO, F_INI, CNSCAT, TIPO_PLANILLA) SELECT '2026', '12', "
             "ESE.EMPLEADO, ESE.DOCTO_IDENT, ESE.EMP_SS, ESE.SUCURSAL, ESE.SERVICIO, 'VSP', "
             "ESE.SAL_REP + 100000, ESE.SAL_REP, 20261210, " +
                 cns +
                 ", 'I' FROM ESE JOIN EMP ON EMP.EMPLEADO = ESE.EMPLEADO WHERE EMP.CNSEMP % 10 = "
                 "0"})
        made_rows.push_back(sql);
    for (const std::string& sql : made_rows) {
        if (!c.exec(sql)) {
            state.SkipWithError(("no rows: " + rt::driver_message()).c_str());
            return;
        }
    }
    // Both closings start from the lines ready, the calendar open and the salaries as made.
    const auto reset = [&c, &cns] {
        return c.exec("UPDATE CAT SET ESTADO = '' WHERE CNSCAT = " + cns) &&
               c.exec("UPDATE MUA SET CAMPO3 = '1' WHERE PER_APO = '202612'") &&
               c.exec(
                   "UPDATE ESE SET SAL_REP = SAL_ANT, SAL_ANT = 0, F_VIGENCIA = NULL WHERE "
                   "SAL_ANT <> 0");
    };
    const long failures = rt::failure_count();
    double by_branch_ms = 0, whole_ms = 0, by_branch_cpu_ms = 0, whole_cpu_ms = 0;
    std::size_t changed = 0;
    long novelties = 0;
    for (auto _ : state) {
        if (!reset()) break;
        set_context("Beno2:Aut506_SM");
        QIRNA::MOD.CNSCAT = cnscat;
        GLO.FILTRADO = "'PRINCIPAL'";
        const auto started = std::chrono::steady_clock::now();
        const double cpu_started = thread_cpu_ms();
        BENO2::AUT506_SM("202612" + rt::fit_fixed(cns, 20));
        by_branch_ms = ms_since(started);
        by_branch_cpu_ms = thread_cpu_ms() - cpu_started;
        changed = QIRNA::MOD.closing.changed.size();
        novelties = QIRNA::MOD.closing.novelties;
        if (!QIRNA::MOD.closing.closed || !reset()) break;
        set_context("Beno2:Aut506");
        CAT.clear();
        CAT.CNSCAT = cnscat;
        CAT.get(CAT.CATLLAVE0);
        const auto whole_started = std::chrono::steady_clock::now();
        const double whole_cpu_started = thread_cpu_ms();
        OCIERRE();
        whole_ms = ms_since(whole_started);
        whole_cpu_ms = thread_cpu_ms() - whole_cpu_started;
    }
    GLO.FILTRADO = "";
    const double n = static_cast<double>(employees);
    state.counters["by_branch_ms_per_employee"] = by_branch_ms / n;
    state.counters["whole_ms_per_employee"] = whole_ms / n;
    state.counters["by_branch_cpu_ms_per_employee"] = by_branch_cpu_ms / n;
    state.counters["whole_cpu_ms_per_employee"] = whole_cpu_ms / n;
    state.counters["by_branch_over_whole"] = whole_ms > 0 ? by_branch_ms / whole_ms : 0;
    state.counters["affiliations_changed"] = static_cast<double>(changed);
    state.counters["novelties"] = static_cast<double>(novelties);
    if (rt::failure_count() != failures || !QIRNA::MOD.closing.closed || changed == 0)
        state.SkipWithError("a closing failed or changed nothing");
    c.close();
}

void Closing(benchmark::State& state) {
    bench::on_file(bench::db_path("closing", state.range(0)),
                   [&state](const std::string& path) { run_closing_bench(state, path); });
}

// The report by administrator, branch and service of December's records, its text pages and
// its PDF, beside the payroll fortnight of the same company (both made outside the report's
// timing). Counters: milliseconds per employee of the report and of the fortnight, in wall
// and CPU time of the thread, and the pages.
void run_report_bench(benchmark::State& state, const std::string& path) {
    const long employees = static_cast<long>(state.range(0));
    if (!bench::open_database(state, path)) return;
    rt::Connection& c = rt::process_connection();
    set_context("O_lqd");
    bench::start_libraries({RUVAK::INIT, QIRNA::INIT});
    if (!bench::generated_company(state, employees)) return;
    if (!grant_right(WEP.USUARIO.str(), WEP.APLICACION.str(), "Beno2:WinLQ", true, true, true,
                     false) ||
        !grant_right(WEP.USUARIO.str(), WEP.APLICACION.str(), "beno2:Aut600r", false, false, false,
                     false)) {
        state.SkipWithError(("no demo company: " + rt::driver_message()).c_str());
        return;
    }
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);
    const long failures = rt::failure_count();
    set_context("O_lqd");
    const auto payroll_started = std::chrono::steady_clock::now();
    const double payroll_cpu_started = thread_cpu_ms();
    host::run_payroll(host::PayrollOptions{}, nowhere);
    const double payroll_ms = ms_since(payroll_started);
    const double payroll_cpu_ms = thread_cpu_ms() - payroll_cpu_started;
    set_context("Beno2:Liquidar");
    host::run_self_assessment(host::SelfAssessmentOptions{}, nowhere, nowhere);
    WEP.TMPFILE = path + "-informe";
    QIRNA::MOD.TPINF_AUT = "G";
    QIRNA::MOD.CVTLNV = "1";
    double report_ms = 0, report_cpu_ms = 0;
    long pages = 0;
    bool pdf = false;
    for (auto _ : state) {
        auto driver = std::make_shared<rt::ScriptedDriver>(true);
        driver->answer("O_GETDEV", "Pantalla");
        driver->script("beno2:Aut600r", {rt::Act::press("?Close")});
        rt::set_driver(driver);
        set_context("beno2:Aut600r");
        const auto started_at = std::chrono::steady_clock::now();
        const double cpu_started = thread_cpu_ms();
        {
            BENO2::Aut600r r;
            r.run();
            pages = r.report.pages();
            pdf = r.pdf_written();
        }
        report_ms = ms_since(started_at);
        report_cpu_ms = thread_cpu_ms() - cpu_started;
        rt::set_driver(nullptr);
    }
    const double n = static_cast<double>(employees);
    state.counters["ms_per_employee"] = report_ms / n;
    state.counters["cpu_ms_per_employee"] = report_cpu_ms / n;
    state.counters["payroll_ms_per_employee"] = payroll_ms / n;
    state.counters["payroll_cpu_ms_per_employee"] = payroll_cpu_ms / n;
    state.counters["pages"] = static_cast<double>(pages);
    if (rt::failure_count() != failures || !pdf || pages < 2)
        state.SkipWithError("the report failed, wrote no PDF or printed no page");
    std::remove((path + "-informe.pdf").c_str());
    c.close();
}

void Report(benchmark::State& state) {
    bench::on_file(bench::db_path("report", state.range(0)),
                   [&state](const std::string& path) { run_report_bench(state, path); });
}

BENCHMARK(Report)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(Closing)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(SelfAssessment)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (const char* server = std::getenv("NOMINA_BENCH_PG"); server && *server) {
        benchmark::RegisterBenchmark("SelfAssessmentOnServer", SelfAssessmentOnServer,
                                     std::string(server))
            ->Arg(1000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
