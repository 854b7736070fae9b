// nomina accounting on the demo company: voucher numbers, consecutives, disbursement numbers
// and the balances of November 2026.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// Gives each test its own temporary folder and its own copy of the demo database, as gtest builds
// a new fixture object per test. The commands run as a separate process of the built program,
// while value and rows read the same file through their own connection, so a test checks what was
// really written and not just what the program printed.
struct Accounting : ::testing::Test {
    testkit::TempDir dir;
    // Declared after dir because its initialiser calls dir.file, and members are initialised in
    // the order they are declared.
    std::string db = dir.file("contabilidad.db");
    // The period is December 2026 unless the arguments name one.
    Outcome nomina(const std::string& args) {
        // The text --mes anywhere in the arguments switches off both defaults, the year as well as
        // the month. "balances --ano 2026 --mes 11" goes through untouched, and "balances --mes
        // 13" goes through with no year. A command that names its month must therefore name its
        // year too if it needs one.
        const bool period = args.find("--mes") != std::string::npos;
        return testkit::run_command(std::string(NOMINA_BIN) + " accounting " + args + " --db " +
                                    db + (period ? "" : " --ano 2026 --mes 12"));
    }
    // The assertion here is fatal, so gtest does not run the test body when the demo cannot be
    // made. The last argument is the database path with .trace.txt added, the path where the
    // notices test later looks for the procedures' lines.
    void SetUp() override {
        // The demo company, copied from one made once.
        ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
            << rt::driver_message();
    }
    // Opens a new connection on every call, so that it reads what the program's process has just
    // written. The opening is checked with EXPECT because gtest's ASSERT macros return without a
    // value and cannot be used in a function that returns a string.
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_value(sql, c);
    }
    // Joins four row counts with slashes into one string that a test can take before a command and
    // compare after it. It sees rows added or removed; a test that cares about values inside a row
    // adds them itself, as the written lambda of the Posting tests does.
    std::string rows() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined(
            "SELECT (SELECT COUNT(*) FROM CBTN) || '/' || (SELECT COUNT(*) FROM GCSS) || '/' || "
            "(SELECT COUNT(*) FROM SAC) || '/' || (SELECT COUNT(*) FROM CBT)",
            "{}", "", c);
    }
};

// Plain, case-sensitive substring search, so an expected text must hold the very tabs, points and
// accents that are printed. A text that starts and ends with a newline matches a whole line.
bool has(const Outcome& o, const std::string& text) {
    return o.out.find(text) != std::string::npos;
}

// Draws numbers on a fresh demo, then reads balances and a voucher from the same database. The
// expected numbers hold only for a database on which nothing was drawn before, and for the steps
// in the order they stand.
TEST_F(Accounting, NumbersConsecutivesAndDisbursementsOnTheDemo) {
    struct Step {
        const char* args;
        const char* printed;
    } steps[] = {
        {"number --comprobante CE", "\n000001\n"},
        {"number --comprobante CE", "\n000002\n"},
        {"number --comprobante CB", "\nCB000001\n"},
        {"number --comprobante NC --clave 202612 --modo 9", "\n000001\n"},
        {"number --comprobante CE --devolver 000002",
         "Número devuelto: comprobante CE, clave 2026"},
        {"number --comprobante CE", "\n000002\n"},
        {"consecutive --documento PCIG", "\n00000001\n"},
        {"disbursement --clase P --modo 4 --comprobante 7 --numero 123", "\n0007123\n"},
    };
    // The steps are one sequence and not separate cases. CE gives 000001 and 000002, then 000002
    // is handed back, so the next draw gives 000002 again and not 000003. CB and NC count on their
    // own and both start at one.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.args);
        Outcome o = nomina(s.args);
        EXPECT_EQ(o.status, 0) << o.out;
        // The newlines around an expected number keep it from matching inside a longer one:
        // "\n000001\n" is not found in the line CB000001.
        EXPECT_TRUE(has(o, s.printed)) << o.out;
    }
    // NC was drawn with the six-digit key 202612, and its row is found under that key in ANO. Just
    // the first six characters of the date, year and month, are compared, so the day is left open.
    EXPECT_EQ(
        value("SELECT FECHA FROM CBTN WHERE COMPROBANTE = 'NC' AND ANO = '202612'").substr(0, 6),
        "202612");
    // Three draws and one return leave the counter at 2, the last number in use: 1, 2, back to 1,
    // 2.
    EXPECT_EQ(value("SELECT NUMERO FROM CBT WHERE COMPROBANTE = 'CE'"), "2");

    // The month is named, so the December default is not added. The four amounts are opening
    // balance, debits, credits and closing balance: 0 + 150.000.000 - 0 = 150.000.000.
    Outcome balances = nomina("balances --ano 2026 --mes 11");
    EXPECT_EQ(balances.status, 0) << balances.out;
    EXPECT_TRUE(has(balances, "11100501\t\t$ 0\t$ 150.000.000\t$ 0\t$ 150.000.000"))
        << balances.out;
    // The JSON form gives the amount as a plain number, without the dollar sign and the grouping
    // points of the printed table.
    Outcome json = nomina("balances --ano 2026 --mes 11 --cuenta 11100501 --json");
    EXPECT_EQ(json.status, 0) << json.out;
    EXPECT_TRUE(has(json, "\"debitos\": 150000000.0")) << json.out;

    // A voucher by its key and by its type and number.
    {
        // The voucher is written straight into its tables, so the voucher command is tried without
        // depending on a posting. The header's totals of 50 and its count of 2 agree with the two
        // lines below it. The block ends the connection's life before the program is run on the
        // same file.
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(c.exec(
            "INSERT INTO MCP (COMPANIA, MCPCNS, COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, "
            "TOTALCREDITO, NROASIENTOS, DETALLE) VALUES ('PRINCIPAL', 'CIG1', 'CE', '000001', "
            "'2026', '12', 50, 50, 2, 'AUTOMATICO DE COMPROBANTES'); INSERT INTO MCH (COMPANIA, "
            "MCPCNS, NROASIENTO, CUENTA, TIPO, VALOR) VALUES ('PRINCIPAL', 'CIG1', 'A1', "
            "'220505', 'DB', 50), ('PRINCIPAL', 'CIG1', 'A2', '11100501', 'CR', 50)"))
            << c.error_message();
    }
    Outcome shown = nomina("voucher --clave CIG1");
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_TRUE(has(shown, "Comprobante CE 000001 (clave CIG1) 2026/12")) << shown.out;
    EXPECT_TRUE(has(shown, "11100501\t\tCR\t$ 50")) << shown.out;
    // The same voucher found by the other route, type and number in place of the key. The JSON is
    // checked for the debit line, the printed form above for the credit line.
    Outcome by_number = nomina("voucher --comprobante CE --documento 000001 --json");
    EXPECT_EQ(by_number.status, 0) << by_number.out;
    EXPECT_TRUE(has(by_number, "\"cuenta\": \"220505\"")) << by_number.out;
    Outcome missing = nomina("voucher --clave NADA");
    EXPECT_EQ(missing.status, 1) << missing.out;

    // A second demo adds nothing.
    const std::string before = rows();
    // Run directly and not through nomina(), which would put the word accounting before demo and a
    // year and month after the database.
    Outcome demo = testkit::run_command(std::string(NOMINA_BIN) + " demo --db " + db);
    EXPECT_EQ(demo.status, 0) << demo.out;
    EXPECT_EQ(rows(), before);
}

