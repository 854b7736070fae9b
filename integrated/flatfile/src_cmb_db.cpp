// The database owner of the integrated return's tables for the signed-on company.
#include <string>

#include "data/dialect.h"
#include "data/globals.h"
#include "integrated/tosk4.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"

namespace TOSK4 {

std::string SRC_CMB_DB() {
    const std::string company = GLO.CIAUSR.clip();
    const std::string section = "EXPMUA" + company;
    rt::IniFile ini;
    ini.init(rt::driver().window_path("WEP.INI"));
    const std::string value = rt::fit_at_most(rt::clip(ini.fetch(section, "OWNER", "")), 255);
    if (value.empty()) ini.update(section, "OWNER", "");
    // The owner's text never goes to the trace: it may carry a connection's credentials.
    if (!value.empty() && !data::is_plain_identifier(value)) {
        rt::append_trace_line(" EXPMUA" + company +
                              "  OWNER rechazado: no es un identificador (letras, cifras y _); "
                              "las tablas quedan donde estan");
        return {};
    }
    rt::append_trace_line(" EXPMUA" + company + " ");
    return value;
}

}  // namespace TOSK4
