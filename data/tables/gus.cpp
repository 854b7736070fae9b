/*
 * Binds GUS to a per-thread record and registers it; keying by user alone allows one group per
 * user.
 */
#include "data/tables/gus.h"

#include "data/schema.h"

GusTable::GusTable() : rt::Table("GUS") {
    bind("USUARIO", USUARIO);
    bind("GRUPO", GRUPO);
    GUSLLAVE = add_key("GUSLLAVE", {"USUARIO"}, true);
}

thread_local GusTable GUS;
namespace {
const bool registered_gus = data::register_table([]() -> rt::Table& { return GUS; });
}
