#include "selfassessment/closing/affiliation_salary.h"

#include <utility>

#include "data/tables/ese.h"
#include "data/tables/nvs.h"
#include "selfassessment/qirna.h"

namespace QIRNA {

bool salary_type_kept(std::int16_t type) {
    return type == 2 || type == 3 || type == 6;
}

double novelty_new_salary() {
    return NVS.VALOR != 0 ? NVS.VALOR : NVS.SALARIO;
}

SalaryUpdate update_affiliation_salary(double salary, rt::Date from) {
    if (salary_type_kept(ESE.SAL_FIJO) || salary <= 0) return SalaryUpdate::Kept;
    // Already brought up to date: the salary before it stays where it is.
    if (ESE.SAL_REP == salary && ESE.F_VIGENCIA == from) return SalaryUpdate::Kept;
    ChangedAffiliation c{ESE.EMPLEADO.clip(), ESE.EMP_SS.clip(), ESE.SUCURSAL.clip(),
                         ESE.SERVICIO.clip(), ESE.SAL_REP,       salary,
                         from.day_number()};
    ESE.SAL_ANT = ESE.SAL_REP;
    ESE.SAL_REP = salary;
    ESE.F_VIGENCIA = from;
    if (!ESE.put()) return SalaryUpdate::Failed;
    MOD.closing.changed.push_back(std::move(c));
    return SalaryUpdate::Changed;
}

}  // namespace QIRNA
