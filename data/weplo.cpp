/*
 * Answers whether a user may run a procedure, applies control security to a window, and exports
 * lists of rows as text, HTML, XML or a workbook. Rights come from a user's own DPU row first and
 * from the ROL and URO role tables second; O_VERIFI publishes the outcome in the shared WEP flags,
 * which Frame::open then reads, so the check must precede any use of them. Exports pass rows
 * through callbacks, from the list or browse wrappers to WINEXPEXCEL, which asks for a format,
 * picks the columns and hands them to one writer. Requests are also noted in a mutex-guarded log
 * that can be read back and cleared.
 */
#include "data/weplo.h"

#include <libxml/tree.h>
#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/dpu.h"
#include "data/tables/gus.h"
#include "data/tables/rol.h"
#include "data/tables/sct.h"
#include "runtime/browse.h"
#include "runtime/csv_text.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/replacement_file.h"
#include "runtime/report.h"
#include "runtime/system_errors.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace {

// Guards g_requests wherever it is appended to, copied or cleared, so requests may be recorded
// from several threads.
std::mutex g_requests_mutex;
std::vector<std::string> g_requests;

void record_request(std::string line) {
    std::lock_guard lock(g_requests_mutex);
    g_requests.push_back(std::move(line));
}

// The four values are positional and of one type: add, change, delete, view only. Swapping two of
// them compiles silently and changes what the open window allows.
void set_flags(std::uint8_t add, std::uint8_t change, std::uint8_t remove, std::uint8_t view) {
    WEP.A_ADI = add;
    WEP.A_MOD = change;
    WEP.A_BOR = remove;
    WEP.A_VERONLY = view;
}

// A read that failed for another reason than a missing row, as a trace line.
void trace_failed_read(std::string_view what) {
    // Reads the current error state, so it has to be called right after the failed read, before
    // another table operation replaces the code and the driver's message.
    rt::append_trace_line(" " + std::string(what) + " no se pudo leer: " + rt::error_text() + " " +
                          rt::driver_message());
}

}  // namespace

namespace {
// Upper-case key of the last right O_VERIFI refused on this thread, empty once a check succeeds.
// Being thread-local, it does not mix sessions that run on different threads.
thread_local std::string t_refused_right;

// The right's flags as the user holds it: add, change, delete, view only.
struct RightFlags {
    std::uint8_t add = 0, change = 0, remove = 0, view = 0;
};

// Looks for the user's own row, then for roles. False covers both a right not held and a read that
// failed; the error code tells them apart, kRecordNotFound meaning the right is simply not given.
bool verify_right(std::string_view user, std::string_view application, std::string_view key,
                  RightFlags& flags) {
    // Cleared before any read, so every path that returns false leaves all four flags at zero.
    flags = RightFlags{};
    rt::OpenedHere dpu(DPU);
    DPU.clear();
    DPU.USUARIO = rt::clip(user);
    DPU.APLICACION = rt::clip(application);
    DPU.PROCESO = rt::upper(rt::clip(key));
    // The user's own row decides alone: when it exists the roles are not consulted, even if one of
    // them would give wider flags.
    if (DPU.get(DPU.DPULLAVE)) {
        flags = {DPU.A_ADI, DPU.A_MOD, DPU.A_BOR, DPU.A_VERONLY};
        return true;
    }
    // Only a missing row leads on to the roles. Any other error is traced, counted and answered
    // with a refusal, so an unreadable table does not give a right.
    if (rt::error_code() != rt::kRecordNotFound) {
        trace_failed_read("Derechos de " + rt::clip(user) + " en " + rt::upper(key));
        rt::count_failure();
        return false;
    }
    // Not given one by one: a role the user holds may give it (its widest flags); the
    // administrator's role gives every right, named in it or not.
    rt::OpenedHere rol(ROL);
    // Used twice in the query, since both the role's rights and the user's membership of the role
    // must belong to the same application.
    const std::string app = data::quoted_text(rt::clip(application));
    if (!ROL.send_sql("SELECT ROL.* FROM ROL WHERE ROL.APLICACION = " + app +
                      " AND (ROL.PROCESO = " + data::quoted_text(rt::upper(rt::clip(key))) +
                      " OR ROL.ROL = " + data::quoted_text(data::kAdministratorRole) + ")" +
                      " AND ROL.ROL IN (SELECT URO.ROL FROM URO WHERE URO.USUARIO = " +
                      data::quoted_text(rt::clip(user)) + " AND URO.APLICACION = " + app + ")")) {
        trace_failed_read("Roles de " + rt::clip(user) + " en " + rt::upper(key));
        rt::count_failure();
        return false;
    }
    bool found = false;
    // Starting points for the merge: the first three grow by max from 0, while view shrinks by min
    // from 1 because view-only is a restriction. Roles of (1,0,0,1) and (0,1,0,0) merge to add 1,
    // change 1, remove 0, view 0.
    std::uint8_t add = 0, change = 0, remove = 0, view = 1;
    while (ROL.next()) {
        found = true;
        add = std::max(add, ROL.A_ADI);
        change = std::max(change, ROL.A_MOD);
        remove = std::max(remove, ROL.A_BOR);
        view = std::min(view, ROL.A_VERONLY);
    }
    // next() returns false both at the end of the rows and on a failure. Unless the code is the
    // ordinary end, the flags gathered so far are incomplete and are dropped.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        trace_failed_read("Roles de " + rt::clip(user) + " en " + rt::upper(key));
        rt::count_failure();
        return false;
    }
    if (!found) {
        // Gives the absence of a role the same code as a missing DPU row, so a caller has one code
        // to test for a right not held.
        rt::set_error(rt::kRecordNotFound);
        return false;
    }
    // The loop ended by leaving the end-of-rows code behind; it is cleared so that a granted right
    // does not look like an error.
    rt::clear_error();
    flags = {add, change, remove, view};
    return true;
}
}  // namespace

