#include "runtime/hold_point.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/sql.h"
#include "runtime/uilock.h"

namespace rt {
namespace {

struct HoldSettings {
    std::string gate;
    std::string at;
    bool inside = false;
};

// Whether `text` holds one of the texts the hold stops at.
bool holds_text(std::string_view text, const HoldSettings& s) {
    std::string_view at = s.at;
    while (true) {
        const std::size_t bar = at.find('|');
        const std::string_view one = at.substr(0, bar);
        if (!one.empty() && text.find(one) != std::string_view::npos) return true;
        if (bar == std::string_view::npos) return false;
        at.remove_prefix(bar + 1);
    }
}

const HoldSettings* settings() {
    static const HoldSettings* const s = []() -> const HoldSettings* {
        const char* gate = std::getenv("NOMINA_TEST_HOLD");
        const char* at = std::getenv("NOMINA_TEST_HOLD_AT");
        if (!gate || !*gate || !at || !*at) return nullptr;
        const char* inside = std::getenv("NOMINA_TEST_HOLD_INSIDE");
        return new HoldSettings{gate, at, inside && std::string_view(inside) == "1"};
    }();
    return s;
}

// Not yet reached, reached and waiting for the transaction to end, or passed (once only).
enum : int { kWaiting = 0, kArmed = 1, kPassed = 2 };
std::atomic<int> g_state{kWaiting};

void hold(const HoldSettings& s) {
    int expected = g_state.load();
    if (expected == kPassed || !g_state.compare_exchange_strong(expected, kPassed)) return;
    std::error_code ec;
    std::ofstream(s.gate + ".held") << getpid() << "\n";
    // A run held here stands for one still going on: it lets the UI lock go, as a run does
    // between two of its rows, holding what it holds.
    UiLockReleased going_on;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::filesystem::exists(s.gate, ec) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The thread's connection holds the database's write lock (SQLite) or is inside a
// transaction (a server): another process's writes could wait for it.
bool holds_writes() {
    Connection& c = process_connection();
    if (!c.is_open()) return false;
    if (c.postgres()) return c.in_transaction();
    return c.handle() && sqlite3_txn_state(c.handle(), nullptr) == SQLITE_TXN_WRITE;
}

}  // namespace

void pass_hold_point(std::string_view text) {
    const HoldSettings* s = settings();
    if (!s) return;
    // Armed earlier: any later point where the write lock is let go holds, also after a
    // commit sent as a plain statement.
    if (g_state.load() == kArmed) {
        if (!holds_writes()) hold(*s);
        return;
    }
    if (g_state.load() != kWaiting || !holds_text(text, *s)) return;
    if (s->inside || !holds_writes()) {
        hold(*s);
        return;
    }
    int expected = kWaiting;
    g_state.compare_exchange_strong(expected, kArmed);
}

namespace {

void hold_point_function(sqlite3_context* context, int, sqlite3_value** argv) {
    const HoldSettings* s = settings();
    const unsigned char* text = sqlite3_value_text(argv[0]);
    if (s && text && g_state.load() != kPassed &&
        holds_text(reinterpret_cast<const char*>(text), *s))
        hold(*s);
    sqlite3_result_int(context, 0);
}

}  // namespace

bool register_hold_function(sqlite3* db) {
    if (!settings()) return true;
    return sqlite3_create_function(db, "NOMINA_TEST_HOLD_POINT", 1, SQLITE_UTF8, nullptr,
                                   hold_point_function, nullptr, nullptr) == SQLITE_OK;
}

void pass_transaction_end() {
    const HoldSettings* s = settings();
    if (!s || g_state.load() != kArmed || holds_writes()) return;
    hold(*s);
}

}  // namespace rt
