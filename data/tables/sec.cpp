#include "data/tables/sec.h"

#include "data/schema.h"

SecTable::SecTable() : rt::Table("SEC") {
    bind("SECCION", SECCION);
    bind("DESCRIPCION", DESCRIPCION);
    SECLLAVE = add_key("SECLLAVE", {"SECCION"}, true);
}

thread_local SecTable SEC;
namespace {
const bool registered_sec = data::register_table([]() -> rt::Table& { return SEC; });
}
