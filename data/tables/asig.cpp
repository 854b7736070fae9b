/*
 * Binds the contract subjects, code and name, to a per-thread buffer found through the subject
 * code.
 */
#include "data/tables/asig.h"

#include "data/schema.h"

AsigTable::AsigTable() : rt::Table("ASIG") {
    bind("ASIGNATURA", ASIGNATURA);
    bind("NOMBRE", NOMBRE);
    ASIGLLAVE = add_key("ASIGLLAVE", {"ASIGNATURA"}, true);
}

thread_local AsigTable ASIG;
namespace {
const bool registered_asig = data::register_table([]() -> rt::Table& { return ASIG; });
}