// Each case breaks one argument, and the row counts are compared once after all of them, so a
// write by any case shows at the end. The key 20261 has five digits, between the four of a year
// and the six of the year and month that the demo test uses with NC.
TEST_F(Accounting, BadInputIsRefusedAndWritesNothing) {
    const std::string before = rows();
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"number --comprobante XX --devolver 000001", "el comprobante XX no existe"},
        {"number --comprobante CE --clave 20261", "--clave debe ser un año (AAAA)"},
        {"number --comprobante CE --modo 5", "--modo debe ser 0 o 9"},
        {"balances --mes 13", "--mes debe ser un mes de 01 a 12"},
        {"voucher", "indique --clave, o --comprobante y --documento"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = nomina(c.args);
        // Asks here just for a failure and the right words; the exact status is checked below and
        // in the Posting tests.
        EXPECT_NE(o.status, 0) << o.out;
        EXPECT_TRUE(has(o, c.message)) << o.out;
    }
    EXPECT_EQ(rows(), before);
    // A number never drawn is not given back.
    Outcome o = nomina("number --comprobante CE --devolver 000009");
    // The request is well formed but the books cannot meet it, since this fresh demo has drawn no
    // number 9 for CE. That ends with status 1, while the refusals of wrong arguments in the
    // Posting tests end with 2. The message names the key 2026, taken from the default year.
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_TRUE(has(o,
                    "El número 000009 del comprobante CE (clave 2026) nunca se generó: no hay "
                    "nada que devolver"))
        << o.out;
}

}  // namespace

// The demo's payment order to its supplier, posted with its payment record and cheque, and
// the supplier's credit note.
struct Posting : Accounting {
    // The base runs first because the treasury command needs the demo database to exist. That
    // command is not under accounting, so it is run directly with its own year, month and period.
    // It leaves the payment record that the posting of the order must name.
    void SetUp() override {
        Accounting::SetUp();
        Outcome paid = testkit::run_command(std::string(NOMINA_BIN) +
                                            " treasury payments --orden CIG-OP-0001 --db " + db +
                                            " --ano 2026 --mes 12 --periodo 2");
        ASSERT_EQ(paid.status, 0) << paid.out;
        // The key of the payment record is read back because the program assigns it. An empty one
        // would build a command line with a missing value, and the tests would then fail for a
        // misleading reason.
        record = value("SELECT CNSCHQT FROM CHQT WHERE CNSCIG = 'CIG-OP-0001'");
        ASSERT_FALSE(record.empty());
    }
    // The extra text is glued to the end of "--egreso C", so it must begin with a space, as "
    // --json" does. No month is named here, so nomina adds December 2026.
    Outcome post_order(const std::string& extra = "") {
        return nomina("post payment-order --orden CIG-OP-0001 --registro-pago " + record +
                      " --banco 07 --sucursal 001 --cuenta 0700123456 --egreso C" + extra);
    }
    // One string for the whole effect of a posting: six accounts of the month, then the bank
    // account after the bar. Each detailed account is read beside its shorter parent, so a
    // movement that reached one level and not the other would show. The last figure is worked out
    // by the query: 150000000 + 0 - 960000 = 149040000.
    std::string balances() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined(
                   "SELECT CUENTA, SALDOINICIAL, DEBITOS, CREDITOS FROM SAC WHERE ANO = '2026' "
                   "AND MES = '12' AND CUENTA IN ('11100501', '1110', '220505', '2205', "
                   "'236525', '2365') ORDER BY CUENTA",
                   "{} {} {}/{}", "; ", c) +
               " | " +
               testkit::query_joined(
                   "SELECT SALDO, EGRESOS, SALDO + INGRESOS - EGRESOS FROM SBC WHERE ANO = '2026' "
                   "AND MES = '12'",
                   "{} -{} ={}", "; ", c);
    }
    std::string record;
};

// Follows one order of 1.000.000 through the posting: the supplier is debited in full, 4 % of it,
// 40.000, is withheld, and the remaining 960.000 leaves the bank. Then it posts the same order
// again, which must change nothing, and last the supplier's note.
TEST_F(Posting, ThePaymentOrderAndTheNoteOfTheDemo) {
    const Outcome first = post_order();
    ASSERT_EQ(first.status, 0) << first.out;
    // The voucher balances over three lines, 1.000.000 = 40.000 + 960.000. The bank movement has
    // two lines of 960.000, since the withholding does not pass through the bank.
    for (const char* line :
         {"egreso 00000001, cheque 00001001",
          "Comprobante CE 000001 (clave CIG-OP-0001) 2026/12 18.12.2026",
          "Débitos $ 1.000.000, créditos $ 1.000.000, líneas 3",
          "220505\t900000055\tDB\t$ 1.000.000", "236525\t900000055\tCR\t$ 40.000",
          "\tbase $ 1.000.000 4 % SERV", "11100501\t\tCR\t$ 960.000",
          "Movimiento bancario CIG-OP-0001 del 18.12.2026", "0001 220505 DB $ 960.000",
          "0002 11100501 CR $ 960.000"}) {
        EXPECT_TRUE(has(first, line)) << line << "\n" << first.out;
    }
    // The cheque printed was 1001, so the account's counter now stands one further. The bank line
    // of the voucher carries the same cheque number, filled with zeros to eight digits.
    EXPECT_EQ(value("SELECT CONSECUTIVO FROM BCT WHERE CTA_BCO = '0700123456'"), "1002");
    EXPECT_EQ(value("SELECT REFERENCIA2 FROM MCH WHERE CUENTA = '11100501'"), "00001001");
    // Four columns in one string: state C, disbursement 00000001, type CE and document 000001.
    // They tie the order to its voucher, so that a second posting can be checked to land on the
    // same one.
    EXPECT_EQ(value("SELECT EST_CONTAB || N_CBTE || COMPROBANTE || DOCUMENTO FROM CIG WHERE "
                    "CNSCIG = 'CIG-OP-0001'"),
              "C00000001CE000001");
    // Kept for the comparison after the second posting. The parents 1110, 2205 and 2365 show the
    // same amounts as the accounts below them.
    const std::string after = balances();
    EXPECT_EQ(after,
              "1110 150000000.0 0.0/960000.0; 11100501 150000000.0 0.0/960000.0; "
              "2205 0.0 1000000.0/0.0; 220505 0.0 1000000.0/0.0; "
              "2365 0.0 0.0/40000.0; 236525 0.0 0.0/40000.0 | "
              "150000000.0 -960000.0 =149040000.0");

    // Posted again: the same voucher, numbers and movement, the balances as after the first.
    const Outcome second = post_order(" --json");
    // A repeated posting must keep the cheque and the voucher number and leave one voucher and one
    // bank movement. If it added its amounts on top of the first, 220505 would show debits of
    // 2000000 and the cheque counter would stand at 1003.
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_TRUE(has(second, "\"cheque\": \"00001001\"")) << second.out;
    EXPECT_TRUE(has(second, "\"documento\": \"000001\"")) << second.out;
    EXPECT_EQ(value("SELECT CONSECUTIVO FROM BCT WHERE CTA_BCO = '0700123456'"), "1002");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC WHERE CNSMBC = 'CIG-OP-0001'"), "1");
    EXPECT_EQ(balances(), after);

    // The note works the other way round from a purchase: it takes 100.000 off what is owed to the
    // supplier and credits the expense account in cost centre 100.
    const Outcome note = nomina("post note --nota NDC-NC-0001 --modo N");
    ASSERT_EQ(note.status, 0) << note.out;
    for (const char* line : {"Comprobante NC 000001 (clave NDC-NC-0001) 2026/12 20.12.2026",
                             "220505\t900000055\tDB\t$ 100.000\tProveedores nacionales",
                             "513525\t\tCR\t$ 100.000\tServicios\tcentro de costo 100"}) {
        EXPECT_TRUE(has(note, line)) << line << "\n" << note.out;
    }
    // NC is numbered by year and month, so its key is 202612, whereas CE in the tests above is
    // numbered under the year 2026 alone.
    EXPECT_EQ(value("SELECT ANO FROM CBTN WHERE COMPROBANTE = 'NC'"), "202612");
    EXPECT_EQ(value("SELECT EST_CONTAB || COMPROBANTE || DOCUMENTO FROM NDC"), "CNC000001");
    // Both lines of the note point at the voucher, whose key is the note's own key.
    EXPECT_EQ(value("SELECT COUNT(*) FROM NDCH WHERE MCPCNS = 'NDC-NC-0001'"), "2");
}

