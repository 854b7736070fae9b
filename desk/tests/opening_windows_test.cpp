// The posting windows as an accountant opens them on an office's own company (docs/import/
// oficina, made with init) whose first fortnight of January 2027 is paid and closed: each opens
// filled on the month it posts next, with its vouchers, dates and periods, and says nothing
// before anything is pressed. On the engine of the test database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

#include "desk/tests/browser.h"
#include "desk/tests/http_window.h"
#include "desk/tests/office_desk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

// Its helpers named apart: the tests of a program build in one unit.
namespace opening_windows {
namespace {

const std::string kBin = NOMINA_BIN;

using office_desk::nomina;
using office_desk::office_file;

// What a field of the window's page shows; "(ausente)" when the page does not show it.
std::string field(const std::string& page, const std::string& control) {
    const std::string mark = "name=\"c:" + control + "\" value=\"";
    const auto at = page.find(mark);
    if (at == std::string::npos) return "(ausente)";
    const auto from = at + mark.size();
    return page.substr(from, page.find('"', from) - from);
}

// The messages the page shows (empty when none).
std::string messages(const std::string& page) {
    const auto at = page.find("class=\"mensajes\"");
    return at == std::string::npos ? std::string() : page.substr(at, page.find("</ul>", at) - at);
}

// The office's company, made with init, its first fortnight of January 2027 paid and closed,
// and an accountant with the accounting's and the treasury's roles.
struct Office : office_desk::OfficeCompany {
    Office() {
        nomina("payroll --anio 2027 --mes 1 --periodo 1" + jefe);
        nomina("close-payroll --anio 2027 --mes 1 --periodo 1" + jefe);
        for (const char* role : {"contabilidad", "tesoreria"})
            nomina(std::string("rights --usuario carlos --rol ") + role + on);
        nomina("desk-user --usuario carlos" + on, "clave-de-carlos\n");
    }
};

// Each posting window opens on January 2027 (its payroll paid, nothing posted yet) with the
// standard configuration's vouchers, the month's dates and its payroll periods, no notice
// shown: the PILA's included, whose vouchers an init company has from its parameters.
TEST(DeskOpenings, ThePostingWindowsOpenFilledOnTheMonthTheyPostNext) {
    Office office;
    desk_browser::RunningDesk desk;
    ASSERT_TRUE(desk.start({kBin, "desk", "--db", office.db, "--puerto", "0"}, office.dir.path()));
    const struct {
        const char* entry;
        std::vector<std::pair<std::string, std::string>> fields;  // control, what it shows
        std::vector<std::string> shown;                           // parts of the page
    } windows[] = {
        {"contabilizacion-nomina",
         {{"?glo:ano_a", "2027"}, {"?glo:mes_m", "01"}},
         // Its periods listed by "Registro Global", shown at once.
         {"id=\"?Button6\""}},
        {"contabilizacion-definitivas",
         {{"?loc:comprobante", "LIQ"},
          {"?glo:ano_a", "2027"},
          {"?glo:mes_m", "01"},
          {"?loc:f_d", "01/01/2027"},
          {"?loc:f_h", "31/01/2027"}},
         {}},
        {"contabilizacion-pila",
         {{"?LOC:COMPROBANTE", "AUT"},
          {"?LOC:COMPROBANTEPRF", "PAR"},
          {"?GLO:ANO_A", "2027"},
          {"?GLO:MES_M", "01"},
          {"?GLO:ANO", "2027"},
          {"?GLO:MES", "01"}},
         {}},
        {"provisiones", {{"?glo:ano_a", "2027"}, {"?glo:mes_m", "01"}}, {}},
        {"parafiscales", {{"?glo:ano_a", "2027"}, {"?glo:mes_m", "01"}}, {}},
        {"tesoreria",
         // The fortnight paid, not the one the payroll does next; the standard configuration's
         // voucher of the cheques and transfers.
         {{"?LOC:COMPROBANTE", "EGR"},
          {"?glo:ano_a", "2027"},
          {"?glo:mes_m", "01"},
          {"?GLO:ANO", "2027"},
          {"?GLO:MES", "01"},
          {"?GLO:PRD", "1"}},
         {}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.entry);
        httplib::Client c("127.0.0.1", desk.port);
        desk_http::Window window(desk.port, desk_http::sign_in(c, "carlos", "clave-de-carlos"));
        ASSERT_TRUE(window.open(w.entry));
        const std::string page = window.body();
        EXPECT_FALSE(window.asking()) << page;
        EXPECT_EQ(messages(page), "") << page;
        for (const auto& [control, shown] : w.fields)
            EXPECT_EQ(field(page, control), shown) << control << "\n" << page;
        for (const std::string& part : w.shown)
            EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
        window.close();
    }
    // A database made before the PILA's vouchers were in the configuration takes them at the
    // window's first reading; one whose voucher was left blank has the window name the
    // parameter as the office reads it and where to set it, never by its key.
    const auto statement = [&office](const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(office.db)) << rt::driver_message();
        ASSERT_TRUE(c.exec(sql)) << sql << "\n" << rt::driver_message();
    };
    const std::string auto_voucher = " WHERE UPPER(TRIM(IDVARIABLE)) = 'CMPBTE:AUTO'";
    statement("DELETE FROM VSV" + auto_voucher);
    {
        httplib::Client c("127.0.0.1", desk.port);
        desk_http::Window window(desk.port, desk_http::sign_in(c, "carlos", "clave-de-carlos"));
        ASSERT_TRUE(window.open("contabilizacion-pila"));
        EXPECT_EQ(messages(window.body()), "");
        EXPECT_EQ(field(window.body(), "?LOC:COMPROBANTE"), "AUT");
        window.close();
    }
    statement("UPDATE VSV SET DATO = ''" + auto_voucher);
    {
        httplib::Client c("127.0.0.1", desk.port);
        desk_http::Window window(desk.port, desk_http::sign_in(c, "carlos", "clave-de-carlos"));
        ASSERT_TRUE(window.open("contabilizacion-pila"));
        const std::string said = messages(window.body());
        EXPECT_NE(said.find("Falta el dato del parámetro «Comprobante de la autoliquidación»: "
                            "escriba el comprobante en «Comprobante Autoliquidación»"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("Cmpbte"), std::string::npos) << said;
        EXPECT_EQ(field(window.body(), "?LOC:COMPROBANTEPRF"), "PAR");
        window.close();
    }
    const int status = desk.stop();
    EXPECT_TRUE(status == 0 || status == 1) << status << "\n" << desk.child.rest;
}

}  // namespace
}  // namespace opening_windows
