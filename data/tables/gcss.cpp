/*
 * Binds GCSS to a per-thread record and registers it.
 */
#include "data/tables/gcss.h"

#include "data/schema.h"

GcssTable::GcssTable() : rt::Table("GCSS") {
    bind("COMPANIA", COMPANIA);
    bind("DOCUMENTO", DOCUMENTO);
    bind("NIVEL", NIVEL);
    bind("CONSECUTIVO", CONSECUTIVO);
    bind("LIMITE", LIMITE);
    bind("FECHALIMITE", FECHALIMITE);
    // With NIVEL in the key, one company and document can keep several separate counters.
    GCSSLLAVE = add_key("GCSSLLAVE", {"COMPANIA", "DOCUMENTO", "NIVEL"}, true);
}

thread_local GcssTable GCSS;
namespace {
const bool registered_gcss = data::register_table([]() -> rt::Table& { return GCSS; });
}
