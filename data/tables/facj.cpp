/*
 * Binds the FACJ columns to a per-thread record, keys it by CNSFACJ alone and registers it at
 * program start.
 */
#include "data/tables/facj.h"

#include "data/schema.h"

FacjTable::FacjTable() : rt::Table("FACJ") {
    bind("CNSFACJ", CNSFACJ);
    bind("COMPANIA", COMPANIA);
    bind("FECHA", FECHA);
    bind("VR_TOTAL", VR_TOTAL);
    bind("NUMERO", NUMERO);
    FACJLLAVE = add_key("FACJLLAVE", {"CNSFACJ"}, true);
}

thread_local FacjTable FACJ;
namespace {
const bool registered_facj = data::register_table([]() -> rt::Table& { return FACJ; });
}
