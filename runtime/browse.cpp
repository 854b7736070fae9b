/*
 * Turns the values typed in a query form into an SQL condition, and runs a list window over a
 * table's view. The window and its table share one record buffer: loading walks the statement's
 * rows and keeps a snapshot of each, and a cell is later read by restoring that snapshot and then
 * putting the earlier record back. Rows, marks and colours are rebuilt together on every load, so
 * a reload loses the marks and the chosen row. Init must take the entry snapshot before the first
 * load, because the range test reads it and Kill gives it back unless a row was chosen. Row
 * numbers are counted from 1, with 0 for no row.
 */
#include "runtime/browse.h"

#include <algorithm>
#include <cctype>

#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace rt {

namespace {

// The item's expression as the view writes it: a field PREFIX:NAME becomes PREFIX.NAME.
std::string view_expression(std::string_view expression) {
    return replace_all(expression, ":", ".");
}

// A pattern for LIKE with "!" as its escape: the person's "*" matches anything, the rest
// (the LIKE wildcards too) stands for itself.
std::string like_pattern(std::string_view value) {
    std::string out;
    for (char c : value) {
        // The escape sign is escaped as well, or a typed "!" would act on the character after it.
        // "50%*" becomes "50!%%": a literal percent sign, then anything.
        if (c == '!' || c == '%' || c == '_' || c == '[') {
            out += '!';
            out += c;
        } else if (c == '*') {
            out += '%';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// An empty string means that nothing was typed and no condition applies; nullopt means that a
// value does not fit its item's kind. Callers must tell the two apart. Values pair with items by
// position, and blank ones add no term.
std::optional<std::string> query_condition(const std::vector<QueryItem>& items,
                                           const std::vector<std::string>& values) {
    std::string condition;
    for (std::size_t i = 0; i < items.size() && i < values.size(); ++i) {
        std::string v = trim(values[i]);
        if (v.empty()) continue;
        std::string op = "=";
        // Two-character operators are tried first: with "<" ahead, "<=5" would be split into "<"
        // and "=5".
        for (const char* o : {"<=", ">=", "<>", "<", ">", "="}) {
            if (v.rfind(o, 0) == 0) {
                op = o;
                v = trim(v.substr(std::string_view(o).size()));
                break;
            }
        }
        const QueryItem& item = items[i];
        const std::string expr = view_expression(item.expression);
        // The kind is the picture's second character: "@N-15.2" gives N and "@d6" gives D. A
        // picture shorter than two characters gives S, and any kind but N and D is compared as
        // text.
        const char kind =
            item.picture.size() > 1
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(item.picture[1])))
                : 'S';
        std::string term;
        if (kind == 'N') {
            // Commas are dropped as thousands separators, so "1,250" is read as 1250. The term is
            // then written from the parsed number, not from the typed text.
            const std::string n = replace_all(v, ",", "");
            if (!is_number(n)) return std::nullopt;
            term = expr + " " + op + " " + num_text(to_number(n));
        } else if (kind == 'D') {
            const Date d = parse_date(v, item.picture);
            if (!d) return std::nullopt;
            term = expr + " " + op + " " + sql_text_literal(sql_date_text(d));
        } else {
            // An expression that starts with UPPER( yields capitals, so a value typed in small
            // letters could fail to match unless raised too.
            if (upper(expr).rfind("UPPER(", 0) == 0) v = upper(v);
            // The star is a wildcard under "=" and "<>" only: "<>A*" becomes NOT LIKE with the
            // pattern A%. After "<" or ">" it is compared as an ordinary character.
            if (v.find('*') != std::string::npos && (op == "=" || op == "<>")) {
                term = expr + (op == "=" ? " LIKE " : " NOT LIKE ") +
                       sql_text_literal(like_pattern(v)) + " ESCAPE '!'";
            } else {
                term = expr + " " + op + " " + sql_text_literal(v);
            }
        }
        condition += (condition.empty() ? "" : " AND ") + term;
    }
    return condition;
}

// Finds the first value that query_condition refuses by giving it one pair at a time, and words
// the message by the item's kind. The kind is worked out here as it is there, so a change to one
// needs the other. Empty when every pair passes.
std::string query_mistake(const std::vector<QueryItem>& items,
                          const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < items.size() && i < values.size(); ++i) {
        if (query_condition({items[i]}, {values[i]})) continue;
        const char kind =
            items[i].picture.size() > 1
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(items[i].picture[1])))
                : 'S';
        return "El valor \"" + trim(values[i]) + "\" de " + items[i].label + " no es " +
               (kind == 'N'   ? "un número"
                : kind == 'D' ? "una fecha válida"
                              : "un texto válido");
    }
    return {};
}

