/*
 * Keeps desktop requests as process-wide records: clipboard text and opened paths share one mutex,
 * while the pass count and preset shell answer are separate atomics. Readers get copies made under
 * the lock, so no reference to shared state escapes.
 */
#include "runtime/desktop.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "runtime/window.h"

namespace rt {

namespace {

struct DesktopRecords {
    std::mutex mutex;
    std::string clipboard;
    std::vector<std::string> opened;
};

DesktopRecords& records() {
    // Never destroyed: a thread still running at exit may touch the clipboard.
    static auto* r = new DesktopRecords;
    return *r;
}

std::atomic<long> passes{0};
std::atomic<long> shell_answer{0};

}  // namespace

void set_clipboard(std::string_view text) {
    auto& r = records();
    std::lock_guard lock(r.mutex);
    r.clipboard.assign(text);
}

std::string clipboard() {
    auto& r = records();
    std::lock_guard lock(r.mutex);
    return r.clipboard;
}

void yield_events() {
    passes.fetch_add(1, std::memory_order_relaxed);
    window_event_pass();
}

long event_passes() {
    return passes.load(std::memory_order_relaxed);
}

void open_with_associated_program(std::string_view path) {
    auto& r = records();
    std::lock_guard lock(r.mutex);
    r.opened.emplace_back(path);
}

long open_with_associated_program_code(std::string_view path) {
    open_with_associated_program(path);
    const long answer = shell_answer.load(std::memory_order_relaxed);
    // Zero means no preset, so 0 itself cannot be forced as an answer; a preset of 5 is returned
    // whether or not the file exists.
    if (answer != 0) return answer;
    // As the shell answers: a file that is not there is not found.
    std::error_code ec;
    // With ec passed, a failed lookup gives false instead of throwing, and so answers 2.
    return std::filesystem::exists(std::string(path), ec) ? 42 : 2;
}

void set_shell_answer(long code) {
    shell_answer.store(code, std::memory_order_relaxed);
}

std::vector<std::string> opened_files() {
    auto& r = records();
    std::lock_guard lock(r.mutex);
    return r.opened;
}

void reset_desktop_records() {
    auto& r = records();
    std::lock_guard lock(r.mutex);
    r.clipboard.clear();
    r.opened.clear();
    // The mutex does not cover these atomics: a yield_events running alongside may leave the count
    // at 1.
    passes.store(0, std::memory_order_relaxed);
    shell_answer.store(0, std::memory_order_relaxed);
}

}  // namespace rt
