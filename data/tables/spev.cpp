#include "data/tables/spev.h"

#include "data/schema.h"

SpevTable::SpevTable() : rt::Table("SPEV") {
    bind("LIMITE", LIMITE);
    bind("COD_VALOR", COD_VALOR);
    bind("DESCRIPCION", DESCRIPCION);
    bind("VALOR", VALOR);
    bind("UNIDAD", UNIDAD);
    SPEVLLAVE = add_key("SPEVLLAVE", {"LIMITE", "COD_VALOR"}, true);
}

thread_local SpevTable SPEV;
namespace {
const bool registered_spev = data::register_table([]() -> rt::Table& { return SPEV; });
}
