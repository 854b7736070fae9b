// The global changes of the self-assessment registers on the demo company, on the engine of
// the test database (SQLite, or the server NOMINA_TEST_PG names): the transfer of an
// administrator, the change of work-risk administrator with its novelties, the change of
// rates; rights, bad input, a refused write undoing the whole change, and two runs at once.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Fixture for tests that run the program's own command line against a copy of the demo company.
// The commands run as processes of their own, so a test sees their effect through the exit status,
// the printed text and rows read over a connection opened here. A test calls demo_db() first,
// keeps the connection string it returns and passes that string to the other helpers.
class RegisterChanges : public ::testing::Test {
  protected:
    // schemas_ and conninfo_ are read by the same index, as demo_db() pushes one entry to both. A
    // database whose schema name is empty is passed over, since nothing is named to drop. The drop
    // goes through the process connection, so that connection is opened on the database first and
    // closed once at the end.
    void TearDown() override {
        for (std::size_t i = 0; i < schemas_.size(); ++i) {
            if (!schemas_[i].empty() && rt::process_connection().open(conninfo_[i]))
                testkit::drop_test_database(schemas_[i]);
        }
        rt::process_connection().close();
    }
    // The demo company, with a second administrator of each service and the rights of the
    // three windows for the user "ana".
    std::string demo_db(const std::string& name) {
        // Made once, its commands as nomina() runs them, and copied for each test.
        std::vector<std::string> steps = {"--user ana --ano 2026 --mes 12 demo"};
        // An administrator needs two rows: its entry in ESS and, in ESV, its setting for a branch
        // and service, here with the rate 5.22 for ARL002 under RP and 125 for EPS902 under SA.
        // The ESS rows come first so that a setting follows the administrator it names.
        for (const char* sql :
             {"INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('ARL002', 'ARL Nueva')",
              "INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('EPS902', 'EPS Nueva')",
              "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES ('ARL002', "
              "'PRINCIPAL', 'RP', 5.22)",
              "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES ('EPS902', "
              "'PRINCIPAL', 'SA', 125)"}) {
            steps.push_back(testkit::statement_step(sql));
        }
        // These three rights cover the transfer, the risk change and the rates. A test that runs
        // another command grants that command's right itself.
        for (const char* right : {"Beno2:WinESS", "Beno2:WinARP", "Qirna:WinChgGlTa"})
            steps.push_back(std::string("--ano 2026 --mes 12 rights --user ana --grant ") + right);
        std::string schema;
        const std::string opened = testkit::made_test_database(dir_.file(name), schema, NOMINA_BIN,
                                                               steps, dir_.file("trace.txt"));
        // A failed opening is reported, yet the two vectors still get their entries below, which
        // keeps their indexes in step for TearDown().
        EXPECT_FALSE(opened.empty()) << rt::driver_message();
        schemas_.push_back(schema);
        conninfo_.push_back(opened);
        return opened;
    }
    // Runs one command in the December 2026 period and returns its status and text. A null user
    // leaves out the option, for the rights commands, whose arguments already carry their own
    // --user. Error output is joined to the normal output so that tests can look for messages in
    // one string. The database string is quoted for the shell here, but args goes in as it is, so
    // a caller must quote paths within it.
    Outcome nomina(const std::string& db, const std::string& args, const char* user = "ana") {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db) +
                                    (user ? std::string(" --user ") + user : std::string()) +
                                    " --ano 2026 --mes 12 " + args + " 2>&1");
    }
    // Opens a connection of its own for each call, so it reads what the commands have committed
    // and leaves no transaction of the test open between steps.
    static std::string value(const std::string& db, const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // Puts each row through the format and joins the rows with "; ", so one string comparison
    // checks contents, number of rows and order together. The query needs an ORDER BY when more
    // than one row can come back.
    static std::string joined(const std::string& db, const std::string& sql,
                              std::string_view format) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        return testkit::query_joined(sql, format, "; ", c);
    }
    // False when either the opening or the statement fails. A statement that touches no row still
    // counts as done, so a test that depends on rows being changed has to check them separately.
    static bool exec(const std::string& db, const std::string& sql) {
        rt::Connection c;
        return c.open(db) && c.exec(sql);
    }
    // What the changes can touch: affiliations, novelties, settings, services, parameters.
    static std::string registers(const std::string& db) {
        // A snapshot as one string, compared before and after a command that must write nothing.
        // Affiliations, settings and rates go in by value; novelties go in as a total and as a
        // count for each administrator, so a novelty moved between administrators shows even
        // though the total stays the same.
        return joined(db,
                      "SELECT EMPLEADO, SERVICIO, EMP_SS, F_VIGENCIA FROM ESE ORDER BY EMPLEADO, "
                      "SERVICIO",
                      "{} {} {} {}") +
               "|" + value(db, "SELECT COUNT(*) FROM NVS") + "|" +
               joined(db, "SELECT EMP_SS, COUNT(*) FROM NVS GROUP BY EMP_SS ORDER BY EMP_SS",
                      "{} {}") +
               "|" +
               joined(db, "SELECT EMP_SS, SUCURSAL, SERVICIO, APORTE FROM ESV ORDER BY EMP_SS",
                      "{} {} {} {}") +
               "|" + joined(db, "SELECT SERVICIO, APORTE FROM SER ORDER BY SERVICIO", "{} {}") +
               "|" + value(db, "SELECT ARP FROM PSS");
    }
    // Gives the administrator and the validity date with a space between. An affiliation without a
    // date therefore ends in that space, which is why the tests expect "14-28 " and not "14-28".
    static std::string risk_of(const std::string& db, const std::string& employee) {
        return joined(db,
                      "SELECT EMP_SS, F_VIGENCIA FROM ESE WHERE SERVICIO = 'RP' AND EMPLEADO = '" +
                          employee + "'",
                      "{} {}");
    }

    // Holds the databases, the trace and the import files of one test, so tests share no files.
    testkit::TempDir dir_;
    // Parallel vectors, one entry for each demo_db() call; both must grow together because
    // TearDown() pairs them by index.
    std::vector<std::string> schemas_, conninfo_;
};

// The date is the first day after the December 2026 period the commands work in, so the retirement
// falls in one year and the entry in the next.
constexpr const char* kRiskChange =
    "change-risk-administrator --anterior 14-28 --nueva ARL002 --servicio RP "
    "--fecha-vigencia 2027-01-01 --genera-novedades";