namespace {

// The form of the query by example: one entry per item, OK, Cancel, and the saved query.
class QueryForm : public Window {
  public:
    // `items` and `apply` are kept as references and must outlive the form; the values are the
    // form's own copy.
    QueryForm(std::string key, const std::vector<QueryItem>& items, std::vector<std::string> values,
              std::string ini, std::string name,
              const std::function<bool(const std::vector<std::string>&)>& apply)
        : Window(std::move(key), "Buscar"),
          items_(items),
          values_(std::move(values)),
          ini_(std::move(ini)),
          name_(std::move(name)),
          apply_(apply) {
        // Sized to one value per item before the entries are bound to its elements, since growing
        // a vector later could move them.
        values_.resize(items_.size());
        for (std::size_t i = 0; i < items_.size(); ++i) {
            auto& e = add(ControlKind::Entry, "?QBE:" + items_[i].label, items_[i].label);
            e.var = bind_var(values_[i]);
        }
        add(ControlKind::Button, "?OK", "&Aceptar");
        add(ControlKind::Button, "?Save", "&Guardar");
        add(ControlKind::Button, "?Load", "&Cargar");
        add(ControlKind::Button, "?Cancel", "&Cancelar");
        // Without both a file and a section name there is nowhere to keep a query.
        if (ini_.empty() || name_.empty()) {
            hide("?Save");
            hide("?Load");
        }
    }
    void TakeAccepted(Control& c) override {
        if (c.name == "?OK") {
            Update();
            // A refused query leaves the form open with what was typed, so it can be corrected;
            // only an accepted one closes it as completed.
            if (!apply_(values_)) {
                const std::string which = query_mistake(items_, values_);
                notice("Un valor de la consulta no es del tipo de su campo" +
                           (which.empty() ? std::string() : ": " + which),
                       "Buscar", Icon::Exclamation);
                return;
            }
            close(kRequestCompleted);
        } else if (c.name == "?Save" || c.name == "?Load") {
            Update();
            IniFile ini;
            ini.init(ini_);
            // Values are kept under the item's label, so labels must differ within one form. A
            // failed save stops here with the earlier values already updated. A loaded query only
            // fills the entries: it filters nothing until OK is pressed.
            for (std::size_t i = 0; i < values_.size(); ++i) {
                const std::string& label = items_[i].label;
                if (c.name == "?Save") {
                    if (!ini.update(name_, label, values_[i])) {
                        notice("No se pudo guardar la consulta en " + ini_, "Buscar", Icon::Hand);
                        return;
                    }
                } else {
                    values_[i] = ini.fetch(name_, label);
                }
            }
            Reset(true);
            // What the press did, on the page: the query kept, or the one kept brought back.
            const bool any = std::any_of(values_.begin(), values_.end(),
                                         [](const std::string& v) { return !clip(v).empty(); });
            // A query saved with every value blank reads the same as none saved, and gets the same
            // message.
            notice(c.name == "?Save" ? "Consulta guardada"
                   : any             ? "Consulta guardada traída"
                                     : "No hay consulta guardada",
                   "Buscar", Icon::Asterisk);
        } else if (c.name == "?Cancel") {
            close(kRequestCancelled);
        }
    }

