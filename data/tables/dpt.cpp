#include "data/tables/dpt.h"

#include "data/schema.h"

DptTable::DptTable() : rt::Table("DPT") {
    bind("DPTO", DPTO);
    bind("DESCRIPCION", DESCRIPCION);
    DPTLLAVE = add_key("DPTLLAVE", {"DPTO"}, true);
}

thread_local DptTable DPT;
namespace {
const bool registered_dpt = data::register_table([]() -> rt::Table& { return DPT; });
}
