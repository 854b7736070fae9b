// A company's own data brought in from CSV files and written back in the same layout: one
// layout per kind of file (employees, salary history, ...), each over one table, its rows
// matched by their natural key. A file is checked whole before anything is written, and a
// file that passes is written in one transaction.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table.h"

namespace import {

// A field whose value must be a code of another table.
struct Reference {
    const char* field;
    const char* table;   // the table holding the codes
    const char* column;  // its code field, a key of its own
};

struct Fault;

// A row the import would add or change, with the table's buffer holding it as it would be
// written; a check adds a fault to refuse the file.
struct RowCheck {
    long line = 0;
    bool found = false;    // the row is there and the file changes it
    bool replace = false;  // --reemplazar was given
    // The row's values before the file, by field name (only when found).
    const std::vector<std::pair<std::string, std::string>>* before = nullptr;
    std::vector<Fault>* faults = nullptr;
    // The values of a column in every row of the file, as written (a date "yyyymmdd"; none
    // when the file lacks the column): for a check that weighs a row against the file's
    // others, which are not yet written when it is checked.
    std::function<std::vector<std::string>(std::string_view column)> file_column;
    void fault(std::string field, std::string message) const;
    std::string old_value(std::string_view field) const;
    // Faults on ANO and MES unless the row is of a year AAAA and a month 01 to 12.
    void check_year_month(const std::string& year, const std::string& month) const;
};

struct Layout {
    const char* type;                   // the word of the command line: "EMP", "HSL", ...
    const char* spanish;                // its Spanish name, taken as well: "empleados", ...
    const char* table;                  // the table written
    const char* description;            // what the file holds, in Spanish
    std::vector<const char*> key;       // the natural key: a row of the table per value
    std::vector<const char*> required;  // columns the file must have, beside the key
    std::vector<const char*> left_out;  // fields the file never holds (ids, pointers, audit)
    std::vector<Reference> references = {};
    std::vector<const char*> not_negative = {};  // amounts that cannot be below zero
    // Run in the import's transaction after the rows, with the file's employee codes
    // (pointers the file does not carry); false undoes the import.
    bool (*after_write)(const std::vector<std::string>& employees) = nullptr;
    // Checks of a row to be added or changed against what the database holds; false when
    // the database could not be read.
    bool (*check_row)(const RowCheck& row) = nullptr;
    // A field the table keeps per payroll period that the file carries as the month's
    // amount, in a column of its own name (the period's days from TNM by the row's
    // TIPO_NOM); a file with the field's own name is refused.
    const char* month_field = nullptr;
    const char* month_column = nullptr;
    // Fields of the natural key that may be blank (a rule that applies to any kind).
    std::vector<const char*> blank_key = {};
    // A column beside the table's that names a row of the same table a new row is taken
    // from (the layout's key is one field): the new row starts as a copy of that one, the
    // file's columns over it, and `copy_dependents` copies what hangs from it (a concept's
    // variables, groupings and posting rules). Run in the import's transaction; false undoes
    // the import.
    const char* copy_column = nullptr;
    bool (*copy_dependents)(const std::string& code, const std::string& from) = nullptr;
    // When not empty, the only fields the file holds (of a table whose other fields the
    // system computes), in this order.
    std::vector<const char*> only = {};
    // A layout over the rows of one kind in a table that holds several (a generic table's
    // rows): the field that names the kind and its value, set on every row the file writes
    // and the only rows it exports; the file never carries it.
    const char* fixed_field = nullptr;
    const char* fixed_value = nullptr;
    // The office's words for the table's fields, as the file's columns name them: {column,
    // field}. A field not named here is its own column.
    std::vector<std::pair<const char*, const char*>> words = {};
    // Text fields that hold an amount: read as any amount of a file and kept as its number.
    std::vector<const char*> amounts = {};
    // Text fields the file holds narrower than the table does: {field, widest value}.
    std::vector<std::pair<const char*, std::size_t>> widths = {};
    // A configuration table's layout taken from the table's own declaration (every field but
    // its identity, the key one of its declared keys): a column without a field rule of its
    // own is told by its caption or its name.
    bool from_definition = false;
    // A table of settings that holds one row and no key: the file's one row is that row.
    bool single_row = false;
    // Run in the import's transaction before the rows are looked for by their key (rows an
    // earlier version kept without the key's fields given them); false undoes the import.
    bool (*before_write)() = nullptr;
    // Fields that sort the table's rows in kinds (a posting rule's voucher and source): an
    // import that replaces kinds removes every row of a kind the file holds that the file
    // does not name. Only for a table whose rows have an identity.
    std::vector<const char*> kinds = {};
    // Run in the import's transaction with the buffer on a row about to be removed: removes
    // what hangs from it, adding how many rows to `removed`; false undoes the import.
    bool (*remove_dependents)(long& removed) = nullptr;
    // Run in the import's transaction with the buffer on a new row about to be added: sets
    // what the file never carries (the row's own identifier); false undoes the import.
    bool (*before_add)() = nullptr;
    // Writes the row in the table's buffer as its module records it, in place of the
    // table's own add or put (`found`: it changes the row `before` held): what follows from
    // it written with it. Run in the import's transaction; false undoes the import.
    bool (*write_row)(bool found, const rt::RecordSnapshot& before) = nullptr;
    // Run in the import's transaction with the buffer on a row about to be added or written
    // over, after its checks: fills the fields the system takes from other tables; false when
    // they could not be read, which undoes the import.
    bool (*complete_row)() = nullptr;
    // With the buffer on a row of the table, whether the export writes it: a table that also
    // holds rows of another kind, which are no office's to import.
    bool (*exports_row)() = nullptr;
    // With the buffer on a row an import that replaces kinds would remove: a fault refuses
    // the file (a standard row the user may not remove); false when the database could not
    // be read.
    bool (*check_removal)(const RowCheck& row) = nullptr;
};

// Whether one of a layout's lists of field names (its key, its required fields...) names it.
bool contains(const std::vector<const char*>& names, std::string_view name);

// The layouts, in the order the files are brought in.
const std::vector<Layout>& layouts();
// The types, as the help and the messages list them ("EMP (empleados), HSL ...").
std::string type_names();
// The layout of a type (any case), or null.
const Layout* layout(std::string_view type);
// The columns of a layout's file, in the table's order (the copy column last).
std::vector<std::string> columns(const Layout& layout);
// The table's field a column of the layout's file is (the column itself when the layout has
// no word of its own for it), and the column a field is.
std::string column_field(const Layout& layout, std::string_view column);
std::string field_column(const Layout& layout, std::string_view field);
// The widest value of a text field in the layout's file: the field's own width unless the
// layout holds it narrower.
std::size_t file_width(const Layout& layout, const rt::Field& field);
// The right its file is imported and exported under: that of the stage whose data it holds
// (data/roles.h).
const char* import_right(const Layout& layout);

struct Fault {
    long line = 0;      // the file's line (1: the header; 0: the whole file)
    std::string field;  // the column, empty when the fault is not a column's
    std::string message;
    // "línea 3, campo F_INGRESO: ..." as the office reads it.
    std::string text() const;
};

struct Result {
    std::vector<Fault> faults;  // when any: nothing was written
    long rows = 0;              // rows of the file
    long added = 0, changed = 0, unchanged = 0;
    // Rows of the file's kinds it did not name, removed (replacing kinds), and the rows
    // hanging from them removed with them.
    long removed = 0, removed_dependents = 0;
    bool refused = false;  // another import held the database
    // A run that reads what the file writes holds some of its employees: who, as the
    // office reads it (nothing was written).
    std::string held_by;
    std::string storage_error;  // the write failed and was undone (empty: none)
};

// Checks the file's text against the layout and, when `write` and no fault was found,
// writes it in one transaction as `user`. A row that is there is changed only when
// `replace`; without it a row the file would change is a fault. A second import waits for
// the first one's end. While it is written, a file holds its employees as the runs that read
// it do: a file of payroll novelties the payroll of its periods and the final settlements,
// any other file of employees every run. A run of them under way refuses it (held_by), and
// a run started meanwhile is refused.
// With `keep` a row that is there is left as it is, whatever the file says (the reference
// data a database starts from, loaded again).
// With `replace_kinds` (a layout with kinds; it implies `replace`) the rows of each kind the
// file holds that it does not name are removed with what hangs from them, in the same
// transaction: the file becomes the whole of its kinds.
Result import_text(const Layout& layout, std::string_view text, bool write, const std::string& user,
                   bool replace = false, bool keep = false, bool replace_kinds = false);

// Writes every row of the layout's table, in the order of its natural key; false when the
// table could not be read.
bool export_rows(const Layout& layout, std::ostream& out);

// While one lives on the thread, its imports load the program's own standard configuration:
// a standard concept, its variables and groupings written back as its files have them are not
// an office's change, and need not the administrator's right.
class StandardLoad {
  public:
    StandardLoad();
    ~StandardLoad();
    StandardLoad(const StandardLoad&) = delete;
    StandardLoad& operator=(const StandardLoad&) = delete;
};
bool loading_standard();

// While one lives on the thread, its imports write the people of a company being made in the
// caller's one transaction on a database that has none (the demo company): no run can read
// them before it commits, so none is held for them.
class NewCompany {
  public:
    NewCompany();
    ~NewCompany();
    NewCompany(const NewCompany&) = delete;
    NewCompany& operator=(const NewCompany&) = delete;
};
bool making_new_company();

}  // namespace import
