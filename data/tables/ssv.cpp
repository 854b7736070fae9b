#include "data/tables/ssv.h"

#include "data/schema.h"

SsvTable::SsvTable() : rt::Table("SSV") {
    bind_identity("CNSSSV", CNSSSV);
    bind("IDVARIABLE", IDVARIABLE);
    bind("DESCRIPCION", DESCRIPCION);
    bind("TP_VARIABLE", TP_VARIABLE);
    bind("DATO", DATO);
    SSVLLAVE0 = add_key("SSVLLAVE0", {"CNSSSV"}, true);
    SSVLLAVE = add_key("SSVLLAVE", {"IDVARIABLE"}, true);
}

thread_local SsvTable SSV;
namespace {
const bool registered_ssv = data::register_table([]() -> rt::Table& { return SSV; });
}
