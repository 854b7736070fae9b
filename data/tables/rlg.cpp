/*
 * Binds RLG's columns and dated key and registers the per-thread record.
 */
#include "data/tables/rlg.h"

#include "data/schema.h"

RlgTable::RlgTable() : rt::Table("RLG") {
    bind("CLAVE", CLAVE);
    bind("F_DESDE", F_DESDE);
    bind("VALOR", VALOR);
    bind("DESCRIPCION", DESCRIPCION);
    bind("FUENTE", FUENTE);
    // With the date second, a CLAVE keeps one row per starting day, and its successive values
    // stand in date order.
    RLGLLAVE = add_key("RLGLLAVE", {"CLAVE", "F_DESDE"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local RlgTable RLG;
namespace {
const bool registered_rlg = data::register_table([]() -> rt::Table& { return RLG; });
}
