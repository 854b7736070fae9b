// nomina post on the demo database, on the engine of the test database (SQLite, or the
// server NOMINA_TEST_PG names): December's two fortnights posted in voucher NOM and
// balanced, a second posting replacing the first, bad requests refused before anything is
// written, and the posting and a payroll run of its period keeping each other out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "data/tables/wdum.h"
#include "host/commands/post/post_parts.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_post_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

class Post : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company and what every test starts from, copied from one made once.
        db_ = testkit::made_test_database(dir_.file("n.db"), schema_, NOMINA_BIN,
                                          {"demo", "payroll --ano 2026 --mes 12 --periodo 1",
                                           "close-payroll --ano 2026 --mes 12 --periodo 1",
                                           "payroll --ano 2026 --mes 12 --periodo 2",
                                           "--user ana rights --grant demla:WicContMLQ"},
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome post(const std::string& extra = {}) {
        return nomina("--user ana post --ano-contable 2026 --mes-contable 12 " + extra);
    }
    std::string value(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // Lines, debits and credits of a fortnight's posting in 2026/12.
    std::string posting(const char* period) {
        return value(std::string("SELECT COUNT(*) || ' ' || CAST(SUM(CASE WHEN TIPO = 'DB' THEN "
                                 "VALOR ELSE 0 END) AS INTEGER) || ' ' || CAST(SUM(CASE WHEN "
                                 "TIPO = 'CR' THEN VALOR ELSE 0 END) AS INTEGER) FROM MCN WHERE "
                                 "ANO = '2026' AND MES = '12' AND COMPROBANTE = 'NOM' AND "
                                 "DOCTO_REF = '0101' AND PERIODO_N = '") +
                     period + "'");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(Post, DecemberIsPostedBalancedAndASecondPostingReplacesIt) {
    const Outcome first = post();
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(has_post_test(
        first.out,
        "diciembre de 2026, 1.ª quincena: OK Procesado, líneas anteriores borradas 0, líneas "
        "escritas 182"))
        << first.out;
    EXPECT_TRUE(has_post_test(first.out, "Comprobante NOM: débitos ")) << first.out;
    EXPECT_TRUE(has_post_test(first.out, ", cuadrado")) << first.out;
    EXPECT_FALSE(has_post_test(first.out, "descuadrado")) << first.out;
    EXPECT_EQ(posting("1"), "182 39510589 39510589");
    EXPECT_EQ(posting("2"), "234 60708444 60708444");
    // Ana Gómez's first fortnight: her expense in cost centre 100, her entities' NITs.
    EXPECT_EQ(value("SELECT COD_CONTABLE || ' ' || CAST(VALOR AS INTEGER) || ' ' || NIT FROM MCN "
                    "WHERE EMPLEADO = 'E001' AND PERIODO_N = '1' AND CONCEPTO = '0001' AND "
                    "TIPO = 'DB'"),
              "510506 875453 1010000001");
    EXPECT_EQ(value("SELECT COD_CONTABLE || ' ' || NIT FROM MCN WHERE EMPLEADO = 'E001' AND "
                    "PERIODO_N = '1' AND CONCEPTO = '0600' AND TIPO = 'CR'"),
              "238030 800144331");
    EXPECT_EQ(value("SELECT DIA || ' ' || F_TRANS FROM MCN WHERE PERIODO_N = '2' AND "
                    "CONCEPTO = '0001' AND EMPLEADO = 'E001' AND TIPO = 'DB'"),
              "31 20261231");
    // Bernardo Ruiz works in sales: his salary posts to 5205, his overtime worked for the
    // administration to 5105.
    EXPECT_EQ(value("SELECT COD_CONTABLE FROM MCN WHERE EMPLEADO = 'E002' AND PERIODO_N = '1' "
                    "AND CONCEPTO = '0001' AND TIPO = 'DB'"),
              "520506");
    EXPECT_EQ(value("SELECT COD_CONTABLE FROM MCN WHERE EMPLEADO = 'E002' AND PERIODO_N = '1' "
                    "AND CONCEPTO = '0030' AND TIPO = 'DB'"),
              "510515");

    // Every earning and deduction of his first fortnight is posted, so the salaries payable
    // net his net pay; his Sundays on commissions post with the commissions, in each fortnight.
    EXPECT_EQ(value("SELECT CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE -VALOR END) AS "
                    "INTEGER) FROM MCN WHERE EMPLEADO = 'E002' AND PERIODO_N = '1' AND "
                    "COD_CONTABLE = '250505'"),
              "2428506");
    // Inés Vargas's incapacity posts with her other earnings (cost centre 200), so her
    // salaries payable net her net pay too.
    EXPECT_EQ(value("SELECT COD_CONTABLE || ' ' || CAST(VALOR AS INTEGER) || ' ' || NIT FROM MCN "
                    "WHERE EMPLEADO = 'E009' AND PERIODO_N = '1' AND CONCEPTO = '0035' AND "
                    "TIPO = 'DB'"),
              "520524 175091 1010000009");
    EXPECT_EQ(value("SELECT CAST(SUM(CASE WHEN TIPO = 'CR' THEN VALOR ELSE -VALOR END) AS "
                    "INTEGER) FROM MCN WHERE EMPLEADO = 'E009' AND PERIODO_N = '1' AND "
                    "COD_CONTABLE = '250505'"),
              "1240921");
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        EXPECT_EQ(testkit::query_joined("SELECT PERIODO_N, TIPO, COD_CONTABLE, CAST(VALOR AS "
                                        "INTEGER) FROM MCN WHERE EMPLEADO = 'E002' AND CONCEPTO "
                                        "= '0103' ORDER BY PERIODO_N, TIPO",
                                        "{} {} {} {}", "|", c),
                  "1 CR 250505 84000|1 DB 520518 84000|2 CR 250505 98000|2 DB 520518 98000");
    }

    const Outcome again = post();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_test(again.out, "borradas 182, líneas escritas 182")) << again.out;
    EXPECT_TRUE(has_post_test(again.out, "borradas 234, líneas escritas 234")) << again.out;
    EXPECT_EQ(posting("1"), "182 39510589 39510589");
    EXPECT_EQ(posting("2"), "234 60708444 60708444");

    // Another accounting month of the same payroll periods is a second set; replacing it
    // leaves December's.
    ASSERT_EQ(nomina("--user ana post --ano-contable 2027 --mes-contable 01 --ano 2026 --mes 12 "
                     "--periodo 1")
                  .status,
              0);
    ASSERT_EQ(nomina("--user ana post --ano-contable 2027 --mes-contable 01 --ano 2026 --mes 12 "
                     "--periodo 1")
                  .status,
              0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN WHERE ANO = '2027' AND MES = '01'"), "182");
    EXPECT_EQ(posting("1"), "182 39510589 39510589");
}

// The summary's totals per voucher and per account group their codes under the text
// collation: a code written in another case is the same code, the codes come in the Spanish
// order (Ñ after N, whatever their bytes), and an account's name is the greatest under the
// collation.
TEST_F(Post, TheSummaryGroupsAndOrdersCodesUnderTheCollation) {
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    struct Line {
        const char* voucher;
        const char* account;
        const char* name;
        const char* side;
        double value;
    };
    const Line lines[] = {
        {"NOM", "250505", "alfa", "DB", 100.25}, {"nom", "250505", "Zeta", "CR", 40},
        {"NZ", "Ñ100", "uno", "DB", 7},          {"nOM", "250505", "beta", "CR", 60.25},
        {"ÑA", "n200", "dos", "CR", 7},          {"Nom", "N200", "tres", "DB", 0.5},
    };
    for (const Line& l : lines) {
        ASSERT_TRUE(rt::process_connection().exec(
            std::string("INSERT INTO MCN (COMPANIA, COMPROBANTE, COD_CONTABLE, DESCRIPCION, "
                        "TIPO, VALOR, ANO, MES) VALUES ('X', '") +
            l.voucher + "', '" + l.account + "', '" + l.name + "', '" + l.side + "', " +
            std::to_string(l.value) + ", '2099', '01')"))
            << rt::driver_message();
    }
    rt::OpenedHere wdum(WDUM);
    std::ostringstream out;
    nlohmann::ordered_json vouchers, doc;
    bool balanced = true;
    ASSERT_TRUE(host::post_print_vouchers("MCN.ANO = '2099'", "", out, vouchers, balanced));
    ASSERT_TRUE(host::post_print_accounts("MCN.ANO = '2099'", out, doc));
    const auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return s;
    };
    ASSERT_EQ(vouchers.size(), 3u) << vouchers.dump();
    EXPECT_EQ(upper(vouchers[0]["comprobante"]), "NOM");
    EXPECT_EQ(vouchers[0]["debitos"], 100.75);
    EXPECT_EQ(vouchers[0]["creditos"], 100.25);
    EXPECT_EQ(vouchers[1]["comprobante"], "NZ");
    EXPECT_EQ(vouchers[2]["comprobante"], "ÑA");
    EXPECT_EQ(vouchers[2]["creditos"], 7);
    EXPECT_FALSE(balanced);
    const nlohmann::ordered_json& accounts = doc["cuentas"];
    ASSERT_EQ(accounts.size(), 3u) << accounts.dump();
    EXPECT_EQ(accounts[0]["cuenta"], "250505");
    EXPECT_EQ(accounts[0]["nombre"], "Zeta");
    EXPECT_EQ(accounts[0]["debitos"], 100.25);
    EXPECT_EQ(accounts[0]["creditos"], 100.25);
    EXPECT_EQ(upper(accounts[1]["cuenta"]), "N200");
    EXPECT_EQ(accounts[1]["nombre"], "tres");
    EXPECT_EQ(accounts[1]["debitos"], 0.5);
    EXPECT_EQ(accounts[1]["creditos"], 7);
    EXPECT_EQ(accounts[2]["cuenta"], "Ñ100");
}

// The summary's lists read in one pass over the month's lines are the lists each statement
// gives, to the last bit of every figure: codes and names that differ only in case (apart in
// the bytes' order, and with the greatest name in another spelling than the first), a name
// greater in bytes but not under the collation, lines of neither side, lines of the month no
// where selects, a where with LIKE, and sums that come out otherwise when added up in any
// order but the lines'. Read with another month's lines among them, then with many more of
// those after them (read by the month's index then, not from its first line on).
TEST_F(Post, TheSummaryReadInOnePassGivesEachStatementsLists) {
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    struct Line {
        const char* voucher;
        const char* account;
        const char* name;
        const char* side;
        double value;
        const char* period;
        const char* ref;
    };
    const Line lines[] = {
        {"ABC", "A1", "uno", "DB", 1e16, "1", "R"},   {"ABC", "B1", "b", "DB", 1, "1", "R"},
        {"ABD", "A1", "Uno", "CR", 0.1, "1", "R"},    {"ABC", "B1", "A", "DB", 1, "1", "R"},
        {"abc", "a1", "Ünico", "DB", 0.2, "1", "R"},  {"ABC", "A1", "UNO", "DB", -1e16, "1", "R"},
        {"Abc", "A1", "uno", "CR", 0.3, "2", "NV-1"}, {"ABC", "B1", "zeta", "XX", 5, "2", "R"},
        {"ÑA", "Ñ1", "ñ", "CR", 0.7, "2", "nv-2"},    {"NA", "N1", "n", "DB", 0.7, "3", "R"},
        {"abc", "a1", "UNICO", "CR", 0.2, "1", "R"},  {"ABD", "a1", "vez", "DB", 0.3, "2", "R"},
    };
    const auto add = [](const Line& l, const char* month) {
        ASSERT_TRUE(rt::process_connection().exec(
            std::string("INSERT INTO MCN (COMPANIA, COMPROBANTE, COD_CONTABLE, DESCRIPCION, "
                        "TIPO, VALOR, ANO, MES, PERIODO_N, DOCTO_REF) VALUES ('X', '") +
            l.voucher + "', '" + l.account + "', '" + l.name + "', '" + l.side + "', " +
            rt::num_text(l.value) + ", '2099', '" + month + "', '" + l.period + "', '" + l.ref +
            "')"))
            << rt::driver_message();
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        add(lines[i], "01");
        if (i % 4 == 1) add(lines[i], "02");
    }
    rt::OpenedHere wdum(WDUM);
    const std::string month = "MCN.ANO = '2099' AND MCN.MES = '01'";
    const std::vector<std::string> vouchers = {month + " AND MCN.PERIODO_N = '1'",
                                               month + " AND MCN.PERIODO_N = '2'", month,
                                               month + " AND MCN.PERIODO_N = '4'"};
    const std::vector<std::string> accounts = {month, month + " AND MCN.DOCTO_REF LIKE 'NV-%'",
                                               month + " AND MCN.DOCTO_REF NOT LIKE 'NV-%'"};
    const auto same = [](const host::PostSummaryList& got, const host::PostSummaryList& want,
                         const std::string& where) {
        ASSERT_EQ(got.size(), want.size()) << where;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, want[i].key) << where << " " << i;
            EXPECT_EQ(got[i].name, want[i].name) << where << " " << i;
            EXPECT_EQ(got[i].debits, want[i].debits) << where << " " << got[i].key;
            EXPECT_EQ(got[i].credits, want[i].credits) << where << " " << got[i].key;
        }
    };
    const auto all_same = [&] {
        for (const std::string& a : accounts) {
            host::PostMonthSummary once, each;
            ASSERT_TRUE(once.read(month, vouchers, a)) << rt::driver_message();
            ASSERT_TRUE(each.read_each(vouchers, a)) << rt::driver_message();
            for (std::size_t i = 0; i < vouchers.size(); ++i)
                same(once.vouchers(i), each.vouchers(i), vouchers[i]);
            same(once.accounts(), each.accounts(), a);
        }
    };
    all_same();
    for (int i = 0; i < 3; ++i)
        for (const Line& l : lines) add(l, "02");
    all_same();
    // The cases are there: on SQLite the first period's ABC lines add up to 0 only in their
    // order (a server adds up in its own).
    if (rt::process_connection().postgres()) return;
    host::PostMonthSummary once;
    ASSERT_TRUE(once.read(month, vouchers, month)) << rt::driver_message();
    ASSERT_FALSE(once.vouchers(0).empty());
    EXPECT_EQ(once.vouchers(0)[0].debits, 0.2);
    EXPECT_TRUE(once.vouchers(3).empty());
}

