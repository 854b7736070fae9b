#include "data/tables/ctr.h"

#include "data/schema.h"

CtrTable::CtrTable() : rt::Table("CTR") {
    bind("CODIGO_CT", CODIGO_CT);
    bind("DESCRIPCION", DESCRIPCION);
    bind("APORTE", APORTE);
    CTRLLAVE = add_key("CTRLLAVE", {"CODIGO_CT"}, true);
}

thread_local CtrTable CTR;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return CTR; });
}
