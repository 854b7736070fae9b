// The analytic rows of the payables vouchers in the general ledger: the header of each
// voucher, the distribution and assignments of each instalment by version, the shares of
// an imputation, the dimension codes of the cost-centre mode, the failures that fail the
// voucher, and two exports into one ledger at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/queues_ledger.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/puc.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tests/gp_fixture.h"
#include "legal/tosk.h"
#include "runtime/outside.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using gp::Version;

// Each test builds a ledger with ledger_for, queues vouchers with payable, exports with run, then
// reads the AAG tables back as one line of text and compares it whole. A test with several cases
// calls ledger_for once per case, so numbers start again from 1 and the voucher name P1 can be
// used again.
class GpPayablesAnalytics : public GpExport {
  protected:
    // The base fixture goes first, because the parameters and the globals are set on top of what
    // it prepares. The two "S" parameters are the starting point of every test here; a test that
    // needs another mode overrides them after its own ledger_for.
    void SetUp() override {
        GpExport::SetUp();
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.LOTE1 = "NOM202403";
        TOSK::MOD.LOTE2 = "CXP202403";
        TOSK::MOD.IDENT_LOTE = "PRINCIPAL202403";
        TOSK::MOD.LLAVE_CBTE = "NOM";
        TOSK::MOD.F_CIERRECT = rt::Date{};
        set_param("Tosk:MnjCntAnl", "S");
        // Account-class mode by default: a class without dimensions writes no code.
        set_param("Tosk:UsaMultDimGP", "S");
    }
    // TOSK::MOD and WEP are globals that outlive the fixture, so what a test leaves in them would
    // reach the next one. WEP.COMPANIA is set only by the tests that fill TRC. The base tears down
    // last, in the reverse order of SetUp.
    void TearDown() override {
        TOSK::MOD.IDENT_LOTE = "";
        TOSK::MOD.LLAVE_CBTE = "";
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        WEP.COMPANIA = "";
        GpExport::TearDown();
    }
    // A new ledger of the version with the vendor, and the accounts in analytic class 4
    // (none when `classes` is false); the native payables of the last case gone.
    void ledger_for(Version v, bool classes = true) {
        // Tables first, then connections, then the ledger itself: nothing may still hold the old
        // ledger when it is dropped. The serial number gives the next ledger a name of its own.
        for (gp::GpTable* t : gp::all_gp_tables()) t->close();
        rt::close_outside_connections();
        ledger_.drop();
        ledger_.make(dir_, std::to_string(serial_++));
        // The instalments go with their vouchers. Without both deletes the run of a later case
        // would also find the P1 of the case before.
        ASSERT_TRUE(db().exec("DELETE FROM FCT"));
        ASSERT_TRUE(db().exec("DELETE FROM FCTI"));
        make_ledger(v);
        // Makes the ledger's account index equal to the account number in every row of PUC, which
        // is why the expected texts can show 250505 as ACTINDX. It also overwrites an index a test
        // has set, so such a test must set it again after each ledger_for.
        ASSERT_TRUE(db().exec("UPDATE PUC SET CNSPUC_GP = CUENTA"));
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.PM00200 (VENDORID, VENDNAME) VALUES "
                        "('900100001', 'Proveedor')"));
        // Only these two accounts get a class. A test that posts to another account index has to
        // add its own AAG00200 row, or 10A and 10 R2 end the voucher with errors.
        if (classes) {
            ASSERT_TRUE(
                ledger_exec("INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES (250505, 4), "
                            "(510506, 4)"));
        }
    }
    // The result is the message of the last outcome, so it must be read before another export runs
    // in this process. Tests compare it with the closing text for success or for errors.
    std::string run(Version v) {
        gp::run_exporter(v);
        return gp::last_gp_outcome().message;
    }
    // One text for the whole result: each row is laid out by `format`, with a space between rows,
    // and no rows give "". The connection is looked up on every call because ledger_for closes the
    // earlier ones, so a reference kept across cases would not survive.
    std::string joined(const std::string& sql, std::string_view format) {
        return testkit::query_joined(sql, format, " ",
                                     *rt::outside_connection(ledger_.company, {}));
    }
    std::string headers() {
        return joined(
            "SELECT AASUBLEDGERHDRID, SERIES, DOCTYPE, DOCNUMBR, AAHDRERRORS FROM dbo.AAG20000 "
            "ORDER BY 1",
            "{}:{}:{}:{}:{}");
    }
    // Distribution: number, account index, type, browse type, window flag, vendor,
    // debit/credit, sequence.
    std::string distributions() {
        // The casts drop the decimals, so an amount reads 100 and not 100.00. In the form "100/0"
        // a debit stands before the slash and a credit after it.
        return joined(
            "SELECT AASUBLEDGERDISTID, ACTINDX, DISTTYPE, AABROWSETYPE, AAWINWASOPEN, AAVENDID, "
            "CAST(DEBITAMT AS INTEGER), CAST(CRDTAMNT AS INTEGER), SEQNUMBR FROM dbo.AAG20001 "
            "ORDER BY 1",
            "{}:{}:{}:{}:{}:{}:{}/{}:{}");
    }
    // Assignment: distribution, number, debit/credit, percentage.
    std::string assignments() {
        return joined(
            "SELECT AASUBLEDGERDISTID, AASUBLEDGERASSIGNID, CAST(DEBITAMT AS INTEGER), "
            "CAST(CRDTAMNT AS INTEGER), AAASSIGNEDPERCENT FROM dbo.AAG20002 ORDER BY 1, 2",
            "{}:{}:{}/{}:{}");
    }
    // Code rows: distribution, assignment, dimension, code.
    std::string codes() {
        // Ordered by row id and not by dimension, so the text also checks the order of writing:
        // "1:1:5:55 1:1:1:1" means that the related code of dimension 5 was written before the
        // code of dimension 1.
        return joined(
            "SELECT AASUBLEDGERDISTID, AASUBLEDGERASSIGNID, AATRXDIMID, AATRXCODEID FROM "
            "dbo.AAG20003 ORDER BY DEX_ROW_ID",
            "{}:{}:{}:{}");
    }
    // The count comes back as text, so it is compared with "0" and not with 0.
    std::string rows_of(const std::string& table) {
        return ledger_value("SELECT COUNT(*) FROM dbo." + table);
    }
    // Meant for the message of a failed expectation: the whole trace, one line each, shows where
    // the export stopped.
    std::string traced() const {
        std::string all;
        for (const std::string& l : trace()) all += l + "\n";
        return all;
    }
    // Every `write` ("INSERT", "UPDATE") of a row of the ledger's table refused, for the rows
    // `when` holds for.
    void refuse_ledger_writes(const std::string& table, const std::string& write,
                              const std::string& when = {}) {
        // The refusal is a trigger inside the ledger, so it disappears with the ledger at the next
        // ledger_for and needs no undoing. It must therefore be placed after ledger_for and before
        // run.
        rt::Connection& c = *rt::outside_connection(ledger_.company, {});
        // The name depends on the table alone, so a ledger takes one refusal per table; a second
        // one, even for the other kind of write, would clash with the first.
        const std::string name = "refuse_" + rt::lower(table);
        std::string sql;
        if (c.postgres()) {
            // PostgreSQL needs a function for the trigger to execute, and a WHEN condition in
            // parentheses. The error is raised as an integrity violation, so the driver reports it
            // as a refused row and not as a broken statement.
            sql = "CREATE OR REPLACE FUNCTION dbo." + name +
                  "() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN RAISE EXCEPTION USING "
                  "MESSAGE = 'rechazado', ERRCODE = 'integrity_constraint_violation'; RETURN "
                  "NULL; END $body$; CREATE TRIGGER " +
                  name + " BEFORE " + write + " ON dbo." + table + " FOR EACH ROW" +
                  (when.empty() ? "" : " WHEN (" + when + ")") + " EXECUTE FUNCTION dbo." + name +
                  "()";
        } else {
            // In SQLite the schema goes on the trigger's name and the table stays unqualified.
            // RAISE(ABORT) undoes the one statement and leaves an open transaction open, so what
            // happens to earlier rows is still the exporter's decision.
            sql = "CREATE TRIGGER dbo." + name + " BEFORE " + write + " ON " + table +
                  (when.empty() ? "" : " WHEN " + when) +
                  " BEGIN SELECT RAISE(ABORT, 'rechazado'); END";
        }
        ASSERT_TRUE(c.exec(sql)) << sql << ": " << rt::driver_message();
    }
};

