#include "data/tables/snv.h"

#include "data/schema.h"

SnvTable::SnvTable() : rt::Table("SNV") {
    bind("COD_NOVEDAD", COD_NOVEDAD);
    bind("DESCRIPCION", DESCRIPCION);
    SNVLLAVE = add_key("SNVLLAVE", {"COD_NOVEDAD"}, true);
}

thread_local SnvTable SNV;
namespace {
const bool registered_snv = data::register_table([]() -> rt::Table& { return SNV; });
}
