// The registry of the desk's windows against the code that opens them: every menu item's
// code opens the window it names, every "opened by" of the registry is a window whose code
// (through the free functions it calls) makes that class, and every window class of the
// sources is reached from a menu through such openings.
#include "desk/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "desk/desk.h"
#include "window_openings.h"

namespace {

using openings::Sources;

// The sources the desk's windows are made from: not their tests, the build or the
// benchmarks. The host's commands are among them: the desk runs them from their forms, and
// a window one of them opens is the desk's as any other.
const std::set<std::string> kNotTheDesks = {"tests", ".git", "bench", "testkit"};

struct Openings {
    Sources src;
    std::set<int> windows;  // every class made from rt::Window
    explicit Openings(const std::filesystem::path& root)
        : src(root, kNotTheDesks), windows(src.derived_from("Window")) {}

    // The windows a window's code opens, its bases' code included.
    std::set<int> opened_by(int window) const {
        std::set<int> own = src.bases_of(window);
        own.insert(window);
        return src.opened(own, windows, own);
    }
    std::set<int> opened_by_name(const std::string& name) const {
        std::set<int> out;
        for (int w : src.classes_named(name))
            if (windows.count(w))
                for (int o : opened_by(w)) out.insert(o);
        return out;
    }
    std::string names(const std::set<int>& nodes) const {
        std::string out;
        for (int n : nodes) out += (out.empty() ? "" : ", ") + src.nodes()[n].name;
        return out.empty() ? "ninguna" : out;
    }
    bool named(const std::set<int>& nodes, const std::string& name) const {
        for (int n : nodes)
            if (src.nodes()[n].name == name) return true;
        return false;
    }
};

const Openings& sources() {
    static const Openings o(NOMINA_SOURCE_DIR);
    return o;
}

// The command an "opened by" names as "orden NAME", or empty.
std::string command_of(const std::string& opened_by) {
    return opened_by.rfind("orden ", 0) == 0 ? opened_by.substr(6) : std::string();
}

// The windows the code of a command of the host opens: its file of host/commands/ (or its
// room there), through the functions it calls.
std::set<int> opened_by_command(const Openings& o, const std::string& command) {
    std::string file = command;
    for (char& ch : file)
        if (ch == '-') ch = '_';
    const std::string alone = "host/commands/" + file + ".cpp",
                      room = "host/commands/" + file + "/";
    std::set<int> start;
    for (std::size_t n = 0; n < o.src.nodes().size(); ++n) {
        const std::string& f = o.src.nodes()[n].file;
        if (f == alone || f.rfind(room, 0) == 0) start.insert(static_cast<int>(n));
    }
    return o.src.opened(start, o.windows, {});
}

// Each menu item as desk/entries.cpp writes it: its address's word, the window it names and
// the windows its code opens.
struct MenuCode {
    std::string id, window_class;
    std::set<int> opens;
};
std::vector<MenuCode> menu_code(const Openings& o) {
    std::vector<MenuCode> out;
    const std::string file = "desk/entries.cpp";
    const int entries = o.src.function_in(file, "entries");
    if (entries < 0) return out;
    const auto& tk = o.src.nodes()[entries].tokens;
    auto is = [&](std::size_t i, const char* text) {
        return i < tk.size() && tk[i].kind != openings::Token::Text && tk[i].text == text;
    };
    std::size_t i = 0;
    while (i + 2 < tk.size() && !(is(i, "=") && is(i + 1, "{"))) ++i;
    // The table's rows, each between its braces.
    int depth = 1;
    std::vector<openings::Token> row;
    for (i += 2; i < tk.size(); ++i) {
        if (is(i, "{") && ++depth == 2) {
            row.clear();
            continue;
        }
        if (is(i, "}") && depth-- == 2) {
            MenuCode m;
            for (const auto& t : row) {
                if (t.kind != openings::Token::Text) continue;
                if (m.id.empty()) m.id = t.text;
                m.window_class = t.text;
            }
            std::set<int> start;
            const auto refs = o.src.references(row, file, "desk::");
            for (int r : refs.named) {
                if (!o.windows.count(r)) {
                    start.insert(r);
                } else if (refs.made.count(r)) {
                    m.opens.insert(r);
                }
            }
            for (int w : o.src.opened(start, o.windows, {})) m.opens.insert(w);
            out.push_back(m);
            continue;
        }
        if (depth == 0) break;
        if (depth >= 2) row.push_back(tk[i]);
    }
    return out;
}

TEST(DeskRegistry, EveryMenuItemsCodeOpensTheWindowItNames) {
    const Openings& o = sources();
    ASSERT_GT(o.windows.size(), 80u) << "the sources' windows were not found";
    const auto code = menu_code(o);
    std::set<std::string> ids;
    for (const desk::Entry& e : desk::entries()) {
        ids.insert(e.id);
        EXPECT_FALSE(e.window_class.empty()) << e.id << ": the menu item names no window";
        EXPECT_FALSE(e.menu.empty()) << e.id << ": the menu item is under no heading";
    }
    std::set<std::string> read;
    for (const MenuCode& m : code) {
        read.insert(m.id);
        EXPECT_TRUE(o.named(m.opens, m.window_class))
            << m.id << " names " << m.window_class << " but its code opens " << o.names(m.opens);
    }
    EXPECT_EQ(read, ids) << "the menu items of desk/entries.cpp were not all read";
}

TEST(DeskRegistry, EveryOpenedByIsAWindowWhoseCodeOpensIt) {
    const Openings& o = sources();
    for (const desk::Reached& r : desk::reached_windows()) {
        bool known = false;
        for (int c : o.src.classes_named(r.window_class)) known |= o.windows.count(c) > 0;
        EXPECT_TRUE(known) << r.window_class << " is no window class";
        if (r.opened_by == "base") {
            EXPECT_FALSE(o.src.derived_from(r.window_class).empty())
                << r.window_class << " is said to be a base, but no window is made from it";
            continue;
        }
        const std::string command = command_of(r.opened_by);
        const std::set<int> opens =
            command.empty() ? o.opened_by_name(r.opened_by) : opened_by_command(o, command);
        EXPECT_TRUE(o.named(opens, r.window_class))
            << r.window_class << " is said to be opened by " << r.opened_by << ", whose code opens "
            << o.names(opens);
    }
}

// Reached: a window a menu item's code opens, one that a reached window opens as the
// registry says and its code does, and a base of a reached window.
std::set<int> reached_from_menus(const Openings& o) {
    std::set<int> reached;
    for (const MenuCode& m : menu_code(o))
        for (int w : m.opens)
            if (o.src.nodes()[w].name == m.window_class) reached.insert(w);
    for (bool grew = true; grew;) {
        grew = false;
        for (const desk::Reached& r : desk::reached_windows()) {
            for (int c : o.src.classes_named(r.window_class)) {
                if (!o.windows.count(c) || reached.count(c)) continue;
                bool yes = false;
                if (r.opened_by == "base") {
                    for (int d : o.src.derived_from(r.window_class)) yes |= reached.count(d) > 0;
                } else if (const std::string command = command_of(r.opened_by); !command.empty()) {
                    // A command the desk runs from its form: reached from the menu itself.
                    yes = opened_by_command(o, command).count(c) > 0;
                } else {
                    for (int by : o.src.classes_named(r.opened_by))
                        yes |= reached.count(by) && o.opened_by(by).count(c);
                }
                if (yes) grew = reached.insert(c).second || grew;
            }
        }
    }
    return reached;
}

TEST(DeskRegistry, EveryWindowClassIsReachedFromAMenu) {
    const Openings& o = sources();
    const std::set<int> reached = reached_from_menus(o);
    for (int w : o.windows) {
        if (reached.count(w)) continue;
        std::set<int> openers;
        for (int by : o.windows)
            if (by != w && o.opened_by(by).count(w)) openers.insert(by);
        ADD_FAILURE() << o.src.nodes()[w].name << " (" << o.src.nodes()[w].file
                      << ") is reached by no menu item and no window; the windows whose code "
                      << "opens it: " << o.names(openers)
                      << ": name the one a menu reaches in desk/registry.cpp, or open it";
    }
    std::printf("Clases de ventana alcanzadas: %zu de %zu\n", reached.size(), o.windows.size());
}

// The host's commands drive windows headless: each such window is made from one the desk
// reaches, so that what a command does through a window the office does in the desk too.
TEST(DeskRegistry, TheHostsWindowsAreDeskWindowsDrivenHeadless) {
    const Openings& o = sources();
    std::set<std::string> reached;
    for (int w : reached_from_menus(o)) reached.insert(o.src.nodes()[w].name);
    const Sources with_host(NOMINA_SOURCE_DIR, {"tests", ".git", "bench", "testkit"});
    std::size_t count = 0;
    for (int w : with_host.derived_from("Window")) {
        const auto& n = with_host.nodes()[w];
        if (n.file.rfind("host/", 0) != 0) continue;
        ++count;
        std::string desk_base;
        for (int b : with_host.bases_of(w)) {
            const auto& base = with_host.nodes()[b];
            if (base.file.rfind("host/", 0) != 0 && base.name != "Window" &&
                reached.count(base.name))
                desk_base = base.name;
        }
        EXPECT_FALSE(desk_base.empty())
            << n.name << " (" << n.file << ") is a window of the host alone: no window the desk "
            << "reaches is its base";
    }
    EXPECT_GT(count, 0u) << "the host's windows were not found";
}

// The reading of the sources on small ones of its own: what counts as a window's code opening
// another, so that a claim the code does not bear out fails and a true one holds.
TEST(WindowOpenings, WhatAWindowsCodeOpensAndWhatItOnlyNames) {
    const std::string window = "namespace rt { struct Window { virtual ~Window(); }; }\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"a local of the window's own method",
         {{"a.cpp",
           "struct Child : rt::Window {};\n"
           "struct Opener : rt::Window { void TakeAccepted() { Child w; w.Run(); } };\n"}},
         true},
        {"through a free function of another file, called qualified",
         {{"a.h", "namespace LIB { void CHILD(); }\n"},
          {"a.cpp",
           "namespace {\nstruct Child : rt::Window {};\n}\n"
           "namespace LIB {\nvoid CHILD() { Child w; w.Run(); }\n}\n"},
          {"b.cpp", "struct Opener : rt::Window { void press() { LIB::CHILD(); } };\n"}},
         true},
        {"through a function handed to a thread",
         {{"a.cpp",
           "namespace LIB {\nstruct Child : rt::Window {};\n"
           "void CHILD(int) { auto w = std::make_unique<Child>(); w->Run(); }\n}\n"},
          {"b.cpp",
           "namespace LIB {\nstruct Opener : rt::Window {\n"
           "  void press() { START(CHILD, 25000); }\n};\n}\n"}},
         true},
        {"in a member defined outside its class, in another file",
         {{"o.h", "struct Opener : rt::Window { void press(); };\n"},
          {"o.cpp",
           "namespace { struct Child : rt::Window {}; }\n"
           "void Opener::press() { Child{}.Run(); }\n"}},
         true},
        {"by the code of the window's base",
         {{"a.cpp",
           "struct Child : rt::Window {};\n"
           "struct Base : rt::Window { void press() { Child w; } };\n"
           "struct Opener : Base {};\n"}},
         true},
        {"through a helper object the window holds by reference",
         {{"a.cpp",
           "struct Child : rt::Window {};\n"
           "struct Menu { void choose() { Child w; } };\n"
           "struct Opener : rt::Window { Menu& m; void press() { m.choose(); } };\n"}},
         true},
        {"named only in a comment and a text",
         {{"a.cpp",
           "struct Child : rt::Window {};\n"
           "struct Opener : rt::Window {\n"
           "  // Child w;\n  const char* k = \"Child w;\";\n  /* Child */\n};\n"}},
         false},
        {"held by reference only: the window that made it opened it",
         {{"a.cpp",
           "struct Child : rt::Window {};\n"
           "struct Opener : rt::Window { Child& parent; Child* other; };\n"}},
         false},
        {"a function of the same name with internal linkage in another file",
         {{"a.cpp",
           "struct Child : rt::Window {};\n"
           "namespace { void open_it() { Child w; } }\n"},
          {"b.cpp",
           "namespace { void open_it() {} }\n"
           "struct Opener : rt::Window { void press() { open_it(); } };\n"}},
         false},
        {"a function of another namespace called unqualified",
         {{"a.cpp",
           "namespace OTHER {\nstruct Child : rt::Window {};\n"
           "void open_it() { Child w; }\n}\n"},
          {"b.cpp",
           "namespace MINE {\n"
           "struct Opener : rt::Window { void press() { open_it(); } };\n}\n"}},
         false},
        {"a window made from another is not opened by it",
         {{"a.cpp",
           "struct Opener : rt::Window {};\n"
           "struct Child : Opener { Child() : Opener() {} };\n"}},
         false},
        {"the opener is opened by the child, not the other way round",
         {{"a.cpp",
           "struct Opener : rt::Window {};\n"
           "struct Child : rt::Window { void press() { Opener w; } };\n"}},
         false},
    };
    const auto root = std::filesystem::temp_directory_path() / "ventanas-abiertas";
    for (const Case& c : cases) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::ofstream(root / "window.h") << window;
        for (const auto& [name, text] : c.files) std::ofstream(root / name) << text;
        const Sources src(root, {});
        const std::set<int> windows = src.derived_from("Window");
        std::set<int> opened;
        for (int w : src.classes_named("Opener")) {
            std::set<int> own = src.bases_of(w);
            own.insert(w);
            for (int x : src.opened(own, windows, own)) opened.insert(x);
        }
        bool child = false;
        for (int x : opened) child |= src.nodes()[x].name == "Child";
        EXPECT_EQ(child, c.opens) << c.what;
    }
    std::filesystem::remove_all(root);
}

TEST(DeskRegistry, MenuItemsHaveOneAddressEachAndAKnownHeading) {
    std::set<std::string> ids;
    const auto& order = desk::menu_order();
    for (const desk::Entry& e : desk::entries()) {
        EXPECT_TRUE(ids.insert(e.id).second) << e.id << " twice";
        EXPECT_NE(std::find(order.begin(), order.end(), e.menu), order.end()) << e.id;
        EXPECT_TRUE(std::regex_match(e.id, std::regex("[a-z0-9-]+"))) << e.id;
    }
}

}  // namespace
