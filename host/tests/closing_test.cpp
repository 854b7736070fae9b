// nomina close-period and nomina rights on the demo company: December's closing carries
// Felipe Díaz's raise into his health, pension and risk affiliations and closes the calendar.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

struct ClosePeriod : ::testing::Test {
    testkit::TempDir dir;
    std::string db = dir.file("cierre.db");
    std::string close = "close-period --db " + db + " --user ana --ano 2026 --mes 12";
    void SetUp() override {
        // The demo company, copied from one made once.
        ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
            << rt::driver_message();
    }
    // The demo after December's self-assessment and integrated return, in place of the demo
    // alone: copied from one made once.
    void returned_month() {
        ASSERT_TRUE(testkit::made_test_file(
            db, NOMINA_BIN, self_assessed_demo({"--anio 2026 --mes 12 integrated-return"}),
            db + ".trace.txt"))
            << rt::driver_message();
    }
    // Felipe Díaz's health and pension affiliations, and any other one a closing changed.
    std::string affiliations() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined(
            "SELECT EMPLEADO, SERVICIO, SAL_ANT, SAL_REP, F_VIGENCIA FROM ESE "
            "WHERE SAL_ANT <> 0 OR F_VIGENCIA <> '' OR (EMPLEADO = 'E006' AND SERVICIO IN "
            "('SA', 'PE')) ORDER BY EMPLEADO, SERVICIO",
            "{} {} {} {} {}", "; ", c);
    }
    std::string calendar() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_value(
            "SELECT ESTADO FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'", c);
    }
    std::string trace() { return testkit::read_file(db + ".trace.txt"); }
};

TEST_F(ClosePeriod, DecembersClosingCarriesTheRaiseAndClosesTheCalendar) {
    const std::string before = affiliations();
    EXPECT_EQ(before, "E006 PE 0.0 2000000.0 ; E006 SA 0.0 2000000.0 ");
    // Without the right nothing is closed.
    Outcome refused = nomina(close);
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_NE(refused.out.find("no tiene derecho a Beno2:Aut506"), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("Fallas reportadas: 1"), std::string::npos) << refused.out;
    EXPECT_EQ(affiliations(), before);
    EXPECT_EQ(calendar(), "");

    Outcome grant = nomina("rights --db " + db + " --user ana --grant Beno2:Aut506");
    ASSERT_EQ(grant.status, 0) << grant.out;
    Outcome list = nomina("rights --db " + db);
    EXPECT_NE(list.out.find("ana\tNOMINA\tBENO2:AUT506"), std::string::npos) << list.out;

    Outcome done = nomina(close);
    ASSERT_EQ(done.status, 0) << done.out;
    EXPECT_EQ(affiliations(),
              "E006 PE 2000000.0 2300000.0 20261210; E006 RP 2000000.0 2300000.0 20261210; "
              "E006 SA 2000000.0 2300000.0 20261210");
    EXPECT_EQ(calendar(), "1");
    EXPECT_NE(done.out.find("Afiliaciones actualizadas: 3"), std::string::npos) << done.out;
    EXPECT_NE(done.out.find("E006 EPS005 PRINCIPAL servicio SA: $ 2.000.000 -> "
                            "$ 2.300.000 desde 10/12/2026"),
              std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("100%"), std::string::npos) << done.out;
    EXPECT_NE(done.out.find("Calendario 2026/12: cerrado"), std::string::npos) << done.out;
    EXPECT_NE(trace().find("Periodo de autoliquidación cerrado"), std::string::npos);

    // A second closing of the period is refused and changes nothing.
    Outcome again = nomina(close);
    EXPECT_NE(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("Seleccione Periodos de Autoliquidacion"), std::string::npos)
        << again.out;
    EXPECT_EQ(affiliations(),
              "E006 PE 2000000.0 2300000.0 20261210; E006 RP 2000000.0 2300000.0 20261210; "
              "E006 SA 2000000.0 2300000.0 20261210");

    // So is a month without a calendar row.
    Outcome november = nomina("close-period --db " + db + " --user ana --ano 2026 --mes 11");
    EXPECT_NE(november.status, 0);
    EXPECT_NE(november.out.find("Seleccione Periodos de Autoliquidacion"), std::string::npos);

    ASSERT_EQ(nomina("rights --db " + db + " --user ana --revoke Beno2:Aut506").status, 0);
    EXPECT_EQ(nomina("rights --db " + db).out.find("BENO2:AUT506"), std::string::npos);
}

