#include "data/tables/nvs.h"

#include "data/schema.h"

NvsTable::NvsTable() : rt::Table("NVS") {
    bind_identity("CNSNVS", CNSNVS);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("COD_NOVEDAD", COD_NOVEDAD);
    bind("F_INI", F_INI);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("SALARIO", SALARIO);
    NVSLLAVE0 = add_key("NVSLLAVE0", {"CNSNVS"}, true);
}

thread_local NvsTable NVS;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return NVS; });
}
