// The account balances and the voucher header kept in step with the voucher lines.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/params.h"
#include "common/posting.h"
#include "data/tables/vct.h"
#include "posting_kit.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"

namespace {

// Each test fills MCH's buffer with a voucher line, posts it, then reads SAC and MCP back through
// SQL, so the checks see the stored rows and not the table buffers. The account in the line must
// be one that SetUp registered, and header() has to run first where the voucher's totals are
// checked.
class BalancesTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        company_index("Ccosto");
        company_index("Tercero");
        account("11100501", {"11100501", "1110"});
        // The last list names the indices an account keeps. Every line built here carries a cost
        // centre, a third party and an area, but 510506 stores only the cost centre, 220505 only
        // the third party, and the shorter roll-up accounts none.
        account("510506", {"510506", "5105"}, {"Ccosto"});
        account("220505", {"220505", "2205"}, {"Tercero"});
        account("999999");  // no roll-up rows
    }
    // A line in MCH's buffer of the voucher V1, for year and month.
    void line(const std::string& account, const char* side, double value,
              const std::string& year = "2026", const std::string& month = "12") {
        MCH.clear();
        MCH.COMPANIA = "PRINCIPAL";
        MCH.MCPCNS = "V1";
        MCH.CUENTA = account;
        MCH.TIPO = side;
        MCH.VALOR = value;
        MCH.CCOSTO = "100";
        MCH.IDTERCERO = "900123";
        MCH.AREA = "ADM";
        MCH.ANO = year;
        MCH.MES = month;
        // The posting takes its period from GLO, so GLO must agree with the line: the
        // two-connection test leaves the year and month of MCH blank and its balance still lands
        // in GLO's month 12.
        GLO.ANO = year;
        GLO.MES = month;
    }
    // Mode 1 adds the line in MCH and mode 3 takes it out; the group describes a replaced line and
    // matters for mode 2, so an empty one is passed here. The result is 0 on success and 1 on
    // failure.
    std::uint8_t post(std::uint8_t mode = 1) {
        PctGroup cleared;
        return XOBEQ::CONTROLCUENTAS(mode, cleared);
    }
    void header() {
        ASSERT_TRUE(demo::upsert(MCP, MCP.MCPLLAVE, [] {
            MCP.COMPANIA = "PRINCIPAL";
            MCP.MCPCNS = "V1";
        }));
    }
    std::string header_totals() {
        return testkit::query_joined(
            "SELECT TOTALDEBITO, TOTALCREDITO, NROASIENTOS FROM MCP WHERE MCPCNS = 'V1'",
            "{} {} {}");
    }
    // account month: opening debits credits / ...
    std::string balances(const std::string& where = "1 = 1") {
        // The default condition is true for every row, which keeps the WHERE valid when no filter
        // is given.
        return testkit::query_joined(
            "SELECT CUENTA, MES, CCOSTO, IDTERCERO, AREA, SALDOINICIAL, DEBITOS, CREDITOS FROM SAC "
            "WHERE " +
                where + " ORDER BY CUENTA, ANO, MES",
            "{} {} [{}|{}|{}] {} {} {}", "; ");
    }
    void balance_row(const std::string& account, const std::string& year, const std::string& month,
                     double opening, double debits, double credits) {
        ASSERT_TRUE(demo::upsert(SAC, SAC.SACLLAVE, [&] {
            SAC.COMPANIA = "PRINCIPAL";
            // The row key is built from account, year and month, such as T11100501202601, so rows
            // of different months don't overwrite each other.
            SAC.CNSSAC = "T" + account + year + month;
            SAC.ANO = year;
            SAC.MES = month;
            SAC.CUENTA = account;
            SAC.SALDOINICIAL = opening;
            SAC.DEBITOS = debits;
            SAC.CREDITOS = credits;
        }));
    }
};

