// The desk's pages: plain HTML made from a window's controls, the sign-in, the menu, and
// the small script that keeps a window's page up to date without reloading it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class Window;
}

namespace desk {

// The window's caption, controls and status bar as an HTML fragment; `screens` gets what
// each field the person can type into showed.
std::string window_html(rt::Window& w, std::map<std::string, std::string>& screens);

// A question (its buttons) or a dialog (a text and its buttons) the window waits on.
struct Asking {
    bool dialog = false;
    std::string caption, text, placeholder;
    std::vector<std::pair<std::string, std::string>> buttons;  // the answer's word, its text
};

// What a window's page shows.
struct WindowView {
    std::string id, title, token, html;
    std::vector<std::string> messages, result;
    std::vector<long> progress;
    std::optional<Asking> asking;
    bool finished = false, waiting = false, completed = false;
    long version = 0;
};
std::string window_page(const WindowView& v);
// The same as JSON, for the page's script: version, html, finished, waiting, progress.
std::string state_json(const WindowView& v);

struct MenuItem {
    std::string id, title;
    bool period = false;
};
std::string menu_page(const std::string& user, const std::string& token,
                      const std::vector<MenuItem>& items, const std::string& year,
                      const std::string& month);
std::string sign_in_page(const std::string& message);
std::string message_page(const std::string& title, const std::string& text);

struct StaticFile {
    std::string content, type;
};
// The desk's own style and script by name; null for any other name.
const StaticFile* static_file(const std::string& name);

// Text made safe for HTML.
std::string escape(const std::string& text);

}  // namespace desk
