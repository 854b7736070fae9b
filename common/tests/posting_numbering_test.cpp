// Voucher numbers, generic consecutives and disbursement numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/posting.h"
#include "common/treasury.h"
#include "data/tables/fpf.h"
#include "posting_kit.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"

namespace {

using posting_kit::PostingTest;

// Covers the three number sources in turn: OGENCBT for vouchers, then OGENGCSS and GEN_EGRESO
// through the second fixture, ConsecutiveTest. A voucher test stores a type in CBT, usually loads
// it into the shared buffer with read_type, draws, and checks the returned text against the drawn
// rows in CBTN and the last number in CBT. The tests with two threads give each its own connection
// and check that the numbers form one unbroken run.
class NumberingTest : public PostingTest {};

// Mode 9, or a type with the counter table on, takes the first gap among the drawn rows: 1, 2, 4
// gives 3 and leaves the last number at 4. The search starts from the lowest row, so 5, 6 gives 7
// and not 1. Mode 0 without the counter table adds one to the last number, 41 to 42. The prefix
// goes only into the returned text, never into the stored number, and six digits is a minimum
// width.
TEST_F(NumberingTest, VoucherNumbersByModeCounterTablePrefixAndGaps) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> rows;  // numbers drawn already under key 2026
        std::int32_t last;
        std::int16_t counter;
        const char* prefix_switch;
        const char* prefix;
        const char* mode;
        const char* result;
        const char* rows_after;
        const char* last_after;
    } cases[] = {
        {"mode 9, no row", {}, 0, 0, "", "", "9", "000001", "1", "1"},
        {"mode 9 fills the gap", {1, 2, 4}, 4, 0, "", "", "9", "000003", "1,2,3,4", "4"},
        {"mode 9 never below the first", {5, 6}, 6, 0, "", "", "9", "000007", "5,6,7", "7"},
        {"mode 0 by the last number", {}, 41, 0, "", "", "0", "000042", "42", "42"},
        {"prefix switch 1", {}, 41, 0, "1", "AB", "0", "AB000042", "42", "42"},
        {"prefix switch 0", {}, 41, 0, "0", "AB", "0", "000042", "42", "42"},
        {"mode 0 with the counter table", {1, 3}, 3, 1, "", "", "0", "000002", "1,2,3", "3"},
        {"mode with trailing blanks", {}, 7, 0, "", "", "0  ", "000008", "8", "8"},
        {"seven digits written whole", {}, 999999, 0, "", "", "0", "1000000", "1000000", "1000000"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A type of its own for each case keeps drawn rows and last numbers from leaking into the
        // next.
        const std::string type = "T" + std::to_string(++n);
        voucher_type(type, c.last, c.counter, c.prefix_switch, c.prefix);
        for (std::int32_t r : c.rows) drawn(type, "2026", r);
        // OGENCBT works from the type in the CBT buffer, so the row is loaded before the draw.
        read_type(type);
        EXPECT_EQ(OGENCBT(type, "2026", c.mode), c.result);
        EXPECT_EQ(numbers(type, "2026"), c.rows_after);
        EXPECT_EQ(last_number(type), c.last_after);
    }
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_NE(GLO.FILTRADO.str().find("FROM CBTN WHERE CBTN.COMPANIA = 'PRINCIPAL'"),
              std::string::npos);
}

