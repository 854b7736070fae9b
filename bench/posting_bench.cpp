// The posting of the first fortnight of December 2026 as `nomina post` runs it, against
// the payroll run of the same fortnight, on the demo company made with 1,000 and 4,000
// employees (bench/posting_bench --benchmark_filter=Posting/1000/ for one size). Each size
// is made and its payroll run once outside the timing; each iteration times the payroll run
// and the posting of the period, each as its own process on the same database.
//
// The provisions of the month are timed the same way (Provisions, below), and the posting of
// the month's integrated return (Pila, below).
//
// Counters: milliseconds per employee of the posting (post_ms_per_employee) and of the
// payroll run (payroll_ms_per_employee), and their ratio (post_to_payroll).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_files.h"
#include "bench/in_process.h"
#include "bench/month.h"
#include "data/dialect.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "demo/conceptvars.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// One command timed as its own process: its seconds; `ok` false once one has failed.
double seconds(const std::string& db, const std::string& args, bool& ok) {
    const bench::Timed t = bench::timed_nomina(db, args);
    ok = t.ok && ok;
    return t.seconds;
}

void Posting(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("posting", employees);
    const std::string period = "--ano 2026 --mes 12 --periodo 1";
    if (!bench::make_company(state, db, employees, {"rights --grant demla:WicContMLQ"})) return;
    double payroll = 0, post = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, bench::stage::kFirstFortnight, ok);
        const double q = seconds(db, "post --ano-contable 2026 --mes-contable 12 " + period, ok);
        payroll += p;
        post += q;
        state.SetIterationTime(q);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["post_ms_per_employee"] = post * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll * 1000 / n;
    state.counters["post_to_payroll"] = payroll > 0 ? post / payroll : 0;
    bench::remove_db(db);
}

// The provisions of December by cost centre (both fortnights computed, the month's lines
// queued and written once) against the payroll run of one fortnight, on the same database:
// bench/posting_bench --benchmark_filter=Provisions/1000/. Counters as above
// (provisions_ms_per_employee, payroll_ms_per_employee, provisions_to_payroll).
void Provisions(benchmark::State& state) {
    const long employees = state.range(0);
    const std::string db = bench::db_path("provisions", employees);
    if (!bench::make_company(state, db, employees,
                             {"rights --grant Demla:PrvCCO_SM", bench::stage::kFirstFortnight,
                              "close-payroll --ano 2026 --mes 12 --periodo 1"}))
        return;
    double payroll = 0, provisions = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, bench::stage::kSecondFortnight, ok);
        const double q = seconds(db, bench::stage::kProvisions, ok);
        payroll += p;
        provisions += q;
        state.SetIterationTime(q);
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["provisions_ms_per_employee"] = provisions * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll * 1000 / n;
    state.counters["provisions_to_payroll"] = payroll > 0 ? provisions / payroll : 0;
    bench::remove_db(db);
}

// Two multiple-structure templates of December for every employee of the company, one of
// 100 % and one of 60 + 40 % on other cost centres, and the concept variable that lets
// every concept be split over them.
bool employee_templates(const std::string& db) {
    if (!rt::process_connection().open(db)) return false;
    data::set_engine_of(rt::process_connection());
    bool ok = true;
    {
        std::vector<std::pair<std::string, std::string>> people;
        {
            rt::OpenedHere e(EMP);
            EMP.send_sql("SELECT * FROM EMP");
            while (EMP.next()) people.emplace_back(EMP.EMPLEADO.clip(), EMP.CCOSTO.clip());
            rt::clear_error();
        }
        std::vector<std::string> concepts;
        {
            rt::OpenedHere c(CPT);
            CPT.send_sql("SELECT * FROM CPT");
            while (CPT.next()) concepts.push_back(CPT.CONCEPTO.clip());
            rt::clear_error();
        }
        rt::Transaction t(rt::process_connection());
        rt::OpenedHere d(DNOM), x(DNOX);
        for (const auto& [employee, centre] : people) {
            const std::vector<std::pair<std::string, std::vector<std::pair<const char*, double>>>>
                templates = {{"A" + employee, {{"100", 100}}},
                             {"B" + employee, {{"200", 60}, {"300", 40}}}};
            for (const auto& [id, lines] : templates) {
                DNOM.clear();
                DNOM.CNSDNOM = id;
                DNOM.TIPO = "MultipleEstEmp";
                DNOM.CODIGO = employee;
                DNOM.ANO = "2026";
                DNOM.MES = "12";
                ok = ok && DNOM.add();
                for (const auto& [cost_centre, percent] : lines) {
                    DNOX.clear();
                    DNOX.CNSDNOM = id;
                    DNOX.CODIGODIST = cost_centre;
                    DNOX.CCOSTO = cost_centre;
                    DNOX.PORCENTAJE = percent;
                    ok = ok && DNOX.add();
                }
            }
        }
        for (const std::string& code : concepts) {
            demo::ConceptVariableRow v;
            v.concept_code = code;
            v.relation = "NO";
            v.argument = "NO";
            v.variable = "Liq:CnsDNOMCont";
            v.value = "S";
            ok = ok && demo::put_concept_variable(v);
        }
        ok = ok && t.commit();
    }
    rt::process_connection().close();
    return ok;
}

