#include "demo/documents.h"

#include <string>
#include <vector>

#include "demo/company_files.h"
#include "runtime/table.h"

namespace demo {

bool make_documents_demo() {
    // The contract types and retirement reasons are the standard configuration's (E008's
    // reason is in the demo's file of retirements). The documents' parameters (the currency
    // word, the average salary's concept 0001, whose twelve-month average on calendar days is
    // in the file of concept variables, and the company's code in the loan receipts' barcode)
    // are rows of the demo's file of parameters,
    // loaded with its posting. The demo's files: E011's fixed-term contract, the
    // administrative assistant's duties (trade "AUX") that the documents print broken into
    // lines, and the receipt of E010's loan for the second fortnight of December with its
    // collection period and capital line.
    std::vector<std::string> faults;
    return load_company_files({"ECNC", "IDD", "OID", "PCPR", "PMCC", "PMCD"}, faults);
}

}  // namespace demo
