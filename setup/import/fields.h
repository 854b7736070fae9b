// What each column of an import file says to an office: its meaning, the values it takes
// with what each means, what a blank means, and whether the office has any reason to set it.
// One table for every layout: the import checks coded values against it and stores the
// value a blank means where it is one, and the field tables of docs/importing.md are
// written from it. A check of one field sits here beside
// the others.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/import/import.h"

namespace import {

// A value a coded field takes and what it means; `stored` is what is written when the file's
// spelling is another word for a value the system keeps otherwise ("A", active, is kept
// blank).
struct Code {
    const char* value;
    const char* meaning;
    const char* stored = nullptr;
};

// What the import stores for a column left blank (or a new row's column the file lacks),
// when its blank means a value other than nothing: the value itself is written, so that no
// later stage reads the blank. A number is blank when it is zero.
struct BlankValue {
    const char* column = nullptr;  // the row's own column whose value it takes ("F_INGRESO")
    const char* value = nullptr;   // a value of its own ("01")
    // A value the row and the tables already in give, with the table's buffer on the row:
    // `value` left empty keeps the blank; a fault on `row` refuses the file (a blank that
    // cannot be given its meaning); false when the database could not be read.
    bool (*computed)(const RowCheck& row, std::string& value) = nullptr;
    bool any() const { return column || value || computed; }
};

struct FieldRule {
    const char* layouts;  // the layouts it is of, their types separated by blanks; "*" any
    const char* field;
    const char* meaning;           // what it is to an office
    const char* blank = nullptr;   // what a blank means; null: the kind's own (zero, no date)
    std::vector<Code> codes = {};  // the values allowed (empty: any value of its kind)
    // The system's own: the office has no reason to set it, and a blank is the safe default.
    bool internal = false;
    // What a blank is stored as (none: the blank is stored, its meaning is nothing).
    BlankValue stored = {};
};

// Every rule, in the order the table keeps them.
const std::vector<FieldRule>& field_rules();

// The rule of a layout's column (a layout's own before the one of any layout); null when
// there is none.
const FieldRule* field_rule(const Layout& layout, std::string_view field);

// A coded value checked against the values its rule allows: empty when it is allowed (with
// `value` changed to the spelling the system keeps), or the fault as the office reads it,
// naming the value and the values allowed.
std::string coded_value_fault(const Layout& layout, std::string_view field, bool numeric,
                              std::string& value);

// Gives every blank column of the row in the table's buffer the value its rule stores for
// it (`in_file`: whether the file has the column; a row that is there keeps what the file
// does not carry). Faults go on `row`; false when the database could not be read.
bool store_blank_meanings(const Layout& layout, const RowCheck& row, bool found,
                          const std::function<bool(std::string_view field)>& in_file);

// The values a rule allows, as a fault or the documentation lists them: "en blanco activo,
// R retirado".
std::string allowed_values(const FieldRule& rule);

// The field table of a layout as docs/importing.md shows it (Markdown, its line end
// included): one row per column of the file.
std::string field_table(const Layout& layout);

}  // namespace import
