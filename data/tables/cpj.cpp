#include "data/tables/cpj.h"

#include "data/schema.h"

CpjTable::CpjTable() : rt::Table("CPJ") {
    bind("COMPANIA", COMPANIA);
    bind("CONCEPTO", CONCEPTO);
    bind("DESCRIPCION", DESCRIPCION);
    CPJLLAVE = add_key("CPJLLAVE", {"COMPANIA", "CONCEPTO"}, true);
}

thread_local CpjTable CPJ;
namespace {
const bool registered_cpj = data::register_table([]() -> rt::Table& { return CPJ; });
}
