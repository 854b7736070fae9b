/*
 * Binds the instructor row and registers it; the key is the INSTRUCTOR code, so two instructors
 * may share a name.
 */
#include "data/tables/pfe.h"

#include "data/schema.h"

PfeTable::PfeTable() : rt::Table("PFE") {
    bind("INSTRUCTOR", INSTRUCTOR);
    bind("APELLIDO", APELLIDO);
    bind("NOMBRE", NOMBRE);
    PFELLAVE = add_key("PFELLAVE", {"INSTRUCTOR"}, true);
}

thread_local PfeTable PFE;
namespace {
const bool registered_pfe = data::register_table([]() -> rt::Table& { return PFE; });
}
