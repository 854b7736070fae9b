#include "setup/import/blank_values.h"

#include <string>

#include "common/classification.h"
#include "common/nit.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/suc.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "setup/import/integral.h"
#include "setup/import/rows.h"

namespace import {

namespace {

constexpr const char* kPrincipalBranch = "PRINCIPAL";

}  // namespace

bool employee_document(const RowCheck&, std::string& value) {
    Rows rows;
    if (!query("SELECT DOCTO_IDENT FROM EMP WHERE EMPLEADO = " + lit(ESE.EMPLEADO.clip()), rows))
        return false;
    value = rows.empty() ? std::string() : rows[0][0];
    return true;
}

bool principal_branch(const RowCheck& row, std::string& value) {
    Rows rows;
    if (!query("SELECT SUCURSAL FROM SUC ORDER BY SUCURSAL", rows)) return false;
    value = kPrincipalBranch;
    if (rows.empty()) return true;
    std::string list;
    for (const auto& r : rows) {
        if (rt::same_upper(r[0], kPrincipalBranch)) {
            value = r[0];
            return true;
        }
        list += (list.empty() ? "" : ", ") + r[0];
    }
    if (rows.size() == 1) {
        value = rows[0][0];
        return true;
    }
    value.clear();
    row.fault("SUCURSAL",
              "en blanco es la sucursal principal y la compañía tiene varias sucursales (" + list +
                  "), ninguna de código PRINCIPAL: escriba la sucursal de la afiliación");
    return true;
}

bool payroll_salary(const RowCheck& row, std::string& value) {
    const std::string employee = ESE.EMPLEADO.clip();
    Rows rows;
    if (!query("SELECT SALARIO, TIPO_NOM FROM HSL WHERE EMPLEADO = " + lit(employee) +
                   " ORDER BY F_AUMENTO DESC, CNSHSL DESC",
               rows)) {
        return false;
    }
    if (rows.empty()) {
        row.fault("SAL_REP", "en blanco es el salario de la nómina y el empleado " + employee +
                                 " no tiene historia salarial (HSL): importe antes su salario "
                                 "o escriba el salario que se reporta");
        return true;
    }
    double salary = 0;
    if (!monthly(rt::to_number(rows[0][0]), rows[0][1], salary)) return false;
    value = rt::num_text(rt::round_to(salary, 0.01));
    return true;
}

bool branch_check_digit(const RowCheck&, std::string& value) {
    const std::string nit = SUC.NIT.clip();
    value = nit_fault(nit).empty() ? DIGITODV(nit) : std::string();
    return true;
}

bool branch_department(const RowCheck&, std::string& value) {
    const std::string city = SUC.CIUDAD.clip();
    value = city.size() == 5 ? city.substr(0, 2) : std::string();
    return true;
}

bool contract_type(const RowCheck& row, std::string& value) {
    if (!EMP.F_VCMT_CONTR) {
        value = "TI";
        return true;
    }
    row.fault("TP_CONTR", "en blanco es un contrato a término indefinido y el empleado " +
                              EMP.EMPLEADO.clip() + " tiene vencimiento (F_VCMT_CONTR " +
                              shown(EMP.F_VCMT_CONTR) +
                              "): escriba su tipo de contrato (TF término fijo, OL obra o "
                              "labor, AP aprendizaje...)");
    return true;
}

}  // namespace import
