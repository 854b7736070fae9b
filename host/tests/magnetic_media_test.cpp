// nomina magnetic-media on the demo company after December's self-assessment: one file per
// administrator and branch written by the demo's format library, classified or not, the
// pairs named, bad input refused, two runs at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Runs the magnetic-media command on a temporary December 2026 company, one for each test, and
// checks the three places where a run leaves its mark: the text it prints, the media files beside
// the database and the ESU rows of administrator and branch. The fixture makes the database in
// SetUp, and its helpers turn a medium or the ESU table into one short string to compare. The
// order of steps matters within a test, since later runs meet the files, rights and rows left by
// earlier ones.
struct MagneticMediaCommand : ::testing::Test {
    testkit::TempDir dir;
    // Members are initialised in the order declared: dir must stay above db, and db above media,
    // because each initialiser uses the one before.
    std::string db = dir.file("medios.db");
    std::string media = "magnetic-media --db " + db + " --ano 2026 --mes 12";
    void SetUp() override {
        ASSERT_TRUE(
            testkit::made_test_file(db, NOMINA_BIN, self_assessed_demo(), db + ".trace.txt"))
            << rt::driver_message();
    }
    void grant(const char* key) {
        ASSERT_EQ(nomina("rights --db " + db + " --grant " + key).status, 0);
    }
    std::string file(const std::string& name) { return dir.file(name); }
    bool exists(const std::string& name) {
        // The overload with an error code does not throw; a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        return std::filesystem::exists(file(name), ec);
    }
    // The last line of a medium: its count, the sum of bases and of contributions.
    std::string totals(const std::string& name) {
        const std::string text = testkit::read_file(file(name));
        // The search needs a line break before the T, so a T inside a record is not taken for the
        // total.
        const std::size_t t = text.rfind("\nT");
        if (t == std::string::npos) return "sin total";
        // Fixed widths: the T, 8 digits of count, 15 of bases and 15 of contributions, 39 in all.
        // The numbers lose their padding, so a count of 00000011 reads as 11.
        const std::string last = text.substr(t + 1, 39);
        return std::to_string(std::stol(last.substr(1, 8))) + " " +
               std::to_string(std::stol(last.substr(9, 15))) + " " +
               std::to_string(std::stol(last.substr(24, 15)));
    }
    // Sorted, so the text does not depend on insertion order, and without DISTINCT, so a pair
    // stored twice shows twice. An empty table gives an empty string.
    std::string pairs() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined("SELECT EMP_SS, SUCURSAL FROM ESU ORDER BY 1, 2", "{}/{}", " ",
                                     c);
    }
};

TEST_F(MagneticMediaCommand, DecembersThreeFilesAndTheCostCentreOfOneHundred) {
    grant("Beno2:Aut505");
    Outcome all = nomina(media);
    ASSERT_EQ(all.status, 0) << all.out;
    EXPECT_NE(all.out.find("Entidad 230301 sucursal PRINCIPAL: archivo 2303012612.PRI, 11 "
                           "registros"),
              std::string::npos)
        << all.out;
    // The format library's lines go to the trace only.
    EXPECT_EQ(all.out.find("Traza:"), std::string::npos) << all.out;
    EXPECT_NE(testkit::read_file(db + ".trace.txt")
                  .find(" Archivo EPS0052612.PRI generado con 11 registros"),
              std::string::npos);
    EXPECT_NE(all.out.find("Archivos generados: 3"), std::string::npos);
    // The names join administrator, two-digit year, month and the first three letters of the
    // branch: 230301, 26, 12 and PRI.
    EXPECT_EQ(totals("2303012612.PRI"), "11 49471359 7885900");
    EXPECT_EQ(totals("14-282612.PRI"), "11 48362874 253100");
    EXPECT_EQ(totals("EPS0052612.PRI"), "11 49471359 3459200");
    EXPECT_EQ(pairs(), "14-28/PRINCIPAL 230301/PRINCIPAL EPS005/PRINCIPAL");
    // Run again: the same files.
    const std::string first = testkit::read_file(file("EPS0052612.PRI"));
    ASSERT_EQ(nomina(media).status, 0);
    // The whole text is compared because totals() reads the last T line alone and would miss a
    // second medium appended to the first.
    EXPECT_EQ(testkit::read_file(file("EPS0052612.PRI")), first);

    // Classified by cost centre: the classification window's rights first.
    const std::string classified = media + " --clasificacion \"Centro Costo\" --from 100 --to 100";
    Outcome refused = nomina(classified + " --user luis");
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.out.find("Qirna:WinClaAMA, Qirna:FrmQclEmp (rol seguridad-social)"),
              std::string::npos)
        << refused.out;
    // The refused run left the earlier medium in place, still with its 11 records.
    EXPECT_EQ(totals("EPS0052612.PRI"), "11 49471359 3459200");
    grant("Qirna:WinClaAMA");
    grant("Qirna:FrmQclEmp");
    Outcome cc = nomina(classified);
    ASSERT_EQ(cc.status, 0) << cc.out;
    // The classified run writes under the same names, so the count falls from 11 to 5 in the same
    // file.
    EXPECT_EQ(totals("2303012612.PRI"), "5 35801811 5709800");
    EXPECT_EQ(totals("14-282612.PRI"), "5 34938417 182700");
    EXPECT_EQ(totals("EPS0052612.PRI"), "5 35801811 2915100");
    const std::string eps = testkit::read_file(file("EPS0052612.PRI"));
    // Five documents for the five records counted above: the total alone would not tell which
    // employees were chosen.
    for (const char* document :
         {"1010000001", "1010000003", "1010000004", "1010000007", "1010000010"})
        EXPECT_NE(eps.find(document), std::string::npos) << document;
}

