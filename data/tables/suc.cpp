#include "data/tables/suc.h"

#include "data/schema.h"

SucTable::SucTable() : rt::Table("SUC") {
    bind("SUCURSAL", SUCURSAL);
    bind("NIT", NIT);
    bind("DV", DV);
    bind("NOMBRE_SUC", NOMBRE_SUC);
    bind("ARP", ARP);
    bind("DIRECCION", DIRECCION);
    bind("TELEFONO", TELEFONO);
    bind("DPTO", DPTO);
    bind("CIUDAD", CIUDAD);
    bind("REPR_LEGAL", REPR_LEGAL);
    bind("COD_PILA", COD_PILA);
    bind("NOMBRE_PILA", NOMBRE_PILA);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TIPO_NIT", TIPO_NIT);
    SUCLLAVE = add_key("SUCLLAVE", {"SUCURSAL"}, true);
}

thread_local SucTable SUC;
namespace {
const bool registered_suc = data::register_table([]() -> rt::Table& { return SUC; });
}
