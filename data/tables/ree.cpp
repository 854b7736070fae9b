/*
 * Binds the columns and keys of REE and registers the per-thread record.
 */
#include "data/tables/ree.h"

#include "data/schema.h"

ReeTable::ReeTable() : rt::Table("REE") {
    bind_identity("CNSREE", CNSREE);
    bind("EMPLEADO", EMPLEADO);
    bind("F_INI", F_INI);
    bind("F_FIN", F_FIN);
    bind("SAL_MES", SAL_MES);
    bind("OFICIO_R", OFICIO_R);
    REELLAVE0 = add_key("REELLAVE0", {"CNSREE"}, true);
    // Not unique, so two assignments of an employee may start on the same day; within an employee
    // the rows go by start date.
    REELLAVE = add_key("REELLAVE", {"EMPLEADO", "F_INI"}, false);
}

thread_local ReeTable REE;
namespace {
const bool registered_ree = data::register_table([]() -> rt::Table& { return REE; });
}