// The order's own lines: the demo's order is refused while nothing is paid on it; paid and
// with balanced lines it becomes one voucher line per order line with the order's consecutive.
TEST_F(Posting, TheOrdersOwnLines) {
    // The order is worth 960.000 and the demo has 0 paid on it, so its lines are not posted. The
    // command ends with status 1 and the voucher table stays empty.
    const Outcome refused = nomina("post order-lines --orden CIG-OP-0001");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(has(refused, "La orden CIG-OP-0001 vale $ 960.000 y tiene pagado $ 0"))
        << refused.out;
    EXPECT_TRUE(has(refused, "CONTABILIZACION NO REALIZADA de la orden CIG-OP-0001"))
        << refused.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP"), "0");

    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    // Makes the order fit to post: the paid amount equals its value of 960.000, and its two lines
    // become a debit and a credit of that same amount. As the demo leaves them, the lines carry
    // the supplier and the withholding and no line for the bank.
    for (const char* statement :
         {"UPDATE CIG SET VALOR_PAGADO = 960000 WHERE CNSCIG = 'CIG-OP-0001'",
          "UPDATE CIGH SET DB_CR = 'DB', VALOR = 960000 WHERE IMPUTACION = '220505'",
          "UPDATE CIGH SET DB_CR = 'CR', VALOR = 960000, IMPUTACION = '11100501' WHERE "
          "IMPUTACION = '236525'"}) {
        ASSERT_TRUE(testkit::query(statement, c).empty()) << statement;
    }
    // The second run finds the order already posted and must give the same result: still CP
    // 000001, still consecutive 00000001 and still two lines. A run that added instead of
    // replacing would leave four lines.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome posted = nomina("post order-lines --orden CIG-OP-0001 --modo N");
        ASSERT_EQ(posted.status, 0) << posted.out;
        for (const char* line : {"Orden CIG-OP-0001 contabilizada: CP 000001, consecutivo 00000001",
                                 "Débitos $ 960.000, créditos $ 960.000, líneas 2",
                                 "220505\t900000055\tDB\t$ 960.000"}) {
            EXPECT_TRUE(has(posted, line)) << line << "\n" << posted.out;
        }
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCH"), "2");
        EXPECT_EQ(value("SELECT EST_CONTAB || N_CBTE || COMPROBANTE || DOCUMENTO FROM CIG WHERE "
                        "CNSCIG = 'CIG-OP-0001'"),
                  "C00000001CP000001");
    }
}

// Wrong keys, wrong modes and wrong dates, each with the other arguments valid so that the
// expected message comes from the one fault. One comparison after the loop covers all the cases.
TEST_F(Posting, BadInputIsRefusedAndWritesNothing) {
    // Widens rows() with what a posting would touch: the vouchers, the cheque counter, the order's
    // bank movement and the order's state. The state and the counter are values, which a count of
    // rows would not show changed.
    auto written = [&] {
        return rows() + "/" + value("SELECT COUNT(*) FROM MCP") + "/" +
               value("SELECT CONSECUTIVO FROM BCT") + "/" +
               value("SELECT COUNT(*) FROM MBC WHERE CNSMBC = 'CIG-OP-0001'") + "/" +
               value("SELECT ESTADO FROM CIG WHERE CNSCIG = 'CIG-OP-0001'");
    };
    const std::string before = written();
    const std::string bank = " --banco 07 --sucursal 001 --cuenta 0700123456";
    // The arguments are a std::string because several cases contain the payment record's key,
    // which is known only when the test runs.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"post payment-order --orden NADA --registro-pago " + record + bank,
         "la orden de pago NADA no existe"},
        {"post payment-order --orden CIG-OP-0001 --registro-pago 999999" + bank,
         "el registro de pago 999999 no es de la orden CIG-OP-0001"},
        {"post payment-order --orden CIG-OP-0001 --registro-pago " + record +
             " --banco 07 --sucursal 001 --cuenta 999",
         "la cuenta bancaria 07/001/999 no existe"},
        {"post payment-order --orden CIG-OP-0001 --registro-pago " + record + bank + " --egreso X",
         "--egreso debe ser C, T, I o M"},
        {"post order --ordenes NADA" + bank, "la orden de pago NADA no existe"},
        {"post note --nota NADA", "la nota NADA no existe"},
        {"post note --nota NDC-NC-0001 --modo X", "--modo debe ser M o N"},
        {"post bank-movement --movimiento NADA", "el movimiento bancario NADA no existe"},
        {"post order-lines --orden NADA", "la orden de pago NADA no existe"},
        {"post order-lines --orden CIG-OP-0001 --modo X", "--modo debe ser M o N"},
        {"annul-order --orden NADA", "la orden de pago NADA no existe"},
        {"annul-order --orden CIG-OP-0001 --caja X1", "--caja es el número de la caja menor"},
        {"revert-order --orden NADA", "la orden de pago NADA no existe"},
        {"revert-order --orden CIG-OP-0001 --estado XY", "--estado es un solo carácter"},
        {"post invoice --factura NADA", "la factura NADA no existe"},
        {"post invoice --factura FCT-FV-2002 --modo X", "--modo debe ser M o N"},
        {"invoice-changes --factura NADA", "la factura NADA no existe"},
        {"post deferred-charge --cuota NADA", "la cuota de diferido NADA no existe"},
        {"post deferred-charge --cuota DIF-SEG-2026-01 --modo X", "--modo debe ser M o N"},
        {"post deferred-items --diferido NADA --factura FCT-FV-2002 --modo M",
         "el diferido NADA no existe"},
        {"post deferred-items --diferido DIF-SEG-2026 --factura NADA --modo M",
         "la factura NADA no existe"},
        {"post deferred-items --diferido DIF-SEG-2026 --factura FCT-FV-2002 --modo X",
         "--modo debe ser M o N"},
        {"deferred-days --inicio 2026-12-01 --fin 2027-11-30 --cuotas 0",
         "--cuotas debe ser 1 o más"},
        {"deferred-days --inicio 2026-12-01 --fin 2026-11-30 --cuotas 12",
         "--fin es anterior a --inicio"},
        {"deferred-days --inicio 2026-13-01 --fin 2027-11-30 --cuotas 12", "--inicio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = nomina(c.args);
        // Status 2 marks a wrong argument or a document that does not exist. A request that is
        // understood but refused by the procedure ends with 1: "--caja X1" gives 2 here, while
        // "--caja 1234567890" gives 1 in the notices test below.
        EXPECT_EQ(o.status, 2) << o.out;
        EXPECT_TRUE(has(o, c.message)) << o.out;
    }
    EXPECT_EQ(written(), before);
}