  private:
    const std::vector<QueryItem>& items_;
    std::vector<std::string> values_;
    std::string ini_, name_;
    const std::function<bool(const std::vector<std::string>&)>& apply_;
};

}  // namespace

// The form lives only for this call, which keeps its references valid. It works on a copy of the
// values, so a cancelled form changes nothing for the caller; accepted values travel through
// `apply`.
int run_query_form(std::string key, const std::vector<QueryItem>& items,
                   std::vector<std::string> values, std::string ini, std::string name,
                   const std::function<bool(const std::vector<std::string>&)>& apply) {
    QueryForm form(std::move(key), items, std::move(values), std::move(ini), std::move(name),
                   apply);
    return form.Run();
}

namespace {
// One caption function for the whole program, not one per window. While it is null, a field's
// heading is its own name.
std::string (*g_field_caption)(const std::string&) = nullptr;
}  // namespace

void set_field_headings(std::string (*caption)(const std::string& field)) {
    g_field_caption = caption;
}

std::string field_heading(const std::string& field) {
    return g_field_caption ? g_field_caption(field) : field;
}

// Gives one picture per name, in the same order, so the result lines up with the columns. A name
// the table does not know counts as text and gets an empty picture.
std::vector<std::string> field_pictures(const Table& table,
                                        const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (const auto& name : fields) {
        const Field* f = table.field(name);
        const FieldKind k = f ? f->kind : FieldKind::Text;
        out.push_back(k == FieldKind::Real ? "@N-15.2" : k == FieldKind::Date ? "@D6" : "");
    }
    return out;
}

// Makes every button; Init later hides those that do not apply, once the window's settings are
// known. The list's callbacks capture `this` and read the rows loaded at the time they are called.
BrowseWindow::BrowseWindow(std::string key, std::string caption_text, Table& table,
                           std::string view, std::string order)
    : Window(std::move(key), std::move(caption_text)),
      table_(table),
      view_(std::move(view)),
      order_(std::move(order)) {
    auto& list = add(ControlKind::List, "?Browse:1");
    list.list.count = [this] { return rows_.size(); };
    // Drawing must not change the record in use, so the buffer is kept first and put back after
    // the cells are read.
    list.list.row = [this](std::size_t i) {
        // The row's record put in the buffer once for all its cells.
        const RecordSnapshot now = table_.snapshot();
        table_.restore(rows_.at(i - 1));
        std::vector<std::string> cells;
        cells.reserve(columns.size());
        for (const auto& f : columns) cells.push_back(table_.field_text(f));
        table_.restore(now);
        return cells;
    };
    // Unlike the row callback, this leaves the record in the buffer: the row becomes the current
    // one.
    list.list.fetch = [this](std::size_t i) {
        current_ = i;
        table_.restore(rows_.at(i - 1));
    };
    list.list.colours = [this](std::size_t i) {
        return i >= 1 && i <= colours_.size() ? colours_[i - 1] : RowColours{};
    };
    list.popup = true;
    add(ControlKind::Button, "?Select", "&Seleccionar");
    add(ControlKind::Button, "?Insert", "&Insertar");
    add(ControlKind::Button, "?Change", "&Cambiar");
    add(ControlKind::Button, "?Delete", "&Borrar");
    add(ControlKind::Button, "?Query", "&Buscar");
    add(ControlKind::Button, "?Export", "E&xportar");
    add(ControlKind::Button, "?Close", "&Cerrar");
}

// A refused query returns before anything is stored, so the earlier query and its rows stay. True
// tells that the values were understood, not that rows were found.
bool BrowseWindow::set_query(const std::vector<std::string>& values) {
    const std::optional<std::string> condition = query_condition(query_items, values);
    if (!condition) return false;
    query_ = *condition;
    query_values_ = values;
    load();
    return true;
}

void BrowseWindow::run_query_form() {
    // The lambda is a temporary that lasts until this call returns, which covers the form's whole
    // life.
    rt::run_query_form(
        key(), query_items, query_values_, query_ini, query_name,
        [this](const std::vector<std::string>& values) { return set_query(values); });
}

