// The bank movement of a batch of payment records: the payroll lines, the bank's counter
// lines and third party, the header, the marks, the voucher, the batch made again, the
// payments of payment orders, the call undone when it fails, and two calls at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "common/treasury.h"
#include "data/schema.h"
#include "data/tables/bct.h"
#include "data/tables/chqc.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cpb.h"
#include "data/tables/cpc.h"
#include "data/tables/dts.h"
#include "data/tables/fpf.h"
#include "data/tables/pro.h"
#include "data/tables/sbc.h"
#include "data/tables/vbc.h"
#include "posting_kit.h"
#include "runtime/sql.h"

namespace {

// One payment row for pay() to store. The defaults describe an authorised payroll payment of batch
// 57: source "N", state "2", transaction number "T57", paid from bank 07 to E1. Tests fill it by
// position, as in {2, 500, "N", "07", "E2"}, so reordering the fields would silently change what
// those lists mean.
struct Payment {
    std::int32_t number;
    double value;
    const char* source = "N";
    const char* bank = "07";
    const char* third = "E1";
    const char* transaction = "T57";
    const char* state = "2";
};

// Holds the rows a batch needs before it can be paid and posted. Tests add payments with pay(),
// run the procedure with make(), then compare text read back from the tables by header(), lines(),
// marks(), money_out() and voucher(). The checks therefore see what was stored and not what is
// left in the record globals.
class BatchMovementTest : public posting_kit::PostingTest {
  protected:
    void SetUp() override {
        PostingTest::SetUp();
        GLO.FCIERRE = rt::make_date(12, 31, 2026);
        company_index("Tercero");
        account("250501", {"250501", "2505"}, {"Tercero"});
        account("11100501", {"11100501", "1110"});
        account("11100513", {"11100513", "1110"});
        voucher_type("CB", 0);
        ASSERT_TRUE(demo::upsert(CPC, CPC.CPCLLAVE, [] {
            CPC.COMPANIA = "PRINCIPAL";
            CPC.ANO = "2026";
            CPC.MES = "12";
        }));
        ASSERT_TRUE(demo::upsert(VBC, VBC.VBCLLAVE, [] {
            VBC.COMPANIA = "PRINCIPAL";
            VBC.COMPROBANTE = "CB";
        }));
        // Two paying accounts, each with its own accounting account, so that a test can tell from
        // the counter line's concept which bank was chosen: 11100501 for bank 07 and 11100513 for
        // bank 13.
        for (const char* bank : {"07", "13"}) {
            const std::string b = bank;
            ASSERT_TRUE(demo::upsert(BCT, BCT.BCTLLAVE, [&] {
                BCT.BANCO = b;
                BCT.SUCURSAL = "001";
                BCT.CTA_BCO = "C" + b;
                BCT.COD_CONTABLE = b == "07" ? "11100501" : "11100513";
                BCT.TERCERO = "900123";
            }));
            ASSERT_TRUE(demo::upsert(CPB, CPB.CPBLLAVE, [&] {
                CPB.CPTBCO = b == "07" ? "11100501" : "11100513";
                CPB.IND_APLICA = "4";
            }));
        }
        // The balance row of account C07 for December 2026, which money_out() reads. This set-up
        // gives bank 13 no such row, so a movement on bank 13 shows up as C07's outgoing money
        // staying at 0.0.
        ASSERT_TRUE(demo::upsert(SBC, SBC.SBCLLAVE, [] {
            SBC.COMPANIA = "PRINCIPAL";
            SBC.ANO = "2026";
            SBC.MES = "12";
            SBC.BANCO = "07";
            SBC.SUCURSAL = "001";
            SBC.CTA_BCO = "C07";
            SBC.SALDO = 5000;
        }));
        // The form's own concept, 11100507, differs from both banks' accounts. The expected
        // counter lines carry 11100501 or 11100513, which shows that the concept comes from the
        // bank account and not from the payment form.
        for (const char* form : {"TRF", "CHQ"}) {
            const std::string f = form;
            ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [&] {
                FPF.FORMAPAGO = f;
                FPF.EGRESOBCO = f == "TRF" ? "T" : "C";
                FPF.CPTBCO = "11100507";
            }));
        }
        for (const char* id : {"900123", "E1", "E2"}) {
            const std::string i = id;
            ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [&] {
                PRO.IDTERCERO = i;
                PRO.NIT = i;
            }));
        }
        batch(57, "T57");
    }
    // Stores a batch under its number, so calling it again with 57 changes the transaction number
    // of the same batch. An ASSERT that fails in here returns from this helper alone: the test is
    // marked failed, but its body goes on.
    static void batch(std::int32_t number, const std::string& transaction) {
        ASSERT_TRUE(demo::upsert(CHQC, CHQC.CHQCLLAVE0, [&] {
            CHQC.CNSCHQC = number;
            CHQC.NROTRANS = transaction;
            CHQC.ANO = "2026";
            CHQC.MES = "12";
            CHQC.DIA = "15";
            CHQC.FECHA = rt::make_date(12, 15, 2026);
            CHQC.MONEDA = "COP";
            CHQC.FUENTE = "N";
        }));
    }
    // Stores a payment under its number. The account is built from the bank as "C" plus its code,
    // so "07" gives C07, the same rule SetUp uses for the bank accounts; a bank without a row
    // there makes a payment whose account is unknown.
    static void pay(const Payment& p) {
        ASSERT_TRUE(demo::upsert(CHQT, CHQT.CHQTLLAVE, [&] {
            CHQT.CNSCHQT = p.number;
            CHQT.VALOR = p.value;
            CHQT.FUENTE = p.source;
            CHQT.ESTADO = p.state;
            CHQT.NROTRANS = p.transaction;
            CHQT.BANCO_G = p.bank;
            CHQT.SUCURSAL_G = "001";
            CHQT.CTA_BCO_G = std::string("C") + p.bank;
            CHQT.IDTERCERO = p.third;
            CHQT.FORMAPAGO = "TRF";
            CHQT.CCOSTO = "100";
            CHQT.TIPO_NOM = "01";
        }));
    }
    // Sets a parameter's stored value. The read with its defaults goes ahead of the UPDATE, which
    // by itself would change nothing, and report no error, if the table held no row for the key.
    static void parameter(const std::string& key, const std::string& value,
                          const std::string& type = "Numerica") {
        LEERVSV(key, 0, "prueba", type, "0");
        ASSERT_TRUE(
            testkit::query("UPDATE VSV SET DATO = '" + value + "' WHERE IDVARIABLE = '" + key + "'")
                .empty());
    }
    // Clears the current batch record and sets just its number, so the procedure has to read the
    // rest from the database and cannot lean on what an earlier batch() left in the global. The
    // flag chooses the older form of the procedure.
    static std::uint8_t make(std::int32_t number = 57, bool older = false) {
        CHQC.clear();
        CHQC.CNSCHQC = number;
        return older ? CREAR_MBC_CHQC_BAK21072014() : CREAR_MBC_CHQC();
    }
    // Shows all movements, not just the batch's, so an unexpected second header changes the text.
    // The value in parentheses is the spent value, and the two dates at the end are the year,
    // month and day columns followed by the full date column.
    static std::string header() {
        return testkit::query_joined(
            "SELECT CNSMBC, BANCO, CTA_BCO, DB_CR, VALOR, VR_GASTO, TABLA, TABLACNS, BENEFICIARIO, "
            "ANO, MES, DIA, FECHA FROM MBC ORDER BY CNSMBC",
            "{} {}/{} {} {} ({}) {}:{} [{}] {}{}{} {}", "; ");
    }
    static std::string lines() {
        return testkit::query_joined(
            "SELECT ITEM, CONCEPTO, DB_CR, VALOR, IDTERCERO FROM MBCD ORDER BY CNSMBC, ITEM",
            "{} {} {} {} [{}]", "; ");
    }
    // Shows the movement number written on each payment: "1:CHQC57 2:" means that payment 1 was
    // marked and payment 2 was not.
    static std::string marks() {
        return testkit::query_joined("SELECT CNSCHQT, CNSMBC FROM CHQT ORDER BY CNSCHQT", "{}:{}",
                                     " ");
    }
    static std::string money_out() {
        return testkit::query_value(
            "SELECT EGRESOS FROM SBC WHERE ANO = '2026' AND MES = '12' AND CTA_BCO = 'C07'");
    }
    // Reads the voucher posted for batch 57 by its source number, so the text is empty when
    // nothing was posted and holds two entries if the batch was posted twice.
    static std::string voucher() {
        return testkit::query_joined(
            "SELECT COMPROBANTE, DOCUMENTO, TOTALDEBITO, TOTALCREDITO FROM MCP WHERE MCPCNS = "
            "'CHQC57'",
            "{} {} {}/{}", "; ");
    }
    static std::string count(const std::string& table) {
        return testkit::query_value("SELECT COUNT(*) FROM " + table);
    }
    // The trace lines from line `from` on, for a failure's message.
    std::string trace_from(std::size_t from) const {
        std::string text;
        const std::vector<std::string> lines = trace();
        for (std::size_t i = from; i < lines.size(); ++i) text += lines[i] + "\n";
        return text;
    }
};

