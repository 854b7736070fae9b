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
