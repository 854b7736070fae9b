// The report output frame: the destination dialog and the right, the process cancelled from
// the progress window, the page counter, the page copies and their list for "MetaFile" and
// "Email", the print to disk, the export lines of "Archivo", the logo and the orientation.
#include "selfassessment/reports/report_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ser.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/window.h"
#include "selfassessment/tests/pdf_reading.h"
#include "testkit/testkit.h"

namespace {

// Both helpers forward to pdf_reading, so the tests name a PDF and a page without repeating its
// namespace. Pages count from 1, as the report's own page numbers do.
long pdf_pages(const std::string& pdf) {
    return pdf_reading::pages(pdf);
}
std::string pdf_text(const std::string& pdf, long page) {
    return pdf_reading::text(pdf, page);
}

// The one key that ties a test together: the report is built with it, the right is granted on it,
// and the scripted acts and the cancellation are filed under it. A script under any other key
// would not reach this report.
constexpr const char* kKey = "beno2:TestRpt";
constexpr const char* kLayout =
    "#REPORT,AT(385,1667,13260,8656),PAPER(PAPER:USER,14000,11000)#DETAIL,AT(,,,240)";

// One page per service; the fifth service's page holds nothing when asked.
struct ServiceReport : QIRNA::ReportFrame {
    // Read in TakeRecord, so it has to be set between construction and run().
    bool empty_fifth = false;
    // With header false the pages carry the detail alone, so a page that prints "nothing" is truly
    // empty. With the header it would still hold the header's texts.
    explicit ServiceReport(bool header = true)
        : QIRNA::ReportFrame({kKey, "Servicios", 14000, 11000, 385, 1667, 13260, 8656, kLayout},
                             SER, "SELECT * FROM SER ORDER BY SER.SERVICIO", 12) {
        if (header) common_header();
        auto& d = report.detail("detail", 240);
        d.field("?SER:SERVICIO", SER.SERVICIO, "@s2", 100, 0);
        d.field("?SER:PORC_FONDO", SER.PORC_FONDO, "@n6.2", 1000, 0);
        report.free_band("nothing", 240);
    }
    // Ends a page for every record, which makes records and pages equal: 3 records taken give 3
    // pages. The export line goes with the printed detail, so a fifth service left empty has none.
    // Returning true lets the report go on to the next record.
    bool TakeRecord() override {
        if (empty_fifth && SER.SERVICIO.clip() == "05") {
            report.print("nothing");
        } else {
            report.print("detail");
            export_line({SER.SERVICIO.str(), QIRNA::export_number(SER.PORC_FONDO),
                         QIRNA::export_number(SER.PORC_FONDO, true)});
        }
        report.end_page();
        return true;
    }
};

// Holds what the tests share: a scripted driver that answers dialogs, plays window acts and logs
// what opens, and a temporary folder for the output. The tables and the WEP and GLO values are
// global, so SetUp puts them in a known state before a report is built.
struct Frame : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    testkit::TempDir out;
    void SetUp() override {
        DbTest::SetUp();
        // The same object is installed as driver and as user interface, so answers, acts and the
        // log are kept in one place. TearDown removes both before the base class takes the
        // database down.
        rt::set_driver(d);
        rt::set_ui(d);
        clear_weplo_requests();
        SER.open();
        for (int i = 1; i <= 12; ++i) {
            SER.clear();
            // Two digits keep the text order of the query equal to the numeric one: "02" sorts
            // before "10". Row i holds i * 1.5, so service 01 has 1.50 and service 12 has 18.00.
            SER.SERVICIO = rt::format_number(i, "@n02");
            SER.PORC_FONDO = i * 1.5;
            ASSERT_TRUE(SER.add());
        }
        // Without this right run() answers cancelled before it opens anything, and the other tests
        // would fail for that reason alone.
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", kKey, false, false, false, false));
        // A stem rather than a complete name: the page copies add a number and extension
        // (informe001.txt) and the PDF adds .pdf, while the print to disk writes to this very
        // name.
        WEP.TMPFILE = out.file("informe");
        WEP.DESTINO = "";
        WEP.LOGO = "";
        WEP.LANDSCAPE = 0;
        WEP.NCOPIAS = 1;
        GLO.ANO = "2026";
        GLO.MES = "12";
        rt::global_request() = 0;
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(nullptr);
        DbTest::TearDown();
    }
    // The answer stays in force for later dialogs of the same test, so one call can serve several
    // reports. The window acts are scripted again before each report that needs them. With no
    // answer the dialog counts as cancelled.
    void destination(const std::string& where) { d->answer("O_GETDEV", where); }
};

