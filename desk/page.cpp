/*
 * Builds the HTML pages and the JSON state of a payroll desktop served to a browser. A window's
 * controls are turned into HTML first, which also records in a list what its input fields show.
 * That HTML then travels inside a view, where messages, a pending question, results and downloads
 * are put around it. The same body serves both the full page and the state that the browser script
 * polls for, so a change to it reaches both. Page functions open with the shared head, which shows
 * the company name kept under a mutex, and close with the shared tail. The style sheet and the
 * script are held here as strings and looked up by name.
 */
#include "desk/page.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "desk/words.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace desk {

// Replaces the five characters that HTML gives a meaning, both quotes included, so the result fits
// in element text and in quoted attributes. Other bytes pass unchanged, which keeps UTF-8
// characters whole even when the text is passed one byte at a time. Apply it once per text: a
// second pass turns "&amp;" into "&amp;amp;".
std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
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
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Turns a caption with accelerator marks into HTML: "&Abrir" gives "<u>A</u>brir" and sets the key
// to "a". The result is already escaped and must not be escaped again. The key is written only
// when a usable letter is found, so the caller should pass in an empty string; a null pointer
// means the key is not wanted.
std::string accelerated(const std::string& text, std::string* key) {
    std::string out;
    bool marked = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += escape(std::string(1, text[i]));
            continue;
        }
        // A doubled mark stands for a literal ampersand: "A && B" gives "A &amp; B". The extra
        // step skips the second mark, which would otherwise be taken as an accelerator.
        if (i + 1 < text.size() && text[i + 1] == '&') {
            out += "&amp;";
            ++i;
            continue;
        }
        // The first mark wins. A later single mark, or one at the very end, is dropped, and the
        // letter after a later mark is drawn plain on the next turn.
        if (i + 1 >= text.size() || marked) continue;
        // The letter after the mark, whole when it is a character of several bytes.
        std::size_t n = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 picks out. For "&Ñ"
        // the loop ends with n at 2, so the underline holds both bytes and not half a character.
        while (i + 1 + n < text.size() &&
               (static_cast<unsigned char>(text[i + 1 + n]) & 0xC0) == 0x80)
            ++n;
        const std::string letter = text.substr(i + 1, n);
        out += "<u>" + escape(letter) + "</u>";
        // A letter of several bytes is underlined but gives no key. The casts to unsigned char are
        // required, since the character functions are undefined for negative values.
        if (key && n == 1 && std::isalnum(static_cast<unsigned char>(letter[0])))
            *key = std::string(
                1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0]))));
        marked = true;
        // Moves to the last byte of the letter; the loop's own increment then steps past it.
        i += n;
    }
    return out;
}

