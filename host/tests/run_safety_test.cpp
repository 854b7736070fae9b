// What keeps an office from paying twice or losing a run by accident, on the engine of the
// test database (SQLite, or the server NOMINA_TEST_PG names): two runs of one period at
// once, runs over disjoint ranges side by side, an import of novelties beside their period's
// run, init killed at each commit, the demo made twice, parameter readers at once, period
// options checked whole, and databases or traces that would keep nothing.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/hold.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class RunSafety : public ::testing::Test {
  protected:
    void TearDown() override {
        for (std::size_t i = 0; i < schemas_.size(); ++i) {
            if (!schemas_[i].empty() && rt::process_connection().open(conninfo_[i]))
                testkit::drop_test_database(schemas_[i]);
        }
        rt::process_connection().close();
    }
    // A new, empty database of the test's engine: what --db takes, as one shell word.
    std::string new_db(const std::string& name) {
        std::string schema;
        const std::string opened = testkit::open_test_database(dir_.file(name), schema);
        EXPECT_FALSE(opened.empty()) << rt::driver_message();
        rt::process_connection().close();
        schemas_.push_back(schema);
        conninfo_.push_back(opened);
        return opened;
    }
    // A new database of the test's engine holding what `made` makes, run as nomina() runs
    // it, copied from one made once; empty on failure.
    std::string made_db(const std::string& name, const std::string& made) {
        std::string schema;
        const std::string opened = testkit::made_test_database(dir_.file(name), schema, NOMINA_BIN,
                                                               {made}, dir_.file("trace.txt"));
        EXPECT_FALSE(opened.empty()) << rt::driver_message();
        schemas_.push_back(schema);
        conninfo_.push_back(opened);
        return opened;
    }
    Outcome nomina(const std::string& db, const std::string& args,
                   const std::string& environment = {}) {
        return testkit::run_command(environment + std::string(NOMINA_BIN) + " --trace " +
                                    dir_.file("trace.txt") + " --db " + testkit::shell_word(db) +
                                    " " + args);
    }
    Outcome payroll(const std::string& db, const std::string& extra = {}) {
        return nomina(db, "payroll --ano 2026 --mes 12 --periodo 1 " + extra);
    }
    // Every row the period's run wrote, without the ids the database gives, in one order.
    static std::vector<std::string> results(const std::string& db) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        std::vector<std::string> out;
        for (const char* sql :
             {"SELECT EMPLEADO, CONCEPTO, F_LIQ, HORAS, VALOR, BASE, CCOSTO, CANTIDAD, SALDO_P, "
              "N_PRESTAMO, FECHA_INICIO, FECHA_FINAL, DIAS, PORCENTAJE FROM MLQ WHERE ANO = "
              "'2026' AND MES = '12' AND PERIODO = '1'",
              "SELECT EMPLEADO, MENSAJE FROM MGL"}) {
            for (const testkit::Row& r : testkit::query(sql, c)) {
                std::string line;
                for (const testkit::Cell& cell : r) line += cell.str() + "|";
                out.push_back(line);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The screen's lines of the employees' results, without the heading and the totals.
    static std::vector<std::string> employee_lines(const std::string& out) {
        std::vector<std::string> lines;
        const std::size_t from = out.find("Resultado por empleado:\n");
        if (from == std::string::npos) return lines;
        std::istringstream in(out.substr(from));
        std::string line;
        std::getline(in, line);
        std::getline(in, line);  // the columns' heading
        while (std::getline(in, line) && line.rfind("  Totales", 0) != 0) lines.push_back(line);
        return lines;
    }
    static long count(const std::string& db, const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        const std::string v = testkit::query_value(sql, c);
        return v.empty() ? -1 : std::stol(v);
    }

    testkit::TempDir dir_;
    std::vector<std::string> schemas_, conninfo_;
};

// init killed right after each of its commits in turn, from the schema's on: the database
// always has the maker for administrator of its rights, and the maker's init run again
// completes it and lets him grant.
TEST_F(RunSafety, InitKilledAfterAnyOfItsCommitsLeavesTheMakerAdministeringTheRights) {
    const struct passwd* me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    const std::string maker = me->pw_name;
    long kills = 0;
    for (long n = 1; n < 200; ++n) {
        SCOPED_TRACE("killed after commit " + std::to_string(n));
        const std::string db = new_db("init-" + std::to_string(n) + ".db");
        const Outcome killed =
            nomina(db, "init", "NOMINA_TEST_KILL_AFTER_COMMIT=" + std::to_string(n) + " ");
        if (killed.status == 0) break;  // init ended before its nth commit
        ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.out;
        ++kills;
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM URO WHERE USUARIO = '" + maker +
                                "' AND APLICACION = 'NOMINA' AND ROL = 'administrador'"),
                  1);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM ROL WHERE ROL = 'administrador'"), 0);
        const Outcome again = nomina(db, "init");
        EXPECT_EQ(again.status, 0) << again.out;
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM CPT"), 0);
        const Outcome grant = nomina(db, "--usuario luis rights --rol nomina");
        EXPECT_EQ(grant.status, 0) << grant.out;
    }
    EXPECT_GT(kills, 2) << "init commits the schema, the reference data and the configuration";
}

