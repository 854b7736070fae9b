/*
 * Answers two questions from one table of renamed options: which names to declare an option under,
 * as a comma-separated list for CLI11, and whether a given name is an older one. Both lookups scan
 * the table and compare whole names, so a new older spelling needs only an entry there.
 */
#include "host/option_names.h"

#include <algorithm>

namespace host {

const std::vector<Spelling>& spellings() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<Spelling> table = {
        // Shared by every command.
        {"--anio", {"--ano"}},
        {"--usuario", {"--user"}},
        {"--compania", {"--company"}},
        {"--archivo-traza", {"--trace"}},
        {"--interactivo", {"--interactive"}},
        {"--carpeta-bibliotecas", {"--library-folder"}},
        {"--mostrar-traza", {"--verbose"}},
        {"--ayuda", {"--help"}},
        // Shared by several commands.
        {"--anio-contable", {"--ano-contable"}},
        {"--anio-posteo", {"--ano-posteo"}},
        {"--empleado", {"--employee"}},
        {"--empleados", {"--employees"}},
        {"--fecha", {"--date"}},
        {"--codigo-desde", {"--from"}},
        {"--codigo-hasta", {"--to"}},
        {"--tipo", {"--type"}},
        {"--descripcion", {"--description"}},
        {"--carpeta", {"--out"}},
        {"--concepto", {"--concept"}},
        // One command's.
        {"--aplazadas", {"--postponed"}},
        {"--encabezado", {"--header"}},
        {"--otorgar", {"--grant"}},
        {"--retirar", {"--revoke"}},
        {"--adicionar", {"--add"}},
        {"--modificar", {"--change"}},
        {"--borrar", {"--delete"}},
        {"--solo-consulta", {"--view-only"}},
        {"--relacion", {"--relation"}},
        {"--argumento", {"--argument"}},
        {"--por-omision", {"--default"}},
        {"--escribir", {"--write"}},
        {"--evento", {"--event"}},
        {"--puerto", {"--port"}},
        {"--direccion", {"--listen"}},
        {"--inactividad", {"--idle"}},
        {"--ventana-abandonada", {"--abandoned"}},
    };
    return table;
}

std::string option_names(const std::string& name, const std::string& also) {
    std::string names = name;
    if (!also.empty()) names += "," + also;
    // Only `name` is looked up, not `also`: "--anio" with "--año" gives "--anio,--año,--ano". A
    // name without an entry gets no older spellings.
    for (const Spelling& s : spellings()) {
        if (s.name != name) continue;
        for (const std::string& old : s.older) names += "," + old;
    }
    return names;
}

bool older_spelling(const std::string& name) {
    // The table keeps its dashes, so "employee" is searched as "--employee"; a current spelling
    // such as "--empleado" gives false.
    const std::string dashed = name.rfind("--", 0) == 0 ? name : "--" + name;
    return std::any_of(spellings().begin(), spellings().end(), [&](const Spelling& s) {
        return std::find(s.older.begin(), s.older.end(), dashed) != s.older.end();
    });
}

}  // namespace host
