#include "setup/import/blank_values.h"

#include <string>

#include "common/classification.h"
#include "common/nit.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/suc.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/integral.h"
#include "setup/import/rows.h"

namespace import {

namespace {

constexpr const char* kPrincipalBranch = "PRINCIPAL";

// Of the branches' rows (their code first), the principal one: coded PRINCIPAL, or the
// company's only branch; null when there is none.
const std::vector<std::string>* principal_of(const Rows& rows) {
    for (const auto& r : rows)
        if (rt::same_upper(r[0], kPrincipalBranch)) return &r;
    return rows.size() == 1 ? &rows[0] : nullptr;
}

// The municipality of the branch an employee names, or of the principal one when he names
// none: empty when it is not in.
bool city_of_branch(const std::string& branch, std::string& value) {
    Rows rows;
    if (!query("SELECT SUCURSAL, CIUDAD FROM SUC ORDER BY SUCURSAL", rows)) return false;
    value.clear();
    const std::string named = rt::clip(branch);
    const std::vector<std::string>* found = nullptr;
    if (named.empty()) {
        found = principal_of(rows);
    } else {
        for (const auto& r : rows)
            if (r[0] == named) found = &r;
    }
    if (found) value = rt::clip((*found)[1]);
    return true;
}

// The one administrator the risk affiliations of a branch name: empty when they name none or
// several.
bool risk_administrator_of(const std::string& branch, std::string& value) {
    Rows rows;
    if (!query("SELECT DISTINCT ESE.EMP_SS FROM ESE JOIN SER ON SER.SERVICIO = ESE.SERVICIO "
               "WHERE SER.TIPO = 'R' AND ESE.SUCURSAL = " +
                   lit(branch),
               rows))
        return false;
    value = rows.size() == 1 ? rt::clip(rows[0][0]) : std::string();
    return true;
}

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
    if (const std::vector<std::string>* principal = principal_of(rows)) {
        value = (*principal)[0];
        return true;
    }
    std::string list;
    for (const auto& r : rows) list += (list.empty() ? "" : ", ") + r[0];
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

bool branch_city(const RowCheck&, std::string& value) {
    return city_of_branch(EMP.SUC_CIA.clip(), value);
}

bool carry_branch_city(const std::vector<std::string>&) {
    Rows employees;
    if (!query("SELECT EMPLEADO, SUC_CIA FROM EMP WHERE CIUDAD_TRABAJA = '' OR CIUDAD_TRABAJA IS "
               "NULL",
               employees))
        return false;
    rt::Connection& db = rt::thread_connection();
    for (const auto& e : employees) {
        std::string city;
        if (!city_of_branch(e[1], city)) return false;
        if (!city.empty() && !db.exec("UPDATE EMP SET CIUDAD_TRABAJA = " + lit(city) +
                                      " WHERE EMPLEADO = " + lit(e[0])))
            return false;
    }
    return true;
}

bool branch_risk_administrator(const RowCheck&, std::string& value) {
    return risk_administrator_of(SUC.SUCURSAL.clip(), value);
}

bool carry_risk_administrator(const std::vector<std::string>&) {
    Rows branches;
    if (!query("SELECT SUCURSAL FROM SUC WHERE ARP = '' OR ARP IS NULL", branches)) return false;
    rt::Connection& db = rt::thread_connection();
    for (const auto& b : branches) {
        std::string administrator;
        if (!risk_administrator_of(b[0], administrator)) return false;
        if (!administrator.empty() && !db.exec("UPDATE SUC SET ARP = " + lit(administrator) +
                                               " WHERE SUCURSAL = " + lit(b[0])))
            return false;
    }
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

bool listed_media_format(const RowCheck&, std::string& value) {
    const std::string code = rt::upper(ESS.EMP_SS.clip());
    for (const std::vector<std::string>& r : standard_keys("ESS", {"EMP_SS", "FMT_ARCH"}))
        if (rt::upper(r[0]) == code) value = r[1];
    return true;
}

}  // namespace import
