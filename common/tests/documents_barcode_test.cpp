// The GS1-128 text of a payment coupon: pairs, FNC1 markers, the check and the font's
// characters, from the parameters and from the caller's own identifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/documents.h"
#include "common/params.h"
#include "data/tables/vsv.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

// Builds coupons with fixed fields, encodes them and compares the resulting symbols, font bytes
// and check values with numbers worked out beforehand. CODBARRAS takes a group with a reference,
// an amount and a date and finds the company code and identifiers in the VSV parameters, while
// CODBARRASO takes a group that carries them itself. documents::coupon_barcode exposes the steps
// in between: the digit text, where -1 marks an FNC1, then one value per pair, the weighted sum
// and the check. The tests share the VSV table, whose rows the first encoding creates, so a test
// that reads or changes a parameter makes an encoding or LEERVSV call first.
class Barcode : public testkit::DbTest {};

// EMPRESA and the identifiers stay unset here, so text made from this group depends on the stored
// parameters.
CouponGroup coupon(const char* reference, const char* value, const char* date) {
    CouponGroup g;
    g.REFERENCIA = reference;
    g.VALOR = value;
    g.FECHA = date;
    return g;
}

// The company code and identifiers equal the parameter defaults, which is what lets a test expect
// the same text from both functions. Passing an empty fourth identifier, together with an empty
// date, gives the shorter coupon that ends at the amount.
CouponGroupIds coupon_ids(const char* reference, const char* value, const char* date,
                          const char* fourth = "96") {
    CouponGroupIds g;
    g.EMPRESA = "7709990000016";
    g.REFERENCIA = reference;
    g.VALOR = value;
    g.FECHA = date;
    g.IDAPLICACION1 = "415";
    g.IDAPLICACION2 = "8020";
    g.IDAPLICACION3 = "3900";
    g.IDAPLICACION4 = fourth;
    return g;
}

