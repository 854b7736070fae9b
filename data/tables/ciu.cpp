#include "data/tables/ciu.h"

#include "data/schema.h"

CiuTable::CiuTable() : rt::Table("CIU") {
    bind("CIUDAD", CIUDAD);
    bind("NOMBRE", NOMBRE);
    bind("DPTO", DPTO);
    CIULLAVE = add_key("CIULLAVE", {"CIUDAD"}, true);
}

thread_local CiuTable CIU;
namespace {
const bool registered_ciu = data::register_table([]() -> rt::Table& { return CIU; });
}
