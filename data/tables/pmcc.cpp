#include "data/tables/pmcc.h"

#include "data/schema.h"

PmccTable::PmccTable() : rt::Table("PMCC") {
    bind("CNSPMCC", CNSPMCC);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("ESTADO", ESTADO);
    bind("REEMPLAZO", REEMPLAZO);
    bind("F_FUERACICLO", F_FUERACICLO);
    PMCCLLAVE = add_key("PMCCLLAVE", {"CNSPMCC"}, true);
}

thread_local PmccTable PMCC;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return PMCC; });
}
