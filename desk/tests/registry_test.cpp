// The registry of the desk's windows against the window classes the sources build: every
// class is opened first by a menu item or by another window the registry reaches, and the
// registry names no class that is gone.
#include "desk/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desk/desk.h"

namespace {

// Every class or struct of the sources (not their tests) made from rt::Window, directly or
// through another such class: its name, with the file that declares it.
std::map<std::string, std::string> window_classes(const std::filesystem::path& root) {
    static const std::regex declared(
        R"(\b(?:class|struct)\s+([A-Za-z0-9_]+)(?:\s+final)?\s*:\s*(?:public\s+)?((?:[A-Za-z0-9_]+::)*[A-Za-z0-9_]+))");
    std::multimap<std::string, std::pair<std::string, std::string>> derived;  // base: class, file
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto& e = *it;
        const std::string leaf = e.path().filename().string();
        // The tests' own windows, the build and the benchmarks are not the system's; nor
        // the windows a command of the host drives headless, never shown by the desk.
        if (e.is_directory() && (leaf == "tests" || leaf.rfind("build", 0) == 0 || leaf == ".git" ||
                                 leaf == "bench" || leaf == "testkit" || leaf == "host")) {
            it.disable_recursion_pending();
            continue;
        }
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), declared), end; m != end; ++m) {
            std::string base = (*m)[2];
            if (const auto colon = base.rfind("::"); colon != std::string::npos)
                base = base.substr(colon + 2);
            derived.emplace(
                base,
                std::make_pair((*m)[1].str(), std::filesystem::relative(e.path(), root).string()));
        }
    }
    std::map<std::string, std::string> windows;
    std::vector<std::string> bases = {"Window"};
    while (!bases.empty()) {
        const std::string base = bases.back();
        bases.pop_back();
        auto [from, to] = derived.equal_range(base);
        for (auto it = from; it != to; ++it) {
            if (windows.emplace(it->second.first, it->second.second).second)
                bases.push_back(it->second.first);
        }
    }
    return windows;
}

TEST(DeskRegistry, EveryWindowClassIsReachedFromAMenu) {
    const auto windows = window_classes(NOMINA_SOURCE_DIR);
    ASSERT_GT(windows.size(), 80u) << "the sources' windows were not found";
    std::set<std::string> opened_first;
    for (const desk::Entry& e : desk::entries()) {
        EXPECT_FALSE(e.window_class.empty()) << e.id << ": the menu item names no window";
        EXPECT_FALSE(e.menu.empty()) << e.id << ": the menu item is under no heading";
        opened_first.insert(e.window_class);
    }
    std::multimap<std::string, std::string> opened_by;
    for (const desk::Reached& r : desk::reached_windows())
        opened_by.emplace(r.window_class, r.opened_by);

    // Reached: opened first by a menu item, or by a window (or a base class) that is itself
    // reached, in the desk: a command of the command line opens nothing there.
    std::map<std::string, bool> memo;
    std::function<bool(const std::string&, int)> reached = [&](const std::string& c, int depth) {
        if (depth > 40) return false;
        if (opened_first.count(c)) return true;
        if (auto m = memo.find(c); m != memo.end()) return m->second;
        bool yes = false;
        auto [from, to] = opened_by.equal_range(c);
        for (auto it = from; it != to && !yes; ++it) {
            const std::string& by = it->second;
            yes = by == "base" || reached(by, depth + 1);
        }
        memo[c] = yes;
        return yes;
    };
    std::size_t count = 0;
    for (const auto& [name, file] : windows) {
        EXPECT_TRUE(reached(name, 0))
            << name << " (" << file
            << ") is reached by no menu item and no window: name it in desk/entries.cpp or "
               "desk/registry.cpp";
        ++count;
    }
    // No row for a class the sources no longer have; every opener a known window.
    for (const desk::Reached& r : desk::reached_windows()) {
        EXPECT_TRUE(windows.count(r.window_class)) << r.window_class << " is no window class";
        if (r.opened_by != "base") {
            EXPECT_TRUE(windows.count(r.opened_by)) << r.opened_by << " is no window class";
        }
    }
    for (const std::string& c : opened_first) {
        EXPECT_TRUE(windows.count(c)) << c << " is no window class";
    }
    std::printf("Clases de ventana alcanzadas: %zu\n", count);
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
