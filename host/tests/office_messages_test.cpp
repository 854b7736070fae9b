// What a new user meets first: the help and the versions without a database, a mistyped
// command or option named with the nearest one, CLI11's words in Spanish, a database path
// that is not there refused before anything is made, the year, period and dates written
// as an office writes them, and a command to run given whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/checks.h"
#include "host/engine_words.h"
#include "host/help.h"
#include "host/output.h"
#include "host/tests/nomina_command.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_office_messages_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// The columns a line takes on a terminal: its characters, not its bytes.
std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    for (const unsigned char c : line) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string widest_line(const std::string& text) {
    std::istringstream lines(text);
    std::string widest;
    for (std::string line; std::getline(lines, line);)
        if (columns(line) > columns(widest)) widest = line;
    return widest;
}

TEST(OfficeMessages, HelpAndVersionNeedNoDatabase) {
    for (const std::string args : {"", "help", "--help"}) {
        Outcome r = nomina(args + " 2>&1");
        EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
        EXPECT_TRUE(has_office_messages_test(r.out, "Uso: nomina [OPCIONES] ORDEN")) << args << "\n"
                                                                                     << r.out;
        EXPECT_TRUE(has_office_messages_test(r.out, "payroll")) << args;
    }
    Outcome command = nomina("help payroll 2>&1");
    EXPECT_EQ(command.status, 0) << command.out;
    EXPECT_TRUE(has_office_messages_test(command.out, "Uso: nomina payroll")) << command.out;

    Outcome version = nomina("--version 2>&1");
    EXPECT_EQ(version.status, 0) << version.out;
    EXPECT_TRUE(has_office_messages_test(version.out, "nomina " NOMINA_VERSION_TEXT "\n"))
        << version.out;
    EXPECT_TRUE(has_office_messages_test(version.out, "esquema de la base de datos: versión "))
        << version.out;
}

// The help fits an 80-column terminal when it is not one, groups the shared options, and
// each command's help shows them with an example.
TEST(OfficeMessages, HelpFitsEightyColumnsAndEachCommandShowsTheSharedOptions) {
    Outcome help = nomina("--help 2>&1");
    ASSERT_EQ(help.status, 0);
    EXPECT_LE(columns(widest_line(help.out)), 80u) << widest_line(help.out);
    for (const std::string heading : {"Base de datos:", "Periodo:", "Sesión:"})
        EXPECT_TRUE(has_office_messages_test(help.out, "\n" + heading + "\n")) << heading << "\n"
                                                                               << help.out;
    // The year's older spelling works but is not offered.
    EXPECT_TRUE(has_office_messages_test(help.out, "--anio,--año")) << help.out;
    EXPECT_FALSE(has_office_messages_test(help.out, "--ano ")) << help.out;

    for (const std::string command : {"payroll", "settlement", "self-assessment", "init", "sql"}) {
        Outcome r = nomina(command + " --help 2>&1");
        EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
        EXPECT_LE(columns(widest_line(r.out)), 80u) << command << ": " << widest_line(r.out);
        EXPECT_TRUE(has_office_messages_test(r.out, "--db TEXTO")) << command << "\n" << r.out;
        EXPECT_TRUE(has_office_messages_test(r.out, "--periodo TEXTO")) << command << "\n" << r.out;
        EXPECT_TRUE(has_office_messages_test(r.out, "Ejemplo:\n  nomina " + command + " --db "))
            << command << "\n"
            << r.out;
    }
    Outcome payroll = nomina("payroll --help 2>&1");
    EXPECT_TRUE(has_office_messages_test(payroll.out, "\nSalida:\n  --json")) << payroll.out;
}