TEST_F(RunSafety, ARunWhoseEmployeesAnotherRunHoldsIsRefusedAtOnceNamingIt) {
    const std::string db = made_db("held.db", "demo");
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(payroll(db).status, 0);
    const std::vector<std::string> once = results(db);
    {
        // Another run (this test) holds the cost centre 100 of the fortnight.
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        data::RunLock other;
        ASSERT_EQ(other.take(c, "O_lqd", "01/01 2026-12-1", "ana", "EMP.CCOSTO = '100'"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        // The clerk may run the payroll: what refuses him is the lock.
        ASSERT_EQ(nomina(db, "--user luis rights --rol nomina").status, 0);
        Outcome refused = payroll(db, "--user luis");
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(refused.out.find("nomina: LIQUIDACION NO REALIZADA: otra liquidación de la "
                                   "nómina de diciembre de 2026, 1.ª quincena está en curso con "),
                  std::string::npos)
            << refused.out;
        EXPECT_NE(refused.out.find(" de sus empleados (usuario ana, equipo "), std::string::npos)
            << refused.out;
        EXPECT_NE(refused.out.find(", desde las "), std::string::npos) << refused.out;
        EXPECT_NE(refused.out.find("Fallas reportadas: 1"), std::string::npos) << refused.out;
        EXPECT_EQ(refused.out.find("Resumen de la liquidación"), std::string::npos) << refused.out;
        // Another period, or the employees it does not hold, go on meanwhile.
        EXPECT_EQ(nomina(db, "payroll --ano 2026 --mes 12 --periodo 2").status, 0);
        EXPECT_EQ(payroll(db, "--clasificacion Ccosto --from 200 --to 299").status, 0);
    }
    // Nothing of the refused run, and nothing of either lock, is left.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ") + count(db, "SELECT COUNT(*) FROM BLQE"), 0);
    ASSERT_EQ(payroll(db).status, 0);
    EXPECT_EQ(results(db), once);
}

// A file of novelties for every employee, the bonus 0101 of $ 123.456 in the first fortnight
// of December (or the one `period` names).
std::string bonus_file(const std::vector<std::string>& employees, const std::string& period = "1") {
    std::string text =
        "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;F_NOVEDAD;NUMERO;VALOR\n";
    for (const std::string& e : employees)
        text += "01;01;2026;12;" + period + ";" + e + ";0101;2026-12-" +
                (period == "1" ? "10" : "20") + ";77;123456\n";
    return text;
}

// An import of novelties and a payroll of their period never overlap: a run under way
// refuses the import (exit 4, nothing written), and a run started during the import is
// refused or waits, so each run pays the bonus to all of the file's employees or to none.
TEST_F(RunSafety, AnImportOfNoveltiesNeverLandsHalfWayIntoTheirPeriodsRun) {
    const std::string db = made_db("novelties.db", "demo --employees 121");
    ASSERT_FALSE(db.empty());
    // Each fortnight's bonus goes to those employed in it: the demo's hire of the 21st
    // and leaver of the 11th are each in one.
    std::vector<std::string> employees, in_first, in_second;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        for (const testkit::Row& r :
             testkit::query("SELECT EMPLEADO, F_INGRESO, F_RETIRO FROM EMP ORDER BY 1", c)) {
            employees.push_back(r[0].str());
            const std::string hired = r[1].str(), left = r[2].str();
            const bool stays = left.find_first_not_of(" 0") == std::string::npos;
            if (hired <= "20261215") in_first.push_back(r[0].str());
            if (stays || left >= "20261216") in_second.push_back(r[0].str());
        }
    }
    ASSERT_EQ(employees.size(), 121u);
    ASSERT_EQ(in_first.size(), 110u);
    ASSERT_EQ(in_second.size(), 110u);
    const std::string first = dir_.file("bonus-1.csv"), second = dir_.file("bonus-2.csv");
    std::ofstream(first) << bonus_file(in_first);
    std::ofstream(second) << bonus_file(in_second, "2");
    {
        // A run (this test) holds E003 in the first fortnight.
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        data::RunLock run;
        ASSERT_EQ(run.take(c, "O_lqd", "01/01 2026-12-1", "ana", "EMP.EMPLEADO = 'E003'"),
                  data::RunLock::Outcome::Taken)
            << run.why();
        Outcome refused = nomina(db, "import NVN " + first);
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(refused.out.find("nomina: una liquidación de la nómina de diciembre de 2026, "
                                   "1.ª quincena está en curso con 1 empleados del archivo "
                                   "(usuario ana, equipo "),
                  std::string::npos)
            << refused.out;
        EXPECT_NE(refused.out.find("nada se escribió"), std::string::npos) << refused.out;
        EXPECT_NE(refused.out.find("Fallas reportadas: 1"), std::string::npos) << refused.out;
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM NVN WHERE NUMERO = 77"), 0);
        // The other fortnight's novelties go in meanwhile.
        Outcome other = nomina(db, "import NVN " + second);
        EXPECT_EQ(other.status, 0) << other.out;
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM NVN WHERE NUMERO = 77"), 110);
    }
    {
        // A file of other employees' data (absences) is held from every run of its
        // employees, and holds them from every run while it is written.
        const std::string absence = dir_.file("absence.csv");
        std::ofstream(absence) << "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;HRS_DIA\n"
                                  "AUS-T-1;E003;LN;2026-12-03;7;7\n";
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        data::RunLock run;
        ASSERT_EQ(run.take(c, "O_lqd", "01/01 2026-12-2", "ana", "EMP.EMPLEADO = 'E003'"),
                  data::RunLock::Outcome::Taken)
            << run.why();
        Outcome refused = nomina(db, "import APE " + absence);
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(refused.out.find("nomina: una liquidación de la nómina de diciembre de 2026, "
                                   "2.ª quincena está en curso con 1 empleados del archivo"),
                  std::string::npos)
            << refused.out;
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM APE WHERE N_AUSENCIA = 'AUS-T-1'"), 0);
        run.release();
        // An import holding E003 (this test, as the import would) refuses the payroll of
        // any period that computes him, and no other import.
        data::RunLock import;
        ASSERT_EQ(
            import.take(c, data::kImportProcess, data::kAnyScope, "ana", "EMP.EMPLEADO = 'E003'"),
            data::RunLock::Outcome::Taken)
            << import.why();
        Outcome kept_out = payroll(db);
        EXPECT_EQ(kept_out.status, 4) << kept_out.out;
        EXPECT_NE(kept_out.out.find("LIQUIDACION NO REALIZADA: una importación de datos de la "
                                    "nómina de diciembre de 2026, 1.ª quincena está en curso "
                                    "con 1 de sus empleados"),
                  std::string::npos)
            << kept_out.out;
        Outcome beside = nomina(db, "import APE " + absence);
        EXPECT_EQ(beside.status, 0) << beside.out;
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM APE WHERE N_AUSENCIA = 'AUS-T-1'"), 1);
        import.release();
        ASSERT_TRUE(c.exec("DELETE FROM APE WHERE N_AUSENCIA = 'AUS-T-1'")) << rt::driver_message();
    }
    const std::string paid_sql =
        "SELECT COUNT(DISTINCT EMPLEADO) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND "
        "PERIODO = '1' AND CONCEPTO = '0101' AND VALOR = 123456";
    auto forget_bonus = [&db] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db) && c.exec("DELETE FROM NVN WHERE NUMERO = 77 AND PERIODO = '1'"))
            << rt::driver_message();
    };
    // One after the other: the employees the run pays the bonus to.
    ASSERT_EQ(nomina(db, "import NVN " + first).status, 0);
    ASSERT_EQ(payroll(db).status, 0);
    const long everyone = count(db, paid_sql);
    EXPECT_GT(everyone, 90);
    forget_bonus();
    // Started together: each run pays the bonus to all of them or to none.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Outcome run, import;
        std::thread a([&] { run = payroll(db); });
        std::thread b([&] { import = nomina(db, "import NVN --reemplazar " + first); });
        a.join();
        b.join();
        EXPECT_TRUE(run.status == 0 || run.status == 4) << run.out;
        EXPECT_TRUE(import.status == 0 || import.status == 4) << import.out;
        EXPECT_FALSE(run.status == 4 && import.status == 4) << run.out << import.out;
        if (run.status == 0) {
            const long paid = count(db, paid_sql);
            EXPECT_TRUE(paid == 0 || paid == everyone) << paid << "\n" << run.out << import.out;
        }
        forget_bonus();
    }
}