TEST_F(Frame, CancelledAfterThreeRecordsIsNotCompletedAndStillNumbersItsPages) {
    destination("Pantalla");
    d->cancel_after(kKey, 3);
    ServiceReport r;
    EXPECT_EQ(r.run(), rt::kRequestCancelled);
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
    EXPECT_TRUE(r.cancelled());
    EXPECT_EQ(r.records(), 3);
    ASSERT_EQ(r.report.pages(), 3);
    for (long i = 1; i <= 3; ++i) {
        const std::string page =
            testkit::read_file(r.report.page_files()[static_cast<std::size_t>(i - 1)]);
        // The total is that of the pages made, 3, and not of the 12 rows in the table. It is known
        // once the run stops, so the numbering has to happen on the cancelled path too.
        EXPECT_NE(page.find("Pagina     " + std::to_string(i) + " de     3"), std::string::npos)
            << page;
    }
    EXPECT_EQ(d->count_of("abre beno2:TestRpt Vista Previa"), 0);  // no preview
}

TEST_F(Frame, TwelvePagesWithTheFifthEmptyLeaveElevenCopiesAndTheirList) {
    for (const char* where : {"MetaFile", "email"}) {
        SCOPED_TRACE(where);
        clear_weplo_requests();
        destination(where);
        d->script(kKey, {rt::Act::press("?Close")});  // the preview
        ServiceReport r(false);
        r.empty_fifth = true;
        EXPECT_EQ(r.run(), rt::kRequestCompleted);
        ASSERT_EQ(r.report.pages(), 12);
        for (long i = 1; i <= 11; ++i) {
            EXPECT_TRUE(std::filesystem::exists(QIRNA::page_copy_file(i))) << i;
        }
        EXPECT_FALSE(std::filesystem::exists(QIRNA::page_copy_file(12)));
        // The copies skip the empty page: the fifth copy is the sixth page.
        EXPECT_NE(testkit::read_file(QIRNA::page_copy_file(4)).find("    04 "), std::string::npos);
        EXPECT_NE(testkit::read_file(QIRNA::page_copy_file(5)).find("    06 "), std::string::npos);
        const auto list = testkit::read_lines(QIRNA::page_list_file());
        // One line for the layout and one for each of the 11 copies.
        ASSERT_EQ(list.size(), 12u);
        EXPECT_EQ(list[0], kLayout);
        EXPECT_EQ(list[1], out.file("informe001.txt"));
        EXPECT_EQ(list[11], out.file("informe011.txt"));
        const auto requests = weplo_requests();
        // Both destinations leave the copies and the list; "email" also asks for the mail to be
        // sent, passing the report's key and the list's file.
        if (std::string(where) == "email") {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0],
                      "O_ENVIARMAIL  " + std::string(kKey) + " " + QIRNA::page_list_file());
        } else {
            EXPECT_TRUE(requests.empty());
        }
        EXPECT_EQ(d->count_of("abre beno2:TestRpt Vista Previa"), 1);
        // The log and the files are cleared so that the second destination is judged on its own
        // output: leftover copies would satisfy the checks, and the preview would be counted
        // twice.
        d->clear_log();
        std::filesystem::remove(QIRNA::page_list_file());
        for (long i = 1; i <= 11; ++i) std::filesystem::remove(QIRNA::page_copy_file(i));
    }
}