TEST(OfficeMessages, WhatWasTypedIsNamedWithTheNearestWord) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_EQ(nomina("init --db " + db).status, 0);
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"payrol --db " + db, "orden desconocida: payrol (¿quiso decir payroll?)"},
        {"setlement --db " + db, "orden desconocida: setlement (¿quiso decir settlement?)"},
        {"xyz --db " + db, "orden desconocida: xyz; las órdenes son:\n  Nómina: payroll"},
        {"help payrol", "orden desconocida: payrol (¿quiso decir payroll?)"},
        {"payroll --db " + db + " --year 2026",
         "opción desconocida: --year (¿quiso decir --anio?)"},
        {"payroll --db " + db + " --perido 1",
         "opción desconocida: --perido (¿quiso decir --periodo?)"},
        {"payroll --db " + db + " --periodo", "falta el valor de la opción --periodo"},
        {"payroll --db " + db + " --anio 2026 --mes 12 --periodo 1 sobra",
         "argumentos no esperados: sobra"},
        {"payroll --anio 2026", "falta la opción obligatoria --db"},
        {"--db " + db, "falta la orden; las órdenes son:\n  Nómina: payroll, close-payroll"},
        // A command of kinds given without one names its kinds, not every command.
        {"treasury --db " + db,
         "falta la clase de treasury; las clases de treasury son: payments, split, balances, "
         "annul, pay-orders, bank-movement, batch, batch-order"},
        {"accounting post --db " + db,
         "falta la clase de accounting post; las clases de "
         "accounting post son: "},
        {"inventory --db " + db, "falta la clase de inventory; las clases de inventory son: "},
    };
    for (const Case& c : cases) {
        Outcome r = nomina(c.args + " 2>&1");
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_TRUE(has_office_messages_test(r.out, "nomina: " + c.says)) << c.args << "\n"
                                                                          << r.out;
        // Nothing of CLI11's English reaches the office.
        for (const std::string english : {"required", "missing", "not expected", "Run with"})
            EXPECT_FALSE(has_office_messages_test(r.out, english)) << c.args << "\n" << r.out;
        if (c.says.rfind("falta la clase", 0) == 0) {
            EXPECT_FALSE(has_office_messages_test(r.out, "Nómina: payroll")) << r.out;
        }
    }
}

// A mistyped --db is refused before anything is made: only init and demo make a database.
TEST(OfficeMessages, ADatabaseThatIsNotThereIsRefusedAndNotMade) {
    testkit::TempDir dir;
    const std::string missing = dir.file("nomina.db");
    for (const std::string command : {"payroll --anio 2026 --mes 12 --periodo 1", "settlement",
                                      "self-assessment --anio 2026 "
                                      "--mes 12",
                                      "param Nomina:Algo", "rights", "sql 'SELECT 1'"}) {
        Outcome r = nomina(command + " --db " + missing + " 2>&1");
        EXPECT_NE(r.status, 0) << command << "\n" << r.out;
        EXPECT_FALSE(std::filesystem::exists(missing)) << command;
        if (command.rfind("sql", 0) == 0) continue;  // sql says it with SQLite's words
        EXPECT_EQ(r.status, 2) << command << "\n" << r.out;
        EXPECT_TRUE(has_office_messages_test(r.out, "no existe la base de datos " + missing +
                                                        ": créela con nomina init --db " + missing))
            << command << "\n"
            << r.out;
        EXPECT_FALSE(has_office_messages_test(r.out, "calendario")) << r.out;
    }
    EXPECT_EQ(nomina("init --db " + missing).status, 0);
    EXPECT_TRUE(std::filesystem::exists(missing));
}

// The year under any of its spellings and the period with a leading zero are the same run.
TEST(OfficeMessages, YearAndPeriodAsAnOfficeWritesThem) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    std::string first;
    for (const std::string period :
         {"--anio 2026 --mes 12 --periodo 1", "--año 2026 --mes 12 --periodo 01",
          "--ano 2026 --mes 12 --periodo 1", "--anio 2026 --mes 012 --periodo 1"}) {
        Outcome r = nomina("payroll --db " + db + " " + period + " --json 2>/dev/null");
        if (period.find("012") != std::string::npos) {
            EXPECT_EQ(r.status, 2) << period;  // a month is one or two digits
            continue;
        }
        ASSERT_EQ(r.status, 0) << period << "\n" << r.out;
        if (first.empty()) first = r.out;
        EXPECT_EQ(r.out, first) << period;
    }
    EXPECT_TRUE(has_office_messages_test(first, "\"neto\"")) << first;
}

