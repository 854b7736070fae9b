// The module's own opening of a file with the program associated with it.
#include "common/open_file.h"

#include "integrated/tosk4.h"

namespace TOSK4 {

void O_ABRIRARCHIVO(std::int32_t window, std::string_view file) {
    BRAM::O_ABRIRARCHIVO(window, file);
}

}  // namespace TOSK4
