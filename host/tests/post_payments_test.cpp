// nomina post payments on the demo database, on the engine of the test database: the
// transfers that paid December's fortnights and Hugo Mejía's settlement posted in voucher
// EGR, a second run replacing the first, bad requests refused before anything is written,
// and postings at once: one month at a time, and two months never taking the same cheque
// number of one bank account.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_post_payments_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// Each test gets a database of its own, runs the nomina program on it as a separate command, and
// reads or changes the tables through short-lived connections. Nothing is carried from one test to
// the next.
class PostPayments : public ::testing::Test {
  protected:
    void SetUp() override {
        // The commands build on each other: a fortnight is computed before its payments are made,
        // and the first is closed before the second is computed. The last one grants ana the right
        // that post() depends on; luis is left without it for the refusal test.
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
             "close-payroll --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2", "settlement --date 2026-12-17",
             "treasury payments --ano 2026 --mes 12 --periodo 1",
             "treasury payments --ano 2026 --mes 12 --periodo 2",
             "--user ana rights --grant demla:WicContCHQ"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        // The settlement's number is known only once the database is made, so its payment cannot
        // be among the commands above. E008 is Hugo Mejía.
        const std::string settlement = value("SELECT MAX(CNS) FROM LQE WHERE EMPLEADO = 'E008'");
        ASSERT_EQ(nomina("treasury payments --liquidacion " + settlement).status, 0);
    }
    void TearDown() override {
        // With no schema the condition stops at its first half, and nothing is opened or dropped.
        // The close below runs either way.
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome post(const std::string& month = "12", const std::string& extra = {}) {
        // Only month 12 belongs to 2026; another month goes to 2027, so post("01") posts January
        // 2027, the month after the demo's December.
        const std::string year = month == "12" ? "2026" : "2027";
        return nomina("--user ana post payments --ano-contable " + year + " --mes-contable " +
                      month + " --comprobante EGR --cuenta-debito 250505 " + extra);
    }
    void write(const std::string& sql) {
        rt::Connection c;
        // A fatal assertion is possible here because the function returns nothing; value() and
        // joined() return text, so they record a failed open with EXPECT and go on.
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(sql, c);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    std::string joined(const std::string& sql, const char* format) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, format, "; ", c);
    }
    // Per payroll period: lines, debits on 250505 and credits on the bank's ledger account.
    std::string posting() {
        // Gives one group per period, such as "1 22 48388187 48388187": period 1, 22 lines,
        // debits, credits. The casts make the sums print as whole numbers. The accounting month is
        // not filtered, so the tests read this only while December alone is posted.
        return joined(
            "SELECT PERIODO_N, COUNT(*), CAST(SUM(CASE WHEN TIPO = 'DB' AND COD_CONTABLE = "
            "'250505' "
            "THEN VALOR ELSE 0 END) AS INTEGER), CAST(SUM(CASE WHEN TIPO = 'CR' AND COD_CONTABLE = "
            "'11100501' THEN VALOR ELSE 0 END) AS INTEGER) FROM MCN WHERE COMPROBANTE = 'EGR' AND "
            "DOCTO_REF = 'Cheques' GROUP BY PERIODO_N ORDER BY PERIODO_N",
            "{} {} {} {}");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(PostPayments, DecembersTransfersArePostedAndReplaced) {
    // Read from the transfers themselves before posting, so that the posted sums are compared with
    // their source and not only with fixed figures.
    const std::string paid = joined(
        "SELECT PERIODO, COUNT(*), CAST(SUM(VALOR) AS INTEGER) FROM CHQT GROUP BY PERIODO ORDER BY "
        "PERIODO",
        "{} {} {}");
    const Outcome first = post();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_post_payments_test(first.out, "Comprobante EGR: débitos")) << first.out;
    EXPECT_TRUE(has_post_payments_test(first.out, "cuadrado")) << first.out;
    // Every transfer of the fortnights, Hugo Mejía's settlement among the first's: a debit
    // and a credit of its value each, the employee as third party.
    EXPECT_EQ(paid, "1 11 48388187; 2 11 47216418");
    // Two lines per transfer: 11 × 2 = 22 in each period, 44 in all, which is the count the second
    // run must report as deleted and written.
    EXPECT_EQ(posting(), "1 22 48388187 48388187; 2 22 47216418 47216418");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'EGR' AND IDTERCERO <> "
                    "EMPLEADO"),
              "0");
    // The sum takes debits and credits together, so it is twice what was transferred to him: 2 ×
    // 19,612,056 = 39,224,112.
    EXPECT_EQ(value("SELECT CAST(SUM(VALOR) AS INTEGER) FROM MCN WHERE COMPROBANTE = 'EGR' AND "
                    "EMPLEADO = 'E008'"),
              "39224112");
    // A second run replaces the lines.
    const Outcome again = post();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_payments_test(again.out, "líneas borradas: 44; líneas escritas: 44"))
        << again.out;
    // Lines added instead of replaced would show here as 44 per period and doubled sums.
    EXPECT_EQ(posting(), "1 22 48388187 48388187; 2 22 47216418 47216418");
}

