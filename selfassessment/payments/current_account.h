// The current account with each administrator: the totals of a payment row (CCS) worked
// out from its lines (CCH) by the sign of their payment or deduction row (PGD), and the
// payment recorded on the row. Each stores only its own columns, by the row's key.
#pragma once

#include <string>

namespace BENO2 {

// The payment row's totals from its committed lines: payments ("+") add, deductions
// subtract the invoiced and liquidated values; the payable total counts payments only; a
// line whose row is not in PGD counts in none.
struct AccountTotals {
    double invoiced = 0, liquidated = 0, payable = 0;
};
AccountTotals account_totals(const std::string& year, const std::string& month,
                             const std::string& entity, const std::string& branch,
                             const std::string& service);

// The invoiced total (CCS:VLR_FACT) of the payment row in CCS's buffer, or the liquidated
// and payable totals (CCS:VLR_LIQ, CCS:VLR_PAG), stored alone in a transaction that first
// takes the row's lock, so that the lines another user stored meanwhile count; the buffer
// takes the stored values. A failed write is traced, counted and shown; false then.
bool store_invoiced_total();
bool store_paid_totals();
// The payment's date, form and payer (CCS:F_PAGO, CCS:FORM_PAGO, CCS:CAJA) of the row in
// CCS's buffer, stored alone; the same failure rule.
bool store_payment();

}  // namespace BENO2
