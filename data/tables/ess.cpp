#include "data/tables/ess.h"

#include "data/schema.h"

EssTable::EssTable() : rt::Table("ESS") {
    bind("EMP_SS", EMP_SS);
    bind("DESCRIPCION", DESCRIPCION);
    bind("CODIGO", CODIGO);
    ESSLLAVE = add_key("ESSLLAVE", {"EMP_SS"}, true);
}

thread_local EssTable ESS;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return ESS; });
}
