// The CSV files compiled into the program: Colombia's reference lists (reference/) and the
// standard configuration (reference/standard/), each with its source in its first lines,
// which begin with "#".
#pragma once

#include <vector>

namespace reference {

struct File {
    const char* type;  // the import type it is loaded as (its file name: "CIU", ...)
    const char* text;  // the whole file
};
// The reference lists, by name.
const std::vector<File>& files();
// The standard configuration's files, by name.
const std::vector<File>& standard_files();
// The law's figures the configuration's values are weighed against (reference/law/), by name.
const std::vector<File>& law_files();

}  // namespace reference