// The day is today's, cut to the length of the month: the 30th with key 2024 and month 02 becomes
// 29 February 2024. A blank GLO.MES falls back to today's month. For a yearly type the year comes
// from the key, so GLO.ANO 2026 has no effect there.
TEST_F(NumberingTest, TheDrawDateLiesInTheNumberingYearAndMonth) {
    struct Case {
        const char* name;
        rt::Date today;
        const char* mes;
        const char* ano;
        const char* key;
        const char* monthly;
        rt::Date expected;
    } cases[] = {
        {"February of a leap year, today the 30th", rt::make_date(12, 30, 2026), "02", "2026",
         "2024", "", rt::make_date(2, 29, 2024)},
        {"no month: today's month and day", rt::make_date(12, 30, 2026), "", "2026", "2024", "",
         rt::make_date(12, 30, 2024)},
        {"monthly type: the year of GLO.ANO", rt::make_date(12, 28, 2026), "05", "2014", "201405",
         "S", rt::make_date(5, 28, 2014)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::set_today(c.today);
        GLO.MES = c.mes;
        GLO.ANO = c.ano;
        const std::string type = "D" + std::to_string(++n);
        voucher_type(type, 0, 1, "", "", c.monthly);
        read_type(type);
        EXPECT_EQ(OGENCBT(type, c.key, "9"), "000001");
        // The CBTN buffer still holds the row just added, so its fields are read without a query.
        EXPECT_EQ(CBTN.ANO.clip(), c.key);
        EXPECT_EQ(CBTN.FECHA, c.expected);
    }
}

// With no row for XX the draw goes by the buffer: 41 gives 42, and the number is recorded in CBTN,
// but no type row is created. read_type is left out because the test depends on the buffer value.
TEST_F(NumberingTest, AMissingTypeRecordsTheNumberAndStoresNothing) {
    CBT.clear();
    CBT.NUMERO = 41;  // what the caller left in the buffer
    EXPECT_EQ(OGENCBT("XX", "2026", "0"), "000042");
    EXPECT_EQ(numbers("XX", "2026"), "42");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBT"), "0");
}

TEST_F(NumberingTest, GivingBackTheLastNumberAndANumberNeverDrawn) {
    voucher_type("CE", 41);
    read_type("CE");
    EXPECT_EQ(OGENCBT("CE", "2026", "0"), "000042");
    // In mode X the blank result means success. The drawn row goes, and as 42 was the last number,
    // CBT steps back to 41.
    EXPECT_EQ(OGENCBT("CE", "2026", "X"), "");  // the thread's last draw
    EXPECT_EQ(numbers("CE", "2026"), "");
    EXPECT_EQ(last_number("CE"), "41");
    EXPECT_EQ(rt::failure_count(), 0);

    // A filled gap below the last number leaves it; giving it back leaves it too.
    drawn("CE", "2026", 40);
    EXPECT_TRUE(give_back_voucher_number("PRINCIPAL", "CE", "2026", 40));
    EXPECT_EQ(last_number("CE"), "41");

    // 77 was never drawn, so the call returns false, traces the number zero-filled and counts one
    // failure, leaving the last number alone.
    EXPECT_FALSE(give_back_voucher_number("PRINCIPAL", "CE", "2026", 77));
    EXPECT_TRUE(trace_has("OGENCBT comprobante CE clave 2026 número 000077: no existe"));
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(last_number("CE"), "41");
    // Nothing drawn by this thread for the key: nothing to give back.
    EXPECT_NE(OGENCBT("CE", "2027", "X"), "");
    EXPECT_EQ(rt::failure_count(), 2);
}

TEST_F(NumberingTest, ByCompanyAndCalledByName) {
    // The same type exists in both companies with different last numbers, so a draw that mixed
    // them up would show. OTRA has 1 drawn, mode 9 gives 2, and its last number stays 10 because 2
    // lies below it.
    voucher_type("CE", 10, 0, "", "", "", "OTRA");
    voucher_type("CE", 500);
    drawn("CE", "2026", 1, "OTRA");
    // A routine called by name takes no arguments here; they go in through this shared record, and
    // the number comes back in its result field.
    OgencbtCiaCall& call = ogencbt_cia_call();
    call = {"CE", "2026", "9", "OTRA", {}};
    ASSERT_EQ(rt::call_registered("OGENCBT_CIA"), 0);
    EXPECT_EQ(call.result, "000002");
    EXPECT_EQ(numbers("CE", "2026", "OTRA"), "1,2");
    EXPECT_EQ(numbers("CE", "2026"), "");
    EXPECT_EQ(last_number("CE", "OTRA"), "10");
    EXPECT_EQ(last_number("CE"), "500");
}

TEST_F(NumberingTest, ARefusedRowGivesNoNumberAndChangesNothing) {
    voucher_type("CE", 41);
    ASSERT_TRUE(testkit::refuse_writes("CBTN", "INSERT", "sin espacio"));
    read_type("CE");
    // In a drawing mode a blank result means failure, the reverse of mode X. The last number must
    // not advance when the row could not be stored.
    EXPECT_EQ(OGENCBT("CE", "2026", "0"), "");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(trace_has("OGENCBT comprobante CE clave 2026 compañía PRINCIPAL: CBTN ADD"));
    EXPECT_TRUE(trace_has("sin espacio"));
    EXPECT_EQ(last_number("CE"), "41");
}

// Two connections drawing from one type and key at once never get the same number.
TEST_F(NumberingTest, TwoConnectionsDrawingAtOnceGetEveryNumberOnce) {
    // CE draws by the last number and NC by the counter table, so both ways of numbering are run
    // under contention.
    voucher_type("CE", 0);
    voucher_type("NC", 0, 1);
    constexpr int kEach = 500;
    for (const char* type : {"CE", "NC"}) {
        SCOPED_TRACE(type);
        std::vector<std::string> got[2];
        // Each thread appends only to its own vector, and both are joined before the vectors are
        // read, so no lock is needed. An ASSERT in here ends only this lambda; the size check
        // afterwards catches a thread that stopped early.
        auto draw = [&](int who) {
            rt::Connection c;
            ASSERT_TRUE(c.open(db_path_));
            rt::use_connection(&c);
            for (int n = 0; n < kEach; ++n)
                got[who].push_back(OGENCBT_CIA(type, "2026", "0", "PRINCIPAL"));
            // The tables are closed while the connection is still alive, since c is destroyed when
            // the lambda ends. The casts give the braced list a single element type.
            for (rt::Table* t : {static_cast<rt::Table*>(&CBT), static_cast<rt::Table*>(&CBTN)})
                t->close();
            rt::use_connection(nullptr);
        };
        std::thread first(draw, 0), second(draw, 1);
        first.join();
        second.join();
        std::vector<std::string> all = got[0];
        all.insert(all.end(), got[1].begin(), got[1].end());
        // Zero-filled text of equal width sorts in numeric order, which the comparison below
        // depends on.
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), 2u * kEach);
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Matching position i with i + 1 over the whole range rules out duplicates and gaps at
            // once: 1000 draws must be 000001 to 001000.
            ASSERT_EQ(all[i], zero_filled(static_cast<long long>(i + 1), 6));
        }
        EXPECT_EQ(last_number(type), std::to_string(2 * kEach));
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN WHERE COMPROBANTE = '" +
                                       std::string(type) + "'"),
                  std::to_string(2 * kEach));
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

