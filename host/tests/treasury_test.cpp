// nomina treasury on the demo company: the payment records of the first fortnight, the split
// of E003's net, the bank account's balances, a settlement paid, and bad input.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "data/tables/cpc.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Runs the `nomina` command as a separate process on a private copy of the demo company and checks
// its exit status, its screen text and the rows it left in the tables. Each test gets its own
// directory, database and trace file, so what one test writes is not seen by the next. Tests run
// commands through nomina() and payments(), then read the tables through value() and joined(),
// which open their own connection. The test process's shared connection is opened just for the
// helpers that are given none, and closed again before the next command starts.
class Treasury : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company, copied from one made once.
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN, {"demo"},
                                          dir_.file("trace.txt"));
        // An empty path means the copy could not be made. The fatal assertion in SetUp keeps the
        // test body from running, but TearDown still runs.
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        // TearDown also follows a failed SetUp, so the schema is tested first: with an empty name
        // the connection is not even opened and nothing is dropped.
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    // The arguments are pasted into the command line as they are, so their spaces separate the
    // words; db_ alone is quoted. An argument that holds a space itself must be quoted by the
    // caller.
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    // The year and month are fixed at December 2026, so the payroll of the same period in that
    // month has to be run first.
    Outcome payments(const std::string& period, const std::string& extra = {}) {
        return nomina("treasury payments --ano 2026 --mes 12 --periodo " + period + " " + extra);
    }
    // A batch's voucher is booked on the day it is paid, in that day's accounting month: the
    // month the test runs in is opened in the books when the demo's months (to January 2027)
    // do not reach it, as an office has its month open when it pays.
    void open_the_books_of_today() {
        // add_missing below is given no connection, so the process's own is opened on this test's
        // database first.
        ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
        const rt::Date today = rt::today();
        const long year = rt::year_of(today), month = rt::month_of(today);
        // make_date takes the month first, then the day and the year. For a run in February 2027
        // the row would go from make_date(2, 1, 2027) to make_date(2, 28, 2027), with CERRADO 0 so
        // that vouchers can be booked in it.
        EXPECT_TRUE(demo::add_missing(CPC, CPC.CPCLLAVE, [&] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = rt::num_text(year);
            CPC.MES = rt::format_number(static_cast<double>(month), "@N02");
            CPC.CERRADO = 0;
            CPC.FECHAINI = rt::make_date(month, 1, year);
            CPC.FECHAFIN = rt::make_date(month, rt::days_in_month(month, year), year);
        })) << rt::driver_message();
        // Closed at once, so that this process holds no connection of its own while the commands
        // that follow write to the database.
        rt::process_connection().close();
    }
    // Opens a new connection on each call, so it sees what the finished commands left. The check
    // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value. The
    // result is text: a count reads "10" and an amount "350.0", and the tests compare it as such.
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // Each row fills the `{}` marks of `format` in column order, and "; " stands between rows. The
    // query needs an ORDER BY when it gives more than one row, or the text could differ between
    // equal tables.
    std::string joined(const std::string& sql, const char* format) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, format, "; ", c);
    }
    // All payment records as one text, in a fixed order, so that two generations can be compared
    // with a single equality. The key CNSCHQT is not among the columns, so a record remade under
    // another key would still compare equal.
    std::string records() {
        return joined(
            "SELECT EMPLEADO, BANCO, SUCURSAL, CTA_BCO, BANCO_G, CTA_BCO_G, FORMAPAGO, VALOR FROM "
            "CHQT ORDER BY EMPLEADO, BANCO",
            "{} {}/{}/{} {}/{} {} {}");
    }
    // Rows with TIPO_C '1' add and all others subtract: 100 of type '1' and 30 of another give 70.
    // It covers the whole first fortnight with no filter by employee, and rows whose ESTADO is not
    // blank are left out.
    std::string net_of_fortnight() {
        return value(
            "SELECT SUM(CASE TIPO_C WHEN '1' THEN VALOR ELSE -VALOR END) FROM MLQ WHERE ANO = "
            "'2026' AND MES = '12' AND PERIODO = '1' AND ESTADO = ' '");
    }
    // Holds both the database and the trace file that each command of the test is given. It is
    // declared before the strings, so it is destroyed after them.
    testkit::TempDir dir_;
    std::string db_, schema_;
};

bool has_treasury_test(const Outcome& o, const std::string& text) {
    return o.out.find(text) != std::string::npos;
}

