#include "demo/insurance.h"

#include <string>
#include <vector>

#include "data/tables/cue.h"
#include "data/tables/cuz.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "demo/structure.h"

namespace demo {

namespace {

constexpr const char* kCompany = "PRINCIPAL";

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
    // December, with its December instalment and the instalment's items, from the demo's
    // files.
    std::vector<std::string> faults;
    return load_company_files({"IPF", "CUTP", "FCTI", "DFR", "DFRP", "DFRI"}, faults);
}

}  // namespace demo