// After the month's payroll, settlement and adjustment postings, the transfers clear every
// employee's salaries payable: only Inés Vargas's adjustment, posted and not yet paid, stays.
TEST_F(PostPayments, TheTransfersClearTheSalariesPayableButTheUnpaidAdjustment) {
    // The settlement approved by the office, as the demo does.
    write("UPDATE LQE SET ESTADO = '2' WHERE EMPLEADO = 'E008'");
    // The rights are granted before the postings, which also run as ana. The first command that
    // fails ends the test, since the balances below need all of them.
    for (const char* args :
         {"--user ana rights --grant demla:WicContMLQ",
          "--user ana rights --grant demla:WicContLQE",
          "--user ana rights --grant demla:WicContAJE",
          "--user ana post --ano-contable 2026 --mes-contable 12",
          "--user ana post settlements --ano-contable 2026 --mes-contable 12",
          "--user ana post adjustments --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 "
          "--periodo 1 --ano-contable 2026 --mes-contable 12"}) {
        const Outcome o = nomina(args);
        ASSERT_EQ(o.status, 0) << args << "\n" << o.out;
    }
    // Credits less debits on 250505 for each employee. HAVING drops the balances of zero, so
    // whoever has been paid in full disappears and the result names only those still owed.
    const std::string payable =
        "SELECT EMPLEADO, CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE -VALOR END) AS "
        "INTEGER) FROM MCN WHERE COD_CONTABLE = '250505' AND ANO = '2026' AND MES = '12' GROUP "
        "BY EMPLEADO HAVING SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE -VALOR END) <> 0 ORDER BY "
        "EMPLEADO";
    // Before the payments her net pays are owed, 1,240,921 and 2,410,596, with the 10,000.
    EXPECT_EQ(value("SELECT CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE -VALOR END) AS "
                    "INTEGER) FROM MCN WHERE COD_CONTABLE = '250505' AND EMPLEADO = 'E009'"),
              "3661517");
    const Outcome o = post();
    ASSERT_EQ(o.status, 0) << o.out;
    // The transfers debit her two net pays, 1,240,921 + 2,410,596 = 3,651,517, against the
    // 3,661,517 owed, which leaves the adjustment's 10,000.
    EXPECT_EQ(joined(payable, "{} {}"), "E009 10000");
}

TEST_F(PostPayments, BadRequestsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* args;
        // In these cases 2 answers options or data that do not hold, and 1 a user who lacks the
        // right.
        int status;
        const char* said;
    };
    // Each request differs from the one post() sends in a single point, so the refusal can be
    // traced to it. In the last, ana's right to post payments is not enough: posting transfers
    // only asks for another right.
    const std::vector<Case> cases = {
        {"--user ana post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR", 2,
         "falta la cuenta de las líneas débito"},
        {"--user ana post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR "
         "--cuenta-debito 999999",
         2, "la cuenta 999999 no existe en el plan de cuentas"},
        {"--user ana post payments --ano-contable 2026 --mes-contable 12 --comprobante ZZZ "
         "--cuenta-debito 250505",
         2, "el comprobante ZZZ no existe"},
        {"--user ana post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR "
         "--comprobante-transferencias ZZZ --cuenta-debito 250505",
         2, "el comprobante ZZZ no existe"},
        {"--user ana post payments --ano-contable 2026 --mes-contable 13 --comprobante EGR "
         "--cuenta-debito 250505",
         2, "--mes-contable debe ser un mes de 1 a 12"},
        {"--user ana post payments --ano-contable 2030 --mes-contable 12 --comprobante EGR "
         "--cuenta-debito 250505",
         2, "no está en el calendario contable"},
        {"--user luis post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR "
         "--cuenta-debito 250505",
         1, "no tiene derecho a demla:WicContCHQ"},
        {"--user ana post payments --ano-contable 2026 --mes-contable 12 --comprobante EGR "
         "--cuenta-debito 250505 --solo-transferencias",
         1, "no tiene derecho a demla:WicContCHQ_ANT"},
    };
    for (const Case& c : cases) {
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_post_payments_test(o.out, c.said)) << c.args << "\n" << o.out;
    }
    // Checked once after the loop: a line left by any of the requests would be counted.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'EGR'"), "0");
}

