// Reports as data: the paper, its orientation, font and logo; a page header and footer at
// their places on the paper; nested groups with their headers and footers, detail bands
// inside the groups and free bands outside them, flowed down the report area; controls at
// their positions in thousandths of an inch from the band's corner; sums and counts of the
// detail lines reset per group, per page or never. Printing a band pages the report; each
// finished page is written by the text renderer (10 characters and 6 lines per inch) to a
// page file of the preview, where the page counter "Pagina xxxxx de xxxxx" is filled once
// the number of pages is known. The report keeps every page's placed items, so that the
// PDF renderer (report_pdf.cpp) draws the same pages, numbered, once the report ended.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/replacement_file.h"
#include "runtime/window.h"

namespace rt {

enum class Align { Left, Right, Center };

// The text of the page counter as a page shows it until the pages are counted.
inline constexpr std::string_view kPageCounterText = "Pagina xxxxx de xxxxx";

struct ReportControl {
    enum Kind { String, Field, Image, Total, Text };
    enum class Tally { Sum, Count };
    enum class Reset { Group, Page, Never };

    Kind kind = String;
    std::string name;                    // "?STRPGN"
    std::string text;                    // a string's text; an image's file
    std::function<std::string()> value;  // a field's value as text (numbers as digits)
    std::function<double()> amount;      // what a sum adds at each detail line
    std::string picture;
    long x = 0, y = 0, width = 0;  // thousandths of an inch from the band's corner
    Align align = Align::Left;
    bool hidden = false;
    Tally tally = Tally::Sum;
    Reset reset = Reset::Never;
    std::string reset_group;  // the group whose break zeroes it (Reset::Group)
    std::string detail;       // the detail band it tallies; empty: every detail band

    double total = 0;
    std::string held;  // a footer's field as the last detail line left it

    // A text control's text as it is displayed: the lines it breaks into within its width.
    std::vector<std::string> lines() const;
};

// A text broken into display lines of at most `chars` characters (and never more than 255):
// greedy at the blanks between words, a word longer than a line cut, the text's own line
// breaks kept; the lines keep no trailing blanks, and a blank text has no lines.
std::vector<std::string> break_lines(std::string_view text, long chars);

// The characters a line of a control `width` thousandths of an inch wide holds at the text
// renderer's ten a inch (at least one).
long chars_in_width(long width);

struct ReportBand {
    std::string name;
    long height = 0;    // thousandths of an inch
    long x = 0, y = 0;  // the page header's and footer's place on the paper
    std::vector<ReportControl> controls;
    bool in_groups = false;  // a detail band: printing it breaks the groups