TEST_F(RunSafety, TwoRunsOfOnePeriodStartedTogetherPayOnce) {
    // Eleven copies of each of the eleven: a run long enough that the second starts while
    // the first holds its employees.
    const std::string db = made_db("two.db", "demo --employees 121");
    ASSERT_FALSE(db.empty());
    Outcome first, second;
    std::thread a([&] { first = payroll(db); });
    std::thread b([&] { second = payroll(db); });
    a.join();
    b.join();
    // One computes; the other is refused, or (when one ended before the other began)
    // computes the period again over its own results.
    EXPECT_TRUE((first.status == 0 && (second.status == 0 || second.status == 4)) ||
                (second.status == 0 && first.status == 4))
        << first.out << second.out;
    for (const Outcome* o : {&first, &second}) {
        if (o->status == 4) {
            EXPECT_NE(o->out.find("está en curso con 121 de sus empleados"), std::string::npos)
                << o->out;
        }
    }
    const std::vector<std::string> together = results(db);
    ASSERT_EQ(payroll(db).status, 0);
    EXPECT_EQ(results(db), together);
    // E010 pays its loan instalment once, and E002's employer pension is one line in each of
    // his two cost centres.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E010' AND N_PRESTAMO <> ''"),
              1);
    EXPECT_EQ(count(db,
                    "SELECT COUNT(DISTINCT CCOSTO) * 10 + COUNT(*) FROM MLQ WHERE EMPLEADO = "
                    "'E002' AND CONCEPTO = '0600'"),
              22);
}

TEST_F(RunSafety, RunsOverDisjointRangesSideBySideWriteWhatOneRunOverAllWrites) {
    // Eleven copies of each of the eleven, some fifty-five and sixty-six to a range: runs
    // that overlap for most of their length.
    const std::string whole = made_db("whole.db", "demo --employees 121");
    const std::string split = made_db("split.db", "demo --employees 121");
    ASSERT_FALSE(whole.empty() || split.empty());
    const Outcome one = payroll(whole);
    ASSERT_EQ(one.status, 0);
    Outcome low, high;
    std::thread a([&] { low = payroll(split, "--clasificacion Ccosto --from 000 --to 199"); });
    std::thread b([&] { high = payroll(split, "--clasificacion Ccosto --from 200 --to 999"); });
    a.join();
    b.join();
    ASSERT_EQ(low.status, 0) << low.out;
    ASSERT_EQ(high.status, 0) << high.out;
    EXPECT_EQ(results(split), results(whole));
    // Each range's screen pays its employees what the whole run's pays them, every one once.
    std::vector<std::string> ranges = employee_lines(low.out);
    for (const std::string& line : employee_lines(high.out)) ranges.push_back(line);
    std::vector<std::string> all = employee_lines(one.out);
    std::sort(ranges.begin(), ranges.end());
    std::sort(all.begin(), all.end());
    EXPECT_GT(all.size(), 90u);
    EXPECT_EQ(ranges, all);
}

