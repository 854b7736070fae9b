#include "demo/insurance.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/cue.h"
#include "data/tables/cuz.h"
#include "data/tables/dfri.h"
#include "data/tables/dfrp.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/dates.h"

namespace demo {

namespace {

constexpr const char* kCompany = "PRINCIPAL";
constexpr const char* kInsurer = "900000066";
constexpr const char* kCharge = "DIF-SEG-2026";
constexpr const char* kDecember = "DIF-SEG-2026-01";

}  // namespace

bool make_insurance_demo() {
    // The insurer is a third party of the demo's file, loaded with the treasury.
    // The insurance expense, by cost centre, where the prepaid insurance is amortised to.
    if (!upsert(CUE, CUE.CUELLAVE, [] {
            CUE.COMPANIA = kCompany;
            CUE.CUENTA = "513030";
            CUE.DESCRIPCION = "Seguros";
        })) {
        return false;
    }
    for (const char* sum : {"513030", "5130"}) {
        if (!upsert(CUZ, CUZ.CUZLLAVE, [&] {
                CUZ.COMPANIA = kCompany;
                CUZ.CUENTA = "513030";
                CUZ.CUENTASUMA = sum;
            })) {
            return false;
        }
    }
    if (!put_account_dimension(kCompany, "513030", "Ccosto")) return false;
    // The year's group life insurance of the staff, paid in advance: the invoice's items
    // (the invoice is in the demo's file of invoices, loaded with the payment order), the
    // imputations of the documents' items, whose names describe their lines, and the
    // accounting policies that give their accounts when the invoice is posted under the
    // policy (the insurance bought for the year is deferred, the supplier's invoice a
    // payable), and the prepaid insurance amortised over twelve commercial months from
    // December, from the demo's files.
    std::vector<std::string> faults;
    if (!load_company_files({"IPF", "CUTP", "FCTI", "DFR"}, faults)) return false;
    // December's instalment of the charge and its items.
    if (!upsert(DFRP, DFRP.DFRPLLAVE, [] {
            DFRP.CNSDFR = kCharge;
            DFRP.CNSDFRP = kDecember;
            DFRP.N_CUOTA = 1;
            DFRP.COMPANIA = kCompany;
            DFRP.IDTERCERO = kInsurer;
            DFRP.N_DOCUMENTO = "FV-2002";
            DFRP.F_CONTAB = rt::make_date(12, 31, 2026);
            DFRP.VR_CUOTA = 100000;
            DFRP.ANO = "2026";
            DFRP.MES = "12";
        })) {
        return false;
    }
    struct Amortisation {
        std::int16_t n;
        const char* account;
        const char* side;
        const char* cost_centre;
    };
    for (const Amortisation& i :
         {Amortisation{1, "513030", "DB", "100"}, Amortisation{2, "170520", "CR", ""}}) {
        if (!upsert(DFRI, DFRI.DFRILLAVE, [&] {
                DFRI.CNSDFR = kCharge;
                DFRI.CNSDFRP = kDecember;
                DFRI.N_CUOTA = i.n;
                DFRI.CPTODFR = i.account;
                DFRI.DB_CR = i.side;
                DFRI.VR_TOTAL = 100000;
                DFRI.F_CONTAB = rt::make_date(12, 31, 2026);
                DFRI.CCOSTO = i.cost_centre;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace demo