// The demo's order, posted and then annulled: its invoice's items given back what it paid,
// the voucher to reverse named; two annulments at once give back once; an annulled order is
// not reverted.
TEST_F(Posting, AnAnnulledOrderGivesBackOnce) {
    // The order must be posted first, since the annulment has to name the voucher CE 000001 to be
    // reversed.
    ASSERT_EQ(post_order().status, 0);
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        // Ties the order's two lines to two invoice items by instalment number. Item 1 is the debt
        // of 1.000.000, shown as paid in full; item 2 is the withholding of 40.000, which carries
        // the order's key. The invoice then stands at 1.000.000 - 40.000 = 960.000, all of it
        // paid.
        for (const char* statement :
             {"UPDATE CIGH SET N_CUOTA = 1 WHERE IMPUTACION = '220505'",
              "UPDATE CIGH SET N_CUOTA = 2 WHERE IMPUTACION = '236525'",
              "INSERT INTO FCTI (CNSFCT, N_CUOTA, IMPUTACION, DB_CR, VR_TOTAL, ACUM_PAG, CXP_CXC, "
              "CNSCIG, N_NOTA) VALUES ('FV-1234', 1, '220505', 'DB', 1000000, 1000000, '1', "
              "'CIG-OP-0001', '')",
              "INSERT INTO FCTI (CNSFCT, N_CUOTA, IMPUTACION, DB_CR, VR_TOTAL, ACUM_PAG, CXP_CXC, "
              "CNSCIG, N_NOTA) VALUES ('FV-1234', 2, '236525', 'CR', 40000, 40000, '1', "
              "'CIG-OP-0001', 'R')",
              "UPDATE FCT SET VR_FACTURA = 960000, VR_TOTAL = 960000, ACUM_PAG = 960000"}) {
            ASSERT_TRUE(testkit::query(statement, c).empty()) << statement;
        }
    }
    // Each thread writes its own element, and both are joined before anything is read, so the
    // results need no lock. The two commands are separate processes on one database file, which is
    // what makes them compete.
    Outcome results[2];
    {
        std::thread a([&] { results[0] = nomina("annul-order --orden CIG-OP-0001"); });
        std::thread b([&] { results[1] = nomina("annul-order --orden CIG-OP-0001 --caja N"); });
        a.join();
        b.join();
    }
    // Both commands succeed and report the same end state, whichever came first. The invoice is
    // back at 1.000.000, because the withheld 40.000 is no longer taken off, and nothing is paid
    // on it.
    for (const Outcome& o : results) {
        EXPECT_EQ(o.status, 0) << o.out;
        EXPECT_TRUE(has(o, "Orden CIG-OP-0001 (OP-0001): estado A")) << o.out;
        EXPECT_TRUE(has(o,
                        "Factura FV-1234 (FV-1234): valor $ 1.000.000, total $ 1.000.000, "
                        "pagado $ 0"))
            << o.out;
    }
    // One of the two gave back and named the voucher; the other found the order annulled.
    const std::string both = results[0].out + results[1].out;
    // Which process wins is not fixed, so the two outputs are joined and each sentence is looked
    // for in the whole.
    EXPECT_NE(both.find("La orden OP-0001 está contabilizada en el comprobante CE 000001: "
                        "revérselo en la contabilidad."),
              std::string::npos)
        << both;
    EXPECT_NE(both.find("La orden OP-0001 ya está en el estado \"A\": no se anula de nuevo."),
              std::string::npos)
        << both;
    // The 1.000.000 paid was taken back once. Taken back by both commands it would stand at
    // -1000000.
    EXPECT_EQ(value("SELECT ACUM_PAG FROM FCTI WHERE CNSFCT = 'FV-1234' AND N_CUOTA = 1"), "0.0");
    // the order's withholding removed
    EXPECT_EQ(value("SELECT COUNT(*) FROM FCTI WHERE CNSFCT = 'FV-1234'"), "1");
    // The state A has reached the order's invoice row and both of its lines, which gives "A"
    // followed by the count 2.
    EXPECT_EQ(value("SELECT ESTADO FROM CIGD") + value("SELECT COUNT(*) FROM CIGH WHERE "
                                                       "ESTADO = 'A'"),
              "A2");

    // An annulment is final for this command: the revert ends with status 1 and the order keeps
    // its state A.
    const Outcome reverted = nomina("revert-order --orden CIG-OP-0001 --estado 0");
    EXPECT_EQ(reverted.status, 1) << reverted.out;
    EXPECT_TRUE(has(reverted, "La orden OP-0001 está anulada: no se revierte.")) << reverted.out;
    EXPECT_EQ(value("SELECT ESTADO FROM CIG"), "A");
}

// Each notice and refusal of the accounting's procedures said once on the screen in the
// office's words, naming the order, voucher or number; the procedures' own lines stay in the
// trace file, never on the screen. The cases run in order on one demo.
TEST_F(Posting, EveryNoticeAndRefusalIsSaidOnceInTheOfficesWords) {
    // The same path the fixture gives when it makes the demo. The commands here name no trace file
    // of their own, and their lines are looked for in this one.
    const std::string trace = db + ".trace.txt";
    // The cases depend on one another. The first needs the order unpaid and the annulment with a
    // bad petty cash number must leave it open; then it is posted, annulled, annulled again and
    // refused a revert. A case with empty words is a step on the way and has no notice to check.
    struct Case {
        std::string args;
        int status;
        std::string words;   // said once on the screen
        std::string traced;  // the procedure's line, in the trace file only
    } cases[] = {
        {"post order-lines --orden CIG-OP-0001", 1,
         "CONTABILIZACION NO REALIZADA de la orden CIG-OP-0001: nada se escribió. La orden "
         "CIG-OP-0001 vale $ 960.000 y tiene pagado $ 0: sus líneas se contabilizan cuando esté "
         "pagada por completo.",
         "ERROR VALOR DE LA ORDEN 960,000.00 DIFERENTE AL VALOR PAGADO 0.00"},
        {"number --comprobante CE --devolver 000009", 1,
         "El número 000009 del comprobante CE (clave 2026) nunca se generó: no hay nada que "
         "devolver.",
         "número 000009: no existe, no se devolvió"},
        {"annul-order --orden CIG-OP-0001 --caja 1234567890", 1,
         "ANULACION NO REALIZADA de la orden CIG-OP-0001: nada se cambió. La caja menor "
         "1234567890 no es válida: indique el número de la caja o N.",
         "CAJA MENOR 1234567890 NO VALIDA"},
        {"post payment-order --orden CIG-OP-0001 --registro-pago " + record +
             " --banco 07 --sucursal 001 --cuenta 0700123456 --egreso C",
         0, "", ""},
        {"annul-order --orden CIG-OP-0001", 0,
         "La orden OP-0001 está contabilizada en el comprobante CE 000001: revérselo en la "
         "contabilidad.",
         "ORDEN OP-0001 CONTABILIZADA EN EL COMPROBANTE CE 000001: REVERSAR EL COMPROBANTE"},
        {"annul-order --orden CIG-OP-0001", 0,
         "La orden OP-0001 ya está en el estado \"A\": no se anula de nuevo.",
         "ORDEN OP-0001 YA EN ESTADO \"A\""},
        {"revert-order --orden CIG-OP-0001 --estado 0", 1,
         "REVERSION NO REALIZADA de la orden CIG-OP-0001: nada se cambió. La orden OP-0001 está "
         "anulada: no se revierte.",
         "ORDEN OP-0001 ANULADA: NO SE REVIERTE"},
        // The note's month closed in the books (the case's change).
        {"post note --nota NDC-NC-0001 --modo N", 1,
         "CONTABILIZACION NO REALIZADA de la nota NDC-NC-0001: nada se escribió. El periodo "
         "contable 2026/12 está cerrado: ábralo para contabilizar en él.",
         "Periodo contable 202612 cerrado - Revise"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        // The month is closed just before this case and not at the start, because the posting of
        // the order earlier in the list needs December open.
        if (k.args.rfind("post note", 0) == 0) {
            rt::Connection c;
            ASSERT_TRUE(c.open(db));
            ASSERT_TRUE(
                testkit::query("UPDATE CPC SET CERRADO = 1 WHERE ANO = '2026' AND MES = '12'", c)
                    .empty());
        }
        const Outcome o = nomina(k.args);
        EXPECT_EQ(o.status, k.status) << o.out;
        if (k.words.empty()) continue;
        // Exactly one, so a notice that is both printed by the procedure and repeated in the final
        // refusal fails the test.
        EXPECT_EQ(testkit::times_in(o.out, k.words), 1) << o.out;
        // Words that would show the trace's content, or a pointer to it, reaching the screen.
        for (const char* never : {"Traza", "SELECT ", "vea la traza", "aviso: "})
            EXPECT_EQ(o.out.find(never), std::string::npos) << never << "\n" << o.out;
        // The traced line is written differently from the screen's, for example 960,000.00 against
        // $ 960.000, so the two searches cannot match the same text. It must be missing from the
        // output and present in the trace file.
        EXPECT_EQ(o.out.find(k.traced), std::string::npos) << o.out;
        EXPECT_NE(testkit::read_file(trace).find(k.traced), std::string::npos) << k.traced;
    }
    // With the JSON document the notices are its «avisos» too: none on a plain posting.
    {
        // The last case left December closed, which would refuse the invoice posted next, so the
        // periods are opened again.
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        ASSERT_TRUE(testkit::query("UPDATE CPC SET CERRADO = 0", c).empty());
    }
    const Outcome again = nomina("post invoice --factura FCT-FV-2002 --modo N --json");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("\"avisos\": []"), std::string::npos) << again.out;
}

