// Other SQLite clients on the payroll database: the sqlite3 shell and Python load the
// extension and then compare, fold and compute as nomina does, reading and writing rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "testkit/testkit.h"

namespace {

#ifdef NOMINA_FOREIGN_HOST_ENV
const std::string kForeignEnv = std::string("env ") + NOMINA_FOREIGN_HOST_ENV + " ";
#else
const std::string kForeignEnv;
#endif

// One row of comparisons and functions, each column a case where text or a function
// behaves as the system's default collation and SQL Server do: other case and trailing
// blanks are equal, accents count, LIKE and UPPER agree with the comparison, and the
// order of names is the system's. No column is NULL or REAL, so that every client prints
// the row alike.
const char* const kQuery =
    "SELECT (SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'e001   '), "
    "(SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'GÓMEZ '), "
    "(SELECT COUNT(*) FROM EMP WHERE APELLIDO = 'Gomez'), "
    "(SELECT COUNT(*) FROM EMP WHERE APELLIDO LIKE 'gó%'), "
    "(SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'LIQ:DEBUG  ' AND DATO = '0'), "
    "'ñu' COLLATE NOMINA < 'nz', 'ór' COLLATE NOMINA < 'pa', "
    "UPPER('ñandú'), LOWER('ÁRBOL'), LEN('abc  '), DATEADD('dd', 1, '20251231'), "
    "(SELECT group_concat(APELLIDO, ',') FROM (SELECT APELLIDO FROM EMP ORDER BY APELLIDO))";

class OtherClients : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = dir_.file("nomina.db");
        testkit::CommandResult demo =
            testkit::run_command(std::string(NOMINA_BIN) + " demo --db " + db_);
        ASSERT_EQ(demo.status, 0) << demo.out;
        testkit::CommandResult param = testkit::run_command(
            std::string(NOMINA_BIN) + " param Liq:Debug --default 0 --db " + db_);
        ASSERT_EQ(param.status, 0) << param.out;
    }

    // The columns of the first row of `sql` joined by '|', as the system reads them on
    // its own connection.
    std::string system_row(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_));
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(c.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(c.handle());
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* v = sqlite3_column_text(st, i);
                out += (i ? "|" : "") + std::string(v ? reinterpret_cast<const char*>(v) : "");
            }
        }
        sqlite3_finalize(st);
        return out;
    }

    // The sqlite3 shell on the database, with the extension loaded and `script` as its
    // input; it stops at the first failing statement.
    testkit::CommandResult shell(const std::string& script) {
        return testkit::run_command(
            kForeignEnv + "sqlite3 -batch -bail " + db_,
            std::string(".load ") + NOMINA_SQLITE_EXTENSION + "\n" + script);
    }

    // The value a named parameter has for the system.
    std::string param(const std::string& key) {
        testkit::CommandResult r =
            testkit::run_command(std::string(NOMINA_BIN) + " param " + key + " --db " + db_);
        EXPECT_EQ(r.status, 0) << r.out;
        std::string out = r.out.substr(0, r.out.find_last_not_of('\n') + 1);
        return out.substr(out.rfind('\n') + 1);
    }

    testkit::TempDir dir_;
    std::string db_;
};