// ---- OGENGCSS --------------------------------------------------------------------------------

class ConsecutiveTest : public PostingTest {
  protected:
    // The key fields are set before fill() runs, so a test states only the switches it needs. A
    // second call for the same document changes the existing row.
    void parameters(const std::string& doc, std::function<void()> fill) {
        ASSERT_TRUE(demo::upsert(GCSP, GCSP.GCSPLLAVE, [&] {
            GCSP.COMPANIA = "PRINCIPAL";
            GCSP.DOCUMENTO = doc;
            fill();
        }));
    }
    void counter(const std::string& doc, const std::string& level, std::int32_t n,
                 std::int32_t limit = 0) {
        ASSERT_TRUE(demo::upsert(GCSS, GCSS.GCSSLLAVE, [&] {
            GCSS.COMPANIA = "PRINCIPAL";
            GCSS.DOCUMENTO = doc;
            GCSS.NIVEL = level;
            GCSS.CONSECUTIVO = n;
            GCSS.LIMITE = limit;
        }));
    }
    std::string stored(const std::string& doc, const std::string& level) {
        return testkit::query_value("SELECT CONSECUTIVO FROM GCSS WHERE DOCUMENTO = '" + doc +
                                    "' AND NIVEL = '" + level + "'");
    }
    // The explicit string_view passes the mode as given; leaving it out is a different path, taken
    // with std::nullopt.
    std::string next(const std::string& doc, const char* mode = "1") {
        return OGENGCSS(doc, std::string_view(mode), "");
    }
};

