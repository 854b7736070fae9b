// The novelty column of the self-assessment reports: the record's stored novelty text, or,
// with the letters switched on, one letter per code position 1 to 12 from LNV.
#pragma once

#include <string>
#include <string_view>

namespace QIRNA {

// The code in position `i` (1 to 20) of a record's novelty codes (three characters each).
std::string novelty_code(std::string_view codes, int i);
// Twelve characters: for each of the first twelve positions the letter LNV gives the code
// in the record's service and administrator, a blank where the code is blank or has no row.
std::string novelty_letters(std::string_view codes, std::string_view service,
                            std::string_view administrator);

}  // namespace QIRNA
