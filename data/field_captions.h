// The caption of a table's field when a list heads a column with it and its window names
// none: "EMP_SS" is "Entidad", "F_INI" "Desde"; a field without one reads as its name.
#pragma once

#include <string>

namespace data {

std::string field_caption(const std::string& field);

}  // namespace data
