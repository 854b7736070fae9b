// The posting of a payment order's own accounting lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Posts the payment order in CIG's buffer from its own accounting lines (CIGH) to one
// voucher under the order's number, in one unit: the order's value and value paid checked,
// the period of its date, the voucher type of the posting parameters VCF in mode "N" (else
// the earlier voucher's), one voucher line per order line (bank lines with the bank's third
// party and the item's cheque number), the voucher number, the order's own consecutive (its
// class + "CIG") and the marks on the order and its items. "Proceso Realizado" is shown
// after a posting that stood, in mode "M" or for an order posted before. 0 when committed,
// 1 when undone (the reason in the trace); a blank order number does nothing and gives 0.
std::uint8_t CONT_CIGH(std::optional<std::string_view> mode = std::nullopt);
