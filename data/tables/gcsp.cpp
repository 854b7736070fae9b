/*
 * Binds the GCSP columns to a per-thread record, declares its key and registers it at start-up.
 */
#include "data/tables/gcsp.h"

#include "data/schema.h"

GcspTable::GcspTable() : rt::Table("GCSP") {
    bind("COMPANIA", COMPANIA);
    bind("DOCUMENTO", DOCUMENTO);
    bind("DESCRIPCION", DESCRIPCION);
    bind("MJSEDE", MJSEDE);
    bind("MJBODEGA", MJBODEGA);
    bind("MJCAJA", MJCAJA);
    bind("MJCBTE", MJCBTE);
    bind("MJTURNO", MJTURNO);
    bind("MJCLASEFCT", MJCLASEFCT);
    bind("SERIE", SERIE);
    bind("TPALERTA", TPALERTA);
    bind("TPLIMITE", TPLIMITE);
    bind("NROINFORMATIVO", NROINFORMATIVO);
    // A document code may recur in another company, each with its own parameters, but not twice in
    // one.
    GCSPLLAVE = add_key("GCSPLLAVE", {"COMPANIA", "DOCUMENTO"}, true);
}

thread_local GcspTable GCSP;
namespace {
const bool registered_gcsp = data::register_table([]() -> rt::Table& { return GCSP; });
}