TEST_F(Treasury, TheFirstFortnightPaidThroughTheBank) {
    // The payments are made from the payroll's movement rows in MLQ, so without this run the rest
    // of the test would have nothing to check.
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    const Outcome first = payments("1");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_treasury_test(first, "Registros de pago: 10")) << first.out;
    // E003 is paid into two accounts. Her net of 5398835 would split 70/30 into 3779184.5 and
    // 1619650.5; the records hold whole pesos, 3779185 and 1619650, that still add up to the net
    // exactly.
    const std::string made = records();
    EXPECT_NE(made.find("E003 07/001/2000000003 07/0700123456 TRF 3779185.0; "
                        "E003 13/010/1300000003 07/0700123456 TRF 1619650.0"),
              std::string::npos)
        << made;
    // The records together must pay the period's whole net, so an employee skipped or paid twice
    // shows up here.
    EXPECT_EQ(value("SELECT SUM(VALOR) FROM CHQT"), net_of_fortnight());
    // One distinct value means that all ten records leave the same company account by the same
    // form of payment. A null in one of the three columns would make the joined text null, which
    // COUNT passes over.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT BANCO_G || CTA_BCO_G || FORMAPAGO) FROM CHQT"), "1");
    // One detail per movement row of each paid employee; E003's under her first record.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQ"),
              value("SELECT COUNT(*) FROM MLQ WHERE ANO = '2026' AND MES = '12' AND PERIODO = "
                    "'1' AND EMPLEADO IN (SELECT EMPLEADO FROM CHQT)"));
    // E003 has two records in CHQT, but her details must hang from one of them; repeated under
    // both, they would count her movement twice.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CHQ.CNSCHQT) FROM CHQ WHERE EMPLEADO = 'E003'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQT WHERE EMPLEADO IN ('E005', 'E008')"), "0");

    // A second generation of the same period replaces the ten records and adds none, and their
    // text must come out the same as before.
    const Outcome again = payments("1");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_treasury_test(again, "reemplazados 10")) << again.out;
    EXPECT_EQ(records(), made);

    // The split is asked for with the net as an argument, and must give the same two parts as the
    // stored records, here written with dots for thousands.
    const Outcome split = nomina("treasury split --empleado E003 --neto 5398835");
    ASSERT_EQ(split.status, 0) << split.out;
    EXPECT_TRUE(
        has_treasury_test(split, "E003  banco 07/001/2000000003 (A)  forma TRF  valor $ 3.779.185"))
        << split.out;
    EXPECT_TRUE(
        has_treasury_test(split, "E003  banco 13/010/1300000003 (A)  forma TRF  valor $ 1.619.650"))
        << split.out;

    // Without --mes the year's other months are listed too. November has no movement, so its final
    // balance equals its initial one, 150.000.000, and that is what December must start from.
    const Outcome balances =
        nomina("treasury balances --banco 07 --sucursal 001 --cuenta 0700123456 --ano 2026");
    ASSERT_EQ(balances.status, 0) << balances.out;
    EXPECT_TRUE(has_treasury_test(balances,
                                  "2026-11  inicial $ 150.000.000  ingresos $ 0  egresos $ 0  "
                                  "final $ 150.000.000"))
        << balances.out;
    const Outcome december = nomina(
        "treasury balances --banco 07 --sucursal 001 --cuenta 0700123456 --ano 2026 --mes 12");
    ASSERT_EQ(december.status, 0) << december.out;
    // With --mes 12 the November line has to be gone, which shows that the filter is applied and
    // not just accepted.
    EXPECT_FALSE(has_treasury_test(december, "2026-11")) << december.out;
    EXPECT_TRUE(has_treasury_test(december, "2026-12  inicial $ 150.000.000")) << december.out;
}

