/*
 * Maps the vacation classes to a per-thread buffer, one row per CLASE_VAC.
 */
#include "data/tables/tva.h"

#include "data/schema.h"

TvaTable::TvaTable() : rt::Table("TVA") {
    bind("CLASE_VAC", CLASE_VAC);
    bind("DESCRIPCION", DESCRIPCION);
    bind("BAS_PEN_V", BAS_PEN_V);
    bind("DIAS_VAC", DIAS_VAC);
    bind("PRIM_VAC", PRIM_VAC);
    bind("TP_PRIM", TP_PRIM);
    TVALLAVE = add_key("TVALLAVE", {"CLASE_VAC"}, true);
    // Holds only while no run writes TVA; one that did could go on seeing rows read before.
    keep_reads_during_run();  // no run changes it
}

thread_local TvaTable TVA;
namespace {
const bool registered_tva = data::register_table([]() -> rt::Table& { return TVA; });
}
