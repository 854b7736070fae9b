// The administrator code of a PILA detail record.
#include <string>

#include "common/sql_literals.h"
#include "data/tables/ccf.h"
#include "integrated/flatfile.h"
#include "runtime/errors.h"
#include "runtime/table.h"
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
        // The fund by its key (one row at most), which a run that keeps the funds' reads
        // answers from memory.
        rt::OpenedHere ccf(CCF);
        CCF.clear();
        CCF.CDG_CCF = rt::clip(code);
        if (CCF.get(CCF.CCFLLAVE)) ret = std::string(rt::first_chars(CCF.IDTERCERO.str(), 20));
        rt::clear_error();
        rt::append_trace_line(" VER_CCF IN:TIPO " + std::string(kind) + " LOC:RET " +
                              rt::clip(ret) + " FILTRADO " + rt::clip(sql));
    }
    return rt::clip(ret);
}

}  // namespace TOSK4