// A payroll period the calendar lacks, refused by each command that takes one in the same
// words: the period as the office says it and the payroll's type and class, never the
// calendar's table nor the period as the database keeps it.
TEST(OfficeMessages, APayrollPeriodNotInTheCalendarIsNamedAsTheOfficeSaysIt) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    const std::string payroll = "--tipo-nomina 01 --clase-nomina 01 ";
    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"payroll --ano 2031 --mes 12 --periodo 1", 1,
         "el periodo «diciembre de 2031, 1.ª quincena» de la nómina 01/01 no está en el "
         "calendario de nómina"},
        {"authorize-payments --tipo transferencia " + payroll + "--ano 2031 --mes 3 --periodo 2", 2,
         "el periodo «marzo de 2031, 2.ª quincena» de la nómina 01/01 no está en el calendario "
         "de nómina"},
        {"post adjustments " + payroll +
             "--ano 2026 --mes 12 --periodo 7 --ano-contable 2026 --mes-contable 12",
         2,
         "el periodo «diciembre de 2026, periodo 7» de la nómina 01/01 no está en el calendario "
         "de nómina"},
    };
    for (const auto& c : cases) {
        const Outcome o = nomina(c.args + " --db " + db + " 2>&1 >/dev/null");
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_office_messages_test(o.out, c.says)) << c.args << "\n" << o.out;
        for (const char* kept : {"(CPR)", "2031-12-1", "2031-03-2", "2026-12-7", "01/01 20"})
            EXPECT_FALSE(has_office_messages_test(o.out, kept)) << c.args << "\n" << o.out;
    }
}

// Refusals of what the office typed, in its words: no table's code, no capital in the middle
// of a sentence, the month as the office says it.
TEST(OfficeMessages, ARefusalOfWhatWasTypedNamesNoTable) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    std::ofstream(dir.file("novedades.txt")) << "";
    const std::string novelties = testkit::shell_word(dir.file("novedades.txt"));
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"export-self-assessment --ano 2026 --mes 12 --sucursal NORTE",
         "--sucursal NORTE: no es una sucursal de la empresa\n"},
        {"close-period --ano 2026 --mes 12 --sucursal NORTE",
         "--sucursal NORTE: no es una sucursal de la empresa\n"},
        {"import-novelties --ano 2026 --mes 12 --archivo no-esta.txt",
         "el archivo no-esta.txt no existe"},
        {"import-employees --archivo no-esta.csv", "el archivo no-esta.csv no existe"},
        {"import-novelties --ano 2031 --mes 1 --archivo " + novelties,
         "el periodo de autoliquidación de enero de 2031 no está abierto"},
    };
    for (const auto& c : cases) {
        const Outcome o = nomina(c.args + " --db " + db + " 2>&1 >/dev/null");
        EXPECT_EQ(o.status, 2) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_office_messages_test(o.out, c.says)) << c.args << "\n" << o.out;
        for (const char* kept : {"(SUC)", "No encontrado", "Seleccione", "2031/01"})
            EXPECT_FALSE(has_office_messages_test(o.out, kept)) << c.args << "\n" << o.out;
    }
}

TEST(OfficeMessages, DatesAreReadInEitherForm) {
    struct Case {
        std::string text;
        std::string iso;  // empty: refused
    };
    const Case cases[] = {
        {"2026-12-17", "2026-12-17"},
        {"17/12/2026", "2026-12-17"},
        {"7/2/2026", "2026-02-07"},
        {"2026-2-7", "2026-02-07"},
        {" 01/12/2026 ", "2026-12-01"},
        {"29/02/2024", "2024-02-29"},
        {"29/02/2026", ""},
        {"2026-13-01", ""},
        {"17-12-2026", ""},
        {"17/12/26", ""},
        {"2026/12/17", ""},
        {"", ""},
        {"hoy", ""},
    };
    for (const Case& c : cases) {
        std::string why;
        const rt::Date d = host::iso_date(c.text, why);
        if (c.iso.empty()) {
            EXPECT_FALSE(d) << c.text;
            EXPECT_TRUE(has_office_messages_test(why, "AAAA-MM-DD o DD/MM/AAAA"))
                << c.text << ": " << why;
        } else {
            EXPECT_EQ(rt::format_date(d, "@D12"),
                      c.iso.substr(0, 4) + c.iso.substr(5, 2) + c.iso.substr(8, 2))
                << c.text;
        }
    }
}

