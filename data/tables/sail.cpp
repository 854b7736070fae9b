/*
 * Binds the columns and keys of SAIL, the balances by batch, and registers the per-thread record.
 */
#include "data/tables/sail.h"

#include "data/schema.h"

SailTable::SailTable() : rt::Table("SAIL") {
    bind_identity("CNSSAIL", CNSSAIL);
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("ARTICULO", ARTICULO);
    bind("LOTENROINTERNO", LOTENROINTERNO);
    bind("Q_INICIAL", Q_INICIAL);
    bind("EXIST", EXIST);
    bind("COSTO_I", COSTO_I);
    bind("COSTO", COSTO);
    // SAI has a key of this name too; this one is on CNSSAIL.
    SAILLAVE0 = add_key("SAILLAVE0", {"CNSSAIL"}, true);
    // One row per batch and month.
    SAILLLAVE = add_key("SAILLLAVE",
                        {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "LOTENROINTERNO"}, true);
    // The same six columns with the batch ahead of the year and month, so the months of one batch
    // follow one another.
    SAILLLAVE1 = add_key("SAILLLAVE1",
                         {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO", "ANO", "MES"}, false);
}

thread_local SailTable SAIL;
namespace {
const bool registered_sail = data::register_table([]() -> rt::Table& { return SAIL; });
}
