// A run that writes in one transaction from its start to its end (a window's run its Cancel
// undoes whole), held in a process of its own while another process writes: on SQLite, where
// it holds the database's write lock all the while, every other writer (a command, the run
// locks of another window, a plain statement) is told at once who holds it, in words; on a
// server it holds only the rows it writes, and the other writes beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/writer_locks.h"
#include "runtime/database_writer.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace whole_run_writer_test {

using Outcome = testkit::CommandResult;

class WholeRunWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, {"init"},
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        release_holder();
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    // Marta's self-assessment of January 2027 in a process of its own: its one transaction
    // begun and a row of its own written, held until release_holder(), waiting meanwhile on
    // a question to her when `asking`. False when it could not begin.
    bool start_holder(bool asking = false, const std::string& also = {}) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return false;
        holder_ = fork();
        if (holder_ < 0) return false;
        if (holder_ == 0) {
            close(ready[0]);
            close(go[1]);
            rt::Connection c;
            WEP.USUARIO = "marta";
            data::WholeRunTransaction whole;
            const bool begun =
                c.open(db_) &&
                whole.begin("Beno2:Liquidar", "Autoliquidación PRINCIPAL 2027-01", c) &&
                c.exec("INSERT INTO MAU (CNSRUN, RECORD) VALUES (1, 'de marta')") &&
                (also.empty() || c.exec(also));
            std::optional<rt::AskingWhileWriting> question;
            if (asking) question.emplace();
            const char byte = begun ? '1' : '0';
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            char wait = 0;
            if (read(go[0], &wait, 1) != 1) _exit(1);
            question.reset();
            _exit(begun && whole.commit() ? 0 : 2);
        }
        close(ready[1]);
        close(go[0]);
        go_ = go[1];
        char byte = 0;
        const bool got = read(ready[0], &byte, 1) == 1 && byte == '1';
        close(ready[0]);
        return got;
    }
    // Lets the holder commit and end; its exit status.
    int release_holder() {
        if (holder_ <= 0) return -1;
        const char byte = '1';
        if (write(go_, &byte, 1) != 1) ADD_FAILURE() << "the holder could not be let go";
        close(go_);
        int status = 0;
        waitpid(holder_, &status, 0);
        holder_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    long count(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return std::stol(testkit::query_value(sql, c));
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
    pid_t holder_ = 0;
    int go_ = -1;
};

// The words every writer meets while Marta's run holds the database.
constexpr const char* kHeld =
    "la base de datos está ocupada: la tiene marta en la autoliquidación de enero de 2027 "
    "desde las ";

TEST_F(WholeRunWriter, OnSQLiteEveryOtherWriterIsRefusedAtOnceNamingTheRunThatHoldsIt) {
    if (!testkit::server_database().empty()) GTEST_SKIP() << "SQLite's one writer only";
    ASSERT_TRUE(start_holder());
    // Commands that write, each told at once, in words, without the engine's.
    struct Case {
        const char* args;
        const char* says;
    };
    const Case commands[] = {
        {"rights --user ana --grant Tosk:FrmQCN", kHeld},
        {"sql --escribir \"DELETE FROM MAU WHERE RECORD = 'nada'\"", kHeld},
        // A new parameter read (which makes it) or given a value, a parameter there and one
        // kept by year given a value.
        {"param Prueba:Nueva --por-omision S", kHeld},
        {"param Prueba:Nueva --valor S", kHeld},
        {"param Autol:NuevRedon --valor N", kHeld},
        {"param Autol:SLNSalud --valor 50", kHeld},
    };
    for (const Case& c : commands) {
        const auto started = std::chrono::steady_clock::now();
        const Outcome o = nomina(c.args);
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_NE(o.status, 0) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << c.args << "\n" << o.out;
        EXPECT_EQ(o.out.find("database is locked"), std::string::npos) << o.out;
        // Not the ten seconds a writer waits for another's short transaction.
        EXPECT_LT(waited, std::chrono::seconds(5)) << c.args;
    }
    // Another window's run locks, asked while it holds the database: refused by it, named.
    rt::Connection& mine = rt::process_connection();
    ASSERT_TRUE(mine.open(db_)) << rt::driver_message();
    WEP.USUARIO = "ana";
    data::WriterLocks locks;
    EXPECT_EQ(locks.take("demla:WicContNVN",
                         {data::company_units("Contabilización de novedades PRINCIPAL 2027-01",
                                              "PRINCIPAL")}),
              data::WriterLocks::Outcome::Failed);
    EXPECT_FALSE(locks.refused_by_holder());
    EXPECT_EQ(locks.why().rfind(kHeld, 0), 0u) << locks.why();
    const std::string refusal = locks.refusal();
    EXPECT_EQ(refusal.rfind("la contabilización de novedades de enero de 2027 no puede empezar: " +
                                std::string(kHeld),
                            0),
              0u)
        << refusal;
    EXPECT_NE(refusal.find("; espere a que termine"), std::string::npos) << refusal;
    // A plain statement: the words are its failure's.
    EXPECT_FALSE(mine.exec("DELETE FROM MAU WHERE RECORD = 'nada'"));
    EXPECT_NE(rt::driver_message().find(kHeld), std::string::npos) << rt::driver_message();
    mine.close();
    // Reading goes on meanwhile, and sees nothing of the run until it ends.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAU WHERE RECORD = 'de marta'"), 0);
    EXPECT_EQ(release_holder(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAU WHERE RECORD = 'de marta'"), 1);
    // Ended: its records are gone, no parameter was made meanwhile, and the same command
    // writes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLQ"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VSV WHERE UPPER(IDVARIABLE) = 'PRUEBA:NUEVA'"), 0);
    const Outcome after = nomina(commands[0].args);
    EXPECT_EQ(after.status, 0) << after.out;
}

// Two runs in one transaction each: the second is refused at its start, naming the first,
// and holds nothing after.
TEST_F(WholeRunWriter, ASecondRunInOneTransactionIsRefusedAtItsStart) {
    if (!testkit::server_database().empty()) GTEST_SKIP() << "SQLite's one writer only";
    ASSERT_TRUE(start_holder());
    rt::Connection& mine = rt::process_connection();
    ASSERT_TRUE(mine.open(db_)) << rt::driver_message();
    WEP.USUARIO = "ana";
    data::WholeRunTransaction second;
    EXPECT_FALSE(
        second.begin("demla:WicContNVN", "Contabilización de novedades PRINCIPAL 2027-01", mine));
    EXPECT_NE(second.why().find(kHeld), std::string::npos) << second.why();
    EXPECT_FALSE(second.active());
    mine.close();
    EXPECT_EQ(release_holder(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLQ"), 0);
    // Once it ended the second begins, and the first's words no longer show anywhere.
    ASSERT_TRUE(mine.open(db_)) << rt::driver_message();
    ASSERT_TRUE(
        second.begin("demla:WicContNVN", "Contabilización de novedades PRINCIPAL 2027-01", mine))
        << second.why();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLQ WHERE USUARIO = 'ana'"), 1);
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLQ"), 0);
    mine.close();
}

// A window waiting on its question inside such a run: whoever meets the database is told
// whose answer it waits for.
TEST_F(WholeRunWriter, ARunWaitingOnItsQuestionIsSaidToWaitOnItsPerson) {
    if (!testkit::server_database().empty()) GTEST_SKIP() << "SQLite's one writer only";
    ASSERT_TRUE(start_holder(true));
    const Outcome o = nomina("sql --escribir \"DELETE FROM MAU WHERE RECORD = 'nada'\"");
    EXPECT_NE(o.status, 0) << o.out;
    EXPECT_NE(o.out.find(kHeld), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(", y su ventana espera que marta responda una pregunta; espere a que la "
                         "responda y el proceso termine"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(release_holder(), 0);
}

// On a server a parameter the run changed is held by it until it ends: another process's
// transaction that writes the same row waits the lock's while, then fails in words, with
// neither the statement nor the server's own.
TEST_F(WholeRunWriter, OnAServerARowTheRunHoldsIsRefusedInWords) {
    if (testkit::server_database().empty()) GTEST_SKIP() << "the server's row locks";
    ASSERT_EQ(count("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Autol:NuevRedon'"), 1);
    ASSERT_TRUE(
        start_holder(false, "UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'Autol:NuevRedon'"));
    {
        rt::Connection mine;
        ASSERT_TRUE(mine.open(db_)) << rt::driver_message();
        rt::Transaction t(mine);
        ASSERT_TRUE(t.active()) << rt::driver_message();
        EXPECT_FALSE(mine.exec("UPDATE VSV SET DATO = 'N' WHERE IDVARIABLE = 'Autol:NuevRedon'"));
        EXPECT_EQ(mine.error_message(), rt::kBusyDatabaseWords);
        t.rollback();
    }
    EXPECT_EQ(release_holder(), 0);
}

// On a server the run holds the rows it writes only: another process's run locks and writes
// of other rows go on beside it, and each sees the other's once it ends.
TEST_F(WholeRunWriter, OnEitherEngineWorkOnOtherThingsGoesOnOnceTheRunEnds) {
    const bool server = !testkit::server_database().empty();
    ASSERT_TRUE(start_holder());
    rt::Connection& mine = rt::process_connection();
    ASSERT_TRUE(mine.open(db_)) << rt::driver_message();
    WEP.USUARIO = "ana";
    data::WriterLocks locks;
    const auto got = locks.take(
        "demla:WicContNVN",
        {data::company_units("Contabilización de novedades PRINCIPAL 2027-02", "PRINCIPAL")});
    const bool wrote = mine.exec(
        "INSERT INTO MAU (CNSRUN, RECORD) VALUES (2, "
        "'de ana')");
    if (server) {
        EXPECT_EQ(got, data::WriterLocks::Outcome::Taken) << locks.refusal();
        EXPECT_TRUE(wrote) << rt::driver_message();
    } else {
        EXPECT_EQ(got, data::WriterLocks::Outcome::Failed);
        EXPECT_FALSE(wrote);
    }
    locks.release();
    mine.close();
    EXPECT_EQ(release_holder(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAU WHERE RECORD = 'de marta'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MAU WHERE RECORD = 'de ana'"), server ? 1 : 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BLQ"), 0);
}

}  // namespace whole_run_writer_test