TEST_F(Post, BadRequestsAreRefusedAndWriteNothing) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--user ana post --ano-contable 2026 --mes-contable 13", 2, "--mes-contable"},
        {"--user ana post --ano-contable 26 --mes-contable 12", 2, "--anio-contable"},
        {"--user ana post --ano-contable 2026 --mes-contable 12 --manejo-comprobante 1", 2,
         "necesita --comprobante"},
        {"--user ana post --ano-contable 2026 --mes-contable 12 --manejo-comprobante 2 "
         "--comprobante XX",
         2, "el comprobante XX no existe"},
        {"--user eva post --ano-contable 2026 --mes-contable 12", 1,
         "no tiene derecho a demla:WicContMLQ (rol contabilidad)"},
        {"--user ana post --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 --periodo 7", 2,
         "no está en el calendario"},
    };
    for (const Case& c : cases) {
        const Outcome o = nomina(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_post_test(o.out, c.says)) << c.args << "\n" << o.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");

    // An accounting month without calendar: the periods are not posted, and the run says so.
    const Outcome o = nomina(
        "--user ana post --ano-contable 2024 --mes-contable 12 --ano 2026 "
        "--mes 12 --periodo 1");
    EXPECT_NE(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_test(o.out, "No Procesado")) << o.out;
    EXPECT_TRUE(has_post_test(o.out, "CALENDARIO contable NO UBICADO PRINCIPAL REVISE")) << o.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");
}

