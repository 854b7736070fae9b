// Runs a batch of a test program's tests in as few processes as it can, and writes each
// test's result to a file of its own, which a small CTest test per case reads back: CTest
// still counts and names every case, but the program (and the sanitizers with it) starts
// once per batch instead of once per case.
//   nomina_test_batch RESULTS SECONDS PROGRAM [ARGS...] -- TEST...
// RESULTS is the batch's folder: for the k-th TEST (from 1) it gets k.out (what the test
// printed) and k.pass when it passed or skipped. SECONDS limits each test. NOMINA_TEST_SKIP
// holds test patterns (joined by ':') that the batch leaves out; with NOMINA_TEST_ONLY_ENGINE=1
// (the server pass) it runs only the tests of NOMINA_TEST_ENGINE's patterns (the label engine).
//
// A test that fails in the batch runs again alone, in a process of its own: its verdict is
// that run's, as when every test had its own process, and its output shows both runs. A
// test the program ends in (a crash, a sanitizer's report, its time limit) fails, and the
// rest of the batch runs in a new process. When the program fails after its tests have
// passed (the leak check at exit), each of them runs alone to find which leaks.
//
// RESULTS also gets "cost": the batch's wall seconds and the processor seconds (user and
// system) of the processes it ran and of everything they ran and waited for, and each test's
// wall milliseconds as the program printed them: scripts/test-costs adds them up.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/test_patterns.h"

namespace {

constexpr std::string_view kRun = "[ RUN      ] ";
constexpr std::string_view kOk = "[       OK ] ";
constexpr std::string_view kFailed = "[  FAILED  ] ";
constexpr std::string_view kSkipped = "[  SKIPPED ] ";

struct Batch {
    std::string results;
    int seconds = 300;
    std::vector<std::string> command;  // the program and its own arguments
    std::vector<std::string> tests;
    std::string skip;
    std::map<std::string, std::size_t> index;  // a test's name to its place in `tests`
};

// What one process of the program did.
struct Run {
    int status = 0;           // its exit status, or 128 + the signal that ended it
    bool timed_out = false;   // killed for a test that ran past its limit
    std::string preamble;     // what it printed before its first test
    std::string tail;         // what it printed after its last test ended
    long current = -1;        // the test it ended in, -1 when none was running
    std::string current_out;  // what that test printed
    std::vector<std::size_t> passed;
    std::vector<std::size_t> failed;
    std::map<std::size_t, std::string> outputs;  // each finished test's lines
};

bool starts_with(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// The test's name on a result line: what follows the marker up to a space (the time).
std::string name_after(std::string_view line, std::string_view marker) {
    std::string_view rest = line.substr(marker.size());
    const std::size_t space = rest.find(' ');
    return std::string(rest.substr(0, space));
}

void take_line(const Batch& b, Run& r, const std::string& line) {
    const std::string_view l = line;
    if (starts_with(l, kRun)) {
        const auto it = b.index.find(name_after(l, kRun));
        if (it != b.index.end()) {
            r.current = static_cast<long>(it->second);
            r.current_out = line + "\n";
            r.tail.clear();
            return;
        }
    }
    if (r.current >= 0) {
        r.current_out += line + "\n";
        const auto cur = static_cast<std::size_t>(r.current);
        const bool ok = starts_with(l, kOk) || starts_with(l, kSkipped);
        const bool failed = starts_with(l, kFailed);
        const std::string_view marker = ok ? (starts_with(l, kOk) ? kOk : kSkipped) : kFailed;
        if ((ok || failed) && name_after(l, marker) == b.tests[cur]) {
            (ok ? r.passed : r.failed).push_back(cur);
            r.outputs[cur] = std::move(r.current_out);
            r.current_out.clear();
            r.current = -1;
        }
        return;
    }
    (r.passed.empty() && r.failed.empty() ? r.preamble : r.tail) += line + "\n";
}

// Runs the program over `which` (places in b.tests) in one process, reading its output as
// it comes: each test has b.seconds from its start.
Run run_once(const Batch& b, const std::vector<std::size_t>& which) {
    Run r;
    std::string filter = "--gtest_filter=";
    for (std::size_t i = 0; i < which.size(); ++i) {
        if (i) filter += ':';
        filter += b.tests[which[i]];
    }
    if (!b.skip.empty()) filter += "-" + b.skip;
    std::vector<std::string> args = b.command;
    args.push_back(filter);
    args.push_back("--gtest_also_run_disabled_tests");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        r.status = 127;
        r.preamble = std::string("pipe: ") + std::strerror(errno) + "\n";
        return r;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        r.status = 127;
        r.preamble = std::string("fork: ") + std::strerror(errno) + "\n";
        return r;
    }
    setpgid(pid, pid);

    using clock = std::chrono::steady_clock;
    auto started = clock::now();
    long watched = -1;
    std::string partial;
    char buf[65536];
    bool exited = false;
    int wstatus = 0;
    auto quiet_since = clock::now();
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 200);
        if (ready > 0) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            quiet_since = clock::now();
            partial.append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = partial.find('\n')) != std::string::npos) {
                take_line(b, r, partial.substr(0, nl));
                partial.erase(0, nl + 1);
            }
        }
        if (r.current != watched) {
            watched = r.current;
            started = clock::now();
        }
        if (!exited && waitpid(pid, &wstatus, WNOHANG) == pid) exited = true;
        // Something the program started may hold the pipe open after it ended.
        if (exited && clock::now() - quiet_since > std::chrono::seconds(2)) break;
        if (!exited && r.current >= 0 && clock::now() - started > std::chrono::seconds(b.seconds)) {
            r.timed_out = true;
            kill(-pid, SIGKILL);
        }
    }
    close(fds[0]);
    if (!partial.empty()) take_line(b, r, partial);
    if (!exited) waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return r;
}

