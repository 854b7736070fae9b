// The office's own company (docs/import/oficina) made for the desk's tests on the engine of the
// test database: init, its administrator jefe, its files and the year 2027 opened.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace office_desk {

// A command of the program, which must succeed; what it wrote, its errors too.
inline std::string nomina(const std::string& args, const std::string& input = "") {
    const auto r = testkit::run_command(std::string(NOMINA_BIN) + " " + args + " 2>&1", input);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.out;
}

inline std::string office_file(const std::string& type) {
    return std::string(NOMINA_DOCS_DIR) + "/import/oficina/" + type + ".csv";
}

// The company before its first payroll; `on` names its database and trace to a command, `jefe`
// adds its administrator.
struct OfficeCompany {
    testkit::TempDir dir;
    std::string schema, db, on, jefe;
    OfficeCompany() {
        db = testkit::open_test_database(dir.file("empresa.db"), schema);
        EXPECT_FALSE(db.empty()) << rt::driver_message();
        rt::process_connection().close();
        on = " --db " + testkit::shell_word(db) + " --trace " +
             testkit::shell_word(dir.file("empresa.db.trace.txt"));
        jefe = on + " --usuario jefe";
        nomina("init" + on);
        nomina("rights --usuario jefe --rol administrador" + on);
        nomina("import clases-nomina " + office_file("NOM") + " --reemplazar" + jefe);
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            nomina(std::string("import ") + t + " " + office_file(t) + jefe);
        nomina(
            "open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 "
            "--uvt 54000" +
            jefe);
    }
    ~OfficeCompany() {
        if (!schema.empty() && rt::process_connection().open(db))
            testkit::drop_test_database(schema);
        rt::process_connection().close();
    }
    OfficeCompany(const OfficeCompany&) = delete;
    OfficeCompany& operator=(const OfficeCompany&) = delete;
};

}  // namespace office_desk