namespace {

// Guards g_company, which can be set while pages are being built on other threads. Go through
// company() and set_company_name() rather than touching the string directly.
std::mutex g_company_mutex;
std::string g_company;

// Returns a copy, made before the lock is released, so the caller can build its page without
// holding the mutex.
std::string company() {
    std::lock_guard lock(g_company_mutex);
    return g_company;
}

// Opens the document and leaves the body element open: whatever is appended must end with kTail.
// The title is escaped here, so callers pass it plain. Until a company name is set, the heading
// falls back to "Nómina".
std::string head(const std::string& title) {
    const std::string name = company();
    return "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>" +
           escape(title) +
           " - nomina</title><link rel=\"stylesheet\" href=\"/estatico/escritorio.css\">"
           "<script src=\"/estatico/escritorio.js\" defer></script></head><body>"
           "<div class=\"compania\" id=\"compania\">" +
           escape(name.empty() ? std::string("Nómina") : name) + "</div>";
}

const char* kTail = "</body></html>\n";

// The leading space lets the result follow a tag name or another attribute directly. The id is the
// control's name, so names should differ within a window for the ids to stay unique.
std::string attrs(const rt::Control& c) {
    std::string a = " id=\"" + escape(c.name) + "\"";
    if (c.disabled) a += " disabled";
    return a;
}

// The prefix keeps a control's field apart from the page's own fields such as "token", "tecla" or
// "fila", even when a control bears one of those names.
std::string field_name(const rt::Control& c) {
    return "c:" + c.name;
}

// Tests for a picture that begins with "@n" or "@d" in either case. The length is checked first,
// so an empty picture is simply neither.
bool dated_or_numbered(std::string_view picture) {
    return picture.size() >= 2 && picture[0] == '@' &&
           (picture[1] == 'n' || picture[1] == 'N' || picture[1] == 'd' || picture[1] == 'D');
}

// What a field shows the office: a number or a date in its picture as the office reads it,
// a text without the blanks that pad it.
std::string shown_text(const rt::Control& c) {
    if (dated_or_numbered(c.picture))
        return rt::office_text(rt::value_of_screen(c.screen, c.picture), c.picture);
    // Only blanks at the end are removed; leading ones stay, and a text of blanks alone becomes
    // empty.
    std::string t = c.screen;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The list of the parameters a process reads (each variable, its relation, argument,
// value and default): the same columns in every window that shows them.
bool process_parameters(const rt::Control& c) {
    // The list is recognised by its headings alone, which must match in number, order and
    // spelling. Changing one of these strings, or a heading in such a list, makes it an ordinary
    // list that every user sees.
    static const std::vector<std::string> columns = {"Cambio",    "Variable",    "Relacion",
                                                     "Argumento", "Descripcion", "Tipo",
                                                     "Dato",      "Default",     "Proceso"};
    return c.kind == rt::ControlKind::List && c.list.columns == columns;
}

// Positions in `technical` count from 0, like the indexes into the columns and cells, unlike the
// column numbers sent by the heading buttons, which count from 1.
bool technical_column(const rt::Control& c, std::size_t i) {
    return std::find(c.list.technical.begin(), c.list.technical.end(), i) != c.list.technical.end();
}

// The technical columns of a list (a field's name each row keeps): for the administrator,
// folded under the list, each row by its first cell.
void technical_html(std::string& h, const rt::Control& c, const std::vector<std::size_t>& rows) {
    // Expects the same row numbers the main table was drawn from, so both tables show the same
    // rows in the same order. Cells appear as the row gives them, without the office formatting. A
    // technical position beyond the columns or the cells is passed over, and a row with no cells
    // gets an empty first one.
    h += "<details class=\"parametros\"><summary>Columnas técnicas de la lista</summary>"
         "<div class=\"marco-lista\"><table class=\"lista\"><thead><tr><th>" +
         escape(c.list.columns.empty() ? std::string() : c.list.columns[0]) + "</th>";
    for (std::size_t i : c.list.technical)
        if (i < c.list.columns.size()) h += "<th>" + escape(c.list.columns[i]) + "</th>";
    h += "</tr></thead><tbody>";
    for (std::size_t r : rows) {
        const std::vector<std::string> cells =
            c.list.row ? c.list.row(r) : std::vector<std::string>{};
        h += "<tr><td>" + escape(cells.empty() ? std::string() : cells[0]) + "</td>";
        for (std::size_t i : c.list.technical)
            if (i < cells.size()) h += "<td>" + escape(cells[i]) + "</td>";
        h += "</tr>";
    }
    h += "</tbody></table></div></details>";
}

// `as_typed`: the cells are settings as they were typed (a process's parameters), shown as
// they are; any other list's cells without a picture are read as the office reads them. Its
// technical columns are the administrator's, folded under it.
void list_html(std::string& h, const rt::Control& c, bool as_typed = false,
               bool administrator = false) {
    // A tree's row is chosen by a double click (the tree accepted), a list's is opened. The
    // table scrolls inside its frame, so that the page keeps its width.
    const bool tree = c.kind == rt::ControlKind::Tree;
    h += "<div class=\"marco-lista\"><table class=\"lista\" id=\"" + escape(c.name) + "\"" +
         (tree ? " data-elegir=\"1\"" : "") + "><thead><tr>";
    for (std::size_t i = 0; i < c.list.columns.size(); ++i) {
        if (technical_column(c, i)) continue;
        // Each heading is a submit button whose value is the list's name and the column number
        // from 1: the first column of "LISTA" sends "LISTA|1". The number is the position among
        // all columns, so leaving out a technical one does not renumber those after it.
        h += "<th><button type=\"submit\" name=\"columna\" value=\"" + escape(c.name) + "|" +
             std::to_string(i + 1) + "\">" + escape(c.list.columns[i]) + "</button></th>";
    }
    h += "</tr></thead><tbody>";
    // Row numbers start at 1. A tree gives its visible rows, which may skip numbers, while a list
    // takes 1 to its count. Without a count function a list is drawn with its headings and no
    // rows.
    std::vector<std::size_t> rows;
    if (c.kind == rt::ControlKind::Tree) {
        rows = rt::visible_rows(c);
    } else if (c.list.count) {
        const std::size_t n = c.list.count();
        rows.reserve(n);
        for (std::size_t i = 1; i <= n; ++i) rows.push_back(i);
    }
    for (std::size_t r : rows) {
        // Sent by both the row button and the folder sign; the field name, "fila" or "nodo", tells
        // the two acts apart. It is escaped already and goes into the attributes as it stands.
        const std::string value = escape(c.name) + "|" + std::to_string(r);
        h += r == c.selected ? "<tr class=\"elegida\" aria-selected=\"true\">" : "<tr>";
        std::vector<std::string> cells = c.list.row ? c.list.row(r) : std::vector<std::string>{};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // A column's picture takes precedence, even for cells shown as typed; as_typed only
            // turns off the reading of cells that have no picture.
            if (i < c.list.pictures.size() && !c.list.pictures[i].empty())
                cells[i] = rt::office_text(cells[i], c.list.pictures[i]);
            else if (!as_typed)
                cells[i] = rt::office_cell(cells[i]);
        }
        // A tree's row stands in from the left by its level.
        const int level = tree && c.list.level ? std::abs(c.list.level(r)) : 0;
        // Each level below the first adds 16 pixels: level 3 gives 32. Levels 0 and 1 stand at the
        // margin and get no attribute.
        const std::string indent =
            level > 1 ? " style=\"padding-left:" + std::to_string((level - 1) * 16) +
                            "px\" data-nivel=\"" + std::to_string(level) + "\""
                      : std::string();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0 && technical_column(c, i)) continue;
            const bool number = i < c.list.pictures.size() && !c.list.pictures[i].empty() &&
                                (c.list.pictures[i][1] == 'n' || c.list.pictures[i][1] == 'N');
            if (i == 0) {
                // A tree's folder has its sign, which opens or closes its branch.
                std::string sign;
                const std::size_t n = tree && c.list.count ? c.list.count() : 0;
                // A row is a folder when the row right after it in the list is deeper. The next
                // row is looked up by number in the whole tree, not among the visible rows, so a
                // closed folder whose children are not drawn keeps its sign. The test r < n comes
                // first so that no level is asked for beyond the last row.
                if (tree && c.list.level && r < n &&
                    std::abs(c.list.level(r + 1)) > std::abs(c.list.level(r))) {
                    const bool open = c.list.level(r) > 0;
                    sign = "<button type=\"submit\" class=\"nodo\" name=\"nodo\" value=\"" + value +
                           "\" aria-expanded=\"" + (open ? "true" : "false") + "\">" +
                           (open ? "▾" : "▸") + "</button> ";
                }
                h += "<td" + indent + ">" + sign +
                     "<button type=\"submit\" class=\"fila\" name=\"fila\" value=\"" + value +
                     "\">" + escape(cells[i]) + "</button></td>";
            } else {
                h += std::string(number ? "<td class=\"cifra\">" : "<td>") + escape(cells[i]) +
                     "</td>";
            }
        }
        h += "</tr>";
    }
    h += "</tbody></table></div>";
    if (administrator && !c.list.technical.empty()) technical_html(h, c, rows);
}