// A detail refused in the middle of an employee's (E003's fourth movement row of seven, sent
// with the others on a server) undoes the call: the earlier records and details stay whole,
// the run fails and its trace names the refused detail.
TEST_F(Treasury, ARefusedDetailKeepsTheEarlierRecords) {
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    // A complete set of records must exist first, since the test is about what happens to it when
    // its replacement fails.
    ASSERT_EQ(payments("1").status, 0);
    const std::string made = records();
    const std::string details = value("SELECT COUNT(*) FROM CHQ");
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    // The refusal is limited to one employee and one concept, so rows before it are accepted and
    // the failure comes in the middle of the work. A refusal of all inserts would not show whether
    // earlier writes are undone.
    ASSERT_TRUE(testkit::refuse_writes("CHQ", "INSERT", "detalle rechazado",
                                       "NEW.EMPLEADO = 'E003' AND NEW.CONCEPTO = '0600'"));
    rt::process_connection().close();
    // This run would replace the records of the first. If its work were not undone as a whole, the
    // old records could be gone or half remade, so both the records and the number of details are
    // compared with those taken before.
    const Outcome refused = payments("1");
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_EQ(records(), made);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQ"), details);
    // The trace line carries the table, the employee and the concept of the refused row, which is
    // enough to find it among the others.
    EXPECT_NE(testkit::read_file(dir_.file("trace.txt")).find("O_GENCHQT CHQ E003 0600"),
              std::string::npos);
}

TEST_F(Treasury, TwoGenerationsAtOnce) {
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 2").status, 0);
    // Each thread writes its own Outcome, and both are read only after the joins, so no lock is
    // needed here.
    Outcome a, b;
    std::thread one([&] { a = payments("1"); }), two([&] { b = payments("1"); });
    one.join();
    two.join();
    // One may be refused by the other's lock, never both; nothing is made twice.
    EXPECT_TRUE(a.status == 0 || a.status == 4) << a.out;
    // Status 4 is the accepted result for the run that finds the other one at work. Any other
    // failure, such as a database error from the collision, fails the test.
    EXPECT_TRUE(b.status == 0 || b.status == 4) << b.out;
    EXPECT_TRUE(a.status == 0 || b.status == 0);
    // At least one run must have ended with 0, so at most one was refused; its output is the one
    // that must carry the notice.
    if (a.status == 4 || b.status == 4) {
        EXPECT_TRUE(
            has_treasury_test(a.status == 4 ? a : b, "PAGOS NO GENERADOS: otra generación"));
    }
    // Ten holds in either course: one run refused, or the second run replacing the records of the
    // first.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQT"), "10");
    // The first and the second fortnight side by side: both made.
    Outcome c, d;
    // Here status 4 is not accepted: generations of different periods must not refuse each other.
    std::thread three([&] { c = payments("1"); }), four([&] { d = payments("2"); });
    three.join();
    four.join();
    EXPECT_EQ(c.status, 0) << c.out;
    EXPECT_EQ(d.status, 0) << d.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQT WHERE PERIODO = '1'"), "10");
    EXPECT_NE(value("SELECT COUNT(*) FROM CHQT WHERE PERIODO = '2'"), "0");
}

TEST_F(Treasury, BadInputIsRefusedAndWritesNothing) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"treasury payments --ano 2031 --mes 12 --periodo 1", ""},
        {"treasury payments --liquidacion 1 --orden O1", "una sola fuente"},
        {"treasury payments --ano 2026 --mes 12 --periodo 1 --empleados E001,X999", "X999"},
        {"treasury split --empleado E003 --neto abc", "--neto: 'abc' no es un valor en pesos"},
        {"treasury balances --banco 99 --sucursal 001 --cuenta 1", "no existe"},
    };
    // Status 2 stands for refused input, apart from the 1 and 4 that other tests expect. One
    // unknown code refuses the whole list: E001 with X999 pays nobody.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has_treasury_test(o, c.message)) << o.out;
    }
    // No payments are generated earlier in this test, so zero means that none of the refused
    // commands wrote a record.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQT"), "0");
}