// The text's symbols as the font's bytes in hexadecimal, separated by blanks.
std::string hex(const std::string& text) {
    std::string out;
    for (const char c : documents::barcode_font_bytes(text)) {
        static const char* digits = "0123456789ABCDEF";
        // A symbol such as 0xA3 can be negative as a plain char, and the shift and mask would then
        // index outside the digits. As unsigned it splits into 10 and 3, written A3.
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Code points counted, not bytes.
std::size_t symbols(const std::string& text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the two bytes C2 A3
    // count as one symbol.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST_F(Barcode, TheCouponOfTheDefaultsAsPairsFnc1AndCheck) {
    const CouponGroup g = coupon("12345678", "150000", "20240131");
    const std::string text = CODBARRAS(1, g);
    // A3 is the start, AD an FNC1 and A4 the stop. Between them each pair has its byte: 41 plus 32
    // is 73, hexadecimal 49.
    EXPECT_EQ(hex(text),
              "A3 AD 49 59 66 AA 7A AE AE 30 70 34 2C 42 58 6E AD 47 AE 2F AE AE AD A7 34 38 21 3F "
              "42 A4");
    // Start, leading FNC1, 26 values, check and stop make 30. The font form has one byte per
    // symbol, so its size is the same although the UTF-8 text is longer.
    EXPECT_EQ(symbols(text), 30u);
    EXPECT_EQ(documents::barcode_font_bytes(text).size(), 30u);
    // The text is UTF-8: a symbol above 0x7F is its code point (0xA3 is U+00A3).
    EXPECT_TRUE(rt::is_utf8(text));
    EXPECT_EQ(text.substr(0, 4), "\xC2\xA3\xC2\xAD");

    const documents::CouponBarcode b =
        documents::coupon_barcode(coupon_ids("12345678", "150000", "20240131"), true);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.data, "4157709990000016802012345678-13900150000-19620240131");
    EXPECT_EQ(b.data.size(), 52u);
    // The 52 characters are read two at a time, and each -1 takes the place of one pair. Fourteen
    // pairs come before the first marker, hence value 102 at index 14, and five more before the
    // second, at index 20.
    ASSERT_EQ(b.values.size(), 26u);
    EXPECT_EQ(b.values[14], 102);
    EXPECT_EQ(b.values[20], 102);
    // The sum starts with 105 for the start symbol and 102 times 1 for the leading FNC1. The
    // values follow with weights from 2 up: 41 times 2, 57 times 3, and so on to 31 times 27.
    // 14454 modulo 103 leaves 34.
    EXPECT_EQ(b.sum, 14454);
    EXPECT_EQ(b.check, 34);

    // The caller's group is left as it was.
    EXPECT_EQ(rt::clip(g.EMPRESA), "");
    EXPECT_EQ(rt::clip(g.REFERENCIA), "12345678");
}

TEST_F(Barcode, TheParametersAreCreatedWithTheirDefaults) {
    // The text is dropped: the call is made for its side effect of creating the parameter rows
    // that are looked up below.
    CODBARRAS(1, coupon("12345678", "150000", "20240131"));
    struct Row {
        const char* key;
        const char* description;
        const char* value;
    };
    const Row rows[] = {
        {"CodBar:CodigoIAC", "Codigo IAC de la Empresa", "7709990000016"},
        {"CodBar:Aplicacion1", "Primer Ident de Aplicación", "415"},
        {"CodBar:Aplicacion2", "Segundo Ident de Aplicación", "8020"},
        {"CodBar:Aplicacion3", "Tercer Ident de Aplicación", "3900"},
        {"CodBar:Aplicacion4", "Cuarto Ident de Aplicación", "96"},
    };
    rt::OpenedHere vsv(VSV);
    for (const Row& r : rows) {
        ASSERT_TRUE(find_named_parameter(r.key)) << r.key;
        EXPECT_EQ(rt::clip(VSV.DESCRIPCION.str()), r.description) << r.key;
        EXPECT_EQ(LEERVSV(r.key), r.value) << r.key;
    }
}

TEST_F(Barcode, BothFunctionsAgreeAndTheOwnIdentifiersDecide) {
    const std::string defaults = CODBARRAS(1, coupon("12345678", "150000", "20240131"));
    // The groups share company code and identifiers, so a difference here would come from the
    // encoding itself.
    EXPECT_EQ(CODBARRASO(1, coupon_ids("12345678", "150000", "20240131")), defaults);

    // A blank fourth identifier and date: the amount ends the data, with no FNC1 after it.
    const documents::CouponBarcode b =
        documents::coupon_barcode(coupon_ids("12345678", "150000", "", ""), false);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.data, "4157709990000016802012345678-13900150000");
    EXPECT_EQ(std::count(b.values.begin(), b.values.end(), 102), 1);
    // The last value is the final 00 of the amount. A marker added after the amount would show
    // here as 102.
    EXPECT_EQ(b.values.back(), 0);
    // Forty characters give 20 values, and start, leading FNC1, check and stop bring them to 24.
    EXPECT_EQ(symbols(CODBARRASO(1, coupon_ids("12345678", "150000", "", ""))), 24u);

    // A changed parameter changes CODBARRAS and not CODBARRASO.
    LEERVSV("CodBar:CodigoIAC");
    rt::OpenedHere vsv(VSV);
    // The lookup leaves the parameter's row in the VSV buffer, so put() rewrites that row. Without
    // it the new DATO would go with whatever record the buffer held.
    ASSERT_TRUE(find_named_parameter("CodBar:CodigoIAC"));
    VSV.DATO = "7709990000023";
    ASSERT_TRUE(VSV.put());
    EXPECT_NE(CODBARRAS(1, coupon("12345678", "150000", "20240131")), defaults);
    EXPECT_EQ(CODBARRASO(1, coupon_ids("12345678", "150000", "20240131")), defaults);
}

