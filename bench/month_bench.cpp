// December 2026 of the demo company made with 100, 1,000 and 4,000 employees (16,000 with
// NOMINA_BENCH_LARGE set, other sizes with NOMINA_BENCH_SIZES, e.g. "100000"), stage by
// stage as the office runs it, each stage `nomina` as its own process on the same database: the
// first fortnight, its closing, the second fortnight, the posting, the native export to the
// employer's own ledger, the reversal and distribution of the posted basic salaries over the
// employees' templates, the provisions, the contributions' accrual, the self-assessment, the
// integrated return, the PILA file and its review, the return's posting, the self-assessment's
// export, the second fortnight's closing, both fortnights' payment records, the second
// fortnight's transfers authorised, the payments' posting and the month's four reports printed to
// their files (bench/month_bench
// --benchmark_filter=Month/1000/ for one size).
//
// Counters per stage (payroll_1, close_1, payroll_2, post, export_native, post_reversal,
// provisions, contributions, self_assessment, integrated_return, pila, pila_review, post_pila,
// export_self_assessment, close_2, payments_1, payments_2, authorise_payments, post_payments,
// report_self_assessment, report_classified, report_novelties, report_incapacities): milliseconds
// per employee, wall and processor (<stage>_ms_per_employee, <stage>_cpu_ms_per_employee), the
// ratio to the first fortnight of the same run (<stage>_to_first_fortnight,
// <stage>_cpu_to_first_fortnight: the processor one is steadier on a loaded machine), the
// peak memory of the stage's process (<stage>_peak_mib) and the trace lines it wrote per
// employee (<stage>_trace_lines_per_employee). Run the sizes side by side to see each
// stage's cost and memory stay flat per employee.
//
// PilaPosting/1000 and /4000: the integrated return's posting (`post pila`) of the month, after
// both fortnights, the payroll's posting, the provisions, the self-assessment, the return and
// the contributions' accrual (the month's whole movement posted before it), against
// the first fortnight of the same run: post_pila_ms_per_employee, its ratio to the first
// fortnight (post_pila_to_first_fortnight, at most 1) and, run side by side, its cost per
// employee flat with the company's size.
//
// With NOMINA_BENCH_PG naming a PostgreSQL server (a libpq connection string, keywords form:
// "host=... dbname=..."), MonthOnServer/1000 runs the same month on a schema of its own in
// that server's database (dropped at the end) and on a SQLite file beside it, each stage on
// the server right after the same stage on the file, and gives per stage the server's
// milliseconds per employee (<stage>_server_ms_per_employee, wall and processor of the
// `nomina` process) and its ratio to the file's (<stage>_server_to_sqlite), with the file's
// own figures as above (NOMINA_BENCH_PG_SIZES="1000,4000" for more sizes).
//
// MonthWithHistory/100 and /1000: the same month on the company and, stage by stage right after
// it, on the same company with a year of movement behind December (bench/history.h): the
// plain company's counters as above, the history company's under history_<stage> (e.g.
// history_payroll_1_cpu_ms_per_employee), and each stage's ratio of the two
// (<stage>_history_to_plain, wall; <stage>_history_cpu_to_plain, processor). With
// NOMINA_BENCH_PG, MonthWithHistoryOnServer/1000 the same on two schemas of the server.
//
// After the runs the benchmark compares what they measured with the month's bounds and
// prints each stage over one ("por encima: ..."): per employee within 1.2 times its
// processor time at 1,000 at 16,000 and more (both sizes in the run), peak memory within
// twice the first fortnight's from 1,000 employees, and on the server within 4 times SQLite's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_files.h"
#include "bench/history.h"
#include "bench/month.h"
#include "runtime/errors.h"
#include "runtime/sql.h"

