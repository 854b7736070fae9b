// Opening a file of the module (the trace, a generated file) with its associated program.
#include "common/open_file.h"

#include "selfassessment/qirna.h"

void O_ABRIRARCHIVO(std::int32_t window, std::string_view file) {
    BRAM::O_ABRIRARCHIVO(window, file);
}
