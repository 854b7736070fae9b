// `nomina post payments`: the cheques and transfers that paid the accounting month's payroll
// periods posted to the accounting movement (and to the bank movement where enabled).
#pragma once

#include <string>

namespace host {

class Output;

struct PaymentPostOptions {
    std::string year, month;       // the accounting period
    std::string voucher;           // --comprobante: the cheque lines' voucher
    std::string transfer_voucher;  // --comprobante-transferencias (default: the parameter)
    std::string debit_account;     // --cuenta-debito
    bool only_approved = false;    // --solo-aprobados
    bool transfers_only = false;   // --solo-transferencias
    bool json = false;
};
bool check_payment_post_options(const PaymentPostOptions& o, std::string& why);

// 0 done, 1 failures counted, 2 bad input, 4 refused by a lock, 5 storage.
int run_post_payments(const PaymentPostOptions& o, Output& output);

}  // namespace host
