/*
 * Describes table PUC to the runtime, its columns and its key, and registers the per-thread
 * record.
 */
#include "data/tables/puc.h"

#include "data/schema.h"

PucTable::PucTable() : rt::Table("PUC") {
    bind("CUENTA", CUENTA);
    bind("NOMCUENTA", NOMCUENTA);
    bind("CNSPUC_GP", CNSPUC_GP);
    bind("INDRELACIONES", INDRELACIONES);
    // Unique: an account code has one row.
    PUCLLAVE = add_key("PUCLLAVE", {"CUENTA"}, true);
}

thread_local PucTable PUC;
namespace {
const bool registered_puc = data::register_table([]() -> rt::Table& { return PUC; });
}
