// The record of the module's chained calls.
#pragma once

#include <string>

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace tosk_frame {
void record_call(std::string name, const rt::ErrorManager* errors, const rt::IniFile* ini);
}  // namespace tosk_frame
