#include "data/tables/eha.h"

#include "data/schema.h"

EhaTable::EhaTable() : rt::Table("EHA") {
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("HABILIDAD", HABILIDAD);
    bind("REQUERIDA", REQUERIDA);
    bind("CUBIERTA", CUBIERTA);
    EHALLAVE = add_key("EHALLAVE", {"DOCTO_IDENT", "HABILIDAD"}, true);
}

thread_local EhaTable EHA;
namespace {
const bool registered_eha = data::register_table([]() -> rt::Table& { return EHA; });
}
