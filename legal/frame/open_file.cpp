// The module's opening of a file with the program associated with it.
#include "common/open_file.h"

#include "legal/tosk.h"

namespace TOSK {

void O_ABRIRARCHIVO(std::int32_t window, std::string_view file) {
    BRAM::O_ABRIRARCHIVO(window, file);
}

}  // namespace TOSK
