// The libraries of the product family the module starts and stops that lie outside this
// system: each call is only recorded.
#pragma once

#include <string_view>

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace tosk_frame {
void outside_init(std::string_view library, rt::ErrorManager* errors, rt::IniFile* ini);
void outside_kill(std::string_view library);
}  // namespace tosk_frame
