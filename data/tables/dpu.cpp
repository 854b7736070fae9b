#include "data/tables/dpu.h"

#include "data/schema.h"

DpuTable::DpuTable() : rt::Table("DPU") {
    bind("USUARIO", USUARIO);
    bind("APLICACION", APLICACION);
    bind("PROCESO", PROCESO);
    bind("A_ADI", A_ADI);
    bind("A_MOD", A_MOD);
    bind("A_BOR", A_BOR);
    bind("A_VERONLY", A_VERONLY);
    DPULLAVE = add_key("DPULLAVE", {"USUARIO", "APLICACION", "PROCESO"}, true);
}

thread_local DpuTable DPU;
namespace {
const bool registered_dpu = data::register_table([]() -> rt::Table& { return DPU; });
}
