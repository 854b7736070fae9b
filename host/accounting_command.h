// nomina accounting: voucher numbers, consecutives and disbursement numbers of the
// accounting of financial documents, the account balances of a month and a voucher.
#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace host {

struct AccountingOptions {
    enum class Command { Number, Consecutive, Disbursement, Balances, Voucher };
    Command command = Command::Number;
    // number
    std::string type, key, mode = "0", give_back;
    // consecutive
    std::string document, level;
    bool back = false;
    // disbursement
    std::string document_class, cheque, payment_form;
    std::string number;  // the voucher number of a disbursement, or of a voucher shown
    // balances (the period is the global --ano and --mes), voucher
    std::string account, voucher_key;
    bool json = false;
};

// The commands of nomina accounting and their options, under `accounting`.
void register_accounting_commands(CLI::App& accounting, AccountingOptions& o);

// Runs one accounting command for the company GLO.CIAUSR. 0 when done, 1 when a failure was
// counted or nothing was found to give, 2 for bad input (nothing read or written).
int run_accounting(const AccountingOptions& o, std::ostream& out, std::ostream& err);

}  // namespace host