TEST_F(Frame, DiscoIsRecognisedAsWrittenAndArchivoInAnyCase) {
    WEP.GENPRINT = "Generica";
    destination("disco");
    d->script(kKey, {rt::Act::press("?Print"), rt::Act::press("?Close")});
    {
        ServiceReport r;
        // A device name set beforehand, to see afterwards whether the run changed it.
        r.report.printer.device = "Laser";
        EXPECT_EQ(r.run(), rt::kRequestCompleted);
        EXPECT_FALSE(r.report.printer.to_file);  // "disco" is not "Disco"
        EXPECT_EQ(r.report.printer.device, "Laser");
        EXPECT_FALSE(std::filesystem::exists(WEP.TMPFILE.clip()));
        EXPECT_FALSE(std::filesystem::exists(QIRNA::page_list_file()));
    }
    destination("Disco");
    d->script(kKey, {rt::Act::press("?Print"), rt::Act::press("?Close")});
    {
        ServiceReport r;
        r.report.printer.device = "Laser";
        EXPECT_EQ(r.run(), rt::kRequestCompleted);
        // The device in use before the switch to disk is kept here, which is how it can be put
        // back once the report ends.
        EXPECT_EQ(WEP.SAVPRINTER.clip(), "Laser");
        // The print from the preview went to the temporary file: the report's PDF.
        const std::string printed = testkit::read_file(WEP.TMPFILE.clip());
        EXPECT_EQ(printed, testkit::read_file(QIRNA::report_pdf_file()));
        EXPECT_EQ(pdf_pages(WEP.TMPFILE.clip()), 12);
        EXPECT_EQ(pdf_reading::line_words(pdf_text(WEP.TMPFILE.clip(), 12))[0],
                  (std::vector<std::string>{"Pagina", "12", "de", "12"}));
        // The device is put back at the end, so the next report prints where it did.
        EXPECT_FALSE(r.report.printer.to_file);
        EXPECT_EQ(r.report.printer.device, "Laser");
        // The empty check comes first because back() on an empty list is undefined.
        EXPECT_TRUE(rt::printed_jobs().empty() ||
                    rt::printed_jobs().back().find("Generica") == std::string::npos);
    }
    destination("ARCHIVO");
    d->script(kKey, {rt::Act::press("?Close")});
    {
        ServiceReport r;
        EXPECT_EQ(r.run(), rt::kRequestCompleted);
    }
    const auto lines = testkit::read_lines(QIRNA::report_export_file());
    ASSERT_EQ(lines.size(), 12u);
    // Both numbers fill 15 places with zeros. The first is rounded to a whole number, 1.5 giving
    // 2, and the second, asked for with true, keeps two decimals, 1.50. A comma follows the last
    // field as well.
    EXPECT_EQ(lines[0], "01,000000000000002,000000000001.50,");
    EXPECT_EQ(lines[11], "12,000000000000018,000000000018.00,");
}

TEST_F(Frame, ACancelledDialogOrNoRightOpensNothing) {
    ServiceReport cancelled;  // no answer: the dialog was cancelled
    EXPECT_EQ(cancelled.run(), rt::kRequestCancelled);
    EXPECT_FALSE(cancelled.opened());
    EXPECT_EQ(cancelled.report.pages(), 0);
    EXPECT_EQ(d->count_of("abre"), 0);

    destination("Archivo");
    // The dialog is answered this time, so the missing right is the one thing left to stop the
    // report.
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", kKey));
    ServiceReport refused;
    EXPECT_EQ(refused.run(), rt::kRequestCancelled);
    EXPECT_FALSE(refused.opened());
    EXPECT_EQ(d->count_of("abre"), 0);
    EXPECT_FALSE(std::filesystem::exists(QIRNA::report_export_file()));  // no file touched
}

TEST_F(Frame, TheLogoShowsWhenItsFileExistsAndLandscapeTurnsThePaper) {
    destination("Pantalla");
    WEP.LOGO = out.file("no-such-logo.jpg");
    d->script(kKey, {rt::Act::press("?Close")});
    {
        ServiceReport r;
        r.run();
        EXPECT_EQ(r.report.page_header.control("?LOGO")->text, "DOLVEX.JPG");
        EXPECT_FALSE(r.report.landscape);
    }
    // Three letters are no image, but the control's text depends on the file being there and not
    // on what it holds.
    std::ofstream(out.file("logo.jpg")) << "jpg";
    WEP.LOGO = out.file("logo.jpg");
    WEP.LANDSCAPE = 1;
    d->script(kKey, {rt::Act::press("?Close")});
    {
        ServiceReport r;
        r.run();
        EXPECT_EQ(r.report.page_header.control("?LOGO")->text, out.file("logo.jpg"));
        EXPECT_TRUE(r.report.landscape);
    }
    WEP.LANDSCAPE = 0;
}

TEST_F(Frame, ThePreviewExportsThroughTheListExport) {
    destination("Pantalla");
    // The answer gives the format and a stem; the export adds .txt to it.
    d->answer("WINEXPEXCEL", "ASCII;" + out.file("export"));
    d->script(kKey, {rt::Act::press("?Export"), rt::Act::press("?Close")});
    ServiceReport r;
    // Runs when "?Export" is pressed in the preview. The list is given no rows, so the file holds
    // just the column titles and the request counts 0 rows.
    r.preview_export = [] {
        weplo::export_list(kKey, "Reporte totales por Banco ",
                           {{"Banco", "@S20", 0}, {"Nombre", "@S80", 0}, {"Total", "@n14", 0}}, {},
                           0, true);
    };
    EXPECT_EQ(r.run(), rt::kRequestCompleted);
    EXPECT_EQ(testkit::read_file(out.file("export.txt")), "Banco\tNombre\tTotal\n");
    EXPECT_EQ(weplo_requests(),
              std::vector<std::string>{"WINEXPEXCEL ASCII " + out.file("export.txt") +
                                       " 0 filas de un informe"});
}

