// What every `nomina` command prints the same way: the progress, the summary, its errors,
// the JSON document of --json and the last line with the count of failures.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"

namespace host {

class Output {
  public:
    Output(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // With a JSON document the standard output carries the document alone; the progress,
    // the summary and the last line go to the standard error.
    void set_json(bool on) { json_ = on; }
    bool json() const { return json_; }

    // Progress lines, the summary and the text results.
    std::ostream& text() { return json_ ? err_ : out_; }
    // The results themselves: the JSON document, or the text a script reads.
    std::ostream& results() { return out_; }
    std::ostream& err() { return err_; }

    // "nomina: <message>" on the standard error (in the trace too, route_standard_error).
    void error(std::string_view message);
    // The error, counted as a failure of the run: 1, the status of a counted failure.
    int failure(std::string_view message);

    // The document, one member a line, text that is not UTF-8 replaced rather than refused.
    void document(const nlohmann::json& doc);
    void document(const nlohmann::ordered_json& doc);

    // A value a reading command prints after the last line, so that a script can take it.
    void set_value(std::string value) { value_ = std::move(value); }
    // "Fallas reportadas: N (traza: FILE)", with the trace lines lost when any were, and for
    // a run refused by another's lock the line that says so; then the value read when there
    // is one.
    void last_line(long failures, const std::string& trace, long lost_trace_lines = 0,
                   bool refused = false);

  private:
    std::ostream& out_;
    std::ostream& err_;
    bool json_ = false;
    std::optional<std::string> value_;
};

// A rate given as a fraction of one, as an office writes it: 0.16 "16 %", 0.00522 "0,522 %"
// (at most three decimals, none when it is whole).
std::string percent(double fraction);

// The lines a step wrote to the trace file: those after the file's first `from` bytes (the
// size rt::trace_file_size() gave as the step began), each clipped, the carriage returns
// dropped. The lines before them are never read, however long the trace has grown.
std::vector<std::string> trace_lines_after(long from);

// From now on the program's standard error passes each line through office_words() (the
// engine's English words in Spanish), and writes each "nomina: " line to the trace too, as
// "error: ...", with the engine's own words where they help.
void route_standard_error();

// How many of how many are done, on one line that updates on a terminal (the standard
// output is one), as plain lines otherwise.
class Progress {
  public:
    explicit Progress(std::ostream& out);
    // Shows the line of `done` things done, unless that count was the last shown (none is
    // shown for none done).
    void show(long done, const std::string& line);
    // Whether show(done, ...) would show a line: a caller asked for every step builds the
    // line only then.
    bool would_show(long done) const { return done != shown_; }
    // Ends the line that updates, so that what follows starts on its own.
    void finish();

  private:
    std::ostream& out_;
    bool tty_;
    long shown_ = 0;
    std::size_t width_ = 0;
    bool open_line_ = false;
};

// Amounts as people read them (common/money.h), by the names the commands use.
using amounts::cents;
using amounts::count;
using amounts::money;
using amounts::number_format;
using amounts::NumberFormat;
using amounts::set_number_format;

}  // namespace host
