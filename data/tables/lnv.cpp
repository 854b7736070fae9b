#include "data/tables/lnv.h"

#include "data/schema.h"

LnvTable::LnvTable() : rt::Table("LNV") {
    bind("SERVICIO", SERVICIO);
    bind("COD_NOVEDAD", COD_NOVEDAD);
    bind("EMP_SS", EMP_SS);
    bind("LETRA", LETRA);
    LNVLLAVE = add_key("LNVLLAVE", {"SERVICIO", "COD_NOVEDAD", "EMP_SS"}, true);
}

thread_local LnvTable LNV;
namespace {
const bool registered_lnv = data::register_table([]() -> rt::Table& { return LNV; });
}