// The window's form of the check: besides answering, it overwrites the shared WEP flags, with
// zeros on refusal, and notes the refused key. Callers that must keep the current flags save and
// restore them, as Frame::open does in its key handler.
bool O_VERIFI(std::string_view user, std::string_view application, std::string_view key) {
    RightFlags flags;
    const bool may = verify_right(user, application, key, flags);
    set_flags(flags.add, flags.change, flags.remove, flags.view);
    t_refused_right = may ? std::string() : rt::upper(rt::clip(key));
    return may;
}

// Same lookup as O_VERIFI, but its flags stay local: the WEP flags and the last refused right are
// left as they were.
bool right_given(std::string_view user, std::string_view application, std::string_view key) {
    RightFlags flags;
    return verify_right(user, application, key, flags);
}

std::string last_refused_right() {
    return t_refused_right;
}

// Tells whether a procedure has any secured control, in three answers: "1" at least one row, "0"
// none, and an empty text when the read failed. On failure the error code is left set for the
// caller to trace.
std::string LEERSPR(std::string_view application, std::string_view key) {
    rt::OpenedHere sct(SCT);
    const std::string sql =
        "SELECT * FROM SCT WHERE SCT.APLICACION = " + data::quoted_text(rt::clip(application)) +
        " AND SCT.PROCESO = " + data::quoted_text(rt::upper(rt::clip(key)));
    if (!SCT.send_sql(sql)) return "";
    if (SCT.next()) {
        rt::clear_error();
        return "1";
    }
    // No row came back: the ordinary end means no security is defined, anything else is a failed
    // read and must not be taken for "0".
    if (rt::error_code() != rt::kNoRecordAvailable) return "";
    rt::clear_error();
    return "0";
}

// Reads the two-character security code of one control for one group. Two blanks mean no row and
// so no restriction; an empty text means the read failed, with the error code left set.
std::string LEERSCC(std::string_view application, std::string_view key, std::string_view control,
                    std::string_view group) {
    rt::OpenedHere sct(SCT);
    SCT.clear();
    SCT.APLICACION = rt::clip(application);
    SCT.PROCESO = rt::upper(rt::clip(key));
    SCT.CONTROL = rt::clip(control);
    SCT.GRUPO = rt::clip(group);
    if (!SCT.get(SCT.SCTLLAVE)) {
        if (rt::error_code() == rt::kRecordNotFound) {
            rt::clear_error();
            return "  ";
        }
        return "";
    }
    // Fitted to two characters because Frame::open looks at both positions of the code.
    return rt::fit_fixed(SCT.SEGURIDAD.str(), 2);
}

void O_TRAERTF(std::string_view document) {
    record_request("O_TRAERTF " + std::string(document));
    rt::driver().document_asked(document);
}

void WEP045(std::string_view application, std::string_view key,
            const std::vector<std::string>& controls) {
    std::string line = "WEP045 " + std::string(application) + " " + std::string(key);
    for (const auto& c : controls) line += " " + c;
    record_request(line);
}

void O_ENVIARMAIL(std::string_view to, std::string_view subject, std::string_view file) {
    record_request("O_ENVIARMAIL " + std::string(to) + " " + std::string(subject) + " " +
                   std::string(file));
}

// Falls back to the initial date both when the dialog gives no answer and when the answer does not
// parse as a date.
rt::Date O_CALENDAR(rt::Date initial) {
    const auto answer = rt::driver().dialog_answer("O_CALENDAR", "Calendario");
    if (!answer) return initial;
    const rt::Date d = rt::parse_date(*answer, "@D6");
    return d ? d : initial;
}

// Without an answer, or with a blank one, WEP.PROCESO is emptied and WEP.DESTINO keeps its earlier
// value. Otherwise the result is read back from the field, so the caller gets the text as the
// field holds it.
std::string O_GETDEV() {
    const auto answer = rt::driver().dialog_answer("O_GETDEV", "Destino");
    if (!answer || rt::clip(*answer).empty()) {
        WEP.PROCESO = "";
        return "";
    }
    WEP.DESTINO = *answer;
    return WEP.DESTINO.str();
}

// Returns nothing: a page that could not be numbered shows up only as a trace line and in the
// failure count, and the caller carries on.
void CONTEOPAGINAS(std::string_view page_file, std::int32_t pages, std::int32_t page,
                   rt::ReplacementFile::Kind kind) {
    if (!rt::fill_page_counter(std::string(page_file), pages, page, kind)) {
        rt::append_trace_line(" CONTEOPAGINAS no se pudo numerar la pagina " +
                              std::to_string(page) + " en " + std::string(page_file));
        rt::count_failure();
    }
}