// What only the administrator reads: a control that names or holds a process parameter, the
// list of a process's parameters, and a tab whose every control is one of those.
bool machinery(const rt::Control& c) {
    return c.parameter || process_parameters(c);
}
// Finds the tabs by name, matching each control's parent to the tab. Hidden controls do not count
// either way: one visible ordinary control is enough to keep the tab, and a tab with no visible
// controls is not returned, so its heading stays.
std::vector<std::string> machinery_tabs(const rt::Window& w) {
    std::vector<std::string> tabs;
    for (const rt::Control& tab : w.controls()) {
        if (tab.kind != rt::ControlKind::Tab) continue;
        bool any = false, all = true;
        for (const rt::Control& c : w.controls()) {
            if (c.parent != tab.name || c.hidden) continue;
            any = true;
            all &= machinery(c);
        }
        if (any && all) tabs.push_back(tab.name);
    }
    return tabs;
}

}  // namespace

namespace {

// What the office calls a field: its own text, or the prompt before it, without the colon
// and the accelerator's mark; its name when it has neither.
std::string field_label(const rt::Control& c, const std::string& prompt) {
    // The control's own text goes before the prompt, unless it is blank. "&Nombre :" becomes
    // "Nombre", and a text made only of colons and blanks ends up empty and gives way to the
    // control's name. The result is plain text and still has to be escaped before it goes into a
    // page.
    std::string t = rt::trim(!rt::trim(c.text).empty() ? c.text : prompt);
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    while (!t.empty() && (t.back() == ':' || t.back() == ' ')) t.pop_back();
    return t.empty() ? c.name : t;
}

}  // namespace

// Takes effect in pages built after the call; those already made keep the name they were given.
void set_company_name(std::string name) {
    std::lock_guard lock(g_company_mutex);
    g_company = std::move(name);
}

