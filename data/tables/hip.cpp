/*
 * Binds the HIP columns to a per-thread record, declares its two keys and registers it at
 * start-up.
 */
#include "data/tables/hip.h"

#include "data/schema.h"

HipTable::HipTable() : rt::Table("HIP") {
    bind_identity("CNSHIP", CNSHIP);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("EMPLEADO", EMPLEADO);
    bind("VALOR", VALOR);
    bind("MONTO_T", MONTO_T);
    bind("ACUM_PAG", ACUM_PAG);
    bind("ACUM_SEG", ACUM_SEG);
    bind("ACUM_IM", ACUM_IM);
    bind("ACUM_IC", ACUM_IC);
    bind("F_APROBADO", F_APROBADO);
    bind("F_PRESTAMO", F_PRESTAMO);
    bind("OBSERVACION", OBSERVACION);
    HIPLLAVE0 = add_key("HIPLLAVE0", {"CNSHIP"}, true);
    // Also unique, so a loan number leads to one row at most, as CNSHIP does.
    HIPLLAVE = add_key("HIPLLAVE", {"N_PRESTAMO"}, true);
}

thread_local HipTable HIP;
namespace {
// The explicit return type makes the lambda hand back the thread's own record by reference rather
// than a copy.
const bool registered_hip = data::register_table([]() -> rt::Table& { return HIP; });
}
