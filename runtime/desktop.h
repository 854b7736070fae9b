// Stand-ins for desktop services: the clipboard, one pass of the event loop, opening a
// file with its associated program. They record what was asked, for tests and for the
// host to print. Safe to use from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

void set_clipboard(std::string_view text);
std::string clipboard();

// One pass of the event loop (counted): the UI lock is let go for a moment, and the
// thread's innermost window takes the events posted to it and a pressed Cancel.
void yield_events();
long event_passes();

// Opening a file with its associated program: recorded, never executed.
void open_with_associated_program(std::string_view path);
std::vector<std::string> opened_files();
// The same, with the shell's answer: above 32 the file was opened; 32 or less the shell's
// error code. Recorded like the above; the answer is the one set for tests, else success
// for a file that exists and 2 (file not found) for one that does not.
long open_with_associated_program_code(std::string_view path);
void set_shell_answer(long code);
// Empties the clipboard and the list of opened files and sets the event passes to zero.
void reset_desktop_records();

}  // namespace rt