namespace WEPLO {

namespace {

// Trims each part. Blank parts between separators are kept, but a blank last part is dropped:
// "1,2,3," gives three parts, "1,,2" gives "1", "" and "2", and a blank text gives none.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(rt::trim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!rt::trim(part).empty()) parts.push_back(rt::trim(part));
    return parts;
}

// Works byte by byte, which suits UTF-8: the four characters replaced are ASCII and cannot occur
// inside a multibyte character. The quote is covered too, so the result also fits inside a quoted
// attribute.
std::string html_escaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A tab or line break inside a value would add a column or a line to the tab-separated export, so
// each becomes one space.
std::string one_line(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// One column to write, in output order. The index is zero-based into the row's cells, one less
// than the column's ID, and need not match the position in the output.
struct ExportColumnUse {
    std::string heading, picture;
    std::size_t index;  // the row's column
    int width = 0;      // the column queue's width; 0: not given
};

// A row may carry fewer cells than there are columns; the ones it lacks read as empty.
std::string value_at(const ExportRow& r, std::size_t i) {
    return i < r.C.size() ? r.C[i] : std::string();
}

// What a text export writes, gathered in blocks and written as each fills, so that the
// rows are never held whole.
class TextOut {
  public:
    // Keeps a reference, so the file must outlive this object. There is no destructor that
    // flushes: the owner has to call flush() before committing, or the last block is lost.
    explicit TextOut(rt::ReplacementFile& out) : out_(out) {}
    TextOut& operator<<(std::string_view text) {
        block_.append(text);
        // Tested after appending, so a block may pass 65536 bytes by the length of the last piece.
        if (block_.size() >= (1 << 16)) flush();
        return *this;
    }
    // The first failed write is remembered: later blocks are discarded without being tried and the
    // result stays false. Callers can therefore stream everything and check once at the end.
    bool flush() {
        if (ok_ && !block_.empty()) ok_ = out_.write(block_.data(), block_.size());
        block_.clear();
        return ok_;
    }

  private:
    rt::ReplacementFile& out_;
    std::string block_;
    bool ok_ = true;
};

// ASCII (tab-separated lines, each cell by the system's one CSV rule: a text a spreadsheet
// would take for a formula guarded, a plain number as it is), HTML and WORD (an HTML table,
// each value through its column's picture) written row by row into `out`; the rows written
// counted in `count`.
void write_text_rows(TextOut& out, const std::string& format, std::string_view title,
                     const std::vector<ExportColumnUse>& cols, const ExportRows& rows,
                     std::size_t& count) {
    if (format == "ASCII" || format == "PRT") {
        // Shared by the heading line and all rows; each call of the lambda below overwrites every
        // cell, so nothing carries over from the row before.
        std::vector<std::string> cells(cols.size());
        const auto line = [&](const auto& text_of) {
            for (std::size_t k = 0; k < cols.size(); ++k) cells[k] = one_line(text_of(k));
            out << rt::csv_row(cells, '\t') << "\n";
        };
        line([&cols](std::size_t k) { return cols[k].heading; });
        rows([&](const ExportRow& r) {
            ++count;
            line([&](std::size_t k) { return value_at(r, cols[k].index); });
        });
        return;
    }
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << html_escaped(title)
        << "</title></head><body>\n<table border=\"1\">\n<caption>" << html_escaped(title)
        << "</caption>\n<tr>";
    for (const auto& c : cols) out << "<th>" << html_escaped(c.heading) << "</th>";
    out << "</tr>\n";
    rows([&](const ExportRow& r) {
        ++count;
        out << "<tr>";
        for (const auto& c : cols) {
            // The letter after the "@" tells the kind: "@n15.2" is a number and its cell is
            // aligned right.
            const bool number =
                c.picture.size() > 1 && (c.picture[1] == 'n' || c.picture[1] == 'N');
            const std::string v = value_at(r, c.index);
            // A blank picture or a blank value is written as it stands, so an empty cell stays
            // empty and is not run through the number or date picture.
            out << (number ? "<td align=\"right\">" : "<td>")
                << html_escaped(rt::trim(c.picture).empty() || rt::trim(v).empty()
                                    ? v
                                    : rt::trim(rt::screen_text(v, rt::clip(c.picture))))
                << "</td>";
        }
        out << "</tr>\n";
    });
    out << "</table>\n</body></html>\n";
}

// XML: a document of rows, built whole by the library before it is written.
std::string xml_text(std::string_view title, const std::vector<ExportColumnUse>& cols,
                     const ExportRows& rows, std::size_t& count) {
    std::string out;
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "exportacion");
    xmlDocSetRootElement(doc, root);
    xmlNewProp(root, BAD_CAST "titulo", BAD_CAST std::string(title).c_str());
    rows([&](const ExportRow& r) {
        ++count;
        xmlNodePtr row = xmlNewChild(root, nullptr, BAD_CAST "fila", nullptr);
        for (const auto& c : cols) {
            // xmlNewTextChild escapes markup characters in the content, which xmlNewChild would
            // not do for "&". The library copies the text, so the temporary string may end with
            // the statement.
            xmlNodePtr cell = xmlNewTextChild(row, nullptr, BAD_CAST "columna",
                                              BAD_CAST value_at(r, c.index).c_str());
            xmlNewProp(cell, BAD_CAST "nombre", BAD_CAST c.heading.c_str());
        }
    });
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", 1);
    // The dump is a buffer of the library's own, apart from the tree. It is copied out first; then
    // the buffer is freed with xmlFree and the tree, with the nodes attached to it, by xmlFreeDoc.
    if (mem) out.assign(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    xmlFreeDoc(doc);
    return out;
}

// A text export (ASCII, HTML, WORD, XML) written beside the target and moved over the name:
// a symbolic link found under the name is replaced, never followed.
bool write_text_export(const std::string& path, const std::string& format, std::string_view title,
                       const std::vector<ExportColumnUse>& cols, const ExportRows& rows,
                       std::size_t& count, std::string& why) {
    rt::ReplacementFile out;
    if (!out.open(path)) {
        why = out.error();
        return false;
    }
    TextOut text(out);
    if (format == "XML") {
        text << xml_text(title, cols, rows, count);
    } else {
        write_text_rows(text, format, title, cols, rows, count);
    }
    // The order matters: flush() writes the last partial block and reports any earlier failure,
    // and commit() is reached only if all of it was written. A failed write thus does not replace
    // an existing export.
    if (text.flush() && out.commit()) return true;
    why = out.error();
    return false;
}

// A sheet's name from a title: the characters a sheet name refuses replaced, at most 31
// characters (not bytes), never blank.
std::string sheet_name(std::string_view title) {
    std::string out;
    std::size_t characters = 0;
    for (char c : rt::clip(title)) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character: "ñ" is two
        // bytes but counts once.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // Stops at the first byte of the 32nd character, so the cut cannot fall inside a multibyte
        // one.
        if (!continuation && ++characters > 31) break;
        out += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    // Excel refuses an apostrophe at either end of a sheet name, though it allows one in the
    // middle. This comes after the cut, since the cut decides which character is last.
    if (!out.empty() && out.front() == '\'') out.front() = '_';
    if (!out.empty() && out.back() == '\'') out.back() = '_';
    return rt::trim(out).empty() ? "Hoja1" : out;
}

// The number format of a number picture: thousands separated, the picture's decimals.
std::string number_format(std::string_view picture) {
    // "@n15.2": two decimals.
    const std::size_t dot = picture.find('.');
    // "@n15.2" gives 2 and so "#,##0.00". Without a point the loop starts at the end of the text,
    // the count stays 0 and the format is "#,##0". Counts above 10 are held to 10.
    std::size_t decimals = 0;
    for (std::size_t i = dot == std::string_view::npos ? picture.size() : dot + 1;
         i < picture.size() && std::isdigit(static_cast<unsigned char>(picture[i])); ++i)
        decimals = decimals * 10 + static_cast<std::size_t>(picture[i] - '0');
    decimals = std::min<std::size_t>(decimals, 10);
    return decimals ? "#,##0." + std::string(decimals, '0') : "#,##0";
}

// The date format of a date picture, in its order and with its separator.
std::string date_format(std::string_view picture) {
    // Skips the "@" and the letter. "@d6-" then yields the number 6 and the separator "-", which
    // turns "dd/mm/yyyy" into "dd-mm-yyyy".
    std::size_t at = 2;
    std::string number;
    while (at < picture.size() && std::isdigit(static_cast<unsigned char>(picture[at])))
        number += picture[at++];
    static const std::map<std::string, std::string> orders{
        {"1", "mm/dd/yy"}, {"2", "mm/dd/yyyy"},  {"3", "mmm dd, yyyy"}, {"4", "mmmm dd, yyyy"},
        {"5", "dd/mm/yy"}, {"6", "dd/mm/yyyy"},  {"7", "dd mmm yy"},    {"8", "dd mmm yyyy"},
        {"9", "yy/mm/dd"}, {"10", "yyyy/mm/dd"}, {"11", "yymmdd"},      {"12", "yyyymmdd"}};
    const auto found = orders.find(number);
    // A picture with an unknown or absent number falls back to day, month and four-digit year.
    std::string order = found == orders.end() ? "dd/mm/yyyy" : found->second;
    const char separator = at < picture.size() ? picture[at] : '/';
    // An underscore in the picture stands for a space. Orders without a slash, such as "yyyymmdd",
    // pass through the replacement unchanged.
    if (separator == '.' || separator == '-' || separator == '_')
        order = rt::replace_all(order, "/", std::string(1, separator == '_' ? ' ' : separator));
    return order;
}

// The value of a row as a number (plain digits, a sign, a point; thousands commas allowed).
std::optional<double> as_number(std::string_view text) {
    // "1,234.50" becomes "1234.50" and then 1234.5. Every comma is dropped, wherever it stands.
    std::string plain = rt::replace_all(rt::trim(text), ",", "");
    if (plain.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(plain.c_str(), &end);
    // The whole text must have been consumed, so "12 kg" is no number, and a value that overflows
    // to infinity is refused as well. The caller then writes such a value as text.
    if (end != plain.c_str() + plain.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A workbook of one sheet named after the title: the headings, then a row per row; numbers
// as numbers, dates as dates, every other value as clipped text; written beside the target
// and moved over the name, as every export.
bool write_workbook(const std::string& path, std::string_view title,
                    const std::vector<ExportColumnUse>& cols, const ExportRows& rows,
                    std::size_t& count, std::string& why) {
    rt::ReplacementFile out;
    if (!out.open(path)) {
        why = out.error();
        return false;
    }
    // The workbook's library writes by name: onto the temporary made for it.
    // Each row goes to the library's temporary file as the next one starts: the sheet is never
    // held whole.
    lxw_workbook_options options{};
    // In this mode a row can no longer be written once a later one has begun, so cells must go out
    // in rising row order: headings in row 0, then r counting upwards.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(out.temporary().c_str(), &options);
    if (!book) {
        why = "no se pudo crear el libro de cálculo " + path;
        return false;
    }
    const std::string name = sheet_name(title);
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    std::vector<lxw_format*> formats;
    for (std::size_t k = 0; k < cols.size(); ++k) {
        const std::string& p = cols[k].picture;
        const char kind =
            p.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(p[1]))) : 'S';
        // Stays null for columns that are neither number nor date, which keeps formats parallel to
        // cols and lets the row loop test formats[k] to choose the cell type.
        lxw_format* f = nullptr;
        if (p.rfind('@', 0) == 0 && (kind == 'N' || kind == 'D')) {
            f = workbook_add_format(book);
            format_set_num_format(f, (kind == 'N' ? number_format(p) : date_format(p)).c_str());
        }
        formats.push_back(f);
        const auto column = static_cast<lxw_col_t>(k);
        worksheet_write_string(sheet, 0, column, cols[k].heading.c_str(), heading);
        // A width not given becomes 12, and wider columns are held to 100.
        const double width = cols[k].width > 0 ? std::min(cols[k].width, 100) : 12;
        worksheet_set_column(sheet, column, column, width, nullptr);
    }
    lxw_row_t r = 1;
    rows([&](const ExportRow& row) {
        ++count;
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const std::size_t i = cols[k].index;
            const std::string v = rt::clip(i < row.C.size() ? row.C[i] : std::string());
            const auto column = static_cast<lxw_col_t>(k);
            const std::string& p = cols[k].picture;
            const char kind =
                p.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])))
                             : 'S';
            // An empty value leaves the cell unwritten. It also ensures that the all-digits test
            // below sees at least one character, as all_of is true for an empty range.
            if (v.empty()) continue;
            if (formats[k] && kind == 'N') {
                // A value in a number column that does not parse falls through to the text write
                // at the end of the loop, so it still appears in the sheet.
                if (const auto n = as_number(v)) {
                    worksheet_write_number(sheet, r, column, *n, formats[k]);
                    continue;
                }
            } else if (formats[k] && kind == 'D') {
                // A day number, or the date as the picture shows it.
                const bool digits = std::all_of(v.begin(), v.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c));
                });
                // Up to six digits are taken as a day number; longer digit runs go to the
                // picture's parser. "44000" is a day count, while "20240131" has eight digits and
                // is parsed as a date.
                const rt::Date d =
                    digits && v.size() <= 6
                        ? rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_long(v)))
                        : rt::parse_date(v, p);
                // As with numbers, a date that cannot be read is kept as text.
                if (d) {
                    lxw_datetime when{static_cast<int>(rt::year_of(d)),
                                      static_cast<std::uint8_t>(rt::month_of(d)),
                                      static_cast<std::uint8_t>(rt::day_of(d)),
                                      0,
                                      0,
                                      0};
                    worksheet_write_datetime(sheet, r, column, &when, formats[k]);
                    continue;
                }
            }
            worksheet_write_string(sheet, r, column, v.c_str(), nullptr);
        }
        // Advances even when all the row's cells were empty, so sheet rows keep step with the
        // source rows.
        ++r;
    });
    // Cleared first because workbook_close reports a library code, and errno is used below only to
    // add the system's reason; an older value would give a false one.
    errno = 0;
    // The library assembles the file on closing and releases the workbook with it, so this must
    // come before commit() and book must not be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR) {
        why = "no se pudo escribir el libro de cálculo " + path +
              (errno != 0 ? ": " + rt::system_error_text(errno) : std::string());
        return false;
    }
    if (!out.commit()) {
        why = out.error();
        return false;
    }
    return true;
}

}  // namespace

