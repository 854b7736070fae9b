// The id of the row just added and the consecutive numbers of the modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cns.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "demo/params.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

class IdentifiersTest : public testkit::DbTest {
  protected:
    // A single number the database answers; -1 when there is no row.
    long scalar(const std::string& sql) {
        bool opened = !WDUM.is_open() && WDUM.open();
        long v = -1;
        EXPECT_TRUE(WDUM.send_sql(sql)) << rt::driver_message();
        if (WDUM.next()) v = static_cast<long>(rt::to_long(WDUM.C1.str()));
        if (opened) WDUM.close();
        return v;
    }
    long stored_number(const std::string& module) {
        return scalar("SELECT CONSECUTIVO FROM CNS WHERE MODULO_ = " + FNSQLFMT(module));
    }
    std::int32_t next_number(const char* module) {
        GLO.MODULO = module;
        OGENCNS();
        return CNS.CONSECUTIVO;
    }
};

// ---- O_TRAE_IDENT ------------------------------------------------------------------------------

TEST_F(IdentifiersTest, TheIdIsThisConnectionsRowEvenAfterAnotherConnectionAddsOne) {
    ASSERT_TRUE(VSV.open());
    VSV.clear();
    VSV.IDVARIABLE = "Sys:Mia";
    ASSERT_TRUE(VSV.add());
    const std::int32_t mine = VSV.CNSVSV;
    VSV.close();

    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_));
    std::int32_t theirs = 0;
    std::thread([&] {
        rt::use_connection(&other);
        ASSERT_TRUE(VSV.open());
        VSV.clear();
        VSV.IDVARIABLE = "Sys:Ajena";
        EXPECT_TRUE(VSV.add());
        theirs = VSV.CNSVSV;
        VSV.close();
        // The other connection learns its own row's id too.
        EXPECT_EQ(O_TRAE_IDENT("VSV", 1, 0), theirs);
        rt::use_connection(nullptr);
    }).join();

    ASSERT_GT(theirs, mine);
    EXPECT_EQ(O_TRAE_IDENT("VSV", 1, 0), mine);
    EXPECT_FALSE(WDUM.is_open());
    EXPECT_TRUE(ui_->events.empty());
}

TEST_F(IdentifiersTest, AFailureStopsWithTheStatementAndAContinuedOneReturnsMinusOne) {
    struct Case {
        rt::StopAnswer answer;
        bool halts;
    } cases[] = {{rt::StopAnswer::Continue, false}, {rt::StopAnswer::End, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halts ? "end" : "continue");
        ui_->events.clear();
        ui_->stop_answer = c.answer;
        rt::set_clipboard("");
        ASSERT_TRUE(WDUM.open());
        rt::Connection closed;  // a connection that cannot answer
        rt::use_connection(&closed);
        std::int32_t id = 0;
        if (c.halts) {
            EXPECT_THROW(O_TRAE_IDENT("VSV", 1, 0), rt::Halt);
        } else {
            id = O_TRAE_IDENT("VSV", 1, 0);
        }
        rt::use_connection(nullptr);
        WDUM.close();
        if (!c.halts) {
            EXPECT_EQ(id, -1);
        }
        ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
        const std::string& text = ui_->events[0].text;
        EXPECT_EQ(text.rfind(std::to_string(rt::kFileNotOpen) + " WDUM SQL ", 0), 0u) << text;
        ASSERT_FALSE(rt::clipboard().empty());
        EXPECT_TRUE(text.ends_with(" " + rt::clipboard())) << text;  // the statement shown
    }
}

// ---- OGENCNS -----------------------------------------------------------------------------------

TEST_F(IdentifiersTest, EachModuleCountsOnFromItsLastNumber) {
    ASSERT_TRUE(demo::put_consecutive("TNP", 41));
    struct Step {
        const char* module;
        std::int32_t expected;
    } steps[] = {
        {"CONTAB", 1}, {"CONTAB", 2},
        {"MVT", 1},  // a new module after another's row was in the buffer
        {"CONTAB", 3}, {"TNP", 42},
    };
    for (const auto& s : steps) EXPECT_EQ(next_number(s.module), s.expected) << s.module;
    EXPECT_EQ(stored_number("CONTAB"), 3);
    EXPECT_EQ(stored_number("MVT"), 1);
    EXPECT_EQ(stored_number("TNP"), 42);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CNS"), 3);
    EXPECT_FALSE(CNS.is_open());
    EXPECT_TRUE(ui_->events.empty());
}

