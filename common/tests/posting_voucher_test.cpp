// The conventions of a posting, on vouchers the tests assemble.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/posting.h"
#include "data/tables/bct.h"
#include "data/tables/cpc.h"
#include "posting_kit.h"
#include "runtime/errors.h"

namespace {

// Fixture with four company indices and four accounts, chosen so that a cash account carries no
// index and three others carry one apiece: cost centre, third party or department. The helpers
// build lines and headers in memory. Tests feed them to the conventions object through add_line or
// straight into QMCH, then compare the stored lines, header and balances as joined text.
class VoucherTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        for (const char* index : {"Ccosto", "Tercero", "Depto", "Area"}) company_index(index);
        // The second argument names the accounts whose balances a posting moves: a debit of 100 on
        // 11100501 later shows in SAC under both 11100501 and 1110.
        account("11100501", {"11100501", "1110"});
        account("510506", {"510506", "5105"}, {"Ccosto"});
        account("220505", {"220505", "2205"}, {"Tercero"});
        account("520506", {"520506"}, {"depto"});
    }
    // Fills all four index fields whatever the account carries, so a test can see which ones
    // survive. INDICES is looked up from the account as given here; changing CUENTA afterwards
    // leaves the old list in place.
    QmchEntry line(const std::string& account, const char* side, double value) {
        QmchEntry e;
        e.COMPANIA = "PRINCIPAL";
        e.MCPCNS = "DOC1";
        e.ANO = "2026";
        e.MES = "12";
        e.CUENTA = account;
        e.TIPO = side;
        e.VALOR = value;
        e.CCOSTO = "100";
        e.IDTERCERO = "900123";
        e.AREA = "ADM";
        e.DPTO = "D1";
        e.INDICES = p.index_list(account);
        return e;
    }
    // Leaves the totals and the line count unset: write has to supply them from the lines.
    void assemble_header() {
        QmcpEntry h;
        h.COMPANIA = "PRINCIPAL";
        h.MCPCNS = "DOC1";
        h.ANO = "2026";
        h.MES = "12";
        h.DETALLE = "AUTOMATICO DE PRUEBAS";
        p.QMCP.push_back(h);
    }
    // A nonzero closed marks the period as closed. The ASSERT inside ends this helper alone, so a
    // failed upsert is reported but the calling test goes on.
    void period(const char* year, const char* month, std::int16_t closed) {
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [&] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = year;
            CPC.MES = month;
            CPC.CERRADO = closed;
        }));
    }
    std::string lines() {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, VALOR, COMPROBANTE, DOCUMENTO, CCOSTO, IDTERCERO FROM MCH "
            "ORDER BY NROASIENTO",
            "{} {} {} {}-{} [{}|{}]", "; ");
    }
    // gtest builds a new fixture object for each test, so the assembled lines, the header and
    // ERROR do not carry over from one test to another.
    PostingConventions p;
};

