#include "demo/current_account.h"

#include <utility>

#include "data/tables/cch.h"
#include "data/tables/ccs.h"
#include "data/tables/pgd.h"
#include "demo/affiliations.h"
#include "demo/rows.h"

namespace demo {

namespace {

struct Row {
    const char* service;
    const char* number;
    const char* description;
    const char* sign;
    const char* account;
};

// December's payment rows, one per administrator and service at the main branch: the
// month's contributions on row "001", the pension fund's on "002".
struct Payment {
    const char* entity;
    const char* service;
    double mandatory, fund;
};

}  // namespace

bool make_current_account_demo() {
    const Row rows[] = {
        {"SA", "001", "Aportes obligatorios", "+", "237005"},
        {"PE", "001", "Aportes obligatorios", "+", "238030"},
        {"RP", "001", "Aportes obligatorios", "+", ""},
        {"PE", "002", "Fondo de solidaridad pensional", "+", ""},
        {"SA", "900", "Saldo a favor", "-", ""},
        {"PE", "900", "Saldo a favor", "-", ""},
        {"RP", "900", "Saldo a favor", "-", ""},
    };
    for (const Row& r : rows) {
        if (!upsert(PGD, PGD.PGDLLAVE, [&] {
                PGD.SERVICIO = r.service;
                PGD.RENGLON = r.number;
                PGD.DESCRIPCION = r.description;
                PGD.SIGNO = r.sign;
                PGD.CTA_CONT = r.account;
                PGD.NATURA_CONT = r.account[0] ? "Debito" : "";
            })) {
            return false;
        }
    }
    const Payment payments[] = {
        {kHealthAdministrator, kHealthService, 3459200, 0},
        {kPensionAdministrator, kPensionService, 7885900, 295000},
        {kRiskAdministrator, kRiskService, 253100, 0},
    };
    for (const Payment& p : payments) {
        const double total = p.mandatory + p.fund;
        if (!upsert(CCS, CCS.CCSLLAVE1, [&] {
                CCS.ANO = "2026";
                CCS.MES = "12";
                CCS.EMP_SS = p.entity;
                CCS.SUCURSAL = "PRINCIPAL";
                CCS.SERVICIO = p.service;
                CCS.VLR_FACT = CCS.VLR_LIQ = CCS.VLR_PAG = total;
            })) {
            return false;
        }
        for (const auto& [number, value] : {std::pair{"001", p.mandatory}, {"002", p.fund}}) {
            if (value <= 0) continue;
            if (!upsert(CCH, CCH.CCHLLAVE, [&] {
                    CCH.ANO = "2026";
                    CCH.MES = "12";
                    CCH.EMP_SS = p.entity;
                    CCH.SUCURSAL = "PRINCIPAL";
                    CCH.SERVICIO = p.service;
                    CCH.RENGLON = number;
                    CCH.VLR_FACT = CCH.VLR_LIQ = CCH.VLR_PAG = value;
                })) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace demo
