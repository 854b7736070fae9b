#include "data/tables/cpc.h"

#include "data/schema.h"

CpcTable::CpcTable() : rt::Table("CPC") {
    bind("COMPANIA", COMPANIA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("CERRADO", CERRADO);
    bind("FECHAINI", FECHAINI);
    bind("FECHAFIN", FECHAFIN);
    CPCLLAVE = add_key("CPCLLAVE", {"COMPANIA", "ANO", "MES"}, true);
}

thread_local CpcTable CPC;
namespace {
const bool registered_cpc = data::register_table([]() -> rt::Table& { return CPC; });
}