// ---- The header and each distribution, by version ------------------------------------------

TEST_F(GpPayablesAnalytics, EveryVersionWritesItsHeaderDistributionsAndAssignments) {
    struct Case {
        Version v;
        const char* distributions;  // "V" stands for the vendor's row id in the ledger
        const char* assignments;
    };
    // Two debits of one account and a credit. Where instalments merge, the two debits are one
    // distribution with an assignment each (the quantity a percentage under "Tosk:TipoTercer"
    // "D"); 10 R2's browse type follows the account's class, so its credit line has 1 too.
    const char* one_each =
        "1:250505:6:1:1:V:100/0:16384 2:250505:6:1:1:V:50/0:32768 "
        "3:250505:2:0:0:V:0/150:49152";
    // The percentages show three rules for the quantities 1, 0.3333 and 0.12345. 8 and 9 write
    // 10000 whatever the quantity; 18, 10, 10B and 13 write 10000, 3330 and 1230; 10A and 10 R2
    // write 100, 33 and 12. Sequences are multiples of 16384. After the merge 10A keeps the
    // credit's place as third (3, 49152), while 10 R2 numbers it second (2, 32768).
    const Case cases[] = {
        {Version::V8, one_each, "1:1:100/0:10000 2:1:50/0:10000 3:1:0/150:10000"},
        {Version::V9, one_each, "1:1:100/0:10000 2:1:50/0:10000 3:1:0/150:10000"},
        {Version::V18, one_each, "1:1:100/0:10000 2:1:50/0:3330 3:1:0/150:1230"},
        {Version::V10, one_each, "1:1:100/0:10000 2:1:50/0:3330 3:1:0/150:1230"},
        {Version::V10B, one_each, "1:1:100/0:10000 2:1:50/0:3330 3:1:0/150:1230"},
        {Version::V13, one_each, "1:1:100/0:10000 2:1:50/0:3330 3:1:0/150:1230"},
        {Version::V10A, "1:250505:6:1:1:900100001:150/0:16384 3:250505:2:0:0:900100001:0/150:49152",
         "1:1:100/0:100 1:2:50/0:33 3:1:0/150:12"},
        {Version::V10R2,
         "1:250505:6:1:1:900100001:150/0:16384 2:250505:2:1:1:900100001:0/150:32768",
         "1:1:100/0:100 1:2:50/0:33 2:1:0/150:12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gp::profile(c.v).name);
        ledger_for(c.v);
        // An instalment reads: side, amount, distribution type, account, third party, cost centre,
        // quantity. The blank type of the credit comes out as DISTTYPE 2.
        payable("P1", "900100001",
                {{"DB", 100, "6", "250505", "900100001", "", 1},
                 {"DB", 50, "6", "250505", "900100001", "", 0.3333},
                 {"CR", 150, "", "250505", "900100001", "", 0.12345}});
        EXPECT_EQ(run(c.v), "Proceso Terminado Satisfactoriamente") << traced();
        EXPECT_EQ(headers(), "1:4:0:00000000001:0");
        // The versions that keep the distributions apart write the vendor's row id in AAVENDID,
        // and 10A and 10 R2 the vendor's own number. The row id is given by the ledger, so it is
        // read here and not fixed in the table of cases.
        const std::string vendor =
            ledger_value("SELECT DEX_ROW_ID FROM dbo.PM00200 WHERE VENDORID = '900100001'");
        std::string expected = c.distributions;
        // Ends because the text put in holds no ":V:" itself. The expected texts of 10A and 10 R2
        // have none and pass through unchanged.
        for (std::size_t at; (at = expected.find(":V:")) != std::string::npos;) {
            expected.replace(at, 3, ":" + vendor + ":");
        }
        EXPECT_EQ(distributions(), expected);
        EXPECT_EQ(assignments(), c.assignments);
        // Counts the rows that differ in any of the fixed columns, so "0" means that all of them
        // agree. An empty table would give "0" as well; the comparison of the distributions above
        // rules that out.
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20001 WHERE AADISTERRORS <> 0 OR "
                               "AACOPYSTATUS <> 8 OR ACCTTYPE <> 1 OR DECPLACS <> 2 OR "
                               "CURNCYID <> 'COP' OR CURRNIDX <> 1008 OR INTERID <> 'LIBRO'"),
                  "0");
        // Class 4 has no dimensions in this ledger, so the account-class mode finds nothing to
        // write, and that is no error.
        EXPECT_EQ(codes(), "");
    }
}

