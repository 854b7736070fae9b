#include "data/tables/esv.h"

#include "data/schema.h"

EsvTable::EsvTable() : rt::Table("ESV") {
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("APORTE", APORTE);
    bind("APORTE_TR", APORTE_TR);
    bind("TOPEMAXAPORT", TOPEMAXAPORT);
    ESVLLAVE = add_key("ESVLLAVE", {"EMP_SS", "SUCURSAL", "SERVICIO"}, true);
}

thread_local EsvTable ESV;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return ESV; });
}
