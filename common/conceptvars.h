// Concept variables: settings of one payroll concept whose value may depend on the employee.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value (at most 20 characters) of the concept's variable for the current employee;
// blank when the concept has no row for it. Relation and argument are not used.
std::string VARCPTGEN(std::string_view concept_code, std::string_view relation,
                      std::string_view argument, std::string_view variable,
                      std::uint8_t warn = 0);
