/*
 * Binds FUN to a per-thread record and registers it; the staff code is the key, so names may
 * repeat.
 */
#include "data/tables/fun.h"

#include "data/schema.h"

FunTable::FunTable() : rt::Table("FUN") {
    bind("FUNCIONARIO", FUNCIONARIO);
    bind("NOMBRES", NOMBRES);
    bind("APELLIDOS", APELLIDOS);
    FUNLLAVE = add_key("FUNLLAVE", {"FUNCIONARIO"}, true);
}

thread_local FunTable FUN;
namespace {
const bool registered_fun = data::register_table([]() -> rt::Table& { return FUN; });
}
