/*
 * Binds two tables that work as a pair, the run in BLQ and the employees it holds in BLQE, joined
 * by CNSBLQ.
 */
#include "data/tables/blq.h"

#include "data/schema.h"

BlqTable::BlqTable() : rt::Table("BLQ") {
    bind_identity("CNSBLQ", CNSBLQ);
    bind("PROCESO", PROCESO);
    bind("ALCANCE", ALCANCE);
    bind("USUARIO", USUARIO);
    bind("EQUIPO", EQUIPO);
    bind("PID", PID);
    bind("INICIO", INICIO);
    BLQLLAVE0 = add_key("BLQLLAVE0", {"CNSBLQ"}, true);
}

BlqeTable::BlqeTable() : rt::Table("BLQE") {
    // A plain column here, not an identity: the value has to come from the run's BLQ row, so that
    // row is written first.
    bind("CNSBLQ", CNSBLQ);
    bind("ALCANCE", ALCANCE);
    bind("EMPLEADO", EMPLEADO);
    BLQELLAVE0 = add_key("BLQELLAVE0", {"CNSBLQ"}, false);
    // Not unique, since the row of a dead run may still stand beside that of a live one.
    BLQELLAVE1 = add_key("BLQELLAVE1", {"ALCANCE", "EMPLEADO"}, false);
}

thread_local BlqTable BLQ;
thread_local BlqeTable BLQE;
namespace {
const bool registered_blq = data::register_table([]() -> rt::Table& { return BLQ; });
const bool registered_blqe = data::register_table([]() -> rt::Table& { return BLQE; });
}  // namespace