// Draws the controls in the window's order and appends to `screens` one record for each input
// control it draws, giving its name and the value shown. Existing records are not cleared, so the
// caller decides what the list starts with. Controls that are skipped, because they are hidden or
// kept for the administrator, leave no record.
std::string window_html(rt::Window& w, Screens& screens, bool administrator) {
    std::string h = "<h2 class=\"titulo\">" + escape(w.caption) + "</h2><div class=\"controles\">";
    // The controls that name a process parameter, folded together for the administrator.
    std::string parameters;
    // Worked out before the loop because a tab's heading is drawn when the tab is reached, when
    // its controls may still lie ahead.
    const std::vector<std::string> folded_tabs = machinery_tabs(w);
    std::string last_prompt;  // the text before the fields that follow it
    for (const rt::Control& c : w.controls()) {
        // Taken before the test for hidden controls, so a hidden prompt still names the fields
        // after it. It holds until the next prompt, so several fields in a row can share one.
        if (c.kind == rt::ControlKind::Prompt) last_prompt = c.text;
        if (c.hidden) continue;
        // Holds for the administrator too: that user's parameter controls are gathered under their
        // own fold, so a heading here would stand over nothing.
        const bool folded_tab =
            c.kind == rt::ControlKind::Tab &&
            std::find(folded_tabs.begin(), folded_tabs.end(), c.name) != folded_tabs.end();
        // A tab of the machinery alone: no heading over nothing before the clerk.
        if (folded_tab) continue;
        if (c.parameter && !administrator) continue;
        // Marks where this control's HTML begins, so that the end of the loop can cut it out again
        // if it is a parameter.
        const std::size_t drawn_from = h.size();
        if (process_parameters(c)) {
            // What a process reads from its parameters is the administrator's to look at.
            if (!administrator) continue;
            h += "<details class=\"parametros\"><summary>Parámetros del proceso (" +
                 std::to_string(c.list.count ? c.list.count() : 0) + ")</summary>";
            // The cells are shown as typed, and the administrator flag is left false, so no second
            // fold for technical columns opens inside this one. The `continue` that follows keeps
            // the list where it stands in the window, outside the gathered parameters.
            list_html(h, c, true);
            h += "</details>";
            continue;
        }
        switch (c.kind) {
            case rt::ControlKind::Prompt:
                h += "<span class=\"rotulo\"" + attrs(c) + ">" + accelerated(c.text) + "</span>";
                break;
            case rt::ControlKind::Entry:
            case rt::ControlKind::Spin: {
                const std::string shown = shown_text(c);
                // The record and the input's value come from the same string, so the two agree to
                // the letter. The label is stored with the value, as plain text, for the field to
                // be named by later.
                screens.push_back({c.name, shown, c.picture, field_label(c, last_prompt)});
                h += "<label>" + accelerated(c.text) + " <input type=\"text\" name=\"" +
                     escape(field_name(c)) + "\" value=\"" + escape(shown) +
                     "\" maxlength=\"1024\" data-picture=\"" + escape(c.picture) + "\"" + attrs(c) +
                     (c.read_only ? " readonly" : "") + "></label>";
                break;
            }
            case rt::ControlKind::Display:
            case rt::ControlKind::TextViewer:
                h += (c.kind == rt::ControlKind::TextViewer ? "<pre class=\"texto\"" : "<output") +
                     attrs(c) + ">" + escape(shown_text(c)) +
                     (c.kind == rt::ControlKind::TextViewer ? "</pre>" : "</output>");
                break;
            case rt::ControlKind::Check:
                screens.push_back({c.name, c.screen, {}});
                // A browser sends nothing for an unchecked box. The hidden field of the same name
                // makes it send "0"; a checked box sends "0" and then "1", in that order, so the
                // order of the two inputs matters.
                h += "<label><input type=\"hidden\" name=\"" + escape(field_name(c)) +
                     "\" value=\"0\"><input type=\"checkbox\" name=\"" + escape(field_name(c)) +
                     "\" value=\"1\"" + (c.screen == "1" ? " checked" : "") + attrs(c) + "> " +
                     accelerated(c.text) + "</label>";
                break;
            case rt::ControlKind::Option:
            case rt::ControlKind::DropList:
                screens.push_back({c.name, c.screen, {}});
                h += "<label>" + accelerated(c.text) + " <select name=\"" + escape(field_name(c)) +
                     "\"" + attrs(c) + ">";
                // The choice sent back is the text shown, not the value paired with it, and the
                // current one is found by comparing that text with the control's screen. If none
                // matches, no option is marked and the browser shows its own default.
                for (const auto& [shown, value] : c.choices) {
                    h += "<option value=\"" + escape(shown) + "\"" +
                         (shown == c.screen ? " selected" : "") + ">" + escape(shown) + "</option>";
                }
                h += "</select></label>";
                break;
            case rt::ControlKind::Button: {
                std::string key;
                // The key needs no escaping below, as it is empty or a single lower-case letter or
                // digit. A button without a caption shows its tip, and one without either shows
                // "…", so there is always something to press.
                const std::string caption = accelerated(c.text, &key);
                h += "<button type=\"submit\" name=\"pulsar\" value=\"" + escape(c.name) + "\"" +
                     attrs(c) + (key.empty() ? "" : " accesskey=\"" + key + "\"") +
                     (c.tip.empty() ? "" : " title=\"" + escape(c.tip) + "\"") + ">" +
                     (!caption.empty() ? caption
                      : !c.tip.empty() ? escape(c.tip)
                                       : std::string("…")) +
                     "</button>";
                break;
            }
            case rt::ControlKind::Sheet:
                break;
            case rt::ControlKind::Tab:
                h += "<h3 class=\"pestana\">" + accelerated(c.text) + "</h3>";
                break;
            case rt::ControlKind::Progress:
                // The bar is moved to start at 0, since the HTML element has no lower bound: a
                // range of 50 to 250 with the value at 100 gives max 200 and value 50, and the
                // text beside it says 25 %.
                h += "<progress" + attrs(c) + " max=\"" + std::to_string(c.high - c.low) +
                     "\" value=\"" + std::to_string(std::max(0L, c.shown_value - c.low)) +
                     "\"></progress>";
                // A negative value leaves the percentage out. A range with no width gives 0 and
                // avoids a division by zero.
                if (c.shown_value >= 0) {
                    h += "<span class=\"avance\">" +
                         std::to_string(c.high > c.low
                                            ? (c.shown_value - c.low) * 100 / (c.high - c.low)
                                            : 0) +
                         " %</span>";
                }
                break;
            case rt::ControlKind::List:
            case rt::ControlKind::Tree:
                list_html(h, c, false, administrator);
                break;
        }
        // Moves the HTML just drawn from the page to the parameters, which are set after the other
        // controls under one fold. Only the administrator gets this far with a parameter, and the
        // record added to `screens` stays.
        if (c.parameter) {
            parameters += h.substr(drawn_from);
            h.resize(drawn_from);
        }
    }
    if (!parameters.empty())
        h += "<details class=\"parametros\"><summary>Parámetros del proceso</summary>" +
             parameters + "</details>";
    h += "</div><footer class=\"estado\">";
    // Empty zones leave no gap in the footer.
    for (const std::string& zone : w.status) {
        if (!zone.empty()) h += "<span>" + escape(zone) + "</span>";
    }
    h += "</footer>";
    return h;
}

