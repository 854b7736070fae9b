#include "data/tables/itt.h"

#include "data/schema.h"

IttTable::IttTable() : rt::Table("ITT") {
    bind("INSTITUCION", INSTITUCION);
    bind("NOMBRE", NOMBRE);
    bind("CIUDAD", CIUDAD);
    ITTLLAVE = add_key("ITTLLAVE", {"INSTITUCION"}, true);
}

thread_local IttTable ITT;
namespace {
const bool registered_itt = data::register_table([]() -> rt::Table& { return ITT; });
}
