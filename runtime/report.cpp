/*
 * Lays out a report band by band, turns it into pages of plain text, and then copies, prints or
 * previews those pages. print() works out the group breaks and hands bands to flow(), which starts
 * and ends pages; place() turns controls into items_, and end_page() renders these on a grid of
 * characters and writes them to a file. Totals and held footer values change only after a detail
 * is placed, so a footer printed at the next break still speaks of the rows before it. end()
 * closes the groups and the last page, and the printing, copying and preview code works from the
 * page files. Places and widths are in thousandths of an inch.
 */
#include "runtime/report.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/replacement_file.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"

namespace rt {

// ---- Bands -----------------------------------------------------------------------------

namespace {
// The common part of a control; the band methods below add what their kind needs. x and y count
// from the band's corner, since place() adds the band's own position.
ReportControl placed(ReportControl::Kind kind, std::string name, long x, long y, long width,
                     Align align) {
    ReportControl c;
    c.kind = kind;
    c.name = std::move(name);
    c.x = x;
    c.y = y;
    c.width = width;
    c.align = align;
    return c;
}
}  // namespace

ReportControl& ReportBand::string(std::string name_, std::string text, long x_, long y_, long width,
                                  Align align) {
    controls.push_back(placed(ReportControl::String, std::move(name_), x_, y_, width, align));
    controls.back().text = std::move(text);
    return controls.back();
}

ReportControl& ReportBand::field(std::string name_, std::function<std::string()> value,
                                 std::string picture, long x_, long y_, long width, Align align) {
    controls.push_back(placed(ReportControl::Field, std::move(name_), x_, y_, width, align));
    controls.back().value = std::move(value);
    controls.back().picture = std::move(picture);
    return controls.back();
}

// Built as a field without a value function and then turned into a total: place() prints `total`,
// and tally() adds `amount` to it once for each detail line that counts. `reset` says when the
// total goes back to 0, and `reset_group` names the group for a group reset.
ReportControl& ReportBand::sum(std::string name_, std::function<double()> amount,
                               std::string picture, long x_, long y_, long width,
                               ReportControl::Reset reset, std::string reset_group) {
    ReportControl& c =
        field(std::move(name_), nullptr, std::move(picture), x_, y_, width, Align::Right);
    c.kind = ReportControl::Total;
    c.tally = ReportControl::Tally::Sum;
    c.amount = std::move(amount);
    c.reset = reset;
    c.reset_group = std::move(reset_group);
    return c;
}

// A sum without an amount function: for Tally::Count, tally() adds 1 and never looks at `amount`.
ReportControl& ReportBand::count(std::string name_, std::string picture, long x_, long y_,
                                 long width, ReportControl::Reset reset, std::string reset_group) {
    ReportControl& c = sum(std::move(name_), nullptr, std::move(picture), x_, y_, width, reset,
                           std::move(reset_group));
    c.tally = ReportControl::Tally::Count;
    return c;
}

// The picture's file name travels in `text`. The kind makes place() mark the item as an image, and
// render_text() leaves such items out of the text page.
ReportControl& ReportBand::image(std::string name_, std::string file, long x_, long y_,
                                 long width) {
    ReportControl& c = string(std::move(name_), std::move(file), x_, y_, width);
    c.kind = ReportControl::Image;
    return c;
}

// Differs from string() only in kind, which makes place() break the text into lines by the
// control's width and not put it down as one item.
ReportControl& ReportBand::text(std::string name_, std::string text_, long x_, long y_,
                                long width) {
    ReportControl& c = string(std::move(name_), std::move(text_), x_, y_, width);
    c.kind = ReportControl::Text;
    return c;
}

// Ten characters to the inch, rounded down: a width of 1250 gives 12. A width under 100 still
// gives 1, so that a line has room for something.
long chars_in_width(long width) {
    return std::max(1L, width / 100);
}

std::vector<std::string> ReportControl::lines() const {
    return break_lines(text, chars_in_width(width));
}

// Breaks at blanks and counts characters, not bytes. Runs of blanks and tabs between words become
// one blank and those at the start of a paragraph go. With 10 characters, "uno dos tres" gives
// "uno dos" and "tres", because 7 + 1 + 4 is 12.
std::vector<std::string> break_lines(std::string_view text, long chars) {
    // At least 1, or the loop that cuts long words would take nothing off the word and never end.
    const std::size_t most = static_cast<std::size_t>(std::clamp(chars, 1L, 255L));
    std::vector<std::string> out;
    // Each paragraph of the text (its own line breaks) is broken apart from the others.
    std::size_t start = 0;
    std::vector<std::string> paragraphs;
    // `<=` lets an empty text, or one that ends in a line break, give a last empty paragraph; the
    // trimming at the end takes it away again.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view p =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // Text with CR LF line ends leaves the CR at the end of the paragraph.
        if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
        paragraphs.emplace_back(p);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (const std::string& p : paragraphs) {
        std::string line;
        std::size_t line_chars = 0;
        std::size_t pos = 0;
        const auto flush = [&] {
            out.push_back(clip(line));
            line.clear();
            line_chars = 0;
        };
        bool any = false;
        while (pos < p.size()) {
            // The next word and the blanks before it.
            const std::size_t word_start = p.find_first_not_of(" \t", pos);
            if (word_start == std::string::npos) break;
            std::size_t word_end = p.find_first_of(" \t", word_start);
            if (word_end == std::string::npos) word_end = p.size();
            std::string_view word(p.data() + word_start, word_end - word_start);
            // No blank is owed before the first word of a line.
            const std::size_t gap = line_chars == 0 ? 0 : 1;
            std::size_t n = char_count(word);
            if (line_chars > 0 && line_chars + gap + n > most) flush();
            if (line_chars > 0) {
                line += ' ';
                ++line_chars;
            }
            // A word longer than a line is cut at the line's end.
            while (line_chars + n > most) {
                const std::size_t room = most - line_chars;
                // The room is in characters and the cut is in bytes, so a letter of several bytes
                // is not split. With 10 to a line, a word of 23 characters gives pieces of 10, 10
                // and 3, and the last stays open for the next word.
                const std::size_t bytes = byte_offset(word, room);
                line += std::string(word.substr(0, bytes));
                word.remove_prefix(bytes);
                n -= room;
                line_chars = most;
                flush();
            }
            line += std::string(word);
            line_chars += n;
            any = true;
            pos = word_end;
        }
        // A paragraph with words ends its last line; an empty one is an empty line.
        if (any && line_chars > 0) flush();
        // Keeps an empty line between two paragraphs, which would otherwise run together.
        if (!any) out.emplace_back();
    }
    // A blank text has no lines; a text that ends in a line break adds none.
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Names are compared without regard to case, and the first match wins; null when there is none.
ReportControl* ReportBand::control(std::string_view n) {
    for (auto& c : controls) {
        if (upper(c.name) == upper(n)) return &c;
    }
    return nullptr;
}

// ---- The report ------------------------------------------------------------------------

Report::Report(std::string name_) : name(std::move(name_)) {
    page_header.name = "page header";
    page_footer.name = "page footer";
}

// Only a folder that end_page() made is removed; one set from outside stays with its pages. The
// error code form of remove_all() keeps a failed removal from throwing out of the destructor.
Report::~Report() {
    if (made_folder_) {
        std::error_code ec;
        std::filesystem::remove_all(preview_folder, ec);
    }
}

// The order of the calls is the nesting: the first group added is the outermost. A group without a
// key function has an empty key, so its own key never changes and it breaks again only when a
// group outside it does.
ReportGroup& Report::group(std::string group_name, std::function<std::string()> key) {
    ReportGroup g;
    g.name = std::move(group_name);
    g.key = std::move(key);
    g.header.name = g.name + " header";
    g.footer.name = g.name + " footer";
    groups_.push_back(std::move(g));
    return groups_.back();
}

ReportGroup* Report::find_group(std::string_view group_name) {
    for (auto& g : groups_) {
        if (upper(g.name) == upper(group_name)) return &g;
    }
    return nullptr;
}

// `in_groups` is what makes print() check the group keys and count the line in the totals; a free
// band is just placed.
ReportBand& Report::detail(std::string band_name, long height) {
    ReportBand& b = free_band(std::move(band_name), height);
    b.in_groups = true;
    return b;
}

ReportBand& Report::free_band(std::string band_name, long height) {
    // Held by pointer, so the reference given back stays good when more bands are added.
    auto b = std::make_unique<ReportBand>();
    b->name = std::move(band_name);
    b->height = height;
    bands_.push_back(std::move(b));
    return *bands_.back();
}

ReportBand* Report::band(std::string_view band_name) {
    for (auto& b : bands_) {
        if (upper(b->name) == upper(band_name)) return b.get();
    }
    return nullptr;
}

std::vector<ReportControl*> Report::all_controls() {
    std::vector<ReportControl*> all;
    const auto take = [&all](ReportBand& b) {
        for (auto& c : b.controls) all.push_back(&c);
    };
    take(page_header);
    take(page_footer);
    for (auto& g : groups_) {
        take(g.header);
        take(g.footer);
    }
    for (auto& b : bands_) take(*b);
    return all;
}

long Report::area_bottom() const {
    return area_y + area_height;
}

namespace {
// A field's value in its picture as the office reads it, in the width the picture gives it:
// the blanks before a number kept, so that its column stays where the picture puts it.
std::string page_text(std::string_view value, std::string_view picture) {
    const std::string picture_text = screen_text(value, picture);
    // Blanks are put back only when the picture's own text starts with one and the office's text
    // is shorter: 9 bytes against 6 puts 3 blanks in front.
    std::string shown = office_text(value, picture);
    if (!picture_text.empty() && picture_text.front() == ' ' && shown.size() < picture_text.size())
        shown.insert(0, picture_text.size() - shown.size(), ' ');
    return shown;
}
}  // namespace

// Works the texts out at once, so what is placed does not change when the data moves on to the
// next row. Items are added to items_ in the order of the controls, which matters to
// render_text(), where a later item gives way to an earlier one.
void Report::place(const ReportBand& b, long x, long y, bool footer) {
    for (const auto& c : b.controls) {
        if (c.hidden) continue;
        PlacedItem item;
        item.x = x + c.x;
        item.y = y + c.y;
        item.width = c.width;
        item.align = c.align;
        switch (c.kind) {
            case ReportControl::String:
                item.text = c.text;
                break;
            case ReportControl::Image:
                item.text = c.text;
                item.image = true;
                break;
            case ReportControl::Field: {
                // A footer shows the fields as the last detail line left them.
                const std::string v = footer && any_detail_ ? c.held : (c.value ? c.value() : "");
                // As the office reads it, on the page, its PDF and the preview alike.
                item.text = page_text(v, c.picture);
                break;
            }
            case ReportControl::Total:
                item.text = page_text(num_text(c.total), c.picture);
                break;
            case ReportControl::Text: {
                // One item per display line, six lines an inch down from the control's place.
                const std::vector<std::string> shown = c.lines();
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    PlacedItem line = item;
                    line.y = item.y + static_cast<long>((i * 1000 + 3) / 6);
                    line.text = shown[i];
                    items_.push_back(std::move(line));
                }
                // Goes on to the next control: its lines are already in items_, and the push below
                // would add an item without text.
                continue;
            }
        }
        items_.push_back(std::move(item));
    }
}

void Report::start_page() {
    items_.clear();
    in_page_ = true;
    place(page_header, page_header.x, page_header.y, false);
    y_ = area_y;
}

// Gives the band the next free place down the page, starting a page when none is open or when the
// band does not fit. With the area from 1000 to 9000, a band of 200 at 8800 still fits and one at
// 8900 goes to a new page. The `y_ > area_y` test places a band taller than the whole area at the
// top of a page, where another new page would not help.
void Report::flow(ReportBand& b, bool footer) {
    if (!in_page_) start_page();
    if (y_ > area_y && y_ + b.height > area_bottom()) {
        end_page();
        start_page();
    }
    place(b, area_x, y_, footer);
    y_ += b.height;
}

// Does nothing when no page is open, so end() can call it freely.
void Report::end_page() {
    if (!in_page_) return;
    place(page_footer, page_footer.x, page_footer.y, true);
    // After the footer, which has just shown the page's totals, and before the next page counts
    // its first line.
    reset_totals(ReportControl::Reset::Page, {});
    in_page_ = false;
    if (preview_folder.empty()) {
        // A private folder of the report's own (0700) under the system's temporary one.
        std::error_code ec;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
        std::string pattern = (temporary / "nomina-informe-XXXXXX").string();
        // mkdtemp() writes the name it chose over the X's in `pattern`. When it fails,
        // preview_folder stays empty and the next page tries again.
        if (!ec && mkdtemp(pattern.data())) {
            preview_folder = pattern;
            made_folder_ = true;
        }
    }
    // The report's name becomes part of a file name, where a slash would point into another
    // folder.
    const std::string stem = replace_all(replace_all(name, ":", "_"), "/", "_");
    const std::string page_name =
        stem + "-" + format_number(static_cast<double>(pages() + 1), "@n05") + ".txt";
    // Without its private folder a page is written nowhere (never in the working folder).
    const std::string file =
        preview_folder.empty() ? std::string() : (preview_folder / page_name).string();
    std::string why = "no se pudo crear la carpeta temporal de las paginas";
    // Pages in the report's own folder live as long as the run: put whole, never synced.
    if (file.empty() || !write_whole_file(file, render_text(items_), why, page_kind())) {
        // The page is still counted, so that the others keep their numbers.
        append_trace_line(" Informe " + name + ": no se pudo escribir la pagina " +
                          (file.empty() ? page_name : file) + ": " + why);
        count_failure();
    }
    // page_files_ and page_items_ grow together, so index i is page i + 1 in both. A page without
    // a folder has an empty file name here.
    page_files_.push_back(file);
    page_items_.push_back(std::move(items_));
    // A vector that was moved from has no promised content, so it is emptied before it is used
    // again.
    items_.clear();
}

// Runs once for each detail line, over the totals of the whole report wherever they stand. A total
// that names a detail band counts only that band's lines; a sum without an amount function adds 0.
void Report::tally(const ReportBand& detail_band) {
    for (ReportControl* c : all_controls()) {
        if (c->kind != ReportControl::Total) continue;
        if (!c->detail.empty() && upper(c->detail) != upper(detail_band.name)) continue;
        c->total += c->tally == ReportControl::Tally::Count ? 1 : (c->amount ? c->amount() : 0);
    }
}

// Keeps the values of the line just printed for the footers that may follow it, since print()
// learns of a break only when the data is already on the next row.
void Report::hold_footers() {
    const auto hold = [](ReportBand& b) {
        for (auto& c : b.controls) {
            if (c.kind == ReportControl::Field && c.value) c.held = c.value();
        }
    };
    for (auto& g : groups_) hold(g.footer);
    hold(page_footer);
}

// Sets to 0 the totals with this kind of reset. For a group reset, a total belongs to the group it
// names, or, naming none, to the group whose header or footer holds it; standing in another band
// without a name, it is not reset here.
void Report::reset_totals(ReportControl::Reset reset, std::string_view group_name) {
    const ReportGroup* g = group_name.empty() ? nullptr : find_group(group_name);
    // Compares addresses, not names, so two controls of the same name in different groups are told
    // apart.
    const auto own = [g](const ReportControl* c) {
        if (!g) return false;
        for (const auto& x : g->header.controls) {
            if (&x == c) return true;
        }
        for (const auto& x : g->footer.controls) {
            if (&x == c) return true;
        }
        return false;
    };
    for (ReportControl* c : all_controls()) {
        if (c->kind != ReportControl::Total || c->reset != reset) continue;
        if (reset == ReportControl::Reset::Group) {
            const bool mine =
                c->reset_group.empty() ? own(c) : upper(c->reset_group) == upper(group_name);
            if (!mine) continue;
        }
        c->total = 0;
    }
}

// Call it once for each row, with the data already on that row. An unknown band, or a report that
// has ended, prints nothing.
void Report::print(std::string_view band_name) {
    ReportBand* b = band(band_name);
    if (!b || ended_) return;
    if (b->in_groups) {
        // The outermost group whose key changed breaks, and every group inside it.
        std::size_t first = groups_.size();
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            keys.push_back(groups_[i].key ? groups_[i].key() : "");
            // Keeps the first change only; before the first detail it is group 0, so that all
            // headers open. With three groups and keys going from 1, A, x to 1, B, x, `first` is
            // 1: footers 2 and 1 close, then headers 1 and 2 open, though x is the same.
            if (first == groups_.size() && (!any_detail_ || keys[i] != groups_[i].last_key)) {
                first = i;
            }
        }
        if (any_detail_) {
            // From the innermost outwards. Testing before the decrement lets the unsigned index
            // reach 0 without wrapping round.
            for (std::size_t j = groups_.size(); j-- > first;) {
                flow(groups_[j].footer, true);
                // Only after the footer has shown the total; the next group then starts from 0.
                reset_totals(ReportControl::Reset::Group, groups_[j].name);
            }
        }
        for (std::size_t j = first; j < groups_.size(); ++j) {
            flow(groups_[j].header, false);
            groups_[j].last_key = keys[j];
        }
        // Placed before it is counted: if flow() ends a page here, that page's footer shows its
        // totals and held fields without this line, which goes on the next page.
        flow(*b, false);
        tally(*b);
        hold_footers();
        any_detail_ = true;
    } else {
        flow(*b, false);
    }
}