TEST(OfficeMessages, ARightsMessageGivesTheCommandWhole) {
    testkit::TempDir dir;
    const std::string db = dir.file("una carpeta/n.db");
    std::filesystem::create_directories(dir.file("una carpeta"));
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    Outcome r = nomina("integrated-return --db " + testkit::shell_word(db) +
                       " --user ana --anio 2026 --mes 12 2>&1");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_TRUE(has_office_messages_test(
        r.out, "nomina rights --rol seguridad-social --db '" + db + "' --usuario ana"))
        << r.out;
    ASSERT_EQ(nomina("rights --db " + testkit::shell_word(db) +
                     " --user ana --rol nomina >/dev/null 2>&1")
                  .status,
              0);

    // A closed period names the command that reopens it, which runs as written.
    ASSERT_EQ(nomina("payroll --db " + testkit::shell_word(db) +
                     " --anio 2026 --mes 12 --periodo 1 >/dev/null 2>&1")
                  .status,
              0);
    ASSERT_EQ(nomina("close-payroll --db " + testkit::shell_word(db) +
                     " --anio 2026 --mes 12 --periodo 1 >/dev/null 2>&1")
                  .status,
              0);
    Outcome closed = nomina("payroll --db " + testkit::shell_word(db) +
                            " --user ana --anio 2026 --mes 12 --periodo 1 2>&1");
    EXPECT_EQ(closed.status, 2) << closed.out;
    const std::string reopen =
        "nomina close-payroll --reabrir --anio 2026 --mes 12 --periodo 1 --db '" + db +
        "' --usuario ana";
    EXPECT_TRUE(has_office_messages_test(closed.out, reopen)) << closed.out;
    Outcome reopened = testkit::run_command(std::string(NOMINA_BIN) + reopen.substr(6) + " 2>&1");
    EXPECT_EQ(reopened.status, 0) << reopen << "\n" << reopened.out;

    host::GlobalOptions o;
    o.db = "postgresql://nomina:secreto@localhost/empresa";
    o.user = "O'Neil";
    host::set_command_options(o);
    const std::string whole = host::whole_command("rights --grant X");
    EXPECT_FALSE(has_office_messages_test(whole, "secreto")) << whole;
    EXPECT_TRUE(has_office_messages_test(whole, "--usuario 'O'\\''Neil'")) << whole;
}

TEST(OfficeMessages, NearestWordTakesOnlyWhatIsNear) {
    const std::vector<std::string> words = {"payroll", "settlement", "self-assessment",
                                            "init",    "demo",       "sql"};
    EXPECT_EQ(host::nearest_word("payrol", words), "payroll");
    EXPECT_EQ(host::nearest_word("PAYROLL", words), "payroll");
    EXPECT_EQ(host::nearest_word("setlment", words), "settlement");
    EXPECT_EQ(host::nearest_word("self", words), "self-assessment");
    EXPECT_EQ(host::nearest_word("dmeo", words), "demo");
    EXPECT_EQ(host::nearest_word("nothing", words), "");
    EXPECT_EQ(host::nearest_word("x", words), "");
}

TEST(OfficeMessages, WrappedHelpKeepsItsColumns) {
    const std::string line =
        "  --db TEXTO    una descripción larga que no cabe en la línea del terminal y sigue";
    const std::string wrapped = host::wrap_help(line + "\n", 40, 16);
    std::istringstream lines(wrapped);
    std::vector<std::string> out;
    for (std::string l; std::getline(lines, l);) out.push_back(l);
    ASSERT_GE(out.size(), 3u) << wrapped;
    EXPECT_EQ(out.front().rfind("  --db TEXTO    una", 0), 0u) << wrapped;
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i].rfind(std::string(16, ' '), 0), 0u) << wrapped;
        EXPECT_NE(out[i][16], ' ') << wrapped;
    }
    for (const std::string& l : out) EXPECT_LE(columns(l), 40u) << l;
    // Every word is kept, in order.
    std::string joined;
    for (const std::string& l : out) joined += " " + l;
    std::istringstream a(line), b(joined);
    std::vector<std::string> wa, wb;
    for (std::string w; a >> w;) wa.push_back(w);
    for (std::string w; b >> w;) wb.push_back(w);
    EXPECT_EQ(wa, wb);
}

}  // namespace