// Follows one risk change from a refusal through success to a repeat, then into the December run.
// The steps share one database, and each relies on the state the step before it left.
TEST_F(RegisterChanges, RiskAdministratorMovesTheActiveEmployeesWithTheirNovelties) {
    const std::string db = demo_db("arp.db");
    const std::string before = registers(db);
    // Without the right: refused, nothing written.
    const Outcome refused = nomina(db, kRiskChange, "luis");
    // A missing right ends in status 1, the same as a change that fails; the message is what tells
    // the two apart.
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("no tiene derecho a Beno2:WinARP"), std::string::npos)
        << refused.out;
    EXPECT_EQ(registers(db), before);

    const Outcome r = nomina(db, kRiskChange);
    ASSERT_EQ(r.status, 0) << r.out;
    // Eleven employees have a risk affiliation and E008 is left out, so ten rows change. Each of
    // the ten gets two novelties, a retirement and an entry, which gives 20.
    EXPECT_NE(r.out.find("Filas cambiadas: 10\nNovedades: 20\n"), std::string::npos) << r.out;
    // E008, retired on 11 December, stays with 14-28 under "Activos".
    EXPECT_EQ(risk_of(db, "E008"), "14-28 ");
    // The date typed as 2027-01-01 is stored without hyphens, as 20270101.
    EXPECT_EQ(risk_of(db, "E001"), "ARL002 20270101");
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM ESE WHERE SERVICIO = 'RP' AND EMP_SS = 'ARL002'"),
              "10");
    // The company's parameter follows the change too, not just the affiliations.
    EXPECT_EQ(value(db, "SELECT ARP FROM PSS"), "ARL002");
    // The pair of each employee: the retirement from 1 December, the entry in January.
    const std::string cat = value(
        db, "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'");
    // DIAS = 30 picks the new pair out from other novelties of E002. The entry belongs to January
    // 2027 but carries the number of December's calendar, the same one as the retirement, so both
    // rows are found under the period in which the change was made.
    EXPECT_EQ(joined(db,
                     "SELECT ANO, MES, EMP_SS, COD_NOVEDAD, F_INI, DIAS, SALARIO, CCOSTO, CNSCAT, "
                     "TIPO_PLANILLA FROM NVS WHERE EMPLEADO = 'E002' AND DIAS = 30 ORDER BY ANO",
                     "{} {} {} {} {} {} {} {} {} {}"),
              "2026 12 14-28 RET 20261201 30 3200000.0 200 " + cat +
                  " I; 2027 01 ARL002 ING "
                  "20270101 30 3200000.0 200 " +
                  cat + " I");
    // E008 was not moved, so it must not have a retirement or an entry either.
    EXPECT_EQ(value(db,
                    "SELECT COUNT(*) FROM NVS WHERE EMPLEADO = 'E008' AND DIAS = 30 AND "
                    "SERVICIO = 'RP'"),
              "0");
    // Nothing left to move: a failure, and the parameters stay as they are.
    const Outcome again = nomina(db, kRiskChange);
    EXPECT_EQ(again.status, 1) << again.out;
    EXPECT_NE(again.out.find("Cambio no realizado"), std::string::npos) << again.out;
    // Still the 20 rows of the first change: the failed repeat added none.
    EXPECT_EQ(value(db,
                    "SELECT COUNT(*) FROM NVS WHERE DIAS = 30 AND SERVICIO = 'RP' AND "
                    "COD_NOVEDAD IN ('RET', 'ING') AND USUARIO <> ''"),
              "20");

    // The December run: ARL002's affiliations start in January, so it has no December record.
    const Outcome run = nomina(db, "rights --user ana --grant Beno2:WinLQ", nullptr);
    // demo_db() does not grant Beno2:WinLQ, which the self-assessment needs, so it is granted here
    // before the run.
    ASSERT_EQ(run.status, 0) << run.out;
    const Outcome computed = nomina(db, "self-assessment");
    EXPECT_EQ(computed.status, 0) << computed.out;
    EXPECT_EQ(value(db,
                    "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND ANO = '2026' AND "
                    "SERVICIO = 'RP' AND EMP_SS = 'ARL002'"),
              "0");
}

TEST_F(RegisterChanges, RiskAdministratorScopes) {
    const struct {
        const char* args;
        const char* e008;  // E008's risk affiliation afterwards
        const char* e001;
        const char* novelties;  // the novelty pairs' rows added
    } cases[] = {
        // Under "Todos" the retired employee is moved, without novelties.
        {"--fecha-vigencia 2027-01-01 --todos --genera-novedades", "ARL002 20270101",
         "ARL002 20270101", "20"},
        // A validity date in December, the month of E008's retirement: E008 moves too.
        {"--fecha-vigencia 2026-12-15 --genera-novedades", "ARL002 20261215", "ARL002 20261215",
         "22"},
        // No novelties asked: only the affiliations move.
        {"--fecha-vigencia 2027-01-01", "14-28 ", "ARL002 20270101", "0"},
    };
    // Each case gets a database of its own, scope0.db onwards, because a change uses up the
    // affiliations of 14-28 and the next case has to find them there again.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string db = demo_db("scope" + std::to_string(n++) + ".db");
        const Outcome r =
            nomina(db, std::string("change-risk-administrator --anterior 14-28 --nueva ARL002 "
                                   "--servicio RP ") +
                           c.args);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(risk_of(db, "E008"), c.e008);
        EXPECT_EQ(risk_of(db, "E001"), c.e001);
        // The two conditions together single out the rows the command writes. The case that
        // expects 0 also shows that the demo has no row of its own that meets both.
        EXPECT_EQ(value(db, "SELECT COUNT(*) FROM NVS WHERE DIAS = 30 AND USUARIO <> ''"),
                  c.novelties);
    }
}

