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
// An option of an outside library started from the menu, on its own thread: recorded.
void outside_start(std::string_view procedure, const std::vector<std::string>& arguments);
// The outside starts made, "PROCEDURE|argument|argument".
std::vector<std::string> outside_starts();
}  // namespace tosk_frame

namespace TOSKM {
struct QprcEntry;
}  // namespace TOSKM
// The help library's generator, called on the menu's thread with the tree itself: recorded.
void KEVU_GENAYUDA(std::string_view process, std::string_view title,
                   const std::vector<TOSKM::QprcEntry>& tree);
// Its calls, "process|title|rows".
std::vector<std::string> kevu_genayuda_calls();

namespace HEXO {
// The outside import/export window of the module library DUNO: policy, condition, order.
void WINIMPEXP(std::string_view policy, std::string_view condition, std::string_view order);
// Its calls as made, the three arguments joined by "|".
const std::vector<std::string>& winimpexp_calls();
void clear_winimpexp_calls();
}  // namespace HEXO
