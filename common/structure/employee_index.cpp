// The employee's current value of a structure index.
#include <string>
#include <string_view>

#include "common/structure.h"
#include "data/tables/emp.h"
#include "runtime/text.h"

bool employee_index_value(std::string_view index, std::string& value) {
    const std::string name = rt::upper(rt::clip(index));
    if (name == "PROYECTO") {
        value = EMP.PROYECTO.str();
    } else if (name == "AREA") {
        value = EMP.AREA.str();
    } else if (name == "CCOSTO") {
        value = EMP.CCOSTO.str();
    } else if (name == "OFICIO") {
        value = EMP.OFICIO.str();
    } else if (name == "DEPTO") {
        value = EMP.DPTO.str();
    } else {
        return false;
    }
    return true;
}