TEST_F(ClosePeriod, AFailedWriteChangesNothing) {
    ASSERT_EQ(nomina("rights --db " + db + " --user ana --grant Beno2:Aut506").status, 0);
    const std::string before = affiliations();
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(
            c.exec("CREATE TRIGGER no_pension BEFORE UPDATE ON ESE WHEN NEW.SERVICIO = 'PE' "
                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    }
    Outcome failed = nomina(close);
    EXPECT_NE(failed.status, 0) << failed.out;
    EXPECT_EQ(affiliations(), before);
    EXPECT_EQ(calendar(), "");
    EXPECT_NE(failed.out.find("Calendario 2026/12: abierto"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("El período 2026/12 no se cerró"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Fallas reportadas: 0"), std::string::npos) << failed.out;
    EXPECT_NE(trace().find("disco lleno"), std::string::npos);
}

TEST_F(ClosePeriod, WithoutSelfAssessmentParametersNothingRuns) {
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(c.exec("DELETE FROM PSS"));
    }
    ASSERT_EQ(nomina("rights --db " + db + " --user ana --grant Beno2:Aut506").status, 0);
    Outcome o = nomina(close);
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.out.find("Diligencie parámetros de Autoliquidación"), std::string::npos) << o.out;
    EXPECT_EQ(calendar(), "");
}

}  // namespace

namespace {

// The closing by branch as the web host asks it, on the demo after its self-assessment and
// integrated return of December.
TEST_F(ClosePeriod, ByBranchClosesPrincipalsLinesAndTheCalendar) {
    ASSERT_NO_FATAL_FAILURE(returned_month());
    const std::string by_branch = close + " --sucursal PRINCIPAL";
    const auto lines = [this](const char* state) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_value(
            "SELECT COUNT(*) FROM MUA WHERE PER_APO = '202612' AND "
            "SUCURSAL = 'PRINCIPAL' AND CAMPO3 = '" +
                std::string(state) + "'",
            c);
    };
    const std::string ready = lines("1");
    ASSERT_NE(ready, "0");

    // Bad input and a missing right: refused before anything is written.
    const struct {
        const char* name;
        std::string command;
        const char* said;
    } refusals[] = {
        {"sin derecho", by_branch, "no tiene derecho a Beno2:Aut506_SM"},
        {"sucursal desconocida", close + " --sucursal NORTE --sucursal PRINCIPAL",
         "--sucursal NORTE: no es una sucursal"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        Outcome o = nomina(r.command);
        EXPECT_NE(o.status, 0) << o.out;
        EXPECT_NE(o.out.find(r.said), std::string::npos) << o.out;
        EXPECT_EQ(lines("1"), ready);
        EXPECT_EQ(calendar(), "");
        ASSERT_EQ(nomina("rights --db " + db + " --user ana --grant Beno2:Aut506_SM").status, 0);
    }

    Outcome done = nomina(by_branch);
    EXPECT_EQ(done.status, 0) << done.out;
    EXPECT_NE(done.out.find("E006 230301 PRINCIPAL servicio PE: $ 2.000.000 -> $ 2.300.000 desde "
                            "10/12/2026"),
              std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("Registros de autoliquidación sin línea lista: 0"), std::string::npos);
    EXPECT_NE(done.out.find("PRINCIPAL: " + ready), std::string::npos) << done.out;
    EXPECT_NE(done.out.find("Calendario 2026/12: cerrado"), std::string::npos);
    EXPECT_EQ(lines("1"), "0");
    EXPECT_EQ(lines("2"), ready);
    EXPECT_EQ(calendar(), "1");
    EXPECT_EQ(affiliations(),
              "E006 PE 2000000.0 2300000.0 20261210; E006 RP 2000000.0 2300000.0 20261210; "
              "E006 SA 2000000.0 2300000.0 20261210");

    // A second run finds the period closed before anything runs.
    Outcome again = nomina(by_branch);
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.out.find("Seleccione Periodos de Autoliquidacion"), std::string::npos);
}

// Each closing by branch that stops says why once in the office's words, naming the
// records or the employee at fault and what to do; the period stays open, nothing moves, no
// trace line or statement reaches the screen, and the trace file keeps its lines.
TEST_F(ClosePeriod, ByBranchEachStopSaysWhyOnceInWordsAndClosesNothing) {
    const struct {
        const char* what;
        const char* setup;
        const char* words;
        const char* trace;
        const char* missing;  // the records without a ready line
        bool raise_undone;    // the month's raise kept out of the affiliations
    } cases[] = {
        {"an employee without his lines", "DELETE FROM MUA WHERE EMPLEADO = 'E011'",
         "3 registros de autoliquidación de 2026/12 no tienen su línea de la planilla integrada "
         "lista; genere la planilla integrada de sus sucursales y cierre de nuevo\n",
         "Faltan sucursales por generar", "3", false},
        {"an affiliation that cannot be written",
         "CREATE TRIGGER no_pension BEFORE UPDATE ON ESE WHEN NEW.SERVICIO = 'PE' BEGIN SELECT "
         "RAISE(ABORT, 'disco lleno'); END",
         "No se pudo cambiar el salario de la afiliación del empleado E006, servicio PE (",
         "no se pudo actualizar la afiliacion de E006", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(returned_month());
        ASSERT_EQ(nomina("rights --db " + db + " --user ana --grant Beno2:Aut506_SM").status, 0);
        {
            rt::Connection conn;
            ASSERT_TRUE(conn.open(db));
            ASSERT_TRUE(conn.exec(c.setup)) << rt::driver_message();
        }
        const std::string before = affiliations();
        const std::size_t trace_from = trace().size();
        Outcome o = nomina(close + " --sucursal PRINCIPAL");
        EXPECT_EQ(o.status, 1) << o.out;
        const auto at = o.out.find(c.words);
        EXPECT_NE(at, std::string::npos) << o.out;
        EXPECT_EQ(o.out.find(c.words, at + 1), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("El período 2026/12 no se cerró"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("Líneas cerradas por sucursal: ninguna"), std::string::npos);
        if (c.missing) {
            EXPECT_NE(o.out.find(std::string("Registros de autoliquidación sin línea lista: ") +
                                 c.missing),
                      std::string::npos)
                << o.out;
        }
        for (const char* never : {"Traza", "SELECT ", "FILTR", "Faltanama"})
            EXPECT_EQ(o.out.find(never), std::string::npos) << never << "\n" << o.out;
        EXPECT_NE(trace().find(c.trace, trace_from), std::string::npos);
        EXPECT_EQ(calendar(), "");
        // A closing by branch keeps the raises it wrote before it counts what is missing.
        if (c.raise_undone) {
            EXPECT_EQ(affiliations(), before);
        }
    }
}

}  // namespace

namespace {

// With "GOSSA:GenMuaSuc" "S" the whole-employer command hands over to the closing by
// branch's window, whose "Todas" closes to the same result.
TEST_F(ClosePeriod, ByBranchThroughTheWindowWhenTheReturnIsMadeByBranch) {
    ASSERT_NO_FATAL_FAILURE(returned_month());
    for (const char* right : {"Beno2:Aut506", "Beno2:Aut506_SM"})
        ASSERT_EQ(nomina("rights --db " + db + " --user ana --grant " + right).status, 0);
    ASSERT_EQ(nomina("param GOSSA:GenMuaSuc --default N --type Alfanumerica --db " + db).status, 0);
    ASSERT_EQ(nomina("sql --db " + db +
                     " --write \"UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'GOSSA:GenMuaSuc'\"")
                  .status,
              0);
    Outcome o = nomina(close);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(calendar(), "1");
    EXPECT_EQ(affiliations(),
              "E006 PE 2000000.0 2300000.0 20261210; E006 RP 2000000.0 2300000.0 20261210; "
              "E006 SA 2000000.0 2300000.0 20261210");
    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    EXPECT_EQ(testkit::query_value(
                  "SELECT COUNT(*) FROM MUA WHERE PER_APO = '202612' AND CAMPO3 = '1'", c),
              "0");
}

}  // namespace