namespace {

// The insurer's invoice of the demo: one voucher, posted again in place; two postings at
// once leave one voucher and the balances moved once.
TEST_F(Accounting, TheDemoInsuranceInvoiceIsPostedOnce) {
    // Reads the prepaid insurance, the supplier and the expense for December. An account without a
    // balance row is left out of the string, which is why 513030 does not appear in the results of
    // this test.
    auto books = [&] {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined(
            "SELECT CUENTA, DEBITOS, CREDITOS FROM SAC WHERE ANO = '2026' AND MES = '12' AND "
            "CUENTA IN ('170520', '220505', '513030') ORDER BY CUENTA",
            "{} {}/{}", "; ", c);
    };
    // The first run draws CP 000001 and the second must reuse it. The balances are checked inside
    // the loop, so amounts added twice would show as 2400000 in the second run.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome posted = nomina("post invoice --factura FCT-FV-2002 --modo N");
        ASSERT_EQ(posted.status, 0) << posted.out;
        for (const char* line :
             {"Factura FV-2002 (FCT-FV-2002) contabilizada: CP 000001, período 202612",
              "Comprobante CP 000001 (clave FCT-FV-2002) 2026/12 01.12.2026",
              "170520\t\tDB\t$ 1.200.000", "220505\t900000066\tCR\t$ 1.200.000",
              "Débitos $ 1.200.000, créditos $ 1.200.000, líneas 2"}) {
            EXPECT_TRUE(has(posted, line)) << line << "\n" << posted.out;
        }
        EXPECT_EQ(books(), "170520 1200000.0/0.0; 220505 0.0/1200000.0");
        // State C, year 2026, month 12, type CP and number 000001, read as one string from the
        // invoice itself.
        EXPECT_EQ(value("SELECT EST_CONTAB || ANOCNT || MESCNT || COMPROBANTEI || DOCUMENTOI "
                        "FROM FCT WHERE CNSFCT = 'FCT-FV-2002'"),
                  "C202612CP000001");
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    // Takes the posting out by hand so that the next one starts as if it were the first: lines,
    // header, balances, drawn numbers, the invoice's link to its voucher and the counter of CP.
    // With the link left in place, the two threads would test a repeat and not two first postings.
    for (const char* statement :
         {"DELETE FROM MCH", "DELETE FROM MCP", "DELETE FROM SAC", "DELETE FROM CBTN",
          "UPDATE FCT SET COMPROBANTEI = '', DOCUMENTOI = ''",
          "UPDATE CBT SET NUMERO = 0 WHERE COMPROBANTE = 'CP'"}) {
        ASSERT_TRUE(testkit::query(statement, c).empty()) << statement;
    }
    Outcome results[2];
    {
        // Two first postings of the same invoice at the same moment, in two processes. Both must
        // end well, one of them by finding the other's work.
        std::thread a([&] { results[0] = nomina("post invoice --factura FCT-FV-2002"); });
        std::thread b([&] { results[1] = nomina("post invoice --factura FCT-FV-2002"); });
        a.join();
        b.join();
    }
    EXPECT_EQ(results[0].status, 0) << results[0].out;
    EXPECT_EQ(results[1].status, 0) << results[1].out;
    // One voucher with two lines and a counter of 1: the second posting neither made a voucher nor
    // used up a number.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH"), "2");
    EXPECT_EQ(value("SELECT NUMERO FROM CBT WHERE COMPROBANTE = 'CP'"), "1");
    EXPECT_EQ(books(), "170520 1200000.0/0.0; 220505 0.0/1200000.0");
}

}  // namespace

namespace {

// With calendar C a month counts 30 days whatever its length, so twelve instalments give 12 x 30 =
// 360 days. February shows it best, dated the 28th and still counted as 30.
TEST_F(Accounting, TheDemoInsurancesTwelveMonths) {
    const Outcome o =
        nomina("deferred-days --inicio 2026-12-01 --fin 2027-11-30 --cuotas 12 --calendario C");
    ASSERT_EQ(o.status, 0) << o.out;
    for (const char* line :
         {"01.12.2026\t30\n", "30.01.2027\t30\n", "28.02.2027\t30\n", "30.11.2027\t30\n",
          "Meses 12, días 360, hasta 30.11.2027, cuotas 12"}) {
        EXPECT_TRUE(has(o, line)) << line << "\n" << o.out;
    }
}

}  // namespace