TEST_F(Treasury, AnAnnulmentNetsTheMovementOutAndOrdersArePaidTogether) {
    {
        // The inner block ends this connection's life before the commands run.
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        // The rows are written straight to the tables, so nothing moves the balance for them:
        // EGRESOS is set to 1000 by hand to agree with the credit M1.
        for (const char* sql :
             {"INSERT INTO MBC (CNSMBC, COMPANIA, ANO, MES, BANCO, SUCURSAL, CTA_BCO, DB_CR, "
              "VALOR, "
              "N_CBTE) VALUES ('M1', 'PRINCIPAL', '2026', '12', '07', '001', '0700123456', 'CR', "
              "1000, 'CE000001')",
              "INSERT INTO MBCD (CNSMBC, ITEM, CONCEPTO, DB_CR, VALOR) VALUES ('M1', '0001', "
              "'11100501', 'CR', 1000)",
              "UPDATE SBC SET EGRESOS = 1000 WHERE ANO = '2026' AND MES = '12'",
              "INSERT INTO CIG (COMPANIA, CNSCIG, IDTERCERO, VALOR) VALUES ('PRINCIPAL', 'O1', "
              "'900000099', 100)",
              "INSERT INTO CIG (COMPANIA, CNSCIG, IDTERCERO, VALOR) VALUES ('PRINCIPAL', 'O2', "
              "'900000099', 250)"}) {
            ASSERT_TRUE(testkit::query(sql, c).empty()) << sql;
        }
    }
    const Outcome annulled = nomina(
        "treasury annul --movimiento M1 --comprobante CE --documento 000002 --descripcion "
        "Transferencia --cierre 2026-12-31");
    ASSERT_EQ(annulled.status, 0) << annulled.out;
    EXPECT_TRUE(has_treasury_test(annulled, "Movimiento anulado: M1")) << annulled.out;
    // The annulment does not take the 1000 back out of EGRESOS. It adds 1000 to INGRESOS, so the
    // month nets to zero while both movements stay visible.
    EXPECT_EQ(joined("SELECT INGRESOS, EGRESOS FROM SBC WHERE MES = '12'", "{} {}"),
              "1000.0 1000.0");
    // The note is put together from the --descripcion given and the N_CBTE of the annulled
    // movement.
    EXPECT_EQ(value("SELECT OBSERVACION FROM MBC WHERE ESTADO = 'A'"),
              "Anulación de Transferencia Nro CE000001");

    // O1 exists and O9 does not, and the whole list is refused. The next command still finds O1 to
    // pay and gathers both orders in one payment: 100 + 250 = 350.
    const Outcome missing = nomina("treasury pay-orders --ordenes O1,O9");
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_TRUE(has_treasury_test(missing, "O9 no existe")) << missing.out;
    const Outcome paid = nomina("treasury pay-orders --ordenes O1,O2");
    ASSERT_EQ(paid.status, 0) << paid.out;
    EXPECT_TRUE(has_treasury_test(paid, "total $ 350")) << paid.out;
    EXPECT_EQ(value("SELECT VALOR FROM CIGT"), "350.0");
}

TEST_F(Treasury, ThePaymentOrdersBankMovement) {
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        // FECHA is stored as a day number, so the date is turned into that number before it goes
        // into the SQL text.
        const std::string date = std::to_string(rt::make_date(12, 18, 2026).day_number());
        // The first statement is a std::string because it is concatenated; the others are wrapped
        // so that the braced list has a single element type, which the loop needs.
        for (const std::string& sql :
             {"INSERT INTO CIG (COMPANIA, CNSCIG, CLASE, N_ORDEN, FECHA, IDTERCERO, VALOR) VALUES "
              "('PRINCIPAL', 'O1', 'P', 'OP-1', " +
                  date + ", '900000099', 300)",
              std::string("INSERT INTO CIGD (CNSCIG, CNSFCT, FORMAPAGO, BANCO, SUCURSAL, CTA_BCO, "
                          "VALOR) VALUES ('O1', 'F1', 'CHQ', '07', '001', '0700123456', 300)"),
              std::string("INSERT INTO CIGH (CNSCIG, CNSFCT, IMPUTACION, DB_CR, CXP_CXC, VALOR) "
                          "VALUES ('O1', 'F1', '220505', 'CR', '1', 300)")}) {
            ASSERT_TRUE(testkit::query(sql, c).empty()) << sql;
        }
    }
    // A regeneration of an order that never had a movement makes nothing.
    const Outcome none =
        nomina("treasury bank-movement --orden O1 --regenerar --cierre 2026-12-31");
    ASSERT_EQ(none.status, 0) << none.out;
    EXPECT_TRUE(has_treasury_test(none, "Ningún movimiento hecho")) << none.out;
    // The second run removes the movement of the first and makes it again: "removidos 0", then
    // "removidos 1". EGRESOS must stay at 300; 600 would mean that the old movement was not taken
    // out of the balance.
    for (int run = 0; run < 2; ++run) {
        const Outcome made = nomina("treasury bank-movement --orden O1 --cierre 2026-12-31");
        ASSERT_EQ(made.status, 0) << made.out;
        EXPECT_TRUE(has_treasury_test(made, "removidos " + std::to_string(run))) << made.out;
        // The order's entry is a credit to 220505; the payment books the same amount on the other
        // side, as a debit, and credits the bank's ledger account 11100501.
        EXPECT_TRUE(has_treasury_test(made, "0001 220505 DB $ 300")) << made.out;
        EXPECT_TRUE(has_treasury_test(made, "0002 11100501 CR $ 300")) << made.out;
        EXPECT_EQ(value("SELECT EGRESOS FROM SBC WHERE ANO = '2026' AND MES = '12'"), "300.0");
    }
    const Outcome missing = nomina("treasury bank-movement --orden O9");
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_TRUE(has_treasury_test(missing, "O9 no existe")) << missing.out;
}

