// The posting of the entries other modules hand over (the entry queue of
// data/context/module_entries.h): into the voucher of their document, or into the invoice
// the commitments module pays or collects.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/tables/mch.h"
#include "runtime/dates.h"
#include "runtime/queue.h"

// Posts the entry in the entry queue's buffer into the voucher of the document of `kind`
// ("MVM", "FCTI", "CIGH", "OCPI", "OCPC", "NDCH", "DFRI", "DFR", "FAIJ", "MBCD"; the source
// rows current in their buffers) for GLO.CIAUSR, the period, voucher type and number: the
// header found or made, the entry merged into the line of the same account and indices or
// added as a new line, the balances moved in the period of the arguments (GLO.ANO and GLO.MES
// set from them), the header's totals and count those of all its lines. One unit under the
// voucher's lock: a refused step undoes the call. `result` receives the lines added or
// changed (empty after a failure). 0 when posted, -1 when not (the trace says why).
std::int32_t OASIENTOSCON(std::string_view kind, std::string_view type, std::string_view number,
                          rt::Date date, std::string_view year, std::string_view month,
                          std::int32_t unused, std::optional<std::string_view> unused_text,
                          rt::Queue<MchRecord>& result);

// Turns the entry in the entry queue's buffer ("MVM", "OCPI" or "OCPC"; the movement, or the
// receipt RMR, order OCP and its item or charge current in their buffers) into the invoice
// of the company: with `create` 1 a new invoice of the class, date, third party and
// currency, numbered by the generic consecutive of CFTP's prefix when CFTP (in its buffer)
// says so, or by the receipt for a purchase; otherwise the invoice in FCT's buffer. The
// entry is added to the item of its imputation (subtracted on the other side) or becomes a
// new item numbered after the last, and the invoice's total and balance are those of all
// its items. One unit (inside the caller's): 1 when applied; 0 when refused (no number, a
// refused write), nothing written and the trace saying why.
std::int32_t OASIENTOSFIN(std::string_view kind, std::string_view invoice_class, rt::Date date,
                          std::string_view third_party, std::string_view currency,
                          std::int32_t create);