namespace {

struct MonthStage {
    const char* name;
    const std::string& command;
};

// The rights the month's posting, reversal, provisions and authorisation ask for.
const std::vector<std::string> kRights = {"rights --grant demla:WicContMLQ",
                                          "rights --grant Demla:PrvCCO_SM",
                                          "rights --grant demla:WicContRev_Dis_MLQ",
                                          "rights --grant Tosk:Autorizaciones",
                                          "rights --grant Tosk:WinAutoriza",
                                          "rights --grant Tosk:WINCLACHQ",
                                          "rights --grant TOSK:FrmQCL"};

const std::string kReversal =
    "post reversal --anio-contable 2026 --mes-contable 12 --comprobante NOM "
    "--comprobante-final DIS";

const MonthStage kStages[] = {
    {"payroll_1", bench::stage::kFirstFortnight},
    {"close_1", bench::stage::kCloseFirst},
    {"payroll_2", bench::stage::kSecondFortnight},
    {"post", bench::stage::kPost},
    {"export_native", bench::stage::kNativeExport},
    {"post_reversal", kReversal},
    {"provisions", bench::stage::kProvisions},
    {"self_assessment", bench::stage::kSelfAssessment},
    {"integrated_return", bench::stage::kIntegratedReturn},
    {"close_2", bench::stage::kCloseSecond},
};

// The stages after those, whose files go to the month's own folder `folder`.
std::vector<std::pair<std::string, std::string>> later_stages(const std::string& folder) {
    const std::string pila = folder + "/pila-202612.txt";
    return {
        {"contributions", bench::stage::kContributions},
        {"pila",
         "pila --anio 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt "
         "--carpeta " +
             folder},
        {"pila_review", "pila-review --archivo " + pila},
        {"post_pila", bench::stage::kPilaPosting},
        {"export_self_assessment",
         "export-self-assessment --anio 2026 --mes 12 --carpeta " + folder},
        {"payments_1", "treasury payments --anio 2026 --mes 12 --periodo 1"},
        {"payments_2", "treasury payments --anio 2026 --mes 12 --periodo 2"},
        {"authorise_payments",
         "authorize-payments --tipo transferencia --tipo-nomina 01 --clase-nomina 01 --anio 2026 "
         "--mes 12 --periodo 2"},
        {"post_payments",
         "post payments --anio-contable 2026 --mes-contable 12 --comprobante EGR --cuenta-debito "
         "250505"},
        // The month's reports, each printed whole to its file.
        {"report_self_assessment",
         "report --anio 2026 --mes 12 --informe autoliquidacion "
         "--destino Archivo --archivo " +
             folder + "/autoliquidacion"},
        {"report_classified",
         "report --anio 2026 --mes 12 --informe autoliquidacion --tipo clasificado "
         "--clasificacion Ccosto --codigo-desde 0 --codigo-hasta ZZZZZZ --destino Archivo "
         "--archivo " +
             folder + "/clasificado"},
        {"report_novelties",
         "report --anio 2026 --mes 12 --informe novedades --destino Archivo "
         "--archivo " +
             folder + "/novedades"},
        {"report_incapacities",
         "report --anio 2026 --mes 12 --informe incapacidades "
         "--destino Archivo --archivo " +
             folder + "/incapacidades"},
    };
}

// The trace file's lines (the month's trace beside the database).
long trace_lines(const std::string& db) {
    long n = 0;
    if (std::FILE* f = std::fopen((db + ".trace.txt").c_str(), "rb")) {
        char block[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, f)) > 0) {
            for (std::size_t i = 0; i < got; ++i) n += block[i] == '\n';
        }
        std::fclose(f);
    }
    return n;
}

// The whole month's stages in the office's order, their files in `folder`.
std::vector<std::pair<std::string, std::string>> month_stages(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> stages;
    for (const MonthStage& s : kStages) stages.emplace_back(s.name, s.command);
    // The contributions' accrual follows the provisions, as the office runs them.
    const auto later = later_stages(folder);
    stages.insert(stages.begin() + 7, later.front());
    stages.insert(stages.end() - 1, later.begin() + 1, later.begin() + 5);
    stages.insert(stages.end(), later.begin() + 5, later.end());
    return stages;
}

