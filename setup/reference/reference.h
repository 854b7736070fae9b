// Colombia's reference data every company shares (municipalities, administrators of health,
// pension and occupational risks, family-compensation funds, banks, identity document types,
// payroll types), kept as the CSV files of reference/ with their source in a first line
// that begins with "#", and loaded by the import code; and the standard configuration's
// files (reference/standard/), loaded the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/reference/files.h"

namespace reference {

struct Loaded {
    std::string type;
    std::string source;       // the file's source line, without its "#"
    std::string description;  // what the list holds, in a few Spanish words ("municipios")
    long rows = 0, added = 0;
    std::string fault;  // why it could not be loaded (empty: loaded)
};
// Each file in the import order of the database (documents and municipalities before what
// names them); a row already there is kept as it is. False when any could not be loaded.
bool load_all(const std::string& user, std::vector<Loaded>& loaded);
// The files of these types, in this order, loaded the same way.
bool load(const std::vector<const char*>& types, const std::string& user,
          std::vector<Loaded>& loaded);
// The files of these types among `from`, in this order, each checked whole and loaded the
// same way; with `replace` a row already there takes the file's values instead (a company's
// own settings over the standard rows); with `replace_kinds` too each file is the whole of
// the kinds it holds (a company's own set of posting rules).
bool load_files(const std::vector<File>& from, const std::vector<const char*>& types,
                const std::string& user, std::vector<Loaded>& loaded, bool replace = false,
                bool replace_kinds = false);

// The standard configuration's files (reference/standard/) in the order their rows name one
// another, each checked whole and loaded the same way, after the concepts they name; a row
// already there (an office's own) is kept as it is.
bool load_standard(const std::string& user, std::vector<Loaded>& loaded);
// Those of these types alone, in this order.
bool load_standard(const std::vector<const char*>& types, const std::string& user,
                   std::vector<Loaded>& loaded);
// The import types of the standard configuration's files, in the order they are loaded.
const std::vector<const char*>& standard_types();

// A row where a standard file and the database part: a row of the file the database lacks, a
// row both hold with other values (which, with the file's value and the database's), or a row
// of the database the file does not have (an office's own).
struct Difference {
    enum class Kind { Missing, Changed, OwnRow };
    std::string type;  // the import type
    std::string key;   // the row's natural key, its values joined by " "
    Kind kind = Kind::Missing;
    std::string field, in_file, in_database;  // the first field that differs (Changed)
    // A parameter of the office's own (OwnRow) has `field` DATO, the value the system created
    // it with as `in_file` and its value as `in_database`; one still with the value it was
    // created with is no difference.
};
// Compares each standard file (these texts by type; empty: the program's own) with the rows of
// its table, on the file's columns; writes nothing. False when a table could not be read.
bool compare_standard(const std::vector<File>& with, std::vector<Difference>& out);

// The rows of the standard file of a type, each with the values of these columns (blank for a
// column the file lacks), in the file's order; none when there is no such file.
std::vector<std::vector<std::string>> standard_rows(std::string_view type,
                                                    const std::vector<std::string>& columns);

}  // namespace reference