namespace {

TEST(OfficeMessages, AmountsAsAnOfficeWritesThem) {
    using host::NumberFormat;
    struct Case {
        double amount;
        std::string colombian, plain;
    };
    const Case cases[] = {{1792048, "$ 1.792.048", "1,792,048.00"},
                          {1792048.5, "$ 1.792.048,50", "1,792,048.50"},
                          {0, "$ 0", "0.00"},
                          {999, "$ 999", "999.00"},
                          {1000, "$ 1.000", "1,000.00"},
                          {-35018, "-$ 35.018", "-35,018.00"},
                          {175090.505, "$ 175.090,51", "175,090.51"},
                          {-0.001, "$ 0", "0.00"},
                          {12500000, "$ 12.500.000", "12,500,000.00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(host::money(c.amount, NumberFormat::Colombian), c.colombian) << c.amount;
        EXPECT_EQ(host::money(c.amount, NumberFormat::Plain), c.plain) << c.amount;
    }
}

TEST(OfficeMessages, CountsAsAnOfficeWritesThem) {
    using host::NumberFormat;
    const struct {
        long long n;
        const char *colombian, *plain;
    } cases[] = {{0, "0", "0"},
                 {999, "999", "999"},
                 {1000, "1.000", "1,000"},
                 {1122, "1.122", "1,122"},
                 {123456, "123.456", "123,456"},
                 {-1234567, "-1.234.567", "-1,234,567"},
                 {-100, "-100", "-100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(host::count(c.n, NumberFormat::Colombian), c.colombian) << c.n;
        EXPECT_EQ(host::count(c.n, NumberFormat::Plain), c.plain) << c.n;
    }
}

// The payroll's table as an office reads it, its JSON in plain numbers, and the setting that
// brings back the other form.
TEST(OfficeMessages, ThePayrollsTableShowsPesosAndItsJsonPlainNumbers) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    const std::string period = " --anio 2026 --mes 12 --periodo 1";
    Outcome text = nomina("payroll --db " + db + period + " 2>&1");
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_TRUE(has_office_messages_test(text.out, "$ 1.792.048")) << text.out;
    EXPECT_FALSE(has_office_messages_test(text.out, "1,792,048")) << text.out;
    Outcome json = nomina("payroll --db " + db + period + " --json 2>/dev/null");
    EXPECT_TRUE(has_office_messages_test(json.out, "\"devengado\": 1792048.0")) << json.out;

    ASSERT_EQ(nomina("sql --write --db " + db +
                     " \"UPDATE VSV SET DATO = '1,234,567.89' WHERE IDVARIABLE = "
                     "'Nomina:FormatoNumeros'\"")
                  .status,
              0);
    Outcome plain = nomina("payroll --db " + db + period + " 2>&1");
    EXPECT_TRUE(has_office_messages_test(plain.out, "1,792,048.00")) << plain.out;
}

TEST(OfficeMessages, APayslipAsTextAndAsPdf) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    const std::string period = " --anio 2026 --mes 12 --periodo 1";
    // Nothing to hand over before the period is computed: the command to run is given.
    Outcome early = nomina("payslip --db " + db + " --anio 2026 --mes 12 --periodo 2 2>&1");
    EXPECT_EQ(early.status, 1) << early.out;
    EXPECT_TRUE(has_office_messages_test(early.out,
                                         "liquídelo antes con nomina payroll --anio 2026 --mes 12 "
                                         "--periodo 2 --db " +
                                             db))
        << early.out;

    ASSERT_EQ(nomina("payroll --db " + db + period + " >/dev/null 2>&1").status, 0);
    const std::string pdf = dir.file("desprendibles.pdf");
    Outcome all = nomina("payslip --db " + db + period + " --pdf " + pdf + " 2>&1");
    ASSERT_EQ(all.status, 0) << all.out;
    // Nine of the ten computed are paid something: E005 has no movement in the fortnight.
    EXPECT_TRUE(has_office_messages_test(all.out, "Desprendibles: 9 en " + pdf + " (9 páginas)"))
        << all.out;

    Outcome one = nomina("payslip --db " + db + period + " --empleado E001 2>&1");
    ASSERT_EQ(one.status, 0) << one.out;
    for (const std::string line :
         {"Nómina 01/01, diciembre de 2026, 1.ª quincena (01/12/2026 a 15/12/2026)",
          "Empresa: Comercializadora Demo S.A.S.  NIT 900000001-2",
          "Empleado: E001  Gómez Ana  documento 1010000001",
          "Cargo: Auxiliar administrativa  Salario mensual: $ 1.750.905",
          "Cuenta bancaria: de ahorros 2000000001, Banco Demo",
          // A salaried fortnight's 105 hours are its 15 days.
          "  0001      Salario básico                         15                  $ 875.453",
          "  1001      Aporte salud empleado                                       $ 35.018",
          "  Total devengado                                                    $ 1.191.319",
          "  Total deducido                                                        $ 70.036",
          "  Neto a pagar                                                       $ 1.121.283",
          "  Base de aportes del periodo (salud y pensión)                        $ 875.453"})
        EXPECT_TRUE(has_office_messages_test(one.out, line + "\n")) << line << "\n" << one.out;
    EXPECT_FALSE(has_office_messages_test(one.out, "E002")) << one.out;
    // Paid by the hours she reports, Karen Londoño's basic salary keeps its hours.
    Outcome hourly = nomina("payslip --db " + db + period + " --empleado E011 2>&1");
    ASSERT_EQ(hourly.status, 0) << hourly.out;
    EXPECT_TRUE(has_office_messages_test(
        hourly.out,
        "  0001      Salario básico                               80.00         $ 800.000\n"))
        << hourly.out;

    // The PDF read back: one page per employee, E001's net among them.
    Outcome pages = testkit::run_command("pdfinfo " + pdf + " | grep Pages");
    EXPECT_TRUE(has_office_messages_test(pages.out, " 9\n")) << pages.out;
    Outcome first = testkit::run_command("pdftotext -layout " + pdf + " -");
    EXPECT_TRUE(has_office_messages_test(first.out, "Neto a pagar")) << first.out;
    EXPECT_TRUE(has_office_messages_test(first.out, "$ 1.121.283")) << first.out;
    for (const char* text : {"Comercializadora Demo S.A.S.", "NIT 900000001-2", "Banco Demo",
                             "Auxiliar administrativa", "Salario mensual: $ 1.750.905"})
        EXPECT_TRUE(has_office_messages_test(first.out, text)) << text << "\n" << first.out;
    // Days, not the fortnight's 105 hours.
    EXPECT_EQ(first.out.find("105.00"), std::string::npos) << first.out;
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));

    Outcome unknown = nomina("payslip --db " + db + period + " --empleado E999 2>&1");
    EXPECT_NE(unknown.status, 0);
    EXPECT_TRUE(has_office_messages_test(unknown.out, "no existe el empleado E999")) << unknown.out;
    // A PDF that cannot be written says so and leaves nothing.
    Outcome bad =
        nomina("payslip --db " + db + period + " --pdf " + dir.file("no/hay/x.pdf") + " 2>&1");
    EXPECT_NE(bad.status, 0) << bad.out;
    EXPECT_TRUE(has_office_messages_test(bad.out, "no se pudo escribir el PDF")) << bad.out;
}

}  // namespace

