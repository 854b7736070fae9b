// The accounts an accounting policy gives for an amount.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/posting.h"
#include "common/trace.h"
#include "data/context/module_entries.h"
#include "data/globals.h"
#include "data/tables/cutp.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

std::int32_t OVERCUMA(std::string_view table, std::string_view policy, double amount) {
    if (rt::clip(policy).empty()) return 0;
    rt::OpenedHere cutp(CUTP);
    CUTP.clear();
    CUTP.COMPANIA = GLO.CIAUSR.clip();
    CUTP.POLCONTABLE = rt::clip(policy);
    CUTP.TPASIENTO = rt::clip(table);
    if (!CUTP.get(CUTP.CUTPLLAVE)) {
        // No row is a policy without accounts; a failed read is reported as well.
        if (rt::error_code() != rt::kRecordNotFound) {
            trace_line("POLITICA CONTABLE " + std::string(rt::clip(policy)) + " " +
                       rt::error_text() + " CUTP " + rt::driver_message());
            rt::count_failure();
        }
        rt::clear_error();
        return 0;
    }
    if (CUTP.CUENTA.clip().empty()) return 0;
    QcuedEntry& entry = data::module_entries().buffer;
    entry.CUENTA = CUTP.CUENTA.clip();
    entry.VALOR = amount;
    return 1;
}
