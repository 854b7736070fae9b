// nomina payments on the demo company: December's current account with its lines and
// totals, one row's payment authorised, and bad input refused with nothing written.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Runs the payments command against a private copy of the demo database and judges it twice, by
// the text it prints and by the CCS rows read back afterwards. Each test grants the rights it
// needs, takes a snapshot with rows(), runs commands and compares. The command strings are built
// by member initialisers that run in declaration order, so dir and db must stay above list, and
// list above authorise.
struct Payments : ::testing::Test {
    testkit::TempDir dir;
    std::string db = dir.file("pagos.db");
    std::string list = "payments --db " + db + " --user ana --ano 2026 --mes 12";
    std::string authorise = list +
                            " --autorizar --entidad 230301 --sucursal PRINCIPAL --servicio PE "
                            "--fecha-pago 2027-01-05 --forma-pago Cheque --caja BCO01";
    void SetUp() override {
        // The demo company, copied from one made once.
        ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
            << rt::driver_message();
    }
    // The ASSERT leaves only this helper: after a failed grant the calling test is marked failed
    // but keeps running.
    void grant(const std::string& key, const std::string& user = "ana") {
        Outcome g = nomina("rights --db " + db + " --user " + user + " --grant " + key);
        ASSERT_EQ(g.status, 0) << g.out;
    }
    // Opens its own connection on each call, so it reads what the finished command left in the
    // file. A null payment field becomes an empty string, so an unpaid row ends in blanks.
    std::string rows() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined(
            "SELECT EMP_SS, SERVICIO, VLR_FACT, VLR_LIQ, VLR_PAG, COALESCE(F_PAGO, ''), "
            "COALESCE(FORM_PAGO, ''), COALESCE(CAJA, '') FROM CCS ORDER BY EMP_SS",
            "{} {} {} {} {} {} {} {}", "; ", c);
    }
};

TEST_F(Payments, DecembersAccountListedAndOneRowAuthorised) {
    // This right is granted before the closing; the three payment rights come after it.
    grant("Beno2:Aut506");
    Outcome closed = nomina("close-period --db " + db + " --user ana --ano 2026 --mes 12");
    ASSERT_EQ(closed.status, 0) << closed.out;
    for (const char* k : {"Beno2:SlcPagos", "Beno2:Pagos", "Beno2:FrmPagos"}) grant(k);
    // Taken after the closing, so a later difference can come only from the payments commands.
    const std::string before = rows();

    Outcome listed = nomina(list);
    ASSERT_EQ(listed.status, 0) << listed.out;
    for (const char* line :
         {"230301 PRINCIPAL PE: facturado $ 8.180.900, liquidado $ 8.180.900, a pagar $ "
          "8.180.900\n",
          "  renglón 001 Aportes obligatorios: facturado $ 7.885.900",
          "  renglón 002 Fondo de solidaridad pens: facturado $ 295.000",
          "14-28 PRINCIPAL RP: facturado $ 253.100", "EPS005 PRINCIPAL SA: facturado $ 3.459.200",
          "Total: facturado $ 11.893.200, liquidado $ 11.893.200, a pagar $ 11.893.200"}) {
        EXPECT_NE(listed.out.find(line), std::string::npos) << line << "\n" << listed.out;
    }
    EXPECT_EQ(rows(), before) << "a listing writes nothing";

    Outcome done = nomina(authorise);
    ASSERT_EQ(done.status, 0) << done.out;
    EXPECT_NE(done.out.find("230301 PRINCIPAL PE: facturado $ 8.180.900, liquidado $ 8.180.900, "
                            "a pagar $ 8.180.900; pagado el 05/01/2027, forma C, caja BCO01"),
              std::string::npos)
        << done.out;
    // Only the 230301 row gains a date, form and box. Cheque is stored as C and 2027-01-05 as
    // 20270105, while the other two rows keep blank payment fields.
    EXPECT_EQ(rows(),
              "14-28 RP 253100.0 253100.0 253100.0   ; "
              "230301 PE 8180900.0 8180900.0 8180900.0 20270105 C BCO01; "
              "EPS005 SA 3459200.0 3459200.0 3459200.0   ");

    // A fresh listing without --autorizar, so the C it shows comes from the stored row.
    Outcome json = nomina(list + " --json");
    ASSERT_EQ(json.status, 0) << json.out;
    EXPECT_NE(json.out.find("\"forma_pago\": \"C\""), std::string::npos) << json.out;
}

TEST_F(Payments, BadInputIsRefusedWithNothingWritten) {
    for (const char* k : {"Beno2:SlcPagos", "Beno2:Pagos", "Beno2:FrmPagos"}) grant(k);
    // luis may list but lacks Beno2:FrmPagos, so his refusal tests the authorisation's right
    // alone.
    for (const char* k : {"Beno2:SlcPagos", "Beno2:Pagos"}) grant(k, "luis");
    std::string luis = authorise;
    // The 10 is the length of "--user ana"; changing the user in list means changing this line
    // too.
    luis.replace(luis.find("--user ana"), 10, "--user luis");
    const std::string before = rows();
    // The first three cases each alter one argument of the valid authorisation: the entity, the
    // date (30 February) or the form of payment.
    const struct {
        const char* name;
        std::string args;
        const char* message;
    } cases[] = {
        {"a row the period lacks",
         list + " --autorizar --entidad AFP009 --sucursal PRINCIPAL --servicio PE --fecha-pago "
                "2027-01-05 --forma-pago Cheque --caja BCO01",
         "no tiene la fila AFP009 PRINCIPAL PE"},
        {"a date that is no date",
         list + " --autorizar --entidad 230301 --sucursal PRINCIPAL --servicio PE --fecha-pago "
                "2027-02-30 --forma-pago Cheque --caja BCO01",
         "--fecha-pago"},
        {"an unknown form of payment",
         list + " --autorizar --entidad 230301 --sucursal PRINCIPAL --servicio PE --fecha-pago "
                "2027-01-05 --forma-pago Giro --caja BCO01",
         "--forma-pago debe ser Cheque, Efectivo o Tarjeta"},
        {"a user without the authorisation's right", luis, "no tiene derecho a Beno2:FrmPagos"},
        {"a user without any right", "payments --db " + db + " --user eva --ano 2026 --mes 12",
         "no tiene derecho a Beno2:SlcPagos, Beno2:Pagos"},
    };
    for (const auto& c : cases) {
        Outcome o = nomina(c.args);
        EXPECT_NE(o.status, 0) << c.name << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.name << "\n" << o.out;
        // The snapshot predates all the cases, so a row written by one would also fail those after
        // it.
        EXPECT_EQ(rows(), before) << c.name;
    }
}

}  // namespace