TEST_F(ConsecutiveTest, TheLevelAndPrefixComeFromTheSwitchesAndTheSeries) {
    // Lower case on purpose: level and prefix are expected as S1 and B2.
    GLO.IDSEDE = "s1";
    GLO.BODEGA = "b2";
    // Site and warehouse together form the level S1B2, which has a counter of its own. PEGADA also
    // puts the warehouse in front of the number, giving B2 and then 00000001.
    parameters("FCT", [] {
        GCSP.MJSEDE = "SI";
        GCSP.MJBODEGA = "PEGADA";
        GCSP.SERIE = "F";
    });
    EXPECT_EQ(next("FCT"), "B200000001");
    EXPECT_EQ(stored("FCT", "S1B2"), "1");
    // Reading the variable first makes sure its row exists; otherwise the UPDATE would have
    // nothing to change.
    LEERVSV("OgenGCSS:ManjSerie");
    ASSERT_TRUE(testkit::query("UPDATE VSV SET DATO = 'Si' WHERE IDVARIABLE = "
                               "'OgenGCSS:ManjSerie'")
                    .empty());
    // Si does not switch the series on; only the later S puts F in front. The counter runs on
    // through both, as the level is unchanged.
    EXPECT_EQ(next("FCT"), "B200000002");
    ASSERT_TRUE(testkit::query("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = "
                               "'OgenGCSS:ManjSerie'")
                    .empty());
    EXPECT_EQ(next("FCT"), "FB200000003");

    // A first call of a new document adds its parameters with the site switch.
    EXPECT_EQ(next("nuevo"), "00000001");
    EXPECT_EQ(testkit::query_joined("SELECT DOCUMENTO, MJSEDE, DESCRIPCION FROM GCSP WHERE "
                                    "DOCUMENTO = 'NUEVO'",
                                    "{}|{}|{}"),
              "NUEVO|Si|Consecutivo para nuevo");
    EXPECT_EQ(stored("NUEVO", "S1"), "1");

    // Back on a counter at 0 stays at 0.
    counter("ZERO", "", 0);
    parameters("ZERO", [] {});
    EXPECT_EQ(next("ZERO", "2"), "00000000");
    EXPECT_EQ(stored("ZERO", ""), "0");

    // The mode left out: the parameter row in the buffer, none read or created.
    GCSP.clear();
    // This switch exists only in the buffer, so the B2 in the result proves that the buffer was
    // used.
    GCSP.MJBODEGA = "PEGADA";
    EXPECT_EQ(OGENGCSS("SINPARAM", std::nullopt, ""), "B200000001");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM GCSP WHERE DOCUMENTO = 'SINPARAM'"), "0");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(ConsecutiveTest, LimitsAlertAndAFatalOneGivesNoNumber) {
    // The notices name this value, not the document key L1 to L6.
    GLO.PREFIJOCNS = "FAC";
    struct Case {
        const char* name;
        const char* kind;
        const char* alert;
        // The warning starts once the number passes limit less margin: with 100 and 5, 95 is
        // silent and 96 warns. A fatal limit refuses 101, yet the counter stays stored at 101. A
        // date limit left blank counts as today, which warns with margin 5 but not with margin 0.
        std::int16_t margin;
        std::int32_t start, limit;
        const char* result;
        const char* notice;  // "" none
        const char* stored;
        long failures;
    } cases[] = {
        {"informative, before the margin", "Numero", "Informativo", 5, 94, 100, "00000095", "",
         "95", 0},
        {"informative at 96", "Numero", "Informativo", 5, 95, 100, "00000096",
         "El documento FAC Esta por Vencerse ", "96", 0},
        {"fatal at 101", "Numero", "Fatal", 0, 100, 100, "", "El documento FAC Esta Vencido ",
         "101", 1},
        {"by date, no date, margin 5", "Fecha", "Informativo", 5, 1, 0, "00000002",
         "El documento FAC Esta por Vencerse ", "2", 0},
        {"by date, no date, margin 0", "Fecha", "Informativo", 0, 1, 0, "00000002", "", "2", 0},
        {"both, the number past", "Ambos", "Fatal", 0, 100, 100, "",
         "El documento FAC Esta Vencido ", "101", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string doc = "L" + std::to_string(++n);
        parameters(doc, [&] {
            GCSP.TPLIMITE = c.kind;
            GCSP.TPALERTA = c.alert;
            GCSP.NROINFORMATIVO = c.margin;
        });
        counter(doc, "", c.start, c.limit);
        ui_->events.clear();
        // Notices and failures are reset for each case, so the expected counts are per case and
        // not running totals.
        rt::reset_failure_count();
        EXPECT_EQ(next(doc), c.result);
        // An empty string starts with its terminating zero, so this is false when no notice is
        // expected.
        if (*c.notice) {
            ASSERT_EQ(ui_->events.size(), 1u);
            EXPECT_EQ(ui_->events[0].text, c.notice);
        } else {
            EXPECT_TRUE(ui_->events.empty());
        }
        EXPECT_EQ(stored(doc, ""), c.stored);
        EXPECT_EQ(rt::failure_count(), c.failures);
    }
    // The date limit defaulted to today is stored with the number.
    EXPECT_EQ(testkit::query_value("SELECT FECHALIMITE FROM GCSS WHERE DOCUMENTO = 'L5'"),
              "20261228");
}

TEST_F(ConsecutiveTest, DebugAndDiagnosticTraceLines) {
    LEERVSV("OgenGCSS:Debug");
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = '1' WHERE IDVARIABLE = 'OgenGCSS:Debug'").empty());
    GLO.STRING99 = "99";
    // Starting at 4 lets the trace lines tell the value before the step from the value after it,
    // 5.
    counter("DBG", "", 4);
    parameters("DBG", [] {});
    EXPECT_EQ(next("DBG"), "00000005");
    EXPECT_TRUE(trace_has(" OMITTED(2) 0 GLO:CIAUSR PRINCIPAL IN:PREFIJO DBG"));
    EXPECT_TRUE(trace_has(" ANTES GCSs:Consecutivo 4"));
    EXPECT_TRUE(trace_has(" DESPUES GCSs:Consecutivo 5"));
    EXPECT_TRUE(trace_has(" fatal# 0 loc:rpta  GCSs:Consecutivo 5 ERRO# 0"));
}

TEST_F(ConsecutiveTest, TwoConnectionsSteppingOneCounterAtOnce) {
    constexpr int kEach = 500;
    std::vector<std::string> got[2];
    auto draw = [&](int who) {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_path_));
        rt::use_connection(&c);
        // PCIG has no parameter row yet, so both threads may try to add it on their first call.
        // The count of 1 at the end shows that only one row results.
        for (int n = 0; n < kEach; ++n) got[who].push_back(next("PCIG"));
        for (rt::Table* t : data::all_tables()) t->close();
        rt::use_connection(nullptr);
    };
    LEERVSV("OgenGCSS:Debug");  // the parameters made before, as a running office has them
    LEERVSV("OgenGCSS:ManjSerie");
    std::thread first(draw, 0), second(draw, 1);
    first.join();
    second.join();
    std::vector<std::string> all = got[0];
    all.insert(all.end(), got[1].begin(), got[1].end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 2u * kEach);
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i], zero_filled(static_cast<long long>(i + 1), 8));
    }
    EXPECT_EQ(stored("PCIG", ""), std::to_string(2 * kEach));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM GCSP"), "1");
    EXPECT_EQ(rt::failure_count(), 0);
}

