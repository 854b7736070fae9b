// A browse: a list window over a view of one table (or a join sent through it), each row a
// snapshot of the table's buffer. Its rows are narrowed by a range (key fields held from
// the buffer as the browse opened), an SQL filter and a record predicate, completed row by
// row, sorted by a field (a header pressed), found by a step or entry locator, loaded a page
// or the whole view at a time, marked; in select mode the chosen row is left in the buffer.
// Insert, change and delete call the update procedure with the request and reload the list
// after a completed answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/table.h"
#include "runtime/window.h"

namespace rt {

// One item of a query by example: what the person reads, the expression of the view it
// compares ("UPPER(ESS:EMP_SS)", a field written PREFIX:NAME or PREFIX.NAME) and its
// picture (@s a text, @n a number, @d a date).
struct QueryItem {
    std::string label, expression, picture;
};

// The condition of a query by example, one value per item (a blank value asks nothing):
// an operator "<", "<=", ">", ">=", "<>" or "=" may lead the value; a text with "*" matches
// as a pattern; an expression in UPPER( ) compares the value upper-cased; the items joined
// by AND. Empty when nothing is asked; none when a value is not of its picture.
std::optional<std::string> query_condition(const std::vector<QueryItem>& items,
                                           const std::vector<std::string>& values);

// What is wrong with the first value not of its item's picture ("El valor "31/02/2026" de
// Ingreso no es una fecha válida"); empty when every value is.
std::string query_mistake(const std::vector<QueryItem>& items,
                          const std::vector<std::string>& values);

// The form of a query by example over `items` ("Buscar", under the procedure key `key`),
// its entries starting as `values`: OK hands the values typed to `apply`, which answers
// false when one is not of its item's picture (the form says so and stays open); its saved
// queries go to the section `name` of the INI file `ini` (none when either is blank). The
// form's answer.
int run_query_form(std::string key, const std::vector<QueryItem>& items,
                   std::vector<std::string> values, std::string ini, std::string name,
                   const std::function<bool(const std::vector<std::string>&)>& apply);

// The heading a list gives a table's field when its window names none: the captions the
// data layer sets (set_field_headings), the field's name until it sets them.
void set_field_headings(std::string (*caption)(const std::string& field));
std::string field_heading(const std::string& field);
// The pictures a page shows the fields' texts in, as the office reads them: amounts in
// "@N-15.2", dates in "@D6", any other field as it is.
std::vector<std::string> field_pictures(const Table& table, const std::vector<std::string>& fields);

class BrowseWindow : public Window {
  public:
    // `view`: the statement's start ("SELECT * FROM SUC"); `order`: its first sort.
    BrowseWindow(std::string key, std::string caption, Table& table, std::string view,
                 std::string order);

    std::vector<std::string> range_fields;  // held from the buffer as the browse opened
    std::string sql_filter;                 // a condition of the view's rows
    std::function<bool()> predicate;        // on the buffer of each row read
    std::function<void()> complete_row;     // fills what the row shows beyond the view
    // The colours of the row just completed, on its buffer; kept with the row.
    std::function<RowColours()> colour_row;
    std::vector<std::string> columns;  // the fields the list shows
    long page_rows = 0;                // rows loaded at a time; 0: the whole view
    // The predicate and the row completion read no row of this table: a page is then read
    // from the database without the rest of the view (the view's rows stream).
    bool streams = false;
    std::function<void()> update_procedure;  // the form, run with the global request
    // "&Buscar": the query by example over these items (the button shows only with items);
    // its saved queries go to the section `query_name` of the INI file `query_ini`.
    std::vector<QueryItem> query_items;
    std::string query_ini, query_name;
    // "E&xportar": the list export (the button shows only with it).
    std::function<void()> export_procedure;
    // The window's rights: the sum of the four flags and the three update rights.
    int rights_sum = 0;
    bool may_add = false, may_change = false, may_delete = false;

    bool select_mode() const { return select_mode_; }
    bool view_mode() const { return view_mode_; }
    std::size_t row_count() const { return rows_.size(); }
    const RecordSnapshot& row(std::size_t i) const { return rows_.at(i - 1); }
    std::string cell(std::size_t i, std::string_view field);
    const std::vector<bool>& marks() const { return marks_; }
    const std::string& order() const { return order_; }
    const std::string& last_statement() const { return statement_; }

    // Reads the view again; false when the database refused it (the list then shows no
    // row, never every row).
    bool load();
    // The whole view (for a list export), the paged list coming back after.
    std::vector<RecordSnapshot> whole_view();
    // The same, as the text of each row's columns.
    std::vector<std::vector<std::string>> whole_view_cells();
    // Each row of the whole view in turn, in the table's buffer, as the list would show it
    // (its range, filter, predicate and completion): for an export that writes each row as
    // it comes and keeps none. The rows are read from the database as they are asked for, so
    // the predicate, the completion and `each` may read other tables but not this one. The
    // buffer is left as it was; false when the database refused the view or failed in it.
    bool for_each_view_row(const std::function<void(Table& t)>& each);
    // The first row whose sort field is at or after `text` (step locator: one character;
    // entry locator: the text typed); 0 when none.
    std::size_t locate(std::string_view text);
    void sort_by(std::string_view field);
    // Sorts by several fields (a key's components, a tab's order) and moves the locator to
    // `locator`; a field the table lacks is left out. The list is read again unless
    // `reload` is false (an order set before the window opens).
    void order_by(const std::vector<std::string>& fields, std::string_view locator,
                  bool reload = true);
    void order_by(const Key& key, std::string_view locator, bool reload = true);
    // The query in force, added to the filter; a new one reloads the list. False (the
    // query unchanged) when a value is not of its item's picture.
    const std::string& query() const { return query_; }
    bool set_query(const std::vector<std::string>& values);
    const std::vector<std::string>& query_values() const { return query_values_; }
    void mark_all(bool on);
    void invert_marks();
    void toggle_mark(std::size_t i);

    bool Init() override;
    void TakeAccepted(Control& c) override;
    void TakeNewSelection(Control& c) override;
    void Kill() override;
    // In select mode, the first row whose sort field (one the range does not hold) is the
    // code typed, left in the buffer as chosen.
    bool TakeTypedCode(std::string_view code) override;
    // A browse opened to select (whatever the request left before it).
    bool OpensAsLookup(bool) const override { return select_mode_; }

  private:
    // Reads the view (its rows kept by the statement, or streamed), handing each row of it
    // (in the table's buffer) to `each` until it answers false; the buffer is left as it was.
    bool walk_view(bool streaming, const std::function<bool()>& each);
    void apply_rights();
    void update(int request);
    std::string statement();
    Table& table_;
    void run_query_form();
    std::string view_, order_, statement_, query_;
    std::vector<std::string> order_fields_;
    std::vector<std::string> query_values_;
    RecordSnapshot range_, entry_buffer_;
    std::vector<RecordSnapshot> rows_;
    std::vector<bool> marks_;
    std::vector<RowColours> colours_;
    bool select_mode_ = false, view_mode_ = false;
    std::size_t current_ = 0;
};

}  // namespace rt