// What the comparisons after the runs read: each size's stages (processor milliseconds per
// employee, peak memory) and, on the server, each stage's ratio to SQLite's.
struct StageFigures {
    std::string name;
    double cpu_ms_per_employee = 0, peak_mib = 0, server_to_sqlite = 0;
};
std::map<long, std::vector<StageFigures>>& month_figures() {
    static std::map<long, std::vector<StageFigures>> figures;
    return figures;
}
std::map<long, std::vector<StageFigures>>& server_figures() {
    static std::map<long, std::vector<StageFigures>> figures;
    return figures;
}

// The bounds the month keeps, checked on what the runs measured: per employee each stage's
// processor time at 16,000 and more within 1.2 times its time at 1,000 (when both sizes ran),
// each stage's peak memory within twice the first fortnight's (from 1,000 employees), and on
// the server each stage within 4 times SQLite's. Prints each stage over its bound; the number of
// them.
int check_bounds(std::FILE* out) {
    int over = 0;
    const auto report = [&](const std::string& text) {
        std::fprintf(out, "por encima: %s\n", text.c_str());
        ++over;
    };
    const auto& months = month_figures();
    const auto base = months.find(1000);
    for (const auto& [size, stages] : months) {
        double payroll_mib = 0;
        for (const StageFigures& f : stages)
            if (f.name == "payroll_1") payroll_mib = f.peak_mib;
        for (const StageFigures& f : stages) {
            // Below 1,000 employees a process's memory is mostly its fixed part.
            if (size >= 1000 && payroll_mib > 0 && f.peak_mib > 2 * payroll_mib)
                report(f.name + " a " + std::to_string(size) + ": memoria " +
                       std::to_string(f.peak_mib / payroll_mib) +
                       " veces la de la primera quincena (límite 2)");
            if (size < 16000 || base == months.end()) continue;
            for (const StageFigures& b : base->second) {
                if (b.name != f.name || b.cpu_ms_per_employee <= 0) continue;
                const double growth = f.cpu_ms_per_employee / b.cpu_ms_per_employee;
                if (growth > 1.2)
                    report(f.name + " a " + std::to_string(size) + ": " + std::to_string(growth) +
                           " veces su tiempo por empleado a 1000 (límite 1.2)");
            }
        }
    }
    for (const auto& [size, stages] : server_figures()) {
        for (const StageFigures& f : stages) {
            if (f.server_to_sqlite > 4)
                report(f.name + " a " + std::to_string(size) + " en el servidor: " +
                       std::to_string(f.server_to_sqlite) + " veces SQLite (límite 4)");
        }
    }
    std::fprintf(
        out, over == 0 ? "Límites: todas las etapas dentro\n" : "Límites: %d etapas por encima\n",
        over);
    return over;
}

void Month(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("month", employees);
    const std::string folder = db + ".files";
    std::vector<std::string> rights = kRights;
    rights.push_back("rights --grant demla:WicContMUA");
    if (!bench::make_company(state, db, employees, rights)) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto stages = month_stages(folder);
    std::vector<bench::StageTotals> totals(stages.size());
    std::vector<long> traced(stages.size(), 0);
    std::string why;
    for (auto _ : state) {
        double month = 0;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const long lines_before = trace_lines(db);
            const bench::Timed t = bench::timed_nomina(db, stages[i].second);
            traced[i] += trace_lines(db) - lines_before;
            if (!t.ok && why.empty()) why = t.why;
            totals[i].add(t);
            month += t.seconds;
        }
        state.SetIterationTime(month);
    }
    if (!why.empty()) state.SkipWithError(("una corrida falló: " + why).c_str());
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    std::vector<StageFigures>& figures = month_figures()[employees];
    figures.clear();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        bench::stage_counters(state, stages[i].first, totals[i], totals[0], employees);
        if (n > 0) {
            state.counters[stages[i].first + "_trace_lines_per_employee"] =
                static_cast<double>(traced[i]) / n;
            figures.push_back(
                {stages[i].first, totals[i].cpu_seconds * 1000 / n, totals[i].peak_mib, 0});
        }
    }
    bench::remove_db(db);
    std::filesystem::remove_all(folder, ec);
}

