// The host program as a payroll office runs it: from the command line, on a database file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Runs nomina with the arguments (a shell command line), stdout and stderr together.
std::string last_line(const std::string& out) {
    auto e = out.find_last_not_of('\n');
    if (e == std::string::npos) return {};
    auto b = out.rfind('\n', e);
    return out.substr(b == std::string::npos ? 0 : b + 1,
                      e - (b == std::string::npos ? 0 : b + 1) + 1);
}

TEST(Nomina, InitTwiceKeepsTheRowsOfTheFirst) {
    testkit::TempDir dir;
    std::string db = dir.file("x.db");
    Outcome first = nomina("init --db " + db);
    ASSERT_EQ(first.status, 0) << first.out;
    Outcome demo = nomina("demo --db " + db);
    ASSERT_EQ(demo.status, 0) << demo.out;
    EXPECT_NE(demo.out.find("empleados: 11"), std::string::npos) << demo.out;
    Outcome again = nomina("--db " + db + " init");  // options before or after the command
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(last_line(again.out).rfind("Fallas reportadas: 0", 0), 0u) << again.out;

    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    EXPECT_TRUE(c.table_exists("EMP"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM EMP", c), "11");
}

TEST(Nomina, DemoTwiceDoesNotRepeatRows) {
    testkit::TempDir dir;
    std::string db = dir.file("d.db");
    ASSERT_EQ(nomina("demo --db " + db).status, 0);
    Outcome second = nomina("demo --db " + db);
    ASSERT_EQ(second.status, 0) << second.out;
    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    EXPECT_EQ(
        testkit::query_joined("SELECT (SELECT COUNT(*) FROM EMP), (SELECT COUNT(*) FROM ESSO), "
                              "(SELECT COUNT(*) FROM CPR), "
                              "(SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001')",
                              "{} {} {} {}", "", c),
        // The legal values of 2024-2026 and those before (2000-2023, the UVT from 2006) once;
        // accents survive the database.
        "11 75 48 Gómez");
}

TEST(Nomina, BadArgumentsAndUnreadableDatabasesFailClearly) {
    testkit::TempDir dir;
    struct Case {
        std::string args;
        std::string says;
    };
    std::string not_a_db = dir.file("garbage.db");
    FILE* f = fopen(not_a_db.c_str(), "w");
    fputs("this is not a database, only some text that a person saved here", f);
    fclose(f);
    const Case cases[] = {
        {"payroll --anio 2026", "falta la opción obligatoria --db"},
        {"init", "falta la opción obligatoria --db"},
        {"fly --db " + dir.file("a.db"), "orden desconocida: fly"},
        {"init --db " + dir.file("missing/folder/a.db"),
         "la carpeta de la base de datos no existe"},
        {"init --db " + dir.path(), "es una carpeta"},
        {"init --db " + not_a_db, "no se pudo abrir la base de datos"},
        {"init --library-folder " + dir.file("no-such") + " --db " + dir.file("b.db"),
         "la carpeta de bibliotecas no existe"},
    };
    for (const auto& c : cases) {
        Outcome r = nomina(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Nomina, InitUpgradesAnOlderDatabaseOrSaysWhichRowsStopIt) {
    testkit::TempDir dir;
    const std::string db = dir.file("old.db");
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(
            c.exec("CREATE TABLE CAD (AGRUPACION TEXT, CONCEPTO TEXT, SIGNO TEXT, "
                   "PORCENT REAL)"));
        ASSERT_TRUE(
            c.exec("INSERT INTO CAD VALUES ('BASE', '001', '+', 100), "
                   "('BASE', '001', '-', 50)"));
    }
    Outcome refused = nomina("init --db " + db);
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("CAD: the unique key CADLLAVE (AGRUPACION, CONCEPTO) cannot be "
                               "made: 2 rows repeat its values\n"
                               "  rowid 1: AGRUPACION='BASE', CONCEPTO='001'\n"
                               "  rowid 2: AGRUPACION='BASE', CONCEPTO='001'"),
              std::string::npos)
        << refused.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        EXPECT_FALSE(c.table_exists("EMP")) << "the database is left as it was";
        ASSERT_TRUE(c.exec("DELETE FROM CAD WHERE SIGNO = '-'"));
    }
    Outcome upgraded = nomina("init --db " + db);
    ASSERT_EQ(upgraded.status, 0) << upgraded.out;
    EXPECT_NE(upgraded.out.find("  CAD: made again in declaration order (column AGRUPACION"),
              std::string::npos)
        << upgraded.out;
    Outcome again = nomina("init --db " + db);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out.find("actualizado"), std::string::npos) << again.out;
}

