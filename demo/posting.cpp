#include "demo/posting.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_posting_demo() {
    // The vouchers NOM, LIQ and EGR are the standard configuration's file's; the demo's own
    // accounts and names of the chart (its bank account, the administration's expenses, the
    // sales' contributions) are its file's. Its accounting months are its books' file.
    std::vector<std::string> faults;
    if (!load_company_files({"PUC"}, faults)) return false;
    // The rules are the demo's own set: its file is the whole of its vouchers and sources,
    // the standard rules of those it does not hold removed with their account parts.
    if (!load_company_files({"CCU"}, faults, true)) return false;
    // Its expense rules post by the cost centre's account part, as the standard books' do:
    // the parts of its own rules from its file. Then its own parameters: the cheques and
    // transfers that paid the payroll post in voucher EGR (the standard configuration's
    // Cmpbte:Chq), debiting the salaries payable, the bank movement off; a settlement's
    // payment by transfer; the transfer files the authorisation of payments offers; and the
    // exports' settings.
    return load_company_files({"CPS", "VSV"}, faults);
}

}  // namespace demo