namespace {

// December's instalment of the demo's insurance: one voucher, posted again in place, the
// charge amortised by it once; two postings at once leave one voucher.
TEST_F(Accounting, TheDemoInsurancesDecemberInstalmentIsPostedOnce) {
    auto books = [&] {
        rt::Connection c;
        EXPECT_TRUE(c.open(db));
        return testkit::query_joined(
            "SELECT CUENTA, DEBITOS, CREDITOS FROM SAC WHERE ANO = '2026' AND MES = '12' AND "
            "CUENTA IN ('170520', '220505', '513030') ORDER BY CUENTA",
            "{} {}/{}", "; ", c);
    };
    // The invoice goes first because it puts the 1.200.000 on 170520 from which the instalment is
    // taken: 1.200.000 / 12 = 100.000 a month.
    ASSERT_EQ(nomina("post invoice --factura FCT-FV-2002 --modo N").status, 0);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome posted = nomina("post deferred-charge --cuota DIF-SEG-2026-01 --modo N");
        ASSERT_EQ(posted.status, 0) << posted.out;
        for (const char* line :
             {"Cuota DIF-SEG-2026-01 del diferido DIF-SEG-2026 contabilizada: DF 000001, período "
              "202612, amortizado del diferido $ 100.000",
              "Comprobante DF 000001 (clave 202612DIF-SEG-2026-01) 2026/12 31.12.2026",
              "513030\t\tDB\t$ 100.000", "170520\t\tCR\t$ 100.000",
              "Débitos $ 100.000, créditos $ 100.000, líneas 2"}) {
            EXPECT_TRUE(has(posted, line)) << line << "\n" << posted.out;
        }
        EXPECT_EQ(value("SELECT CCOSTO FROM MCH WHERE CUENTA = '513030'"), "100");
        // Still 100000 after the second run, so a repeated posting does not amortise the charge
        // twice.
        EXPECT_EQ(value("SELECT ACUM_DIFER FROM DFR WHERE CNSDFR = 'DIF-SEG-2026'"), "100000.0");
        // The prepaid account keeps its debit of 1200000 from the invoice and gains a credit of
        // 100000, which stands as a debit on the expense. The supplier is not touched by the
        // instalment.
        EXPECT_EQ(books(), "170520 1200000.0/100000.0; 220505 0.0/1200000.0; 513030 100000.0/0.0");
    }
    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    // Removes the instalment's voucher and leaves the invoice's, picking the lines by TABLA and
    // the header by type DF. The balances are emptied for all accounts, the invoice's included, so
    // the check after the race reads the expense account and not the whole set.
    for (const char* statement :
         {"DELETE FROM MCH WHERE TABLA = 'DFRP'", "DELETE FROM MCP WHERE COMPROBANTE = 'DF'",
          "DELETE FROM SAC", "DELETE FROM CBTN WHERE COMPROBANTE = 'DF'",
          "UPDATE DFRP SET EST_CONTAB = '', COMPROBANTE = '', DOCUMENTO = '', ACUM_DIFER = 0",
          "UPDATE DFR SET ACUM_DIFER = 0", "UPDATE CBT SET NUMERO = 0 WHERE COMPROBANTE = 'DF'"}) {
        ASSERT_TRUE(testkit::query(statement, c).empty()) << statement;
    }
    Outcome results[2];
    {
        // The threads use args by reference; it lives in this block and both are joined before the
        // block ends.
        const std::string args = "post deferred-charge --cuota DIF-SEG-2026-01";
        std::thread a([&] { results[0] = nomina(args); });
        std::thread b([&] { results[1] = nomina(args); });
        a.join();
        b.join();
    }
    EXPECT_EQ(results[0].status, 0) << results[0].out;
    EXPECT_EQ(results[1].status, 0) << results[1].out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCP WHERE COMPROBANTE = 'DF'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH WHERE TABLA = 'DFRP'"), "2");
    EXPECT_EQ(value("SELECT NUMERO FROM CBT WHERE COMPROBANTE = 'DF'"), "1");
    EXPECT_EQ(value("SELECT ACUM_DIFER FROM DFR WHERE CNSDFR = 'DIF-SEG-2026'"), "100000.0");
    // Summed over all periods, so the expense must have been charged with one instalment in total,
    // wherever it was written.
    EXPECT_EQ(value("SELECT SUM(DEBITOS) FROM SAC WHERE CUENTA = '513030'"), "100000.0");
}

}  // namespace

namespace {

// The month's deferred items of the demo balance, so the insurance invoice's items are
// written again, each its own line, under the invoice's earlier voucher; mode "N" finds no
// parameters for the session's payroll class and writes nothing.
TEST_F(Accounting, TheDemoInsurancesDeferredItemsOfDecember) {
    // The invoice must have its voucher already, since the deferred items are to be written again
    // under that voucher's number.
    ASSERT_EQ(nomina("post invoice --factura FCT-FV-2002 --modo N").status, 0);
    const std::string args = "post deferred-items --diferido DIF-SEG-2026 --factura FCT-FV-2002";
    // The month is in the arguments, so the helper adds no second year and month.
    const Outcome posted = nomina(args + " --modo M --ano 2026 --mes 12");
    ASSERT_EQ(posted.status, 0) << posted.out;
    for (const char* line :
         {"Diferidos de 2026/12 de la factura FV-2002 (FCT-FV-2002) contabilizados: CP 000001",
          "Comprobante CP 000001 (clave FCT-FV-2002) 2026/12 01.12.2026",
          "170520\t\tDB\t$ 1.200.000", "220505\t900000066\tCR\t$ 1.200.000"}) {
        EXPECT_TRUE(has(posted, line)) << line << "\n" << posted.out;
    }
    // No new number was drawn, and the debit stays at 1200000. Items added beside the earlier ones
    // would have made it 2400000.
    EXPECT_EQ(value("SELECT NUMERO FROM CBT WHERE COMPROBANTE = 'CP'"), "1");
    EXPECT_EQ(value("SELECT DEBITOS FROM SAC WHERE CUENTA = '170520' AND MES = '12'"), "1200000.0");
    const std::string before =
        value("SELECT COUNT(*) FROM MCH") + "/" + value("SELECT SUM(DEBITOS) FROM SAC");
    // The refusal comes with the earlier voucher in place, so the number of lines and the sum of
    // debits show that it was neither removed nor doubled.
    const Outcome refused = nomina(args + " --modo N --ano 2026 --mes 12");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(has(refused,
                    "No se encontraron los parámetros de contabilización de compromisos del "
                    "documento FV-2002"))
        << refused.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCH") + "/" + value("SELECT SUM(DEBITOS) FROM SAC"),
              before);
}

