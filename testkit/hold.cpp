/*
 * Stops another process at a chosen point by one of two means. A gate file named in that process's
 * environment, with a ".held" file beside it as the sign of the stop, serves trace lines and
 * SQLite triggers; on PostgreSQL a trigger blocks on an advisory lock kept by server_. Whether
 * server_ is set decides which sign wait_held() polls and whether release() has a lock to give up.
 * Call in_writes() before env() or put_in_environment(), since it replaces text_.
 */
#include "testkit/hold.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace testkit {

namespace {

// The class of the server locks the holds take: each hold's own number under it.
constexpr int kHoldLockClass = 7770;
int g_serial = 0;

}  // namespace

Hold::Hold(const std::string& folder, std::string text, bool at_the_line)
    : text_(std::move(text)), at_the_line_(at_the_line) {
    // The counter goes up first, so holds sharing a folder get separate gates: hold-1, then
    // hold-2.
    gate_ = folder + "/hold-" + std::to_string(++g_serial);
    std::ofstream(gate_) << text_ << "\n";
}

Hold::~Hold() {
    release();
}

void Hold::put_in_environment() const {
    setenv("NOMINA_TEST_HOLD", gate_.c_str(), 1);
    setenv("NOMINA_TEST_HOLD_AT", text_.c_str(), 1);
    if (at_the_line_) setenv("NOMINA_TEST_HOLD_INSIDE", "1", 1);
}

bool Hold::in_writes(const std::string& database, std::string_view table, std::string_view write,
                     std::string_view when) {
    // A text no trace line holds: only the trigger's call names it.
    text_ = "retenida en la escritura " + std::to_string(getpid()) + "-" + std::to_string(g_serial);
    // The condition goes in the trigger's body, where it may read other rows on both engines.
    const std::string condition = when.empty() ? "1 = 1" : std::string(when);
    // On SQLite the WHERE keeps the function from being called for a row that fails the condition.
    if (!rt::process_connection().postgres()) {
        return after_writes(table, write,
                            "SELECT NOMINA_TEST_HOLD_POINT('" + text_ + "') WHERE " + condition);
    }
    // Unique among the tests of every process on the server's one database.
    key_ =
        static_cast<int>((static_cast<unsigned>(getpid()) << 8 | (g_serial & 0xff)) & 0x7fffffff);
    server_ = std::make_unique<rt::Connection>();
    const std::string lock = std::to_string(kHoldLockClass) + ", " + std::to_string(key_);
    // PostgreSQL lists a lock taken with two numbers under classid and objid, with objsubid 2.
    const std::string mine =
        "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
        "granted AND pid = pg_backend_pid() AND classid = " +
        std::to_string(kHoldLockClass) + " AND objid = " + std::to_string(key_) +
        " AND objsubid = 2";
    // The comma runs the lock query first and drops its value; the count then proves that this
    // session holds the lock. If the open fails, neither query runs.
    if (!server_->open(database) || (query_value("SELECT pg_advisory_lock(" + lock + ")", *server_),
                                     query_value(mine, *server_) != "1")) {
        ADD_FAILURE() << "the hold's lock could not be taken: " << rt::driver_message();
        server_.reset();
        return false;
    }
    // The writer asks for the same pair of numbers, so it blocks inside its own transaction until
    // release() unlocks it.
    return after_writes(
        table, write,
        "IF " + condition + " THEN PERFORM pg_advisory_xact_lock(" + lock + "); END IF");
}

std::string Hold::env() const {
    return "env NOMINA_TEST_HOLD=" + shell_word(gate_) +
           " NOMINA_TEST_HOLD_AT=" + shell_word(text_) +
           (at_the_line_ ? " NOMINA_TEST_HOLD_INSIDE=1 " : " ");
}

bool Hold::wait_held() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code ec;
    // On a server a trigger's hold is a session waiting for the hold's lock.
    auto held = [&] {
        if (!server_) return std::filesystem::exists(gate_ + ".held", ec);
        return query_value(
                   "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT "
                   "granted AND classid = " +
                       std::to_string(kHoldLockClass) + " AND objid = " + std::to_string(key_) +
                       " AND objsubid = 2",
                   *server_) != "0";
    };
    // The state is tested before the clock, so a process already stopped is found without
    // sleeping.
    while (!held()) {
        if (std::chrono::steady_clock::now() >= until) {
            ADD_FAILURE() << "waited a minute for a process to stop at \"" << text_
                          << "\" and none did";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A repeated call does no harm: a missing gate only sets ec, and server_ is null after the first.
// The destructor relies on this.
void Hold::release() {
    std::error_code ec;
    std::filesystem::remove(gate_, ec);
    if (server_) {
        query_value("SELECT pg_advisory_unlock(" + std::to_string(kHoldLockClass) + ", " +
                        std::to_string(key_) + ")",
                    *server_);
        server_.reset();
    }
}

void Hold::rearm() {
    std::error_code ec;
    // The old mark goes before the gate returns; left there, wait_held() would take the earlier
    // stop for a new one.
    std::filesystem::remove(gate_ + ".held", ec);
    std::ofstream(gate_) << text_ << "\n";
}

}  // namespace testkit