TEST_F(BalancesTest, ALineMovesEveryRollUpAccountWithItsOwnIndices) {
    header();
    line("510506", "DB", 100);
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(balances(), "5105 12 [||] 0.0 100.0 0.0; 510506 12 [100||] 0.0 100.0 0.0");
    // The header counts voucher lines, not balance rows: one line moved two accounts here and
    // still counts once.
    EXPECT_EQ(header_totals(), "100.0 0.0 1");
    line("220505", "", 40);  // a blank side is a credit
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(balances("CUENTA LIKE '22%'"),
              "2205 12 [||] 0.0 0.0 40.0; 220505 12 [|900123|] 0.0 0.0 40.0");
    EXPECT_EQ(header_totals(), "100.0 40.0 2");
    // An account without roll-ups moves no balance, but the header counts the line.
    line("999999", "DB", 7);
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAC WHERE CUENTA = '999999'"), "0");
    EXPECT_EQ(header_totals(), "107.0 40.0 3");
    // Taking a line out; in a month without its row nothing moves and nothing is made.
    line("510506", "DB", 100);
    // Taking out subtracts from the side the line was added to: debits of 100 return to 0 and the
    // row stays. The header goes from 107 to 7 and from three lines to two.
    ASSERT_EQ(post(3), 0);
    EXPECT_EQ(balances("CUENTA LIKE '51%'"),
              "5105 12 [||] 0.0 0.0 0.0; 510506 12 [100||] 0.0 0.0 0.0");
    EXPECT_EQ(header_totals(), "7.0 40.0 2");
    line("510506", "DB", 100, "2026", "11");
    ASSERT_EQ(post(3), 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAC WHERE MES = '11'"), "0");
    // Any other mode does nothing.
    line("510506", "DB", 100);
    ASSERT_EQ(post(4), 0);
    EXPECT_EQ(balances("CUENTA = '510506'"), "510506 12 [100||] 0.0 0.0 0.0");
    // Neither the removal without a balance row nor the unknown mode is reported as a failure.
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(BalancesTest, AChangedLineMovesTheOldOutAndTheNewIn) {
    header();
    line("220505", "CR", 50);
    ASSERT_EQ(post(), 0);
    // The old line travels in the group while the new one sits in MCH. The third party differs
    // between them, so the change touches two rows of 220505: 50 - 50 = 0 for the old and 80 for
    // the new. Their shared roll-up 2205 nets to 50 - 50 + 80 = 80, and the line count stays at 1.
    PctGroup old;
    old.CUENTA_ORG = "220505";
    old.IDTERCERO = "900123";
    old.VALOR = 50;
    old.TIPO = "CR";
    line("220505", "CR", 80);
    MCH.IDTERCERO = "900999";
    ASSERT_EQ(XOBEQ::CONTROLCUENTAS(2, old), 0);
    EXPECT_EQ(balances("CUENTA = '220505'"),
              "220505 12 [|900123|] 0.0 0.0 0.0; 220505 12 [|900999|] 0.0 0.0 80.0");
    EXPECT_EQ(balances("CUENTA = '2205'"), "2205 12 [||] 0.0 0.0 80.0");
    EXPECT_EQ(header_totals(), "0.0 80.0 1");
}

// The opening is the earlier row's opening plus debits less credits. After February that is 400 +
// 50 - 0 = 450; January is not added again, because its 500 - 100 is already February's opening of
// 400.
TEST_F(BalancesTest, TheOpeningBalanceIsTheLatestEarlierMonthOfTheYear) {
    struct Case {
        const char* name;
        std::vector<std::tuple<const char*, const char*, double, double, double>> rows;
        const char* month;
        const char* opening;  // of the month posted
    } cases[] = {
        {"after January and February",
         {{"2026", "01", 0, 500, 100}, {"2026", "02", 400, 50, 0}},
         "03",
         "450.0"},
        {"after January only", {{"2026", "01", 0, 500, 100}}, "03", "400.0"},
        {"January itself", {{"2025", "12", 0, 900, 0}}, "01", "0.0"},
        {"an earlier year is never consulted", {{"2025", "12", 0, 900, 0}}, "03", "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share an account and mostly a month, so a row left by the previous case would be
        // found in place of a newly made one.
        ASSERT_TRUE(testkit::query("DELETE FROM SAC").empty());
        for (const auto& [y, m, o, d, cr] : c.rows) balance_row("11100501", y, m, o, d, cr);
        line("11100501", "DB", 10, "2026", c.month);
        ASSERT_EQ(post(), 0);
        EXPECT_EQ(testkit::query_value(
                      "SELECT SALDOINICIAL FROM SAC WHERE CUENTA = '11100501' AND ANO = '2026' "
                      "AND MES = '" +
                      std::string(c.month) + "'"),
                  c.opening);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// February has no row at first, so it opens with January's 100. Its debit of 25 raises March's
// opening to 125 and its credit of 5 lowers it to 120, while January 2027 keeps its 100.
TEST_F(BalancesTest, AnEarlierMonthCarriesIntoTheLaterMonthsOfTheYear) {
    balance_row("11100501", "2026", "01", 0, 100, 0);
    balance_row("11100501", "2026", "03", 100, 0, 0);
    balance_row("11100501", "2027", "01", 100, 0, 0);
    line("11100501", "DB", 25, "2026", "02");
    ASSERT_EQ(post(), 0);
    line("11100501", "CR", 5, "2026", "02");
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(testkit::query_joined("SELECT ANO, MES, SALDOINICIAL FROM SAC WHERE CUENTA = "
                                    "'11100501' ORDER BY ANO, MES",
                                    "{}{}:{}", " "),
              "202601:0.0 202602:100.0 202603:120.0 202701:100.0");
}

TEST_F(BalancesTest, TheHeaderOfAnotherVoucherInTheBufferIsLeftAlone) {
    header();
    // This leaves voucher OTRO in MCP's buffer while the line belongs to V1. The posting must
    // update V1's stored row without replacing or changing what the buffer holds.
    ASSERT_TRUE(demo::upsert(MCP, MCP.MCPLLAVE, [] {
        MCP.COMPANIA = "PRINCIPAL";
        MCP.MCPCNS = "OTRO";
        MCP.TOTALDEBITO = 5;
    }));
    line("11100501", "DB", 100);
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(MCP.MCPCNS.clip(), "OTRO");
    EXPECT_EQ(MCP.TOTALDEBITO, 5);
    EXPECT_EQ(header_totals(), "100.0 0.0 1");
    EXPECT_EQ(testkit::query_value("SELECT TOTALDEBITO FROM MCP WHERE MCPCNS = 'OTRO'"), "5.0");
    // The header of the line in the buffer follows the change.
    MCP.clear();
    MCP.COMPANIA = "PRINCIPAL";
    MCP.MCPCNS = "V1";
    // With V1 itself loaded, the buffer has to show the new totals too, 100 + 1 = 101 over two
    // lines; otherwise a later save from it could write the old ones back.
    ASSERT_TRUE(MCP.get(MCP.MCPLLAVE));
    line("11100501", "DB", 1);
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(MCP.TOTALDEBITO, 101);
    EXPECT_EQ(MCP.NROASIENTOS, 2);
    // A header not written yet is skipped.
    line("11100501", "DB", 1);
    MCH.MCPCNS = "NUEVO";
    // A missing header is not an error: the posting returns 0 and creates no MCP row.
    ASSERT_EQ(post(), 0);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP WHERE MCPCNS = 'NUEVO'"), "0");
}

TEST_F(BalancesTest, ARefusedStatementReturnsAFailureAndLeavesNothing) {
    header();
    // Only updates of SAC are refused. The empty table and zero header afterwards show that no
    // part of the posting stays behind, and the single failure that it is reported once although
    // the account has two balances to move.
    ASSERT_TRUE(testkit::refuse_writes("SAC", "UPDATE", "saldos bloqueados"));
    line("11100501", "DB", 100);
    EXPECT_EQ(post(), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(trace_has("saldos bloqueados"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM SAC"), "0");
    EXPECT_EQ(header_totals(), "0.0 0.0 0");
}

TEST_F(BalancesTest, DebugTextsGoThroughTheUiAndTheClipboard) {
    // Reading the parameter first gives the UPDATE a row to change.
    LEERVSV("Prun0:ControlCuentas");
    ASSERT_TRUE(testkit::query("UPDATE VSV SET DATO = '1' WHERE IDVARIABLE = "
                               "'Prun0:ControlCuentas'")
                    .empty());
    line("11100501", "DB", 100, "2026", "03");
    ASSERT_EQ(post(), 0);
    ASSERT_FALSE(ui_->events.empty());
    EXPECT_EQ(ui_->events[0].text, " Inicia Suma 1 loc:cuenta_org 11100501");
    // The copied statement sorts the latest month first, which is how the row that supplies the
    // opening balance is picked.
    EXPECT_NE(rt::clipboard().find("ORDER BY SAC.ANO DESC,SAC.MES DESC"), std::string::npos);
}

TEST_F(BalancesTest, TheSecondProcedureTakesTheIndexListAndTheClosingDate) {
    ASSERT_TRUE(demo::upsert(VCT, VCT.VCTLLAVE, [] {
        VCT.COMPANIA = "PRINCIPAL";
        VCT.FECHACIERRE = rt::make_date(11, 30, 2026);
    }));
    // CONTROLCUENTAS would open March with February's 300; SALDOSCONTABLES leaves the opening at
    // 0.
    balance_row("510506", "2026", "02", 0, 300, 0);
    line("510506", "DB", 100, "2026", "03");
    PctGroup cleared;
    ASSERT_EQ(SALDOSCONTABLES(1, cleared), 0);
    EXPECT_EQ(GLO.FCIERRE, rt::make_date(11, 30, 2026));
    // The account carries Ccosto of the company's list; no opening balance step.
    EXPECT_EQ(balances("MES = '03'"),
              "5105 03 [||] 0.0 100.0 0.0; 510506 03 [100||] 0.0 100.0 0.0");
    ASSERT_TRUE(testkit::query("DELETE FROM VCT").empty());
    // Without a VCT row for the company, the closing date already in GLO is kept, not cleared.
    GLO.FCIERRE = rt::make_date(1, 1, 2020);
    ASSERT_EQ(SALDOSCONTABLES(1, cleared), 0);
    EXPECT_EQ(GLO.FCIERRE, rt::make_date(1, 1, 2020));
}

// Both threads add 1 to the same balance and header 500 times, so a lost update would show as a
// total or line count under 1000. Two rows for the account would show that both had created the
// balance.
TEST_F(BalancesTest, TwoConnectionsMovingOneBalanceAtOnce) {
    constexpr int kEach = 500;
    auto post_lines = [&] {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        // Each thread works through its own connection to the same database, so the two really
        // compete for the rows.
        rt::use_connection(&c);
        for (int n = 0; n < kEach; ++n) {
            MCH.clear();
            MCH.COMPANIA = "PRINCIPAL";
            MCH.MCPCNS = "V1";
            MCH.CUENTA = "11100501";
            MCH.TIPO = "DB";
            MCH.VALOR = 1;
            PctGroup cleared;
            ASSERT_EQ(XOBEQ::CONTROLCUENTAS(1, cleared), 0);
        }
        // The tables are closed while their connection is still open, since it is destroyed when
        // the lambda ends.
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    LEERVSV("Prun0:ControlCuentas");
    header();
    // The period is set once before the threads start, and neither thread changes it.
    GLO.ANO = "2026";
    GLO.MES = "12";
    std::thread first(post_lines), second(post_lines);
    first.join();
    second.join();
    EXPECT_EQ(balances("CUENTA = '11100501'"), "11100501 12 [||] 0.0 1000.0 0.0");
    EXPECT_EQ(header_totals(), "1000.0 0.0 1000");
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
