// A form of the desk whose output file is named like the desk's own files (its runs' trace,
// the file sent to a form, a settings file) is refused before its run: such a file would be
// written and never offered, the run ending well with nothing to download.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "desk/tests/browser.h"
#include "desk/tests/http_window.h"
#include "testkit/testkit.h"

namespace {

TEST(DeskOwnFiles, AFormsOutputNamedLikeTheDesksOwnFilesIsRefusedBeforeItsRun) {
    testkit::TempDir dir;
    const std::string db = dir.file("empresa.db"), on = " --db " + dir.file("empresa.db");
    const std::string bin = NOMINA_BIN;
    ASSERT_EQ(testkit::run_command(bin + " init" + on).status, 0);
    ASSERT_EQ(testkit::run_command(bin + " rights --usuario carlos --rol contabilidad" + on).status,
              0);
    ASSERT_EQ(
        testkit::run_command(bin + " desk-user --usuario carlos" + on, "clave-de-carlos\n").status,
        0);
    desk_browser::Child desk;
    desk.folder = dir.path();
    ASSERT_TRUE(desk.start({bin, "desk", "--db", db, "--puerto", "0"}));
    const std::string first = desk.line();
    const auto at = first.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << first;
    httplib::Client c("127.0.0.1", std::stoi(first.substr(at + 10)));
    c.set_read_timeout(30, 0);
    const desk_http::Signed carlos = desk_http::sign_in(c, "carlos", "clave-de-carlos");
    ASSERT_FALSE(carlos.token.empty());
    const auto run = [&](const std::string& file) {
        return c.Post("/orden/orden-export", {{"Cookie", carlos.cookie}},
                      httplib::MultipartFormDataItems{{"token", carlos.token, "", ""},
                                                      {"o:--anio-contable", "2027", "", ""},
                                                      {"o:--mes-contable", "01", "", ""},
                                                      {"o:--comprobante", "NOM", "", ""},
                                                      {"o:--politica", "CSV", "", ""},
                                                      {"o:--archivo", file, "", ""}});
    };
    for (const char* own :
         {"WEP.INI", "exportacion.ini", "archivo-recibido.csv", "empresa.db.trace.txt"}) {
        SCOPED_TRACE(own);
        const auto r = run(own);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << r->body;
        EXPECT_NE(r->body.find("nombra un archivo propio del escritorio (" + std::string(own) +
                               "): elija otro nombre"),
                  std::string::npos)
            << r->body;
    }
    // A name of the office's own starts the run.
    const auto taken = run("contabilidad.csv");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 303) << taken->body;
    EXPECT_EQ(desk.stop(), 0) << desk.rest;
}

}  // namespace