// A range of less than half the company, its table's statistics taken (on a server its
// results are then read by its employees' codes as an array): its screen pays each of its
// employees what the whole run's pays him, and counts as written their lines.
TEST_F(RunSafety, ARangesScreenWithTheCompanysStatisticsTakenPaysWhatTheWholeRunPays) {
    const std::string db = made_db("statistics.db", "demo --employees 121");
    ASSERT_FALSE(db.empty());
    const Outcome whole = payroll(db);
    ASSERT_EQ(whole.status, 0) << whole.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        ASSERT_TRUE(c.exec("ANALYZE EMP")) << rt::driver_message();
    }
    const std::string in_range =
        "EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE CCOSTO BETWEEN "
        "'000' AND '199')";
    const long employees = count(db, "SELECT COUNT(*) FROM EMP WHERE " + in_range);
    ASSERT_GT(employees, 0);
    ASSERT_LE(2 * employees, count(db, "SELECT COUNT(*) FROM EMP"));
    const Outcome range = payroll(db, "--clasificacion Ccosto --from 000 --to 199");
    ASSERT_EQ(range.status, 0) << range.out;
    const std::vector<std::string> all = employee_lines(whole.out);
    const std::set<std::string> paid(all.begin(), all.end());
    const std::vector<std::string> lines = employee_lines(range.out);
    EXPECT_GT(lines.size(), 20u);
    EXPECT_LT(lines.size(), all.size());
    for (const std::string& line : lines) EXPECT_EQ(paid.count(line), 1u) << line;
    const long own = count(db,
                           "SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND "
                           "PERIODO = '1' AND " +
                               in_range);
    EXPECT_NE(range.out.find(" " + std::to_string(own) + " escritas, "), std::string::npos)
        << range.out;
}

// A run over a range counts as written its own lines, not those another range's run wrote
// meanwhile: the first range held once its lock is taken (its count before made), the second
// computed whole beside it.
TEST_F(RunSafety, ARunOverARangeCountsItsOwnLinesWhileAnotherRangeIsComputed) {
    const std::string db = made_db("ranges.db", "demo");
    ASSERT_FALSE(db.empty());
    const std::string low_range = "--clasificacion Ccosto --from 000 --to 199";
    Outcome low, high;
    {
        testkit::Hold hold(dir_.path(), "BLOQUEO O_lqd");
        std::thread a([&] {
            low = nomina(db, "payroll --ano 2026 --mes 12 --periodo 1 " + low_range, hold.env());
        });
        const bool held = hold.wait_held();
        if (held) high = payroll(db, "--clasificacion Ccosto --from 200 --to 999");
        hold.release();
        a.join();
        ASSERT_TRUE(held) << low.out;
    }
    ASSERT_EQ(low.status, 0) << low.out;
    ASSERT_EQ(high.status, 0) << high.out;
    const std::string period = "ANO = '2026' AND MES = '12' AND PERIODO = '1'";
    const long own = count(db, "SELECT COUNT(*) FROM MLQ WHERE " + period +
                                   " AND EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE CCOSTO "
                                   "BETWEEN '000' AND '199')");
    const long all = count(db, "SELECT COUNT(*) FROM MLQ WHERE " + period);
    ASSERT_GT(own, 0);
    ASSERT_GT(all, own);
    EXPECT_NE(low.out.find("  líneas de resultado del periodo: 0 antes de liquidar, " +
                           std::to_string(own) + " escritas, " + std::to_string(all) + " ahora\n"),
              std::string::npos)
        << low.out;
    EXPECT_NE(high.out.find(" escritas, " + std::to_string(all - own) + " ahora\n"),
              std::string::npos)
        << high.out;
}

TEST_F(RunSafety, TheDemoTwiceChangesNothingAndWithEmployeesOnACompanyIsRefused) {
    const std::string db = new_db("demo.db");
    ASSERT_EQ(nomina(db, "demo").status, 0);
    const std::string tables[] = {"EMP", "NVN", "PRF", "MSP", "VSV", "CPR", "ESSO", "CPT"};
    auto counts = [&] {
        std::string out;
        for (const std::string& t : tables)
            out += t + "=" + std::to_string(count(db, "SELECT COUNT(*) FROM " + t)) + " ";
        return out;
    };
    const std::string once = counts();
    Outcome again = nomina(db, "demo");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("ya tiene su compañía (11 empleados): no se cambió nada"),
              std::string::npos)
        << again.out;
    Outcome bigger = nomina(db, "demo --employees 20");
    EXPECT_EQ(bigger.status, 2) << bigger.out;
    EXPECT_NE(bigger.out.find("nomina: demo --empleados: la base de datos"), std::string::npos)
        << bigger.out;
    EXPECT_NE(bigger.out.find("ya tiene una compañía (11 empleados)"), std::string::npos)
        << bigger.out;
    EXPECT_EQ(counts(), once);
    // E010 pays one instalment of its loan: deductions 160,698, not 260,698.
    Outcome run = payroll(db);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("$ 160.698"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("$ 260.698"), std::string::npos) << run.out;
}

