// The coupon's barcode: the bars that the symbol values of the library's text draw are the
// bars libzint draws for the same GS1 data; and nomina barcode on the demo's receipt.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "common/documents.h"
#include "host/barcode_drawing.h"
#include "testkit/testkit.h"

namespace {

// The Code 128 symbols as widths of bar, space, bar, ... in modules (the stop has seven).
constexpr std::array<const char*, 107> PATTERNS = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Expands one symbol into a character per module, '1' for bar and '0' for space. Value 0,
// "212222", gives 11011001100. A value outside 0 to 106, negative ones included, makes at() throw
// instead of reading past the table.
std::string modules_of(int value) {
    std::string m;
    bool bar = true;
    for (const char* w = PATTERNS.at(static_cast<std::size_t>(value)); *w != '\0'; ++w) {
        m.append(static_cast<std::size_t>(*w - '0'), bar ? '1' : '0');
        // Widths alternate from a bar. The six of an ordinary symbol end in a space, so the next
        // symbol can start with a bar; the stop's seventh width closes the code with a bar.
        bar = !bar;
    }
    return m;
}

// The bars of start C, FNC1, the values, the check and the stop.
std::string modules_of(const documents::CouponBarcode& b) {
    // The start and the first FNC1 are added here because b.values holds neither; any later FNC1
    // between fields is already among the values.
    std::string m = modules_of(105) + modules_of(102);
    for (const int v : b.values) m += modules_of(v);
    return m + modules_of(b.check) + modules_of(106);
}

// Only the reference, value, date and fourth identifier vary; the company and the other
// identifiers stay fixed. A coupon without a date passes both the date and the fourth identifier
// empty.
CouponGroupIds coupon(const char* reference, const char* value, const char* date,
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

TEST(BarcodeDrawing, TheBarsOfTheTextAreTheBarsLibzintDraws) {
    struct Case {
        const char* reference;
        const char* value;
        const char* date;
        const char* fourth;
    };
    // The cases aim at the edges of the symbol set: the lowest check, a high one, pairs next to
    // the code's special values, a value of odd length, and data that ends without a date.
    const Case cases[] = {
        {"12345678", "150000", "20240131", "96"},    // the defaults' coupon
        {"12345662", "150000", "20240131", "96"},    // check 0
        {"12345627", "150000", "20240131", "96"},    // check 93
        {"94959697", "9899", "20240131", "96"},      // pairs of 94 to 99
        {"12345678", "1200000", "20240131", "96"},   // an odd value with its leading zero
        {"26122401", "00100000", "20261231", "96"},  // the demo's receipt
        {"12345678", "150000", "", ""},              // no date: the amount ends the data
    };
    for (const Case& c : cases) {
        const CouponGroupIds g = coupon(c.reference, c.value, c.date, c.fourth);
        const documents::CouponBarcode b = documents::coupon_barcode(g, false);
        ASSERT_TRUE(b.ok) << c.reference;
        std::string drawn, why;
        ASSERT_TRUE(host::barcode_modules(documents::coupon_gs1_data(g), drawn, why)) << why;
        // The strings are compared module by module. As libzint works out its own check symbol, a
        // wrong check in coupon_barcode shows here too, not only a wrong pair.
        EXPECT_EQ(drawn, modules_of(b)) << c.reference << " " << c.value;
    }
}

TEST(BarcodeDrawing, TheDrawingIsWrittenAsSvgOrPng) {
    testkit::TempDir dir;
    const std::string gs1 = documents::coupon_gs1_data(coupon("26122401", "00100000", "20261231"));
    std::string why;
    ASSERT_TRUE(host::draw_barcode(gs1, dir.file("cupon.svg"), false, why)) << why;
    std::ifstream svg(dir.file("cupon.svg"));
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("(415)7709990000016(8020)26122401(3900)00100000(96)20261231"),
              std::string::npos);
    ASSERT_TRUE(host::draw_barcode(gs1, dir.file("cupon.png"), true, why)) << why;
    std::ifstream png(dir.file("cupon.png"), std::ios::binary);
    // Filled with zeros first, so a missing or short file fails the comparison below instead of
    // comparing leftover bytes. The letters PNG start at the second byte of the signature, hence
    // substr(1, 3).
    std::string head(8, '\0');
    png.read(head.data(), 8);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // Nothing but the two drawings is left in the folder.
    long files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);
    // Comes after the count, and expects a folder that does not exist to give false, not to be
    // created.
    EXPECT_FALSE(host::draw_barcode(gs1, dir.file("no-hay/cupon.svg"), false, why));
}

