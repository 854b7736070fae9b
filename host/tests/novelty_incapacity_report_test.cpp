// nomina report --informe novedades and --informe incapacidades on the demo company after
// December's self-assessment: E009's incapacity on her health affiliation, every December
// novelty with its sums, the preview's workbook, a second run the same, bad input refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

using Outcome = testkit::CommandResult;

struct NoveltyIncapacityReports : ::testing::Test {
    testkit::TempDir dir;
    std::string db = dir.file("informes.db");
    std::string period =
        "report --db " + db + " --ano 2026 --mes 12 --archivo " + dir.file("informe") + " ";
    void SetUp() override {
        ASSERT_TRUE(
            testkit::made_test_file(db, NOMINA_BIN, self_assessed_demo(), db + ".trace.txt"))
            << rt::driver_message();
    }
    void grant(const char* key) {
        ASSERT_EQ(nomina("rights --db " + db + " --grant " + key).status, 0);
    }
    bool exists(const std::string& name) {
        std::error_code ec;
        return std::filesystem::exists(dir.file(name), ec);
    }
    static bool has(const std::string& out, const std::string& text) {
        return out.find(text) != std::string::npos;
    }
    // The detail lines printed: those with a start date (the header's date is the day's).
    static long details_of(const std::string& out) {
        long n = 0;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.find("/12/2026") != std::string::npos &&
                line.find("Fecha") == std::string::npos)
                ++n;
        return n;
    }
    // The lines that start (after blanks) with `label` and end with `amount`.
    static long count_of(const std::string& out, const std::string& label,
                         const std::string& amount) {
        long n = 0;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find_first_not_of(' ');
            if (at != std::string::npos && line.compare(at, label.size(), label) == 0 &&
                line.size() >= amount.size() &&
                line.compare(line.size() - amount.size(), amount.size(), amount) == 0)
                ++n;
        }
        return n;
    }
    // The output without the lines that hold the time of the run.
    static std::string timeless(const std::string& out) {
        std::istringstream in(out);
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.find("Hora :") == std::string::npos) kept += line + "\n";
        return kept;
    }
};

TEST_F(NoveltyIncapacityReports, EnesIncapacityOfHerHealthAffiliation) {
    const std::string salud = period +
                              "--informe incapacidades --origen Salud --entidad EPS005 "
                              "--sucursal PRINCIPAL --texto";
    const struct {
        std::string args, said;
        int status;
    } refusals[] = {
        // A clerk without the rights (the demo's own users hold every right).
        {salud + " --user luis", "no tiene derecho a aut670, Beno2:Aut6701, oincapac", 1},
        {period + "--informe ausencias", "--informe ausencias: debe ser autoliquidacion", 2},
        {period + "--informe incapacidades --origen Laboral", "--origen Laboral: debe ser Todas",
         2},
        {period + "--informe incapacidades --entidad EPS005 --sucursal NORTE",
         "--sucursal NORTE: no es una sucursal", 2},
        {period + "--informe incapacidades --entidad EPS005", "cada --entidad lleva su --sucursal",
         2},
        {period + "--informe incapacidades --novedad-desde IGE", "toma solo --origen", 2},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.said);
        const Outcome o = nomina(r.args);
        EXPECT_EQ(o.status, r.status) << o.out;
        EXPECT_TRUE(has(o.out, r.said)) << o.out;
        EXPECT_FALSE(exists("informe.pdf"));
        if (r.status == 1) {
            for (const char* k : {"aut670", "Beno2:Aut6701", "oincapac"}) grant(k);
        }
    }
    const Outcome o = nomina(salud);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has(o.out, "Entidad EPS005 sucursal PRINCIPAL: 1 líneas, 1 páginas")) << o.out;
    EXPECT_TRUE(has(o.out,
                    "E009 Vargas Inés, certificado tipo 1, diagnóstico J069, 3 días, "
                    "base $ 1.900.000, valor $ 175.091"))
        << o.out;
    EXPECT_TRUE(has(o.out, "Total Esta Pagina                       175.091,00")) << o.out;
    EXPECT_TRUE(has(o.out, "Total Todas las Paginas                 175.091,00")) << o.out;
    EXPECT_TRUE(has(o.out, "Salud y Provisional X")) << o.out;
    // A second run: the same pages.
    const Outcome again = nomina(salud);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(timeless(again.out), timeless(o.out));
    // To "Archivo": the line of eleven fields, each with its comma.
    const Outcome file = nomina(salud + " --destino Archivo");
    ASSERT_EQ(file.status, 0) << file.out;
    EXPECT_TRUE(has(file.out,
                    "Archivo: C,E009,Vargas,Inés,1,,,J069,000000000000003,"
                    "000001900000.00,000000175091.00,\n"))
        << file.out;
    EXPECT_EQ(testkit::read_file(dir.file("informe.csv")),
              "C,E009,Vargas,Inés,1,,,J069,000000000000003,000001900000.00,000000175091.00,\n");
    // "Todos": the three pairs, the pension and risk ones without lines.
    const Outcome all = nomina(period + "--informe incapacidades");
    ASSERT_EQ(all.status, 0) << all.out;
    EXPECT_TRUE(has(all.out, "Entidad 230301 sucursal PRINCIPAL: 0 líneas")) << all.out;
    EXPECT_TRUE(has(all.out, "Entidad 14-28 sucursal PRINCIPAL: 0 líneas")) << all.out;
    EXPECT_TRUE(has(all.out, "Entidad EPS005 sucursal PRINCIPAL: 1 líneas")) << all.out;
}

