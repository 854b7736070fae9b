#include "data/tables/spv.h"

#include "data/schema.h"

SpvTable::SpvTable() : rt::Table("SPV") {
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("CNSPSL", CNSPSL);
    bind("ETAPA", ETAPA);
    bind("COD_VALOR", COD_VALOR);
    bind("PUNTAJE", PUNTAJE);
    bind("EVALUADOR", EVALUADOR);
    bind("F_SELECCION", F_SELECCION);
    SPVLLAVE = add_key("SPVLLAVE", {"DOCTO_IDENT", "CNSPSL"}, true);
}

thread_local SpvTable SPV;
namespace {
const bool registered_spv = data::register_table([]() -> rt::Table& { return SPV; });
}
