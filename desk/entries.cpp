// The procedures the desk's menu starts, each under the right its window asks for.
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/pss.h"
#include "desk/desk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/ui.h"
#include "selfassessment/qirna.h"

namespace desk {

namespace {

std::string peso(double v) {
    return "$" + rt::trim(rt::format_number(v, "@N-18.2"));
}

// The closing of the self-assessment period: the calendar row of the period must be open
// and the parameters must have a row, as the main window checks before its button.
std::vector<std::string> closing(const std::string& year, const std::string& month) {
    std::vector<std::string> out;
    rt::OpenedHere cat(CAT), pss(PSS);
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = "I";
    if (!CAT.get(CAT.CATLLAVE) || !CAT.ESTADO.blank()) {
        rt::notice("Seleccione Periodos de Autoliquidacion (" + year + "/" + month +
                       ": sin calendario abierto)",
                   "Atencion", rt::Icon::Hand);
        return out;
    }
    QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next()) {
        rt::notice("Diligencie parámetros de Autoliquidación", "Atencion", rt::Icon::Hand);
        return out;
    }
    QIRNA::MOD.closing = QIRNA::ClosingRecord{};
    BENO2::AUT506();
    const QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
    out.push_back("Empleados revisados: " + std::to_string(r.employees));
    out.push_back("Afiliaciones actualizadas: " + std::to_string(r.changed.size()));
    for (const auto& c : r.changed) {
        out.push_back("  " + c.employee + " " + c.entity + " " + c.branch + " servicio " +
                      c.service + ": " + peso(c.before) + " -> " + peso(c.after) + " desde " +
                      rt::format_date(rt::Date::from_day_number(c.from), "@D6"));
    }
    CAT.clear();
    CAT.CNSCAT = QIRNA::MOD.CNSCAT;
    const bool found = CAT.get(CAT.CATLLAVE0);
    out.push_back("Calendario " + year + "/" + month + ": " +
                  (!found               ? std::string("no encontrado")
                   : CAT.ESTADO.blank() ? std::string("abierto")
                                        : "cerrado (estado \"" + CAT.ESTADO.clip() + "\")"));
    return out;
}

}  // namespace

const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        {"cierre-autoliquidacion", "Beno2:Aut506", "Cierre del período de autoliquidación", true,
         closing},
    };
    return all;
}

}  // namespace desk