void PilaPosting(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("pila-posting", employees);
    std::vector<std::string> rights = kRights;
    rights.push_back("rights --grant demla:WicContMUA");
    if (!bench::make_company(state, db, employees, rights)) return;
    bench::StageTotals first, posting;
    std::string why;
    for (auto _ : state) {
        const bench::Timed f = bench::timed_nomina(db, bench::stage::kFirstFortnight);
        if (!bench::run_stages(
                state, db,
                {bench::stage::kCloseFirst, bench::stage::kSecondFortnight, bench::stage::kPost,
                 bench::stage::kProvisions, bench::stage::kSelfAssessment,
                 bench::stage::kIntegratedReturn, bench::stage::kContributions})) {
            return;
        }
        const bench::Timed p = bench::timed_nomina(db, bench::stage::kPilaPosting);
        for (const bench::Timed* t : {&f, &p}) {
            if (!t->ok && why.empty()) why = t->why;
        }
        first.add(f);
        posting.add(p);
        state.SetIterationTime(p.seconds);
    }
    if (!why.empty()) state.SkipWithError(("una corrida falló: " + why).c_str());
    bench::stage_counters(state, "payroll_1", first, first, employees);
    bench::stage_counters(state, "post_pila", posting, first, employees);
    bench::remove_db(db);
}

// A new schema `schema` of `server` for a month, opened by `admin`; false (the benchmark
// skipped) when the server cannot make it.
bool new_schema(benchmark::State& state, rt::Connection& admin, const std::string& server,
                const std::string& schema) {
    // The text type's extension in the shared schema (a database holds it once): made in
    // the month's own schema it would go with that schema's drop.
    if ((!admin.is_open() && !admin.open(server)) ||
        !admin.exec("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public") ||
        !admin.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema)) {
        state.SkipWithError(("no server: " + rt::driver_message()).c_str());
        return false;
    }
    return true;
}

// The place of the server's schema `schema`, its files beside `files`.
bench::Place schema_place(const std::string& server, const std::string& schema,
                          const std::string& files) {
    return bench::on_server(server + " options='-csearch_path=" + schema + ",public'", files);
}

// The month on a new schema of `server` and on a file, stage by stage in turn.
void MonthOnServer(benchmark::State& state, const std::string& server) {
    const long employees = state.range(0);
    const std::string file = bench::db_path("month-file", employees);
    const std::string schema = "bench_month_" + std::to_string(::getpid());
    rt::Connection admin;
    if (!new_schema(state, admin, server, schema)) return;
    const bench::Place on_server =
        schema_place(server, schema, bench::db_path("month-server", employees));
    const bench::Place on_file = bench::on_file(file);
    std::vector<std::string> rights = kRights;
    rights.push_back("rights --grant demla:WicContMUA");
    // Each place's files (the PILA file, the exports) in a folder of its own.
    const std::string file_folder = file + ".files", server_folder = on_server.files + ".files";
    std::error_code ec;
    std::filesystem::create_directories(file_folder, ec);
    std::filesystem::create_directories(server_folder, ec);
    const auto file_stages = month_stages(file_folder);
    const auto server_stages = month_stages(server_folder);
    if (bench::make_company(state, on_file, employees, rights) &&
        bench::make_company(state, on_server, employees, rights)) {
        std::vector<bench::StageTotals> files(file_stages.size()), servers(file_stages.size());
        std::string why;
        for (auto _ : state) {
            double month = 0;
            for (std::size_t i = 0; i < file_stages.size(); ++i) {
                const bench::Timed f = bench::timed_nomina(on_file, file_stages[i].second);
                const bench::Timed s = bench::timed_nomina(on_server, server_stages[i].second);
                if (!f.ok && why.empty()) why = f.why;
                if (!s.ok && why.empty()) why = "en el servidor: " + s.why;
                files[i].add(f);
                servers[i].add(s);
                month += s.seconds;
            }
            state.SetIterationTime(month);
        }
        if (!why.empty()) state.SkipWithError(("una corrida falló: " + why).c_str());
        const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
        std::vector<StageFigures>& figures = server_figures()[employees];
        figures.clear();
        for (std::size_t i = 0; i < file_stages.size(); ++i) {
            const std::string& name = file_stages[i].first;
            bench::stage_counters(state, name, files[i], files[0], employees);
            if (n <= 0) continue;
            const double ratio = files[i].seconds > 0 ? servers[i].seconds / files[i].seconds : 0;
            state.counters[name + "_server_ms_per_employee"] = servers[i].seconds * 1000 / n;
            state.counters[name + "_server_cpu_ms_per_employee"] =
                servers[i].cpu_seconds * 1000 / n;
            state.counters[name + "_server_to_sqlite"] = ratio;
            figures.push_back({name, 0, 0, ratio});
        }
    }
    bench::remove_db(file);
    bench::remove_db(on_server.files);
    std::filesystem::remove_all(file_folder, ec);
    std::filesystem::remove_all(server_folder, ec);
    admin.exec("DROP SCHEMA " + schema + " CASCADE");
}

