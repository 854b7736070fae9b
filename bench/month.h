// The generated company of the benchmarks and the month's stages run on it as the office
// runs them, each `nomina` command its own process: the company made with N employees and
// brought to a stage of December 2026 outside the timing, then each stage timed (wall and
// processor seconds, peak memory of its process) and given per employee against the first
// fortnight's payroll of the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_files.h"

namespace bench {

// The commands of December 2026's stages, in the order the office runs them.
namespace stage {
inline const std::string kFirstFortnight = "payroll --ano 2026 --mes 12 --periodo 1";
inline const std::string kCloseFirst =
    "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1";
inline const std::string kSecondFortnight = "payroll --ano 2026 --mes 12 --periodo 2";
inline const std::string kCloseSecond =
    "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 2";
inline const std::string kPost = "post --ano-contable 2026 --mes-contable 12";
inline const std::string kProvisions = "post provisions --ano-contable 2026 --mes-contable 12";
inline const std::string kNativeExport =
    "export --ano-contable 2026 --mes-contable 12 --politica NATIV --lote-contable NOM202612";
inline const std::string kSelfAssessment = "self-assessment --ano 2026 --mes 12";
inline const std::string kIntegratedReturn = "integrated-return --ano 2026 --mes 12";
inline const std::string kContributions =
    "post contributions --ano-contable 2026 --mes-contable 12";
inline const std::string kPilaPosting =
    "post pila --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 --comprobante AUT "
    "--comprobante-parafiscales PAR";

// The month up to its second fortnight computed, the first closed before it, with the
// right the payroll's posting asks for.
inline std::vector<std::string> to_second_fortnight() {
    return {"rights --grant demla:WicContMLQ", kFirstFortnight, kCloseFirst, kSecondFortnight};
}
}  // namespace stage

// One command run as its own process: its wall and processor seconds and its peak resident
// memory (MiB), measured on that process alone.
struct Timed {
    bool ok = false;
    double seconds = 0;
    double cpu_seconds = 0;
    double peak_mib = 0;
    std::string why;  // the command and the end of what it printed, when it failed
};

// Where a month runs: the `--db` value `nomina` takes, and the path its printed output and
// trace file go beside (the file's own path; on a server, a file of the benchmark's).
struct Place {
    std::string db;
    std::string files;
    bool server = false;
};

inline Place on_file(const std::string& db) {
    return {db, db, false};
}

// A database of a server (a libpq connection string) whose output and trace go beside
// `files`.
inline Place on_server(const std::string& conninfo, const std::string& files) {
    return {conninfo, files, true};
}

// A text as one word of the shell.
inline std::string shell_word(const std::string& s) {
    std::string out = "'";
    for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

#ifdef NOMINA_BIN
// The `nomina` program the stages run: the build's own, or NOMINA_BENCH_NOMINA's (a copy
// of a build kept apart, so that a long run measures one program while the build changes).
inline std::string nomina_program() {
    const char* other = std::getenv("NOMINA_BENCH_NOMINA");
    return other && *other ? std::string(other) : std::string(NOMINA_BIN);
}

// The command line of `nomina` on `place` with `args`, its output to `out`.
inline std::string nomina_command(const Place& place, const std::string& args,
                                  const std::string& out) {
    std::string command = shell_word(nomina_program()) + " --db ";
    if (place.server) {
        command += shell_word(place.db) + " --archivo-traza " + place.files + ".trace.txt";
    } else {
        command += place.db;
    }
    return command + " " + args + " >" + out + " 2>&1";
}

inline Timed timed_nomina(const Place& place, const std::string& args) {
    Timed t;
    const std::string out = place.files + ".out";
    const std::string command = "exec " + nomina_command(place, args, out);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        t.why = "no se pudo iniciar nomina " + args;
        return t;
    }
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage u{};
    while (::wait4(child, &status, 0, &u) < 0) {
    }
    t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto s = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6;
    };
    t.cpu_seconds = s(u.ru_utime) + s(u.ru_stime);
    t.peak_mib = static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!t.ok)
        t.why = "nomina " + args + " (estado " + std::to_string(status) + "): " + printed_tail(out);
    return t;
}

inline Timed timed_nomina(const std::string& db, const std::string& args) {
    return timed_nomina(on_file(db), args);
}

// `stages` run in order on the company at `place` outside the timing; false with `why` when
// one failed (the files beside it are then removed, and a database file with them).
inline bool run_stages(const Place& place, const std::vector<std::string>& stages,
                       std::string& why) {
    for (const std::string& s : stages) {
        const std::string out = place.files + ".out";
        if (std::system(nomina_command(place, s, out).c_str()) != 0) {
            why = "nomina " + s + ": " + printed_tail(out);
            remove_db(place.files);
            return false;
        }
    }
    return true;
}

inline bool run_stages(const std::string& db, const std::vector<std::string>& stages,
                       std::string& why) {
    return run_stages(on_file(db), stages, why);
}

// The generated company of `employees` at `place` (a file made afresh; a server's database
// is to hold no company yet), then `stages` run in order outside the timing; false with
// `why` when one failed (the files are then removed).
inline bool make_company(const Place& place, long employees, const std::vector<std::string>& stages,
                         std::string& why) {
    remove_db(place.files);
    std::vector<std::string> all{"demo --employees " + std::to_string(employees)};
    all.insert(all.end(), stages.begin(), stages.end());
    return run_stages(place, all, why);
}

inline bool make_company(const std::string& db, long employees,
                         const std::vector<std::string>& stages, std::string& why) {
    return make_company(on_file(db), employees, stages, why);
}

// As run_stages and make_company, the benchmark skipped with the reason when one fails.
inline bool run_stages(benchmark::State& state, const std::string& db,
                       const std::vector<std::string>& stages) {
    std::string why;
    if (run_stages(db, stages, why)) return true;
    state.SkipWithError(("no se pudo preparar el mes: " + why).c_str());
    return false;
}

inline bool make_company(benchmark::State& state, const Place& place, long employees,
                         const std::vector<std::string>& stages) {
    std::string why;
    if (make_company(place, employees, stages, why)) return true;
    state.SkipWithError(("no se pudo preparar el mes: " + why).c_str());
    return false;
}

inline bool make_company(benchmark::State& state, const std::string& db, long employees,
                         const std::vector<std::string>& stages) {
    return make_company(state, on_file(db), employees, stages);
}
#endif

// The counters of a stage timed over the run's iterations: milliseconds per employee (wall
// and processor), the ratio to the first fortnight's (wall and processor), peak memory.
struct StageTotals {
    double seconds = 0, cpu_seconds = 0, peak_mib = 0;
    void add(const Timed& t) {
        seconds += t.seconds;
        cpu_seconds += t.cpu_seconds;
        if (t.peak_mib > peak_mib) peak_mib = t.peak_mib;
    }
};

inline void stage_counters(benchmark::State& state, const std::string& name,
                           const StageTotals& stage, const StageTotals& first_fortnight,
                           long employees) {
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(employees);
    if (n <= 0) return;
    state.counters[name + "_ms_per_employee"] = stage.seconds * 1000 / n;
    state.counters[name + "_cpu_ms_per_employee"] = stage.cpu_seconds * 1000 / n;
    state.counters[name + "_to_first_fortnight"] =
        first_fortnight.seconds > 0 ? stage.seconds / first_fortnight.seconds : 0;
    state.counters[name + "_cpu_to_first_fortnight"] =
        first_fortnight.cpu_seconds > 0 ? stage.cpu_seconds / first_fortnight.cpu_seconds : 0;
    state.counters[name + "_peak_mib"] = stage.peak_mib;
}

}  // namespace bench
