// Opening a file (a trace, a generated file) with its associated program.
#include "common/open_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "runtime/desktop.h"
#include "runtime/text.h"
#include "runtime/ui.h"

void O_ABRIRARCHIVO(std::int32_t window, std::string_view file) {
    (void)window;
    const std::string name = rt::clip(file);
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(name, ec)) {
        rt::notice("File not found: " + name, "Abrir archivo", rt::Icon::Exclamation);
        return;
    }
    rt::open_with_associated_program(name);
}