// Batch 57 with two payments and the rounding on: the payroll lines and the spent value
// unrounded, the bank's counter lines one per payroll line, the voucher; made again, the
// same movement, voucher, disbursement number and balances.
TEST_F(BatchMovementTest, ABatchMadeAndMadeAgain) {
    // Rounding reaches the header's value alone: 1000.4 + 500 gives 1500.4, stored as 1500.0 with
    // 1500.4 beside it as the spent value. The lines, the voucher and the balance below keep the
    // 0.4.
    parameter("CIG:RoundCIG", "1");
    // The ending "%E" asks for individual counter lines. The header's beneficiary is the text
    // before it, 900123, while each counter line repeats the amount and third party of one payroll
    // line.
    ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '900123%E'").empty());
    pay({1, 1000.4});
    pay({2, 500, "N", "07", "E2"});
    ASSERT_EQ(make(), 0);
    EXPECT_EQ(header(), "CHQC57 07/C07 CR 1500.0 (1500.4) CHQC:57 [900123] 20261215 20261228");
    EXPECT_EQ(lines(),
              "0001 250501 DB 1000.4 [E1]; 0002 250501 DB 500.0 [E2]; "
              "0003 11100501 CR 1000.4 [E1]; 0004 11100501 CR 500.0 [E2]");
    EXPECT_EQ(marks(), "1:CHQC57 2:CHQC57");
    EXPECT_EQ(money_out(), "1500.4");
    const std::string first_voucher = voucher();
    EXPECT_EQ(first_voucher, "CB 000001 1500.4/1500.4");
    // The disbursement number is kept here because its text is not fixed by the test; what matters
    // is that the batch made again shows the same one.
    const std::string disbursement =
        testkit::query_value("SELECT N_CBTE FROM MBC WHERE CNSMBC = 'CHQC57'");
    EXPECT_FALSE(disbursement.empty());
    // The period globals belong to the process, so a period left behind here could reach whatever
    // runs next.
    EXPECT_TRUE(GLO.ANO.blank());

    // Makes the batch again with both values of the second argument. If the earlier movement were
    // not taken out of the balances first, the outgoing money would read 3000.8 after one more
    // run; if the voucher were numbered afresh, the last number of CB would be 2.
    for (const std::uint8_t posting : {std::uint8_t{0}, std::uint8_t{1}}) {
        CHQC.clear();
        CHQC.CNSCHQC = 57;
        ASSERT_EQ(CREAR_MBC_CHQC("", posting), 0);
        EXPECT_EQ(count("MBC"), "1");
        EXPECT_EQ(count("MBCD"), "4");
        EXPECT_EQ(count("MCP"), "1");
        EXPECT_EQ(voucher(), first_voucher);
        EXPECT_EQ(testkit::query_value("SELECT N_CBTE FROM MBC WHERE CNSMBC = 'CHQC57'"),
                  disbursement);
        EXPECT_EQ(money_out(), "1500.4");
        EXPECT_EQ(last_number("CB"), "1");
    }
}