// The PDF holds the text pages: as many, the same words line by line, on the report's
// paper, with the header's texts where the header is.
TEST_F(Frame, ThePdfHasTheTextPagesOnTheReportsPaper) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        destination("Pantalla");
        WEP.LANDSCAPE = landscape ? 1 : 0;
        d->script(kKey, {rt::Act::press("?Close")});
        ServiceReport r;
        EXPECT_EQ(r.run(), rt::kRequestCompleted);
        ASSERT_TRUE(r.pdf_written());
        const std::string pdf = QIRNA::report_pdf_file();
        ASSERT_EQ(pdf_pages(pdf), 12);
        for (long i = 1; i <= 12; ++i) {
            const std::string page =
                testkit::read_file(r.report.page_files()[static_cast<std::size_t>(i - 1)]);
            // Words are compared line by line because the spacing of text read back from a PDF
            // need not match the blanks of the text page.
            EXPECT_EQ(pdf_reading::line_words(pdf_text(pdf, i)), pdf_reading::line_words(page))
                << i << "\n"
                << page << "\n"
                << pdf_text(pdf, i);
        }
        EXPECT_NE(pdf_text(pdf, 1).find("Sistema - Quintara"), std::string::npos);
        pdf_reading::render(pdf, out.file("pagina"));
        const auto png = testkit::run_command("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " + pdf +
                                              " " + out.file("pagina"));
        ASSERT_EQ(png.status, 0) << png.out;
        const auto size = pdf_reading::png_size(out.file("pagina.png"));
        // The paper is 14000 by 11000 thousandths of an inch, so at 50 dots per inch 14 inches
        // give 700 and 11 give 550. It is already wider than high, and landscape turns it to 550
        // by 700.
        EXPECT_EQ(size.first, landscape ? 550 : 700);
        EXPECT_EQ(size.second, landscape ? 700 : 550);
        const pdf_reading::Image img = pdf_reading::render(pdf, out.file("gris"));
        // The header's lines (0.1 to 0.8 inch from the top) hold text; the bottom margin not.
        EXPECT_GT(img.dark(0, 5, img.width, 40), 50);
        // The last 20 rows, 0.4 inch at 50 dots per inch, must not have a single dark dot.
        EXPECT_EQ(img.dark(0, img.height - 20, img.width, img.height), 0);
    }
    WEP.LANDSCAPE = 0;
}

// The report's font keeps its size in points on the PDF page: "18,00" in Arial 8 is about
// 20 points wide, so that amounts at their columns' places do not run into each other.
TEST_F(Frame, ThePdfWritesTheReportsFontAtItsSize) {
    destination("Pantalla");
    d->script(kKey, {rt::Act::press("?Close")});
    ServiceReport r;
    EXPECT_EQ(r.run(), rt::kRequestCompleted);
    ASSERT_TRUE(r.pdf_written());
    // With -bbox each word comes with its box in points. Page 12 is service 12, whose 12 * 1.5 is
    // printed as "18,00", with a decimal comma where the export has a point.
    const auto box = testkit::run_command("pdftotext -bbox -f 12 -l 12 " +
                                          testkit::shell_word(QIRNA::report_pdf_file()) + " -");
    const auto at = box.out.find(">18,00<");
    ASSERT_NE(at, std::string::npos) << box.out;
    // Goes back from the match to the start of its word element, leaving just that word's
    // attributes to search.
    const std::string word =
        box.out.substr(box.out.rfind("<word", at), at - box.out.rfind("<word", at));
    // Skips the name and the two characters =" after it; stod then stops at the closing quote.
    const auto number = [&](const char* name) {
        const auto p = word.find(name);
        return std::stod(word.substr(p + std::string(name).size() + 2));
    };
    const double width = number("xMax") - number("xMin");
    // In Arial a digit is 0.556 of the size wide and a comma 0.278, so four digits and a comma at
    // 8 points take 2.502 * 8, about 20. The limits leave 2 points either way.
    EXPECT_GT(width, 18.0) << word;
    EXPECT_LT(width, 22.0) << word;
}

