// The parameter list of the module's process windows.
#include "integrated/parameter_list.h"

#include <string>

#include "data/globals.h"
#include "runtime/text.h"

namespace TOSK4 {

// The list is emptied before the scan, so a process that no entry names leaves it empty instead of
// holding the previous window's rows.
void fill_parameter_list(LqvsvQueue& list, std::string_view process) {
    list.free();
    // The key as the 25-character process text, trailing blanks and all.
    const std::string key = rt::upper(rt::fit_fixed(process, 25));
    for (const QvsvEntry& e : GLO.QVSV.entries()) {
        // The key may stand anywhere in the process list, in any case. Its padding keeps a short
        // name from matching a longer one that merely begins with it.
        if (rt::upper(e.PROCESO.str()).find(key) == std::string::npos) continue;
        LqvsvEntry& b = list.buffer;
        // Starts from a blank entry so no field carries over from the previous parameter.
        b = LqvsvEntry{};
        b.CHG = e.CHG;
        b.IDVARIABLE = e.IDVARIABLE.clip();
        b.RELACION = e.RELACION.str();
        b.ARGUMENTO = e.ARGUMENTO.str();
        b.DESCRIPCION = e.DESCRIPCION.str();
        b.TP_VARIABLE = e.TP_VARIABLE.str();
        b.DATO = e.DATO.str();
        b.DATO_DF = e.DATO_DF.str();
        b.PROCESO = e.PROCESO.str();
        const bool first = rt::upper(e.IDVARIABLE.str()).find("DEBUG") != std::string::npos ||
                           rt::upper(e.DESCRIPCION.clip()).find("VISUALIZAR") != std::string::npos;
        // Sorted ascending, so 0 puts a "DEBUG" key ahead of one such as "ALFA" at 9.
        b.PRIORIDAD = first ? 0 : 9;
        list.add_sorted([](const LqvsvEntry& a, const LqvsvEntry& c) {
            if (a.PRIORIDAD != c.PRIORIDAD) return a.PRIORIDAD < c.PRIORIDAD;
            return rt::compare_text(a.IDVARIABLE.str(), c.IDVARIABLE.str()) < 0;
        });
    }
}

}  // namespace TOSK4
