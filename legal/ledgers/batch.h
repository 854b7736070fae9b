// The native batch an export run sends to an outside ledger: its lines by the batch
// identification the export driver stamps on them, its headers by the batch description.
// Every outside ledger's exporter selects only these, never another export's vouchers of
// the same period.
#pragma once

#include <string>

namespace ledgers {

// " AND MCH.PROGRAMA = ... AND MCH.TABLA = ... AND MCH.CNSTABLA = ...", as literals.
std::string batch_lines_filter();
// " AND MCP.DETALLE = ...", as a literal.
std::string batch_vouchers_filter();

}  // namespace ledgers