using Outcome = testkit::CommandResult;

// One demo database serves the whole suite, as its tests run only the barcode command after the
// demo is made. The members are static because SetUpTestSuite runs before any test object exists.
class BarcodeCommand : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Held by pointer so that the folder goes when the suite ends, in TearDownTestSuite, and
        // not at the destruction of static objects when the process exits.
        dir_ = new testkit::TempDir();
        db_ = dir_->file("barcode.db");
        ASSERT_EQ(run("demo").status, 0);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static Outcome run(const std::string& args) {
        // The working directory is not changed here, so tests pass full paths for the files they
        // want written. The shell reads args, which lets a test add a redirection.
        return testkit::run_command(std::string(NOMINA_BIN) + " --db " + db_ + " " + args);
    }
    static testkit::TempDir* dir_;
    static std::string db_;
};
testkit::TempDir* BarcodeCommand::dir_ = nullptr;
std::string BarcodeCommand::db_;

TEST_F(BarcodeCommand, TheDemosReceiptCoupon) {
    const std::string svg = dir_->file("recibo.svg");
    const Outcome o =
        run("barcode --referencia 26122401 --valor 00100000 --fecha 20261231 --svg " + svg);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("Línea legible: (415)7709990000016(8020)26122401(3900)00100000(96)"
                         "20261231"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("(54 caracteres, 27 pares)"), std::string::npos) << o.out;
    // The 31 symbols are the start, the first FNC1, the 27 values, the check and the stop.
    EXPECT_NE(o.out.find("Texto de la fuente (31 símbolos): A3 AD 49 59 66 AA 7A AE AE 30 70 34 "
                         "3A 2C 38 21 AD 47 AE AE 2A AE AE AD A7 34 3A 2C 3F 77 A4"),
              std::string::npos)
        << o.out;
    // Code 128 weighs each symbol by its position: the start's 105, FNC1's 102 x 1, then 41 x 2,
    // 57 x 3 and so on up to 31 x 28. The sum is 13,271, and 13,271 - 128 x 103 = 87.
    EXPECT_NE(o.out.find("Control: 13,271 mod 103 = 87"), std::string::npos) << o.out;
    EXPECT_TRUE(std::filesystem::exists(svg));

    // The error stream is discarded so that only the JSON reaches the parser, which throws on any
    // other text.
    const Outcome j =
        run("barcode --referencia 26122401 --valor 00100000 --fecha 20261231 --json 2>/dev/null");
    ASSERT_EQ(j.status, 0) << j.out;
    const auto doc = nlohmann::json::parse(j.out);
    EXPECT_EQ(doc["control"], 87);
    EXPECT_EQ(doc["pares"], 27);
    // The company (16 digits with its identifier) and the reference (12) fill the first 14 pairs,
    // indexes 0 to 13. Index 14 is therefore the FNC1 that separates the reference from the
    // amount; it counts among the 27.
    EXPECT_EQ(doc["valores"][14], 102);
}

TEST_F(BarcodeCommand, BadInputIsRefused) {
    // In order: a letter in the reference, a thousands separator in the value, a date of seven
    // digits, a month 13, and a valid coupon whose drawing goes to a folder that does not exist.
    const char* bad[] = {
        "barcode --referencia 2612240A --valor 00100000 --fecha 20261231",
        "barcode --referencia 26122401 --valor 100.000 --fecha 20261231",
        "barcode --referencia 26122401 --valor 00100000 --fecha 2026123",
        "barcode --referencia 26122401 --valor 00100000 --fecha 20261331",
        "barcode --referencia 26122401 --valor 00100000 --fecha 20261231 --svg /no/existe/x.svg",
    };
    for (const char* args : bad) {
        const Outcome o = run(args);
        // The unwritable drawing must end with the same status as the malformed data, and each
        // refusal must carry the program's own prefix, so a crash or a shell error does not pass
        // for one.
        EXPECT_EQ(o.status, 2) << args << o.out;
        EXPECT_NE(o.out.find("nomina: "), std::string::npos) << args << o.out;
    }
}

}  // namespace
