// An office's own company on both engines: a database made for the test (a file here, or a
// schema of its own on the test server, the test's parameter) that `nomina` commands run
// against as the office runs them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "integrated/flatfile/review.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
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
    // The office's company of docs/import/oficina made from its files on a fresh `init`, its
    // year 2027 open.
    void make_office_from_files() {
        const std::string readme = NOMINA_README;
        const std::string folder = readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/";
        ASSERT_EQ(nomina("init").status, 0);
        ASSERT_EQ(nomina("import clases-nomina " + folder + "NOM.csv --reemplazar").status, 0);
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            ASSERT_EQ(nomina(std::string("import ") + t + " " + folder + t + ".csv").status, 0)
                << t;
        ASSERT_EQ(nomina("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte "
                         "270000 --uvt 54000")
                      .status,
                  0);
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

    // Each detail (02) of a PILA file of the test's folder, one line each: the document, the
    // novelty marks and their dates, the days, bases and contributions of pension, health,
    // risks and family fund.
    std::vector<std::string> pila_details(const std::string& name) {
        const TOSK4::PilaReview file = TOSK4::review_pila_file(dir_.file(name));
        EXPECT_TRUE(file.opened) << name;
        std::vector<std::string> details;
        for (const TOSK4::PilaReviewLine& l : file.lines) {
            if (l.type != "02") continue;
            const auto f = [&](const char* field) {
                const auto it = l.fields.find(field);
                return it == l.fields.end() ? std::string() : rt::trim(it->second);
            };
            std::string marks;
            for (const char* m : {"ING", "RET", "SLN", "IGE", "LMA", "VAC", "VST"})
                if (!f(m).empty()) marks += std::string(m) + "=" + f(m) + " ";
            std::string dates;
            for (const char* d : {"FECHA_ING", "FECHA_RET", "FEC_INI_SLN", "FEC_FIN_SLN",
                                  "FEC_INI_IGE", "FEC_FIN_IGE", "FEC_INI_VAC", "FEC_FIN_VAC"})
                if (!f(d).empty()) dates += f(d) + " ";
            details.push_back(f("NUM_DOCUMENTO") + " " + marks + dates + f("DIAS_PEN") + "/" +
                              f("DIAS_SALUD") + "/" + f("DIAS_ARP") + "/" + f("DIAS_CCF") + " " +
                              f("IBC_PENSION") + "/" + f("IBC_SALUD") + "/" + f("IBC_ARP") + "/" +
                              f("IBC_CCF") + " " + f("COTIZACION_PENSION") + "/" +
                              f("COTIZACION_SALUD") + "/" + f("COTIZACION_ARP") + "/" +
                              f("APORTE_CCF"));
        }
        return details;
    }

    testkit::TempDir dir_;
    std::string conninfo_, db_, schema_;

  private:
    std::string file_;
};
