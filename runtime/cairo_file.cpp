#include "runtime/cairo_file.h"

#include <cerrno>

#include "runtime/errors.h"
#include "runtime/system_errors.h"

namespace rt {

cairo_status_t write_to_cairo_file(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<CairoFile*>(closure);
    if (out->file.write(data, length)) return CAIRO_STATUS_SUCCESS;
    out->write_errno = out->file.write_errno() != 0 ? out->file.write_errno() : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
}

std::string cairo_failure_text(cairo_status_t status, const CairoFile& out) {
    if (out.write_errno != 0)
        return "no se pudo escribir el documento: " + system_error_text(out.write_errno);
    switch (status) {
        case CAIRO_STATUS_SUCCESS:
            return {};
        case CAIRO_STATUS_NO_MEMORY:
            return "no hay memoria suficiente para el documento";
        case CAIRO_STATUS_WRITE_ERROR:
            return "no se pudo escribir el documento";
        case CAIRO_STATUS_READ_ERROR:
            return "no se pudo leer una imagen del documento";
        case CAIRO_STATUS_INVALID_SIZE:
            return "el tamaño de la página no es válido";
        case CAIRO_STATUS_FILE_NOT_FOUND:
            return "no se encontró un archivo que el documento usa";
        default:
            return "falló el dibujo del documento (estado " + std::to_string(status) + ")";
    }
}

}  // namespace rt