TEST_F(Post, APayrollRunHoldingAPeriodKeepsThePostingOut) {
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock run;
        ASSERT_EQ(run.take(c, "O_lqd", "01/01 2026-12-2", "ana", "EMP.CCOSTO = '100'"),
                  data::RunLock::Outcome::Taken)
            << run.why();
        const Outcome o = post();
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_post_test(o.out, " en la liquidación de nómina desde las ")) << o.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");
    }
    EXPECT_EQ(post().status, 0);
}

TEST_F(Post, TwoPostingsOfTheMonthAtOnce) {
    // Both start together: either one waits out the other's lock and is refused (4), or they
    // run one after the other; never both at once, and the posting ends whole.
    std::vector<Outcome> outcomes(2);
    std::thread a([&] { outcomes[0] = post(); });
    std::thread b([&] { outcomes[1] = post(); });
    a.join();
    b.join();
    int done = 0;
    for (const Outcome& o : outcomes) {
        EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
        if (o.status == 0) ++done;
        if (o.status == 4) {
            EXPECT_TRUE(has_post_test(o.out, "; espere a que termine")) << o.out;
        }
    }
    EXPECT_GE(done, 1);
    EXPECT_EQ(posting("1"), "182 39510589 39510589");
    EXPECT_EQ(posting("2"), "234 60708444 60708444");
}

