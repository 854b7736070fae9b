// Whether the employee in EMP's buffer was born abroad or lives abroad, from the countries
// of the cities of birth and residence.
#include <string>

#include "common/bram.h"
#include "common/identity.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/pais.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Looks up the city's department and country; true when city and department were found
// (PAIS then holds the country, or a cleared buffer when the country is unknown, which
// reads as not the local one). `missing_city` is the trace line for an unknown city.
bool country_of(std::string_view city, std::string_view missing_city) {
    CIU.clear();
    CIU.CIUDAD = rt::clip(city);
    if (!CIU.get(CIU.CIULLAVE)) {
        trace_line(std::string(missing_city) + EMP.EMPLEADO.str());
        return false;
    }
    DEP.clear();
    DEP.DPTO = CIU.DPTO.str();
    if (!DEP.get(DEP.DEPLLAVE)) {
        trace_line(" EMPLEADO " + EMP.EMPLEADO.str() + " SIN DEPARTAMENTO PARA CIU:DPTO " +
                   CIU.DPTO.str());
        return false;
    }
    PAIS.clear();
    PAIS.PAIS = DEP.PAIS.str();
    if (!PAIS.get(PAIS.PAISLLAVE)) {
        trace_line(" PAIS NO ENCONTRADO - " + DEP.PAIS.str());
        PAIS.clear();
    }
    return true;
}

}  // namespace

void O_EXTJRSID() {
    rt::OpenedHere ciu(CIU);
    rt::OpenedHere dep(DEP);
    // Opened here too: a closed country table would make every employee foreign.
    rt::OpenedHere pais(PAIS);
    WEP.COL_EXT = "";
    WEP.EXTRANJERO = "";
    if (country_of(EMP.CIUDAD_N.str(), " EMPLEADO SIN CIUDAD DE NACIMIENTO  REVISE - ") &&
        PAIS.IDLOCAL == 0) {
        WEP.EXTRANJERO = "X";
    }
    if (WEP.EXTRANJERO.blank() &&
        country_of(EMP.CIUDAD.str(), " EMPLEADO SIN CIUDAD DE RESIDENCIA REVISE - ") &&
        PAIS.IDLOCAL == 0) {
        WEP.COL_EXT = "X";
    }
}
