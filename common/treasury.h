// Treasury of the company: disbursement numbers of payments.
#pragma once

#include <string>
#include <string_view>

// The disbursement number of a payment being posted (at most 20 characters): for a class
// other than "P" the consecutive of the class followed by "CIG"; for class "P" by the mode
// and the kind of bank payment FPF.EGRESOBCO of the payment form in FPF's buffer: mode "4"
// (or "3" for a cheque) the voucher type in four digits followed by the voucher number,
// "2" for a cheque the cheque number, "9" for a cheque the consecutive "PLQE", otherwise
// the consecutive "PCIG". Blank when none could be made.
std::string GEN_EGRESO(std::string_view mode = {}, std::string_view document_class = {},
                       std::string_view voucher_type = {}, std::string_view voucher_number = {},
                       std::string_view cheque_number = {});