// With --interactive the window posts: every period of the month by "Registro Global", or the
// one period through the period dialog; the earlier posting's question goes to the terminal.
TEST_F(Post, TheWindowPostsAndAsksOnTheTerminal) {
    ASSERT_EQ(post().status, 0);
    const std::string before = value("SELECT COUNT(*) || ' ' || SUM(CNSMCN) FROM MCN");
    auto interactive = [&](const std::string& extra, const std::string& answers) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                        " --db " + testkit::shell_word(db_) +
                                        " --interactive --user ana post --ano-contable 2026 "
                                        "--mes-contable 12 " +
                                        extra,
                                    answers);
    };
    // No to both fortnights: each keeps its lines and reads "No Procesado".
    const Outcome no = interactive("", "n\nn\n");
    EXPECT_TRUE(has_post_test(no.out, "Borra Contabilización - Continua?")) << no.out;
    EXPECT_TRUE(has_post_test(no.out, "diciembre de 2026, 1.ª quincena: No Procesado")) << no.out;
    EXPECT_TRUE(has_post_test(no.out, "diciembre de 2026, 2.ª quincena: No Procesado")) << no.out;
    EXPECT_FALSE(has_post_test(no.out, "Ventana sin respuesta")) << no.out;
    EXPECT_EQ(value("SELECT COUNT(*) || ' ' || SUM(CNSMCN) FROM MCN"), before);
    // Yes: both replaced.
    const Outcome yes = interactive("", "a\na\n");
    EXPECT_EQ(yes.status, 0) << yes.out;
    EXPECT_TRUE(has_post_test(yes.out, "borradas 182, líneas escritas 182")) << yes.out;
    EXPECT_TRUE(has_post_test(yes.out, "borradas 234, líneas escritas 234")) << yes.out;
    // The one period goes through the period dialog, which needs its own right.
    const Outcome refused = interactive("--ano 2026 --mes 12 --periodo 2", "a\n");
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_TRUE(has_post_test(refused.out, "Tosk:FrmQCN")) << refused.out;
    ASSERT_EQ(nomina("--user ana rights --grant Tosk:FrmQCN").status, 0);
    const Outcome one = interactive("--ano 2026 --mes 12 --periodo 2", "a\n");
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_TRUE(has_post_test(
        one.out,
        "diciembre de 2026, 2.ª quincena: OK Procesado, líneas anteriores borradas 234, líneas "
        "escritas 234"))
        << one.out;
    EXPECT_FALSE(has_post_test(one.out, "diciembre de 2026, 1.ª quincena:")) << one.out;
    EXPECT_EQ(posting("1"), "182 39510589 39510589");
    EXPECT_EQ(posting("2"), "234 60708444 60708444");
}

