// The balance check of the vouchers an export sends to an outside ledger: the debits and
// credits of each voucher code compared on their own, whatever the order of the rows, so
// that an unbalanced code is never hidden behind a balanced one read after it. The general
// ledger's exporter and the other ledgers' exporters share it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ledgers {

// One row of the grouped balance statement: a voucher code, a side and its sum.
struct BalanceRow {
    std::string code;
    double amount = 0;
    bool debit = false;
};

// The first code, in the order the codes first appear, whose debits and credits differ
// once each is rounded to the hundredth; with it its two totals.
struct Unbalanced {
    std::string code;
    double debits = 0, credits = 0;
};
std::optional<Unbalanced> first_unbalanced(const std::vector<BalanceRow>& rows);

// "ERROR EN COMPROBANTE " + code + " TOTAL DEBITOS " + ... + ", DIFERENCIA " + difference,
// the amounts whole, with thousands separators and a leading minus, trimmed.
std::string unbalanced_text(const Unbalanced& u);

}  // namespace ledgers