TEST_F(Frame, ACancelledReportStillHasItsNumberedPdf) {
    destination("Pantalla");
    d->cancel_after(kKey, 3);
    ServiceReport r;
    EXPECT_EQ(r.run(), rt::kRequestCancelled);
    ASSERT_TRUE(r.pdf_written());
    ASSERT_EQ(pdf_pages(QIRNA::report_pdf_file()), 3);
    EXPECT_EQ(pdf_reading::line_words(pdf_text(QIRNA::report_pdf_file(), 3))[0],
              (std::vector<std::string>{"Pagina", "3", "de", "3"}));
}

// A PDF that cannot be written is traced and counted; the text pages stay. A file or link
// under the PDF's name is replaced, never written through.
TEST_F(Frame, APdfThatCannotBeWrittenLeavesTheTextPagesAndALinkIsReplaced) {
    destination("Pantalla");
    // The folder does not exist, so the PDF cannot be created. The run still completes, and the
    // text pages exist because they are kept elsewhere.
    WEP.TMPFILE = out.file("no-such-folder/informe");
    d->script(kKey, {rt::Act::press("?Close")});
    {
        ServiceReport r;
        EXPECT_EQ(r.run(), rt::kRequestCompleted);
        EXPECT_FALSE(r.pdf_written());
        EXPECT_EQ(r.report.pages(), 12);
        EXPECT_TRUE(std::filesystem::exists(r.report.page_files()[0]));
        EXPECT_EQ(rt::failure_count(), 1);
        EXPECT_TRUE(
            trace_has("no se pudo escribir el PDF " + out.file("no-such-folder/informe.pdf")));
    }
    WEP.TMPFILE = out.file("informe");
    std::ofstream(out.file("otro.txt")) << "de otro";
    // The link stands where the PDF goes. Writing through it would overwrite the other file, so
    // that file's unchanged text is checked as well as the link being gone.
    std::filesystem::create_symlink(out.file("otro.txt"), QIRNA::report_pdf_file());
    d->script(kKey, {rt::Act::press("?Close")});
    ServiceReport r;
    r.run();
    EXPECT_TRUE(r.pdf_written());
    EXPECT_FALSE(std::filesystem::is_symlink(QIRNA::report_pdf_file()));
    EXPECT_EQ(testkit::read_file(out.file("otro.txt")), "de otro");
    EXPECT_EQ(pdf_pages(QIRNA::report_pdf_file()), 12);
}

// The logo is drawn when its file is a PNG or a JPEG; a missing file leaves the design-time
// image, which has no file here: no image, and the PDF is still written.
TEST_F(Frame, TheLogoIsDrawnFromAPngOrAJpeg) {
    destination("Pantalla");
    // This first report serves to produce a PDF, from which real PNG and JPEG logos are made.
    d->script(kKey, {rt::Act::press("?Close")});
    {
        ServiceReport r;
        r.run();
    }
    const std::string source = out.file("fuente.pdf");
    std::filesystem::copy_file(QIRNA::report_pdf_file(), source);
    // At 10 dots per inch the 14 by 11 inch page becomes a small image, and -singlefile keeps a
    // page number out of the name, so the file is exactly logo.png. The JPEG below becomes
    // logo.jpg in the same way.
    ASSERT_EQ(
        testkit::run_command("pdftoppm -png -r 10 -singlefile " + source + " " + out.file("logo"))
            .status,
        0);
    ASSERT_EQ(
        testkit::run_command("pdftoppm -jpeg -r 10 -singlefile " + source + " " + out.file("logo"))
            .status,
        0);
    // pdfimages lists one image per row under two heading lines; tail drops those and wc counts
    // the rest.
    const auto images = [](const std::string& pdf) {
        const auto r = testkit::run_command("pdfimages -list " + pdf + " | tail -n +3 | wc -l");
        return std::stol(r.out);
    };
    for (const char* logo : {"logo.png", "logo.jpg", "no-such-logo.png"}) {
        SCOPED_TRACE(logo);
        WEP.LOGO = out.file(logo);
        d->script(kKey, {rt::Act::press("?Close")});
        ServiceReport r;
        r.run();
        ASSERT_TRUE(r.pdf_written());
        // The logo is in the page header, so 12 pages list 12 images.
        EXPECT_EQ(images(QIRNA::report_pdf_file()), std::string(logo).starts_with("no-") ? 0 : 12);
    }
    WEP.LOGO = "";
}

}  // namespace
