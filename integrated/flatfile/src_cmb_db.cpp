// The database owner of the integrated return's tables for the signed-on company.
#include <string>

#include "data/globals.h"
#include "integrated/tosk4.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace TOSK4 {

namespace {

// Letters, digits and "_", not beginning with a digit: a name the data layer can take as a
// schema or an attached database without it changing the statement.
bool is_identifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string SRC_CMB_DB() {
    const std::string company = GLO.CIAUSR.clip();
    const std::string section = "EXPMUA" + company;
    rt::IniFile ini;
    ini.init("WEP.INI");
    const std::string value = rt::fit_at_most(rt::clip(ini.fetch(section, "OWNER", "")), 255);
    if (value.empty()) ini.update(section, "OWNER", "");
    // The owner's text never goes to the trace: it may carry a connection's credentials.
    if (!value.empty() && !is_identifier(value)) {
        rt::append_trace_line(" EXPMUA" + company +
                              "  OWNER rechazado: no es un identificador (letras, cifras y _); "
                              "las tablas quedan donde estan");
        return {};
    }
    rt::append_trace_line(" EXPMUA" + company + " ");
    return value;
}

}  // namespace TOSK4
