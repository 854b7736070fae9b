/*
 * Binds the user roles; all three columns form the unique key, so a user may hold several roles in
 * one application.
 */
#include "data/tables/uro.h"

#include "data/schema.h"

UroTable::UroTable() : rt::Table("URO") {
    bind("USUARIO", USUARIO);
    bind("APLICACION", APLICACION);
    bind("ROL", ROL);
    UROLLAVE = add_key("UROLLAVE", {"USUARIO", "APLICACION", "ROL"}, true);
}

thread_local UroTable URO;
namespace {
const bool registered_uro = data::register_table([]() -> rt::Table& { return URO; });
}
