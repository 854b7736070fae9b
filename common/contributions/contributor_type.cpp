#include "common/contributor_type.h"

#include <string>

#include "data/tables/ser.h"
#include "data/tables/tcot.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace contributions {

bool contributor_type_pays(std::string_view type, std::string_view service, bool worker_share) {
    const std::string code = rt::clip(type), service_code = rt::clip(service);
    if (code.empty() || service_code.empty()) return true;
    rt::OpenedHere ser(SER), tcot(TCOT);
    const rt::RecordSnapshot kept_ser = SER.snapshot(), kept_tcot = TCOT.snapshot();
    SER.clear();
    SER.SERVICIO = service_code;
    std::string kind;
    if (SER.get(SER.SERLLAVE)) kind = rt::upper(SER.TIPO.clip());
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = code;
    const bool known = TCOT.get(TCOT.TCOTLLAVE);
    const std::string health = rt::upper(TCOT.SALUD.clip());
    const std::string pension = rt::upper(TCOT.PENSION.clip());
    const std::string risks = rt::upper(TCOT.RIESGOS.clip());
    SER.restore(kept_ser);
    TCOT.restore(kept_tcot);
    rt::clear_error();
    if (!known) return true;
    if (kind == "S") return health != "N" && !(worker_share && health == "E");
    if (kind == "P") return pension != "N";
    if (kind == "R") return risks != "N";
    return true;
}

}  // namespace contributions