// Each input must fail with its own message and leave the snapshot as it was. The cases can share
// one database because none of them may write; a case that did would also upset the comparisons
// after it.
TEST_F(RegisterChanges, BadInputIsRefusedAndWritesNothing) {
    const std::string db = demo_db("bad.db");
    const std::string before = registers(db);
    // Lacks the new administrator and the date, so each case can supply one of them wrong and the
    // other right.
    const std::string arp = "change-risk-administrator --anterior 14-28 --servicio RP ";
    // "Diligencie los campos" answers several faults: the same administrator as old and new, a
    // branch range with one end, and a rate of 0. The code EPS'01 holds a quote and must come back
    // whole in the message as an unknown administrator, which shows it was taken as a value and
    // not as part of the SQL.
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {arp + "--nueva ARL002 --fecha-vigencia 2027-02-30", "no es una fecha"},
        {arp + "--nueva 14-28 --fecha-vigencia 2027-01-01", "Diligencie los campos"},
        {arp + "--nueva ARL009 --fecha-vigencia 2027-01-01", "Administradora no existe: ARL009"},
        {"change-risk-administrator --anterior 14-28 --nueva ARL002 --servicio XX "
         "--fecha-vigencia 2027-01-01",
         "Novedad no definida para servicio"},
        {"transfer-administrator --anterior EPS005 --nueva EPS005 --servicio SA",
         "Diligencie los campos"},
        {"transfer-administrator --anterior EPS005 --nueva EPS902 --servicio XX",
         "Servicio No encontrado"},
        {"transfer-administrator --anterior \"EPS'01\" --nueva EPS902 --servicio SA",
         "Administradora no existe: EPS'01"},
        // A branch range with one end blank.
        {"transfer-administrator --anterior EPS005 --nueva EPS902 --servicio SA "
         "--sucursal-desde PRINCIPAL",
         "Diligencie los campos"},
        {"change-rates --servicio RP --tarifa 0", "Diligencie los campos"},
        {"change-rates --servicio XX --tarifa 0", "Servicio No encontrado"},
        {"change-rates --servicio RP --tarifa 6 --sucursal-desde NORTE --sucursal-hasta NORTE",
         "Sucursal no existe: NORTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = nomina(db, c.args);
        // Different faults may end in different statuses, so here it is enough that the status is
        // not 0; the message tells which check stopped the command.
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(registers(db), before);
    }
    // A closed period: the novelties of the transfer and the risk change need an open one.
    ASSERT_TRUE(exec(db, "UPDATE CAT SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12'"));
    // The update above closes the month's calendars of every type. Both commands carry the option
    // that writes novelties, and that is what makes them need an open period.
    for (const std::string& args : std::vector<std::string>{
             "transfer-administrator --anterior EPS005 --nueva EPS902 --servicio SA "
             "--actualiza-novedades",
             std::string(kRiskChange)}) {
        SCOPED_TRACE(args);
        const Outcome r = nomina(db, args);
        // A missing open period ends in status 2, unlike the 1 of a missing right or of a change
        // not carried out.
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("Seleccione Periodos de Autoliquidacion"), std::string::npos) << r.out;
        EXPECT_EQ(registers(db), before);
    }
}

// Moves health affiliations to EPS902, back to EPS005 and over again, first without and then with
// the novelties, to show which rows the option adds to the change.
TEST_F(RegisterChanges, TransferMovesTheServiceAndThePeriodsNovelties) {
    const std::string db = demo_db("ess.db");
    // A novelty of another month, and one of the correction calendar of December.
    ASSERT_TRUE(exec(db,
                     "INSERT INTO NVS (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, COD_NOVEDAD, "
                     "EMPLEADO, CNSCAT) VALUES ('2026', '11', 'EPS005', 'PRINCIPAL', 'SA', 'VST', "
                     "'E001', 0)"));
    // An INSERT from a SELECT succeeds even when it selects nothing, so this assertion does not
    // prove that a row went in. The count of 2 near the end does.
    ASSERT_TRUE(exec(db,
                     "INSERT INTO NVS (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, COD_NOVEDAD, "
                     "EMPLEADO, CNSCAT) SELECT '2026', '12', 'EPS005', 'PRINCIPAL', 'SA', 'VST', "
                     "'E001', CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND "
                     "TIPO_PLANILLA = 'N'"));
    // Narrows by month and by the calendar of type I, which leaves out the two rows added above:
    // one is of November, the other of the calendar of type N.
    const std::string period_novelties =
        "SELECT COUNT(*) FROM NVS WHERE SERVICIO = 'SA' AND EMP_SS = 'EPS005' AND ANO = '2026' "
        "AND MES = '12' AND CNSCAT = (SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' "
        "AND TIPO_PLANILLA = 'I')";
    // Counted before any transfer and required not to be 0; otherwise the later checks that the
    // novelties stay or move would pass with nothing to move.
    const std::string december = value(db, period_novelties);
    ASSERT_NE(december, "0");
    // Without the novelties box only the affiliations move.
    const Outcome only =
        nomina(db,
               "transfer-administrator --anterior EPS005 --nueva EPS902 --servicio SA "
               "--sucursal-desde PRINCIPAL --sucursal-hasta PRINCIPAL");
    ASSERT_EQ(only.status, 0) << only.out;
    // E008 is among the eleven: this transfer does not leave out the retired employee, as the risk
    // change does by default.
    EXPECT_NE(only.out.find("Filas cambiadas: 11"), std::string::npos) << only.out;
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM ESE WHERE SERVICIO = 'SA' AND EMP_SS = 'EPS902'"),
              "11");
    EXPECT_EQ(value(db, period_novelties), december);
    // Back, with the period's novelties: the other month and calendar keep EPS005.
    const Outcome back =
        nomina(db, "transfer-administrator --anterior EPS902 --nueva EPS005 --servicio SA");
    // The way back is made without the novelties option. The novelties never left EPS005, so
    // affiliations and novelties agree again before the next transfer.
    ASSERT_EQ(back.status, 0) << back.out;
    const Outcome with =
        nomina(db,
               "transfer-administrator --anterior EPS005 --nueva EPS902 --servicio SA "
               "--actualiza-novedades");
    ASSERT_EQ(with.status, 0) << with.out;
    EXPECT_NE(with.out.find("Novedades: " + december), std::string::npos) << with.out;
    EXPECT_EQ(value(db, period_novelties), "0");
    // The two that stay with EPS005 are the rows put in at the start, the November one and the one
    // of the correction calendar.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM NVS WHERE SERVICIO = 'SA' AND EMP_SS = 'EPS005'"),
              "2");
    // Pension and risks untouched.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM ESE WHERE EMP_SS IN ('230301', '14-28')"), "22");
}

