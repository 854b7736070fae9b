#include "data/tables/ppr.h"

#include "data/schema.h"

PprTable::PprTable() : rt::Table("PPR") {
    bind_identity("CNSPPR", CNSPPR);
    bind("TIPO", TIPO);
    bind("TIPO_CCF", TIPO_CCF);
    bind("PORCENTAJE", PORCENTAJE);
    bind("AGRUPA_SU", AGRUPA_SU);
    PPRLLAVE0 = add_key("PPRLLAVE0", {"CNSPPR"}, true);
}

thread_local PprTable PPR;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return PPR; });
}
