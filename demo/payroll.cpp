#include "demo/payroll.h"

#include "data/tables/emp.h"
#include "runtime/table.h"

namespace demo {

bool make_payroll_demo() {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = "E005";
    if (!EMP.get(EMP.EMPLLAVE)) return false;
    EMP.IND_P_LIQ = "";
    return EMP.put();
}

}  // namespace demo
