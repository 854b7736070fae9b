/*
 * Binds the code and description of SCI, keyed uniquely by the code, and registers the per-thread
 * record.
 */
#include "data/tables/sci.h"

#include "data/schema.h"

SciTable::SciTable() : rt::Table("SCI") {
    bind("SUC_CIA", SUC_CIA);
    bind("DESCRIPCION", DESCRIPCION);
    SCILLAVE = add_key("SCILLAVE", {"SUC_CIA"}, true);
}

thread_local SciTable SCI;
namespace {
const bool registered_sci = data::register_table([]() -> rt::Table& { return SCI; });
}
