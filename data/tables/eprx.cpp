#include "data/tables/eprx.h"

#include "data/schema.h"

EprxTable::EprxTable() : rt::Table("EPRX") {
    bind("EMPRESA", EMPRESA);
    bind("NIT", NIT);
    bind("DV", DV);
    bind("RAZON", RAZON);
    bind("REP_LEGAL", REP_LEGAL);
    bind("TELEFONO", TELEFONO);
    bind("DPTO", DPTO);
    bind("MUNICIPIO", MUNICIPIO);
    EPRXLLAVE = add_key("EPRXLLAVE", {"EMPRESA"}, true);
}

thread_local EprxTable EPRX;
namespace {
const bool registered_eprx = data::register_table([]() -> rt::Table& { return EPRX; });
}
