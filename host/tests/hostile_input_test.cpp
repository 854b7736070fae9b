// What a careless or hostile command line, file system or user meets: options given
// empty, rights granted by whoever asks, user names cut, a trace file planted as a link,
// trace lines lost to a full disk, a file-size limit, passwords echoed in messages and
// statements that would crash the console.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_hostile_input_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

std::string system_user() {
    const struct passwd* p = getpwuid(geteuid());
    return p ? p->pw_name : "";
}

class HostileInput : public ::testing::Test {
  protected:
    Outcome nomina(const std::string& args, const std::string& db = {}) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + (db.empty() ? db_ : db) + " " + args);
    }
    std::string value(const std::string& sql) {
        Outcome o = nomina("sql " + testkit::shell_word(sql));
        EXPECT_EQ(o.status, 0) << o.out;
        const std::size_t header = o.out.find('\n');
        const std::size_t end = o.out.find('\n', header + 1);
        return o.out.substr(header + 1, end - header - 1);
    }
    testkit::TempDir dir_;
    std::string db_ = dir_.file("n.db");
};

// An option given empty is refused before anything is read, on every command; taken for
// none, each of these would have computed or closed today's period or another default.
TEST_F(HostileInput, AnOptionGivenEmptyIsRefusedBeforeAnythingIsRead) {
    ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN,
                                        {"demo", "payroll --ano 2026 --mes 12 --periodo 1"},
                                        dir_.file("trace.txt")))
        << rt::driver_message();
    const std::string rows = value("SELECT COUNT(*) FROM MLQ");
    const std::string lines = value("SELECT COUNT(*) FROM LQD");
    struct Case {
        const char* args;
        const char* option;
    } cases[] = {
        {"payroll --ano 2026 --mes 12 --periodo ''", "--periodo"},
        {"payroll --anio '' --mes 12 --periodo 1", "--anio"},
        // An older spelling given empty is named by the spelling the help shows.
        {"payroll --ano '' --mes 12 --periodo 1", "--anio"},
        {"payroll --ano 2026 --mes '' --periodo 1", "--mes"},
        {"payroll --ano 2026 --mes 12 --periodo 1 --tipo-nomina ''", "--tipo-nomina"},
        {"payroll --ano 2026 --mes 12 --periodo 1 --clasificacion '' --codigo-desde 1 "
         "--codigo-hasta 2",
         "--clasificacion"},
        {"close-period --anio '' --mes 12", "--anio"},
        {"settlement --concepto ''", "--concepto"},
        {"settlement --employee ''", "--empleado"},
        {"rights --otorgar ''", "--otorgar"},
        {"--usuario '' rights", "--usuario"},
        {"export-employees --carpeta ''", "--carpeta"},
        {"param ''", "CLAVE"},
        {"sql ''", "SENTENCIA"},
    };
    for (const Case& k : cases) {
        Outcome r = nomina(k.args);
        EXPECT_EQ(r.status, 2) << k.args << "\n" << r.out;
        EXPECT_TRUE(has_hostile_input_test(
            r.out, std::string("nomina: el valor de ") + k.option + " está vacío"))
            << k.args << "\n"
            << r.out;
    }
    Outcome db = testkit::run_command(std::string(NOMINA_BIN) + " --db '' init");
    EXPECT_EQ(db.status, 2) << db.out;
    Outcome joined = nomina("payroll --ano=2026 --mes=12 --periodo=");
    EXPECT_EQ(joined.status, 2) << joined.out;
    EXPECT_TRUE(has_hostile_input_test(joined.out, "falta el valor de la opción --periodo"))
        << joined.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ"), rows);
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQD"), lines);
}

