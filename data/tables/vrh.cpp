/*
 * Binds the field dictionary to the thread's buffer, keyed by table and column name.
 */
#include "data/tables/vrh.h"

#include "data/schema.h"

VrhTable::VrhTable() : rt::Table("VRH") {
    bind("ARCHIVO", ARCHIVO);
    bind("NOMBRE_C", NOMBRE_C);
    bind("TIPO_C", TIPO_C);
    // Not unique, so the key does not rule out two rows for one column.
    VRHLLAVE = add_key("VRHLLAVE", {"ARCHIVO", "NOMBRE_C"}, false);
    keep_reads_during_run();  // no run changes it
}

thread_local VrhTable VRH;
namespace {
const bool registered_vrh = data::register_table([]() -> rt::Table& { return VRH; });
}
