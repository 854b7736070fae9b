#include "data/tables/spe.h"

#include "data/schema.h"

SpeTable::SpeTable() : rt::Table("SPE") {
    bind("ETAPA", ETAPA);
    bind("DESCRIPCION", DESCRIPCION);
    bind("PONDERADOR", PONDERADOR);
    bind("MAXIMO", MAXIMO);
    bind("MINIMO", MINIMO);
    SPELLAVE = add_key("SPELLAVE", {"ETAPA"}, true);
}

thread_local SpeTable SPE;
namespace {
const bool registered_spe = data::register_table([]() -> rt::Table& { return SPE; });
}
