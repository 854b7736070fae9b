#include "selfassessment/reports/report_frame.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "data/globals.h"
#include "data/report_look.h"
#include "data/weplo.h"
#include "runtime/csv_text.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/system_errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"

namespace QIRNA {

namespace {
// The extensions of the report's files: the text pages, the page list and the export.
constexpr const char* kPageExtension = ".txt";
constexpr const char* kListExtension = ".lst";
constexpr const char* kExportExtension = ".csv";

std::string destination() {
    return rt::upper(WEP.DESTINO.clip());
}
}  // namespace

std::string page_copy_file(long copy) {
    return WEP.TMPFILE.clip() + rt::format_number(static_cast<double>(copy), "@n03") +
           kPageExtension;
}

std::string page_list_file() {
    return WEP.TMPFILE.clip() + kListExtension;
}

// Beside the report's temporary file; in a window of the desk, in the window's own folder.
std::string report_export_file() {
    return rt::person_file(WEP.TMPFILE.clip() + kExportExtension);
}

std::string report_pdf_file() {
    return rt::person_file(WEP.TMPFILE.clip() + ".pdf");
}

std::string export_number(double v, bool decimals) {
    return rt::format_number(v, decimals ? "@n015.2" : "@n015");
}

ReportFrame::ReportFrame(ReportKind k, rt::Table& driver, std::string statement, long total)
    : rt::ProcessWindow(k.key, "Generando Reportes...", driver, std::move(statement), total),
      kind(std::move(k)),
      report(kind.key) {
    add(rt::ControlKind::Display, "?Progress:UserString");
    report.paper_width = kind.paper_width;
    report.paper_height = kind.paper_height;
    report.area_x = kind.area_x;
    report.area_y = kind.area_y;
    report.area_width = kind.area_width;
    report.area_height = kind.area_height;
}

void ReportFrame::common_header() {
    rt::ReportBand& h = report.page_header;
    const long right = kind.area_x + kind.area_width;
    h.image("?LOGO", "DOLVEX.JPG", 100, 100, 1200);
    h.string("?STRPGN", std::string(rt::kPageCounterText), right - 2200, 100);
    h.field("?GLO:EMPRESA", GLO.EMPRESA, "@s100", 1500, 100);
    h.string("?TITULO", kind.title, kind.area_x, 300, kind.area_width, rt::Align::Center);
    h.string("?SISTEMA", "Sistema - Quintara", 1500, 500);
    h.string("?FECHA", "Fecha :", right - 2200, 300);
    h.field(
        "?GLO:FECHA", [] { return rt::num_text(static_cast<long long>(GLO.FECHA.day_number())); },
        "@d6.", right - 1400, 300);
    h.string("?HORA", "Hora :", right - 2200, 500);
    h.field(
        "?GLO:HORA", [] { return rt::num_text(static_cast<long long>(GLO.HORA.clock_number())); },
        "@t4.", right - 1400, 500);
    h.field("?GLO:USUARIO", GLO.USUARIO, "@s12", right - 2200, 700);
    if (kind.period_in_header) {
        // The month in words.
        h.string("?PERIODO", "Periodo:", 100, 700);
        h.field(
            "?GLO:PERIODO", [] { return rt::month_words(GLO.ANO.clip(), GLO.MES.clip()); }, "@s30",
            1000, 700);
    }
}

bool ReportFrame::Init() {
    WEP.PROCESO = kind.key;
    GLO.FECHA = rt::today();
    GLO.HORA = rt::clock_now();
    O_GETDEV();
    // The dialog cancelled leaves the request 2, or no process key.
    if (rt::global_request() == 2 || WEP.PROCESO.clip().empty()) return false;
    // Print to disk: the generic printer, printing the report's PDF to the temporary file;
    // the device in use is put back at the end.
    if (WEP.DESTINO.clip() == "Disco") {
        WEP.SAVPRINTER = report.printer.device;
        report.printer.device = WEP.GENPRINT.str();
        report.printer.to_file = true;
        report.printer.file = WEP.TMPFILE.clip();
        report.printer.pdf = report_pdf_file();
        to_disk_ = true;
    }
    report.printer.copies = WEP.NCOPIAS;
    rt::global_request() = 0;
    rt::global_response() = 0;
    WEP.PROCESO = kind.key;
    std::vector<std::string> secured;
    if (kind.secured_cancel) secured.push_back("?Progress:Cancel");
    if (!frame_.open(*this, "QIRNA", kind.key, secured)) return false;
    keys[rt::kAltF12] = [] {};  // alerted, does nothing in a report
    if (destination() == "ARCHIVO") {
        if (!asc4_.open(report_export_file())) {
            rt::stop("No se pudo crear el archivo del informe " + report_export_file());
            return false;
        }
    }
    set_timer(10);
    if (rt::Control* c = control("?Progress:UserString")) c->text.clear();
    open_report();
    opened_ = true;
    return true;
}

// The logo, the user's font and the orientation.
void ReportFrame::open_report() {
    weplo::apply_report_look(report);
}

void ReportFrame::Kill() {
    for (rt::Table* t : opened_tables_) t->close();
    opened_tables_.clear();
}

void ReportFrame::open_tables(std::initializer_list<rt::Table*> tables) {
    for (rt::Table* t : tables) {
        if (t->is_open()) continue;
        if (t->open()) opened_tables_.push_back(t);
    }
}

void ReportFrame::restore_printer() {
    // The printer as it was before the print to disk, for the reports that follow.
    if (to_disk_) {
        report.printer.device = WEP.SAVPRINTER.clip();
        report.printer.to_file = false;
        report.printer.file.clear();
        report.printer.pdf.clear();
        to_disk_ = false;
    }
}

bool ReportFrame::stop_on_error(const std::string& message) {
    failed_ = true;
    rt::stop(message);
    return false;
}

bool ReportFrame::keep_responsive(long rows) {
    rt::yield_events();
    if (!closing() && rt::driver().cancel_pressed(*this, rows)) cancel_process();
    return !closing();
}

void ReportFrame::export_line(const std::vector<std::string>& values) {
    if (destination() != "ARCHIVO" || !asc4_.is_open()) return;
    // Each value followed by its comma, as the report's file lays them out; through the one
    // CSV writer, so that a text is no formula and a comma inside a name keeps its column.
    std::vector<std::string> cells;
    for (const auto& v : values) cells.push_back(rt::clip(v));
    cells.emplace_back();
    asc4_.line(rt::fit_at_most(rt::csv_row(cells, ','), 5000));
}

int ReportFrame::run() {
    MOD.report = ReportRecord{};
    MOD.report.key = kind.key;
    MOD.report.title = kind.title;
    const int answer = Run();
    if (!opened_) {
        restore_printer();
        return rt::global_response() = rt::kRequestCancelled;
    }
    finish(answer == rt::kRequestCompleted);
    MOD.report.opened = true;
    MOD.report.completed = answer == rt::kRequestCompleted && !failed_;
    MOD.report.failed = failed_;
    MOD.report.pdf = pdf_written_;
    for (const auto& page : report.page_files()) {
        std::ifstream in(page, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MOD.report.pages.push_back(std::move(text));
    }
    rt::global_response() = answer;
    return answer;
}

void ReportFrame::finish(bool completed) {
    report.end();
    const std::vector<std::string> pages = report.page_files();
    const auto n = static_cast<std::int32_t>(pages.size());
    for (std::int32_t i = 1; i <= n; ++i)
        CONTEOPAGINAS(pages[static_cast<std::size_t>(i - 1)], n, i, report.page_kind());
    // The PDF of the numbered pages; the text pages stay when it cannot be written.
    std::string pdf_error;
    pdf_written_ = report.write_pdf(report_pdf_file(), pdf_error);
    if (!pdf_written_) {
        rt::append_trace_line(" " + kind.key + " no se pudo escribir el PDF " + report_pdf_file() +
                              ": " + pdf_error);
        rt::count_failure();
    }

    const std::string where = destination();
    // The pages that hold something, copied and numbered without gaps, and their list.
    if ((where == "METAFILE" || where == "EMAIL") && n > 0 &&
        rt::write_page_copies(pages, page_copy_file, page_list_file(), kind.layout_line,
                              kind.key) &&
        where == "EMAIL")
        O_ENVIARMAIL(WEP.COMPANIA.str(), WEP.PROCESO.clip(), page_list_file());
    if (completed) {
        rt::PreviewWindow preview(kind.key, report);
        preview.maximised = preview_maximised;
        preview.export_procedure = preview_export;
        preview.Run();
    }
    asc4_.finish(kind.key);
    restore_printer();
}

}  // namespace QIRNA