// Runs one table of payment situations against the same batch. The state is put back before each
// case, so the cases can be reordered, and each one checks the movement, the marks, the voucher
// count and the balance together.
TEST_F(BatchMovementTest, PaymentsThirdPartiesAndCounterLines) {
    struct Case {
        const char* name;
        // Called after the common state is restored, so whatever it stores or updates overrides
        // the defaults for this case.
        std::function<void()> arrange;
        std::uint8_t result;
        const char* header;  // the header's bank, side, value and beneficiary
        const char* lines;
        const char* marks;
        const char* trace;  // a line the call writes
    };
    const Case cases[] = {
        {"a payment of 0 or less: no line, no mark",
         [] {
             // Only 700 counts: a total of all three would be 695. The payments of 0 and -5 stay
             // unmarked, yet the call still succeeds.
             pay({1, 700});
             pay({2, 0});
             pay({3, -5});
         },
         0, "07 CR 700.0 [900123]", "0001 250501 DB 700.0 [E1]; 0002 11100501 CR 700.0 []",
         "1:CHQC57 2: 3:", ""},
        {"payments on several paying accounts: the movement on the first's",
         [] {
             // Payment 1 decides the account, so the whole 300 + 200 goes out of bank 13,
             // including the payment that names bank 07. Both payments are still marked, and C07's
             // balance does not move.
             pay({1, 300, "N", "13"});
             pay({2, 200, "N", "07"});
         },
         0, "13 CR 500.0 [900123]",
         "0001 250501 DB 300.0 [E1]; 0002 250501 DB 200.0 [E1]; 0003 11100513 CR 500.0 []",
         "1:CHQC57 2:CHQC57", ""},
        {"a third party that begins with the mark: none, the lines individual",
         [] {
             // With nothing ahead of the mark the beneficiary is blank, but the mark still takes
             // effect: the counter line carries E1 instead of an empty third party.
             pay({1, 300});
             ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '%E'").empty());
         },
         0, "07 CR 300.0 []", "0001 250501 DB 300.0 [E1]; 0002 11100501 CR 300.0 [E1]", "1:CHQC57",
         ""},
        {"the mark in small letters is not one",
         [] {
             // The comparison with the mark depends on case. A small "e" leaves the text as an
             // ordinary third party, so the header shows 900123%e unchanged and there is one
             // counter line without a third party.
             pay({1, 300});
             ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '900123%e'").empty());
         },
         0, "07 CR 300.0 [900123%e]", "0001 250501 DB 300.0 [E1]; 0002 11100501 CR 300.0 []",
         "1:CHQC57", ""},
        {"the payment's own third party, in any case",
         [] {
             // Here case does not matter, unlike with the individual-lines mark. The beneficiary
             // becomes the payment's E2, while the counter line remains a single one with a blank
             // third party.
             pay({1, 300, "N", "07", "E2"});
             ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '%tercero%'").empty());
         },
         0, "07 CR 300.0 [E2]", "0001 250501 DB 300.0 [E2]; 0002 11100501 CR 300.0 []", "1:CHQC57",
         ""},
        {"the cost centre's third party, and a missing one only traced",
         [] {
             // pay() gives the payment cost centre 100, for which no third party is found. That
             // leaves the beneficiary blank and a line in the trace; it does not stop the
             // movement.
             pay({1, 300});
             ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '%CCO%'").empty());
         },
         0, "07 CR 300.0 []", "0001 250501 DB 300.0 [E1]; 0002 11100501 CR 300.0 []", "1:CHQC57",
         " NO ENCONTRO DTS PARA CENTRO COSTO 100"},
        {"the payment form substituted is the one read",
         [] {
             // The payment still has the valid form TRF in its ordinary column. The substituted
             // form wins, and since NADA is not defined the call fails and leaves no movement and
             // no mark.
             pay({1, 300});
             ASSERT_TRUE(testkit::query("UPDATE CHQT SET FORMAPAGO_REAL = 'NADA'").empty());
         },
         1, "", "", "1:", "ERROR FORMA DE PAGO NADA NO DEFINIDA"},
        {"the debit account stored blank: each payment, nothing written",
         [] {
             // The check at the end of the loop expects the trace line twice, once for each of
             // these two payments, so the procedure must go on to the second payment after the
             // first has failed.
             pay({1, 300});
             pay({2, 200});
             parameter("Demla:WicContCHQCtaDB", "", "Alnumerica");
         },
         1, "", "", "1: 2:", " NO ENCONTRADA CUENTADB PARA NOMINA"},
        {"payments of other sources: the mark only, no movement of the batch",
         [] {
             // A result of 1 does not mean that nothing was stored: both payments keep their mark,
             // although the batch gets no movement and no voucher.
             pay({1, 300, "E"});
             pay({2, 200, "B"});
         },
         1, "", "", "1:CHQC57 2:CHQC57", "AUTORIZACION DE ORDEN "},
        {"a batch of blank transaction number takes the payments of blank number",
         [] {
             // Changes batch 57 to a blank transaction number. The match is then on blank, so
             // payment 2, which keeps T57, is left out and the movement is for 300 instead of 500.
             batch(57, "");
             pay({1, 300, "N", "07", "E1", ""});
             pay({2, 200});
         },
         0, "07 CR 300.0 [900123]", "0001 250501 DB 300.0 [E1]; 0002 11100501 CR 300.0 []",
         "1:CHQC57 2:", ""},
        {"payments not authorised are not the batch's",
         [] {
             // The empty last value is the state. Payment 2 has the right transaction number but
             // not state "2", so it is neither added to the movement nor marked.
             pay({1, 300});
             pay({2, 200, "N", "07", "E1", "T57", ""});
         },
         0, "07 CR 300.0 [900123]", "0001 250501 DB 300.0 [E1]; 0002 11100501 CR 300.0 []",
         "1:CHQC57 2:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case stored, including its payments and its vouchers, so that
        // the counts and joined texts below describe one call.
        for (const char* table : {"MBC", "MBCD", "CHQT", "MCP", "MCH", "SAC"}) {
            ASSERT_TRUE(testkit::query(std::string("DELETE FROM ") + table).empty());
        }
        ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '900123'").empty());
        ASSERT_TRUE(testkit::query("UPDATE SBC SET EGRESOS = 0").empty());
        // Restored ahead of the case's own changes because one case blanks this account and the
        // cases after it need it again.
        parameter("Demla:WicContCHQCtaDB", "250501", "Alnumerica");
        batch(57, "T57");
        c.arrange();
        // The trace keeps growing across cases. Taking its length after the arrangement and just
        // before the call keeps earlier lines from satisfying this case's check.
        const std::size_t from = trace().size();
        EXPECT_EQ(make(), c.result);
        EXPECT_EQ(testkit::query_joined("SELECT BANCO, DB_CR, VALOR, BENEFICIARIO FROM MBC",
                                        "{} {} {} [{}]", "; "),
                  c.header);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(marks(), c.marks);
        if (*c.trace) {
            EXPECT_GE(trace_count(c.trace, from), 1) << c.trace;
        }
        // What a call leaves: a movement with its voucher and balances, or nothing.
        EXPECT_EQ(count("MCP"), *c.header ? "1" : "0");
        const std::string header = c.header;
        // Finding "07 " at position 0 means that the header begins with bank 07. For "07 CR 700.0
        // [900123]" the balance must equal the stored 700.0; for a movement on bank 13, or no
        // movement, C07 must still show 0.0.
        EXPECT_EQ(money_out(), header.rfind("07 ", 0) == 0
                                   ? testkit::query_value("SELECT VALOR FROM MBC")
                                   : std::string("0.0"));
        // This check is chosen by the words "each payment" in the case's name, so renaming that
        // case would silently switch it off.
        if (std::string(c.name).find("each payment") != std::string::npos) {
            EXPECT_EQ(trace_count(" NO ENCONTRADA CUENTADB PARA NOMINA", from), 2);
        }
    }
}

TEST_F(BatchMovementTest, MissingBatchAndOlderForm) {
    pay({1, 300});
    const std::size_t from = trace().size();
    // No batch 58 is stored, so the call stops with one trace line, and the payment waiting for
    // batch 57 stays untouched.
    EXPECT_EQ(make(58), 1);
    EXPECT_EQ(trace_count(" PAGO NO ENCONTRADO", from), 1);
    EXPECT_EQ(count("MBC"), "0");
    EXPECT_EQ(marks(), "1:");

    // The older form: the batch's date, the bank's third party as stored, one counter line.
    ASSERT_TRUE(testkit::query("UPDATE BCT SET TERCERO = '900123%E'").empty());
    pay({2, 200, "N", "07", "E2"});
    ASSERT_EQ(make(57, true), 0);
    EXPECT_EQ(header(), "CHQC57 07/C07 CR 500.0 (500.0) CHQC:57 [900123%E] 20261215 20261215");
    EXPECT_EQ(lines(),
              "0001 250501 DB 300.0 [E1]; 0002 250501 DB 200.0 [E2]; 0003 11100501 CR 500.0 []");
    // The current form then replaces it with its individual lines.
    ASSERT_EQ(make(57), 0);
    EXPECT_EQ(count("MBCD"), "4");
    // Both forms use the number CHQC57. The older movement has to leave the balance before the new
    // one enters it; otherwise the outgoing money would read 1000.0.
    EXPECT_EQ(money_out(), "500.0");
}

// A failure after the movement was written undoes the whole call: the earlier movement, its
// voucher, its balances and the marks stay as they were.
TEST_F(BatchMovementTest, AFailedCallLeavesTheEarlierMovement) {
    pay({1, 300});
    ASSERT_EQ(make(), 0);
    // Joins everything the earlier call stored into one text. The marks are checked apart from it,
    // because each case adds a second payment and so changes their list.
    const std::string before = header() + lines() + voucher() + money_out();
    struct Case {
        // The restoring statement must exactly undo the breaking one, since the loop does not
        // rebuild the tables and the next case has to fail for its own reason alone.
        const char* name;
        const char* breaking;
        const char* restoring;
        const char* trace;
    };
    const Case cases[] = {
        {"the posting refused (no voucher type)", "DELETE FROM VBC",
         "INSERT INTO VBC (COMPANIA, COMPROBANTE) VALUES ('PRINCIPAL', 'CB')",
         "PARAMETROS DE BANCOS NO ENCONTRADOS"},
        {"the paying account unknown", "UPDATE CHQT SET BANCO_G = '99'",
         "UPDATE CHQT SET BANCO_G = '07'",
         "ERROR AL CREAR MOVIMIENTO DE BANCOS, BANCO 99, SUCURSAL 001 Y CUENTA C07 NO DEFINIDA"},
        {"the period closed", "UPDATE CPC SET CERRADO = 1", "UPDATE CPC SET CERRADO = 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the repeated call something new to store: had it gone through, the movement would
        // be for 500 and not 300. The unmarked payment 2 below shows that its mark was undone too.
        pay({2, 200});
        ASSERT_TRUE(testkit::query(c.breaking).empty());
        const std::size_t from = trace().size();
        EXPECT_EQ(make(), 1);
        if (*c.trace) {
            EXPECT_EQ(trace_count(c.trace, from), 1) << trace_from(from);
        }
        EXPECT_EQ(header() + lines() + voucher() + money_out(), before);
        EXPECT_EQ(marks(), "1:CHQC57 2:");
        ASSERT_TRUE(testkit::query(c.restoring).empty());
        ASSERT_TRUE(testkit::query("DELETE FROM CHQT WHERE CNSCHQT = 2").empty());
    }
}

// Payments of payment orders: each positive one makes its order's movement from its own
// payment record (not an order of class "C"), is marked and written back whole; the batch
// makes no movement of its own.
TEST_F(BatchMovementTest, PaymentsOfPaymentOrders) {
    // Before C++20 a lambda cannot capture a structured binding, so the lambdas below use the
    // string copies. The two orders differ in class alone: "P" gets a movement and "C" does not.
    for (const auto& [order, klass] : {std::pair{"O1", "P"}, std::pair{"O2", "C"}}) {
        const std::string o = order, k = klass;
        ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [&] {
            CIG.CNSCIG = o;
            CIG.CLASE = k;
            CIG.N_ORDEN = "OP-" + o;
            CIG.FECHA = rt::make_date(12, 18, 2026);
            CIG.VALOR = 300;
            CIG.IDTERCERO = "E1";
        }));
        ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [&] {
            CIGD.CNSCIG = o;
            CIGD.CNSFCT = "F" + o;
            CIGD.FORMAPAGO = "CHQ";
            CIGD.BANCO = "07";
            CIGD.SUCURSAL = "001";
            CIGD.CTA_BCO = "C07";
            CIGD.VALOR = 300;
        }));
        ASSERT_TRUE(testkit::query("INSERT INTO CIGH (CNSCIG, CNSFCT, IMPUTACION, DB_CR, CXP_CXC, "
                                   "VALOR) VALUES ('" +
                                   o + "', 'F" + o + "', '220505', 'CR', '1', 300)")
                        .empty());
    }
    pay({1, 300, "F"});
    pay({2, 300, "F"});
    pay({3, 0, "F"});
    // pay() sets neither an order nor a cheque number. The cheque number is there to be found
    // again after the call, which shows that the write-back kept columns the movement did not
    // change.
    ASSERT_TRUE(testkit::query("UPDATE CHQT SET CNSCIG = 'O1', TIPO_NOM = 'P', N_CHEQUE = "
                               "'00000009' WHERE CNSCHQT = 1")
                    .empty());
    ASSERT_TRUE(
        testkit::query("UPDATE CHQT SET CNSCIG = 'O2', TIPO_NOM = 'P' WHERE CNSCHQT = 2").empty());
    const std::size_t from = trace().size();
    // The result is 1 although O1's movement was made, because the batch itself has none. Payment
    // 2 is marked even though its order O2 gets no movement; payment 3, worth 0, is passed over.
    EXPECT_EQ(make(), 1);
    EXPECT_EQ(trace_count("AUTORIZACION DE ORDEN ", from), 1);
    // The order's movement under its own number; none of the batch.
    EXPECT_EQ(testkit::query_joined("SELECT CNSMBC, TABLA, TABLACNS, VALOR FROM MBC", "{} {}:{} {}",
                                    "; "),
              "O1 CIG:O1 300.0");
    EXPECT_EQ(marks(), "1:CHQC57 2:CHQC57 3:");
    // The payment written back is the one read, whole.
    EXPECT_EQ(testkit::query_joined("SELECT CNSCIG, N_CHEQUE, VALOR FROM CHQT WHERE CNSCHQT = 1",
                                    "{} {} {}"),
              "O1 00000009 300.0");
}

