#include "data/tables/pro.h"

#include "data/schema.h"

ProTable::ProTable() : rt::Table("PRO") {
    bind("IDTERCERO", IDTERCERO);
    bind("NIT", NIT);
    bind("IDALTERNA1", IDALTERNA1);
    bind("RAZON_SOCIAL", RAZON_SOCIAL);
    PROLLAVE = add_key("PROLLAVE", {"IDTERCERO"}, true);
    PROLLAVE_NIT = add_key("PROLLAVE_NIT", {"NIT"}, false);
}

thread_local ProTable PRO;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return PRO; });
}
