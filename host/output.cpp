#include "host/output.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <streambuf>

#include "common/money.h"
#include "common/params.h"
#include "host/engine_words.h"
#include "host/help.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace host {

void Output::error(std::string_view message) {
    // The standard error writes it to the trace too (route_standard_error).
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

void Output::last_line(long failures, const std::string& trace, long lost_trace_lines,
                       bool refused) {
    text() << "Fallas reportadas: " << failures << " (traza: " << trace;
    if (lost_trace_lines > 0) text() << "; líneas de traza perdidas: " << lost_trace_lines;
    text() << ")\n";
    // A run kept out by another one's lock did nothing: its last line says so.
    if (refused)
        text() << "Ejecución rechazada: otra ejecución en curso tiene lo que esta necesita; no se "
                  "hizo nada (vuelva a intentarlo cuando termine)\n";
    if (value_) out_ << *value_ << "\n";
}

namespace {

// A message as the terminal shows it: the control characters a file's cell may carry (NUL, a
// carriage return that writes over the line, an escape that starts a terminal's command, DEL
// and the C1 controls) written as \xHH or \uHHHH; tabs as they are.
std::string controls_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char buf[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else if (c == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned char>(text[++i]));
            out += buf;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The program's standard error a line at a time: the engine's English words in Spanish, and
// each "nomina: " line, a failure or a refusal, written to the trace too, marked as an error,
// with the engine's own words where the Spanish leaves them out.
class OfficeErrorBuffer : public std::streambuf {
  public:
    explicit OfficeErrorBuffer(std::streambuf* target) : target_(target) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        std::lock_guard lock(mutex_);
        take(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard lock(mutex_);
        take(s, static_cast<std::size_t>(n));
        return n;
    }
    // A flushed line without its end (a question waiting for its answer) goes out as it is.
    int sync() override {
        std::lock_guard lock(mutex_);
        if (!line_.empty()) {
            const std::string shown = controls_escaped(line_);
            target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
        }
        line_.clear();
        return target_->pubsync();
    }

  private:
    void take(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (s[i] != '\n') {
                line_.push_back(s[i]);
                continue;
            }
            OfficeWords words = office_words(line_);
            words.text = controls_escaped(words.text);
            line_.clear();
            const std::string out = words.text + "\n";
            target_->sputn(out.data(), static_cast<std::streamsize>(out.size()));
            constexpr std::string_view kHead = "nomina: ";
            if (words.text.rfind(kHead, 0) != 0) continue;
            std::string traced = "error: " + words.text.substr(kHead.size());
            if (!words.engine.empty()) traced += " [" + words.engine + "]";
            rt::append_trace_line(rt::mask_passwords(traced));
        }
    }

    std::streambuf* target_;
    std::string line_;
    std::mutex mutex_;
};

}  // namespace

void route_standard_error() {
    // Never freed: the standard error is flushed at the program's very end.
    static OfficeErrorBuffer* const buffer = new OfficeErrorBuffer(std::cerr.rdbuf());
    if (std::cerr.rdbuf() == buffer) return;
    std::cerr.flush();
    std::cerr.rdbuf(buffer);
    // A line is passed on whole, when it ends or when it is flushed.
    std::cerr.unsetf(std::ios::unitbuf);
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

std::string percent(double fraction) {
    return amounts::percent(fraction);
}

std::vector<std::string> trace_lines_after(long from) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(rt::trace_path().c_str(), "rb");
    if (!f) return lines;
    if (from > 0 && std::fseek(f, from, SEEK_SET) != 0) {
        std::fclose(f);
        return lines;
    }
    std::string line;
    char block[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        const char* p = block;
        const char* const end = block + n;
        while (p < end) {
            const char* nl =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* const stop = nl ? nl : end;
            for (const char* c = p; c < stop; ++c) {
                if (*c != '\r') line += *c;
            }
            if (!nl) break;
            lines.push_back(rt::clip(line));
            line.clear();
            p = nl + 1;
        }
    }
    if (!line.empty()) lines.push_back(rt::clip(line));
    std::fclose(f);
    return lines;
}

}  // namespace host
