// The module's own opening of a file with the program associated with it.
#include <string>

#include "integrated/tosk4.h"
#include "runtime/desktop.h"
#include "runtime/text.h"

namespace TOSK4 {

void O_ABRIRARCHIVO(std::int32_t, std::string_view file) {
    rt::open_with_associated_program(rt::clip(file));
}

}  // namespace TOSK4
