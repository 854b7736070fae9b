#include "legal/ledgers/batch.h"

#include "common/sql_literals.h"
#include "legal/tosk.h"

namespace ledgers {

std::string batch_lines_filter() {
    return " AND MCH.PROGRAMA = " + FNSQLFMT("demla:ExpMCN") +
           " AND MCH.TABLA = " + FNSQLFMT(TOSK::MOD.TABLA_LOTE.clip()) +
           " AND MCH.CNSTABLA = " + FNSQLFMT(TOSK::MOD.CNSTABLA.clip());
}

std::string batch_vouchers_filter() {
    return " AND MCP.DETALLE = " + FNSQLFMT(TOSK::MOD.DETALLE_LOTE.clip());
}

}  // namespace ledgers