namespace {

// The trace of the office's runs: each run's head with the date, the command and the period;
// a failure the command prints is there too, marked as one; no line twice in a row.
TEST(OfficeMessages, TheTraceHeadsEachRunAndHoldsItsFailures) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_EQ(nomina("demo --db " + db + " >/dev/null 2>&1").status, 0);
    ASSERT_EQ(
        nomina("payroll --db " + db + " --anio 2026 --mes 12 --periodo 1 >/dev/null 2>&1").status,
        0);
    Outcome bad = nomina("settlement --db " + db + " --date 30/02/2026 2>&1");
    EXPECT_NE(bad.status, 0);
    Outcome right =
        nomina("integrated-return --db " + db + " --user luis --anio 2026 --mes 12 2>&1");
    EXPECT_NE(right.status, 0);

    const std::vector<std::string> lines = testkit::read_lines(db + ".trace.txt");
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> heads;
    for (const std::string& l : lines)
        if (l.rfind("==== ", 0) == 0) heads.push_back(l);
    ASSERT_EQ(heads.size(), 4u);
    const std::string today = rt::format_date(rt::today(), "@D6");
    EXPECT_EQ(heads[1].rfind("==== " + today + " ", 0), 0u) << heads[1];
    EXPECT_TRUE(has_office_messages_test(
        heads[1], " nomina payroll --db " + db +
                      " --anio 2026 --mes 12 --periodo 1 | periodo 2026-12-1 "
                      "(nómina 01/01)"))
        << heads[1];
    EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                          "error: la fecha 30/02/2026 no es válida (AAAA-MM-DD o DD/MM/AAAA)") !=
                lines.end());
    bool right_refused = false;
    for (const std::string& l : lines)
        right_refused = right_refused || l.rfind("error: el usuario luis no tiene derecho", 0) == 0;
    EXPECT_TRUE(right_refused);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i], lines[i - 1]) << "line " << i + 1 << " twice: " << lines[i];
}

}  // namespace

