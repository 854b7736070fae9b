#include "runtime/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/hold_point.h"
#include "runtime/shared_folder.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"
#include "runtime/trace_buffer.h"
#include "runtime/trace_section.h"

namespace rt {

namespace {

std::mutex g_trace_mutex;
std::string g_trace_path;
int g_trace_fd = -1;  // open for appending, or -1
long g_lost_lines = 0;
bool g_collapse_repeats = false;
std::string g_notice_mark;
std::string g_last_line;  // the last line written, when repeats are collapsed
long g_repeats = 0;       // how many times it came again since
std::chrono::steady_clock::time_point g_last_check{};  // when the open file was last looked at

// Buffered lines (set_trace_buffered): whole lines only, written in one write at the latest
// kTraceAge after the first of them. A fixed block, so that a fatal signal's handler can
// write what it holds without taking the lock or touching the heap.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr auto kTraceAge = std::chrono::milliseconds(50);
char g_buffer[kBufferSize];
std::atomic<std::size_t> g_buffered{0};  // bytes of whole lines in g_buffer
std::atomic<bool> g_flushing{false};     // a write of the block is under way
std::atomic<int> g_signal_fd{-1};        // the open file, for the signal's handler
bool g_buffering = false;
std::chrono::steady_clock::time_point g_first_buffered{};
std::condition_variable g_flusher_wake;
std::thread g_flusher;
bool g_flusher_stop = false;

std::string repeats_line() {
    return "  (la línea anterior se repitió " + std::to_string(g_repeats) +
           (g_repeats == 1 ? " vez más)\n" : " veces más)\n");
}

int open_for_appending(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    const int fd = ::open(path.c_str(), kFlags);
    if (fd >= 0 || errno != ENOENT) return fd;
    // A new trace in a folder the office's users share is theirs to append to as well.
    const int made = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    if (made >= 0) share_with_folder_group(path);
    // Another process made it meanwhile.
    return made < 0 && errno == EEXIST ? ::open(path.c_str(), kFlags) : made;
}

void close_trace_file() {
    g_signal_fd.store(-1);
    if (g_trace_fd >= 0) ::close(g_trace_fd);
    g_trace_fd = -1;
}

// The open file, opened on first use and again when the file was removed meanwhile (a
// person or another process may delete or empty it between runs); -1 when it cannot be
// opened now.
int trace_file(bool check_now = false) {
    if (g_trace_fd >= 0) {
        // Asked at most ten times a second: a run writes hundreds of lines a second, and one
        // fstat per line cost as much as the line's write.
        const auto now = std::chrono::steady_clock::now();
        if (!check_now && now - g_last_check < std::chrono::milliseconds(100)) return g_trace_fd;
        g_last_check = now;
        struct stat st {};
        if (::fstat(g_trace_fd, &st) == 0 && st.st_nlink > 0) return g_trace_fd;
        close_trace_file();
    }
    if (g_trace_path.empty()) return -1;
    g_trace_fd = open_for_appending(g_trace_path);
    g_signal_fd.store(g_trace_fd);
    return g_trace_fd;
}

// Writes the bytes whole (O_APPEND puts them at the end of the file, also when another
// process appends to it); false when they could not all be written.
bool write_all(int fd, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the buffered lines with the trace's lock held; those that cannot be written are
// counted lost.
void flush_buffer() {
    const std::size_t size = g_buffered.load();
    if (size == 0) return;
    g_flushing.store(true);
    const int fd = trace_file();
    std::size_t done = 0;
    if (fd < 0 || !write_all(fd, g_buffer, size, done)) {
        g_lost_lines += static_cast<long>(std::count(g_buffer + done, g_buffer + size, '\n'));
    }
    g_buffered.store(0);
    g_flushing.store(false);
}

// The lines held, written at once by a fatal signal before it ends the process as it would
// have without this handler.
extern "C" void write_trace_on_signal(int sig) {
    const int fd = g_signal_fd.load();
    const std::size_t size = g_buffered.load();
    if (fd >= 0 && size > 0 && !g_flushing.load()) {
        std::size_t done = 0;
        write_all(fd, g_buffer, size, done);
        g_buffered.store(0);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void handle_fatal_signals() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction now {};
        if (::sigaction(sig, nullptr, &now) != 0) continue;
        // A handler someone else set (a sanitizer's, a server's) is left as it is.
        if ((now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler != SIG_DFL) continue;
        struct sigaction mine {};
        mine.sa_handler = write_trace_on_signal;
        sigemptyset(&mine.sa_mask);
        ::sigaction(sig, &mine, nullptr);
    }
}

// Writes the buffered lines once the first of them is kTraceAge old, also while the run
// waits on the database or computes without writing a line.
void flush_when_due() {
    std::unique_lock lock(g_trace_mutex);
    while (!g_flusher_stop) {
        if (g_buffered.load() == 0) {
            g_flusher_wake.wait(lock);
            continue;
        }
        const auto due = g_first_buffered + kTraceAge;
        if (std::chrono::steady_clock::now() >= due) {
            flush_buffer();
            continue;
        }
        g_flusher_wake.wait_until(lock, due);
    }
}

void stop_buffering() {
    std::thread flusher;
    {
        std::lock_guard lock(g_trace_mutex);
        flush_buffer();
        g_buffering = false;
        g_flusher_stop = true;
        flusher = std::move(g_flusher);
    }
    g_flusher_wake.notify_all();
    if (flusher.joinable()) flusher.join();
}

}  // namespace

void set_trace_path(std::string path) {
    std::lock_guard lock(g_trace_mutex);
    flush_buffer();
    close_trace_file();
    g_trace_path = std::move(path);
    g_last_line.clear();
}

const std::string& trace_path() {
    // Whoever asks for the file reads it whole.
    flush_trace();
    return g_trace_path;
}

void set_trace_buffered(bool on) {
    if (!on) {
        stop_buffering();
        return;
    }
    static std::once_flag once;
    std::call_once(once, [] {
        handle_fatal_signals();
        std::atexit(stop_buffering);
    });
    std::lock_guard lock(g_trace_mutex);
    if (g_buffering) return;
    g_buffering = true;
    g_flusher_stop = false;
    g_flusher = std::thread(flush_when_due);
}

void flush_trace() {
    std::lock_guard lock(g_trace_mutex);
    flush_buffer();
}

namespace {

// The line written for a record's text into `line` (without its line end): cut at the
// record's width, each line break a blank, clipped of the trailing blanks (the text is
// mostly a padded field, so those go first). True when the line may hold a password (a
// "=" or a "://" in it). Every line of a run comes through here.
bool trace_line_into(std::string_view text, std::string& line) {
    const std::string_view kept = first_chars(clip_view(text), kTraceLineWidth);
    line.assign(kept.data(), kept.size());
    // Each byte sought with memchr: a line mostly holds none of them.
    char* const begin = line.data();
    char* const end = begin + line.size();
    for (const char breaking : {'\n', '\r'}) {
        for (char* p = begin;
             (p = static_cast<char*>(std::memchr(p, breaking, static_cast<std::size_t>(end - p))));)
            *p++ = ' ';
    }
    const std::string_view made(begin, line.size());
    const bool password =
        made.find('=') != std::string_view::npos || made.find("://") != std::string_view::npos;
    line.resize(clip_view(line).size());
    return password;
}

}  // namespace

std::string trace_line_text(std::string_view text) {
    std::string line;
    trace_line_into(text, line);
    return line;
}

namespace {

// Writes the line (its line end included) with the trace's lock held, or buffers it. A
// trace line that cannot be written is lost, never a failure of the caller; the host says
// how many were.
void write_line(const std::string& line) {
    if (g_buffering) {
        if (g_buffered.load() + line.size() > kBufferSize) flush_buffer();
        if (line.size() <= kBufferSize) {
            const std::size_t at = g_buffered.load();
            std::memcpy(g_buffer + at, line.data(), line.size());
            g_buffered.store(at + line.size());
            if (at == 0) {
                // Open now, so that a fatal signal finds the file to write what is held.
                trace_file();
                g_first_buffered = std::chrono::steady_clock::now();
                g_flusher_wake.notify_one();
            }
            return;
        }
    }
    const int fd = trace_file();
    if (fd < 0) {
        ++g_lost_lines;
        return;
    }
    // One write per line: with O_APPEND the line lands whole at the end of the file, also
    // when another process appends to the same file.
    std::size_t done = 0;
    if (!write_all(fd, line.data(), line.size(), done)) {
        ++g_lost_lines;
    }
}

}  // namespace

void set_notice_mark(std::string mark) {
    std::lock_guard lock(g_trace_mutex);
    g_notice_mark = std::move(mark);
}

std::string notice_mark() {
    std::lock_guard lock(g_trace_mutex);
    return g_notice_mark;
}

void set_trace_repeats_collapsed(bool on) {
    std::lock_guard lock(g_trace_mutex);
    g_collapse_repeats = on;
    g_last_line.clear();
    g_repeats = 0;
}

void flush_trace_repeats() {
    std::lock_guard lock(g_trace_mutex);
    if (g_repeats > 0 && !g_trace_path.empty()) {
        const std::string line = repeats_line();
        g_repeats = 0;
        g_last_line.clear();
        write_line(line);
    }
    flush_buffer();
}

namespace {
thread_local std::function<bool(std::string_view)> t_before_line;
thread_local bool t_in_before_line = false;
}  // namespace

void set_before_trace_line(std::function<bool(std::string_view)> hook) {
    t_before_line = std::move(hook);
}

namespace {
thread_local std::uint64_t t_lines_asked = 0;
thread_local bool t_shared_debug = false;
}  // namespace

SharedDebugLines::SharedDebugLines(bool on) : before_(t_shared_debug) {
    t_shared_debug = on;
}

SharedDebugLines::~SharedDebugLines() {
    t_shared_debug = before_;
}

bool shared_debug_lines() {
    return t_shared_debug;
}

std::uint64_t trace_lines_asked() {
    return t_lines_asked;
}

void append_trace_line(std::string_view text) {
    ++t_lines_asked;
    // A test's hold at this line, once the line is written and the trace's lock let go.
    struct PassAfter {
        std::string_view text;
        ~PassAfter() { pass_hold_point(text); }
    } pass{text};
    if (t_before_line && !t_in_before_line) {
        // A copy: the call may end the hook it runs.
        const std::function<bool(std::string_view)> hook = t_before_line;
        struct Inside {
            Inside() { t_in_before_line = true; }
            ~Inside() { t_in_before_line = false; }
        } inside;
        if (hook(text)) return;
    }
    // The thread's line, built again for each record: its room stays.
    thread_local std::string line;
    if (trace_line_into(text, line)) line = mask_passwords(line);
    line += '\n';
    std::lock_guard lock(g_trace_mutex);
    if (g_trace_path.empty()) return;
    // The same line again right after itself says nothing new: the office reads it once,
    // and how many more times it came when another line follows.
    if (g_collapse_repeats) {
        if (line == g_last_line) {
            ++g_repeats;
            return;
        }
        g_last_line = line;
        if (g_repeats > 0) line = repeats_line() + line;
        g_repeats = 0;
    }
    write_line(line);
}

long lost_trace_lines() {
    std::lock_guard lock(g_trace_mutex);
    flush_buffer();
    return g_lost_lines;
}

bool check_trace_file(const std::string& path, std::string& why) {
    const int fd = open_for_appending(path);
    if (fd < 0) {
        why = errno == ELOOP ? std::string("es un enlace simbólico (no se sigue)")
                             : system_error_text(errno);
        return false;
    }
    ::close(fd);
    return true;
}

std::string mask_passwords(std::string_view text) {
    std::string out(text);
    // The URI form: scheme://user:password@host.
    for (std::size_t at = out.find("://"); at != std::string::npos; at = out.find("://", at + 3)) {
        const std::size_t start = at + 3;
        const std::size_t end = out.find_first_of("/ \t'\"?", start);
        const std::size_t authority_end = end == std::string::npos ? out.size() : end;
        const std::size_t arroba = out.rfind('@', authority_end);
        if (arroba == std::string::npos || arroba < start) continue;
        const std::size_t colon = out.find(':', start);
        if (colon == std::string::npos || colon > arroba) continue;
        out.replace(colon + 1, arroba - colon - 1, "...");
    }
    // The keyword forms, any case: libpq's password=secret (quoted or not), ODBC's
    // PWD=secret; and Password=secret (up to ";", or its braces), and a URI's parameter.
    auto nocase_at = [&](std::size_t at, std::string_view word) {
        if (at + word.size() > out.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(out[at + i])) != word[i]) return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < out.size(); ++at) {
        const char before = at == 0 ? ' ' : out[at - 1];
        if (!(before == ' ' || before == '\t' || before == ';' || before == '?' || before == '&' ||
              before == '"' || before == '\'' || before == '(' || at == 0))
            continue;
        std::size_t v = 0;
        if (nocase_at(at, "password")) {
            v = at + 8;
        } else if (nocase_at(at, "pwd")) {
            v = at + 3;
        } else {
            continue;
        }
        while (v < out.size() && out[v] == ' ') ++v;
        if (v >= out.size() || out[v] != '=') continue;
        ++v;
        while (v < out.size() && out[v] == ' ') ++v;
        std::size_t e = v;
        if (e < out.size() && (out[e] == '\'' || out[e] == '"')) {
            const char quote = out[e];
            ++e;
            while (e < out.size() && out[e] != quote) e += out[e] == '\\' ? 2 : 1;
            e = std::min(e + 1, out.size());
        } else if (e < out.size() && out[e] == '{') {
            const std::size_t close = out.find('}', e);
            e = close == std::string::npos ? out.size() : close + 1;
        } else {
            while (e < out.size() && out[e] != ' ' && out[e] != '&' && out[e] != '\t' &&
                   out[e] != ';')
                ++e;
        }
        if (e > v) out.replace(v, e - v, "...");
        at = v;
    }
    return out;
}

long trace_file_size() {
    std::lock_guard lock(g_trace_mutex);
    flush_buffer();
    const int fd = trace_file(true);
    if (fd < 0) return 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    return static_cast<long>(st.st_size);
}

void begin_trace_section(std::string_view process, std::string_view user) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char at[32];
    std::strftime(at, sizeof at, "%d/%m/%Y %H:%M:%S", &local);
    append_trace_line("==== " + std::string(process) + ": usuario " + std::string(user) + ", " +
                      at + " ====");
}

void empty_trace_file() {
    std::lock_guard lock(g_trace_mutex);
    flush_buffer();
    const int fd = trace_file(true);
    if (fd < 0) return;
    // A file that cannot be emptied keeps its lines; the next ones are still appended.
    const int rc = ::ftruncate(fd, 0);
    (void)rc;
}

}  // namespace rt
