#include "runtime/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "runtime/text.h"

namespace rt {

namespace {

std::mutex g_trace_mutex;
std::string g_trace_path;
int g_trace_fd = -1;  // open for appending, or -1

void close_trace_file() {
    if (g_trace_fd >= 0) ::close(g_trace_fd);
    g_trace_fd = -1;
}

// The open file, opened on first use and again when the file was removed meanwhile (a
// person or another process may delete or empty it between runs); -1 when it cannot be
// opened now.
int trace_file() {
    if (g_trace_fd >= 0) {
        struct stat st {};
        if (::fstat(g_trace_fd, &st) == 0 && st.st_nlink > 0) return g_trace_fd;
        close_trace_file();
    }
    if (g_trace_path.empty()) return -1;
    g_trace_fd = ::open(g_trace_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return g_trace_fd;
}

}  // namespace

void set_trace_path(std::string path) {
    std::lock_guard lock(g_trace_mutex);
    close_trace_file();
    g_trace_path = std::move(path);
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
    return clip(line);
}

void append_trace_line(std::string_view text) {
    std::string line = trace_line_text(text);
    line += '\n';
    std::lock_guard lock(g_trace_mutex);
    const int fd = trace_file();
    if (fd < 0) return;  // a trace line that cannot be written is lost, never a failure
    // One write per line: with O_APPEND the line lands whole at the end of the file, also
    // when another process appends to the same file.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void empty_trace_file() {
    std::lock_guard lock(g_trace_mutex);
    const int fd = trace_file();
    if (fd < 0) return;
    // A file that cannot be emptied keeps its lines; the next ones are still appended.
    const int rc = ::ftruncate(fd, 0);
    (void)rc;
}

}  // namespace rt
