// What the last generation of the integrated return did, in the lines its command and its
// window both end with.
#pragma once

#include <string>
#include <vector>

namespace TOSK4 {

// "Filas de autoliquidación procesadas: 12 de 12" and "Líneas del MUA borradas: 3,
// escritas: 14", with the generation undone said so.
std::vector<std::string> generation_summary();

}  // namespace TOSK4
