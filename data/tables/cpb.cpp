#include "data/tables/cpb.h"

#include "data/schema.h"

CpbTable::CpbTable() : rt::Table("CPB") {
    bind("CPTBCO", CPTBCO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("IND_APLICA", IND_APLICA);
    CPBLLAVE = add_key("CPBLLAVE", {"CPTBCO"}, true);
}

thread_local CpbTable CPB;
namespace {
const bool registered_cpb = data::register_table([]() -> rt::Table& { return CPB; });
}