TEST(Nomina, HelpSaysWhatItDoes) {
    Outcome r = nomina("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word :
         {"--db", "--archivo-traza", "--interactivo", "init", "demo", "sql", "en lote",
          "Uso:", "Opciones:", "Nómina:", "Administración:", "base de datos"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    // No heading of the help library's own is left in English, in the help of the program or
    // of any of its commands.
    for (const char* command : {"", "init ", "demo ", "param ", "sql ", "export-employees ",
                                "payroll ", "settlement ", "close-period ", "rights "}) {
        Outcome help = nomina(std::string(command) + "--help");
        EXPECT_EQ(help.status, 0) << command;
        for (const char* english : {"Options:", "Subcommands:", "Usage:", "Positionals:"}) {
            EXPECT_EQ(help.out.find(english), std::string::npos)
                << "'" << command << "--help' shows " << english << "\n"
                << help.out;
        }
        EXPECT_NE(help.out.find("Opciones:"), std::string::npos) << command;
    }
}

}  // namespace

namespace {

TEST(Nomina, ParamPrintsTheDefaultOnFirstReadAndTheStoredValueAfterAChange) {
    testkit::TempDir dir;
    std::string db = dir.file("p.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    Outcome first = nomina("param Liq:Prueba --default 7 --type Numerica --db " + db);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(last_line(first.out), "7");
    {
        rt::Connection c;  // a user changes the value
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(c.exec("UPDATE VSV SET DATO = '9' WHERE IDVARIABLE = 'Liq:Prueba'"));
    }
    Outcome second = nomina("--db " + db + " param Liq:Prueba --default 7");
    EXPECT_EQ(last_line(second.out), "9") << second.out;
    // A qualified read is its own row, created with its own default.
    Outcome qualified =
        nomina("param Liq:Prueba --relation RL --argument 01 --default 5 --db " + db);
    EXPECT_EQ(last_line(qualified.out), "5") << qualified.out;
}

}  // namespace

namespace {

TEST(Nomina, ExportEmployeesWritesOneFileEachOrFailsWithoutAFolder) {
    testkit::TempDir dir;
    const std::string db = dir.file("x.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    Outcome none = nomina("export-employees --db " + db);
    EXPECT_EQ(none.status, 1) << none.out;
    EXPECT_NE(none.out.find("no hay carpeta de exportación"), std::string::npos) << none.out;

    const std::string out = dir.file("xml");
    Outcome done = nomina("export-employees --event 2 --db " + db + " --out " + out);
    ASSERT_EQ(done.status, 0) << done.out;
    EXPECT_NE(done.out.find(": 11 de 11"), std::string::npos) << done.out;
    long files = 0;
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        files += e.path().extension() == ".XML" &&
                 e.path().filename().string().find(" _2.XML") != std::string::npos;
    }
    EXPECT_EQ(files, 11);
}

}  // namespace

namespace {

// A folder longer than the export keeps is refused (never cut to its parent), and a
// symbolic link planted under a file's name is replaced, its target left as it was.
TEST(Nomina, ExportEmployeesNeitherCutsItsFolderNorFollowsALink) {
    testkit::TempDir dir;
    const std::string db = dir.file("x.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    std::string deep = dir.path();
    while (deep.size() <= 250) deep += "/carpeta_de_exportacion";
    Outcome longer = nomina("export-employees --db " + db + " --out " + deep);
    EXPECT_EQ(longer.status, 1) << longer.out;
    EXPECT_NE(longer.out.find("nomina: la carpeta de exportación tiene más de 250 caracteres"),
              std::string::npos)
        << longer.out;
    EXPECT_FALSE(std::filesystem::exists(deep));

    const std::string out = dir.file("xml");
    ASSERT_EQ(nomina("export-employees --db " + db + " --out " + out).status, 0);
    std::string victim_name;
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        if (e.path().filename().string().rfind("E001 _", 0) == 0 && e.path().extension() == ".XML")
            victim_name = e.path().string();
    }
    ASSERT_FALSE(victim_name.empty());
    const std::string target = dir.file("ajeno.txt");
    {
        std::FILE* f = std::fopen(target.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("no tocar", f);
        std::fclose(f);
    }
    std::filesystem::remove(victim_name);
    std::filesystem::create_symlink(target, victim_name);
    Outcome again = nomina("export-employees --db " + db + " --out " + out);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(testkit::read_file(target), "no tocar");
    EXPECT_FALSE(std::filesystem::is_symlink(victim_name));
    EXPECT_NE(testkit::read_file(victim_name).find("<Registro"), std::string::npos);
}

}  // namespace
