/*
 * Binds the columns and key of SCT and registers the per-thread record.
 */
#include "data/tables/sct.h"

#include "data/schema.h"

SctTable::SctTable() : rt::Table("SCT") {
    bind("APLICACION", APLICACION);
    bind("PROCESO", PROCESO);
    bind("CONTROL", CONTROL);
    bind("GRUPO", GRUPO);
    bind("SEGURIDAD", SEGURIDAD);
    // GRUPO comes last, so a control's settings for its different groups stand together.
    SCTLLAVE = add_key("SCTLLAVE", {"APLICACION", "PROCESO", "CONTROL", "GRUPO"}, true);
}

thread_local SctTable SCT;
namespace {
const bool registered_sct = data::register_table([]() -> rt::Table& { return SCT; });
}
