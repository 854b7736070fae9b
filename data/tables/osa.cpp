/*
 * Binds the salary row of a trade and registers it; a trade has one row per DATOINDICE, with
 * INDICEOSA left out of the key.
 */
#include "data/tables/osa.h"

#include "data/schema.h"

OsaTable::OsaTable() : rt::Table("OSA") {
    bind("OFICIO", OFICIO);
    bind("DATOINDICE", DATOINDICE);
    bind("SAL_MES", SAL_MES);
    bind("INDICEOSA", INDICEOSA);
    bind("VLR_PRC", VLR_PRC);
    bind("INC_SAL", INC_SAL);
    OSALLAVE = add_key("OSALLAVE", {"OFICIO", "DATOINDICE"}, true);
}

thread_local OsaTable OSA;
namespace {
const bool registered_osa = data::register_table([]() -> rt::Table& { return OSA; });
}
