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
#include <string>
#include <vector>

#include "runtime/table.h"
#include "runtime/window.h"

namespace rt {

class BrowseWindow : public Window {
  public:
    // `view`: the statement's start ("SELECT * FROM SUC"); `order`: its first sort.
    BrowseWindow(std::string key, std::string caption, Table& table, std::string view,
                 std::string order);

    std::vector<std::string> range_fields;   // held from the buffer as the browse opened
    std::string sql_filter;                  // a condition of the view's rows
    std::function<bool()> predicate;         // on the buffer of each row read
    std::function<void()> complete_row;      // fills what the row shows beyond the view
    std::vector<std::string> columns;        // the fields the list shows
    long page_rows = 0;                      // rows loaded at a time; 0: the whole view
    std::function<void()> update_procedure;  // the form, run with the global request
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
    // The first row whose sort field is at or after `text` (step locator: one character;
    // entry locator: the text typed); 0 when none.
    std::size_t locate(std::string_view text);
    void sort_by(std::string_view field);
    void mark_all(bool on);
    void invert_marks();
    void toggle_mark(std::size_t i);

    bool Init() override;
    void TakeAccepted(Control& c) override;
    void TakeNewSelection(Control& c) override;
    void Kill() override;

  private:
    void apply_rights();
    void update(int request);
    std::string statement();
    Table& table_;
    std::string view_, order_, statement_;
    RecordSnapshot range_, entry_buffer_;
    std::vector<RecordSnapshot> rows_;
    std::vector<bool> marks_;
    bool select_mode_ = false, view_mode_ = false;
    std::size_t current_ = 0;
};

}  // namespace rt
