// Opening a file with its associated program, and the shell's error messages.
#include "common/open_file.h"

#include <string>

#include "runtime/desktop.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace BRAM {

namespace {

// The shell's words for its error codes (a code not listed has none).
std::string shell_message(long code) {
    switch (code) {
        case 0:
            return "Out of memory or file is corrupt when running program";
        case 2:
            return "File not found";
        case 3:
            return "Path not found";
        case 5:
            return "Sharing violation";
        case 6:
            return "Data segment error";
        case 8:
            return "Not enough memory to run program";
        case 10:
            return "Incorrect Windows version";
        case 11:
            return "Invalid program file.  Non Windows or corrupt .exe file";
        case 12:
            return "Not a Windows program";
        case 13:
            return "MS-DOS 4.0 program";
        case 14:
            return "Unknown program type";
        case 15:
            return "Can not run a real mode program";
        case 16:
            return "This program is already running and can only have one instance running";
        case 19:
            return "This is a compressed program file";
        case 20:
            return "One or more run time libraries are missing or corrupt";
        case 21:
            return "This program requires 32bit extension for Windows";
        case 31:
            return "No program associated with this file";
        default:
            return {};
    }
}

}  // namespace

void O_ABRIRARCHIVO(std::int32_t window, std::string_view file) {
    (void)window;  // the owner of the box: the caller's window
    const std::string name = rt::clip(file);
    // At most 255 characters reach the shell, never a character cut in two.
    const long code = rt::open_with_associated_program_code(rt::fit_at_most(name, 255));
    if (code > 32) return;
    const std::string message = shell_message(code);
    if (message.empty()) return;
    rt::notice(message + "\r\n" + name, "", rt::Icon::None);
}

}  // namespace BRAM