// The movement of a payment order's item paid by a batch: the payments of the batch's
// transaction number and route in any state, the header from the order, the bank line for
// the payments' sum, the item linked; made again, the same movement replaced.
TEST_F(BatchMovementTest, AnOrdersItemPaidByABatch) {
    ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [] {
        CIG.CNSCIG = "O1";
        CIG.CLASE = "P";
        CIG.N_ORDEN = "OP-1";
        CIG.FECHA = rt::make_date(12, 18, 2026);
        CIG.VALOR = 1000;
        CIG.IDTERCERO = "900123";
    }));
    // The item names bank 13 while the payments name bank 07. The expected header shows 07/C07, so
    // the paying account is taken from the payments.
    ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [] {
        CIGD.CNSCIG = "O1";
        CIGD.CNSFCT = "F1";
        CIGD.FORMAPAGO = "TRF";
        CIGD.BANCO = "13";
        CIGD.SUCURSAL = "001";
        CIGD.CTA_BCO = "C13";
        CIGD.VALOR = 1000;
    }));
    ASSERT_TRUE(testkit::query("UPDATE CHQC SET RUTA = 'R1'").empty());
    pay({1, 700});
    pay({2, 200, "N", "07", "E2", "T57", ""});
    pay({3, 0});
    pay({4, 100});
    // Payment 4 gets no route, so its 100 is left out and the payments add up to 700 + 200 = 900.
    // The period columns set here form the lines' document: 01, 01, 2026, 12 and 1 give
    // 01012026121.
    ASSERT_TRUE(testkit::query("UPDATE CHQT SET RUTA = 'R1', ANO = '2026', MES = '12', "
                               "PERIODO = '1', CLASE_NOM = '01' WHERE CNSCHQT <> 4")
                    .empty());
    // Loads the order and its item in full but gives the batch's number alone. It has to run again
    // before another call, because it also picks up the link the previous call stored on the item.
    auto item = [] {
        CIG.clear();
        CIG.CNSCIG = "O1";
        CIG.get(CIG.CIGLLAVE0);
        CIGD.clear();
        CIGD.CNSCIG = "O1";
        CIGD.CNSFCT = "F1";
        CIGD.get(CIGD.CIGDLLAVE);
        CHQC.clear();
        CHQC.CNSCHQC = 57;
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        item();
        ASSERT_EQ(CREAR_MBC_CHQTACT("", 1), 0);
        const std::string number = testkit::query_value("SELECT TABLACNS FROM CIGD");
        EXPECT_EQ(number.rfind("PRINCIPAL2026", 0), 0u) << number;
        EXPECT_EQ(header(),
                  number + " 07/C07 CR 1000.0 (1000.0) CIG:O1 [900123] 20261218 " + "20261218");
        // Any state, the route's; the period as the lines' document; 0 makes no line.
        EXPECT_EQ(
            lines(),
            "0001 250501 DB 700.0 [E1]; 0002 250501 DB 200.0 [E2]; 0003 11100501 CR 900.0 []");
        EXPECT_EQ(testkit::query_value("SELECT MIN(DOCUMENTO) FROM MBCD WHERE DB_CR = 'DB'"),
                  "01012026121");
        // The balance follows the bank line's 900, not the header's 1000, which is the order's
        // value. After the second run it must still be 900.0 and not 1800.0.
        EXPECT_EQ(money_out(), "900.0");
        // The item was never posted: nothing is posted, and the payments stay unmarked.
        EXPECT_EQ(count("MCP"), "0");
        EXPECT_EQ(marks(), "1: 2: 3: 4:");
    }

    // A batch that is not there; a payment form that moves no bank: lines, no header.
    CHQC.clear();
    CHQC.CNSCHQC = 99;
    std::size_t from = trace().size();
    EXPECT_EQ(CREAR_MBC_CHQTACT(), 1);
    EXPECT_EQ(trace_count(" PAGO NO ENCONTRADO", from), 1);
    ASSERT_TRUE(testkit::query("UPDATE FPF SET EGRESOBCO = '' WHERE FORMAPAGO = 'TRF'").empty());
    ASSERT_TRUE(testkit::query("UPDATE CIGD SET TABLACNS = '', TABLA = ''").empty());
    ASSERT_TRUE(testkit::query("DELETE FROM MBCD").empty());
    ASSERT_TRUE(testkit::query("DELETE FROM MBC").empty());
    // Reloads the records after the updates above; otherwise the current item would keep its old
    // link in memory and the current batch would still be number 99.
    item();
    from = trace().size();
    EXPECT_EQ(CREAR_MBC_CHQTACT(), 1);
    EXPECT_EQ(trace_count("AUTORIZACION DE ORDEN OP-1 NO REALIZADA", from), 1);
    EXPECT_EQ(count("MBC"), "0");
    // Unlike a failed CREAR_MBC_CHQC, this call returns 1 and leaves its three lines stored
    // without a header.
    EXPECT_EQ(count("MBCD"), "3");
}