// Works once, whether called by end() or earlier. Called earlier, it lets free bands printed
// before end() come after the last group footers. Without a detail no header was opened, so there
// is no footer to print.
void Report::close_groups() {
    if (ended_ || groups_closed_) return;
    groups_closed_ = true;
    if (any_detail_) {
        for (std::size_t j = groups_.size(); j-- > 0;) {
            flow(groups_[j].footer, true);
            reset_totals(ReportControl::Reset::Group, groups_[j].name);
        }
    }
}

void Report::end() {
    if (ended_) return;
    close_groups();
    // A report without a line still has its page: the header and the footer.
    if (!in_page_ && page_files_.empty()) start_page();
    end_page();
    // Set last, because close_groups() does nothing once the report has ended.
    ended_ = true;
}

// ---- The text renderer -----------------------------------------------------------------

namespace {
// The characters of a text, one string each.
std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The first byte of a UTF-8 character tells its length: "ñ" starts with 0xC3 and takes 2
        // bytes. A stray continuation byte counts as one character, and the next line keeps a
        // character cut short at the end inside the text.
        std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

// Draws the items on a grid of one character a cell, ten columns and six lines to the inch: paper
// of 8500 by 11000 gives 85 columns and 66 lines. Cells hold strings because a character may take
// several bytes.
std::string Report::render_text(const std::vector<PlacedItem>& items) const {
    const long width = landscape ? paper_height : paper_width;
    const long height = landscape ? paper_width : paper_height;
    const auto columns = static_cast<std::size_t>(std::max(1L, width / 100));
    const auto lines = static_cast<std::size_t>(std::max(1L, height * 6 / 1000));
    std::vector<std::vector<std::string>> grid(lines, std::vector<std::string>(columns, " "));
    for (const auto& item : items) {
        if (item.image || item.x < 0 || item.y < 0) continue;
        // The nearest line and column of the place.
        const auto line = static_cast<std::size_t>((item.y * 6 + 500) / 1000);
        if (line >= lines) continue;
        std::vector<std::string> chars = characters(item.text);
        // Rounded to the nearest column: 1249 gives 12 and 1250 gives 13.
        auto col = static_cast<long>((item.x + 50) / 100);
        const long cells = item.width / 100;
        const auto n = static_cast<long>(chars.size());
        if (cells > 0 && item.align == Align::Right) {
            // Right-aligned in its width: trailing blanks of the text do not count.
            while (!chars.empty() && chars.back() == " ") chars.pop_back();
            // Ends the text at the right edge of its width: 10 cells from column 20 put a text of
            // 4 at column 26. A text of 12 starts at column 18, left of its place, so that its
            // last digits stay in line.
            col += cells - static_cast<long>(chars.size());
        } else if (cells > 0 && item.align == Align::Center) {
            col += (cells - n) / 2;
        }
        // The text's blanks leave what is under them; a text whose characters would fall on
        // another's, or touch it from the right, moves right until one blank parts them (the
        // proportional layout these places were made for is narrower than ten a inch).
        const auto taken = [&](long at) {
            return at >= 0 && at < static_cast<long>(columns) &&
                   grid[line][static_cast<std::size_t>(at)] != " ";
        };
        std::size_t first = 0;
        while (first < chars.size() && chars[first] == " ") ++first;
        if (first == chars.size()) continue;
        // Looks at the cell just left of the first visible character too, which keeps one blank
        // between texts. With a word in columns 0 to 4, a text meant for column 3 clashes at 3, 4
        // and 5 and settles at 6.
        const auto clashes = [&](long start) {
            if (taken(start + static_cast<long>(first) - 1)) return true;
            for (std::size_t k = first; k < chars.size(); ++k) {
                if (chars[k] != " " && taken(start + static_cast<long>(k))) return true;
            }
            return false;
        };
        while (col < static_cast<long>(columns) && clashes(col)) ++col;
        // What falls outside the paper's columns is left out; it does not wrap to the next line.
        for (std::size_t k = first; k < chars.size(); ++k) {
            const long at = col + static_cast<long>(k);
            if (chars[k] != " " && at >= 0 && at < static_cast<long>(columns)) {
                grid[line][static_cast<std::size_t>(at)] = chars[k];
            }
        }
    }
    std::vector<std::string> text;
    for (const auto& row : grid) {
        std::string l;
        for (const auto& ch : row) l += ch;
        text.push_back(clip(l));
    }
    while (!text.empty() && text.back().empty()) text.pop_back();
    std::string out;
    for (const auto& l : text) out += l + "\n";
    return out;
}

// ---- Page counter and printer ----------------------------------------------------------

// The same width as the counter's text, so that nothing on its line moves.
std::string page_counter_text(long page, long page_count) {
    return "Pagina " + format_number(static_cast<double>(page), "@n5") + " de " +
           format_number(static_cast<double>(page_count), "@n5");
}

// The number of pages is known only when the report has ended, so pages carry a fixed text that is
// replaced here in the written file. Only the first one on the page is filled. A page without it
// is left alone and counts as success; false means it could not be read or written.
bool fill_page_counter(const std::filesystem::path& page_file, long page_count, long page,
                       ReplacementFile::Kind kind) {
    std::ifstream in(page_file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    in.close();
    const std::size_t at = text.find(kPageCounterText);
    if (at == std::string::npos) return true;
    text.replace(at, kPageCounterText.size(), page_counter_text(page, page_count));
    std::string why;
    return write_whole_file(page_file.string(), text, why, kind);
}

bool ReportLines::open(const std::string& file) {
    failed_ = false;
    // Written where the window's driver keeps a file for the person.
    return file_.open(person_file(file));
}

void ReportLines::line(std::string_view text) {
    // After a failed write the remaining lines are dropped, and finish() reports the failure once.
    if (!file_.is_open() || failed_) return;
    std::string out(text);
    out += '\n';
    failed_ = !file_.write(out.data(), out.size());
}

void ReportLines::finish(const std::string& key) {
    if (!file_.is_open()) return;
    const std::string target = file_.target();
    // A file with a failed line is not committed, so the earlier file at the target stays as it
    // was.
    if (failed_ || !file_.commit()) {
        append_trace_line(" " + key + " no se pudo escribir el archivo del informe " + target +
                          ": " + file_.error());
        count_failure();
        // A failed write leaves the temporary open, and this removes it; after a failed commit()
        // it is already gone and this does nothing.
        file_.discard();
    } else {
        hand_file(target, "Informe");
    }
    failed_ = false;
}

// Copies the pages to the names `copy_file` gives for 1, 2, 3 and so on, then writes a list with
// the layout line first and one copy's name on each line after it. False when there was no page to
// copy, in which case no list is written, or when the list failed.
bool write_page_copies(const std::vector<std::string>& page_files,
                       const std::function<std::string(long)>& copy_file,
                       const std::string& list_file, const std::string& layout_line,
                       const std::string& key) {
    long copies = 0;
    for (const auto& page : page_files) {
        std::ifstream in(page, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // An unreadable or empty page takes no number: of four pages with the third empty, the
        // fourth becomes copy 3.
        if (!in || text.str().empty()) continue;
        ++copies;
        std::string why;
        if (!write_whole_file(copy_file(copies), text.str(), why)) {
            append_trace_line(" " + key + " no se pudo copiar la pagina a " + copy_file(copies) +
                              ": " + why);
            count_failure();
        }
    }
    if (copies < 1) return false;
    std::string list = layout_line + "\n";
    for (long i = 1; i <= copies; ++i) list += copy_file(i) + "\n";
    std::string why;
    if (!write_whole_file(list_file, list, why)) {
        append_trace_line(" " + key + " no se pudo escribir la lista de paginas " + list_file +
                          ": " + why);
        count_failure();
        return false;
    }
    return true;
}

namespace {
std::mutex g_jobs_mutex;
std::vector<std::string>& jobs() {
    // Made on first use and never destroyed, so it can still be used while the program's other
    // statics go. The caller holds g_jobs_mutex for as long as it uses the reference.
    static auto* j = new std::vector<std::string>;
    return *j;
}
}  // namespace

// To a file, the report's PDF goes in when there is one, once whatever `copies` says; otherwise
// its text pages do, repeated for each copy. For a printer, the job is added as a line to the list
// that printed_jobs() gives.
bool print_pages(const ReportPrinter& printer, const std::vector<std::string>& page_files) {
    if (printer.to_file) {
        // Put in its place whole, or the earlier file stays.
        std::ostringstream out;
        std::error_code ec;
        if (!printer.pdf.empty() && std::filesystem::is_regular_file(printer.pdf, ec)) {
            std::ifstream in(printer.pdf, std::ios::binary);
            out << in.rdbuf();
            if (!in) return false;
        } else {
            for (int copy = 0; copy < std::max(1, printer.copies); ++copy) {
                for (std::size_t i = 0; i < page_files.size(); ++i) {
                    std::ifstream in(page_files[i], std::ios::binary);
                    // Between pages, not after the last: two pages in two copies take three form
                    // feeds.
                    if (copy > 0 || i > 0) out << '\f';
                    // Inserting an empty buffer would put `out` in a failed state and lose all the
                    // pages after it, so an empty or unreadable page adds only its form feed.
                    if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
                }
            }
        }
        std::string why;
        // The printed file goes to whoever drives the window (in the desk: the session).
        const std::string file = person_file(clip(printer.file));
        if (write_whole_file(file, out.str(), why)) return hand_file(file, "Informe");
        append_trace_line(" Informe: " + why);
        return false;
    }
    std::lock_guard lock(g_jobs_mutex);
    jobs().push_back(
        "imprime " + std::to_string(page_files.size()) + " paginas en " +
        (printer.device.empty() ? std::string("la impresora predeterminada") : printer.device) +
        ", " + std::to_string(std::max(1, printer.copies)) + " copias");
    return true;
}

std::vector<std::string> printed_jobs() {
    // The copy given back is made while the lock is held.
    std::lock_guard lock(g_jobs_mutex);
    return jobs();
}

// ---- The preview -----------------------------------------------------------------------

PreviewWindow::PreviewWindow(std::string key, Report& report)
    : Window(std::move(key), "Vista Previa"), report_(report) {
    auto& list = add(ControlKind::List, "?Paginas");
    list.list.columns = {"Pagina"};
    // Asked of the report each time, not kept. The window holds the report by reference, so the
    // report has to outlive it.
    list.list.count = [this] { return report_.page_files().size(); };
    list.list.row = [](std::size_t i) {
        return std::vector<std::string>{"Pagina " + std::to_string(i)};
    };
    list.list.fetch = [this](std::size_t i) { show(i); };
    auto& viewer = add(ControlKind::TextViewer, "?Texto");
    // The viewer is bound to page_text, so show() changes what it displays by filling that string.
    viewer.var = bind_var(page_text);
    viewer.read_only = true;
    add(ControlKind::Button, "?Print", "&Imprimir");
    add(ControlKind::Button, "?Export", "Exportación");
    add(ControlKind::Button, "?Close", "&Cerrar");
}

// Pages count from 1. Page 0, one past the end, or one whose file cannot be read leaves the text
// empty, not showing the page before.
void PreviewWindow::show(std::size_t page) {
    page_ = page;
    page_text.clear();
    if (page < 1 || page > report_.page_files().size()) return;
    std::ifstream in(report_.page_files()[page - 1], std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    page_text = buffer.str();
}

bool PreviewWindow::Init() {
    show(report_.page_files().empty() ? 0 : 1);
    // `export_procedure` has to be set before Init() runs for the button to be offered.
    if (!export_procedure) hide("?Export");
    return true;
}

void PreviewWindow::TakeAccepted(Control& c) {
    if (c.name == "?Print") {
        // Holds the result of the last attempt, so a print that fails after a good one makes
        // ?Close answer with kRequestCancelled.
        printed = print_pages(report_.printer, report_.page_files());
    } else if (c.name == "?Export" && export_procedure) {
        export_procedure();
    } else if (c.name == "?Close") {
        close(printed ? kRequestCompleted : kRequestCancelled);
    }
}

// The page's text is loaded by show() through the list's fetch, so nothing is read here.
void PreviewWindow::TakeNewSelection(Control&) {
    Display();
}

}  // namespace rt
