#include "data/tables/cch.h"

#include "data/schema.h"

CchTable::CchTable() : rt::Table("CCH") {
    bind_identity("CNSCCH", CNSCCH);
    bind("EMPLEADO", EMPLEADO);
    bind("EMP_SS", EMP_SS);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("VALOR", VALOR);
    CCHLLAVE0 = add_key("CCHLLAVE0", {"CNSCCH"}, true);
}

thread_local CchTable CCH;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return CCH; });
}
