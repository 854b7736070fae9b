// The benchmarks' own databases: a file per process and size under /tmp (or NOMINA_BENCH_DIR),
// removed with the files the program leaves beside it, and the `nomina` program run on one of them.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// Under NOMINA_BENCH_DIR when it names a folder (a large month's database where there is room),
// else /tmp.
inline std::string db_path(const char* name, long employees) {
    const char* dir = std::getenv("NOMINA_BENCH_DIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/nomina-" +
           std::string(name) + "-bench-" + std::to_string(::getpid()) + "-" +
           std::to_string(employees) + ".db";
}

// The processor time (user and system) of this process, or of its ended children: on a
// loaded machine a ratio of processor times says more than one of wall-clock times.
inline double cpu_seconds(bool children = false) {
    rusage u{};
    ::getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

// With NOMINA_BENCH_KEEP naming a folder, the benchmark copies what it wrote there under
// `name` before removing it (to compare the files of two builds byte for byte).
inline void keep_copy(const std::string& path, const std::string& name) {
    const char* folder = std::getenv("NOMINA_BENCH_KEEP");
    if (folder == nullptr || *folder == '\0') return;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return;
    if (std::FILE* out = std::fopen((std::string(folder) + "/" + name).c_str(), "wb")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
        std::fclose(out);
    }
    std::fclose(in);
}

inline void remove_db(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", ".trace.txt", "-bloqueo", ".csv", ".out"}) {
        std::remove((path + suffix).c_str());
    }
}

#ifdef NOMINA_BIN
// Runs one command of the program on the database; on a failure `why` (when given) names the
// command, its status and the end of what it printed.
// The last 600 bytes a command printed to the file `out`, to say why it failed.
inline std::string printed_tail(const std::string& out) {
    std::string printed;
    if (std::FILE* f = std::fopen(out.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) printed.append(buffer, n);
        std::fclose(f);
    }
    if (printed.size() > 600) printed = printed.substr(printed.size() - 600);
    return printed;
}

inline bool nomina(const std::string& db, const std::string& args, std::string* why = nullptr) {
    const std::string out = db + ".out";
    const std::string command =
        std::string(NOMINA_BIN) + " --db " + db + " " + args + " >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    if (status == 0) return true;
    if (why)
        *why = "nomina " + args + " (estado " + std::to_string(status) + "): " + printed_tail(out);
    return false;
}
#endif

}  // namespace bench
