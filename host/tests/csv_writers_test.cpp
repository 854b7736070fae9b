// Every CSV file the system writes for people goes through the one writer: a text a
// spreadsheet would take for a formula (a name of "=HYPERLINK(...)") is guarded by a quote in
// every one of them, and a value with a comma or a quote keeps its column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/nomina_command.h"
#include "runtime/csv_text.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

const char* const kSurname = "=HYPERLINK(\"http://x\",\"V\")";
const char* const kName = "@SUM(1+1),Inés";

TEST(CsvWriters, EveryWriterGuardsATextThatASpreadsheetWouldRun) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db"), trace = dir.file("t.txt");
    ASSERT_TRUE(testkit::made_test_file(
        db, NOMINA_BIN,
        {"demo", "payroll --anio 2026 --mes 12 --periodo 1",
         "payroll --anio 2026 --mes 12 --periodo 2", "self-assessment --anio 2026 --mes 12",
         "post --anio-contable 2026 --mes-contable 12"},
        trace))
        << rt::driver_message();
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        testkit::query("UPDATE EMP SET APELLIDO = '" + rt::replace_all(kSurname, "'", "''") +
                           "', NOMBRE = '" + kName + "' WHERE EMPLEADO = 'E009'",
                       c);
    }
    auto run = [&](const std::string& args) {
        return testkit::run_command("cd " + testkit::shell_word(dir.path()) + " && " +
                                    std::string(NOMINA_BIN) + " --trace " + trace + " --db " + db +
                                    " " + args + " 2>&1");
    };
    struct Writer {
        const char* what;
        std::string args;
        std::string file;  // what it wrote, in the test's folder (empty: the standard output)
    } writers[] = {
        {"the export the import reads back", "export EMP empleados.csv", "empleados.csv"},
        {"a self-assessment report sent to a file",
         "report --anio 2026 --mes 12 --informe incapacidades --origen Salud --entidad EPS005 "
         "--sucursal PRINCIPAL --destino Archivo --archivo informe",
         "informe.csv"},
        {"the posting review's list",
         "posting-review --anio-contable 2026 --mes-contable 12 --comprobante NOM --detalle "
         "Normal --concepto 0001 --exportar revision.csv",
         "revision.csv"},
        {"a statement's rows",
         "sql --csv \"SELECT EMPLEADO, APELLIDO, NOMBRE FROM EMP WHERE "
         "EMPLEADO = 'E009'\"",
         ""},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const testkit::CommandResult r = run(w.args);
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string text = w.file.empty() ? r.out : testkit::read_file(dir.file(w.file));
        const import::CsvFile csv = import::read_csv(text);
        ASSERT_TRUE(csv.bad.empty()) << csv.bad << "\n" << text;
        bool surname = false, name = false;
        for (const import::CsvRecord& rec : csv.records) {
            for (const std::string& cell : rec.values) {
                EXPECT_TRUE(cell.empty() ||
                            std::string("=+@\t\r").find(cell[0]) == std::string::npos)
                    << "line " << rec.line << ": " << cell;
                // The surname as its field keeps it, cut at its width.
                surname |= cell.rfind("'=HYPERLINK(\"http://x\"", 0) == 0;
                name |= cell == std::string("'") + kName;
            }
        }
        EXPECT_TRUE(surname) << text;
        // The name's comma stays inside its cell where the file has the name apart.
        if (w.file != "revision.csv") {
            EXPECT_TRUE(name) << text;
        }
    }
}