// With NOMINA_BENCH_KEEP naming a folder, the month's database at `place` (a server's as its
// schema's rows, one statement a row, in order) and its trace kept there under `name`.
void keep_month(const bench::Place& place, const std::string& name) {
    const char* folder = std::getenv("NOMINA_BENCH_KEEP");
    if (folder == nullptr || *folder == '\0') return;
    bench::keep_copy(place.files + ".trace.txt", name + ".trace.txt");
    if (!place.server) {
        bench::keep_copy(place.db, name + ".db");
        return;
    }
    // The schema the place's search path names first.
    const std::string path = "-csearch_path=";
    const std::size_t at = place.db.find(path);
    if (at == std::string::npos) return;
    const std::size_t from = at + path.size();
    const std::string schema = place.db.substr(from, place.db.find(',', from) - from);
    const std::string rows = std::string(folder) + "/" + name + ".rows";
    const std::string command = "pg_dump --data-only --column-inserts -n " + schema + " -d " +
                                bench::shell_word(place.db) + " | sed 's/" + schema +
                                "\\./S./' | sort > " + bench::shell_word(rows);
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "no se guardó %s\n", rows.c_str());
}

// The month on the company without history (`plain`) and on the same company with a year of
// it (`history`, bench/history.h), stage by stage in turn, each stage on the plain company
// right before the same stage on the other: each stage's counters on the plain company as
// Month gives them, the same on the history company under history_<stage>, and the ratio of
// the history company's time to the plain one's (<stage>_history_to_plain, wall, and
// <stage>_history_cpu_to_plain, processor).
void month_with_history(benchmark::State& state, const bench::Place& plain,
                        const bench::Place& history, long employees) {
    std::vector<std::string> rights = kRights;
    rights.push_back("rights --grant demla:WicContMUA");
    std::string why;
    if (!bench::make_company(state, plain, employees, rights) ||
        !bench::make_company(state, history, employees, rights)) {
        return;
    }
    if (!bench::add_year_of_history(history, why)) {
        state.SkipWithError(("no se pudo preparar la historia: " + why).c_str());
        return;
    }
    // Each place's files (the PILA file, the exports) in a folder of its own.
    const std::string plain_folder = plain.files + ".files",
                      history_folder = history.files + ".files";
    std::error_code ec;
    std::filesystem::create_directories(plain_folder, ec);
    std::filesystem::create_directories(history_folder, ec);
    const auto plain_stages = month_stages(plain_folder);
    const auto history_stages = month_stages(history_folder);
    std::vector<bench::StageTotals> plains(plain_stages.size()), histories(plain_stages.size());
    for (auto _ : state) {
        double month = 0;
        for (std::size_t i = 0; i < plain_stages.size(); ++i) {
            const bench::Timed p = bench::timed_nomina(plain, plain_stages[i].second);
            const bench::Timed h = bench::timed_nomina(history, history_stages[i].second);
            // What each stage printed, to compare two builds' (NOMINA_BENCH_KEEP).
            const std::string stage = std::to_string(i + 1) + "-" + plain_stages[i].first;
            bench::keep_copy(plain.files + ".out", "plain-" + stage + ".out");
            bench::keep_copy(history.files + ".out", "history-" + stage + ".out");
            if (!p.ok && why.empty()) why = p.why;
            if (!h.ok && why.empty()) why = "con historia: " + h.why;
            plains[i].add(p);
            histories[i].add(h);
            month += h.seconds;
        }
        state.SetIterationTime(month);
    }
    if (!why.empty()) state.SkipWithError(("una corrida falló: " + why).c_str());
    for (std::size_t i = 0; i < plain_stages.size(); ++i) {
        const std::string& name = plain_stages[i].first;
        bench::stage_counters(state, name, plains[i], plains[0], employees);
        bench::stage_counters(state, "history_" + name, histories[i], histories[0], employees);
        state.counters[name + "_history_to_plain"] =
            plains[i].seconds > 0 ? histories[i].seconds / plains[i].seconds : 0;
        state.counters[name + "_history_cpu_to_plain"] =
            plains[i].cpu_seconds > 0 ? histories[i].cpu_seconds / plains[i].cpu_seconds : 0;
    }
    keep_month(plain, "plain");
    keep_month(history, "history");
    std::filesystem::remove_all(plain_folder, ec);
    std::filesystem::remove_all(history_folder, ec);
}