// Makes the database refuse a write partway through each kind of change and checks that what was
// written before it is gone as well. Each case needs the refusal to come after some successful
// write, or there would be nothing to undo.
TEST_F(RegisterChanges, ARefusedWriteUndoesTheWholeChange) {
    const std::string db = demo_db("undo.db");
    const std::string before = registers(db);
    const struct {
        const char* table;
        // A condition on the row that narrows the refusal; blank refuses any update of the table.
        const char* when;
        std::string args;
    } cases[] = {
        // The second statement of the transfer fails: the first one is undone.
        {"NVS", "",
         "transfer-administrator --anterior 14-28 --nueva ARL002 --servicio RP "
         "--actualiza-novedades"},
        // The last affiliation of the risk change: the novelties and the others are undone.
        {"ESE", "OLD.EMPLEADO = 'E011'", kRiskChange},
        // The service after its settings: the settings are undone.
        {"SER", "", "change-rates --servicio RP --tarifa 6.96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The refusal is set up over the process connection, which is then closed so that it holds
        // nothing on the database while the command runs in its own process.
        ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
        ASSERT_TRUE(testkit::refuse_writes(c.table, "UPDATE", "sin espacio", c.when));
        rt::process_connection().close();
        const Outcome r = nomina(db, c.args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("Cambio no realizado"), std::string::npos) << r.out;
        // The database's own message must reach the user beside the program's. It also proves that
        // the change stopped at the refusal set up here and not for some other reason.
        EXPECT_NE(r.out.find("sin espacio"), std::string::npos) << r.out;
        // One snapshot serves the three cases, because each must leave the database as it found
        // it.
        EXPECT_EQ(registers(db), before);
        ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
        // Lifted before the next case, which uses the same database and may write to this table on
        // its way to its own refusal.
        ASSERT_TRUE(testkit::allow_writes(c.table));
        rt::process_connection().close();
    }
}

// Checks the order in which settings are changed, the effect of a branch range and a service that
// has no settings.
TEST_F(RegisterChanges, RatesOfAServiceInAdministratorThenBranchOrder) {
    const std::string db = demo_db("rates.db");
    // The branch has to be registered, or the range given below would be refused as unknown. It
    // also gives 14-28 a second setting, without which the order of branches could not be seen.
    ASSERT_TRUE(exec(db, "INSERT INTO SUC (SUCURSAL) VALUES ('NORTE')"));
    ASSERT_TRUE(exec(db,
                     "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES ('14-28', "
                     "'NORTE', 'RP', 5.22)"));
    const Outcome all = nomina(db, "change-rates --servicio RP --tarifa 6.96");
    ASSERT_EQ(all.status, 0) << all.out;
    // The number at the end of each line is a running count, so it both shows the order and ends
    // at the total of 3.
    EXPECT_NE(all.out.find("  Cambiando 14-28 NORTE 1\n  Cambiando 14-28 PRINCIPAL 2\n  "
                           "Cambiando ARL002 PRINCIPAL 3\nFilas cambiadas: 3"),
              std::string::npos)
        << all.out;
    EXPECT_EQ(value(db, "SELECT APORTE FROM SER WHERE SERVICIO = 'RP'"), "6.96");
    // A branch range: only its settings, yet the service's own rate too.
    const Outcome range = nomina(
        db,
        "change-rates --servicio RP --tarifa 8.7 --sucursal-desde NORTE --sucursal-hasta NORTE");
    ASSERT_EQ(range.status, 0) << range.out;
    // Only the NORTE setting takes 8.7; the two of PRINCIPAL keep the 6.96 of the first change.
    EXPECT_EQ(joined(db,
                     "SELECT EMP_SS, SUCURSAL, APORTE FROM ESV WHERE SERVICIO = 'RP' ORDER BY "
                     "EMP_SS, SUCURSAL",
                     "{} {} {}"),
              "14-28 NORTE 8.7; 14-28 PRINCIPAL 6.96; ARL002 PRINCIPAL 6.96");
    EXPECT_EQ(value(db, "SELECT APORTE FROM SER WHERE SERVICIO = 'RP'"), "8.7");
    // A service without settings: nothing changed, the service's rate kept.
    ASSERT_TRUE(exec(db, "INSERT INTO SER (SERVICIO, APORTE) VALUES ('CC', 40)"));
    const Outcome none = nomina(db, "change-rates --servicio CC --tarifa 30");
    // Finding no setting counts as a failure, and the rate of the service is then not written
    // either, though the service exists.
    EXPECT_EQ(none.status, 1) << none.out;
    EXPECT_EQ(value(db, "SELECT APORTE FROM SER WHERE SERVICIO = 'CC'"), "40.0");
}

// Starts the same change in two processes and requires that one and only one succeeds. The totals
// at the end of each round show a double move even if the statuses looked right.
TEST_F(RegisterChanges, TwoRiskChangesAtOnceMoveEachAffiliationOnce) {
    const std::string db = demo_db("once.db");
    // Several pairs, each started over from the old administrator: an interleaving where
    // both read an affiliation before either commits shows as a second success.
    for (int round = 0; round < 4; ++round) {
        // The first round holds the first affiliation's row meanwhile: both changes reach it
        // before either can write it, where a change that read its selection before the other
        // committed moves that affiliation a second time.
        rt::Connection hold;
        if (round == 0) {
            ASSERT_TRUE(hold.open(db) && hold.begin()) << rt::driver_message();
            // Setting SAL_REP to itself changes no value; it is there to take the lock. On a
            // server that holds the one row, in SQLite the whole database against other writers,
            // until the rollback below.
            ASSERT_TRUE(
                hold.exec("UPDATE ESE SET SAL_REP = SAL_REP WHERE EMPLEADO = 'E001' AND "
                          "SERVICIO = 'RP'"))
                << rt::driver_message();
        }
        Outcome a, b;
        std::thread ta([&] { a = nomina(db, kRiskChange); });
        std::thread tb([&] { b = nomina(db, kRiskChange); });
        if (round == 0) {
            // Long enough for both processes to start and come up against the lock. Letting go
            // earlier could let one finish before the other begins, and the round would test
            // nothing.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            hold.rollback();
        }
        ta.join();
        tb.join();
        // One of them moved the ten; the other found nothing left, or was refused whole.
        EXPECT_EQ((a.status == 0 ? 1 : 0) + (b.status == 0 ? 1 : 0), 1) << "round " << round << "\n"
                                                                        << a.out << "\n"
                                                                        << b.out;
        EXPECT_EQ(value(db, "SELECT COUNT(*) FROM ESE WHERE SERVICIO = 'RP' AND EMP_SS = 'ARL002'"),
                  "10");
        // Ten pairs, whichever of the two won. Had both moved the ten employees, there would be 40
        // rows.
        EXPECT_EQ(value(db, "SELECT COUNT(*) FROM NVS WHERE DIAS = 30 AND USUARIO <> ''"), "20")
            << "round " << round;
        // The last round keeps its result. The earlier ones put the affiliations back with 14-28
        // and delete the pairs, so the next round again has ten to move and counts from 0.
        if (round == 3) break;
        for (const char* sql : {"UPDATE ESE SET EMP_SS = '14-28' WHERE SERVICIO = 'RP' AND "
                                "EMP_SS = 'ARL002'",
                                "DELETE FROM NVS WHERE DIAS = 30 AND USUARIO <> ''"})
            EXPECT_TRUE(exec(db, sql)) << sql;
    }
    // Two rate changes at once: each one whole, the last one's rate everywhere.
    Outcome c, d;
    // Unlike two risk changes, both of these must succeed: setting a rate does not depend on what
    // it was before, so the second still finds its settings.
    std::thread tc([&] { c = nomina(db, "change-rates --servicio RP --tarifa 6"); });
    std::thread td([&] { d = nomina(db, "change-rates --servicio RP --tarifa 7"); });
    tc.join();
    td.join();
    EXPECT_EQ(c.status, 0) << c.out;
    EXPECT_EQ(d.status, 0) << d.out;
    // UNION drops repeated values, so a single rate comes back only if the settings and the
    // service agree. A mixture of the two changes would give "6.0; 7.0" and fail.
    const std::string rates =
        joined(db,
               "SELECT DISTINCT APORTE FROM ESV WHERE SERVICIO = 'RP' UNION SELECT APORTE FROM SER "
               "WHERE SERVICIO = 'RP'",
               "{}");
    // Which process commits last is not fixed, so either rate is right as long as it stands alone.
    EXPECT_TRUE(rates == "6.0" || rates == "7.0") << rates;
}

}  // namespace