TEST_F(RunSafety, TwoDemosAtOnceMakeOneCompanyAndTheLaterSaysSo) {
    const std::string db = new_db("demos.db");
    ASSERT_EQ(nomina(db, "init").status, 0);
    Outcome first, second;
    std::thread a([&] { first = nomina(db, "demo"); });
    std::thread b([&] { second = nomina(db, "demo"); });
    a.join();
    b.join();
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0) << second.out;
    const std::string made = "Compañía de demostración creada en ";
    const std::string found = "ya tiene su compañía (11 empleados): no se cambió nada";
    EXPECT_TRUE(
        (first.out.find(made) != std::string::npos &&
         second.out.find(found) != std::string::npos) ||
        (second.out.find(made) != std::string::npos && first.out.find(found) != std::string::npos))
        << first.out << second.out;
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM EMP"), 11);
}

TEST_F(RunSafety, EightParameterReadersAtOnceGetOneRowAndOneValue) {
    const std::string db = new_db("param.db");
    ASSERT_EQ(nomina(db, "init").status, 0);
    std::vector<Outcome> readers(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        threads.emplace_back(
            [&, i] { readers[i] = nomina(db, "param Test:X --default " + std::to_string(i + 1)); });
    }
    for (std::thread& t : threads) t.join();
    std::string value;
    const bool server = !testkit::server_database().empty();
    for (const Outcome& r : readers) {
        // On a server, processes that open one database at the same moment may fail to
        // bring its schema up to date (a fault of the concurrent upgrade, not of the
        // parameters): such a reader read nothing, and the others must still agree.
        if (server && r.status != 0 &&
            r.out.find("no se pudo crear o actualizar el esquema") != std::string::npos)
            continue;
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string last = r.out.substr(r.out.find_last_of('\n', r.out.size() - 2) + 1);
        if (value.empty()) value = last;
        EXPECT_EQ(last, value) << r.out;
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Test:X'"), 1);
}

// Each set of period options and what the run does with it: computed (0), refused before
// anything is read (2, with the option named), or refused by the calendar (1). None of the
// refused ones touches the results of the period computed first.
TEST_F(RunSafety, PeriodOptionsAreCheckedWhole) {
    const std::string db = made_db("period.db", "demo");
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(payroll(db).status, 0);
    const std::vector<std::string> first = results(db);
    struct Case {
        const char* options;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--ano 2026 --mes 12 --periodo 2", 0, "de diciembre de 2026, 2.ª quincena"},
        // July's fortnight is closed: refused, its month written with two digits.
        {"--ano 2026 --mes 7 --periodo 1", 2, "periodo 2026-07-1 de la nómina 01/01 está cerrado"},
        {"--ano 20267 --mes 12 --periodo 1", 2,
         "--anio debe ser un año de cuatro cifras: \"20267\""},
        {"--ano 26 --mes 12 --periodo 1", 2, "--anio debe ser un año de cuatro cifras: \"26\""},
        {"--ano dos --mes 12 --periodo 1", 2, "--anio debe ser un año de cuatro cifras"},
        {"--ano 2026 --mes 125 --periodo 1", 2, "--mes debe ser un mes de 01 a 12: \"125\""},
        {"--ano 2026 --mes 13 --periodo 1", 2, "--mes debe ser un mes de 01 a 12: \"13\""},
        {"--ano 2026 --mes 00 --periodo 1", 2, "--mes debe ser un mes de 01 a 12: \"00\""},
        {"--ano 2026 --mes -1 --periodo 1", 2, "--mes debe ser un mes de 01 a 12"},
        {"--ano 2026 --mes 12 --periodo 123", 2, "--periodo debe ser el número de un periodo"},
        {"--ano 2026 --mes 12 --periodo uno", 2, "--periodo debe ser el número de un periodo"},
        {"--ano 2026 --mes 12 --periodo 3", 1, "no está en el calendario"},
        {"--ano 2026 --mes 12 --periodo 1 --tipo-nomina 01234", 2,
         "--tipo-nomina debe tener de 1 a 4 caracteres"},
    };
    for (const Case& k : cases) {
        Outcome r = nomina(db, std::string("payroll ") + k.options);
        EXPECT_EQ(r.status, k.status) << k.options << "\n" << r.out;
        EXPECT_NE(r.out.find(k.says), std::string::npos) << k.options << "\n" << r.out;
    }
    EXPECT_EQ(results(db), first);
}

TEST_F(RunSafety, ADatabaseThatIsNoFileOrATraceThatCannotBeWrittenIsRefusedFirst) {
    // Run in the test's folder: nothing may appear there.
    const std::string in_dir = "cd " + testkit::shell_word(dir_.path()) + " && ";
    for (const char* db : {":memory:", "'file:x?mode=memory'", "file::memory:"}) {
        for (const char* command : {"init", "demo"}) {
            Outcome r = testkit::run_command(in_dir + NOMINA_BIN + " --trace t.txt --db " + db +
                                             " " + command);
            EXPECT_EQ(r.status, 1) << db << " " << command << "\n" << r.out;
            EXPECT_TRUE(r.out.find("no es un archivo") != std::string::npos ||
                        r.out.find("no nombra ningún archivo") != std::string::npos)
                << db << " " << command << "\n"
                << r.out;
        }
    }
    Outcome trace = testkit::run_command(std::string(NOMINA_BIN) + " --db " + dir_.file("t.db") +
                                         " --trace " + dir_.file("no/such/folder/t.txt") + " demo");
    EXPECT_EQ(trace.status, 2) << trace.out;
    EXPECT_NE(trace.out.find("nomina: no se puede escribir el archivo de traza"), std::string::npos)
        << trace.out;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("t.db")));
}

}  // namespace