std::string BrowseWindow::cell(std::size_t i, std::string_view field) {
    const RecordSnapshot now = table_.snapshot();
    table_.restore(rows_.at(i - 1));
    std::string v = table_.field_text(field);
    table_.restore(now);
    return v;
}

// WHERE and ORDER BY are appended to the view's text, so view_ must end where they can follow.
// order_fields_ wins over order_: with CODE and NAME in it the statement ends in "ORDER BY
// CODE,NAME", and order_ then serves only locate and the typed code.
std::string BrowseWindow::statement() {
    std::string sql = view_;
    const bool filtered = !trim(sql_filter).empty();
    if (filtered) sql += " WHERE " + sql_filter;
    if (!query_.empty()) sql += (filtered ? " AND (" : " WHERE (") + query_ + ")";
    // The sort fields are the table's own: nothing else reaches the statement.
    if (!order_fields_.empty()) {
        std::string by;
        for (const std::string& f : order_fields_) by += (by.empty() ? "" : ",") + f;
        sql += " ORDER BY " + by;
    } else if (!order_.empty() && table_.field(order_)) {
        sql += " ORDER BY " + table_.field(order_)->name;
    }
    return sql;
}

// Runs the statement and calls `each` with every accepted row in the table's buffer, until the
// rows end or `each` returns false. The buffer is put back on every way out. False means that the
// database refused the statement or that reading stopped on an error.
bool BrowseWindow::walk_view(bool streaming, const std::function<bool()>& each) {
    const RecordSnapshot kept = table_.snapshot();
    statement_ = statement();
    if (!(streaming ? table_.send_sql_streaming(statement_) : table_.send_sql(statement_))) {
        // A filter the database refuses shows no row, never the unfiltered list.
        const std::string why = error_text() + " " + driver_message();
        table_.restore(kept);
        stop(why + " " + statement_);
        return false;
    }
    const std::size_t held = range_fields.size();
    while (table_.next()) {
        bool in_range = true;
        // The wanted values come from range_, the buffer as it was at Init. Reading them means
        // swapping range_ in and then bringing the row back, because both share one buffer. A row
        // stays only when every range field matches.
        if (held) {
            const RecordSnapshot now = table_.snapshot();
            table_.restore(range_);
            std::vector<std::string> wanted;
            for (const auto& f : range_fields) wanted.push_back(table_.field_text(f));
            table_.restore(now);
            for (std::size_t k = 0; k < held && in_range; ++k) {
                in_range = equal_text(table_.field_text(range_fields[k]), wanted[k]);
            }
        }
        // The predicate judges the row before complete_row has run, so it cannot count on anything
        // that complete_row fills in. What complete_row sets is in the buffer by the time `each`
        // sees the row.
        if (!in_range || (predicate && !predicate())) continue;
        if (complete_row) complete_row();
        if (!each()) {
            // The rows after the page are left unread (a streamed read ends with the table's
            // closing).
            if (streaming) {
                table_.close();
                table_.open();
            }
            // Stopping on purpose is not a failure: without this, an error left by closing and
            // reopening could make the result false.
            clear_error();
            break;
        }
    }
    // kNoRecordAvailable is the normal end of the rows.
    const bool ok = error_code() == kNoRecordAvailable || error_code() == kNoError;
    table_.restore(kept);
    return ok;
}

// Refills the three parallel lists, one entry each per row, and drops the current row. With
// page_rows at 50 the callback answers false after the 50th row is stored, so exactly 50 are held;
// at 0 or below the whole view is read, without streaming.
bool BrowseWindow::load() {
    rows_.clear();
    marks_.clear();
    colours_.clear();
    current_ = 0;
    const bool ok = walk_view(streams && page_rows > 0, [this] {
        colours_.push_back(colour_row ? colour_row() : RowColours{});
        rows_.push_back(table_.snapshot());
        marks_.push_back(false);
        return page_rows <= 0 || static_cast<long>(rows_.size()) < page_rows;
    });
    // Rows read before an error are dropped, so a partial list is not taken for the whole.
    if (!ok) {
        rows_.clear();
        marks_.clear();
        colours_.clear();
    }
    return ok;
}