// The PILA posting's lines on the templates' 60 % cost centre.
long template_lines(const std::string& db) {
    if (!rt::process_connection().open(db)) return 0;
    data::set_engine_of(rt::process_connection());
    const long n =
        bench::count_of("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'PILA' AND CCOSTO = '200'");
    rt::process_connection().close();
    return n;
}

// The posting of December's integrated return (both fortnights, the self-assessment and the
// return computed first) against the posting of the first fortnight's payroll, on the same
// database: bench/posting_bench --benchmark_filter=Pila/1000/0. Counters: milliseconds per
// employee of each (pila_ms_per_employee, post_ms_per_employee) and their ratio
// (pila_to_post).
// The second argument 1: the entries split by the employees' payroll values of the month
// ("TOSK:ContAMADNOM" "M" over the grouping of the parafiscal base), set before the first
// posting (bench/posting_bench --benchmark_filter=Pila/1000/1 against Pila/1000/0); 2: the
// entries split over every multiple-structure template of the employee ("DNOM"), each
// employee given two templates of the month (100 % and 60 + 40 %) and every concept the
// variable "Liq:CnsDNOMCont" "S" (Pila/1000/2 against Pila/1000/0).
void Pila(benchmark::State& state) {
    const long employees = state.range(0);
    const long split = state.range(1);
    const char* names[] = {"pila-posting", "pila-posting-m", "pila-posting-dnom"};
    const std::string db = bench::db_path(names[split], employees);
    const std::string first = "--ano 2026 --mes 12 --periodo 1";
    std::vector<std::string> settings;
    if (split == 1) {
        settings = {"param TOSK:ContAMADNOM --valor M", "param Tosk:Agrupa --valor PARA"};
    } else if (split == 2) {
        settings = {"param TOSK:ContAMADNOM --valor DNOM", "param Liq:DistriDNOM_CPR --valor S"};
    }
    // The templates go in before the month is computed.
    if (!bench::make_company(state, db, employees, settings)) return;
    if (split == 2 && !employee_templates(db)) {
        state.SkipWithError("no se pudo preparar el mes: las plantillas de los empleados");
        bench::remove_db(db);
        return;
    }
    if (!bench::run_stages(state, db,
                           {"rights --grant demla:WicContMLQ", "rights --grant demla:WicContMUA",
                            bench::stage::kFirstFortnight, bench::stage::kCloseFirst,
                            bench::stage::kSecondFortnight, bench::stage::kSelfAssessment,
                            bench::stage::kIntegratedReturn}))
        return;
    double post = 0, pila = 0;
    bool ok = true;
    for (auto _ : state) {
        const double p = seconds(db, "post --ano-contable 2026 --mes-contable 12 " + first, ok);
        const double q = seconds(db,
                                 "post pila --ano-contable 2026 --mes-contable 12 --ano 2026 "
                                 "--mes 12 --comprobante AUT --comprobante-parafiscales PAR",
                                 ok);
        post += p;
        pila += q;
        state.SetIterationTime(q);
    }
    // The split over the templates must have taken place: lines on their cost centres.
    if (ok && split == 2 && template_lines(db) == 0) {
        state.SkipWithError("la distribución por plantillas no escribió líneas");
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["pila_ms_per_employee"] = pila * 1000 / n;
    state.counters["post_ms_per_employee"] = post * 1000 / n;
    state.counters["pila_to_post"] = post > 0 ? pila / post : 0;
    bench::remove_db(db);
}

}  // namespace

BENCHMARK(Provisions)
    ->Arg(20)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Posting)->Arg(20)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

BENCHMARK(Pila)
    ->Args({20, 0})
    ->Args({20, 2})
    ->Args({100, 0})
    ->Args({100, 2})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({1000, 2})
    ->Args({4000, 2})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