TEST_F(OtherClients, TheSqliteShellComparesAndComputesAsTheSystem) {
    if (testkit::run_command("command -v sqlite3").status != 0) {
        FAIL() << "the sqlite3 shell is not installed (scripts/setup installs the Debian "
                  "package sqlite3)";
    }
    const std::string expected = system_row(kQuery);
    EXPECT_EQ(expected.rfind("1|1|0|1|1|0|", 0), 0u) << expected;
    EXPECT_NE(expected.find("|ÑANDÚ|árbol|3|20260101|"), std::string::npos) << expected;

    testkit::CommandResult r = shell(std::string(kQuery) + ";\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, expected + "\n");

    // Without the extension the shell cannot even read a table.
    r = testkit::run_command(
        "sqlite3 -batch " + db_ + " " +
        testkit::shell_word("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E001'"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("no such collation sequence: NOMINA"), std::string::npos) << r.out;
}

TEST_F(OtherClients, TheSqliteShellWritesRowsOfEmpAndVsvThatTheSystemReads) {
    testkit::CommandResult r = shell(
        "UPDATE EMP SET NOMBRE = 'Ana María' WHERE EMPLEADO = 'e001  ';\n"
        "SELECT changes();\n"
        "INSERT INTO VSV (IDVARIABLE, DESCRIPCION, TP_VARIABLE, DATO) "
        "VALUES ('Liq:DesdeShell', 'Escrito desde el shell', 'Numerica', '42');\n"
        "SELECT NOMBRE FROM EMP WHERE EMPLEADO = 'E001 ';\n"
        "SELECT DATO FROM VSV WHERE IDVARIABLE = 'liq:desdeshell  ';\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "1\nAna María\n42\n");
    EXPECT_EQ(system_row("SELECT NOMBRE FROM EMP WHERE EMPLEADO = 'E001'"), "Ana María");
    EXPECT_EQ(param("Liq:DesdeShell"), "42");

    // The unique key compares as the system does: the same key in another case and with
    // trailing blanks is a duplicate.
    r = shell("INSERT INTO EMP (EMPLEADO, NOMBRE) VALUES ('e002 ', 'Otro');\n");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("UNIQUE constraint failed: EMP.EMPLEADO"), std::string::npos) << r.out;
    EXPECT_EQ(system_row("SELECT COUNT(*) FROM EMP"), "11");
}

TEST_F(OtherClients, PythonLoadsTheExtensionRunsTheSameQueryAndWrites) {
    // The first Python 3 here whose sqlite3 module can load extensions.
    std::string python;
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        testkit::CommandResult probe = testkit::run_command(
            kForeignEnv + candidate +
            " -c \"import sqlite3; sqlite3.connect(':memory:').enable_load_extension(True)\"");
        if (probe.status == 0) {
            python = candidate;
            break;
        }
    }
    if (python.empty()) {
        GTEST_SKIP() << "no python3 on this machine has a sqlite3 module built with extension "
                        "loading (enable_load_extension is missing)";
    }
    const std::string script = dir_.file("consulta.py");
    {
        std::ofstream f(script);
        f << "import sqlite3, sys\n"
             "db, extension, query = sys.argv[1:4]\n"
             "con = sqlite3.connect(db)\n"
             "con.enable_load_extension(True)\n"
             "con.load_extension(extension)\n"
             "con.enable_load_extension(False)\n"
             "print('|'.join(str(v) for v in con.execute(query).fetchone()))\n"
             "cur = con.execute(\"UPDATE VSV SET DATO = ? WHERE IDVARIABLE = ?\",\n"
             "                  ('1', 'liq:debug '))\n"
             "con.execute(\"UPDATE EMP SET APELLIDO = ? WHERE EMPLEADO = ?\",\n"
             "            ('Gómez Ríos', 'e001'))\n"
             "con.commit()\n"
             "print(cur.rowcount)\n";
    }
    const std::string expected = system_row(kQuery);
    testkit::CommandResult r =
        testkit::run_command(kForeignEnv + python + " " + script + " " + db_ + " " +
                             NOMINA_SQLITE_EXTENSION + " " + testkit::shell_word(kQuery));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, expected + "\n1\n");
    EXPECT_EQ(param("Liq:Debug"), "1");
    EXPECT_EQ(system_row("SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'"), "Gómez Ríos");
}

#ifdef NOMINA_OWN_SQLITE_HOST
TEST(Extension, AProgramWithItsOwnCopyOfSqliteIsRefusedClearly) {
    testkit::CommandResult r =
        testkit::run_command(std::string(NOMINA_OWN_SQLITE_HOST) + " " + NOMINA_SQLITE_EXTENSION);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("1 ", 0), 0u) << r.out;  // SQLITE_ERROR
    EXPECT_NE(r.out.find("nomina_sqlite: this program uses its own copy of SQLite"),
              std::string::npos)
        << r.out;
}
#endif

}  // namespace

namespace {

// The extension's limits from the sqlite3 shell: a result above SQLite's length limit is its
// "string or blob too big" error (never an abort of the shell), a date moved outside the
// dates is an error, and long searches and patterns take time linear in their input.
TEST_F(OtherClients, LimitsAreTheStatementsErrorsNeverAnAbort) {
    struct Case {
        const char* statement;
        const char* gives;  // the shell's line: a value, or a part of its error
    };
    const Case cases[] = {
        {"SELECT length(REPLICATE(hex(zeroblob(500000)), 100000));", "string or blob too big"},
        {"SELECT length(NOMINA_ADD(REPLICATE(hex(zeroblob(500)), 1000), 'x'));", "1000001"},
        {".limit length 1000000\nSELECT length(NOMINA_ADD(hex(zeroblob(300000)), "
         "hex(zeroblob(300000))));",
         "string or blob too big"},
        {"SELECT DATEADD('dd', 9223372036854775807, '20260101');",
         "DATEADD: the result is outside the dates"},
        {"SELECT DATEADD('yy', 9223372036854775807, '20260101');",
         "DATEADD: the result is outside the dates"},
        {"SELECT DATEADD('ms', -9223372036854775807, '20260101');",
         "DATEADD: the result is outside the dates"},
        {"SELECT DATEADD('mi', 1e300, '20260101');", "DATEADD: the result is outside the dates"},
        {"SELECT DATEADD('dd', 1, '20261231');", "20270101"},
        {"SELECT NOMINA_ADD('20260101', 1e300);", "caused an overflow"},
        // A needle of 50 KB in 1 MB of text: the plain search took half a minute.
        {"SELECT CHARINDEX(REPLICATE('0', 50000) || '1', hex(zeroblob(500000)));", "0"},
        {"SELECT CHARINDEX(REPLICATE('0', 50000) || '1', hex(zeroblob(500000)) || '1');", "950001"},
        {"SELECT 'x' LIKE REPLICATE('[', 200000);", "0"},
        {"SELECT REPLICATE('[', 200000) || 'x' LIKE REPLICATE('[', 200000) || '%';", "1"},
    };
    for (const Case& k : cases) {
        testkit::CommandResult r = shell(std::string(k.statement) + "\n");
        EXPECT_TRUE(r.status == 0 || r.status == 1) << k.statement << "\n" << r.out;
        EXPECT_NE(r.out.find(k.gives), std::string::npos) << k.statement << "\n" << r.out;
    }
}

}  // namespace