// The tab-separated (ASCII) exports of a list, each cell by the same rule: the month's
// self-assessment records and the novelties report's lines, both with E009's names.
TEST(CsvWriters, TheTextExportsOfAListGuardTheirCellsAndKeepNumbersPlain) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db"), trace = dir.file("t.txt");
    // The names before the month's runs, which copy them into their records.
    ASSERT_TRUE(testkit::made_test_file(
        db, NOMINA_BIN,
        {"demo",
         testkit::statement_step("UPDATE EMP SET APELLIDO = '" +
                                 rt::replace_all(kSurname, "'", "''") +
                                 "', NOMBRE = '-2+3' WHERE EMPLEADO = 'E009'"),
         "payroll --anio 2026 --mes 12 --periodo 1", "payroll --anio 2026 --mes 12 --periodo 2",
         "self-assessment --anio 2026 --mes 12"},
        trace))
        << rt::driver_message();
    const std::string at = "cd " + testkit::shell_word(dir.path()) + " && " +
                           std::string(NOMINA_BIN) + " --trace " + trace + " --db " + db + " ";
    struct Writer {
        const char* what;
        std::string args;
        const char* file;
    } writers[] = {
        {"the month's self-assessment records",
         "export-self-assessment --anio 2026 --mes 12 --formato ASCII", "Beno2_Aut053c.txt"},
        {"the novelties report's lines",
         "report --anio 2026 --mes 12 --informe novedades --exportar ASCII", "beno2_Aut610r.txt"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const testkit::CommandResult r = testkit::run_command(at + w.args + " 2>&1");
        ASSERT_EQ(r.status, 0) << r.out;
        const std::vector<std::string> lines = testkit::read_lines(dir.file(w.file));
        ASSERT_GT(lines.size(), 1u) << r.out;
        bool surname = false, number = false;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            std::size_t from = 0;
            while (from <= lines[l].size()) {
                const std::size_t tab = std::min(lines[l].find('\t', from), lines[l].size());
                std::string cell = lines[l].substr(from, tab - from);
                from = tab + 1;
                // A cell with a quote is in quotes, its quotes doubled.
                if (cell.size() > 1 && cell.front() == '"' && cell.back() == '"')
                    cell = rt::replace_all(cell.substr(1, cell.size() - 2), "\"\"", "\"");
                // No cell a spreadsheet would run; a plain number (a negative too) as it is.
                EXPECT_TRUE(cell.empty() ||
                            std::string("=+@-").find(cell[0]) == std::string::npos ||
                            cell.find_first_not_of("-0123456789.") == std::string::npos)
                    << "line " << l + 1 << ": " << cell;
                surname |= cell.rfind("'=HYPERLINK(", 0) == 0;
                number |= l > 0 && !cell.empty() &&
                          cell.find_first_not_of("-0123456789.") == std::string::npos;
            }
        }
        EXPECT_TRUE(surname) << testkit::read_file(dir.file(w.file));
        // The amounts stay numbers a spreadsheet adds up.
        EXPECT_TRUE(number) << testkit::read_file(dir.file(w.file));
    }
}

// The writer's own rule, as the readers take it back.
TEST(CsvWriters, ACellIsGuardedQuotedAndReadBackAsWritten) {
    struct Case {
        const char* value;
        const char* cell;
    } cases[] = {
        {"Vargas", "Vargas"},      {"=1+1", "'=1+1"},
        {"+57 300", "'+57 300"},   {"-1+2", "'-1+2"},
        {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "'\tx"},
        {"'=1", "''=1"},           {"-1500", "-1500"},  // a number written plainly is no formula
        {"-1500.5", "-1500.5"},    {"-", "'-"},
        {"a,b", "\"a,b\""},        {"di \"hola\"", "\"di \"\"hola\"\"\""},
        {"=a,b", "\"'=a,b\""},     {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rt::csv_cell(c.value, ','), c.cell);
        const import::CsvFile back = import::read_csv(std::string("h\n") + c.cell + "\n");
        ASSERT_EQ(back.records.size(), std::string(c.value).empty() ? 1u : 2u);
        if (back.records.size() == 2) {
            EXPECT_EQ(rt::unguarded_text_cell(back.records[1].values[0]), c.value);
        }
    }
    EXPECT_EQ(rt::csv_row({"E009", "=x", "-5", ""}, ','), "E009,'=x,-5,");
}

}  // namespace