// Two calls for one batch at once, each on its own connection: one movement, one voucher,
// the balances moved once. (Two batches side by side run in two processes, in the host's
// tests: the period globals are the process's.)
TEST_F(BatchMovementTest, TwoCallsAtOnce) {
    pay({1, 300});
    // These parameters are read once on the test's own thread, so neither of the two calls is the
    // first to ask for any of them.
    for (const char* key :
         {"MCH:Cbte_Bco", "MCH:N_Cbte_Bco", "Mch:Detalle", "MCH:Cbte_Ajust", "MCH:Cbte_Bancario",
          "MCH:Cbte_AjustTRF", "OgenGCSS:Debug", "OgenGCSS:ManjSerie", "Crear_Mbc:Debug",
          "CIG:RoundCIG", "CIG:NRO_EGRESOTRF"}) {
        LEERVSV(key);
    }
    parameter("Demla:WicContCHQCtaDB", "250501", "Alnumerica");
    // Made at once, and made again at once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 9 is a result no call here is expected to give. If a thread cannot open its connection,
        // the ASSERT leaves the lambda early, the 9 stays, and the checks after the joins fail.
        std::uint8_t results[2] = {9, 9};
        auto run = [&](int who, std::int32_t number) {
            rt::Connection c;
            ASSERT_TRUE(c.open(db_path_));
            rt::use_connection(&c);
            results[who] = make(number);
            // The order matters: the tables are closed while the connection is still open, and the
            // connection is withdrawn from use before c is destroyed at the end of the lambda, so
            // nothing is left pointing at it.
            for (rt::Table* t : data::all_tables()) t->close();
            rt::use_connection(nullptr);
        };
        {
            std::thread a(run, 0, 57), b(run, 1, 57);
            a.join();
            b.join();
        }
        // Neither thread is expected to win. Whichever comes second must find the first one's
        // movement and replace it, so both succeed and the outgoing money is 300.0 in both rounds,
        // not 600.0 or more.
        EXPECT_EQ(results[0], 0) << trace_from(0);
        EXPECT_EQ(results[1], 0);
        EXPECT_EQ(count("MBC"), "1");
        EXPECT_EQ(count("MCP"), "1");
        EXPECT_EQ(money_out(), "300.0");
        EXPECT_EQ(last_number("CB"), "1");
    }
}

}  // namespace
