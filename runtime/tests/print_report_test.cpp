// Reports as data: bands and groups paged onto the paper, totals and their resets, the text
// renderer's grid and the page counter.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/report.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

std::vector<std::string> page_lines(const rt::Report& r, long page) {
    return testkit::read_lines(r.page_files().at(static_cast<std::size_t>(page - 1)));
}

bool has_line(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines) {
        if (rt::trim(l) == text) return true;
    }
    return false;
}

// Records by administrator and service, as a self-assessment lists them.
struct Row {
    std::string admin, service;
    double amount;
};

struct GroupedReport : ::testing::Test {
    std::vector<Row> rows{{"A1", "SA", 100}, {"A1", "SA", 50}, {"A1", "PE", 30},
                          {"A2", "SA", 7},   {"A2", "SA", 3},  {"A2", "SA", 1}};
    Row current;
    rt::Report r{"Test:Rpt"};
    void SetUp() override {
        r.paper_width = 8000;
        r.paper_height = 11000;  // 80 columns, 66 lines
        r.area_x = 0;
        r.area_y = 1000;       // line 6
        r.area_height = 1500;  // 9 lines of details, headers and footers a page
        r.page_header.string("?STRPGN", std::string(rt::kPageCounterText), 5000, 0);
        r.page_header.field("?ADMIN", current.admin, "@s2", 0, 0);
        r.page_footer.y = 3500;
        r.page_footer.string("?L", "Total de Empleados :", 0, 0);
        r.page_footer.count("?NRO", "@n8.2", 2000, 0, 1000, rt::ReportControl::Reset::Never);
        r.page_footer.count("?PAGENRO", "@n4", 4000, 0, 500, rt::ReportControl::Reset::Page);
        auto& admin = r.group("admin", [this] { return current.admin; });
        admin.header.height = 167;
        admin.header.string("?H", "Administradora", 0, 0);
        admin.header.field("?HA", current.admin, "@s2", 1500, 0);
        admin.footer.height = 167;
        admin.footer.string("?F", "Total Administradora", 0, 0);
        admin.footer.field("?FA", current.admin, "@s2", 2100, 0);
        admin.footer.count("?FN", "@n3", 2500, 0, 300, rt::ReportControl::Reset::Group);
        admin.footer.sum(
            "?FS", [this] { return current.amount; }, "@n8", 3000, 0, 800,
            rt::ReportControl::Reset::Group);
        auto& service = r.group("service", [this] { return current.service; });
        service.footer.height = 167;
        service.footer.string("?F", "Total Servicio", 0, 0);
        service.footer.field("?FS2", current.service, "@s2", 2100, 0);
        service.footer.count("?FN", "@n3", 2500, 0, 300, rt::ReportControl::Reset::Group,
                             "service");
        auto& d = r.detail("detail", 167);
        d.field("?S", current.service, "@s2", 100, 0);
        d.field("?V", current.amount, "@n8", 3000, 0, 800, rt::Align::Right);
    }
    void run() {
        for (const Row& row : rows) {
            current = row;
            r.print("detail");
        }
        r.end();
    }
};

TEST_F(GroupedReport, GroupTotalsResetAtTheirBreakAndThePageFootersCountNever) {
    run();
    ASSERT_EQ(r.pages(), 2);
    const auto p1 = page_lines(r, 1);
    const auto p2 = page_lines(r, 2);
    // Each footer shows its own group as the last line left it, and only its lines; the
    // second administrator's service goes on over the page.
    EXPECT_TRUE(has_line(p1, "SA                                100"));
    EXPECT_TRUE(has_line(p1, "Total Servicio       SA    2"));
    EXPECT_TRUE(has_line(p1, "Total Servicio       PE    1"));
    EXPECT_TRUE(has_line(p1, "Total Administradora A1    3       180"));
    EXPECT_TRUE(has_line(p1, "Administradora A2"));
    EXPECT_TRUE(has_line(p2, "Total Servicio       SA    3"));
    EXPECT_TRUE(has_line(p2, "Total Administradora A2    3        11"));
    EXPECT_FALSE(has_line(p2, "Administradora A2"));
    // The page footer's count runs over the whole report; the page's own starts again.
    ASSERT_GE(p2.size(), 22u);
    // Its figure as the office writes it, in the width its picture gives it.
    EXPECT_EQ(rt::clip(p1[21]), "Total de Empleados :      3,00              3");
    EXPECT_EQ(rt::clip(p2[21]), "Total de Empleados :      6,00              3");
    // The page header shows the group being printed: A2 heads the second page.
    EXPECT_EQ(rt::clip(p2[0]),
              "A2                                                Pagina xxxxx de xxxxx");
}

