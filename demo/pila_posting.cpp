#include "demo/pila_posting.h"

#include <string>
#include <tuple>
#include <vector>

#include "data/tables/cbt.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/esv.h"
#include "data/tables/puc.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/table.h"

namespace demo {

namespace {

// The accounts of an entity branch's service, on the row the affiliations wrote.
bool put_accounts(const char* entity, const char* service, const char* account, const char* nature,
                  const char* contra) {
    rt::OpenedHere esv(ESV);
    ESV.clear();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = "PRINCIPAL";
    ESV.SERVICIO = service;
    if (!ESV.get(ESV.ESVLLAVE)) return false;
    ESV.CTA_EMP = account;
    ESV.NATURA_EMP = nature;
    ESV.CTA_CRZ_EMP = contra;
    return ESV.put();
}

// The demo's own names of four accounts and its branches' accounts (the return's vouchers
// and rules are the standard configuration's files).
bool make_pila_posting_people() {
    for (const auto& [code, name] : std::vector<std::pair<const char*, const char*>>{
             {"510568", "Aportes a administradoras de riesgos laborales"},
             {"510569", "Aportes a entidades promotoras de salud"},
             {"520569", "Aportes a entidades promotoras de salud (ventas)"},
             {"237006", "Aportes a administradoras de riesgos laborales"}}) {
        if (!upsert(PUC, PUC.PUCLLAVE, [&] {
                PUC.CUENTA = code;
                PUC.NOMCUENTA = name;
                PUC.CNSPUC_GP = code;
            })) {
            return false;
        }
    }
    // The employer's pension and health compared with what the payroll and the approved
    // settlements of the month posted; the risks posted as the return declares them, by the
    // rules of their own code, the expense by the employee's cost centre as the others.
    if (!put_accounts(kPensionAdministrator, kPensionService, "%0600", "Debito", "") ||
        !put_accounts(kHealthAdministrator, kHealthService, "%1001", "Debito", "") ||
        !put_accounts(kRiskAdministrator, kRiskService, "%0610", "Debito", "")) {
        return false;
    }
    return true;
}

}  // namespace

bool make_pila_posting_demo() {
    // The codes of the risks and of the return's parafiscal contribution types (0610, 0833 to
    // 0835), the variables by which the return's posting compares what was accrued, its
    // groupings (AUPE, AUCF, AUIC, AUSE), the vouchers AUT and PAR, their accounts and rules
    // are the standard configuration's files.
    return make_pila_posting_people();
}

}  // namespace demo