void WINEXPEXCEL(rt::Queue<ExportColumn>& columns, rt::Queue<ExportRow>& rows,
                 rt::Queue<ExportParameter>& parameters, std::int16_t with_totals,
                 std::string_view title, std::uint8_t flag, std::uint8_t from_report,
                 std::string_view file, std::string_view caption) {
    // Adapts a filled queue to the row callback form, so both ways in share one implementation.
    // Capturing the queue by reference is enough, as the rows are walked before the call returns.
    WINEXPEXCEL(
        columns,
        [&rows](const std::function<void(const ExportRow&)>& each) {
            for (const ExportRow& r : rows.entries()) each(r);
        },
        parameters, with_totals, title, flag, from_report, file, caption);
}

namespace {

// Pairs the format code used in the program with the word shown to the person; formats not listed
// are shown by their code.
struct FormatWord {
    const char* kept;
    const char* word;
};
constexpr FormatWord kFormatWords[] = {{"EXCEL", "Hoja de cálculo"}, {"WORD", "Documento"}};

// In capitals, its "á" as "A" (the only accent the formats' words carry).
std::string plain_upper(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the accented letter takes two bytes, so both are compared and the extra
        // increment skips the second. "Hoja de cálculo" becomes "HOJA DE CALCULO".
        if (text.compare(i, 2, "á") == 0 || text.compare(i, 2, "Á") == 0) {
            out += 'A';
            ++i;
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        }
    }
    return out;
}

}  // namespace

