#include "demo/closing.h"

#include <string>

#include "data/tables/cat.h"
#include "data/tables/ese.h"
#include "data/tables/nvs.h"
#include "demo/affiliations.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace demo {

namespace {

// December's calendar of a form type, open.
bool put_open_calendar(const char* type = "I") {
    rt::OpenedHere cat(CAT);
    CAT.clear();
    CAT.ANO = "2026";
    CAT.MES = "12";
    CAT.TIPO_PLANILLA = type;
    if (CAT.get(CAT.CATLLAVE)) return true;
    if (rt::error_code() != rt::kRecordNotFound) return false;
    CAT.DESCRIPCION = std::string(type) == "I" ? "Diciembre 2026" : "Diciembre 2026 corr.";
    CAT.F_INI = rt::make_date(12, 1, 2026);
    CAT.F_FIN = rt::make_date(12, 31, 2026);
    CAT.F_LGAP = rt::make_date(1, 5, 2027);
    CAT.F_LPAP = rt::make_date(1, 12, 2027);
    return CAT.add();
}

}  // namespace

bool make_closing_demo() {
    // The services the affiliations name are the standard configuration's file's.
    // December's normal calendar and its correction form, both open.
    if (!put_open_calendar() || !put_open_calendar("N")) return false;
    rt::Connection& c = rt::thread_connection();
    // The self-assessment's settings (the permanent salary change's code, the base capped at
    // 25 minimum wages) are the standard configuration's file's.
    // Felipe Díaz's health and pension affiliations (of a salary the closing updates)
    // report 2,000,000 until the closing of December carries his raise into them.
    if (!c.exec("UPDATE ESE SET SAL_REP = 2000000, SAL_FIJO = 0 WHERE EMPLEADO = 'E006' AND "
                "SERVICIO IN ('" +
                std::string(kHealthService) + "', '" + kPensionService + "') AND SAL_REP = 0")) {
        return false;
    }
    rt::OpenedHere nvs(NVS);
    if (!NVS.send_sql("SELECT * FROM NVS WHERE NVS.DOCTO_IDENT = '1010000006' AND "
                      "NVS.COD_NOVEDAD = 'VSP'")) {
        return false;
    }
    if (NVS.next()) return true;
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    for (const auto& [entity, service] : {std::pair{kHealthAdministrator, kHealthService},
                                          std::pair{kPensionAdministrator, kPensionService}}) {
        NVS.clear();
        NVS.ANO = "2026";
        NVS.MES = "12";
        NVS.EMP_SS = entity;
        NVS.SUCURSAL = "PRINCIPAL";
        NVS.SERVICIO = service;
        NVS.COD_NOVEDAD = "VSP";
        NVS.F_INI = rt::make_date(12, 10, 2026);
        NVS.DOCTO_IDENT = "1010000006";
        NVS.SALARIO = 2300000;
        if (!NVS.add()) return false;
    }
    return true;
}

}  // namespace demo