namespace {

// A run that meets a storage error stops at once: the summary says it was interrupted and
// which employees have no results, the exit status is 5, and a new run of the period then
// gives what an uninterrupted run gives. On SQLite the disk fills (the process may not grow
// a file past a limit, as on a full file system); on a server the connection is cut.
class StorageError : public RunSafety {};

TEST_F(StorageError, AFullDiskOrALostConnectionInterruptsTheRunAndARerunMendsIt) {
    const bool server = !testkit::server_database().empty();
    // Enough employees that the cut comes with many of them still to compute: on SQLite the
    // log reaches its limit well before the last of them (the employees' commits grouped, it
    // grows by the pages each group changed), and a server's run is cut a few employees in.
    std::string db = made_db("cut.db", std::string("demo --employees ") + (server ? "200" : "400"));
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(payroll(db).status, 0);
    const std::vector<std::string> expected = results(db);

    Outcome cut;
    if (server) {
        // Cut once the run has deleted the earlier results and computed some employees: held
        // by the test inside a write of its results meanwhile.
        const long before = count(db, "SELECT COUNT(*) FROM MLQ");
        ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
        testkit::Hold hold(dir_.path(), "");
        ASSERT_TRUE(hold.in_writes(
            db, "MLQ", "INSERT",
            "(SELECT COUNT(*) FROM MLQ) BETWEEN 21 AND " + std::to_string(before / 2)));
        rt::process_connection().close();
        std::thread run([&] { cut = payroll(db); });
        const bool held = hold.wait_held();
        rt::Connection admin;
        ASSERT_TRUE(admin.open(db));
        // The run's session is the one holding its lock.
        EXPECT_EQ(
            testkit::query_value(
                "SELECT pg_terminate_backend(L.pid) FROM pg_locks L WHERE L.database = (SELECT oid "
                "FROM pg_database WHERE datname = current_database()) AND L.locktype = "
                "'advisory' AND L.objsubid = 2 AND L.objid = (SELECT MAX(CNSBLQ) FROM "
                "BLQ)::oid AND L.classid = ((hashtext(current_schema() || '/BLQ'))::bigint "
                "& 4294967295)::oid",
                admin),
            "1");
        hold.release();
        run.join();
        ASSERT_TRUE(held) << cut.out;
        ASSERT_TRUE(
            testkit::query("DROP TRIGGER IF EXISTS after_mlq_insert ON MLQ", admin).empty());
    } else {
        // The write-ahead log starts empty and may not grow past 2 MiB (the trace neither):
        // the run deletes the earlier results, computes some employees, then the disk is full
        // (the limit's signal does not end the program).
        std::filesystem::remove(dir_.file("trace.txt"));
        cut = testkit::run_command(
            "bash -c " + testkit::shell_word("ulimit -f 2048; exec " + std::string(NOMINA_BIN) +
                                             " --trace " + dir_.file("trace.txt") + " --db " + db +
                                             " payroll --ano 2026 --mes 12 --periodo 1"));
    }
    EXPECT_EQ(cut.status, 5) << cut.out;
    EXPECT_NE(cut.out.find("liquidación INTERRUMPIDA por un error de almacenamiento"),
              std::string::npos)
        << cut.out;
    EXPECT_NE(cut.out.find("empleados sin resultados del periodo ("), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("nomina: LIQUIDACION INTERRUMPIDA: error de almacenamiento: "),
              std::string::npos)
        << cut.out;
    EXPECT_EQ(cut.out.find("liquidación terminada"), std::string::npos) << cut.out;
    EXPECT_LT(results(db).size(), expected.size());

    Outcome again = payroll(db);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(results(db), expected);
}

}  // namespace

namespace {

// Final settlements run as a payroll office runs them, on the engine of the test database:
// their run lock (the same headers refused naming the holder, other headers side by side,
// a killed holder keeping nobody out), runs at once paying once, one concept computed
// again, the worksheet rows each process cleans, and a lost connection.
class SettlementSafety : public RunSafety {
  protected:
    Outcome settlement(const std::string& db, const std::string& extra = {}) {
        return nomina(db, "settlement --date 2026-12-17 " + extra);
    }
    // Every settlement line, without the ids the database gives, in one order.
    static std::vector<std::string> lines(const std::string& db) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        std::vector<std::string> out;
        for (const testkit::Row& r :
             testkit::query("SELECT EMPLEADO, CONCEPTO, F_RETIRO, DIAS_PORC, HORAS, VALOR, "
                            "MANUAL_ FROM LQD",
                            c)) {
            std::string line;
            for (const testkit::Cell& cell : r) line += cell.str() + "|";
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A run lock on the settlement of `employees` held by this process, as another run
    // would hold it.
    static data::RunLock::Outcome hold(data::RunLock& lock, rt::Connection& c,
                                       const std::string& employees) {
        return lock.take_units(
            c, "Ldfnw", "Liquidación definitiva", "ana",
            "SELECT LQE.EMPLEADO AS UNIDAD FROM LQE WHERE LQE.EMPLEADO IN (" + employees + ")");
    }
};

TEST_F(SettlementSafety, TwoOrFourRunsAtOnceOverTheSameHeadersWriteWhatOneRunWrites) {
    const std::string once = made_db("once.db", "demo --employees 220");
    ASSERT_FALSE(once.empty());
    ASSERT_EQ(settlement(once).status, 0);
    const std::vector<std::string> expected = lines(once);
    ASSERT_GT(expected.size(), 200u);
    for (std::size_t runs : {2u, 4u}) {
        SCOPED_TRACE(std::to_string(runs) + " runs");
        const std::string db =
            made_db("race" + std::to_string(runs) + ".db", "demo --employees 220");
        ASSERT_FALSE(db.empty());
        std::vector<Outcome> out(runs);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < runs; ++i)
            threads.emplace_back([&, i] { out[i] = settlement(db); });
        for (std::thread& t : threads) t.join();
        long computed = 0;
        for (const Outcome& o : out) {
            // Each computes, or is refused at once because another holds its headers.
            ASSERT_TRUE(o.status == 0 || o.status == 4) << o.out;
            if (o.status == 0) ++computed;
            if (o.status == 4) {
                EXPECT_NE(o.out.find("nomina: LIQUIDACION DEFINITIVA NO REALIZADA: otra "
                                     "liquidación definitiva está en curso con "),
                          std::string::npos)
                    << o.out;
            }
        }
        EXPECT_GE(computed, 1);
        EXPECT_EQ(lines(db), expected);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ") + count(db, "SELECT COUNT(*) FROM BLQE"),
                  0);
    }
}