namespace {

// The engine's English, as sqlite3_errmsg gives it inside a host's message, reaches the office
// in Spanish, what it names kept; its own words are kept for the trace where the Spanish
// leaves them out.
TEST(OfficeMessages, TheEnginesWordsAreGivenInSpanish) {
    struct Case {
        const char* english;
        const char* spanish;
        const char* engine;  // kept for the trace
    };
    const Case cases[] = {
        {"la sentencia falló: UNIQUE constraint failed: EMP.EMPLEADO, EMP.TIPO_NOM",
         "la sentencia falló: ya hay una fila con el mismo valor de EMP.EMPLEADO, EMP.TIPO_NOM "
         "(no puede repetirse)",
         ""},
        {"NOT NULL constraint failed: HSL.SALARIO",
         "falta el valor de HSL.SALARIO, que no puede quedar vacío", ""},
        {"FOREIGN KEY constraint failed", "la fila nombra otra que no existe (llave foránea)", ""},
        {"constraint failed", "la base de datos rechazó la fila por una de sus restricciones",
         "constraint failed"},
        {"no se pudo escribir: database is locked",
         "no se pudo escribir: la base de datos está bloqueada: otro proceso está escribiendo en "
         "ella; vuelva a intentarlo cuando termine",
         "database is locked"},
        {"database table is locked: MLQ",
         "una tabla de la base de datos está bloqueada por otra operación en curso",
         "database table is locked: MLQ"},
        {"database or disk is full",
         "el disco de la base de datos está lleno: libere espacio y vuelva a intentarlo",
         "database or disk is full"},
        {"file is not a database", "el archivo no es una base de datos", "file is not a database"},
        {"file is encrypted or is not a database", "el archivo no es una base de datos",
         "file is encrypted or is not a database"},
        {"database disk image is malformed", "el archivo de la base de datos está dañado",
         "database disk image is malformed"},
        {"attempt to write a readonly database",
         "la base de datos es de solo lectura: revise los permisos del archivo y de su carpeta",
         "attempt to write a readonly database"},
        {"unable to open database file",
         "no se pudo abrir el archivo de la base de datos: revise la ruta y los permisos",
         "unable to open database file"},
        {"disk I/O error", "falló la lectura o la escritura del disco de la base de datos",
         "disk I/O error"},
        {"no such column: nada", "no existe la columna nada", ""},
        {"no such table: main.XYZ", "no existe la tabla main.XYZ", ""},
        {"near \"selec\": syntax error", "error de sintaxis cerca de \"selec\"", ""},
        {"table EMP has 40 columns but 2 values were supplied",
         "la tabla EMP tiene 40 columnas y se dieron 2 valores", ""},
        // The runtime's words and the engine's in one message.
        {"MLQ: Creates Duplicate Key UNIQUE constraint failed: MLQ.CNSMLQ",
         "MLQ: la llave quedaría repetida ya hay una fila con el mismo valor de MLQ.CNSMLQ (no "
         "puede repetirse)",
         ""},
        {"File Driver Error no such table: PSS", "error de la base de datos no existe la tabla PSS",
         ""},
        // Two of the engine's phrases: both kept.
        {"disk I/O error; database is locked",
         "falló la lectura o la escritura del disco de la base de datos; la base de datos está "
         "bloqueada: otro proceso está escribiendo en ella; vuelva a intentarlo cuando termine",
         "database is locked; disk I/O error"},
        // The server's words.
        {"duplicate key value violates unique constraint \"mlq_pkey\"",
         "ya hay una fila con el mismo valor de la llave \"mlq_pkey\" (no puede repetirse)", ""},
        {"relation \"pss\" does not exist", "no existe la tabla \"pss\"", ""},
        {"canceling statement due to lock timeout",
         "se agotó la espera de un bloqueo: otro proceso escribe las mismas filas; vuelva a "
         "intentarlo cuando termine",
         "canceling statement due to lock timeout"},
        // What it does not know stays as it is.
        {"el periodo 2026-12-1 está cerrado", "el periodo 2026-12-1 está cerrado", ""},
    };
    for (const Case& c : cases) {
        const host::OfficeWords words = host::office_words(c.english);
        EXPECT_EQ(words.text, c.spanish) << c.english;
        EXPECT_EQ(words.engine, c.engine) << c.english;
    }
}

// The engine's words in a command's messages: in Spanish on the screen, the status kept, and
// the failure in the trace with the engine's own words where they help.
TEST(OfficeMessages, TheDatabasesRefusalsReachTheOfficeInSpanish) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_EQ(nomina("init --db " + db + " >/dev/null 2>&1").status, 0);

