// The libraries of the product family the module starts and stops that lie outside this
// system: each call is only recorded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace tosk_frame {
void outside_init(std::string_view library, rt::ErrorManager* errors, rt::IniFile* ini);
void outside_kill(std::string_view library);
}  // namespace tosk_frame

namespace HEXO {
// The outside import/export window of the module library DUNO: policy, condition, order.
void WINIMPEXP(std::string_view policy, std::string_view condition, std::string_view order);
// Its calls as made, the three arguments joined by "|".
const std::vector<std::string>& winimpexp_calls();
void clear_winimpexp_calls();
}  // namespace HEXO
