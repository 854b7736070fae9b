#include "host/output.h"

#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace host {

void Output::error(std::string_view message) {
    err_ << "nomina: " << message << "\n";
}

int Output::failure(std::string_view message) {
    error(message);
    rt::count_failure();
    return 1;
}

void Output::document(const nlohmann::json& doc) {
    out_ << doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

void Output::document(const nlohmann::ordered_json& doc) {
    out_ << doc.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void Output::last_line(long failures, const std::string& trace, long lost_trace_lines) {
    text() << "Fallas reportadas: " << failures << " (traza: " << trace;
    if (lost_trace_lines > 0) text() << "; líneas de traza perdidas: " << lost_trace_lines;
    text() << ")\n";
    if (value_) out_ << *value_ << "\n";
}

Progress::Progress(std::ostream& out) : out_(out), tty_(isatty(fileno(stdout)) != 0) {}

void Progress::show(long done, const std::string& line) {
    if (done == shown_) return;
    shown_ = done;
    if (!tty_) {
        out_ << line << "\n";
        return;
    }
    // A shorter line is padded over what the longer one before it left on the terminal.
    std::string padded = line;
    if (rt::char_count(padded) < width_)
        padded += std::string(width_ - rt::char_count(padded), ' ');
    width_ = rt::char_count(line);
    out_ << "\r" << padded << std::flush;
    open_line_ = true;
}

void Progress::finish() {
    if (open_line_) out_ << "\n";
    open_line_ = false;
}

double cents(double amount) {
    return rt::round_to(amount, 0.01);
}

}  // namespace host