std::string result_file(const Batch& b, std::size_t i, const char* ext) {
    return b.results + "/" + std::to_string(i + 1) + ext;
}

void write_result(const Batch& b, std::size_t i, bool pass, const std::string& out) {
    std::ofstream(result_file(b, i, ".out"), std::ios::binary) << out;
    std::error_code ec;
    if (pass)
        std::ofstream(result_file(b, i, ".pass")) << "";
    else
        std::filesystem::remove(result_file(b, i, ".pass"), ec);
}

std::string read_result(const Batch& b, std::size_t i) {
    std::ifstream in(result_file(b, i, ".out"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ending(const Run& r) {
    if (r.timed_out) return "the test ran past its limit and its program was ended";
    if (r.status > 128) return "the program ended on signal " + std::to_string(r.status - 128);
    return "the program ended with status " + std::to_string(r.status);
}

// Runs one test alone, as if it had its own process; what it printed, and whether it passed
// (its program's status counts: a leak found at exit fails it).
bool run_alone(const Batch& b, std::size_t i, std::string& out) {
    const Run r = run_once(b, {i});
    const auto it = r.outputs.find(i);
    if (it != r.outputs.end()) out += it->second;
    if (r.current >= 0) out += r.current_out + "-- " + ending(r) + " during this test\n";
    out += r.tail;
    if (r.status != 0 && r.current < 0) out += "-- " + ending(r) + "\n";
    if (it == r.outputs.end() && r.current < 0) out += r.preamble;
    return r.status == 0 && !r.passed.empty();
}

// The test's milliseconds on its result line ("[       OK ] Suite.Test (123 ms)"), -1 when
// the output has none.
long test_milliseconds(const std::string& out) {
    for (std::string_view marker : {kOk, kFailed, kSkipped}) {
        const std::size_t at = out.rfind(marker);
        if (at == std::string::npos) continue;
        const std::size_t open = out.find(" (", at);
        if (open == std::string::npos) continue;
        return std::atol(out.c_str() + open + 2);
    }
    return -1;
}

// What the batch cost: "wall W", "processor USER SYSTEM", then one line per test with its
// milliseconds and name.
void write_cost(const Batch& b, std::chrono::steady_clock::time_point started) {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    std::ofstream out(b.results + "/cost");
    out << "wall " << wall.count() << "\n"
        << "processor " << seconds(u.ru_utime) << " " << seconds(u.ru_stime) << "\n";
    for (std::size_t k = 0; k < b.tests.size(); ++k)
        out << "test " << test_milliseconds(read_result(b, k)) << " " << b.tests[k] << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Batch b;
    int i = 1;
    if (argc < 5) {
        std::cerr << "usage: nomina_test_batch RESULTS SECONDS PROGRAM [ARGS...] -- TEST...\n";
        return 2;
    }
    b.results = argv[i++];
    b.seconds = std::atoi(argv[i++]);
    if (b.seconds <= 0) b.seconds = 300;
    for (; i < argc && std::string_view(argv[i]) != "--"; ++i) b.command.emplace_back(argv[i]);
    for (++i; i < argc; ++i) {
        b.index[argv[i]] = b.tests.size();
        b.tests.emplace_back(argv[i]);
    }
    if (const char* skip = std::getenv("NOMINA_TEST_SKIP")) b.skip = skip;
    if (b.command.empty()) return 2;
    std::error_code ec;
    std::filesystem::remove_all(b.results, ec);
    std::filesystem::create_directories(b.results, ec);
    if (ec) {
        std::cerr << b.results << ": " << ec.message() << "\n";
        return 1;
    }

    const auto batch_started = std::chrono::steady_clock::now();
    std::vector<bool> done(b.tests.size(), false);
    // The server pass: a batch that holds tests labelled engine and others runs the first
    // alone (CTest leaves out the others' own tests by their label); those left out have no
    // result, as those NOMINA_TEST_SKIP leaves out.
    const char* only_engine = std::getenv("NOMINA_TEST_ONLY_ENGINE");
    if (only_engine && std::string_view(only_engine) == "1") {
        const char* engine = std::getenv("NOMINA_TEST_ENGINE");
        const char* never = std::getenv("NOMINA_TEST_NO_ENGINE");
        for (std::size_t k = 0; k < b.tests.size(); ++k) {
            if (!engine || !testkit::marked_by(engine, b.tests[k]) ||
                (never && testkit::marked_by(never, b.tests[k])))
                done[k] = true;
        }
    }
    bool unexplained = false;
    for (;;) {
        std::vector<std::size_t> pending;
        for (std::size_t k = 0; k < b.tests.size(); ++k)
            if (!done[k]) pending.push_back(k);
        if (pending.empty()) break;
        const Run r = run_once(b, pending);
        for (std::size_t k : r.passed) {
            done[k] = true;
            write_result(b, k, true, r.outputs.at(k));
        }
        for (std::size_t k : r.failed) {
            done[k] = true;
            std::string out =
                r.outputs.at(k) + "-- failed after other tests in one process; alone:\n";
            const bool pass = run_alone(b, k, out);
            if (pass) out += "-- alone it passes: the verdict of a test is its own process's\n";
            write_result(b, k, pass, out);
        }
        if (r.current >= 0) {
            const auto k = static_cast<std::size_t>(r.current);
            done[k] = true;
            write_result(b, k, false, r.current_out + "-- " + ending(r) + " during this test\n");
        } else if (r.status != 0 && !(r.status == 1 && !r.failed.empty())) {
            // The program failed outside its tests (a test's failure alone gives status 1):
            // at its start (nothing ran), or at its exit (the leak check), which one of the
            // tests that passed caused.
            if (r.passed.empty() && r.failed.empty()) {
                for (std::size_t k : pending) {
                    done[k] = true;
                    write_result(b, k, false,
                                 r.preamble + "-- " + ending(r) + " before its tests ran\n");
                }
            }
            bool found = false;
            for (std::size_t k : r.passed) {
                std::string out;
                if (!run_alone(b, k, out)) {
                    found = true;
                    write_result(b, k, false,
                                 out + "-- the batch's program failed after its tests:\n" + r.tail);
                }
            }
            if (!found && !(r.passed.empty() && r.failed.empty())) {
                unexplained = true;
                std::cout << r.tail << "-- " << ending(r)
                          << " after its tests, and none of them fails alone\n";
            }
        }
        // Tests that the filter left out (NOMINA_TEST_SKIP) have no result: CTest leaves them
        // out by the same patterns.
        if (r.passed.empty() && r.failed.empty() && r.current < 0) break;
    }
    std::size_t passed = 0;
    for (std::size_t k = 0; k < b.tests.size(); ++k)
        if (std::filesystem::exists(result_file(b, k, ".pass"))) ++passed;
    write_cost(b, batch_started);
    std::cout << passed << " of " << b.tests.size() << " tests passed in the batch\n";
    return unexplained ? 1 : 0;
}
