// Values of variable groups, read or created from their definition's default.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/vargroups.h"
#include "data/tables/vgs.h"
#include "data/tables/vgsd.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

std::string LEERVGSD(std::string_view use, std::string_view variable, std::string_view identifier,
                     std::string_view description, std::string_view type, std::string_view def,
                     std::uint8_t warn) {
    rt::OpenedHere vgs(VGS);
    rt::OpenedHere vgsd(VGSD);
    VGSD.clear();
    VGSD.USO = rt::clip(use);
    VGSD.IDENTIFICADOR = rt::clip(identifier);
    VGSD.IDVARIABLE = rt::clip(variable);
    if (VGSD.get(VGSD.VGSDIDENTIFICADOR)) return rt::clip(VGSD.DATO.str());

    if (warn != 0) {
        show_notice("La Variable " + rt::clip(variable) + " uso " + rt::clip(use) + " ident " +
                        rt::clip(identifier) + " no se encuentra definida",
                    "Atención", rt::Icon::Asterisk);
    }
    VGS.clear();
    VGS.USO = rt::clip(use);
    VGS.IDVARIABLE = rt::clip(variable);
    if (!VGS.get(VGS.VGSIDVARIABLE)) {
        VGS.DESCRIPCION = description;
        VGS.TIPO = type;
        VGS.DEFECTO = def;
        VGS.add();
    }
    VGSD.clear();
    VGSD.USO = rt::clip(use);
    VGSD.IDENTIFICADOR = rt::clip(identifier);
    VGSD.IDVARIABLE = rt::clip(variable);
    VGSD.DATO = VGS.DEFECTO.str();
    VGSD.add();
    return rt::clip(VGSD.DATO.str());
}

namespace {

// One pass over the use's definitions: adds the identifier's missing values; the number of
// definitions, or -1 when the definitions could not be read.
long create_values(std::string_view use, std::string_view identifier) {
    const std::string sql = "SELECT * FROM VGS  WHERE  VGS.USO = " + FNSQLFMT(use);
    if (!VGS.send_sql(sql)) {
        rt::stop(rt::clip(sql));
        rt::stop(rt::error_text() + " VGS " + rt::driver_message() + " " + rt::clip(sql));
        return -1;
    }
    // The definitions are read whole first: adding values between the reads of one
    // statement would interleave two statements on one connection.
    struct Definition {
        std::string variable, def;
    };
    std::vector<Definition> defs;
    while (VGS.next()) defs.push_back({VGS.IDVARIABLE.str(), VGS.DEFECTO.str()});
    for (const Definition& d : defs) {
        VGSD.clear();
        VGSD.USO = rt::clip(use);
        VGSD.IDVARIABLE = d.variable;
        VGSD.IDENTIFICADOR = rt::clip(identifier);
        if (!VGSD.get(VGSD.VGSDIDVARIABLE)) {
            VGSD.DATO = d.def;
            VGSD.add();
        }
    }
    return static_cast<long>(defs.size());
}

}  // namespace

long CREARVGSD(std::string_view use, std::string_view identifier) {
    rt::OpenedHere vgs(VGS);
    rt::OpenedHere vgsd(VGSD);
    long count = create_values(use, identifier);
    if (count == 0) {
        VGS.clear();
        VGS.IDVARIABLE = "Vgs:PermiteVar";
        VGS.USO = rt::clip(use);
        VGS.DESCRIPCION =
            rt::fit_at_most("Permitir la Grabacion de Variables para " + rt::clip(use), 45);
        VGS.TIPO = "Alfanuemrica";  // the stored spelling other modules read back
        VGS.DEFECTO = "S";
        VGS.add();
        count = create_values(use, identifier);
    }
    return count < 0 ? 0 : count;
}