namespace {

// The user's other open windows, each a link to its page.
std::string others_html(const std::vector<std::pair<std::string, std::string>>& others) {
    if (others.empty()) return {};
    std::string h = "<nav class=\"otras\" id=\"otras\"><h3>Ventanas abiertas</h3><ul>";
    for (const auto& [id, title] : others) {
        h += "<li><a href=\"/ventana/" + escape(id) + "\">" + escape(title) + "</a></li>";
    }
    return h + "</ul></nav>";
}

// The question or dialog over the window: its text and a form with its buttons.
std::string asking_html(const WindowView& v, const Asking& a) {
    // The text marks its line breaks with "|". One more is added at the end so that the loop also
    // writes the last line: "Uno|Dos" gives "Uno<br>Dos<br>".
    std::string h = "<div class=\"pregunta\" id=\"pregunta\" role=\"alertdialog\">";
    if (!a.caption.empty()) h += "<h3>" + escape(a.caption) + "</h3>";
    h += "<p>";
    std::string line;
    for (char ch : a.text + "|") {
        if (ch != '|') {
            line += ch;
            continue;
        }
        h += escape(line) + "<br>";
        line.clear();
    }
    h += "</p><form method=\"post\" action=\"/ventana/" + v.id +
         "\"><input type=\"hidden\" name=\"token\" value=\"" + escape(v.token) + "\">";
    if (a.dialog) {
        h += "<input type=\"text\" name=\"dialogo\" id=\"dialogo\" maxlength=\"256\" "
             "placeholder=\"" +
             escape(a.placeholder) + "\"> ";
    }
    // The answer sent is the button's word, while the text is only what the user reads. The word
    // also forms the button's id.
    for (const auto& [word, text] : a.buttons) {
        h += "<button type=\"submit\" name=\"respuesta\" value=\"" + escape(word) +
             "\" id=\"respuesta-" + escape(word) + "\">" + escape(text) + "</button>";
    }
    return h + "</form></div>";
}

// Draws one of three states: waiting on a question, open, or finished, where finished wins even if
// a question is still set. The HTML in the view is inserted as it is, so it must already be
// escaped, as window_html leaves it.
std::string window_body(const WindowView& v) {
    std::string h;
    // Here the controls are placed outside a form, so their buttons have nothing to submit. The
    // question's form comes first in the page, and the script, which takes the first form it
    // finds, sends its keys there.
    if (v.asking && !v.finished) {
        // The window waits on the answer: its controls are shown but take no act.
        h += "<div class=\"en-espera\">" + v.html + "</div>" + asking_html(v, *v.asking);
    } else if (!v.finished) {
        // Enter in a field sends the page as Enter does in the window: the form's first
        // button, out of sight, rather than the first lookup's "...".
        h += "<form method=\"post\" action=\"/ventana/" + v.id +
             "\"><input type=\"hidden\" name=\"token\" value=\"" + escape(v.token) +
             "\"><button type=\"submit\" name=\"tecla\" value=\"enter\" class=\"por-omision\" "
             "tabindex=\"-1\" aria-hidden=\"true\"></button>" +
             v.html + "</form>";
    } else {
        h += v.html;
    }
    if (!v.messages.empty()) {
        h += "<ul class=\"mensajes\" role=\"alert\">";
        for (const Notice& m : v.messages) {
            h += "<li class=\"" + escape(m.kind) + "\">";
            std::string line;
            // The added newline makes the loop write the last line as well. At least one "<br>" is
            // therefore written, and the resize after the loop cuts exactly those last four
            // characters.
            for (char ch : m.text + "\n") {
                if (ch != '\n') {
                    line += ch;
                    continue;
                }
                h += escape(line) + "<br>";
                line.clear();
            }
            h.resize(h.size() - 4);
            if (v.administrator && !m.technical.empty())
                h += "<details class=\"parametros\"><summary>Detalle técnico</summary>" +
                     escape(m.technical) + "</details>";
            h += "</li>";
        }
        h += "</ul>";
    }
    if (v.finished) {
        // The first flag that is set decides the wording, so completed outranks failed, and so on
        // down. With none set the window counts as cancelled.
        h += std::string("<p class=\"fin\" id=\"fin\">Ventana cerrada: ") +
             (v.completed   ? "completada"
              : v.failed    ? "terminada con fallas"
              : v.not_done  ? "proceso no realizado"
              : v.unchanged ? "sin cambios"
                            : "cancelada") +
             "</p>";
        if (!v.progress.empty()) {
            // The bar as it ended, and the values it went through.
            h += "<div id=\"progreso\"><progress max=\"100\" value=\"" +
                 std::to_string(std::clamp(v.progress.back(), 0L, 100L)) +
                 "\"></progress> <span>Avance:";
            for (long p : v.progress) h += " " + std::to_string(p) + " %";
            h += "</span></div>";
        }
        if (!v.result.empty()) {
            h += "<pre class=\"resultado\" id=\"resultado\">";
            // Each line ends with a newline, which the pre element keeps as a line break.
            for (const std::string& line : v.result) h += escape(line) + "\n";
            h += "</pre>";
        }
    }
    // Each file the window wrote, offered as soon as it is written, while it works too.
    if (!v.downloads.empty()) {
        h += "<h3>Archivos</h3><ul id=\"archivos\">";
        // The download keeps the file's real name, while the link shows the wording that
        // file_words gives for it.
        for (const auto& [name, address] : v.downloads)
            h += "<li><a href=\"" + escape(address) + "\" download=\"" + escape(name) + "\">" +
                 escape(file_words(name)) + "</a></li>";
        h += "</ul>";
    }
    if (v.finished) h += "<p><a href=\"/\">Volver al menú</a></p>";
    h += others_html(v.others);
    return h;
}

}  // namespace

