#include "data/tables/esr.h"

#include "data/schema.h"

EsrTable::EsrTable() : rt::Table("ESR") {
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("ESTUDIO", ESTUDIO);
    bind("INSTITUCION", INSTITUCION);
    bind("INICIO", INICIO);
    bind("FINAL", FINAL);
    bind("TJE_PROF", TJE_PROF);
    bind("FCH_TJE", FCH_TJE);
    bind("IND_PROF", IND_PROF);
    bind("DOCTO_SC", DOCTO_SC);
    ESRLLAVE = add_key("ESRLLAVE", {"DOCTO_IDENT", "ESTUDIO", "INSTITUCION"}, true);
}

thread_local EsrTable ESR;
namespace {
const bool registered_esr = data::register_table([]() -> rt::Table& { return ESR; });
}
