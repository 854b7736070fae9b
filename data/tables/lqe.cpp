#include "data/tables/lqe.h"

#include "data/schema.h"

LqeTable::LqeTable() : rt::Table("LQE") {
    bind_identity("CNS", CNS);
    bind("EMPLEADO", EMPLEADO);
    bind("F_RETIRO", F_RETIRO);
    bind("F_LIQ", F_LIQ);
    bind("ESTADO", ESTADO);
    bind("MOT_RETIRO", MOT_RETIRO);
    bind("PER_PRO_ACUM", PER_PRO_ACUM);
    bind("INDRELIQ", INDRELIQ);
    bind("CNS_RELIQ", CNS_RELIQ);
    LQELLAVE0 = add_key("LQELLAVE0", {"CNS"}, true);
}

thread_local LqeTable LQE;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return LQE; });
}
