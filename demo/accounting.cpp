#include "demo/accounting.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_accounting_demo() {
    // The company's books from its files, each after the ones it names: its voucher types,
    // the numbering of its payment documents, its accounting months (December 2026 the first
    // open), its closing date, the vouchers of its bank movements and documents, its own
    // accounts with their sums, the third party as a structure of the company with the
    // accounts that carry it or the cost centre, and November's bank balance December opens
    // with.
    std::vector<std::string> faults;
    return load_company_files(
        {"CBT", "GCSP", "CPC", "VCT", "VBC", "VCF", "CUE", "CUZ", "TRC", "CUI", "SAC"}, faults);
}

}  // namespace demo
