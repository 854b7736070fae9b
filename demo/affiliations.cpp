#include "demo/affiliations.h"

#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/tables/ama.h"
#include "data/tables/ase.h"
#include "data/tables/cco.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/suc.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace demo {

bool put_branch(const BranchRow& b) {
    const std::string digit = DIGITODV(b.nit);
    if (digit.empty()) {
        rt::set_error(rt::kRecordNotFound, "el NIT no es un número: " + b.nit);
        return false;
    }
    return upsert(SUC, SUC.SUCLLAVE, [&] {
        SUC.SUCURSAL = b.code;
        SUC.NIT = b.nit;
        SUC.DV = digit;
        SUC.NOMBRE_SUC = b.name;
        SUC.ARP = b.risk_entity;
        SUC.COD_PILA = b.pila_code;
        SUC.NOMBRE_PILA = b.pila_name;
        SUC.DESCRIPCION = b.name;
    });
}

bool put_cost_centre(std::string_view code, std::string_view description) {
    return upsert(CCO, CCO.CCOLLAVE, [&] {
        CCO.CCOSTO = code;
        CCO.DESCRIPCION = description;
    });
}

bool assign_cost_centre(std::string_view employee, std::string_view cost_centre) {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = employee;
    if (!EMP.get(EMP.EMPLLAVE)) return false;
    EMP.CCOSTO = cost_centre;
    return EMP.put();
}

bool put_affiliation(const AffiliationRow& a) {
    return upsert(ESE, ESE.ESELLAVE, [&] {
        ESE.EMPLEADO = a.employee;
        ESE.DOCTO_IDENT = a.document;
        ESE.EMP_SS = a.entity;
        ESE.SUCURSAL = a.branch;
        ESE.SERVICIO = a.service;
        ESE.SAL_FIJO = a.salary_kind;
    });
}

bool put_entity_settings(std::string_view entity, std::string_view branch, std::string_view service,
                         double total, double share) {
    return upsert(ESV, ESV.ESVLLAVE, [&] {
        ESV.EMP_SS = entity;
        ESV.SUCURSAL = branch;
        ESV.SERVICIO = service;
        ESV.APORTE = total;
        ESV.APORTE_TR = share;
        ESV.CODIGO = entity;  // the branch service's code on the records and the return
    });
}

bool put_declared_month(const DeclaredMonthRow& m) {
    rt::OpenedHere ama(AMA);
    // The month has no key of its own besides its id: find the row it replaces.
    const std::string find =
        "SELECT AMA.CNSAMA FROM AMA WHERE AMA.ANO = " + FNSQLFMT(m.year) +
        " AND AMA.MES = " + FNSQLFMT(m.month) + " AND AMA.EMP_SS = " + FNSQLFMT(m.entity) +
        " AND AMA.SUCURSAL = " + FNSQLFMT(m.branch) + " AND AMA.SERVICIO = " + FNSQLFMT(m.service) +
        " AND AMA.EMPLEADO = " + FNSQLFMT(m.employee);
    if (!AMA.send_sql(find)) return false;
    std::int32_t id = AMA.next() ? AMA.CNSAMA : 0;
    return upsert(AMA, AMA.AMALLAVE0, [&] {
        AMA.CNSAMA = id;
        AMA.ANO = m.year;
        AMA.MES = m.month;
        AMA.EMP_SS = m.entity;
        AMA.SUCURSAL = m.branch;
        AMA.SERVICIO = m.service;
        AMA.EMPLEADO = m.employee;
        AMA.DIAS_COT = m.days;
        AMA.IBC = m.base;
        AMA.FONDO_SOLI = m.solidarity_fund;
        AMA.DOCTO_IDENT = m.document;
    });
}

bool put_employee_variable(std::string_view employee, std::string_view document,
                           std::string_view variable, std::string_view value) {
    return upsert(EMV, EMV.EMVLLAVE, [&] {
        EMV.EMPLEADO = employee;
        EMV.VARIABLE_ = variable;
        EMV.DATO = value;
        EMV.DOCTO_IDENT = document;
    });
}

bool put_membership(std::string_view employee, std::string_view association,
                    std::string_view concept_code, double percent, double fixed_value) {
    return upsert(ASE, ASE.ASELLAVE, [&] {
        ASE.EMPLEADO = employee;
        ASE.ASOCIACION = association;
        ASE.CONCEPTO = concept_code;
        ASE.PORCENT = percent;
        ASE.VR_FIJO = fixed_value;
    });
}

bool make_affiliations_demo() {
    // The cost centres with their part of the expense accounts in the structure (which the
    // cost centres' import leaves blank), the branch, the administrators' settings at the
    // branch and the employees' affiliations (health, pension and occupational risk) are the
    // demo's files.
    // Their administrators first, from the demo's file over the reference list's rows (a
    // database made by init has them), with their magnetic media in the demo's format.
    std::vector<std::string> faults;
    if (!load_company_files({"ESS", "CCO", "DTX", "SUC", "ESV", "ESE"}, faults)) return false;
    // The members of the union and of the employees' fund, from the demo's file.
    if (!load_company_files({"ASE"}, faults)) return false;
    // Carla Pérez's health declared for September to November 2026, above four minimum
    // wages with the solidarity fund, and Inés Vargas's and Jorge Niño's November on their
    // salary (the base of December's incapacity and unpaid leave): the demo's file of the
    // months declared before the system.
    return load_company_files({"AMA"}, faults);
}

}  // namespace demo