TEST_F(GroupedReport, ThePageCounterIsFilledOnceThePagesAreCounted) {
    run();
    for (long i = 1; i <= r.pages(); ++i) {
        ASSERT_TRUE(
            rt::fill_page_counter(r.page_files()[static_cast<std::size_t>(i - 1)], r.pages(), i));
    }
    EXPECT_EQ(rt::clip(page_lines(r, 1)[0]),
              "A1                                                Pagina     1 de     2");
    EXPECT_EQ(rt::clip(page_lines(r, 2)[0]),
              "A2                                                Pagina     2 de     2");
    EXPECT_FALSE(rt::fill_page_counter("/no/such/page.txt", 2, 1));
}

TEST(TextRenderer, TenCharactersAndSixLinesPerInch) {
    rt::Report r{"Test:Grid"};
    r.paper_width = 2000;
    r.paper_height = 1000;  // 20 columns, 6 lines
    const std::vector<rt::PlacedItem> items{
        {0, 0, 0, rt::Align::Left, "Año", false},
        {1000, 500, 0, rt::Align::Left, "x", false},              // column 10, line 3
        {0, 833, 1000, rt::Align::Right, "1,500", false},         // right in 10 columns
        {1000, 833, 1000, rt::Align::Center, "ab", false},        // centred
        {1500, 0, 0, rt::Align::Left, "cortado aqui", false},     // cut at the paper
        {0, 167, 0, rt::Align::Left, "logo.jpg", true},           // no image in text
        {0, 5000, 0, rt::Align::Left, "below the paper", false},  // off the page
    };
    EXPECT_EQ(r.render_text(items), "Año            corta\n\n\n          x\n\n     1,500    ab\n");
    EXPECT_EQ(r.render_text({}), "");  // a page with nothing on it is empty
    r.landscape = true;                // 10 columns, 12 lines
    EXPECT_EQ(r.render_text({{1500, 1500, 0, rt::Align::Left, "z", false}}), "");
    EXPECT_EQ(r.render_text({{500, 1500, 0, rt::Align::Left, "z", false}}),
              "\n\n\n\n\n\n\n\n\n     z\n");
}