// Rights are granted and revoked by an administrator of rights: the operating-system user
// who made the database, and those an administrator names.
TEST_F(HostileInput, OnlyAnAdministratorGrantsOrRevokesRights) {
    const std::string me = system_user();
    ASSERT_FALSE(me.empty());
    Outcome init = nomina("init");
    ASSERT_EQ(init.status, 0) << init.out;
    EXPECT_TRUE(has_hostile_input_test(
        init.out, "Administrador de los derechos de esta base de datos: " + me))
        << init.out;
    ASSERT_EQ(nomina("demo").status, 0);
    // The administrator grants the closing to mallory, who may then close the month.
    Outcome grant = nomina("--user mallory rights --grant Beno2:Aut506");
    ASSERT_EQ(grant.status, 0) << grant.out;
    EXPECT_TRUE(
        has_hostile_input_test(grant.out, "Derecho otorgado a mallory en NOMINA: BENO2:AUT506"))
        << grant.out;
    // The last administrator keeps the role; with another one, he may step down. The demo
    // made the scripts' user NOMINA one too: it steps down first.
    ASSERT_EQ(nomina("--user NOMINA rights --revocar-rol administrador").status, 0);
    Outcome last = nomina("--user " + me + " rights --revocar-rol administrador");
    EXPECT_EQ(last.status, 1) << last.out;
    EXPECT_TRUE(has_hostile_input_test(last.out, "es el único administrador de los derechos"))
        << last.out;
    ASSERT_EQ(nomina("--user ana rights --grant Nomina:Derechos").status, 0);
    ASSERT_EQ(nomina("--user " + me + " rights --revocar-rol administrador").status, 0);
    // Now this user holds no administering right: whatever --user says, he grants nothing.
    for (const char* args : {"--user mallory rights --grant Beno2:Aut506 --add",
                             "--user ana rights --grant Beno2:Aut506",
                             "--user mallory rights --revoke Beno2:Aut506"}) {
        Outcome r = nomina(args);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.out;
        EXPECT_TRUE(
            has_hostile_input_test(r.out, "nomina: el usuario del sistema " + me +
                                              " no tiene derecho a administrar los derechos"))
            << r.out;
    }
    Outcome list = nomina("rights");
    ASSERT_EQ(list.status, 0) << list.out;
    EXPECT_TRUE(has_hostile_input_test(list.out, "ana\tNOMINA\tNOMINA:DERECHOS\t")) << list.out;
    EXPECT_TRUE(has_hostile_input_test(list.out, "mallory\tNOMINA\tBENO2:AUT506\tN\tN\tN\tN\n"))
        << list.out;
    EXPECT_FALSE(has_hostile_input_test(list.out, me + "\tNOMINA\tNOMINA:DERECHOS")) << list.out;
    EXPECT_FALSE(has_hostile_input_test(list.out, "ana\tNOMINA\tBENO2:AUT506")) << list.out;
}

// A command runs as the system user, whatever $USER says or whether it is set (a scheduled
// job), and --usuario names another user only for an administrator of the rights: once this
// user administers nothing, he approves no settlement as NOMINA.
TEST_F(HostileInput, ACommandRunsAsTheSystemUserAndOnlyAnAdministratorActsForAnother) {
    const std::string me = system_user();
    ASSERT_FALSE(me.empty());
    ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"demo", "settlement --date 2026-12-17"},
                                        dir_.file("trace.txt")))
        << rt::driver_message();
    auto approved = [this] {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(
            "SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'E008' AND ESTADO = '2'", c);
    };
    // The administrator acts for a clerk.
    Outcome listed = nomina("--user NOMINA rights");
    EXPECT_EQ(listed.status, 0) << listed.out;
    // ana administers the rights; NOMINA and this user step down.
    ASSERT_EQ(nomina("--user ana rights --grant Nomina:Derechos").status, 0);
    ASSERT_EQ(nomina("--user NOMINA rights --revocar-rol administrador").status, 0);
    ASSERT_EQ(nomina("--user " + me + " rights --revocar-rol administrador").status, 0);
    const struct {
        const char* environment;
        const char* args;
        const std::string says;
    } cases[] = {
        {"", "--user NOMINA settlement --aprobar --empleado E008",
         "nomina: el usuario del sistema " + me +
             " no tiene derecho a administrar los derechos (NOMINA:DERECHOS en NOMINA, rol "
             "administrador): no puede trabajar como NOMINA"},
        {"env -u USER ", "settlement --aprobar --empleado E008",
         "nomina: el usuario " + me + " no tiene derecho a "},
        {"USER=NOMINA ", "settlement --aprobar --empleado E008",
         "nomina: el usuario " + me + " no tiene derecho a "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + c.args);
        Outcome r = testkit::run_command(std::string(c.environment) + NOMINA_BIN + " --trace " +
                                         dir_.file("trace.txt") + " --db " + db_ + " " + c.args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has_hostile_input_test(r.out, c.says)) << r.out;
        EXPECT_TRUE(has_hostile_input_test(r.out, "Fallas reportadas: 1 ")) << r.out;
        EXPECT_EQ(approved(), "0");
    }
    // He still works as himself where no right is needed.
    EXPECT_EQ(nomina("--user " + me + " rights --roles").status, 0);
}

