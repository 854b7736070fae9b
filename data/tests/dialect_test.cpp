/*
 * Checks how a table name is qualified for each SQL engine and how a second database is attached
 * to the open one. The first two tests work on strings alone; the fixture's tests run on a real
 * connection and branch on whether it is Postgres, where a schema plays the other database, or
 * not, where a file beside the open one does.
 */
#include "data/dialect.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/tables/emp.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

TEST(Dialect, ADatabaseNameIsAPlainIdentifierOnly) {
    struct Case {
        const char* name;
        bool ok;
    };
    // A digit may follow the first character but not lead, and the last name's bytes C3 B1 are a
    // UTF-8 "ñ", so a letter outside ASCII is refused too.
    const Case cases[] = {
        {"OTRA", true},        {"otra_1", true}, {"_X9", true},  {"", false},
        {"1OTRA", false},      {"a-b", false},   {"a b", false}, {"a.b", false},
        {"x;DROP", false},     {"a'b", false},   {"a]b", false}, {"a\"b", false},
        {"a\xc3\xb1o", false},
    };
    for (const Case& c : cases) EXPECT_EQ(data::is_plain_identifier(c.name), c.ok) << c.name;
}

TEST(Dialect, ATableInAnotherDatabaseByEngine) {
    // The engine is shared state, so the one found here is put back after the loop.
    const data::Engine before = data::engine();
    struct Case {
        data::Engine e;
        const char* db;
        const char* expected;  // null: refused
    };
    // Trailing blanks are dropped but a leading one is refused, and a blank name yields the bare
    // table.
    const Case cases[] = {
        {data::Engine::SqlServer, "OTRA", "OTRA..EMP"},
        {data::Engine::Sqlite, "OTRA", "OTRA.EMP"},
        {data::Engine::Postgres, "OTRA", "OTRA.EMP"},
        {data::Engine::Sqlite, "OTRA  ", "OTRA.EMP"},
        {data::Engine::SqlServer, "", "EMP"},
        {data::Engine::Postgres, "   ", "EMP"},
        {data::Engine::SqlServer, "x..EMP;--", nullptr},
        {data::Engine::Sqlite, "9db", nullptr},
        {data::Engine::Sqlite, " OTRA", nullptr},
    };
    for (const Case& c : cases) {
        data::set_engine(c.e);
        const auto got = data::table_in_database(c.db, "EMP");
        if (c.expected == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.db;
        } else {
            // ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(got.has_value()) << c.db;
            EXPECT_EQ(*got, c.expected);
        }
    }
    data::set_engine(before);
}

class DialectDb : public testkit::DbTest {};

TEST_F(DialectDb, AnotherDatabaseIsAttachedOnceAndItsTablesRead) {
    // The process id keeps simultaneous runs from sharing a schema or file.
    const std::string name = "otra_" + std::to_string(::getpid());
    if (db().postgres()) {
        ASSERT_TRUE(db().exec("CREATE SCHEMA " + name + "; CREATE TABLE " + name +
                              ".EMP (EMPLEADO TEXT); INSERT INTO " + name +
                              ".EMP VALUES ('E900')"));
    } else {
        // A database of that name beside the open one.
        const std::string other =
            (std::filesystem::path(db().path()).parent_path() / (name + ".db")).string();
        rt::Connection o;
        ASSERT_TRUE(o.open(other));
        ASSERT_TRUE(o.exec("CREATE TABLE EMP (EMPLEADO TEXT); INSERT INTO EMP VALUES ('E900')"));
        o.close();
    }
    ASSERT_TRUE(data::attach_database(db(), name)) << rt::driver_message();
    ASSERT_TRUE(data::attach_database(db(), name)) << rt::driver_message();  // already there
    // Only the other EMP holds E900, so reading it proves the qualified name reached that table.
    EXPECT_EQ(testkit::query_value("SELECT EMPLEADO FROM " + *data::table_in_database(name, "EMP")),
              "E900");
    // The own EMP stays where it is.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E900'"), "0");
    if (db().postgres()) {
        // CASCADE is needed because the schema still holds EMP.
        ASSERT_TRUE(db().exec("DROP SCHEMA " + name + " CASCADE"));
    }
}

TEST_F(DialectDb, AMissingOrBadDatabaseIsRefused) {
    // The first name is well formed but does not exist; the empty one, accepted when qualifying a
    // table, is refused here.
    for (const char* name : {"no_hay_tal", "x;ATTACH", "1abc", ""}) {
        EXPECT_FALSE(data::attach_database(db(), name)) << name;
        EXPECT_NE(rt::error_code(), 0) << name;
    }
    // SQLite creates a missing file when attaching it, so a false result alone would not prove the
    // folder unchanged.
    if (!db().postgres()) {
        // Nothing was created by the refusal.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(db().path()).parent_path() /
                                             "no_hay_tal.db"));
    }
}

}  // namespace