// Ignores the page size and leaves the loaded rows, the marks and the current row as they are.
// `each` receives the list's own table with the row in its buffer.
bool BrowseWindow::for_each_view_row(const std::function<void(Table& t)>& each) {
    return walk_view(true, [&] {
        each(table_);
        return true;
    });
}

// Lifts the page limit, loads everything, copies it and loads the page again. The list ends on its
// first page with no marks and no current row, so take note of either before calling.
std::vector<RecordSnapshot> BrowseWindow::whole_view() {
    const long paged = page_rows;
    page_rows = 0;
    load();
    std::vector<RecordSnapshot> all = rows_;
    page_rows = paged;
    load();
    return all;
}

std::vector<std::vector<std::string>> BrowseWindow::whole_view_cells() {
    const long paged = page_rows;
    page_rows = 0;
    load();
    std::vector<std::vector<std::string>> cells;
    for (std::size_t i = 1; i <= rows_.size(); ++i) {
        std::vector<std::string> row;
        for (const auto& f : columns) row.push_back(cell(i, f));
        cells.push_back(std::move(row));
    }
    page_rows = paged;
    // Without a page, the rows just loaded are already the full list, so no second load is needed.
    if (paged > 0) load();
    return cells;
}

// Finds the first loaded row whose order_ field, cut to the length of the text, is equal to or
// past it, so the rows must be in ascending order of that field. With ANA, LUIS and PEDRO, "LO"
// passes over "AN" and stops at "LU", row 2. Returns 0 and leaves the selection alone when no row
// reaches the text.
std::size_t BrowseWindow::locate(std::string_view text) {
    if (order_.empty()) return 0;
    for (std::size_t i = 1; i <= rows_.size(); ++i) {
        if (compare_text(upper(cell(i, order_)).substr(0, text.size()), upper(text)) >= 0) {
            // The list's selection, current_ and the buffer move together, so that a button
            // pressed next acts on the row shown as selected.
            if (Control* l = control("?Browse:1")) l->selected = i;
            current_ = i;
            table_.restore(rows_[i - 1]);
            return i;
        }
    }
    return 0;
}

void BrowseWindow::sort_by(std::string_view field) {
    if (!table_.field(field)) return;
    order_ = std::string(field);
    // Emptied because statement prefers these fields, and the new order would otherwise have no
    // effect.
    order_fields_.clear();
    load();
}

// Sets the sort fields and, apart from them, the field that locate searches by. Names unknown to
// the table are dropped; if none remains, order_ sorts the list. Pass `reload` as false to set the
// order before the first load.
void BrowseWindow::order_by(const std::vector<std::string>& fields, std::string_view locator,
                            bool reload) {
    order_fields_.clear();
    for (const std::string& f : fields) {
        if (const Field* known = table_.field(f)) order_fields_.push_back(known->name);
    }
    if (table_.field(locator)) order_ = std::string(locator);
    if (reload) load();
}

void BrowseWindow::order_by(const Key& key, std::string_view locator, bool reload) {
    std::vector<std::string> fields;
    // A key names its fields by position in the table's field list, and the sort needs their
    // names.
    for (std::size_t i : key.components) fields.push_back(table_.fields().at(i).name);
    order_by(fields, locator, reload);
}

void BrowseWindow::mark_all(bool on) {
    for (std::size_t i = 0; i < marks_.size(); ++i) marks_[i] = on;
}

void BrowseWindow::invert_marks() {
    for (std::size_t i = 0; i < marks_.size(); ++i) marks_[i] = !marks_[i];
}

void BrowseWindow::toggle_mark(std::size_t i) {
    if (i >= 1 && i <= marks_.size()) marks_[i - 1] = !marks_[i - 1];
}

