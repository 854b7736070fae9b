// The month's electronic payroll documents as `nomina electronic-payroll make` makes them,
// signature included, against the payroll run of the first fortnight, on the demo company
// made with 1,000 employees (and 16,000 with NOMINA_BENCH_LARGE set): bench/electronic_bench
// --benchmark_filter=ElectronicDocuments/1000/. Each size is made once outside the timing
// (the demo, both fortnights paid and closed, the settings, a certificate made for the run);
// each iteration times the first fortnight's payroll run again and the month's documents,
// each as its own process on the same database (the documents removed before each making),
// then `electronic-payroll check` of the month's documents just made.
//
// Counters: milliseconds per employee of the documents (documents_ms_per_employee), of their
// check (check_ms_per_employee) and of the payroll run (payroll_ms_per_employee), and their
// ratios (documents_to_payroll, check_to_payroll); the same in processor time
// (documents_cpu_ms_per_employee, check_cpu_ms_per_employee, payroll_cpu_ms_per_employee,
// documents_to_payroll_cpu, check_to_payroll_cpu). With NOMINA_BENCH_KEEP naming a folder the
// database, its certificate files and the check's output are kept there (to compare the
// documents of two builds); NOMINA_BENCH_NOMINA may name a wrapper that counts the runs'
// instructions (bench/README.md).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "bench/month.h"

namespace {

// The run's wall time; its processor time added to `cpu`.
double seconds(const std::string& db, const std::string& args, bool& ok, double& cpu) {
    const bench::Timed t = bench::timed_nomina(db, args);
    ok = t.ok && ok;
    cpu += t.cpu_seconds;
    return t.seconds;
}

// The company's certificate and the file of its password, made for the run beside the
// database.
bool certificate(const std::string& db, std::string& p12, std::string& secret) {
    p12 = db + ".p12";
    secret = db + ".clave";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + db +
                             ".key -out " + db + ".crt -days 2 -subj '/CN=Demo/C=CO' 2>/dev/null " +
                             "&& openssl pkcs12 -export -inkey " + db + ".key -in " + db +
                             ".crt -out " + p12 + " -passout pass:bench-clave 2>/dev/null";
    if (std::system(make.c_str()) != 0) return false;
    std::ofstream(secret) << "bench-clave\n";
    return ::chmod(secret.c_str(), 0600) == 0;
}

void remove_certificate(const std::string& db) {
    for (const char* suffix : {".p12", ".clave", ".key", ".crt", ".pin"})
        std::remove((db + suffix).c_str());
}

void ElectronicDocuments(benchmark::State& state) {
    const long employees = state.range(0);
    if (employees > 1000 && std::getenv("NOMINA_BENCH_LARGE") == nullptr) {
        state.SkipWithError("NOMINA_BENCH_LARGE no está: la corrida de 16.000 empleados se omite");
        return;
    }
    const std::string db = bench::db_path("electronic", employees);
    std::string p12, secret;
    if (!bench::make_company(state, db, employees,
                             {bench::stage::kFirstFortnight, bench::stage::kCloseFirst,
                              bench::stage::kSecondFortnight, bench::stage::kCloseSecond,
                              "import conceptos-nomina-electronica " +
                                  std::string(NOMINA_SOURCE_DIR) + "/docs/import/NELC.csv"}))
        return;
    if (!certificate(db, p12, secret)) {
        state.SkipWithError("no se pudo hacer el certificado de la corrida");
        return;
    }
    // The software's PIN in a file its owner alone reads.
    const std::string pin = db + ".pin";
    std::ofstream(pin) << "75315\n";
    ::chmod(pin.c_str(), 0600);
    const std::vector<std::string> settings = {
        "param NomElec:RangoHasta --valor 99999999",
        "param NomElec:SoftwareId --valor 56f2ae4e-9812-4fad-9255-08fcfcd5ccb0",
        "param NomElec:ArchivoPin --valor " + pin,
        "param NomElec:Departamento --valor 11",
        "param NomElec:Municipio --valor 11001",
        "param NomElec:Direccion --valor Calle",
        "param NomElec:Certificado --valor " + p12,
        "param NomElec:ClaveCertificado --valor " + secret};
    if (!bench::run_stages(state, db, settings)) return;
    double payroll = 0, documents = 0, checked = 0, payroll_cpu = 0, documents_cpu = 0,
           checked_cpu = 0;
    bool ok = true;
    for (auto _ : state) {
        // The first fortnight is closed: the payroll run is timed on the month reopened.
        state.PauseTiming();
        ok = bench::nomina(db,
                           "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 "
                           "--mes 12 --periodo 1 --reabrir") &&
             ok;
        state.ResumeTiming();
        payroll += seconds(db, bench::stage::kFirstFortnight, ok, payroll_cpu);
        ok = bench::nomina(db, bench::stage::kCloseFirst) &&
             bench::nomina(db, "sql --escribir \"DELETE FROM NEL\"") && ok;
        const double d =
            seconds(db, "electronic-payroll make --anio 2026 --mes 12", ok, documents_cpu);
        documents += d;
        state.SetIterationTime(d);
        state.PauseTiming();
        checked += seconds(db, "electronic-payroll check --anio 2026 --mes 12", ok, checked_cpu);
        state.ResumeTiming();
    }
    if (!ok) state.SkipWithError("una corrida falló");
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    state.counters["documents_ms_per_employee"] = documents * 1000 / n;
    state.counters["payroll_ms_per_employee"] = payroll * 1000 / n;
    state.counters["documents_to_payroll"] = payroll > 0 ? documents / payroll : 0;
    state.counters["check_ms_per_employee"] = checked * 1000 / n;
    state.counters["check_to_payroll"] = payroll > 0 ? checked / payroll : 0;
    // Processor time, which the load of the machine moves less than the wall's.
    state.counters["documents_cpu_ms_per_employee"] = documents_cpu * 1000 / n;
    state.counters["payroll_cpu_ms_per_employee"] = payroll_cpu * 1000 / n;
    state.counters["documents_to_payroll_cpu"] = payroll_cpu > 0 ? documents_cpu / payroll_cpu : 0;
    state.counters["check_cpu_ms_per_employee"] = checked_cpu * 1000 / n;
    state.counters["check_to_payroll_cpu"] = payroll_cpu > 0 ? checked_cpu / payroll_cpu : 0;
    const std::string name = "electronic-" + std::to_string(employees);
    for (const char* suffix : {"", ".p12", ".clave", ".pin", ".out"})
        bench::keep_copy(db + suffix, name + suffix);
    bench::remove_db(db);
    remove_certificate(db);
}

}  // namespace

BENCHMARK(ElectronicDocuments)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(16000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