// Accepts the shown word or the code, in any case and with or without the accent: "hoja de
// calculo" gives EXCEL and "html" gives HTML. An unknown word comes back in capitals, for the
// caller to reject.
std::string export_format(std::string_view word) {
    const std::string given = plain_upper(rt::trim(std::string(word)));
    for (const FormatWord& f : kFormatWords)
        if (given == plain_upper(f.word)) return f.kept;
    return given;
}

// The inverse lookup, which compares the code exactly; a code without a word of its own is
// returned unchanged.
std::string export_format_word(std::string_view format) {
    for (const FormatWord& f : kFormatWords)
        if (format == f.kept) return f.word;
    return std::string(format);
}

void WINEXPEXCEL(rt::Queue<ExportColumn>& columns, const ExportRows& rows,
                 rt::Queue<ExportParameter>& parameters, std::int16_t with_totals,
                 std::string_view title, std::uint8_t, std::uint8_t from_report,
                 std::string_view file, std::string_view caption) {
    // Parameters are found by position, counted from 0. Two are read here: 0, the comma-separated
    // column IDs, and 7, the formats offered, separated by bars. A missing one reads as empty.
    const auto& params = parameters.entries();
    const auto param = [&params](std::size_t i) {
        return i < params.size() ? rt::clip(params[i].FIELDPAR.str()) : std::string();
    };
    // The trailing bar in a list such as "HTML|EXCEL|" adds no format, because split drops a blank
    // last part.
    std::vector<std::string> offered = split(rt::upper(param(7)), '|');
    if (offered.empty()) offered = {"HTML", "EXCEL", "WORD", "ASCII", "XML"};

    // The person's choice: a format, and after a ";" another file (without extension).
    const auto answer =
        rt::driver().dialog_answer("WINEXPEXCEL", caption.empty() ? title : caption);
    if (!answer || rt::trim(*answer).empty()) {
        record_request("WINEXPEXCEL cancelado " + std::string(title));
        return;
    }
    // An answer of "excel;ventas" chooses EXCEL and the file "ventas". Without a semicolon the
    // whole answer is the format and the caller's file is used.
    const std::size_t semi = answer->find(';');
    const std::string format = export_format(answer->substr(0, semi));
    std::string path =
        rt::trim(semi == std::string::npos ? std::string(file) : answer->substr(semi + 1));
    if (std::find(offered.begin(), offered.end(), format) == offered.end()) {
        rt::notice("El formato " + export_format_word(format) + " no se ofrece en esta exportación",
                   "Exportacion", rt::Icon::Exclamation);
        return;
    }
    // Reached when neither the answer nor the caller names a file. Slashes in the title are
    // replaced, as they would otherwise be read as folders.
    if (path.empty()) path = rt::replace_all(rt::clip(title), "/", "_");

    // The columns listed in the first parameter, as the column queue describes them.
    std::vector<ExportColumnUse> use;
    // The order of the list, not that of the queue, sets the order of the output. An ID with no
    // matching column is passed over, and one listed twice is exported twice.
    for (const std::string& n : split(param(0), ',')) {
        const long id = static_cast<long>(rt::to_long(n));
        for (const auto& c : columns.entries()) {
            if (c.ID == id && id >= 1 && id <= 140) {
                use.push_back(
                    {c.NOMBRE.clip(), c.PICT.clip(), static_cast<std::size_t>(id - 1), c.LONGITUD});
                break;
            }
        }
    }
    // With no usable list, every queue column whose ID lies in 1 to 140 is exported, in queue
    // order.
    if (use.empty()) {
        for (const auto& c : columns.entries()) {
            if (c.ID >= 1 && c.ID <= 140) {
                use.push_back({c.NOMBRE.clip(), c.PICT.clip(), static_cast<std::size_t>(c.ID - 1),
                               c.LONGITUD});
            }
        }
    }
    const auto summary = [&](std::size_t count) {
        return std::to_string(count) + " filas" + (with_totals ? " con totales" : "") +
               (from_report ? " de un informe" : "");
    };
    std::size_t count = 0;
    if (format == "PRT") {
        // This format writes no file; the rows are walked just to count them for the recorded
        // request.
        rows([&count](const ExportRow&) { ++count; });
        record_request("WINEXPEXCEL PRT " + summary(count));
        return;
    }
    // at() throws for a key not in this map, so a format added to the offered list needs an
    // extension here too, unless it returns earlier as PRT does.
    static const std::map<std::string, std::string> extension{{"ASCII", ".txt"},
                                                              {"EXCEL", ".xlsx"},
                                                              {"HTML", ".html"},
                                                              {"WORD", ".html"},
                                                              {"XML", ".xml"}};
    // From here on path is the resolved name with its extension, used for writing, handing over
    // and recording alike.
    path = rt::person_file(path + extension.at(format));
    std::string why;
    const bool written = format == "EXCEL"
                             ? write_workbook(path, title, use, rows, count, why)
                             : write_text_export(path, format, title, use, rows, count, why);
    // The writer has filled why with its reason. No request is recorded for a failed export.
    if (!written) {
        rt::notice(why, "Exportacion", rt::Icon::Hand);
        return;
    }
    // The written file goes to whoever drives the window (in the desk: the session).
    if (!rt::hand_file(path, "Exportacion")) return;
    // Has to follow the writing, since count is raised row by row as the writer pulls the rows.
    record_request("WINEXPEXCEL " + format + " " + path + " " + summary(count));
}

}  // namespace WEPLO

