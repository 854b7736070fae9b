// The desk's pages: plain HTML made from a window's controls, the sign-in, the menu, and
// the small script that keeps a window's page up to date without reloading it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class Window;
}

namespace desk {

// What each field the person can type into showed (its control's name, its text, its
// picture), in the window's order of controls: the order the person goes through them.
struct Shown {
    std::string name, text, picture;
    std::string label = {};  // what the window calls the field, for a refusal of what is typed
};
using Screens = std::vector<Shown>;

// The window's caption, controls and status bar as an HTML fragment; `screens` gets what
// each field the person can type into showed. The process parameters a window lists are
// shown, folded, to an administrator only.
std::string window_html(rt::Window& w, Screens& screens, bool administrator = false);

// A question (its buttons) or a dialog (a text and its buttons) the window waits on.
struct Asking {
    bool dialog = false;
    std::string caption, text, placeholder;
    std::vector<std::pair<std::string, std::string>> buttons;  // the answer's word, its text
};

// A message shown under the window, coloured by its kind: "informacion", "advertencia"
// or "error" (as the icon of the message box it stands for).
struct Notice {
    std::string text, kind = "informacion";
    int window = 0;  // the window it speaks of, gone once that window closes; 0: the run's
    // The notice as the system wrote it, when the office's words left its machinery out
    // (a parameter's key): the administrator's, folded under it.
    std::string technical = {};
};

// What a window's page shows.
struct WindowView {
    std::string id, title, token, html;
    std::vector<Notice> messages;
    std::vector<std::string> result;
    // The files its process wrote for the session: each one's name and address.
    std::vector<std::pair<std::string, std::string>> downloads;
    // The user's other open windows (one another window started among them): id, title.
    std::vector<std::pair<std::string, std::string>> others;
    std::vector<long> progress;
    std::optional<Asking> asking;
    bool finished = false, waiting = false, completed = false;
    bool administrator = false;  // its user holds the administrator's role
    bool not_done = false;       // its process said it did not run (refused) and none ran
    bool failed = false;         // its process ran to its end counting failures
    bool unchanged = false;      // closed by its own button with nothing done
    bool cancelling = false;     // its cancel pressed while its process runs, not yet taken
    long version = 0;
};
std::string window_page(const WindowView& v);
// The same as JSON, for the page's script: version, html, finished, waiting, progress, and
// whether a cancel waits for its run.
std::string state_json(const WindowView& v);

struct MenuItem {
    std::string id, title;
    bool period = false;
    std::string menu;   // its heading
    bool form = false;  // a command's form (/orden/ID) rather than a window
};
// The menu: the items under their headings in the desk's order; with none, the role that
// would give some (`role`, when known); the user's open windows.
std::string menu_page(const std::string& user, const std::string& token,
                      const std::vector<MenuItem>& items, const std::string& year,
                      const std::string& month, const std::string& role = {},
                      const std::vector<std::pair<std::string, std::string>>& open = {});
std::string sign_in_page(const std::string& message);
// A whole page of the desk (its heading with the company's name) around a body.
std::string page_shell(const std::string& title, const std::string& body);
// A page of one message, with a link back (the menu unless another place is given).
std::string message_page(const std::string& title, const std::string& text,
                         const std::string& back = "/",
                         const std::string& back_text = "Volver al menú");

struct StaticFile {
    std::string content, type;
};
// The desk's own style and script by name; null for any other name.
const StaticFile* static_file(const std::string& name);

// Text made safe for HTML.
std::string escape(const std::string& text);
// A caption with its accelerator ("&Expandir"): made safe, the letter underlined, "&&" one
// "&"; `key` gets the letter (lower case) when there is one.
std::string accelerated(const std::string& text, std::string* key = nullptr);

// The company's name every page carries in its heading.
void set_company_name(std::string name);

}  // namespace desk
