#include "runtime/trace.h"

#include <cstdio>
#include <mutex>

#include "runtime/text.h"

namespace rt {

namespace {
std::mutex g_trace_mutex;
std::string g_trace_path;
}  // namespace

void set_trace_path(std::string path) {
    std::lock_guard lock(g_trace_mutex);
    g_trace_path = std::move(path);
}

const std::string& trace_path() {
    return g_trace_path;
}

void append_trace_line(std::string_view text) {
    std::string line = fit_fixed(text, kTraceLineWidth);
    line += '\n';
    std::lock_guard lock(g_trace_mutex);
    if (g_trace_path.empty()) return;
    std::FILE* f = std::fopen(g_trace_path.c_str(), "ab");
    if (!f) return;  // a trace line that cannot be written is lost, never a failure
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

void empty_trace_file() {
    std::lock_guard lock(g_trace_mutex);
    if (g_trace_path.empty()) return;
    if (std::FILE* f = std::fopen(g_trace_path.c_str(), "wb")) std::fclose(f);
}

}  // namespace rt
