// Reading a concept variable of the current concept into a field of a policy's parameter
// group: texts as stored (cut to the field's width), numbers converted to the field's type
// (a byte keeps the low 8 bits of the whole number, a date is a day number).
#pragma once

#include <cstdint>
#include <string_view>

#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace policy {

template <std::size_t N>
void read_param(rt::String<N>& field, std::string_view key) {
    field = variable(key);
}
template <std::size_t N>
void read_param(rt::CString<N>& field, std::string_view key) {
    field = variable(key);
}
inline void read_param(std::uint8_t& field, std::string_view key) {
    field = static_cast<std::uint8_t>(rt::to_whole(number(key)) & 0xFF);
}
inline void read_param(std::int32_t& field, std::string_view key) {
    field = static_cast<std::int32_t>(rt::to_whole(number(key)));
}
inline void read_param(double& field, std::string_view key) {
    field = number(key);
}
inline void read_param(rt::Date& field, std::string_view key) {
    field = rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_whole(number(key))));
}

}  // namespace policy
