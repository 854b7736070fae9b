// The utility library's system parameters (SSV): read by key, created on first read.
#include <string>

#include "data/dialect.h"
#include "data/tables/ssv.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

void trace_failed(std::string_view what) {
    rt::append_trace_line(" LEERSSV " + std::string(what) + " " + rt::error_text() + " " +
                          rt::driver_message());
    rt::count_failure();
}

// The row of the key into SSV's buffer (keys compare without regard to case).
bool find_system_parameter(const std::string& key) {
    if (!SSV.send_sql("SELECT * FROM SSV WHERE UPPER(SSV.IDVARIABLE) = " +
                      data::quoted_text(rt::upper(key)))) {
        return false;
    }
    return SSV.next();
}

}  // namespace

std::string LEERSSV(std::string_view key, std::string_view description, std::string_view type,
                    std::string_view def) {
    rt::OpenedHere ssv(SSV);
    const std::string k = rt::fit_at_most(rt::clip(key), 50);
    if (find_system_parameter(k)) return SSV.DATO.clip();
    if (rt::error_code() != rt::kNoRecordAvailable) {
        trace_failed("no se pudo leer " + k);
        return rt::clip(def);
    }
    SSV.clear();
    SSV.IDVARIABLE = k;
    SSV.DESCRIPCION = description;
    SSV.TP_VARIABLE = type;
    SSV.DATO = rt::clip(def);
    if (SSV.add()) return SSV.DATO.clip();
    // Another process made the row meanwhile (the key is unique): that row is the value.
    if (rt::error_code() == rt::kDuplicateKey && find_system_parameter(k)) {
        rt::clear_error();
        return SSV.DATO.clip();
    }
    trace_failed("no se pudo crear " + k);
    return rt::clip(def);
}
