#include "runtime/errors.h"

#include <atomic>

namespace rt {

namespace {
thread_local ErrorState t_error;
std::atomic<long> g_failures{0};
}  // namespace

const ErrorState& error_state() {
    return t_error;
}
int error_code() {
    return t_error.code;
}
const std::string& error_text() {
    return t_error.text;
}
const std::string& driver_message() {
    return t_error.driver_message;
}

void set_error(int code, std::string_view driver_message) {
    set_error(code, error_text_for(code), driver_message);
}

void set_error(int code, std::string_view text, std::string_view driver_message) {
    t_error.code = code;
    t_error.text = text.empty() && code != 0 ? error_text_for(code) : std::string(text);
    t_error.driver_message = std::string(driver_message);
}

void clear_error() {
    t_error.code = 0;
    t_error.text.clear();
    t_error.driver_message.clear();
}

std::string error_text_for(int code) {
    switch (code) {
        case kNoError:
            return {};
        case kFileNotFound:
            return "File Not Found";
        case kAccessDenied:
            return "Access Denied";
        case kNoRecordAvailable:
            return "Record Not Available";
        case kRecordNotFound:
            return "No Record Found";
        case kFileNotOpen:
            return "File Not Open";
        case kDuplicateKey:
            return "Creates Duplicate Key";
        case kInvalidFileName:
            return "Invalid File Name";
        case kBadStatement:
            return "File Driver Error";
        case kFileSystemError:
            return "File System Error";
        default:
            return "Error " + std::to_string(code);
    }
}

long failure_count() {
    return g_failures.load();
}
void count_failure() {
    ++g_failures;
}
void reset_failure_count() {
    g_failures = 0;
}

void restore_failure_count(long count) {
    g_failures = count;
}

}  // namespace rt