TEST_F(Treasury, ASettlementPaidThroughItsRecord) {
    const Outcome settled = nomina("settlement --date 2026-12-17");
    ASSERT_EQ(settled.status, 0) << settled.out;
    // The settlement run leaves its rows in LQE, and the highest CNS is taken as the one to pay
    // for E008. It goes unquoted into the command and the queries below.
    const std::string cns = value("SELECT MAX(CNS) FROM LQE WHERE EMPLEADO = 'E008'");
    ASSERT_NE(cns, "");
    const Outcome o = nomina("treasury payments --liquidacion " + cns);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_treasury_test(o, "Registros de pago: 1")) << o.out;
    // Paying marks the settlement with state 2 and the table that holds its payment;
    // CNSFINANCIERO, checked next, holds the key of the record there, so the two can be followed
    // from one to the other.
    EXPECT_EQ(joined("SELECT ESTADO, DESTINOFINANCIERO FROM LQE WHERE CNS = " + cns, "{} {}"),
              "2 CHQT");
    EXPECT_EQ(value("SELECT CNSFINANCIERO FROM LQE WHERE CNS = " + cns),
              value("SELECT CNSCHQT FROM CHQT WHERE FUENTE = 'D'"));
}

}  // namespace

namespace {

// The first fortnight's payments gathered into batch 1 and paid through the bank: the
// movement "CHQC1", its voucher, the balances; made again, the same.
TEST_F(Treasury, TheFirstFortnightsBatchInTheBankAndTheBooks) {
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    ASSERT_EQ(payments("1").status, 0);
    // Taken once as text and set against the batch, the movement, the balance and the voucher
    // below, so one figure must run through them all.
    const std::string net = net_of_fortnight();
    const Outcome made =
        nomina("treasury batch --crear --ano 2026 --mes 12 --periodo 1 --fecha 2026-12-15 --json");
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has_treasury_test(made, "\"lote\": 1")) << made.out;
    // The transfer number is the form of payment followed by year, month and period: TRF-, 2026,
    // 12 and 1. The second fortnight's ends in 2.
    EXPECT_TRUE(has_treasury_test(made, "\"nrotrans\": \"TRF-2026121\"")) << made.out;
    EXPECT_EQ(value("SELECT VALOR FROM CHQC WHERE CNSCHQC = 1"), net);
    // Gathering a record into the batch sets its state to 2 and gives it the transfer number and
    // an authorizing user.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQT WHERE ESTADO = '2' AND NROTRANS = 'TRF-2026121' "
                    "AND USR_AUTORIZA <> ''"),
              "10");
    // Nothing left to gather: a second batch of the period is refused.
    const Outcome empty =
        nomina("treasury batch --crear --ano 2026 --mes 12 --periodo 1 --fecha 2026-12-15");
    EXPECT_EQ(empty.status, 2) << empty.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQC"), "1");

    // Needed before the batch is paid: its voucher goes into the month of the real day of the run,
    // which the demo's books may not contain.
    open_the_books_of_today();
    std::string first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome paid = nomina("treasury batch --lote 1");
        ASSERT_EQ(paid.status, 0) << paid.out;
        EXPECT_TRUE(
            has_treasury_test(paid, "Movimiento CHQC1 del 2026-12-15: 07/001/0700123456 CR"))
            << paid.out;
        EXPECT_TRUE(has_treasury_test(paid, "Comprobante CB CB000001 (clave CHQC1)")) << paid.out;
        // One debit for each payment record, ten in all, against the single credit to the bank
        // checked next.
        EXPECT_EQ(value("SELECT COUNT(*) FROM MBCD WHERE CNSMBC = 'CHQC1' AND CONCEPTO = '250501' "
                        "AND DB_CR = 'DB'"),
                  "10");
        // The brackets in the format make the empty IDTERCERO of the bank line visible in the
        // compared text.
        EXPECT_EQ(joined("SELECT CONCEPTO, DB_CR, VALOR, IDTERCERO FROM MBCD WHERE CNSMBC = "
                         "'CHQC1' AND CONCEPTO = '11100501'",
                         "{} {} {} [{}]"),
                  "11100501 CR " + net + " []");
        EXPECT_EQ(value("SELECT COUNT(*) FROM CHQT WHERE CNSMBC = 'CHQC1'"), "10");
        // The bank balance moves in December 2026, the month of the batch's date, although the
        // voucher is booked in the current month. After the second run it must still be the net
        // once, not twice.
        EXPECT_EQ(value("SELECT EGRESOS FROM SBC WHERE ANO = '2026' AND MES = '12' AND CTA_BCO = "
                        "'0700123456'"),
                  net);
        // Nine entries for ten records: the voucher joins E003's two payments, as they go to the
        // same third party.
        EXPECT_EQ(joined("SELECT COUNT(*), SUM(VALOR) FROM MCH WHERE MCPCNS = 'CHQC1' AND CUENTA "
                         "= '250501'",
                         "{} {}"),
                  "9 " + net);
        // 3779185 + 1619650 = 5398835, E003's whole net in one entry. LIMIT 1 is there because she
        // has two records in CHQT.
        EXPECT_EQ(value("SELECT VALOR FROM MCH WHERE MCPCNS = 'CHQC1' AND CUENTA = '250501' AND "
                        "IDTERCERO = (SELECT IDTERCERO FROM CHQT WHERE EMPLEADO = 'E003' LIMIT 1)"),
                  "5398835.0");
        EXPECT_EQ(joined("SELECT TIPO, VALOR FROM MCH WHERE MCPCNS = 'CHQC1' AND CUENTA = "
                         "'11100501'",
                         "{} {}"),
                  "CR " + net);
        // Year and month are read from the voucher's own rows and not written out, since they
        // depend on the day the test runs. The accounts sort as text, so '11100501' comes before
        // '250501': first the bank's credit, then the debit.
        EXPECT_EQ(
            // The balances of the month the batch's voucher is booked in (the day it is paid).
            joined("SELECT SUM(DEBITOS), SUM(CREDITOS) FROM SAC WHERE ANO = (SELECT MAX(ANO) FROM "
                   "MCH WHERE MCPCNS = 'CHQC1') AND MES = (SELECT MAX(MES) FROM MCH WHERE MCPCNS "
                   "= 'CHQC1') AND CUENTA IN ('250501', '11100501') GROUP BY CUENTA ORDER BY "
                   "CUENTA",
                   "{}/{}"),
            "0.0/" + net + "; " + net + "/0.0");
        // The last column counts the details that carry the movement's voucher number: ten debits
        // and one credit make 11.
        const std::string state = joined(
            "SELECT N_CBTE, COMPROBANTE, DOCUMENTO, (SELECT COUNT(*) FROM MBCD WHERE CNSMBC = "
            "'CHQC1' AND DOCUMENTO = MBC.N_CBTE) FROM MBC WHERE CNSMBC = 'CHQC1'",
            "{} {} {} {}");
        EXPECT_NE(state.find(" CB CB000001 11"), std::string::npos) << state;
        if (run == 0) first = state;
        // On the first pass the state is compared with itself; the second pass shows that paying
        // the batch again keeps the same voucher and document numbers.
        EXPECT_EQ(state, first);
    }
}

