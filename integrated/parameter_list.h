// The list of a window's named parameters ("Tabla de Variables"), shared by the module's
// process windows.
#pragma once

#include <string_view>

#include "data/queues_params.h"

namespace TOSK4 {

// Refills `list` from GLO:QVSV with the parameters whose process list names `process` as
// its full 25 characters (trailing blanks included); the debug and "visualizar" ones come
// first, then the rest, each part by key.
void fill_parameter_list(LqvsvQueue& list, std::string_view process);

}  // namespace TOSK4