TEST_F(NoveltyIncapacityReports, EveryDecemberNoveltyWithItsSums) {
    const std::string all = period + "--informe novedades --texto";
    Outcome o = nomina(all + " --user luis");
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has(o.out, "no tiene derecho a Beno2:Aut610, beno2:Aut610r")) << o.out;
    grant("Beno2:Aut610");
    grant("beno2:Aut610r");
    const struct {
        std::string args, said;
    } refusals[] = {
        {"--novedad-desde XYZ", "--novedad-desde XYZ: no es un código de novedad (SNV)"},
        {"--exportar PDF", "--exportar PDF: debe ser hoja de cálculo"},
        {"--origen Salud", "son del informe incapacidades"},
        {"--clasificacion Centro --from 1 --to 2",
         "--clasificacion Centro: no es un campo de la clasificación de empleados"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.args);
        const Outcome bad = nomina(all + " " + r.args);
        EXPECT_EQ(bad.status, 2) << bad.out;
        EXPECT_TRUE(has(bad.out, r.said)) << bad.out;
        EXPECT_FALSE(exists("informe.pdf"));
    }
    o = nomina(all);
    ASSERT_EQ(o.status, 0) << o.out;
    // The sums of VALOR by hand from the novelty rows: each administrator has one branch
    // and one service, so its three sums are the same; EPS010's retirement is worth 0.
    // The unpaid leaves bear no health and no pension, so the three sums are the same.
    for (const auto& [sum, times] : {std::pair{"14.455.853,00", 3}}) {
        for (const char* label :
             {"Total Servicio .......", "Total Sucursal .......", "Total Administradora ......."})
            EXPECT_EQ(count_of(o.out, label, sum), times) << label << " " << sum << o.out;
    }
    EXPECT_EQ(details_of(o.out), 31);
    EXPECT_TRUE(has(o.out,
                    "E009                 Vargas Inés                         IGE "
                    "Incapacidad general  03/12/2026  3     175.091,00"))
        << o.out;
    const Outcome again = nomina(all);
    EXPECT_EQ(timeless(again.out), timeless(o.out));
    // The preview's export: a workbook of the 31 lines in the current folder.
    const Outcome book_run =
        testkit::run_command("cd " + testkit::shell_word(dir.file("")) + " && " + NOMINA_BIN + " " +
                             period + "--informe novedades --exportar EXCEL");
    ASSERT_EQ(book_run.status, 0) << book_run.out;
    const testkit::Workbook book = testkit::read_workbook(dir.file("beno2_Aut610r.xlsx"));
    ASSERT_TRUE(book.read) << book_run.out;
    EXPECT_EQ(book.rows.size(), 32u);
    // A second export: the same cells.
    ASSERT_EQ(testkit::run_command("cd " + testkit::shell_word(dir.file("")) + " && " + NOMINA_BIN +
                                   " " + period + "--informe novedades --exportar EXCEL")
                  .status,
              0);
    EXPECT_EQ(testkit::read_workbook(dir.file("beno2_Aut610r.xlsx")).text(), book.text());
    // Classified by cost centre 100: Gloria Rojas's vacation and Jorge Niño's leave on each
    // administrator, each under its cost centre's heading.
    grant("Qirna:WinClaEmp");
    grant("Qirna:FrmQclEmp");
    const Outcome centre = nomina(all + " --clasificacion Ccosto --from 100 --to 100");
    ASSERT_EQ(centre.status, 0) << centre.out;
    EXPECT_EQ(details_of(centre.out), 6) << centre.out;
    EXPECT_EQ(count_of(centre.out, "Total Administradora .......", "746.667,00"), 3)
        << centre.out;  // the vacation; the leave is worth 0 on each
    EXPECT_TRUE(has(centre.out, "Centro de costo: 100")) << centre.out;
    EXPECT_FALSE(has(centre.out, "EMP:CCOSTO")) << centre.out;
    // A code range: the incapacities alone.
    const Outcome ige = nomina(all + " --novedad-desde IGE");
    ASSERT_EQ(ige.status, 0) << ige.out;
    EXPECT_EQ(details_of(ige.out), 3);
}

// Two incapacity reports at once rebuild the pairs' list in turn: each prints the three
// pairs, and the list keeps one row a pair.
TEST_F(NoveltyIncapacityReports, TwoIncapacityReportsAtOnce) {
    for (const char* k : {"aut670", "Beno2:Aut6701", "oincapac"}) grant(k);
    const auto args = [&](const char* base) {
        return "report --db " + db + " --ano 2026 --mes 12 --informe incapacidades --archivo " +
               dir.file(base);
    };
    Outcome a, b;
    std::thread first([&] { a = nomina(args("uno")); });
    std::thread second([&] { b = nomina(args("dos")); });
    first.join();
    second.join();
    for (const Outcome* o : {&a, &b}) {
        EXPECT_EQ(o->status, 0) << o->out;
        EXPECT_TRUE(has(o->out, "Entidad EPS005 sucursal PRINCIPAL: 1 líneas")) << o->out;
        EXPECT_TRUE(has(o->out, "Entidad 230301 sucursal PRINCIPAL: 0 líneas")) << o->out;
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    EXPECT_EQ(
        testkit::query_joined("SELECT EMP_SS, SUCURSAL FROM ESU ORDER BY 1, 2", "{}/{}", " ", c),
        "14-28/PRINCIPAL 230301/PRINCIPAL EPS005/PRINCIPAL");
}

}  // namespace