TEST_F(Treasury, TwoBatchesAtOnce) {
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 2").status, 0);
    ASSERT_EQ(payments("1").status, 0);
    ASSERT_EQ(payments("2").status, 0);
    // The two creations work on different periods, so both must succeed, and with different batch
    // numbers although they ask for one at the same time.
    Outcome a, b;
    std::thread one([&] {
        a = nomina("treasury batch --crear --ano 2026 --mes 12 --periodo 1 --fecha 2026-12-15");
    });
    std::thread two([&] {
        b = nomina("treasury batch --crear --ano 2026 --mes 12 --periodo 2 --fecha 2026-12-28");
    });
    one.join();
    two.join();
    ASSERT_EQ(a.status, 0) << a.out;
    ASSERT_EQ(b.status, 0) << b.out;
    // Which batch gets which number depends on the thread that comes first, so the numbers are
    // looked up by transfer number and not assumed.
    const std::string first = value("SELECT CNSCHQC FROM CHQC WHERE NROTRANS = 'TRF-2026121'");
    const std::string second = value("SELECT CNSCHQC FROM CHQC WHERE NROTRANS = 'TRF-2026122'");
    ASSERT_NE(first, second);
    open_the_books_of_today();
    // One batch twice at once: one movement, one voucher, the balances moved once.
    Outcome c, d;
    // Unlike two generations of the same payments, neither run may be refused here: both must end
    // with 0, and the later one must leave the result as if the batch had been paid once.
    std::thread three([&] { c = nomina("treasury batch --lote " + first); });
    std::thread four([&] { d = nomina("treasury batch --lote " + first); });
    three.join();
    four.join();
    EXPECT_EQ(c.status, 0) << c.out;
    EXPECT_EQ(d.status, 0) << d.out;
    const std::string net1 = value("SELECT VALOR FROM CHQC WHERE CNSCHQC = " + first);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP WHERE MCPCNS LIKE 'CHQC%'"), "1");
    EXPECT_EQ(value("SELECT EGRESOS FROM SBC WHERE ANO = '2026' AND MES = '12' AND CTA_BCO = "
                    "'0700123456'"),
              net1);
    // The two batches side by side: both made, the balances the sum of both.
    Outcome e, f;
    // The first batch is already in the bank, so this run makes it again while the second is made
    // for the first time. Two movements and two vouchers show that the remake neither adds one nor
    // disturbs its neighbour.
    std::thread five([&] { e = nomina("treasury batch --lote " + first); });
    std::thread six([&] { f = nomina("treasury batch --lote " + second); });
    five.join();
    six.join();
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_EQ(f.status, 0) << f.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP WHERE MCPCNS LIKE 'CHQC%'"), "2");
    // The balance and the sum may add the same amounts in a different order, so they are compared
    // as numbers, to within half a cent.
    EXPECT_NEAR(std::stod(value("SELECT EGRESOS FROM SBC WHERE ANO = '2026' AND MES = '12' AND "
                                "CTA_BCO = '0700123456'")),
                std::stod(value("SELECT SUM(VALOR) FROM CHQC")), 0.005);
}