// ---- GEN_EGRESO -----------------------------------------------------------------------------

TEST_F(ConsecutiveTest, DisbursementNumbersByClassModeAndPaymentForm) {
    // The rows exist before any draw, so the counter has none to add. Their blank description
    // serves as a marker further down.
    for (const char* doc : {"CIG", "PCIG", "PLQE", "CCIG"}) parameters(doc, [] {});
    struct Case {
        const char* name;
        const char* form;  // FPF.EGRESOBCO
        const char* mode;
        const char* klass;
        const char* type;
        const char* number;
        const char* cheque;
        const char* result;
    } cases[] = {
        {"all omitted", "", "", "", "", "", "", "00000001"},
        {"class P with a blank", "T", "", "P ", "", "", "", "00000001"},
        {"small p: key pCIG, upper-cased by the counter", "T", "", "p", "", "", "", "00000002"},
        {"cheque, mode 3", "C", "3", "P", "7", "123", "", "0007123"},
        {"mode 4 whatever the form", "T", "4", "P", "7", "123", "", "0007123"},
        {"cheque, mode 2, blank cheque", "C", "2", "P", "", "", "", ""},
        {"cheque, mode 2", "C", "2", "P", "", "", "000120", "000120"},
        {"cheque, mode 9", "C", "9", "P", "", "", "", "00000001"},
        {"mode 9, class C", "C", "9", "C", "", "", "", "00000001"},
        {"voucher number cut to 12", "C", "3", "P", "12", "123456789012345", "",
         "0012123456789012"},
        {"type that is no number", "C", "4", "P", "AB", "9", "", "00009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GEN_EGRESO reads the payment form from the FPF buffer rather than from an argument, so
        // it is set afresh for every case.
        FPF.clear();
        FPF.EGRESOBCO = c.form;
        // Modes 3 and 4 join the type, as four digits, to the voucher number cut to 12 characters:
        // 7 and 123 give 0007123, and AB counts as 0000. Mode 2 returns the cheque as given, and a
        // blank one is no failure. The other cases step a counter.
        EXPECT_EQ(GEN_EGRESO(c.mode, c.klass, c.type, c.number, c.cheque), c.result);
    }
    // The counter key is the class followed by CIG, or CIG alone without a class. Class P in mode
    // 9 with the cheque form steps PLQE instead, while class C stays on CCIG.
    EXPECT_EQ(stored("CIG", ""), "1");
    EXPECT_EQ(stored("PCIG", ""), "2");
    EXPECT_EQ(stored("PLQE", ""), "1");
    EXPECT_EQ(stored("CCIG", ""), "1");
    // A row added by the counter would carry a description, so the blank proves that pCIG found
    // the existing PCIG row.
    EXPECT_EQ(testkit::query_value("SELECT DESCRIPCION FROM GCSP WHERE DOCUMENTO = 'PCIG'"), "");
    EXPECT_EQ(rt::failure_count(), 0);

    // A counter past its fatal limit gives no number.
    parameters("PCIG", [] {
        GCSP.TPLIMITE = "Numero";
        GCSP.TPALERTA = "Fatal";
    });
    counter("PCIG", "", 100, 100);
    // The loop left C in the buffer. The form helps choose the counter, so T is set to reach PCIG,
    // where the next number, 101, is past the limit of 100.
    FPF.EGRESOBCO = "T";
    EXPECT_EQ(GEN_EGRESO("1", "P"), "");
    EXPECT_EQ(rt::failure_count(), 1);
}

}  // namespace