// The assignment's percentage from the instalment's quantity, where the version takes it.
TEST_F(GpPayablesAnalytics, TheQuantityGivesThePercentageRoundedToAThousandthFirst) {
    // The order of rounding shows in the digits: 0.3333 becomes 0.333 and then 3330, where
    // multiplying first would give 3333; 0.12345 becomes 0.123 and then 1230. A quantity of 0
    // stays 0 in this version, unlike in 10 R2.
    ledger_for(Version::V18);
    payable("P1", "900100001",
            {{"DB", 10, "6", "250505", "900100001", "", 1},
             {"DB", 10, "6", "250505", "900100001", "", 0.3333},
             {"DB", 10, "6", "250505", "900100001", "", 0.12345},
             {"CR", 30, "", "250505", "900100001", "", 0}});
    // The trace keeps growing through the test, so its length before the run marks where the lines
    // of this run begin. The other tests take the same mark before each run.
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V18), "Proceso Terminado Satisfactoriamente") << traced();
    EXPECT_EQ(joined("SELECT AAASSIGNEDPERCENT FROM dbo.AAG20002 ORDER BY AASUBLEDGERDISTID", "{}"),
              "10000 3330 1230 0");
    // Written whatever the trace switch.
    EXPECT_EQ(trace_count(" --% ", from), 4);
    EXPECT_EQ(trace_count(" --% 10000 FCTI:CANTIDAD 1", from), 1);
}

// ---- The shares of an imputation (10A and 10 R2) -------------------------------------------

