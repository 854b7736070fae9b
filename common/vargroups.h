// Variable groups: variables defined once per use (VGS) with a value per identifier, one
// record of that use (VGSD), created from the definition's default on first read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of the use's variable for the identifier; when missing, creates the definition
// (with the description, type and default given) where it is missing too, and the value
// from the definition's stored default, which is returned. `warn` tells the user first.
std::string LEERVGSD(std::string_view use, std::string_view variable, std::string_view identifier,
                     std::string_view description, std::string_view type, std::string_view def,
                     std::uint8_t warn = 0);
// Creates the missing values of every variable of the use for a new identifier (a use
// without variables first gets "Vgs:PermiteVar"); the number of variables of the use.
long CREARVGSD(std::string_view use, std::string_view identifier);
