// The folder the PILA export writes its files to when the office names none.
#include <filesystem>
#include <string>

#include "common/params.h"
#include "integrated/flatfile.h"
#include "runtime/text.h"

namespace TOSK4 {

std::string pila_export_folder() {
    const std::string where =
        rt::clip(LEERVSV("Tosk4:ExpMUAArc", 0, "Ruta Archivo Exportacion MUA", "Alfanumerica", ""));
    const std::string folder =
        where.empty() ? std::string() : std::filesystem::path(where).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace TOSK4
