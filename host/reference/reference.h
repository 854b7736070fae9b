// Colombia's reference data every company shares (municipalities, administrators of health,
// pension and occupational risks, family-compensation funds, banks, identity document types,
// payroll types), kept as the CSV files of reference/ with their source in a first line
// that begins with "#", and loaded by the import code.
#pragma once

#include <string>
#include <vector>

namespace reference {

struct File {
    const char* type;  // the import type it is loaded as (its file name: "CIU", ...)
    const char* text;  // the whole file
};
// The files, by name.
const std::vector<File>& files();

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

}  // namespace reference
