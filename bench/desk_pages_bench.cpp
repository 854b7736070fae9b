// The desk against the command line on the demo company made with 100 and 4,000 employees
// (bench/desk_pages_bench --benchmark_filter=/4000/ for one size): the page of the
// employees' browse as the desk serves it (the window opened from the menu, its page read
// and the window closed) against `nomina export EMP` writing the same employees; and the
// form of that export run from the desk (posted, its run's page read until it ends) against
// the same command run directly. The desk is `nomina desk` on loopback, as an office runs it.
//
// Counters: milliseconds per page or run (desk_ms, cli_ms) and their ratio (desk_to_cli).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_files.h"

extern char** environ;

namespace {

// `nomina desk` in the background on the database, its address read from its first line.
struct DeskProcess {
    pid_t pid = -1;
    int port = 0;
    bool start(const std::string& db) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::vector<std::string> argv = {NOMINA_BIN, "desk",  "--db", db,      "--port",
                                         "0",        "--ano", "2026", "--mes", "12"};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (rc != 0) return false;
        FILE* out = fdopen(fds[0], "r");
        char line[512];
        if (out && fgets(line, sizeof line, out)) {
            const std::string l = line;
            const auto p = l.find("127.0.0.1:");
            if (p != std::string::npos) port = std::atoi(l.c_str() + p + 10);
        }
        return port > 0;
    }
    ~DeskProcess() {
        if (pid > 0) {
            kill(pid, SIGINT);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct Prepared {
    std::string db, cookie, token;
    bool ok = false;
};

// The demo of that size with a desk user whose roles browse the employees and export.
bool prepare(long employees, const std::string& db, std::string& why) {
    bench::remove_db(db);
    for (const std::string& stage : {"demo --employees " + std::to_string(employees),
                                     std::string("rights --user bench --rol nomina"),
                                     std::string("rights --user bench --rol contabilidad")}) {
        if (!bench::nomina(db, stage, &why)) return false;
    }
    const std::string user = "echo clave-de-bench | " + std::string(NOMINA_BIN) + " --db " + db +
                             " desk-user --user bench >/dev/null 2>&1";
    if (std::system(user.c_str()) != 0) {
        why = "desk-user";
        return false;
    }
    return true;
}

bool sign_in(httplib::Client& c, Prepared& p) {
    auto r = c.Post("/entrar", httplib::Params{{"usuario", "bench"}, {"clave", "clave-de-bench"}});
    if (!r || r->status != 303) return false;
    const std::string set = r->get_header_value("Set-Cookie");
    p.cookie = set.substr(0, set.find(';'));
    auto menu = c.Get("/", {{"Cookie", p.cookie}});
    if (!menu) return false;
    const auto at = menu->body.find("name=\"token\" value=\"");
    if (at == std::string::npos) return false;
    p.token = menu->body.substr(at + 20, 64);
    return true;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A desk step: what the desk does for one iteration, through the signed-in client; false
// (with the state's error set) ends the iterations.
using DeskStep = std::function<bool(benchmark::State&, httplib::Client&, const Prepared&)>;

// The frame both benchmarks share: the company made, the desk started and signed in to, then
// each iteration times the desk's step and the same work from the command line
// (`nomina export EMP`), with their ratio as counters.
void desk_against_command_line(benchmark::State& state, const char* name, const DeskStep& step) {
    const long employees = state.range(0);
    Prepared p;
    p.db = bench::db_path(name, employees);
    std::string why;
    if (!prepare(employees, p.db, why)) {
        state.SkipWithError(("no se pudo preparar la compañía: " + why).c_str());
        bench::remove_db(p.db);
        return;
    }
    double desk = 0, cli = 0;
    {
        DeskProcess server;
        if (!server.start(p.db)) {
            state.SkipWithError("el escritorio no arrancó");
            bench::remove_db(p.db);
            return;
        }
        httplib::Client c("127.0.0.1", server.port);
        c.set_read_timeout(60, 0);
        if (!sign_in(c, p)) {
            state.SkipWithError("no se pudo entrar al escritorio");
            bench::remove_db(p.db);
            return;
        }
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            if (!step(state, c, p)) break;
            desk += seconds_since(start);
            start = std::chrono::steady_clock::now();
            if (!bench::nomina(p.db, "export EMP " + p.db + ".csv", &why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            cli += seconds_since(start);
        }
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["desk_ms"] = desk * 1000 / n;
        state.counters["cli_ms"] = cli * 1000 / n;
        state.counters["desk_to_cli"] = cli > 0 ? desk / cli : 0;
    }
    bench::remove_db(p.db);
}

// The employees' browse opened, shown and closed.
void DeskBrowse(benchmark::State& state) {
    desk_against_command_line(state, "desk-browse",
                              [](benchmark::State& st, httplib::Client& c, const Prepared& p) {
                                  auto opened = c.Post("/abrir/empleados", {{"Cookie", p.cookie}},
                                                       httplib::Params{{"token", p.token}});
                                  if (!opened || opened->status != 303) {
                                      st.SkipWithError("la consulta no abrió");
                                      return false;
                                  }
                                  const std::string page = opened->get_header_value("Location");
                                  auto shown = c.Get(page.c_str(), {{"Cookie", p.cookie}});
                                  if (!shown || shown->body.find("E0") == std::string::npos) {
                                      st.SkipWithError("la página no mostró los empleados");
                                      return false;
                                  }
                                  c.Post(page.c_str(), {{"Cookie", p.cookie}},
                                         httplib::Params{{"token", p.token}, {"cerrar", "1"}});
                                  return true;
                              });
}
BENCHMARK(DeskBrowse)->Arg(20)->Arg(100)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The export's form posted and followed to its end.
void DeskCommandForm(benchmark::State& state) {
    desk_against_command_line(
        state, "desk-form", [](benchmark::State& st, httplib::Client& c, const Prepared& p) {
            auto posted =
                c.Post("/orden/orden-export", {{"Cookie", p.cookie}},
                       httplib::Params{
                           {"token", p.token}, {"o:TIPO", "EMP"}, {"o:ARCHIVO", "empleados.csv"}});
            if (!posted || posted->status != 303) {
                st.SkipWithError("la orden no arrancó");
                return false;
            }
            const std::string page = posted->get_header_value("Location");
            bool done = false;
            while (!done) {
                auto r = c.Get(page.c_str(), {{"Cookie", p.cookie}});
                if (!r) break;
                done = r->body.find("id=\"fin\"") != std::string::npos;
                if (done && r->body.find("(estado 0)") == std::string::npos)
                    st.SkipWithError("la orden falló");
                if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return true;
        });
}
BENCHMARK(DeskCommandForm)
    ->Arg(20)
    ->Arg(100)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