TEST_F(Post, TwoPostingsAtOncePayABalanceOnce) {
    // Ana Gómez's transport aid is paid from her balance of it (in value): 100,000 from the
    // accrual, the rest under the aid itself. Whichever posting runs last, the accrual is
    // paid once in each fortnight's posting and the voucher stays as it was.
    ASSERT_EQ(nomina("param Tosk:MLQDistrbCPT --valor S").status, 0);
    ASSERT_EQ(nomina("param Tosk:MnjSalDiasDis --valor N").status, 0);
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        testkit::query(
            "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, TP_VARIABLE, "
            "DATO) VALUES ('0020', 'NO', 'NO', 'Cont:CptoAjuste', 'Alfanumerica', "
            "'0020')",
            c);
        testkit::query(
            "INSERT INTO ECSE (EMPLEADO, ANO, MES, PRD, CONCEPTO, PRDAPRACT, "
            "VLRAPRACT, PRDPAGACU, VLRPAGACU, ESTADO, CCOSTO, TIPO_NOM, CLASE_NOM, "
            "ANO_PAG, MES_PAG, PRD_PAG, PRDPAG, VLRPAG) VALUES ('E001', '2026', '06', "
            "'1', '0020', 30, 100000, 0, 0, '', '100', '01', '01', '', '', '', 0, 0)",
            c);
    }
    std::vector<Outcome> outcomes(2);
    std::thread a([&] { outcomes[0] = post("--ano 2026 --mes 12 --periodo 1"); });
    std::thread b([&] { outcomes[1] = post("--ano 2026 --mes 12 --periodo 1"); });
    a.join();
    b.join();
    int done = 0;
    for (const Outcome& o : outcomes) {
        EXPECT_TRUE(o.status == 0 || o.status == 4) << o.out;
        if (o.status == 0) ++done;
    }
    EXPECT_GE(done, 1);
    // Her aid is two pairs of lines now, the same sums.
    EXPECT_EQ(posting("1"), "184 39510589 39510589");
    EXPECT_EQ(value("SELECT CAST(VLRPAG AS INTEGER) || ' ' || PRD_PAG FROM ECSE"), "100000 1");
    EXPECT_EQ(value("SELECT CAST(SUM(VALOR) AS INTEGER) || ' ' || COUNT(*) FROM MCN WHERE "
                    "EMPLEADO = 'E001' AND PERIODO_N = '1' AND CONCEPTO = '0020' AND TIPO = 'DB'"),
              "124548 2");
}