namespace weplo {

void export_rows(std::string_view procedure_key, std::string_view title,
                 const std::vector<ExportHeading>& headings, const ListRows& rows,
                 std::int16_t with_totals, bool from_report) {
    // The same limit WINEXPEXCEL applies to column IDs; headings beyond the 140th are left out.
    const std::size_t n = std::min<std::size_t>(headings.size(), 140);
    rt::Queue<WEPLO::ExportParameter> params;
    std::string listed;
    // For three headings this gives "1,2,3,", whose last comma split ignores.
    for (std::size_t i = 1; i <= n; ++i) listed += std::to_string(i) + ",";
    // Positions matter here: the column list must stay first and the formats eighth, where
    // WINEXPEXCEL looks for them. A report is not offered PRT.
    const std::vector<std::string> rows_of_params =
        from_report
            ? std::vector<std::string>{listed,  ";", "Spanish", "",
                                       "1",     "",  "3",       "HTML|EXCEL|WORD|ASCII|XML|",
                                       "REPORT"}
            : std::vector<std::string>{listed, ";", "Spanish", "",
                                       "1",    "",  "1",       "HTML|EXCEL|WORD|ASCII|XML|PRT|"};
    for (const auto& p : rows_of_params) {
        params.buffer.FIELDPAR = p;
        params.add();
    }
    rt::Queue<WEPLO::ExportColumn> columns;
    for (std::size_t i = 0; i < n; ++i) {
        // The buffer keeps its values after add(), so it is reset before each column is filled in.
        columns.buffer = {};
        columns.buffer.ID = static_cast<std::int16_t>(i + 1);
        columns.buffer.NOMBRE = headings[i].heading;
        // Outside reports the column gets half the heading's width: 80 becomes 40. A width of 0 or
        // 1 ends as 0, which the workbook writer treats as not given.
        columns.buffer.LONGITUD =
            static_cast<std::int16_t>(from_report ? 100 : headings[i].width / 2);
        columns.buffer.PICT = headings[i].picture;
        columns.add();
    }
    // Each row as the row queue's entry would hold it, one at a time.
    const WEPLO::ExportRows each_row =
        [&rows, n](const std::function<void(const WEPLO::ExportRow&)>& each) {
            // One row object serves all the rows, so a receiver that wants to keep a row must copy
            // it.
            WEPLO::ExportRow row;
            rows([&](const std::vector<std::string>& cells) {
                // Clears the cells of the row before and sets the length to n: short rows are
                // filled up with empty cells, and cells past the nth are ignored.
                row.C.assign(n, std::string());
                for (std::size_t j = 0; j < n && j < cells.size(); ++j) {
                    row.C[j] = rt::fit_at_most(cells[j], 255);
                }
                each(row);
            });
        };
    // The export window may change the current folder: the one before comes back.
    std::error_code ec;
    // If the folder cannot be read, ec is set and the restore at the end is skipped, as there is
    // then no known folder to return to.
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    // Colons in the key become underscores to form the default file name, which applies when the
    // person names no other.
    const std::string stem = rt::replace_all(procedure_key, ":", "_");
    WEPLO::WINEXPEXCEL(columns, each_row, params, with_totals, title, 0, from_report ? 1 : 0,
                       (folder / stem).string());
    if (!ec) std::filesystem::current_path(folder, ec);
}

void export_list(std::string_view procedure_key, std::string_view title,
                 const std::vector<ExportHeading>& headings,
                 const std::vector<std::vector<std::string>>& rows, std::int16_t with_totals,
                 bool from_report) {
    export_rows(
        procedure_key, title, headings,
        [&rows](const std::function<void(const std::vector<std::string>&)>& each) {
            // Passes each row by reference, so a list already in memory is not copied a second
            // time for the export.
            for (const auto& row : rows) each(row);
        },
        with_totals, from_report);
}

void export_browse(rt::BrowseWindow& browse, std::string_view title,
                   const std::vector<ExportHeading>& headings, std::int16_t with_totals) {
    browse.Update();
    std::vector<ExportHeading> cols = headings;
    if (cols.empty()) {
        // When no headings are passed, the browse's own columns supply them, with a text picture
        // and a width of 0, meaning not given.
        for (const auto& f : browse.columns) cols.push_back({f, "@s20", 0});
    }
    export_list(browse.key(), title, cols, browse.whole_view_cells(), with_totals);
}

}  // namespace weplo

