// The indexes an account of the company's chart requires on its lines (CUI): one rule that
// the export's check of native lines and the review of a posting both apply.
#pragma once

#include <string>
#include <string_view>

namespace DEMLA {

// The statement that reads the account's indexes.
std::string account_indexes_sql(std::string_view company, std::string_view account);
// The account's index names, upper-cased and joined in index order; false when the read
// failed (the error state says why).
bool account_indexes(std::string_view company, std::string_view account, std::string& indexes);
// True when the joined index names require the named one: it occurs anywhere in the list
// (so "GRUPO" also inside "SUBGRUPO"), compared upper-cased.
bool indexes_require(std::string_view indexes, std::string_view name);

}  // namespace DEMLA
