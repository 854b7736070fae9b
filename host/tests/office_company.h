// An office's own company on both engines: a database made for the test (a file here, or a
// schema of its own on the test server, the test's parameter) that `nomina` commands run
// against as the office runs them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

class OfficeCompanyTest : public ::testing::TestWithParam<bool> {
  protected:
    // `file`: the company's database file on SQLite.
    explicit OfficeCompanyTest(std::string file) : file_(std::move(file)) {}
    void SetUp() override {
        if (GetParam()) {
            if (testkit::server_database().empty())
                GTEST_SKIP() << "NOMINA_TEST_PG names no server";
            conninfo_ = testkit::open_test_database("", schema_);
            ASSERT_FALSE(conninfo_.empty()) << rt::driver_message();
            rt::process_connection().close();
            db_ = testkit::shell_word(conninfo_);
        } else {
            conninfo_ = dir_.file(file_);
            db_ = conninfo_;
        }
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(conninfo_)) {
            testkit::drop_test_database(schema_);
        }
    }
    testkit::CommandResult nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("t.txt") +
                                    " " + args + " --db " + db_ + " 2>&1");
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(conninfo_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    std::string joined(const std::string& sql, std::string_view format) {
        rt::Connection c;
        EXPECT_TRUE(c.open(conninfo_)) << rt::driver_message();
        return testkit::query_joined(sql, format, "|", c);
    }

    // The lines of a file of the test's folder (a PILA file), without their CR line ends.
    std::vector<std::string> file_lines(const std::string& name) {
        std::vector<std::string> lines;
        for (const std::string& line : testkit::read_lines(dir_.file(name)))
            lines.push_back(line.empty() || line.back() != '\r' ? line
                                                                : line.substr(0, line.size() - 1));
        return lines;
    }

    testkit::TempDir dir_;
    std::string conninfo_, db_, schema_;

  private:
    std::string file_;
};