TEST_F(PostPayments, PostingsAtOnceNeverDoubleALineNorShareAChequeNumber) {
    // Two postings of the same month: one waits out the other or is refused naming it.
    {
        // Each thread writes its own element, and both are joined before the outcomes are read, so
        // no lock is needed.
        std::vector<Outcome> outcomes(2);
        std::thread a([&] { outcomes[0] = post(); });
        std::thread b([&] { outcomes[1] = post(); });
        a.join();
        b.join();
        int done = 0;
        for (const Outcome& o : outcomes) {
            // 0 is a completed posting, 4 one refused because the other was running.
            EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
            if (o.status == 0) ++done;
            if (o.status == 4) {
                EXPECT_TRUE(has_post_payments_test(o.out, "; espere a que termine")) << o.out;
            }
        }
        // Which of the two wins is open, but they must not both be refused.
        EXPECT_GE(done, 1);
        // The figures are the same whether one posting ran or both in turn, since a later one
        // replaces the earlier lines.
        EXPECT_EQ(posting(), "1 22 48388187 48388187; 2 22 47216418 47216418");
    }
    // A January fortnight paid from the same bank account, and the bank movement in mode
    // "C": the two months side by side, each header with a number of its own.
    write(
        "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, F_INI, F_FIN) VALUES ('01', "
        "'01', '2027', '01', '1', '20270101', '20270115')");
    // January's transfers are copied from December's second fortnight with their bank accounts, so
    // both months draw on the same cheque numbers.
    write(
        "INSERT INTO CHQT (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, BANCO_G, "
        "SUCURSAL_G, CTA_BCO_G, VALOR, ESTADO) SELECT TIPO_NOM, CLASE_NOM, '2027', '01', "
        "'1', EMPLEADO, BANCO_G, SUCURSAL_G, CTA_BCO_G, VALOR, ESTADO FROM CHQT WHERE "
        "PERIODO = '2'");
    write("INSERT INTO IPF (COMPANIA, IMPUTACION) VALUES ('PRINCIPAL', '250505')");
    for (const char* p :
         {"Tosk:NativaMCH|1", "Ruxo:TpNativa|C", "Chqt:FormaPago|TRF", "ChqT:Imputacion|250505"}) {
        // Key and value are split at the bar because the keys themselves contain a colon.
        const std::string kv = p;
        const std::string key = kv.substr(0, kv.find('|')), val = kv.substr(kv.find('|') + 1);
        // Deleting first leaves one row for the key, whether or not the demo had already set it.
        write("DELETE FROM VSV WHERE IDVARIABLE = '" + key + "'");
        write(
            "INSERT INTO VSV (IDVARIABLE, RELACION, ARGUMENTO, DESCRIPCION, TP_VARIABLE, DATO, "
            "DATO_DF, PROCESO) VALUES ('" +
            key + "', 'No', 'No', '', 'Alfanumerica', '" + val + "', '', '')");
    }
    // Must be read before the threads start, as the postings move this counter on.
    const std::string before = value("SELECT CONSECUTIVO FROM BCT WHERE CTA_BCO = '0700123456'");
    Outcome december, january;
    std::thread a([&] { december = post("12"); });
    std::thread b([&] { january = post("01"); });
    a.join();
    b.join();
    // Unlike two postings of one month, different months do not shut each other out: both must end
    // with 0.
    ASSERT_EQ(december.status, 0) << december.out;
    ASSERT_EQ(january.status, 0) << january.out;
    // One header per posting and not per transfer: December's 22 transfers and January's 11 give
    // two rows.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MBC"), "2") << december.out << january.out;
    EXPECT_EQ(value("SELECT COUNT(DISTINCT N_CHEQUE) FROM MBC"), "2");
    // The counter holds the next free number. From 100, the headers take 100 and 101 and the
    // counter ends at 102; a lost update would leave it at 101.
    const long first = std::stol(before);
    EXPECT_EQ(value("SELECT CONSECUTIVO FROM BCT WHERE CTA_BCO = '0700123456'"),
              std::to_string(first + 2));
    // Pads to the eight digits of the stored number, 123 becoming "00000123". The number must not
    // exceed eight digits, or the unsigned subtraction wraps and the string cannot be built.
    auto eight = [](long n) {
        const std::string d = std::to_string(n);
        return std::string(8 - d.size(), '0') + d;
    };
    // With equal widths the text order is the numeric order. Which month got the lower number is
    // left open.
    EXPECT_EQ(joined("SELECT N_CHEQUE FROM MBC ORDER BY N_CHEQUE", "{}"),
              eight(first) + "; " + eight(first + 1));
}

}  // namespace
