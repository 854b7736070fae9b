/*
 * Binds the MTRA columns to a per-thread record whose unique key spans every column except the two
 * totals.
 */
#include "data/tables/mtra.h"

#include "data/schema.h"

MtraTable::MtraTable() : rt::Table("MTRA") {
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("TRANS", TRANS);
    bind("ARTICULO", ARTICULO);
    bind("LOTENROINTERNO", LOTENROINTERNO);
    bind("CANTIDAD", CANTIDAD);
    bind("COSTO_TOTAL", COSTO_TOTAL);
    // ARTICULO precedes TRANS here, unlike in the bindings, so one article's transaction types for
    // a month stand together.
    MTRALLAVE =
        add_key("MTRALLAVE",
                {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "TRANS", "LOTENROINTERNO"}, true);
}

thread_local MtraTable MTRA;
namespace {
const bool registered_mtra = data::register_table([]() -> rt::Table& { return MTRA; });
}