TEST_F(Post, TheDemosNoveltiesRunBothFortnightsAndWriteNoLine) {
    ASSERT_EQ(nomina("--user ana rights --grant demla:WicContNVN").status, 0);
    const Outcome o =
        nomina("--user ana post novelties --ano-contable 2026 --mes-contable 12 --json");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_test(
        o.out,
        "diciembre de 2026, 1.ª quincena: OK Procesado, líneas anteriores borradas 0, líneas "
        "escritas 0"))
        << o.out;
    EXPECT_TRUE(has_post_test(o.out, "diciembre de 2026, 2.ª quincena: OK Procesado")) << o.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MCN"), "0");
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--user ana post novelties --ano-contable 2026", 2, "--mes-contable"},
        {"--user ana post novelties --ano-contable 2026 --mes-contable 12 --ano-posteo 2031 "
         "--mes-posteo 01",
         2, "el periodo a contabilizar 2031/01 no está en el calendario contable"},
        {"--user ana post novelties --ano-contable 2026 --mes-contable 12 --ano-posteo 2026", 2,
         "van juntos"},
        {"--user eva post novelties --ano-contable 2026 --mes-contable 12", 1,
         "nomina rights --rol contabilidad"},
    };
    for (const Case& c : cases) {
        const Outcome bad = nomina(c.args);
        EXPECT_EQ(bad.status, c.status) << c.args << "\n" << bad.out;
        EXPECT_TRUE(has_post_test(bad.out, c.says)) << c.args << "\n" << bad.out;
    }
}

}  // namespace
