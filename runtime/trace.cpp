#include "runtime/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

#include "runtime/errors.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"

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

std::string repeats_line() {
    return "  (la línea anterior se repitió " + std::to_string(g_repeats) +
           (g_repeats == 1 ? " vez más)\n" : " veces más)\n");
}

int open_for_appending(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
}

void close_trace_file() {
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
    return g_trace_fd;
}

}  // namespace

void set_trace_path(std::string path) {
    std::lock_guard lock(g_trace_mutex);
    close_trace_file();
    g_trace_path = std::move(path);
    g_last_line.clear();
}

const std::string& trace_path() {
    return g_trace_path;
}

std::string trace_line_text(std::string_view text) {
    // The trailing blanks go first: the text is mostly a padded field, and the line would be
    // clipped of them anyway.
    std::string line(first_chars(clip_view(text), kTraceLineWidth));
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line.resize(clip_view(line).size());
    return line;
}

namespace {

// Writes the line (its line end included) with the trace's lock held. A trace line that
// cannot be written is lost, never a failure of the caller; the host says how many were.
void write_line(const std::string& line) {
    const int fd = trace_file();
    if (fd < 0) {
        ++g_lost_lines;
        return;
    }
    // One write per line: with O_APPEND the line lands whole at the end of the file, also
    // when another process appends to the same file.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ++g_lost_lines;
            return;
        }
        done += static_cast<std::size_t>(n);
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
    if (g_repeats == 0 || g_trace_path.empty()) return;
    const std::string line = repeats_line();
    g_repeats = 0;
    g_last_line.clear();
    write_line(line);
}

void append_trace_line(std::string_view text) {
    std::string line = trace_line_text(text);
    if (line.find('=') != std::string::npos || line.find("://") != std::string::npos)
        line = mask_passwords(line);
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
    const int fd = trace_file(true);
    if (fd < 0) return 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    return static_cast<long>(st.st_size);
}

void empty_trace_file() {
    std::lock_guard lock(g_trace_mutex);
    const int fd = trace_file(true);
    if (fd < 0) return;
    // A file that cannot be emptied keeps its lines; the next ones are still appended.
    const int rc = ::ftruncate(fd, 0);
    (void)rc;
}

}  // namespace rt
