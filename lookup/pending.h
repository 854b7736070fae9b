// What the lookup library stands on that is not built yet.
#pragma once

#include <string>
#include <vector>

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace KRIP {
// The export-policy library's start-up and shut-down.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
void KILL();
// What was asked of it, in order ("KRIP:INIT", "KRIP:KILL").
const std::vector<std::string>& calls();
void reset_for_tests();
}  // namespace KRIP
