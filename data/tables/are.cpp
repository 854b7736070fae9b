/*
 * Binds an area's code and description, keyed by the code, in a buffer each thread owns.
 */
#include "data/tables/are.h"

#include "data/schema.h"

AreTable::AreTable() : rt::Table("ARE") {
    bind("AREA", AREA);
    bind("DESCRIPCION", DESCRIPCION);
    ARELLAVE = add_key("ARELLAVE", {"AREA"}, true);
}

thread_local AreTable ARE;
namespace {
const bool registered_are = data::register_table([]() -> rt::Table& { return ARE; });
}