TEST_F(IdentifiersTest, AFailedWriteStopsAndStoresNothing) {
    ASSERT_TRUE(demo::put_consecutive("TNP", 5));
    struct Case {
        const char* write;
        const char* module;
        const char* suffix;
        long stored;
    } cases[] = {
        {"INSERT", "NUEVO", " ADD", -1},
        {"UPDATE", "TNP", " PUT", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        ui_->events.clear();
        ASSERT_TRUE(testkit::refuse_writes("CNS", c.write, "rechazado"));
        next_number(c.module);
        ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
        const std::string& text = ui_->events[0].text;
        EXPECT_EQ(text.rfind("CNS ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(c.suffix)) << text;
        EXPECT_GT(text.size(), std::string("CNS ").size() + std::string(c.suffix).size());
        EXPECT_EQ(stored_number(c.module), c.stored);
        // Nothing is left pending on the connection.
        ASSERT_TRUE(db().begin());
        ASSERT_TRUE(db().rollback());
        ASSERT_TRUE(testkit::allow_writes("CNS"));
    }
    EXPECT_EQ(next_number("TNP"), 6);
}

// On SQLite the number goes with the caller's transaction (its writers take turns anyway); on
// a server it is taken at once apart from it, so an undone transaction leaves a gap, never a
// number handed out twice.
TEST_F(IdentifiersTest, InsideTheCallersTransactionTheNumberIsNeverRepeated) {
    const bool apart = db().postgres();
    ASSERT_TRUE(demo::put_consecutive("LOTE", 10));
    ASSERT_TRUE(db().begin());
    EXPECT_EQ(next_number("LOTE"), 11);
    EXPECT_EQ(next_number("LOTE"), 12);
    ASSERT_TRUE(db().rollback());  // still the caller's to end
    EXPECT_EQ(stored_number("LOTE"), apart ? 12 : 10);

    ASSERT_TRUE(db().begin());
    EXPECT_EQ(next_number("LOTE"), apart ? 13 : 11);
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(stored_number("LOTE"), apart ? 13 : 11);
    // A module's first number inside a transaction.
    ASSERT_TRUE(db().begin());
    EXPECT_EQ(next_number("NUEVO"), 1);
    EXPECT_EQ(next_number("NUEVO"), 2);
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(stored_number("NUEVO"), 2);
    EXPECT_TRUE(ui_->events.empty());
}

// Parallel runs each hold a long transaction: on a server one run's open transaction never
// keeps another from taking the module's next number.
TEST_F(IdentifiersTest, OnAServerAHeldTransactionDoesNotHoldTheNumbers) {
    if (!db().postgres()) GTEST_SKIP() << "SQLite's writers take turns on one write lock";
    ASSERT_TRUE(demo::put_consecutive("KARU", 40));
    ASSERT_TRUE(db().begin());
    EXPECT_EQ(next_number("KARU"), 41);
    std::int32_t theirs = 0;
    std::thread([&] {
        rt::Connection other;
        ASSERT_TRUE(other.open(db().path()));
        rt::use_connection(&other);
        ASSERT_TRUE(other.begin());
        GLO.MODULO = "KARU";
        OGENCNS();
        theirs = CNS.CONSECUTIVO;
        EXPECT_TRUE(other.commit());
        rt::use_connection(nullptr);
    }).join();
    EXPECT_EQ(theirs, 42);
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(stored_number("KARU"), 42);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(IdentifiersTest, TwoConnectionsAskingAtOnceNeverGetTheSameNumber) {
    GLO.MODULO = "CONC";
    constexpr int kEach = 150;
    std::vector<std::int32_t> got[2];
    auto ask = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        for (int n = 0; n < kEach; ++n) {
            OGENCNS();
            got[who].push_back(CNS.CONSECUTIVO);
        }
        rt::use_connection(nullptr);
    };
    std::thread first(ask, 0), second(ask, 1);
    first.join();
    second.join();

    std::vector<std::int32_t> all = got[0];
    all.insert(all.end(), got[1].begin(), got[1].end());
    ASSERT_EQ(all.size(), 2u * kEach);
    std::sort(all.begin(), all.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i], static_cast<std::int32_t>(i + 1)) << "numbers handed out twice or lost";
    }
    // Each connection's own numbers rise.
    for (const auto& mine : got) EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
    EXPECT_EQ(stored_number("CONC"), 2 * kEach);
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