std::vector<std::string> weplo_requests() {
    std::lock_guard lock(g_requests_mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    return g_requests;
}

void clear_weplo_requests() {
    std::lock_guard lock(g_requests_mutex);
    g_requests.clear();
}

void load_user_group(std::string_view user) {
    // Emptied before the lookup, so a user without a row, or a failed read, ends with no group and
    // not with that of the previous user. Frame::open later passes this group to LEERSCC.
    WEP.GRUPO = "";
    rt::OpenedHere gus(GUS);
    GUS.clear();
    GUS.USUARIO = rt::clip(user);
    if (GUS.get(GUS.GUSLLAVE)) WEP.GRUPO = GUS.GRUPO.clip();
}

void set_signed_in_user(std::string_view user) {
    WEP.USUARIO = rt::clip(user);
    GLO.USUARIO = rt::clip(user);
    // The company is copied from GLO.CIAUSR, which must therefore already hold the user's company
    // when this is called.
    GLO.EMPRESA = GLO.CIAUSR.clip();
    load_user_group(user);
}

// Creates or replaces the user's own row. Because verify_right lets that row decide alone, a row
// written here also overrides what the user's roles would give, even when its flags are narrower.
bool grant_right(std::string_view user, std::string_view application, std::string_view key,
                 bool add, bool change, bool remove, bool view_only) {
    rt::OpenedHere dpu(DPU);
    DPU.clear();
    DPU.USUARIO = rt::clip(user);
    DPU.APLICACION = rt::clip(application);
    DPU.PROCESO = rt::upper(rt::clip(key));
    const bool found = DPU.get(DPU.DPULLAVE);
    // Adding is allowed only when the row is known to be missing; after any other error nothing is
    // written.
    if (!found && rt::error_code() != rt::kRecordNotFound) return false;
    DPU.A_ADI = add;
    DPU.A_MOD = change;
    DPU.A_BOR = remove;
    DPU.A_VERONLY = view_only;
    return found ? DPU.put() : DPU.add();
}

bool revoke_right(std::string_view user, std::string_view application, std::string_view key) {
    rt::OpenedHere dpu(DPU);
    DPU.clear();
    DPU.USUARIO = rt::clip(user);
    DPU.APLICACION = rt::clip(application);
    DPU.PROCESO = rt::upper(rt::clip(key));
    // A row that is already missing counts as success, so revoking twice is harmless. The user may
    // still hold the right through a role afterwards.
    if (!DPU.get(DPU.DPULLAVE)) return rt::error_code() == rt::kRecordNotFound;
    return DPU.remove();
}

namespace weplo {

bool Frame::open(rt::Window& w, std::string_view module_name, std::string_view procedure_key,
                 const std::vector<std::string>& secured_controls, bool change_request) {
    // Stored before the check because the key handlers set up below read module and key from the
    // frame when pressed, long after these parameters are gone.
    module = std::string(module_name);
    key = std::string(procedure_key);
    change = change_request;
    WEP.PROCESO = key;
    // Also loads the WEP flags for this procedure. On refusal the frame stops here: no control is
    // secured, no key handler is set, and the caller must not go on with the window.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), rt::upper(key))) {
        rt::append_trace_line(" El usuario " + WEP.USUARIO.clip() + " no tiene derecho a " + key +
                              " en " + WEP.APLICACION.clip() +
                              data::roles_note(WEP.APLICACION.clip(), {key}));
        return false;
    }
    // Taken straight after the check, while the flags are still those of this procedure: add and
    // change alone give 2.
    rights_sum = WEP.A_ADI + WEP.A_MOD + WEP.A_BOR + WEP.A_VERONLY;

    // Security of controls: asked control by control only when the procedure has some; a
    // read that fails hides every secured control.
    const auto hide = [&w](const std::string& name) {
        // A name with no control in this window is ignored. The action is switched off along with
        // the visibility, so the hidden control is not left active.
        if (rt::Control* c = w.control(name)) {
            c->hidden = true;
            c->action = false;
        }
    };
    const std::string secured = LEERSPR(WEP.APLICACION.str(), key);
    if (secured.empty()) {
        trace_failed_read("Seguridad de " + key);
        rt::count_failure();
        for (const auto& name : secured_controls) hide(name);
    } else if (secured == "1") {
        for (const auto& name : secured_controls) {
            // The user's group was loaded at sign-in, so a change of group takes effect here only
            // once it is loaded again.
            const std::string v = LEERSCC(WEP.APLICACION.str(), key, name, WEP.GRUPO.str());
            if (v.empty()) {
                trace_failed_read("Seguridad de " + name + " en " + key);
                rt::count_failure();
                // Goes back over the whole list, including controls already passed as allowed,
                // since the security of the window could not be read in full.
                for (const auto& n : secured_controls) hide(n);
                break;
            }
            rt::Control* c = w.control(name);
            if (!c) continue;
            // The first character gives the rule and the second its form: "1D" disables the
            // control, "1" with anything else hides it, and "2" with a nonblank second character
            // disables it only in a change request. Two blanks leave it alone.
            if (v[0] == '1') {
                if (v[1] == 'D') {
                    c->disabled = true;
                } else {
                    hide(name);
                }
            } else if (v[0] == '2' && v[1] != ' ' && change) {
                c->disabled = true;
            }
        }
    }

    // The handler captures this frame, so the frame must live as long as the window can still call
    // it.
    w.keys[rt::kAltF11] = [this] { O_TRAERTF(rt::replace_all(key, ":", "_")); };
    // The control names are captured by value, because the parameter is a reference that may be
    // gone by the time the key is pressed.
    w.keys[rt::kAltF12] = [this, secured_controls] {
        const std::string title = rt::upper(module) + " VERSION " + WEP.CNFOPCION.str();
        if (!rt::go_on("Define Seguridad en " + module + "| para el Procedimiento :| ? " + key,
                       title, rt::Icon::Question, rt::Buttons::YesNo, false)) {
            return;
        }
        // Set again because another procedure opened since may have put its own key in this shared
        // field.
        WEP.PROCESO = key;
        // Asking for the editor's right must not change the window's own flags.
        const std::uint8_t a = WEP.A_ADI, m = WEP.A_MOD, b = WEP.A_BOR, v = WEP.A_VERONLY;
        const bool may = O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), "WEP045");
        // Restored before the answer is examined, so the window gets its flags back whether or not
        // the editor's right is held.
        set_flags(a, m, b, v);
        if (may) WEP045(WEP.APLICACION.str(), key, secured_controls);
    };
    return true;
}

}  // namespace weplo
