// The rows of a standard configuration file compiled into the program, read by its columns'
// names: what a stage reads of the standard values without a database.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standard_rows {

// The records of the compiled standard files of `type` after their header, each with the
// values of `columns` (blank for a column the header lacks), trimmed, in the files' order.
std::vector<std::vector<std::string>> columns_of(std::string_view type,
                                                 const std::vector<std::string>& columns);

}  // namespace standard_rows
