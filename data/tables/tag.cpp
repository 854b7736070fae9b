#include "data/tables/tag.h"

#include "data/schema.h"

TagTable::TagTable() : rt::Table("TAG") {
    bind("CLASE_ANTG", CLASE_ANTG);
    bind("LIMITE_INF", LIMITE_INF);
    bind("LIMITE_SUP", LIMITE_SUP);
    bind("VAR_ANTG_01", VAR_ANTG_01);
    bind("TP_PRIM", TP_PRIM);
    TAGLLAVE = add_key("TAGLLAVE", {"CLASE_ANTG", "LIMITE_INF"}, false);
}

thread_local TagTable TAG;
namespace {
const bool registered_tag = data::register_table([]() -> rt::Table& { return TAG; });
}
