#include "data/tables/empc.h"

#include "data/schema.h"

EmpcTable::EmpcTable() : rt::Table("EMPC") {
    bind("EMPLEADO", EMPLEADO);
    bind("CNSEMPB", CNSEMPB);
    bind("CONCEPTO", CONCEPTO);
    bind("VALOR", VALOR);
    bind("PRIORIDAD", PRIORIDAD);
    bind("CALCULADO", CALCULADO);
    bind("COND_PER", COND_PER);
    bind("VALORLIQ", VALORLIQ);
    EMPCLLAVE = add_key("EMPCLLAVE", {"EMPLEADO", "CNSEMPB", "CONCEPTO"}, false);
}

thread_local EmpcTable EMPC;
namespace {
const bool registered_empc = data::register_table([]() -> rt::Table& { return EMPC; });
}
