// The frame the module's reports run on: the destination dialog, the rights, the progress
// window over the report's driver view, the report with its common page header, the export
// lines of the destination "Archivo", and at the end the page numbering, the report's PDF,
// the page copies and their list for "MetaFile" and "Email", the mail, the preview, and the
// printer put back as it was before a print to disk.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/process.h"
#include "runtime/report.h"

namespace QIRNA {

// What sets one report apart in the frame.
struct ReportKind {
    std::string key;    // "beno2:Aut600r"
    std::string title;  // "Autoliquidacion de Aportes"
    long paper_width = 14000, paper_height = 11000;
    // The report area (its AT) and the first line of the page list file.
    long area_x = 385, area_y = 1667, area_width = 13260, area_height = 8656;
    std::string layout_line;
    bool secured_cancel = true;    // the progress window's Cancel is a secured control
    bool period_in_header = true;  // "Periodo :" with the month and year
};

// The temporary report files: the page copies (TMPFILE and the page's number in three
// digits), the page list and the export file.
std::string page_copy_file(long copy);
std::string page_list_file();
std::string report_export_file();
// The report's PDF: the numbered pages of every report that opened.
std::string report_pdf_file();
// A number of an export line: fifteen digits with leading zeros, with two decimals or none.
std::string export_number(double v, bool decimals = false);

class ReportFrame : public rt::ProcessWindow {
  public:
    // `driver` and `statement`: the process's view; `total` its expected rows.
    ReportFrame(ReportKind kind, rt::Table& driver, std::string statement, long total = 0);

    ReportKind kind;
    rt::Report report;
    // The preview opens maximised.
    bool preview_maximised = false;
    // The preview's "Exportacion" (a report that offers the list export sets it).
    std::function<void()> preview_export;

    // The whole report; the global response (completed only when the process completed).
    int run();
    // Whether the report opened (the dialog answered and the right held).
    bool opened() const { return opened_; }
    // Whether its PDF was written (report_pdf_file()).
    bool pdf_written() const { return pdf_written_; }
    // Whether the report's own statement was refused (the process then stopped).
    bool failed() const { return failed_; }
    // The report's statement refused by the database: the process stops with `message`
    // (traced, counted as a failure); TakeRecord then answers false.
    bool stop_on_error(const std::string& message);
    // One pass of the event loop inside the report's own row loop (Cancel is seen there);
    // false once the process was cancelled. `rows` counts the rows read so far.
    bool keep_responsive(long rows);
    // After a detail line, under "Archivo": the values, each followed by a comma (texts
    // clipped, numbers already through export_number), at most 5000 characters.
    void export_line(const std::vector<std::string>& values);
    // The page header every report carries: the logo, the page counter, the company, the
    // title, the system, date, time, user and (most reports) the period.
    void common_header();

    bool Init() override;
    void Kill() override;

  protected:
    // Opens the tables of the report that are not open; Kill closes them again.
    void open_tables(std::initializer_list<rt::Table*> tables);

  private:
    void restore_printer();
    std::vector<rt::Table*> opened_tables_;
    void open_report();
    void finish(bool completed);
    weplo::Frame frame_;
    bool opened_ = false;
    bool pdf_written_ = false;
    bool failed_ = false;
    bool to_disk_ = false;
    rt::ReportLines asc4_;
};

}  // namespace QIRNA