TEST(ReportPaging, AReportWithoutLinesStillHasItsPageAndAnEmptyPageIsEmpty) {
    rt::Report r{"Test:Empty"};
    r.page_header.string("?T", "Titulo", 0, 0);
    r.end();
    ASSERT_EQ(r.pages(), 1);
    EXPECT_EQ(testkit::read_file(r.page_files()[0]), "Titulo\n");

    rt::Report blank{"Test:Blank"};
    blank.free_band("nothing", 100);
    blank.print("nothing");
    blank.end_page();
    blank.end();  // the page in hand was ended: no second page
    ASSERT_EQ(blank.pages(), 1);
    EXPECT_EQ(testkit::read_file(blank.page_files()[0]), "");
    const std::string folder = blank.preview_folder.string();
    EXPECT_FALSE(folder.empty());

    // A page that cannot be written is counted as a failure and keeps its number.
    rt::reset_failure_count();
    rt::Report lost{"Test:Lost"};
    lost.preview_folder = "/no/such/folder";
    lost.end();
    EXPECT_EQ(lost.pages(), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    rt::reset_failure_count();
}

// A field and a total as the office reads them, on the page and in the items its PDF draws:
// thousands after dots, decimals after a comma, "$ " before an amount that shows its sign,
// a date with "/" and a time with ":", each number in the width its picture gives it.
TEST(ReportFigures, FieldsAndTotalsReadAsTheOfficeWritesThem) {
    rt::Report r{"Test:Figures"};
    r.paper_width = 8000;
    const std::string day =
        rt::num_text(static_cast<long long>(rt::make_date(12, 5, 2026).day_number()));
    const std::string hour =
        rt::num_text(static_cast<long long>(rt::make_time(9, 5, 30).clock_number()));
    double amount = 1009000;
    auto& d = r.detail("detail", 167);
    d.field("?V", amount, "@n11", 0, 0);
    d.field("?P", amount, "@N$15", 1200, 0);
    d.field(
        "?R", [] { return std::string("3"); }, "@n6.2", 2800, 0);
    d.field(
        "?D", [day] { return day; }, "@d6.", 3500, 0);
    d.field(
        "?T", [hour] { return hour; }, "@t4.", 4700, 0);
    d.sum(
        "?S", [&amount] { return amount; }, "@n14", 5600, 0, 0, rt::ReportControl::Reset::Never);
    r.print("detail");
    amount = 1234567.891;
    d.control("?R")->value = [] { return std::string("7.5"); };
    r.print("detail");
    r.end();
    ASSERT_EQ(r.pages(), 1);
    const std::vector<std::string> lines = page_lines(r, 1);
    ASSERT_GE(lines.size(), 2u);
    // The sum as the line before left it.
    EXPECT_EQ(rt::clip(lines[0]),
              "  1.009.000     $ 1.009.000   3,00 05/12/2026  09:05:30              0");
    EXPECT_EQ(rt::clip(lines[1]),
              "  1.234.568     $ 1.234.568   7,50 05/12/2026  09:05:30      1.009.000");
    std::string drawn;
    for (const rt::PlacedItem& item : r.page_items().at(0)) drawn += item.text + "|";
    for (const char* shown : {"1.009.000", "$ 1.009.000", "3,00", "05/12/2026", "09:05:30"})
        EXPECT_NE(drawn.find(shown), std::string::npos) << shown << "\n" << drawn;
    for (const char* kept : {"1,009,000", "3.00", "05.12.2026", "09.05.30"})
        EXPECT_EQ(drawn.find(kept), std::string::npos) << kept << "\n" << drawn;
}

// The pages go whole into a folder of the report's own that only the user reads; a page
// that cannot be put in its place (a folder under its name, no temporary folder at all) is
// a counted failure that keeps its number and leaves nothing partial, nor anything in the
// working folder.
TEST(ReportPaging, PagesGoWholeIntoAPrivateFolderOrAreCountedFailures) {
    {
        rt::Report r{"Test:Private"};
        r.page_header.string("?T", "Titulo", 0, 0);
        r.end();
        struct stat st {};
        ASSERT_EQ(stat(r.preview_folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(testkit::read_file(r.page_files()[0]), "Titulo\n");
    }
    rt::reset_failure_count();
    testkit::TempDir dir;
    std::filesystem::create_directory(dir.file("Test_Taken-00001.txt"));
    rt::Report taken{"Test:Taken"};
    taken.page_header.string("?T", "Titulo", 0, 0);
    taken.preview_folder = dir.path();
    taken.end();
    EXPECT_EQ(taken.pages(), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Test_Taken-00001.txt"});

    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", dir.file("no-existe").c_str(), 1);
    rt::Report nowhere{"Test:Nowhere"};
    nowhere.page_header.string("?T", "Titulo", 0, 0);
    nowhere.end();
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(nowhere.pages(), 1);
    EXPECT_EQ(nowhere.page_files()[0], "");
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_FALSE(std::filesystem::exists("Test_Nowhere-00001.txt"));
    rt::reset_failure_count();
}

TEST(ReportPrinter, PrintingToAFileWritesThePagesWithAFormFeedBetween) {
    testkit::TempDir dir;
    rt::Report r{"Test:Print"};
    auto& b = r.free_band("line", 167);
    b.string("?T", "uno", 0, 0);
    r.print("line");
    r.end_page();
    r.print("line");
    r.end();
    r.printer.to_file = true;
    r.printer.file = dir.file("salida.prn");
    ASSERT_TRUE(rt::print_pages(r.printer, r.page_files()));
    EXPECT_EQ(testkit::read_file(dir.file("salida.prn")), "uno\n\funo\n");
    r.printer.to_file = false;
    r.printer.device = "Laser";
    r.printer.copies = 2;
    ASSERT_TRUE(rt::print_pages(r.printer, r.page_files()));
    EXPECT_EQ(rt::printed_jobs().back(), "imprime 2 paginas en Laser, 2 copias");
}

TEST(ReportTextControl, LinesBreakAtWordsWithinTheWidth) {
    const std::string word70(70, 'x');
    const struct {
        std::string text;
        long chars;
        std::vector<std::string> lines;
    } cases[] = {
        {"uno dos tres cuatro", 9, {"uno dos", "tres", "cuatro"}},
        // A word longer than the line is cut at the line's end.
        {"a " + word70 + " b", 65, {"a", std::string(65, 'x'), "xxxxx b"}},
        // The text's own line breaks are kept, an empty line among them.
        {"Primera línea\n\nTercera\r\nCuarta", 65, {"Primera línea", "", "Tercera", "Cuarta"}},
        {"   ", 65, {}},
        {"ñandú ñandú", 5, {"ñandú", "ñandú"}},
        // A line never holds more than 255 characters.
        {std::string(300, 'y'), 400, {std::string(255, 'y'), std::string(45, 'y')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::break_lines(c.text, c.chars), c.lines) << c.text;
    }
    // 6.5 inches at ten characters an inch.
    EXPECT_EQ(rt::chars_in_width(6500), 65);
}

TEST(ReportTextControl, ItsLinesArePlacedOneUnderTheOther) {
    rt::Report r{"Test:Texto"};
    r.paper_width = 2000;
    r.paper_height = 1000;
    rt::ReportBand& b = r.free_band("texto", 500);
    b.text("?T", "uno dos tres cuatro", 0, 0, 900);
    r.page_header.string("?P", "Texto", 1000, 0);
    r.print("texto");
    r.end();
    ASSERT_EQ(r.page_items().size(), 1u);
    std::string shown;
    for (const auto& item : r.page_items()[0]) shown += item.text + "|";
    EXPECT_EQ(shown, "Texto|uno dos|tres|cuatro|");
    EXPECT_EQ(r.render_text(r.page_items()[0]), "uno dos   Texto\ntres\ncuatro\n");
}

}  // namespace