// The three data attributes are what the script starts from: the id to ask about, the version it
// already shows, and whether the window is over, in which case it never polls.
std::string window_page(const WindowView& v) {
    return head(v.title) + "<main id=\"ventana\" data-id=\"" + v.id + "\" data-version=\"" +
           std::to_string(v.version) + "\" data-fin=\"" + (v.finished ? "1" : "0") + "\">" +
           window_body(v) + "</main>" + kTail;
}

// The script replaces the page's content only when the version differs from the one it holds, so a
// change in the view must come with a new version to be seen. "terminada" stops the polling and
// "esperando" slows it down. The texts must be valid UTF-8, because dump() throws on other bytes.
std::string state_json(const WindowView& v) {
    nlohmann::json j;
    j["version"] = v.version;
    j["html"] = window_body(v);
    j["terminada"] = v.finished;
    j["esperando"] = v.waiting;
    j["progreso"] = v.progress;
    j["cancelando"] = v.cancelling;
    return j.dump();
}

// Lists the procedures the user may open, grouped by heading, then the windows already open. With
// no items a message takes their place, and it names the role to ask for when one is given.
std::string menu_page(const std::string& user, const std::string& token,
                      const std::vector<MenuItem>& items, const std::string& year,
                      const std::string& month, const std::string& role,
                      const std::vector<std::pair<std::string, std::string>>& open) {
    std::string h = head("Menú") +
                    "<header><h1>Escritorio de nómina</h1><p>Usuario: <b id=\"usuario\">" +
                    escape(user) +
                    "</b></p><form method=\"post\" action=\"/salir\"><input type=\"hidden\" "
                    "name=\"token\" value=\"" +
                    escape(token) +
                    "\"><button type=\"submit\" id=\"salir\">Salir</button></form></header>"
                    "<main><h2>Procedimientos</h2>";
    if (items.empty()) {
        h += "<p id=\"sin-derechos\">No tiene derecho a ningún procedimiento" +
             (role.empty()
                  ? std::string("; pídale al administrador de los derechos un rol o un derecho")
                  : "; el rol " + escape(role) +
                        " le daría acceso: pídaselo al administrador de los derechos") +
             ".</p>";
    }
    // The headings in the order the items give them, each once.
    std::vector<std::string> headings;
    for (const MenuItem& i : items) {
        if (std::find(headings.begin(), headings.end(), i.menu) == headings.end())
            headings.push_back(i.menu);
    }
    for (const std::string& heading : headings) {
        h += "<section class=\"grupo\"><h3>" + escape(heading) + "</h3><ul class=\"menu\">";
        for (const MenuItem& i : items) {
            if (i.menu != heading) continue;
            // An item with a form of its own is a plain link to that form. Any other is opened by
            // a post that carries the token, with the year and month beside the button when the
            // item works on a period.
            if (i.form) {
                h += "<li><a class=\"orden\" id=\"abrir-" + escape(i.id) + "\" href=\"/orden/" +
                     escape(i.id) + "\">" + escape(i.title) + "</a></li>";
                continue;
            }
            h += "<li><form method=\"post\" action=\"/abrir/" + escape(i.id) +
                 "\"><input type=\"hidden\" name=\"token\" value=\"" + escape(token) + "\">";
            if (i.period) {
                h += "<label>Año <input name=\"ano\" size=\"4\" maxlength=\"4\" value=\"" +
                     escape(year) +
                     "\"></label> <label>Mes <input name=\"mes\" size=\"2\" "
                     "maxlength=\"2\" value=\"" +
                     escape(month) + "\"></label> ";
            }
            h += "<button type=\"submit\" id=\"abrir-" + escape(i.id) + "\">" + escape(i.title) +
                 "</button></form></li>";
        }
        h += "</ul></section>";
    }
    return h + others_html(open) + "</main>" + kTail;
}