    Outcome column = nomina("sql --db " + db + " 'SELECT nada FROM EMP' 2>&1");
    EXPECT_EQ(column.status, 1) << column.out;
    EXPECT_TRUE(has_office_messages_test(column.out, "no existe la columna nada")) << column.out;
    EXPECT_FALSE(has_office_messages_test(column.out, "no such")) << column.out;

    ASSERT_EQ(
        nomina("sql --db " + db + " --write \"INSERT INTO TNM (TIPO_NOM) VALUES ('09')\"").status,
        0);
    Outcome twice =
        nomina("sql --db " + db + " --write \"INSERT INTO TNM (TIPO_NOM) VALUES ('09')\" 2>&1");
    EXPECT_EQ(twice.status, 1) << twice.out;
    EXPECT_TRUE(has_office_messages_test(twice.out, "ya hay una fila con el mismo valor de TNM."))
        << twice.out;
    EXPECT_FALSE(has_office_messages_test(twice.out, "constraint")) << twice.out;

    const std::string junk = dir.file("hoja.db");
    std::ofstream(junk) << "no soy una base de datos\n";
    Outcome not_db = nomina("payroll --db " + junk + " --anio 2026 --mes 12 --periodo 1 2>&1");
    EXPECT_EQ(not_db.status, 1) << not_db.out;
    EXPECT_TRUE(has_office_messages_test(not_db.out, "nomina: no se pudo abrir la base de datos " +
                                                         junk +
                                                         ": el archivo no es una base de datos\n"))
        << not_db.out;
    EXPECT_FALSE(has_office_messages_test(not_db.out, "file is not")) << not_db.out;
    const std::vector<std::string> lines = testkit::read_lines(junk + ".trace.txt");
    EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                          "error: no se pudo abrir la base de datos " + junk +
                              ": el archivo no es una base de datos [file is not a database]") !=
                lines.end());
}

// The demo's month run as the office runs it leaves a trace with no fault where none was:
// no "*ERROR" line, no grouping without concepts, no absence without its hours a day, no
// failure, no line twice in a row.
TEST(OfficeMessages, TheDemosSoundMonthTracesNoFault) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    for (const std::string command :
         {"demo", "payroll --anio 2026 --mes 12 --periodo 1",
          "close-payroll --anio 2026 --mes 12 --periodo 1",
          "payroll --anio 2026 --mes 12 --periodo 2", "settlement --date 17/12/2026"}) {
        Outcome r = nomina(command + " --db " + db + " 2>&1");
        ASSERT_EQ(r.status, 0) << command << "\n" << r.out;
    }
    const std::vector<std::string> lines = testkit::read_lines(db + ".trace.txt");
    ASSERT_GT(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("*ERROR"), std::string::npos)
            << "line " << i + 1 << ": " << lines[i];
        EXPECT_FALSE(has_office_messages_test(lines[i], "sin conceptos"))
            << "line " << i + 1 << ": " << lines[i];
        EXPECT_FALSE(has_office_messages_test(lines[i], "REVISE EL APE"))
            << "line " << i + 1 << ": " << lines[i];
        EXPECT_NE(lines[i].rfind("error: ", 0), 0u) << "line " << i + 1 << ": " << lines[i];
        if (i > 0) {
            EXPECT_NE(lines[i], lines[i - 1]) << "line " << i + 1 << " twice: " << lines[i];
        }
    }
}

}  // namespace
