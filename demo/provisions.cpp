#include "demo/provisions.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_provisions_demo() {
    // The vouchers PRV and PRF, the provision and contribution codes (concepts without a
    // payroll or settlement policy, which the payroll run and the settlement pass over) and
    // their bases' groupings (PRES, VACP, IBCP) are the standard configuration's files.
    // The provisions and contributions (PPR) are the standard configuration's file's; the demo
    // names its one worker owed SENA and ICBF in a grouping (an office's own company has them
    // by the month's pay, art. 114-1 ET, nobody to name), and the integrated return's fund,
    // SENA and ICBF its family fund: its own file of them over the standard rows.
    // Only David Torres earns ten minimum wages: the company pays SENA and ICBF for him
    // alone (grouping AP10, a row of the demo's file of employee groupings).
    // The integral salary's contributions on its 70 % (Demla:PrvFact_Pres and
    // Demla:AplicFact) are parameters of the standard configuration's file.
    std::vector<std::string> faults;
    return load_company_files({"PPR"}, faults);
}

}  // namespace demo
