/*
 * Binds the MSPG columns to a per-thread record and declares two unique keys, one by guarantee and
 * one by loan.
 */
#include "data/tables/mspg.h"

#include "data/schema.h"

MspgTable::MspgTable() : rt::Table("MSPG") {
    bind("CNSMSPG", CNSMSPG);
    bind("N_PRESTAMO", N_PRESTAMO);
    bind("REFERENCIA", REFERENCIA);
    bind("VALORGARANT", VALORGARANT);
    bind("GRADHIPOTECA", GRADHIPOTECA);
    bind("FECHAGARANT", FECHAGARANT);
    bind("FVENCGARANT", FVENCGARANT);
    MSPGLLAVE = add_key("MSPGLLAVE", {"CNSMSPG"}, true);
    // N_PRESTAMO leads so that one loan's guarantees can be read together; CNSMSPG tells them
    // apart.
    MSPGLLAVE1 = add_key("MSPGLLAVE1", {"N_PRESTAMO", "CNSMSPG"}, true);
}

thread_local MspgTable MSPG;
namespace {
const bool registered_mspg = data::register_table([]() -> rt::Table& { return MSPG; });
}