    ReportControl& string(std::string name, std::string text, long x, long y, long width = 0,
                          Align align = Align::Left);
    ReportControl& field(std::string name, std::function<std::string()> value, std::string picture,
                         long x, long y, long width = 0, Align align = Align::Left);
    template <class T>
    ReportControl& field(std::string name, T& var, std::string picture, long x, long y,
                         long width = 0, Align align = Align::Left) {
        return field(std::move(name), bind_var(var).get, std::move(picture), x, y, width, align);
    }
    ReportControl& sum(std::string name, std::function<double()> amount, std::string picture,
                       long x, long y, long width, ReportControl::Reset reset,
                       std::string reset_group = {});
    ReportControl& count(std::string name, std::string picture, long x, long y, long width,
                         ReportControl::Reset reset, std::string reset_group = {});
    ReportControl& image(std::string name, std::string file, long x, long y, long width = 0);
    // A text control: its text shown in as many lines as its width needs (break_lines).
    ReportControl& text(std::string name, std::string text, long x, long y, long width);
    ReportControl* control(std::string_view name);
};

struct ReportGroup {
    std::string name;
    std::function<std::string()> key;  // a new value breaks the group
    ReportBand header, footer;
    std::string last_key;
};

struct ReportFont {
    std::string typeface = "Arial";
    int size = 8;
    long colour = 0;
    int style = 0;
};

// One printed text (or image) at its place on the paper.
struct PlacedItem {
    long x = 0, y = 0, width = 0;
    Align align = Align::Left;
    std::string text;
    bool image = false;
};

// The printer a report goes to: its device, copies, and whether it prints to a file.
struct ReportPrinter {
    std::string device;
    int copies = 1;
    bool to_file = false;
    std::string file;
    // The report's PDF: a print to a file writes it there when the report has one.
    std::string pdf;
};

class Report {
  public:
    explicit Report(std::string name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::string name;
    long paper_width = 8500, paper_height = 11000;  // user size, thousandths of an inch
    bool landscape = false;
    // The report area, where the groups, details and free bands flow (AT of the report).
    long area_x = 0, area_y = 0, area_width = 8500, area_height = 11000;
    ReportFont font;
    std::string logo;  // the logo control's image
    ReportPrinter printer;

    ReportBand page_header, page_footer;
    // Groups, outermost first.
    ReportGroup& group(std::string name, std::function<std::string()> key);
    ReportGroup* find_group(std::string_view name);
    // A detail band inside the groups, or a band outside them.
    ReportBand& detail(std::string name, long height);
    ReportBand& free_band(std::string name, long height);
    ReportBand* band(std::string_view name);
    // Every control of the report (bands, groups' headers and footers), e.g. for the font.
    std::vector<ReportControl*> all_controls();

    // Prints a band: a detail band first closes the groups whose key changed (footers,
    // innermost first) and opens the new ones (headers, outermost first); a band that does
    // not fit the page's rest starts a new page.
    void print(std::string_view band);
    // Ends the page in hand (the next band starts a new one).
    void end_page();
    // The last group footers, so that bands printed after them follow the last group
    // (end() then prints none again).
    void close_groups();
    // The last group footers and the last page's footer; the report is then done.
    void end();
    bool ended() const { return ended_; }

    // The finished pages, in order: the text each page holds and its file in the preview.
    long pages() const { return static_cast<long>(page_files_.size()); }
    const std::vector<std::string>& page_files() const { return page_files_; }
    // How its page files are written: for the run alone in the folder it made for itself.
    ReplacementFile::Kind page_kind() const {
        return made_folder_ ? ReplacementFile::Kind::RunOnly : ReplacementFile::Kind::Kept;
    }
    // The folder of the preview's page files (made on the first page unless set before).
    std::filesystem::path preview_folder;

    // The text of a page of items: the paper as lines of 10 characters and 6 lines per
    // inch, each line without its trailing blanks, and no line after the last text (a
    // page with no text is empty).
    std::string render_text(const std::vector<PlacedItem>& items) const;
    // The placed items of each finished page, in page order.
    const std::vector<std::vector<PlacedItem>>& page_items() const { return page_items_; }
    // The finished pages as a PDF file: one page of the paper (turned in landscape) per
    // page, each text at its place in the report's font, the logo when its file is a PNG
    // or a JPEG, the page counter filled. The file is written whole beside its name and
    // then put in its place (a symbolic link there is replaced, never followed); false,
    // with the reason in `error`, when it could not be written.
    bool write_pdf(const std::filesystem::path& file, std::string& error) const;

  private:
    void start_page();
    void place(const ReportBand& b, long x, long y, bool footer);
    void flow(ReportBand& b, bool footer);
    void tally(const ReportBand& detail);
    void hold_footers();
    void reset_totals(ReportControl::Reset reset, std::string_view group);
    long area_bottom() const;

    std::deque<ReportGroup> groups_;  // deque: group() hands out references that stay
    std::vector<std::unique_ptr<ReportBand>> bands_;
    std::vector<PlacedItem> items_;
    std::vector<std::string> page_files_;
    std::vector<std::vector<PlacedItem>> page_items_;
    bool groups_closed_ = false;
    bool in_page_ = false, ended_ = false, made_folder_ = false, any_detail_ = false;
    long y_ = 0;
};

// The page counter of page `page` of `page_count`, as wide as kPageCounterText.
std::string page_counter_text(long page, long page_count);

// Writes "Pagina  i de  N" over the page counter of a page file, put back as its report
// wrote it (`kind`); false when the file cannot be read or written.
bool fill_page_counter(const std::filesystem::path& page_file, long page_count, long page,
                       ReplacementFile::Kind kind = ReplacementFile::Kind::Kept);

// The lines a report writes to a file of its own as it prints (the device "Archivo"): the
// file is put in its place whole when the report ends; until then, and when a write failed,
// the earlier file stays as it was.
class ReportLines {
  public:
    // Makes the file's temporary; false with the reason in error().
    bool open(const std::string& file);
    bool is_open() const { return file_.is_open(); }
    // One line, its end added.
    void line(std::string_view text);
    // Puts the file in its place; a failure is traced under `key` and counted.
    void finish(const std::string& key);
    const std::string& error() const { return file_.error(); }

  private:
    ReplacementFile file_;
    bool failed_ = false;
};

// The pages that hold something copied, each whole, to copy_file(1), copy_file(2), ...
// (numbered without gaps), then their list at `list_file` (the layout line, then one copy a
// line), for a device that takes the pages as files. Each failure is traced under `key` and
// counted; true when the list was written (false too when no page holds anything).
bool write_page_copies(const std::vector<std::string>& page_files,
                       const std::function<std::string(long)>& copy_file,
                       const std::string& list_file, const std::string& layout_line,
                       const std::string& key);

// The printer's output of the pages: to its file when it prints to a file (the report's PDF
// when it has one, else the pages one after the other, a form feed between them), else
// recorded as sent to its device.
bool print_pages(const ReportPrinter& printer, const std::vector<std::string>& page_files);
std::vector<std::string> printed_jobs();

// The preview: the pages one at a time in a text viewer, a list of the pages, and the
// buttons to print and to close.
class PreviewWindow : public Window {
  public:
    PreviewWindow(std::string key, Report& report);
    std::size_t page_shown() const { return page_; }
    std::string page_text;
    bool printed = false;
    // "Exportacion": the report's list export (the button shows only with it).
    std::function<void()> export_procedure;

    bool Init() override;
    void TakeAccepted(Control& c) override;
    void TakeNewSelection(Control& c) override;

  private:
    void show(std::size_t page);
    Report& report_;
    std::size_t page_ = 0;
};

}  // namespace rt
