// Calling a library by name, with the reason a load failed explained to the user.
#include <string>

#include "common/bram.h"
#include "common/variables.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// The loader's codes and their words, kept as the users of the system know them.
std::string load_error_words(int code) {
    switch (code) {
        case 2:
            return "  Proceso No Encontrado   ";
        case 3:
            return "     Path ó Camino no Encontrado       ";
        case 5:
            return "Intentando cargar una tarea, no un .DLL";
        case 6:
            return "La Librería requiere Segmentos de Datos separados para cada Tarea";
        case 10:
            return "    Versión Incorrecta de Windows      ";
        case 11:
            return ".EXE Inválido (Archivo DOS ó Error en el Header del programa)";
        case 12:
            return "Aplicación de OS/2";
        case 13:
            return "Aplicación de DOS 4.0";
        case 14:
            return "Tipo de .EXE desconocido";
        case 15:
            return "Intentando cargar un .EXE creado con una versión anterior de Windows.";
        case 16:
            return "Intentando cargar un instancia de un .EXE Segmentos de Datos de Escritura";
        case 17:
            return "Error de memoria EMS en la segunda carga de un .DLL";
        case 18:
            return "Intentando cargar una aplicación de Modo Protegido en Windows de Modo Real";
        default:
            return "";
    }
}

}  // namespace

std::uint8_t O_ERRDLL(std::string_view file) {
    const std::string name = rt::clip(file);
    const int code = rt::call_library_procedure(name, "1");
    if (code != 0) {
        // The loader refuses a library that is not a bare name (45) or that others could
        // replace (5, which once meant a task instead of a library): its own words say why.
        std::string words = load_error_words(code);
        if (code == rt::kAccessDenied || words.empty()) words = rt::driver_message();
        const std::string text = rt::clip(std::to_string(code) + " " + words) + "|" + name;
        // A library that cannot be loaded is a failure of the run, box or trace line.
        rt::count_failure("no se pudo cargar la biblioteca " + name + ": " + rt::clip(words));
        show_notice(text, "Error de Ejecución", rt::Icon::Hand);
    }
    return static_cast<std::uint8_t>(code);
}
