// The trace file: a text file of lines, one per record. A record is the 1500-character
// text of the trace table: longer text is cut, and the line ends where the text does (its
// trailing blanks are the record's padding and are not written). A line break inside the
// text becomes a blank, so that a record is always one line. The file is opened once and
// kept open for appending, never through a symbolic link (another user could point it at
// a file of the person running); appending never fails the caller: a line that cannot be
// written is lost, and counted. A file removed meanwhile is made again within a tenth of a
// second (at once for its size and its emptying).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

constexpr std::size_t kTraceLineWidth = 1500;

// Where the trace file lives (process-wide); empty sends lines nowhere. Closes the file
// open until then.
void set_trace_path(std::string path);
const std::string& trace_path();
void append_trace_line(std::string_view text);
// How many lines the calling thread has asked to append since it began, written or not
// (collapsed, caught by a hook, no file): work that asked none said nothing.
std::uint64_t trace_lines_asked();
// The debug lines of routines that many runs share (a structure code looked up for each
// posting line, ...): the run that calls them turns them on for its thread while the object
// lives, when its own debug switch is on; otherwise they are not written.
class SharedDebugLines {
  public:
    explicit SharedDebugLines(bool on);
    ~SharedDebugLines();
    SharedDebugLines(const SharedDebugLines&) = delete;
    SharedDebugLines& operator=(const SharedDebugLines&) = delete;

  private:
    bool before_;
};
bool shared_debug_lines();
// When on, a line the same as the one this process wrote just before it is not written
// again (the host's runs: a step that reports the same thing twice in a row).
void set_trace_repeats_collapsed(bool on);
// The mark a notice's trace line begins with: none by default; the host's runs set
// "aviso: ", so that a notice does not read as a failure.
void set_notice_mark(std::string mark);
std::string notice_mark();
// Writes how many more times the last line came, when it came again since it was written.
void flush_trace_repeats();
// Lines that could not be written since the process began (a full disk, a file-size limit).
long lost_trace_lines();
// Opens the trace file at `path` for appending (created when missing), as the lines will
// be, and closes it: false, with `why`, when it could not be written.
bool check_trace_file(const std::string& path, std::string& why);
// The text with the password of any database connection string in it masked
// ("postgresql://nom:...@srv/db", "password=...", ODBC's "PWD=...;" and "Password=...;",
// any case), for messages, trace lines and printed or JSON lines: the one function that
// does it.
std::string mask_passwords(std::string_view text);
// Empties the trace file (interactive process windows do it at their start).
void empty_trace_file();
// The trace file's size in bytes (0 when there is none).
long trace_file_size();
// The line written for a record's text (without its line end).
std::string trace_line_text(std::string_view text);

}  // namespace rt
