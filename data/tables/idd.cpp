#include "data/tables/idd.h"

#include "data/schema.h"

IddTable::IddTable() : rt::Table("IDD") {
    bind("IND_DESCR", IND_DESCR);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TIPO", TIPO);
    IDDLLAVE = add_key("IDDLLAVE", {"IND_DESCR"}, true);
}

thread_local IddTable IDD;
namespace {
const bool registered_idd = data::register_table([]() -> rt::Table& { return IDD; });
}