TEST_F(Barcode, ChecksAndPairsAtTheEdgesOfTheFont) {
    struct Case {
        const char* reference;
        const char* value;
        int check;
        const char* check_byte;
    };
    // The references are chosen for the check they produce, so that it falls on both ends of the
    // first font range as well as inside it.
    const Case cases[] = {
        {"12345662", "150000", 0, "AE"},   // value 0 is 0xAE, not 0x20
        {"12345627", "150000", 93, "7D"},  // the last of the +32 range
        {"12345678", "150000", 34, "42"},
    };
    for (const Case& c : cases) {
        const std::string text = CODBARRAS(1, coupon(c.reference, c.value, "20240131"));
        const std::string h = hex(text);
        // The last five characters are the check's two digits, a blank and the stop A4.
        EXPECT_EQ(h.substr(h.size() - 5), std::string(c.check_byte) + " A4") << c.reference;
        EXPECT_EQ(
            documents::coupon_barcode(coupon_ids(c.reference, c.value, "20240131"), true).check,
            c.check)
            << c.reference;
    }
    // Pairs 94 to 99 take the value plus 71: 94 is A5, 99 is AA.
    const std::string h = hex(CODBARRAS(1, coupon("94959697", "9899", "20240131")));
    // The window covers both sides of the second FNC1: 80 and 20, the reference pairs 94 to 97,
    // FNC1, 39 and 00, then the amount pairs 98 and 99 with the next FNC1.
    EXPECT_NE(h.find("70 34 A5 A6 A7 A8 AD 47 AE A9 AA AD"), std::string::npos) << h;
    EXPECT_EQ(documents::barcode_font_byte(0), 0xAE);
    EXPECT_EQ(documents::barcode_font_byte(1), 0x21);
    EXPECT_EQ(documents::barcode_font_byte(93), 0x7D);
    EXPECT_EQ(documents::barcode_font_byte(94), 0xA5);
    EXPECT_EQ(documents::barcode_font_byte(102), 0xAD);
    // Start and stop do not follow the plus 71 rule that holds for 102. 105 plus 71 would be B0,
    // but the font has the start at A3 and the stop at A4.
    EXPECT_EQ(documents::barcode_font_byte(105), 0xA3);
    EXPECT_EQ(documents::barcode_font_byte(106), 0xA4);
}

TEST_F(Barcode, OddDigitsGetALeadingZeroAndOtherCharactersNoText) {
    // 1200000 is written 01200000: the pairs after it stay in place.
    const documents::CouponBarcode odd =
        documents::coupon_barcode(coupon_ids("12345678", "1200000", "20240131"), true);
    ASSERT_TRUE(odd.ok);
    EXPECT_NE(odd.data.find("-1390001200000-196"), std::string::npos) << odd.data;
    // Padding comes before the sum is taken, so both spellings of the amount give the same check
    // and the same text.
    EXPECT_EQ(CODBARRAS(1, coupon("12345678", "1200000", "20240131")),
              CODBARRAS(1, coupon("12345678", "01200000", "20240131")));
    EXPECT_EQ(documents::coupon_readable(coupon_ids("12345678", "1200000", "20240131")),
              "(415)7709990000016(8020)12345678(3900)01200000(96)20240131");

    struct Case {
        const char* reference;
        const char* value;
        const char* date;
        const char* field;
    };
    // The last case has eight characters, an even length, so its hyphen must be caught as a
    // character. Let through, its -1 would read as the FNC1 marker of the data text.
    const Case bad[] = {
        {"1234567A", "150000", "20240131", "REFERENCIA"},
        {"12345678", "150.000", "20240131", "VALOR"},
        {"12345678", "150000", "2024-01-31", "FECHA"},
        {"-1234567", "150000", "20240131", "REFERENCIA"},
    };
    for (const Case& c : bad) {
        // The count is set back before each case, so the 1 expected below belongs to this coupon
        // alone.
        rt::reset_failure_count();
        EXPECT_EQ(CODBARRAS(1, coupon(c.reference, c.value, c.date)), "") << c.field;
        EXPECT_EQ(rt::failure_count(), 1) << c.field;
        EXPECT_TRUE(trace_has(std::string("el campo ") + c.field + " del cupón de pago"))
            << c.field;
    }
    rt::reset_failure_count();
}

// The kind is the first argument. The coupons are the valid ones used above, so the empty text
// comes from the kind and not from a bad field.
TEST_F(Barcode, OnlyKindOneHasText) {
    EXPECT_EQ(CODBARRAS(2, coupon("12345678", "150000", "20240131")), "");
    EXPECT_EQ(CODBARRAS(0, coupon("12345678", "150000", "20240131")), "");
    EXPECT_EQ(CODBARRASO(2, coupon_ids("12345678", "150000", "20240131")), "");
}

}  // namespace
