#include "data/tables/hva.h"

#include "data/schema.h"

HvaTable::HvaTable() : rt::Table("HVA") {
    bind_identity("CNSHVA", CNSHVA);
    bind("EMPLEADO", EMPLEADO);
    bind("ANO", ANO);
    bind("CNS", CNS);
    bind("F_SAL_R", F_SAL_R);
    bind("F_REG_R", F_REG_R);
    bind("TIPO_VAC", TIPO_VAC);
    HVALLAVE0 = add_key("HVALLAVE0", {"CNSHVA"}, true);
    HVALLAVE = add_key("HVALLAVE", {"EMPLEADO", "ANO", "CNS"}, true);
}

thread_local HvaTable HVA;
namespace {
const bool registered_hva = data::register_table([]() -> rt::Table& { return HVA; });
}