TEST_F(GpPayablesAnalytics, TheInstalmentsOfAnImputationShareItsWhole) {
    const std::string long_account = "2505050000000000000000000";  // 25 characters
    // The row is added once, before the loops, and stays in PUC for all the cases, since
    // ledger_for empties FCT and FCTI but not PUC.
    PUC.clear();
    PUC.CUENTA = long_account;
    PUC.NOMCUENTA = "Cuenta larga";
    ASSERT_TRUE(PUC.add());
    struct Case {
        const char* what;
        std::vector<Instalment> lines;  // then a credit of 100 to 510506, its own imputation
        const char* percents;           // of the assignments in their order
    };
    // Each instalment but the last takes its value over the total, times 10000, and the last takes
    // 10000 minus what was given. Three of 100 give 3333, 3333 and 10000 - 6666 = 3334. For 100,
    // 100 and -100 the total is 100, so the first two take 10000 each and the last 10000 - 20000 =
    // -10000. With a total of 0 there is nothing to divide by: the first takes 0 and the last the
    // whole.
    const Case cases[] = {
        {"three equal instalments",
         {{"DB", 100, "6"}, {"DB", 100, "6"}, {"DB", 100, "6"}},
         "3333 3333 3334"},
        {"positive and negative: the last one takes 10000 minus the rest",
         {{"DB", 100, "6"}, {"DB", 100, "6"}, {"DB", -100, "6"}},
         "10000 10000 -10000"},
        {"an instalment of 0 before the last", {{"DB", 0, "6"}, {"DB", 100, "6"}}, "0 10000"},
        {"an imputation whose total is 0", {{"DB", 100, "6"}, {"DB", -100, "6"}}, "0 10000"},
        {"credits of an account of 25 characters",
         {{"CR", 100, "", "2505050000000000000000000"},
          {"CR", 300, "", "2505050000000000000000000"}},
         "2500 7500"},
    };
    for (Version v : {Version::V10A, Version::V10R2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(gp::profile(v).name) + ": " + c.what);
            ledger_for(v);
            // ledger_for puts only its own two accounts in a class. Without this row the case of
            // the long account would end with errors in both versions.
            ASSERT_TRUE(ledger_exec(
                "INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES (250599, 4)"));
            // Has to follow ledger_for, which has just set this index back to the 25-digit account
            // number. The long account remains the imputation on the instalment; only its index in
            // the ledger is the short one.
            ASSERT_TRUE(db().exec("UPDATE PUC SET CNSPUC_GP = '250599' WHERE CUENTA = " +
                                  rt::sql_text_literal(long_account)));
            // Under "N" the percentage is the share of the imputation. Under "D" it would come
            // from the quantity, and none of the expected shares would appear.
            set_param("Tosk:TipoTercer", "N");
            // A copy, because the same cases serve both versions and the added credit must not
            // pile up in them. Its account differs from those of the cases, so the queries below
            // can tell it apart by ACTINDX.
            std::vector<Instalment> lines = c.lines;
            lines.push_back({"CR", 100, "", "510506"});
            payable("P1", "900100001", lines);
            const std::size_t from = trace().size();
            EXPECT_EQ(run(v), "Proceso Terminado Satisfactoriamente") << traced();
            EXPECT_EQ(joined("SELECT A.AAASSIGNEDPERCENT FROM dbo.AAG20002 A, dbo.AAG20001 D "
                             "WHERE D.AASUBLEDGERHDRID = A.AASUBLEDGERHDRID AND "
                             "D.AASUBLEDGERDISTID = A.AASUBLEDGERDISTID AND D.ACTINDX <> 510506 "
                             "ORDER BY A.AASUBLEDGERASSIGNID",
                             "{}"),
                      c.percents);
            // One distribution, an assignment per instalment; the credit's own imputation
            // takes the whole.
            EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20001 WHERE ACTINDX <> 510506"),
                      "1");
            EXPECT_EQ(joined("SELECT A.AAASSIGNEDPERCENT FROM dbo.AAG20002 A, dbo.AAG20001 D "
                             "WHERE D.AASUBLEDGERHDRID = A.AASUBLEDGERHDRID AND "
                             "D.AASUBLEDGERDISTID = A.AASUBLEDGERDISTID AND D.ACTINDX = 510506",
                             "{}"),
                      "10000");
            // The case is recognised by its text, so a change of wording in the table must be
            // repeated here. Only a total of 0 writes the trace line; the other cases must leave
            // none.
            const bool zero_total = std::string(c.what) == "an imputation whose total is 0";
            EXPECT_EQ(trace_count("BUCAR_QTOT Total en cero de la imputacion 250505 del "
                                  "comprobante P1 cuota 1 valor 100: participacion 0",
                                  from),
                      zero_total ? 1 : 0);
        }
    }
}

// Two entries of one imputation in the queue: both are raised, the later one gives the share.
TEST_F(GpPayablesAnalytics, TwoQueueEntriesOfOneImputationAreBothRaised) {
    ledger_for(Version::V10A);
    // This test calls the steps of the exporter itself, without run, so it names the two
    // connections first and then goes through variables, connections and tables in that order
    // before it calls CntAnlfcti.
    TOSK::MOD.CONGP = ledger_.company;
    TOSK::MOD.CONDYN = ledger_.system;
    set_param("Tosk:TipoTercer", "N");
    gp::ExportadorGP x(Version::V10A);
    x.LeerVariables();
    ASSERT_TRUE(x.Set_Conexion());
    ASSERT_TRUE(x.AbrirTablas());
    QtotQueue& q = qtot_queue();
    // The queue is shared, and entries left by an earlier export would move the positions 1 and 2
    // that are read below.
    q.free();
    // The instalment of 100 counts against both entries. In the first, 100 of 300 gives 3333, with
    // one of three instalments processed. In the second it is the only instalment and so also the
    // last, which takes 10000 - 0 = 10000. The assignment gets that second figure.
    for (const auto& [value, count] : {std::pair<double, int>{300, 3}, {100, 1}}) {
        // A fresh entry each time, so that PROC and ACUMUL do not carry over from the one before.
        q.buffer = QtotEntry{};
        q.buffer.IMPUTACION = "250505";
        q.buffer.VALOR = value;
        q.buffer.NRO_REG = count;
        q.add();
    }
    // No voucher is exported here. The buffers of the header, the payables distribution, the
    // account, the voucher and the instalment are filled by hand with what CntAnlfcti is to work
    // on, and each table buffer is cleared first so that no field of an earlier record remains.
    gp::AAG20000.aaSubLedgerHdrID = 7;
    gp::PM10100.clear();
    gp::PM10100.DISTTYPE = 6;
    gp::PM10100.DEBITAMT = 100;
    PUC.clear();
    PUC.CNSPUC_GP = "250505";
    FCT.clear();
    FCT.CNSFCT = "P1";
    FCTI.clear();
    FCTI.CNSFCT = "P1";
    FCTI.IMPUTACION = "250505";
    FCTI.IDTERCERO = "900100001";
    FCTI.DB_CR = "DB";
    FCTI.VR_TOTAL = 100;
    EXPECT_TRUE(x.CntAnlfcti(16384, 1)) << traced();
    // get loads the entry at that position into q.buffer, so each entry is checked before the next
    // get replaces it.
    ASSERT_TRUE(q.get(1));
    EXPECT_EQ(q.buffer.PROC, 1);
    EXPECT_EQ(q.buffer.ACUMUL, 3333);
    ASSERT_TRUE(q.get(2));
    EXPECT_EQ(q.buffer.PROC, 1);
    EXPECT_EQ(q.buffer.ACUMUL, 10000);
    EXPECT_EQ(assignments(), "1:1:100/0:10000");
    // The test opened the tables itself, so it also closes them before the connections go.
    x.CerrarTablas();
}