namespace {

// A line of the novelty file: entity, branch, service, document, code, start, end, salary
// and value in their columns.
std::string nep(const std::string& ess, const std::string& doc, const std::string& service,
                const std::string& code, const std::string& from, const std::string& to,
                const std::string& salary, const std::string& value) {
    // Pads with blanks up to the width and also cuts what is longer, so a value that does not fit
    // loses its end instead of shifting the columns after it.
    const auto field = [](std::string s, std::size_t w) {
        s.resize(w, ' ');
        return s;
    };
    // The widths add up to 67 characters. The code starts after 2 + 12 + 2 + 12 = 28 of them,
    // which is why a test that cuts a line at 28 gets one whose code is blank.
    return field(ess, 2) + field("PRINCIPAL", 12) + field(service, 2) + field(doc, 12) +
           field(code, 3) + field(from, 8) + field(to, 8) + field(salary, 10) + field(value, 10);
}

// Adds to the parent fixture what the file imports need: administrators with short codes, files
// written into the test's folder and a reading of the novelties an import leaves. The demo's own
// codes, such as EPS005, do not fit the two characters the file has for them.
class NoveltyImport : public RegisterChanges {
  protected:
    // The demo with administrators of two characters, as the file's columns hold them.
    std::string two_character_demo(const std::string& name) {
        const std::string db = demo_db(name);
        // Again the administrators before their settings, here one for each service: S1 for SA, P1
        // for PE and R1 for RP. A line whose administrator is not among the registered ones is
        // refused.
        for (const char* sql :
             {"INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('S1', 'Salud uno')",
              "INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('P1', 'Pension uno')",
              "INSERT INTO ESS (EMP_SS, DESCRIPCION) VALUES ('R1', 'Riesgos uno')",
              "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES ('S1', 'PRINCIPAL', "
              "'SA', 125)",
              "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES ('P1', 'PRINCIPAL', "
              "'PE', 160)",
              "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, APORTE) VALUES ('R1', 'PRINCIPAL', "
              "'RP', 5.22)"}) {
            EXPECT_TRUE(exec(db, sql)) << sql;
        }
        const Outcome g = nomina(db, "rights --user ana --grant Beno2:ImpNVS", nullptr);
        EXPECT_EQ(g.status, 0) << g.out;
        return db;
    }
    // Writes the lines with CR and LF at the end and returns the full path to give to the command.
    std::string file(const std::string& name, const std::vector<std::string>& lines) {
        // A long folder: the whole path is opened, never its first 25 characters.
        const std::string path = dir_.file(name);
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        // Binary mode keeps the line ends exactly as built. The stream is a temporary, so it is
        // closed, and the file complete, before the path is returned to a caller who will run a
        // command on it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Gives back the printed text, and the whole result through out when the status matters too.
    // Threads may call it at once if each passes an out of its own.
    std::string import(const std::string& db, const std::string& path, Outcome* out = nullptr) {
        const Outcome r = nomina(db, "import-novelties --archivo " + testkit::shell_word(path));
        if (out) *out = r;
        return r.out;
    }
    // Limits the rows to the three short codes, so the demo's own novelties do not mix in, and
    // orders them by CNSNVS to show the sequence in which they were added. The where text goes
    // into the SQL as it is.
    static std::string novelties(const std::string& db, const std::string& where) {
        return joined(db,
                      "SELECT EMPLEADO, SERVICIO, COD_NOVEDAD, DIAS, SALARIO, VALOR, TIPO_PLANILLA "
                      "FROM NVS WHERE EMP_SS IN ('S1', 'P1', 'R1') AND " +
                          where + " ORDER BY CNSNVS",
                      "{} {} {} {} {} {} {}");
    }
};

// One file mixes four good lines with five bad ones, to show that a bad line is refused alone and
// that the good ones take effect by kind, not by their place in the file.
TEST_F(NoveltyImport, EachKindChangesTheAffiliationAndAddsItsNovelty) {
    const std::string db = two_character_demo("nep.db");
    const std::string path =
        file("novedades-de-diciembre-del-2026.txt",
             {
                 nep("S1", "1010000001", "SA", "VSP", "01122026", "31122026", "2500000",
                     "2500000.7"),                                                        // 1
                 nep("S1", "1010000002", "SA", "RET", "20122026", "20122026", "0", "0"),  // 2
                 nep("S1", "1010000003", "SA", "ING", "01122026", "31122026", "1800000",
                     "0"),                                                                    // 3
                 nep("S1", "1010000004", "SA", "VST", "15122026", "10122026", "0", "3000"),   // 4
                 nep("S1", "999", "SA", "ING", "01122026", "31122026", "100", "0"),           // 5
                 nep("S1", "1010000005", "SA", "VST", "01122026", "", "", "").substr(0, 28),  // 6
                 nep("X9", "1010000001", "SA", "VST", "01122026", "05122026", "0", "0"),      // 7
                 // Amounts read as every amount is: no exponent, no sign.
                 nep("S1", "1010000001", "SA", "VST", "01122026", "05122026", "1e300", "0"),  // 8
                 nep("S1", "1010000001", "SA", "VST", "01122026", "05122026", "0", "-5"),     // 9
             });
    Outcome r;
    import(db, path, &r);
    EXPECT_EQ(r.status, 1) << r.out;  // lines refused
    EXPECT_NE(r.out.find("Líneas leídas: 9\nNovedades agregadas: 4\nLíneas rechazadas: 5\n"),
              std::string::npos)
        << r.out;
    // The amount is quoted as it was written in the file, so the user can find it there.
    EXPECT_NE(r.out.find("línea 8: el salario: '1e300' no es un valor en pesos"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("línea 9: el valor: '-5' no es un valor en pesos"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("línea 5: el documento 999 no tiene afiliación al servicio SA"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("línea 6: la novedad \"\" no existe"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("línea 7: la entidad \"X9\" no existe"), std::string::npos) << r.out;
    // In the order of the passes: retirement, entry, permanent change, the others. The
    // permanent change carries the salary before it and its new one in the value; 31 days
    // are capped at 30, an end before the start gives 0 or less.
    EXPECT_EQ(novelties(db, "1 = 1"),
              "E002 SA RET 1 3200000.0 0.0 I; E003 SA ING 30 1800000.0 0.0 I; E001 SA VSP 30 "
              "1750905.0 2500000.0 I; E004 SA VST -4 25000000.0 3000.0 I");
    // The permanent change moves the old salary, 1750905, to SAL_ANT and puts 2500000 in SAL_REP.
    // The entry sets both salaries to its 1800000. The retirement marks the state R and leaves the
    // salary alone. The two dates come from the start of their lines, 01122026 stored as 20261201.
    EXPECT_EQ(joined(db,
                     "SELECT EMPLEADO, ESTADO, SAL_ANT, SAL_REP, F_VIGENCIA FROM ESE WHERE "
                     "SERVICIO = 'SA' AND EMPLEADO IN ('E001', 'E002', 'E003') ORDER BY EMPLEADO",
                     "{} {} {} {} {}"),
              "E001  1750905.0 2500000.0 20261201; E002 R 0.0 3200000.0 ; E003  1800000.0 "
              "1800000.0 20261201");
    // A second import adds every novelty again.
    import(db, path);
    // Four from each import: a novelty already there does not stop the same line from going in
    // again.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM NVS WHERE EMP_SS = 'S1'"), "8");
}

// Goes from failures that stop the whole import to one that stops a single line, where the lines
// before it keep their effect.
TEST_F(NoveltyImport, AMissingFileOrARefusedWriteLeavesTheRowsAsTheyWere) {
    const std::string db = two_character_demo("nepfail.db");
    const std::string before = registers(db);
    Outcome missing;
    import(db, dir_.file("no-esta.txt"), &missing);
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find("no-esta.txt no existe"), std::string::npos) << missing.out;
    const Outcome refused =
        nomina(db, "import-novelties --archivo " + testkit::shell_word(dir_.file("x.txt")), "luis");
    // This file was not created either, yet the status is 1 and not the 2 of a missing file: the
    // right is checked before the file is looked for.
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_EQ(registers(db), before);
    // The second line's novelty is refused: its affiliation change is undone with it.
    const std::string path = file(
        "dos.txt", {nep("S1", "1010000001", "SA", "VSP", "01122026", "31122026", "2500000", "0"),
                    nep("S1", "1010000003", "SA", "VSP", "01122026", "31122026", "2600000", "0")});
    ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
    // Refuses the insertion only for the document of the second line, so the first line can go in
    // normally and the two outcomes can be compared.
    ASSERT_TRUE(
        testkit::refuse_writes("NVS", "INSERT", "sin espacio", "NEW.DOCTO_IDENT = '1010000003'"));
    rt::process_connection().close();
    Outcome r;
    import(db, path, &r);
    EXPECT_EQ(r.status, 1) << r.out;
    // What is undone together is the line and not the file: the first stays added while the second
    // is reported with its number.
    EXPECT_NE(r.out.find("Novedades agregadas: 1\nLíneas rechazadas: 1\n  línea 2: no se pudo "
                         "escribir"),
              std::string::npos)
        << r.out;
    // E001 has its new salary, but E003 keeps 12000000 and not the 2600000 of its line. Its
    // affiliation was changed along with the novelty, so it went back with it.
    EXPECT_EQ(joined(db,
                     "SELECT EMPLEADO, SAL_REP FROM ESE WHERE SERVICIO = 'SA' AND EMPLEADO IN "
                     "('E001', 'E003') ORDER BY EMPLEADO",
                     "{} {}"),
              "E001 2500000.0; E003 12000000.0");
    ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
    ASSERT_TRUE(testkit::allow_writes("NVS"));
    rt::process_connection().close();
}

// Imports two files at once and then one file twice at once. No line may be lost or cut short, and
// both processes must succeed, since imports add rows and do not compete for the same ones.
TEST_F(NoveltyImport, TwoImportsAtOnce) {
    const std::string db = two_character_demo("neponce.db");
    // Each line has a value of its own, from 100 to 400 over the two files, so a count by value
    // shows which line is absent or repeated.
    const std::string a =
        file("a.txt", {nep("S1", "1010000001", "SA", "VST", "01122026", "05122026", "0", "100"),
                       nep("S1", "1010000002", "SA", "VST", "01122026", "05122026", "0", "200")});
    const std::string b =
        file("b.txt", {nep("S1", "1010000003", "SA", "VST", "01122026", "05122026", "0", "300"),
                       nep("S1", "1010000004", "SA", "VST", "01122026", "05122026", "0", "400")});
    Outcome ra, rb;
    // Each thread writes to its own result, and both are joined before either is read.
    std::thread ta([&] { import(db, a, &ra); });
    std::thread tb([&] { import(db, b, &rb); });
    ta.join();
    tb.join();
    EXPECT_EQ(ra.status, 0) << ra.out;
    EXPECT_EQ(rb.status, 0) << rb.out;
    EXPECT_EQ(joined(db,
                     "SELECT VALOR, COUNT(*) FROM NVS WHERE EMP_SS = 'S1' GROUP BY VALOR ORDER "
                     "BY VALOR",
                     "{} {}"),
              "100.0 1; 200.0 1; 300.0 1; 400.0 1");
    // The same file twice at once: each line added twice, each whole.
    std::thread tc([&] { import(db, a, &ra); });
    std::thread td([&] { import(db, a, &rb); });
    tc.join();
    td.join();
    EXPECT_EQ(ra.status, 0) << ra.out;
    EXPECT_EQ(rb.status, 0) << rb.out;
    // The values 100 and 200 stand at 1 + 2 = 3 and those of the other file at 1. The lowest
    // employee of each value is read too, to show that the values stayed with their employees.
    EXPECT_EQ(joined(db,
                     "SELECT VALOR, COUNT(*), MIN(EMPLEADO) FROM NVS WHERE EMP_SS = 'S1' GROUP BY "
                     "VALOR ORDER BY VALOR",
                     "{} {} {}"),
              "100.0 3 E001; 200.0 3 E002; 300.0 1 E003; 400.0 1 E004");
}

}  // namespace

namespace {

// Builds one line of the employee file in fixed columns. An empty administrator blanks its branch
// and service as well, which stands for an employee without that service. The risk branch can be
// changed on its own, to name one that is not registered.
std::string iep(const std::string& code, const std::string& surname, const std::string& name,
                const std::string& hired_ddmmyyyy, const std::string& doc,
                const std::string& integral, const std::string& pension, const std::string& health,
                const std::string& risk, const std::string& risk_branch = "PRINCIPAL") {
    const auto f = [](std::string s, std::size_t w) {
        s.resize(w, ' ');
        return s;
    };
    // Adds up to 143 characters. The three services take the same shape, 2 for the administrator,
    // 12 for the branch and 2 for the service, with one blank before each group.
    return f(code, 12) + f(surname, 25) + f(name, 25) + "F" + f(hired_ddmmyyyy, 8) + f(doc, 12) +
           "C" + f(integral, 1) + " " + f(pension, 2) + f(pension.empty() ? "" : "PRINCIPAL", 12) +
           f(pension.empty() ? "" : "PE", 2) + " " + f(health, 2) +
           f(health.empty() ? "" : "PRINCIPAL", 12) + f(health.empty() ? "" : "SA", 2) + " " +
           f(risk, 2) + f(risk.empty() ? "" : risk_branch, 12) + f(risk.empty() ? "" : "RP", 2) +
           f("1", 7);
}

// Follows a new employee through three commands: the employee import creates her affiliations, the
// novelty import records her entry on each of them, and the self-assessment turns both into
// contributions. The order matters, as a novelty is refused when its document has no affiliation
// to the service.
TEST_F(NoveltyImport, NewEmployeesWithTheirAffiliationsReachTheNextRun) {
    const std::string db = two_character_demo("iep.db");
    for (const char* right : {"Beno2:ImpEMP", "Beno2:WinLQ"}) {
        const Outcome g = nomina(db, std::string("rights --user ana --grant ") + right, nullptr);
        ASSERT_EQ(g.status, 0) << g.out;
    }
    const std::string employees =
        file("empleados.txt",
             {iep("E012", "SUAREZ", "LAURA", "16122026", "1010000012", "N", "P1", "S1", "R1"),
              // An existing code, with leading blanks: nothing changes.
              iep("  E001", "OTRO", "NOMBRE", "01012020", "55", "N", "P1", "S1", "R1"),
              // Integral salary, no pension administrator, a risk branch not registered.
              iep("E013", "RUIZ", "ANA", "01122026", "1010000013", "S", "", "S1", "R1", "NORTE")});
    // Read before the import, to compare with afterwards: the file brings another surname for this
    // code.
    const std::string e001 = value(db, "SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'");
    const Outcome imported =
        nomina(db, "import-employees --archivo " + testkit::shell_word(employees));
    EXPECT_EQ(imported.status, 1) << imported.out;  // the unregistered branch
    // The four affiliations are the three of E012 and the health one of E013, who has no pension
    // administrator and whose risk branch is refused. That refusal does not keep E013 from being
    // created.
    EXPECT_NE(imported.out.find("Empleados creados: 2\nEmpleados ya registrados (sin cambios): "
                                "1\nAfiliaciones creadas: 4\n"),
              std::string::npos)
        << imported.out;
    EXPECT_NE(imported.out.find("línea 3: ARP --> No existe Sucursal NORTE en empresa R1"),
              std::string::npos)
        << imported.out;
    EXPECT_EQ(joined(db,
                     "SELECT EMPLEADO, EMP_SS, SUCURSAL, SERVICIO, ESTADO, F_VIGENCIA, SAL_INT "
                     "FROM ESE WHERE EMPLEADO IN ('E012', 'E013') ORDER BY EMPLEADO, SERVICIO",
                     "{} {} {} {} {}{} {}"),
              "E012 P1 PRINCIPAL PE 20261216 N; E012 R1 PRINCIPAL RP 20261216 N; E012 S1 "
              "PRINCIPAL SA 20261216 N; E013 S1 PRINCIPAL SA 20261201 S");
    EXPECT_EQ(value(db, "SELECT APELLIDO FROM EMP WHERE EMPLEADO = 'E001'"), e001);
    // Document 55 appears only on the line with the existing code, so finding it would mean that
    // the line had been written somewhere.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM EMP WHERE DOCTO_IDENT = '55'"), "0");
    // The hiring date serves for seniority too, and the 16122026 of the file is stored with the
    // year first.
    EXPECT_EQ(value(db,
                    "SELECT SEXO || F_INGRESO || F_ANTIGUEDAD FROM EMP WHERE EMPLEADO = "
                    "'E012'"),
              "F2026121620261216");

    // Her entry on each service, then the December run.
    std::vector<std::string> entries;
    // One entry for each affiliation. From 16 to 30 December, both days counted, makes the 15 days
    // expected below.
    for (const auto& [entity, service] :
         std::vector<std::pair<std::string, std::string>>{{"P1", "PE"}, {"S1", "SA"}, {"R1", "RP"}})
        entries.push_back(nep(entity, "1010000012", service, "ING", "16122026", "30122026",
                              "2000000", "2000000"));
    Outcome entered;
    import(db, file("ingreso.txt", entries), &entered);
    ASSERT_EQ(entered.status, 0) << entered.out;
    EXPECT_EQ(novelties(db, "EMPLEADO = 'E012'"),
              "E012 PE ING 15 2000000.0 2000000.0 I; E012 SA ING 15 2000000.0 2000000.0 I; E012 "
              "RP ING 15 2000000.0 2000000.0 I");
    // The file carries no contributor type: both are declared, and counted as failures
    // naming them, since no PILA file can carry a record without one.
    const Outcome run = nomina(db, "self-assessment");
    // Status 1 here does not mean that the run was undone: the records of both employees are
    // there, as the next check reads them.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Empleados autoliquidados con fallas: 2\n  E012 SUAREZ LAURA: no tiene "
                           "tipo de cotizante (EMP.TIPO_COTIZANTE en blanco)\n  E013 RUIZ ANA: "),
              std::string::npos)
        << run.out;
    // Half a month of the 2000000 salary gives the base of 1000000. Pension at 160 per thousand
    // makes 160000; risk at 5.22 per thousand makes 5220, which appears as 5300.
    EXPECT_EQ(joined(db,
                     "SELECT SERVICIO, DIAS_COT, IBC, COTIZ_OBL FROM AMA WHERE EMPLEADO = 'E012' "
                     "AND MES = '12' ORDER BY SERVICIO",
                     "{} {} {} {}"),
              "PE 15 1000000.0 160000.0; RP 15 1000000.0 5300.0; SA 15 1000000.0 40000.0");
    // The eleven employees of the demo with three services each, so the two new ones neither added
    // to nor took from the records of the others.
    EXPECT_EQ(value(db,
                    "SELECT COUNT(*) FROM AMA WHERE MES = '12' AND EMPLEADO NOT IN ('E012', "
                    "'E013')"),
              "33");
}

}  // namespace

namespace {

// The same closing by branch twice at once: the calendar closed once, the lines moved
// once, the salary before the change never overwritten, one of the two refused.
TEST_F(RegisterChanges, TwoClosingsByBranchAtOnceCloseThePeriodOnce) {
    const std::string db = demo_db("closing.db");
    // The three rights are for the three commands that follow, run in a fixed order: the
    // self-assessment comes first, the integrated return builds its lines after it and the closing
    // then moves those lines on.
    for (const char* right : {"Beno2:WinLQ", "Beno2:Aut506_SM", "tosk4:wingenMUA_17"})
        ASSERT_EQ(nomina(db, std::string("rights --user ana --grant ") + right, nullptr).status, 0);
    const Outcome run = nomina(db, "self-assessment");
    ASSERT_EQ(run.status, 0) << run.out;
    const Outcome lines = nomina(db, "integrated-return");
    ASSERT_EQ(lines.status, 0) << lines.out;
    // CAMPO3 is 1 on the lines ready to be closed and 2 on those closed. The count must not be 0,
    // or the comparison after the closing would hold without any line having moved.
    const std::string ready =
        value(db, "SELECT COUNT(*) FROM MUA WHERE PER_APO = '202612' AND CAMPO3 = '1'");
    ASSERT_NE(ready, "0");
    const char* close = "close-period --sucursal PRINCIPAL";
    Outcome a, b;
    std::thread ta([&] { a = nomina(db, close); });
    std::thread tb([&] { b = nomina(db, close); });
    ta.join();
    tb.join();
    EXPECT_EQ((a.status == 0 ? 1 : 0) + (b.status == 0 ? 1 : 0), 1) << a.out << "\n" << b.out;
    EXPECT_EQ(value(db,
                    "SELECT ESTADO FROM CAT WHERE ANO = '2026' AND MES = '12' AND "
                    "TIPO_PLANILLA = 'I'"),
              "1");
    // The same number as was ready before, so the one successful closing took them all along.
    EXPECT_EQ(value(db, "SELECT COUNT(*) FROM MUA WHERE PER_APO = '202612' AND CAMPO3 = '2'"),
              ready);
    // E006 has a salary change, from 2000000 to 2300000. If a second closing had carried the
    // current salary over the earlier one, both columns would read 2300000.
    EXPECT_EQ(joined(db,
                     "SELECT SERVICIO, SAL_ANT, SAL_REP FROM ESE WHERE EMPLEADO = 'E006' AND "
                     "SERVICIO IN ('SA', 'PE') ORDER BY SERVICIO",
                     "{} {} {}"),
              "PE 2000000.0 2300000.0; SA 2000000.0 2300000.0");
}

}  // namespace

namespace {

// Two closings of disjoint branches at once: each moves only its own lines, the calendar
// is closed once, and the one that closes it is the one that exits 0.
TEST_F(RegisterChanges, TwoClosingsOfDisjointBranchesAtOnce) {
    // Unlike the test above, the two closings ask for different lines and meet only at the
    // calendar they share. The loser must then leave its own lines unmoved, though nobody else
    // touched them.
    const std::string db = demo_db("branches.db");
    for (const char* right : {"Beno2:WinLQ", "Beno2:Aut506_SM", "tosk4:wingenMUA_17"})
        ASSERT_EQ(nomina(db, std::string("rights --user ana --grant ") + right, nullptr).status, 0);
    ASSERT_EQ(nomina(db, "self-assessment").status, 0);
    ASSERT_EQ(nomina(db, "integrated-return").status, 0);
    ASSERT_TRUE(exec(db, "INSERT INTO SUC (SUCURSAL, NOMBRE_SUC) VALUES ('NORTE', 'Norte')"));
    // The demo's lines are in PRINCIPAL, so two employees are moved to NORTE by hand. This has to
    // come after the integrated return, which creates the lines.
    ASSERT_TRUE(exec(db, "UPDATE MUA SET SUCURSAL = 'NORTE' WHERE EMPLEADO IN ('E001', 'E002')"));
    // Counts the lines of one branch in one state, 1 for ready and 2 for closed.
    const auto lines = [&db](const char* branch, const char* state) {
        return value(db, std::string("SELECT COUNT(*) FROM MUA WHERE PER_APO = '202612' AND "
                                     "SUCURSAL = '") +
                             branch + "' AND CAMPO3 = '" + state + "'");
    };
    // Taken before the closings, as the numbers each branch should reach in state 2 if its run is
    // the one that wins.
    const std::string principal = lines("PRINCIPAL", "1"), norte = lines("NORTE", "1");
    // The UPDATE above would succeed even if it matched no line; this makes sure that NORTE has
    // something to close.
    ASSERT_NE(norte, "0");
    Outcome a, b;
    std::thread ta([&] { a = nomina(db, "close-period --sucursal PRINCIPAL"); });
    std::thread tb([&] { b = nomina(db, "close-period --sucursal NORTE"); });
    ta.join();
    tb.join();
    EXPECT_EQ((a.status == 0 ? 1 : 0) + (b.status == 0 ? 1 : 0), 1) << a.out << "\n" << b.out;
    EXPECT_EQ(value(db,
                    "SELECT ESTADO FROM CAT WHERE ANO = '2026' AND MES = '12' AND "
                    "TIPO_PLANILLA = 'I'"),
              "1");
    // The branch of the run that closed moved all its lines; the other moved none.
    const bool principal_closed = a.status == 0;
    // Either run may win, so the expected counts follow the statuses: the winner's branch has its
    // full number in state 2 and the other has 0, not a part of its lines.
    EXPECT_EQ(lines("PRINCIPAL", "2"), principal_closed ? principal : "0");
    EXPECT_EQ(lines("NORTE", "2"), principal_closed ? "0" : norte);
}

}  // namespace
