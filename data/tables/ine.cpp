#include "data/tables/ine.h"

#include "data/schema.h"

IneTable::IneTable() : rt::Table("INE") {
    bind_identity("CNSINE", CNSINE);
    bind("EMPLEADO", EMPLEADO);
    bind("N_INCAPC", N_INCAPC);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("INCAPC", INCAPC);
    bind("TIPO_I", TIPO_I);
    bind("FECHA_ANT", FECHA_ANT);
    bind("FINIR", FINIR);
    bind("HRS_DIA", HRS_DIA);
    bind("PER_RELIQUIDAR", PER_RELIQUIDAR);
    INELLAVE0 = add_key("INELLAVE0", {"CNSINE"}, true);
    INELLAVE = add_key("INELLAVE", {"EMPLEADO", "N_INCAPC"}, true);
    keep_reads_during_employee();  // no employee's computation changes it
}

thread_local IneTable INE;
namespace {
const bool registered_ine = data::register_table([]() -> rt::Table& { return INE; });
}