// Each notice and refusal of the treasury's procedures said once on the screen in the office's
// words (the batch, the employee, the month named, and what to do); the procedures' own lines
// stay in the trace file, never on the screen, and the JSON document carries the words.
TEST_F(Treasury, EveryNoticeAndRefusalIsSaidOnceInTheOfficesWords) {
    ASSERT_EQ(nomina("payroll --ano 2026 --mes 12 --periodo 1").status, 0);
    ASSERT_EQ(payments("1").status, 0);
    ASSERT_EQ(
        nomina("treasury batch --crear --ano 2026 --mes 12 --periodo 1 --fecha 2026-12-15").status,
        0);
    open_the_books_of_today();
    const rt::Date today = rt::today();
    const std::string year = rt::num_text(static_cast<long>(rt::year_of(today)));
    const std::string month = rt::format_number(static_cast<double>(rt::month_of(today)), "@N02");
    // A fatal assertion in this lambda leaves the lambda, not the test. The connection closes on
    // return, before the command is run.
    auto change = [&](const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        ASSERT_TRUE(testkit::query(sql, c).empty()) << sql;
    };
    const std::string trace = dir_.file("trace.txt");
    const std::string bank_account = " WHERE BANCO = '07' AND CTA_BCO = '0700123456'";
    // The cases run in order on the same database and build on each other. The second gives back
    // the ledger account that the first took away, or the first refusal would come up again; the
    // month it closes stays closed for the JSON check after the loop. In the third, 5398835 -
    // 9000000 = -3601165 is the difference shown, and the status is 0 because it is a notice and
    // not a refusal.
    struct Case {
        std::vector<std::string> changes;  // made before the command
        std::string args;
        int status;
        std::string words;   // said once on the screen
        std::string traced;  // the procedure's line, in the trace file only
    } cases[] = {
        // The bank account without its ledger account.
        {{"UPDATE BCT SET COD_CONTABLE = ''" + bank_account},
         "treasury batch --lote 1",
         1,
         "MOVIMIENTO DEL LOTE 1 NO REALIZADO: La cuenta bancaria 07/001/0700123456 del lote 1 no "
         "tiene cuenta contable: indíquela en la cuenta bancaria.",
         "CUENTA CONTABLE NO DEFINIDA PARA BANCO 07"},
        // The month the batch's voucher is booked in, closed.
        {{"UPDATE BCT SET COD_CONTABLE = '11100501'" + bank_account,
          "UPDATE CPC SET CERRADO = 1 WHERE ANO = '" + year + "' AND MES = '" + month + "'"},
         "treasury batch --lote 1",
         1,
         "MOVIMIENTO DEL LOTE 1 NO REALIZADO: El periodo contable " + year + "/" + month +
             " está cerrado: ábralo para contabilizar en él.",
         "Periodo contable " + year + month + " cerrado - Revise"},
        // The employee's accounts given more than his net.
        {{"UPDATE EMPT SET TIPOVLR = 'V', VALOR = 9000000 WHERE EMPLEADO = 'E003' AND BANCO = "
          "'07'"},
         "treasury split --empleado E003 --neto 5398835",
         0,
         "El neto de $ 5.398.835 del empleado E003 se repartió en sus cuentas por $ 9.000.000 "
         "(diferencia -$ 3.601.165): revise el reparto de sus cuentas.",
         " Para el empleado E003 Debe de Revisar Su Distribucion "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        for (const std::string& sql : k.changes) change(sql);
        const Outcome o = nomina(k.args);
        EXPECT_EQ(o.status, k.status) << o.out;
        // Exactly one: a message said by both the procedure and the command would count two.
        EXPECT_EQ(testkit::times_in(o.out, k.words), 1) << o.out;
        for (const char* never : {"Traza", "SELECT ", "vea la traza", "aviso: "})
            EXPECT_EQ(o.out.find(never), std::string::npos) << never << "\n" << o.out;
        // The same line is looked for in both places: absent from the screen, present in the
        // trace, so the detail is kept for whoever reads the file.
        EXPECT_EQ(o.out.find(k.traced), std::string::npos) << o.out;
        EXPECT_NE(testkit::read_file(trace).find(k.traced), std::string::npos) << k.traced;
    }
    // The accounting month is still closed from the second case, so the batch is refused again,
    // now with the words in the JSON document.
    const Outcome json = nomina("treasury batch --lote 1 --json");
    EXPECT_EQ(json.status, 1) << json.out;
    const std::size_t notices = json.out.find("\"avisos\": [");
    ASSERT_NE(notices, std::string::npos) << json.out;
    // The search starts where "avisos" begins, so the words count only if they come at or after
    // that list.
    EXPECT_NE(json.out.find("\"El periodo contable " + year + "/" + month +
                                " está cerrado: ábralo para contabilizar en él.\"",
                            notices),
              std::string::npos)
        << json.out;
    // The batch was refused three times, twice in the loop and once with --json, and none of them
    // may leave a movement behind.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC WHERE CNSMBC = 'CHQC1'"), "0");
}

TEST_F(Treasury, BadBatchInputIsRefusedAndWritesNothing) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"treasury batch --lote 9", "el lote 9 no existe"},
        {"treasury batch --lote x", "--lote debe ser un número"},
        {"treasury batch --crear --ano 2026 --mes 12 --periodo 1", "no hay registros de pago"},
        {"treasury batch --crear --lote 1", "indique --crear o --lote"},
        {"treasury batch-order --lote 1 --orden O9", "el lote 1 no existe"},
        {"treasury batch --crear --ano 2026 --mes 12 --periodo 1 --fecha 2026-13-40", "--fecha"},
    };
    // No payroll has been run in this test, so --crear finds no payment records to gather. For
    // batch-order neither the batch nor the order exists, and the message must name the batch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has_treasury_test(o, c.message)) << o.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHQC"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC"), "0");
    {
        // Batch 1 and order O1 are added with just their keys, so that the next command gets past
        // the check that they exist and reaches the one on the order's items.
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        for (const char* sql : {"INSERT INTO CHQC (CNSCHQC, NROTRANS) VALUES (1, 'T1')",
                                "INSERT INTO CIG (COMPANIA, CNSCIG) VALUES ('PRINCIPAL', 'O1')"}) {
            ASSERT_TRUE(testkit::query(sql, c).empty()) << sql;
        }
    }
    const Outcome no_items = nomina("treasury batch-order --lote 1 --orden O1");
    EXPECT_EQ(no_items.status, 2) << no_items.out;
    EXPECT_TRUE(has_treasury_test(no_items, "no tiene ítems")) << no_items.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC"), "0");
}

}  // namespace
