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

// A variable's text into a field as read_param puts it.
template <std::size_t N>
void assign_param(rt::String<N>& field, std::string_view text) {
    field = text;
}
template <std::size_t N>
void assign_param(rt::CString<N>& field, std::string_view text) {
    field = text;
}
inline void assign_param(std::uint8_t& field, std::string_view text) {
    field = static_cast<std::uint8_t>(rt::to_whole(rt::to_number(text)) & 0xFF);
}
inline void assign_param(std::int32_t& field, std::string_view text) {
    field = static_cast<std::int32_t>(rt::to_whole(rt::to_number(text)));
}
inline void assign_param(double& field, std::string_view text) {
    field = rt::to_number(text);
}
inline void assign_param(rt::Date& field, std::string_view text) {
    field = rt::Date::from_day_number(static_cast<std::int32_t>(rt::to_whole(rt::to_number(text))));
}

template <class T>
void read_param(T& field, std::string_view key) {
    assign_param(field, variable(key));
}

}  // namespace policy