TEST_F(HostileInput, ADatabaseMadeByTheDemoAloneHasItsAdministrator) {
    // The demo makes a database without init and names its administrator: another call
    // names none, and the first grant is the administrator's.
    Outcome demo = nomina("demo");
    ASSERT_EQ(demo.status, 0) << demo.out;
    EXPECT_TRUE(has_hostile_input_test(
        demo.out, "Administrador de los derechos de esta base de datos: " + system_user()))
        << demo.out;
    Outcome first = nomina("--user luis rights --grant Beno2:Aut506");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_FALSE(has_hostile_input_test(first.out, "Administrador de los derechos")) << first.out;
    EXPECT_FALSE(has_hostile_input_test(nomina("rights").out, "Administrador de los derechos"));
}

TEST_F(HostileInput, AUserNameLongerThanTheRightsKeepIsRefusedNeverCut) {
    ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"demo"}, dir_.file("trace.txt")))
        << rt::driver_message();
    const std::string thirty(30, 'u');
    ASSERT_EQ(nomina("--user " + thirty + " rights --grant Beno2:Aut506").status, 0);
    for (const char* command : {"close-period --ano 2026 --mes 12", "rights --grant X:Y",
                                "payroll --ano 2026 --mes 12 --periodo 1"}) {
        Outcome r = nomina("--user " + thirty + "x " + command);
        EXPECT_EQ(r.status, 2) << command << "\n" << r.out;
        EXPECT_TRUE(
            has_hostile_input_test(r.out, "--usuario \"" + thirty + "x\" tiene 31 caracteres"))
            << r.out;
        EXPECT_FALSE(has_hostile_input_test(r.out, "Cierre del período")) << r.out;
    }
}

// The trace beside the database, planted as a link to another file, is never followed.
TEST_F(HostileInput, ATraceFilePlantedAsALinkIsRefusedAndItsTargetUntouched) {
    const std::string target = dir_.file("someone-elses.txt");
    testkit::run_command("printf 'suyo\\n' > " + target);
    std::filesystem::create_symlink(target, db_ + ".trace.txt");
    Outcome beside = testkit::run_command(std::string(NOMINA_BIN) + " --db " + db_ + " demo");
    EXPECT_EQ(beside.status, 2) << beside.out;
    EXPECT_TRUE(has_hostile_input_test(beside.out,
                                       "nomina: no se puede escribir el archivo de traza " + db_ +
                                           ".trace.txt: es un enlace simbólico (no se sigue)"))
        << beside.out;
    std::filesystem::create_symlink(target, dir_.file("t.txt"));
    Outcome named = testkit::run_command(std::string(NOMINA_BIN) + " --trace " +
                                         dir_.file("t.txt") + " --db " + db_ + " demo");
    EXPECT_EQ(named.status, 2) << named.out;
    EXPECT_EQ(testkit::read_file(target), "suyo\n");
    EXPECT_FALSE(std::filesystem::exists(db_));
}

// A full disk under the trace: the run's results are committed, the lines lost are counted
// on the last line and the exit status says so.
TEST_F(HostileInput, TraceLinesLostToAFullDiskAreCountedAndTheRunFails) {
    ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"demo"}, dir_.file("trace.txt")))
        << rt::driver_message();
    Outcome r = testkit::run_command(std::string(NOMINA_BIN) + " --trace /dev/full --db " + db_ +
                                     " payroll --ano 2026 --mes 12 --periodo 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has_hostile_input_test(
        r.out, "Fallas reportadas: 0 (traza: /dev/full; líneas de traza perdidas: "))
        << r.out;
    EXPECT_TRUE(has_hostile_input_test(r.out, "liquidación terminada")) << r.out;
    const std::string committed =
        value("SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12'");
    EXPECT_NE(committed, "0");
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12'"), committed);
}