// nomina accounting post entries: the rows of a file of module entries posted into their
// documents' vouchers as one unit; a file that is not UTF-8, lacks a column or names a
// source row that does not exist is refused with nothing written, the row named.
TEST_F(Accounting, AFileOfModuleEntriesIsPostedAsOneUnit) {
    // The key of the stock movement that the entries name as their source row. The program's
    // database assigns it, so it is read back as the highest one after the insert.
    std::string movement;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        testkit::query(
            "INSERT INTO MVM (COMPANIA, TRANS, DOCTO, IDTERCERO, CCOSTO) VALUES ('PRINCIPAL', "
            "'SA', 'S-1', '900000066', '100')",
            c);
        movement = testkit::query_value("SELECT MAX(CNSMVM) FROM MVM", c);
    }
    // Binary mode writes the bytes as given, which matters for the case with the byte \xff. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is returned.
    auto file = [&](const std::string& name, const std::string& text) {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    const std::string header = "clase,comprobante,documento,fecha,cuenta,tipo,valor,maestro,fila\n";
    const std::string good =
        file("asientos.csv", header + "MVM,IN,000001,2026-12-15,513030,DB,100,," + movement +
                                 "\nMVM,IN,000001,2026-12-15,"
                                 "170520,CR,100,," +
                                 movement + "\n");
    const Outcome o = nomina("post entries --archivo " + good);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has(o, "Asientos contabilizados: 2")) << o.out;
    const std::string voucher =
        "SELECT COMPROBANTE || ' ' || DOCUMENTO || ' ' || ANO || MES || ' ' || "
        "CAST(TOTALDEBITO AS INTEGER) || '/' || CAST(TOTALCREDITO AS INTEGER) || ' ' || "
        "NROASIENTOS || ' ' || LOTE FROM MCP";
    // Two rows naming the same type and document became one voucher with two lines, 100 on each
    // side. The query has no filter and relies on this being the sole voucher in the database so
    // far.
    EXPECT_EQ(value(voucher), "IN 000001 202612 100/100 2 INVENTARIOS");
    // The file has no cost centre column; the 100 comes from the stock movement the row names.
    EXPECT_EQ(value("SELECT CCOSTO FROM MCH WHERE CUENTA = '513030'"), "100");
    // Holds the voucher's totals as well as the counts, because the refused rows aim at this same
    // voucher: an entry that slipped in would change its 100/100.
    const std::string before = value("SELECT COUNT(*) FROM MCH") + "/" +
                               value("SELECT SUM(DEBITOS) FROM SAC") + "/" + value(voucher);

    struct Bad {
        const char* what;
        std::string text;
        const char* said;
    };
    // Each text spoils one thing. In the last, the first entry is good and the second names the
    // row 999999, so the good one must not stay behind. The message says row 3 because the heading
    // counts as row 1.
    const Bad bad[] = {
        {"not UTF-8", header + "MVM,IN,000001,2026-12-15,513030,DB,5,,\xff\n", "no está en UTF-8"},
        {"a column missing", "clase,comprobante,documento,fecha,cuenta,tipo,valor,fila\n",
         "falta la columna maestro"},
        // Its amount read as every amount is: nothing that is no number of pesos goes in.
        {"an infinite amount",
         header + "MVM,IN,000001,2026-12-15,513030,DB,inf,," + movement + "\n",
         "valor: 'inf' no es un valor en pesos"},
        {"an amount beyond any peso",
         header + "MVM,IN,000001,2026-12-15,513030,DB,1e300,," + movement + "\n",
         "valor: '1e300' no es un valor en pesos"},
        {"an amount of too many digits",
         header + "MVM,IN,000001,2026-12-15,513030,DB,92233720368547758,," + movement + "\n",
         "valor: '92233720368547758' tiene demasiadas cifras"},
        {"fractions of a centavo",
         header + "MVM,IN,000001,2026-12-15,513030,DB,0.001,," + movement + "\n",
         "valor: '0.001' tiene fracciones de centavo"},
        {"a source row that does not exist",
         header + "MVM,IN,000001,2026-12-15,513030,DB,5,," + movement +
             "\nMVM,IN,000001,2026-12-15,170520,CR,5,,999999\n",
         "fila 3 de"},
    };
    for (const Bad& b : bad) {
        const Outcome refused = nomina("post entries --archivo " + file("malo.csv", b.text));
        EXPECT_NE(refused.status, 0) << b.what;
        EXPECT_TRUE(has(refused, b.said)) << b.what << ": " << refused.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCH") + "/" + value("SELECT SUM(DEBITOS) FROM SAC") +
                      "/" + value(voucher),
                  before)
            << b.what;
    }
    // An amount as the office writes it: grouped by points, with its dollar sign in quotes.
    const Outcome grouped =
        nomina("post entries --archivo " +
               file("agrupado.csv",
                    header + "MVM,IN,000002,2026-12-15,513030,DB,\"$ 1.423.500\",," + movement +
                        "\nMVM,IN,000002,2026-12-15,170520,CR,1.423.500,," + movement + "\n"));
    // Points are read as thousands, so 1.423.500 is 1423500, with or without the dollar sign. The
    // two spellings stand on opposite sides of one voucher and must give the same total.
    ASSERT_EQ(grouped.status, 0) << grouped.out;
    EXPECT_EQ(value("SELECT CAST(TOTALDEBITO AS INTEGER) || '/' || CAST(TOTALCREDITO AS INTEGER) "
                    "FROM MCP WHERE DOCUMENTO = '000002'"),
              "1423500/1423500");
    // A deferred charge's item, named by its instalment and number, into its own voucher.
    const Outcome deferred =
        nomina("post entries --archivo " +
               file("diferido.csv", header + "DFRI,DF,000009,2026-12-31,513030,DB,"
                                             "10,,DIF-SEG-2026-01/1\n"));
    // For a deferred charge the source is written as instalment, slash, item number:
    // DIF-SEG-2026-01/1 is item 1 of that instalment. The voucher's batch follows the class of the
    // entry, DIFERIDOS here and INVENTARIOS for the stock movement.
    ASSERT_EQ(deferred.status, 0) << deferred.out;
    EXPECT_EQ(value("SELECT LOTE || ' ' || NROASIENTOS FROM MCP WHERE COMPROBANTE = 'DF' AND "
                    "DOCUMENTO = '000009'"),
              "DIFERIDOS 1");
    // The two halves of the source are stored apart, the instalment in CNSTABLA and the item's
    // number in N_CUOTA.
    EXPECT_EQ(value("SELECT CNSTABLA || ' ' || N_CUOTA || ' ' || TABLA FROM MCH WHERE "
                    "COMPROBANTE = 'DF' AND DOCUMENTO = '000009'"),
              "DIF-SEG-2026-01 1 DFRI");
}

// nomina accounting invoice-entries: a purchase's entries made into one invoice numbered by
// its receipt, an item per imputation; a row whose receipt is missing leaves nothing.
TEST_F(Accounting, PurchaseEntriesBecomeAnInvoice) {
    // Builds the chain an entry refers to, an order, its item and its receipt, reading back each
    // assigned key because the next insert or the file needs it. The third party stands on the
    // order, the invoice number and reference on the receipt.
    std::string item, receipt;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db));
        testkit::query("INSERT INTO OCP (COMPANIA, IDTERCERO) VALUES ('PRINCIPAL', '900000066')",
                       c);
        const std::string order = testkit::query_value("SELECT MAX(CNSOCP) FROM OCP", c);
        testkit::query(
            "INSERT INTO OCPI (CNSOCP, ARTICULO, CCOSTO) VALUES (" + order + ", 'A1', '100')", c);
        item = testkit::query_value("SELECT MAX(CNSOCPI) FROM OCPI", c);
        testkit::query(
            "INSERT INTO RMR (COMPANIA, CNSOCP, N_FACTURA, REFERENCIA1) VALUES "
            "('PRINCIPAL', " +
                order + ", 'FV-3001', 'REC-1')",
            c);
        receipt = testkit::query_value("SELECT MAX(CNSRMR) FROM RMR", c);
    }
    const std::string path = dir.file("compra.csv");
    const std::string header =
        "clase,comprobante,documento,fecha,cuenta,tipo,valor,maestro,fila,crear\n";
    // An entry names its source as item, slash, receipt; item 5 received with receipt 3 would be
    // 5/3.
    const std::string key = item + "/" + receipt;
    std::ofstream(path, std::ios::binary)
        << header << "OCPI,,,2026-12-10,220505,CR,500000,," << key << ",1\n"
        << "OCPI,,,2026-12-10,143505,DB,500000,," << key << ",0\n";
    const Outcome o = nomina("invoice-entries --archivo " + path);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has(o, "Asientos llevados a facturas: 2")) << o.out;
    // The file gives neither invoice number nor supplier: FV-3001 and REC-1 come from the receipt
    // and 900000066 from the order. The two accounts, 220505 and 143505, give the two items.
    EXPECT_EQ(value("SELECT N_FACTURA || ' ' || IDTERCERO || ' ' || REFERENCIA1 || ' ' || "
                    "(SELECT COUNT(*) FROM FCTI WHERE FCTI.CNSFCT = FCT.CNSFCT) FROM FCT WHERE "
                    "N_FACTURA = 'FV-3001'"),
              "FV-3001 900000066 REC-1 2");
    const std::string invoices = value("SELECT COUNT(*) FROM FCT");
    // Opening the path again replaces the first file. The first row is good and asks for an
    // invoice, the second names a receipt that does not exist, so whatever the first row made has
    // to be undone.
    std::ofstream(path, std::ios::binary)
        << header << "OCPI,,,2026-12-10,220505,CR,10,," << key << ",1\n"
        << "OCPI,,,2026-12-10,143505,DB,10,," << item << "/999999,0\n";
    const Outcome refused = nomina("invoice-entries --archivo " + path);
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_TRUE(has(refused, "fila 3 de")) << refused.out;
    // The count is the one taken before the file, so no invoice is left from its good first row.
    EXPECT_EQ(value("SELECT COUNT(*) FROM FCT"), invoices);
}

}  // namespace