TEST_F(VoucherTest, TheIndexListOfAnAccountBlanksWhatItDoesNotCarry) {
    EXPECT_EQ(p.index_list("11100501"), "");
    EXPECT_EQ(p.index_list("510506"), "%CCOSTO");
    // The account was declared with "depto" in lower case and the company index as "Depto"; the
    // list still comes out in upper case.
    EXPECT_EQ(p.index_list("520506"), "%DEPTO");
    struct Case {
        const char* account;
        const char* kept;  // ccosto|tercero|area|dpto
    } cases[] = {
        {"11100501", "|||"}, {"510506", "100|||"}, {"220505", "|900123||"}, {"520506", "|||D1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        QmchEntry e = line(c.account, "DB", 1);
        // The list is passed apart from the entry, and the entry is changed in place: for 510506
        // the list "%CCOSTO" keeps cost centre 100 and blanks the third party, area and
        // department.
        PostingConventions::apply_index_list(e.INDICES.str(), e);
        EXPECT_EQ(
            e.CCOSTO.clip() + "|" + e.IDTERCERO.clip() + "|" + e.AREA.clip() + "|" + e.DPTO.clip(),
            c.kept);
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// add_line returns true when it folds the entry into an existing line and false when it appends
// one. Opposite sides are netted: 300 DB with 500 CR leaves 200 CR. Equal amounts leave a DB line
// of 0 rather than removing it.
TEST_F(VoucherTest, LinesOfOneKeyMergeOnTheSideOfTheLargerAmount) {
    struct Case {
        const char* name;
        double first, second;
        const char* side;
        double value;
    } cases[] = {{"100 DB and 100 CR", 100, 100, "DB", 0},
                 {"300 DB and 500 CR", 300, 500, "CR", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one conventions object, and a line left from the previous case has the
        // same key and would absorb the new one.
        p.QMCH.clear();
        EXPECT_FALSE(p.add_line(line("510506", "DB", c.first)));
        QmchEntry other = line("510506", "CR", c.second);
        other.AREA = "COM";  // not carried by the account: no difference
        EXPECT_TRUE(p.add_line(other));
        // Fatal on purpose, because the next checks index element 0.
        ASSERT_EQ(p.QMCH.size(), 1u);
        EXPECT_EQ(p.QMCH[0].TIPO.clip(), c.side);
        EXPECT_EQ(p.QMCH[0].VALOR, c.value);
    }
    // Another cost centre, another company's line or another payment order does not merge.
    p.QMCH.clear();
    p.add_line(line("510506", "DB", 1));
    QmchEntry centre = line("510506", "DB", 1);
    centre.CCOSTO = "200";
    EXPECT_FALSE(p.add_line(centre));
    QmchEntry order = line("510506", "DB", 1);
    order.CNSCIG = "CIG2";
    EXPECT_FALSE(p.add_line(order));
    EXPECT_EQ(p.QMCH.size(), 3u);
    EXPECT_NE(p.QMCH[0].NROASIENTO.clip(), p.QMCH[1].NROASIENTO.clip());
    // rfind with start position 0 can match nowhere but at the beginning, so this tests a prefix:
    // the identifier opens with the company, the year and the month.
    EXPECT_EQ(p.QMCH[0].NROASIENTO.clip().rfind("PRINCIPAL20261228", 0), 0u);
}

TEST_F(VoucherTest, ValidationReportsEveryFindingOfEveryLine) {
    // A voucher without lines is a failed validation, not a trivially valid one.
    EXPECT_FALSE(p.validate());
    EXPECT_TRUE(trace_has(" NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE"));

    PostingConventions q;
    QmchEntry missing = line("510506", "DB", 1);
    // The account is switched after line() has run, so 777 is not in the chart of accounts. The
    // third party, area and department stay filled although the list asks for the cost centre
    // alone.
    missing.CUENTA = "777";
    missing.CCOSTO = "";
    missing.INDICES = "%CCOSTO";
    QmchEntry extra = line("220505", "CR", 1);
    extra.INDICES = "%TERCERO";
    extra.IDTERCERO = "";
    extra.CCOSTO = "100";
    // Assigned directly instead of through add_line, so the contradictions between INDICES and the
    // fields reach validate as built.
    q.QMCH = {missing, extra};
    const long failures = rt::failure_count();
    EXPECT_FALSE(q.validate());
    // An index message without a value reports a required index left blank; one ending in a value,
    // such as "AREA ADM", reports a filled index the list does not ask for. An unknown account
    // does not stop the index checks of its line.
    const std::vector<std::string> expected = {
        " CUENTA 777 NO EXISTENTE EN PLAN DE CUENTA - REVISE",
        "PARA LA CUENTA 777 NO CARGO EL INDICE CCOSTO - REVISE",
        "PARA LA CUENTA 777 SOBRA EL INDICE TERCERO 900123 - REVISE",
        "PARA LA CUENTA 777 NO CARGO EL INDICE AREA ADM - REVISE",
        "PARA LA CUENTA 777 NO CARGO EL INDICE DEPARTAMENTO D1 - REVISE",
        "PARA LA CUENTA 220505 NO CARGO EL INDICE TERCERO - REVISE",
        "PARA LA CUENTA 220505 NO CARGO EL INDICE CCOSTO 100 - REVISE",
    };
    for (const std::string& text : expected) EXPECT_TRUE(trace_has(text)) << text;
    // Account 777 gives five findings: the account, one required index and three superfluous ones.
    // Account 220505 gives four: the third party required, and cost centre, area and department
    // superfluous. The last two are counted here but not listed above.
    EXPECT_EQ(rt::failure_count() - failures, 9);
    // Required indices come before the superfluous ones.
    const std::vector<std::string> t = trace();
    // Position of the first trace line containing the text, or the trace size when there is none.
    // An absent second text would therefore pass the comparison below, which is why its presence
    // is checked beforehand.
    auto at = [&](const std::string& s) {
        return std::find_if(t.begin(), t.end(),
                            [&](const std::string& l) { return l.find(s) != std::string::npos; }) -
               t.begin();
    };
    EXPECT_LT(at("220505 NO CARGO EL INDICE TERCERO - REVISE"),
              at("220505 NO CARGO EL INDICE CCOSTO 100"));
}

TEST_F(VoucherTest, WritingPutsLinesThenTheHeaderDebitsFirst) {
    p.sort_lines = true;
    assemble_header();
    // Added credit first and out of account order, so the expected sequence can come from nothing
    // but the sorting.
    p.add_line(line("220505", "CR", 300));
    p.add_line(line("11100501", "DB", 100));
    p.add_line(line("510506", "DB", 200));
    ASSERT_TRUE(p.unit([&] { p.write("CE", "000001", "PCIG00000001"); }));
    std::string order;
    for (const QmchEntry& e : p.QMCH) order += e.CUENTA.clip() + " " + e.DOCUMENTO.clip() + "; ";
    // Debits precede credits, and accounts ascend within the debits. By account alone, 220505
    // would stand second, as in the query below.
    EXPECT_EQ(order, "11100501 000001; 510506 000001; 220505 000001; ");
    EXPECT_EQ(testkit::query_joined("SELECT CUENTA, TIPO, VALOR, COMPROBANTE, DOCUMENTO, CCOSTO, "
                                    "IDTERCERO, REFERENCIA1 FROM MCH ORDER BY CUENTA",
                                    "{} {} {} {}-{} [{}|{}] {}", "; "),
              "11100501 DB 100.0 CE-000001 [|] PCIG00000001; 220505 CR 300.0 CE-000001 [|900123] "
              "PCIG00000001; 510506 DB 200.0 CE-000001 [100|] PCIG00000001");
    // The totals are worked out from the lines: debits 100 + 200 = 300, credits 300, three lines.
    EXPECT_EQ(testkit::query_joined("SELECT COMPROBANTE, DOCUMENTO, TOTALDEBITO, TOTALCREDITO, "
                                    "NROASIENTOS, REFERENCIA1 FROM MCP",
                                    "{} {} {} {} {} {}"),
              "CE 000001 300.0 300.0 3 PCIG00000001");
    EXPECT_EQ(testkit::query_value("SELECT SUM(DEBITOS) FROM SAC WHERE CUENTA = '1110'"), "100.0");
    EXPECT_EQ(rt::failure_count(), 0);
}

// A repeated line identifier is reported once and sets ERROR in both forms, but they differ in
// what follows. A payment order skips the duplicate and still writes A3, leaving two rows; a bank
// movement stops there, leaving one.
TEST_F(VoucherTest, DuplicatesAndBlankPeriods) {
    for (auto form :
         {PostingConventions::Form::PaymentOrder, PostingConventions::Form::BankMovement}) {
        const bool bank = form == PostingConventions::Form::BankMovement;
        SCOPED_TRACE(bank ? "bank movement" : "payment order");
        // Both rounds use the identifiers A1 and A3, so rows left from the first would count as
        // duplicates in the second.
        ASSERT_TRUE(testkit::query("DELETE FROM MCH").empty());
        PostingConventions w;
        w.form = form;
        w.QMCH = {line("11100501", "DB", 1), line("510506", "DB", 2), line("220505", "CR", 3)};
        w.QMCH[0].NROASIENTO = "A1";
        w.QMCH[1].NROASIENTO = "A1";  // the same line identifier
        w.QMCH[2].NROASIENTO = "A3";
        // The trace keeps growing across rounds and both produce the same message; counting from
        // this position sees the current round alone.
        const long before = static_cast<long>(trace().size());
        // Called outside unit, so the rows written before the duplicate stay and can be counted.
        w.write("CE", "000009", "");
        EXPECT_EQ(trace_count("MOVIMIENTO CONTABLE PARA COMPROBANTE CE Y DOCUMENTO 000009 NO "
                              "GENERADO, YA EXISTE (MCH)",
                              static_cast<std::size_t>(before)),
                  1);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), bank ? "1" : "2");
        EXPECT_EQ(w.ERROR, 1);
    }
    PostingConventions b;
    QmchEntry blank = line("11100501", "DB", 1);
    blank.MES = "";
    b.QMCH = {blank};
    b.write("CE", "1", "");
    EXPECT_TRUE(trace_has("NO SE PUEDE GRABAR CONTABILIZACION CON MES EN BLANCO (MCP)"));
    EXPECT_FALSE(trace_has("NO SE PUEDE GRABAR CONTABILIZACION CON AÑO EN BLANCO (MCP)"));
}

TEST_F(VoucherTest, ThePeriodCheck) {
    period("2026", "11", 1);
    period("2026", "12", 0);
    EXPECT_TRUE(p.check_period("2026", "12"));
    // A successful check also leaves the month in the global GLO, which later code may read.
    EXPECT_EQ(GLO.MES.clip(), "12");
    EXPECT_FALSE(p.check_period("2026", "11"));
    EXPECT_TRUE(trace_has("Periodo contable 202611 cerrado - Revise"));
    // The box shows the message without the closing "- Revise" that the trace line has.
    EXPECT_EQ(ui_->events.back().text, "Periodo contable 202611 cerrado ");
    // A period with no row is refused like a closed one, with its own message.
    EXPECT_FALSE(p.check_period("2025", "01"));
    EXPECT_TRUE(trace_has("Periodo contable No encontrado 202501 COMPANIA PRINCIPAL ERROR "));
    EXPECT_EQ(ui_->events.back().caption, "Revise");
    EXPECT_EQ(rt::failure_count(), 2);
    // Under the web host no box: the trace lines alone.
    set_web_host(true);
    // Drops the boxes of the earlier calls, so that the emptiness check covers the next call
    // alone.
    ui_->events.clear();
    EXPECT_FALSE(p.check_period("2026", "11"));
    EXPECT_TRUE(ui_->events.empty());
}

TEST_F(VoucherTest, TakingBackAnEarlierVoucherAndARefusedPostingLeavesIt) {
    assemble_header();
    p.add_line(line("11100501", "DB", 100));
    p.add_line(line("220505", "CR", 100));
    ASSERT_TRUE(p.unit([&] { p.write("CE", "000001", ""); }));
    const std::string balances_before = testkit::query_joined(
        "SELECT CUENTA, DEBITOS, CREDITOS FROM SAC ORDER BY CUENTA, IDTERCERO", "{} {} {}", "; ");
    EXPECT_EQ(balances_before,
              "1110 100.0 0.0; 11100501 100.0 0.0; 2205 0.0 100.0; 220505 0.0 100.0");
    voucher_type("CE", 1);

    // A re-posting that fails at its writing leaves the earlier voucher as it was.
    PostingConventions again;
    // The header is inserted after the lines, so this refusal strikes when the take-back, the
    // numbering and the new lines are already done. All of that has to be undone by unit.
    ASSERT_TRUE(testkit::refuse_writes("MCP", "INSERT", "encabezado rechazado"));
    std::string number;
    EXPECT_FALSE(again.unit([&] {
        // Taking back comes first, and a failure at either step returns before anything new is
        // assembled.
        if (!again.take_back("DOC1")) return;
        if (!again.next_voucher_number("CE", "2026", "12", number)) return;
        QmcpEntry h;
        h.COMPANIA = "PRINCIPAL";
        h.MCPCNS = "DOC1";
        h.ANO = "2026";
        h.MES = "12";
        again.QMCP.push_back(h);
        again.add_line(line("11100501", "DB", 70));
        again.write("CE", number, "");
    }));
    // The string is ordinary memory and keeps its value after the rollback, which proves that
    // numbering had run. In the tables the last number is 1 again and no yearly counter row
    // remains.
    EXPECT_EQ(number, "000002");
    EXPECT_EQ(lines(), "11100501 DB 100.0 CE-000001 [|]; 220505 CR 100.0 CE-000001 [|900123]");
    EXPECT_EQ(testkit::query_joined("SELECT CUENTA, DEBITOS, CREDITOS FROM SAC ORDER BY CUENTA, "
                                    "IDTERCERO",
                                    "{} {} {}", "; "),
              balances_before);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
    EXPECT_EQ(last_number("CE"), "1");
    EXPECT_EQ(numbers("CE", "2026"), "");
    ASSERT_TRUE(testkit::allow_writes("MCP"));

    // The take-back alone: the old lines out of the balances and deleted, the header gone.
    PostingConventions back;
    ASSERT_TRUE(back.unit([&] { back.take_back("DOC1"); }));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
    // Taking back subtracts the amounts but keeps the balance rows, now at zero.
    EXPECT_EQ(testkit::query_joined("SELECT CUENTA, DEBITOS, CREDITOS FROM SAC ORDER BY CUENTA, "
                                    "IDTERCERO",
                                    "{} {} {}", "; "),
              "1110 0.0 0.0; 11100501 0.0 0.0; 2205 0.0 0.0; 220505 0.0 0.0");
}

TEST_F(VoucherTest, NumberingByBankAccountAndItsFiveMessages) {
    ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
        BCT.BANCO = "07";
        BCT.SUCURSAL = "001";
        BCT.CTA_BCO = "0700123456";
        BCT.COMPROBANTE = "CE";
    }));
    // This bank account has no voucher type, which gives a different message from an account that
    // is not found.
    ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [] {
        BCT.BANCO = "07";
        BCT.SUCURSAL = "001";
        BCT.CTA_BCO = "SINTIPO";
    }));
    voucher_type("CE", 5);
    voucher_type("NC", 0, 1, "", "", "S");
    std::string type, number;
    EXPECT_TRUE(p.bank_voucher_type("07", "001", "0700123456", type));
    EXPECT_EQ(type, "CE");
    // The last number 5 becomes 6, padded to six digits. CE counts by year, whereas NC, set up
    // differently, counts under year and month: its counter is found at 202612.
    EXPECT_TRUE(p.next_voucher_number(type, "2026", "12", number));
    EXPECT_EQ(number, "000006");
    EXPECT_TRUE(p.next_voucher_number("NC", "2026", "12", number));
    EXPECT_EQ(numbers("NC", "202612"), "1");
    EXPECT_EQ(p.ERROR, 0);

    EXPECT_FALSE(p.bank_voucher_type("07", "001", "999", type));
    EXPECT_FALSE(p.bank_voucher_type("07", "001", "SINTIPO", type));
    EXPECT_FALSE(p.next_voucher_number("ZZ", "2026", "12", number));
    // CE is defined and has just been numbered, so the failure that follows comes from storing the
    // number, not from looking up the type.
    ASSERT_TRUE(testkit::refuse_writes("CBTN", "INSERT", "sin espacio"));
    EXPECT_FALSE(p.next_voucher_number("CE", "2026", "12", number));
    for (const char* text :
         {"BANCO NO ENCONTRADO PARA BANCO 07 SUCURSAL 001 CUENTA 999",
          "COMPROBANTE CONTABLE NO DEFINIDO PARA BANCO 07 SUCURSAL 001 CUENTA SINTIPO",
          "COMPROBANTE CONTABLE ZZ NO DEFINIDO EN REGISTRO DE COMPROBANTES",
          "NUMERO DE DOCUMENTO NO GENERADO PARA COMPROBANTE CONTABLE CE"}) {
        EXPECT_TRUE(trace_has(text)) << text;
    }
    EXPECT_EQ(p.ERROR, 1);
}

}  // namespace
