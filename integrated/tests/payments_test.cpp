// The payments and deductions windows on a written PILA file: which totals lines they list,
// what "Guardar" and "Actualizar Medio Magnético" write into the file and what they leave,
// a missing file, a file another writer holds, a line that cannot be written back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/pg_dedmua.h"
#include "runtime/textfile.h"
#include "testkit/testkit.h"

namespace {

using rt::Act;
using tosk4_test::Company;

// Each name serves twice: as the window a script is queued for and as the right granted in
// SetUp(). `PgDedmua(false)` runs under this one and `PgDedmua(true)` under kRisk, so the flag and
// the name have to be changed together.
constexpr const char* kHealth = "Tosk4::Pg_DedMUA";
constexpr const char* kRisk = "Tosk4::Pg_DedMUARP";

// `text` over the characters from `at` (1-based) of `line`.
void over(std::string& line, std::size_t at, const std::string& text) {
    // Replaces as many characters as `text` has, so the line keeps its length as long as the text
    // ends inside it. Text running past the end would lengthen the line, and a start beyond the
    // end plus one throws.
    line.replace(at - 1, text.size(), text);
}

// A line of `width` characters of a repeating pattern (so that a moved or lost byte shows),
// its type and sequence in front and its last character non-blank.
std::string patterned(const std::string& type, int seq, const std::string& code,
                      std::size_t width) {
    // Type in columns 1-2, sequence in 3-7, code in 8-13. For ("04", 1, "CEPS1") the line starts
    // with "0400001CEPS1", and the pattern resumes at column 14 with 'n'.
    std::string l;
    for (std::size_t i = 0; i < width; ++i) l += static_cast<char>('a' + i % 26);
    over(l, 1, type);
    // Five digits and the terminating null. A longer number would be cut by snprintf instead of
    // shifting the columns after it.
    char s[6];
    std::snprintf(s, sizeof s, "%05d", seq);
    over(l, 3, s);
    over(l, 8, rt::fit_fixed(code, 6));
    return l;
}

// A health totals line with its payment fields blank and zero.
std::string line04(int seq, const std::string& code) {
    std::string l = patterned("04", seq, code, 230);
    // Columns 51-100: authorisation (15), totalIGE at 66 (10), LMA authorisation at 76 (15),
    // totalLMA at 91 (10).
    over(l, 51,
         std::string(15, ' ') + std::string(10, '0') + std::string(15, ' ') + std::string(10, '0'));
    // Columns 155-184, ten each: autorizacionSFE, SALDOCOT at 165, SALDOUPC at 175.
    over(l, 155, std::string(30, '0'));
    return l;
}

// A risk totals line with its payment fields blank and zero. Columns 41-55 take the authorisation,
// 56-65 totalARP, 66-75 Vlr_Otros_S, 110-119 autorizacionSFA and 120-129 SALDOCOT.
std::string line05(int seq, const std::string& code) {
    std::string l = patterned("05", seq, code, 155);
    over(l, 41, std::string(15, ' ') + std::string(20, '0'));
    over(l, 110, std::string(20, '0'));
    return l;
}

// Gives each test both rights, a scripted driver as the user interface, and the global VAR
// pointing at a file that does not exist until write() is called. A test has to write its lines
// before it runs the window.
struct TotalsPayments : Company {
    std::string path;
    void SetUp() override {
        Company::SetUp();
        rt::set_ui(driver);
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", kHealth, true, true, true, false));
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", kRisk, true, true, true, false));
        path = dir_.file("pila.txt");
        // The window takes the file's name from this global and not from an argument, so a test
        // picks another file by setting it before Run().
        TOSK4::VAR.ARHC = path;
        TOSK4::VAR.ANO_A = "2026";
        TOSK4::VAR.MES_M = "12";
    }
    void TearDown() override {
        // Detaches the driver from the runtime before the base fixture is torn down.
        rt::set_ui(nullptr);
        Company::TearDown();
    }
    void write(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        // Binary mode keeps the CR LF pairs as given on every platform. The temporary stream
        // closes at the end of the statement, so the bytes are on disk before a window opens the
        // file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string bytes() const { return testkit::read_file(path); }
    // The file's lines without their CR LF.
    std::vector<std::string> lines() const {
        // Counts on the CR LF that write() puts after the last line too, because each step moves
        // two characters past the pair it found.
        std::vector<std::string> out;
        const std::string b = bytes();
        std::size_t at = 0;
        while (at < b.size()) {
            const std::size_t end = b.find("\r\n", at);
            out.push_back(b.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    long messages(const std::string& text) { return driver->count_of("mensaje " + text); }
};

// The header, two details (the first longer than the file's record), two "04" lines, the
// "05" that ends the health lines and a "04" after it.
std::vector<std::string> health_file() {
    return {patterned("01", 1, "", 359), patterned("02", 1, "", 693), patterned("02", 2, "", 300),
            line04(1, "CEPS1"),          line04(2, "OTRA"),           line05(1, "CARL1"),
            line04(3, "CEPS1")};
}

// Only the first row is edited, yet both listed rows are written back. The expected file is the
// original with just the changed columns laid over it, so one comparison also proves that the long
// details, the "05" and the last "04" kept every byte.
TEST_F(TotalsPayments, HealthRowsTheirSavedValuesAndEveryOtherByteKept) {
    std::vector<std::string> file = health_file();
    // The second row's balance authorisation blank: written back as ten zeros.
    over(file[4], 155, std::string(10, ' '));
    write(file);
    TOSK4::PgDedmua w(false);
    // The typed values cover the conversions: leading blanks dropped from an authorisation, a
    // thousands comma accepted in "2,500", "12345" filled with zeros to ten digits, and the
    // largest signed 32-bit number as a balance.
    driver->script(kHealth, {
                                Act::press("?BtnGuardar"),  // no row: nothing
                                Act::select("?List", 1),
                                Act::press("?List"),
                                Act::type("?Loc:autorizacion", "   123456"),
                                Act::type("?loc:totalIGE", "190000"),
                                Act::type("?Loc:autorizacionLMA", "LMA-9"),
                                Act::type("?loc:totalLMA", "2,500"),
                                Act::type("?Loc:autorizacionSFE", "12345"),
                                Act::type("?loc:SALDOCOT", "7"),
                                Act::type("?loc:SALDOUPC", "2147483647"),
                                Act::press("?BtnGuardar"),
                                // Typed, never saved: not written.
                                Act::type("?loc:SALDOCOT", "999"),
                                Act::press("?Btnactualizar"),
                                Act::press("?CancelButton"),
                            });
    w.Run();
    ASSERT_EQ(w.QARC.records(), 2);
    EXPECT_EQ(w.QARC.entry(1).RAZON_SOCIAL.clip(), "Entidad EPS1");
    // This code gets a row even though no company name is found for it; the name just stays blank.
    EXPECT_EQ(w.QARC.entry(2).COD.clip(), "OTRA");
    EXPECT_EQ(w.QARC.entry(2).RAZON_SOCIAL.clip(), "");
    EXPECT_EQ(messages("Proceso Terminado / Fin del Proceso"), 1);

    std::vector<std::string> want = file;
    over(want[3], 51, "123456         0000190000LMA-9          0000002500");
    // Three fields of ten: 0000012345, 0000000007, 2147483647. The 7 is the saved balance; the 999
    // typed after "Guardar" must not show up here.
    over(want[3], 155, "000001234500000000072147483647");
    over(want[4], 155, "0000000000");
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(lines()[3].size(), 230u);
    ASSERT_EQ(w.WRITTEN.size(), 2u);
    // `place` is the line's number in the file counted from 1, so 4 stands for `file[3]`.
    EXPECT_EQ(w.WRITTEN[0].place, 4);
    EXPECT_EQ(w.WRITTEN[1].place, 5);
}

// Lines are matched to a row by sequence and code, so one edit reaches both duplicates. Columns
// 66-75 hold totalIGE.
TEST_F(TotalsPayments, TwoLinesOfOneNumberAndCodeBothTakeTheRow) {
    write({patterned("01", 1, "", 359), line04(1, "CEPS1"), line04(1, "CEPS1")});
    TOSK4::PgDedmua w(false);
    driver->script(kHealth, {Act::select("?List", 1), Act::press("?List"),
                             Act::type("?loc:totalIGE", "5"), Act::press("?BtnGuardar"),
                             Act::press("?Btnactualizar"), Act::press("?CancelButton")});
    w.Run();
    const auto l = lines();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(rt::sub(l[1], 66, 10), "0000000005");
    EXPECT_EQ(rt::sub(l[2], 66, 10), "0000000005");
}

// The "04" line in the same file must come through untouched, since `want` changes only the "05".
// The authorisation of ten nines is beyond a 32-bit integer and still has to arrive digit for
// digit.
TEST_F(TotalsPayments, RiskRowsRewriteTheirFiveFields) {
    const std::vector<std::string> file = {patterned("01", 1, "", 359), line04(1, "CEPS1"),
                                           line05(1, "CARL1")};
    write(file);
    TOSK4::PgDedmua w(true);
    driver->script(
        kRisk,
        {Act::select("?List", 1), Act::press("?List"), Act::type("?Loc:autorizacion", " R-77"),
         Act::type("?loc:totalARP", "11"), Act::type("?loc:Vlr_Otros_S", "22"),
         Act::type("?Loc:autorizacionSFA", "9999999999"), Act::type("?loc:SALDOCOT", "33"),
         Act::press("?BtnGuardar"), Act::press("?Btnactualizar"), Act::press("?CancelButton")});
    w.Run();
    ASSERT_EQ(w.QARC.records(), 1);
    EXPECT_EQ(w.QARC.entry(1).RAZON_SOCIAL.clip(), "Entidad ARL1");
    std::vector<std::string> want = file;
    over(want[2], 41, "R-77           00000000110000000022");
    over(want[2], 110, "99999999990000000033");
    EXPECT_EQ(lines(), want);
}

// Finding no rows is not an error: the window opens, and updating reports a normal end with the
// file unchanged. A blank or missing file name gives the "No Suministrado" message instead, and no
// window opens.
TEST_F(TotalsPayments, FilesWithNothingToListOrNoFile) {
    struct Case {
        const char* what;
        bool risk;
        std::vector<std::string> file;  // empty: no file
        std::string name;               // GLO:ARHC ("-": the test's file)
        bool opens;
    };
    const Case cases[] = {
        {"no 04 line", false, {patterned("01", 1, "", 359), line05(1, "CARL1")}, "-", true},
        {"risk lines of type 06",
         true,
         {patterned("01", 1, "", 359), patterned("06", 1, "C", 178)},
         "-",
         true},
        {"no file chosen", false, {}, "", false},
        {"a missing file", true, {}, "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new driver for each case starts the message counts at zero and drops steps an earlier
        // case left unused. It has to be set as the user interface again, because SetUp()
        // registered the previous one.
        driver = std::make_shared<rt::ScriptedDriver>();
        rt::set_driver(driver);
        rt::set_ui(driver);
        // Removes the file of the case before; otherwise "a missing file" would find it.
        std::filesystem::remove(path);
        if (!c.file.empty()) write(c.file);
        const std::string before = c.file.empty() ? "" : bytes();
        TOSK4::VAR.ARHC = c.name == "-" ? path : c.name;
        TOSK4::PgDedmua w(c.risk);
        driver->script(c.risk ? kRisk : kHealth,
                       {Act::press("?Btnactualizar"), Act::press("?CancelButton")});
        w.Run();
        EXPECT_EQ(w.QARC.records(), 0);
        EXPECT_EQ(driver->count_of("abre "), c.opens ? 1 : 0);
        EXPECT_EQ(messages("Archivo No Suministrado  o inexistente / Revise!!"), c.opens ? 0 : 1);
        EXPECT_EQ(messages("Proceso Terminado / Fin del Proceso"), c.opens ? 1 : 0);
        if (!c.file.empty()) {
            EXPECT_EQ(bytes(), before);
        }
    }
}

// The refused -5 does not block the rest of the save: SALDOCOT 8 reaches the row while totalLMA
// stays 0. The row lives in memory only, and since "Actualizar Medio Magnético" is not pressed the
// file keeps its bytes.
TEST_F(TotalsPayments, LeavingWritesNothingAndANegativeValueIsRefused) {
    write(health_file());
    const std::string before = bytes();
    TOSK4::PgDedmua w(false);
    driver->script(kHealth, {Act::select("?List", 1), Act::press("?List"),
                             Act::type("?loc:totalLMA", "-5"), Act::type("?loc:SALDOCOT", "8"),
                             Act::press("?BtnGuardar"), Act::press("?CancelButton")});
    w.Run();
    EXPECT_EQ(messages("El valor no puede ser negativo: -5 / Revise!!"), 1);
    EXPECT_EQ(w.TOTALLMA, 0);
    EXPECT_EQ(w.QARC.entry(1).SALDOCOT, 8);
    EXPECT_EQ(w.QARC.entry(1).TOTALLMA, 0);
    EXPECT_EQ(messages("Proceso Terminado"), 0);
    EXPECT_EQ(bytes(), before);
}

TEST_F(TotalsPayments, AFileAnotherWriterHoldsIsNeitherReadNorWritten) {
    write(health_file());
    const std::string before = bytes();
    rt::TextFile other(512, rt::Clip::On);
    other.set_name(path);
    // Held open throughout Run(), so both the loading and the rewriting meet it. That accounts for
    // the two open errors expected below.
    ASSERT_TRUE(other.open(rt::TextFile::Access::ReadWrite));
    TOSK4::PgDedmua w(false);
    driver->script(kHealth, {Act::press("?Btnactualizar"), Act::press("?CancelButton")});
    w.Run();
    // Released before the file is read back for the comparison.
    other.close();
    EXPECT_FALSE(w.LOADED);
    EXPECT_FALSE(w.REWRITE_OPENED);
    EXPECT_EQ(w.QARC.records(), 0);
    EXPECT_EQ(driver->count_of("alto Error de apertura "), 2);
    EXPECT_EQ(messages("Proceso Terminado"), 0);
    EXPECT_EQ(bytes(), before);
}

// The cut line has 120 characters, so totalIGE at 66-75 would fit but the balances from 155 on do
// not. The line is then left whole as it was, without the typed 4, and the closing message counts
// it as unwritten.
TEST_F(TotalsPayments, ALineThatCannotBeWrittenBackIsReportedAndTheFileSaidNotUpdated) {
    // A "04" line cut short: its balance fields are past its end.
    std::string cut = line04(2, "CEPS1").substr(0, 120);
    write({patterned("01", 1, "", 359), line04(1, "CEPS1"), cut});
    TOSK4::PgDedmua w(false);
    driver->script(kHealth, {Act::select("?List", 2), Act::press("?List"),
                             Act::type("?loc:totalIGE", "4"), Act::press("?BtnGuardar"),
                             Act::press("?Btnactualizar"), Act::press("?CancelButton")});
    // The failure count belongs to the runtime and not to this window, so the test compares it
    // with its value before the run.
    const long failures = rt::failure_count();
    w.Run();
    EXPECT_EQ(w.WRITE_FAILURES, 1);
    EXPECT_EQ(rt::failure_count() - failures, 1);
    EXPECT_EQ(driver->count_of("alto No se pudo escribir la línea 3 de "), 1);
    EXPECT_EQ(messages("Proceso Terminado / Fin del Proceso"), 0);
    EXPECT_EQ(messages("Proceso Terminado con errores: el archivo no quedó actualizado (1 líneas "
                       "sin escribir) / Fin del Proceso"),
              1);
    EXPECT_EQ(lines()[2], cut);
}

// No script is queued, because Run() has to return cancelled before a window opens. The right is
// revoked after SetUp() granted it.
TEST_F(TotalsPayments, RightsRefusedOpensNothing) {
    write(health_file());
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", kHealth));
    TOSK4::PgDedmua w(false);
    EXPECT_EQ(w.Run(), rt::kRequestCancelled);
    EXPECT_EQ(driver->count_of("abre "), 0);
}

}  // namespace
