// A command that shows the lines its step wrote to the trace reads those lines alone: the
// trace an office keeps beside its database grows with every month (hundreds of megabytes
// for a large company), and a step that read it whole to count its lines took that much
// memory again.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

struct Measured {
    int status = -1;
    double peak_mib = 0;  // the process's peak resident memory
    std::string out;
};

// `nomina` with `args` as its own process (no shell between), its output to `out_file`.
Measured run_nomina(const std::vector<std::string>& args, const std::string& out_file) {
    Measured r;
    std::vector<char*> argv;
    std::string bin = NOMINA_BIN;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return r;
    if (child == 0) {
        if (std::freopen(out_file.c_str(), "w", stdout) &&
            std::freopen(out_file.c_str(), "a", stderr))
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage u{};
    while (::wait4(child, &status, 0, &u) < 0) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peak_mib = static_cast<double>(u.ru_maxrss) / 1024.0;
    r.out = testkit::read_file(out_file);
    return r;
}

// A trace of earlier runs of about `mib` megabytes, line after line as the runs write them.
void write_earlier_trace(const std::string& path, int mib) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const std::string line =
        " ---**SE CREO COMPROBANTE NOM PARA 51050601 mcn:cnsMCN 123456 MCN:VALOR 1792048 "
        "MCN:CCOSTO 1010 MCN:PRODUCTO  EMP:PRODUCTO  MLQ:PRODUCTO\n";
    const long lines = static_cast<long>(mib) * 1024 * 1024 / static_cast<long>(line.size());
    for (long i = 0; i < lines; ++i) std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

TEST(RunTrace, AStepReadsOnlyTheLinesItWrote) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN,
                                        {"demo", "payroll --anio 2026 --mes 12 --periodo 1"}))
        << testkit::read_file(db + ".out");
    struct Case {
        std::vector<std::string> args;
        const char* shown;  // what the step prints when it ran
    } cases[] = {
        {{"treasury", "split", "--empleado", "E003", "--neto", "5398835"},
         "E003  banco 07/001/2000000003 (A)  forma TRF  valor $ 3.779.185"},
        {{"treasury", "payments", "--anio", "2026", "--mes", "12", "--periodo", "1", "--traza"},
         "Registros de pago: 10"},
        {{"self-assessment", "--anio", "2026", "--mes", "12"}, "Fallas reportadas: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // The same step on a copy of the month, first with a trace of its own, then after a
        // long trace of earlier months.
        double peak[2] = {0, 0};
        for (int long_trace = 0; long_trace < 2; ++long_trace) {
            const std::string copy = dir.file("copy.db"), trace = dir.file("trace.txt");
            ASSERT_EQ(std::system(("cp " + db + " " + copy).c_str()), 0);
            std::remove(trace.c_str());
            if (long_trace) write_earlier_trace(trace, 96);
            std::vector<std::string> args{"--db", copy, "--archivo-traza", trace};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const Measured r = run_nomina(args, dir.file("out.txt"));
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
            // What the step wrote is there after the earlier lines, and none of those is
            // shown as the step's.
            EXPECT_EQ(r.out.find("SE CREO COMPROBANTE NOM PARA 51050601"), std::string::npos)
                << r.out.substr(0, 2000);
            peak[long_trace] = r.peak_mib;
        }
        // The earlier trace costs the step no memory of its size (96 MB read as lines took
        // well over that).
        EXPECT_LT(peak[1], peak[0] + 32)
            << "sin traza previa " << peak[0] << " MiB, con ella " << peak[1] << " MiB";
    }
}

}  // namespace
