/*
 * Binds HCP to a per-thread record and registers it at start-up.
 */
#include "data/tables/hcp.h"

#include "data/schema.h"

HcpTable::HcpTable() : rt::Table("HCP") {
    bind("HORARIO", HORARIO);
    bind("CLASE_DIA", CLASE_DIA);
    bind("CONCEPTO", CONCEPTO);
    bind("HORAS", HORAS);
    // Two concepts on one day class take two rows.
    HCPLLAVE = add_key("HCPLLAVE", {"HORARIO", "CLASE_DIA", "CONCEPTO"}, true);
}

thread_local HcpTable HCP;
namespace {
const bool registered_hcp = data::register_table([]() -> rt::Table& { return HCP; });
}
