// Named parameters: options read by key, created with their default on first read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The parameter's value (at most 254 characters, clipped); creates the row with the
// description, type ("Alfanumerica" or "Numerica") and default when it is missing.
std::string LEERVSV(std::string_view key, std::uint8_t warn = 0, std::string_view description = {},
                    std::string_view type = {}, std::string_view def = {},
                    std::string_view relation = {}, std::string_view argument = {});