TEST_F(MagneticMediaCommand, ThePairsNamedAloneAndBadInputRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        std::string options;
        const char* said;
    } refusals[] = {
        // A clerk without the right (the demo's own users hold every right).
        {"sin derecho", " --user luis", "no tiene derecho a Beno2:Aut505"},
        {"sucursal desconocida", " --entidad EPS005 --sucursal NORTE",
         "--sucursal NORTE: no es una sucursal"},
        {"entidad sin sucursal", " --entidad EPS005", "cada --entidad lleva su --sucursal"},
        {"campo no ofrecido", " --clasificacion Nada --from 1 --to 2",
         "--clasificacion Nada: no es un campo"},
        {"carpeta que no existe", " --carpeta " + dir.file("no-esta"), ": no es una carpeta"},
    };
    // The cases share one database, so each must leave no file and no ESU row, or the checks of
    // the next would fail too. The exit status is the same kind of failure for all; the message
    // tells which rule stopped the run.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        Outcome o = nomina(media + r.options);
        EXPECT_NE(o.status, 0) << o.out;
        EXPECT_NE(o.out.find(r.said), std::string::npos) << o.out;
        EXPECT_FALSE(exists("EPS0052612.PRI"));
        EXPECT_EQ(pairs(), "");
        // Granted after the first case has run, so that the grant cannot affect the refusal it
        // expects.
        if (std::string(r.name) == "sin derecho") grant("Beno2:Aut505");
    }
    // One pair named: its file alone.
    Outcome one = nomina(media + " --entidad EPS005 --sucursal PRINCIPAL");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_TRUE(exists("EPS0052612.PRI"));
    EXPECT_FALSE(exists("2303012612.PRI"));
    EXPECT_NE(one.out.find("Archivos generados: 1"), std::string::npos) << one.out;
    // In the folder named (the desk's form names its run's own): the files there alone.
    const std::string folder = dir.file("carpeta");
    // The folder has to exist before the run: a missing one is refused, as the last case above
    // shows.
    std::filesystem::create_directory(folder);
    // The medium of the previous run is removed, or the final check that none lands beside the
    // database would find the old one.
    std::filesystem::remove(file("EPS0052612.PRI"));
    Outcome placed = nomina(media + " --carpeta " + folder);
    ASSERT_EQ(placed.status, 0) << placed.out;
    EXPECT_NE(placed.out.find("archivo EPS0052612.PRI, 11 registros"), std::string::npos)
        << placed.out;
    EXPECT_TRUE(std::filesystem::exists(folder + "/EPS0052612.PRI"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/2303012612.PRI"));
    EXPECT_FALSE(exists("EPS0052612.PRI"));
}

// A pair stopped before its count says why in the office's words, once a pair; no trace
// line reaches the screen, and the trace file keeps its lines.
TEST_F(MagneticMediaCommand, APairStoppedBeforeItsCountSaysWhyInWords) {
    {
        // The inner block ends this connection's life before the command opens the same database.
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(c.exec("DELETE FROM ESS WHERE EMP_SS = 'EPS005'")) << rt::driver_message();
    }
    // The trace already holds lines from making the database; searching from its present length
    // counts just what this run adds.
    const std::size_t trace_from = testkit::read_file(db + ".trace.txt").size();
    Outcome o = nomina(media);
    EXPECT_NE(o.out.find("Entidad EPS005 sucursal PRINCIPAL: no generado: la administradora no "
                         "está entre las administradoras\n"),
              std::string::npos)
        << o.out;
    // A second search starting one character past the first match proves that the reason is
    // printed once.
    const auto at = o.out.find("no está entre las administradoras");
    EXPECT_EQ(o.out.find("no está entre las administradoras", at + 1), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Archivos generados: 2"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Traza"), std::string::npos) << o.out;
    EXPECT_FALSE(exists("EPS0052612.PRI"));
    EXPECT_NE(testkit::read_file(db + ".trace.txt")
                  .find("Medio magnético de EPS005 sucursal PRINCIPAL no generado", trace_from),
              std::string::npos);
}

// Each thread fills an Outcome of its own, and both are joined before either is read. A pair
// recorded by both runs would appear twice in pairs(), and the total shows that the medium is
// still readable after both have written it.
TEST_F(MagneticMediaCommand, TwoRunsAtOnceLeaveOnePairARow) {
    grant("Beno2:Aut505");
    Outcome a, b;
    std::thread first([&] { a = nomina(media); });
    std::thread second([&] { b = nomina(media); });
    first.join();
    second.join();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(pairs(), "14-28/PRINCIPAL 230301/PRINCIPAL EPS005/PRINCIPAL");
    EXPECT_EQ(totals("EPS0052612.PRI"), "11 49471359 3459200");
}

}  // namespace
