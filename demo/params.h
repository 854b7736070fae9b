// Named parameters, their yearly values and consecutive numbers of the demo company, with
// the row builders the tests use. Every builder replaces the row with the same key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace demo {

struct ParameterRow {
    std::string key;
    std::string value;
    std::string description;
    std::string type = "Alfanumerica";
    std::string default_value;  // empty: the value
    std::string relation = "No";
    std::string argument = "No";
    std::string processes;
    bool yearly = false;
};

// Each returns false with the thread's error state set when the row cannot be written.
// The parameter's id lands in `id` when given.
bool put_parameter(const ParameterRow& p, std::int32_t* id = nullptr);
// The value of a yearly parameter (by key, relation "No") for one year.
bool put_parameter_year(std::string_view key, std::string_view year, std::string_view value);
// The last number handed out for a module.
bool put_consecutive(std::string_view module, std::int32_t last);

}  // namespace demo
