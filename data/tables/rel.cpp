/*
 * Binds the code and description of REL, keyed uniquely by the code, and registers the per-thread
 * record.
 */
#include "data/tables/rel.h"

#include "data/schema.h"

RelTable::RelTable() : rt::Table("REL") {
    bind("REL_LABORAL", REL_LABORAL);
    bind("DESCRIPCION", DESCRIPCION);
    RELLLAVE = add_key("RELLLAVE", {"REL_LABORAL"}, true);
}

thread_local RelTable REL;
namespace {
const bool registered_rel = data::register_table([]() -> rt::Table& { return REL; });
}