// A file-size limit fails the write as a full disk would: the run stops with a storage
// error, it is not killed without a word.
TEST_F(HostileInput, AFileSizeLimitStopsTheRunAsAStorageError) {
    // The limit lets the empty schema be made and stops the company's rows half way.
    const std::string empty = dir_.file("vacia.db");
    ASSERT_EQ(testkit::run_command(std::string(NOMINA_BIN) + " --db " + empty + " init").status, 0);
    const auto limit_kb = std::filesystem::file_size(empty) / 1024 + 512;
    Outcome r = testkit::run_command("bash -c " +
                                     testkit::shell_word("ulimit -f " + std::to_string(limit_kb) +
                                                         "; exec " + std::string(NOMINA_BIN) +
                                                         " --trace " + dir_.file("trace.txt") +
                                                         " --db " + db_ + " demo --employees 400"));
    EXPECT_EQ(r.status, 5) << r.out;
    EXPECT_TRUE(has_hostile_input_test(r.out, "nomina: error de almacenamiento: ")) << r.out;
    EXPECT_TRUE(has_hostile_input_test(r.out, "Fallas reportadas: ")) << r.out;
}

TEST_F(HostileInput, APasswordInAConnectionStringIsMaskedInEveryMessage) {
    for (const std::string db : {"postgresql://nom:s3creto@127.0.0.1:1/nomina",
                                 "'host=127.0.0.1 port=1 user=nom "
                                 "password=s3creto dbname=nomina'"}) {
        Outcome r = testkit::run_command(std::string(NOMINA_BIN) + " --trace " +
                                         dir_.file("trace.txt") + " --db " + db + " init");
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_TRUE(has_hostile_input_test(r.out, "no se pudo abrir la base de datos ")) << r.out;
        EXPECT_FALSE(has_hostile_input_test(r.out, "s3creto")) << r.out;
        EXPECT_TRUE(has_hostile_input_test(r.out, "nom:...@127.0.0.1") ||
                    has_hostile_input_test(r.out, "password=..."))
            << r.out;
    }
    EXPECT_FALSE(has_hostile_input_test(testkit::read_file(dir_.file("trace.txt")), "s3creto"));
}

// The console refuses the full-text tokenizer function in both its forms, with --write
// too, and every connection has it off: a full-text table is read as before.
TEST_F(HostileInput, TheConsoleRefusesTheTokenizerFunction) {
    ASSERT_EQ(nomina("init").status, 0);
    ASSERT_EQ(nomina("sql --write " +
                     testkit::shell_word("CREATE VIRTUAL TABLE NOTAS USING fts4(TEXTO); "
                                         "INSERT INTO NOTAS VALUES ('liquidación de Hugo')"))
                  .status,
              0);
    for (const std::string statement :
         {"SELECT fts3_tokenizer('simple')", "SELECT FTS3_TOKENIZER('simple', x'4141414141414141')",
          "SELECT 1 WHERE /* */ fts3_tokenizer ('porter') IS NULL"}) {
        for (const char* write : {"", "--write "}) {
            Outcome r = nomina(std::string("sql ") + write + testkit::shell_word(statement));
            EXPECT_EQ(r.status, 1) << statement << "\n" << r.out;
            EXPECT_TRUE(has_hostile_input_test(r.out, "que la consola no permite"))
                << statement << "\n"
                << r.out;
        }
    }
    Outcome read =
        nomina("sql " + testkit::shell_word("SELECT TEXTO FROM NOTAS WHERE NOTAS MATCH 'hugo'"));
    EXPECT_EQ(read.status, 0) << read.out;
    EXPECT_TRUE(has_hostile_input_test(read.out, "liquidación de Hugo")) << read.out;
}

}  // namespace
