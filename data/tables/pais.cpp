/*
 * Binds the country row to its columns and registers it, with PAIS, the code, as the unique key.
 */
#include "data/tables/pais.h"

#include "data/schema.h"

PaisTable::PaisTable() : rt::Table("PAIS") {
    bind("PAIS", PAIS);
    bind("NOMBRE", NOMBRE);
    bind("IDLOCAL", IDLOCAL);
    PAISLLAVE = add_key("PAISLLAVE", {"PAIS"}, true);
}

thread_local PaisTable PAIS;
namespace {
const bool registered_pais = data::register_table([]() -> rt::Table& { return PAIS; });
}