TEST_F(SettlementSafety, TheRunLockHoldsTheEmployeesOfTheHeadersItComputes) {
    // E008 and E019 (a copy of him) have pending settlements.
    const std::string db = made_db("lock.db", "demo --employees 22");
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(count(db, "SELECT COUNT(*) FROM LQE WHERE EMPLEADO IN ('E008', 'E019')"), 2);
    const std::string hugo_header =
        std::to_string(count(db, "SELECT CNS FROM LQE WHERE EMPLEADO = 'E008'"));
    struct Case {
        const char* held;  // the employees another run holds
        std::string options;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"'E008'", "", 4, "está en curso con 1 de sus empleados (usuario ana, equipo "},
        {"'E008', 'E019'", "", 4, "está en curso con 2 de sus empleados"},
        {"'E008'", "--header " + hugo_header, 4, "está en curso con 1 de sus empleados"},
        {"'E008'", "--employee E008", 4, "está en curso con 1 de sus empleados"},
        {"'E019'", "--employee E008", 0, "liquidaciones calculadas: 1"},
        {"'E019'", "--header " + hugo_header, 0, "liquidaciones calculadas: 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.held) + " " + k.options);
        const long before = count(db, "SELECT COUNT(*) FROM LQD");
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        data::RunLock other;
        ASSERT_EQ(hold(other, c, k.held), data::RunLock::Outcome::Taken) << other.why();
        Outcome r = settlement(db, k.options);
        EXPECT_EQ(r.status, k.status) << r.out;
        EXPECT_NE(r.out.find(k.says), std::string::npos) << r.out;
        if (k.status == 4) {
            EXPECT_NE(r.out.find(", desde las "), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("Resumen de la liquidación"), std::string::npos) << r.out;
            EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LQD"), before) << "nothing written";
        }
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ"), 0);

    // A holder killed while it holds them leaves rows nobody needs to clean by hand.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rt::Connection c;
        data::RunLock killed;
        const bool taken =
            c.open(db) && hold(killed, c, "'E008', 'E019'") == data::RunLock::Outcome::Taken;
        const char byte = taken ? '1' : '0';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(byte, '1');
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ"), 1) << "the killed holder's row stays";
    Outcome after = settlement(db);
    EXPECT_EQ(after.status, 0) << after.out;
    EXPECT_NE(after.out.find("liquidaciones calculadas: 2"), std::string::npos) << after.out;
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ") + count(db, "SELECT COUNT(*) FROM BLQE"), 0);

    // Killed again: the next command of any kind, here a listing of the roles, cleans its
    // rows, and a live holder's stay.
    data::RunLock live;
    rt::Connection mine;
    ASSERT_TRUE(mine.open(db)) << rt::driver_message();
    ASSERT_EQ(hold(live, mine, "'E019'"), data::RunLock::Outcome::Taken);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t again = fork();
    ASSERT_GE(again, 0);
    if (again == 0) {
        rt::Connection c;
        data::RunLock killed;
        const bool taken = c.open(db) && hold(killed, c, "'E008'") == data::RunLock::Outcome::Taken;
        const char b = taken ? '1' : '0';
        if (write(ready[1], &b, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    kill(again, SIGKILL);
    waitpid(again, nullptr, 0);
    ASSERT_EQ(byte, '1');
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ"), 2);
    EXPECT_EQ(nomina(db, "rights --roles").status, 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQ"), 1) << "the live holder's row stays";
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BLQE WHERE EMPLEADO = 'E008'"), 0);
    live.release();
}

// An approval kept out by a settlement run under way changes nothing, exits 4 and counts
// its failure on the last line.
TEST_F(SettlementSafety, AnApprovalRefusedByARunningSettlementCountsItsFailure) {
    const std::string db = made_db("approval.db", "demo");
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(settlement(db).status, 0);
    rt::Connection c;
    ASSERT_TRUE(c.open(db)) << rt::driver_message();
    data::RunLock run;
    ASSERT_EQ(hold(run, c, "'E008'"), data::RunLock::Outcome::Taken) << run.why();
    const Outcome refused = nomina(db, "settlement --aprobar --empleado E008");
    EXPECT_EQ(refused.status, 4) << refused.out;
    EXPECT_NE(refused.out.find("está en uso por otra liquidación definitiva"), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("Fallas reportadas: 1 "), std::string::npos) << refused.out;
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'E008' AND ESTADO = '2'"), 0);
    run.release();
    const Outcome approved = nomina(db, "settlement --aprobar --empleado E008");
    EXPECT_EQ(approved.status, 0) << approved.out;
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'E008' AND ESTADO = '2'"), 1);
}

TEST_F(SettlementSafety, OneConceptComputedAgainReplacesItsLineAndKeepsTheHandMadeOnes) {
    const std::string db = made_db("concept.db", "demo");
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(settlement(db).status, 0);
    const std::string header =
        std::to_string(count(db, "SELECT CNS FROM LQE WHERE EMPLEADO = 'E008'"));
    const long automatic = count(db, "SELECT COUNT(*) FROM LQD WHERE MANUAL_ = ''");
    // A line of severance entered by hand for another date stays whatever is computed.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, "
                   "MANUAL_) VALUES (" +
                   header + ", 'E008', '20261130', '0400', 1000, '1')"))
            << rt::driver_message();
    }
    for (int round = 1; round <= 3; ++round) {
        Outcome r = settlement(db, "--header " + header + " --concept 0400");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LQD WHERE CONCEPTO = '0400' AND MANUAL_ = ''"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LQD WHERE CONCEPTO = '0400' AND MANUAL_ = '1'"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LQD WHERE MANUAL_ = ''"), automatic);
    // The severance is the one the whole settlement computed: 2,793,448.
    EXPECT_EQ(count(db,
                    "SELECT CAST(SUM(VALOR) AS INTEGER) FROM LQD WHERE CONCEPTO = '0400' AND "
                    "MANUAL_ = ''"),
              2793448);
}

TEST_F(SettlementSafety, PayrollAndSettlementEachCleanOnlyTheirOwnWorksheetRows) {
    const std::string db = made_db("meft.db", "demo --employees 60");
    ASSERT_FALSE(db.empty());
    ASSERT_EQ(settlement(db).status, 0);
    const std::string settled =
        "SELECT COUNT(*) FROM MEFT WHERE TIPO = 'PROM' AND TIPO_RET = 'DEFINITIVA'";
    const long definitive = count(db, settled);
    ASSERT_GT(definitive, 0);
    ASSERT_EQ(payroll(db).status, 0);
    EXPECT_EQ(count(db, settled), definitive) << "the payroll leaves the settlement's averages";
    const long all = count(db, "SELECT COUNT(*) FROM MEFT");
    ASSERT_EQ(settlement(db).status, 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM MEFT"), all) << "and the settlement the payroll's";

    // Both at once leave what one after the other leaves.
    const std::string both = made_db("both.db", "demo --employees 60");
    ASSERT_FALSE(both.empty());
    Outcome pay, settle;
    std::thread a([&] { pay = payroll(both); });
    std::thread b([&] { settle = settlement(both); });
    a.join();
    b.join();
    ASSERT_EQ(pay.status, 0) << pay.out;
    ASSERT_EQ(settle.status, 0) << settle.out;
    EXPECT_EQ(count(both, "SELECT COUNT(*) FROM MEFT"), all);
    EXPECT_EQ(lines(both), lines(db));
}

TEST_F(SettlementSafety, ALostConnectionStopsTheSettlementRunWithTheTrueReason) {
    if (testkit::server_database().empty()) GTEST_SKIP() << "a connection to cut is a server's";
    const std::string db = made_db("cut.db", "demo --employees 440");
    ASSERT_FALSE(db.empty());
    const std::string expected_db = made_db("whole.db", "demo --employees 440");
    ASSERT_FALSE(expected_db.empty());
    ASSERT_EQ(settlement(expected_db).status, 0);
    const std::vector<std::string> expected = lines(expected_db);

    const long before = count(db, "SELECT COUNT(*) FROM LQD");
    // Cut once some headers are computed: held by the test inside a write of its lines.
    ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
    testkit::Hold hold(dir_.path(), "");
    ASSERT_TRUE(hold.in_writes(db, "LQD", "INSERT",
                               "(SELECT COUNT(*) FROM LQD) > " + std::to_string(before + 40)));
    rt::process_connection().close();
    Outcome cut;
    std::thread run([&] { cut = settlement(db); });
    const bool held = hold.wait_held();
    rt::Connection admin;
    ASSERT_TRUE(admin.open(db));
    EXPECT_EQ(
        testkit::query_value(
            "SELECT pg_terminate_backend(L.pid) FROM pg_locks L WHERE L.database = (SELECT oid "
            "FROM pg_database WHERE datname = current_database()) AND L.locktype = "
            "'advisory' AND L.objsubid = 2 AND L.objid = (SELECT MAX(CNSBLQ) FROM "
            "BLQ)::oid AND L.classid = ((hashtext(current_schema() || '/BLQ'))::bigint "
            "& 4294967295)::oid",
            admin),
        "1");
    hold.release();
    run.join();
    ASSERT_TRUE(held) << cut.out;
    ASSERT_TRUE(testkit::query("DROP TRIGGER IF EXISTS after_lqd_insert ON LQD", admin).empty());
    EXPECT_EQ(cut.status, 5) << cut.out;
    EXPECT_NE(cut.out.find("liquidación INTERRUMPIDA por un error de almacenamiento"),
              std::string::npos)
        << cut.out;
    EXPECT_NE(cut.out.find("nomina: LIQUIDACION DEFINITIVA INTERRUMPIDA: error de "
                           "almacenamiento: "),
              std::string::npos)
        << cut.out;
    EXPECT_NE(cut.out.find(": no calculada: la liquidación se interrumpió por un error de "
                           "almacenamiento"),
              std::string::npos)
        << cut.out;
    EXPECT_EQ(cut.out.find("SAL_MIN_LEGA = 0"), std::string::npos) << cut.out;

    Outcome again = settlement(db);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(lines(db), expected);
}

}  // namespace