// The body is inserted as it stands, so the caller must have escaped its texts; the title is
// escaped by head().
std::string page_shell(const std::string& title, const std::string& body) {
    return head(title) + body + kTail;
}

// An empty message leaves the alert out, as on a first visit.
std::string sign_in_page(const std::string& message) {
    std::string h = head("Entrar") + "<main><h1>Escritorio de nómina</h1>";
    if (!message.empty()) h += "<p class=\"mensajes\" role=\"alert\">" + escape(message) + "</p>";
    return h +
           "<form method=\"post\" action=\"/entrar\"><label>Usuario <input name=\"usuario\" "
           "id=\"usuario\" maxlength=\"30\" autocomplete=\"username\"></label><label>Clave "
           "<input name=\"clave\" id=\"clave\" type=\"password\" maxlength=\"256\" "
           "autocomplete=\"current-password\"></label><button type=\"submit\" "
           "id=\"entrar\">Entrar</button></form></main>" +
           kTail;
}

// All four arguments are plain text and are escaped here, the address of the link included.
std::string message_page(const std::string& title, const std::string& text, const std::string& back,
                         const std::string& back_text) {
    return head(title) + "<main><h1>" + escape(title) +
           "</h1><p class=\"mensajes\" role=\"alert\">" + escape(text) + "</p><p><a href=\"" +
           escape(back) + "\">" + escape(back_text) + "</a></p></main>" + kTail;
}

