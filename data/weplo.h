// The utility library's operations the windows rely on: procedure rights (O_VERIFI), the
// security of controls (LEERSPR, LEERSCC), the help document (O_TRAERTF), the security
// editor (WEP045), mail (O_ENVIARMAIL), the calendar and destination dialogs (O_CALENDAR,
// O_GETDEV); and the frame every window of the libraries runs at Init. Rights live in DPU,
// control security in SCT and each user's group in GUS. What would open a document, an
// editor or a mail is recorded (weplo_requests), for the tests and the host to show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"

namespace rt {
class Window;
}

// True when the user may run the procedure key (upper-cased) in the application; the
// row's four flags land in WEP.A_ADI, A_MOD, A_BOR and A_VERONLY (all 0 when refused). A
// failed read refuses, with the error state set and a trace line.
bool O_VERIFI(std::string_view user, std::string_view application, std::string_view key);
// "1" when the procedure has secured controls in the application, "0" when not; blank
// with the error state set when the read failed.
std::string LEERSPR(std::string_view application, std::string_view key);
// The two characters of a control's security for the group (blank: none); blank with the
// error state set when the read failed.
std::string LEERSCC(std::string_view application, std::string_view key, std::string_view control,
                    std::string_view group);
// Opens the help document (recorded).
void O_TRAERTF(std::string_view document);
// Opens the security editor for the procedure and its securable controls (recorded).
void WEP045(std::string_view application, std::string_view key,
            const std::vector<std::string>& controls);
// Sends a mail with a file (recorded).
void O_ENVIARMAIL(std::string_view to, std::string_view subject, std::string_view file);
// The date the person picks in the calendar, starting at `initial`; `initial` when the
// dialog is cancelled.
rt::Date O_CALENDAR(rt::Date initial);
// The destination the person picks for a report ("Pantalla", "Impresora", "Archivo" ...);
// blank when the dialog is cancelled.
std::string O_GETDEV();

// What the operations above were asked, one line each ("O_TRAERTF Beno2_Aut506").
std::vector<std::string> weplo_requests();
void clear_weplo_requests();

// The user's group (GUS) into WEP.GRUPO; blank when the user has none.
void load_user_group(std::string_view user);

// Grants (or, with `grant` false, revokes) a user's right to a procedure key; the flags are
// those of a grant. False with the error state set when the write failed.
bool grant_right(std::string_view user, std::string_view application, std::string_view key,
                 bool add, bool change, bool remove, bool view_only);
bool revoke_right(std::string_view user, std::string_view application, std::string_view key);

namespace weplo {

// The frame of a window at Init: the procedure key becomes WEP.PROCESO; without the right
// (or when it cannot be read) the window does not open; the right's flags give the rights
// sum; the secured controls are hidden or disabled for the user's group; Alt+F11 opens the
// key's help document and Alt+F12 asks whether to define the procedure's security.
struct Frame {
    std::string module;   // "QIRNA", "TOSK" ...
    std::string key;      // "Beno2:Aut506"
    int rights_sum = 0;   // WEP.A_ADI + A_MOD + A_BOR + A_VERONLY
    bool change = false;  // the window runs a change request
    // Opens the frame on the window; false: the window must not open.
    bool open(rt::Window& w, std::string_view module_name, std::string_view procedure_key,
              const std::vector<std::string>& secured_controls, bool change_request = false);
};

}  // namespace weplo
