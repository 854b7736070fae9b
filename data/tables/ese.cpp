#include "data/tables/ese.h"

#include "data/schema.h"

EseTable::EseTable() : rt::Table("ESE") {
    bind("EMPLEADO", EMPLEADO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("SAL_FIJO", SAL_FIJO);
    bind("SAL_REP", SAL_REP);
    bind("ESTADO", ESTADO);
    bind("MNJACAI", MNJACAI);
    bind("CODIGOACAI", CODIGOACAI);
    bind("CODIGO_CT", CODIGO_CT);
    ESELLAVE = add_key("ESELLAVE", {"DOCTO_IDENT", "SERVICIO"}, false);
}

thread_local EseTable ESE;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return ESE; });
}