// Returns null for a name not in the table, which the caller must check. The match is exact, and
// no file on disk is read. The pointer stays valid while the program runs, since the map is static
// and const; the caller does not own it.
const StaticFile* static_file(const std::string& name) {
    // The script and the HTML above depend on each other's names. A double click on a "fila"
    // button sends "elegir" when the table has data-elegir, otherwise "doble"; Escape, Ctrl-H and
    // Alt-F12 send "tecla". Each adds a hidden input first, because submit() called from a script
    // sends no button. The script polls every 150 ms, or every 2 seconds while the window waits or
    // after a failure. After replacing the content it calls keys() again, since the new buttons
    // have no listeners.
    static const std::map<std::string, StaticFile> files = {
        {"escritorio.css",
         {"body{font-family:sans-serif;margin:1.5em;background:#f4f4f0;color:#222}"
          ".compania{font-weight:bold;border-bottom:2px solid #456;padding-bottom:.3em;"
          "margin-bottom:1em;color:#234}"
          "main,header{max-width:60em}.controles{display:flex;flex-wrap:wrap;gap:.6em;"
          "align-items:center;background:#fff;border:1px solid #999;padding:1em}"
          "progress{width:20em;height:1.2em}.mensajes{list-style:none;padding:0}"
          ".mensajes li,p.mensajes{padding:.4em .6em;margin:.3em 0;border-left:4px solid #369;"
          "background:#eef3f8}.mensajes .advertencia{border-color:#b80;background:#fff6e0}"
          ".mensajes .error,p.mensajes{border-color:#a00;background:#fbeaea;color:#700}"
          ".grupo h3{margin:.8em 0 .3em}.menu{list-style:none;padding-left:0}.menu li{margin:.2em "
          "0}"
          ".otras{margin-top:1em}.avance{margin-left:.4em}.lista{border-collapse:collapse}"
          ".lista td,.lista th{border:1px solid #ccc;padding:.1em .4em}"
          ".elegida{background:#cde}.fila,.nodo{border:0;background:none;padding:0}"
          ".estado span{margin-right:1em;color:#555}.pregunta{background:#ffd;border:2px solid "
          "#996;"
          "padding:1em;margin-top:1em}.en-espera{opacity:.6;pointer-events:none}.resultado{"
          "background:#fff;padding:.5em}.marco-lista{max-width:100%;max-height:28em;overflow:auto;"
          "flex-basis:100%}.lista td.cifra{text-align:right}.parametros{flex-basis:100%}"
          ".por-omision{position:absolute;left:-9999px;width:1px;height:1px}"
          ".controles label{display:inline-flex;gap:.4em;align-items:center}"
          "form.orden{display:grid;grid-template-columns:minmax(8em,18em) minmax(12em,28em);"
          "gap:.5em 1em;align-items:center;background:#fff;border:1px solid #999;padding:1em}"
          "form.orden input[type=checkbox]{justify-self:start}form.orden select{max-width:28em}"
          "form.orden button{grid-column:2;justify-self:start}.ayuda{max-width:60em;color:#444}",
          "text/css; charset=utf-8"}},
        {"escritorio.js",
         {"(function(){var m=document.getElementById('ventana');if(!m)return;"
          "var id=m.dataset.id,v=m.dataset.version,fin=m.dataset.fin==='1';"
          "function keys(){var f=m.querySelector('form');if(!f)return;"
          "f.querySelectorAll('button.fila').forEach(function(b){b.addEventListener('dblclick',"
          "function(e){e.preventDefault();var i=document.createElement('input');i.type='hidden';"
          "i.name=b.closest('table[data-elegir]')?'elegir':'doble';i.value=b.value;"
          "f.appendChild(i);f.submit();});});}"
          "document.addEventListener('keydown',function(e){var f=m.querySelector('form');"
          "if(!f)return;var k=e.key==='Escape'?'esc':(e.ctrlKey&&(e.key==='h'||e.key==='H'))?"
          "'ctrl-h':(e.altKey&&e.key==='F12')?'alt-f12':null;if(!k)return;e.preventDefault();var "
          "i=document.createElement('input');"
          "i.type='hidden';i.name='tecla';i.value=k;f.appendChild(i);f.submit();});keys();"
          "function "
          "poll(){if(fin)return;fetch('/ventana/'+id+'/estado',{credentials:'same-origin'})"
          ".then(function(r){return r.json();}).then(function(s){if(String(s.version)!==v){"
          "v=String(s.version);m.innerHTML=s.html;m.dataset.version=v;keys();}"
          "fin=s.terminada;m.dataset.fin=fin?'1':'0';"
          "if(!fin)setTimeout(poll,s.esperando?2000:150);}).catch(function(){"
          "setTimeout(poll,2000);});}setTimeout(poll,150);})();\n",
          "text/javascript; charset=utf-8"}},
    };
    auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
}

}  // namespace desk
