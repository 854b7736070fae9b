// The administrator code of a PILA detail record.
#include <string>

#include "common/sql_literals.h"
#include "data/tables/wdum.h"
#include "integrated/flatfile.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace TOSK4 {

std::string COD_SSS(std::string_view code, std::string_view kind) {
    std::string ret;
    const std::string k = rt::upper(rt::clip(kind));
    if (k == "P" || k == "R" || k == "S") {
        ret = std::string(rt::first_chars(code, 20));
    } else {
        // A fund is written with its third party code.
        const std::string sql =
            "  SELECT IDTERCERO FROM CCF  WHERE  CDG_CCF = " + FNSQLFMT(rt::clip(code));
        rt::OpenedHere wdum(WDUM);
        if (WDUM.send_sql(sql)) {
            if (WDUM.next()) ret = std::string(rt::first_chars(WDUM.C1.str(), 20));
            while (WDUM.next()) {
            }
        }
        rt::append_trace_line(" VER_CCF IN:TIPO " + std::string(kind) + " LOC:RET " +
                              rt::clip(ret) + " FILTRADO " + rt::clip(sql));
    }
    return rt::clip(ret);
}

}  // namespace TOSK4
