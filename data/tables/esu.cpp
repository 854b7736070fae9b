#include "data/tables/esu.h"

#include "data/schema.h"

EsuTable::EsuTable() : rt::Table("ESU") {
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    ESULLAVE = add_key("ESULLAVE", {"EMP_SS", "SUCURSAL"}, true);
    ESULLAVE1 = add_key("ESULLAVE1", {"SUCURSAL", "EMP_SS"}, false);
}

thread_local EsuTable ESU;
namespace {
const bool registered_esu = data::register_table([]() -> rt::Table& { return ESU; });
}