// When any right is given, each update button shows only with its right and a hidden one
// loses its action; the list loses its pop-up when a button is hidden or a right missing.
void BrowseWindow::apply_rights() {
    if (rights_sum == 0) return;
    const std::pair<const char*, bool> buttons[] = {
        {"?Insert", may_add}, {"?Change", may_change}, {"?Delete", may_delete}};
    bool any_hidden = false;
    for (const auto& [name, may] : buttons) {
        Control* b = control(name);
        if (!b) continue;
        if (!may) {
            b->hidden = true;
            b->action = false;
        }
        // A button hidden beforehand by the window counts too, even when its right is held.
        any_hidden |= b->hidden;
    }
    if (any_hidden || !may_add || !may_change || !may_delete) {
        if (Control* l = control("?Browse:1")) l->popup = false;
    }
}

bool BrowseWindow::Init() {
    const int request = global_request();
    // Stands as the answer until Kill writes the real one.
    global_response() = kRequestCancelled;
    view_mode_ = request == kViewRecord;
    select_mode_ = request == kSelectRecord;
    entry_buffer_ = table_.snapshot();
    // Must be set before load, whose range test reads its wanted values from here.
    range_ = entry_buffer_;
    if (!select_mode_) hide("?Select");
    if (query_items.empty()) hide("?Query");
    if (!export_procedure) hide("?Export");
    apply_rights();
    // The list's headings are the fields it shows, and then, its cells being those fields,
    // its amounts and dates read as the office reads them on a page (a window that names
    // its own headings shows its own cells).
    if (Control* l = control("?Browse:1"); l && l->list.columns.empty()) {
        l->list.columns.clear();
        for (const auto& name : columns) l->list.columns.push_back(field_heading(name));
        l->list.pictures = field_pictures(table_, columns);
    }
    // Runs after all the hiding above, so that every button hidden by then also loses its action.
    // A double click on a row tests that flag before it opens the change form.
    for (Control& c : controls()) {
        if (c.hidden && c.kind == ControlKind::Button) c.action = false;
    }
    load();
    return true;
}

void BrowseWindow::update(int request) {
    // A button that cannot act says why.
    if (!update_procedure) {
        notice("Esta lista no tiene formulario para adicionar, cambiar o borrar", caption,
               Icon::Exclamation);
        return;
    }
    if (current_ == 0 && request != kInsertRecord) {
        notice(std::string("Elija primero la fila que quiere ") +
                   (request == kChangeRecord ? "cambiar" : "borrar"),
               caption, Icon::Exclamation);
        return;
    }
    if (current_ != 0) table_.restore(rows_[current_ - 1]);
    // A new record starts from the buffer as it was at Init, replacing the row restored just
    // before, so it already carries the values that the list is restricted to.
    if (request == kInsertRecord) table_.restore(range_);
    const int answer = run_with_request(rights_sum, view_mode_, request, update_procedure);
    // A cancelled form changes nothing in the list, so the current row and the marks survive it.
    if (answer == kRequestCompleted) load();
}

void BrowseWindow::TakeAccepted(Control& c) {
    if (c.name == "?Select" && current_ != 0) {
        // The buffer is how the caller receives the row. It is filled again here because other
        // steps may have used it since the row was chosen.
        table_.restore(rows_[current_ - 1]);
        close(kRequestCompleted);
    } else if (c.name == "?Select") {
        // Nothing chosen yet: the press says so rather than doing nothing.
        notice(rows_.empty() ? "La lista no tiene filas que seleccionar"
                             : "Elija primero la fila que quiere seleccionar",
               caption, Icon::Exclamation);
    } else if (c.name == "?Insert") {
        update(kInsertRecord);
    } else if (c.name == "?Change") {
        update(kChangeRecord);
    } else if (c.name == "?Delete") {
        update(kDeleteRecord);
    } else if (c.name == "?Query") {
        run_query_form();
    } else if (c.name == "?Export" && export_procedure) {
        export_procedure();
    } else if (c.name == "?Close") {
        close(kRequestCancelled);
    }
}

