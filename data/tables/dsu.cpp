#include "data/tables/dsu.h"

#include "data/schema.h"

DsuTable::DsuTable() : rt::Table("DSU") {
    bind("USUARIO", USUARIO);
    bind("CLAVE", CLAVE);
    bind("FALLAS", FALLAS);
    bind("BLOQUEO", BLOQUEO);
    DSULLAVE = add_key("DSULLAVE", {"USUARIO"}, true);
}

thread_local DsuTable DSU;
namespace {
const bool registered_dsu = data::register_table([]() -> rt::Table& { return DSU; });
}