namespace {

// The insurer's invoice posted under the accounting policy, on the engine of the test
// database: each item's account is the one its imputation's policy gives (the demo's gives
// the prepaid insurance and the supplier's payable, the voucher of the items); a policy that
// names the expense moves the debit there in the item's cost centre, replacing the voucher
// under its number; a policy without an account stops the posting, which leaves the earlier
// voucher and the balances as they were.
struct PolicyPosting : ::testing::Test {
    // Runs on whichever engine the test database is made for, so db may be something other than a
    // plain file path. It therefore builds its own commands and does not share the Accounting
    // fixture.
    testkit::TempDir dir;
    std::string db, schema;
    void SetUp() override {
        db = testkit::made_test_database(dir.file("n.db"), schema, NOMINA_BIN, {"demo"},
                                         dir.file("trace.txt"));
        ASSERT_FALSE(db.empty()) << rt::driver_message();
    }
    // The schema is dropped when making the database gave one; with an empty schema nothing is
    // opened. The process connection is opened first because the drop is given no connection of
    // its own, and it is closed in either case.
    void TearDown() override {
        if (!schema.empty() && rt::process_connection().open(db))
            testkit::drop_test_database(schema);
        rt::process_connection().close();
    }
    // The trace file and database are given before the word accounting, and the database goes
    // through shell_word so that the shell passes it on as one argument. Everything else is fixed,
    // so what changes between calls is the data that the test edits.
    Outcome post() {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir.file("trace.txt") +
                                    " --db " + testkit::shell_word(db) +
                                    " accounting post invoice --factura FCT-FV-2002 --modo N "
                                    "--politica --ano 2026 --mes 12");
    }
    std::string query(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db)) << rt::driver_message();
        return testkit::query_joined(sql, "{}", "; ", c);
    }
    void change(const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db)) << rt::driver_message();
        testkit::query(sql, c);
    }
    // The voucher's lines: account, cost centre, third party, side, value, description.
    std::string voucher() {
        // Amounts are cast to whole numbers and then to text, so the result does not depend on how
        // an engine prints decimals. DB sorts before CR by the descending order. Empty columns
        // still leave their spaces: 170520 without cost centre or third party is followed by three
        // spaces before DB.
        return query(
            "SELECT CUENTA || ' ' || CCOSTO || ' ' || IDTERCERO || ' ' || TIPO || ' ' || "
            "CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || DETALLE FROM MCH WHERE "
            "MCPCNS = 'FCT-FV-2002' ORDER BY TIPO DESC, CUENTA");
    }
    std::string header() {
        return query(
            "SELECT COMPROBANTE || ' ' || DOCUMENTO || ' ' || CAST(CAST(TOTALDEBITO AS "
            "INTEGER) AS VARCHAR(20)) || ' ' || CAST(CAST(TOTALCREDITO AS INTEGER) AS "
            "VARCHAR(20)) || ' ' || CAST(NROASIENTOS AS VARCHAR(10)) FROM MCP WHERE "
            "MCPCNS = 'FCT-FV-2002'");
    }
    std::string books() {
        return query(
            "SELECT CUENTA || ' ' || CAST(CAST(DEBITOS AS INTEGER) AS VARCHAR(20)) || '/' "
            "|| CAST(CAST(CREDITOS AS INTEGER) AS VARCHAR(20)) FROM SAC WHERE ANO = "
            "'2026' AND MES = '12' AND CUENTA IN ('170520', '220505', '513030') ORDER BY "
            "CUENTA");
    }
    std::string traced() {
        std::ifstream in(dir.file("trace.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Three postings of one invoice in a row, each resting on the state the last one left: by the
// demo's policy, by a changed policy, and by a policy with its account removed.
TEST_F(PolicyPosting, EachItemOnTheAccountItsImputationsPolicyGives) {
    const Outcome o = post();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has(o, "Factura FV-2002 (FCT-FV-2002) contabilizada: CP 000001, período 202612"))
        << o.out;
    EXPECT_TRUE(has(o, "Débitos $ 1.200.000, créditos $ 1.200.000, líneas 2")) << o.out;
    EXPECT_EQ(voucher(),
              "170520   DB 1200000 Seguros pagados por anticipado; "
              "220505  900000066 CR 1200000 Proveedores nacionales");
    EXPECT_EQ(header(), "CP 000001 1200000 1200000 2");
    EXPECT_EQ(books(), "170520 1200000/0; 220505 0/1200000");
    EXPECT_EQ(query("SELECT EST_CONTAB || ANOCNT || MESCNT || COMPROBANTEI || DOCUMENTOI FROM FCT "
                    "WHERE CNSFCT = 'FCT-FV-2002'"),
              "C202612CP000001");

    // The office expenses the insurance instead: the policy names the expense, the item
    // carries its cost centre, which the expense's index asks for.
    change("UPDATE CUTP SET CUENTA = '513030' WHERE POLCONTABLE = 'DIFERIDOS'");
    // The cost centre goes on item 1, the debit that the changed policy now sends to the expense
    // 513030.
    change("UPDATE FCTI SET CCOSTO = '100' WHERE CNSFCT = 'FCT-FV-2002' AND N_CUOTA = 1");
    // The voucher is replaced and keeps the number CP 000001. The old amount has to come off the
    // prepaid account as the new one goes on the expense.
    const Outcome expensed = post();
    ASSERT_EQ(expensed.status, 0) << expensed.out;
    EXPECT_EQ(voucher(),
              "513030 100  DB 1200000 Seguros pagados por anticipado; "
              "220505  900000066 CR 1200000 Proveedores nacionales");
    EXPECT_EQ(header(), "CP 000001 1200000 1200000 2");
    // The row of 170520 remains at 0/0. Had the old voucher not been taken out of the balances, it
    // would still show 1200000 beside the expense.
    EXPECT_EQ(books(), "170520 0/0; 220505 0/1200000; 513030 1200000/0");

    // A policy without an account for the item: nothing changes.
    change("DELETE FROM CUTP WHERE POLCONTABLE = 'DIFERIDOS'");
    const Outcome refused = post();
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(has(refused, "CONTABILIZACION NO REALIZADA de la factura FCT-FV-2002"))
        << refused.out;
    // The refusal said once, in words: the trace's lines are not shown.
    EXPECT_TRUE(has(refused,
                    "La política de contabilización DIFERIDOS no da cuenta para la imputación "
                    "170520 de la factura FV-2002 del tercero 900000066: añada a la política la "
                    "cuenta de esa imputación."))
        << refused.out;
    EXPECT_FALSE(has(refused, "Traza")) << refused.out;
    EXPECT_FALSE(has(refused, "CUENTA DE CONTABILIZACION NO UBICADA")) << refused.out;
    // The procedure's own line, in capitals, is in the trace file while the checks above find it
    // absent from the screen.
    EXPECT_NE(traced().find("CUENTA DE CONTABILIZACION NO UBICADA PARA POLITICA DE "
                            "CONTABILIZACION DIFERIDOS DE IMPUTACION 170520, DE LA FACTURA "
                            "FV-2002, DEL TERCERO 900000066"),
              std::string::npos);
    // The voucher is still the one of the second posting, on 513030 with its cost centre. Posting
    // replaces the earlier lines, so this shows that a failure part of the way leaves them in
    // place, along with the header and the balances.
    EXPECT_EQ(voucher(),
              "513030 100  DB 1200000 Seguros pagados por anticipado; "
              "220505  900000066 CR 1200000 Proveedores nacionales");
    EXPECT_EQ(header(), "CP 000001 1200000 1200000 2");
    EXPECT_EQ(books(), "170520 0/0; 220505 0/1200000; 513030 1200000/0");
}

}  // namespace