void MonthWithHistory(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string plain = bench::db_path("month-plain", employees);
    const std::string history = bench::db_path("month-history", employees);
    month_with_history(state, bench::on_file(plain), bench::on_file(history), employees);
    bench::remove_db(plain);
    bench::remove_db(history);
}

// The same on two new schemas of `server`.
void MonthWithHistoryOnServer(benchmark::State& state, const std::string& server) {
    const long employees = state.range(0);
    const std::string plain = "bench_month_plain_" + std::to_string(::getpid());
    const std::string history = "bench_month_history_" + std::to_string(::getpid());
    rt::Connection admin;
    if (new_schema(state, admin, server, plain) && new_schema(state, admin, server, history)) {
        const bench::Place on_plain =
            schema_place(server, plain, bench::db_path("month-plain-server", employees));
        const bench::Place on_history =
            schema_place(server, history, bench::db_path("month-history-server", employees));
        month_with_history(state, on_plain, on_history, employees);
        bench::remove_db(on_plain.files);
        bench::remove_db(on_history.files);
    }
    admin.exec("DROP SCHEMA IF EXISTS " + plain + " CASCADE");
    admin.exec("DROP SCHEMA IF EXISTS " + history + " CASCADE");
}

}  // namespace

BENCHMARK(MonthWithHistory)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Month)->Arg(20)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(PilaPosting)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

namespace {
// The sizes of a list written "16000,100000" (blanks and empty items left out).
std::vector<long> sizes_of(const char* list, std::vector<long> fallback) {
    if (!list || !*list) return fallback;
    std::vector<long> sizes;
    std::string item;
    for (const char* p = list;; ++p) {
        if (*p == ',' || *p == '\0') {
            const long n = std::atol(item.c_str());
            if (n > 0) sizes.push_back(n);
            item.clear();
            if (*p == '\0') break;
        } else if (*p != ' ') {
            item += *p;
        }
    }
    return sizes;
}
}  // namespace

int main(int argc, char** argv) {
    // NOMINA_BENCH_SIZES adds months of other sizes ("100000" for the largest employers);
    // NOMINA_BENCH_LARGE, the 16,000's.
    std::vector<long> more = sizes_of(std::getenv("NOMINA_BENCH_SIZES"), {});
    if (const char* large = std::getenv("NOMINA_BENCH_LARGE"); large && *large)
        more.insert(more.begin(), 16000);
    for (const long size : more) {
        benchmark::RegisterBenchmark("Month", Month)
            ->Arg(size)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    if (const char* server = std::getenv("NOMINA_BENCH_PG"); server && *server) {
        // NOMINA_BENCH_PG_SIZES: the server's sizes (1,000 unless told).
        for (const long size : sizes_of(std::getenv("NOMINA_BENCH_PG_SIZES"), {1000})) {
            benchmark::RegisterBenchmark("MonthOnServer", MonthOnServer, std::string(server))
                ->Arg(size)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("MonthWithHistoryOnServer", MonthWithHistoryOnServer,
                                         std::string(server))
                ->Arg(size)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    check_bounds(stderr);
    return 0;
}