// ---- 10 R2: the browse type of the account's class -----------------------------------------

TEST_F(GpPayablesAnalytics, VersionTenR2AddsTheInstalmentsOfABrowseTypeZeroAccountIntoOne) {
    struct Case {
        const char* tipo;  // "Tosk:TipoTercer"
        bool refuse_update;
        const char* result;
        const char* assignments;
    };
    const Case cases[] = {
        {"N", false, "Proceso Terminado Satisfactoriamente", "1:1:150/0:10000"},
        // Under "D" the percentage is still the quantity's: 0 gives 10000.
        {"D", false, "Proceso Terminado Satisfactoriamente", "1:1:150/0:10000"},
        // The instalment whose amount cannot be added fails, and with it the run.
        {"N", true, "Proceso Terminado con Errores", "1:1:100/0:10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + (c.refuse_update ? " refused" : ""));
        ledger_for(Version::V10R2, false);
        // The account's class 0: browse type 0, and the class the analytic accounts look for.
        ASSERT_TRUE(
            ledger_exec("INSERT INTO dbo.AAG00200 (ACTINDX, AAACCTCLASSID) VALUES (250505, 0)"));
        set_param("Tosk:ClassAnlGP", "0");
        set_param("Tosk:TipoTercer", c.tipo);
        // The condition limits the refusal to updates that change the debit. The first instalment
        // is an insert and passes, and the second, which would raise 100 to 150, is refused.
        if (c.refuse_update)
            refuse_ledger_writes("AAG20002", "UPDATE", "NEW.DEBITAMT <> OLD.DEBITAMT");
        // The two debits share account and type, so they meet in distribution 1, and with browse
        // type 0 they also share one assignment: 100 + 50 = 150. In the refused case the
        // assignment stays at 100, although the distribution already shows 150.
        payable("P1", "900100001", {{"DB", 100, "6"}, {"DB", 50, "6"}, {"CR", 150}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(Version::V10R2), c.result) << traced();
        // The second instalment finds the first's distribution and rewrites it from the
        // merged payables distribution.
        EXPECT_EQ(joined("SELECT AASUBLEDGERDISTID, AABROWSETYPE, AAWINWASOPEN, "
                         "CAST(DEBITAMT AS INTEGER) FROM dbo.AAG20001 WHERE AASUBLEDGERDISTID = 1",
                         "{}:{}:{}:{}"),
                  "1:0:0:150");
        // Limited to distribution 1, that of the debits, because the refused run is judged by what
        // the failing instalment left there.
        EXPECT_EQ(joined("SELECT AASUBLEDGERDISTID, AASUBLEDGERASSIGNID, CAST(DEBITAMT AS "
                         "INTEGER), CAST(CRDTAMNT AS INTEGER), AAASSIGNEDPERCENT FROM "
                         "dbo.AAG20002 WHERE AASUBLEDGERDISTID = 1",
                         "{}:{}:{}/{}:{}"),
                  c.assignments);
        EXPECT_EQ(trace_count("--Error En Metodo CntAnlfcti() = False", from),
                  c.refuse_update ? 1 : 0);
    }
}

// A blank third party is searched as "0" in 10 R2 (so its instalments meet in one
// distribution) and as a blank literal in 10A.
TEST_F(GpPayablesAnalytics, ABlankThirdPartyIsSearchedByVersion) {
    for (Version v : {Version::V10R2, Version::V10A}) {
        const gp::Profile& prof = gp::profile(v);
        SCOPED_TRACE(prof.name);
        ledger_for(v);
        // The searched SQL reaches the trace only while the version's own trace key is on. The key
        // is put back to "0" at the end of the round, before the next version.
        set_param(prof.trace_key, "1");
        payable("P1", "900100001",
                {{"DB", 100, "6", "250505", ""},
                 {"DB", 50, "6", "250505", ""},
                 {"CR", 150, "", "510506"}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(v), "Proceso Terminado Satisfactoriamente") << traced();
        const std::string literal = v == Version::V10R2 ? "'0'" : FNSQLFMT(std::string());
        // Two searches, one for each debit. The credit is searched with another type and account,
        // so it does not match this text. The spacing of the statement is part of the match.
        EXPECT_EQ(trace_count("VALIDARAAG20001 FILTRO  SELECT *  FROM  AAG20001 (Nolock)  WHERE "
                              "AAG20001.aaSubLedgerHdrID  = '1' AND  AAG20001.aaVendID = " +
                                  literal +
                                  " AND  AAG20001.DISTTYPE = '6' AND  "
                                  "AAG20001.ACTINDX  = '250505'",
                              from),
                  2);
        // The third party searched as "0" is also written as "0", so the second debit finds the
        // distribution of the first and brings it to 150. Each debit still has its own assignment,
        // because the account's class gives browse type 1.
        if (v == Version::V10R2) {
            EXPECT_EQ(distributions(),
                      "1:250505:6:1:1:0:150/0:16384 2:510506:2:1:1:900100001:0/150:32768");
            EXPECT_EQ(assignments(), "1:1:100/0:10000 1:2:50/0:10000 2:1:0/150:10000");
        }
        set_param(prof.trace_key, "0");
    }
}

// ---- Accounts without class, the cost-centre mode, the header's series ---------------------

TEST_F(GpPayablesAnalytics, AnAccountInNoClassGetsNoCodesAndFailsWhereTheVersionSaysSo) {
    struct Case {
        Version v;
        const char* result;
    };
    const Case cases[] = {
        {Version::V8, "Proceso Terminado Satisfactoriamente"},
        {Version::V9, "Proceso Terminado Satisfactoriamente"},
        {Version::V18, "Proceso Terminado Satisfactoriamente"},
        {Version::V10A, "Proceso Terminado con Errores"},
        {Version::V10R2, "Proceso Terminado con Errores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gp::profile(c.v).name);
        ledger_for(c.v, false);
        payable("P1", "900100001", {{"DB", 100, "6"}, {"CR", 100}});
        EXPECT_EQ(run(c.v), c.result) << traced();
        // The first distribution and its assignment are written either way (10A and 10 R2
        // keep what they wrote and stop there).
        const bool stops = gp::profile(c.v).merges_distributions;
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20001"), stops ? "1" : "2");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20002"), stops ? "1" : "2");
        EXPECT_EQ(codes(), "");
    }
}

// In this mode TRC names the dimension of the cost centre, AAG00401 turns the centre into a code
// of that dimension, and AAG00406 leads from that code to the related structure. Centre 100 in
// dimension 1 is code 1, to which code 55 of dimension 5 is related, hence "1:1:5:55 1:1:1:1".
// Centre 200 is code 2, which has no relation, and centre 999 has no code at all.
TEST_F(GpPayablesAnalytics, TheCostCentreModeWritesTheCostCentresCodes) {
    struct Case {
        const char* what;
        Version v;
        const char* only_cost_centre;  // "Tosk:UsarCCoGP"
        const char* centre;
        const char* dimension;  // of the cost centre in TRC
        const char* result;
        const char* codes;
        const char* line;  // a trace line the case writes
    };
    const Case cases[] = {
        {"the cost centre alone", Version::V18, "S", "100", "1",
         "Proceso Terminado Satisfactoriamente", "1:1:1:1", ""},
        {"the related structure first", Version::V18, "N", "100", "1",
         "Proceso Terminado Satisfactoriamente", "1:1:5:55 1:1:1:1", ""},
        {"with the lock hint of 10A", Version::V10A, "N", "100", "1",
         "Proceso Terminado Satisfactoriamente", "1:1:5:55 1:1:1:1", ""},
        {"a dimension above 255", Version::V18, "S", "100", "300",
         "Proceso Terminado Satisfactoriamente", "1:1:300:7", ""},
        {"a cost centre without code", Version::V18, "S", "999", "1",
         "Proceso Terminado con Errores", "",
         "Dimension del Centro de costo FCTI:CCOSTO 999 No encontrado en GP"},
        {"no related code", Version::V18, "N", "200", "1", "Proceso Terminado con Errores", "",
         "Dimension Estructura asociada al Centro de costo 200 No encontrado en GP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ledger_for(c.v);
        // Must equal the COMPANIA of the TRC row added below, since the row holds the dimension
        // for that company.
        WEP.COMPANIA = "01";
        // Leaves the account-class mode that SetUp turned on. With "N" here, the next parameter
        // decides whether the cost centre's code is written alone or after the related one.
        set_param("Tosk:UsaMultDimGP", "N");
        set_param("Tosk:UsarCCoGP", c.only_cost_centre);
        // TRC is not emptied by ledger_for, and the dimension changes from case to case, so the
        // earlier row has to go first.
        ASSERT_TRUE(db().exec("DELETE FROM TRC"));
        ASSERT_TRUE(
            db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES ('01', "
                      "'Ccosto', " +
                      rt::sql_text_literal(c.dimension) + ")"));
        for (const char* sql :
             {"INSERT INTO dbo.AAG00400 (AATRXDIMID, AATRXDIMDESCR2, AAORDER) VALUES (1, "
              "'CCOSTO', 1), (5, 'AREA', 2), (300, 'CCOSTO', 3)",
              "INSERT INTO dbo.AAG00202 (AAACCTCLASSID, AATRXDIMID) VALUES (4, 1), (4, 5)",
              "INSERT INTO dbo.AAG00401 (AATRXDIMID, AATRXDIMCODEID, AATRXDIMCODE) VALUES "
              "(1, 1, '100'), (1, 2, '200'), (300, 7, '100')",
              "INSERT INTO dbo.AAG00406 (AATRXDIMID, AATRXDIMCODEID, AARELTRXDIMID, "
              "AARELTRXDIMCODEID) VALUES (5, 55, 1, 1)"}) {
            ASSERT_TRUE(ledger_exec(sql)) << sql;
        }
        // One instalment gives one distribution with one assignment, so every expected code begins
        // with "1:1:".
        payable("P1", "900100001", {{"CR", 100, "", "250505", "900100001", c.centre}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(c.v), c.result) << traced();
        EXPECT_EQ(codes(), c.codes);
        // Only the failing cases name a trace line. An empty text means that there is nothing to
        // look for.
        if (*c.line != '\0') {
            EXPECT_EQ(trace_count(c.line, from), 1) << traced();
        }
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20003 WHERE AACODEERRORS <> 0"), "0");
    }
}

// The dimension-order ("Tosk:UsaJerarquia" "S") and account-class modes on the payables'
// side: the codes of the instalment's structure fields, or the voucher's failure line.
TEST_F(GpPayablesAnalytics, TheOtherModesWriteTheInstalmentsCodes) {
    // SetUp's "S" in "Tosk:UsaMultDimGP" stays in force here, and "Tosk:UsaJerarquia" chooses
    // between the two modes. The data are the same for both: the dimension order also follows the
    // relation to dimension 5 and writes 5:55 first, while the account class lists only dimension
    // 1 and so gives a single code.
    struct Case {
        const char* what;
        Version v;
        const char* hierarchy;  // "Tosk:UsaJerarquia"
        const char* centre;
        const char* result;
        const char* codes;
    };
    const char* failed = "Proceso Terminado con Errores";
    const char* done = "Proceso Terminado Satisfactoriamente";
    const Case cases[] = {
        {"dimension order: the related code, then its own", Version::V18, "S", "100", done,
         "1:1:5:55 1:1:1:1"},
        {"dimension order with the lock hint of 10A", Version::V10A, "S", "100", done,
         "1:1:5:55 1:1:1:1"},
        {"dimension order, a code the ledger lacks", Version::V18, "S", "999", failed, ""},
        {"account class", Version::V18, "N", "100", done, "1:1:1:1"},
        {"account class, a code the ledger lacks", Version::V18, "N", "999", failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ledger_for(c.v);
        WEP.COMPANIA = "01";
        set_param("Tosk:UsaJerarquia", c.hierarchy);
        ASSERT_TRUE(db().exec("DELETE FROM TRC"));
        ASSERT_TRUE(
            db().exec("INSERT INTO TRC (COMPANIA, INDICE, AATRXDIMID) VALUES ('01', 'CCOSTO', "
                      "'1')"));
        for (const char* sql :
             {"INSERT INTO dbo.AAG00400 (AATRXDIMID, AATRXDIMDESCR2, AAORDER) VALUES (1, "
              "'CCOSTO', 1), (5, 'AREA', 2)",
              "INSERT INTO dbo.AAG00202 (AAACCTCLASSID, AATRXDIMID) VALUES (4, 1)",
              "INSERT INTO dbo.AAG00401 (AATRXDIMID, AATRXDIMCODEID, AATRXDIMCODE) VALUES "
              "(1, 1, '100')",
              "INSERT INTO dbo.AAG00405 (AATRXDIMID, AARELTRXDIMID, AATRXDIMRELTYPE) VALUES "
              "(1, 5, 4)",
              "INSERT INTO dbo.AAG00406 (AATRXDIMID, AATRXDIMCODEID, AARELTRXDIMID, "
              "AARELTRXDIMCODEID) VALUES (5, 55, 1, 1)"}) {
            ASSERT_TRUE(ledger_exec(sql)) << sql;
        }
        payable("P1", "900100001", {{"CR", 100, "", "250505", "900100001", c.centre}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(c.v), c.result) << traced();
        EXPECT_EQ(codes(), c.codes);
        // An empty codes text doubles as the mark of a failing case, which must leave exactly one
        // failure line; a case that writes codes must leave none.
        EXPECT_EQ(trace_count("Error al Procesar Contabilidad Analitica CXP P1 Cuenta 250505 "
                              "FCTI:IDTERCERO 900100001",
                              from),
                  c.codes[0] == '\0' ? 1 : 0)
            << traced();
    }
}

// The number is the series' last one plus 1: series 30000 stands at 70, so its next header is 71,
// while the default series of a new ledger gives 1. 8 and 10A give 1 even when the other series is
// named.
TEST_F(GpPayablesAnalytics, TheHeaderTakesTheNumberOfItsSeries) {
    struct Case {
        Version v;
        const char* series;  // "Tosk:CnsAG102FCTI"
        const char* header;
    };
    const Case cases[] = {
        {Version::V18, "", "1"},        // blank: the default series 20000
        {Version::V18, "30000", "71"},  // the series named
        {Version::V10, "30000", "71"}, {Version::V8, "30000", "1"},  // 8 always takes 20000
        {Version::V10A, "30000", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gp::profile(c.v).name) + " " + c.series);
        ledger_for(c.v);
        set_param("Tosk:CnsAG102FCTI", c.series);
        // The series are kept in the system database and not in the company's, which the last
        // argument selects. Every case adds the row, so a header of 1 shows that the version
        // passed over a series that was there to use.
        ASSERT_TRUE(ledger_exec(
            "INSERT INTO AAG00102 (AATABLEID, CMPANYID, AAROWID) VALUES (30000, 1, 70)", true));
        payable("P1", "900100001", {{"DB", 100, "6"}, {"CR", 100}});
        EXPECT_EQ(run(c.v), "Proceso Terminado Satisfactoriamente") << traced();
        EXPECT_EQ(ledger_value("SELECT AASUBLEDGERHDRID FROM dbo.AAG20000"), c.header);
        // The distributions must carry the same number as their header, so both the debit and the
        // credit are looked for under it.
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20001 WHERE AASUBLEDGERHDRID = " +
                               std::string(c.header)),
                  "2");
    }
}

// A header the ledger refuses fails the voucher in every version (10B used to go on without
// it), and the run undoes what it wrote.
TEST_F(GpPayablesAnalytics, AHeaderTheLedgerRefusesFailsTheVoucher) {
    for (Version v : {Version::V10B, Version::V10, Version::V13, Version::V18}) {
        const gp::Profile& prof = gp::profile(v);
        SCOPED_TRACE(prof.name);
        ledger_for(v);
        // Only the insert of the header is refused. The voucher itself can be written first, so
        // its absence at the end shows that the run took it back.
        refuse_ledger_writes("AAG20000", "INSERT");
        payable("P1", "900100001", {{"DB", 100, "6"}, {"CR", 100}});
        const std::size_t from = trace().size();
        EXPECT_EQ(run(v), "Proceso Terminado con Errores");
        EXPECT_EQ(
            trace_count("Error al Procesar  Por | Error al Crear Datos en Tabla AAG20000 ", from),
            1)
            << traced();
        // The prefix of the error lines differs by version, so it is taken from the profile.
        EXPECT_EQ(
            trace_count(std::string(prof.error_prefix) + "En Metodo CntAnlfct() = False", from), 1);
        // Without a header no distribution may exist, as it would belong to no voucher.
        EXPECT_EQ(rows_of("AAG20001"), "0");
        EXPECT_EQ(rows_of("PM10000"), "0");
    }
}

// A voucher the ledger refuses gets no analytic header (9 keeps what it wrote before).
TEST_F(GpPayablesAnalytics, AVoucherTheLedgerRefusesGetsNoHeader) {
    ledger_for(Version::V9);
    refuse_ledger_writes("PM10000", "INSERT");
    payable("P1", "900100001", {{"DB", 100, "6"}, {"CR", 100}});
    const std::size_t from = trace().size();
    EXPECT_EQ(run(Version::V9), "Proceso Terminado con Errores");
    // The failure is reported by the step that creates the voucher, which comes before the
    // analytic rows. That is why neither a header nor a distribution is left, even in a version
    // that does not undo its earlier writes.
    EXPECT_EQ(trace_count("En Metodo CrearFCT() = False", from), 1) << traced();
    EXPECT_EQ(rows_of("AAG20000"), "0");
    EXPECT_EQ(rows_of("AAG20001"), "0");
}

// ---- Two exports into one ledger at once ----------------------------------------------------

// Each process sends its own payables: in 18 the second waits for the first's transaction
// (or writes nothing past its second of lock wait); 10A has none and both write.
TEST_F(GpPayablesAnalytics, TwoExportsNeverShareAHeaderNumber) {
    for (const char* version : {"18", "10A"}) {
        SCOPED_TRACE(version);
        Version v = Version::V18;
        // The processes are given the version as text, while the calls in this process need the
        // enum value, so v is filled from the same name.
        gp::version_named(version, v);
        ledger_for(v);
        for (int i = 0; i < 12; ++i) {
            payable("P" + std::to_string(100 + i), "900100001", {{"DB", 50, "6"}, {"CR", 50}});
        }
        // The file is the starting signal. One left from the version before would let the first
        // process run ahead of the second, and the two exports would no longer overlap.
        std::filesystem::remove(dir_.file("go"));
        testkit::CommandResult a, b;
        std::thread ta = start("a.txt", a, version, "A"), tb = start("b.txt", b, version, "B");
        // Gives both processes time to start and reach their wait before the signal. The stream
        // below is a temporary, so the file is closed by the end of its statement.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(dir_.file("go")) << "go";
        // Both joins come before any result is read, since the result files and the ledger are
        // complete only when the processes have ended. A thread still joinable at its destruction
        // would also end the test program.
        ta.join();
        tb.join();
        long done = 0;
        for (const char* name : {"a.txt", "b.txt"}) {
            const std::string r = result_of(name);
            const std::string batch = std::string(name) == "a.txt" ? "A" : "B";
            // A comparison of the beginning only: what follows the bar may vary. A run that ended
            // well counts towards `done`, from which the totals below are worked out.
            if (r.rfind("Proceso Terminado Satisfactoriamente|", 0) == 0) {
                ++done;
                // Each voucher of a whole export has its header.
                EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20000 H, dbo.PM10000 P "
                                       "WHERE H.DOCNUMBR = P.VCHNUMWK AND P.BACHNUMB = 'CXP" +
                                       batch + "'"),
                          "12");
            } else {
                // Past the second of lock wait a run ends with errors; never as anything else.
                EXPECT_EQ(r.rfind("Proceso Terminado con Errores|", 0), 0u) << r;
            }
        }
        // One export may lose the wait for the lock, but never both: whoever holds the lock has
        // nothing to wait for.
        EXPECT_GE(done, 1);
        // The difference is 0 only when no number occurs twice.
        EXPECT_EQ(ledger_value("SELECT COUNT(*) - COUNT(DISTINCT AASUBLEDGERHDRID) FROM "
                               "dbo.AAG20000"),
                  "0");
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20001 D WHERE NOT EXISTS (SELECT 1 "
                               "FROM dbo.AAG20000 H WHERE H.AASUBLEDGERHDRID = "
                               "D.AASUBLEDGERHDRID)"),
                  "0");
        // The last number given out by series 20000 is kept in the system database, so it is read
        // through that connection and not the company's.
        rt::Connection& dyn = *rt::outside_connection(ledger_.system, {});
        const std::string last =
            testkit::query_value("SELECT AAROWID FROM AAG00102 WHERE AATABLEID = 20000", dyn);
        // With a transaction the figures are exact: two whole exports give 24 headers and a last
        // number of 24, one gives 12 and 12. Without one, a run that fails may leave part of its
        // headers, so only the upper limit is checked: no header lies above the last number given
        // out.
        if (gp::profile(v).transaction) {
            // A rolled-back export leaves no header and gives its numbers back.
            EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.AAG20000"), std::to_string(12 * done));
            EXPECT_EQ(last, std::to_string(12 * done));
        } else {
            EXPECT_EQ(
                ledger_value("SELECT COUNT(*) FROM dbo.AAG20000 WHERE AASUBLEDGERHDRID > " + last),
                "0");
        }
    }
}

}  // namespace
