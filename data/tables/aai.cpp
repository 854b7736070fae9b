/*
 * Declares AAI and registers it at load; the sign stays outside the unique key, so a transaction
 * type has one sign per grouping.
 */
#include "data/tables/aai.h"

#include "data/schema.h"

AaiTable::AaiTable() : rt::Table("AAI") {
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("AGRUPACION", AGRUPACION);
    bind("TRANS", TRANS);
    bind("SIGNO", SIGNO);
    AAILLAVE = add_key("AAILLAVE", {"COMPANIA", "BODEGA", "AGRUPACION", "TRANS"}, true);
}

thread_local AaiTable AAI;
namespace {
const bool registered_aai = data::register_table([]() -> rt::Table& { return AAI; });
}