void BrowseWindow::TakeNewSelection(Control& c) {
    if (c.name != "?Browse:1") return;
    // A heading pressed sorts the list by its column.
    if (event().kind == Event::NewSelection && event().value == 0) {
        // Columns count from 1. A negative number turns into a huge one in the cast and fails the
        // range test like any other.
        const auto col = static_cast<std::size_t>(c.column_pressed);
        if (col >= 1 && col <= columns.size()) sort_by(columns[col - 1]);
        return;
    }
    if (event().kind != Event::DoubleClick) return;
    if (select_mode_) {
        close(kRequestCompleted);
    } else {
        // Opens the change form only if its button could be pressed, so the double click gives no
        // more than the rights allow.
        Control* change = control("?Change");
        if (change && change->can_act() && change->action) update(kChangeRecord);
    }
}

// Looks a typed code up in the view while the list serves to select a row. On true the row found
// is in the table's buffer; on false the entry buffer is back. It neither closes the window nor
// sets the current row. Sort fields are tried first and take the first match; other keyed columns
// need a match in one row only.
bool BrowseWindow::TakeTypedCode(std::string_view code) {
    if (!select_mode_) return false;
    // A range field holds the same value in every row of the list, so a match on it would pick the
    // first row whatever was meant.
    auto held = [this](const std::string& f) {
        return std::any_of(range_fields.begin(), range_fields.end(),
                           [&f](const std::string& h) { return upper(h) == upper(f); });
    };
    std::vector<std::string> sorted = order_fields_;
    if (sorted.empty() && table_.field(order_)) sorted.push_back(table_.field(order_)->name);
    std::erase_if(sorted, held);
    // Then the columns shown that a key of their own finds a row by (an employee's identity
    // document beside his code): taken only when one row alone has the code.
    std::vector<std::string> keyed;
    for (const std::string& c : columns) {
        const Field* f = table_.field(c);
        if (!f || held(f->name) || std::find(sorted.begin(), sorted.end(), f->name) != sorted.end())
            continue;
        for (const Key& k : table_.keys()) {
            // Only a key made of this field alone qualifies. In a key of two fields, such as
            // company and code, the code by itself may repeat.
            if (k.components.size() == 1 && table_.fields()[k.components[0]].name == f->name) {
                keyed.push_back(f->name);
                break;
            }
        }
    }
    // Compared as the database compares codes (case ignored); a list loaded a page at a time
    // may hold the code further on.
    const std::vector<RecordSnapshot> rows = page_rows > 0 ? whole_view() : rows_;
    // Leaves the tested row in the buffer, even when it does not match. The sort-field search can
    // therefore return at once on a match, while the keyed search, which reads on to count
    // matches, has to restore the row it found.
    auto matches = [&](const RecordSnapshot& r, const std::string& f) {
        table_.restore(r);
        return equal_text(upper(table_.field_text(f)), upper(code));
    };
    for (const std::string& f : sorted) {
        for (const RecordSnapshot& r : rows) {
            if (matches(r, f)) return true;
        }
    }
    for (const std::string& f : keyed) {
        const RecordSnapshot* found = nullptr;
        std::size_t n = 0;
        for (const RecordSnapshot& r : rows) {
            if (matches(r, f)) {
                found = &r;
                ++n;
            }
        }
        // With two matches the code is ambiguous, and the next keyed column is tried.
        if (n == 1) {
            table_.restore(*found);
            return true;
        }
    }
    table_.restore(entry_buffer_);
    return false;
}

// Ends the exchange begun in Init: the response replaces the cancelled one set there, and the
// buffer tells the caller which row was taken.
void BrowseWindow::Kill() {
    // Cancelled: the caller's buffer as it was; completed: the chosen row.
    if (response != kRequestCompleted) table_.restore(entry_buffer_);
    global_response() = response;
}

}  // namespace rt
