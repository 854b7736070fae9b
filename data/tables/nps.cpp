/*
 * Describes NPS for the runtime: service and novelty code together identify a row, so a code may
 * repeat across services.
 */
#include "data/tables/nps.h"

#include "data/schema.h"

NpsTable::NpsTable() : rt::Table("NPS") {
    bind("SERVICIO", SERVICIO);
    bind("COD_NOVEDAD", COD_NOVEDAD);
    bind("COLUMNA", COLUMNA);
    NPSLLAVE = add_key("NPSLLAVE", {"SERVICIO", "COD_NOVEDAD"}, true);
}

thread_local NpsTable NPS;
namespace {
const bool registered_nps = data::register_table([]() -> rt::Table& { return NPS; });
}
